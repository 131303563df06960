/** @file DeskRun.h A game under way in the window: the sample world's game started, the flow's title taken down by
 * the hub's home column and the desk open, the window's input word and the hub armed; the display tests of the
 * screens behind the desk run their body on it. Include it after FR_DisplayFrame.h. */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "FR_Questions.h"
#include "FR_Screen_Home.h"
#include "FR_Screen_Hub.h"
#include "FR_Screen_Inbox.h"
#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "NDS_Inbox_Primers.h"
#include "TestFolder.h"
#include "cAPP_PC_Main.h"
#include "cAPP_View.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_System.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"

// What the tests drive: a game under way whose desk the hub's home column opened, the hub armed over it.
using FR_On_The_Desk = std::function<void(cUI_System&, cFR_Flow&, cNDS_System&, cAPP_View&, cUI_Scene* hub_scene,
                                          cFR_Base* desk, cUI_Scene* desk_scene)>;

// The game made ready before the desk opens: by default the user takes the home club and his inbox is emptied.
using FR_Before_The_Desk = std::function<void(season_test::Game&)>;
inline void FR_Desk_Home_Club_Empty_Inbox(season_test::Game& game) {
    game.Take_Home_Club();
    KT_Game_Core->informer.Remove_All_Messages();
}

// Starts the window and the game, opens the desk from the hub and runs `body` on it; everything is put back after.
inline void FR_Run_On_The_Desk(const FR_On_The_Desk& body,
                               const FR_Before_The_Desk& before = FR_Desk_Home_Club_Empty_Inbox) {
    BPC_Error().ResetForTests();
    const TestFolder folder;  // the user folder, where the preferences go
    menu_harness::Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    cUI_System& ui = harness.UI();
    ui.GetClock().SetAveraging(false);
    const FR_DisplayGamePrimers primers(ui);
    ASSERT_TRUE(primers.ready);
    cNDS_System& nds = *ui.GetNDS();
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    Home_Screen_InitGlobals();
    // The inbox screen lists by the inbox fields' sender filter and reads their message-open progress, as in the
    // program.
    NDS_Inbox().Reset();
    FR_Inbox_Source_Filter = &NDS_Inbox().source_filter;
    FR_Inbox_Action_Mode = &NDS_Inbox().open_state;
    const int32_t input_before = FE_FrameInputCode;
    FE_FrameInputCode = 0;
    FR_Frame_Input_Code = &FE_FrameInputCode;
    {
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        before(game);
        if (::testing::Test::HasFatalFailure()) return;
        cFR_Flow flow;
        flow.Install(ui);
        ASSERT_EQ(flow.Load_Project(), 1);
        ASSERT_EQ(Register_Questions(&flow), 1);
        const FR_RT_Exception* hub = FR_DisplayArmHub(ui, flow);
        ASSERT_NE(hub, nullptr);
        cAPP_View view(nullptr);
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 120,
                                                 [&] { return FR_DisplayActiveFile(flow) == "frontend_title"; }))
            << "the title settles: at " << FR_DisplayActiveFile(flow);

        // The hub's home column opens the desk.
        view.Middle_Up();
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 60)) << "the hub settles";
        cUI_Scene* hub_scene = hub->menu->GetScene();
        ASSERT_NE(hub_scene, nullptr);
        FR_DisplayClick(view, ui, flow, nds, hub_scene->FindElementByName("mnu_tb_home"));
        ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "home"));
        // At most the thirty frames the desk was given before: one with a message waiting never holds still.
        FR_DisplayFramesUntilSettled(ui, flow, nds, 30, [&] { return flow.Get_System().Count() == 1; });
        ASSERT_EQ(flow.Get_System().Count(), 1) << "the title closed";
        cUI_Scene* desk_scene = Home_State().scene;
        ASSERT_NE(desk_scene, nullptr);
        body(ui, flow, nds, view, hub_scene, flow.Get_System().Get(0), desk_scene);

        ui.SetFocusedElement(nullptr);
        flow.Clear();
        ui.SetCurrentScene(nullptr);
    }
    FR_Frame_Input_Code = nullptr;
    FR_Hub_Refresh_Mark = nullptr;
    FR_Inbox_Source_Filter = nullptr;
    FR_Inbox_Action_Mode = nullptr;
    FE_FrameInputCode = input_before;
    Home_Screen_InitGlobals();
    UI_ClearScreenCallbacks();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
