/** @file KTME_Plays_Taker.cpp The taker's steps of every restart: the pause, the run-up, the approach and the deliveries to a team-mate. */
#include <algorithm>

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

// The taker steps back from the ball, so that he strikes it across himself.
int32_t Free_Kick_Run_Up(cKTME_Player* player) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return Stands(r);
    const KTME_Pitch& pitch = call.control->pitch;
    KTME_BallState& state = call.ball->Live();
    KTME_Ball_To_Aim(state);
    call.ball->Set_Last_Touch(player);
    const KTME_PlayerState& live = player->cache.Live();
    const ZVec3f goal{pitch.Centre_X, 0.0f, player->Is_Attacking_Up() ? pitch.Length : 0.0f};
    Set_Player_Move(player, live.start, state.aim + KTME_Run_Up_Offset(pitch, *player, live.end, goal));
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

// Whether the team-mate stands deep enough in the half his side attacks for a cross from wide.
bool In_Crossing_Zone(const cKTME_Player& taker, const cKTME_Player& mate, const KTME_Pitch& pitch) {
    const float z = mate.cache.Live().end.z;
    return taker.side->Is_Attacking_Up() ? z > pitch.Centre_Z + pitch.Box_Half_Width : z < pitch.Centre_Z - pitch.Box_Half_Width;
}

// The team-mate a delivery goes to, by the play's rule; null, with no draw taken, when there is none.
cKTME_Player* Delivery_Receiver(cKTME_Player& taker, int32_t code, const KTME_Pitch& pitch) {
    int32_t slots[10];
    float distances[10];
    cKTME_Player* mates = taker.side->players;
    if (code == KTME_PLAY_THROW_IN) {
        if (taker.Nearest_Team_Mates(slots, distances, 1) <= 0) return nullptr;
        return &mates[slots[0]];
    }
    if (code == KTME_PLAY_GOAL_KICK) {
        const int32_t n = std::max(0, taker.Nearest_Team_Mates(slots, distances, 10));
        // The goal kick goes long, to one of the farther half of the ten nearest: that needs two at least.
        if (n < 2) return nullptr;
        return &mates[slots[n / 2 + KTME_Draw_Mod(n / 2)]];
    }
    const int32_t n = std::max(0, taker.Nearest_Team_Mates(slots, distances, 8));
    if (n == 0) return nullptr;
    cKTME_Player* mate = &mates[slots[KTME_Draw_Mod(n)]];
    if (code != KTME_PLAY_WIDE_FREE_KICK) return mate;
    // The cross looks for somebody in the zone; when nobody is there the last draw stands.
    constexpr int32_t REDRAWS = 51;
    for (int32_t i = 0; i < REDRAWS && !In_Crossing_Zone(taker, *mate, pitch); ++i) mate = &mates[slots[KTME_Draw_Mod(n)]];
    return mate;
}

// The taker plays the ball to a team-mate who waits for it. With nobody to play it to, he keeps it on the spot
// and open play starts from him in the next step.
int32_t Deliver(cKTME_Player* player, int32_t code, bool to_spot, float extra_speed, bool lofted) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return r;
    cKTME_Ball& ball = *call.ball;
    KTME_BallState& state = ball.Live();
    if (to_spot) KTME_Ball_To_Aim(state);
    cKTME_Player* receiver = Delivery_Receiver(*player, code, call.control->pitch);
    if (receiver == nullptr) return 0;
    receiver->Set_Flag(KTME_Stat::DONE, true);
    ball.Set_Receiver(receiver);
    const float flight = KTME_Kick_Ball_To(state, player->cache.Live().end, receiver->cache.Live().end,
                                           player->Get_Kick_Speed() + extra_speed, 10.0f);
    call.control->cache.Live().duration = flight;
    if (lofted) KTME_Loft_Ball(ball);
    return 1;
}

// Where the corner is aimed by the routine: at a post, the goal's centre, the edge of the box or the spot.
ZVec3f Corner_Target(const KTME_Pitch& pitch, int32_t routine, bool up, bool left, bool near_end) {
    constexpr float INTO_PITCH = 100.0f;
    const float line = up ? pitch.Length - INTO_PITCH : INTO_PITCH;
    const float near_post = left ? pitch.Centre_X - pitch.Goal_Half_Width : pitch.Centre_X + pitch.Goal_Half_Width;
    switch (routine) {
        case 0: return {near_post, 0.0f, line};
        case 1: return {2.0f * pitch.Centre_X - near_post, 0.0f, line};
        case 2: return {pitch.Centre_X, 0.0f, line};
        case 4: {
            const float x = pitch.Centre_X - pitch.Goal_Area_Half_Width +
                            static_cast<float>(KTME_Draw_Mod(KTME_Whole(pitch.Box_Half_Width)));
            return {x, 0.0f, up ? pitch.Length - pitch.Box_Depth : pitch.Box_Depth};
        }
        default: {
            const float spot = 2.0f * pitch.Goal_Area_Depth;
            return {pitch.Centre_X, 0.0f, near_end ? spot : pitch.Length - spot};
        }
    }
}

// The less accurate the cross, the wider it lands.
float Cross_Spread(int32_t e) {
    if (e < -50) return 2.0f;
    if (e < -40) return 1.6f;
    if (e < -30) return 1.4f;
    if (e < -20) return 1.2f;
    return e <= 0 ? 1.0f : 0.8f;
}

}  // namespace

int32_t Play_Corner_Kick(cKTME_Player* player) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r < 0) return r;
    if (call.ball == nullptr) return 1;
    cKTME_Control& control = *call.control;
    const KTME_Pitch& pitch = control.pitch;
    if (call.ball->Live().holder != player) {
        if (player->Is_Goalkeeper_Slot()) return 1;
        // The box jostles while the cross comes in.
        KTME_PlayerState& live = player->cache.Live();
        Scatter_Point(pitch, live.end, 0.5f, 0.0f);
        KTME_Pitch_Clamp(pitch, live.end);
        live.move_time = control.cache.Live().duration;
        return 0;
    }
    cKTME_Ball& ball = *call.ball;
    KTME_BallState& state = ball.Live();
    KTME_Ball_To_Aim(state);
    const bool left = state.aim.x < pitch.Centre_X;
    const bool near_end = state.aim.z < pitch.Centre_Z;
    int32_t routine = player->side->corner_routine;
    if (KTME_Draw_Mod(5) < 2) routine = 1 + KTME_Draw_Mod(5);
    const ZVec3f target = Corner_Target(pitch, routine, player->Is_Attacking_Up(), left, near_end);
    state.start = state.end;
    state.end = target;
    ball.Scatter(Cross_Spread(player->Cross_Rating() - KTME_Draw_Mod(100)));
    state.end.z = near_end ? std::max(state.end.z, pitch.Small_Margin) : std::min(state.end.z, pitch.Length - pitch.Small_Margin);
    const float speed = player->Get_Kick_Speed() + 25.0f;
    float flight = speed > 0.0f ? KTME_Flat_Distance(state.start, state.end) / speed : 10.0f;
    flight = std::max(flight, 10.0f);
    state.flight_time = flight;
    control.cache.Live().duration = flight;
    int32_t nearest[2][3];
    ball.Nearest_Players(nearest[0], nearest[1], 3);
    const int32_t slot = nearest[player->side->Is_Team_A() ? 0 : 1][KTME_Draw_Mod(3)];
    if (slot < 0) {
        // Nobody there to cross to: the taker keeps the ball at the corner.
        state.end = state.start;
        return 0;
    }
    cKTME_Player& receiver = player->side->players[slot];
    KTME_Chase_Ball(receiver, state, flight);
    ball.Set_Receiver(&receiver);
    KTME_Loft_Ball(ball);
    return 0;
}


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

int32_t Play_Goal_Kick(cKTME_Player* player) { return Deliver(player, KTME_PLAY_GOAL_KICK, true, 50.0f, true); }
int32_t Play_Throw_In(cKTME_Player* player) { return Deliver(player, KTME_PLAY_THROW_IN, true, 35.0f, false); }
int32_t Play_Free_Kick(cKTME_Player* player) { return Deliver(player, KTME_PLAY_FREE_KICK, false, 0.0f, true); }
int32_t Play_Own_Half_Free_Kick(cKTME_Player* player) {
    return Deliver(player, KTME_PLAY_OWN_HALF_FREE_KICK, true, 35.0f, true);
}
int32_t Play_Wide_Free_Kick(cKTME_Player* player) { return Deliver(player, KTME_PLAY_WIDE_FREE_KICK, true, 0.0f, true); }
