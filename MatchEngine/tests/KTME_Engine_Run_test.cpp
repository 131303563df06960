/** @file KTME_Engine_Run_test.cpp A long seeded run of the engine over all play codes: no player, ball or control state ever holds a number out of range. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BPC_Random.h"
#include "KTME_MatchWorld.h"
#include "KTME_Play_Mechanics.h"
#include "KT_PeopleWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// A random point, now and then off the pitch.
ZVec3f Somewhere() {
    return ZVec3f{static_cast<float>(Random_Next() % 12000) - 500.0f, 0.0f,
                  static_cast<float>(Random_Next() % 18000) - 500.0f};
}

// The holder kicks the ball anywhere (at times to his feet, at times with no speed) and a team-mate chases it;
// others make moves of any length, stand, or are left to the default movement.
int32_t Play_Kick_Around(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    cKTME_Ball& ball = *control->Parts().Get_Ball();
    KTME_BallState& state = ball.Live();
    if (state.holder == nullptr && state.last_touch == nullptr) state.last_touch = player;
    if (state.holder == player) {
        KTME_Clear_Ball_Links(state);
        KTME_Reset_Ball_For_Kick(ball);
        const int32_t r = Random_Next() % 8;
        const ZVec3f to = r == 0 ? state.end : Somewhere();
        const float speed = r == 1 ? 0.0f : player->Get_Kick_Speed();
        control->cache.Live().duration = KTME_Kick_Ball_To(state, player->State().end, to, speed, 5.0f);
        if (r == 2) KTME_Loft_Ball(ball);
        cKTME_Player& mate = player->side->players[1 + Random_Next() % 10];
        if (&mate != player && KTME_Chase_Ball(mate, state, control->cache.Live().duration) >= 1.0f)
            ball.Set_Receiver(&mate);
        return 1;
    }
    switch (Random_Next() % 4) {
        case 0: Set_Player_Move(player, player->State().start, Somewhere()); return 0;
        case 1: Set_Player_Move(player, player->State().start, player->State().start); return 0;
        case 2: return 0;
        default: return 1;
    }
}

// Any code may follow any step; steps are counted.
class FreeMatch : public cKTME_Match {
public:
    void Choose_Next_Play(cKTME_Control& control) override {
        control.cache.Live().current_play = 1 + Random_Next_Seed(&own_seed) % (KTME_PLAY_SLOTS - 1);
    }
    void Step_Engine(cKTME_Control& control) override {
        ++steps;
        cKTME_Match::Step_Engine(control);
    }
    int32_t own_seed = 99;
    int32_t steps = 0;
};

class EngineRun : public MatchWorld {
protected:
    // The first state out of range, named; empty when all are finite.
    std::string Out_Of_Range() { return Out_Of_Range(free); }
    std::string Out_Of_Range(cKTME_Match& run) {
        const KTME_PlayState& step = control->cache.Live();
        if (!Finite(control->match_time) || !Finite(step.start_time) || !Finite(step.duration) ||
            !Finite(step.period_end))
            return "control";
        for (int32_t i = 0; i < control->cache.Get_Index(); ++i)
            if (!Finite(control->cache.Get_At(i).duration)) return "control cache";
        for (cKTME_Team& side : run.teams)
            for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
                cKTME_Player& p = side.players[i];
                const std::string who = "player " + std::to_string(i);
                const KTME_PlayerState& live = p.cache.Live();
                if (!Finite(live.start) || !Finite(live.end) || !Finite(live.move_time)) return who + " live";
                for (int32_t k = 0; k < p.cache.Get_Index(); ++k) {
                    const KTME_PlayerState& s = p.cache.Get_At(k);
                    if (!Finite(s.start) || !Finite(s.end) || !Finite(s.move_time)) return who + " cache";
                }
                const KTME_DisplayMotion& m = p.motion;
                if (!Finite(p.drawn) || !Finite(p.previous_drawn) || !Finite(p.facing) || !Finite(m.move_time) ||
                    !Finite(m.phase_a) || !Finite(m.phase_b) || !Finite(m.move) || !Finite(m.acceleration) ||
                    !Finite(m.deceleration) || !Finite(m.point_60) || !Finite(m.point_80) || !Finite(p.time_played))
                    return who + " display";
            }
        const KTME_BallState& b = run.ball.Live();
        if (!Finite(b.start) || !Finite(b.end) || !Finite(b.aim) || !Finite(b.flight_time) || !Finite(b.arc_factor))
            return "ball live";
        if (!Finite(run.ball.display) || !Finite(run.ball.previous_display) || !Finite(run.ball.peak_height))
            return "ball display";
        return "";
    }

    FreeMatch free;
};

TEST_F(EngineRun, ThousandsOfStepsOverEveryPlayKeepEveryStateFinite) {
    people_test::SeededGame seed(20261214);
    // Level after full time: extra time and a shoot-out follow.
    core_link.extra_time_allowed = core_link.extra_time_needed = core_link.penalties_needed = true;
    control->Set_Parts(&free);
    ASSERT_TRUE(Set_Up());
    for (int32_t code : {44, 45, 46}) control->current_plays[code] = &Play_Kick_Around;
    ASSERT_EQ(control->Start_Play(256.0f), 1);
    int32_t frame_seed = 5;
    int32_t frames = 0;
    for (; frames < 100000 && free.steps < 4000 && control->Get_Play_State() != KTME_PERIOD_FULL_TIME; ++frames) {
        // Mostly the normal speed, with slow and fast frames between.
        const int32_t r = Random_Next_Seed(&frame_seed) % 10;
        control->Update(r < 2 ? 1.0f : r == 2 ? 2.0f : r == 3 ? 128.0f : 256.0f);
        const std::string bad = Out_Of_Range();
        ASSERT_TRUE(bad.empty()) << bad << " after step " << free.steps << ", frame " << frames;
    }
    EXPECT_GE(free.steps, 4000) << "stopped at " << control->match_time << " in period " << control->Get_Play_State();
    EXPECT_GT(control->match_time, 1500.0f);  // the clock went on
    control->Set_Parts(nullptr);
}

// Stands in for the set-ups still to come: the nearest outfield player of the side that runs first walks to a
// ball nobody has and takes it where it lies; with a holder everybody is left to the default movement.
int32_t Play_Take_The_Ball(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    cKTME_Ball& ball = *control->Parts().Get_Ball();
    KTME_BallState& state = ball.Live();
    if (state.holder != nullptr || state.last_touch != nullptr || player->slot == 0) return 1;
    cKTME_Player* nearest = nullptr;
    for (int32_t i = 1; i < cKTME_Team::ON_PITCH; ++i) {
        cKTME_Player& p = player->side->players[i];
        if (p.Is_Active() && (nearest == nullptr || KTME_Flat_Distance(p.cache.Live().end, state.end) <
                                                        KTME_Flat_Distance(nearest->cache.Live().end, state.end)))
            nearest = &p;
    }
    if (nearest != player) return 1;
    Set_Player_Move(player, player->cache.Live().start, state.end);
    state.last_touch = player;
    return 0;
}

// The real play choice and plays; counts the steps that start a goal.
class HalfMatch : public cKTME_Match {
public:
    void Step_Engine(cKTME_Control& control) override {
        cKTME_Match::Step_Engine(control);
        const KTME_PlayState& live = control.cache.Live();
        if (live.current_play == KTME_PLAY_GOAL && live.previous_play != KTME_PLAY_GOAL) ++goals;
        ++steps;
    }
    int32_t goals = 0;
    int32_t steps = 0;
};

TEST_F(EngineRun, HalvesOfOpenPlayScoreAndKeepEveryStateFinite) {
    // A half scores one or two goals on average and sometimes none: four seeded halves, goals counted together.
    int32_t goals = 0;
    for (int32_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        people_test::SeededGame seed(20261215 + n);
        HalfMatch half;
        control->Set_Parts(&half);
        ASSERT_TRUE(Set_Up());
        // The codes still held by stand-ins (they answer 1 even for nobody) take the ball-taking fake.
        for (int32_t code = 1; code < KTME_PLAY_SLOTS; ++code)
            if (control->Get_Play_Function(code)(nullptr) == 1) control->current_plays[code] = &Play_Take_The_Ball;
        ASSERT_EQ(control->Start_Play(256.0f), 1);
        for (int32_t frame = 0; frame < 20000 && control->Get_Play_State() < KTME_PERIOD_HALF_TIME_WHISTLE; ++frame) {
            control->Update(256.0f);
            const std::string bad = Out_Of_Range(half);
            ASSERT_TRUE(bad.empty()) << bad << " after step " << half.steps;
        }
        EXPECT_GE(control->Get_Play_State(), KTME_PERIOD_HALF_TIME_WHISTLE) << "stopped at " << control->match_time;
        goals += half.goals;
        control->Set_Parts(nullptr);
    }
    EXPECT_GE(goals, 1);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
