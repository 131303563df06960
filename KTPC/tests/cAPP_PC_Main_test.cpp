/** @file cAPP_PC_Main_test.cpp The start-up chain, the frame and the hub toggle, driven through fakes of the window,
 * the engine's frame work and the front end. */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Prefs.h"
#include "TestFolder.h"
#include "cAPP_FrontEnd.h"
#include "cAPP_PC_Main.h"
#include "cAPP_Window.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cKT_User.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// One list shared by the fakes, so that the order between window, display, front end and
// application shows. It lasts for the whole process, so a test must clear it before it compares.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class FakeFrontEnd : public cAPP_FrontEnd {
public:
    bool Register_Screen_Callbacks() override { return screens_ok; }
    bool Register_Questions() override { return true; }
    void Attach(cUI_System& ui) override { attached = &ui; }
    bool Load_Project() override { return true; }
    // Keeps the raw addresses, so a test can check that the words watched are the application's
    // own and not copies. With known_exception false it plays a front end that does not know the
    // name.
    bool Arm_Exception(const char* name, int32_t* watched, int32_t* state, int32_t trigger_value) override {
        armed = name;
        watched_word = watched;
        state_word = state;
        trigger = trigger_value;
        return known_exception;
    }
    void Update() override {
        // Writes the queue's step count into the entry, so "update after 1 queue step" proves that
        // the queue ran before the front end in that frame. Without a queue the count reads -1.
        const cAPP_PC_Main_Queue* queue = cAPP_PC_Main_Queue::Get();
        Log().push_back("update after " + std::to_string(queue != nullptr ? queue->GetSteps() : -1) + " queue step");
    }
    void Draw() override { Log().push_back("draw"); }
    void Draw_Overlay() override { Log().push_back("overlay"); }
    MenuKind Current_Menu(cUI_Scene** scene) override {
        *scene = menu_scene;
        return menu;
    }
    bool Is_Transition_Running() override { return transition; }
    bool Get_Hub_State() override { return hub_enabled; }
    bool Has_Dialog() override { return dialog; }
    bool Exception_Input() override { return exception_input; }
    std::vector<std::string> Open_Menu_Files() override { return files; }
    void Mark_Data_Changed() override {}
    void Detach() override { attached = nullptr; }

    cUI_System* attached = nullptr;
    bool screens_ok = true;
    bool known_exception = true;
    std::string armed;
    int32_t* watched_word = nullptr;
    int32_t* state_word = nullptr;
    int32_t trigger = 0;
    MenuKind menu = MENU_NONE;
    cUI_Scene* menu_scene = nullptr;
    bool transition = false;
    bool hub_enabled = true;
    bool dialog = false;
    bool exception_input = false;
    std::vector<std::string> files;
};

// Records its drawing calls and draws nothing. Tests that match the whole log therefore fail on an
// extra call, such as a clear colour, as well as on a missing one.
class FakeDisplay : public cAPP_Display {
public:
    bool Resources_Ready() override { return true; }
    void Apply_Clear_Colour(cUI_Scene*) override { Log().push_back("clear colour"); }
    void Begin2D_Flipped() override { Log().push_back("begin 2d flipped"); }
    void Check_Matrix_Stacks() override { Log().push_back("matrix check"); }
    void Present() override { Log().push_back("present"); }
};

class FakeWindow : public cAPP_Window {
public:
    void GetScreenSize(int32_t* width, int32_t* height) const override {
        *width = screen_width;
        *height = 900;
    }
    // Logs before it answers, so a window that could not be created still shows as tried.
    bool Create(cZE_DisplaySettings*) override {
        Log().push_back("window");
        return create_ok;
    }
    void GetClientSize(int32_t* width, int32_t* height) const override {
        *width = 1024;
        *height = 768;
    }
    // The text stays empty until the first call, which lets a test see that the view was not
    // sized.
    void SetClientSize(int32_t width, int32_t height) override {
        view_size = std::to_string(width) + "x" + std::to_string(height);
    }
    void Alert(const char* text) override { alert = text; }

    // Wide enough for medium quality, so with no quality word given the start sizes the view to
    // 1280x720.
    int32_t screen_width = 1920;
    bool create_ok = true;
    std::string view_size;
    std::string alert;
};

// The chain's and the shut-down's steps, recorded; one of the steps may end in a fatal error.
class RecordingApp : public cAPP_PC_Main {
public:
    // The name must be spelled as in the overrides below. An empty one matches no step, so the
    // whole chain runs.
    explicit RecordingApp(std::string failing) : fail_at(std::move(failing)) {}
    int32_t Load_Character_Maps() override { return Step("character maps"); }
    int32_t Init_Filters() override { return Step("filters"); }
    int32_t Init_Core() override { return Step("core"); }
    int32_t Init_Engine() override { return Step("engine"); }
    int32_t Init_UI() override { return Step("ui"); }
    int32_t Init_Lua() override { return Step("lua"); }
    int32_t Apply_Preferences() override { return Step("preferences"); }
    // The four exits record their names without calling the base class, so nothing real is taken
    // down.
    void Exit_Core() override { Log().push_back("exit core"); }
    void Exit_UI() override { Log().push_back("exit ui"); }
    void Exit_Engine() override { Log().push_back("exit engine"); }
    void Exit_Platform() override { Log().push_back("exit platform"); }

private:
    // Logs the name before setting the error, so the failing step is the last one of the chain in
    // the log. It returns the current error, so one already standing would stop the chain as well.
    int32_t Step(const std::string& name) {
        Log().push_back(name);
        if (name == fail_at) BPC_Error().SetError(BPC_ERR_GENERIC, "step", 77);
        return BPC_Error().GetCurrent();
    }
    std::string fail_at;
};

class AppTest : public ::testing::Test {
protected:
    // Puts the process-wide state these tests share back to a known start: error, log, outputs,
    // preferences, input code, hub flags and match state.
    void SetUp() override {
        BPC_Error().ResetForTests();
        Log().clear();
        // The three output functions are saved before the debug one is silenced, so that TearDown
        // can put them back as they were.
        saved_debug = BPC_DebugOutput;
        saved_progress = BPC_ProgressOutput;
        saved_banner = BPC_ErrorOutput;
        BPC_DebugOutput = BPC_NullOutput;
        old_cwd = std::filesystem::current_path();
        // The start looks for paths.txt in the current folder, so the file is written first and
        // the process then moves there.
        folder.Write("game/paths.txt", "[DATA] <DATA> /data/\n");
        std::filesystem::current_path(folder.Path("game"));
        KT_Preferences().Reset();
        FE_FrameInputCode = 0;
        APP_HubOpen = 0;
        APP_HubNeedsRefresh = 0;
        Match_Screen_State = cMatch_Screen_State();
    }
    void TearDown() override {
        KT_Preferences().Reset();
        // The quality is global as well, and the quality test ends with it at high.
        BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
        // Leaves the test folder before the folder member is destroyed, so the process does not
        // stand in a folder that may be gone.
        std::filesystem::current_path(old_cwd);
        BPC_DebugOutput = saved_debug;
        BPC_ProgressOutput = saved_progress;
        BPC_ErrorOutput = saved_banner;
        BPC_Error().ResetForTests();
    }

    TestFolder folder;
    std::filesystem::path old_cwd;
    BPC_OutputFunction saved_debug = nullptr;
    BPC_OutputFunction saved_progress = nullptr;
    BPC_OutputFunction saved_banner = nullptr;
};

// A word on the command line wins even on a narrow desktop: 1024 with "/high" gives 2. Without
// one, a desktop under 1280 gives 0 whatever is stored. From 1280 up the stored quality counts if
// preferences were loaded, else the result is 1.
TEST_F(AppTest, QualityComesFromTheDesktopThePreferencesAndTheCommandLine) {
    struct Case {
        int32_t desktop_width;
        int32_t prefs_loaded;
        int32_t stored;
        // The word may start with "-" or "/" or neither, and its case does not matter: "-LOW"
        // gives 0.
        const char* word;  // null: no quality on the command line
        int32_t quality;
        const char* view;  // "" when the view keeps the window's size
    };
    const Case cases[] = {
        {1279, 0, 2, nullptr, 0, "720x576"},  {1279, 1, 2, nullptr, 0, "720x576"},
        {1280, 0, 0, nullptr, 1, "1280x720"}, {1920, 1, 0, nullptr, 0, "720x576"},
        {1920, 1, 2, nullptr, 2, ""},         {800, 0, 0, "medium", 1, "1280x720"},
        {1920, 1, 1, "-LOW", 0, "720x576"},   {1024, 1, 0, "/high", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktop_width) + " loaded " + std::to_string(c.prefs_loaded) + " stored " +
                     std::to_string(c.stored) + " word " + (c.word ? c.word : "-"));
        // Set afresh for each row, because the call writes the quality it chose back into
        // stored_quality.
        KT_Preferences().loaded = c.prefs_loaded;
        KT_Preferences().stored_quality = c.stored;
        std::vector<const char*> argv = {"KTPC"};
        if (c.word != nullptr) argv.push_back(c.word);
        APP_Quality_And_Command_Line(c.desktop_width, static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(BPC_System().GetQuality(), c.quality);
        EXPECT_EQ(KT_Preferences().stored_quality, c.quality);
        int32_t width = 0, height = 0;
        // Quality 2 gives no size of its own: the function returns false, and the row expects an
        // empty text.
        const std::string view =
            APP_View_Size(c.quality, &width, &height) ? std::to_string(width) + "x" + std::to_string(height) : "";
        EXPECT_EQ(view, c.view);
    }
}

// The first name is logged by the window and the others by RecordingApp, so a renamed step must
// change here too. The tests below rely on this order.
const std::vector<std::string> kChain = {"window", "character maps", "filters", "core", "engine",
                                         "ui",     "lua",            "preferences"};

TEST_F(AppTest, TheChainRunsInOrderSizesTheViewAndShutsDownEverything) {
    // APP_Start is not handed this object: building it makes it the current program, which the
    // start then finds.
    auto* app = new RecordingApp("");
    FakeWindow window;
    const char* argv[] = {"KTPC", "-pc"};
    EXPECT_EQ(APP_Start(window, 2, argv), 0);
    EXPECT_THAT(Log(), ElementsAreArray(kChain));
    EXPECT_EQ(app->platform, 1);
    // This comes from the window's client size of 1024 by 768, not from the 1920 of the screen.
    EXPECT_EQ(app->display_width, 1024.0f);
    EXPECT_EQ(window.view_size, "1280x720");
    EXPECT_EQ(window.alert, "");

    Log().clear();
    EXPECT_EQ(cAPP_PC_Main::Shutdown(), BPC_ERR_OK);
    // The platform's exit belongs to a full shut-down. The failed starts in the tests below end
    // without it.
    EXPECT_THAT(Log(), ElementsAre("exit core", "exit ui", "exit engine", "exit platform"));
    EXPECT_EQ(cAPP_PC_Main::GetCurrent(), nullptr);
}

TEST_F(AppTest, AFatalStepStopsTheChainAlertsAndLeavesThePlatformAlone) {
    // Starts at 1 because the window's failure comes from create_ok, not from a step of the
    // application; the next test covers it.
    for (size_t failing = 1; failing < kChain.size(); ++failing) {
        SCOPED_TRACE(kChain[failing]);
        BPC_Error().ResetForTests();
        Log().clear();
        auto* app = new RecordingApp(kChain[failing]);
        FakeWindow window;
        const char* argv[] = {"KTPC"};
        EXPECT_EQ(APP_Start(window, 1, argv), 1);
        // Takes the names up to and including the failing one. For "core", at index 3, that is
        // window, character maps, filters and core, followed by the three exits.
        std::vector<std::string> expected(kChain.begin(), kChain.begin() + static_cast<std::ptrdiff_t>(failing) + 1);
        for (const char* exit : {"exit core", "exit ui", "exit engine"}) expected.push_back(exit);
        EXPECT_THAT(Log(), ElementsAreArray(expected));
        EXPECT_THAT(window.alert, HasSubstr("Generic Error Message"));
        // The place and number that RecordingApp gave with its error, so the alert carries the
        // step's own error and not a later one.
        EXPECT_THAT(window.alert, HasSubstr("step, line 77"));
        EXPECT_EQ(window.view_size, "");
        // The object is left to the process's end, but nothing later takes the half-built program for the
        // running one: the exit's shut-down and a new start find none.
        EXPECT_EQ(cAPP_PC_Main::GetCurrent(), nullptr);
        // Unlike GetCurrent, Get builds a program when there is none, so the test has to delete
        // what it returns.
        cAPP_PC_Main* next = cAPP_PC_Main::Get();
        EXPECT_NE(next, app) << "a new start builds a new program";
        delete next;
    }
}

TEST_F(AppTest, NoPathsFileOrNoWindowEndsTheStartBeforeTheChain) {
    {
        new RecordingApp("");
        FakeWindow window;
        window.create_ok = false;
        const char* argv[] = {"KTPC"};
        EXPECT_EQ(APP_Start(window, 1, argv), 1);
        // The window was tried and no step of the chain followed, yet the three exits still run.
        EXPECT_THAT(Log(), ElementsAre("window", "exit core", "exit ui", "exit engine"));
        EXPECT_THAT(window.alert, HasSubstr("KTPC, line"));
        EXPECT_EQ(cAPP_PC_Main::GetCurrent(), nullptr);
    }
    // The fatal error of the first half would otherwise still stand when the second start begins.
    BPC_Error().ResetForTests();
    Log().clear();
    std::filesystem::remove(folder.Path("game/paths.txt"));
    new RecordingApp("");
    FakeWindow window;
    const char* argv[] = {"KTPC"};
    EXPECT_EQ(APP_Start(window, 1, argv), 1);
    // Without the paths file the start ends before the window is tried, so the log holds the exits
    // alone.
    EXPECT_THAT(Log(), ElementsAre("exit core", "exit ui", "exit engine"));
    EXPECT_THAT(window.alert, HasSubstr("cBPC_Paths"));
    EXPECT_EQ(cAPP_PC_Main::GetCurrent(), nullptr);
}

TEST_F(AppTest, ExceptionsAndTheUIStartNeedAFrontEnd) {
    cAPP_PC_Main app;
    EXPECT_EQ(app.Register_Exceptions(), BPC_ERR_GENERIC);
    // The failures in this test share one error code, so the number given with the error tells
    // which check refused. It is part of what is tested and must change together with the code
    // that sets it.
    EXPECT_EQ(BPC_Error().GetLine(), 1202);
    BPC_Error().ResetForTests();
    EXPECT_EQ(app.Init_UI(), BPC_ERR_GENERIC);
    EXPECT_EQ(BPC_Error().GetLine(), 646);
    EXPECT_EQ(app.ui, nullptr);

    FakeFrontEnd front_end;
    app.front_end = &front_end;
    // A front end that cannot register its screens is refused at the same place as a missing one.
    front_end.screens_ok = false;
    BPC_Error().ResetForTests();
    EXPECT_EQ(app.Init_UI(), BPC_ERR_GENERIC);
    EXPECT_EQ(BPC_Error().GetLine(), 646);

    front_end.known_exception = false;
    BPC_Error().ResetForTests();
    EXPECT_EQ(app.Register_Exceptions(), BPC_ERR_GENERIC);
    EXPECT_EQ(BPC_Error().GetLine(), 1214);

    front_end.known_exception = true;
    BPC_Error().ResetForTests();
    EXPECT_EQ(app.Register_Exceptions(), BPC_ERR_OK);
    EXPECT_EQ(front_end.armed, "hubsystem");
    // Compares addresses: the exception must watch the application's own hub_open. Its trigger
    // value of 1 is what Toggle_Hub stores there when the hub opens.
    EXPECT_EQ(front_end.watched_word, &app.hub_open);
    EXPECT_EQ(front_end.state_word, &app.hub_state);
    EXPECT_EQ(front_end.trigger, 1);
}

// The highest index is itself allowed: with 7 as the limit, index 7 is kept and 8 is not. Index 0
// and any type other than the widget's are refused too, and a refused value becomes an empty cID.
TEST_F(AppTest, AHubSlotTakesOnlyAWidgetWithinTheHighestIndex) {
    const uint16_t widget = UILIB_TYPEID_Widget;
    struct Case {
        cID stored;
        int32_t highest;
        bool kept;
    };
    const Case cases[] = {
        {cID(widget, 7), 7, true},           {cID(widget, 8), 7, false},
        {cID(widget, 0), 7, false},          {cID(0, 3), 7, false},
        {cID(UILIB_TYPEID_FlowBox, 3), 7, false}, {cID(), 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.GetValue());
        EXPECT_EQ(APP_Hub_Slot(c.stored, c.highest), c.kept ? c.stored : cID());
    }
    // A stored widget the system does not hold leaves the slot empty, whatever it held before.
    cAPP_PC_Main app;
    app.ui = new cUI_System();
    // The slot and the preferences both name widget 2, which the new system does not hold.
    // Applying the preferences must therefore empty the slot, not leave the old value.
    app.ui->SetHubWidget(1, cID(widget, 2));
    KT_Preferences().hub_widgets[1] = cID(widget, 2);
    KT_Preferences().volume[0] = 0.37f;
    app.Apply_Preferences();
    EXPECT_EQ(app.ui->GetHubWidget(1), cID());
    // The level counts in tenths and drops the rest: 0.37 is 3.7 tenths and gives 3, where
    // rounding would give 4.
    EXPECT_EQ(APP_Options_Volume_Levels[0], 3);
    delete app.ui;
}

class FrameTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app.front_end = &front_end;
        app.display = &display;
        app.ui = new cUI_System();
        // The starting state is a menu the draw can show, with a scene, so a test changes just the
        // part it is about.
        front_end.menu = cAPP_FrontEnd::MENU_FLOW_BOX;
        front_end.menu_scene = &scene;
    }
    void TearDown() override {
        // The pointer may be null already, after a fatal frame's shut-down, and deleting null does
        // nothing. It is cleared so that the application, destroyed later, does not keep a pointer
        // to freed memory.
        delete app.ui;
        app.ui = nullptr;
        AppTest::TearDown();
    }

public:
    cUI_Scene scene;
    FakeFrontEnd front_end;
    FakeDisplay display;
    // Declared last, so it is destroyed first, while the scene and the fakes it points to still
    // exist.
    cAPP_PC_Main app;
};

TEST_F(FrameTest, AFrameStepsTheQueueAndTheFrontEndDrawsChecksAndPresents) {
    FE_FrameInputCode = UI_INPUT_ACCEPT;
    // A frame that went well returns 1 and a fatal one -1.
    EXPECT_EQ(app.Frame(), 1);
    EXPECT_THAT(Log(), ElementsAre("update after 1 queue step", "draw", "matrix check", "present"));
    EXPECT_EQ(app.ui->GetCurrentScene(), &scene);
    // The input code lasts for one frame. Left set, the same key press would be seen again by the
    // next one.
    EXPECT_EQ(FE_FrameInputCode, 0);
    EXPECT_TRUE(app.ui->IsFrameDrawn());

    // A transition draws the stack's backdrop first, the other way up.
    Log().clear();
    front_end.transition = true;
    FE_FrameInputCode = UI_INPUT_BACK;
    EXPECT_EQ(app.Frame(), 1);
    // The count goes on to 2 because the same queue serves both frames.
    EXPECT_THAT(Log(), ElementsAre("update after 2 queue step", "begin 2d flipped", "overlay", "draw", "matrix check",
                                   "present"));
    EXPECT_EQ(FE_FrameInputCode, 0);
}

TEST_F(FrameTest, ASkippedDrawClearsItsFlagAndTheNextFrameDraws) {
    app.skip_draw = 1;
    EXPECT_EQ(app.Frame(), 1);
    // Only the drawing is left out: the queue, the update, the matrix check and the present still
    // run.
    EXPECT_THAT(Log(), ElementsAre("update after 1 queue step", "matrix check", "present"));
    EXPECT_EQ(app.skip_draw, 0);
    Log().clear();
    app.Frame();
    EXPECT_THAT(Log(), ElementsAre("update after 2 queue step", "draw", "matrix check", "present"));
}

TEST_F(FrameTest, AMenuTheDrawCannotShowEndsTheFrameUnpresented) {
    struct Case {
        bool with_ui;
        cAPP_FrontEnd::MenuKind menu;
        // The three cases set the same error code, so this number tells which check refused the
        // menu.
        int32_t line;
    };
    const Case cases[] = {
        {false, cAPP_FrontEnd::MENU_FLOW_BOX, 953},
        {true, cAPP_FrontEnd::MENU_OTHER, 942},
        {true, cAPP_FrontEnd::MENU_NONE, 947},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each row ends in a fatal error, which must not stand when the next one starts.
        BPC_Error().ResetForTests();
        Log().clear();
        delete app.ui;
        // The last system made here is deleted by TearDown, so the test does not do it.
        app.ui = c.with_ui ? new cUI_System() : nullptr;
        front_end.menu = c.menu;
        EXPECT_EQ(app.Frame(), -1);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
        EXPECT_EQ(BPC_Error().GetLine(), c.line);
        EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cAPP_PC_Main");
        EXPECT_THAT(Log(), ::testing::Not(::testing::Contains("present")));
    }
}

TEST_F(FrameTest, AFatalFrameEndsTheGameWithTheAlertAndTheShutDown) {
    FakeWindow window;
    // APP_Frame answers the other way round from Frame: 0 to go on, 1 to end the game.
    EXPECT_EQ(APP_Frame(window), 0);
    EXPECT_EQ(window.alert, "");
    front_end.menu = cAPP_FrontEnd::MENU_OTHER;
    // Drops the scene the good frame left behind, so the failing frame starts without one.
    app.ui->SetCurrentScene(nullptr);
    EXPECT_EQ(APP_Frame(window), 1);
    EXPECT_THAT(window.alert, HasSubstr("cAPP_PC_Main, line 942"));
    // The UI is gone with the shut-down; the object is left to the process's end, but is no longer the current
    // program: a later frame or the exit's shut-down finds none.
    EXPECT_EQ(app.ui, nullptr);
    EXPECT_EQ(cAPP_PC_Main::GetCurrent(), nullptr);
}

TEST_F(FrameTest, APausedSceneHoldsTheUIClock) {
    app.ui->GetClock().Reset(1);
    app.Draw();
    // The later check is for exact equality: a paused draw may not add even a small step to this
    // value.
    const float moving = app.ui->GetClock().GetTime();
    EXPECT_GT(moving, 0.0f);
    scene.SetPaused(1);
    app.Draw();
    EXPECT_EQ(app.ui->GetClock().GetTime(), moving);
    scene.SetPaused(0);
    app.Draw();
    EXPECT_GT(app.ui->GetClock().GetTime(), moving);
}

TEST_F(FrameTest, EachFrameLeavesItsStepForTheScreens) {
    app.ui->GetClock().Reset(1);
    app.Draw();
    const float before = app.ui->GetClock().GetTime();
    app.Draw();
    EXPECT_GT(app.ui->GetTimeStep(), 0.0f);
    // The step is compared with the difference of two clock readings, and a subtraction of floats
    // may round, so a few units in the last place are allowed.
    EXPECT_FLOAT_EQ(app.ui->GetTimeStep(), app.ui->GetClock().GetTime() - before);
    scene.SetPaused(1);
    app.Draw();
    // A pause gives a step of exactly zero; the step of the last moving frame does not linger.
    EXPECT_EQ(app.ui->GetTimeStep(), 0.0f);
}

class HubTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Sets up what the hub needs to open: a core past its first part, a current user, and a
        // focused element to come back to.
        core = std::make_unique<cKT_Core>();
        core->initialised = 1;
        core->users.current_user = &user;
        app.ui->SetFocusedElement(&focus);
    }
    void TearDown() override {
        // The user belongs to the fixture, so the core lets go of it before it is destroyed.
        core->users.current_user = nullptr;
        core.reset();
        FrameTest::TearDown();
    }

public:
    // Public, because the table's lambdas reach these members through a HubTest reference, which
    // protected access from the test's own class would not allow.
    std::unique_ptr<cKT_Core> core;
    cKT_User user;
    cUI_Base focus;
};

TEST_F(HubTest, EachConditionAloneKeepsTheHubShut) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing and get the fixture
        // as their argument.
        void (*set)(HubTest&);
    };
    const Case cases[] = {
        {"core before part 1", [](HubTest& t) { t.core->initialised = 0; }},
        {"no user", [](HubTest& t) { t.core->users.current_user = nullptr; }},
        {"match running", [](HubTest&) { Match_Screen_State.run = 1; }},
        {"hub disabled", [](HubTest& t) { t.front_end.hub_enabled = false; }},
        {"dialog", [](HubTest& t) { t.front_end.dialog = true; }},
        {"exception input", [](HubTest& t) { t.front_end.exception_input = true; }},
        {"favon menu", [](HubTest& t) { t.front_end.files = {"menus/Home.mnu", "menus/PopUp_FAVON.mnu"}; }},
        {"favoff menu", [](HubTest& t) { t.front_end.files = {"Club_FavOff_List.mnu"}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run by hand in this order, the pair fits between the framework's own SetUp before the
        // body and TearDown after it, so setting up and taking down stay balanced.
        TearDown();
        SetUp();
        c.set(*this);
        cAPP_PC_Main::Toggle_Hub();
        EXPECT_EQ(app.hub_open, 0);
        EXPECT_EQ(APP_HubOpen, 0);
        // A refused toggle asks for no refresh either, since nothing on the screen has changed.
        EXPECT_EQ(APP_HubNeedsRefresh, 0);
    }
}

TEST_F(HubTest, TheHubOpensAndClosesAndTheFocusComesBack) {
    front_end.files = {"menus/home.mnu"};
    cAPP_PC_Main::Toggle_Hub();
    EXPECT_EQ(app.hub_open, 1);
    // The member and the global say the same thing and must change together, on opening and on
    // closing.
    EXPECT_EQ(APP_HubOpen, 1);
    EXPECT_EQ(APP_HubNeedsRefresh, 1);
    EXPECT_EQ(app.remembered_focus, &focus);

    // The exception-input flag only stops the opening; the hub still closes.
    app.ui->SetFocusedElement(nullptr);
    front_end.exception_input = true;
    // Set back to 0, so the 1 read below comes from the closing and is not left from the opening.
    APP_HubNeedsRefresh = 0;
    cAPP_PC_Main::Toggle_Hub();
    EXPECT_EQ(app.hub_open, 0);
    EXPECT_EQ(APP_HubOpen, 0);
    EXPECT_EQ(APP_HubNeedsRefresh, 1);
    EXPECT_EQ(app.ui->GetFocusedElement(), &focus);
    // Forgotten once it is given back, so no pointer stays behind to an element that may go away
    // before the next opening.
    EXPECT_EQ(app.remembered_focus, nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
