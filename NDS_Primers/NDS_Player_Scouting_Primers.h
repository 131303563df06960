/** @file NDS_Player_Scouting_Primers.h The player context's scouting fields: knowledge, reports, the watch list and the
 * disclosed facts. */
#pragma once

#include <cstdint>

class cKT_Player;
class cNDS_System;

// What the user knows of a player: the scouting progress over the reference of the non-bot players.
struct NDS_Scout_Knowledge {
    float progress = 0.0f;   // a progress that is not a finite number reads as 0
    float reference = 0.0f;  // 0 without non-bot players
    float ratio = 0.0f;      // 0 while the reference is 0
    int32_t level = 0;       // ratio x 5 + 0.0005, truncated
};
NDS_Scout_Knowledge NDS_Player_Knowledge(const cKT_Player& player);

// A float truncated towards 0 and held inside the 32-bit range (NaN reads 0).
int32_t NDS_Player_Truncate(double value);

// Registers the scouting fields of the player context.
void NDS_Register_Player_Scouting_Primers(cNDS_System& nds);
