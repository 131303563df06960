/** @file KTME_Plays_Setups.cpp The set-ups of the free kicks: the taker goes to the ball, both sides take up their lines and the defenders keep their distance. */
#include <algorithm>

#include "BPC_Random.h"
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

// The restarting side's taker: the role's player when he can play, else the nearest available outfield player
// to the spot (a taker fouled and hurt in the step before, or a role nobody fills). Positions are those at the
// step's start, so every player of the side names the same man.
int32_t Taker_Slot(const cKTME_Team& side, int32_t role, const ZVec3f& spot, const cKTME_Player* caller) {
    const uint8_t named = side.roles[role];
    if (named <= cKTME_Player::LAST_PITCH_SLOT && side.players[named].Is_Active()) return named;
    int32_t best = -1;
    float best_distance = 0.0f;
    for (int32_t i = 1; i <= cKTME_Player::LAST_PITCH_SLOT; ++i) {
        const cKTME_Player& p = side.players[i];
        if (!p.Is_Active()) continue;
        // One who has run this step already has his new target as his end.
        const bool ran = &p != caller && p.Has_Flag(KTME_Stat::DONE);
        const float d = KTME_Flat_Distance(ran ? p.cache.Live().start : p.cache.Live().end, spot);
        if (best < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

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
    if (call.restarting && player->slot == Taker_Slot(*player->side, role, call.spot, player)) {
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

// A goalkeeper left to his own movement (1); the step still waits for his walk to the place worked out for him.
int32_t Keeper_Left_To_Move(cKTME_Player& keeper, const Setup_Call& call) {
    const float speed = keeper.Get_Speed();
    if (speed > 0.0f) KTME_Raise_Duration(*call.control, KTME_Flat_Distance(call.start, call.target) / speed);
    return 1;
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
    if (player->Is_Goalkeeper_Slot()) return Keeper_Left_To_Move(*player, call);
    if (!call.restarting) Keep_Distance(pitch, call.spot, call.target);
    return Finish_Setup(player, call);
}

namespace {

// How many of the defending side stand in the wall, by the kick's distance from the centre of their goal.
int32_t Wall_Size(const KTME_Pitch& pitch, float d) {
    if (d < pitch.Box_Half_Width) return 5;
    if (d < pitch.Box_Half_Width + pitch.Goal_Area_Depth) return 4;
    if (d < pitch.Box_Half_Width + pitch.Goal_Area_Half_Width) return 3;
    return 0;
}

// The wall player's place: on the line from his share of the goal to the ball, the goal-area half-width from it.
ZVec3f Wall_Place(const KTME_Pitch& pitch, const ZVec3f& spot, const ZVec3f& goal, int32_t slot, int32_t size) {
    const float k = static_cast<float>(slot + size - 11) / static_cast<float>(size);
    const float half = pitch.Goal_Half_Width;
    const float x = spot.x < pitch.Centre_X ? goal.x - half + k * half : goal.x + k * half;
    const ZVec3f covered{x, 0.0f, goal.z};
    const float d = KTME_Flat_Distance(covered, spot);
    // A ball on the goal line itself leaves no line to stand on: he stands in front of it.
    const ZVec3f towards = d > 0.0f ? (covered - spot) / d : ZVec3f{};
    return {spot.x + towards.x * pitch.Goal_Area_Half_Width, 0.0f, spot.z + towards.z * pitch.Goal_Area_Half_Width};
}

// A place along the box line, either side of the goal.
float Spread_X(const KTME_Pitch& pitch) {
    const int32_t side = Random_Next() & 1;
    const float along = static_cast<float>(KTME_Draw_Mod(KTME_Whole(pitch.Box_Half_Width)));
    return side == 0 ? pitch.Centre_X - along : pitch.Centre_X + along;
}

}  // namespace

int32_t Play_Direct_Free_Kick_Setup(cKTME_Player* player) {
    Setup_Call call;
    const int32_t r = Begin_Setup(player, KTME_ROLE_ATTACKING_FREE_KICK_2, call);
    if (r < 0) return r;
    if (r == 1) return Finish_Setup(player, call);
    const KTME_Pitch& pitch = call.control->pitch;
    if (player->Is_Goalkeeper_Slot()) return Keeper_Left_To_Move(*player, call);
    const float h = pitch.Centre_Z;
    const float B = pitch.Box_Depth;
    const bool up = player->Is_Attacking_Up();
    float& z = call.target.z;
    if (call.restarting) {
        if (player->Is_Defender())
            z = h;
        else if (player->Is_Midfielder())
            z = up ? h + (h - B) / 2.0f : h - (h - B) / 2.0f;
        else if (player->Is_Forward())
            z = up ? pitch.Length - B : B;
        Scatter_Point(pitch, call.target, 1.0f, 0.0f);
        return Finish_Setup(player, call);
    }
    const ZVec3f goal = Own_Goal_Centre(pitch, up);
    const int32_t wall = Wall_Size(pitch, KTME_Flat_Distance(goal, call.spot));
    if (wall > 0 && player->slot >= 11 - wall) {
        call.target = Wall_Place(pitch, call.spot, goal, player->slot, wall);
        return Finish_Setup(player, call);
    }
    const float line = up ? call.spot.z - pitch.Goal_Area_Half_Width : call.spot.z + pitch.Goal_Area_Half_Width;
    if (player->Is_Defender())
        z = up ? std::min(line, B) : std::max(line, pitch.Length - B);
    else if (player->Is_Midfielder())
        z = up ? h - (h - B) / 2.0f : h + (h - B) / 2.0f;
    else if (player->Is_Forward())
        z = h;
    Scatter_Point(pitch, call.target, 1.0f, 0.0f);
    Keep_Distance(pitch, call.spot, call.target);
    return Finish_Setup(player, call);
}

int32_t Play_Penalty_Setup(cKTME_Player* player) {
    Setup_Call call;
    const int32_t r = Begin_Setup(player, KTME_ROLE_PENALTY, call);
    if (r < 0) return r;
    if (r == 1) return Finish_Setup(player, call);
    const KTME_Pitch& pitch = call.control->pitch;
    const float h = pitch.Centre_Z;
    const bool up = player->Is_Attacking_Up();
    const float attacked_line = up ? pitch.Length - pitch.Box_Depth : pitch.Box_Depth;
    const float own_line = up ? pitch.Box_Depth : pitch.Length - pitch.Box_Depth;
    ZVec3f& target = call.target;
    if (call.restarting) {
        if (player->Is_Goalkeeper_Slot()) return 1;
        const cKTME_Team* other = player->side->Get_Opponent();
        const int32_t f = other != nullptr ? other->Get_Forward_Count() : 0;
        // Enough defenders stay on halfway to cover the other side's forwards, one more a little further up.
        if (player->Is_Defender() && player->slot < f + 1) {
            target.z = h;
        } else if (player->Is_Defender() && player->slot == f + 1) {
            target.z = up ? h * 1.5f : h * 0.5f;
        } else {
            target = {Spread_X(pitch), 0.0f, attacked_line};
        }
    } else if (player->Is_Goalkeeper_Slot()) {
        target = Own_Goal_Centre(pitch, up);
    } else if (!player->Is_Defender()) {
        target = {Spread_X(pitch), 0.0f, own_line};
        if (player->Is_Forward()) target.z = h;
    }
    return Finish_Setup(player, call);
}
