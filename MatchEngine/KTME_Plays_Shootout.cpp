/** @file KTME_Plays_Shootout.cpp The plays outside open play: leaving the pitch at the whistles, the gatherings at the intervals and the penalty shoot-out. */
#include <algorithm>

#include "BPC_Random.h"
#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

constexpr int32_t GATHER_SEED_A = 543543;
constexpr int32_t GATHER_SEED_B = 74845;
constexpr float GATHER_EXTRA = 50.0f;
constexpr float CELEBRATION_EXTRA = 150.0f;
constexpr float GOAL_LINE_AIM = -100.0f;
constexpr float MISS_FACTOR = 1.2f;

int32_t Side_Number(const cKTME_Player& player) { return player.side->Is_Team_A() ? 1 : 2; }

// Straight from his step's start to the target at his run speed; answers the time. Without pace he stays.
float Direct_Move(cKTME_Player& player, const ZVec3f& target) {
    KTME_PlayerState& live = player.cache.Live();
    const float speed = player.Get_Speed();
    if (!(speed > 0.0f)) {
        live.end = live.start;
        live.move_time = 1.0f;
        return 0.0f;
    }
    const float t = KTME_Flat_Distance(live.start, target) / speed;
    live.end = target;
    live.move_time = t;
    return t;
}

// A move the step waits for with some time to spare.
float Move_With_Spare(cKTME_Control& control, cKTME_Player& player, const ZVec3f& target, float spare) {
    const float t = Direct_Move(player, target);
    float& duration = control.cache.Live().duration;
    if (t > duration) duration = t + spare;
    return t;
}

// A walk to a gathering point; the period waits for the last to arrive.
int32_t Gather_At(cKTME_Control& control, cKTME_Player& player, const ZVec3f& target) {
    KTME_PlayState& step = control.cache.Live();
    const float duration = step.duration;
    if (Move_With_Spare(control, player, target, GATHER_EXTRA) > duration) step.period_end = control.match_time + step.duration;
    return 0;
}

// Nobody moves: his step ends where it starts.
int32_t Stay(cKTME_Player& player) {
    KTME_PlayerState& live = player.cache.Live();
    live.end = live.start;
    live.move_time = 0.0f;
    return 0;
}

// Where a side gathers, the same in every match of its club: a private stream seeded from the club, whose first
// draw is the same for every player of the side and leaves the game's stream alone.
int32_t Gathering_Offset(const cKTME_Team& side, const KTME_Pitch& pitch) {
    int32_t seed = static_cast<int32_t>(side.Get_Club_Id().GetItemIndex()) + (side.Is_Team_A() ? GATHER_SEED_A : GATHER_SEED_B);
    const int32_t depth = KTME_Whole(pitch.Box_Depth);
    return depth > 0 ? Random_Next_Seed(&seed) % depth : 0;
}

// The side's point on halfway for the shoot-out, before each player's own offset.
ZVec3f Shootout_Gathering_Point(const cKTME_Team& side, const KTME_Pitch& pitch) {
    const float e = static_cast<float>(Gathering_Offset(side, pitch));
    return {side.Is_Team_A() ? pitch.Centre_X - e : pitch.Centre_X + e, 0.0f, pitch.Centre_Z};
}

ZVec3f Shootout_Spot(const KTME_Pitch& pitch) { return {pitch.Centre_X, 0.0f, 2.0f * pitch.Goal_Area_Depth}; }

// The side to kick: team A whenever both have taken as many.
cKTME_Team* Kicking_Side(cKTME_Control& control) {
    cKTME_Team* a = control.Get_Team(0);
    cKTME_Team* b = control.Get_Team(1);
    if (a == nullptr || b == nullptr) return nullptr;
    return a->shootout_kicks == b->shootout_kicks ? a : b;
}

// The side's next kicker by its kick order. An entry that names nobody available (the order's spare entry past
// its last kicker, or a player gone since) passes to the next entry that does, so every kick has a kicker of the
// side. Null only for a side with nobody left.
cKTME_Player* Next_Kicker(cKTME_Team& side) {
    const uint8_t* order = side.Get_Player_Order(cKTME_Team::ORDER_KICKS);
    const int32_t n = side.Count_Player_Order();
    const int32_t first = side.shootout_kicks % (n + 1);
    for (int32_t k = 0; k < cKTME_Team::ON_PITCH; ++k) {
        const uint8_t slot = order[(first + k) % cKTME_Team::ON_PITCH];
        if (slot <= cKTME_Player::LAST_PITCH_SLOT && side.players[slot].Is_Active()) return &side.players[slot];
    }
    return nullptr;
}

// The shoot-out's steps after the choice of kicker act for the kicker alone: 1 for him, else -1 or 0.
struct Kicker_Call {
    cKTME_Control* control = nullptr;
    cKTME_Ball* ball = nullptr;
};
int32_t For_Kicker(cKTME_Player* player, Kicker_Call& call) {
    call.control = KTME_Play_Control(player);
    if (call.control == nullptr) return -1;
    call.ball = call.control->Parts().Get_Ball();
    if (call.ball == nullptr || call.ball->Live().shooter != player) return 0;
    return 1;
}

}  // namespace

int32_t Play_Leave_Pitch(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    const KTME_PlayerState& live = player->cache.Live();
    const ZVec3f end = live.end;
    Set_Player_Move(player, end, ZVec3f{0.0f, end.y, control->pitch.Centre_Z});
    KTME_PlayState& step = control->cache.Live();
    step.period_end = control->match_time + step.duration;
    return 0;
}

int32_t Play_Interval_Gather(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    const KTME_Pitch& pitch = control->pitch;
    const float e = static_cast<float>(Gathering_Offset(*player->side, pitch));
    const bool team_a = player->side->Is_Team_A();
    ZVec3f target = team_a ? ZVec3f{pitch.Centre_X - e, 0.0f, pitch.Centre_Z + e}
                           : ZVec3f{pitch.Centre_X + e, 0.0f, pitch.Centre_Z - e};
    Scatter_Point(pitch, target, 1.0f, 0.0f);
    return Gather_At(*control, *player, target);
}

int32_t Play_Shootout_Gather(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    if (cKTME_Ball* ball = control->Parts().Get_Ball()) {
        KTME_BallState& state = ball->Live();
        state.start = state.end;
        state.flight_time = 1.0f;
        KTME_Reset_Ball_For_Kick(*ball);
        state.holder = nullptr;
        state.shooter = nullptr;
    }
    const KTME_Pitch& pitch = control->pitch;
    ZVec3f target = Shootout_Gathering_Point(*player->side, pitch);
    Scatter_Point(pitch, target, 0.5f, 0.0f);
    return Gather_At(*control, *player, target);
}

int32_t Play_Shootout_Next_Kicker(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    cKTME_Ball* ball = control->Parts().Get_Ball();
    cKTME_Team* kicking = Kicking_Side(*control);
    if (ball == nullptr || kicking == nullptr) return 0;
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f spot = Shootout_Spot(pitch);
    KTME_BallState& state = ball->Live();
    state.aim = spot;
    // Every player's turn names the same kicker; the last kick's shooter never stays on for want of one.
    cKTME_Player* kicker = Next_Kicker(*kicking);
    if (kicker != nullptr) {
        ball->Set_Shooter(kicker);
        state.end = state.aim;
        state.flight_time = 1.0f;
    } else {
        state.shooter = nullptr;
    }
    const KTME_PlayerState& live = player->cache.Live();
    ZVec3f target = live.end;
    if (player == kicker) {
        target = spot;
    } else if (player->Is_Goalkeeper_Slot()) {
        // The kicking side's goalkeeper waits beside the goal; the other one goes on his line.
        target = player->side == kicking ? ZVec3f{pitch.Centre_X + pitch.Box_Depth, 0.0f, pitch.Goal_Area_Depth}
                                         : ZVec3f{pitch.Centre_X, 0.0f, 0.0f};
    } else if (live.end.z < pitch.Centre_Z / 2.0f) {
        target = Shootout_Gathering_Point(*player->side, pitch);
        Scatter_Point(pitch, target, 0.5f, 0.0f);
    }
    Move_With_Spare(*control, *player, target, GATHER_EXTRA);
    return 0;
}

int32_t Play_Shootout_Run_Up(cKTME_Player* player) {
    Kicker_Call call;
    if (const int32_t r = For_Kicker(player, call); r != 1) return r;
    player->side->Count_Shootout_Kick();
    KTME_BallState& state = call.ball->Live();
    KTME_Ball_To_Aim(state);
    state.flight_time = 1.0f;
    const KTME_Pitch& pitch = call.control->pitch;
    const KTME_PlayerState& live = player->cache.Live();
    const ZVec3f goal{pitch.Centre_X, 0.0f, 0.0f};
    Set_Player_Move(player, live.start, state.aim + KTME_Run_Up_Offset(pitch, *player, live.end, goal));
    return 0;
}

int32_t Play_Shootout_Approach(cKTME_Player* player) {
    Kicker_Call call;
    if (const int32_t r = For_Kicker(player, call); r != 1) return r;
    KTME_BallState& state = call.ball->Live();
    KTME_Ball_To_Aim(state);
    state.flight_time = 1.0f;
    Set_Player_Move(player, player->cache.Live().start, state.aim);
    return 0;
}

int32_t Play_Shootout_Kick(cKTME_Player* player) {
    Kicker_Call call;
    if (const int32_t r = For_Kicker(player, call); r != 1) return r;
    cKTME_Control& control = *call.control;
    const KTME_Pitch& pitch = control.pitch;
    cKTME_Team& side = *player->side;
    cKTME_Team* other = side.Get_Opponent();
    // A side with nobody left has no goalkeeper either: nothing on target is saved.
    const bool open_goal = other == nullptr || !other->Has_Active_Player();
    cKTME_Player* keeper = open_goal ? nullptr : &other->players[0];
    KTME_BallState& state = call.ball->Live();
    KTME_PlayerState& live = player->cache.Live();

    const float shift = pitch.Goal_Half_Width * 0.125f * static_cast<float>(KTME_Draw_Mod(8));
    ZVec3f aim{Random_Next() % 2 == 0 ? pitch.Centre_X - shift : pitch.Centre_X + shift, 0.0f, GOAL_LINE_AIM};
    const float d = KTME_Flat_Distance(live.end, aim);
    const bool on_target = KTME_Draw_Mod(100) < player->Shot_Rating() * 20 / 100 + 80;

    // Team B's fifth kick, the only one at which both sides have taken five: level, it is a goal; with team A
    // one ahead an on-target kick is saved. The cup favourite's kicks on target are saved.
    bool force_goal = false;
    bool force_save = false;
    if (other != nullptr && side.shootout_kicks == 5 && other->shootout_kicks == 5) {
        const cKTME_Team& a = side.Is_Team_A() ? side : *other;
        const cKTME_Team& b = side.Is_Team_A() ? *other : side;
        force_goal = a.shootout_goals == b.shootout_goals;
        force_save = a.shootout_goals == b.shootout_goals + 1;
    }
    if (KTME_Core_Link().Get_Cup_Favourite(control.fixture) == Side_Number(*player)) force_save = true;
    if (open_goal) {
        force_goal = true;
        force_save = false;
    }

    bool scored = false;
    bool keeper_acted = false;
    ZVec3f target = aim;
    if (on_target || force_goal) {
        const int32_t k = std::clamp(player->Shot_Rating() - (keeper != nullptr ? keeper->Keeper_Rating() : 0) + 100, 0, 200);
        const bool saved = force_save || (!force_goal && KTME_Draw_Mod(100) >= k / 4 + 50);
        if (saved) {
            const float q = d / pitch.Centre_Z * pitch.Goal_Area_Half_Width;
            const ZVec3f spot = Shootout_Spot(pitch);
            const float along = aim.z != spot.z ? (q - spot.z) / (aim.z - spot.z) : 1.0f;
            target = {spot.x + (aim.x - spot.x) * along, 0.0f, q};
            if (keeper != nullptr) {
                KTME_PlayerState& held = keeper->cache.Live();
                held.start = held.end;
                held.end = target;
                keeper_acted = true;
            }
        } else {
            scored = true;
            if (keeper != nullptr) {
                KTME_Keeper_Dive(pitch, *keeper, aim);
                keeper_acted = true;
            }
        }
    } else {
        const float left = pitch.Centre_X - pitch.Goal_Half_Width;
        const float right = pitch.Centre_X + pitch.Goal_Half_Width;
        float x = 0.0f;
        if (Random_Next() % 2 == 0) {
            const bool to_left = Random_Next() % 2 == 0;
            const float out = 10.0f + static_cast<float>(KTME_Draw_Mod(KTME_Whole(left)));
            x = to_left ? left - out : right + out;
        } else {
            x = left + static_cast<float>(KTME_Draw_Mod(KTME_Whole(right - left)));
        }
        target = {x * MISS_FACTOR, 0.0f, GOAL_LINE_AIM * MISS_FACTOR};
        KTME_Reset_Ball_For_Kick(*call.ball);
    }
    side.Score_Shootout_Kick(scored);
    KTME_PlayState& step = control.cache.Live();
    step.shootout_kick_side = static_cast<uint8_t>(Side_Number(*player));
    step.shootout_kick_scored = scored;

    float flight = KTME_Flat_Distance(live.end, target) / (player->Get_Kick_Speed() * 2.5f);
    if (!(flight >= 5.0f)) flight = 5.0f;
    state.flight_time = flight;
    step.duration = flight;
    state.holder = nullptr;
    state.start = state.end;
    state.end = target;
    if (keeper_acted) {
        keeper->cache.Live().move_time = flight;
        keeper->Set_Flag(KTME_Stat::DONE, true);
    }
    control.initiative_side = 0;
    live.start = live.end;
    live.move_time = flight;
    return 0;
}

int32_t Play_Shootout_Walk_Back(cKTME_Player* player) {
    Kicker_Call call;
    if (const int32_t r = For_Kicker(player, call); r != 1) return r < 0 ? r : Stay(*player);
    const KTME_Pitch& pitch = call.control->pitch;
    KTME_PlayerState& live = player->cache.Live();
    ZVec3f target = live.end;
    Scatter_Point(pitch, target, 3.0f, 0.0f);
    if (target.z > pitch.Centre_Z / 2.0f) target.z = pitch.Centre_Z / 3.0f;
    call.control->cache.Live().duration = Direct_Move(*player, target);
    KTME_BallState& state = call.ball->Live();
    state.start = state.end;
    return 0;
}

int32_t Play_Shootout_Celebration(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    if (cKTME_Ball* ball = control->Parts().Get_Ball()) ball->Live().start = ball->Live().end;
    cKTME_Team& side = *player->side;
    const cKTME_Team* other = side.Get_Opponent();
    // The display counts the kicks behind the engine, so the winner is read from the engine's own counts.
    if (other == nullptr || !(other->shootout_goals < side.shootout_goals)) return Stay(*player);
    const KTME_Pitch& pitch = control->pitch;
    ZVec3f target;
    if (player->Is_Goalkeeper_Slot()) {
        target = player->cache.Live().end;
        Scatter_Point(pitch, target, 3.0f, 0.0f);
        KTME_Pitch_Clamp(pitch, target);
    } else {
        target = side.players[0].cache.Live().end;
        Scatter_Point(pitch, target, 1.0f, 0.0f);
    }
    const float t = Direct_Move(*player, target);
    float& duration = control->cache.Live().duration;
    if (t + CELEBRATION_EXTRA > duration) duration = t + CELEBRATION_EXTRA;
    return 0;
}
