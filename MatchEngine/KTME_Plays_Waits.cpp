/** @file KTME_Plays_Waits.cpp The plays that keep everybody where he stands or end at once: the kick-off wait, the stand-still, the shot outcomes and the short stop. */
#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "cKTME_Control.h"

namespace {

int32_t Everybody_Stays(cKTME_Player* player) { return KTME_Play_Control(player) != nullptr ? 0 : -1; }

int32_t Finish_At_Once(cKTME_Player* player) { return KTME_Play_Control(player) != nullptr ? 1 : -1; }

}  // namespace

int32_t Play_Kick_Off_Wait(cKTME_Player* player) { return Everybody_Stays(player); }

int32_t Play_Stand_Still(cKTME_Player* player) { return Everybody_Stays(player); }

int32_t Play_Shot_Saved(cKTME_Player* player) { return Finish_At_Once(player); }

int32_t Play_Shot_Wide(cKTME_Player* player) { return Finish_At_Once(player); }

int32_t Play_Shot_Over(cKTME_Player* player) { return Finish_At_Once(player); }

int32_t Play_Shot_Outcome_59(cKTME_Player* player) { return Finish_At_Once(player); }

int32_t Play_Shot_Outcome_60(cKTME_Player* player) { return Finish_At_Once(player); }

int32_t Play_Short_Stop(cKTME_Player* player) {
    cKTME_Control* control = KTME_Play_Control(player);
    if (control == nullptr) return -1;
    control->cache.Live().duration = 5.0f;
    return 0;
}
