/** @file cKTME_Player_Display_test.cpp A match player's drawn position each frame: the three phases of the shown move, the drift or snap on arrival and the facing. */
#include <gtest/gtest.h>

#include <cmath>

#include "BPC_Random.h"
#include "KTME_MatchWorld.h"
#include "KT_PeopleWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

class Display : public MatchWorld {
protected:
    static constexpr float T0 = 1000.0f;

    void SetUp() override {
        MatchWorld::SetUp();
        ASSERT_TRUE(Set_Up());
        control->frame_step = 1.0f;
    }
    // The shown step: its start and duration, and the player's move over it.
    cKTME_Player& Show(int32_t slot, float speed, const ZVec3f& from, const ZVec3f& to, float duration) {
        KTME_PlayState step;
        step.start_time = T0;
        step.duration = duration;
        control->cache.Set_At(0, step);
        cKTME_Player& p = home().players[slot];
        p.run_speed = speed;
        KTME_PlayerState move;
        move.start = from;
        move.end = to;
        p.cache.Set_At(0, move);
        return p;
    }
    // One frame at tau units into the shown step.
    const ZVec3f& Frame(cKTME_Player& p, float tau) {
        control->match_time = T0 + tau;
        p.Update_Display();
        return p.drawn;
    }
};

TEST_F(Display, TheMoveSpeedsUpCruisesAndSlowsDownWithoutJumps) {
    // 1000 units at 10 a unit: the move takes 100 of the step's 200; phases end at 60 and 80, cruise 1000/60.
    cKTME_Player& p = Show(5, 10.0f, At(2000, 0), At(2000, 1000), 200.0f);
    const struct {
        float tau, z;
    } frames[] = {
        {1.0f, 1000.0f / 60.0f * (0.4f / 120.0f + 0.3f)},  // the first frame of the step
        {0.0f, 0.0f},
        {30.0f, 200.0f},
        {60.0f, 500.0f},   // acceleration meets cruise
        {70.0f, 500.0f + 1000.0f / 6.0f},
        {80.0f, 500.0f + 1000.0f / 3.0f},  // cruise meets deceleration
        {90.0f, 925.0f},
        {99.0f, 1000.0f - 1000.0f / 60.0f * (0.01f * 0.5f + 0.8f * 0.5f)},
    };
    for (const auto& f : frames) {
        EXPECT_NEAR(Frame(p, f.tau).z, f.z, 0.05f) << f.tau;
        EXPECT_EQ(p.drawn.x, 2000.0f);
    }
    // Small steps through the whole move never jump by more than a cruise step.
    float last = Frame(p, 0.0f).z;
    for (float tau = 0.5f; tau < 100.0f; tau += 0.5f) {
        const float z = Frame(p, tau).z;
        EXPECT_GE(z, last) << tau;
        EXPECT_LE(z - last, 1000.0f / 60.0f * 0.5f + 0.01f) << tau;
        last = z;
    }
    EXPECT_NEAR(last, 1000.0f, 1000.0f / 60.0f * 0.25f);
}

TEST_F(Display, AStepShorterThanTheRunSetsThePhases) {
    // The step of 50 cuts the 100-unit run: phases at 30 and 40, and he is at the end when the step ends.
    cKTME_Player& p = Show(5, 10.0f, At(2000, 0), At(2000, 1000), 50.0f);
    Frame(p, 1.0f);
    EXPECT_EQ(p.motion.move_time, 100.0f);
    EXPECT_EQ(p.motion.phase_a, 30.0f);
    EXPECT_EQ(p.motion.phase_b, 40.0f);
    EXPECT_NEAR(Frame(p, 49.99f).z, 1000.0f, 0.2f);
}

TEST_F(Display, OnArrivalHeSnapsAtFastFramesAndOtherwiseDriftsOnHisFacing) {
    people_test::SeededGame seed(4242);
    cKTME_Player& p = Show(5, 10.0f, At(2000, 0), At(2000, 1000), 200.0f);
    Frame(p, 1.0f);
    // The facing: along the move, its zero x nudged from his own seed, then scaled by 10 and 7.
    int32_t own = static_cast<int32_t>((static_cast<uint32_t>(T0 + 1.0f) + p.player.GetValue()) & 0x7FFFFFFFu);
    const float nudge = static_cast<float>(Random_Next_Seed(&own) % 5) / 10.0f + 0.1f;
    EXPECT_NEAR(p.facing.x, nudge * 10.0f, 1e-5f);
    EXPECT_EQ(p.facing.z, 7.0f);
    EXPECT_EQ(Game_Random_Seed, 4242);
    EXPECT_EQ(p.restart, 1);

    control->frame_step = 2.0f;
    EXPECT_EQ(Frame(p, 150.0f), At(2000, 1000));
    control->frame_step = 1.0f;
    // The first arrived frame keeps the facing (and clears the restart flag); it is capped at his pace.
    const ZVec3f facing = p.facing;
    ZVec3f drawn = Frame(p, 151.0f);
    EXPECT_EQ(p.restart, 0);
    EXPECT_NEAR(drawn.x, 2000.0f + facing.x, 1e-3f);
    EXPECT_NEAR(drawn.z, 1000.0f + facing.z, 1e-3f);
    // Then he turns back towards his end a little each frame, never faster than his pace.
    for (int32_t i = 0; i < 50; ++i) {
        const ZVec3f before = p.drawn;
        drawn = Frame(p, 152.0f + static_cast<float>(i));
        EXPECT_EQ(p.previous_drawn, before);
        EXPECT_LE(KTME_Flat_Distance(before, drawn), 10.0f + 1e-3f);
    }
    EXPECT_LT(KTME_Flat_Distance(drawn, At(2000, 1000)), 200.0f);
}

TEST_F(Display, KeepersAndWaitingTakersStandStillOnArrival) {
    cKTME_Player& keeper = Show(0, 10.0f, At(5500, 0), At(5500, 500), 200.0f);
    Frame(keeper, 1.0f);
    const ZVec3f before = Frame(keeper, 49.9f);
    EXPECT_EQ(Frame(keeper, 100.0f), before);
    EXPECT_EQ(keeper.facing, ZVec3f());
    // The holder in a free kick's set-up or pause stands; in open play he drifts.
    struct Case {
        int32_t play;
        bool stands;
    } cases[] = {{19, true}, {20, true}, {24, true}, {25, true}, {29, true}, {30, true}, {34, true}, {35, true},
                 {21, false}, {44, false}};
    for (const Case& c : cases) {
        cKTME_Player& p = Show(7, 10.0f, At(3000, 3000), At(3000, 3500), 200.0f);
        KTME_PlayState step = control->cache.Get_At(0);
        step.current_play = c.play;
        control->cache.Set_At(0, step);
        match.holder = &p;
        p.restart = 0;
        Frame(p, 1.0f);
        p.restart = 0;
        const ZVec3f was = p.drawn;
        Frame(p, 100.0f);
        EXPECT_EQ(p.drawn == was, c.stands) << c.play;
    }
}

TEST_F(Display, NoPaceNoDistanceAndNoTimeGiveNoNumbersOutOfRange) {
    const struct {
        float speed;
        ZVec3f to;
        float duration;
    } cases[] = {
        {0.0f, At(2000, 2000), 100.0f},  // no pace: the move takes the step
        {0.0f, At(2000, 1000), 100.0f},  // no pace and nowhere to go
        {10.0f, At(2000, 1000), 100.0f},
        {10.0f, At(2000, 1500), 0.0f},   // a step of no time
        {10.0f, ZVec3f{2000.0f, 50.0f, 1000.0f}, 10.0f},  // only upwards
    };
    for (const auto& c : cases) {
        cKTME_Player& p = Show(5, c.speed, At(2000, 1000), c.to, c.duration);
        if (c.speed == 0.0f) p.player.Clear();  // without his player he has no pace
        p.drawn = At(2000, 1000);
        for (float tau : {1.0f, 0.0f, 0.5f, 2.0f, 50.0f, 99.0f, 100.0f, 150.0f}) {
            Frame(p, tau);
            ASSERT_TRUE(Finite(p.drawn)) << c.speed << " " << c.duration << " " << tau;
            ASSERT_TRUE(Finite(p.facing));
            ASSERT_TRUE(Finite(p.motion.move) && Finite(p.motion.acceleration) && Finite(p.motion.deceleration));
            ASSERT_TRUE(std::isfinite(p.motion.move_time));
        }
    }
}

TEST_F(Display, TheNextShownMoveStartsWhereHeWasDrawn) {
    cKTME_Player& p = Show(5, 10.0f, At(2000, 0), At(2000, 100), 200.0f);
    KTME_PlayerState next;
    next.start = At(2000, 100);
    next.end = At(2000, 900);
    p.cache.Clear();
    p.cache.Append(KTME_PlayerState{At(2000, 0), At(2000, 100), 10.0f});
    p.cache.Append(next);
    ASSERT_EQ(p.cache.Get_Index(), 2);
    Frame(p, 1.0f);
    p.restart = 0;
    const ZVec3f drawn = Frame(p, 150.0f);
    EXPECT_EQ(p.cache.Get_At(0).start, drawn);
    EXPECT_NE(drawn, At(2000, 100));
}

TEST_F(Display, OnlyPlayersStillOnThePitchAreDrawn) {
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) home().players[i].drawn = At(-1, -1);
    home().Add_Card(&home().players[4], 1);
    control->match_time = 7.0f;
    control->frame_step = 2.0f;
    home().Update_Player_Displays();
    EXPECT_EQ(home().players[4].drawn, At(-1, -1));
    EXPECT_NE(home().players[3].drawn, At(-1, -1));
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
