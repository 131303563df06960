/** @file cBPC_Logger_test.cpp Log line format, levels, line numbers and the debug prints. */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "PlantedFiles.h"
#include "TestFolder.h"
#include "cBPC_File.h"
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

// An archive unpacked into the user folder can leave a link or a FIFO under a log's name: no line may reach the
// linked file, and a FIFO, read or not, must neither take lines nor hold the game up.
TEST_F(Logger, LinksAndFIFOsInTheLogsFolderTakeNoLineAndBlockNothing) {
    const std::string victim = folder.Write("victim.txt", "user data\n");
    const struct {
        const char* what;
        Planted kind;
        bool reader;  // a FIFO with a reader would accept the open
    } cases[] = {
        {"link to a file of the user's", Planted::SymlinkToFile, false},
        {"FIFO", Planted::Fifo, false},
        {"FIFO being read", Planted::Fifo, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "planted" + std::to_string(n++) + ".txt";
        ASSERT_TRUE(Plant(c.kind, folder.Path(name), victim));
        const int reader = c.reader ? open(folder.Path(name).c_str(), O_RDONLY | O_NONBLOCK) : -1;
        cBPC_Logger log;
        ASSERT_TRUE(log.Open(name.c_str()));
        log.SetOutputs(BPC_LOG_TO_FILE);
        EXPECT_FALSE(log.Write("first\n"));
        log.Error("second");
        if (reader >= 0) {
            char byte = 0;
            EXPECT_LE(read(reader, &byte, 1), 0) << "a line went into the FIFO";
            close(reader);
        }
    }
    EXPECT_EQ(Read("victim.txt"), "user data\n");
}

namespace {
int g_opens = 0;
void CountOpen(const char*) { ++g_opens; }
}  // namespace

// The log file is opened once, not per line; a path that changes or no longer names the open file (deleted, or
// replaced by a link) is opened again with the checks of a first open.
TEST_F(Logger, TheFileStaysOpenUntilItsPathChangesOrNamesAnotherFile) {
    g_opens = 0;
    BPC_FileWriteHook = CountOpen;
    const std::string victim = folder.Write("victim.txt", "user data\n");
    cBPC_Logger log;
    ASSERT_TRUE(log.Open("kept.txt"));
    log.SetOutputs(BPC_LOG_TO_FILE);
    for (int i = 0; i < 3; ++i) log.Warning("line %d", i);
    EXPECT_EQ(g_opens, 1);
    EXPECT_EQ(Read("kept.txt"), "Log(kept) ***WARNING*** [1] --> line 0\nLog(kept) ***WARNING*** [2] --> line 1\n"
                                "Log(kept) ***WARNING*** [3] --> line 2\n");

    std::filesystem::remove(folder.Path("kept.txt"));
    log.Warning("after removal");
    EXPECT_EQ(g_opens, 2);
    EXPECT_EQ(Read("kept.txt"), "Log(kept) ***WARNING*** [4] --> after removal\n");

    std::filesystem::create_symlink(victim, folder.Path("link"));
    std::filesystem::rename(folder.Path("link"), folder.Path("kept.txt"));
    log.Warning("through the link");
    EXPECT_EQ(Read("victim.txt"), "user data\n");

    TestFolder other;
    cBPC_Logger::SetLogsFolder((other.Path() + "/").c_str());
    log.Warning("moved");
    EXPECT_EQ(TestFolder::Read(other.Path("kept.txt")), "Log(kept) ***WARNING*** [6] --> moved\n");
    log.Close();
    EXPECT_EQ(g_opens, 4);
    BPC_FileWriteHook = [](const char*) {};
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
