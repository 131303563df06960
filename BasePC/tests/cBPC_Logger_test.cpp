/** @file cBPC_Logger_test.cpp Log line format, levels, line numbers and the debug prints. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "TestFolder.h"
#include "cBPC_Logger.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
class Logger : public ::testing::Test {
protected:
    void SetUp() override { cBPC_Logger::SetLogsFolder((folder.Path() + "/").c_str()); }
    void TearDown() override { cBPC_Logger::SetLogsFolder(nullptr); }
    std::string Read(const char* name) const { return TestFolder::Read(folder.Path(name)); }
    TestFolder folder;
};

std::vector<std::string> g_lines;
void Capture(const char* text) { g_lines.emplace_back(text ? text : "<null>"); }

class DebugPrints : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        saved = BPC_DebugOutput;
        BPC_DebugOutput = Capture;
    }
    void TearDown() override { BPC_DebugOutput = saved; }
    BPC_OutputFunction saved = nullptr;
};
const std::string kDashes(55, '-');
}  // namespace

TEST_F(Logger, WritesLevelsWithRunningLineNumbers) {
    cBPC_Logger log;
    EXPECT_FALSE(log.Open(""));
    EXPECT_FALSE(log.Open(nullptr));
    ASSERT_TRUE(log.Open("sub/Game.Log.txt"));
    std::filesystem::create_directories(folder.Path("sub"));
    log.SetOutputs(BPC_LOG_TO_FILE);
    log.Log(BPC_LOG_DEBUGGING, "hidden %d", 1);
    log.Info("hidden too");
    log.Warning("careful %s", "now");
    log.Error("broken\r\n line");
    log.Log(3, "no such level");
    log.SetDebug(true);
    log.Log(BPC_LOG_DEBUGGING, "shown %d", 2);
    log.Info("info");
    log.Warning("100%% sure %s", "%d");
    EXPECT_EQ(log.GetLineCount(), 5);
    EXPECT_EQ(Read("sub/Game.Log.txt"),
              "Log(Game.Log) ***WARNING*** [1] --> careful now\n"
              "Log(Game.Log) ***ERROR*** [2] --> broken line\n"
              "Log(Game.Log) DEBUGGING [3] --> shown 2\n"
              "Log(Game.Log) INFO [4] --> info\n"
              "Log(Game.Log) ***WARNING*** [5] --> 100% sure %d\n");
}

// Text from a save (a condition name, say) must neither start a line of its own nor reach the terminal as an
// escape sequence.
TEST_F(Logger, ControlBytesAreShownEscapedAndLineBreaksDropped) {
    cBPC_Logger log;
    ASSERT_TRUE(log.Open("escape.txt"));
    log.SetOutputs(BPC_LOG_TO_FILE);
    log.Warning("name [%s]", "\x1b[2J\x1b]0;title\x07x\r\nLog(LuaVMLog) ***ERROR*** [9] --> forged\ttab\x7f\x01 \xe9t\xc3\xa9");
    EXPECT_EQ(Read("escape.txt"),
              "Log(escape) ***WARNING*** [1] --> name [\\x1B[2J\\x1B]0;title\\x07xLog(LuaVMLog) ***ERROR*** [9] --> "
              "forged\\x09tab\\x7F\\x01 \xe9t\xc3\xa9]\n");
}

TEST_F(Logger, LongMessagesAreCut) {
    cBPC_Logger log;
    ASSERT_TRUE(log.Open("long.txt"));
    log.SetOutputs(BPC_LOG_TO_FILE);
    log.Error("%s", std::string(5000, 'a').c_str());
    const std::string line = Read("long.txt");
    EXPECT_EQ(line, "Log(long) ***ERROR*** [1] --> " + std::string(4095, 'a') + "\n");
}

TEST_F(Logger, UnwritableFileLosesOnlyThatLine) {
    cBPC_Logger log;
    ASSERT_TRUE(log.Open("missing/dir.txt"));
    log.SetOutputs(BPC_LOG_TO_FILE);
    EXPECT_FALSE(log.Write("x\n"));
    std::filesystem::create_directories(folder.Path("missing"));
    EXPECT_TRUE(log.Write("y\n"));
    EXPECT_EQ(Read("missing/dir.txt"), "y\n");
}

TEST_F(DebugPrints, PrintsAreFramedAndCut) {
    EXPECT_EQ(BPC_Printf(nullptr), 0);
    EXPECT_TRUE(g_lines.empty());
    BPC_Printf("n=%d", 4);
    BPC_ErrorPrintf("%s", std::string(2000, 'e').c_str());
    BPC_WarningPrintf("warn");
    const std::vector<std::string> expected = {"n=4", kDashes, std::string(1023, 'e'), kDashes, kDashes, "warn", kDashes};
    EXPECT_EQ(g_lines, expected);
}

TEST_F(DebugPrints, CollectionSlotErrorIsOneText) {
    BPC_CollectionSlotError("PLAYERS", 12);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0],
              "ZE ERROR:\nFile: PLAYERS\nLine: 12\nComment: COLLECTION ERROR: [PLAYERS] - Cant Add Item in slot [12] - "
              "As one already exists");
}

}  // namespace KT_UNITY_FILE
}  // namespace
