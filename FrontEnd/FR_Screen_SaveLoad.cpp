/** @file FR_Screen_SaveLoad.cpp The save and load screens over the application's save/load queue. */
#include "FR_Screen_SaveLoad.h"

#include "FR_Screens.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"

// Both screens run through one shared callback: set-up fills a request and hands it to the queue
// hook, each step polls that same record for an outcome, and exit only forgets the element. The
// outcome comes back solely through the record's fields, which is why each screen's state is a
// static that outlives the visit. The helpers at the end also serve other screens.
bool (*FR_SaveLoad_Push)(FR_SaveLoad_Request* request) = nullptr;
void (*FR_SaveLoad_Rebuild_Core)() = nullptr;

namespace {
int32_t SaveLoad_Setup(FR_SaveLoad_Screen_State& s, cUI_Base* element, int32_t request_kind) {
    s.master = nullptr;
    s.finished = 0;
    if (element == nullptr || element->GetScene() == nullptr) return 0;
    s.master = element->GetScene()->FindElementByName("Master");
    // Resetting the whole record keeps flags from an earlier visit from ending this one on its
    // first step.
    s.request = FR_SaveLoad_Request();
    s.request.kind = request_kind;
    // A record still queued from an earlier visit is not queued twice: one request runs one dialog.
    if (FR_SaveLoad_Push != nullptr) FR_SaveLoad_Push(&s.request);
    FR_Screen_Restart_Block(s.master, FR_SAVELOAD_BLOCK_RUNNING);
    return 1;
}

void SaveLoad_Step(FR_SaveLoad_Screen_State& s, bool load) {
    FR_Screen_Clear_Input_Code();
    // The outcome is handled once; without this latch the closing block would restart from time 0
    // on every step.
    if (s.finished != 0) return;
    const FR_SaveLoad_Request& r = s.request;
    // Cancellation is tested before completion, so a record with both flags set counts as failed.
    // Either outcome waits until reserved is 0. For example, a load with cancelled 1, dropped 1
    // and reserved 0 calls the rebuild hook and plays block 402, while one with only done set
    // plays 403.
    if (r.cancelled != 0 && r.reserved == 0) {
        // A load that failed part-way leaves no game worth keeping.
        if (load && r.dropped != 0 && FR_SaveLoad_Rebuild_Core != nullptr) FR_SaveLoad_Rebuild_Core();
        s.finished = 1;
        FR_Screen_Restart_Block(s.master, FR_SAVELOAD_BLOCK_ENDED);
    } else if (r.done != 0 && r.reserved == 0) {
        s.finished = 1;
        FR_Screen_Restart_Block(s.master, load ? FR_SAVELOAD_BLOCK_LOADED : FR_SAVELOAD_BLOCK_ENDED);
    }
}

int32_t SaveLoad_Screen(FR_SaveLoad_Screen_State& s, cUI_Base* element, int32_t kind, bool load) {
    if (kind == 0) return SaveLoad_Setup(s, element, load ? FR_SaveLoad_Request::LOAD : FR_SaveLoad_Request::SAVE);
    if (kind == 2) {
        // The record stays where it is: the queue runs or drops it by its own rules.
        s.master = nullptr;
        s.finished = 0;
        return 1;
    }
    // Set-up and exit are handled above this test, so they work even when another menu is active.
    if (!FR_Screen_Menu_Is_Active(element)) return 1;
    if (kind == 1) SaveLoad_Step(s, load);
    return 1;
}
}  // namespace

FR_SaveLoad_Screen_State& Save_Screen_State() {
    static FR_SaveLoad_Screen_State state;
    return state;
}

FR_SaveLoad_Screen_State& Load_Screen_State() {
    static FR_SaveLoad_Screen_State state;
    return state;
}

int32_t Save_Screen(cUI_Base* element, int32_t kind) { return SaveLoad_Screen(Save_Screen_State(), element, kind, false); }

int32_t Load_Screen(cUI_Base* element, int32_t kind) { return SaveLoad_Screen(Load_Screen_State(), element, kind, true); }

bool FR_Screen_Menu_Is_Active(const cUI_Base* element) {
    cFR_Flow* flow = cFR_Flow::Get();
    cFR_Menu* active = flow != nullptr ? flow->Get_System().Get_Active_Menu() : nullptr;
    // Scenes are compared, not elements, so any element of the active menu's scene passes; without
    // a flow or an active menu the answer is false.
    return element != nullptr && element->GetScene() != nullptr && active != nullptr &&
           active->GetScene() == element->GetScene();
}

void FR_Screen_Restart_Block(cUI_Base* element, int32_t block) {
    if (element != nullptr) element->RestartEventBlock(block, 1);
}

int32_t FR_Screen_Input_Code() { return FR_Frame_Input_Code != nullptr ? *FR_Frame_Input_Code : 0; }

void FR_Screen_Clear_Input_Code() {
    if (FR_Frame_Input_Code != nullptr) *FR_Frame_Input_Code = 0;
}
