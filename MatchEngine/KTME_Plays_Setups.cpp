/** @file KTME_Plays_Setups.cpp The set-ups of the corners, free kicks and penalties: the taker goes to the ball, both sides take up their lines or zones and the defenders keep their distance. */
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
    int32_t taker = -1;       // the restarting side's taker, for its players
};

// Where a player stood as the step began: one who has run this step already has his new target as his end.
ZVec3f Where_Step_Began(const cKTME_Player& p, const cKTME_Player* caller) {
    const bool ran = &p != caller && p.Has_Flag(KTME_Stat::DONE);
    return ran ? p.cache.Live().start : p.cache.Live().end;
}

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
        const float d = KTME_Flat_Distance(Where_Step_Began(p, caller), spot);
        if (best < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

// The taker's role, where the ball waits and which side restarts, by the set-up's code: a corner or a wide free
// kick from the ball's move end, by the side of the pitch it is on; the corner for the side that did not play
// the ball out, the wide free kick for the fouled player's; the other kicks for the control's initiative side.
int32_t Setup_Role(int32_t code, const ZVec3f& spot, const KTME_Pitch& pitch) {
    const bool left = spot.x < pitch.Centre_X;
    switch (code) {
        case KTME_PLAY_CORNER_SETUP: return left ? KTME_ROLE_CORNER_1 : KTME_ROLE_CORNER_2;
        case KTME_PLAY_WIDE_FREE_KICK_SETUP: return left ? KTME_ROLE_ATTACKING_FREE_KICK_1 : KTME_ROLE_ATTACKING_FREE_KICK_3;
        case KTME_PLAY_DIRECT_FREE_KICK_SETUP: return KTME_ROLE_ATTACKING_FREE_KICK_2;
        case KTME_PLAY_PENALTY_SETUP: return KTME_ROLE_PENALTY;
        default: return KTME_ROLE_DEFENDING_FREE_KICK;
    }
}

bool Is_Restarting(int32_t code, const cKTME_Player& player, const cKTME_Control& control, const KTME_BallState& ball) {
    const int32_t side = player.side->Is_Team_A() ? 0 : 1;
    // A ball of neither side gives nobody the corner.
    if (code == KTME_PLAY_CORNER_SETUP) return (ball.side == 0 || ball.side == 1) && ball.side != side;
    if (code == KTME_PLAY_WIDE_FREE_KICK_SETUP) return ball.tackled != nullptr && ball.tackled->side == player.side;
    return side == control.initiative_side;
}

// -1 for the checks every play makes; 0 with the call filled; 1 when he is the taker, sent to the spot.
int32_t Begin_Setup(cKTME_Player* player, int32_t code, Setup_Call& call) {
    call.control = KTME_Play_Control(player);
    if (call.control == nullptr) return -1;
    call.ball = call.control->Parts().Get_Ball();
    if (call.ball == nullptr) return -1;
    const KTME_Pitch& pitch = call.control->pitch;
    KTME_BallState& ball = call.ball->Live();
    call.start = player->cache.Live().end;
    const bool from_end = code == KTME_PLAY_CORNER_SETUP || code == KTME_PLAY_WIDE_FREE_KICK_SETUP;
    call.spot = from_end ? ball.end : ball.aim;
    call.restarting = Is_Restarting(code, *player, *call.control, ball);
    KTME_GridCell cell;
    player->Get_Formation_Cell(&cell, false);
    call.target = call.start;
    Cell_Centre(pitch, cell, &call.target.x, &call.target.z);
    if (call.restarting) call.taker = Taker_Slot(*player->side, Setup_Role(code, call.spot, pitch), call.spot, player);
    if (call.restarting && player->slot == call.taker) {
        // The corner is still the other side's ball until he kicks it.
        const int32_t side = ball.side;
        call.ball->Set_Last_Touch(player);
        if (code == KTME_PLAY_CORNER_SETUP) ball.side = side;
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

// A set-up run for one player: the common checks and the taker, then `place` for everybody else, which answers
// the play's result.
template <typename Place>
int32_t Run_Setup(cKTME_Player* player, int32_t code, Place place) {
    Setup_Call call;
    const int32_t r = Begin_Setup(player, code, call);
    if (r < 0) return r;
    if (r == 1) return Finish_Setup(player, call);
    return place(call, call.control->pitch);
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
    return Run_Setup(player, KTME_PLAY_FREE_KICK_SETUP, [player](Setup_Call& call, const KTME_Pitch& pitch) {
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
    });
}

int32_t Play_Own_Half_Free_Kick_Setup(cKTME_Player* player) {
    return Run_Setup(player, KTME_PLAY_OWN_HALF_FREE_KICK_SETUP, [player](Setup_Call& call, const KTME_Pitch& pitch) {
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
    });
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
    return Run_Setup(player, KTME_PLAY_DIRECT_FREE_KICK_SETUP, [player](Setup_Call& call, const KTME_Pitch& pitch) {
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
    });
}

int32_t Play_Penalty_Setup(cKTME_Player* player) {
    return Run_Setup(player, KTME_PLAY_PENALTY_SETUP, [player](Setup_Call& call, const KTME_Pitch& pitch) {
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
    });
}

namespace {

constexpr float KEEPER_OFF_LINE = 250.0f;

// The goal line the corner or wide free kick is taken at, and the side of the pitch.
struct Set_Piece_End {
    bool left;
    bool near;    // at z = 0
    float line;   // the goal line's z
    float inward; // +1 or -1: from the line into the pitch
};

Set_Piece_End End_Of(const KTME_Pitch& pitch, const ZVec3f& spot) {
    const bool near = spot.z < pitch.Centre_Z;
    return {spot.x < pitch.Centre_X, near, near ? 0.0f : pitch.Length, near ? 1.0f : -1.0f};
}

int32_t Word_Field(uint32_t word, int32_t shift, int32_t width) {
    return static_cast<int32_t>((word >> shift) & ((1u << width) - 1u));
}

// The zone counts of the match word, as (lowest bit, width): the attacking side's (spot, near post, far post,
// goalkeeper, edge of the box) and the defending side's (spot, near post, far post, spot with a step off it, edge
// of the box).
constexpr int32_t ATTACKING_ZONES[5][2] = {{18, 2}, {14, 2}, {16, 2}, {12, 2}, {20, 2}};
constexpr int32_t DEFENDING_ZONES[5][2] = {{2, 5}, {0, 1}, {1, 1}, {7, 3}, {10, 2}};

void Zone_Counts(uint32_t word, const int32_t (&fields)[5][2], int32_t zones[5]) {
    for (int32_t k = 0; k < 5; ++k) zones[k] = Word_Field(word, fields[k][0], fields[k][1]);
}

// Which of the five zones index i falls in, taking them in turn; 5 past the last.
int32_t Zone_Of(int32_t i, const int32_t zones[5]) {
    if (i < 0) return 5;
    for (int32_t k = 0; k < 5; ++k) {
        if (i < zones[k]) return k;
        i -= zones[k];
    }
    return 5;
}

// His place in the side's attacking order among the outfield players other than the taker, so that the zones
// fill from the first of them; -1 when he is not in it.
int32_t Order_Position(cKTME_Player& player, int32_t taker) {
    const uint8_t* order = player.side->Get_Player_Order(cKTME_Team::ORDER_ATTACKING);
    int32_t i = 0;
    for (int32_t k = 0; k < cKTME_Team::ON_PITCH; ++k) {
        const int32_t slot = order[k];
        // The order is built once a match: a player who has left since keeps his entry but takes no zone.
        if (slot == 0 || slot > cKTME_Player::LAST_PITCH_SLOT || slot == taker ||
            !player.side->players[slot].Is_Active())
            continue;
        if (slot == player.slot) return i;
        ++i;
    }
    return -1;
}

ZVec3f Keeper_Before_Goal(const KTME_Pitch& pitch, const cKTME_Player& keeper) {
    ZVec3f at = Own_Goal_Centre(pitch, keeper.Is_Attacking_Up());
    at.z += keeper.Is_Attacking_Up() ? KEEPER_OFF_LINE : -KEEPER_OFF_LINE;
    return at;
}

// A corner's named points at its end of the pitch.
struct Corner_Points {
    ZVec3f spot, near_post, far_post, edge;
};

Corner_Points Points_Of(const KTME_Pitch& pitch, const Set_Piece_End& end) {
    const float near_x = end.left ? pitch.Centre_X - pitch.Goal_Half_Width : pitch.Centre_X + pitch.Goal_Half_Width;
    const float far_x = 2.0f * pitch.Centre_X - near_x;
    return {{pitch.Centre_X, 0.0f, end.line + end.inward * 2.0f * pitch.Goal_Area_Depth},
            {near_x, 0.0f, end.line},
            {far_x, 0.0f, end.line},
            {pitch.Centre_X, 0.0f, end.line + end.inward * 3.0f * pitch.Goal_Area_Depth}};
}

ZVec3f Halfway(const KTME_Pitch& pitch) { return {pitch.Centre_X, 0.0f, pitch.Centre_Z}; }

// z held inside the half the player defends.
void Keep_In_Own_Half(const KTME_Pitch& pitch, const cKTME_Player& player, ZVec3f& at) {
    Clamp_To_Pitch(pitch, at, 1, player.Is_Attacking_Up() ? 1 : 0);
}

// A random point along the front of the box at the set piece's end; a step further out in one case of three.
ZVec3f Box_Front_Point(const KTME_Pitch& pitch, const Set_Piece_End& end) {
    const float from = pitch.Centre_X - (end.left ? pitch.Goal_Area_Half_Width : pitch.Box_Half_Width);
    const float x = from + static_cast<float>(KTME_Draw_Mod(KTME_Whole(pitch.Box_Depth + pitch.Box_Half_Width)));
    float z = end.line + end.inward * pitch.Box_Depth;
    if (KTME_Draw_Mod(3) == 0) z += end.inward * pitch.Goal_Area_Half_Width;
    return {x, 0.0f, z};
}

}  // namespace

int32_t Play_Corner_Setup(cKTME_Player* player) {
    return Run_Setup(player, KTME_PLAY_CORNER_SETUP, [player](Setup_Call& call, const KTME_Pitch& pitch) {
        const Set_Piece_End end = End_Of(pitch, call.spot);
        const Corner_Points points = Points_Of(pitch, end);
        cKTME_Team& side = *player->side;
        ZVec3f& target = call.target;
        int32_t zones[5];
        if (player->Is_Goalkeeper_Slot()) {
            target = call.restarting ? call.start : Keeper_Before_Goal(pitch, *player);
        } else if (call.restarting) {
            Zone_Counts(side.match_word, ATTACKING_ZONES, zones);
            const cKTME_Team* other = side.Get_Opponent();
            switch (Zone_Of(Order_Position(*player, call.taker), zones)) {
                case 0: target = points.spot; break;
                case 1: target = points.near_post; break;
                case 2: target = points.far_post; break;
                // In front of their goalkeeper where he stands as the step begins.
                case 3: target = other != nullptr ? Where_Step_Began(other->players[0], player) : points.spot; break;
                case 4: target = points.edge; break;
                default:
                    target = Halfway(pitch);
                    Scatter_Point(pitch, target, 2.0f, 0.0f);
                    break;
            }
            Scatter_Point(pitch, target, 2.0f, 0.0f);
        } else {
            Zone_Counts(side.match_word, DEFENDING_ZONES, zones);
            const int32_t zone = Zone_Of(player->slot - 1, zones);
            switch (zone) {
                case 0: target = points.spot; break;
                case 1: target = points.near_post; break;
                case 2: target = points.far_post; break;
                case 3:
                    target = points.spot;
                    Scatter_Point(pitch, target, 0.3f, 0.0f);
                    break;
                case 4: target = points.edge; break;
                default: target = Halfway(pitch); break;
            }
            Scatter_Point(pitch, target, 2.0f, 0.0f);
            if (zone == 5) Keep_In_Own_Half(pitch, *player, target);
        }
        KTME_Pitch_Clamp(pitch, target);
        return Finish_Setup(player, call);
    });
}

int32_t Play_Wide_Free_Kick_Setup(cKTME_Player* player) {
    return Run_Setup(player, KTME_PLAY_WIDE_FREE_KICK_SETUP, [player](Setup_Call& call, const KTME_Pitch& pitch) {
        const Set_Piece_End end = End_Of(pitch, call.spot);
        cKTME_Team& side = *player->side;
        ZVec3f& target = call.target;
        if (player->Is_Goalkeeper_Slot() && call.restarting) {
            target = call.start;
            return Finish_Setup(player, call);
        }
        int32_t zones[5];
        cKTME_Player* marker = nullptr;
        if (player->Is_Goalkeeper_Slot()) {
            target = Keeper_Before_Goal(pitch, *player);
        } else if (call.restarting) {
            Zone_Counts(side.match_word, ATTACKING_ZONES, zones);
            const int32_t i = Order_Position(*player, call.taker);
            if (Zone_Of(i, zones) < 5) {
                target = Box_Front_Point(pitch, end);
                cKTME_Team* other = side.Get_Opponent();
                if (other != nullptr && i + 1 <= cKTME_Player::LAST_PITCH_SLOT && other->players[i + 1].Is_Active())
                    marker = &other->players[i + 1];
            } else {
                target = Halfway(pitch);
            }
            Scatter_Point(pitch, target, 0.5f, 0.0f);
        } else {
            Zone_Counts(side.match_word, DEFENDING_ZONES, zones);
            if (Zone_Of(player->slot - 1, zones) < 5) {
                target = Box_Front_Point(pitch, end);
            } else {
                target = Halfway(pitch);
                Scatter_Point(pitch, target, 2.0f, 0.0f);
                Keep_In_Own_Half(pitch, *player, target);
            }
            Scatter_Point(pitch, target, 0.5f, 0.0f);
        }
        // Level with the box or deeper, everybody squeezes towards the goal line as the ball does.
        const float B = pitch.Box_Depth;
        const float c = call.spot.z;
        if (c < B)
            target.z = pitch.Goal_Area_Depth + pitch.Goal_Area_Half_Width * c / B;
        else if (pitch.Length - c < B)
            target.z = pitch.Length - pitch.Goal_Area_Depth - pitch.Goal_Area_Half_Width * (pitch.Length - c) / B;
        KTME_Pitch_Clamp(pitch, target);
        const int32_t r = Finish_Setup(player, call);
        if (marker != nullptr) {
            Set_Player_Move(marker, marker->cache.Live().start, target);
            marker->Set_Flag(KTME_Stat::DONE, true);
        }
        return r;
    });
}
