/** @file NDS_Transfer_History_Primers.h The completed-transfer browser, the club finder and a conversation event's
 * choices. */
#pragma once

class cNDS_System;

// Context 33 but its selectors: the record's rows, the history lists and the club finder.
void NDS_Register_Transfer_History_Primers(cNDS_System& nds);
// Context 20: a free date, yes or no, and the field that hands them to the user's conversation.
void NDS_Register_Event_Choice_Primers(cNDS_System& nds);
