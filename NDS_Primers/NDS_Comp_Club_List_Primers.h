/** @file NDS_Comp_Club_List_Primers.h The competition context's list of the clubs that play in a league, from which
 * a new game's club is chosen. */
#pragma once

class cNDS_System;

// Competition field 1246: the clubs whose league is the definition, by short name. Registered with the new game's
// choices in step 5.
void NDS_Register_Comp_Club_List_Primers(cNDS_System& nds);
