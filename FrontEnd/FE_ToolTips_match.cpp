/** @file FE_ToolTips_match.cpp The pop-ups' items on the live match and on the screen's list: the match screen's
 * play controls and the list's edit and held row. */
#include "BPC_TypeIDs.h"
#include "FE_ToolTips.h"
#include "FR_Screen_Match.h"
#include "UI_TypeIDs.h"
#include "cKTME_Control.h"
#include "cKT_Fix.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

namespace {
// The engine's control when `id` names the fixture it plays; null otherwise.
cKTME_Control* TipsMatch_Control_Of(cID id) {
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Fixture) return nullptr;
    cKTME_Control* control = KTME_Game_Control;
    if (control == nullptr || control->fixture == nullptr) return nullptr;
    cID playing;
    control->fixture->Get_ID(&playing);
    return playing == id ? control : nullptr;
}

// The user asks for changes: the engine pauses at its next stoppage, keeping the phase it resumes to.
void TipsMatch_Ask_For_Changes(cKTME_Control& control) {
    Match_Screen_State.waiting_for_stoppage = 1;
    if (control.phase != KTME_PHASE_PAUSE_REQUESTED && control.phase != KTME_PHASE_PAUSED) control.saved_phase = control.phase;
    control.phase = KTME_PHASE_PAUSE_REQUESTED;
}

int32_t TipsMatch_Play_Button(cKTME_Control& control) {
    cMatch_Screen_State& f = Match_Screen_State;
    const int32_t state = control.Get_Play_State();
    if (control.phase == KTME_PHASE_PLAYING && state != KTME_PERIOD_HALF_TIME && state != KTME_PERIOD_FULL_TIME) {
        // Playing: the button pauses and resumes the screen's clock.
        const bool running = f.run != 0;
        f.run = running ? 0 : 1;
        f.user_paused = running ? 1 : 0;
        return 1;
    }
    if (f.waiting_for_stoppage == 0 && control.phase == KTME_PHASE_PAUSED) {
        control.Resume_Play();
        f.user_paused = 0;
        f.run = 1;
        return 1;
    }
    if (state == KTME_PERIOD_BEFORE_KICK_OFF) {
        f.user_paused = 0;
        if (f.started_by_item == 0) {
            // A line-up the engine refuses leaves the match to start on a later press, not to resume into set-up.
            if (control.Start_Play(256.0f) != 1) return 0;
            f.started_by_item = 1;
        } else {
            control.Resume_Play();
        }
        f.run = 1;
        return 1;
    }
    if (state == KTME_PERIOD_FULL_TIME) {
        f.user_paused = 0;
        return 0;
    }
    if (state == KTME_PERIOD_HALF_TIME) {
        f.half_time_done = 1;
        f.user_paused = 0;
        f.run = 1;
    }
    return 1;
}

// The current scene's list among the elements 86, 38 and 33, in that order; null when it has none.
cUIP_SpreadSheet* TipsMatch_Sheet() {
    cUI_System* ui = cUI_System::Get();
    cUI_Scene* scene = ui != nullptr ? ui->GetCurrentScene() : nullptr;
    if (scene == nullptr) return nullptr;
    for (uint16_t index : {86, 38, 33})
        if (auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByID(cID(UILIB_TYPEID::PCSpreadSheet, index))))
            return sheet;
    return nullptr;
}
}  // namespace

int32_t ToolTip_Match_Action(int32_t action, const UIP_InfoItem& item) {
    const cID id = item.linked_id;
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Fixture) return 0;
    cKTME_Control* control = TipsMatch_Control_Of(id);
    switch (action) {
        case 17:
            if (control == nullptr) return 0;
            TipsMatch_Ask_For_Changes(*control);
            return 1;
        case 18: return control != nullptr ? TipsMatch_Play_Button(*control) : 0;
        case 19: return control != nullptr ? 1 : 0;
        default: return 0;
    }
}

int32_t ToolTip_Sheet_Action(int32_t action, const UIP_InfoItem& item) {
    const cID id = item.linked_id;
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Player || (action != 28 && action != 29)) return 0;
    cUIP_SpreadSheet* sheet = TipsMatch_Sheet();
    if (sheet == nullptr) return 0;
    if (action == 28) {
        sheet->OnEdit(0);
        return 1;
    }
    // The held row is let go: the store's first cursor takes the second's row, and the list primes its links again.
    sheet->SetHeldRow(-1);
    if (cNDS_Base_Store* typed = sheet->GetStore()->GetTyped()) {
        typed->Set_Cursor(0, typed->Get_Cursor(1));
        typed->Clear_Cursor(1);
        typed->Clear_Cursor(2);
    }
    sheet->SetElementFlags(sheet->GetElementFlags() | cUI_Base::EF_PRIMED);
    return 1;
}
