/** @file cKTME_Match_Step.cpp One computed engine step: the hand-over, the sides' and ball's steps, the play by period, the players' turns and the ball's flight. */
#include "KTME_Play_Mechanics.h"
#include "KTME_Spatial.h"
#include "cKTME_Control.h"
#include "cKTME_Match.h"

namespace {

bool Is_Open_Play_Period(int32_t p) {
    return p == 3 || p == 4 || p == 5 || p == 9 || p == 10 || p == 11 || p == 18 || p == 19 || p == 24 || p == 25;
}

// The periods in which the match clock runs, kick-offs and stoppage times included.
bool Is_Clock_Period(int32_t p) { return Is_Open_Play_Period(p) || p == 17 || p == 23; }

}  // namespace

void cKTME_Match::Step_Engine(cKTME_Control& control) {
    for (cKTME_Team& side : teams)
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) side.players[i].Set_Flag(KTME_Stat::DONE, false);
    KTME_PlayState& live = control.cache.Live();
    const KTME_PlayState shown = control.cache.Displayed();
    control.match_time = shown.start_time + shown.duration;
    const float began = control.match_time;
    live.start_time = control.match_time;
    live.duration = 0.0f;
    live.previous_play = live.current_play;
    // Only the step that decides a shoot-out kick carries it.
    live.shootout_kick_side = 0;
    live.shootout_kick_scored = false;

    KTME_BallState& state = ball.Live();
    if (cKTME_Player* receiver = state.receiver) {
        if (state.end == receiver->State().end)
            ball.Set_Holder(receiver);
        else
            state.holder = nullptr;
        state.receiver = nullptr;
    }
    for (cKTME_Team& side : teams) side.Begin_Step();
    ball.Step();
    for (cKTME_Team& side : teams) side.Drain_Fitness();

    const int32_t p = live.period;
    int32_t& play = live.current_play;
    auto set_once = [&](int32_t code) {
        if (play == code) return;
        play = code;
        Run_Plays(control);
    };
    if (p == 2 || p == 8 || p == 16 || p == 22) {
        set_once(KTME_PLAY_KICK_OFF_LINE_UP);
    } else if (Is_Open_Play_Period(p)) {
        Choose_Next_Play(control);
        Run_Plays(control);
    } else if (p == 6 || p == 12) {
        set_once(KTME_PLAY_LEAVE_PITCH);
    } else if (p == 15 || p == 20) {
        set_once(KTME_PLAY_INTERVAL_GATHER);
    } else if (p == 27) {
        if (play == KTME_PLAY_LEAVE_PITCH) {
            // The whistle that ends the shoot-out runs as it is.
        } else if (!Is_Shootout_Play(play)) {
            play = KTME_PLAY_SHOOTOUT_GATHER;
        } else if (play >= KTME_PLAY_SHOOTOUT_GATHER && play < KTME_PLAY_SHOOTOUT_KICK) {
            ++play;
            // A side with nobody left to kick misses its turn, so that the kicks still move on.
            cKTME_Team& kicking = teams[0].shootout_kicks == teams[1].shootout_kicks ? teams[0] : teams[1];
            if (play == KTME_PLAY_SHOOTOUT_RUN_UP && !kicking.Has_Active_Player()) {
                kicking.Record_Shootout_Kick(false);
                ball.Live().shooter = nullptr;
            }
        } else if (play == KTME_PLAY_SHOOTOUT_KICK) {
            const cKTME_Player* shooter = ball.State().shooter;
            const bool scored = shooter != nullptr && shooter->side != nullptr && shooter->side->last_kick_scored;
            // With nobody left on either side no kick can ever decide it: it ends as it stands.
            const bool nobody = !teams[0].Has_Active_Player() && !teams[1].Has_Active_Player();
            play = Is_Shootout_Decided() || nobody ? KTME_PLAY_SHOOTOUT_CELEBRATION
                   : scored              ? KTME_PLAY_SHOOTOUT_WALK_BACK
                                         : KTME_PLAY_SHOOTOUT_NEXT_KICKER;
        } else if (play == KTME_PLAY_SHOOTOUT_WALK_BACK) {
            play = KTME_PLAY_SHOOTOUT_NEXT_KICKER;
        } else {
            live.period = KTME_PERIOD_FULL_TIME;
            play = KTME_PLAY_LEAVE_PITCH;
        }
        Run_Plays(control);
    } else {
        Run_Plays(control);
    }
    // Minutes on the pitch follow the match clock, whoever acted in the step and however long its plays made
    // it: the clock's advance over the step, waits before a restart included.
    if (Is_Clock_Period(p)) {
        const float played = live.End_Time() - began;
        if (played > 0.0f)
            for (cKTME_Team& side : teams) side.Add_Time_On_Pitch(played);
    }
}

void cKTME_Match::Run_Plays(cKTME_Control& control) {
    KTME_Reset_Ball_For_Kick(ball);
    cKTME_Player* holder = ball.State().holder;
    if (holder != nullptr) holder->DoGeneralPlay();
    cKTME_Team* first = nullptr;
    if (holder != nullptr && holder->side != nullptr)
        first = holder->side;
    else
        first = control.initiative_side == 0 ? &teams[0] : &teams[1];
    cKTME_Team* second = first == &teams[0] ? &teams[1] : &teams[0];
    first->Run_Players();
    second->Run_Players();

    if (cKTME_Player* touched = ball.Live().last_touch) {
        ball.Set_Holder(touched);
        ball.Live().last_touch = nullptr;
    }
    Ball_Flight(control);
}

void cKTME_Match::Ball_Flight(cKTME_Control& control) {
    KTME_PlayState& live = control.cache.Live();
    const int32_t p = live.period;
    if (p == 2 || p == 6 || p == 7 || p == 8 || p == 12 || p == 27) return;
    KTME_BallState& state = ball.Live();
    const int32_t kind = Ball_Out_Check(state);
    if (ball.out_of_play == KTME_BALL_IN_PLAY && kind != KTME_BALL_IN_PLAY) {
        const float full = KTME_Flat_Distance(state.start, state.end);
        const float ratio = KTME_Flat_Distance(state.start, state.aim) / (full > 0.0f ? full : 1.0f);
        float duration = state.flight_time * ratio;
        if (duration < 1.0f) duration = 1.0f;
        live.duration = duration;
        state.flight_time = duration;
        state.end = state.aim;
        if (state.Is_Lofted()) {
            state.arc_factor = ratio;
            ball.Set_Bounces(true);
        }
        for (cKTME_Team& side : teams) side.Scale_Step(ratio);
    }
    ball.out_of_play = kind;
}

int32_t cKTME_Match::Ball_Out_Check(KTME_BallState& state) {
    cKTME_Control* control = ball.owner;
    if (control == nullptr) return KTME_BALL_IN_PLAY;
    const int32_t shown_play = control->cache.Displayed().current_play;
    const KTME_OutCheck check = KTME_Ball_Out_Check(control->pitch, state.end, state.start, state.Is_Lofted(), shown_play);
    if (check.crossed) {
        state.aim = check.point;
        // While in play the flight needs the old move end to shorten the step in proportion.
        if (check.moves_end && ball.out_of_play != KTME_BALL_IN_PLAY) state.end = check.point;
    }
    return check.kind;
}
