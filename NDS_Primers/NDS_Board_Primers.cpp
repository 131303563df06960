/** @file NDS_Board_Primers.cpp The board screen's requests and a staff member's release, as buttons. */
#include "NDS_Board_Primers.h"

#include "BPC_TypeIDs.h"
#include "NDS_Match_Buttons_Primers.h"
#include "KT_Person_Lookup.h"
#include "NDS_Player_Common.h"
#include <initializer_list>
#include <string>

#include "NDS_Club_Common.h"
#include "cKT_Interface_User.h"
#include "cKT_Person.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// Fills the board's request buttons with their refusal texts, and the button that releases a staff
// member. A request button and its refusal field read the same Board_Request_Refusal, so the
// answer that dims the button also supplies the reason. The release button and NDS_Release_Staff
// both go through Release_Subject, so a press is checked again by the rule that enabled the
// button. Buttons act on a submission first and work out their look afterwards, so the look
// follows the state the press left behind. No release goes through until NDS_Ask_Question is set.
constexpr int32_t BOARD_CONTEXT = 17, PERSON_CONTEXT = 14;
constexpr int32_t REQUEST_TEXTS[] = {303, 304, 305};
constexpr int32_t RELEASE_TEXT = 552, RELEASE_QUESTION = 558, RELEASE_UNPAID = 559;

void Board_Button_Look(cNDS_Prime* p, bool enabled) {
    NDS_Set_Colour(p, enabled ? 255 : 100, 255, 255, 255);
    // Both the element and the enable hook may be null; the colour set above is then the only sign
    // of the state.
    if (p->element != nullptr)
        if (const NDS_Button_Enable enable = NDS_Get_Button_Enable()) enable(p->element, enabled);
}

template <int32_t REQUEST>
int32_t Board_Request_Button(cNDS_Prime* p) {
    cKT_User* user = KT_Game_Core != nullptr ? KT_Current_User() : nullptr;
    if (user == nullptr) return 0;
    // REQUEST is used directly as an index, so each request constant must be 0, 1 or 2.
    p->text = NDS_Core_String(REQUEST_TEXTS[REQUEST]);
    p->linked_id = user->Get_Person_ID();
    // Made once: a second press meets the request's own refusal.
    if (p->IsSubmission()) user->Make_Board_Request(REQUEST);
    Board_Button_Look(p, user->Board_Request_Refusal(REQUEST) == 0);
    return 1;
}

template <int32_t REQUEST>
int32_t Board_Refusal_Text(cNDS_Prime* p) {
    cKT_User* user = KT_Game_Core != nullptr ? KT_Current_User() : nullptr;
    const int32_t refusal = user != nullptr ? user->Board_Request_Refusal(REQUEST) : 0;
    // The refusal code doubles as the number of its core string; 0, which also stands in when
    // there is no user, gives an empty text.
    p->text = refusal != 0 ? NDS_Core_String(refusal) : "";
    p->sort_value = refusal;
    return 1;
}

// A coach, scout or physio of the user's club; null for anyone else.
cKT_Person* Release_Subject(cID id) {
    const uint16_t type = id.GetTypeIndex();
    if (KT_Game_Core == nullptr || KT_Current_User() == nullptr || id.GetItemIndex() == 0 ||
        (type != KTCORE_TYPEID_Coach && type != KTCORE_TYPEID_Scout && type != KTCORE_TYPEID_Physio))
        return nullptr;
    cKT_Person* person = KT_Find_Person(id);
    // The club's item index is tested for 0 before the comparison, so a user without a club cannot
    // match a person whose club ID is empty too.
    const cID club = Get_User_Club_ID(nullptr);
    return person != nullptr && club.GetItemIndex() != 0 && person->Get_Club_ID(nullptr) == club ? person : nullptr;
}

int32_t Staff_Release_Button(cNDS_Prime* p) {
    p->text = NDS_Core_String(RELEASE_TEXT);
    p->linked_id = p->source_id;
    if (p->IsSubmission()) NDS_Release_Staff(p->source_id);
    Board_Button_Look(p, Release_Subject(p->source_id) != nullptr);
    return 1;
}

}  // namespace

int32_t (*NDS_Ask_Question)(const char* text, int32_t question) = nullptr;

bool NDS_Release_Staff(cID id) {
    cKT_Person* person = Release_Subject(id);
    cKT_User* user = person != nullptr ? KT_Current_User() : nullptr;
    if (user == nullptr || NDS_Ask_Question == nullptr) return false;
    char name[64] = {};
    person->Get_Short_Name(name, sizeof name);
    const int32_t pay_off = person->Get_Release_Cost();
    // A scratch record, used only to borrow the money formatting for the question's text.
    cNDS_Prime shown;
    NDS_Club_Money_Text(&shown, pay_off, 1);
    const std::string money = shown.text;
    // A pay-off of 5000 against a balance of 4000 stops here; a pay-off of 0 passes even when the
    // balance is negative.
    if (pay_off > 0 && user->accounts.current_balance < pay_off) {
        NDS_Ask_Question(KT_Fill_Text(NDS_Core_String(RELEASE_UNPAID), {name, money}).c_str(), 0);
        return false;
    }
    if (NDS_Ask_Question(KT_Fill_Text(NDS_Core_String(RELEASE_QUESTION), {name, money}).c_str(), 1) == 0) return false;
    return user->Fire(id) != 0;
}

void NDS_Register_Board_Primers(cNDS_System& nds) {
    nds.Register_Primer(BOARD_CONTEXT, NDS_BOARD_REQUEST_FIELD, Board_Request_Button<cKT_User::REQUEST_FUNDS>);
    nds.Register_Primer(BOARD_CONTEXT, NDS_BOARD_REQUEST_FIELD + 1, Board_Request_Button<cKT_User::REQUEST_CHAIRMAN>);
    nds.Register_Primer(BOARD_CONTEXT, NDS_BOARD_REQUEST_FIELD + 2, Board_Request_Button<cKT_User::REQUEST_MEETING>);
    nds.Register_Primer(BOARD_CONTEXT, NDS_BOARD_REFUSAL_FIELD, Board_Refusal_Text<cKT_User::REQUEST_FUNDS>);
    nds.Register_Primer(BOARD_CONTEXT, NDS_BOARD_REFUSAL_FIELD + 1, Board_Refusal_Text<cKT_User::REQUEST_CHAIRMAN>);
    nds.Register_Primer(BOARD_CONTEXT, NDS_BOARD_REFUSAL_FIELD + 2, Board_Refusal_Text<cKT_User::REQUEST_MEETING>);
    nds.Register_Primer(PERSON_CONTEXT, NDS_STAFF_RELEASE_FIELD, Staff_Release_Button);
}
