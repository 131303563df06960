/** @file NDS_Core_Busy_Primers.cpp The core-busy menu's stop button. */
#include "NDS_Core_Busy_Primers.h"

#include "cKT_Interface_User.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_EVB.h"
#include "cUI_EventSystem.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"

// Answers 0 on every path and acts just on a submission while both a game and a current user
// exist. It raises the front end's stop flag, then walks from the record's element through its
// scene to the named busy element's event system, and silences and halts the listed blocks there.
int32_t NDS_Core_Busy_Stop(cNDS_Prime* p) {
    if (!p->IsSubmission() || KT_Game_Core == nullptr || KT_Current_User() == nullptr) return 0;
    const cUI_System* ui = cUI_System::Get();
    // Raised before the scene lookups, so the request still goes out when the element, its scene
    // or the busy element is missing.
    if (cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr)
        flow->Set_Flag(cUI_FlowLink::FLAG_CORE_BUSY_REQUEST, 1);
    cUI_Scene* scene = p->element != nullptr ? p->element->GetScene() : nullptr;
    cUI_Base* busy = scene != nullptr ? scene->FindElementByName(NDS_CORE_BUSY_ELEMENT) : nullptr;
    cUI_EventSystem* events = busy != nullptr ? busy->GetEventSystem() : nullptr;
    if (events == nullptr) return 0;
    for (int id : NDS_CORE_BUSY_BLOCKS) {
        if (cUI_EVB* block = events->FindBlock(id)) {
            block->StopSounds();
            block->SetRunning(false);
        }
    }
    return 0;
}

void NDS_Register_Core_Busy_Primer(cNDS_System& nds) { nds.Register_Primer(19, 438, NDS_Core_Busy_Stop); }
