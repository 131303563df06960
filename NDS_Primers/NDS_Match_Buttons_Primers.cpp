/** @file NDS_Match_Buttons_Primers.cpp The match screen's start and continue buttons. */
#include "NDS_Match_Buttons_Primers.h"

#include "NDS_Match_Actions_Primer.h"
#include "NDS_Match_Changes_Primer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "NDS_Player_Common.h"
#include "NDS_Scout_Primers.h"
#include "UI_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cKTME_Control.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"

namespace {
// Primes the start and continue buttons of context 19. A submission takes the short way through
// MatchButtons_Press and only raises a flag on the UI's flow link. Any other priming of a button
// reads the flow link's flags and the play state, then sets the colour, the enabled state and the
// focus; the continue button also reads the day stage and picks a caption. The two choice
// functions depend on their arguments alone, while the primers share the installed enable callback
// and the refresh guard. The registration at the end also brings in the changes and actions
// buttons.
constexpr int32_t MatchButtons_Busy_States[] = {2, 6, 8, 12, 13, 15, 16, 20, 22, 26, 27, 28};
constexpr int32_t MATCHBUTTONS_KICK_OFF = 307, MATCHBUTTONS_PAUSE = 308, MATCHBUTTONS_CONTINUE = 309;
constexpr char MATCHBUTTONS_START_NAME[] = "PCB_start";

NDS_Button_Enable g_match_buttons_enable = nullptr;
// The start button refreshes itself by name: a second priming from inside the first stops here.
bool g_match_buttons_refreshing = false;

cUI_FlowLink* MatchButtons_Flow() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFlow() : nullptr;
}

bool MatchButtons_Flag(int32_t flag) {
    cUI_FlowLink* flow = MatchButtons_Flow();
    return flow != nullptr && flow->Get_Flag(flag) != 0;
}

// Without a match control the state reads 0, which is in neither the busy list nor the caption
// tests, so it dims nothing and names nothing.
int32_t MatchButtons_Play_State() { return KTME_Game_Control != nullptr ? KTME_Game_Control->Get_Play_State() : 0; }

int32_t MatchButtons_Press(cNDS_Prime* p, int32_t flag) {
    if (!p->IsSubmission()) return 1;
    if (cUI_FlowLink* flow = MatchButtons_Flow()) flow->Set_Flag(flag, 1);
    return 1;
}

// Dimmed and disabled, or white and enabled.
void MatchButtons_Look(cNDS_Prime* p, bool dimmed) {
    if (dimmed)
        NDS_Set_Colour(p, 100, 255, 255, 255);
    else
        NDS_Set_Colour(p, 255, 255, 255, 255);
    if (g_match_buttons_enable != nullptr) g_match_buttons_enable(p->element, !dimmed);
}

void MatchButtons_Focus(cUI_Base* button) {
    if (cUI_Scene* scene = button->GetScene()) scene->GetFocusSystem().Enter(scene);
}

bool MatchButtons_Is_Button(const cNDS_Prime* p) {
    return p->element != nullptr && p->element->GetKind() == UILIB_TYPEID::PCButton;
}
}  // namespace

bool NDS_Match_Start_Dimmed(bool start_pressed, bool busy, int32_t play_state) {
    return start_pressed || busy ||
           std::find(std::begin(MatchButtons_Busy_States), std::end(MatchButtons_Busy_States), play_state) !=
               std::end(MatchButtons_Busy_States);
}

int32_t NDS_Match_Continue_Caption(bool in_match, bool busy, bool paused, int32_t stage, int32_t play_state) {
    if (!in_match) return MATCHBUTTONS_KICK_OFF;
    // The order of the tests decides: with stage 10 and play state 1, a match that is not busy
    // gets 309 here, while a busy one falls through to the next test and gets 307.
    if (!busy && stage == 10) return MATCHBUTTONS_CONTINUE;
    if (play_state == 1) return MATCHBUTTONS_KICK_OFF;
    if (play_state == 13 || play_state == 7) return MATCHBUTTONS_CONTINUE;
    if (stage == 8) return paused ? MATCHBUTTONS_KICK_OFF : MATCHBUTTONS_PAUSE;
    return 0;
}

int32_t NDS_Match_Start_Button(cNDS_Prime* p) {
    if (p->IsSubmission()) return MatchButtons_Press(p, cUI_FlowLink::FLAG_START_PRESSED);
    // Tested after the submission, so a press raises its flag whatever element carries it; only
    // the look is limited to buttons.
    if (!MatchButtons_Is_Button(p)) return 1;
    const bool pressed = MatchButtons_Flag(cUI_FlowLink::FLAG_START_PRESSED);
    MatchButtons_Look(p, NDS_Match_Start_Dimmed(pressed, MatchButtons_Flag(cUI_FlowLink::FLAG_MATCH_BUSY),
                                                MatchButtons_Play_State()));
    cUI_Scene* scene = p->element->GetScene();
    // The named button may be the one being primed. While the start flag stays set, each refresh
    // would come back here and refresh again without end, so the guard lets only the outer priming
    // do it.
    if (pressed && scene != nullptr && !g_match_buttons_refreshing) {
        if (cUI_Base* start = scene->FindElementByName(MATCHBUTTONS_START_NAME)) {
            g_match_buttons_refreshing = true;
            // The primed bit is cleared first, so the refresh finds the button marked as not yet
            // primed.
            start->GetNDSID().SetKeyBit(cNDS_ID::KEY_PRIMED, false);
            start->RefreshNDS();
            g_match_buttons_refreshing = false;
        }
    }
    MatchButtons_Focus(p->element);
    return 1;
}

int32_t NDS_Match_Continue_Button(cNDS_Prime* p) {
    if (p->IsSubmission()) return MatchButtons_Press(p, cUI_FlowLink::FLAG_CONTINUE_PRESSED);
    if (!MatchButtons_Is_Button(p)) return 1;
    const bool busy = MatchButtons_Flag(cUI_FlowLink::FLAG_MATCH_BUSY);
    MatchButtons_Look(p, busy || MatchButtons_Flag(cUI_FlowLink::FLAG_START_PRESSED));
    // Stage 0 matches no caption test, so without the game core only the match flag and the play
    // state can choose a caption.
    const int32_t stage = KT_Game_Core != nullptr ? KT_Game_Core->day_stage : 0;
    const int32_t caption =
        NDS_Match_Continue_Caption(MatchButtons_Flag(cUI_FlowLink::FLAG_IN_MATCH), busy,
                                   MatchButtons_Flag(cUI_FlowLink::FLAG_PAUSED), stage, MatchButtons_Play_State());
    const NDS_Button_Caption set_caption = NDS_Get_Button_Caption();
    if (caption != 0 && set_caption != nullptr) {
        // A copy of its own, since MakeUpper changes the characters in place and the core string
        // must stay as it is.
        std::string text = NDS_Core_String(caption);
        cBPC_CharMap::MakeUpper(text.data());
        set_caption(p->element, text.c_str());
    }
    MatchButtons_Focus(p->element);
    return 1;
}

void NDS_Set_Button_Enable(NDS_Button_Enable enable) { g_match_buttons_enable = enable; }
NDS_Button_Enable NDS_Get_Button_Enable() { return g_match_buttons_enable; }

void NDS_Register_Match_Button_Primers(cNDS_System& nds) {
    nds.Register_Primer(19, 662, NDS_Match_Start_Button);
    nds.Register_Primer(19, 661, NDS_Match_Continue_Button);
    NDS_Register_Match_Changes_Primer(nds);
    NDS_Register_Match_Actions_Primer(nds);
}
