/** @file NDS_Match_Changes_test.cpp The match screen's changes button: when a change can be asked, the request its
 * press raises, and the button kept out of sight while no change can be asked. */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "NDS_Match_Buttons_Primers.h"
#include "NDS_Match_Changes_Primer.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_RecordingFlow.h"
#include "UI_TypeIDs.h"
#include "cKTME_Control.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

std::vector<bool>& Changes_Enabled_Seen() {
    static std::vector<bool> seen;
    return seen;
}

class ChangesElement : public cUI_Base {
public:
    explicit ChangesElement(uint16_t kind) { SetElementID(cID(kind, 1)); }
};

TEST(MatchChangesButton, OfferedOnlyInPlayOrAtHalfTimeWithNoChangeAskedYet) {
    const struct {
        bool in_match, requested;
        int32_t phase, play_state;
        bool offered;
    } cases[] = {
        {true, false, KTME_PHASE_PLAYING, 4, true},    // open play
        {true, false, KTME_PHASE_PLAYING, 14, true},   // the second half
        {false, false, KTME_PHASE_PLAYING, 4, false},  // no match
        {true, true, KTME_PHASE_PLAYING, 4, false},    // asked already
        {true, false, KTME_PHASE_PAUSE_REQUESTED, 4, false},  // waiting for the stoppage
        {true, false, KTME_PHASE_PAUSED, 4, false},           // at the stoppage
        {true, false, KTME_PHASE_SET_UP, 1, false},           // before the kick-off
        {true, false, KTME_PHASE_PLAYING, KTME_PERIOD_BEFORE_KICK_OFF, false},
        {true, false, KTME_PHASE_PLAYING, KTME_PERIOD_HALF_TIME, true},     // half time shown, the engine ahead
        {true, false, KTME_PHASE_HALF_TIME, KTME_PERIOD_HALF_TIME, true},   // half time shown, the engine at it
        {true, false, KTME_PHASE_PAUSED, KTME_PERIOD_HALF_TIME, false},     // at half time's stoppage already
        {true, true, KTME_PHASE_HALF_TIME, KTME_PERIOD_HALF_TIME, false},   // asked already at half time
        {true, false, KTME_PHASE_HALF_TIME, KTME_PERIOD_HALF_TIME_WHISTLE, false},  // the whistle still shown
        {true, false, KTME_PHASE_PLAYING, KTME_PERIOD_FULL_TIME, false},  // drops requests
        {true, false, KTME_PHASE_PLAYING, KTME_PERIOD_FIRST_HALF_SETUP, false},
        {true, false, KTME_PHASE_PLAYING, KTME_PERIOD_NOT_IN_PLAY, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NDS_Match_Changes_Offered(c.in_match, c.requested, c.phase, c.play_state), c.offered)
            << c.in_match << c.requested << " phase " << c.phase << " state " << c.play_state;
}

class MatchChangesPrimer : public ::testing::Test {
protected:
    void SetUp() override {
        cUI_System::Get()->SetFlow(&flow);
        Changes_Enabled_Seen().clear();
        NDS_Set_Button_Enable([](cUI_Base*, bool on) { Changes_Enabled_Seen().push_back(on); });
        NDS_InstallPrimers();
        kept_control = KTME_Game_Control;
        KTME_Game_Control = nullptr;
    }
    void TearDown() override {
        KTME_Game_Control = kept_control;
        NDS_Set_Button_Enable(nullptr);
        cUI_System::Get()->SetFlow(nullptr);
        cNDS_System::Clear_Step_Registrars();
    }
    NDS_PrimerHarness harness;  // the UI system the flow hangs on
    nds_test::RecordingFlow flow;
    cKTME_Control* kept_control = nullptr;
};

// A press raises the request through the flow whatever the button shows; out of a match the button is hidden and
// disabled; an element that is no button is left alone.
TEST_F(MatchChangesPrimer, APressRaisesTheRequestAndTheButtonHidesOutOfPlay) {
    ChangesElement button(UILIB_TYPEID::PCButton);
    button.SetVisibleRecursive(1);
    cNDS_Prime shown;
    shown.element = &button;
    EXPECT_EQ(NDS_Match_Changes_Button(&shown), 1);
    EXPECT_FALSE(button.IsVisible()) << "no match in play";
    EXPECT_EQ(Changes_Enabled_Seen(), std::vector<bool>{false});

    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_CHANGE_REQUEST], 0);
    cNDS_Prime press;
    press.element = &button;
    press.flags = cNDS_Prime::FLAG_SUBMIT;
    EXPECT_EQ(NDS_Match_Changes_Button(&press), 1);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_CHANGE_REQUEST], 1);
    EXPECT_EQ(Changes_Enabled_Seen().size(), 1u) << "a press leaves the look alone";

    ChangesElement box(UILIB_TYPEID::PCBox);
    box.SetVisibleRecursive(1);
    cNDS_Prime other;
    other.element = &box;
    EXPECT_EQ(NDS_Match_Changes_Button(&other), 1);
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(Changes_Enabled_Seen().size(), 1u);

    // Registered as context 19's field 660.
    harness.System().Register_Primers();
    EXPECT_EQ(harness.System().Get_Primer(19, 660), &NDS_Match_Changes_Button);
}

}  // namespace KT_UNITY_FILE
}  // namespace
