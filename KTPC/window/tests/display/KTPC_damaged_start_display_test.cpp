/** @file KTPC_damaged_start_display_test.cpp The game's own start in its real window on damaged files: a flow project
 * cut short ends the start with an alert and status 1; a preferences file of random bytes is held to its ranges and
 * the title menu shows. Each runs in a process of its own (the start builds the program-wide objects). */
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "CKTPCView.h"
#include "CMainFrame.h"
#include "KTPC_FrameCapture.h"
#include "KTPC_Program.h"
#include "KT_Prefs.h"
#include "TestFolder.h"
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cFE_AppFrontEnd.h"
#include "cKTPC_GameWindow.h"
#include "cLuaBudget.h"
#include "cWB_Builder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ktpc_display::AlertWatch;

// The built world copied into the test's folder, where the start runs, so that its files can be damaged.
class DamagedStart {
public:
    explicit DamagedStart(const std::filesystem::path& from = KT_DATA_FOLDER) : data(folder.Path("Data")) {
        std::filesystem::copy(from, data, std::filesystem::copy_options::recursive);
        old_cwd = std::filesystem::current_path();
    }
    ~DamagedStart() { std::filesystem::current_path(old_cwd); }

    // The program's start in the copy; its result.
    int32_t Open() {
        BPC_Error().ResetForTests();
        std::filesystem::current_path(data);
        KTPC_Prepare_Program();
        const char* argv[] = {"KTPC", "nosound"};
        return KTPC_Open_Game(window, &front_end, 2, argv);
    }

    TestFolder folder;
    std::filesystem::path data;
    std::filesystem::path old_cwd;
    AlertWatch alerts;
    cKTPC_GameWindow window;
    cFE_AppFrontEnd front_end;
};

TEST(DamagedProject, AFlowProjectCutShortEndsTheStartWithAnAlertAndStatusOne) {
    DamagedStart start;
    const std::filesystem::path project = start.data / "ui" / "ZADE3.PRJ";
    ASSERT_TRUE(std::filesystem::exists(project));
    std::filesystem::resize_file(project, std::filesystem::file_size(project) / 2);
    EXPECT_NE(start.Open(), 0) << "the start goes no further";
    EXPECT_EQ(KTPC_Exit_Status, 1);
    EXPECT_EQ(cAPP_PC_Main::GetCurrent(), nullptr) << "the half-built program is no longer the running one";
    ktpc_display::RunUntil([&] { return !start.alerts.texts.empty(); }, 300);
    ASSERT_FALSE(start.alerts.texts.empty()) << "an alert tells the user";
    EXPECT_FALSE(start.alerts.texts.front().empty());
}

// A user folder that a shared world planted as a link is never written through: the start ends with an alert
// that names it, and the place it points to stays empty.
TEST(LinkedUserFolder, EndsTheStartWithAnAlertNamingItAndNothingWrittenThroughIt) {
    DamagedStart start;
    const std::filesystem::path user = std::filesystem::path(start.folder.Path("user")) / "KT2012";
    const std::filesystem::path elsewhere = start.folder.Path("elsewhere");
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(user.parent_path());
    std::filesystem::create_directory_symlink(elsewhere, user);
    EXPECT_NE(start.Open(), 0) << "the start goes no further";
    EXPECT_EQ(KTPC_Exit_Status, 1);
    ktpc_display::RunUntil([&] { return !start.alerts.texts.empty(); }, 300);
    ASSERT_FALSE(start.alerts.texts.empty()) << "an alert tells the user";
    const std::string& told = start.alerts.texts.front();
    EXPECT_NE(told.find(user.string()), std::string::npos) << told;
    EXPECT_NE(told.find("is a link or not your own"), std::string::npos) << told;
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST(DamagedPrefs, APreferencesFileOfRandomBytesIsHeldToItsRangesAndTheTitleMenuShows) {
    DamagedStart start;
    // Where the game keeps it: the user folder under the test's own data home.
    const std::filesystem::path user = std::filesystem::path(start.folder.Path("user")) / "KT2012";
    std::filesystem::create_directories(user);
    std::mt19937 random(4711);
    std::vector<char> bytes(KT_Prefs::SIZE + 7);
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    std::ofstream(user / "prefs.bin", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    ASSERT_EQ(start.Open(), 0) << (start.alerts.texts.empty() ? "" : start.alerts.texts.front());
    CMainFrame* frame = start.window.GetFrame();
    ASSERT_NE(frame, nullptr);
    const wxWeakRef<CMainFrame> alive(frame);
    ASSERT_TRUE(ktpc_display::RunUntil([&] { return frame->GetView()->GetFrameCount() >= 5 || !start.alerts.texts.empty(); }, 500));
    EXPECT_TRUE(start.alerts.texts.empty()) << start.alerts.texts.front();
    const KT_Prefs& prefs = KT_Preferences();
    EXPECT_EQ(prefs.loaded, 1);
    EXPECT_GE(prefs.stored_quality, BPC_QUALITY_LOW);
    EXPECT_LE(prefs.stored_quality, BPC_QUALITY_HIGH);
    for (const float volume : prefs.volume) {
        EXPECT_GE(volume, 0.0f);
        EXPECT_LE(volume, 1.0f);
    }
    EXPECT_EQ(start.front_end.Open_Menu_Files(), std::vector<std::string>{"frontend_title"});
    EXPECT_TRUE(frame->Close());
    EXPECT_TRUE(ktpc_display::RunUntil([&] { return !alive; }, 500));
    EXPECT_EQ(KTPC_Exit_Status, 0);
}

// The game started after a script was stopped: the title menu shows in its yellow in the window, the Lua log names
// the script and why it stopped, and the window closes cleanly.
void Expect_Title_After_Stopped_Script(DamagedStart& start, const char* script, const char* logged) {
    cAPP_PC_Main* app = cAPP_PC_Main::GetCurrent();
    ASSERT_NE(app, nullptr);
    CMainFrame* frame = start.window.GetFrame();
    ASSERT_NE(frame, nullptr);
    const wxWeakRef<CMainFrame> alive(frame);
    ktpc_display::CapturingDisplay display;
    app->display = &display;
    ASSERT_TRUE(ktpc_display::RunUntil([&] { return frame->GetView()->GetFrameCount() >= 5 || !start.alerts.texts.empty(); }, 500));
    EXPECT_TRUE(start.alerts.texts.empty()) << start.alerts.texts.front();
    EXPECT_EQ(start.front_end.Open_Menu_Files(), std::vector<std::string>{"frontend_title"});
    display.wanted = 1;
    ASSERT_TRUE(ktpc_display::RunUntil([&] { return display.taken; }, 500));
    int title = 0;
    for (int y = 80; y < 140; ++y)
        for (int x = 80; x < 580; ++x) {
            const ktpc_display::Rgb c = display.shot.At(x, y);
            title += c.r > 200 && c.g > 180 && c.b < 120;
        }
    EXPECT_GE(title, 500) << "the title in its yellow";
    const std::string log = TestFolder::Read(start.folder.Path("user/KT2012/logs/LuaVMLog.txt"));
    EXPECT_NE(log.find(script), std::string::npos) << log;
    EXPECT_NE(log.find(logged), std::string::npos) << log;
    EXPECT_TRUE(frame->Close());
    EXPECT_TRUE(ktpc_display::RunUntil([&] { return !alive; }, 500));
    EXPECT_EQ(KTPC_Exit_Status, 0);
}

// A mod's main.lua that never ends (a loop, or a table that grows without end) is stopped as a script error: the
// log names the script, and the title menu shows in the window as after a clean start.
void Runaway_Main_Script(const char* tail, const char* logged) {
    DamagedStart start;
    std::ofstream(start.data / "lua" / "main.lua", std::ios::app) << tail;
    // The game's budget, lowered so that the loop ends soon under the sanitizers too.
    const int64_t limit = cLuaBudget::GetInstructionLimit();
    cLuaBudget::SetInstructionLimit(5'000'000);
    ASSERT_EQ(start.Open(), 0) << (start.alerts.texts.empty() ? "" : start.alerts.texts.front());
    cLuaBudget::SetInstructionLimit(limit);
    Expect_Title_After_Stopped_Script(start, "main.lua", logged);
}

TEST(RunawayMainLoop, IsStoppedAndTheTitleShows) { Runaway_Main_Script("\nwhile true do end\n", "over its budget"); }

TEST(RunawayMainHeap, AGrowingTableIsStoppedAndTheTitleShows) {
    Runaway_Main_Script("\nlocal grown = {}\nwhile true do grown[#grown + 1] = string.rep('x', 1048576) .. #grown end\n",
                        "not enough memory");
}

// A mod's menu script that never ends (a loop, or a table that grows without end), on the title menu: the world is
// built again from a copy of its description whose title menu names the script. The script is stopped as a script
// error naming it, and the title menu shows as after a clean start.
void Runaway_Menu_Script(const char* script, const char* logged) {
    TestFolder folder;
    const std::filesystem::path source = std::filesystem::path(KT_WORLD_FILE).parent_path();
    const std::filesystem::path world = folder.Path("World"), data = folder.Path("Data");
    std::filesystem::copy(source, world, std::filesystem::copy_options::recursive);
    // The description finds its path tokens and the shaders beside the world's folder.
    std::filesystem::copy(source.parent_path() / "Data", data, std::filesystem::copy_options::recursive);
    const std::filesystem::path title = world / "ui" / "menus" / "frontend_title.toml";
    std::string text = TestFolder::Read(title.string());
    const std::string root = "name = \"Root\"\nkind = \"menu\"\n";
    ASSERT_NE(text.find(root), std::string::npos);
    text.insert(text.find(root) + root.size(), "script = \"runaway.lua\"\n");
    std::ofstream(title) << text;
    std::ofstream(world / "lua" / "runaway.lua") << script;
    const std::filesystem::path built = folder.Path("Built");
    ASSERT_NO_THROW(cWB_Builder::Build((world / "world.toml").string(), built.string(), WB_Size::Sample));
    std::filesystem::copy(std::filesystem::path(KT_DATA_FOLDER) / "shaders", built / "shaders",
                          std::filesystem::copy_options::recursive);

    DamagedStart start(built);
    // The game's budget, lowered so that the loop ends soon under the sanitizers too.
    const int64_t limit = cLuaBudget::GetInstructionLimit();
    cLuaBudget::SetInstructionLimit(5'000'000);
    const int32_t opened = start.Open();
    cLuaBudget::SetInstructionLimit(limit);
    ASSERT_EQ(opened, 0) << (start.alerts.texts.empty() ? "" : start.alerts.texts.front());
    Expect_Title_After_Stopped_Script(start, "runaway.lua", logged);
}

TEST(RunawayMenuLoop, IsStoppedAndTheTitleShows) { Runaway_Menu_Script("while true do end\n", "over its budget"); }

TEST(RunawayMenuHeap, AGrowingTableIsStoppedAndTheTitleShows) {
    Runaway_Menu_Script("local grown = {}\nwhile true do grown[#grown + 1] = string.rep('x', 1048576) .. #grown end\n",
                        "not enough memory");
}

}  // namespace KT_UNITY_FILE
}  // namespace
