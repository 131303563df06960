/** @file cKTME_Match_Parts.cpp The parts of a match without sides. */
#include "cKTME_Match_Parts.h"

#include "cKTME_Control.h"

int32_t cKTME_Match_Parts::Next_Period(cKTME_Control& control) {
    KTME_PlayState& live = control.cache.Live();
    live.period = KTME_PERIOD_FIRST_HALF_SETUP;
    live.period_end = control.match_time;
    return live.period;
}
