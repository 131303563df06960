/** @file KTME_Plays.h The current plays: the function type every play has and the game's list of plays by code. */
#pragma once

#include <cstdint>

class cKTME_Player;

// A play run for one player in a computed step: -1 error, 1 finished (he moves on by default), else it goes on.
using KTME_CurrentPlayFunction = int32_t (*)(cKTME_Player*);

constexpr int32_t KTME_PLAY_SLOTS = 76;  // codes 0-75; 0 is never a play

// The play of each code 1-75, in code order; index 0 null.
const KTME_CurrentPlayFunction* KTME_Play_List();
// The code of the last stand-in play that ran (each stand-in answers 1, so everybody takes the default move);
// 0 before any.
extern int32_t KTME_Last_Stand_In_Play;
