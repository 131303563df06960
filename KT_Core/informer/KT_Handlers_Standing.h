/** @file KT_Handlers_Standing.h The board's and the league's word on where a club stands: expectations, praise by strength, league records and leaders. */
#pragma once

#include <cstdint>

// Registers the strength-ranked praise 451-507, the club-in-its-competition types 57, 60, 63, 64, the leaders
// 70 and 204, the cup result 52 and the other standing messages.
void KT_Register_Standing_Handlers();

// The 1-based place of the user's club among its league's clubs by strength (group first, then the higher
// rating) in the league's saved end-of-season table; -1 when absent. Answers 0, or 6 when the user has no club
// or his league runs no competition.
int32_t KT_User_Strength_Rank(int32_t* rank);
