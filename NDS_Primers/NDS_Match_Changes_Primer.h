/** @file NDS_Match_Changes_Primer.h The match screen's changes button: the user asks for substitutions or tactics,
 * which the match screen takes at the next stoppage. */
#pragma once

#include <cstdint>

class cNDS_Prime;
class cNDS_System;

// Context 19's field 660. A submission sets the front end's change-request flag, which the match screen reads as
// its change request. Shown on a button, the button is there only while a change can be asked.
void NDS_Register_Match_Changes_Primer(cNDS_System& nds);
int32_t NDS_Match_Changes_Button(cNDS_Prime* p);

// Whether a change can be asked: a match in play (the engine playing, the state not one that drops requests) or
// standing at half time, that has no change asked for yet (one asked for moves the engine towards its stoppage,
// phases 9 and 10).
bool NDS_Match_Changes_Offered(bool in_match, bool requested, int32_t phase, int32_t play_state);
