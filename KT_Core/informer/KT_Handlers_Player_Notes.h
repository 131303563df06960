/** @file KT_Handlers_Player_Notes.h The messages about one player: bans, rank wordings, club and staff notes, moves, reports and injuries. */
#pragma once

// Registers the ban types 675, 678, 1223 and 1226, the rank and numbered families, the player's club and staff
// wordings and the other player types.
void KT_Register_Player_Note_Handlers();
