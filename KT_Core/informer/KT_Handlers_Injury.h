/** @file KT_Handlers_Injury.h The messages of a player's body and record: injuries, bans, awards, physio reports, retirements. */
#pragma once

#include <cstdint>

// Registers types 34, 36, 199, 68, 69, 77, 78, 82, 84, 221, 544, 556, 1682, 612, 757, 736, 44, 3236, 3196 and
// 3199.
void KT_Register_Injury_Handlers();

// How an injury's remaining minutes are worded: 0 in days, 1 in weeks, 2 in months; the count in that unit.
int32_t KT_Injury_Length_Class(int32_t remaining_minutes, int32_t* count);
