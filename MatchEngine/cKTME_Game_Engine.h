/** @file cKTME_Game_Engine.h The game's one match engine and its part in the core's reset and start-up, plugged into the core's step table. */
#pragma once

#include "cKTME_Control.h"
#include "cKTME_Match.h"
#include "cKT_Core_Steps.h"

// The control with the live match it plays. The game builds it before its core: the core's reset and start-up
// reach it through the steps below, as the core does not link the engine.
class cKTME_Game_Engine {
public:
    cKTME_Game_Engine() { control.Set_Parts(&match); }
    cKTME_Game_Engine(const cKTME_Game_Engine&) = delete;
    cKTME_Game_Engine& operator=(const cKTME_Game_Engine&) = delete;

    cKTME_Match match;  // outlives the control, whose destruction resets it
    cKTME_Control control;
};

// The engine's entries of the step table: `match_engine_reset` resets the control with the core and
// `formations_load` loads its formation table at the end of start-up part 1. Both act on the game's control
// (KTME_Game_Control) and are passed over while there is none.
void KTME_Plug_Core_Steps(cKT_Core_Steps& steps);

// The core's own steps with the engine's plugged in: what the game builds its core with.
cKT_Core_Steps KTME_Game_Steps();
