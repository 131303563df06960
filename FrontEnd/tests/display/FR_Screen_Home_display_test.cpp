/** @file FR_Screen_Home_display_test.cpp The built home menu run by its screen over a running game: the modules of
 * three messages, the detail panel and the balance drawn, and the next day's button leaving through its block. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Questions.h"
#include "FR_Screen_Home.h"
#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "NDS_Primers.h"
#include "cBPC_Error.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cNDS_System.h"
#include "cUI_EVB.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_Text.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After MenuPictures.h, which brings the GL names.
#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

bool IsLight(const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; }

// The news module's colour word 0x440044FF drawn: purple, red and blue alike, no green.
bool IsNewsPurple(const Rgb& p) { return p.r > 50 && p.b > 50 && p.g < 30 && p.r - p.b < 30 && p.b - p.r < 30; }
// The scout's colour word 0x8D410EFF (bytes alpha, red, green, blue from the lowest): a deep blue, green above red.
bool IsScoutBlue(const Rgb& p) { return p.b > 100 && p.b > p.g + 40 && p.g > p.r; }

// The element's box in window pixels.
Rect Box(cUI_Base* e) {
    const ZVec3f p = e->GetWorldPosition();
    const int w = static_cast<int>(e->GetScaledWidth()), h = static_cast<int>(e->GetScaledHeight());
    return Rect{static_cast<int>(p.x) - w / 2 + 2, static_cast<int>(p.y) - h / 2 + 2, w - 4, h - 4};
}

// The window and the built world's front end with the game's screens, the home screen's globals fresh.
void HomeDisplayStart(Harness& harness) {
    BPC_Error().ResetForTests();
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    Home_Screen_InitGlobals();
}

TEST(HomeDisplay, ThreeMessagesDrawTheirModulesTheDetailAndTheBalance) {
    Harness harness;
    HomeDisplayStart(harness);
    if (HasFatalFailure()) return;
    int32_t input = 0;
    FR_Frame_Input_Code = &input;
    std::vector<std::unique_ptr<cKT_ISMessageTemplate>> templates;
    {
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        inbox.Remove_All_Messages();
        const cID user_club = Get_User_Club_ID(nullptr);
        const char* const more = "More in the report";
        ASSERT_TRUE(FR_DisplayPostMessages(
            templates, {{KT_MESSAGE_NEWS, cID(KTCORE_TYPEID_News, 1), "Rain stops play at the cup tie", more},
                        {KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Scout, 1), "The scout is back from his trip", more},
                        {KT_MESSAGE_ALERT, cID(KTCORE_TYPEID_Chairman, user_club.GetItemIndex()), "The board meets",
                         more}}));

        ASSERT_TRUE(harness.Enter("home"));
        cUI_Scene* scene = harness.Scene();
        // The menu node shows this scene, as the menu stack's node does: the screen acts while it is active.
        scene->SetFlowNode(harness.flow.active);
        harness.Frames(3);
        ASSERT_EQ(Home_State().scene, scene) << "the handler set the screen up on the first frame";

        // Alert first, then the news, then the scout's text; the alert is selected.
        for (const char* m : {"menu_Module_1", "menu_Module_2", "menu_Module_3"})
            EXPECT_TRUE(scene->FindElementByName(m)->IsActive()) << m;
        auto* detail = dynamic_cast<cUI_Text*>(scene->FindElementByName("txt_info"));
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->GetText(), "The board meets");
        auto* finances = dynamic_cast<cUI_Text*>(scene->FindElementByName("TXT_Finances"));
        ASSERT_NE(finances, nullptr);
        EXPECT_FALSE(finances->GetText().empty());
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(scene->FindElementByName("tex_Module2_Col")), IsNewsPurple), 200)
                << "the news module's colour";
            EXPECT_GT(picture.Count(Box(scene->FindElementByName("tex_Module3_Col")), IsScoutBlue), 200)
                << "the scout module's colour";
            EXPECT_GT(picture.Count(Box(detail), IsLight), 30) << "the detail's glyphs";
            EXPECT_GT(picture.Count(Box(finances), IsLight), 30) << "the balance's glyphs";
        }

        // The alert waits: the next-day button is hidden until it is confirmed. Only the shown group's caption
        // is drawn: the hidden groups' buttons stay off the picture, frame after frame.
        EXPECT_FALSE(scene->FindElementByName("Next_Day")->IsActive());
        EXPECT_FALSE(scene->FindElementByName("Yes_No")->IsActive());
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(scene->FindElementByName("PCB_Confirm")), IsLight), 20) << "the OK caption";
            for (const char* hidden : {"PCB_No", "PCB_Next_Day"})
                EXPECT_LT(picture.Count(Box(scene->FindElementByName(hidden)), IsLight), 5) << hidden << " is hidden";
        }
        harness.UI().SetFocusedElement(scene->FindElementByName("PCB_Confirm"));
        input = UI_INPUT_ACCEPT;
        harness.Frames(2);
        EXPECT_EQ(inbox.Count_Delivered(), 2);
        EXPECT_TRUE(scene->FindElementByName("Next_Day")->IsActive());
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(scene->FindElementByName("PCB_Next_Day")), IsLight), 20) << "the Next Day caption";
        }

        // A click on the next-day button restarts the listener's block 419, which leaves the menu.
        cUI_Base* listener = scene->FindElementByName("Listener");
        ASSERT_NE(listener->FindEventBlock(419), nullptr);
        harness.UI().SetFocusedElement(scene->FindElementByName("PCB_Next_Day"));
        input = UI_INPUT_ACCEPT;
        harness.Frame();
        EXPECT_EQ(input, 0);
        EXPECT_EQ(Home_State().selected_row, -1);
        inbox.Remove_All_Messages();
    }
    FR_Frame_Input_Code = nullptr;
    Home_Screen_InitGlobals();
    UI_ClearScreenCallbacks();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The game's date as the date fields write it.
std::string GameDate() {
    char text[128] = {};
    KT_Locale().Format_Date(15, KT_Game_Core->clock.now, nullptr, text, sizeof text);
    return text;
}

// Frames until the scene's date text shows the game's date, at most 60; its text then.
std::string HomeDisplayDateText(cUI_System& ui, cFR_Flow& flow, cUI_Scene* scene) {
    auto* date = dynamic_cast<cUI_Text*>(scene->FindElementByName("TXT_Date"));
    if (date == nullptr) return "no date text";
    for (int frame = 0; frame < 60 && date->GetText() != GameDate(); ++frame) FR_DisplayFrame(ui, flow, true);
    return date->GetText();
}

TEST(HomeDisplay, TheNextDayButtonRunsTheDayThroughTheFlowAndTheHomeMenuComesBack) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    cUI_System& ui = harness.UI();
    ui.GetClock().SetAveraging(false);
    // The world's data stores with the game's own primers: the date text is primed from the core's clock.
    const FR_DisplayGamePrimers primers(ui);
    ASSERT_TRUE(primers.ready);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    Home_Screen_InitGlobals();
    int32_t input = 0;
    FR_Frame_Input_Code = &input;
    {
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        KT_Game_Core->informer.Remove_All_Messages();
        cFR_Flow flow;
        flow.Install(ui);
        ASSERT_EQ(flow.Load_Project(), 1);
        ASSERT_EQ(Register_Questions(&flow), 1);
        const cID home_id(UILIB_TYPEID::FlowBox, 6);
        auto* home = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(flow.Find_Node_By_ID(home_id), nullptr, cID()));
        ASSERT_NE(home, nullptr);
        home->Set_Active(1);
        for (int frame = 0; frame < 30; ++frame) FR_DisplayFrame(ui, flow, true);
        cUI_Scene* scene = home->GetScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(Home_State().scene, scene) << "the screen entered the home menu";
        ASSERT_TRUE(scene->FindElementByName("Next_Day")->IsActive()) << "an empty inbox lets the day go";
        const std::string before = GameDate();
        EXPECT_EQ(HomeDisplayDateText(ui, flow, scene), before) << "the date text shows the game's date";
        {
            auto* date = dynamic_cast<cUI_Text*>(scene->FindElementByName("TXT_Date"));
            ASSERT_NE(date, nullptr);
            const Picture picture;
            EXPECT_GT(picture.Count(Box(date), IsLight), 30) << "the date's glyphs";
        }

        // Block 419 leaves through plug 2 to the day's question, which runs the day; the home menu follows.
        ui.SetFocusedElement(scene->FindElementByName("PCB_Next_Day"));
        input = UI_INPUT_ACCEPT;
        // The question answers pending while it asks for the day, then 0 once the core marked it done.
        bool asked = false, done = false;
        for (int frame = 0; frame < 200 && !done; ++frame) {
            FR_DisplayFrame(ui, flow, true);
            asked = asked || FR_Questions().day_done != 0;
            done = asked && FR_Questions().day_done == 0;
        }
        ASSERT_TRUE(done) << "the day's question was asked and answered";
        EXPECT_NE(GameDate(), before) << "the day ran";
        EXPECT_EQ(input, 0) << "the button took the press";
        for (int frame = 0; frame < 5; ++frame) FR_DisplayFrame(ui, flow, true);
        cFR_Base* again = flow.Get_System().Get_Top_Active_Menu();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Get_ID(), home_id);
        EXPECT_EQ(Home_State().scene, again->GetScene()) << "the screen entered the home menu again";
        EXPECT_EQ(HomeDisplayDateText(ui, flow, again->GetScene()), GameDate()) << "the date text shows the new day";
        EXPECT_EQ(KT_Game_Core->busy, KT_CORE_IDLE);
        flow.Clear();
        ui.SetCurrentScene(nullptr);
        ui.SetFocusedElement(nullptr);
    }
    FR_Frame_Input_Code = nullptr;
    Home_Screen_InitGlobals();
    UI_ClearScreenCallbacks();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The shield's band in the accent material (230, 180, 60): a warm gold, neither light nor grey.
bool IsBadgeGold(const Rgb& p) { return p.r > 120 && p.g > 70 && p.r > p.b + 60 && p.g > p.b + 30; }

// A message of a club whose crest has no badge of its own shows the shield of no club; without any club message the
// badges stay off the picture.
TEST(HomeDisplay, AClubsMessageShowsTheBadgeShield) {
    Harness harness;
    HomeDisplayStart(harness);
    if (HasFatalFailure()) return;
    std::vector<std::unique_ptr<cKT_ISMessageTemplate>> templates;
    {
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        inbox.Remove_All_Messages();
        ASSERT_TRUE(FR_DisplayPostMessages(
            templates, {{KT_MESSAGE_TEXT, Get_User_Club_ID(nullptr), "The club's open day", "All welcome"}}));
        ASSERT_TRUE(harness.Enter("home"));
        cUI_Scene* scene = harness.Scene();
        scene->SetFlowNode(harness.flow.active);
        harness.Frames(3);
        cUI_Base* badge = scene->FindElementByName("vp_Module1_Badge");
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->IsActive());
        ASSERT_EQ(Home_State().modules[0].badge, badge);
        const Picture picture;
        EXPECT_GT(picture.Count(Box(badge), IsBadgeGold), 10) << "the shield's band";
        EXPECT_EQ(picture.Count(Box(scene->FindElementByName("vp_Module2_Badge")), IsBadgeGold), 0)
            << "no badge for a module without a message";
        inbox.Remove_All_Messages();
    }
    Home_Screen_InitGlobals();
    UI_ClearScreenCallbacks();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
