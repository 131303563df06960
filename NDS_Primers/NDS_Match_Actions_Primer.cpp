/** @file NDS_Match_Actions_Primer.cpp The match screen's actions button. */
#include "NDS_Match_Actions_Primer.h"

#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"

// Answers a press of the actions button by raising FLAG_ACTIONS_BUTTON; a press without a UI
// system or flow link sets nothing, and the primer returns 1 on every path.
int32_t NDS_Match_Actions_Button(cNDS_Prime* p) {
    if (!p->IsSubmission()) return 1;
    const cUI_System* ui = cUI_System::Get();
    if (cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr) flow->Set_Flag(cUI_FlowLink::FLAG_ACTIONS_BUTTON, 1);
    return 1;
}

void NDS_Register_Match_Actions_Primer(cNDS_System& nds) { nds.Register_Primer(19, 659, NDS_Match_Actions_Button); }
