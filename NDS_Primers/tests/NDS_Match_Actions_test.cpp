/** @file NDS_Match_Actions_test.cpp The match screen's actions button: its press raises the actions-button request
 * through the flow; shown, it leaves its button as it is. */
#include <gtest/gtest.h>

#include <cstdint>

#include "NDS_Match_Actions_Primer.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_RecordingFlow.h"
#include "UI_TypeIDs.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

class ActionsElement : public cUI_Base {
public:
    ActionsElement() { SetElementID(cID(UILIB_TYPEID::PCButton, 1)); }
};

class MatchActionsPrimer : public ::testing::Test {
protected:
    void SetUp() override {
        cUI_System::Get()->SetFlow(&flow);
        NDS_InstallPrimers();
    }
    void TearDown() override {
        cUI_System::Get()->SetFlow(nullptr);
        cNDS_System::Clear_Step_Registrars();
    }
    int32_t Others_Raised() const {
        int32_t raised = 0;
        for (int32_t f = 0; f < cUI_FlowLink::FLAGS; ++f)
            if (f != cUI_FlowLink::FLAG_ACTIONS_BUTTON) raised += flow.flags[f];
        return raised;
    }
    NDS_PrimerHarness harness;  // the UI system the flow hangs on
    nds_test::RecordingFlow flow;
};

TEST_F(MatchActionsPrimer, APressRaisesTheActionsRequestAndShowingLeavesTheButtonAlone) {
    ActionsElement button;
    button.SetVisibleRecursive(1);
    cNDS_Prime shown;
    shown.element = &button;
    EXPECT_EQ(NDS_Match_Actions_Button(&shown), 1);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_ACTIONS_BUTTON], 0) << "showing is no press";
    EXPECT_TRUE(button.IsVisible());

    cNDS_Prime press;
    press.element = &button;
    press.flags = cNDS_Prime::FLAG_SUBMIT;
    EXPECT_EQ(NDS_Match_Actions_Button(&press), 1);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_ACTIONS_BUTTON], 1);
    EXPECT_EQ(Others_Raised(), 0) << "the play and change requests untouched";

    // Without a flow a press does nothing and breaks nothing.
    flow.flags[cUI_FlowLink::FLAG_ACTIONS_BUTTON] = 0;
    cUI_System::Get()->SetFlow(nullptr);
    EXPECT_EQ(NDS_Match_Actions_Button(&press), 1);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_ACTIONS_BUTTON], 0);

    // Registered as context 19's field 659, beside the other match buttons.
    harness.System().Register_Primers();
    EXPECT_EQ(harness.System().Get_Primer(19, 659), &NDS_Match_Actions_Button);
    EXPECT_NE(harness.System().Get_Primer(19, 660), &NDS_Match_Actions_Button);
}

}  // namespace KT_UNITY_FILE
}  // namespace
