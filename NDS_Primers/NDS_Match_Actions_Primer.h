/** @file NDS_Match_Actions_Primer.h The match screen's actions button: the user opens the actions menu (kick-off,
 * pause, changes, hand back) during play, as the Cancel key does. */
#pragma once

#include <cstdint>

class cNDS_Prime;
class cNDS_System;

// Context 19's field 659. A submission sets the front end's actions-button flag, which the match screen reads as its
// actions-button request; shown, the field leaves its element as the menu file made it.
void NDS_Register_Match_Actions_Primer(cNDS_System& nds);
int32_t NDS_Match_Actions_Button(cNDS_Prime* p);
