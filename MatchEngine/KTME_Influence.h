/** @file KTME_Influence.h The influence map: how strongly each side covers each fine cell and who covers it, and the interceptor of a ball's path. */
#pragma once

#include <cstdint>

#include "KTME_GridCell.h"
#include "KTME_Pitch.h"
#include "ZVec3f.h"

class cKTME_Control;
class cKTME_Player;

// Kinds of the map's questions: the side without the ball, the side with it, and both weighed.
enum : int32_t {
    KTME_INFLUENCE_OTHER = 1,
    KTME_INFLUENCE_WITH_BALL = 2,
    KTME_INFLUENCE_BALANCE = 3,
};

// The mask made for the size (held odd, 1-31) unless it is already that size; answers the size used.
int32_t KTME_Make_Reach_Mask(KTME_ReachMask& mask, int32_t size);

// Adds the reach of each active player of the side of that kind to the map (without clearing it).
void KTME_Build_Influence(cKTME_Control& control, int32_t kind);
// The map rebuilt for both sides when the match time has moved on since it was last built.
void KTME_Refresh_Influence(cKTME_Control& control);
// The slot covering a fine cell for the side of that kind in the map as built for this match time; -1 for none
// or a cell outside the fine grid.
int32_t KTME_Covering_Player(cKTME_Control& control, const KTME_GridCell& cell, int32_t kind);
// Kind 1: minus the other side's strength (1 where it does not reach); kind 2: the ball side's strength (-1
// where it does not reach); kind 3: the ball side's minus the other side's (-1 where neither reaches); 0 for
// any other kind or a cell outside the fine grid.
int32_t KTME_Influence_At(cKTME_Control& control, const KTME_GridCell& cell, int32_t kind);
// The first active player of the side without the ball who covers a cell near the ball's line from start
// through end (scanning from the highest row down); null for none.
cKTME_Player* KTME_Find_Interceptor(cKTME_Control& control, const ZVec3f& start, const ZVec3f& end);
