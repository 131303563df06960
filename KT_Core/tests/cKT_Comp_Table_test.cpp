/** @file cKT_Comp_Table_test.cpp Competition tables: adding clubs, every order, halves, shuffles, results and records. */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_CompFakes.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using comp_test::Club_ID;

// One table line to fill in. Fill copies these columns straight into an entry; drawn matches have
// no column, so a test that needs them sets them itself.
struct Row {
    uint16_t club;
    uint32_t points, goals_for, goals_against, won, lost, mark;
};

// Sets up an empty table of a league with twelve teams, three points for a win and one for a draw.
// Tests fill it directly and read the order back as club numbers.
class CompTable : public comp_test::CompWorld {
protected:
    void SetUp() override {
        CompWorld::SetUp();
        competition.Set_ID(comp_test::Comp_ID(3));
        competition.Set_Rule(cKT_Competition::ROUND_TYPE, 1);
        // Twelve teams give the split test two halves of six.
        competition.Set_Rule(cKT_Competition::TEAM_AMOUNT, 12);
        competition.Set_Rule(cKT_Competition::POINTS_WIN, 3);
        competition.Set_Rule(cKT_Competition::POINTS_DRAW, 1);
        table.Set_Competition(&competition);
        ASSERT_EQ(table.Prepare(&competition), BPC_ERR_OK);
    }
    // Lines are added in the order of the rows, so that order is what a table shows before it is
    // sorted. The assertion ends just this helper, so a test goes on with the rows added so far.
    void Fill(const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            cKT_Comp_Table_Entry* e = table.Add_Club(Club_ID(r.club));
            ASSERT_NE(e, nullptr);
            e->Set_Points(r.points);
            e->Set_Goals_For(r.goals_for);
            e->Set_Goals_Against(r.goals_against);
            e->Set_Won(r.won);
            e->Set_Lost(r.lost);
            e->Set_Split_Mark(r.mark);
        }
    }
    std::vector<uint16_t> Order() const {
        std::vector<uint16_t> out;
        // Table positions count from 1; place 0 is not a line.
        for (int32_t p = 1; p <= table.GetHighest(); ++p) out.push_back(table.Get_Club_At(p).GetItemIndex());
        return out;
    }

    cKT_Competition competition;
    cKT_Comp_Table table;
};

TEST_F(CompTable, EachSortKindOrdersByItsColumnAndTieBreaks) {
    // Clubs 1-3 and 5 level on points; 2 and 3 level on goal difference too, so goals for decide between them.
    // Club 5's difference is negative (-2): it ranks below the positive ones, never above them. Club 5 has no
    // club record, so the orders by club put it last.
    const std::vector<Row> rows = {
        {1, 10, 5, 1, 3, 4, 0}, {2, 10, 7, 5, 2, 1, 0}, {3, 10, 9, 7, 1, 2, 0}, {4, 12, 2, 5, 4, 3, 0},
        {5, 10, 4, 6, 0, 0, 0},
    };
    // Goals against and lost put the highest number first, like the other columns: 7, 6, 5, 5, 1
    // conceded gives 3, 5, 2, 4, 1. By goal difference clubs 2 and 3 are level at +2 and stay in
    // fill order, whereas the league order goes on to goals for, 9 against 7. Kind 99 is unknown
    // and changes nothing.
    const struct {
        int32_t kind;
        std::vector<uint16_t> order;
    } cases[] = {
        {cKT_Comp_Table::SORT_LEAGUE, {4, 1, 3, 2, 5}},     {cKT_Comp_Table::SORT_GOAL_DIFFERENCE, {1, 2, 3, 5, 4}},
        {cKT_Comp_Table::SORT_GOALS_FOR, {3, 2, 1, 5, 4}},  {cKT_Comp_Table::SORT_GOALS_AGAINST, {3, 5, 2, 4, 1}},
        {cKT_Comp_Table::SORT_WON, {4, 1, 2, 3, 5}},        {cKT_Comp_Table::SORT_LOST, {1, 4, 3, 2, 5}},
        {cKT_Comp_Table::SORT_RATING, {3, 1, 4, 2, 5}},     {cKT_Comp_Table::SORT_STATURE, {2, 4, 1, 3, 5}},
        {cKT_Comp_Table::SORT_NAME, {4, 2, 3, 1, 5}},       {99, {1, 2, 3, 4, 5}},
    };
    // After the club number come rating, stature and name id. Rating and stature sort from high to
    // low, the name id from low to high, so name ids 900, 200, 300, 100 give 4, 2, 3, 1.
    Add_Club(1, 40, 5, 900);
    Add_Club(2, 10, 30, 200);
    Add_Club(3, 90, 2, 300);
    Add_Club(4, 20, 9, 100);
    for (const auto& c : cases) {
        // Starts each kind from the same fill order; otherwise ties would show the order the
        // previous kind left behind.
        table.Clear();
        ASSERT_EQ(table.Prepare(&competition), BPC_ERR_OK);
        Fill(rows);
        table.Sort(c.kind);
        EXPECT_EQ(Order(), c.order) << "kind " << c.kind;
    }
}

TEST_F(CompTable, ClubsThatDoNotResolveSortAfterThoseThatDoByStatureAndName) {
    Add_Club(2, 50, 1, 500);
    Add_Club(4, 50, 9, 400);
    Fill({{1, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0, 0}});
    table.Sort(cKT_Comp_Table::SORT_STATURE);
    // Club 4 leads both times for different reasons: its stature 9 beats 1, and its name id 400
    // comes before 500. Clubs 1 and 3 have no record and keep their fill order at the end.
    EXPECT_EQ(Order(), (std::vector<uint16_t>{4, 2, 1, 3}));
    table.Sort(cKT_Comp_Table::SORT_NAME);
    EXPECT_EQ(Order(), (std::vector<uint16_t>{4, 2, 1, 3}));
}

TEST_F(CompTable, SplitHalvesKeepTheHalvesApartInEveryOrderButClubOrders) {
    for (uint16_t i = 1; i <= 12; ++i) Add_Club(i, static_cast<uint8_t>(i), 0, 100u - i);
    std::vector<Row> rows;
    // Points run from 39 for club 1 down to 28 for club 12, so the fill order is already the
    // league order and clubs 1 to 6 become the top half.
    for (uint16_t i = 1; i <= 12; ++i) rows.push_back({i, 40u - i, 10, 10, 1, 1, 0});
    Fill(rows);
    table.Split_Halves();
    for (int32_t p = 1; p <= 12; ++p) {
        EXPECT_EQ(table.Item_At(p)->Get_Split_Mark(), p <= 6 ? 1u : 2u) << p;
    }
    // The bottom half's best team passes the top half on points but stays below it.
    table.Find_Entry(Club_ID(12))->Set_Points(200);
    table.Sort(cKT_Comp_Table::SORT_LEAGUE);
    // 7 is the first place of the bottom half: 200 points lift club 12 over its own half but not
    // past the mark.
    EXPECT_EQ(table.Get_Position(Club_ID(12)), 7);
    for (int32_t kind = 2; kind <= 8; ++kind) {
        table.Sort(kind);
        for (int32_t p = 1; p <= 12; ++p) EXPECT_EQ(table.Item_At(p)->Get_Split_Mark(), p <= 6 ? 1u : 2u) << kind;
    }
    // By name the marks do not count: club 12 has the lowest name id.
    table.Sort(cKT_Comp_Table::SORT_NAME);
    EXPECT_EQ(table.Get_Club_At(1), Club_ID(12));
    table.Clear_Split_Marks();
    // With the marks gone the 200 points count against the whole table.
    table.Sort(cKT_Comp_Table::SORT_LEAGUE);
    EXPECT_EQ(table.Get_Club_At(1), Club_ID(12));
}

TEST_F(CompTable, WithoutPointsALeagueListsByNameAndACupAtRandom) {
    Add_Club(1, 50, 0, 30);
    Add_Club(2, 50, 0, 10);
    Add_Club(3, 50, 0, 20);
    Fill({{1, 0, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 1}});
    table.Sort(cKT_Comp_Table::SORT_LEAGUE);
    // Name ids 10, 20 and 30 belong to clubs 2, 3 and 1; without a point in the table they decide
    // the order.
    EXPECT_EQ(Order(), (std::vector<uint16_t>{2, 3, 1}));

    // A cup: the random keys differ with the time, so some time gives another order than the name order.
    competition.Set_Rule(cKT_Competition::ROUND_TYPE, 7);
    // The marks are compared before the random keys, so different marks would pin the order and
    // hide the randomness.
    table.Find_Entry(Club_ID(1))->Set_Split_Mark(0);
    table.Find_Entry(Club_ID(3))->Set_Split_Mark(0);
    std::set<std::vector<uint16_t>> orders;
    for (KT_GameTime now = 1000; now < 1100; ++now) {
        world.Set_Now(now);
        table.Sort(cKT_Comp_Table::SORT_LEAGUE);
        std::vector<uint16_t> order = Order();
        orders.insert(order);
        // Sorting the copy shows that a random order still holds each club once, with none lost or
        // doubled.
        std::sort(order.begin(), order.end());
        ASSERT_EQ(order, (std::vector<uint16_t>{1, 2, 3}));
    }
    // Three clubs have six possible orders; more than three of them over a hundred times shows
    // that the keys really change with the time.
    EXPECT_GT(orders.size(), 3u);
}

TEST_F(CompTable, AddingAClubTwiceOrPastTheLastLineIsRefusedAndChangesNothing) {
    DebugCapture capture;
    ASSERT_NE(table.Add_Club(Club_ID(5)), nullptr);
    EXPECT_EQ(table.Add_Club(Club_ID(5)), nullptr);
    EXPECT_TRUE(std::any_of(capture.Get().begin(), capture.Get().end(), [](const std::string& l) {
                    return l.find("Adding [Club5] to the table more than once - ILLEGAL") != std::string::npos;
                }));
    // The index would be free, but the id is of a player: the type is checked as well.
    EXPECT_EQ(table.Add_Club(cID(KTCORE_TYPEID_Player, 6)), nullptr);
    EXPECT_EQ(table.GetCount(), 1);
    // The lines run out at the collection's capacity.
    for (uint16_t club = 6; table.GetCount() < table.GetCapacity() - 1; ++club) ASSERT_NE(table.Add_Club(Club_ID(club)), nullptr);
    // Forgets the message about club 5, so the check below sees just what the full table prints.
    capture.Clear();
    EXPECT_EQ(table.Add_Club(Club_ID(900)), nullptr);
    EXPECT_EQ(table.Get_Position(Club_ID(900)), -1);
    EXPECT_TRUE(std::any_of(capture.Get().begin(), capture.Get().end(), [](const std::string& l) {
        return l.find("Run out of Space Adding [Club900] to the table") != std::string::npos;
    }));
}

TEST_F(CompTable, AShuffleOfFiveSwapsOnePairAmongTheFirstFour) {
    // The name ids fall from 19 to 15 as the club numbers rise. If a shuffle sorted by name first,
    // club 5 would not stay last.
    for (uint16_t i = 1; i <= 5; ++i) Add_Club(i, 50, 20u - i);
    for (int32_t seed = 1; seed < 40; ++seed) {
        table.Clear();
        ASSERT_EQ(table.Prepare(&competition), BPC_ERR_OK);
        for (uint16_t i = 1; i <= 5; ++i) table.Add_Club(Club_ID(i));
        people_test::SeededGame seeded(seed * 7919);
        table.Shuffle();
        const std::vector<uint16_t> order = Order();
        int32_t moved = 0;
        for (int32_t p = 0; p < 5; ++p) moved += order[static_cast<size_t>(p)] != p + 1 ? 1 : 0;
        // Two clubs out of place means exactly one swap of two different lines. A line swapped
        // with itself would give 0, a second swap would usually give more.
        EXPECT_EQ(moved, 2) << seed;
        EXPECT_EQ(order[4], 5) << seed;
    }
}

TEST_F(CompTable, ResultsBookPointsGoalsAndTheFourfoldWin) {
    const struct {
        const char* what;
        uint32_t away_goals_rule;
        cKT_Table_Result result;
        uint32_t home_points, away_points;
    } cases[] = {
        {"home win", 0, {Club_ID(1), Club_ID(2), Club_ID(1), 3, 1, false, false}, 3, 0},
        {"draw", 0, {Club_ID(1), Club_ID(2), cID(), 2, 2, false, false}, 1, 1},
        {"shoot-out", 0, {Club_ID(1), Club_ID(2), Club_ID(2), 1, 1, true, false}, 0, 12},
        {"second leg, away goals", 1, {Club_ID(1), Club_ID(2), Club_ID(2), 2, 1, false, true}, 0, 12},
        {"second leg, no away goals", 0, {Club_ID(1), Club_ID(2), Club_ID(2), 2, 1, false, true}, 0, 3},
        {"first leg, away goals", 1, {Club_ID(1), Club_ID(2), Club_ID(2), 0, 1, false, false}, 0, 3},
    };
    // A win is worth 3 points, or 3 * 4 = 12 when a shoot-out decides it or when a second leg is
    // played under the away-goals rule. The rule alone is not enough: the first leg with it still
    // gives 3.
    for (const auto& c : cases) {
        table.Empty();
        competition.booked_results = 0;
        competition.Set_Rule(cKT_Competition::AWAY_GOALS, c.away_goals_rule);
        table.Add_Club(Club_ID(1));
        table.Add_Club(Club_ID(2));
        ASSERT_EQ(table.Add_Result(&competition, c.result), 1) << c.what;
        const cKT_Comp_Table_Entry& home = *table.Find_Entry(Club_ID(1));
        const cKT_Comp_Table_Entry& away = *table.Find_Entry(Club_ID(2));
        EXPECT_EQ(home.Get_Points(), c.home_points) << c.what;
        EXPECT_EQ(away.Get_Points(), c.away_points) << c.what;
        EXPECT_EQ(home.Get_Goals_For(), static_cast<uint32_t>(c.result.home_goals)) << c.what;
        EXPECT_EQ(home.Get_Goals_Against(), static_cast<uint32_t>(c.result.away_goals)) << c.what;
        EXPECT_EQ(home.Get_Played(), 1u) << c.what;
        EXPECT_EQ(away.Get_Played(), 1u) << c.what;
        // Counts matches, not clubs, so one result adds 1 although two lines changed.
        EXPECT_EQ(competition.booked_results, 1) << c.what;
        // The leader is on top after the booking.
        EXPECT_EQ(table.Get_Club_At(1), c.home_points >= c.away_points ? Club_ID(1) : Club_ID(2)) << c.what;
    }
}

TEST_F(CompTable, AResultForAMissingClubBooksOnlyWhatItFinds) {
    table.Add_Club(Club_ID(1));
    const cKT_Table_Result away_missing{Club_ID(1), Club_ID(9), Club_ID(1), 1, 0, false, false};
    // The home side is booked before the away side is looked up, so club 1 has its 3 points even
    // though the call returns 0.
    EXPECT_EQ(table.Add_Result(&competition, away_missing), 0);
    EXPECT_EQ(table.Find_Entry(Club_ID(1))->Get_Points(), 3u);
    const cKT_Table_Result home_missing{Club_ID(9), Club_ID(1), Club_ID(1), 0, 1, false, false};
    EXPECT_EQ(table.Add_Result(&competition, home_missing), 0);
    // Still 3 and not 6: with the home club missing, the away club is not booked either. A result
    // with one club missing does not count as booked.
    EXPECT_EQ(table.Find_Entry(Club_ID(1))->Get_Points(), 3u);
    EXPECT_EQ(competition.booked_results, 0);
}

TEST_F(CompTable, CountersWrapAtTheirWidthsAndCopiesKeepTheReservedBit) {
    cKT_Comp_Table_Entry entry;
    entry.Set_Club_Index(7);
    entry.Set_Points(255);
    entry.Set_Won(63);
    entry.word0 |= 0x80000000u;
    entry.Add_Result(&competition, {Club_ID(7), Club_ID(8), Club_ID(7), 0, 0, false, false});
    // Points have 8 bits: 255 + 3 = 258, which leaves 2. Wins have 6 bits, so 63 + 1 = 64 leaves
    // 0. The unchanged club index shows that no carry ran into a neighbouring field.
    EXPECT_EQ(entry.Get_Points(), 2u);
    EXPECT_EQ(entry.Get_Won(), 0u);
    EXPECT_EQ(entry.Get_Club_Index(), 7u);
    cKT_Comp_Table_Entry other;
    other.Assign(entry);
    // The top bit of word0 belongs to the entry and not to its contents: copying does not bring it
    // along, and clearing leaves it set.
    EXPECT_EQ(other.word0 & 0x80000000u, 0u);
    EXPECT_EQ(other.Get_Points(), 2u);
    entry.Clear();
    EXPECT_EQ(entry.word0, 0x80000000u);
    EXPECT_EQ(entry.Add_Result(&competition, {Club_ID(1), Club_ID(2), Club_ID(1), 0, 0, false, false}), 0);
}

TEST_F(CompTable, ARecordRoundTripsEntriesMarksAndFirstYearClubs) {
    // 255 goals and 63 wins, losses and draws are the largest values of their fields, so a field
    // saved too narrow or shifted would not come back the same.
    Fill({{4, 9, 8, 2, 3, 1, 1}, {2, 7, 6, 6, 2, 2, 2}, {11, 0, 255, 0, 63, 63, 0}});
    table.Find_Entry(Club_ID(11))->Set_Drawn(63);
    table.Create_First_Year_List(3);
    table.Add_First_Year_Club(Club_ID(20));
    table.Add_First_Year_Club(Club_ID(21));
    // Filled with 0xCC so that a byte the save leaves unwritten does not pass for a zero.
    std::vector<uint8_t> record(cKT_Comp_Table::RECORD_SIZE, 0xCC);
    table.Save_Record(record.data());
    EXPECT_EQ(BPC_GetU16(record.data() + 1408), 1111);
    EXPECT_EQ(BPC_GetI32(record.data()), 3);
    // Entries start at offset 4 and take 12 bytes each, so 1204 is the place after 100 of them.
    // The number of first-year clubs stands there, and the 16-bit mark at 1408 closes the record.
    EXPECT_EQ(BPC_GetI32(record.data() + 1204), 2);

    cKT_Comp_Table loaded;
    ASSERT_EQ(loaded.Load_Record(record.data()), BPC_ERR_OK);
    ASSERT_EQ(loaded.GetCount(), 3);
    for (int32_t p = 1; p <= 3; ++p) {
        EXPECT_EQ(loaded.Item_At(p)->word0, table.Item_At(p)->word0) << p;
        EXPECT_EQ(loaded.Item_At(p)->word1, table.Item_At(p)->word1) << p;
    }
    ASSERT_NE(loaded.Get_First_Year_Clubs(), nullptr);
    EXPECT_EQ(*loaded.Get_First_Year_Clubs(), (std::vector<cID>{Club_ID(20), Club_ID(21)}));
    EXPECT_EQ(loaded.Calc_Checksum(), table.Calc_Checksum());
}

TEST_F(CompTable, ADamagedRecordLeavesTheTableEmpty) {
    Fill({{4, 9, 8, 2, 3, 1, 1}, {2, 7, 6, 6, 2, 2, 2}});
    std::vector<uint8_t> good(cKT_Comp_Table::RECORD_SIZE);
    table.Save_Record(good.data());
    const struct {
        const char* what;
        int32_t offset;
        uint32_t value;
        int32_t size;
    } cases[] = {
        {"100 entries", 0, 100, 4},       {"negative entries", 0, 0xFFFFFFFFu, 4}, {"100 first-year clubs", 1204, 100, 4},
        {"no mark", 1408, 1112, 2},       {"club index 0", 4, 0, 4},               {"club index 2048", 4, 2048, 4},
        {"one club twice", 16, 4, 4},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.size == 4) BPC_PutU32(bad.data() + c.offset, c.value);
        else BPC_PutU16(bad.data() + c.offset, static_cast<uint16_t>(c.value));
        cKT_Comp_Table loaded;
        loaded.Set_Competition(&competition);
        // A good record is loaded first, so the empty table afterwards shows that a bad one clears
        // old lines and does not merely fail to add new ones.
        ASSERT_EQ(loaded.Load_Record(good.data()), BPC_ERR_OK);
        BPC_Error().ResetForTests();
        EXPECT_EQ(loaded.Load_Record(bad.data()), BPC_ERR_SS_CORRUPT_SAVE) << c.what;
        EXPECT_EQ(loaded.GetCount(), 0) << c.what;
        BPC_Error().ResetForTests();
    }
}

TEST_F(CompTable, MoreThanNinetyNineEntriesAreNotSaved) {
    // Raised so that the table itself accepts 100 clubs; the limit under test is the one of the
    // save record.
    competition.Set_Rule(cKT_Competition::TEAM_AMOUNT, 120);
    cKT_Comp_Table big;
    ASSERT_EQ(big.Prepare(&competition), BPC_ERR_OK);
    for (uint16_t club = 1; club <= 100; ++club) ASSERT_NE(big.Add_Club(Club_ID(club)), nullptr);
    DebugCapture capture;
    std::vector<uint8_t> record(cKT_Comp_Table::RECORD_SIZE);
    big.Save_Record(record.data());
    EXPECT_TRUE(std::any_of(capture.Get().begin(), capture.Get().end(), [](const std::string& l) {
                    return l.find("Too many entries for save in competition [") != std::string::npos;
                }));
    // The buffer began as zeros, and the first entry still is: no line was written. The closing
    // mark is written all the same.
    EXPECT_EQ(BPC_GetU32(record.data() + 4), 0u);
    EXPECT_EQ(BPC_GetU16(record.data() + 1408), 1111);
}

TEST_F(CompTable, FirstYearClubsFillAnActiveTableAndEnterTheirCompetition) {
    services.definitions[5] = {.flags_a = 1u | (3u << 3), .flags_b = 1u << 10};
    competition.definition = comp_test::League(5);
    // Four clubs are listed for three places, so club 10 is left out and causes no call.
    competition.Set_Rule(cKT_Competition::TEAM_AMOUNT, 3);
    table.Create_First_Year_List(5);
    for (uint16_t club : {7, 8, 9, 10}) table.Add_First_Year_Club(Club_ID(club));
    EXPECT_FALSE(table.Add_First_Year_Club(cID(KTCORE_TYPEID_Player, 3)));
    ASSERT_EQ(table.Fill_From_First_Year_Clubs(), 1);
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.Has_Club(Club_ID(10)), 0);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"enter2/5/1/3 7", "enter2/5/1/3 8", "enter2/5/1/3 9"}));

    // An inactive definition leaves the table as it was.
    services.definitions[5].flags_a = 0;
    table.Empty();
    // An inactive definition is not an error: the result is 1 as before, with nothing added.
    ASSERT_EQ(table.Fill_From_First_Year_Clubs(), 1);
    EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(CompTable, CopyTakesEntriesAndOwnerAndSortsInLeagueOrder) {
    Fill({{4, 1, 0, 0, 0, 0, 0}, {2, 7, 0, 0, 0, 0, 0}});
    cKT_Comp_Table copy;
    copy.Copy(table);
    EXPECT_EQ(copy.Get_Competition(), &competition);
    EXPECT_EQ(copy.Get_Club_At(1), Club_ID(2));
    EXPECT_EQ(copy.Get_Club_At(2), Club_ID(4));
    // Club 2 has 7 points and club 4 has 1. The source held club 4 first, so the order comes from
    // the sort inside the copy.
    EXPECT_EQ(copy.Get_Leader_Margin(), 6);
    cBPC_Filter<cID> list;
    EXPECT_EQ(copy.Get_Club_IDs(&list), 2);
    // The list counts from 0 while table positions count from 1.
    EXPECT_EQ(list.GetAt(0), Club_ID(2));
    // Assigning a table to itself must not empty it before reading from it.
    copy.Assign(copy);
    EXPECT_EQ(copy.GetCount(), 2);
}

// A club's place counted on the table is the one a sorted copy gives, over seeded tables full of ties, split marks
// and empty lines, in the line order the results left them.
TEST_F(CompTable, APlaceCountedOnTheTableIsTheSortedCopysPlace) {
    std::mt19937 draw(186);
    for (int32_t round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        table.Clear();
        ASSERT_EQ(table.Prepare(&competition), BPC_ERR_OK);
        std::vector<Row> rows;
        // Points of 0 to 3 and goals of 0 to 2 over twelve clubs make ties frequent, and split
        // marks come in on odd rounds. The clubs have no club records here.
        for (uint16_t club = 1; club <= 12; ++club)
            rows.push_back({club, static_cast<uint32_t>(draw() % 4), static_cast<uint32_t>(draw() % 3),
                            static_cast<uint32_t>(draw() % 3), 0, 0, static_cast<uint32_t>(round % 2 == 0 ? 0 : draw() % 3)});
        std::shuffle(rows.begin(), rows.end(), draw);
        // Each fifth round has no points at all, which takes the separate ordering for a table
        // before the first match.
        if (round % 5 == 0)
            for (Row& r : rows) r.points = 0;  // before a ball is kicked
        Fill(rows);
        for (int32_t gap = 0; gap < round % 3; ++gap) table.Remove_Item(6 * gap + static_cast<int32_t>(draw() % 6) + 1);
        cKT_Comp_Table sorted;
        sorted.Copy_And_Sort(table, cKT_Comp_Table::SORT_LEAGUE);
        // Club 13 was not added, so one club is unlisted even in rounds without gaps.
        for (uint16_t club = 1; club <= 13; ++club) {
            // -7 is no possible answer, unlike -1, which a missing club gives, so a value left
            // unset is noticed.
            int32_t position = -7, entries = -7;
            const bool listed = sorted.Find_Club_Entry(Club_ID(club)) != nullptr;
            ASSERT_EQ(table.League_Place(Club_ID(club), &position, &entries), listed) << club;
            if (!listed) continue;
            EXPECT_EQ(position, sorted.Get_Position(Club_ID(club))) << club;
            // Empty lines must not count as entries, even though the table still has them between
            // the clubs.
            EXPECT_EQ(entries, sorted.GetCount()) << club;
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
