/** @file cKTME_Game_Engine.cpp The match engine's steps in the core's reset and start-up. */
#include "cKTME_Game_Engine.h"

#include "KTME_Formations.h"
#include "cBPC_Error.h"

// Fills two entries of the core's step table. Both look up KTME_Game_Control when they run, not
// when they are plugged in, and answer the current BPC error even when there is no control.
void KTME_Plug_Core_Steps(cKT_Core_Steps& steps) {
    steps.match_engine_reset = [](cKT_Core*) {
        if (KTME_Game_Control != nullptr) KTME_Game_Control->Reset();
        return BPC_Error().GetCurrent();
    };
    steps.formations_load = [](cKT_Core*) {
        if (KTME_Game_Control != nullptr) Load_Formations(*KTME_Game_Control->formations);
        return BPC_Error().GetCurrent();
    };
}

cKT_Core_Steps KTME_Game_Steps() {
    cKT_Core_Steps steps = KT_Core_Default_Steps();
    KTME_Plug_Core_Steps(steps);
    return steps;
}
