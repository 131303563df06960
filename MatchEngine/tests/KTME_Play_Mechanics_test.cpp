/** @file KTME_Play_Mechanics_test.cpp The play contract and the moves, kicks, chases and clamps the current plays share. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "KTME_MatchWorld.h"
#include "KTME_Play_Mechanics.h"
#include "KT_PeopleWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Exercises the mechanics that the plays share: the answers a play gives, player moves, kicks,
// chases, random offsets and the clamps to the goal area and pitch. Most tests take a match world
// set up by the fixture, stage a few fields by hand, call one function and read back the live
// player, ball or control state. The step's duration is shared by the whole match and a player's
// move can only raise it, so tests write it before each case. The kick test needs only a ball
// state and runs without the world.
class Mechanics : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        ASSERT_TRUE(Set_Up());
        KTME_Look_Ahead = 1;
    }
    float& Duration() { return control->cache.Live().duration; }
};

TEST_F(Mechanics, PlaysRefuseANullPlayerOneWithoutASideAndOneWithoutAControl) {
    const KTME_CurrentPlayFunction plays[] = {&Play_Kick_Off_Wait, &Play_Stand_Still,      &Play_Shot_Saved,
                                              &Play_Shot_Wide,     &Play_Shot_Over,        &Play_Shot_Outcome_59,
                                              &Play_Shot_Outcome_60, &Play_Short_Stop};
    cKTME_Player sideless;
    cKTME_Team uncontrolled;
    cKTME_Player& stray = uncontrolled.players[3];
    // Giving him a side takes the lookup past the missing-side case, so it is the team's missing
    // control that makes the plays refuse him.
    stray.side = &uncontrolled;
    Duration() = 12.0f;
    for (KTME_CurrentPlayFunction play : plays) {
        EXPECT_EQ(play(nullptr), -1);
        EXPECT_EQ(play(&sideless), -1);
        EXPECT_EQ(play(&stray), -1);
        EXPECT_EQ(Duration(), 12.0f);
    }
    EXPECT_EQ(KTME_Play_Control(&home().players[2]), control.get());
    // With a side in the match: the waits keep him, the shot outcomes free him, the short stop lasts 5.
    const struct {
        KTME_CurrentPlayFunction play;
        int32_t answer;
        float duration;
    } cases[] = {{&Play_Kick_Off_Wait, 0, 12.0f}, {&Play_Stand_Still, 0, 12.0f}, {&Play_Shot_Saved, 1, 12.0f},
                 {&Play_Shot_Outcome_60, 1, 12.0f}, {&Play_Short_Stop, 0, 5.0f}};
    // Duration is written again for each case because the short stop replaces it with 5. The byte
    // comparison shows that none of these plays changes his live state, whichever answer it gives.
    for (const auto& c : cases) {
        Duration() = 12.0f;
        const KTME_PlayerState before = home().players[2].cache.Live();
        EXPECT_EQ(c.play(&home().players[2]), c.answer);
        EXPECT_EQ(Duration(), c.duration);
        EXPECT_EQ(std::memcmp(&before, &home().players[2].cache.Live(), sizeof before), 0);
    }
}

TEST_F(Mechanics, SetPlayerMoveFloorsAtOneAndOnlyRaisesTheStep) {
    cKTME_Player& p = home().players[6];
    p.run_speed = 10.0f;
    const struct {
        float duration;
        ZVec3f from, to;
        float t, after;
    } cases[] = {
        {0.0f, At(100, 100), At(100, 100), 1.0f, 1.0f},     // two equal points: the floor raises the step
        {0.0f, At(100, 100), At(100, 105), 1.0f, 1.0f},     // shorter than a unit
        {50.0f, At(100, 100), At(100, 300), 20.0f, 50.0f},  // a short move keeps the step
        {50.0f, At(100, 100), At(700, 900), 100.0f, 100.0f},
        {50.0f, ZVec3f{0.0f, 900.0f, 0.0f}, At(0, 100), 10.0f, 50.0f},  // height is not distance
    };
    // At speed 10 the 200 units take 20, which fits in the step of 50, and the 1000 units (600
    // across, 800 along) take 100 and stretch it. The move keeps its own time: the short one
    // records 20 though the step stays at 50.
    for (const auto& c : cases) {
        Duration() = c.duration;
        EXPECT_EQ(Set_Player_Move(&p, c.from, c.to), c.t);
        EXPECT_EQ(Duration(), c.after);
        EXPECT_EQ(p.cache.Live().start, c.from);
        EXPECT_EQ(p.cache.Live().end, c.to);
        EXPECT_EQ(p.cache.Live().move_time, c.t);
    }
    // Without pace he stays at the start for a unit; without a side nothing happens.
    p.run_speed = 0.0f;
    p.player.Clear();
    Duration() = 0.0f;
    // There is no speed to divide the distance by, so the target is dropped: his end becomes his
    // start and the time falls to the floor of 1.
    EXPECT_EQ(Set_Player_Move(&p, At(100, 100), At(5000, 5000)), 1.0f);
    EXPECT_EQ(p.cache.Live().end, At(100, 100));
    EXPECT_EQ(Duration(), 1.0f);
    // A refused move answers 0, below the floor of 1, so it cannot be mistaken for the shortest
    // real move.
    EXPECT_EQ(Set_Player_Move(nullptr, At(0, 0), At(1, 1)), 0.0f);
    cKTME_Player sideless;
    EXPECT_EQ(Set_Player_Move(&sideless, At(0, 0), At(1, 1)), 0.0f);
    EXPECT_EQ(sideless.cache.Live().end, ZVec3f());
}

TEST(KTME_Play_Kicks, FlightTimesByDistanceAndSpeedWithTheirFloor) {
    const struct {
        ZVec3f from, to;
        float speed, floor, t;
    } cases[] = {
        {At(0, 0), At(3000, 4000), 50.0f, 5.0f, 100.0f},
        {At(0, 0), At(30, 40), 50.0f, 5.0f, 5.0f},    // the floor
        {At(0, 0), At(30, 40), 50.0f, 10.0f, 10.0f},
        {At(0, 0), At(0, 0), 50.0f, 5.0f, 5.0f},      // kicked to his own feet
        {At(0, 0), At(3000, 4000), 0.0f, 10.0f, 10.0f},  // no kick speed: the floor, never infinity
        {At(0, 0), At(3000, 4000), -5.0f, 5.0f, 5.0f},
    };
    for (const auto& c : cases) {
        KTME_BallState ball;
        // The old end differs from every point the cases kick from. The ball's new start is taken
        // from this old end, while the from point serves only to measure the distance: 5000 units
        // at 50 give 100.
        ball.end = At(7, 8);
        ball.aim = At(9, 9);
        EXPECT_EQ(KTME_Kick_Ball_To(ball, c.from, c.to, c.speed, c.floor), c.t);
        EXPECT_EQ(ball.flight_time, c.t);
        EXPECT_EQ(ball.start, At(7, 8));
        EXPECT_EQ(ball.end, c.to);
    }
    KTME_BallState ball;
    ball.end = At(7, 8);
    ball.aim = At(9, 9);
    // The ball's path moves on by one leg: the old end becomes the start and the stored aim
    // becomes the end.
    KTME_Ball_To_Aim(ball);
    EXPECT_EQ(ball.start, At(7, 8));
    EXPECT_EQ(ball.end, At(9, 9));
}

TEST_F(Mechanics, TheBallIsMadeReadyLoftedAndUnlinked) {
    KTME_BallState& state = match.ball.Live();
    cKTME_Player* a = &home().players[1];
    cKTME_Player* b = &visitors().players[2];
    state.holder = a;
    state.receiver = state.last_touch = state.shooter = state.tackled = state.tackler = b;
    // The holder is kept on purpose; code that wants a free ball must clear him separately.
    KTME_Clear_Ball_Links(state);
    EXPECT_EQ(state.holder, a);
    EXPECT_TRUE(state.receiver == nullptr && state.last_touch == nullptr && state.shooter == nullptr &&
                state.tackled == nullptr && state.tackler == nullptr);
    // The start value shows changes in both directions. 0xFE becomes 0xE1: the lowest bit is set,
    // the next four are cleared and the top three are kept.
    state.flags = 0xFE;
    state.arc_factor = 0.3f;
    match.ball.peak_height = 99.0f;
    KTME_Reset_Ball_For_Kick(match.ball);
    EXPECT_EQ(state.flags, 0xE1);
    EXPECT_EQ(state.arc_factor, 1.2f);
    EXPECT_EQ(match.ball.peak_height, 0.0f);
    KTME_Loft_Ball(match.ball);
    EXPECT_TRUE(state.Is_Lofted());
    EXPECT_GT(state.Bounces(), 0);
}

TEST_F(Mechanics, AChaserCoversTheShareOfTheWayTheFlightAllows) {
    cKTME_Player& c = visitors().players[4];
    c.run_speed = 10.0f;
    const struct {
        ZVec3f from;
        float flight, cap, share;
    } cases[] = {
        {At(1000, 1000), 50.0f, 1.0f, 0.5f},   // 1000 away, 100 units to run, the ball flies 50
        {At(1000, 1000), 500.0f, 1.0f, 1.0f},  // he gets there
        {At(1000, 1000), 500.0f, 0.6f, 0.6f},  // a play's lower cap
        {At(1000, 2000), 0.0f, 1.0f, 1.0f},    // already at the ball
        {At(1000, 1000), 0.0f, 1.0f, 0.0f},    // a ball with no flight leaves him standing
    };
    for (const auto& k : cases) {
        // The share is flight time over running time, held to the cap. From 1000 away at speed 10
        // he needs 100 units, so a flight of 50 gives 0.5 and he ends at z 1500. A racer already
        // on the ball counts as a full share, even with no flight.
        KTME_BallState ball;
        ball.end = At(1000, 2000);
        ball.flight_time = k.flight;
        KTME_PlayerState& live = c.cache.Live();
        // The chase must begin where his last move ended, so the old start is put somewhere else
        // to show it is not used.
        live.start = At(0, 0);
        live.end = k.from;
        c.Set_Flag(KTME_Stat::DONE, false);
        EXPECT_FLOAT_EQ(KTME_Chase_Ball(c, ball, 40.0f, k.cap), k.share);
        EXPECT_EQ(live.start, k.from);
        EXPECT_FLOAT_EQ(live.end.z, k.from.z + (2000.0f - k.from.z) * k.share);
        // His move lasts the 40 units passed in, not the ball's flight time, however much of the
        // way he covers.
        EXPECT_EQ(live.move_time, 40.0f);
        EXPECT_TRUE(c.Has_Flag(KTME_Stat::DONE));
    }
    // Without pace he does not move.
    c.run_speed = 0.0f;
    c.player.Clear();
    KTME_BallState ball;
    ball.end = At(1000, 2000);
    c.cache.Live().end = At(1000, 1000);
    EXPECT_EQ(KTME_Chase_Ball(c, ball, 40.0f), 0.0f);
    EXPECT_EQ(c.cache.Live().end, At(1000, 1000));
}

TEST_F(Mechanics, GoalAreaAndPitchClamps) {
    const KTME_Pitch& pitch = control->pitch;
    // One unit either side of the goal area's edge, at about 7165.67 and 7167.67, so the two cases
    // differ only in whether the clamp applies.
    const float inside = pitch.Centre_X + pitch.Goal_Area_Half_Width - 1.0f;
    const float edge = pitch.Centre_X + pitch.Goal_Area_Half_Width + 1.0f;
    const struct {
        ZVec3f in, goal_area, pitch_clamped;
    } cases[] = {
        {At(5500, 200), At(5500, 1000), At(5500, 200)},
        {At(inside, 16900), At(inside, 16000), At(inside, 16900)},
        {At(edge, 200), At(edge, 200), At(edge, 200)},  // beside the goal area: left alone
        {At(5500, 1200), At(5500, 1200), At(5500, 1200)},
        {At(5500, -300), At(5500, 1000), At(5500, 0)},
        {ZVec3f{-5.0f, 40.0f, 17500.0f}, ZVec3f{-5.0f, 40.0f, 17500.0f}, ZVec3f{0.0f, 40.0f, 17000.0f}},
        {At(11200, 8000), At(11200, 8000), At(11000, 8000)},
    };
    for (const auto& c : cases) {
        // Both clamps change the point in place, so each gets its own copy. The goal area clamp
        // pushes a point out to 1000 from the nearer goal line, even from behind it (-300 becomes
        // 1000), and the pitch clamp leaves height alone.
        ZVec3f g = c.in;
        KTME_Goal_Area_Clamp(pitch, g);
        EXPECT_EQ(g, c.goal_area) << c.in.x << "," << c.in.z;
        ZVec3f p = c.in;
        KTME_Pitch_Clamp(pitch, p);
        EXPECT_EQ(p, c.pitch_clamped) << c.in.x << "," << c.in.z;
    }
}

TEST_F(Mechanics, OffsetsStayWithinTheirScaleAndTakeThreeDraws) {
    people_test::SeededGame seed(777);
    for (float scale : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 2.0f, 3.0f}) {
        float widest = 0.0f;
        for (int32_t i = 0; i < 200; ++i) {
            const int32_t before = Game_Random_Seed;
            ZVec3f p = At(5500, 8500);
            Scatter_Point(control->pitch, p, scale, 0.0f);
            // The number of draws is part of the behaviour: one more or one fewer would shift
            // every later number in the game's stream.
            int32_t expected = before;
            for (int32_t k = 0; k < 3; ++k) Random_Next_Seed(&expected);
            ASSERT_EQ(Game_Random_Seed, expected);
            // With no minimum distance the offset is a remainder by 1000 times the scale, so it
            // stays strictly below that limit: at 0.5 the furthest is 499.
            ASSERT_LT(std::fabs(p.x - 5500.0f), 1000.0f * scale) << scale;
            ASSERT_LT(std::fabs(p.z - 8500.0f), 1000.0f * scale) << scale;
            widest = std::max(widest, std::fabs(p.x - 5500.0f));
        }
        // The upper bound alone would pass if nothing moved, so the widest of the 200 offsets must
        // also exceed half the range.
        EXPECT_GT(widest, 500.0f * scale) << scale;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
