/** @file cBPC_System_test.cpp Platform start-up and shut-down: their order, a missing paths.txt, repeated shut-down. */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_Time.h"
#include "ScopedEnv.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// The system is one shared object, and it relies on state of the whole process: the working
// directory, an environment variable, the debug output and the logs folder. The fixture points
// these at a temporary folder and puts them back afterwards.
class System : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        saved_debug = BPC_DebugOutput;
        BPC_DebugOutput = BPC_NullOutput;
        old_cwd = std::filesystem::current_path();
        // The folder must exist before the process can change into it.
        std::filesystem::create_directories(folder.Path("game"));
        std::filesystem::current_path(folder.Path("game"));
        // Whatever ran before, the test starts from the state that Shutdown leaves.
        BPC_System().Shutdown();
    }
    void TearDown() override {
        BPC_System().Shutdown();
        cBPC_Logger::SetLogsFolder(nullptr);
        std::filesystem::current_path(old_cwd);
        BPC_DebugOutput = saved_debug;
        BPC_Error().ResetForTests();
    }
    std::string Logs() const { return folder.Path("data/KT2012/logs/"); }
    TestFolder folder;
    // Declared after folder because its initialiser uses it, and members are built in the order of
    // their declaration.
    ScopedEnv xdg{"XDG_DATA_HOME", folder.Path("data").c_str()};
    std::filesystem::path old_cwd;
    BPC_OutputFunction saved_debug = nullptr;
};
}  // namespace

// Before start-up a path look-up gives a marker text instead of null, the type numbers are 0, and
// the year table does not exist.
TEST_F(System, ResetStateBeforeInitialise) {
    cBPC_System& system = BPC_System();
    EXPECT_STREQ(system.GetPaths().GetPath("<DATA>", "[DATA]"), "PATHSYSTEMNOTINITIALISED");
    EXPECT_EQ(&BPC_Paths(), &system.GetPaths());
    EXPECT_EQ(BPC_TypeIDSystem(), &system.GetTypes());
    EXPECT_EQ(KTCORE_TYPEID_Player, 0);
    EXPECT_FALSE(BPC_Error().IsFatal());
    EXPECT_EQ(system.GetLanguage(), 1);
    EXPECT_EQ(system.GetPlatform(), 1);
    EXPECT_EQ(system.GetQuality(), 1);
    EXPECT_FALSE(system.IsSoundDisabled());
    EXPECT_EQ(Get_Year_Table(), nullptr);
}

TEST_F(System, InitialiseRunsEveryStep) {
    folder.Write("game/paths.txt", "[DATA] <DATA> /Data/\n[FRENCH] <FRENCH> /Lang/French/\n");
    // Any value other than 54321 will do; it proves that Initialise sets the seed itself.
    Game_Random_Seed = 99;
    cBPC_System& system = BPC_System();
    EXPECT_EQ(system.Initialise(), 1);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    // The entry in the file is relative: the working directory is put in front of "/Data/".
    EXPECT_EQ(std::string(system.GetPaths().GetPath("<DATA>", "[DATA]")), folder.Path("game") + "/Data/");
    EXPECT_EQ(std::string(cBPC_Logger::GetLogsFolder().c_str()), Logs());
    EXPECT_STREQ(BPC_ErrorLog().GetFileName().c_str(), "ZStatLog.txt");
    EXPECT_EQ(Game_Random_Seed, 54321);
    EXPECT_EQ(Get_Year_Table_Count(), 600);
    EXPECT_TRUE(system.GetTypes().IsInitialised());
    EXPECT_NE(KTCORE_TYPEID_Player, 0);

    EXPECT_EQ(system.GetPaths().GetLanguagePath(), nullptr);  // English has no line in this file
    // The language path is looked up on request, so a change of language takes effect without
    // another Initialise.
    system.SetLanguage(2);
    EXPECT_EQ(std::string(system.GetPaths().GetLanguagePath()), folder.Path("game") + "/Lang/French/");

    // These values differ from the defaults, so the checks after Shutdown show a real reset.
    system.SetPlatform(3);
    system.SetQuality(2);
    system.SetSoundDisabled(true);
    EXPECT_EQ(system.Shutdown(), 1);
    EXPECT_EQ(system.Shutdown(), 1);  // twice is harmless
    EXPECT_EQ(system.GetLanguage(), 1);
    EXPECT_EQ(system.GetPlatform(), 1);
    EXPECT_EQ(system.GetQuality(), 1);
    EXPECT_FALSE(system.IsSoundDisabled());
    EXPECT_EQ(Get_Year_Table(), nullptr);
    EXPECT_EQ(KTCORE_TYPEID_Player, 0);
    EXPECT_STREQ(system.GetPaths().GetPath("<DATA>", "[DATA]"), "PATHSYSTEMNOTINITIALISED");
}

TEST_F(System, MissingPathsFileIsFatalAndLogged) {
    cBPC_System& system = BPC_System();
    // No paths.txt was written. Initialise returns 1 all the same, so the return value does not
    // tell the failure; the error record does.
    EXPECT_EQ(system.Initialise(), 1);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE);
    EXPECT_TRUE(BPC_Error().IsFatal());
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cBPC_Paths");
    EXPECT_FALSE(system.GetPaths().IsInitialised());
    // The error has reached the log file, which means that the logs folder was set before the
    // paths were read.
    const std::string log = TestFolder::Read(Logs() + "ZStatLog.txt");
    EXPECT_NE(log.find(std::string("Log(ZStatLog) ***ERROR*** [")), std::string::npos) << log;
    EXPECT_NE(log.find(BPC_Error().GetText(BPC_ERR_FILE)), std::string::npos) << log;
    // The later steps still ran: the caller decides by the error.
    EXPECT_EQ(Game_Random_Seed, 54321);
    EXPECT_EQ(Get_Year_Table_Count(), 600);
}

}  // namespace KT_UNITY_FILE
}  // namespace
