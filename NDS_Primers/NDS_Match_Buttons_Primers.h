/** @file NDS_Match_Buttons_Primers.h The match screen's start and continue buttons: the play request they raise,
 * and how they look while the match cannot take it. */
#pragma once

#include <cstdint>

class cNDS_Prime;
class cNDS_System;
class cUI_Base;

// Context 19's fields 662 (start) and 661 (continue). A submission sets the front end's start-pressed or
// continue-pressed flag, which the match screen reads as its play request. Shown on a button, each is dimmed and
// disabled while the match cannot take the request; the continue button's caption names what it will do.
void NDS_Register_Match_Button_Primers(cNDS_System& nds);
int32_t NDS_Match_Start_Button(cNDS_Prime* p);
int32_t NDS_Match_Continue_Button(cNDS_Prime* p);

// Whether a button takes presses; the button panel installs it (null: the dimmed colour alone shows it).
using NDS_Button_Enable = void (*)(cUI_Base* button, bool enabled);
void NDS_Set_Button_Enable(NDS_Button_Enable enable);
NDS_Button_Enable NDS_Get_Button_Enable();

// The continue button's caption string (307-309), or 0 when the caption stays as it is.
int32_t NDS_Match_Continue_Caption(bool in_match, bool busy, bool paused, int32_t stage, int32_t play_state);
// Whether the start button is dimmed.
bool NDS_Match_Start_Dimmed(bool start_pressed, bool busy, int32_t play_state);
