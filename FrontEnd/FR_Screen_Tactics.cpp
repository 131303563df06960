/** @file FR_Screen_Tactics.cpp The tactics screen. */
#include "FR_Screen_Tactics.h"

#include "FR_Screen_Hub.h"
#include "FR_Screen_SaveLoad.h"
#include "cFR_Flow.h"
#include "cFR_System.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"

namespace {
// The tactics screen finds its two exits at set-up, then on each active step watches for the leave
// code and goes out through the first exit that is usable. Meanwhile it keeps a pending word
// raised, which the next active step or the exit call turns into a request for the match screen.
// These two variables stand in for the shared words when no pointers are installed.
int32_t g_tactics_own_pending = 0;
int32_t g_tactics_own_request = 0;

int32_t& Tactics_Pending() { return FR_Tactics_Pending != nullptr ? *FR_Tactics_Pending : g_tactics_own_pending; }
int32_t& Tactics_Request() {
    return FR_Open_Actions_Request != nullptr ? *FR_Open_Actions_Request : g_tactics_own_request;
}

// Leaves through the element when it is active and visible: the sound, then its exit (its flow output).
bool Tactics_Leave_Through(cUI_Base* element) {
    if (element == nullptr || !element->IsActive() || !element->IsVisible()) return false;
    if (FR_Hub_Play_Sound != nullptr) FR_Hub_Play_Sound(cID(4, FR_TACTICS_LEAVE_SOUND));
    element->Exit();
    return true;
}

bool Tactics_Hub_Open() {
    cFR_Flow* flow = cFR_Flow::Get();
    return flow != nullptr && flow->Get_System().Is_Hub_Open();
}
}  // namespace

int32_t* FR_Tactics_Pending = nullptr;
int32_t* FR_Open_Actions_Request = nullptr;

FR_Tactics_State& Tactics_Screen_State() {
    static FR_Tactics_State state;
    return state;
}

int32_t Tactics_Screen(cUI_Base* element, int32_t kind) {
    FR_Tactics_State& s = Tactics_Screen_State();
    if (kind == 0) {
        Tactics_Pending() = 0;
        s = FR_Tactics_State();
        if (element == nullptr || element->GetScene() == nullptr) return 0;
        s.go_to_match = element->GetScene()->FindElementByName("Go_To_Match");
        s.back_to_match = element->GetScene()->FindElementByName("Back_To_Match");
        return 1;
    }
    // Exit passes even when the menu is no longer active, so a pending word still gets turned into
    // a request below.
    if (kind != 2 && !FR_Screen_Menu_Is_Active(element)) return 1;
    // The match screen opens its actions once its own menu is active again.
    if (Tactics_Pending() != 0) {
        Tactics_Request() = 1;
        Tactics_Pending() = 0;
    }
    if (kind == 2) {
        s = FR_Tactics_State();
        return 1;
    }
    if (kind != 1) return 1;
    Tactics_Pending() = 1;
    if (FR_Screen_Input_Code() == FR_TACTICS_LEAVE_CODE) {
        FR_Screen_Clear_Input_Code();
        // The second exit is tried only when the first is missing, inactive or hidden, so one
        // press leaves through one element at most.
        if (Tactics_Leave_Through(s.go_to_match) || Tactics_Leave_Through(s.back_to_match)) return 1;
    }
    // While the hub is open the input code is left in place for it.
    if (!Tactics_Hub_Open()) FR_Screen_Clear_Input_Code();
    return 1;
}
