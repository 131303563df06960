/** @file NDS_Core_Busy_Primers_test.cpp The core-busy menu's stop button over a game whose user has a club, and
 * without a game. */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "NDS_Core_Busy_Primers.h"
#include "NDS_GameSuite.h"
#include "NDS_Match_Buttons_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_RecordingFlow.h"
#include "UI_NameHash.h"
#include "WB_MenuWriter.h"
#include "cBPC_Reader.h"
#include "cNDS_Prime.h"
#include "cUI_Base.h"
#include "cUI_EVB.h"
#include "cUI_Event_Sys.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// A scene with the busy element, its blocks 101, 538 and 700 running, and the stop button beside it.
struct BusyScene {
    BusyScene() {
        busy->SetNameHash(UI_NameHash(NDS_CORE_BUSY_ELEMENT));
        for (cUI_Base* e : {busy, button}) {
            e->SetScene(&scene);
            scene.GetElements().push_back(e);
        }
        busy->SetEventSystem(new cUI_Event_Sys(busy));
        for (int32_t id : {101, 538, 700}) {
            const std::vector<uint8_t> bytes = WB_BuildMenuEventBlock(static_cast<uint32_t>(id), 0, WB_BuildAniStream({}));
            cBPC_Reader file(bytes.data(), bytes.size());
            EXPECT_TRUE(busy->GetEventSystem()->ReadBlocks(file, 1));
            busy->GetEventSystem()->FindBlock(id)->SetRunning(true);
        }
    }
    bool Running(int32_t id) { return busy->GetEventSystem()->FindBlock(id)->IsRunning(); }
    int32_t Press(bool submit) {
        cNDS_Prime p;
        p.element = button;
        p.flags = submit ? cNDS_Prime::FLAG_SUBMIT : 0;
        return NDS_Core_Busy_Stop(&p);
    }
    cUI_Scene scene;
    cUI_Base* busy = new cUI_Base();
    cUI_Base* button = new cUI_Base();
};

class CoreBusyStop : public nds_test::GameSuite<4711> {
protected:
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        cUI_System::Get()->SetFlow(&flow);
    }
    void TearDown() override { cUI_System::Get()->SetFlow(nullptr); }
    NDS_PrimerHarness harness;  // the UI system the primers reach the front end through
    nds_test::RecordingFlow flow;
};

TEST_F(CoreBusyStop, PressingRaisesTheRequestAndStopsTheBusyBlocks) {
    BusyScene scene;
    EXPECT_EQ(scene.Press(false), 0) << "shown, the button does nothing";
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_CORE_BUSY_REQUEST], 0);
    EXPECT_TRUE(scene.Running(101));

    EXPECT_EQ(scene.Press(true), 0);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_CORE_BUSY_REQUEST], 1);
    EXPECT_FALSE(scene.Running(101));
    EXPECT_FALSE(scene.Running(538));
    EXPECT_TRUE(scene.Running(700)) << "only the two busy blocks stop";

    // A button whose scene lacks the busy element, or that has no scene, still raises the request.
    flow.flags[cUI_FlowLink::FLAG_CORE_BUSY_REQUEST] = 0;
    cUI_Base alone;
    cNDS_Prime p;
    p.element = &alone;
    p.flags = cNDS_Prime::FLAG_SUBMIT;
    EXPECT_EQ(NDS_Core_Busy_Stop(&p), 0);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_CORE_BUSY_REQUEST], 1);
}

TEST(CoreBusyStopWithoutGame, WithoutAUserNothingHappens) {
    ASSERT_EQ(KT_Game_Core, nullptr);
    NDS_PrimerHarness harness;
    nds_test::RecordingFlow flow;
    cUI_System::Get()->SetFlow(&flow);
    BusyScene scene;
    EXPECT_EQ(scene.Press(true), 0);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_CORE_BUSY_REQUEST], 0);
    EXPECT_TRUE(scene.Running(101));
    EXPECT_TRUE(scene.Running(538));
    cUI_System::Get()->SetFlow(nullptr);
}

// The match screen's start (662) and continue (661) buttons: shown they change nothing, pressed they raise their flag.
TEST(MatchButtons, PressingRaisesTheStartOrContinueFlag) {
    NDS_PrimerHarness harness;
    nds_test::RecordingFlow flow;
    cUI_System::Get()->SetFlow(&flow);
    const struct {
        int32_t (*primer)(cNDS_Prime*);
        int32_t flag;
        int32_t other;
    } cases[] = {
        {NDS_Match_Start_Button, cUI_FlowLink::FLAG_START_PRESSED, cUI_FlowLink::FLAG_CONTINUE_PRESSED},
        {NDS_Match_Continue_Button, cUI_FlowLink::FLAG_CONTINUE_PRESSED, cUI_FlowLink::FLAG_START_PRESSED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        flow.flags[c.flag] = flow.flags[c.other] = 0;
        cUI_Base button;
        cNDS_Prime p;
        p.element = &button;
        EXPECT_EQ(c.primer(&p), 1);
        EXPECT_EQ(flow.flags[c.flag], 0) << "shown only";
        p.flags = cNDS_Prime::FLAG_SUBMIT;
        EXPECT_EQ(c.primer(&p), 1);
        EXPECT_EQ(flow.flags[c.flag], 1);
        EXPECT_EQ(flow.flags[c.other], 0);
    }
    cUI_System::Get()->SetFlow(nullptr);
    // Without a flow a press does nothing.
    cNDS_Prime p;
    p.flags = cNDS_Prime::FLAG_SUBMIT;
    EXPECT_EQ(NDS_Match_Start_Button(&p), 1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
