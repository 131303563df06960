/** @file FR_Screen_Hub_display_test.cpp The world's hub raised over the title menu: the menu below stands still and
 * blurred, the focused toolbar column's panel shows, and Back lets the menu below draw live again. */
#include <gtest/gtest.h>

#include <string>

#include "FR_Screen_Hub.h"
#include "FR_Screens.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_System.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"

#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

// Near the colour: the panels' backs are flat colours, drawn over the dimmed menu below.
auto Near(const Rgb& want) {
    return [want](const Rgb& p) {
        return std::abs(p.r - want.r) < 24 && std::abs(p.g - want.g) < 24 && std::abs(p.b - want.b) < 24;
    };
}

TEST(HubDisplay, TheHubRisesOverTheFrozenMenuSwitchesPanelsWithTheFocusAndFallsOnBack) {
    BPC_Error().ResetForTests();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    cUI_System& ui = harness.UI();
    ui.GetClock().SetAveraging(false);
    int32_t input = 0;
    FR_Frame_Input_Code = &input;
    {
        cFR_Flow flow;
        flow.Install(ui);
        ASSERT_EQ(flow.Load_Project(), 1);
        cFR_System& stack = flow.Get_System();
        const FR_RT_Exception* hub = FR_DisplayArmHub(ui, flow);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->menu->Get_ID().GetItemIndex(), cFR_Menu::HUB_KEEPS_LIVE) << "the hub does not freeze itself";
        auto* title = dynamic_cast<cFR_Menu*>(stack.Get(0));
        ASSERT_NE(title, nullptr);

        const MenuDescription description(KT_WORLD_FILE);
        const Rect entries = description.Of("frontend_title", "NewGame");
        const Rect toolbar = description.Of("hub", "tex_tb_colour_coach");
        const Rect panel = description.Of("hub", "palette1_back").Inset(60);
        ASSERT_GT(entries.w, 0);
        ASSERT_GT(toolbar.w, 0);
        ASSERT_GT(panel.w, 0);
        // The title menu's entrance played out.
        ASSERT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(ui, flow, true); }, 160)) << "the title settles";
        const Picture live;
        ASSERT_GT(live.Count(entries, [](const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; }), 30);

        // The hub key: the hub rises, the screen enters, the first toolbar column has the focus.
        FR_DisplayToggleHub();
        EXPECT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(ui, flow, true); }, 60)) << "the hub settles";
        cUI_Scene* scene = hub->menu->GetScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(Hub_Screen_Get_State().scene, scene) << "the screen entered the hub's scene";
        EXPECT_EQ(FR_Display_Hub_Refresh, 0) << "the screen took the refresh";
        EXPECT_TRUE(title->Get_Overlay().Is_On()) << "the menu below stands still, blurred";
        cUI_Base* home = scene->FindElementByName("mnu_tb_home");
        cUI_Base* manager = scene->FindElementByName("mnu_tb_manager");
        ASSERT_NE(home, nullptr);
        ASSERT_NE(manager, nullptr);
        ui.SetFocusedElement(home);
        EXPECT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(ui, flow, true); }, 40)) << "the home panel settles";
        {
            const Picture raised;
            EXPECT_GT(raised.Differences(live, toolbar, 30), toolbar.w * toolbar.h / 2) << "the toolbar over the menu";
            EXPECT_GT(raised.Count(panel, Near({20, 46, 73})), panel.w * panel.h * 3 / 4) << "the home panel";
            EXPECT_EQ(raised.Count(panel, Near({73, 40, 13})), 0) << "not the manager's";
            const Rect below{0, 670, kWidth, 40};  // under the panel: the title menu's background, dimmed
            EXPECT_GT(raised.Differences(live, below, 6), below.w * below.h / 2) << "the menu below is not drawn live";
            EXPECT_GT(raised.Count(below, [](const Rgb& p) { return p.r + p.g + p.b > 12; }), below.w * below.h / 2)
                << "but it is there";
        }

        // The focus along the toolbar: the manager's panel replaces the home panel.
        ui.SetFocusedElement(manager);
        EXPECT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(ui, flow, true); }, 40)) << "the manager panel settles";
        {
            const Picture moved;
            EXPECT_GT(moved.Count(panel, Near({73, 40, 13})), panel.w * panel.h * 3 / 4) << "the manager panel";
            EXPECT_EQ(moved.Count(panel, Near({20, 46, 73})), 0) << "the home panel hidden";
        }

        // Back: the hub falls, the menu below draws live again.
        input = UI_INPUT_BACK;
        EXPECT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(ui, flow, true); }, 80)) << "the menu below settles";
        EXPECT_EQ(FR_Display_Hub_Word, 0);
        EXPECT_EQ(input, 0);
        {
            const Picture again;
            EXPECT_LT(again.Differences(live, entries, 40), entries.w * entries.h / 20) << "the title menu as before";
            EXPECT_LT(again.Differences(live, toolbar, 40), toolbar.w * toolbar.h / 20) << "no toolbar left";
        }
        flow.Clear();
        ui.SetCurrentScene(nullptr);
        ui.SetFocusedElement(nullptr);
    }
    FR_Frame_Input_Code = nullptr;
    FR_Hub_Refresh_Mark = nullptr;
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
