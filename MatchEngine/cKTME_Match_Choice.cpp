/** @file cKTME_Match_Choice.cpp The holder's choices: whether he shoots, what he plays by his side's style, and the restart after a foul. */
#include <cmath>

#include "BPC_Random.h"
#include "KTME_Choice.h"
#include "KTME_Spatial.h"
#include "cKTME_Control.h"
#include "cKTME_Match.h"
#include "cKT_Player.h"

// Picks the holder's next action and the restart after a foul. Should_Shoot only answers whether
// he shoots, while the style choosers and Restart_After_Foul write the chosen play into the live
// cache; the restart may also move the ball. The random choices draw from the shared
// Game_Random_Seed, so adding, dropping or reordering a draw changes the later ones.
bool cKTME_Match::Should_Shoot(cKTME_Control& control) {
    cKTME_Player* holder = ball.State().holder;
    if (holder == nullptr || holder->side == nullptr) return false;
    const KTME_Pitch& pitch = control.pitch;
    const ZVec3f goal{pitch.Centre_X, 0.0f, holder->Is_Attacking_Up() ? pitch.Length : 0.0f};
    const ZVec3f at = holder->State().end;
    const ZVec3f d = goal - at;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(distance < pitch.Length * 0.25f)) return false;
    const int32_t blockers = KTME_Count_Blockers(control, at, goal);
    // Drawn before the tests below, so each call within range uses exactly one draw, even when the
    // answer does not depend on it.
    const int32_t r = Random_Next_Seed(&Game_Random_Seed) % 100;
    if (!(distance > pitch.Goal_Area_Depth)) return true;
    if (blockers > 2) return false;
    // A lone goalkeeper in the way counts as a clear sight of goal.
    const bool clear = blockers <= 0;
    // With r from 0 to 99, r > 80 holds for 19 values and r > 90 for 9. The bands run from far to
    // near, so each test relies on the ones before it.
    if (distance > pitch.Box_Half_Width) return r > (clear ? 80 : 90);
    if (distance > pitch.Box_Depth) return r > (clear ? 70 : 90);
    return r > (clear ? 55 : 70);
}

void cKTME_Match::Choose_Open_Play_Style1(cKTME_Control& control, float space) { Choose_Style_Play(control, 1, space); }

void cKTME_Match::Choose_Open_Play_Style2(cKTME_Control& control, float space) { Choose_Style_Play(control, 2, space); }

void cKTME_Match::Choose_Open_Play_Style3(cKTME_Control& control, float space) { Choose_Style_Play(control, 3, space); }

void cKTME_Match::Choose_Style_Play(cKTME_Control& control, int32_t style, float space) {
    cKTME_Player* holder = ball.State().holder;
    if (holder == nullptr || holder->side == nullptr) return;
    int32_t& play = control.cache.Live().current_play;
    const KTME_Pitch& pitch = control.pitch;
    const int32_t r = Random_Next_Seed(&Game_Random_Seed) % 100;
    const ZVec3f end = ball.State().end;
    // A wide holder in the attacking third plays long on half his rating: a rating of 80 needs r
    // below 40.
    if (ball.In_Attacking_Third(holder) && std::fabs(end.x - pitch.Centre_X) > pitch.Box_Half_Width &&
        r < holder->Long_Pass_Rating() / 2) {
        play = KTME_PLAY_LONG_PASS;
        return;
    }
    if (space > pitch.Box_Depth) {
        // A second draw, made only when there is room, decides evenly between the two plays.
        play = (Random_Next_Seed(&Game_Random_Seed) & 1) != 0 ? KTME_PLAY_RUN_WITH_BALL : KTME_PLAY_HOLD_UP_BALL;
        return;
    }
    const cKT_Player* person = holder->Get_Player();
    const int32_t k = person != nullptr ? person->Get_Effective_Skill(9) : 0;
    bool target = false;
    // Style 1 does not look for team mates ahead, so its target stays false. For the others only
    // the number found matters; the two arrays are just filled.
    if (style != 1) {
        int32_t slots[cKTME_Team::ON_PITCH];
        float distances[cKTME_Team::ON_PITCH];
        target = holder->Team_Mates_Ahead(slots, distances, pitch.Goal_Area_Half_Width) > 0;
    }
    play = KTME_Open_Play_By_Style(style, r, k, target);
}

void cKTME_Match::Restart_After_Foul(cKTME_Control& control) {
    KTME_BallState& state = ball.Live();
    const cKTME_Player* tackled = state.tackled;
    if (tackled == nullptr) return;
    const KTME_Pitch& pitch = control.pitch;
    const ZVec3f aim = state.aim;
    const bool up = tackled->Is_Attacking_Up();
    int32_t& play = control.cache.Live().current_play;
    const bool in_box_width = std::fabs(aim.x - pitch.Centre_X) <= pitch.Box_Half_Width;
    // The box lies at the end the tackled player attacks. With a length of 100 and a box depth of
    // 16, that is z from 84 when attacking up, or z up to 16 otherwise.
    const bool in_box_depth = up ? aim.z >= pitch.Length - pitch.Box_Depth : aim.z <= pitch.Box_Depth;
    if (in_box_width && in_box_depth) {
        play = KTME_PLAY_PENALTY_SETUP;
        const ZVec3f spot = Penalty_Spot(pitch, up ? 0 : 1);
        // Aim, start and end are all put on the spot, so the ball rests there with no distance
        // left to travel.
        state.aim = spot;
        state.start = spot;
        state.end = spot;
        state.flight_time = 1.0f;
        return;
    }
    if (!ball.In_Attacking_Half(tackled)) {
        play = KTME_PLAY_OWN_HALF_FREE_KICK_SETUP;
        return;
    }
    // Splits the pitch across its width: at a width of 80, x from 20 to 60 inclusive is central
    // and the rest is wide.
    const float quarter = pitch.Width / 4.0f;
    if (aim.x >= quarter && aim.x <= pitch.Width - quarter)
        play = ball.In_Attacking_Third(tackled) ? KTME_PLAY_DIRECT_FREE_KICK_SETUP : KTME_PLAY_FREE_KICK_SETUP;
    else
        play = KTME_PLAY_WIDE_FREE_KICK_SETUP;
}
