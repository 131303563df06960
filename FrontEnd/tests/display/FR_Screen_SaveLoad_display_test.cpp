/** @file FR_Screen_SaveLoad_display_test.cpp The world's name entry and save and load screens drawn in a window: typed
 * characters show in the name field and the continue entry shows once the name is valid; the save and load screens'
 * animation runs while their request waits and ends with the block their request's outcome names. The requests go
 * through the application's own save/load queue, stepped before the front end as the game's frame does, with the
 * dialogs answered by script: the save writes the running game and the load reads it back. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FR_Screen_NameEntry.h"
#include "FR_Screen_SaveLoad.h"
#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "UI_TypeIDs.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"
#include "cUI_SceneLink.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cZE_System.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"

#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

auto Close(const Rgb& want) {
    return [want](const Rgb& p) {
        return std::abs(p.r - want.r) < 30 && std::abs(p.g - want.g) < 30 && std::abs(p.b - want.b) < 30;
    };
}

// The flow's menu node whose file is the menu's.
cFR_Menu* MenuOfFile(cFR_Flow& flow, const std::string& file) {
    for (cFR_Base* node : flow.Get_Nodes())
        if (auto* menu = dynamic_cast<cFR_Menu*>(node); menu != nullptr && menu->Get_File_Name().find(file) == 0)
            return menu;
    return nullptr;
}

class SaveLoadDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
        UI_ClearScreenCallbacks();
        ASSERT_TRUE(FR_Register_Screen_Callbacks());
        // Typed characters go through the game's character map, as the window's typing does.
        ASSERT_TRUE(cBPC_CharMap::Load(1252));
        harness.UI().GetClock().SetAveraging(false);
        FR_Frame_Input_Code = &input;
        // The application's queue takes the screens' requests; a load runs only while its UI is ready.
        app.ui = &harness.UI();
        APP_SetDialogs(&dialogs);
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
    }
    void TearDown() override {
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
        harness.UI().SetFocusedElement(nullptr);
        FR_Frame_Input_Code = nullptr;
        APP_SetDialogs(nullptr);
        app.queue.Clear();
        app.ui = nullptr;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // The menu opened over the title and its entrance played out; its scene.
    cUI_Scene* Open(const std::string& file) {
        cFR_Menu* node = MenuOfFile(flow, file);
        EXPECT_NE(node, nullptr) << file;
        if (node == nullptr) return nullptr;
        auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(node, nullptr, cID()));
        for (int frame = 0; frame < 30; ++frame) Frame();
        return menu != nullptr ? menu->GetScene() : nullptr;
    }
    // The game's order: the queue's step, then the front end's step and the drawing.
    void Frame() {
        app.queue.Step();
        FR_DisplayFrame(harness.UI(), flow, true);
    }

    // The user's folder, where the save folder lies, of this test's own (build trees run side by side); made
    // before the harness starts and removed after it ends.
    TestFolder user_folder;
    Harness harness;
    cAPP_PC_Main app;
    cAPP_ScriptedDialogs dialogs;
    cFR_Flow flow;
    int32_t input = 0;
    const MenuDescription description{KT_WORLD_FILE};
};

TEST_F(SaveLoadDisplay, TypedCharactersShowInTheNameFieldAndTheContinueEntryOnlyForAValidName) {
    cUI_Scene* scene = Open("name_entry");
    ASSERT_NE(scene, nullptr);
    auto* field = dynamic_cast<cUI_Text*>(scene->FindElementByName("txt_EnterName"));
    cUI_Base* act = scene->FindElementByName("MNU_Act");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(act, nullptr);
    const Rect typed = description.Of("name_entry", "txt_EnterName");
    const Rect button = description.Of("name_entry", "BTN_CONTINUE");
    ASSERT_GT(typed.w, 0);
    ASSERT_GT(button.w, 0);
    const auto ink = [](const Rgb& p) { return p.r < 90 && p.g < 90 && p.b < 110; };
    const Picture empty;
    EXPECT_STREQ(field->GetTextPtr() != nullptr ? field->GetTextPtr() : "", "") << "the field starts empty";
    EXPECT_FALSE(act->IsActive()) << "no name yet";
    EXPECT_LT(empty.Count(typed, ink), 10) << "the field shows no text";

    harness.UI().SetFocusedElement(field);
    for (const char c : std::string("KIM LEE")) EXPECT_EQ(field->OnChar(c), 1);
    for (int frame = 0; frame < 6; ++frame) Frame();
    const Picture named;
    EXPECT_STREQ(field->GetTextPtr(), "KIM LEE") << "the field holds what was typed, nothing before it";
    EXPECT_TRUE(act->IsActive()) << field->GetTextPtr();
    EXPECT_GT(named.Count(typed, ink), 60) << "the typed glyphs";
    EXPECT_GT(named.Differences(empty, button, 30), button.w * button.h / 4) << "the continue button shows";

    // Only spaces left: the continue entry goes again.
    for (int i = 0; i < 7; ++i) field->OnChar(8);
    field->OnChar(' ');
    for (int frame = 0; frame < 6; ++frame) Frame();
    const Picture blank;
    EXPECT_FALSE(act->IsActive());
    EXPECT_LT(blank.Differences(empty, button, 30), button.w * button.h / 20) << "no continue button";
    EXPECT_EQ(NameEntry_Screen_State().submitted, 0);
}

TEST_F(SaveLoadDisplay, TheSaveAndLoadScreensAnimateWhileTheirRequestWaitsAndEndWithTheirOutcomesBlock) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    // The dialogs choose in the user's save folder.
    const std::string folder = BPC_System().GetPaths().GetSaveFolder().c_str();
    ASSERT_EQ(folder.rfind(user_folder.Path(), 0), 0u) << folder;
    const std::string saved = (std::filesystem::path(folder) / "display.sav").string();
    const cID user = Get_User_ID(nullptr);
    ASSERT_NE(user.GetItemIndex(), 0);
    struct Case {
        const char* file;
        bool load;
        Rgb end;  // the colour "Master" ends in
    };
    const Case cases[] = {
        {"save", false, {230, 90, 60}},
        {"load", true, {90, 230, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Another tactic than the saved one: only a load that ran brings the saved one back.
        const cID saved_tactic = KT_Current_User()->Get_Tactic_ID();
        if (c.load) {
            cKT_User& manager = *KT_Current_User();
            for (int32_t formation = 1; formation <= 25 && manager.Get_Tactic_ID() == saved_tactic; ++formation)
                if (const cKT_Tactic* other = manager.tactics.Get_Tactic(formation)) manager.Set_Tactic(other->id);
            ASSERT_NE(manager.Get_Tactic_ID(), saved_tactic);
        }
        // The request waits in the queue until the test lets it run.
        app.queue.paused = 1;
        (c.load ? dialogs.open_names : dialogs.save_names) = {saved};
        cUI_Scene* scene = Open(c.file);
        ASSERT_NE(scene, nullptr);
        FR_SaveLoad_Screen_State& s = c.load ? Load_Screen_State() : Save_Screen_State();
        ASSERT_EQ(app.queue.Count(), 1);
        EXPECT_TRUE(app.queue.Is_Queued(&s.request)) << "the screen's own record";
        EXPECT_EQ(s.request.kind, c.load ? FR_SaveLoad_Request::LOAD : FR_SaveLoad_Request::SAVE);
        const Rect master = description.Of(c.file, "Master");
        ASSERT_GT(master.w, 0);
        // The pulse while the request waits: the bar's blue changes from frame to frame.
        const Picture before;
        for (int frame = 0; frame < 10; ++frame) Frame();
        const Picture later;
        EXPECT_GT(later.Differences(before, master, 20), master.w * master.h / 2) << "the waiting animation runs";
        EXPECT_EQ(s.finished, 0);

        // The queue runs the request through the dialog and the core; the screen ends with its outcome's block,
        // whose last colour stays until the screen leaves.
        app.queue.paused = 0;
        bool ended = false;
        for (int frame = 0; frame < 20 && !ended; ++frame) {
            Frame();
            const Picture now;
            ended = now.Count(master, Close(c.end)) > master.w * master.h / 2;
        }
        EXPECT_TRUE(ended) << "the outcome's block drawn";
        EXPECT_EQ(s.finished, 1);
        EXPECT_EQ(s.request.done, 1) << BPC_Error().GetMessage().c_str();
        EXPECT_EQ(s.request.cancelled, 0);
        EXPECT_EQ(app.queue.Count(), 0);
        EXPECT_TRUE(c.load ? dialogs.open_names.empty() : dialogs.save_names.empty()) << "the dialog was asked";
        EXPECT_TRUE(dialogs.shown.empty()) << "no alert: " << (dialogs.shown.empty() ? "" : dialogs.shown[0].text);
        ASSERT_TRUE(std::filesystem::is_regular_file(saved));
        EXPECT_GT(std::filesystem::file_size(saved), 1000u) << "the game written";
        ASSERT_NE(KT_Game_Core, nullptr);
        EXPECT_EQ(KT_Game_Core->initialised, 1);
        EXPECT_EQ(Get_User_ID(nullptr), user) << "the saved game's user";
        ASSERT_NE(KT_Current_User(), nullptr);
        EXPECT_EQ(KT_Current_User()->Get_Tactic_ID(), saved_tactic) << "the saved game's tactic";
        flow.Get_System().Deactivate_All();
        for (int frame = 0; frame < 4; ++frame) Frame();
        ASSERT_EQ(flow.Load_Project(), 1);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
