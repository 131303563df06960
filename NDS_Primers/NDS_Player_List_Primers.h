/** @file NDS_Player_List_Primers.h The player context's list fields. */
#pragma once

class cNDS_System;

// Registered with the rest of the player context (step 20).
void NDS_Register_Player_List_Primers(cNDS_System& nds);
