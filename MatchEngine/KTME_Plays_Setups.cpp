/** @file KTME_Plays_Setups.cpp The set-ups of the free kicks: the taker goes to the ball, both sides take up their lines and the defenders keep their distance. */
#include <algorithm>

#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

// What every free-kick set-up knows of the player it places.
struct Setup_Call {
    cKTME_Control* control = nullptr;
    cKTME_Ball* ball = nullptr;
    bool restarting = false;  // his side takes the kick
    ZVec3f spot;              // the restart spot
    ZVec3f start;
    ZVec3f target;            // his formation position until the set-up moves it
};

// -1 for the checks every play makes; 0 with the call filled; 1 when he is the taker, sent to the spot.
int32_t Begin_Setup(cKTME_Player* player, int32_t role, Setup_Call& call) {
    call.control = KTME_Play_Control(player);
    if (call.control == nullptr) return -1;
    call.ball = call.control->Parts().Get_Ball();
    if (call.ball == nullptr) return -1;
    const KTME_Pitch& pitch = call.control->pitch;
    call.start = player->cache.Live().end;
    call.spot = call.ball->Live().aim;
    call.restarting = (player->side->Is_Team_A() ? 0 : 1) == call.control->initiative_side;
    KTME_GridCell cell;
    player->Get_Formation_Cell(&cell, false);
    call.target = call.start;
    Cell_Centre(pitch, cell, &call.target.x, &call.target.z);
    // A side with nobody in the role sends nobody: the ball is then raced for.
    if (call.restarting && player->slot == player->side->roles[role]) {
        call.ball->Set_Last_Touch(player);
        call.target = call.spot;
        return 1;
    }
    return 0;
}

// Defenders of the kick keep the goal-area half-width from the ball.
void Keep_Distance(const KTME_Pitch& pitch, const ZVec3f& spot, ZVec3f& target) {
    const float d = KTME_Flat_Distance(target, spot);
    if (!(d < pitch.Goal_Area_Half_Width)) return;
    // Standing on the spot itself he steps straight back along the pitch.
    const ZVec3f away = d > 0.0f ? (target - spot) / d : ZVec3f{0.0f, 0.0f, 1.0f};
    target = {spot.x + away.x * pitch.Goal_Area_Half_Width, target.y, spot.z + away.z * pitch.Goal_Area_Half_Width};
}

// The free-kick set-ups' move: straight to the target in the time his run needs (at least a unit, as every
// move), the step lasting as long.
int32_t Finish_Setup(cKTME_Player* player, const Setup_Call& call) {
    Set_Player_Move(player, call.start, call.target);
    return 0;
}

// A midfielder steps a goal-area depth further towards the goal his side attacks in one case of three.
float Midfield_Step(const KTME_Pitch& pitch) { return KTME_Draw_Mod(3) == 0 ? pitch.Goal_Area_Depth : 0.0f; }

}  // namespace

int32_t Play_Free_Kick_Setup(cKTME_Player* player) {
    Setup_Call call;
    const int32_t r = Begin_Setup(player, KTME_ROLE_DEFENDING_FREE_KICK, call);
    if (r < 0) return r;
    if (r == 1) return Finish_Setup(player, call);
    const KTME_Pitch& pitch = call.control->pitch;
    const float h = pitch.Centre_Z;
    const float L = pitch.Length;
    const float B = pitch.Box_Depth;
    const float W = pitch.Goal_Area_Half_Width;
    const float c = call.spot.z;
    // Each side's lines by the direction it attacks.
    const bool up = player->Is_Attacking_Up();
    float& z = call.target.z;
    if (player->Is_Goalkeeper_Slot()) {
        // In goal, from his formation position.
    } else if (call.restarting) {
        if (player->Is_Defender())
            z = h;
        else if (player->Is_Midfielder())
            z = up ? h + B + B * (c - h) / h + Midfield_Step(pitch) : h - B - B * (h - c) / h - Midfield_Step(pitch);
        else if (player->Is_Forward())
            z = up ? L - B : B;
    } else {
        if (player->Is_Defender())
            z = up ? h - W - B * (L - c) / h : h + W + B * c / h;
        else if (player->Is_Midfielder())
            z = up ? h - B - B * (h - c) / h - Midfield_Step(pitch) : h + B + B * (c - h) / h + Midfield_Step(pitch);
        else if (player->Is_Forward())
            z = h;
    }
    Scatter_Point(pitch, call.target, 0.5f, 0.0f);
    if (!call.restarting && !player->Is_Goalkeeper_Slot()) Keep_Distance(pitch, call.spot, call.target);
    return Finish_Setup(player, call);
}

int32_t Play_Own_Half_Free_Kick_Setup(cKTME_Player* player) {
    Setup_Call call;
    const int32_t r = Begin_Setup(player, KTME_ROLE_DEFENDING_FREE_KICK, call);
    if (r < 0) return r;
    if (r == 1) return Finish_Setup(player, call);
    const KTME_Pitch& pitch = call.control->pitch;
    const float h = pitch.Centre_Z;
    const float L = pitch.Length;
    const float B = pitch.Box_Depth;
    const float W = pitch.Goal_Area_Half_Width;
    const float G = pitch.Goal_Area_Depth;
    const bool up = player->Is_Attacking_Up();
    // Laid out for a side attacking up; the other way the spot's distance is taken from the far line and the
    // lines mirrored about halfway.
    const float c = up ? call.spot.z : L - call.spot.z;
    float offset = 0.0f;  // from halfway, towards the goal his side attacks
    bool placed = true;
    if (call.restarting) {
        if (player->Is_Defender())
            offset = -W * c / h + 2.0f * pitch.Small_Margin;
        else if (player->Is_Midfielder())
            offset = B * c / h;
        else if (player->Is_Forward())
            offset = W + B * c / h;
        else
            placed = false;
    } else {
        if (player->Is_Defender())
            offset = -W - B * (L - c) / h;
        else if (player->Is_Midfielder())
            offset = -B * (L - c) / h;
        else if (player->Is_Forward())
            offset = W * (L - c) / h - G;
        else
            placed = false;
    }
    if (placed) call.target.z = up ? h + offset : h - offset;
    // Everybody drawn towards the ball's side of the pitch.
    const float X = pitch.Width;
    const float bx = call.spot.x;
    float& x = call.target.x;
    x = x > bx ? x - pitch.Box_Half_Width * (x - bx) / X : x + pitch.Box_Half_Width * (bx - x) / X;
    x = bx < pitch.Centre_X ? x - W * bx / pitch.Centre_X : x + W * (X - bx) / pitch.Centre_X;
    Scatter_Point(pitch, call.target, 0.5f, 0.0f);
    if (player->Is_Goalkeeper_Slot()) {
        // He is left to his own movement; the step still waits for his walk to the place worked out for him.
        const float speed = player->Get_Speed();
        if (speed > 0.0f) KTME_Raise_Duration(*call.control, KTME_Flat_Distance(call.start, call.target) / speed);
        return 1;
    }
    if (!call.restarting) Keep_Distance(pitch, call.spot, call.target);
    return Finish_Setup(player, call);
}
