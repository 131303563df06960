/** @file KTME_Plays_Challenges.cpp Winning the ball: the dispossession, the foul tackle and the race for a loose ball. */
#include <algorithm>

#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

constexpr float CHALLENGE_FLOOR = 8.0f;
constexpr float RACE_FLOOR = 5.0f;

int32_t Plays_Challenges_Side_Index(const cKTME_Player& player) { return player.side->Is_Team_A() ? 0 : 1; }

// The nearest opponent takes the ball off the holder and carries it on a few steps; after a foul the holder's
// side has the free kick from where he was heading.
int32_t Take_Ball_Off_Holder(cKTME_Player* player, bool foul) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return r;
    cKTME_Control& control = *call.control;
    cKTME_Ball& ball = *call.ball;
    KTME_BallState& state = ball.Live();
    if (foul) {
        state.aim = player->cache.Live().end;
        control.initiative_side = Plays_Challenges_Side_Index(*player);
    }
    int32_t slots[3];
    float distances[3];
    cKTME_Team* other = player->side->Get_Opponent();
    // Nobody to challenge him: he keeps the ball and moves on.
    if (other == nullptr || player->Nearest_Opponents(slots, distances) <= 0) return 1;
    cKTME_Player& challenger = other->players[slots[0]];
    ball.Set_Holder(&challenger);
    if (foul) {
        state.tackled = player;
        state.tackler = &challenger;
    }
    KTME_PlayerState& moved = challenger.cache.Live();
    ZVec3f target = moved.end;
    Scatter_Point(control.pitch, target, foul ? 0.4f : 0.5f, 0.0f);
    const float speed = challenger.Get_Speed();
    float t = speed > 0.0f ? KTME_Flat_Distance(moved.start, target) / speed : CHALLENGE_FLOOR;
    t = std::max(t, CHALLENGE_FLOOR);
    control.cache.Live().duration = t;
    state.start = state.end;
    state.end = target;
    KTME_Reset_Ball_For_Kick(ball);
    state.flight_time = t;
    moved.end = target;
    moved.move_time = t;
    challenger.Set_Flag(KTME_Stat::DONE, true);
    return 0;
}

// A racer's time to the ball from where his last step ended.
float Race_Time(cKTME_Player& racer, const ZVec3f& ball) {
    return std::max(KTME_Flat_Distance(racer.cache.Live().end, ball) / racer.Get_Speed(), RACE_FLOOR);
}

// The nearest available player of the side to the ball, when he can run at all.
cKTME_Player* Racer(cKTME_Control& control, int32_t side, int32_t slot) {
    cKTME_Team* team = control.Get_Team(side);
    if (team == nullptr || slot < 0 || slot >= cKTME_Team::ON_PITCH) return nullptr;
    cKTME_Player& racer = team->players[slot];
    return racer.Get_Speed() > 0.0f ? &racer : nullptr;
}

// Whether a player other than the caller, goalkeepers included, has acted in this step already.
bool Other_Done(cKTME_Control& control, const cKTME_Player* caller) {
    for (int32_t side = 0; side < 2; ++side) {
        cKTME_Team* team = control.Get_Team(side);
        if (team == nullptr) continue;
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i)
            if (&team->players[i] != caller && team->players[i].Has_Flag(KTME_Stat::DONE)) return true;
    }
    return false;
}

}  // namespace

int32_t Play_Dispossessed(cKTME_Player* player) { return Take_Ball_Off_Holder(player, false); }

int32_t Play_Foul_Tackle(cKTME_Player* player) { return Take_Ball_Off_Holder(player, true); }

int32_t Play_Loose_Ball(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    cKTME_Ball* ball = control->Parts().Get_Ball();
    if (ball == nullptr) return 1;
    KTME_BallState& state = ball->Live();
    state.start = state.end;
    state.flight_time = 0.0f;
    int32_t nearest[2] = {-1, -1};
    ball->Nearest_Players(&nearest[0], &nearest[1], 1);
    // The race is run once a step, by the first to call: in practice the first goalkeeper, else (a side
    // without its goalkeeper) the first outfield player. Goalkeepers' done bits count too, so a race run by
    // or between goalkeepers is not run again by a later caller.
    if (Other_Done(*control, player)) return 1;
    KTME_Clear_Ball_Links(state);
    cKTME_Player* a = Racer(*control, 0, nearest[0]);
    cKTME_Player* b = Racer(*control, 1, nearest[1]);
    if (a == nullptr && b == nullptr) return 1;
    const ZVec3f at = state.end;
    const float time_a = a != nullptr ? Race_Time(*a, at) : 0.0f;
    const float time_b = b != nullptr ? Race_Time(*b, at) : 0.0f;
    // Level times go to team A.
    const bool a_wins = b == nullptr || (a != nullptr && time_b >= time_a);
    cKTME_Player* winner = a_wins ? a : b;
    cKTME_Player* loser = a_wins ? b : a;
    const float won_in = a_wins ? time_a : time_b;
    KTME_PlayerState& w = winner->cache.Live();
    w.start = w.end;
    w.end = at;
    w.move_time = won_in;
    winner->Set_Flag(KTME_Stat::DONE, true);
    ball->Set_Holder(winner);
    if (loser != nullptr) {
        KTME_PlayerState& l = loser->cache.Live();
        const float share = std::min(1.0f, won_in / (a_wins ? time_b : time_a));
        l.start = l.end;
        l.end = l.end + (at - l.end) * share;
        l.move_time = won_in;
        loser->Set_Flag(KTME_Stat::DONE, true);
    }
    control->cache.Live().duration = won_in;
    state.end = state.start;
    return player == winner || player == loser ? 0 : 1;
}

int32_t Play_Booking(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    constexpr float STOP = 5.0f;
    control->cache.Live().duration = STOP;
    if (cKTME_Ball* ball = control->Parts().Get_Ball()) {
        KTME_BallState& state = ball->Live();
        state.start = state.end;
        state.flight_time = STOP;
        // Written again so that the ball's side follows its holder.
        ball->Set_Holder(state.holder);
    }
    return 0;
}

namespace {

// The player walks to the touchline at the halfway line and takes no further part.
int32_t Walk_Off(cKTME_Player* player, bool tackler) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    cKTME_Ball* ball = control->Parts().Get_Ball();
    if (ball == nullptr) return 0;
    const KTME_BallState& state = ball->Live();
    if (player != (tackler ? state.tackler : state.tackled)) return 0;
    const KTME_PlayerState& live = player->cache.Live();
    Set_Player_Move(player, live.start, ZVec3f{0.0f, live.end.y, control->pitch.Centre_Z});
    player->Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
    return 0;
}

}  // namespace

int32_t Play_Sending_Off(cKTME_Player* player) { return Walk_Off(player, true); }

int32_t Play_Injury(cKTME_Player* player) { return Walk_Off(player, false); }
