/** @file KTME_States.cpp The look-ahead flag and the cleared forms of the step states. */
#include "KTME_States.h"

uint8_t KTME_Look_Ahead = 0;

void KTME_Clear_State(KTME_PlayState& state) { state = KTME_PlayState(); }

void KTME_Clear_State(KTME_PlayerState& state) { state = KTME_PlayerState(); }

void KTME_Clear_State(KTME_BallState& state) {
    // Flags 0xB3 keep 0xA0 and end as 0xA1: one bounce, not lofted.
    const uint8_t kept = static_cast<uint8_t>(state.flags & ~KTME_BallState::STEP_BITS);
    state = KTME_BallState();
    state.flags = static_cast<uint8_t>(kept | 1u);
}

void KTME_Copy_Appended(KTME_BallState& entry, const KTME_BallState& state) {
    // Read before the assignment overwrites them: entry flags 0xE1 and state flags 0x32 give 0xE0
    // | 0x12 = 0xF2.
    const uint8_t kept = static_cast<uint8_t>(entry.flags & ~KTME_BallState::STEP_BITS);
    entry = state;
    entry.flags = static_cast<uint8_t>(kept | (state.flags & KTME_BallState::STEP_BITS));
}
