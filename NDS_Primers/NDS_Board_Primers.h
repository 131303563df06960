/** @file NDS_Board_Primers.h The board screen's requests and a staff member's release, as buttons. */
#pragma once

#include <cstdint>

#include "cID.h"

class cNDS_System;

// Context 17 fields 1210-1212: the requests to the board (funds, the chairman, a meeting) as buttons, dimmed and
// disabled while the user's rule refuses them; pressed, the request is made (the answer comes to the inbox).
// Fields 1213-1215: why each is refused, empty while it may be made.
// Context 14 field 1216: the release of a coach, scout or physio of the user's club (NDS_Release_Staff); disabled
// for anyone else.
inline constexpr int32_t NDS_BOARD_REQUEST_FIELD = 1210;
inline constexpr int32_t NDS_BOARD_REFUSAL_FIELD = 1213;
inline constexpr int32_t NDS_STAFF_RELEASE_FIELD = 1216;
void NDS_Register_Board_Primers(cNDS_System& nds);

// Asks the user a yes-or-no question: non-zero for yes. Set by the program; null answers no.
extern int32_t (*NDS_Ask_Question)(const char* text, int32_t question);
// Releases a coach, scout or physio of the user's club once the user confirms the question naming him and his
// pay-off (`cKT_User::Fire`); a pay-off the club's balance cannot meet is refused with a notice saying so. True when
// he went.
bool NDS_Release_Staff(cID person);
