/** @file KTME_Plays_Restarts.cpp The set-ups of the kick-off, the goal kick and the throw-in, the kick-off itself and the choice of the thrower. */
#include <algorithm>
#include <cmath>

#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

constexpr float SCATTER_RANGE = 1000.0f;
constexpr int16_t CENTRE_COLUMN = 5;
constexpr int16_t CENTRE_ROW = 8;

int32_t Plays_Restarts_Side_Index(const cKTME_Player& player) { return player.side->Is_Team_A() ? 0 : 1; }

// Towards the player's own goal line by `amount`.
float Back(bool up, float amount) { return up ? -amount : amount; }

// The centre of the formation cell he has in the direction his side now attacks; `fallback` when he has none.
ZVec3f Formation_Position(cKTME_Player& player, const KTME_Pitch& pitch, KTME_GridCell& cell, const ZVec3f& fallback) {
    player.Get_Formation_Cell(&cell, false);
    ZVec3f at = fallback;
    Cell_Centre(pitch, cell, &at.x, &at.z);
    return at;
}

ZVec3f Cell_Position(const KTME_Pitch& pitch, int16_t column, int16_t row, const ZVec3f& fallback) {
    KTME_GridCell cell;
    cell.x = column;
    cell.y = row;
    ZVec3f at = fallback;
    Cell_Centre(pitch, cell, &at.x, &at.z);
    return at;
}

void Clamp_To_Own_Half(const KTME_Pitch& pitch, bool up, ZVec3f& at) {
    at.z = up ? std::clamp(at.z, 0.0f, pitch.Centre_Z) : std::clamp(at.z, pitch.Centre_Z, pitch.Length);
}

// The outfield kick-off position by the zone of his formation cell: the centre of the pitch filled, the rest
// held back a little.
void Kick_Off_Zone(cKTME_Player& player, const KTME_Pitch& pitch, const KTME_GridCell& cell, bool up, ZVec3f& target) {
    switch (player.Get_Position_Code(!up, &cell)) {
        case 6:
        case 15:
            if (cell.x != CENTRE_COLUMN)
                target = Cell_Position(pitch, cell.x < CENTRE_COLUMN ? CENTRE_COLUMN - 1 : CENTRE_COLUMN + 1, CENTRE_ROW, target);
            break;
        case 9:
        case 10:
        case 11: target.z += Back(up, 1000.0f); break;
        case 14: target.z += Back(up, 3000.0f); break;
        case 18: target.z += Back(up, 2000.0f); break;
        case 12:
        case 13:
        case 16:
        case 17: target.z = Cell_Position(pitch, cell.x, CENTRE_ROW, target).z; break;
        default: break;
    }
}

// The side keeping out of the centre circle stands on its edge at the most.
void Out_Of_Circle(const KTME_Pitch& pitch, bool up, ZVec3f& target) {
    const ZVec3f centre{pitch.Centre_X, 0.0f, pitch.Centre_Z};
    const float radius = pitch.Goal_Area_Half_Width;
    const float d = KTME_Flat_Distance(target, centre);
    if (!(d < radius)) return;
    // On the spot itself there is no line to follow: he steps straight back.
    const ZVec3f away = d > 0.0f ? (target - centre) / d : ZVec3f{0.0f, 0.0f, Back(up, 1.0f)};
    target = {centre.x + away.x * radius, 0.0f, centre.z + away.z * radius};
}

// The two who kick off, in the order the side sends them; a lone one takes the ball himself.
int32_t Kick_Off_Pair(cKTME_Team& side, int32_t pair[2]) {
    static constexpr int32_t ORDER[] = {8, 9, 10, 6, 5, 7};
    int32_t n = 0;
    for (int32_t slot : ORDER) {
        if (!side.players[slot].Is_Active()) continue;
        pair[n++] = slot;
        if (n == 2) break;
    }
    return n;
}

bool Is_Kick_Off_Period(int32_t period) { return period == 2 || period == 8 || period == 16 || period == 22; }

}  // namespace

int32_t Play_Kick_Off_Line_Up(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    const KTME_Pitch& pitch = control->pitch;
    KTME_PlayState& step = control->cache.Live();
    KTME_PlayerState& live = player->cache.Live();
    const bool up = player->Is_Attacking_Up();
    // At the start of a half the players walk on from the halfway line; otherwise they go from where they are.
    const ZVec3f start =
        step.period == 2 || step.period == 8 ? ZVec3f{0.0f, live.start.y, pitch.Centre_Z} : live.end;
    KTME_GridCell cell;
    ZVec3f target = Formation_Position(*player, pitch, cell, start);
    const bool keeper = player->Is_Goalkeeper_Slot();
    if (keeper)
        target.z -= Back(up, SCATTER_RANGE);
    else
        Kick_Off_Zone(*player, pitch, cell, up, target);
    Scatter_Point(pitch, target, keeper ? 0.2f : 1.0f, 0.0f);
    target.x = std::clamp(target.x, 0.0f, pitch.Width);
    Clamp_To_Own_Half(pitch, up, target);
    if (Plays_Restarts_Side_Index(*player) == control->initiative_side) {
        Out_Of_Circle(pitch, up, target);
    } else {
        int32_t pair[2] = {-1, -1};
        const int32_t n = Kick_Off_Pair(*player->side, pair);
        const bool taker = n > 0 && player->slot == pair[n - 1];
        if (taker || (n == 2 && player->slot == pair[0])) {
            target = cell.x == CENTRE_COLUMN ? Formation_Position(*player, pitch, cell, start)
                                             : Cell_Position(pitch, CENTRE_COLUMN, CENTRE_ROW, start);
            if (!taker) target.x -= SCATTER_RANGE / 4.0f;
        }
        if (taker) {
            if (cKTME_Ball* ball = control->Parts().Get_Ball()) {
                ball->To_Centre_Spot();
                ball->Set_Last_Touch(player);
                ball->Set_Holder(player);
                target = ball->Live().end;
            }
        }
    }
    Set_Player_Move(player, start, target);
    if (Is_Kick_Off_Period(step.period)) step.period_end = control->match_time + step.duration;
    return 0;
}

int32_t Play_Kick_Off(cKTME_Player* player) {
    KTME_Holder_Call call;
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return r;
    int32_t slot = -1;
    float distance = 0.0f;
    // Nobody to play it to: he keeps the ball on the spot.
    if (player->Nearest_Team_Mates(&slot, &distance, 1) <= 0) return 0;
    cKTME_Player& receiver = player->side->players[slot];
    receiver.Set_Flag(KTME_Stat::DONE, true);
    call.ball->Set_Receiver(&receiver);
    call.ball->To_Centre_Spot();
    const float speed = player->Get_Kick_Speed();
    KTME_BallState& state = call.ball->Live();
    float flight = speed > 0.0f ? distance / speed : 10.0f;
    flight = std::max(flight, 10.0f);
    state.start = state.end;
    state.end = receiver.cache.Live().end;
    state.flight_time = flight;
    call.control->cache.Live().duration = flight;
    return 1;
}

int32_t Play_Goal_Kick_Setup(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    cKTME_Ball* ball = control->Parts().Get_Ball();
    if (ball == nullptr) return 1;
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f start = player->cache.Live().end;
    KTME_GridCell cell;
    ZVec3f target = Formation_Position(*player, pitch, cell, start);
    const ZVec3f spot = ball->Live().end;
    if (!player->Is_Goalkeeper_Slot()) {
        if (player->Is_Midfielder())
            target.z = pitch.Centre_Z;
        else if (player->Is_Defender() || player->Is_Forward())
            target.z += (pitch.Centre_Z - target.z) / 2.0f;
        target.x += spot.x < pitch.Centre_X ? -pitch.Goal_Half_Width : pitch.Goal_Half_Width;
        Scatter_Point(pitch, target, 1.0f, 0.0f);
    } else if (player->Is_Attacking_Up() == (spot.z <= pitch.Centre_Z)) {
        // The goalkeeper of the goal the ball lies at takes the kick.
        target = spot;
        ball->Set_Last_Touch(player);
    }
    Set_Player_Move(player, start, target);
    return 0;
}

int32_t Choose_Throw_In_Taker(cKTME_Player* player, bool left_touchline) {
    if (player == nullptr || player->side == nullptr) return 0;
    cKTME_Team& side = *player->side;
    auto available = [&side](int32_t slot) { return slot >= 1 && slot <= 10 && side.players[slot].Is_Active(); };
    const bool up = side.Is_Attacking_Up();
    if (left_touchline != up) {
        // Slot 1 first, then the other defenders and on up the line-up: the first available of them all.
        for (int32_t slot = 1; slot <= 10; ++slot)
            if (available(slot)) return slot;
        return 0;
    }
    const int32_t d = side.Get_Defender_Count();
    if (available(d)) return d;
    for (int32_t slot = std::min(d - 1, 10); slot >= 1; --slot)
        if (available(slot)) return slot;
    for (int32_t slot = std::max(d + 1, 1); slot <= 10; ++slot)
        if (available(slot)) return slot;
    return 0;
}

int32_t Play_Throw_In_Setup(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    cKTME_Ball* ball = control->Parts().Get_Ball();
    if (ball == nullptr || player->Is_Goalkeeper_Slot()) return 1;
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f start = player->cache.Live().end;
    KTME_BallState& state = ball->Live();
    // Once the thrower is named the ball's side is his, so from then on his touch decides who throws; before
    // that the side that did not put the ball out throws.
    const bool throwing =
        state.last_touch != nullptr ? state.last_touch->side == player->side : state.side != Plays_Restarts_Side_Index(*player);
    const ZVec3f spot = state.end;
    const bool left = spot.x <= 0.0f;
    if (throwing && (left || spot.x >= pitch.Width) && Choose_Throw_In_Taker(player, left) == player->slot) {
        ball->Set_Last_Touch(player);
        Set_Player_Move(player, start, spot);
        return 0;
    }
    const bool up = player->Is_Attacking_Up();
    KTME_GridCell cell;
    ZVec3f target = Formation_Position(*player, pitch, cell, start);
    const float b = spot.z;
    const float c = pitch.Centre_Z;
    if (player->Is_Defender()) {
        target.z += Back(up, throwing ? pitch.Goal_Area_Depth : 2.0f * pitch.Goal_Area_Depth);
        target.x = std::clamp(target.x, 0.0f, pitch.Width);
        Clamp_To_Own_Half(pitch, up, target);
    } else if (player->Is_Midfielder()) {
        // The midfield follows the ball up and down the pitch, never nearer a goal line than the box's depth.
        target.z = b < c ? b / c * (c - pitch.Box_Depth) + pitch.Box_Depth : (c - pitch.Box_Depth) * (b - c) / c + c;
    } else if (player->Is_Forward()) {
        target.z = up ? b + pitch.Goal_Area_Half_Width : b - pitch.Goal_Area_Half_Width;
    }
    Scatter_Point(pitch, target, 1.0f, 0.0f);
    KTME_Pitch_Clamp(pitch, target);
    const float margin = pitch.Goal_Area_Depth / 2.0f;
    if (target.z < margin)
        target.z += static_cast<float>(KTME_Draw_Mod(1000));
    else if (target.z > pitch.Length - margin)
        target.z -= static_cast<float>(KTME_Draw_Mod(1000));
    Set_Player_Move(player, start, target);
    return 0;
}
