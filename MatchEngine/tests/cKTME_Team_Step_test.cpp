/** @file cKTME_Team_Step_test.cpp The match team's step: movement states, fitness drain windows, half-time recovery, possession and totals. */
#include <gtest/gtest.h>

#include <vector>

#include "BPC_Random.h"
#include "KTME_MatchWorld.h"
#include "cKTME_Team.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

class TeamStep : public MatchWorld {
protected:
    // The base fixture has to be ready before Set_Up builds the match, and the assertion stops a
    // test from running on a half-built one.
    void SetUp() override {
        MatchWorld::SetUp();
        ASSERT_TRUE(Set_Up());
    }
    cKTME_Player& Home(int32_t record) { return home().players[record]; }
    // Goes from the match record to the club's player, where fitness and skills are kept; the
    // record holds only his ID.
    cKT_Player& Game(int32_t record) { return P(Home(record).player.GetItemIndex()); }
    // Replaces the first cache entry with a default state that differs only in its period, so
    // whatever a test had put in that entry is lost.
    void Show_Period(int32_t period) {
        KTME_PlayState s;
        s.period = period;
        control->cache.Set_At(0, s);
    }
};

}  // namespace

// The window shrinks as the skill rises, so a fitter player is exposed to draining for less time:
// 45 units at skill 40, 25 at 90. Slot 0 gets 10 whatever his skill. Skill 90 falls back to 45 on
// a 10 by 10 grid, while 99 keeps 25 even on an empty one.
TEST(KTME_Team_Drain, WindowsAcrossTheSkillBands) {
    const struct {
        int32_t slot, skill, columns, rows, window;
    } rows[] = {
        {0, 99, 11, 17, 10}, {0, 1, 11, 17, 10},  {3, 1, 11, 17, 45},  {3, 29, 11, 17, 45}, {3, 40, 11, 17, 45},
        {3, 45, 11, 17, 44}, {3, 50, 11, 17, 42}, {3, 55, 11, 17, 39}, {3, 60, 11, 17, 36}, {3, 65, 11, 17, 34},
        {3, 70, 11, 17, 32}, {3, 75, 11, 17, 30}, {3, 80, 11, 17, 28}, {3, 89, 11, 17, 28}, {3, 90, 11, 17, 25},
        {3, 99, 11, 17, 25}, {3, 90, 10, 10, 45}, {3, 99, 0, 0, 25},
    };
    for (const auto& r : rows)
        EXPECT_EQ(cKTME_Team::Drain_Window(r.slot, r.skill, r.columns, r.rows), r.window)
            << "slot " << r.slot << " skill " << r.skill << " grid " << r.columns << "x" << r.rows;
}

TEST_F(TeamStep, FitnessDrainsHalfTheTimeInsideTheWindowsOnly) {
    people_test::SeededGame seed(8642);
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
        Game(i).Set_Skill_Field(19, 95);  // windows of 25; the goalkeeper's of 10
        Game(i).Set_Skill_Field_1(80);
    }
    // A player at this level is passed over without a draw, which is why the expected sequence
    // below skips slot 4 as well.
    Game(4).Set_Skill_Field_1(50);  // too tired to drain further
    // At 10 units every outfield window is open and the goalkeeper's is not.
    control->match_time = 10.0f;
    int32_t expected = 8642;
    std::vector<int32_t> after(cKTME_Team::ON_PITCH, 80);
    after[4] = 50;
    // Draws are taken in slot order and an odd one costs a point. Changing the order, or drawing
    // for a skipped player, would give the losses to the wrong men.
    for (int32_t i = 1; i < cKTME_Team::ON_PITCH; ++i) {
        if (i == 4) continue;
        if ((Random_Next_Seed(&expected) & 1) != 0) after[i] = 79;
    }
    home().Drain_Fitness();
    EXPECT_EQ(Game_Random_Seed, expected);
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) EXPECT_EQ(Game(i).Get_Skill_Field_1(), after[i]) << i;
    // Just past the windows, and at the very start, nothing is drawn.
    for (float t : {25.0f, 5425.0f, 0.0f}) {
        control->match_time = t;
        home().Drain_Fitness();
        EXPECT_EQ(Game_Random_Seed, expected) << t;
    }
    // The next window opens 5,400 units on; the goalkeeper's every 13,500.
    control->match_time = 5400.0f;
    home().Drain_Fitness();
    EXPECT_NE(Game_Random_Seed, expected);
    const int32_t before_keeper = Game_Random_Seed;
    // 13,505 is 5 past the goalkeeper's opening and inside his window of 10, but 2,705 past an
    // outfield opening. Exactly one draw is expected, and it is his.
    for (int32_t i = 1; i < cKTME_Team::ON_PITCH; ++i) Game(i).Set_Skill_Field_1(40);
    control->match_time = 13505.0f;
    home().Drain_Fitness();
    int32_t keeper = before_keeper;
    Random_Next_Seed(&keeper);
    EXPECT_EQ(Game_Random_Seed, keeper);
}

TEST_F(TeamStep, HalfTimeRecoveryNeverLowersFitnessNorPassesItsCap) {
    const struct {
        // The rows fit a gain of a fifth of the skill, cut to a whole number and capped at 95: 50
        // with skill 50 gains 10, 1 with skill 99 gains 19, and 90 stops at 95. Someone already at
        // 97 keeps it, so the cap must not pull him down.
        int32_t fitness, skill, after;
    } rows[] = {{50, 50, 60}, {90, 50, 95}, {97, 50, 97}, {100, 99, 100}, {94, 5, 95}, {1, 99, 20}, {95, 20, 95}};
    for (int32_t k = 0; k < 7; ++k) {
        Game(k).Set_Skill_Field_1(rows[k].fitness);
        Game(k).Set_Skill_Field(19, rows[k].skill);
    }
    // In another period the call must do nothing, otherwise fitness would come back during play.
    Show_Period(6);
    home().Half_Time_Recovery();
    for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(Game(k).Get_Skill_Field_1(), rows[k].fitness) << k;
    Show_Period(KTME_PERIOD_HALF_TIME);
    home().Half_Time_Recovery();
    for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(Game(k).Get_Skill_Field_1(), rows[k].after) << k;
}

TEST_F(TeamStep, FormationCellsFollowTheChangeOfEnds) {
    const KTME_GridCell before = Home(9).cell;
    // The flag for the second half and the half-time period together turn the side round. The cell
    // is mirrored, while position_played still comes from the unmirrored one, so a forward remains
    // a forward after the change of ends.
    control->half_flags[1] = 1;
    Show_Period(KTME_PERIOD_HALF_TIME);
    home().Reset_Formation_Cells();
    KTME_GridCell mirrored = before;
    Mirror_Cell(mirrored);
    EXPECT_EQ(Home(9).cell, mirrored);
    EXPECT_EQ(Home(9).position_played, Zone_Position(before));
    EXPECT_EQ(Home(9).cell_dirty, 0);
    home().Mark_Cells_Dirty();
    EXPECT_EQ(Home(3).cell_dirty, 1);
}

TEST_F(TeamStep, StepsStartWhereTheLastEndedAndScaleWhenTheBallLeaves) {
    cKTME_Player& p = Home(5);
    KTME_PlayerState done;
    done.start = {1.0f, 0.0f, 1.0f};
    done.end = {7.0f, 0.0f, 8.0f};
    done.move_time = 30.0f;
    // The appended step ends at (7, 8), which is where the next one has to start. Otherwise the
    // player would jump between steps.
    p.cache.Append(done);
    p.cache.Live().move_time = 12.0f;
    home().Begin_Step();  // display mode: the shown step
    EXPECT_EQ(p.cache.Live().start, done.end);
    EXPECT_EQ(p.cache.Live().move_time, 1.0f);
    KTME_Look_Ahead = 1;
    p.cache.Live().end = {107.0f, 0.0f, 208.0f};
    p.cache.Live().move_time = 20.0f;
    // Scaling shortens the move from its start and not from the origin: x goes from 7 to 7 + 100 *
    // 0.25 = 32, z from 8 to 8 + 200 * 0.25 = 58, and the time from 20 to 5.
    home().Scale_Step(0.25f);
    EXPECT_EQ(p.cache.Live().end, (ZVec3f{32.0f, 0.0f, 58.0f}));
    EXPECT_EQ(p.cache.Live().move_time, 5.0f);
    home().Begin_Step();
    EXPECT_EQ(p.cache.Live().start, (ZVec3f{32.0f, 0.0f, 58.0f}));
    // Push adds an entry, consume takes one off and clear goes back to index 0 with a move time of
    // 1.
    home().Push_Player_States();
    EXPECT_EQ(p.cache.Get_Index(), 2);
    home().Consume_Player_States();
    EXPECT_EQ(p.cache.Get_Index(), 1);
    home().Clear_Player_Caches();
    EXPECT_EQ(p.cache.Get_Index(), 0);
    EXPECT_EQ(p.cache.Live().move_time, 1.0f);
}

TEST_F(TeamStep, PossessionByThirdsAndItsShare) {
    EXPECT_EQ(home().Get_Possession_Percent(), 50);
    Show_Period(3);
    home().Add_Possession_Time({0.0f, 0.0f, 100.0f}, 40.0f);
    EXPECT_EQ(home().possession, 0.0f);
    Show_Period(4);
    const float third = control->pitch.Length / 3.0f;
    // A boundary belongs to the third above it: z equal to one third counts as the middle, and two
    // thirds as the last.
    home().Add_Possession_Time({0.0f, 0.0f, third - 1.0f}, 10.0f);
    home().Add_Possession_Time({0.0f, 0.0f, third}, 20.0f);
    home().Add_Possession_Time({0.0f, 0.0f, 2.0f * third}, 30.0f);
    EXPECT_EQ(home().possession, 60.0f);
    EXPECT_EQ(home().possession_thirds[0], 10.0f);
    EXPECT_EQ(home().possession_thirds[1], 20.0f);
    EXPECT_EQ(home().possession_thirds[2], 30.0f);
    // Time that neither side had is split evenly: 300 + (1000 - 800) / 2 = 400, or 40 percent. A
    // half rounds up, so 12.5 becomes 13. When the two sides exceed the total nothing is shared
    // out and 600 stays 60; a total of 0 gives 50 and avoids the division.
    const struct {
        float own, theirs, total;
        int32_t percent;
    } rows[] = {{300, 500, 1000, 40}, {125, 875, 1000, 13}, {600, 500, 1000, 60}, {0, 0, 0, 50}};
    for (const auto& r : rows) {
        home().possession = r.own;
        visitors().possession = r.theirs;
        control->match_time = r.total;
        EXPECT_EQ(home().Get_Possession_Percent(), r.percent) << r.own << " " << r.theirs << " " << r.total;
    }
}

TEST_F(TeamStep, TotalsCountEveryRecordAndFirstHalfGoalsWaitForHalfTime) {
    Home(3).Set_Stat(KTME_Stat::SET_PLAYS, 2);
    // Record 14 is on the bench, so the totals must run past the eleven on the pitch, or the work
    // of players taken off would vanish.
    Home(14).Set_Stat(KTME_Stat::SET_PLAYS, 3);
    Home(3).Set_Stat(KTME_Stat::PASSES_ATTEMPTED, 8);
    Home(4).Set_Stat(KTME_Stat::PASSES_ATTEMPTED, 2);
    Home(4).Set_Stat(KTME_Stat::PASSES_COMPLETED, 7);
    Home(9).Set_Stat(KTME_Stat::SHOTS, 4);
    Home(9).Set_Stat(KTME_Stat::SHOTS_ON_TARGET, 1);
    EXPECT_EQ(home().Total_Set_Play_Count(), 5);
    // Passes are summed over the side before dividing: 7 of 10 is 70. Averaging the players' own
    // percentages would give another figure.
    EXPECT_EQ(home().Get_Completion_Percent(), 70);
    EXPECT_EQ(home().Total_Shots(), 4);
    EXPECT_EQ(home().Total_Shots_On_Target(), 1);
    // No passes attempted gives 0 and not a division by zero.
    EXPECT_EQ(visitors().Get_Completion_Percent(), 0);
    home().goals[0] = 9u | (30u << 16);
    // Minute 46 falls outside the first half, so only the goal at 30 is counted below.
    home().goals[1] = 9u | (46u << 16);
    Show_Period(6);
    EXPECT_EQ(home().Count_First_Half_Goals(), 0);
    Show_Period(10);
    EXPECT_EQ(home().Count_First_Half_Goals(), 1);
    EXPECT_EQ(home().Get_Remark_Minute(), KTME_Remark_Minute(Club_ID(HOME)));
}

}  // namespace KT_UNITY_FILE
}  // namespace
