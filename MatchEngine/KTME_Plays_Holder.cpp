/** @file KTME_Plays_Holder.cpp What the holder does with the ball in open play: carries, passes to a team-mate, balls into space and the clearance. */
#include <algorithm>

#include "BPC_Random.h"
#include "KTME_Influence.h"
#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

// -1 for the checks every play makes; 1 for a player who is not the holder; else 0, the call filled and the
// ball's links but the holder cleared, as every holder's play starts.
int32_t For_Holder(cKTME_Player* player, KTME_Holder_Call& call) {
    // The holder link survives the clearing because a play may still fall back to another, which
    // makes this same holder check again from the start.
    const int32_t r = KTME_For_Holder(player, call);
    if (r == 0) KTME_Clear_Ball_Links(call.ball->Live());
    return r;
}

// The holder's play becomes another one, run at once in his place.
int32_t Fall_Back(cKTME_Control& control, cKTME_Player* player, int32_t code) {
    // The code is stored before the call so that the control names the play that is really run.
    // Fallbacks cannot go round in a circle: a long ball leads to a long pass or through ball, a
    // through ball to a long pass or short pass, a long pass to a run or short pass, a short pass
    // to a run or dribble, and carries never fall back. Keep that order when adding one.
    control.cache.Live().current_play = code;
    const KTME_CurrentPlayFunction play = control.Get_Play_Function(code);
    return play != nullptr ? play(player) : 1;
}

// Moves the holder to a scattered point near his planned end and takes the ball along to the same
// point. The carries differ in scatter scale and in timing: a dribble works out its own time from
// his speed, while the other two take it from Set_Player_Move.
int32_t Carry(cKTME_Player* player, int32_t code, float scale) {
    KTME_Holder_Call call;
    if (const int32_t r = For_Holder(player, call); r != 0) return r;
    cKTME_Control& control = *call.control;
    KTME_BallState& state = call.ball->Live();
    // A copy, not a reference: the start and end read below must be those from before the move is
    // written to the live state.
    const KTME_PlayerState now = player->cache.Live();
    ZVec3f to = now.end;
    Scatter_Point(control.pitch, to, scale, 0.0f);
    KTME_Goal_Area_Clamp(control.pitch, to);
    float& duration = control.cache.Live().duration;
    float t = 0.0f;
    if (code == KTME_PLAY_DRIBBLE) {
        const float speed = player->Get_Speed();
        t = speed > 0.0f ? KTME_Flat_Distance(now.start, to) / speed : 0.0f;
        // A step of no time would divide the display by zero.
        if (!(t > 0.0f)) t = 1.0f;
        KTME_PlayerState& live = player->cache.Live();
        live.end = to;
        live.move_time = t;
        duration = t;
    } else {
        t = Set_Player_Move(player, now.start, to);
        // Holding up must last a while, so a short time is doubled until it reaches 10: 3 becomes
        // 6, then 12. A time of zero is left out because doubling it would never end the loop.
        if (code == KTME_PLAY_HOLD_UP_BALL) {
            while (t > 0.0f && t < 10.0f) t *= 2.0f;
            duration = t;
        }
    }
    // The old end has to be saved as the new start before it is overwritten.
    state.start = state.end;
    state.end = to;
    KTME_Reset_Ball_For_Kick(*call.ball);
    state.flight_time = t;
    return 0;
}

// Whether `a` stands further towards the goal the holder attacks than `b`.
bool Further_Forward(const cKTME_Player& holder, const ZVec3f& a, const ZVec3f& b) {
    // Both tests are strict, so a team-mate level with the other point does not count as further
    // forward.
    return holder.side->Is_Attacking_Up() ? a.z > b.z : a.z < b.z;
}

}  // namespace

int32_t Play_Dribble(cKTME_Player* player) { return Carry(player, KTME_PLAY_DRIBBLE, 0.5f); }
int32_t Play_Run_With_Ball(cKTME_Player* player) { return Carry(player, KTME_PLAY_RUN_WITH_BALL, 1.0f); }
int32_t Play_Hold_Up_Ball(cKTME_Player* player) { return Carry(player, KTME_PLAY_HOLD_UP_BALL, 0.1f); }

// Picks the receiver in two passes. The first wants an outfield team-mate within Box_Half_Width
// and no interceptor on the line; the second, run only when the first finds nobody, takes anyone
// within the shorter Box_Depth, goalkeeper and covered lines included. With nobody there either,
// he carries the ball himself.
int32_t Play_Short_Pass(cKTME_Player* player) {
    KTME_Holder_Call call;
    if (const int32_t r = For_Holder(player, call); r != 0) return r;
    cKTME_Control& control = *call.control;
    const KTME_Pitch& pitch = control.pitch;
    KTME_BallState& state = call.ball->Live();
    int32_t slots[8];
    float distances[8];
    // A negative count becomes zero, so both loops are skipped and the play ends in the fallback.
    const int32_t near = std::max(0, player->Nearest_Team_Mates(slots, distances, 8));
    const ZVec3f own = player->State().end;
    int32_t candidates[8];
    int32_t count = 0;
    for (int32_t i = 0; i < near; ++i) {
        cKTME_Player& mate = player->side->players[slots[i]];
        if (mate.Is_Goalkeeper_Slot() || distances[i] > pitch.Box_Half_Width) continue;
        if (KTME_Find_Interceptor(control, own, mate.State().end) != nullptr) continue;
        candidates[count++] = slots[i];
    }
    cKTME_Player* receiver = nullptr;
    if (count > 0) {
        // The first candidate further forward than the passer wins; only when none is does a
        // random draw decide.
        for (int32_t i = 0; i < count && receiver == nullptr; ++i)
            if (Further_Forward(*player, player->side->players[candidates[i]].State().end, own))
                receiver = &player->side->players[candidates[i]];
        if (receiver == nullptr) receiver = &player->side->players[candidates[KTME_Draw_Mod(count)]];
    } else {
        int32_t close = 0;
        // The candidates array can be reused from its start because this branch runs only when the
        // first search left it empty.
        for (int32_t i = 0; i < near; ++i)
            if (distances[i] <= pitch.Box_Depth) candidates[close++] = slots[i];
        if (close == 0)
            return Fall_Back(control, player, Random_Next() % 2 == 0 ? KTME_PLAY_RUN_WITH_BALL : KTME_PLAY_DRIBBLE);
        receiver = &player->side->players[candidates[KTME_Draw_Mod(close)]];
    }
    const int32_t v = Random_Next() % 100;
    // With a rating of 50 the limit is 50 * 40 / 100 + 55 = 75, so draws 0 to 74 are accurate. The
    // same draw sets the scatter of a miss: 75 gives 0.76 and 99 gives 1.0.
    const bool accurate = v < player->Pass_Rating() * 40 / 100 + 55;
    ZVec3f target = receiver->State().end;
    Scatter_Point(pitch, target, 0.5f, 0.0f);
    KTME_Pitch_Clamp(pitch, target);
    // The receiver is sent to the point aimed at, before any scatter for an inaccurate pass is
    // applied to the ball.
    receiver->cache.Live().end = target;
    const float flight = KTME_Kick_Ball_To(state, own, target, player->Get_Kick_Speed(), 10.0f);
    if (!accurate) call.ball->Scatter(static_cast<float>(v + 1) / 100.0f);
    call.ball->Set_Receiver(receiver);
    receiver->Set_Flag(KTME_Stat::DONE, true);
    // Step, passer and receiver all get the ball's flight time, so their moves end together with
    // the pass.
    control.cache.Live().duration = flight;
    player->cache.Live().move_time = flight;
    receiver->cache.Live().move_time = flight;
    return 1;
}

int32_t Play_Long_Pass(cKTME_Player* player) {
    KTME_Holder_Call call;
    if (const int32_t r = For_Holder(player, call); r != 0) return r;
    cKTME_Control& control = *call.control;
    const KTME_Pitch& pitch = control.pitch;
    KTME_BallState& state = call.ball->Live();
    const bool up = player->side->Is_Attacking_Up();
    int32_t candidates[cKTME_Team::ON_PITCH];
    int32_t count = 0;
    // Only active team-mates whose last step ended inside the box being attacked can receive; the
    // edges of the box count as inside.
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
        cKTME_Player& mate = player->side->players[i];
        if (&mate == player || !mate.Is_Active()) continue;
        const ZVec3f at = mate.State().end;
        const bool in_width = at.x >= pitch.Centre_X - pitch.Box_Half_Width && at.x <= pitch.Centre_X + pitch.Box_Half_Width;
        const bool in_depth = up ? at.z >= pitch.Length - pitch.Box_Depth : at.z <= pitch.Box_Depth;
        if (in_width && in_depth) candidates[count++] = i;
    }
    if (count == 0)
        return Fall_Back(control, player, Random_Next() % 2 == 0 ? KTME_PLAY_RUN_WITH_BALL : KTME_PLAY_SHORT_PASS);
    const int32_t c = player->Long_Pass_Rating();
    const int32_t d = Random_Next() % 100;
    // One draw decides both accuracy and receiver. With a rating of 60, draws 0 to 59 scatter by
    // 1, 60 to 84 by 2 and 85 to 99 by 3; with two candidates, a draw of 61 also picks the second.
    const float scale = d < c ? 1.0f : d < c + 25 ? 2.0f : 3.0f;
    cKTME_Player& receiver = player->side->players[candidates[d % count]];
    ZVec3f target = receiver.State().end;
    Scatter_Point(pitch, target, scale, 0.0f);
    // A flight of no time would divide the ball's display by zero.
    const float flight = KTME_Kick_Ball_To(state, state.end, target, player->Get_Kick_Speed() + 25.0f, 1.0f);
    control.cache.Live().duration = flight;
    KTME_Chase_Ball(receiver, state, flight);
    call.ball->Set_Receiver(&receiver);
    KTME_Loft_Ball(*call.ball);
    player->cache.Live().move_time = flight;
    return 1;
}

namespace {

// The fine cell to play into for the side with the ball; false when no cell is covered.
bool Space_Cell(cKTME_Control& control, bool up, KTME_GridCell& best) {
    // Rows are scanned from the highest down, and -1 marks a cell without a value. Going up, the
    // result is the best value in the first row that has one of zero or more, the lowest column
    // winning ties.
    int32_t best_value = -1;
    bool found = false;
    for (int16_t row = KTME_GridCell::FINE_LAST_ROW; row >= 0; --row)
        for (int16_t column = 0; column <= KTME_GridCell::FINE_LAST_COLUMN; ++column) {
            KTME_GridCell cell;
            cell.x = column;
            cell.y = row;
            cell.fine = 1;
            const int32_t v = KTME_Influence_At(control, cell, KTME_INFLUENCE_BALANCE);
            if (v == -1) continue;
            // Going down, the scan starts at the far end, so a positive value in a lower row
            // replaces a larger one above: 5 in row 3 gives way to 1 in row 2. If nothing is
            // positive, the highest value seen first stays.
            if (up) {
                if (v <= best_value) continue;
                // Towards the far goal the highest row with room wins.
                if (found && row != best.y) return true;
            } else if (found && !(v > best_value || (v > 0 && row < best.y))) {
                continue;
            }
            best = cell;
            best_value = v;
            found = true;
        }
    return found;
}

// The first of a side's nearest slots (-1 ends them) that is not `skip`; -1 for none.
int32_t First_Except(const int32_t* slots, int32_t skip) {
    // Reads at most two entries, which is enough as long as a slot appears once in the list.
    // Skipping 0, a list of 0, 7 gives 7; a list starting with -1 gives -1.
    if (slots[0] != skip) return slots[0];
    return slots[1];
}

// Plays the ball to a spot rather than a man: picks a cell, pushes the target on towards the
// attacked goal, then sends one team-mate and one opponent after it. Too far upfield for this
// kick, it becomes a long pass instead.
int32_t Into_Space(cKTME_Player* player, int32_t code) {
    KTME_Holder_Call call;
    if (const int32_t r = For_Holder(player, call); r != 0) return r;
    cKTME_Control& control = *call.control;
    const KTME_Pitch& pitch = control.pitch;
    cKTME_Ball& ball = *call.ball;
    KTME_BallState& state = ball.Live();
    const bool through = code == KTME_PLAY_THROUGH_BALL;
    if (through ? ball.In_Attacking_Third(player) : ball.In_Attacking_Half(player))
        return Fall_Back(control, player, KTME_PLAY_LONG_PASS);
    const bool up = player->side->Is_Attacking_Up();
    KTME_GridCell cell;
    if (!Space_Cell(control, up, cell))
        return Fall_Back(control, player, through ? KTME_PLAY_SHORT_PASS : KTME_PLAY_THROUGH_BALL);
    // Aims at the middle of the cell, the cell's y running along the pitch's z. Column 16 gives
    // 16.5 / 33, half the width, and row 25 gives 25.5 / 51, half the length.
    ZVec3f target{(static_cast<float>(cell.x) + 0.5f) * pitch.Width / 33.0f, 0.0f,
                  (static_cast<float>(cell.y) + 0.5f) * pitch.Length / 51.0f};
    const int32_t reach = KTME_Whole(pitch.Goal_Area_Half_Width);
    const float forward =
        (through ? pitch.Goal_Half_Width : pitch.Goal_Area_Half_Width) + static_cast<float>(KTME_Draw_Mod(reach));
    target.z += up ? forward : -forward;
    if (!through && player->Is_Goalkeeper_Slot() && Random_Next() % 4 != 0) {
        // The goalkeeper's kick mostly drops short of the far box.
        const float line = up ? pitch.Length - pitch.Box_Depth : pitch.Box_Depth;
        if (up ? target.z > line : target.z < line) {
            const float back = static_cast<float>(KTME_Draw_Mod(reach));
            target.z = up ? line - back : line + back;
        }
    }
    cKTME_Team* own = player->side;
    cKTME_Team* other = own->Get_Opponent();
    cKTME_Player* mate = nullptr;
    cKTME_Player* opponent = nullptr;
    const int32_t mate_slot = KTME_Covering_Player(control, cell, KTME_INFLUENCE_WITH_BALL);
    if (mate_slot >= 0 && mate_slot < cKTME_Team::ON_PITCH && &own->players[mate_slot] != player)
        mate = &own->players[mate_slot];
    // Slot 0 is not accepted here; the search by distance below allows it only when the chosen
    // team-mate is in the box he attacks.
    const int32_t other_slot = KTME_Covering_Player(control, cell, KTME_INFLUENCE_OTHER);
    if (other != nullptr && other_slot > 0 && other_slot < cKTME_Team::ON_PITCH) opponent = &other->players[other_slot];
    // The ball goes first, so the nearest players are found around where it will land.
    state.start = state.end;
    state.end = target;
    if (mate == nullptr || opponent == nullptr) {
        int32_t near[2][3];
        ball.Nearest_Players(near[0], near[1], 3);
        const int32_t own_side = own->Is_Team_A() ? 0 : 1;
        if (mate == nullptr) {
            const int32_t slot = First_Except(near[own_side], player->slot);
            mate = slot >= 0 ? &own->players[slot] : nullptr;
        }
        // This also runs when only the team-mate was missing, so an opponent found through the
        // influence grid is then replaced by one near the landing point.
        if (other != nullptr) {
            const int32_t* theirs = near[1 - own_side];
            const int32_t slot =
                mate != nullptr && ball.In_Attacked_Box(mate) ? theirs[0] : First_Except(theirs, 0);
            opponent = slot >= 0 ? &other->players[slot] : nullptr;
        }
    }
    state.holder = nullptr;
    state.receiver = nullptr;
    // At a kick speed of 30 a through ball travels at 65 and a long ball at 60. Flights shorter
    // than 10 are stretched to 10.
    const float speed = through ? player->Get_Kick_Speed() + 35.0f : player->Get_Kick_Speed() * 2.0f;
    float flight = speed > 0.0f ? KTME_Flat_Distance(player->State().end, target) / speed : 10.0f;
    if (flight < 10.0f) flight = 10.0f;
    state.flight_time = flight;
    state.flags |= KTME_BallState::LOFTED;
    ball.Set_Bounces(true);
    control.cache.Live().duration = flight;
    if (mate != nullptr) {
        const float share = KTME_Chase_Ball(*mate, state, flight, through ? 1.0f : 0.9f);
        if (through && share >= 1.0f) ball.Set_Receiver(mate);
    }
    if (opponent != nullptr) KTME_Chase_Ball(*opponent, state, flight);
    return 1;
}

}  // namespace

int32_t Play_Long_Ball(cKTME_Player* player) { return Into_Space(player, KTME_PLAY_LONG_BALL); }
int32_t Play_Through_Ball(cKTME_Player* player) { return Into_Space(player, KTME_PLAY_THROUGH_BALL); }

// One draw against the rating d gives three outcomes: below d a good clearance upfield, below 2 *
// d out over the nearer touchline, otherwise behind his own goal line. A rating of 40 splits the
// draws 40, 40 and 20; quartered to 10 under close pressure, they split 10, 10 and 80.
int32_t Play_Clearance(cKTME_Player* player) {
    KTME_Holder_Call call;
    if (const int32_t r = For_Holder(player, call); r != 0) return r;
    cKTME_Control& control = *call.control;
    const KTME_Pitch& pitch = control.pitch;
    cKTME_Ball& ball = *call.ball;
    KTME_BallState& state = ball.Live();
    const int32_t v = Random_Next() % 100;
    int32_t d = player->Clearance_Rating();
    int32_t slots[3];
    float distances[3];
    // With no opponent found the whole pitch length stands in as the distance, so the rating is
    // not cut.
    const float g = player->Nearest_Opponents(slots, distances) > 0 ? distances[0] : pitch.Length;
    if (ball.Within_Own_Box_Depth(player)) {
        // Pressed in his own box he slices it.
        if (g < pitch.Small_Margin)
            d /= 4;
        else if (g < pitch.Goal_Area_Depth)
            d /= 2;
    }
    const bool up = player->side->Is_Attacking_Up();
    const ZVec3f from = state.start;
    const ZVec3f at = state.end;
    ZVec3f target;
    if (v < d) {
        // Lands between the halfway line and the far box, on the ball's own side of the pitch.
        // With a length of 100 and a box depth of 16, the draw is below 34, so going up z runs
        // from 84 back to 51.
        const int32_t depth = KTME_Draw_Mod(KTME_Whole(pitch.Length / 2.0f - pitch.Box_Depth));
        target.z = up ? pitch.Length - pitch.Box_Depth - static_cast<float>(depth)
                      : pitch.Box_Depth + static_cast<float>(depth);
        target.x = static_cast<float>(KTME_Draw_Mod(KTME_Whole(pitch.Centre_X))) + (at.x > pitch.Centre_X ? pitch.Centre_X : 0.0f);
        state.holder = nullptr;
    } else if (v < 2 * d) {
        target.x = at.x < pitch.Centre_X ? -1000.0f : pitch.Width + 1000.0f;
        const float back = static_cast<float>(KTME_Draw_Mod(KTME_Whole(pitch.Centre_Z)));
        target.z = up ? pitch.Centre_Z - back : pitch.Centre_Z + back;
    } else {
        target.z = up ? -1000.0f : pitch.Length + 1000.0f;
        target.x = static_cast<float>(KTME_Draw_Mod(KTME_Whole(pitch.Width)));
    }
    state.flags |= KTME_BallState::LOFTED;
    ball.peak_height = 0.0f;
    ball.Set_Bounces(true);
    state.start = state.end;
    state.end = target;
    float flight = KTME_Flat_Distance(from, target) / (player->Get_Kick_Speed() + 25.0f);
    if (!(flight > 0.0f)) flight = 1.0f;
    state.flight_time = flight;
    KTME_Raise_Duration(control, flight);
    return 1;
}
