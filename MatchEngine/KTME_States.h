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
    // A penalty shoot-out kick decided in this step: the kicking side (0 none, 1 team A, 2 team B) and its result.
    // The display runs behind the engine, so the displayed statistics read the kick from its own step.
    uint8_t shootout_kick_side = 0;
    bool shootout_kick_scored = false;

    float End_Time() const { return start_time + duration; }
};

// An engine player's movement over one step.
struct KTME_PlayerState {
    ZVec3f start;
    ZVec3f end;
    float move_time = 1.0f;  // engine units; never 0 when cleared, as movement divides by it
};

class cKTME_Player;

// The ball's state of one step: who is involved with it and how it moves.
struct KTME_BallState {
    static constexpr int32_t NO_SIDE = 999;
    static constexpr uint8_t BOUNCES = 0x0F;
    static constexpr uint8_t LOFTED = 0x10;
    static constexpr uint8_t STEP_BITS = 0x1F;  // what a step's reset and the queue's copy take

    cKTME_Player* holder = nullptr;
    cKTME_Player* receiver = nullptr;
    cKTME_Player* last_touch = nullptr;
    cKTME_Player* shooter = nullptr;
    cKTME_Player* tackled = nullptr;
    cKTME_Player* tackler = nullptr;
    int32_t side = NO_SIDE;  // 0 team A, 1 team B
    ZVec3f start;
    ZVec3f end;
    ZVec3f aim;
    float flight_time = 1.0f;
    float arc_factor = 1.0f;
    uint8_t flags = 1;  // bits 0-3 bounces, bit 4 lofted, bits 5-7 kept

    int32_t Bounces() const { return flags & BOUNCES; }
    bool Is_Lofted() const { return (flags & LOFTED) != 0; }
};

// The caches clear a state with these (found by the state's type).
void KTME_Clear_State(KTME_PlayState& state);
void KTME_Clear_State(KTME_PlayerState& state);
// Links null, no side, vectors zero, factors 1.0, flags bit 0 (bits 5-7 kept).
void KTME_Clear_State(KTME_BallState& state);
// The queue's copy of a ball state keeps the top three flag bits of the entry it overwrites.
void KTME_Copy_Appended(KTME_BallState& entry, const KTME_BallState& state);
