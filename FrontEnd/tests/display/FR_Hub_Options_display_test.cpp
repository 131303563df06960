/** @file FR_Hub_Options_display_test.cpp The match options set by the mouse and the keys alone, as the window hands
 * them on, a game under way: the hub raised over the title menu, its options column and first entry clicked, the instant result
 * ticked and the match speed stepped on the options screen. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FR_Screen_Hub.h"
#include "FR_Screens.h"
#include "KT_Prefs.h"
#include "KT_SeasonRun.h"
#include "NDS_System_Primers.h"
#include "TestFolder.h"
#include "cAPP_PC_Main.h"
#include "cAPP_View.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cNDS_System.h"
#include "cUIP_TickBox.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"
#include "HubRun.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

TEST(HubDisplay, TheMatchOptionsAreSetByClicksAndKeysFromTheHub) {
    BPC_Error().ResetForTests();
    const TestFolder folder;  // the user folder, where the preferences go
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    cUI_System& ui = harness.UI();
    ui.GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    // The window's input word: the view writes it, the screens read it.
    const int32_t input_before = FE_FrameInputCode;
    FE_FrameInputCode = 0;
    FR_Frame_Input_Code = &FE_FrameInputCode;
    FR_Hub_Refresh_Mark = &hub_run::hub_refresh;
    hub_run::hub_word = 0;
    const int32_t instant_before = KT_Option_Instant_Result;
    const int32_t speed_before = KT_Option_Match_Speed;
    KT_Option_Instant_Result = 0;
    KT_Option_Match_Speed = 1;
    KT_Preferences().Reset();
    {
        // A game under way: the hub's entries open their screens for the user.
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        cNDS_System* nds = ui.GetNDS();
        ASSERT_NE(nds, nullptr);
        ASSERT_EQ(nds->Load_Contexts(), BPC_ERR_OK);
        NDS_Register_Core_State_Primers(*nds);
        cUI_DataStoreLink* fake_stores = ui.GetDataStores();
        ui.SetDataStores(nds);
        cFR_Flow flow;
        flow.Install(ui);
        ui.SetHubCallback(hub_run::HubWordToggle);
        ASSERT_EQ(flow.Load_Project(), 1);
        cFR_System& stack = flow.Get_System();
        stack.Set_Hub_Open_Word(&hub_run::hub_word);
        int32_t last = 0;
        ASSERT_EQ(stack.Arm_Exception("hubsystem", &hub_run::hub_word, &last, 1), 1);
        const FR_RT_Exception* hub = stack.Find_Exception("hubsystem");
        ASSERT_NE(hub, nullptr);
        cAPP_View view(nullptr);
        hub_run::Run run{ui, flow, *nds, view};
        run.Frames(80);
        ASSERT_EQ(run.ActiveFile(), "frontend_title");

        // The middle button raises the hub.
        view.Middle_Up();
        run.Frames(20);
        ASSERT_EQ(hub_run::hub_word, 1);
        cUI_Scene* scene = hub->menu->GetScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(ui.GetCurrentScene(), scene) << "the hub takes the input";
        cUI_Base* column = scene->FindElementByName("mnu_tb_options");
        cUI_Base* panel = scene->FindElementByName("palette9");
        cUI_Base* entry = scene->FindElementByName("noption9_1");
        ASSERT_NE(column, nullptr);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(entry, nullptr);

        // The options column clicked: it has the focus and its panel shows.
        run.Click(column);
        EXPECT_EQ(ui.GetFocusedElement(), column) << "the clicked column has the focus";
        EXPECT_TRUE(panel->IsActive()) << "the options panel shows";
        EXPECT_EQ(hub_run::hub_word, 1) << "the hub stays up";

        // Its first entry clicked: the hub falls and the options screen opens.
        run.Click(entry);
        for (int32_t i = 0; i < 30 && run.ActiveFile() != "options"; ++i) run.Frames(1);
        ASSERT_EQ(run.ActiveFile(), "options");
        EXPECT_EQ(hub_run::hub_word, 0);
        run.Frames(20);
        auto* options = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu());
        ASSERT_NE(options, nullptr);
        cUI_Scene* screen = options->GetScene();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(ui.GetCurrentScene(), screen);
        auto* instant = dynamic_cast<cUIP_TickBox*>(screen->FindElementByName("InstantResult"));
        cUI_Base* speed = screen->FindElementByName("MatchSpeed");
        ASSERT_NE(instant, nullptr);
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(instant->GetTicked(), 0);
        const MenuDescription description(KT_WORLD_FILE);
        const Rect box = description.Of("options", "InstantResult");
        const Rect speed_box = description.Of("options", "MatchSpeed");
        ASSERT_GT(box.w, 0);
        ASSERT_GT(speed_box.w, 0);
        const Picture clear;

        // The tick box clicked: ticked, drawn, and the option follows.
        run.Click(instant);
        EXPECT_EQ(ui.GetFocusedElement(), instant);
        EXPECT_EQ(instant->GetTicked(), 1);
        EXPECT_EQ(KT_Option_Instant_Result, 1);
        const Picture ticked;
        EXPECT_GT(ticked.Differences(clear, box, 40), 20) << "the tick drawn in the box";

        // The match speed: the select box focused by the keys, stepped with the right arrow.
        run.Key(APP_KEY_UP);
        run.Key(APP_KEY_UP);
        EXPECT_EQ(ui.GetFocusedElement(), speed);
        const Picture before_speed;
        run.Key(APP_KEY_RIGHT);
        EXPECT_EQ(KT_Option_Match_Speed, 2) << "the faster speed chosen";
        const Picture after_speed;
        EXPECT_GT(after_speed.Differences(before_speed, speed_box, 40), 20) << "the new choice's text drawn";

        ui.SetDataStores(fake_stores);
        ui.SetFocusedElement(nullptr);
        flow.Clear();
        ui.SetCurrentScene(nullptr);
    }
    FR_Frame_Input_Code = nullptr;
    FR_Hub_Refresh_Mark = nullptr;
    FE_FrameInputCode = input_before;
    UI_ClearScreenCallbacks();
    KT_Option_Instant_Result = instant_before;
    KT_Option_Match_Speed = speed_before;
    KT_Preferences().Reset();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
