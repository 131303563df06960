/** @file KTME_Plays_Taker.cpp The taker's steps of every restart: the pause, the run-up, the approach and the deliveries to a team-mate. */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

constexpr float STEP_BACK = 500.0f;

// The answer of a taker's step for a player it does not act for: everybody but the taker stands.
int32_t Stands(int32_t r) { return r < 0 ? r : 0; }

// The taker waits 5 to 10 seconds of match time, the ball on its spot.
int32_t Pause(cKTME_Player* player, bool to_spot, bool touch) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return Stands(r);
    if (to_spot) KTME_Ball_To_Aim(call.ball->Live());
    if (touch) call.ball->Set_Last_Touch(player);
    const int32_t wait = KTME_Draw_Mod(125) + 125;
    cKTME_Control& control = *call.control;
    control.match_time += static_cast<float>(wait);
    control.cache.Live().start_time = control.match_time;
    return 0;
}

// The taker steps back from the ball at 45 degrees to the line from the goal (the other way when he is
// left-footed), so that he strikes it across himself.
int32_t Free_Kick_Run_Up(cKTME_Player* player) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return Stands(r);
    const KTME_Pitch& pitch = call.control->pitch;
    KTME_BallState& state = call.ball->Live();
    KTME_Ball_To_Aim(state);
    call.ball->Set_Last_Touch(player);
    const KTME_PlayerState& live = player->cache.Live();
    const ZVec3f goal{pitch.Centre_X, 0.0f, player->Is_Attacking_Up() ? pitch.Length : 0.0f};
    ZVec3f back{live.end.x - goal.x, 0.0f, live.end.z - goal.z};
    const float length = std::hypot(back.x, back.z);
    // Standing on the goal's centre he has no line to step back along, and stays on the ball.
    back = length > 0.0f ? back * (pitch.Goal_Area_Depth * 0.5f / length) : ZVec3f{};
    const float turn = std::numbers::pi_v<float> / 4.0f;
    back = KTME_Matrix3::Rotation_Y(player->Is_Left_Sided() ? -turn : turn) * back;
    Set_Player_Move(player, live.start, state.aim + back);
    return 0;
}

int32_t Corner_Run_Up(cKTME_Player* player) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return Stands(r);
    const KTME_Pitch& pitch = call.control->pitch;
    KTME_BallState& state = call.ball->Live();
    KTME_Ball_To_Aim(state);
    const KTME_PlayerState& live = player->cache.Live();
    const bool left_corner = state.aim.x < pitch.Centre_X;
    const bool back_down = left_corner == player->Is_Left_Sided();
    const ZVec3f target{live.end.x + (left_corner ? -STEP_BACK : STEP_BACK), live.end.y,
                        live.end.z + (back_down ? -STEP_BACK : STEP_BACK)};
    Set_Player_Move(player, live.start, target);
    return 0;
}

int32_t Goal_Kick_Run_Up(cKTME_Player* player) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return Stands(r);
    KTME_Ball_To_Aim(call.ball->Live());
    const KTME_PlayerState& live = player->cache.Live();
    ZVec3f target = live.end;
    target.z += player->Is_Attacking_Up() ? -STEP_BACK : STEP_BACK;
    Set_Player_Move(player, live.start, target);
    return 0;
}

int32_t Approach(cKTME_Player* player, bool touch) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return Stands(r);
    KTME_BallState& state = call.ball->Live();
    KTME_Ball_To_Aim(state);
    if (touch) call.ball->Set_Last_Touch(player);
    Set_Player_Move(player, player->cache.Live().start, state.aim);
    return 0;
}

// The team-mate a delivery goes to, by the play's rule; null, with no draw taken, when there is none.
cKTME_Player* Delivery_Receiver(cKTME_Player& taker, int32_t code) {
    int32_t slots[10];
    float distances[10];
    if (code == KTME_PLAY_THROW_IN) {
        if (taker.Nearest_Team_Mates(slots, distances, 1) <= 0) return nullptr;
        return &taker.side->players[slots[0]];
    }
    const int32_t n = std::max(0, taker.Nearest_Team_Mates(slots, distances, 10));
    // The goal kick goes long, to one of the farther half of the ten nearest: that needs two at least.
    if (n < 2) return nullptr;
    return &taker.side->players[slots[n / 2 + KTME_Draw_Mod(n / 2)]];
}

// The taker plays the ball to a team-mate who waits for it. With nobody to play it to, he keeps it on the spot
// and open play starts from him in the next step.
int32_t Deliver(cKTME_Player* player, int32_t code, float extra_speed, bool lofted) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return r;
    cKTME_Ball& ball = *call.ball;
    KTME_BallState& state = ball.Live();
    KTME_Ball_To_Aim(state);
    cKTME_Player* receiver = Delivery_Receiver(*player, code);
    if (receiver == nullptr) return 0;
    receiver->Set_Flag(KTME_Stat::DONE, true);
    ball.Set_Receiver(receiver);
    const float flight = KTME_Kick_Ball_To(state, player->cache.Live().end, receiver->cache.Live().end,
                                           player->Get_Kick_Speed() + extra_speed, 10.0f);
    call.control->cache.Live().duration = flight;
    if (lofted) KTME_Loft_Ball(ball);
    return 1;
}

}  // namespace

int32_t Play_Goal_Kick_Pause(cKTME_Player* player) { return Pause(player, false, false); }
int32_t Play_Throw_In_Pause(cKTME_Player* player) { return Pause(player, true, true); }
int32_t Play_Corner_Pause(cKTME_Player* player) { return Pause(player, true, false); }
int32_t Play_Direct_Free_Kick_Pause(cKTME_Player* player) { return Pause(player, true, true); }
int32_t Play_Free_Kick_Pause(cKTME_Player* player) { return Pause(player, true, true); }
int32_t Play_Own_Half_Free_Kick_Pause(cKTME_Player* player) { return Pause(player, true, true); }
int32_t Play_Wide_Free_Kick_Pause(cKTME_Player* player) { return Pause(player, true, true); }
int32_t Play_Penalty_Pause(cKTME_Player* player) { return Pause(player, true, true); }

int32_t Play_Goal_Kick_Run_Up(cKTME_Player* player) { return Goal_Kick_Run_Up(player); }
int32_t Play_Corner_Run_Up(cKTME_Player* player) { return Corner_Run_Up(player); }
int32_t Play_Direct_Free_Kick_Run_Up(cKTME_Player* player) { return Free_Kick_Run_Up(player); }
int32_t Play_Free_Kick_Run_Up(cKTME_Player* player) { return Free_Kick_Run_Up(player); }
int32_t Play_Own_Half_Free_Kick_Run_Up(cKTME_Player* player) { return Free_Kick_Run_Up(player); }
int32_t Play_Wide_Free_Kick_Run_Up(cKTME_Player* player) { return Free_Kick_Run_Up(player); }
int32_t Play_Penalty_Run_Up(cKTME_Player* player) { return Free_Kick_Run_Up(player); }

int32_t Play_Goal_Kick_Approach(cKTME_Player* player) { return Approach(player, false); }
int32_t Play_Corner_Approach(cKTME_Player* player) { return Approach(player, false); }
int32_t Play_Direct_Free_Kick_Approach(cKTME_Player* player) { return Approach(player, true); }
int32_t Play_Free_Kick_Approach(cKTME_Player* player) { return Approach(player, true); }
int32_t Play_Own_Half_Free_Kick_Approach(cKTME_Player* player) { return Approach(player, true); }
int32_t Play_Wide_Free_Kick_Approach(cKTME_Player* player) { return Approach(player, true); }
int32_t Play_Penalty_Approach(cKTME_Player* player) { return Approach(player, true); }

int32_t Play_Goal_Kick(cKTME_Player* player) { return Deliver(player, KTME_PLAY_GOAL_KICK, 50.0f, true); }
int32_t Play_Throw_In(cKTME_Player* player) { return Deliver(player, KTME_PLAY_THROW_IN, 35.0f, false); }
