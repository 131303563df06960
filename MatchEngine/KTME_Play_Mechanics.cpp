/** @file KTME_Play_Mechanics.cpp The checks every current play makes first and the moves, kicks and clamps the plays share. */
#include "KTME_Play_Mechanics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "BPC_Random.h"
#include "cKTME_Ball.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

cKTME_Control* KTME_Play_Control(const cKTME_Player* player) {
    if (player == nullptr || player->side == nullptr) return nullptr;
    return player->side->control;
}

int32_t KTME_Draw_Mod(int32_t n) {
    const int32_t r = Random_Next();
    return n > 0 ? r % n : 0;
}

// The control is filled in before the holder is checked, so it is set even when the answer is 1. A
// control without a ball also answers 1, not -1.
int32_t KTME_For_Holder(cKTME_Player* player, KTME_Holder_Call& call) {
    call.control = KTME_Play_Control(player);
    if (call.control == nullptr) return -1;
    call.ball = call.control->Parts().Get_Ball();
    if (call.ball == nullptr || call.ball->Live().holder != player) return 1;
    return 0;
}

void KTME_Raise_Duration(cKTME_Control& control, float t) {
    float& duration = control.cache.Live().duration;
    if (t > duration) duration = t;
}

float Set_Player_Move(cKTME_Player* player, const ZVec3f& start, const ZVec3f& end) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return 0.0f;
    const float speed = player->Get_Speed();
    const bool can_run = speed > 0.0f;
    // The speed test keeps a player without pace out of the division. 600 units at speed 200 take
    // 3.0; 100 units would take 0.5 and are raised to 1.0 below.
    float t = can_run ? KTME_Flat_Distance(start, end) / speed : 1.0f;
    if (t < 1.0f) t = 1.0f;
    KTME_Raise_Duration(*control, t);
    KTME_PlayerState& live = player->cache.Live();
    live.start = start;
    live.end = can_run ? end : start;
    live.move_time = t;
    return t;
}

void KTME_Ball_To_Aim(KTME_BallState& ball) {
    // The old end must be saved as the start before it is overwritten, or the ball would start at
    // its aim.
    ball.start = ball.end;
    ball.end = ball.aim;
}

float KTME_Kick_Ball_To(KTME_BallState& ball, const ZVec3f& from, const ZVec3f& point, float speed, float floor) {
    float t = speed > 0.0f ? KTME_Flat_Distance(from, point) / speed : floor;
    if (t < floor) t = floor;
    // The ball leaves from its own last end, not from `from`, which only measures the flight: 900
    // units at speed 300 take 3.0, or 4.0 with a floor of 4. The step's duration is left for the
    // caller to raise.
    ball.start = ball.end;
    ball.end = point;
    ball.flight_time = t;
    return t;
}

// Call this before KTME_Loft_Ball, never after, since it wipes the loft and bounce that the other
// sets.
void KTME_Reset_Ball_For_Kick(cKTME_Ball& ball) {
    KTME_BallState& state = ball.Live();
    ball.peak_height = 0.0f;
    state.flags = static_cast<uint8_t>((state.flags & ~KTME_BallState::STEP_BITS) | 1u);
    state.arc_factor = cKTME_Ball::STEP_ARC_FACTOR;
}

void KTME_Loft_Ball(cKTME_Ball& ball) {
    ball.Live().flags |= KTME_BallState::LOFTED;
    ball.Set_Bounces(true);
}

void KTME_Clear_Ball_Links(KTME_BallState& ball) {
    ball.receiver = nullptr;
    ball.last_touch = nullptr;
    ball.shooter = nullptr;
    ball.tackled = nullptr;
    ball.tackler = nullptr;
}

float KTME_Chase_Ball(cKTME_Player& chaser, const KTME_BallState& ball, float duration, float cap) {
    KTME_PlayerState& live = chaser.cache.Live();
    const ZVec3f from = live.end;
    const float dist = KTME_Flat_Distance(from, ball.end);
    const float speed = chaser.Get_Speed();
    float share = 1.0f;
    // A chaser already at the ball keeps a share of 1.0 and avoids dividing zero by zero.
    // Otherwise 1,000 units at speed 200 need 5.0, so a flight of 2.0 gives 0.4 and he ends 400
    // units along.
    if (dist > 0.0f) share = speed > 0.0f ? ball.flight_time / (dist / speed) : 0.0f;
    share = std::min(share, std::min(cap, 1.0f));
    // Written as a negated test so that a share that is not a number becomes 0 along with negative
    // ones.
    if (!(share > 0.0f)) share = 0.0f;
    live.start = from;
    live.end = from + (ball.end - from) * share;
    live.move_time = duration;
    chaser.Set_Flag(KTME_Stat::DONE, true);
    return share;
}

void KTME_Goal_Area_Clamp(const KTME_Pitch& pitch, ZVec3f& position) {
    // Strict, so a point exactly on the area's side edge is not moved. Inside it, even a point
    // behind the goal line is brought out: z = -50 becomes 1,000.
    if (!(std::fabs(position.x - pitch.Centre_X) < pitch.Goal_Area_Half_Width)) return;
    if (position.z < pitch.Goal_Area_Depth) position.z = pitch.Goal_Area_Depth;
    if (position.z > pitch.Length - pitch.Goal_Area_Depth) position.z = pitch.Length - pitch.Goal_Area_Depth;
}

void KTME_Pitch_Clamp(const KTME_Pitch& pitch, ZVec3f& position) {
    position.x = std::clamp(position.x, 0.0f, pitch.Width);
    position.z = std::clamp(position.z, 0.0f, pitch.Length);
}

ZVec3f KTME_Run_Up_Offset(const KTME_Pitch& pitch, const cKTME_Player& player, const ZVec3f& at, const ZVec3f& goal) {
    // Points from the goal to the ball, so the step back leads away from goal. It is scaled to 500
    // units and then turned; the answer is an offset for the caller to add to the ball's position,
    // not a position itself.
    ZVec3f back{at.x - goal.x, 0.0f, at.z - goal.z};
    const float length = std::hypot(back.x, back.z);
    // Standing on the goal's centre he has no line to step back along, and stays on the ball.
    back = length > 0.0f ? back * (pitch.Goal_Area_Depth * 0.5f / length) : ZVec3f{};
    const float turn = std::numbers::pi_v<float> / 4.0f;
    return KTME_Matrix3::Rotation_Y(player.Is_Left_Sided() ? -turn : turn) * back;
}

void KTME_Keeper_Dive(const KTME_Pitch& pitch, cKTME_Player& keeper, const ZVec3f& aim) {
    KTME_PlayerState& live = keeper.cache.Live();
    const ZVec3f old = live.end;
    switch (Random_Next() % 3) {
        case 1:
            live.end.x = aim.x;
            live.end.y = aim.y;
            break;
        case 2:
            // Mirrored about the centre: an aim at x = 5,900 sends him to 5,100. No case changes
            // z, so he keeps his depth.
            live.end.x = 2.0f * pitch.Centre_X - aim.x;
            live.end.y = 0.0f;
            break;
        default: break;
    }
    // Set in every case, so a keeper who stays has the same start and end instead of replaying his
    // previous move.
    live.start = old;
}
