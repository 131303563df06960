/** @file KT_Effective_Skills.h Every effective skill of a player at once, for the match engine's passes. */
#pragma once

#include <cstdint>

#include "cKT_Player_Attributes.h"

class cKT_Player;

// Fields 0..LAST_SKILL of skills set to Get_Effective_Skill of each field (1 below FIRST_SKILL), the factor and
// the player's coaching worked out once for all of them.
void KT_Effective_Skills(const cKT_Player& player, uint8_t skills[cKT_Player_Attributes::LAST_SKILL + 1]);
