/** @file NDS_Player_Primers.h The player context's primers: identity, status, injuries, and the placeholders. */
#pragma once

class cNDS_System;

// Registers every primer of the player context (step 20 of the registration order).
void NDS_Register_Player_Primers(cNDS_System& nds);
