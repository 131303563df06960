/** @file NDS_Match_Buttons_Primers.h The match screen's start and continue buttons: the play request they raise. */
#pragma once

#include <cstdint>

class cNDS_Prime;
class cNDS_System;

// Context 19's fields 662 (start) and 661 (continue): shown, they answer 1 and leave the button as it is; a
// submission sets the front end's start-pressed or continue-pressed flag, which the match screen reads as its play
// request.
void NDS_Register_Match_Button_Primers(cNDS_System& nds);
int32_t NDS_Match_Start_Button(cNDS_Prime* p);
int32_t NDS_Match_Continue_Button(cNDS_Prime* p);
