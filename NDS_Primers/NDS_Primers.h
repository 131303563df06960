/** @file NDS_Primers.h Plugs the primer groups into the data-store system's registration steps. */
#pragma once

// Sets the registrar of every step whose primers this library holds (cNDS_System::Set_Step_Registrar); the
// game calls it before the UI system's initialisation registers the primers.
void NDS_InstallPrimers();
