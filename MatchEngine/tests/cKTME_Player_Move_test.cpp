/** @file cKTME_Player_Move_test.cpp A match player's default movement: the chase, the goalkeeper's line, formation targets and the step's reach. */
#include <gtest/gtest.h>

#include <cmath>

#include "KTME_MatchWorld.h"
#include "KTME_Targets.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

class Movement : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        ASSERT_TRUE(Set_Up());
        KTME_Look_Ahead = 1;
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i)
                Place(s, i, At(10000.0f, 500.0f * static_cast<float>(i + 1) + 6000.0f * static_cast<float>(s)));
        Ball_At(At(2000, 8000));
        Duration(10.0f);
    }
    void Place(int32_t side, int32_t slot, const ZVec3f& at) {
        KTME_PlayerState& live = match.teams[side].players[slot].cache.Live();
        live.start = at;
        live.end = at;
        live.move_time = 1.0f;
    }
    void Ball_At(const ZVec3f& at) {
        match.ball.Live().start = at;
        match.ball.Live().end = at;
    }
    void Duration(float d) { control->cache.Live().duration = d; }
    // The move the real default movement gives him.
    const KTME_PlayerState& Move(cKTME_Player& p) {
        match.cKTME_Match::Move_Default(p);
        return p.cache.Live();
    }
};

TEST_F(Movement, TheNearestOfTheSideWithoutTheBallChasesItAsFarAsTheStepReaches) {
    cKTME_Player& p = home().players[5];
    const float v = p.Get_Speed();
    ASSERT_GT(v, 10.0f);
    ASSERT_LT(v, 22.0f);
    struct Case {
        float duration;
        ZVec3f ball;
        float z, move_time;
    } cases[] = {
        {10.0f, At(2000, 8000), 5000.0f + 10.0f * v, 10.0f},  // limited by the reach
        {0.0f, At(2000, 8000), 5000.0f + 3.0f * v, 0.0f},     // a step of no length reaches three units
        {1000.0f, At(2000, 6000), 6000.0f, 1000.0f / (1000.0f * v / 1000.0f)},  // arrives early
        {10.0f, At(2000, 5000), 5000.0f, 0.0f},               // the ball at his feet: no move
    };
    for (const Case& c : cases) {
        Place(0, 5, ZVec3f{2000.0f, 30.0f, 5000.0f});
        Duration(c.duration);
        Ball_At(c.ball);
        const KTME_PlayerState& s = Move(p);
        EXPECT_NEAR(s.end.z, c.z, 0.01f) << c.duration;
        EXPECT_EQ(s.end.x, 2000.0f);
        EXPECT_EQ(s.start.y, 0.0f);  // he runs on the ground
        EXPECT_NEAR(s.move_time, c.move_time, 1e-3f) << c.duration;
        EXPECT_TRUE(Finite(s.end));
    }
    // The ball's receiver waits for it.
    Place(0, 5, At(2000, 5000));
    match.ball.Live().receiver = &p;
    EXPECT_EQ(Move(p).end, At(2000, 5000));
}

TEST_F(Movement, AGoalkeeperWhoseSideHasTheBallKeepsThreeSeventeenthsTowardsIt) {
    match.holder = &home().players[7];
    Ball_At(At(5500, 8500));
    cKTME_Player& keeper = home().players[0];
    const float v = keeper.Get_Speed();
    Place(0, 0, At(5500, 0));
    Duration(1000.0f);
    EXPECT_NEAR(Move(keeper).end.z, 1500.0f, 0.01f);
    EXPECT_EQ(Move(keeper).move_time, 1000.0f);
    Duration(10.0f);
    EXPECT_NEAR(Move(keeper).end.z, 10.0f * v, 0.01f);
    // Team B's keeper defends the high goal line and is not the nearest: the same line.
    match.holder = nullptr;
    Place(1, 0, At(5500, 17000));
    Place(1, 4, At(5400, 8400));  // team B's chaser
    Duration(1000.0f);
    EXPECT_NEAR(Move(visitors().players[0]).end.z, 17000.0f - 1500.0f, 0.01f);
}

TEST_F(Movement, FormationTargetsShiftByWidthAndDepthThenScatter) {
    match.holder = &home().players[9];
    home().instructions.second = 1;  // no marking
    struct Case {
        float width, depth;
        int16_t column, row;
        float x, z;
    } cases[] = {
        {0.5f, 0.0f, 3, 12, 3500.0f, 12500.0f},  // unchanged
        {1.0f, 0.5f, 3, 4, 2500.0f, 5000.0f},    // wider out and forward in his own half
        {0.0f, 0.5f, 8, 12, 7500.0f, 12500.0f},  // narrower; no depth in the half he attacks
    };
    cKTME_Player& p = home().players[5];
    KTME_GridCell own;
    p.Get_Formation_Cell(&own, true);
    for (const Case& c : cases) {
        home().instructions.width = c.width;
        home().instructions.depth = c.depth;
        for (auto& column : control->formations->positions[own.x][own.y][1])
            for (KTME_GridCell& cell : column) cell = KTME_GridCell{c.column, c.row, 0, 0};
        Place(0, 5, At(5000, 9000));
        Duration(5000.0f);
        const KTME_PlayerState& s = Move(p);
        EXPECT_LE(std::fabs(s.end.x - c.x), 500.0f) << c.column << "," << c.row;
        EXPECT_LE(std::fabs(s.end.z - c.z), 500.0f) << c.column << "," << c.row;
        EXPECT_LT(s.move_time, 5000.0f);
    }
    // No table target: he heads from where he was going, scattered.
    for (auto& column : control->formations->positions[own.x][own.y][1])
        for (KTME_GridCell& cell : column) cell = KTME_NO_CELL;
    home().instructions.width = 0.5f;
    home().instructions.depth = 0.0f;
    Place(0, 5, At(5000, 9000));
    const KTME_PlayerState& s = Move(p);
    EXPECT_LE(std::fabs(s.end.x - 5000.0f), 500.0f);
    EXPECT_LE(std::fabs(s.end.z - 9000.0f), 500.0f);
}

TEST_F(Movement, ShiftsAreHeldOnThePitchAndALooseRecordStaysPut) {
    KTME_Instructions wide;
    wide.width = 1.0f;
    wide.depth = 1.0f;
    ZVec3f t = At(10800, 8000);
    KTME_Shift_Target(control->pitch, wide, t, true, true);
    EXPECT_EQ(t, At(11000, 9000));
    t = At(300, 16800);
    KTME_Shift_Target(control->pitch, wide, t, false, true);
    EXPECT_EQ(t, At(0, 15800));
    t = At(300, 8000);
    KTME_Shift_Target(control->pitch, wide, t, true, false);  // width only
    EXPECT_EQ(t, At(0, 8000));

    cKTME_Player loose;
    loose.cache.Live().end = At(1, 2);
    loose.Move_Default();
    EXPECT_EQ(loose.cache.Live().end, At(1, 2));
    EXPECT_EQ(loose.Get_Speed(), 0.0f);
    EXPECT_EQ(loose.Get_Run_Distance(10), 0.0f);
}

TEST_F(Movement, MarkingTakesTheCoveringOpponentWhenHeIsNear) {
    // Team B has the ball; team A marks: the covering slot of team B's map is taken.
    match.holder = &visitors().players[9];
    home().instructions.second = 2;
    control->match_time = 50.0f;
    Duration(0.0f);  // everybody covers his own cell
    Place(1, 6, At(4000, 7000));
    Place(0, 3, At(4500, 6000));
    ZVec3f target = At(4010, 7010);
    KTME_Mark_Nearby_Opponent(home().instructions, target, home().players[3]);
    EXPECT_EQ(target, At(4000, 7000));  // he marks the opponent standing there
    Place(0, 3, At(9000, 1000));        // too far away to mark
    target = At(4010, 7010);
    KTME_Mark_Nearby_Opponent(home().instructions, target, home().players[3]);
    EXPECT_EQ(target, At(4010, 7010));
    home().instructions.second = 1;
    Place(0, 3, At(4500, 6000));
    KTME_Mark_Nearby_Opponent(home().instructions, target, home().players[3]);
    EXPECT_EQ(target, At(4010, 7010));
}

TEST_F(Movement, AdjustedTargetsShiftThenMarkUnlessHeHoldsTheBall) {
    match.holder = &visitors().players[9];
    home().instructions.second = 2;
    home().instructions.width = 1.0f;
    home().instructions.depth = 1.0f;
    control->match_time = 50.0f;
    Duration(0.0f);
    Place(1, 6, At(3100, 8100));  // in the fine cell the shifted target lands in
    Place(0, 3, At(3500, 7000));
    cKTME_Player& p = home().players[3];
    ZVec3f target = At(4000, 7000);
    p.Adjust_Target(home(), target, true);
    EXPECT_EQ(target, At(3100, 8100));  // shifted out and up, then onto the opponent covering there
    target = At(4000, 7000);
    p.Adjust_Target_Width(home(), target);
    EXPECT_EQ(target, At(3000, 7000));
    // The ball's holder shifts but marks nobody.
    match.holder = &p;
    target = At(4000, 7000);
    p.Adjust_Target(home(), target, true);
    EXPECT_EQ(target, At(3000, 8000));
}

TEST_F(Movement, APlayerWithoutPaceStaysWhereHeIsWhateverHeIsAfter) {
    // The chaser, an outfield player heading for his target and the goalkeeper, each with and without the ball.
    for (const bool with_ball : {false, true}) {
        match.holder = with_ball ? &home().players[9] : &visitors().players[9];
        for (const int32_t slot : {5, 2, 0}) {
            cKTME_Player& p = home().players[slot];
            p.player.Clear();
            p.run_speed = 0.0f;
            Place(0, slot, At(2000, 5000));
            Ball_At(At(2100, 5100));
            for (const float d : {0.0f, 10.0f}) {
                Duration(d);
                const KTME_PlayerState& s = Move(p);
                EXPECT_EQ(s.end.x, 2000.0f) << slot << " " << d;
                EXPECT_EQ(s.end.z, 5000.0f) << slot << " " << d;
                EXPECT_TRUE(Finite(s.end) && std::isfinite(s.move_time)) << slot << " " << d;
            }
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
