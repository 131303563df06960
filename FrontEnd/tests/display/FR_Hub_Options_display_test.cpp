/** @file FR_Hub_Options_display_test.cpp The options screen reached from the hub by the mouse and the keys alone, as
 * the window hands them on, a game under way: the match options set there, and each of the screen's ways back
 * leading to the desk below it with the preferences stored; Backspace and a right click leave the hub's other screens
 * for the desk as well. */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "FR_Questions.h"
#include "FR_Screen_Home.h"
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
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"
// After both: the game whose desk the tests leave.
#include "DeskRun.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

TEST(HubOptionsDisplay, TheMatchOptionsAreSetByClicksAndKeysFromTheHub) {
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
        ASSERT_EQ(flow.Load_Project(), 1);
        const FR_RT_Exception* hub = FR_DisplayArmHub(ui, flow);
        ASSERT_NE(hub, nullptr);
        cAPP_View view(nullptr);
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, *nds, 160,
                                                 [&] { return FR_DisplayActiveFile(flow) == "frontend_title"; }))
            << "the title settles: at " << FR_DisplayActiveFile(flow);

        // The middle button raises the hub.
        view.Middle_Up();
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, *nds, 60)) << "the hub settles";
        ASSERT_EQ(FR_Display_Hub_Word, 1);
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
        FR_DisplayClick(view, ui, flow, *nds, column);
        EXPECT_EQ(ui.GetFocusedElement(), column) << "the clicked column has the focus";
        EXPECT_TRUE(panel->IsActive()) << "the options panel shows";
        EXPECT_EQ(FR_Display_Hub_Word, 1) << "the hub stays up";

        // Its first entry clicked: the hub falls and the options screen opens.
        FR_DisplayClick(view, ui, flow, *nds, entry);
        ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, *nds, "options"));
        EXPECT_EQ(FR_Display_Hub_Word, 0);
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, *nds, 60)) << "the options settle";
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
        FR_DisplayClick(view, ui, flow, *nds, instant);
        EXPECT_EQ(ui.GetFocusedElement(), instant);
        EXPECT_EQ(instant->GetTicked(), 1);
        EXPECT_EQ(KT_Option_Instant_Result, 1);
        const Picture ticked;
        EXPECT_GT(ticked.Differences(clear, box, 40), 20) << "the tick drawn in the box";

        // The match speed: the select box focused by the keys, stepped with the right arrow.
        FR_DisplayKey(view, ui, flow, *nds, APP_KEY_UP);
        FR_DisplayKey(view, ui, flow, *nds, APP_KEY_UP);
        EXPECT_EQ(ui.GetFocusedElement(), speed);
        const Picture before_speed;
        FR_DisplayKey(view, ui, flow, *nds, APP_KEY_RIGHT);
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

// The options screen opened from the hub over the home screen: its back button, Backspace and a right click each
// lead back to the home screen beneath it, and the preference changed on the way is in the user's file. The desk,
// left once for a day before, answers "Next Day" after them as well.
TEST(HubOptionsDisplay, EachWayBackFromTheOptionsLeadsToTheDeskAndStoresThePreferences) {
    const int32_t instant_before = KT_Option_Instant_Result;
    KT_Option_Instant_Result = 0;
    KT_Preferences().Reset();
    FR_Run_On_The_Desk([](cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, cAPP_View& view, cUI_Scene* hub_scene,
                       cFR_Base* desk, cUI_Scene* desk_scene) {
        // "Next Day" clicked on the desk: its exit leaves it for the day's questions, the day runs, and the desk is
        // taken up again.
        const auto Next_Day = [&] {
            KT_Game_Core->informer.Remove_All_Messages();
            KT_Option_Instant_Result = 0;
            EXPECT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 40)) << "the desk settles";
            ASSERT_TRUE(desk_scene->FindElementByName("Next_Day")->IsActive());
            const auto before = KT_Game_Core->clock.now;
            FR_DisplayClick(view, ui, flow, nds, desk_scene->FindElementByName("PCB_Next_Day"));
            const auto Waiting = [&] {
                return KT_Game_Core->clock.now == before || FR_DisplayActiveFile(flow) != "home";
            };
            for (int32_t i = 0; i < 200 && Waiting(); ++i) FR_DisplayFrames(ui, flow, nds, 1);
            EXPECT_NE(KT_Game_Core->clock.now, before) << "the day ran";
            EXPECT_EQ(FR_DisplayActiveFile(flow), "home");
        };
        // Once before the options: the desk left by its own exit and taken up again is the one the ways back find.
        Next_Day();
        const Rect frame = MenuDescription(KT_WORLD_FILE).Of("options", "Frame").Inset(40);
        ASSERT_GT(frame.w, 0);

        const struct {
            const char* way;
            std::function<void(cUI_Scene&)> leave;
        } ways[] = {
            {"its back button",
             [&](cUI_Scene& s) { FR_DisplayClick(view, ui, flow, nds, s.FindElementByName("Back")); }},
            {"Backspace", [&](cUI_Scene&) { FR_DisplayKey(view, ui, flow, nds, APP_KEY_BACK); }},
            {"a right click", [&](cUI_Scene&) {
                 view.Right_Up(60.0f, 60.0f);
                 FR_DisplayFrames(ui, flow, nds, 6);
             }},
        };
        for (const auto& w : ways) {
            SCOPED_TRACE(w.way);
            // The hub over the desk, its options column and first entry clicked.
            view.Middle_Up();
            ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 60)) << "the hub settles";
            ASSERT_EQ(FR_Display_Hub_Word, 1);
            FR_DisplayClick(view, ui, flow, nds, hub_scene->FindElementByName("mnu_tb_options"));
            ASSERT_TRUE(hub_scene->FindElementByName("palette9")->IsActive()) << "the hub risen again answers its keys";
            FR_DisplayClick(view, ui, flow, nds, hub_scene->FindElementByName("noption9_1"));
            ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "options"));
            ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 60)) << "the screen settles";
            ASSERT_EQ(flow.Get_System().Count(), 2);
            EXPECT_EQ(flow.Get_System().Get(0), desk) << "the desk stays beneath";
            cUI_Scene* screen = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu())->GetScene();
            ASSERT_NE(screen, nullptr);
            auto* instant = dynamic_cast<cUIP_TickBox*>(screen->FindElementByName("InstantResult"));
            ASSERT_NE(instant, nullptr);
            const int32_t want = KT_Option_Instant_Result != 0 ? 0 : 1;
            FR_DisplayClick(view, ui, flow, nds, instant);
            ASSERT_EQ(KT_Option_Instant_Result, want);
            const Picture shown;

            w.leave(*screen);
            ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "home")) << "at " << FR_DisplayActiveFile(flow);
            // The desk comes back restarted, its focused element glowing: the stack stills, the picture never does.
            int32_t frames = 0;
            for (; frames < 40 && !(flow.Get_System().Count() == 1 && FR_DisplayStackStill(flow)); ++frames)
                FR_DisplayFrames(ui, flow, nds, 1);
            EXPECT_LT(frames, 40) << "the desk settles";
            FR_DisplayFrames(ui, flow, nds, 2);
            EXPECT_EQ(flow.Get_System().Count(), 1) << "the screen closed";
            EXPECT_EQ(ui.GetCurrentScene(), desk_scene);
            const Picture back;
            EXPECT_GT(back.Differences(shown, frame, 40), frame.w * frame.h / 4) << "the options' frame gone";
            KT_Prefs stored;
            ASSERT_EQ(stored.Load(), BPC_ERR_OK) << KT_Prefs::Path();
            EXPECT_EQ(stored.instant_result, want) << "the preference stored as the screen was left";
        }

        // The desk answers "Next Day" after the ways back too.
        Next_Day();

    });
    KT_Option_Instant_Result = instant_before;
    KT_Preferences().Reset();
}

// Other screens the hub opens over the desk: Backspace, a right click on empty space and a right click on an
// element that opens no tool tip each leave the screen as its back button does, and the desk is drawn again.
TEST(HubBackDisplay, BackspaceAndARightClickLeaveTheHubsScreensForTheDesk) {
    FR_Run_On_The_Desk([](cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, cAPP_View& view, cUI_Scene* hub_scene,
                       cFR_Base* desk, cUI_Scene* desk_scene) {
        const MenuDescription description(KT_WORLD_FILE);

        enum class Way { BACKSPACE, RIGHT_ON_EMPTY, RIGHT_ON_ELEMENT };
        const struct {
            const char* column;
            const char* entry;
            const char* file;
            Way way;
            const char* element;  // the one right-clicked
        } screens[] = {
            {"mnu_tb_manager", "nmanager2_1", "manager_contract", Way::BACKSPACE, nullptr},
            {"mnu_tb_manager", "nmanager2_4", "squad", Way::BACKSPACE, nullptr},
            {"mnu_tb_manager", "nmanager2_6", "board", Way::RIGHT_ON_ELEMENT, "Title"},
            {"mnu_tb_club", "nclub6_2", "club_facilities", Way::RIGHT_ON_EMPTY, nullptr},
            {"mnu_tb_competition", "ncomp7_1", "competition_table", Way::BACKSPACE, nullptr},
            {"mnu_tb_competition", "ncomp7_3", "competition_stats", Way::BACKSPACE, nullptr},
        };
        for (const auto& s : screens) {
            SCOPED_TRACE(s.file);
            view.Middle_Up();
            ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 60)) << "the hub settles";
            ASSERT_EQ(FR_Display_Hub_Word, 1);
            FR_DisplayClick(view, ui, flow, nds, hub_scene->FindElementByName(s.column));
            FR_DisplayClick(view, ui, flow, nds, hub_scene->FindElementByName(s.entry));
            ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, s.file)) << "at " << FR_DisplayActiveFile(flow);
            ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 60)) << "the screen settles";
            ASSERT_EQ(flow.Get_System().Count(), 2);
            EXPECT_EQ(flow.Get_System().Get(0), desk) << "the desk stays beneath";
            cUI_Scene* screen = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu())->GetScene();
            ASSERT_NE(screen, nullptr);
            const Rect frame = description.Of(s.file, "Frame").Inset(40);
            ASSERT_GT(frame.w, 0);
            const Picture shown;

            if (s.way == Way::BACKSPACE) {
                FR_DisplayKey(view, ui, flow, nds, APP_KEY_BACK);
            } else {
                float x = 60.0f, y = 60.0f;  // outside the screen's frame
                if (s.way == Way::RIGHT_ON_ELEMENT) {
                    const cUI_Base* e = screen->FindElementByName(s.element);
                    ASSERT_NE(e, nullptr);
                    x = (e->GetLeft() + e->GetRight()) / 2;
                    y = (e->GetTop() + e->GetBottom()) / 2;
                }
                view.Right_Up(x, y);
                FR_DisplayFrames(ui, flow, nds, 6);
            }
            ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "home")) << "at " << FR_DisplayActiveFile(flow);
            EXPECT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 40, [&] { return flow.Get_System().Count() == 1; }))
                << "the desk settles";
            EXPECT_EQ(flow.Get_System().Count(), 1) << "the screen closed";
            EXPECT_EQ(ui.GetCurrentScene(), desk_scene);
            const Picture back;
            EXPECT_GT(back.Differences(shown, frame, 40), frame.w * frame.h / 4) << "the desk drawn over the frame";
        }

    });
}

}  // namespace KT_UNITY_FILE
}  // namespace
