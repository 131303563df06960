/** @file cKT_Comp_Cup_test.cpp Cup rounds and pools in the game's competition system: ties laid by the draw, the user's opponent, the season end, the pool's own steps. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_StageWorld.h"
#include "cKT_Comp_Cup.h"
#include "cKT_Comp_Pool.h"
#include "cPnP_Competition.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace stage_test;

// Loads cup and pool stages into a test world, runs their steps and compares the fixtures,
// messages and dates that result. For cups, the draw shuffles the table and lays ties between
// neighbouring lines, so the tests read the table back after the draw to know what to expect. The
// pool test calls its draw, start and end steps directly, because ending has an effect only once
// the pool is running. The expected season dates are worked out from calendar cells, which count
// days from 1 January 2002.
constexpr uint16_t CUP_DEF = 6;
// One of the clubs 11 to 18 that an eight-club cup is filled with, so the user takes part in the
// draw.
constexpr uint16_t USER_CLUB = 13;

class CupRound : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        definition = Define(Cup(CUP_DEF), 0);
    }

public:
    // The team count in the rules and the number of clubs put in the table are separate, so a test
    // can make them disagree. The clubs are numbered from 11 upwards.
    cKT_Competition& Load_Cup(int32_t teams, uint32_t legs, const std::vector<uint32_t>& match_types, int32_t clubs,
                              uint32_t format = 5) {
        Rules_Def rules = Rules(format, static_cast<uint32_t>(teams), CUP_DEF);
        rules.legs = legs;
        Load({Competition_Node(1, CUP_CLASS, rules, {}, {}, Calendar(match_types))}, 1);
        Fill(Comp(1).Get_Table(), Comp(1), Make_Clubs(11, clubs));
        return Comp(1);
    }

    cPnP_Competition* definition = nullptr;
};

TEST_F(CupRound, PairsTheClubsInTableOrderAndTurnsTheHomeSidesEachLeg) {
    struct Case {
        const char* what;
        int32_t teams, clubs;
        uint32_t legs;
        std::vector<uint32_t> days;
        // Ties expected on each match day: half the clubs, rounded down, so five clubs give 2.
        size_t ties_per_day;
        int32_t day_count;
    };
    // Legs and match days vary separately. With one leg and two days the same ties are laid twice,
    // both as leg 0 with the same home sides; with no legs nothing is laid, though the draw still
    // counts as scheduled.
    const Case cases[] = {
        {"8 clubs, two legs", 8, 8, 2, Match_Days(2), 4, 2},
        {"the second leg's day is a later-match day only", 8, 8, 2, {KT_DAY_MATCH, KT_DAY_LATER_MATCH}, 4, 2},
        {"a leg of two days repeats its ties", 8, 8, 1, Match_Days(2), 4, 2},
        {"an odd count leaves the last club out", 5, 5, 1, Match_Days(1), 2, 1},
        {"no legs", 8, 8, 0, Match_Days(2), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cKT_Competition& cup = Load_Cup(c.teams, c.legs, c.days, c.clubs);
        DebugCapture capture;
        ASSERT_EQ(cup.Draw(nullptr), 1);
        // The odd club is never paired with a place past the drawn clubs.
        for (const std::string& line : capture.Get()) EXPECT_EQ(line.find("Index Error"), std::string::npos) << line;
        EXPECT_TRUE(cup.Has_State(cKT_Competition::FIXTURES_SCHEDULED));
        const std::vector<Laid> laid = Fixtures();
        EXPECT_EQ(Day_Count(), c.day_count);
        ASSERT_EQ(laid.size(), c.ties_per_day * static_cast<size_t>(c.day_count));
        // The schedule's order is the table's random order: pair j is lines 2j + 1 and 2j + 2.
        const std::vector<uint16_t> order = Clubs(cup.Get_Table());
        for (size_t k = 0; k < laid.size(); ++k) {
            const size_t j = k % c.ties_per_day;
            const uint32_t leg = c.legs == 2 ? static_cast<uint32_t>(k / c.ties_per_day) : 0u;
            const uint16_t first = order[2 * j];
            const uint16_t second = order[2 * j + 1];
            // The second club of a pair is at home in leg 0 and the first in leg 1. The date is
            // copied from the fixture itself, so it is not checked here.
            EXPECT_EQ(laid[k], (Laid{leg == 0 ? second : first, leg == 0 ? first : second, leg, laid[k].date})) << k;
        }
    }
}

// Six clubs stand in a table meant for eight. The draw returns 1 all the same, so its result does
// not tell whether ties were laid; the missing scheduled state and the warning do.
TEST_F(CupRound, AWrongClubCountLaysNothingAndTheDrawStillSucceeds) {
    cKT_Competition& cup = Load_Cup(8, 2, Match_Days(2), 6);
    DebugCapture capture;
    EXPECT_EQ(cup.Draw(nullptr), 1);
    EXPECT_TRUE(Fixtures().empty());
    EXPECT_FALSE(cup.Has_State(cKT_Competition::FIXTURES_SCHEDULED));
    bool warned = false;
    for (const std::string& line : capture.Get())
        warned = warned || line.find("Cant Generate Fixtures for Competition [") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(CupRound, TheUserHearsOfHisOpponentOnceTheTieIsLaid) {
    Make_Clubs(11, 8);
    Make_User(USER_CLUB);
    // The second pass has no match days, so no tie is laid: the message about the opponent must be
    // missing while the one about the new stage still comes.
    for (const bool laid : {true, false}) {
        SCOPED_TRACE(laid);
        cKT_Competition& cup = Load_Cup(8, 1, laid ? Match_Days(1) : Match_Days(0), 8, 16);
        // Drops what arrived before the draw, so that the messages counted below come from it
        // alone.
        inbox.calls.clear();
        ASSERT_EQ(cup.Draw(nullptr), 1);
        std::vector<int32_t> types;
        for (const auto& call : inbox.calls) {
            // Other kinds of message are not this test's concern and are passed over.
            if (call.type != cKT_Comp_Cup::MESSAGE_DRAWN && call.type != cKT_Comp_Cup::MESSAGE_NEW_STAGE) continue;
            types.push_back(call.type);
            if (call.type == cKT_Comp_Cup::MESSAGE_NEW_STAGE) {
                EXPECT_EQ(call.source, cID(KTCORE_TYPEID_News, 0));
                EXPECT_EQ(call.args, std::vector<cID>{cup.id});
                continue;
            }
            const std::vector<uint16_t> order = Clubs(cup.Get_Table());
            const auto at = std::find(order.begin(), order.end(), USER_CLUB) - order.begin();
            // Flipping the lowest bit gives the other club of the pair: position 4 meets 5, and 5
            // meets 4.
            const uint16_t opponent = order[static_cast<size_t>(at ^ 1)];
            EXPECT_EQ(call.source, cID(KTCORE_TYPEID_Chairman, USER_CLUB));
            EXPECT_EQ(call.args, (std::vector<cID>{Club_ID(opponent), cup.id}));
        }
        // Comparing the whole list checks the order too: the opponent first, then the new stage,
        // once each.
        EXPECT_EQ(types, laid ? (std::vector<int32_t>{cKT_Comp_Cup::MESSAGE_DRAWN, cKT_Comp_Cup::MESSAGE_NEW_STAGE})
                              : std::vector<int32_t>{cKT_Comp_Cup::MESSAGE_NEW_STAGE});
    }
}

TEST_F(CupRound, StartTakesTheSeasonEndFromTheFirstStageDrawnEverySeason) {
    Rules_Def round = Rules(5, 8, CUP_DEF);
    Rules_Def final_stage = Rules(16, 2, CUP_DEF);
    // The every-season stage's last match day is cell 300 (28 October 2002).
    Load({Competition_Node(1, CUP_CLASS, round, {}, {}, Calendar(Match_Days(1))),
          Competition_Node(2, CUP_CLASS, final_stage, {}, {},
                           {{0, 190, KT_DAY_DRAW}, {0, 240, KT_DAY_MATCH}, {0, 300, KT_DAY_MATCH}, {0, 310, KT_DAY_END}})},
         2);
    // A marker value, so that a season end left untouched by Start would show.
    definition->season_end = 5;
    Comp(1).Start(nullptr);
    BPC_PackedTime end = 0;
    Decompose_Time(definition->season_end, &end);
    // The date is put together again from day, month and year, which leaves any time of day out of
    // the comparison. The result is the last match day of stage 2, not its end day in cell 310.
    EXPECT_EQ(Make_Packed_Time(Packed_Day(end), Packed_Month(end), Packed_Year(end)), Make_Packed_Time(28, 10, 2002));
}

class Pool : public StageWorld {
public:
    cKT_Comp_Pool& Load_Pool(uint16_t definition_index) {
        Rules_Def rules = Rules(17, 4, definition_index);
        Load({Competition_Node(1, POOL_CLASS, rules, {}, {}, Calendar({}))}, 1);
        // The cast holds because the node was loaded with the pool class. Every pool is node 1, so
        // a test should be done with one pool before it loads the next.
        return static_cast<cKT_Comp_Pool&>(Comp(1));
    }
};

TEST_F(Pool, OwnStepsDrawOnlyWhenPluggedInReshuffleAndTakeTheNextSeasonTime) {
    Define(League(5), 0);
    // Definition 7 differs from 5 in lacking the plugged-in flag, on which the draw depends.
    Define(League(7), 0)->flags_a &= ~cPnP_Competition::A_PLUGGED_IN;
    Make_Clubs(11, 4);

    cKT_Comp_Pool& unplugged = Load_Pool(7);
    // Without the flag the draw reports success but puts no club in the table.
    EXPECT_EQ(unplugged.Draw_Pool(nullptr), 1);
    EXPECT_EQ(unplugged.Get_Table().GetCount(), 0);
    EXPECT_EQ(unplugged.Schedule_Fixtures(), 1);
    EXPECT_FALSE(unplugged.Has_State(cKT_Competition::FIXTURES_SCHEDULED));

    cKT_Comp_Pool& pool = Load_Pool(5);
    Fill(pool.Get_Table(), pool, {11, 12, 13, 14});
    EXPECT_EQ(pool.Draw_Pool(nullptr), 1);
    std::vector<uint16_t> held = Clubs(pool.Get_Table());
    // The draw may change the order of the clubs, so they are sorted and only who is in the pool
    // is compared.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<uint16_t>{11, 12, 13, 14}));

    // Not running: nothing ends, the time stays.
    pool.next_season_time = 9;
    EXPECT_EQ(pool.End_Pool(nullptr), 1);
    EXPECT_EQ(pool.next_season_time, 9u);
    EXPECT_FALSE(pool.Has_State(cKT_Competition::ENDED));
    // Running: ended, and the start day (cell 200, 20 July 2002) a year on on its weekday wins over the end day.
    EXPECT_EQ(pool.Start_Pool(nullptr), 1);
    EXPECT_EQ(pool.End_Pool(nullptr), 1);
    EXPECT_TRUE(pool.Has_State(cKT_Competition::ENDED));
    BPC_PackedTime next = 0;
    Decompose_Time(pool.next_season_time, &next);
    // 20 July 2002 was a Saturday. The time a year on keeps the weekday, so it lies 364 days, or
    // 52 weeks, later, on Saturday 19 July 2003.
    EXPECT_EQ(Make_Packed_Time(Packed_Day(next), Packed_Month(next), Packed_Year(next)), Make_Packed_Time(19, 7, 2003));
    EXPECT_EQ(pool.Get_Name(), "Pool");
    EXPECT_EQ(pool.Is_Active(), 1);

    pool.Clear();
    EXPECT_EQ(pool.next_season_time, 0u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
