/** @file KTME_Targets.h A side's width and depth shifts of a player's target and the marking of a nearby opponent. */
#pragma once

#include "KTME_Pitch.h"
#include "ZVec3f.h"

class cKTME_Player;
struct KTME_Instructions;

// The width shift (targets move out from the centre line by (width - 0.5) x 2 cells) and, when asked, the
// depth shift (a target in the side's own half moves forward by depth x a cell), held on the pitch.
void KTME_Shift_Target(const KTME_Pitch& pitch, const KTME_Instructions& instructions, ZVec3f& target,
                       bool attacking_up, bool with_depth);
// With the marking instruction, a target near the opponent covering its cell becomes that opponent's position.
void KTME_Mark_Nearby_Opponent(const KTME_Instructions& instructions, ZVec3f& target, cKTME_Player& player);
