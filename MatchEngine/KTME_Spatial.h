/** @file KTME_Spatial.h Line geometry of the match engine: segment crossings, players in a ball's way and the ball leaving the pitch. */
#pragma once

#include <cstdint>

#include "KTME_Pitch.h"
#include "ZVec3f.h"

class cKTME_Control;

// Where the straight segments a1-a2 and b1-b2 meet in x and z, with a unit of slack at their ends; the point
// (y = 0) written only when they meet.
bool KTME_Segment_Intersection(const ZVec3f& a1, const ZVec3f& a2, const ZVec3f& b1, const ZVec3f& b2, ZVec3f* out);

// How many active players of both sides stand on the line from start towards end (the one at the start and
// the one exactly at the end do not count); a goalkeeper among them is not counted as a blocker, a lone
// goalkeeper gives -1.
int32_t KTME_Count_Blockers(cKTME_Control& control, const ZVec3f& start, const ZVec3f& end);

// The answer of a ball's path check.
struct KTME_OutCheck {
    int32_t kind = 0;         // out-of-play kind (KTME_BALL_IN_PLAY ...)
    bool crossed = false;     // a crossing point was found (written into `point`)
    bool moves_end = false;   // the ball's move end goes to the crossing point (not for a goal)
    ZVec3f point;
};

// Whether the ball at `ball`, having come from `previous`, has left the pitch and where. A ball over the goal
// line between the posts is a goal unless it is lofted or the shown play is one that cannot score.
KTME_OutCheck KTME_Ball_Out_Check(const KTME_Pitch& pitch, const ZVec3f& ball, const ZVec3f& previous, bool lofted,
                                  int32_t shown_play);
