/** @file NDS_Primers.cpp The table of registration steps this library fills. */
#include "NDS_Primers.h"

#include <cstdint>

#include "NDS_Board_Primers.h"
#include "NDS_Career_Entry_Primers.h"
#include "NDS_Career_Primers.h"
#include "NDS_Core_Busy_Primers.h"
#include "NDS_Catalogue_Primers.h"
#include "NDS_Club_Primers.h"
#include "NDS_Coaching_Primers.h"
#include "NDS_Comp_Club_List_Primers.h"
#include "NDS_Comp_Definition_Primers.h"
#include "NDS_Country_Primers.h"
#include "NDS_Facility_Primers.h"
#include "NDS_Fixture_Primers.h"
#include "NDS_Inbox_Primers.h"
#include "NDS_Match_Buttons_Primers.h"
#include "NDS_Negotiation_Primers.h"
#include "NDS_Person_Primers.h"
#include "NDS_Physio_Primers.h"
#include "NDS_Player_Primers.h"
#include "NDS_Save_Slot_Primers.h"
#include "NDS_Scout_Primers.h"
#include "NDS_Search_Form_Primers.h"
#include "NDS_System_Primers.h"
#include "NDS_Team_Primers.h"
#include "NDS_Transfer_History_Primers.h"
#include "cNDS_System.h"

namespace {
// Pairs registration step numbers with the functions that register each step's primers, and hands
// the pairs to cNDS_System. NDS_InstallPrimers walks the table and only stores the registrars;
// primers are registered later, when a registrar is called with the system as its argument. Some
// registrars come straight from the group headers, while steps 1, 4, 5, 6, 32 and 34 go through
// the small functions below the table, which put one or more groups under a single step.
struct NDS_Primers_Step {
    // Handed to Set_Step_Registrar as it stands, so the number counts and not the row's place in
    // the table.
    int32_t step;
    // A null entry is passed over by NDS_InstallPrimers, and its step keeps whatever registrar it
    // had.
    NDS_StepRegistrar registrar;
};
// Each primer group adds its step here.
constexpr NDS_Primers_Step kNDS_Primers_Steps[] = {
    {1, NDS_Register_Hub_Primers},
    {2, NDS_Register_NG_Facility_Primers},
    {3, NDS_Register_Career_Entry_Primers},
    {4, NDS_Register_Step_4_Own_Primers},
    {5, NDS_Register_Step_5_Primers},
    {6, NDS_Register_Step_6_Own_Primers},
    {7, NDS_Register_Comp_Definition_Primers},
    {8, NDS_Register_Cup_Structure_Primers},
    {9, NDS_Register_Negotiation_Reply_Primers},
    {10, NDS_Register_Negotiation_Terms_Primers},
    {11, NDS_Register_Staff_Contract_Primers},
    {12, NDS_Register_Negotiation_Offer_Primers},
    {13, NDS_Register_Negotiation_Deal_Primers},
    {14, NDS_Register_Facility_Primers},
    {15, NDS_Register_Save_Slot_Primers},
    {16, NDS_Register_Fixture_Primers},
    {17, NDS_Register_Stat_Row_Primers},
    {18, NDS_Register_Comp_Table_Primers},
    {19, NDS_Register_Core_State_Primers},
    {20, NDS_Register_Player_Primers},
    {21, NDS_Register_Manager_Record_Primers},
    {22, NDS_Register_Stadium_Primers},
    {23, NDS_Register_Chairman_Primers},
    {24, NDS_Register_Club_Primers},
    {25, NDS_Register_Team_Primers},
    {26, NDS_Register_Competition_Primers},
    {27, NDS_Register_Scout_Primers},
    {28, NDS_Register_Coaching_Primers},
    {29, NDS_Register_Physio_Primers},
    {30, NDS_Register_Commercial_Manager_Primers},
    {31, NDS_Register_Country_Primers},
    {32, NDS_Register_Step_32_Own_Primers},
    {33, NDS_Register_Person_Primers},
    {34, NDS_Register_Own_Primers},
};
}  // namespace

void NDS_Register_Hub_Primers(cNDS_System& nds) { NDS_Register_Inbox_Hub_Primers(nds); }

// Step 5, context 17: the user's career and the club he chooses in a new game.
void NDS_Register_Context_17_Primers(cNDS_System& nds) {
    // Both groups reach step 5 through NDS_Register_Step_5_Primers, so context 17 has no row of
    // its own in the table.
    NDS_Register_User_Career_Primers(nds);
    NDS_Register_Club_Choice_Primers(nds);
}

// Gathers groups that have no row in the table under step 34. A group moved from here into the
// table must also be removed from this function, or its fields would be registered twice.
void NDS_Register_Own_Primers(cNDS_System& nds) {
    NDS_Register_Inbox_Own_Primers(nds);
    NDS_Register_Question_Flag_Primers(nds);
    NDS_Register_Core_Busy_Primer(nds);
    NDS_Register_Match_Button_Primers(nds);
    NDS_Register_Club_Own_Primers(nds);
    // The conversation event's choices and the transfer market's search.
    NDS_Register_Event_Choice_Primers(nds);
    NDS_Register_Market_Search_Primers(nds);
    // The board's requests and a staff member's release, as buttons.
    NDS_Register_Board_Primers(nds);
}

// Step 4, context 33: the completed-transfer browser and the club finder.
void NDS_Register_Step_4_Own_Primers(cNDS_System& nds) {
    NDS_Register_History_Filter_Primers(nds);
    NDS_Register_Transfer_History_Primers(nds);
}

// Step 32: the player-search and staff-search forms.
void NDS_Register_Step_32_Own_Primers(cNDS_System& nds) { NDS_Register_Search_Form_Primers(nds); }

void NDS_Register_Step_5_Primers(cNDS_System& nds) {
    // The table gives step 5 a single function, so context 17, the chosen country and the league's
    // clubs are chained here.
    NDS_Register_Context_17_Primers(nds);
    NDS_Register_Country_Choice_Primers(nds);
    NDS_Register_Comp_Club_List_Primers(nds);
}

// The match clock shares its source with the save slots, yet it belongs to step 6 while the slot
// fields are registered by step 15.
void NDS_Register_Step_6_Own_Primers(cNDS_System& nds) { NDS_Register_Match_Clock_Primer(nds); }

void NDS_InstallPrimers() {
    for (const NDS_Primers_Step& s : kNDS_Primers_Steps)
        if (s.registrar != nullptr) cNDS_System::Set_Step_Registrar(s.step, s.registrar);
}
