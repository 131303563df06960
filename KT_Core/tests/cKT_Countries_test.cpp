/** @file cKT_Countries_test.cpp Countries: countries.bin, names, flag cells, display order, active lists, the COUNTRY block. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_WorldTest.h"
#include "cKT_Countries.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using world_files::Country;
using world_files::CountriesFile;

namespace {

// Each test has its own collection, filled from a countries.bin the test writes into its folder.
// The names are separate: they go into the table behind BPC_MSA_Countries(), which countries look
// up when asked for a name.
class Countries : public world_test::WorldTest {
protected:
    // Writes the bytes under the same file name each time, so a test can load one file after
    // another into the same collection.
    int32_t LoadCountries(const std::string& bytes) {
        return countries.Load_File(folder.Write("countries.bin", bytes).c_str());
    }
    // Countries 1..n, each named "C<index>" in every language.
    void LoadPlain(std::initializer_list<uint32_t> indexes) {
        std::vector<Country> rows;
        std::vector<world_files::CountryNames> names;
        for (uint32_t index : indexes) {
            rows.push_back({index});
            const std::string n = "C" + std::to_string(index);
            // Six columns take the same text, and the last, the Russian name, stays empty.
            names.push_back({static_cast<int32_t>(index), n, n, n, n, n, n, ""});
        }
        // A failed ASSERT returns from this helper only. The calling test goes on, with no names
        // loaded.
        ASSERT_EQ(LoadCountries(CountriesFile(rows)), BPC_ERR_OK);
        LoadNames(BPC_MSA_Countries(), "countries", world_files::CountryNameTable(names));
    }
    std::vector<uint32_t> Indexes(const cBPC_Filter<cID>& list) {
        std::vector<uint32_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetItems()[i].GetItemIndex());
        return out;
    }

    cKT_Countries countries;
};

// Every field at its limit, the unread bits around it set: a field read through a wrong mask shows.
TEST_F(Countries, FileFieldsAreReadAtTheirLimits) {
    // Each row is the index and three attributes. The first row holds the largest values, 255, 31,
    // 127 and 65535, which fill 8, 5, 7 and 16 bits. The row of zeros and the mixed one show bits
    // that leak in from a neighbour.
    ASSERT_EQ(LoadCountries(CountriesFile({{255, 31, 127, 65535}, {0, 5, 5, 5}, {1, 0, 0, 0}, {2, 17, 1, 32768}})),
              BPC_ERR_OK);
    EXPECT_STREQ(countries.GetName(), "Countries");
    EXPECT_EQ(countries.GetCapacity(), 60001);
    EXPECT_EQ(countries.GetCount(), 3);  // index 0 skipped without a message
    struct Row {
        int32_t index;
        uint32_t first, second, third;
    };
    for (const Row& row : {Row{255, 31, 127, 65535}, Row{1, 0, 0, 0}, Row{2, 17, 1, 32768}}) {
        const cKT_Country* c = countries.Get(row.index);
        ASSERT_NE(c, nullptr) << row.index;
        EXPECT_EQ(c->id, cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(row.index)));
        EXPECT_EQ(c->first_attribute, row.first) << row.index;
        EXPECT_EQ(c->second_attribute, row.second) << row.index;
        EXPECT_EQ(c->third_attribute, row.third) << row.index;
        // Loading from the file sets both loaded flags but does not make a country active; that is
        // a separate step.
        EXPECT_EQ(c->flags, cKT_Country::FLAG_LOADED_1 | cKT_Country::FLAG_LOADED_2) << row.index;
        EXPECT_FALSE(c->Is_Active());
    }
}

TEST_F(Countries, NoRecordsGiveACreatedEmptyCollection) {
    // A file with a header and no records is valid, unlike the empty file in the next test. The
    // collection gets its full capacity and holds nothing.
    ASSERT_EQ(LoadCountries(CountriesFile({})), BPC_ERR_OK);
    EXPECT_EQ(countries.GetCapacity(), 60001);
    EXPECT_EQ(countries.GetCount(), 0);
}

TEST_F(Countries, DamagedFilesAreRefusedWhole) {
    const std::string good = CountriesFile({{3}, {4}});
    struct Case {
        const char* what;
        std::string bytes;
        int32_t error;
    };
    // The count is tested against the bytes that follow, in both a near miss (3 for 2 records) and
    // a huge value. The repeated index shows up at the third record, when 3 and 7 have been read,
    // and has an error code of its own.
    const Case cases[] = {
        {"short header", good.substr(0, 12), BPC_ERR_FILE},
        {"empty file", "", BPC_ERR_FILE},
        {"count beyond the bytes", CountriesFile({{3}, {4}}, 3), BPC_ERR_FILE},
        {"huge count", CountriesFile({{3}}, 0xFFFFFFFFu), BPC_ERR_FILE},
        {"truncated record", good.substr(0, good.size() - 1), BPC_ERR_FILE},
        {"same index twice", CountriesFile({{3}, {7}, {3}}), BPC_ERR_GENERIC},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        // Loads country 9 first, so each refusal must also empty a collection that was in use, not
        // just drop the records of the bad file.
        ASSERT_EQ(LoadCountries(CountriesFile({{9}})), BPC_ERR_OK);
        DebugCapture log;
        EXPECT_EQ(LoadCountries(c.bytes), c.error) << c.what;
        EXPECT_EQ(countries.GetCount(), 0) << c.what;
        EXPECT_EQ(countries.Get(9), nullptr) << c.what;
        EXPECT_FALSE(log.Get().empty()) << c.what;
    }
}

TEST_F(Countries, AMissingFileIsReportedAndStopsNothingElse) {
    DebugCapture log;
    // The error comes back to the caller and a message names the path, but it is not fatal, so
    // loading the rest of the world can go on.
    EXPECT_EQ(countries.Load_File(folder.Path("none.bin").c_str()), BPC_ERR_FILE_NOT_OPEN);
    EXPECT_FALSE(BPC_ISFATAL());
    EXPECT_TRUE(log.Has("cKT_Countries::PnP_Initialise - unable to get file [" + folder.Path("none.bin") + "]"));
    EXPECT_EQ(countries.GetCount(), 0);
}

// A Russian name is in code page 1251; a world built without one shows the Spanish name in Russian.
TEST_F(Countries, NamesFollowTheGameLanguage) {
    ASSERT_EQ(LoadCountries(CountriesFile({{7}, {8}})), BPC_ERR_OK);
    LoadNames(BPC_MSA_Countries(), "countries",
              world_files::CountryNameTable({{7, "Sweden", "SWE", "Suede", "Schweden", "Svezia", "Suecia", ""},
                                             {8, "Norway", "NOR", "Norv\xE8ge", "Norwegen", "Norvegia", "Noruega",
                                              "\xCD\xEE\xF0\xE2\xE5\xE3\xE8\xFF"}}));
    // Languages 1 to 6 pick the columns from English to Russian, and numbers outside that range,
    // here 0, 7 and 9, give English. Country 7 has no Russian name and shows "Suecia" for language
    // 6, while country 8 has one and shows it.
    const struct {
        uint16_t country;
        int32_t language;
        const char* name;
    } cases[] = {{7, 1, "Sweden"},  {7, 2, "Suede"},     {7, 3, "Schweden"}, {7, 4, "Svezia"},
                 {7, 5, "Suecia"},  {7, 6, "Suecia"},    {7, 7, "Sweden"},   {7, 0, "Sweden"},
                 {7, 9, "Sweden"},  {8, 1, "Norway"},    {8, 2, "Norv\xE8ge"}, {8, 5, "Noruega"},
                 {8, 6, "\xCD\xEE\xF0\xE2\xE5\xE3\xE8\xFF"}};
    for (const auto& c : cases) {
        const cKT_Country* country = countries.Get(c.country);
        ASSERT_NE(country, nullptr);
        // Set before the name is asked for. The country keeps no text of its own, so the same
        // object answers differently after the language changes.
        BPC_System().SetLanguage(c.language);
        EXPECT_STREQ(country->Get_Name(), c.name) << c.country << " in " << c.language;
        EXPECT_STREQ(country->Get_Short_Name(), c.country == 7 ? "SWE" : "NOR") << c.language;
    }
    // Falling back to another language's name is normal and leaves no error behind.
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(Countries, ANameIndexBeyondTheStringsIsNotDefined) {
    ASSERT_EQ(LoadCountries(CountriesFile({{7}})), BPC_ERR_OK);
    world_files::NameTable names = world_files::CountryNameTable({{7, "Sweden", "SWE", "", "", "", "", ""}});
    // Replaces the index part of the table with one whose entry points at string 999, while the
    // strings themselves stay as built. The lookup has to notice this instead of reading past
    // them.
    names.msa = fixtures::MSA("Countries", 36, {{7, {0, 0, 999, 1}}});
    LoadNames(BPC_MSA_Countries(), "countries", names);
    EXPECT_STREQ(countries.Get(7)->Get_Name(), "Not Defined");
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
}

TEST_F(Countries, FlagCellsRunTenToARow) {
    // Cells are 25 by 15 on a scale of 256, ten to a row, counted from index 1. Country 255 is the
    // 254th after the first: row 25, column 4, so left is 4 * 25 = 100 and top 25 * 15 = 375. That
    // top is above 1.0 and is returned as it is.
    const struct {
        uint32_t index;
        float left, top, right, bottom;
    } cases[] = {
        {1, 0.0f, 0.0f, 25.0f / 256, 15.0f / 256},
        {10, 225.0f / 256, 0.0f, 250.0f / 256, 15.0f / 256},
        {11, 0.0f, 15.0f / 256, 25.0f / 256, 30.0f / 256},
        {255, 100.0f / 256, 375.0f / 256, 125.0f / 256, 390.0f / 256},
    };
    for (const auto& c : cases) {
        cKT_Country country;
        country.id = cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(c.index));
        int32_t kind = 0;
        // Filled with -1, which no cell gives, so an edge the call leaves unwritten shows up.
        float rect[4] = {-1, -1, -1, -1};
        EXPECT_EQ(country.Get_Flag_UV(&kind, rect), 1);
        EXPECT_EQ(kind, 3);
        EXPECT_FLOAT_EQ(rect[0], c.left) << c.index;
        EXPECT_FLOAT_EQ(rect[1], c.top) << c.index;
        EXPECT_FLOAT_EQ(rect[2], c.right) << c.index;
        EXPECT_FLOAT_EQ(rect[3], c.bottom) << c.index;
    }
}

TEST_F(Countries, MainCountriesAreTheSixPlayedIn) {
    cBPC_Filter<int32_t> list;
    ASSERT_EQ(Get_Main_Country_Indexes(&list), 6);
    EXPECT_EQ(list.GetCapacity(), 6);
    const int32_t expected[] = {29, 34, 36, 45, 76, 82};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(list.GetItems()[i], expected[i]);
    // Runs over the whole range of an index in the file, so the test for a main country is held to
    // the same six as the list above.
    for (int32_t index = 0; index <= 255; ++index) {
        cKT_Country country;
        country.id = cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(index));
        const bool main = index == 29 || index == 34 || index == 36 || index == 45 || index == 76 || index == 82;
        EXPECT_EQ(country.Is_Main_Country(), main) << index;
    }
}

TEST_F(Countries, DisplayOrderPutsTheLanguagesPriorityFirstThenSortsByBytes) {
    // 29 and 73 are priority countries; 94 is one the world lacks; 5, 6 and 8 are sorted by name.
    ASSERT_EQ(LoadCountries(CountriesFile({{5}, {6}, {8}, {29}, {73}})), BPC_ERR_OK);
    // The Russian column is empty, so language 6 sorts by the Spanish names. They repeat the
    // English ones, and the two orders can differ in the priority countries alone.
    LoadNames(BPC_MSA_Countries(), "countries",
              world_files::CountryNameTable({{5, "\xC9tats", "", "", "", "", "\xC9tats", ""},
                                             {6, "Zambia", "", "", "", "", "Zambia", ""},
                                             {8, "albania", "", "", "", "", "albania", ""},
                                             {29, "England", "", "", "", "", "England", ""},
                                             {73, "Russia", "", "", "", "", "Russia", ""}}));
    // English puts 29 before 73 and Russian turns them round; the others follow by name. Compared
    // as signed bytes, 0xC9 would be negative and country 5 would come before "Zambia".
    const struct {
        int32_t language;
        std::vector<uint32_t> order;
    } cases[] = {
        // Unsigned bytes: 'Z' (0x5A) < 'a' (0x61) < 0xC9.
        {1, {29, 73, 6, 8, 5}},
        {6, {73, 29, 6, 8, 5}},
    };
    for (const auto& c : cases) {
        BPC_System().SetLanguage(c.language);
        cBPC_Filter<cID> list;
        // The priority country the world lacks takes no place in the list: the count and the
        // capacity are both the 5 countries loaded.
        EXPECT_EQ(countries.Get_Sorted_Country_IDs(&list), 5) << c.language;
        EXPECT_EQ(list.GetCapacity(), 5);
        EXPECT_EQ(Indexes(list), c.order) << c.language;
    }
}

// Answers the question for the user's country with whatever the test has set. The other club
// queries keep the behaviour of the base class.
class UserCountry : public cKT_Club_Queries {
public:
    cID Get_User_Country() override { return country; }
    cID country;
};

TEST_F(Countries, ActiveListsPutTheUsersCountryFirst) {
    LoadPlain({9, 29, 34, 61, 100});
    // Country 9 is loaded but left out here, which makes it the inactive country one of the cases
    // needs.
    for (uint32_t index : {29u, 34u, 61u, 100u}) countries.Get(static_cast<int32_t>(index))->Set_Active(true);
    UserCountry user;
    KT_Set_Club_Queries(&user);
    // A leading country is moved, not repeated: with user 61 the rest follow in index order
    // without a second 61. Index 0 names no country, so both lists stay in plain index order.
    const struct {
        uint32_t user;
        std::vector<uint32_t> listed;   // List_Active_Countries
        std::vector<uint32_t> active;   // Get_Active_Country_IDs
    } cases[] = {
        {61, {61, 29, 34, 100}, {61, 29, 34, 100}},
        {100, {29, 34, 61, 100}, {100, 29, 34, 61}},  // 100 may not lead the listed countries
        {9, {29, 34, 61, 100}, {9, 29, 34, 61, 100}},  // an inactive country leads only the active IDs
        {0, {29, 34, 61, 100}, {29, 34, 61, 100}},
    };
    for (const auto& c : cases) {
        user.country = cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(c.user));
        cBPC_Filter<cID> listed, active;
        EXPECT_EQ(countries.List_Active_Countries(&listed), static_cast<int32_t>(c.listed.size())) << c.user;
        EXPECT_EQ(Indexes(listed), c.listed) << c.user;
        EXPECT_EQ(countries.Get_Active_Country_IDs(&active), static_cast<int32_t>(c.active.size())) << c.user;
        EXPECT_EQ(Indexes(active), c.active) << c.user;
        // The room is fixed at 20 however few countries are listed.
        EXPECT_EQ(listed.GetCapacity(), 20);
    }
}

TEST_F(Countries, ListedCountriesAreMadeActiveAndMissingOnesReported) {
    LoadPlain({29, 34, 36});
    // Good indexes stand on both sides of the bad ones, so a bad entry must be passed over and
    // must not end the loop. 70000 and -1 do not fit 16 bits and would name some other country if
    // they were cut down to an ID. The three loaded ones give the result 3.
    const int32_t listed[] = {29, 34, 0, 300, 70000, -1, 77, 36};
    DebugCapture log;
    EXPECT_EQ(countries.Activate(listed, 8), 3);
    for (int32_t index : {29, 34, 36}) EXPECT_TRUE(countries.Get(index)->Is_Active()) << index;
    EXPECT_TRUE(log.Has("Countries: no country [77] to make active"));
    // A null list gives 0 even though the count says 3.
    EXPECT_EQ(countries.Activate(nullptr, 3), 0);
    EXPECT_FALSE(BPC_ISFATAL());
}

TEST_F(Countries, ActiveListsStopAtTwenty) {
    std::vector<Country> rows;
    for (uint32_t index = 1; index <= 30; ++index) rows.push_back({index});
    ASSERT_EQ(LoadCountries(CountriesFile(rows)), BPC_ERR_OK);
    for (int32_t index = 1; index <= 30; ++index) countries.Get(index)->Set_Active(true);
    cBPC_Filter<cID> list;
    // Without users the game language's country (29 for English) counts as the user's.
    EXPECT_EQ(countries.List_Active_Countries(&list), 20);
    EXPECT_EQ(list.GetItems()[0].GetItemIndex(), 29u);
    // Country 29 takes the first place, and 1 to 19 fill the other nineteen. The last entry is
    // therefore 19, and 20 to 28 and 30 are cut off.
    EXPECT_EQ(list.GetItems()[19].GetItemIndex(), 19u);
}

TEST_F(Countries, SavedCountriesComeBackWithTheirFlags) {
    ASSERT_EQ(LoadCountries(CountriesFile({{255, 31, 127, 65535}, {29, 1, 2, 3}})), BPC_ERR_OK);
    // Activating sets bit 0. Together with the two loaded flags, 0x6, this country should come
    // back as 0x7, and the one left inactive as 0x6.
    countries.Get(29)->Set_Active(true);
    countries.Get(255)->flags |= 0xF0;  // bits above the saved three are not kept
    ASSERT_EQ(Save([this] { return countries.Save_Block(); }), BPC_ERR_OK);

    // Fills the collection with another country before the load, so the test can see that the
    // block replaces the contents and does not add to them.
    ASSERT_EQ(LoadCountries(CountriesFile({{4}})), BPC_ERR_OK);
    EXPECT_EQ(Load([this] { return countries.Load_Block(); }), BPC_ERR_OK);
    EXPECT_STREQ(countries.GetName(), "COUNTRIES");
    // A collection made from a save has one line more than one made from the file, 60002 against
    // 60001, and another name.
    EXPECT_EQ(countries.GetCapacity(), 60002);
    EXPECT_EQ(countries.GetCount(), 2);
    EXPECT_EQ(countries.Get(4), nullptr);
    const cKT_Country* england = countries.Get(29);
    ASSERT_NE(england, nullptr);
    EXPECT_EQ(england->flags, 0x7u);
    EXPECT_EQ(england->second_attribute, 2u);
    const cKT_Country* last = countries.Get(255);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->flags, 0x6u);
    EXPECT_EQ(last->third_attribute, 65535u);
    EXPECT_EQ(last->id, cID(KTCORE_TYPEID_Country, 255));
}

// Builds one saved record of five words, 20 bytes: the ID, the three attributes and the flags. The
// first two attributes are fixed at 1 and 2.
std::string SavedCountry(uint32_t id, uint32_t flags, uint32_t third = 0) {
    std::string out;
    for (uint32_t word : {id, 1u, 2u, third, flags}) fixtures::PutU32(out, word);
    return out;
}

TEST_F(Countries, BadSavedRecordsAreDroppedAndTheRestLoad) {
    // An ID has its type in the upper 16 bits and the line in the lower 16, so adding a line
    // number to this gives a whole country ID.
    const uint32_t country = static_cast<uint32_t>(KTCORE_TYPEID_Country) << 16;
    const std::string block = SavedCountry(country | 3, 0xFFFFFFFF, 33) +  // flags beyond bit 2 are dropped
                              SavedCountry(country | 0, 1) +               // line 0
                              SavedCountry(country | 60002, 1) +           // past the last line
                              SavedCountry((KTCORE_TYPEID_Player << 16) | 5, 1) +  // not a country
                              SavedCountry(country | 3, 1, 99) +           // line already taken
                              SavedCountry(country | 60001, 0, 44);        // the last line
    ASSERT_EQ(SaveBlock("COUNTRY", 20, 6, block), BPC_ERR_OK);
    EXPECT_EQ(Load([this] { return countries.Load_Block(); }), BPC_ERR_OK);
    // Records 1 and 6 of the six remain. A dropped record neither fails the load nor stops the
    // ones behind it.
    EXPECT_EQ(countries.GetCount(), 2);
    ASSERT_NE(countries.Get(3), nullptr);
    EXPECT_EQ(countries.Get(3)->flags, 7u);
    EXPECT_EQ(countries.Get(3)->third_attribute, 33u);
    ASSERT_NE(countries.Get(60001), nullptr);
    EXPECT_EQ(countries.Get(60001)->third_attribute, 44u);
}

TEST_F(Countries, AnEmptyOrShortBlockKeepsTheLoadedCountries) {
    const uint32_t country = static_cast<uint32_t>(KTCORE_TYPEID_Country) << 16;
    // Each row is wrong in one way. The 20-byte record gets four more bytes to match the size of
    // 24, so its length agrees with the header and the size itself has to be refused.
    const struct {
        const char* what;
        int32_t count;
        std::string bytes;
        int32_t record_size;
        int32_t error;  // -1: any fatal error
    } cases[] = {
        {"no records", 0, "", 20, BPC_ERR_SS_NO_DATA},
        {"fewer records than counted", 3, SavedCountry(country | 8, 1) + SavedCountry(country | 9, 1), 20, -1},
        {"another record size", 1, SavedCountry(country | 8, 1) + "abcd", 24, BPC_ERR_SS_CORRUPT_LOAD},
        {"count above the collection", 60002, "", 20, BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        ASSERT_EQ(LoadCountries(CountriesFile({{4}, {5}})), BPC_ERR_OK);
        ASSERT_EQ(SaveBlock("COUNTRY", c.record_size, c.count, c.bytes), BPC_ERR_OK) << c.what;
        const int32_t result = Load([this] { return countries.Load_Block(); });
        if (c.error >= 0) {
            EXPECT_EQ(result, c.error) << c.what;
        }
        // An empty block is a warning the game can go on from, while the other three stop it with
        // a fatal error.
        EXPECT_EQ(BPC_ISFATAL(), c.error != BPC_ERR_SS_NO_DATA) << c.what;
        // The name is still the one a file load gives. The old collection was not rebuilt before
        // the block was found wanting, and both its countries are still there.
        EXPECT_STREQ(countries.GetName(), "Countries") << c.what;
        EXPECT_EQ(countries.GetCount(), 2) << c.what;
        EXPECT_NE(countries.Get(4), nullptr) << c.what;
    }
}

TEST_F(Countries, TheDailyStepActsOnlyOnANewDay) {
    ASSERT_EQ(LoadCountries(CountriesFile({{4}})), BPC_ERR_OK);
    BPC_SETERROR(BPC_ERR_SS_NO_DATA);  // a warning left over from earlier in the day is no failure of this stage
    // The result is the current error and not a fresh one, so the warning set above comes back
    // from each call, whatever the flags and the first argument.
    for (uint32_t flags : {0x0u, 0x2u, 0xFFFu}) {
        EXPECT_EQ(countries.Process_Day(0, flags), BPC_ERR_SS_NO_DATA) << flags;
        EXPECT_EQ(countries.Process_Day(1, flags), BPC_ERR_SS_NO_DATA) << flags;
    }
    // A collection that was never loaded takes the daily step too, without raising an error of its
    // own.
    cKT_Countries uncreated;
    EXPECT_EQ(uncreated.Process_Day(1, 0x2), BPC_ERR_SS_NO_DATA);
    EXPECT_FALSE(BPC_ISFATAL());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
