/** @file KT_Handlers_Moods.h Player moods and transfer-status messages: grumbles, listings and morale notes. */
#pragma once

// Registers the handlers of unsettled players, listed players and the scripts' morale notes.
void KT_Register_Mood_Handlers();
