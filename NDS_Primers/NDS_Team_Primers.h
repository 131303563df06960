/** @file NDS_Team_Primers.h The team-selection context's primers: formation, variant, settings, line-up and roles. */
#pragma once

class cNDS_System;

// Step 25: every primer of the team-selection context.
void NDS_Register_Team_Primers(cNDS_System& nds);
