/** @file NDS_Primers.h Plugs the primer groups into the data-store system's registration steps. */
#pragma once

class cNDS_System;

// Sets the registrar of every step whose primers this library holds (cNDS_System::Set_Step_Registrar); the
// game calls it before the UI system's initialisation registers the primers.
void NDS_InstallPrimers();

// Step 1: the hub's primers. Step 34: the primer registrar's own entries.
void NDS_Register_Hub_Primers(cNDS_System& nds);
void NDS_Register_Own_Primers(cNDS_System& nds);

// Step 5: the interface user's chosen club and country, and the clubs of a league to choose from.
void NDS_Register_Step_5_Primers(cNDS_System& nds);

// Step 6's own entries.
void NDS_Register_Step_6_Own_Primers(cNDS_System& nds);
// The user's career (context 17) and the club he chooses; step 5 adds the chosen country (context 11).
void NDS_Register_Context_17_Primers(cNDS_System& nds);

// Step 4's own entries (context 33) and step 32's (contexts 12 and 13).
void NDS_Register_Step_4_Own_Primers(cNDS_System& nds);
void NDS_Register_Step_32_Own_Primers(cNDS_System& nds);
