/** @file NDS_Match_Buttons_Primers.cpp The match screen's start and continue buttons. */
#include "NDS_Match_Buttons_Primers.h"

#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"

namespace {
int32_t MatchButtons_Press(cNDS_Prime* p, int32_t flag) {
    if (!p->IsSubmission()) return 1;
    const cUI_System* ui = cUI_System::Get();
    if (cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr) flow->Set_Flag(flag, 1);
    return 1;
}
}  // namespace

int32_t NDS_Match_Start_Button(cNDS_Prime* p) { return MatchButtons_Press(p, cUI_FlowLink::FLAG_START_PRESSED); }

int32_t NDS_Match_Continue_Button(cNDS_Prime* p) { return MatchButtons_Press(p, cUI_FlowLink::FLAG_CONTINUE_PRESSED); }

void NDS_Register_Match_Button_Primers(cNDS_System& nds) {
    nds.Register_Primer(19, 662, NDS_Match_Start_Button);
    nds.Register_Primer(19, 661, NDS_Match_Continue_Button);
}
