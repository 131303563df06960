/** @file cKT_Name_Generator_test.cpp Name pools per country, seeded names, look-alike surnames and the emotion table. */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "Emotion_Table.h"
#include "KT_AssetWorld.h"
#include "KT_NameTables.h"
#include "cBPC_MSA.h"
#include "cKT_Name_Generator.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

cID Country(uint16_t i) { return cID(KTCORE_TYPEID_Country, i); }
cID Player(uint16_t i) { return cID(KTCORE_TYPEID_Player, i); }

// In-memory source of players for the generator. The country lists answer the bulk query, while
// the sources answer a query for one player, so a test can fill either map alone.
class cFakePlayers : public cKT_Name_Players {
public:
    void Get_Players_By_Country(std::vector<std::vector<cID>>& lists) override {
        // The caller's vector size sets how many countries are asked for, and the position is the
        // country index. Slots without players are emptied, not left with old content.
        for (size_t i = 0; i < lists.size(); ++i) {
            const auto it = by_country.find(Country(static_cast<uint16_t>(i)).GetValue());
            lists[i] = it != by_country.end() ? it->second : std::vector<cID>{};
        }
    }
    bool Get_Name_Source(cID player, sKT_Name_Source* out) override {
        auto it = sources.find(player.GetValue());
        // For an unknown player the output is left untouched, so the caller must look at the
        // return value first.
        if (it == sources.end()) return false;
        *out = it->second;
        return true;
    }
    // A country exists here once it has a list, which Add creates; writing to sources directly
    // does not make one.
    bool Country_Exists(cID country) override { return by_country.count(country.GetValue()) != 0; }

    // A player of the country named by a row of the players table.
    void Add(uint16_t player, uint16_t country, int32_t row, bool keep_marked = false) {
        by_country[Country(country).GetValue()].push_back(Player(player));
        // The one row number serves for both the first name and the last name.
        sources[Player(player).GetValue()] = {Country(country), row, row, keep_marked};
    }

    std::map<uint32_t, std::vector<cID>> by_country;
    std::map<uint32_t, sKT_Name_Source> sources;
};

class NameGenerator : public kt_test::AssetWorld {
protected:
    void SetUp() override {
        kt_test::AssetWorld::SetUp();
        // The generator reaches the players through this global hook, so it must be set before a
        // test calls Initialise.
        KT_Set_Name_Players(&players);
        // Draws that use the game's shared random stream would otherwise depend on which tests ran
        // before.
        Game_Random_Seed = BPC_RANDOM_START_SEED;
    }
    void TearDown() override {
        // The hook points at a member of this fixture and would dangle once the fixture is
        // destroyed.
        KT_Set_Name_Players(nullptr);
        BPC_MSA_Players().Clear();
        kt_test::AssetWorld::TearDown();
    }
    // Country 5 with 60 distinct names (rows 1-60), country 7 with 60 more (rows 101-160), country 6 with 30.
    void Build_World() {
        // Rows and players must both be in place before Initialise at the end, because it builds
        // the pools from what it finds then. Countries 5 and 7 get enough names to qualify and
        // country 6 does not.
        std::vector<kt_test::NameRow> rows;
        for (int32_t i = 1; i <= 60; ++i) rows.push_back({i, "Fe" + std::to_string(i), "Le" + std::to_string(i)});
        for (int32_t i = 101; i <= 160; ++i) rows.push_back({i, "Ga" + std::to_string(i), "Ma" + std::to_string(i)});
        for (int32_t i = 201; i <= 230; ++i) rows.push_back({i, "Ho" + std::to_string(i), "No" + std::to_string(i)});
        rows.push_back({300, "Ho201", "No201"});              // the same names again
        rows.push_back({301, "Bartholomew", "Oo"});            // a first name of eleven characters
        rows.push_back({302, "Marked", "Mk", 1});
        rows.push_back({303, "Kept", "Kp", 1});
        kt_test::Load_Name_Table(BPC_MSA_Players(), folder, "players", rows);
        for (uint16_t i = 1; i <= 60; ++i) players.Add(i, 5, i);
        for (uint16_t i = 101; i <= 160; ++i) players.Add(i, 7, i);
        for (uint16_t i = 201; i <= 230; ++i) players.Add(i, 6, i);
        players.Add(300, 6, 300);
        players.Add(301, 6, 301);
        players.Add(302, 6, 302);
        players.Add(303, 6, 303, true);
        generator.Initialise();
    }

    cFakePlayers players;
    cKT_Name_Generator generator;
};

TEST_F(NameGenerator, PoolsHoldDistinctShortNamesOfTheirCountry) {
    Build_World();
    EXPECT_EQ(generator.Get_First_Count(5), 60);
    EXPECT_EQ(generator.Get_Last_Count(5), 60);
    // 30 own names, the repeated pair once, the long first name left out (its surname kept), the marked row
    // left out, the kept marked row pooled.
    EXPECT_EQ(generator.Get_First_Count(6), 31);
    // The surnames are the 30 own ones plus Oo and Kp, 32 in all. The first names are one fewer,
    // as Bartholomew is too long while its surname still counts.
    EXPECT_EQ(generator.Get_Last_Count(6), 32);
    EXPECT_TRUE(generator.Country_Has_Pools(Country(5)));
    EXPECT_TRUE(generator.Country_Has_Pools(Country(7)));
    // Having names is not enough: 31 and 32 are too few for country 6 to qualify, while 60 of each
    // are enough for countries 5 and 7.
    EXPECT_FALSE(generator.Country_Has_Pools(Country(6)));
    // The index 5 matches a country with pools, so this shows that the ID's type is checked too.
    EXPECT_FALSE(generator.Country_Has_Pools(Player(5)));
    EXPECT_EQ(generator.Get_Country_Count(), 2);
}

// Names of the longest length that differ only in their last byte are all distinct; a pool stops at its size.
TEST_F(NameGenerator, LongestNamesDifferingAtTheEndAreDistinctUntilThePoolIsFull) {
    std::vector<kt_test::NameRow> rows;
    for (int32_t i = 1; i <= 120; ++i) {
        // Adding 1000 and dropping the first digit pads to three digits: 7 becomes 1007 and then
        // 007. With the seven letters in front, names have ten characters and differ only at the
        // end.
        const std::string tail = std::to_string(1000 + i).substr(1);  // 001 .. 120
        // Rows 1 and 2 share a surname, so one of the two takes no place in the surname pool.
        rows.push_back({i, "Abcdefg" + tail, i <= 2 ? "Same" : "Zyxwvut" + tail});
    }
    kt_test::Load_Name_Table(BPC_MSA_Players(), folder, "players", rows);
    for (uint16_t i = 1; i <= 120; ++i) players.Add(i, 9, i);
    generator.Initialise();
    EXPECT_EQ(generator.Get_First_Count(9), cKT_Name_Generator::POOL_SIZE);
    EXPECT_EQ(generator.Get_Last_Count(9), cKT_Name_Generator::POOL_SIZE);
    // The first hundred rows fill the first names; "Same" once, so the surnames reach row 101.
    for (int32_t seed = 0; seed < 200; ++seed) {
        EXPECT_LE(generator.Random_Firstname(Country(9), seed), 100);
        const int32_t last = generator.Random_Lastname(Country(9), seed);
        // Row 2 repeats the surname of row 1, which was pooled first, so its row number must not
        // be drawn.
        EXPECT_NE(last, 2);
        EXPECT_LE(last, 101);
    }
}

TEST_F(NameGenerator, SeededNamesRepeatAndStayInTheirCountry) {
    Build_World();
    // A negative seed draws the same name as seed 0.
    EXPECT_EQ(generator.Random_Lastname(Country(5), -1), generator.Random_Lastname(Country(5), 0));
    const int32_t seed_before = Game_Random_Seed;
    std::set<int32_t> seen;
    for (int32_t seed : {3, 99, 12345, 0x7FFFFFFF}) {
        const int32_t first = generator.Random_Firstname(Country(5), seed);
        EXPECT_EQ(generator.Random_Firstname(Country(5), seed), first);
        EXPECT_GE(first, 1);
        EXPECT_LE(first, 60);
        const int32_t other = generator.Random_Firstname(Country(7), seed);
        EXPECT_GE(other, 101);
        EXPECT_LE(other, 160);
        // Collected to show that the seed matters: if all four seeds gave one name, the repeat
        // checks would pass without proving anything.
        seen.insert(first);
    }
    EXPECT_GT(seen.size(), 1u);
    EXPECT_EQ(Game_Random_Seed, seed_before);  // draws for a country with pools leave the game's stream alone

    // Too few names, no such country or a nationality past the groups: a random country with pools.
    for (cID country : {Country(6), Country(300), cID()}) {
        // The row must lie in 1 to 60 or 101 to 160, the rows of countries 5 and 7, which are the
        // two with pools.
        const int32_t row = generator.Random_Lastname(country, 4);
        EXPECT_TRUE((row >= 1 && row <= 60) || (row >= 101 && row <= 160)) << row;
    }
    // Choosing the replacement country takes a number from the game's stream, so the seed moves
    // here although it did not for the seeded draws above.
    EXPECT_NE(Game_Random_Seed, seed_before);
}

TEST_F(NameGenerator, WithoutQualifyingCountriesNoNameIsDrawn) {
    // No players were added, so no country qualifies. Drawing then reports row 0 and the null
    // country instead of failing.
    generator.Initialise();
    EXPECT_EQ(generator.Random_Country(), cID());
    EXPECT_EQ(generator.Random_Firstname(Country(5), 1), 0);
    EXPECT_EQ(generator.Random_Lastname(Country(5), 1), 0);
    generator.Add_Person(Player(1));  // no such player
    EXPECT_EQ(generator.Get_First_Count(5), 0);
}

TEST_F(NameGenerator, NationalitiesPastTheGroupsAreNotPooled) {
    kt_test::Load_Name_Table(BPC_MSA_Players(), folder, "players", {{1, "Ab", "Cd"}});
    generator.Initialise();
    // Written straight into the sources after Initialise, so these two players can enter a pool
    // only through Add_Person. Country 200 lies past the groups, while 144 is still inside them.
    players.sources[Player(9).GetValue()] = {Country(200), 1, 1, false};
    generator.Add_Person(Player(9));
    players.sources[Player(8).GetValue()] = {Country(144), 1, 1, false};
    generator.Add_Person(Player(8));
    EXPECT_EQ(generator.Get_First_Count(144), 1);
    generator.Add_Person(cID(KTCORE_TYPEID_Manager, 8));  // not a player
    EXPECT_EQ(generator.Get_First_Count(144), 1);
}

TEST(AlterName, EachRuleInTurnThenCapitals) {
    // One rule is applied per name: Moore becomes Meere by oo to ee, and the later ee to oo rule
    // does not turn it back. A double vowel is replaced wherever it occurs, as in Rooney Snoop,
    // but in "de boer" only the first e changes. Lynch matches no rule. Surrounding white space is
    // removed and each word gets one capital.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Moore", "Meere"},      {"Rooney Snoop", "Reeney Sneep"},
        {"Keegan", "Koogan"},    {"Gould", "Gauld"},
        {"Leitch", "Leetch"},    {"Friel", "Fryl"},
        {"Tiimo", "Taamo"},      {"Uusi", "Ousi"},
        {"Baker", "Boker"},      {"de boer", "Di Boer"},
        {"Smith", "Smeth"},      {"Toll", "Tall"},
        {"Kurz", "Karz"},    {"Lynch", "Lynch"},
        {" \tWYNN\r\n", "Wynn"}, {"", ""},
    };
    for (const auto& c : cases) {
        cBPC_String name(c.in);
        cKT_Name_Generator::Alter_Name(name);
        EXPECT_STREQ(name.c_str(), c.out) << c.in;
    }
}

TEST(Emotions, LevelsFadeDailyAndClear) {
    Emotion_Table table;
    Emotion_Entry e;
    e.emotion = 4;
    e.subject = 10;
    e.target = 20;
    // Setting level 3 also sets the decay, which is 2 here, as checked further down. The level
    // therefore goes from 3 to 1 on the first new day and runs out on the second.
    e.Set_Level(3);
    const int32_t at = table.Add(e);
    ASSERT_EQ(at, 0);
    EXPECT_EQ(table.Find(10, 20), 0);
    // Subject and target are not interchangeable, so the reversed pair is not found.
    EXPECT_EQ(table.Find(20, 10), -1);
    // Bit 0x02 of the clock flags marks a new day; without it the levels stay as they are.
    table.Process_Day(0x20);  // not a new day
    EXPECT_EQ(table[0].level, 3);
    table.Process_Day(0x02);
    EXPECT_EQ(table[0].level, 1);
    table.Process_Day(0x02);
    EXPECT_FALSE(table[0].In_Use());
    // Fading out frees the entry by its level but leaves the decay value in place.
    EXPECT_EQ(table[0].decay, 2);
    EXPECT_EQ(table.Find(10, 20), -1);

    e.Set_Level(200);
    // Levels are capped at 150, and a level of 0 makes the entry unused.
    EXPECT_EQ(e.level, 150);
    e.Set_Level(0);
    EXPECT_FALSE(e.In_Use());
}

TEST_F(NameGenerator, TheCoresDayStageFadesEmotionsOnANewDayOnly) {
    cKT_Core core(KT_Core_Default_Steps());
    Emotion_Entry e;
    e.emotion = 2;
    // Level and decay are set by hand, not through Set_Level, so one new day must give exactly 10
    // - 4 = 6.
    e.level = 10;
    e.decay = 4;
    ASSERT_EQ(core.emotions.Add(e), 0);
    core.clock.flags = 0x20;
    EXPECT_EQ(core.steps.emotions_day(&core), BPC_ERR_OK);
    EXPECT_EQ(core.emotions[0].level, 10);
    // The new-day bit is joined by another flag, which shows that the stage tests the bit and not
    // the whole value.
    core.clock.flags = 0x22;
    core.steps.emotions_day(&core);
    EXPECT_EQ(core.emotions[0].level, 6);
    core.steps.emotions_reset(&core);
    EXPECT_FALSE(core.emotions[0].In_Use());
    // While this core exists, the global generator pointer refers to the core's own generator.
    EXPECT_EQ(KT_Name_Generator, &core.name_generator);
}

TEST(Emotions, AFullTableRefusesMore) {
    Emotion_Table table;
    Emotion_Entry e;
    e.emotion = 1;
    e.level = 5;
    for (int32_t i = 0; i < Emotion_Table::SIZE; ++i) {
        // A different subject for each entry lets a later Find tell them apart; Add returns the
        // slot it filled, so the slots fill in order.
        e.subject = static_cast<uint32_t>(i);
        ASSERT_EQ(table.Add(e), i);
    }
    EXPECT_EQ(table.Add(e), -1);
    // Freeing a slot in the middle shows that Add reuses the gap instead of only appending.
    table[7].Clear();
    EXPECT_EQ(table.Add(e), 7);
    table.Reset();
    // Subject 3 sat in slot 3 before the reset, so not finding it shows that the entries are gone.
    EXPECT_EQ(table.Find(3, 0), -1);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
