/** @file KT_Manager_Match.h A booked fixture as the managers' result handling reads it. */
#pragma once

#include "cKT_NG_Manager.h"

class cKT_Fix;

// The clubs, the club whose ground it was, its kind, every goal, the bookings and the winner of the fixture.
cKT_Manager_Match KT_Manager_Match_Of(const cKT_Fix& fixture);
