/** @file KTME_Spatial_test.cpp Spatial queries: segment crossings, the ball leaving the pitch, blockers, the offside line and player, nearest players and the box. */
#include <gtest/gtest.h>

#include <vector>

#include "KTME_Influence.h"
#include "KTME_MatchWorld.h"
#include "KTME_Spatial.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

TEST(SegmentIntersection, MeetsOnlyWithinBothSegmentsAndNeverForParallels) {
    struct Case {
        ZVec3f a1, a2, b1, b2;
        bool meets;
        float x, z;
    } cases[] = {
        {At(0, 0), At(10, 10), At(0, 10), At(10, 0), true, 5, 5},        // diagonals cross
        {At(5, -5), At(5, 5), At(0, 0), At(10, 0), true, 5, 0},          // first vertical
        {At(0, 0), At(10, 0), At(5, -5), At(5, 5), true, 5, 0},          // second vertical
        {At(0, 0), At(0, 9), At(3, 0), At(3, 9), false, 0, 0},           // both vertical
        {At(0, 0), At(10, 10), At(0, 5), At(10, 15), false, 0, 0},       // parallel
        {At(0, 0), At(10, 10), At(20, 0), At(30, -10), false, 0, 0},     // lines meet beyond the segments
        {At(0, 0), At(10, 0), At(10.5f, -5), At(10.5f, 5), true, 10.5f, 0},  // within the unit of slack
    };
    for (const Case& c : cases) {
        ZVec3f out{-7.0f, -7.0f, -7.0f};
        EXPECT_EQ(KTME_Segment_Intersection(c.a1, c.a2, c.b1, c.b2, &out), c.meets) << c.b1.x;
        if (c.meets) {
            EXPECT_NEAR(out.x, c.x, 1e-3f);
            EXPECT_NEAR(out.z, c.z, 1e-3f);
            EXPECT_EQ(out.y, 0.0f);
        } else {
            EXPECT_EQ(out.x, -7.0f);  // nothing written
        }
    }
}

TEST(BallOutCheck, KindAndCrossingPointByWhereTheBallWent) {
    const KTME_Pitch pitch;
    const float post = pitch.Centre_X - pitch.Goal_Half_Width;
    struct Case {
        const char* name;
        ZVec3f ball, previous;
        bool lofted;
        int32_t play;
        int32_t kind;
        bool moves_end;
        float x, z;
    } cases[] = {
        {"stays in", At(100, 16900), At(5500, 8500), false, 20, KTME_BALL_IN_PLAY, false, 0, 0},
        {"on the lines", At(11000, 17000), At(0, 0), false, 20, KTME_BALL_IN_PLAY, false, 0, 0},
        {"touchline left", At(-1000, 5000), At(1000, 5000), false, 20, KTME_BALL_OVER_TOUCHLINE, true, 0, 5000},
        {"touchline right", At(12000, 9000), At(10000, 7000), false, 20, KTME_BALL_OVER_TOUCHLINE, true, 11000, 8000},
        {"goal line wide", At(1000, 18000), At(1000, 16000), false, 20, KTME_BALL_OVER_GOAL_LINE, true, 1000, 17000},
        {"into the goal", At(5500, 17500), At(5500, 16500), false, 20, KTME_BALL_IN_GOAL, false, 5500, 17000},
        {"into the low goal", At(5000, -500), At(6000, 500), false, 20, KTME_BALL_IN_GOAL, false, 5500, 0},
        {"lofted over the bar", At(5500, 17500), At(5500, 16500), true, 20, KTME_BALL_OVER_GOAL_LINE, true, 5500, 17000},
        {"on the post", At(post, 17500), At(post, 16500), false, 20, KTME_BALL_OVER_GOAL_LINE, true, post, 17000},
    };
    for (const Case& c : cases) {
        const KTME_OutCheck check = KTME_Ball_Out_Check(pitch, c.ball, c.previous, c.lofted, c.play);
        EXPECT_EQ(check.kind, c.kind) << c.name;
        EXPECT_EQ(check.moves_end, c.moves_end) << c.name;
        EXPECT_EQ(check.crossed, c.kind != KTME_BALL_IN_PLAY) << c.name;
        if (check.crossed) {
            EXPECT_NEAR(check.point.x, c.x, 0.5f) << c.name;
            EXPECT_NEAR(check.point.z, c.z, 0.5f) << c.name;
        }
    }
    // Plays that cannot score send a ball between the posts over the goal line.
    for (int32_t play : {52, 57, 58, 59, 60})
        EXPECT_EQ(KTME_Ball_Out_Check(pitch, At(5500, 17500), At(5500, 16500), false, play).kind,
                  KTME_BALL_OVER_GOAL_LINE)
            << play;
    // A ball already outside that crosses no line: by which side of the pitch it is on, no point.
    const KTME_OutCheck beyond_end = KTME_Ball_Out_Check(pitch, At(-500, 17800), At(-500, 17500), false, 20);
    EXPECT_EQ(beyond_end.kind, KTME_BALL_OVER_GOAL_LINE);
    EXPECT_FALSE(beyond_end.crossed);
    EXPECT_EQ(KTME_Ball_Out_Check(pitch, At(-800, 9000), At(-500, 9000), false, 20).kind, KTME_BALL_OVER_TOUCHLINE);
}

TEST(ReachMask, SizeIsHeldOddAndInRangeAndKeptUntilItChanges) {
    struct Case {
        int32_t asked, size, cells;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {0, 1, 1}, {-5, 1, 1}, {3, 3, 9}, {5, 5, 21}, {40, 31, 31 * 31 - 4 * 105}};
    for (const Case& c : cases) {
        KTME_ReachMask mask;
        EXPECT_EQ(KTME_Make_Reach_Mask(mask, c.asked), c.size) << c.asked;
        int32_t set = 0;
        for (const auto& column : mask.cells)
            for (uint8_t v : column) set += v;
        EXPECT_EQ(set, c.cells) << c.asked;
        EXPECT_EQ(mask.cells[KTME_ReachMask::CENTRE][KTME_ReachMask::CENTRE], 1);
    }
    KTME_ReachMask mask;
    KTME_Make_Reach_Mask(mask, 3);
    mask.cells[0][0] = 7;
    KTME_Make_Reach_Mask(mask, 4);  // the same size: kept as it is
    EXPECT_EQ(mask.cells[0][0], 7);
    KTME_Make_Reach_Mask(mask, 5);
    EXPECT_EQ(mask.cells[0][0], 0);
}

class Spatial : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        ASSERT_TRUE(Set_Up());
        KTME_Look_Ahead = 1;  // the queries read the live states
        // Everybody far down the right touchline, out of every line under test.
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i)
                Place(s, i, At(10900.0f, 100.0f * static_cast<float>(i + 1) + 1500.0f * static_cast<float>(s)));
    }
    void Place(int32_t side, int32_t slot, const ZVec3f& at) {
        cKTME_Player& p = match.teams[side].players[slot];
        p.cache.Live().start = at;
        p.cache.Live().end = at;
    }
    void Send_Off(int32_t side, int32_t slot) {
        match.teams[side].players[slot].Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
    }
};

TEST_F(Spatial, CountBlockersOnTheWholeLineButNotThePasserAndNotAKeeper) {
    const ZVec3f start = At(2000, 5000);
    const ZVec3f end = At(2000, 9000);
    Place(0, 5, start);                 // the passer
    Place(0, 6, end);                   // the receiver, exactly at the end
    Place(1, 3, At(2100, 7000));        // in the way
    Place(1, 4, At(2150, 3000));        // behind the start on the line
    Place(1, 7, At(2300, 7000));        // beyond the reach
    EXPECT_EQ(KTME_Count_Blockers(*control, start, end), 2);
    Place(1, 0, At(1900, 8500));        // a goalkeeper in the way is left out
    EXPECT_EQ(KTME_Count_Blockers(*control, start, end), 2);
    Place(1, 3, At(8000, 7000));
    Place(1, 4, At(8000, 3000));
    EXPECT_EQ(KTME_Count_Blockers(*control, start, end), -1);  // only the goalkeeper
    Send_Off(1, 0);
    EXPECT_EQ(KTME_Count_Blockers(*control, start, end), 0);
    EXPECT_EQ(KTME_Count_Blockers(*control, start, start), 0);  // no direction
}

TEST_F(Spatial, OffsideLineIsTheSecondLastOpponentOrItsSentinel) {
    // Team A attacks up: team B defends the high goal line. Without a second-last opponent every z is beyond.
    float line = 0.0f;
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) Send_Off(1, i);
    EXPECT_TRUE(home().Offside_Line(100.0f, &line));
    EXPECT_EQ(line, -1.0f);
    visitors().players[0].Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
    Place(1, 0, At(5500, 16800));
    EXPECT_TRUE(home().Offside_Line(100.0f, &line));
    EXPECT_EQ(line, -1.0f);  // one opponent leaves the sentinel
    visitors().players[4].Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
    visitors().players[5].Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
    Place(1, 4, At(3000, 12000));
    Place(1, 5, At(6000, 14000));
    EXPECT_TRUE(home().Offside_Line(14500.0f, &line));
    EXPECT_EQ(line, 14000.0f);
    EXPECT_FALSE(home().Offside_Line(14000.0f, &line));
    // Team B attacks down: team A's two lowest.
    Place(0, 0, At(5500, 200));
    Place(0, 1, At(5500, 150));
    EXPECT_TRUE(visitors().Offside_Line(120.0f, &line));
    EXPECT_EQ(line, 200.0f);
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) Send_Off(0, i);
    EXPECT_TRUE(visitors().Offside_Line(16000.0f, &line));
    EXPECT_EQ(line, 99999.0f);
}

TEST_F(Spatial, OffsidePlayerWhenTheBallMovedForwardNearHim) {
    Place(1, 0, At(5500, 16800));
    Place(1, 1, At(5000, 13000));       // the line for team A at 13,000
    for (int32_t i = 2; i < cKTME_Team::ON_PITCH; ++i) Place(1, i, At(10900.0f, 9000.0f - 100.0f * i));
    Place(0, 9, At(4000, 14000));       // beyond the line, near where the ball goes
    Place(0, 10, At(9000, 15000));      // beyond the line, far from it
    for (int32_t i = 0; i < 9; ++i) Place(0, i, At(5000, 8000.0f - 100.0f * i));
    KTME_BallState& ball = match.ball.cache.Get_At(0);
    ball.start = At(5000, 9000);
    ball.end = At(4500, 15000);
    EXPECT_EQ(home().Find_Offside_Player(control->pitch), &home().players[9]);
    ball.end = At(5000, 8000);          // played backwards
    EXPECT_EQ(home().Find_Offside_Player(control->pitch), nullptr);
    ball.end = At(4500, 15000);
    Place(1, 1, At(5000, 15500));       // the line moves behind him
    EXPECT_EQ(home().Find_Offside_Player(control->pitch), nullptr);
}

TEST_F(Spatial, NearestPlayersAreActiveAndSortedAndCountsAreKept) {
    cKTME_Player& me = home().players[6];
    Place(0, 6, At(5000, 5000));
    Place(1, 2, At(5000, 5300));
    Place(1, 3, At(5000, 5100));
    Place(1, 4, At(5200, 5000));
    Place(1, 5, At(5000, 5050));
    Send_Off(1, 5);
    int32_t slots[11];
    float distances[11];
    ASSERT_EQ(me.Nearest_Opponents(slots, distances), 3);
    EXPECT_EQ((std::vector<int32_t>(slots, slots + 3)), (std::vector<int32_t>{3, 4, 2}));
    EXPECT_FLOAT_EQ(distances[0], 100.0f);
    EXPECT_EQ(me.Nearest_Opponents(nullptr, distances), -1);

    Place(0, 2, At(5000, 6000));        // ahead
    Place(0, 3, At(5000, 4000));        // behind
    EXPECT_EQ(me.Nearest_Team_Mates(slots, nullptr, 2), 2);
    EXPECT_EQ((std::vector<int32_t>(slots, slots + 2)), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(me.Nearest_Team_Mates(slots, distances, 20), 10);  // all but himself
    EXPECT_EQ(me.Nearest_Team_Mates(slots, distances, 0), 0);
    EXPECT_EQ(me.Team_Mates_Ahead(slots, distances, 500.0f), 1);
    EXPECT_EQ(slots[0], 2);
    EXPECT_EQ(me.Team_Mates_Ahead(slots, distances, 1001.0f), 0);
    EXPECT_EQ(me.Team_Mates_Ahead(slots, distances, -1.0f), 0);
    // Team B attacks down: its players ahead have lower z.
    cKTME_Player& other = visitors().players[2];
    EXPECT_EQ(other.Team_Mates_Ahead(slots, distances, 100.0f), 9);  // all but himself and the one sent off
    EXPECT_EQ((std::vector<int32_t>(slots, slots + 2)), (std::vector<int32_t>{3, 4}));

    cKTME_Player loose;
    EXPECT_EQ(loose.Nearest_Opponents(slots, distances), -1);
    EXPECT_EQ(loose.Nearest_Team_Mates(slots, distances, 3), -1);
    EXPECT_EQ(loose.Team_Mates_Ahead(slots, distances, 0.0f), 0);
}

TEST_F(Spatial, PlayersInTheAttackedBoxLeaveOutTheExcludedAndInactive) {
    Place(0, 8, At(5500, 14000));       // on the box's front edge
    Place(0, 9, At(5500, 16000));
    Place(0, 10, At(5500, 15000));
    Send_Off(0, 10);
    Place(0, 7, At(5500, 2000));        // in his own box
    int32_t slots[11];
    EXPECT_EQ(home().Players_In_Attacked_Box(slots, nullptr), 2);
    EXPECT_EQ((std::vector<int32_t>(slots, slots + 2)), (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(home().Players_In_Attacked_Box(slots, &home().players[9]), 1);
    EXPECT_EQ(home().Players_In_Attacked_Box(nullptr, nullptr), 0);
}

TEST_F(Spatial, FlightOverTheTouchlineStopsAtTheCrossingAndShortensTheStep) {
    control->cache.Live().period = 4;
    KTME_BallState& state = match.ball.Live();
    state.start = At(10000, 5000);
    state.end = At(12000, 5000);
    state.flight_time = 20.0f;
    match.ball.out_of_play = KTME_BALL_IN_PLAY;
    EXPECT_EQ(match.cKTME_Match::Ball_Out_Check(state), KTME_BALL_OVER_TOUCHLINE);
    EXPECT_EQ(state.aim, At(11000, 5000));
    EXPECT_EQ(state.end, At(12000, 5000));  // the flight shortens from the old end
    match.ball.out_of_play = KTME_BALL_OVER_TOUCHLINE;
    EXPECT_EQ(match.cKTME_Match::Ball_Out_Check(state), KTME_BALL_OVER_TOUCHLINE);
    EXPECT_EQ(state.end, At(11000, 5000));  // already out: straight to the crossing
    state.start = At(5500, 16000);
    state.end = At(5500, 18000);
    EXPECT_EQ(match.cKTME_Match::Ball_Out_Check(state), KTME_BALL_IN_GOAL);
    EXPECT_EQ(state.end, At(5500, 18000));  // a goal leaves the end
    EXPECT_EQ(state.aim, At(5500, 17000));
}

TEST_F(Spatial, InfluenceMapCoversReachOncePerMatchTime) {
    // Nobody holds the ball: team B counts as the side with it.
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t i = 1; i < cKTME_Team::ON_PITCH; ++i) Send_Off(s, i);
    control->cache.Live().duration = 0.0f;
    home().players[0].run_speed = 11.0f;
    visitors().players[0].run_speed = 11.0f;
    Place(0, 0, At(5500, 8500));
    Place(1, 0, At(5500, 8500 + 3 * 333.34f));
    control->match_time = 10.0f;
    // Reach 0: only his own cell.
    const KTME_GridCell own = Fine_Cell(control->pitch, 5500, 8500);
    KTME_GridCell next = own;
    next.x = static_cast<int16_t>(own.x + 1);
    EXPECT_EQ(KTME_Influence_At(*control, own, KTME_INFLUENCE_OTHER), -10);
    EXPECT_EQ(KTME_Influence_At(*control, next, KTME_INFLUENCE_OTHER), 1);
    EXPECT_EQ(KTME_Influence_At(*control, next, KTME_INFLUENCE_WITH_BALL), -1);
    EXPECT_EQ(KTME_Influence_At(*control, next, KTME_INFLUENCE_BALANCE), -1);
    EXPECT_EQ(KTME_Covering_Player(*control, own, KTME_INFLUENCE_OTHER), 0);
    EXPECT_EQ(KTME_Covering_Player(*control, next, KTME_INFLUENCE_OTHER), -1);
    int32_t covered = 0;
    for (const KTME_InfluenceCell& c : control->pitch.influence) covered += c.other != -1;
    EXPECT_EQ(covered, 1);

    // A longer step at the same match time: the map stays as built.
    control->cache.Live().duration = 100.0f;  // 11 x 100 / 333.3: three cells, the 3 x 3 square
    EXPECT_EQ(KTME_Covering_Player(*control, next, KTME_INFLUENCE_OTHER), -1);
    control->match_time = 20.0f;
    EXPECT_EQ(KTME_Covering_Player(*control, next, KTME_INFLUENCE_OTHER), 0);
    EXPECT_EQ(KTME_Influence_At(*control, own, KTME_INFLUENCE_OTHER), -10);
    // Team B's keeper three cells up reaches one cell towards him; both sides weighed there.
    KTME_GridCell between = own;
    between.y = static_cast<int16_t>(own.y + 2);
    EXPECT_EQ(KTME_Influence_At(*control, between, KTME_INFLUENCE_WITH_BALL), 10);
    between.y = static_cast<int16_t>(own.y + 1);
    EXPECT_EQ(KTME_Influence_At(*control, between, KTME_INFLUENCE_BALANCE), -10);
    KTME_GridCell outside;
    outside.x = 33;
    outside.y = 0;
    EXPECT_EQ(KTME_Influence_At(*control, outside, KTME_INFLUENCE_OTHER), 0);
    EXPECT_EQ(KTME_Covering_Player(*control, outside, KTME_INFLUENCE_OTHER), -1);
    EXPECT_EQ(KTME_Influence_At(*control, own, 9), 0);

    // When team A holds the ball the sides swap.
    match.holder = &home().players[0];
    control->match_time = 30.0f;
    EXPECT_EQ(KTME_Covering_Player(*control, own, KTME_INFLUENCE_WITH_BALL), 0);
    EXPECT_EQ(KTME_Influence_At(*control, own, KTME_INFLUENCE_OTHER), 1);
}

TEST_F(Spatial, InterceptorIsAnOpponentWhoseReachTheBallLinePasses) {
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) match.teams[s].players[i].run_speed = 10.0f;
    control->cache.Live().duration = 0.0f;  // each covers his own cell only
    control->match_time = 5.0f;
    match.holder = &visitors().players[3];  // team A defends
    Place(0, 4, At(3000, 6000));            // beside the line
    Place(0, 5, At(2050, 8000));            // on it
    EXPECT_EQ(KTME_Find_Interceptor(*control, At(2000, 12000), At(2000, 3000)), &home().players[5]);
    EXPECT_EQ(KTME_Find_Interceptor(*control, At(4000, 12000), At(4000, 3000)), nullptr);
    EXPECT_EQ(KTME_Find_Interceptor(*control, At(2000, 12000), At(2000, 12000)), nullptr);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
