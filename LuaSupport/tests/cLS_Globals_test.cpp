/** @file cLS_Globals_test.cpp The scripts' general services: printing, texts, money steps, formats, IDs, tables, paths. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LS_ScriptTable.h"
#include "cBPC_System.h"
#include "cLS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Valid indexes run from 0 to 799, so cLString(800) is the first one outside, and LSTRING.FEE,
// which reads text 777, needs the table to be at least 778 long.
constexpr int32_t kTexts = 800;

class LSGlobals : public ls_test::LS_Session {
protected:
    // The base session comes first, since the files written here go into its folder. Both string
    // files must exist before LoadStrings reads them.
    void SetUp() override {
        LS_Session::SetUp();
        // The script paths are kept after their first use, so values left by an earlier test must
        // go before this test's path table can count.
        LS_Forget_Path_Caches();
        // The path table holds backslashes on purpose, one of them doubled between game and root.
        // The path test expects all of them back as single forward slashes.
        UsePaths("[ROOT] <ROOT> \\game\\\\root\\\n[LUA] <LUA> \\lua\\\n");
        // A locale table of 800 texts "text 0" ... "text 799".
        std::string text;
        // Holds one four-byte start position per text, lowest byte first. "text 0" and its
        // terminator take 7 bytes, so text 1 starts at 7 and is stored as 07 00 00 00; text 43
        // starts at 334, stored as 4E 01 00 00.
        std::string offsets;
        for (int32_t i = 0; i < kTexts; ++i) {
            // Taken before the text is appended, so that it points at the text's first character
            // and not past its end.
            const auto at = static_cast<uint32_t>(text.size());
            for (int b = 0; b < 4; ++b) offsets.push_back(static_cast<char>((at >> (8 * b)) & 0xFF));
            text += "text " + std::to_string(i);
            // The terminator has to be pushed by itself, because appending a C string stops before
            // its zero. It also counts towards the next text's offset.
            text.push_back('\0');
        }
        Write("english/l_string.sin", text);
        Write("english/l_string.sof", offsets);
        ASSERT_EQ(LUA_VM().LoadStrings(), BPC_ERR_OK);
        ASSERT_EQ(LUA_VM().GetStringCount(), static_cast<uint32_t>(kTexts));
        Initialise();
    }
    // The quality setting is global and one test changes it. Restoring it here also covers a test
    // that stopped early at a failed ASSERT.
    void TearDown() override {
        BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
        LS_Forget_Path_Caches();
        LS_Session::TearDown();
    }
};

TEST_F(LSGlobals, PrintWritesEachValueAndEachTabAsAPieceOfItsOwn) {
    // Drops whatever was printed during set-up, so that the count below covers the four cprint
    // calls alone.
    ls_test::Printed().clear();
    lua_State* L = State();
    ASSERT_EQ(luaL_dostring(L, "cprint(\"a\", 1, nil, true) cprint(1/3) cprint() cprint(\"%s%n%x\", {})"), 0);
    const std::vector<std::string>& pieces = ls_test::Printed();
    // The first call gives 7 pieces (four values, three tabs), 1/3 gives one, the empty call none,
    // and the last call three: 7 + 1 + 0 + 3 = 11.
    ASSERT_EQ(pieces.size(), 11u);
    const std::vector<std::string> first(pieces.begin(), pieces.begin() + 10);
    // Numbers show 14 significant digits, as Lua's default format does. The text "%s%n%x" must
    // come back unchanged, which shows that script text is never used as a format string.
    EXPECT_EQ(first, (std::vector<std::string>{"a", "\t", "1", "\t", "nil", "\t", "true", "0.33333333333333", "%s%n%x",
                                               "\t"}));
    // Other values as their type name and address.
    EXPECT_EQ(pieces[10].rfind("table:0x", 0), 0u) << pieces[10];
}

// An amount that can't be read counts as 0: a table, nil or "../x" gives 250, or 500 with the
// flag, just as 0 does. A call with no argument at all only prints a warning. Negative amounts end
// at the same minimum, cDecValue(100) stops at 0, and 1e15 is capped at 4294967295, the largest
// 32-bit value. NaN and infinity raise an error instead.
TEST_F(LSGlobals, MoneyStepsReadTheirAmountLeniently) {
    const LS_ScriptRow rows[] = {
        {.call = "cRoundValue(123456)", .results = "123000"},
        {.call = "cRoundValue(99999)", .results = "100000"},
        {.call = "cRoundValue(100000)", .results = "100000"},
        {.call = "cRoundValue(0)", .results = "250"},
        {.call = "cRoundValue(0, true)", .results = "500"},
        {.call = "cRoundValue(\"1000\")", .results = "1000"},
        {.call = "cRoundValue({})", .results = "250"},
        {.call = "cRoundValue(nil, true)", .results = "500"},
        {.call = "cRoundValue(\"../x\")", .results = "250"},
        {.call = "cRoundValue(-5000)", .results = "250"},
        {.call = "cRoundValue()", .prints = "cRoundValue --> Missing value to round"},
        {.call = "cIncValue()", .prints = "cIncValue --> Missing value to round"},
        {.call = "cIncValue(1000)", .results = "1250"},
        {.call = "cIncValue(15000, true)", .results = "16000"},
        {.call = "cIncValue(25000, true)", .results = "30000"},
        {.call = "cDecValue(1000)", .results = "750"},
        {.call = "cDecValue(100)", .results = "0"},
        {.call = "cRoundValue(1e15)", .results = "4294967295"},
        {.call = "cRoundValue(0/0)", .raises = "number out of range"},
        {.call = "cIncValue(1/0)", .raises = "number out of range"},
    };
    RunTable(rows);
}

// An ID is type * 65536 + index, so 7003 and 5 make 458948608 + 5 = 458948613. It is valid only
// when both halves are non-zero. The manager check also accepts a user, while the user check
// refuses a manager; the person check takes coaches and users but neither chairmen nor clubs.
TEST_F(LSGlobals, TypedIDsComeApartAndAreTestedAgainstTheRegistry) {
    const LS_ScriptRow rows[] = {
        {.call = "cID_MakeID(7003, 5)", .results = "458948613"},
        {.call = "cID_GetType(458948613), cID_GetIndex(458948613)", .results = "7003, 5"},
        {.call = "cID_IsValidPlayer(cID_MakeID(gID.type_CORE_PLAYER, 5))", .results = "true"},
        {.call = "cID_IsValidPlayer(cID_MakeID(gID.type_CORE_PLAYER, 0))", .results = "false"},
        {.call = "cID_IsValid(7003 * 65536), cID_IsValid(5), cID_IsValid(458948613)", .results = "false, false, true"},
        // The halves wrap to 16 bits; a type from 32768 makes a negative word, which still reads back.
        {.call = "cID_MakeID(65536 + 7003, -65536 + 5)", .results = "458948613"},
        {.call = "cID_MakeID(-1, -1)", .results = "-1"},
        {.call = "cID_GetType(cID_MakeID(40000, 2)), cID_GetIndex(-1)", .results = "40000, 65535"},
        {.call = "cID_IsValidManager(cID_MakeID(gID.type_CORE_USER, 2))", .results = "true"},
        {.call = "cID_IsValidManager(cID_MakeID(gID.type_CORE_MANAGER, 2))", .results = "true"},
        {.call = "cID_IsValidManager(cID_MakeID(gID.type_CORE_PLAYER, 2))", .results = "false"},
        {.call = "cID_IsValidUser(cID_MakeID(gID.type_CORE_USER, 1)), cID_IsValidUser(cID_MakeID(gID.type_CORE_MANAGER, 1))",
         .results = "true, false"},
        {.call = "cID_IsValidScout(cID_MakeID(gID.type_CORE_SCOUT, 1)), cID_IsValidCoach(cID_MakeID(gID.type_CORE_COACH, 1))",
         .results = "true, true"},
        {.call = "cID_IsValidPhysio(cID_MakeID(gID.type_CORE_PHYSIO, 1)), cID_IsValidClub(cID_MakeID(gID.type_CORE_CLUB, 1))",
         .results = "true, true"},
        {.call = "cID_IsValidClub(cID_MakeID(gID.type_CORE_PHYSIO, 1))", .results = "false"},
        {.call = "cID_IsValidPerson(cID_MakeID(gID.type_CORE_CHAIRMAN, 3))", .results = "false"},
        {.call = "cID_IsValidPerson(cID_MakeID(gID.type_CORE_COACH, 3)), cID_IsValidPerson(cID_MakeID(gID.type_CORE_USER, 3))",
         .results = "true, true"},
        {.call = "cID_IsValidPerson(cID_MakeID(gID.type_CORE_CLUB, 3))", .results = "false"},
        {.call = "cID_GetType(\"cID_MakeID\")", .raises = "number expected"},
        {.call = "cID_GetType()", .raises = "number expected"},
        {.call = "cID_MakeID(1)", .raises = "bad argument #2"},
        {.call = "cID_GetType(0/0)", .raises = "number out of range"},
        {.call = "cID_MakeID(1/0, 1)", .raises = "number out of range"},
    };
    RunTable(rows);
}

// Values that aren't numbers read as index 0, and fractions are cut, so 4.5 gives text 4. An index
// outside the table returns "Not Defined" and records an error, while NaN raises.
TEST_F(LSGlobals, ScriptTextsAreTheLocaleTableAndASlipOutsideIt) {
    const LS_ScriptRow rows[] = {
        {.call = "cLString(\"abc\")", .results = "\"text 0\""},
        {.call = "cLString(LSTRING.FEE)", .results = "\"text 777\""},
        {.call = "cLString(\"5\"), cLString(4.5), cLString({})", .results = "\"text 5\", \"text 4\", \"text 0\""},
        {.call = "cLString()", .prints = "cLString --> Missing String Index on LUA Command"},
        {.call = "cLString(900)", .results = "\"Not Defined\"", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cLString(800)", .results = "\"Not Defined\"", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cLString(-1)", .results = "\"Not Defined\"", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cLString(0/0)", .raises = "number out of range"},
    };
    RunTable(rows);
    // The slip leaves the game running: the error is the script's, never fatal.
    lua_State* L = State();
    // The bad call must still return a string, or the concatenation would raise and the chunk
    // would fail. Global shows strings in quotes, hence the quotes in the expected value.
    ASSERT_EQ(luaL_dostring(L, "gAfter = cLString(900) .. cLString(1)"), 0);
    EXPECT_FALSE(BPC_Error().IsFatal());
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cLS_System");
    EXPECT_EQ(Global("gAfter"), "\"Not Definedtext 1\"");
}

// A format that isn't a number falls back to plain digits, so "x" with 17 gives "17", while the
// amount may itself be a numeric string. The first cIsLowDef row counts on the quality not having
// been left at 0.
TEST_F(LSGlobals, NumberFormatsQualityAndTheirWarnings) {
    const LS_ScriptRow rows[] = {
        {.call = "cNumberFormat(BASE.UIFMT_NUMBER, 1234567)", .results = "\"1,234,567\""},
        {.call = "cNumberFormat(BASE.UIFMT_PERCENTAGE, \"42\")", .results = "\"42%\""},
        {.call = "cNumberFormat(\"x\", 17)", .results = "\"17\""},
        {.call = "cNumberFormat()", .prints = "cNumberFormat --> Missing Format Specifier --> See OneNote"},
        {.call = "cNumberFormat(1)", .prints = "cNumberFormat --> Missing value to format --> See OneNote"},
        {.call = "cNumberFormat(1, 0/0)", .raises = "number out of range"},
        {.call = "cIsLowDef()", .results = "false"},
    };
    RunTable(rows);
    BPC_System().SetQuality(0);
    const LS_ScriptRow low[] = {{.call = "cIsLowDef()", .results = "true"}};
    RunTable(low);
    BPC_System().SetQuality(2);
    const LS_ScriptRow high[] = {{.call = "cIsLowDef()", .results = "false"}};
    RunTable(high);
}

TEST_F(LSGlobals, TablesAreClearedInPlaceByTheirLastArgument) {
    lua_State* L = State();
    // The second name u shows whether the table is emptied in place: if t were merely replaced by
    // a new table, u would keep its entries and no longer equal t.
    ASSERT_EQ(luaL_dostring(L, "t = {1, 2, x = 3} u = t"), 0);
    const LS_ScriptRow rows[] = {
        {.call = "cSYS_TableClear(1, t), next(u), u == t", .results = "nil, nil, true"},
        {.call = "cSYS_TableClear(t, 1)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cSYS_TableClear()", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
    };
    // Written through u but seen through t as well, so the first row has to clear both array
    // entries and two named keys.
    ASSERT_EQ(luaL_dostring(L, "u.y = 1"), 0);
    RunTable(rows);
    ASSERT_EQ(luaL_dostring(L, "cSYS_TableClear(t, 1)"), 0);
    // The recorded position is the one in cLS_System, not in the script, whose chunk has a single
    // line.
    EXPECT_EQ(BPC_Error().GetLine(), 129);
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cLS_System");
    EXPECT_FALSE(BPC_Error().IsFatal());
}

TEST_F(LSGlobals, PathsAreTextsWithForwardSlashesOnly) {
    const std::string lua = folder.Path("work/lua") + "/";
    const LS_ScriptRow rows[] = {
        {.call = "cSYS_GetINCLUDEPath():sub(1, 6)", .results = "\"?.lua;\""},
    };
    RunTable(rows);
    lua_State* L = State();
    // After C++ and Lua have each undone their escapes, the argument is a\b.lua with one
    // backslash, which must come back as a/b.lua behind the script folder.
    ASSERT_EQ(luaL_dostring(L, "gLua = cSYS_GetLUAPath() gFile = cSYS_GetLUAPath(\"a\\\\b.lua\") gRoot = cSYS_GetRootPath()"), 0);
    EXPECT_EQ(Global("gLua"), "\"" + lua + "\"");
    EXPECT_EQ(Global("gFile"), "\"" + lua + "a/b.lua\"");
    const std::string got_root = Global("gRoot");
    EXPECT_EQ(got_root.find('\\'), std::string::npos) << got_root;
    EXPECT_EQ(got_root.find("//"), std::string::npos) << got_root;
    EXPECT_NE(got_root.find("game/root/"), std::string::npos) << got_root;
    // Filled once: a later change of the path table is not seen.
    UsePaths("[ROOT] <ROOT> /other/\n[LUA] <LUA> /other/\n");
    ASSERT_EQ(luaL_dostring(L, "gLua2 = cSYS_GetLUAPath()"), 0);
    EXPECT_EQ(Global("gLua2"), Global("gLua"));
}

TEST_F(LSGlobals, TheIncludePathTextOpensNothingOutsideTheScriptFolder) {
    // Both copies set the global escaped when they run, so a file that was opened leaves a trace
    // even if its result is lost.
    Write("outside.lua", "escaped = true\nreturn 1\n");
    Write("gamedata/lua/outside.lua", "escaped = true\nreturn 1\n");
    lua_State* L = State();
    // The package library may be absent, hence the test before its path is set. pcall turns a
    // failed or missing require or dofile into false, so the chunk itself still ends without an
    // error.
    ASSERT_EQ(luaL_dostring(L, R"(
if package then package.path = cSYS_GetINCLUDEPath() end
gRequired = pcall(require, "outside")
gDone = pcall(dofile, "../outside.lua")
)"),
              0);
    EXPECT_EQ(Global("gRequired"), "false");
    EXPECT_EQ(Global("gDone"), "false");
    // Checked besides the two false results, because a file could run and set the global before
    // its call failed.
    EXPECT_EQ(Global("escaped"), "nil");
}

}  // namespace KT_UNITY_FILE
}  // namespace
