/** @file cWB_Nds_test.cpp The data-store tables from ui/nds.toml: checked, built, and read back by the game. */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestFolder.h"
#include "WB_BuiltWorldTest.h"
#include "cBPC_Error.h"
#include "cNDS_System.h"
#include "cWB_Fault.h"
#include "cWB_Nds.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The paths.txt text that Read takes beside the description. Its [UIEDITOR] line decides where the
// tables go: "/ui/editor/" becomes the "ui/editor/" in front of n_field.bin below, and a text
// without that line is refused.
const char* const kNdsPaths = "[ROOT] <ROOT> /\n[UIEDITOR] <UIEDITOR> /ui/editor/\n";

std::string Contexts(int n) {
    std::string out = "contexts = [";
    for (int i = 0; i < n; ++i) out += "\"c" + std::to_string(i) + "\", ";
    return out + "]\n";
}

using BuiltNds = WB_BuiltWorldTest<>;

TEST_F(BuiltNds, TheSampleWorldsTablesLoadInTheGame) {
    PointPaths();
    BPC_Error().ResetForTests();
    cNDS_System nds;
    EXPECT_EQ(nds.Load_Contexts(), BPC_ERR_OK);
    // 46 names, each NUL-terminated, with one offset each.
    EXPECT_EQ(nds.Get_Context_Offsets().size(), 46u * 4u);
    // The last of the 46 entries, counted from 0, has its own place as its key.
    EXPECT_EQ(nds.Get_Context_Entry(45)->key, 45u);
    BPC_Paths().Clear();
    BPC_Error().ResetForTests();
}

TEST(NdsDescription, FlagsAndNumbersBecomeTheFieldTable) {
    TestFolder folder;
    // The fields are given as 40, 7, 1277 and expected back sorted by number, so fields[0] is 7.
    // fields[1] is then number 40, whose two flags are joined into one word: 4096 + 1024 = 5120.
    const std::string file = folder.Write("nds.toml", Contexts(46) +
                                                          "[[fields]]\nnumber = 40\nname = \"squad\"\nflags = [\"list\", \"ranged\"]\n"
                                                          "[[fields]]\nnumber = 7\nname = \"name\"\nflags = [\"compare_text\"]\n"
                                                          "[[fields]]\nnumber = 1277\nname = \"value\"\nflags = [\"compare_value\"]\n");
    const WB_Nds nds = cWB_Nds::Read(file, kNdsPaths);
    ASSERT_EQ(nds.fields.size(), 3u);
    EXPECT_EQ(nds.fields[0].number, 7u);
    EXPECT_EQ(nds.fields[0].flags, 1u << 7);
    EXPECT_EQ(nds.fields[1].flags, (1u << 12) | (1u << 10));
    EXPECT_EQ(nds.fields[2].flags, 1u << 9);
    std::map<std::string, std::string> files;
    cWB_Nds::Add(files, nds);
    EXPECT_EQ(files.size(), 6u);
    EXPECT_EQ(files.count("ui/editor/n_field.bin"), 1u);
    // A 16-byte start plus 12 bytes for each field: 16 + 3 * 12 = 52.
    EXPECT_EQ(files["ui/editor/n_field.bin"].size(), 16u + 3u * 12u);
    // No description, no files.
    std::map<std::string, std::string> none;
    cWB_Nds::Add(none, cWB_Nds::Read(folder.Path("absent.toml"), kNdsPaths));
    EXPECT_TRUE(none.empty());
}

TEST(NdsDescription, BadDescriptionsAreRefusedAtTheirLine) {
    const struct {
        const char* what;
        std::string text;
        const char* paths;
        int line;  // 0: anywhere
    } cases[] = {
        {"too few contexts", Contexts(45), kNdsPaths, 1},
        {"unknown flag", Contexts(46) + "[[fields]]\nnumber = 4\nname = \"x\"\nflags = [\"sorted\"]\n", kNdsPaths, 5},
        {"field beyond the table", Contexts(46) + "[[fields]]\nnumber = 1278\nname = \"x\"\n", kNdsPaths, 3},
        {"field 0", Contexts(46) + "[[fields]]\nnumber = 0\nname = \"x\"\n", kNdsPaths, 3},
        {"field twice", Contexts(46) + "[[fields]]\nnumber = 4\nname = \"x\"\n[[fields]]\nnumber = 4\nname = \"y\"\n",
         kNdsPaths, 6},
        {"unknown key", Contexts(46) + "[[fields]]\nnumber = 4\nname = \"x\"\nlist = true\n", kNdsPaths, 5},
        {"no folder in paths.txt", Contexts(46), "[ROOT] <ROOT> /\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        const std::string file = folder.Write("nds.toml", c.text);
        try {
            cWB_Nds::Read(file, c.paths);
            ADD_FAILURE() << "accepted";
        } catch (const cWB_Fault& fault) {
            if (c.line > 0) {
                EXPECT_EQ(fault.Line(), c.line) << fault.what();
            }
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
