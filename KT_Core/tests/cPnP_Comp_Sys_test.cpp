/** @file cPnP_Comp_Sys_test.cpp Competition definitions: competitions.bin, names, kinds, finders, the day stage and PNP_CS. */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_PeopleWorld.h"
#include "KT_PnPFakes.h"
#include "KT_SaveHarness.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_MSA.h"
#include "cKT_Clock.h"
#include "cPnP_Comp_Sys.h"
#include "cSS_System.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace pnp_test;

namespace {

// The four builders differ only in the type packed beside the index, so Club(29) and
// Country_ID(29) are different IDs. Definitions are looked up by index alone, as in Get(31), which
// is why the type has to be checked through the ID.
cID League_ID(uint16_t index) { return cID(KTCORE_TYPEID_League, index); }
cID Cup_ID(uint16_t index) { return cID(KTCORE_TYPEID_Cup, index); }
cID Country_ID(uint16_t index) { return cID(KTCORE_TYPEID_Country, index); }
cID Club(uint16_t index) { return cID(KTCORE_TYPEID_Club, index); }

// Each test gets a world from PeopleWorld, a fake stage source and a folder for its asset files.
// Definitions come in through a written competitions.bin, while the stages they refer to are put
// straight into the fake.
class PnP : public people_test::PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        // The stage queries are reached through a pointer set here, so whatever a test adds to the
        // fake is what the definitions and finders see.
        KT_Set_PnP_Stage_Queries(&stages);
    }
    void TearDown() override {
        // The pointer goes back to null while the fake still exists, since the fixture's members
        // are destroyed only after TearDown. The name table is cleared as well, because it lives
        // outside the fixture and would carry its names into the next test.
        KT_Set_PnP_Stage_Queries(nullptr);
        BPC_MSA_Competitions().Clear();
        PeopleWorld::TearDown();
    }
    cKT_Core& core() { return world.core; }
    cPnP_Comp_Sys& sys() { return world.core.pnp_comp_sys; }

    // With the default count of -1 the header fits the records given. Another count goes into the
    // header as it is, so two records can claim to be three.
    std::string File(const std::vector<DefinitionRecord>& records, int64_t count = -1) {
        std::vector<std::string> bytes;
        for (const DefinitionRecord& r : records) bytes.push_back(r.Bytes());
        return fixtures::AssetFile(bytes, count);
    }
    int32_t Load(const std::string& bytes) { return sys().Load_File(folder.Write("competitions.bin", bytes).c_str()); }
    // Loads the records; the error system is clear afterwards.
    void Loaded(const std::vector<DefinitionRecord>& records) {
        // ASSERT_EQ needs a function returning void and leaves only this helper when it fails. The
        // calling test runs on, so a test that uses Get afterwards may still meet a null.
        ASSERT_EQ(Load(File(records)), BPC_ERR_OK);
        BPC_Error().ResetForTests();
    }
    // Makes a table with room for 300 but fills only the named entries. Each entry must land at
    // its own index, because the ID is set to match and later lookups go by that index.
    void Countries(std::initializer_list<uint16_t> indexes) {
        ASSERT_EQ(core().countries.Create("Countries", 300), BPC_ERR_OK);
        for (uint16_t index : indexes) {
            ASSERT_EQ(core().countries.Create_Item(index), index);
            core().countries.Get(index)->id = Country_ID(index);
        }
    }
    // A copy in a vector lets EXPECT_EQ compare the whole list, so the order of the IDs is tested
    // along with the members.
    std::vector<cID> Listed(const cBPC_Filter<cID>& list) {
        return std::vector<cID>(list.GetItems(), list.GetItems() + list.GetCount());
    }

    cFakeStages stages;
    TestFolder folder;
};

// Every field at all ones, and every bit the loader must not read set: the fields land as the file says.
TEST_F(PnP, ARecordFillsEveryFieldAndNothingElse) {
    DefinitionRecord full;
    full.kind = 3;  // any kind but 2 is a league
    full.index = 5;
    full.country = 127;
    full.level = 7;
    full.first_link = full.second_link = 127;
    // These values fill their fields: 127 is seven bits, 0x1FFF thirteen and 0x7FFFFFFF
    // thirty-one. A field read one bit too narrow or shifted by one gives another number.
    full.tag = 0x1FFF;
    full.value_1 = full.value_2 = 0x7FFFFFFF;
    full.value_3 = full.value_4 = 7;
    full.b_low = 7, full.b_mid = 3, full.b_high = 7;
    full.a_6 = 0x7F, full.a_15 = 0xF, full.a_20 = 7, full.a_25 = 7;
    full.noise = true;
    // The record names country 99 on purpose. The empty country expected further down then shows
    // that the loader dropped it, not that the file left it out.
    DefinitionRecord zero = Cup(31, 99);
    zero.noise = true;
    Loaded({full, zero});

    const cPnP_Competition* d = sys().Get(5);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->id, League_ID(5));
    // The fields cover bits 3-5, 6-12, 15-18, 20-22 and 25-27. Comparing the whole word also
    // demands that the bits between them are zero, so noise that leaks in fails here.
    EXPECT_EQ(d->flags_a, (7u << 3) | (0x7Fu << 6) | (0xFu << 15) | (7u << 20) | (7u << 25));
    // The record's three parts sit at bits 0, 11 and 15. B_LEAGUE_LEVEL is added for this league,
    // while the tournament below must end up with no bit at all in flags_b.
    EXPECT_EQ(d->flags_b, 7u | (3u << 11) | (7u << 15) | cPnP_Competition::B_LEAGUE_LEVEL);
    EXPECT_EQ(d->country, Country_ID(127));
    // A link is stored as a bare index and takes the type of the definition that holds it. An
    // unset link is therefore not an empty ID: the cup below gets Cup_ID(0).
    EXPECT_EQ(d->first_link, League_ID(127));
    EXPECT_EQ(d->second_link, League_ID(127));
    EXPECT_EQ(d->tag, 0x1FFF);
    EXPECT_EQ(d->value_1, 0x7FFFFFFFu);
    EXPECT_EQ(d->value_2, 0x7FFFFFFFu);
    EXPECT_EQ(d->value_3, 7u);
    EXPECT_EQ(d->value_4, 7u);
    EXPECT_EQ(d->Get_Level(), 7u);

    // A European tournament: cup links, no country, its own flag; none of the noise.
    const cPnP_Competition* e = sys().Get(31);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, Cup_ID(31));
    EXPECT_EQ(e->country, cID());
    EXPECT_EQ(e->first_link, Cup_ID(0));
    EXPECT_EQ(e->flags_a, cPnP_Competition::A_EUROPEAN);
    EXPECT_EQ(e->flags_b, 0u);
    EXPECT_EQ(e->tag, 0);
    EXPECT_EQ(sys().Is_Loaded(), 1);
}

// Some indexes override what the type suggests. Leagues 12, 21 and 28 are league level but not
// leagues, league 22 is neither, and index 32 is a European tournament even when the record says
// league.
TEST_F(PnP, KindsFollowTypeAndIndex) {
    const struct {
        DefinitionRecord record;
        bool league, league_level, european_cup, domestic_cup, european;
        int32_t stats;
    } cases[] = {
        {League(1, 29), true, true, false, false, false, 1},
        {League(12, 29), false, true, false, false, false, 1},
        {League(20, 29), true, true, false, false, false, 1},
        {League(21, 29), false, true, false, false, false, 1},
        {League(28, 29), false, true, false, false, false, 1},
        {League(22, 29), false, false, false, false, false, 2},
        {Cup(30, 29), false, false, true, false, false, 3},
        {Cup(64, 29), false, false, true, false, false, 3},
        {Cup(31, 0), false, false, false, false, true, 4},
        {Cup(32, 0), false, false, false, false, true, 5},
        {Cup(40, 29), false, false, false, true, false, 2},
        {League(66, 29), false, false, false, false, false, 3},  // the index decides, not the type
        {League(32, 0), false, false, false, false, true, 5},
    };
    for (const auto& c : cases) {
        // Every case is loaded as a file with one record, which replaces the definition of the
        // case before, so no earlier index can affect the result.
        Loaded({c.record});
        const cPnP_Competition* d = sys().Get(static_cast<int32_t>(c.record.index));
        ASSERT_NE(d, nullptr) << c.record.index;
        EXPECT_EQ(d->Is_League(), c.league) << c.record.index;
        EXPECT_EQ(d->Is_League_Level(), c.league_level) << c.record.index;
        EXPECT_EQ(d->Is_European_Cup(), c.european_cup) << c.record.index;
        EXPECT_EQ(d->Is_Domestic_Cup(), c.domestic_cup) << c.record.index;
        EXPECT_EQ(d->Is_European_Tournament(), c.european) << c.record.index;
        EXPECT_EQ(d->Get_Stats_Kind(), c.stats) << c.record.index;
    }
}

TEST_F(PnP, AnEmptyFileLoadsNoDefinitionButIsLoaded) {
    ASSERT_EQ(Load(File({})), BPC_ERR_OK);
    EXPECT_EQ(sys().GetCount(), 0);
    EXPECT_EQ(sys().Is_Loaded(), 1);
    // Asking for an index that has no definition must give false, here with a table that holds
    // nothing.
    EXPECT_FALSE(sys().Is_Marked(31));
}

TEST_F(PnP, ADuplicateIndexKeepsTheFirstAndLoadsOn) {
    // The second record for index 4 differs in country and level, so the country tells which one
    // was kept: 29 for the first, 36 for the second. League 6 follows to show that the records
    // after a duplicate are still read.
    DefinitionRecord second = League(4, 36, 2);
    ASSERT_EQ(Load(File({League(4, 29), second, League(6, 29)})), BPC_ERR_OK);
    EXPECT_EQ(sys().GetCount(), 2);
    EXPECT_EQ(sys().Get(4)->country, Country_ID(29));
    ASSERT_NE(sys().Get(6), nullptr);
}

TEST_F(PnP, RefusedFilesLeaveNothing) {
    const std::string good = File({League(1, 29), Cup(30, 29)});
    // Each case breaks one thing. In the first the header claims three records and two follow; in
    // the last a good league comes before definition 0, so a loader that stops at the bad record
    // would leave league 1 behind.
    const struct {
        const char* name;
        std::string bytes;
        int32_t error;
    } cases[] = {
        {"count past the end", File({League(1, 29), Cup(30, 29)}, 3), BPC_ERR_FILE},
        {"cut header", good.substr(0, 12), BPC_ERR_FILE},
        {"cut record", good.substr(0, good.size() - 1), BPC_ERR_FILE},
        {"definition 0", File({League(1, 29), League(0, 29)}), BPC_ERR_FILE},
    };
    for (const auto& c : cases) {
        // A good definition is loaded first. The count of 0 then proves that a refused file also
        // throws away the set that was there before.
        Loaded({League(9, 29)});
        EXPECT_EQ(Load(c.bytes), c.error) << c.name;
        EXPECT_EQ(sys().GetCount(), 0) << c.name;
        EXPECT_EQ(sys().Is_Loaded(), 0) << c.name;
        BPC_Error().ResetForTests();
    }
    // A file that cannot be opened is reported as BPC_ERR_GENERIC, unlike a damaged one, which
    // gives BPC_ERR_FILE.
    EXPECT_EQ(sys().Load_File(folder.Path("nowhere.bin").c_str()), BPC_ERR_GENERIC);
    EXPECT_EQ(sys().Is_Loaded(), 0);
}

TEST_F(PnP, SeededMutationsOfCompetitionsBinAreRefusedOrWellFormed) {
    std::vector<DefinitionRecord> records{League(1, 29), League(2, 29, 2), Cup(30, 29), Cup(31, 0), Cup(32, 0),
                                          League(28, 34)};
    // One record carries the bits the loader must ignore, so mutations also start from a valid
    // file that has noise in it.
    records[1].noise = true;
    const std::string valid = File(records);
    // The fixed seed gives the same 800 files on every run, so the round number printed by a
    // failed check is enough to find the file again.
    std::mt19937 rng(32032);
    int refused = 0;
    for (int round = 0; round < 800; ++round) {
        // A refused load may have left an error behind, and it must not count against the next
        // round.
        BPC_Error().ResetForTests();
        const int32_t result = Load(fixtures::Mutate(valid, rng));
        if (result != BPC_ERR_OK) {
            ++refused;
            EXPECT_EQ(sys().GetCount(), 0) << round;
            EXPECT_EQ(sys().Is_Loaded(), 0) << round;
            continue;
        }
        EXPECT_EQ(sys().Is_Loaded(), 1) << round;
        for (int32_t line = 1; line <= sys().GetHighest(); ++line) {
            const cPnP_Competition* d = sys().Get(line);
            if (d == nullptr) continue;
            EXPECT_EQ(d->Get_Index(), line) << round;
            EXPECT_LE(line, cPnP_Competition::MAX_INDEX) << round;
            // A mutation can change type and index freely, but being a European tournament must
            // still depend on index 31 or 32 and nothing else.
            EXPECT_EQ(d->Is_European_Tournament(), line == 31 || line == 32) << round;
        }
    }
    // If no mutation were refused, the checks in the refused branch would never run and the test
    // would pass without testing them.
    EXPECT_GT(refused, 0);
}

// Each language reads its own pair of the name table; a seventh language reads English. A table written without
// the Russian pair (string 0) gives Russian the Spanish one.
TEST_F(PnP, NamesFollowTheLanguageSlot) {
    std::vector<std::string> texts{"(none)", "folder"};
    // Column n lies at byte 4 + 4n of the record. The highest byte used below is 72, which is
    // column 17, hence 18 columns.
    std::vector<uint32_t> columns(18, 0u);
    columns[3] = 1;  // byte 16: the asset folder
    // Entry i of both arrays makes one pair of names. Most pairs have the short name first, as
    // bytes 28 and 32 in columns 6 and 7, but pair 4 has its full name at 68 and the short one at
    // 72.
    const int shorts[] = {28, 36, 44, 52, 72, 60};
    const int fulls[] = {32, 40, 48, 56, 68, 64};
    for (int i = 0; i < 6; ++i) {
        texts.push_back("short " + std::to_string(i));
        // The column holds the index of the text just added, so text and column must be set
        // together. String 0 stays "(none)", because 0 in a column means that there is no string.
        columns[static_cast<size_t>((shorts[i] - 4) / 4)] = static_cast<uint32_t>(texts.size() - 1);
        texts.push_back("full " + std::to_string(i));
        columns[static_cast<size_t>((fulls[i] - 4) / 4)] = static_cast<uint32_t>(texts.size() - 1);
    }
    texts.push_back("further");
    columns[4] = columns[5] = static_cast<uint32_t>(texts.size() - 1);  // bytes 20 and 24, which no language reads
    std::vector<uint32_t> without_russian = columns;
    // Columns 14 and 15 are bytes 60 and 64, the pair with i = 5, which is the Russian one.
    without_russian[14] = without_russian[15] = 0;
    const auto [text, offsets] = fixtures::StringTable(texts);
    // Texts and offsets are written before the table is loaded, since Load is given only the path
    // of the .msa file.
    folder.Write("competitions.mss", text);
    folder.Write("competitions.mso", offsets);
    ASSERT_EQ(BPC_MSA_Competitions().Load(folder.Write("competitions.msa",
                                                       fixtures::MSA("Competitions", 80, {{7, columns}, {9, without_russian}}))
                                              .c_str()),
              BPC_ERR_OK);
    // Definitions 7 and 9 have a record in the name table. Definition 10 has none and serves the
    // check at the end.
    Loaded({League(7, 29), League(9, 29), League(10, 29)});

    const struct {
        int32_t definition;
        int32_t pair_of_language[8];  // by language 0-7
    } cases[] = {{7, {0, 0, 1, 2, 3, 4, 5, 0}}, {9, {0, 0, 1, 2, 3, 4, 4, 0}}};
    // The array is read by language number, and entry 0 is never used. For language 6 definition 7
    // expects pair 5, while definition 9, whose Russian columns are 0, falls back to pair 4.
    // Language 7 returns to pair 0 in both.
    for (const auto& c : cases) {
        const cPnP_Competition* d = sys().Get(c.definition);
        for (int32_t language = 1; language <= 7; ++language) {
            BPC_System().SetLanguage(language);
            const std::string pair = std::to_string(c.pair_of_language[language]);
            EXPECT_EQ(std::string(d->Get_Short_Name()), "short " + pair) << c.definition << " in " << language;
            EXPECT_EQ(std::string(d->Get_Full_Name()), "full " + pair) << c.definition << " in " << language;
            EXPECT_STREQ(d->Get_Asset_Name(), "folder") << language;
        }
    }
    // The loop ends in language 7, and the language is not part of this fixture, so it is put back
    // to 1 by hand.
    BPC_System().SetLanguage(1);
    // A definition beyond the table's records.
    EXPECT_STREQ(sys().Get(10)->Get_Full_Name(), "Not Defined");
}

TEST_F(PnP, StageNamesAndPositionTexts) {
    Loaded({League(1, 29), Cup(40, 29)});
    cPnP_Competition& league = *sys().Get(1);
    cPnP_Competition& cup = *sys().Get(40);
    // Stage 0 stands for the definition's last_stage. That is still 0 here, which gives "-"; once
    // the cup's last_stage is set to 7 further down, the same call gives "Format 7".
    EXPECT_STREQ(league.Get_Stage_Name(0), "-");
    // The same number is named by type: stage 1 is string 203 for a cup and 188 for a league.
    // Stage 3 has a name only for the league, and a number without a name is written out as
    // "Format 3".
    EXPECT_STREQ(cup.Get_Stage_Name(1), KT_Get_Core_String(203));
    EXPECT_STREQ(league.Get_Stage_Name(1), KT_Get_Core_String(188));
    EXPECT_STREQ(league.Get_Stage_Name(3), KT_Get_Core_String(289));
    EXPECT_STREQ(league.Get_Stage_Name(5), "Format 5");
    EXPECT_STREQ(cup.Get_Stage_Name(3), "Format 3");
    cup.last_stage = 7;
    EXPECT_STREQ(cup.Get_Stage_Name(0), "Format 7");

    cBPC_String text;
    // Starting from -1 shows that the call really writes the position, even when the answer is 0.
    int32_t position = -1;
    cup.Get_Position_Text(Club(3), &text, &position);
    EXPECT_STREQ(text.c_str(), "Format 7");
    EXPECT_EQ(position, 0);

    // The clubs are listed in table order, so club 3 is second of three. The 1 after the format
    // marks the stage as played as a table.
    league.main_competition = stages.Add(league.id, 10, 1, 1, 0, {Club(2), Club(3), Club(4)});
    league.Get_Position_Text(Club(3), &text, &position);
    EXPECT_STREQ(text.c_str(), "-");  // no game played yet
    EXPECT_EQ(position, 0);
    // One game is enough to turn "-" into "2 / 3". Club 9 below is not in the table, so it gets
    // "-" again.
    stages.games[Club(3).GetValue()] = 1;
    league.Get_Position_Text(Club(3), &text, &position);
    EXPECT_STREQ(text.c_str(), "2 / 3");
    EXPECT_EQ(position, 2);
    league.Get_Position_Text(Club(9), &text, &position);
    EXPECT_STREQ(text.c_str(), "-");
}

// A league measures its progress by dates, a cup by the stages it has ended, so the two halves of
// this test set different fields.
TEST_F(PnP, SeasonProgressStaysWithinZeroAndOne) {
    Loaded({League(1, 29), Cup(40, 29)});
    cPnP_Competition& league = *sys().Get(1);
    cPnP_Competition& cup = *sys().Get(40);
    // At 2000 between 1000 and 3000 the result is 1000 / 2000 = 0.5. A time past the end gives 0,
    // not 1, and a season whose start equals its end gives 0 without a division by zero.
    const struct {
        KT_GameTime start, end, now;
        float expected;
    } dates[] = {
        {1000, 3000, 2000, 0.5f}, {1000, 3000, 1000, 0.0f}, {1000, 3000, 3000, 1.0f},
        {1000, 3000, 999, 0.0f},  {1000, 3000, 3001, 0.0f}, {2000, 2000, 2000, 0.0f},
    };
    for (const auto& d : dates) {
        league.season_start = d.start;
        league.season_end = d.end;
        world.Set_Now(d.now);
        EXPECT_FLOAT_EQ(league.Get_Season_Progress(), d.expected) << d.start << " " << d.end << " " << d.now;
    }
    // One stage of four gives 0.25 and four of four give 1. Five of four drops to 0 instead of
    // being held at 1, and a cup without stages gives 0 as well.
    const struct {
        int16_t ended, count;
        float expected;
    } counts[] = {{0, 0, 0.0f}, {1, 4, 0.25f}, {4, 4, 1.0f}, {5, 4, 0.0f}};
    for (const auto& c : counts) {
        cup.stages_ended = c.ended;
        cup.stage_count = c.count;
        EXPECT_FLOAT_EQ(cup.Get_Season_Progress(), c.expected) << c.ended << "/" << c.count;
    }
}

TEST_F(PnP, ValuesMapByBand) {
    Loaded({League(1, 29)});
    cPnP_Competition& d = *sys().Get(1);
    const struct {
        uint32_t band, value, expected;
    } cases[] = {{0, 9, 0}, {5, 3, 14}, {5, 2, 6}, {5, 10, 21}, {1, 0, 15}, {31, 27, 31}};
    for (const auto& c : cases) {
        // The old band must be replaced, not added to: band 1 ORed onto band 5 would still be band
        // 5. The field is five bits wide from bit 15, so 31 is its largest value.
        d.flags_a = BPC_PutBits(d.flags_a, 15, 5, c.band);
        EXPECT_EQ(d.Map_Value_By_Band(c.value), c.expected) << c.band << " " << c.value;
    }
}

TEST_F(PnP, FindersFilterByKindCountryAndRunningStages) {
    Loaded({League(1, 29), League(2, 29, 2), Cup(40, 29), League(3, 34), Cup(41, 34), Cup(31, 0), Cup(32, 0)});
    cBPC_Filter<cID> list;
    EXPECT_EQ(sys().Get_Leagues(&list, Country_ID(29), false), 2);
    EXPECT_EQ(Listed(list), (std::vector<cID>{League_ID(1), League_ID(2)}));
    // Only a country ID filters: a club ID lists every country's leagues.
    EXPECT_EQ(sys().Get_Leagues(&list, Club(29), false), 3);
    EXPECT_EQ(sys().Get_Cups(&list, Country_ID(34)), 1);
    // With an empty ID nothing is filtered by country, so the two European tournaments, which have
    // no country, are counted with cups 40 and 41.
    EXPECT_EQ(sys().Get_Cups(&list, cID()), 4);
    EXPECT_EQ(sys().Get_European_Tournaments(&list), 2);
    EXPECT_EQ(Listed(list), (std::vector<cID>{Cup_ID(31), Cup_ID(32)}));

    // League 1 runs as a table; league 2's main stage is not played as one; league 3 has none.
    sys().Get(1)->main_competition = stages.Add(League_ID(1), 10, 1, 1, 0, {Club(5)});
    sys().Get(2)->main_competition = stages.Add(League_ID(2), 11, 1, 0);
    EXPECT_EQ(sys().Get_Leagues(&list, cID(), true), 1);
    EXPECT_EQ(Listed(list), (std::vector<cID>{League_ID(1)}));

    sys().Get(1)->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    sys().Get(40)->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    sys().Get(2)->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    // League 2 is plugged in but left out, because its main stage is not played as a table. Cup 40
    // needs no such stage. With false, neither condition counts and all three definitions of
    // country 29 are listed.
    EXPECT_EQ(sys().Get_Country_Definitions(Country_ID(29), true, &list), 2);
    EXPECT_EQ(Listed(list), (std::vector<cID>{League_ID(1), Cup_ID(40)}));
    EXPECT_EQ(sys().Get_Country_Definitions(Country_ID(29), false, &list), 3);

    EXPECT_EQ(sys().Are_League_Tables_Filled(), 1);
    // Emptying the one league table in play turns the answer to 0. League 2's stage was added
    // without clubs too, but did not count against the result above, as it is not played as a
    // table.
    stages.tables[sys().Get(1)->main_competition.GetValue()].clear();
    EXPECT_EQ(sys().Are_League_Tables_Filled(), 0);
}

TEST_F(PnP, StageLookupsOfADefinition) {
    Loaded({League(1, 29)});
    cPnP_Competition& d = *sys().Get(1);
    stages.Add(d.id, 10, 1, 1, 0, {Club(1), Club(2)});
    stages.Add(d.id, 11, 2, 1, KT_STAGE_RULE_SCHEDULED, {Club(2), Club(3)});
    stages.Add(d.id, 12, 2, 0, 0, {Club(9)});
    stages.Add(d.id, 13, 17, 1, 0, {Club(4)});
    const cID late = stages.Add(d.id, 14, 1, 0, 0, {});
    stages.first_year[late.GetValue()] = {Club(7)};
    // This stage belongs to another league, so club 8 must not turn up in anything asked of league
    // 1.
    stages.Add(League_ID(2), 15, 1, 1, 0, {Club(8)});

    std::vector<cID> ids;
    // Only the stages not played as tables are returned, ordered by format and not by when they
    // were added. Stage 14 with format 1 therefore comes before stage 12 with format 2.
    EXPECT_EQ(d.Get_Stages_By_Format(&ids), 2);
    EXPECT_EQ(ids, (std::vector<cID>{late, cID(KTCORE_TYPEID_PDQCompetition, 12)}));
    EXPECT_EQ(d.Get_Table_Stages(2, &ids), 1);
    // Stage 14 also has format 1, but its first-season club 7 is not in this list, which holds
    // just the table of stage 10.
    EXPECT_EQ(d.Get_Stage_Clubs(1, &ids), 2);
    EXPECT_EQ(ids, (std::vector<cID>{Club(1), Club(2)}));
    EXPECT_EQ(d.Get_All_Clubs(&ids), 5);
    EXPECT_TRUE(d.Has_Table_Stage_Started());
    EXPECT_TRUE(d.Has_Club(Club(7)));  // from the empty stage's first season
    EXPECT_TRUE(d.Has_Club(Club(4)));
    EXPECT_FALSE(d.Has_Club(Club(8)));
}

TEST_F(PnP, EuropeanQueries) {
    Loaded({Cup(31, 0), League(1, 29)});
    stages.Add(Cup_ID(31), 20, 5, 1, KT_STAGE_RULE_EUROPEAN, {Club(3)});
    const cID drawn = stages.Add(Cup_ID(31), 21, 6, 1, KT_STAGE_RULE_EUROPEAN | KT_STAGE_RULE_ENDED, {});
    stages.first_year[drawn.GetValue()] = {Club(4)};
    stages.Add(League_ID(1), 22, 1, 1, 0, {Club(5)});
    EXPECT_EQ(Is_Club_In_European_Competition(Club(3)), 1);
    EXPECT_EQ(Is_Club_In_European_Competition(Club(4)), 0);  // an ended stage reads only its table
    EXPECT_EQ(Is_Club_In_European_Competition(Club(5)), 0);
    // The player ID has the same index as club 3, so this fails if the query compares the index
    // without looking at the type.
    EXPECT_EQ(Is_Club_In_European_Competition(cID(KTCORE_TYPEID_Player, 3)), 0);
    EXPECT_EQ(sys().Is_Club_In_European_Tournament(Club(3)), 1);
    EXPECT_EQ(sys().Is_Club_In_European_Tournament(Club(5)), 0);

    // None of these clubs plays in a stage added above, yet four of them qualify, so the answer
    // does not come from the stages. It has three values, and neighbouring clubs such as 106 and
    // 107 can differ.
    const struct {
        cID club;
        int32_t expected;
    } table[] = {{Club(106), 2}, {Club(107), 0}, {Club(1), 2}, {Club(950), 1}, {Club(2), 1},
                 {cID(KTCORE_TYPEID_Player, 106), 0}, {cID(), 0}};
    for (const auto& c : table) EXPECT_EQ(Is_Club_Qualified_For_Europe(c.club), c.expected) << c.club.GetValue();
}

// The roll-over runs on 20 June only, its five steps in order; then each definition's daily work.
std::vector<std::string>& Steps_Run() {
    // The step lambdas capture nothing, so they need a list they can reach without the test
    // object. It lives on between checks and must be cleared before each one.
    static std::vector<std::string> run;
    return run;
}

TEST_F(PnP, TheRolloverRunsItsStepsInOrderOn20JuneOnly) {
    Loaded({League(1, 29), Cup(40, 29)});
    // push_back returns nothing, so the comma operator runs it first and then returns BPC_ERR_OK
    // as the step's result.
    sys().steps.players_season_end = []() -> int32_t { return Steps_Run().push_back("players season end"), BPC_ERR_OK; };
    sys().steps.clubs_squad_pass = []() -> int32_t { return Steps_Run().push_back("squad pass"), BPC_ERR_OK; };
    sys().steps.clubs_reset_counters = []() -> int32_t { return Steps_Run().push_back("counters"), BPC_ERR_OK; };
    sys().steps.competitions_season_end = []() -> int32_t { return Steps_Run().push_back("competitions"), BPC_ERR_OK; };
    sys().steps.players_retirements = []() -> int32_t { return Steps_Run().push_back("retirements"), BPC_ERR_OK; };
    sys().steps.monthly_awards = [](cPnP_Competition* d) -> int32_t {
        Steps_Run().push_back("awards " + std::to_string(d->Get_Index()));
        return BPC_ERR_OK;
    };
    sys().steps.title_race_check = [](cPnP_Competition* d) -> int32_t {
        // The one-day marks are already cleared when the title race is checked.
        Steps_Run().push_back("title race " + std::to_string(d->Get_Index()) + " " + std::to_string(d->flags_a & 6u));
        return BPC_ERR_OK;
    };
    const std::vector<std::string> rollover{"players season end", "squad pass", "counters", "competitions",
                                            "retirements"};
    // The dates around 20 June change the day or the month by one, and 2031 shows that the year
    // plays no part.
    const struct {
        BPC_PackedTime date;
        bool rolls;
    } dates[] = {{Make_Packed_Time(19, 6, 2012), false}, {Make_Packed_Time(20, 6, 2012), true},
                 {Make_Packed_Time(21, 6, 2012), false}, {Make_Packed_Time(20, 6, 2031), true},
                 {Make_Packed_Time(20, 5, 2012), false}, {Make_Packed_Time(20, 7, 2012), false}};
    for (const auto& d : dates) {
        Steps_Run().clear();
        core().clock.packed_now = d.date;
        EXPECT_EQ(sys().Season_Rollover(), BPC_ERR_OK);
        EXPECT_EQ(Steps_Run(), d.rolls ? rollover : std::vector<std::string>{}) << Packed_Day(d.date);
    }

    Steps_Run().clear();
    core().clock.packed_now = Make_Packed_Time(1, 7, 2012);
    core().clock.flags = KT_CLOCK_NEW_MONTH;
    // The shift binds tighter than |, so bit 30 is set along with the two marks. Process_Day must
    // clear both marks and leave the definition in season.
    sys().Get(1)->flags_a |= cPnP_Competition::A_SEASON_ENDED | cPnP_Competition::A_STARTED | 1u << 30;
    ASSERT_EQ(sys().Process_Day(), BPC_ERR_OK);
    // All work for one definition is done before the next one starts: awards and title race for 1,
    // then the same for 40. On 1 July no roll-over step appears.
    EXPECT_EQ(Steps_Run(), (std::vector<std::string>{"awards 1", "title race 1 0", "awards 40", "title race 40 0"}));
    EXPECT_EQ(sys().Get(1)->flags_a & (cPnP_Competition::A_SEASON_ENDED | cPnP_Competition::A_STARTED), 0u);
    EXPECT_NE(sys().Get(1)->flags_a & cPnP_Competition::A_IN_SEASON, 0u);
    Steps_Run().clear();
    // A new day that does not open a month skips the awards but still checks each title race.
    core().clock.flags = KT_CLOCK_NEW_DAY;
    ASSERT_EQ(sys().Process_Day(), BPC_ERR_OK);
    EXPECT_EQ(Steps_Run(), (std::vector<std::string>{"title race 1 0", "title race 40 0"}));

    // A fatal error stops the roll-over where it was raised.
    Steps_Run().clear();
    sys().steps.clubs_squad_pass = []() -> int32_t {
        Steps_Run().push_back("squad pass");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    };
    core().clock.packed_now = Make_Packed_Time(20, 6, 2013);
    // The roll-over comes first in Process_Day, and its error is passed on. No title race is
    // logged, so the definitions' daily work is not reached either.
    EXPECT_EQ(sys().Process_Day(), BPC_ERR_GENERIC);
    EXPECT_EQ(Steps_Run(), (std::vector<std::string>{"players season end", "squad pass"}));
}

// Adds the countries and four definitions that the PNP_CS tests share. A block has one record for
// each definition in index order: 1, 2, 31, 40.
class PnPSave : public PnP {
protected:
    void SetUp() override {
        PnP::SetUp();
        Countries({29, 34, 36, 45, 76, 82, 99});
        Loaded({League(1, 29), League(2, 34), Cup(31, 0), Cup(40, 99)});
    }
    int32_t Save_Block() { return harness.Save([this] { return sys().Serialise_Out(); }); }
    // The result of Serialise_In is read from a global after the harness has run the load, so it
    // has to be fetched before another load replaces it.
    int32_t Load_Block() {
        harness.Load([this] { return sys().Serialise_In(); });
        return kt_test::g_load_result;
    }
    kt_test::SaveHarness harness;
};

TEST_F(PnPSave, TheBlockRestoresSeasonStateAndPluggedCountries) {
    cPnP_Competition& d = *sys().Get(1);
    d.flags_a |= cPnP_Competition::A_PLUGGED_IN | cPnP_Competition::A_STARTED | cPnP_Competition::A_IN_SEASON;
    d.flags_b |= cPnP_Competition::B_CHAMPIONS | cPnP_Competition::B_USER_TOLD | cPnP_Competition::B_LEAGUE_STAGES;
    d.season_start = 123456;
    d.season_end = 654321;
    d.stages_ended = 3;
    d.current_stage = 2;
    d.last_stage = 16;
    d.Get_Full_Name_DBString()->SetStringIndex(77);
    sys().Get(40)->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    // The European tournament has no country, so loading it as plugged in must cope with there
    // being no country to mark.
    sys().Get(31)->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    const uint32_t flags_a = d.flags_a, flags_b = d.flags_b;
    ASSERT_EQ(Save_Block(), BPC_ERR_OK);

    // Everything the block holds changes; the bits it does not hold are set and must stay.
    d.flags_a = (1u << 14) | (1u << 8);
    d.flags_b = (1u << 11);
    d.season_start = d.season_end = 0;
    d.stages_ended = 0;
    d.current_stage = d.last_stage = 0;
    d.Get_Full_Name_DBString()->SetStringIndex(0);
    sys().Get(40)->flags_a = 0;
    // All six start active, so one that is inactive after the load was cleared by it. Country 99
    // is not set here; its mark has to come from cup 40.
    for (uint16_t index : {29, 34, 36, 45, 76, 82}) core().countries.Get(index)->Set_Active(true);
    ASSERT_EQ(Load_Block(), BPC_ERR_OK);

    // The mask is bits 0, 1, 2 and 30, which come from the save. Bits 8 and 14 were set after
    // saving and must survive, since the load may replace only what the block holds.
    EXPECT_EQ(d.flags_a, (flags_a & 0x40000007u) | (1u << 14) | (1u << 8));
    // 0x6F8 is bits 3 to 7, 9 and 10. Bit 11 belongs to a field read from competitions.bin, so the
    // load must leave it as it is.
    EXPECT_EQ(d.flags_b, (flags_b & 0x6F8u) | (1u << 11));
    EXPECT_EQ(d.season_start, 123456u);
    EXPECT_EQ(d.season_end, 654321u);
    EXPECT_EQ(d.stages_ended, 3);
    EXPECT_EQ(d.current_stage, 2);
    EXPECT_EQ(d.last_stage, 16);
    EXPECT_EQ(d.Get_Full_Name_DBString()->GetStringIndex(), 77);
    EXPECT_TRUE(sys().Is_Marked(1));
    EXPECT_TRUE(sys().Is_Marked(40));
    EXPECT_FALSE(sys().Is_Marked(2));
    // The six main countries are cleared first; the plugged-in definitions mark theirs again. A main country
    // without definitions keeps its bit: no record could give it back.
    EXPECT_TRUE(core().countries.Get(29)->Is_Active());
    EXPECT_FALSE(core().countries.Get(34)->Is_Active());
    EXPECT_TRUE(core().countries.Get(45)->Is_Active());
    EXPECT_TRUE(core().countries.Get(99)->Is_Active());
}

// Records of one block, each 452 bytes, as Serialise_Out writes them.
std::vector<uint8_t> Records(cPnP_Comp_Sys& sys) {
    std::vector<uint8_t> out;
    for (int32_t line = 1; line <= sys.GetHighest(); ++line) {
        if (const cPnP_Competition* d = sys.Get(line)) {
            std::vector<uint8_t> record(cPnP_Competition::SAVE_RECORD_SIZE, 0);
            d->Serialise_Out(record.data());
            out.insert(out.end(), record.begin(), record.end());
        }
    }
    return out;
}

TEST_F(PnPSave, ABadCheckWordOrAnotherCountStopsTheLoad) {
    // The records are taken before the season starts are changed to 42. A record that is applied
    // by mistake would bring back the older value and show up in the checks below.
    std::vector<uint8_t> records = Records(sys());
    sys().Get(1)->season_start = 42;
    sys().Get(2)->season_start = 42;
    sys().Get(31)->season_start = 42;
    core().countries.Get(34)->Set_Active(true);
    std::vector<uint8_t> bad = records;
    // The word at 452 + 448 = 900 is the last one of the second record. Record 1 is intact, so the
    // test catches a load that applies records while still checking them.
    BPC_PutU32(bad.data() + cPnP_Competition::SAVE_RECORD_SIZE + 448, 1112);  // the second record
    ASSERT_EQ(harness.Save([&] {
        return kt_test::WriteRawBlocks({{"PNP_CS", cPnP_Competition::SAVE_RECORD_SIZE, 4, bad}});
    }), BPC_ERR_OK);
    EXPECT_EQ(Load_Block(), BPC_ERR_SS_CORRUPT_SAVE);
    // A refused block changes nothing: not the good record before the bad one, not the main countries.
    EXPECT_EQ(sys().Get(1)->season_start, 42u);
    EXPECT_EQ(sys().Get(2)->season_start, 42u);
    EXPECT_EQ(sys().Get(31)->season_start, 42u);
    EXPECT_TRUE(core().countries.Get(34)->Is_Active());
    BPC_Error().ResetForTests();

    // A record naming another definition belongs to another world.
    std::vector<uint8_t> moved = records;
    // Byte 12 of a record holds the definition's ID. Count and check words stay right, so only the
    // comparison with the loaded definitions can refuse this block.
    BPC_PutU32(moved.data() + 12, League_ID(3).GetValue());
    ASSERT_EQ(harness.Save([&] {
        return kt_test::WriteRawBlocks({{"PNP_CS", cPnP_Competition::SAVE_RECORD_SIZE, 4, moved}});
    }), BPC_ERR_OK);
    EXPECT_EQ(Load_Block(), BPC_ERR_SS_CORRUPT_SAVE);
    BPC_Error().ResetForTests();

    // The last record is dropped and the count says 3, so the block agrees with itself and only
    // disagrees with the four definitions loaded.
    const std::vector<uint8_t> three(records.begin(), records.end() - cPnP_Competition::SAVE_RECORD_SIZE);
    ASSERT_EQ(harness.Save([&] {
        return kt_test::WriteRawBlocks({{"PNP_CS", cPnP_Competition::SAVE_RECORD_SIZE, 3, three}});
    }), BPC_ERR_OK);
    EXPECT_NE(Load_Block(), BPC_ERR_OK);
    EXPECT_TRUE(BPC_ISFATAL());
    BPC_Error().ResetForTests();

    std::vector<uint8_t> five = records;
    // A copy of the first record makes five, again with a matching count, to cover a block that
    // holds more records than there are definitions.
    five.insert(five.end(), records.begin(), records.begin() + cPnP_Competition::SAVE_RECORD_SIZE);
    ASSERT_EQ(harness.Save([&] {
        return kt_test::WriteRawBlocks({{"PNP_CS", cPnP_Competition::SAVE_RECORD_SIZE, 5, five}});
    }), BPC_ERR_OK);
    EXPECT_NE(Load_Block(), BPC_ERR_OK);
    EXPECT_TRUE(BPC_ISFATAL());
}

TEST_F(PnPSave, SeededMutationsOfTheBlockAreRefusedOrWellFormed) {
    sys().Get(1)->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    sys().Get(1)->season_end = 99999;
    const std::string good = kt_test::StreamOf(
        {{"PNP_CS", cPnP_Competition::SAVE_RECORD_SIZE, 4, Records(sys())}});
    std::mt19937 random(4521);
    // These are values likely to upset a size or count when written over a word: zero, the true
    // count 4 and one more, the record size 452, the sign bit, all ones, and a valid ID.
    const std::vector<uint32_t> words{0, 1, 4, 5, 1111, 452, 0xFFFFFFFFu, 0x80000000u, League_ID(1).GetValue()};
    for (int round = 0; round < 80; ++round) {
        const std::string bytes = kt_test::DamageStream(good, random, round, words);
        // A stream the harness does not accept never reaches the block's own load, so the round
        // has nothing to test.
        if (harness.SaveStream(bytes) != BPC_ERR_OK) continue;
        const int32_t result = Load_Block();
        if (result == BPC_ERR_OK) {
            // Well-formed: every definition keeps its own ID and line.
            for (int32_t line = 1; line <= sys().GetHighest(); ++line) {
                if (const cPnP_Competition* d = sys().Get(line)) {
                    EXPECT_EQ(d->Get_Index(), line) << round;
                }
            }
        } else {
            // A refused load must also raise a fatal error, because returning a code alone would
            // let the caller carry on with the rest of the save.
            EXPECT_TRUE(BPC_ISFATAL()) << round;
        }
        BPC_Error().ResetForTests();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
