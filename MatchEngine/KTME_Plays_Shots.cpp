/** @file KTME_Plays_Shots.cpp Shots at goal and what follows them: the open-play shot, the direct free kick, the penalty, the goal and the goalkeeper with the ball. */
#include <algorithm>

#include "BPC_Random.h"
#include "KTME_Choice.h"
#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

constexpr float BEHIND_LINE = 100.0f;
// An open-play shot misses the target when a draw mod 100 is at most its range's figure: from beyond the box's
// width, from beyond its depth, and from inside the box (was 70 / 50 / 20). With those 63 % of the shots of two
// equal sides were on target, 14.5 a game; with these 36 %, 9.4 a game.
constexpr int32_t MISS_FROM_AFAR = 85;
constexpr int32_t MISS_FROM_OUTSIDE_THE_BOX = 70;
constexpr int32_t MISS_FROM_INSIDE_THE_BOX = 50;
// An open-play shot on target scores with the success table's entry over this, in hundredths (was 110). At 100
// the sample world's sides scored nearly four goals a game, at 110 two equal sides scored 2.35 while 63 % of the
// shots were on target. With a third of the shots on target 110 would give about 1.3; at 60 equal ratings beat the
// goalkeeper with one shot on target in three, and two equal sides score 2.74 a game.
constexpr float SHOT_SUCCESS_SCALE = 60.0f;

// The goal a side attacks: its posts' x, its line and the point 100 behind it.
struct Goal {
    float left;
    float right;
    float behind;
};

Goal Attacked_Goal(const KTME_Pitch& pitch, bool up) {
    return {pitch.Centre_X - pitch.Goal_Half_Width, pitch.Centre_X + pitch.Goal_Half_Width,
            up ? pitch.Length + BEHIND_LINE : -BEHIND_LINE};
}

// Index into the success table from the shooter's and the goalkeeper's ratings.
int32_t Duel_Index(cKTME_Player& shooter, cKTME_Player& keeper) {
    return std::clamp(shooter.Shot_Rating() - keeper.Keeper_Rating() + 100, 0, KTME_SUCCESS_ENTRIES - 1);
}

// The goal list has room for no more goals: every shot on target is then saved.
bool Goals_Full(const cKTME_Team& side) {
    return std::all_of(std::begin(side.goals), std::end(side.goals),
                       [](uint32_t g) { return cKTME_Team::Entry_Player(g) != 0; });
}

// A point just inside the posts: x up to 7/8 of the way to a post, 100 behind the line.
ZVec3f Aim_At_Goal(const KTME_Pitch& pitch, const Goal& goal) {
    const float k = static_cast<float>(Random_Next() % 8);
    const float shift = pitch.Goal_Half_Width * 0.125f * k;
    return {Random_Next() % 2 == 0 ? pitch.Centre_X - shift : pitch.Centre_X + shift, 0.0f, goal.behind};
}

ZVec3f Over_The_Bar(const Goal& goal) {
    const float x = goal.left + static_cast<float>(KTME_Draw_Mod(KTME_Whole(goal.right - goal.left)));
    return {x * 1.2f, 0.0f, goal.behind * 1.2f};
}

// The ball struck at the aim: nobody holds it, a fresh kick; lofted and bouncing when it goes over.
void Strike(cKTME_Ball& ball, const ZVec3f& aim, float flight, bool over) {
    KTME_BallState& state = ball.Live();
    state.holder = nullptr;
    state.start = state.end;
    state.end = aim;
    state.flight_time = flight;
    KTME_Reset_Ball_For_Kick(ball);
    if (over) KTME_Loft_Ball(ball);
}

// The point where the goalkeeper meets the ball's line from `from` to `aim` at depth z.
float Line_X_At(const ZVec3f& from, const ZVec3f& aim, float z) {
    const float factor = aim.z != from.z ? (z - from.z) / (aim.z - from.z) : 1.0f;
    return from.x + (aim.x - from.x) * factor;
}

int32_t Side_Index(const cKTME_Player& player) { return player.side->Is_Team_A() ? 0 : 1; }

struct Shot_Call : KTME_Holder_Call {
    cKTME_Player* keeper = nullptr;
};

// As for any holder's play, and 1 too when there is nobody to shoot at; the call names the goalkeeper.
int32_t For_Shooter(cKTME_Player* player, Shot_Call& call) {
    if (const int32_t r = KTME_For_Holder(player, call); r != 0) return r;
    cKTME_Team* other = player->side->Get_Opponent();
    if (other == nullptr) return 1;
    call.keeper = &other->players[0];
    return 0;
}

}  // namespace

int32_t Play_Shot(cKTME_Player* player) {
    Shot_Call call;
    if (const int32_t r = For_Shooter(player, call); r != 0) return r;
    cKTME_Control& control = *call.control;
    const KTME_Pitch& pitch = control.pitch;
    KTME_BallState& state = call.ball->Live();
    cKTME_Player& keeper = *call.keeper;
    int32_t& play = control.cache.Live().current_play;
    call.ball->Set_Shooter(player);
    const Goal goal = Attacked_Goal(pitch, player->side->Is_Attacking_Up());
    ZVec3f aim = Aim_At_Goal(pitch, goal);
    const ZVec3f from = player->State().end;
    const float range = KTME_Flat_Distance(from, aim);
    const int32_t miss = range > pitch.Box_Half_Width ? MISS_FROM_AFAR
                         : range > pitch.Box_Depth    ? MISS_FROM_OUTSIDE_THE_BOX
                                                      : MISS_FROM_INSIDE_THE_BOX;
    const bool on_target = Random_Next() % 100 > miss;
    bool saved = false;
    if (on_target) {
        const float chance = static_cast<float>(KTME_Success(Duel_Index(*player, keeper))) / SHOT_SUCCESS_SCALE;
        const float u = Random_Float(&Game_Random_Seed);
        const int32_t favourite = KTME_Core_Link().Get_Cup_Favourite(control.fixture);
        saved = chance < u || Goals_Full(*player->side) || favourite == Side_Index(*player) + 1;
        if (saved) {
            play = KTME_PLAY_SHOT_SAVED;
            const ZVec3f a = state.start;
            float m = 0.0f;
            float depth = 0.0f;
            if (a.z < pitch.Centre_Z) {
                m = std::min(1.0f, a.z / pitch.Centre_Z);
                depth = pitch.Goal_Area_Half_Width * m;
            } else {
                m = std::min(1.0f, (pitch.Length - a.z) / pitch.Centre_Z);
                depth = pitch.Length - pitch.Goal_Area_Half_Width * m;
            }
            const float x = std::clamp(aim.x + (aim.x - a.x) * m, goal.left, goal.right);
            aim = {x, 0.0f, depth};
            KTME_PlayerState& live = keeper.cache.Live();
            live.start = live.end;
            live.end = aim;
        } else {
            KTME_Keeper_Dive(pitch, keeper, aim);
        }
    } else if (Random_Next() % 2 == 0) {
        play = KTME_PLAY_SHOT_WIDE;
        const bool left = Random_Next() % 2 == 0;
        const float out = 10.0f + static_cast<float>(KTME_Draw_Mod(KTME_Whole(goal.left) / 5));
        aim = {left ? goal.left - out : goal.right + out, 0.0f, goal.behind};
    } else {
        play = KTME_PLAY_SHOT_OVER;
        aim = Over_The_Bar(goal);
    }
    float flight = KTME_Flat_Distance(from, aim) / (player->Get_Kick_Speed() * 2.5f);
    if (!(flight >= 5.0f)) flight = 5.0f;
    control.cache.Live().duration = flight;
    Strike(*call.ball, aim, flight, play == KTME_PLAY_SHOT_OVER);
    if (saved) call.ball->Set_Receiver(&keeper);
    if (on_target) {
        keeper.cache.Live().move_time = flight;
        keeper.Set_Flag(KTME_Stat::DONE, true);
    }
    control.initiative_side = Side_Index(*player);
    KTME_PlayerState& live = player->cache.Live();
    Scatter_Point(pitch, live.end, 0.3f, 0.0f);
    live.move_time = flight;
    return 0;
}

int32_t Play_Penalty_Kick(cKTME_Player* player) {
    Shot_Call call;
    // Everybody but the taker stands.
    if (const int32_t r = For_Shooter(player, call); r != 0) return r < 0 ? r : 0;
    cKTME_Control& control = *call.control;
    const KTME_Pitch& pitch = control.pitch;
    KTME_BallState& state = call.ball->Live();
    cKTME_Player& keeper = *call.keeper;
    int32_t& play = control.cache.Live().current_play;
    KTME_Ball_To_Aim(state);
    call.ball->Set_Shooter(player);
    const Goal goal = Attacked_Goal(pitch, player->side->Is_Attacking_Up());
    ZVec3f aim = Aim_At_Goal(pitch, goal);
    const ZVec3f from = player->State().end;
    const bool on_target = Random_Next() % 100 < player->Shot_Rating() * 20 / 100 + 80;
    if (on_target) {
        const int32_t h = Duel_Index(*player, keeper);
        const bool goal_scored = Random_Next() % 100 < h / 4 + 50 && !Goals_Full(*player->side);
        if (goal_scored) {
            KTME_Keeper_Dive(pitch, keeper, aim);
        } else {
            play = KTME_PLAY_SHOT_SAVED;
            const float j = KTME_Flat_Distance(from, aim) / pitch.Centre_Z * pitch.Goal_Area_Half_Width;
            const float depth = keeper.side->Is_Attacking_Up() ? j : pitch.Length - j;
            aim = {Line_X_At(state.start, aim, depth), aim.y, depth};
            KTME_PlayerState& live = keeper.cache.Live();
            live.start = live.end;
            live.end = aim;
        }
        call.ball->Set_Receiver(&keeper);
    } else if (Random_Next() % 2 == 0) {
        play = KTME_PLAY_SHOT_WIDE;
        const bool left = Random_Next() % 2 == 0;
        const float out = 10.0f + static_cast<float>(KTME_Draw_Mod(KTME_Whole(goal.left)));
        aim = {(left ? goal.left - out : goal.right + out) * 1.2f, 0.0f, goal.behind * 1.2f};
    } else {
        play = KTME_PLAY_SHOT_OVER;
        aim = Over_The_Bar(goal);
    }
    float flight = KTME_Flat_Distance(from, aim) / (player->Get_Kick_Speed() * 2.0f);
    if (!(flight >= 5.0f)) flight = 5.0f;
    control.cache.Live().duration = flight;
    cKTME_Player* receiver = state.receiver;
    Strike(*call.ball, aim, flight, play == KTME_PLAY_SHOT_OVER);
    if (receiver == &keeper) {
        keeper.cache.Live().move_time = flight;
        keeper.Set_Flag(KTME_Stat::DONE, true);
    }
    control.initiative_side = Side_Index(*player);
    KTME_PlayerState& live = player->cache.Live();
    Scatter_Point(pitch, live.end, 1.0f, 0.0f);
    live.move_time = flight;
    return 0;
}

int32_t Play_Direct_Free_Kick(cKTME_Player* player) {
    Shot_Call call;
    if (const int32_t r = For_Shooter(player, call); r != 0) return r;
    cKTME_Control& control = *call.control;
    const KTME_Pitch& pitch = control.pitch;
    cKTME_Ball& ball = *call.ball;
    KTME_BallState& state = ball.Live();
    cKTME_Player& keeper = *call.keeper;
    KTME_Ball_To_Aim(state);
    ball.Set_Shooter(player);
    const float speed = player->Get_Kick_Speed() + 75.0f;
    const bool up = player->side->Is_Attacking_Up();
    const Goal goal = Attacked_Goal(pitch, up);
    const ZVec3f spot = state.end;
    const float d = KTME_Flat_Distance(spot, ZVec3f{pitch.Centre_X, 0.0f, up ? pitch.Length : 0.0f});
    if (d < pitch.Box_Depth + pitch.Box_Half_Width) {
        const int32_t bonus = d < pitch.Box_Half_Width                                ? 25
                              : d < pitch.Box_Half_Width + pitch.Goal_Area_Depth      ? 15
                              : d < pitch.Box_Half_Width + 2.0f * pitch.Goal_Area_Depth ? 5
                                                                                        : 0;
        const int32_t a = Random_Next() % 100;
        const float g = static_cast<float>(10 * a);
        const bool odd = a % 2 != 0;
        if (a < player->Shot_Rating() / 4 + bonus) {
            state.end = {odd ? goal.left + g : goal.right - g, 0.0f, goal.behind};
            const float chance = static_cast<float>(KTME_Success(Duel_Index(*player, keeper))) / 200.0f;
            if (chance < Random_Float(&Game_Random_Seed) || Goals_Full(*player->side)) {
                const float m = d / pitch.Centre_Z * pitch.Goal_Area_Half_Width;
                const float depth = keeper.side->Is_Attacking_Up() ? m : pitch.Length - m;
                const ZVec3f catch_at{Line_X_At(state.start, state.end, depth), state.end.y, depth};
                KTME_PlayerState& live = keeper.cache.Live();
                live.start = live.end;
                live.end = catch_at;
                state.end = catch_at;
                ball.Set_Receiver(&keeper);
            }
        } else {
            state.end = {odd ? goal.left - g : goal.right + g, 0.0f, goal.behind};
        }
        float flight = KTME_Flat_Distance(spot, state.end) / speed;
        if (!(flight > 0.0f)) flight = 1.0f;
        state.flight_time = flight;
        control.cache.Live().duration = flight;
        keeper.cache.Live().move_time = flight;
        keeper.Set_Flag(KTME_Stat::DONE, true);
        player->cache.Live().move_time = 0.0f;
        return 1;
    }
    // Too far to shoot: lofted to a near team-mate.
    int32_t slots[8];
    float distances[8];
    const int32_t near = player->Nearest_Team_Mates(slots, distances, 8);
    if (near <= 0) return 1;
    const int32_t pick = Random_Next() % near;
    cKTME_Player& mate = player->side->players[slots[pick]];
    mate.Set_Flag(KTME_Stat::DONE, true);
    const float flight = KTME_Kick_Ball_To(state, spot, mate.State().end, speed, 10.0f);
    ball.Set_Receiver(&mate);
    control.cache.Live().duration = flight;
    KTME_Loft_Ball(ball);
    player->cache.Live().move_time = flight;
    return 1;
}

int32_t Play_Goal(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    constexpr float PAUSE = 50.0f;
    control->cache.Live().duration = PAUSE;
    if (cKTME_Ball* ball = control->Parts().Get_Ball()) {
        KTME_BallState& state = ball->Live();
        state.start = state.end;
        state.flight_time = PAUSE;
        state.holder = state.receiver = state.last_touch = state.tackled = state.tackler = nullptr;
    }
    KTME_PlayerState& live = player->cache.Live();
    live.start = live.end;
    live.move_time = PAUSE;
    return 1;
}

namespace {

int32_t Keeper_With_Ball(cKTME_Player* player, bool saved) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    cKTME_Ball* ball = control->Parts().Get_Ball();
    if (ball == nullptr) return 0;
    const KTME_Pitch& pitch = control->pitch;
    float& duration = control->cache.Live().duration;
    KTME_BallState& state = ball->Live();
    if (state.holder != player) {
        // Everybody else takes up the goal kick positions within the goalkeeper's time.
        const float kept = duration;
        if (const KTME_CurrentPlayFunction setup = control->Get_Play_Function(KTME_PLAY_GOAL_KICK_SETUP)) setup(player);
        duration = kept;
        const float move = player->cache.Live().move_time;
        if (move > duration && move > 0.0f) player->Scale_Move(duration / move);
        return 0;
    }
    KTME_Clear_Ball_Links(state);
    KTME_PlayerState& live = player->cache.Live();
    ZVec3f target;
    target.x = pitch.Centre_X - pitch.Goal_Half_Width + static_cast<float>(KTME_Draw_Mod(KTME_Whole(2.0f * pitch.Goal_Half_Width)));
    const float out = pitch.Goal_Area_Half_Width +
                      static_cast<float>(KTME_Draw_Mod(KTME_Whole(saved ? pitch.Goal_Area_Depth : pitch.Goal_Area_Half_Width)));
    target.z = live.end.z > pitch.Centre_Z ? pitch.Length - out : out;
    const float t = 25.0f * static_cast<float>(saved ? Random_Next() % 2 + 5 : Random_Next() % 6 + 5);
    live.start = live.end;
    live.end = target;
    live.move_time = t;
    state.start = state.end;
    state.end = target;
    state.flags = static_cast<uint8_t>(state.flags & ~KTME_BallState::LOFTED);
    state.flight_time = t;
    duration = t;
    return 0;
}

}  // namespace

int32_t Play_Keeper_Saves_Ball(cKTME_Player* player) { return Keeper_With_Ball(player, true); }
int32_t Play_Keeper_Holds_Ball(cKTME_Player* player) { return Keeper_With_Ball(player, false); }
