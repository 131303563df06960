/** @file KTME_States.h The per-step states that the look-ahead caches hold, and the one look-ahead flag. */
#pragma once

#include <cstdint>

#include "ZVec3f.h"

// Set only while the engine computes steps: state accessors then answer the live state, else the displayed one.
extern uint8_t KTME_Look_Ahead;

// The control's state of one engine step; all zero when cleared.
struct KTME_PlayState {
    int32_t period = 0;         // match period code
    int32_t current_play = 0;   // selects the play function the players run
    int32_t previous_play = 0;
    float start_time = 0.0f;    // engine units
    float duration = 0.0f;
    float period_end = 0.0f;

    float End_Time() const { return start_time + duration; }
};

// An engine player's movement over one step.
struct KTME_PlayerState {
    ZVec3f start;
    ZVec3f end;
    float move_time = 1.0f;  // engine units; never 0 when cleared, as movement divides by it
};

// The caches clear a state with these (found by the state's type).
void KTME_Clear_State(KTME_PlayState& state);
void KTME_Clear_State(KTME_PlayerState& state);
