/** @file KT_Career_Save.h The managers' and the user's career block: won/drawn/lost counters and earnings. */
#pragma once

#include <cstdint>

class cKT_Core;

// The block rides after the users' record in the same section, so a save made before it existed still loads:
// its counters and earnings start at 0.
constexpr const char* KT_CAREER_TAG = "CAREER_RECORDS";
constexpr int32_t KT_CAREER_RECORD_SIZE = 64;

// One record for each manager with a counted match and one for the current user. Returns the current error.
int32_t KT_Save_Career_Records(cKT_Core& core);
// Clears every manager's and user's counters and the user's earnings, then takes the block when the save has
// one. A record naming no manager of the save, naming one twice or holding a negative value refuses the whole
// block (BPC_ERR_SS_CORRUPT_LOAD) and nothing of it is taken. Returns the current error.
int32_t KT_Load_Career_Records(cKT_Core& core);
