/** @file NDS_Match_Changes_Primer.cpp The match screen's changes button. */
#include "NDS_Match_Changes_Primer.h"

#include <algorithm>
#include <iterator>

#include "NDS_Match_Buttons_Primers.h"
#include "UI_TypeIDs.h"
#include "cKTME_Control.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"

namespace {
// The play states that drop the match screen's requests: kick-offs, whistles and the ends of periods.
constexpr int32_t MatchChanges_Dropping_States[] = {2, 6, 8, 12, 13, 15, 16, 20, 22, 26, 27, 28};

cUI_FlowLink* MatchChanges_Flow() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFlow() : nullptr;
}
}  // namespace

bool NDS_Match_Changes_Offered(bool in_match, bool requested, int32_t phase, int32_t play_state) {
    if (!in_match || requested) return false;
    // Half time shown: the engine stands there or has run ahead into the second half's set-up; a change asked
    // there is taken at once.
    if (play_state == KTME_PERIOD_HALF_TIME) return phase == KTME_PHASE_HALF_TIME || phase == KTME_PHASE_PLAYING;
    if (phase != KTME_PHASE_PLAYING) return false;
    return std::find(std::begin(MatchChanges_Dropping_States), std::end(MatchChanges_Dropping_States), play_state) ==
               std::end(MatchChanges_Dropping_States) &&
           play_state != KTME_PERIOD_HALF_TIME && play_state != KTME_PERIOD_NONE &&
           play_state != KTME_PERIOD_BEFORE_KICK_OFF;
}

int32_t NDS_Match_Changes_Button(cNDS_Prime* p) {
    cUI_FlowLink* flow = MatchChanges_Flow();
    if (p->IsSubmission()) {
        if (flow != nullptr) flow->Set_Flag(cUI_FlowLink::FLAG_CHANGE_REQUEST, 1);
        return 1;
    }
    if (p->element == nullptr || p->element->GetKind() != UILIB_TYPEID::PCButton) return 1;
    cKTME_Control* control = KTME_Game_Control;
    const bool in_match = control != nullptr && control->fixture != nullptr;
    const bool requested = flow != nullptr && flow->Get_Flag(cUI_FlowLink::FLAG_CHANGE_REQUEST) != 0;
    const bool offered = NDS_Match_Changes_Offered(in_match, requested, in_match ? control->phase : 0,
                                                   in_match ? control->Get_Play_State() : 0);
    p->element->SetVisible(offered ? 1 : 0);
    p->element->SetVisibleRecursive(offered ? 1 : 0);
    if (const NDS_Button_Enable enable = NDS_Get_Button_Enable()) enable(p->element, offered);
    return 1;
}

void NDS_Register_Match_Changes_Primer(cNDS_System& nds) { nds.Register_Primer(19, 660, NDS_Match_Changes_Button); }
