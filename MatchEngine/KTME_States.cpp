/** @file KTME_States.cpp The look-ahead flag and the cleared forms of the step states. */
#include "KTME_States.h"

uint8_t KTME_Look_Ahead = 0;

void KTME_Clear_State(KTME_PlayState& state) { state = KTME_PlayState(); }

void KTME_Clear_State(KTME_PlayerState& state) { state = KTME_PlayerState(); }
