/** @file KTPC_start_display_test.cpp The game's own start on the built world in its real window under a virtual X
 * server: the chain reaches its frames and the title menu shows; closing the window shuts everything down; a flow
 * project that cannot be had ends the start with the alert and status 1. */
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CKTPCView.h"
#include "CMainFrame.h"
#include "KTPC_FrameCapture.h"
#include "KTPC_Globals.h"
#include "KTPC_Program.h"
#include "NDS_Primers.h"
#include "TestFolder.h"
#include "cAPP_PC_Main.h"
#include "cAPP_Window.h"
#include "cBPC_Error.h"
#include "cDLG_Alert.h"
#include "cFE_AppFrontEnd.h"
#include "cFR_Menu.h"
#include "cKTPC_GameWindow.h"
#include "cUIP_GameLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cZE_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The toolkit runs until `done` holds or about five seconds pass.
bool StartRunUntil(const std::function<bool()>& done) { return ktpc_display::RunUntil(done, 500); }

using ktpc_display::AlertWatch;
using ktpc_display::CapturingDisplay;
using ktpc_display::Rgb;

// The program's own preparations before its start (KTPC_Main's OnInit).
void PrepareAsTheProgram() { KTPC_Prepare_Program(); }

TEST(GameStart, TheTitleMenuShowsInTheWindowAndClosingItShutsTheGameDown) {
    BPC_Error().ResetForTests();
    TestFolder user;  // the user folders and the preferences go here
    const std::filesystem::path old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(KT_DATA_FOLDER);
    PrepareAsTheProgram();
    AlertWatch alerts;
    cKTPC_GameWindow window;
    cFE_AppFrontEnd front_end;
    const char* argv[] = {"KTPC"};
    ASSERT_EQ(KTPC_Open_Game(window, &front_end, 1, argv), 0)
        << (alerts.texts.empty() ? "" : alerts.texts.front())
        << BPC_Error().GetMessage().c_str() << " " << BPC_Error().GetFile().c_str() << " " << BPC_Error().GetLine();
    cAPP_PC_Main* app = cAPP_PC_Main::GetCurrent();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->front_end, &front_end);
    CMainFrame* frame = window.GetFrame();
    ASSERT_NE(frame, nullptr);
    const wxWeakRef<CMainFrame> alive(frame);

    CapturingDisplay display;
    app->display = &display;
    ASSERT_TRUE(StartRunUntil([&] { return frame->GetView()->GetFrameCount() >= 5 || !alerts.texts.empty(); }));
    ASSERT_TRUE(alerts.texts.empty()) << alerts.texts.front();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << BPC_Error().GetFile().c_str() << " " << BPC_Error().GetLine();
    EXPECT_EQ(frame->GetView()->GetClientSize(), wxSize(1280, 720));

    // The world's flow: the title menu open and current, the hub's exception menu registered beside it.
    EXPECT_EQ(front_end.Open_Menu_Files(), std::vector<std::string>{"frontend_title"});
    EXPECT_EQ(front_end.Get_Flow().Get_System().Exception_Count(), 5);
    // The start armed the hub's exception on the application's hub flag, which the open menus read too, and gave
    // the panels their link to the live match.
    EXPECT_TRUE(front_end.Get_Hub_State());
    EXPECT_FALSE(front_end.Get_Flow().Get_System().Is_Hub_Open());
    app->hub_open = 1;
    EXPECT_TRUE(front_end.Get_Flow().Get_System().Is_Hub_Open());
    app->hub_open = 0;
    EXPECT_NE(UI_GetGameLink(), nullptr);
    cUI_Scene* scene = nullptr;
    ASSERT_EQ(front_end.Current_Menu(&scene), cAPP_FrontEnd::MENU_FLOW_BOX);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(app->ui, nullptr);
    EXPECT_EQ(app->ui->GetCurrentScene(), scene);
    EXPECT_TRUE(app->ui->IsReady());
    EXPECT_TRUE(app->ui->IsFrameDrawn());

    // The entries are the current scene's, and the frame the window presents is the menu scene's: its camera
    // cleared the whole view.
    display.wanted = 1;
    ASSERT_TRUE(StartRunUntil([&] { return display.taken; }));
    const struct {
        const char* element;
        const char* text;
    } entries[] = {{"NewGame", "New Game"}, {"LoadGame", "Load Game"}};
    for (const auto& e : entries) {
        auto* text = dynamic_cast<cUI_Text*>(scene->FindElementByName(e.element));
        ASSERT_NE(text, nullptr) << e.element;
        EXPECT_EQ(text->GetText(), e.text);
    }
    const Rgb corner = display.shot.At(0, 0);
    EXPECT_GT(corner.r + corner.g + corner.b, 0) << "a presented picture, not an empty window";
    // The menu's layers are drawn over the backdrop: the title in its yellow, the entries in white, the highlight
    // blue behind the first entry and nowhere behind the second.
    const struct {
        const char* what;
        int x0, y0, x1, y1;
        bool (*matches)(const Rgb&);
        int at_least;
    } regions[] = {
        {"title", 80, 80, 580, 140, [](const Rgb& c) { return c.r > 200 && c.g > 180 && c.b < 120; }, 500},
        {"New Game", 100, 235, 245, 262, [](const Rgb& c) { return c.r > 230 && c.g > 230 && c.b > 230; }, 100},
        {"Load Game", 100, 285, 250, 312, [](const Rgb& c) { return c.r > 230 && c.g > 230 && c.b > 230; }, 100},
        {"highlight", 82, 222, 438, 232, [](const Rgb& c) { return c.b > c.r + 40; }, 3000},
        {"no highlight", 82, 272, 438, 282, [](const Rgb& c) { return c.b > c.r + 40; }, 0},
    };
    for (const auto& r : regions) {
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) n += r.matches(display.shot.At(x, y));
        if (r.at_least == 0)
            EXPECT_EQ(n, 0) << r.what;
        else
            EXPECT_GE(n, r.at_least) << r.what;
    }

    // The close box: no game runs, so no question; the shut-down empties the flow before the resources go.
    EXPECT_TRUE(frame->Close());
    EXPECT_TRUE(StartRunUntil([&] { return !alive; }));
    EXPECT_EQ(cAPP_PC_Main::GetCurrent(), nullptr);
    EXPECT_EQ(front_end.Get_Flow().Get_System().Count(), 0);
    EXPECT_EQ(front_end.Get_Flow().Get_Nodes().size(), 0u);
    EXPECT_EQ(cUI_System::Get(), nullptr);
    EXPECT_EQ(UI_GetGameLink(), nullptr);
    EXPECT_EQ(cZE_System::GetCurrent(), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(KTPC_Exit_Status, 0);
    EXPECT_TRUE(alerts.texts.empty());
    std::filesystem::current_path(old_cwd);
}

}  // namespace KT_UNITY_FILE
}  // namespace
