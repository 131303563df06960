/** @file cLuaVM_test.cpp The Lua virtual machine: start-up, scripts, calls by dotted name, globals, panics. */
#include "cLuaVM.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BPC_Debug.h"
#include "PlantedFiles.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_Paths.h"
#include "cBPC_ThreadLock.h"
#include "cLuaBudget.h"
#include "cLuaDebugger.h"
#include "cLuaPersist.h"
#include "lauxlib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Capture receives nothing but the text, so what it collects has to live in a global. SetUp
// empties it, and tests that loop over cases clear it again between passes so that one case cannot
// match another's message.
std::string g_Printed;
void Capture(const char* text) {
    g_Printed += text;
    g_Printed += '\n';
}

// A string table pair: NUL-terminated texts and their little-endian offsets.
void WriteStringTable(const TestFolder& folder, const std::string& title, const std::vector<std::string>& texts) {
    // For "Zero", "One", "Two" the text becomes 13 bytes and the offsets are 0, 5 and 9: each
    // start counts the terminators before it. An offset takes four bytes, lowest first, so 5 is
    // written as 05 00 00 00 whatever the host's byte order.
    std::string text;
    std::string offsets;
    for (const std::string& t : texts) {
        const uint32_t at = static_cast<uint32_t>(text.size());
        for (int b = 0; b < 4; ++b) offsets += static_cast<char>((at >> (8 * b)) & 0xFF);
        text += t;
        text += '\0';
    }
    folder.Write(title + ".sin", text);
    folder.Write(title + ".sof", offsets);
}

class LuaVMTest : public ::testing::Test {
protected:
    // The old working folder is saved before the switch, since TearDown has to go back to it. The
    // switch matters because the VM looks for its string table at the relative path
    // "./l_string.sin", so each test sees just the files it wrote into its own folder.
    void SetUp() override {
        BPC_Error().ResetForTests();
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        cBPC_Logger::SetLogsFolder((folder.Path() + "/").c_str());
        g_Printed.clear();
        BPC_DebugOutput = Capture;
    }
    // The VM, the logger, the error state and the working folder are shared by the whole process,
    // so each is put back here. The VM goes first, while the capture and the test folder are still
    // in place, and the error state last, so that nothing raised on the way reaches the next test.
    // The working folder is restored before the `folder` member is destroyed.
    void TearDown() override {
        LUA_VM().Reset();
        BPC_DebugOutput = BPC_DefaultDebugOutput;
        std::filesystem::current_path(previous_folder);
        cBPC_Logger::SetLogsFolder("");
        LUA_Log().SetDebug(false);
        BPC_Error().ResetForTests();
    }

    // Starts the program VM with a locale table and runs `script` on it.
    lua_State* Start(const std::string& script = "") {
        // Three texts make 2 the last valid index, which the GetString tests rely on.
        WriteStringTable(folder, "l_string", {"Zero", "One", "Two"});
        EXPECT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
        lua_State* L = LUA_MainState();
        if (L != nullptr && !script.empty()) {
            // luaL_dostring leaves the script's results, or its error message, on the stack. The
            // message is read from the top on failure, then the stack is emptied, so a test can
            // count slots from zero. A null state skips the script and is returned as it is.
            EXPECT_EQ(luaL_dostring(L, script.c_str()), 0) << lua_tostring(L, -1);
            lua_settop(L, 0);
        }
        return L;
    }

    // The file is read afresh on each call, so lines logged since the last look are seen. It also
    // keeps growing during a test: text from an earlier case is still there in a later one.
    std::string Log() const { return TestFolder::Read(folder.Path("LuaVMLog.txt")); }
    // A line "Log(LuaVMLog) LEVEL [n] --> text" (the line number runs on across tests).
    bool HasLine(const std::string& level, const std::string& text) const {
        const std::string log = Log();
        // The number between the brackets is skipped, not compared: for "Log(LuaVMLog) INFO [12]
        // --> No Errors..." the search finds "] --> ", steps over its 6 characters and compares
        // the rest. Including the newline in the comparison makes it match a whole line, so a text
        // that is merely the beginning of a longer line is refused.
        const std::string head = "Log(LuaVMLog) " + level + " [";
        for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
            const size_t close = log.find("] --> ", at);
            if (close != std::string::npos && log.compare(close + 6, text.size() + 1, text + "\n") == 0) return true;
        }
        return false;
    }
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa". `what` must not be empty.
    static int CountOf(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    TestFolder folder;
    std::filesystem::path previous_folder;
};

// Shared by most call tests. The functions sit three tables deep to exercise dotted names,
// `a.b.notfunc` and `n` are numbers that must be refused as functions or as tables, and `nothing`
// returns no value but leaves its sum in the global `seen`, where a test can check that it ran.
const char* const kScript = R"(
a = { b = { c = {} } }
function a.b.c.add(x, y) return x + y end
function a.b.c.greater(x, y) return x > y end
function a.b.c.sum3(x, y, z) return x + y + z > 10 end
function a.b.c.half(x, y) return x / y end
function a.b.c.name(i) return "name" .. i end
function a.b.c.nothing(x, y) seen = x + y end
function echo(...) return ... end
function kinds(s, p) return s .. ":" .. type(p) end
a.b.notfunc = 5
n = 7
)";
}  // namespace

// Runs without the fixture, so no Lua state is open: the name list works on its own. The shared VM
// is used in the second half, so the test has to reset it itself.
TEST(LuaVMNamesTest, ReservedNamesAreTheFortySevenInOrderAndBindingsAppend) {
    cLuaVM vm;
    // Added before the reserved names so that a size of 47 with "_G" at index 0 proves the list is
    // rebuilt rather than extended. Positions matter as much as the names, which is why several
    // are checked by index.
    vm.AddPermanentName("stale");
    vm.RegisterReservedNames();
    const std::vector<cBPC_String>& names = vm.GetNames();
    ASSERT_EQ(names.size(), 47u);
    EXPECT_EQ(names[0], "_G");
    EXPECT_EQ(names[4], "coroutine.yield");
    EXPECT_EQ(names[33], "wl");
    EXPECT_EQ(names[44], "pluto");
    EXPECT_EQ(names[46], "pcall");

    LUA_VM().RegisterReservedNames();
    LS_Add_Permanent_Name("KT_GetClub");
    LS_Add_Permanent_Name(nullptr);
    // An empty name is no global: the list keeps its length, so the numbers after it stay.
    LS_Add_Permanent_Name("");
    ASSERT_EQ(LUA_VM().GetNames().size(), 48u);
    EXPECT_EQ(LUA_VM().GetNames().back(), "KT_GetClub");
    LUA_VM().Reset();
    EXPECT_TRUE(LUA_VM().GetNames().empty());
}

TEST_F(LuaVMTest, InitialiseOpensTheMainStateWithTheLibrariesAndLocaleStrings) {
    lua_State* L = Start();
    ASSERT_NE(L, nullptr);
    EXPECT_TRUE(LUA_VM().IsOpen());
    EXPECT_FALSE(LUA_VM().IsThread());
    ASSERT_NE(LUA_VM().GetDebugger(), nullptr);
    // The only hook is the instruction budget's count.
    EXPECT_NE(lua_gethook(L), nullptr);
    // Compared for equality, not as a bit test, so an additional line, call or return hook would
    // fail here.
    EXPECT_EQ(lua_gethookmask(L), LUA_MASKCOUNT);
    EXPECT_EQ(lua_gethookcount(L), cLuaBudget::HOOK_STEP);
    EXPECT_NE(g_Printed.find("Initialising LUA Virual Machine"), std::string::npos);
    // The list of names is independent of what the state offers: "pluto" is among the 47, yet the
    // loop below expects no such global.
    EXPECT_EQ(LUA_VM().GetNames().size(), 47u);
    for (const char* lib : {"coroutine", "table", "os", "string", "math"}) {
        lua_getglobal(L, lib);
        EXPECT_TRUE(lua_istable(L, -1)) << lib;
        lua_pop(L, 1);
    }
    // Saves restore script state into this state: nothing in it reaches files, processes or compiled texts.
    for (const char* lib : {"package", "io", "debug", "pluto"}) {
        lua_getglobal(L, lib);
        EXPECT_TRUE(lua_isnil(L, -1)) << lib;
        lua_pop(L, 1);
    }
    lua_getglobal(L, "print");
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_STREQ(LUA_VM().GetString(2), "Two");
    EXPECT_EQ(LUA_Log().GetFileName(), "LuaVMLog.txt");
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
}

// Start is not used, so the folder holds no string table. The failure is fatal and leaves no state
// behind, not even one without strings: LUA_MainState gives null afterwards.
TEST_F(LuaVMTest, InitialiseWithoutLocaleStringsWarnsAndStops) {
    EXPECT_EQ(LUA_VM().Initialise(), BPC_ERR_FILE);
    EXPECT_TRUE(BPC_ISFATAL());
    EXPECT_NE(g_Printed.find("Cannot Find LUA Strings for Current Locale --> ./l_string.sin"), std::string::npos);
    EXPECT_FALSE(LUA_VM().IsOpen());
    EXPECT_EQ(LUA_MainState(), nullptr);
}

TEST_F(LuaVMTest, LocaleStringsComeFromTheLanguageFolderOfThePathTokens) {
    folder.Write("paths.txt", "[ENGLISH] <ENGLISH> /lang/english/\n");
    ASSERT_EQ(BPC_Paths().Initialise("paths.txt"), BPC_ERR_OK);
    std::filesystem::create_directories(folder.Path("lang/english"));
    // The texts differ from those of Start, so "Uno" can come from the language folder alone.
    WriteStringTable(folder, "lang/english/l_string", {"Nil", "Uno"});
    EXPECT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
    EXPECT_STREQ(LUA_VM().GetString(1), "Uno");
    // TearDown does not clear the path tokens. Left in place, they would send the next test's
    // Initialise to this language folder instead of "./".
    BPC_Paths().Clear();
}

TEST_F(LuaVMTest, MissingLanguageTokenIsAnErrorNotAPathAtTheRoot) {
    // The first text has no ENGLISH section at all; the second has the section but not the token
    // of that name. Both must count as missing.
    for (const char* tokens : {"[DATA] <DATA> /data/\n", "[ENGLISH] <OTHER> /lang/english/\n"}) {
        SCOPED_TRACE(tokens);
        // The pass before ended in a fatal error and printed the same message, so both the error
        // and the captured text are cleared, or the second pass could succeed on the first one's
        // output.
        BPC_Error().ResetForTests();
        g_Printed.clear();
        folder.Write("paths.txt", tokens);
        ASSERT_EQ(BPC_Paths().Initialise("paths.txt"), BPC_ERR_OK);
        EXPECT_EQ(LUA_VM().Initialise(), BPC_ERR_FILE);
        EXPECT_TRUE(BPC_ISFATAL());
        EXPECT_NE(g_Printed.find("no language folder in the path tokens"), std::string::npos) << g_Printed;
        // An empty folder name joined to the file name would give "/l_string.sin", a file at the
        // root of the disk. Its absence from the output shows that no such path was tried.
        EXPECT_EQ(g_Printed.find("/l_string.sin"), std::string::npos) << g_Printed;
        EXPECT_FALSE(LUA_VM().IsOpen());
        BPC_Paths().Clear();
    }
}

TEST_F(LuaVMTest, GetStringBeyondTheTableIsNotDefined) {
    Start();
    EXPECT_STREQ(LUA_VM().GetString(7), "Not Defined");
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
}

// The second Start runs on a VM that is still open, with no Reset between. The state is asked for
// again afterwards because a pointer from before the second Start would refer to the replaced
// state.
TEST_F(LuaVMTest, InitialiseTwiceReplacesTheState) {
    Start("x = 1");
    Start();
    lua_getglobal(LUA_MainState(), "x");
    EXPECT_TRUE(lua_isnil(LUA_MainState(), -1));
    lua_pop(LUA_MainState(), 1);
}

TEST_F(LuaVMTest, CallReachesFunctionsInNestedTables) {
    lua_State* L = Start(kScript);
    lua_pushinteger(L, 99);  // something of the caller's below the call
    int32_t sum = 0;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.add", "ii>i", 2, 3, &sum), 1);
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, -1), 99);
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
}

TEST_F(LuaVMTest, MissingFunctionsWarnOnceAndLeaveStackAndErrorAlone) {
    lua_State* L = Start(kScript);
    lua_pushinteger(L, 1);
    // In order: a missing first table, a missing middle table, a number where a function is
    // wanted, indexing into a number at the top level and deeper down, a missing global, an empty
    // name and an empty part between two dots. Plain "nothing" is missing because the script
    // defines it as `a.b.c.nothing`.
    const char* missing[] = {"nope.f", "a.nope.f", "a.b.notfunc", "n.f", "a.b.notfunc.x", "nothing", "", "a..b"};
    for (const char* name : missing) {
        int32_t out = -5;
        EXPECT_EQ(cLuaVM::Call(&LUA_VM(), name, "ii>i", 1, 2, &out), 0) << name;
        EXPECT_EQ(out, -5) << name;
        EXPECT_EQ(lua_gettop(L), 1) << name;
        const std::string line =
            std::string("Problem Calling LUA Function --> [") + name + "] --> Misspelled or did you forget scope?";
        // The log still holds the lines of the earlier names. The brackets keep them apart:
        // "[a.b.notfunc]" does not match "[a.b.notfunc.x]", so the count stays 1 for each.
        EXPECT_EQ(CountOf(Log(), line), 1) << name;
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
}

// Letters before ">" describe the arguments and letters after it the results, each result taking a
// pointer to write to. A "b" result goes to an int32_t as 0 or 1. These are variadic arguments,
// which the compiler does not check against the signature, so the types passed must fit the
// letters exactly.
TEST_F(LuaVMTest, SignatureLettersPassAndReturnEachKind) {
    Start(kScript);
    int32_t flag = -1;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.greater", "ii>b", 3, 2, &flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.greater", "ii>b", 2, 3, &flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.sum3", "iii>b", 5, 5, 1, &flag), 1);
    EXPECT_EQ(flag, 1);

    double half = 0.0;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.half", "ii>d", 7, 2, &half), 1);
    EXPECT_DOUBLE_EQ(half, 3.5);

    char name[32] = {};
    // A text result takes two arguments, the buffer and its size. The size is made an int32_t
    // explicitly: sizeof yields a size_t, which is wider on 64-bit platforms and must not be
    // passed where a 32-bit value is read.
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.name", "i>s", 12, name, int32_t{sizeof name}), 1);
    EXPECT_STREQ(name, "name12");

    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.nothing", "ii", 4, 5), 1);
    EXPECT_EQ(LUA_VM().GetData_Z32("seen", flag), 1);
    EXPECT_EQ(flag, 9);

    double d = 0.0;
    // echo returns both 1 and 2.25 but the signature asks for one result. The first is delivered
    // and the surplus dropped.
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "echo", "id>d", 1, 2.25, &d), 1);
    EXPECT_DOUBLE_EQ(d, 1.0);

    int marker = 0;
    char kinds[32] = {};
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "kinds", "sp>s", "text", static_cast<void*>(&marker), kinds,
                           int32_t{sizeof kinds}),
              1);
    EXPECT_STREQ(kinds, "text:userdata");

    // Unknown letters take no argument.
    int32_t sum = 0;
    // If "x" consumed an argument, it would swallow the 22 and the sum would go wrong. It is
    // passed over, so the second "i" gets 22 and the result is 42.
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.add", "ixi>i", 20, 22, &sum), 1);
    EXPECT_EQ(sum, 42);
}

TEST_F(LuaVMTest, IntegerResultsRoundToNearestWithTiesToEven) {
    Start(kScript);
    // 2.5 and 3.5 are both ties and go to the even neighbour, 2 and 4, where rounding half up
    // would give 3 and 4. Values outside the int32_t range stop at its ends: 1e12 gives 2147483647
    // rather than a wrapped number.
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {2.5, 2},   {3.5, 4},       {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-0.6, -1}, {7.0, 7},
        {1e12, std::numeric_limits<int32_t>::max()}, {-1e12, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        int32_t out = 123;
        EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "echo", "d>i", c.value, &out), 1);
        EXPECT_EQ(out, c.expected) << c.value;
    }
    // Numeric text counts as a number for "i" and "d".
    int32_t out = 0;
    double d = 0.0;
    // "4.5" is converted to a number and then rounded like one, a tie that goes to 4. "0x10" is
    // read as hexadecimal, giving 16.
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "echo", "ss>id", "4.5", "0x10", &out, &d), 1);
    EXPECT_EQ(out, 4);
    EXPECT_DOUBLE_EQ(d, 16.0);
}

TEST_F(LuaVMTest, ResultsOfTheWrongTypeLeaveTheirOutVariables) {
    Start(kScript + std::string("function tbl() return {}, {}, {}, 5 end function nils() return nil, false end"));
    int32_t i = 11;
    double d = 1.5;
    char s[8] = "keep";
    int32_t b = 7;
    // The first three results are tables and the last is a number, so none fits its letter. The
    // buffer's size is still passed along with the buffer, since the pointer for "b" comes after
    // it in the argument list. The call counts as successful although nothing was written.
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "tbl", ">idsb", &i, &d, s, int32_t{sizeof s}, &b), 1);
    EXPECT_EQ(i, 11);
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_STREQ(s, "keep");
    EXPECT_EQ(b, 7);  // a number is not a boolean

    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "echo", "s>i", "abc", &i), 1);
    EXPECT_EQ(i, 11);

    // nil and false are 0 for "b".
    int32_t b1 = 5, b2 = 5;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "nils", ">bb", &b1, &b2), 1);
    EXPECT_EQ(b1, 0);
    EXPECT_EQ(b2, 0);
}

TEST_F(LuaVMTest, CallWithoutReturnValueLeavesResultAndSucceeds) {
    lua_State* L = Start(kScript);
    double out = 42.0;
    // The function returns nothing, so there is no number for "d" to store and the variable keeps
    // its 42. The return value of 1 says that the function ran, not that a result arrived.
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.nothing", "ii>d", 1, 2, &out), 1);
    EXPECT_DOUBLE_EQ(out, 42.0);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaVMTest, TextResultIsCutToTheCallersBuffer) {
    Start(kScript);
    // Filled without a terminator, so the comparison depends on the call writing one: of the 4
    // bytes, 3 hold "abc" and the last the NUL.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "echo", "s>s", "abcdef", small, int32_t{sizeof small}), 1);
    EXPECT_STREQ(small, "abc");
    char number[16] = {};
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "echo", "i>s", 12, number, int32_t{sizeof number}), 1);
    EXPECT_STREQ(number, "12");
}

TEST_F(LuaVMTest, ErrorInsideCalledFunctionIsReportedAndTheVMStaysUsable) {
    lua_State* L = Start(kScript + std::string("function boom() error('kaboom') end"));
    LUA_Log().SetDebug(true);
    int32_t out = 3;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "boom", ">i", &out), 0);
    EXPECT_EQ(out, 3);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_GENERAL);
    // Code run through luaL_dostring is named after its own text, which Lua shows as [string
    // "..."]. That prefix proves the message carries the place of the error and not just its
    // words.
    EXPECT_NE(Log().find("LUA --> General Run Error --> [string"), std::string::npos);
    EXPECT_NE(Log().find("kaboom"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);

    BPC_Error().ClearError();
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.add", "ii>i", 1, 1, &out), 1);
    EXPECT_EQ(out, 2);
}

namespace {
int g_Destroyed = 0;
bool g_LockHeldInside = false;
// Counts the C++ frames that are really unwound. An error raised by longjmp would jump over these
// destructors; one raised as a C++ exception runs them.
struct Sentinel {
    ~Sentinel() { ++g_Destroyed; }
};
void Deepest(lua_State* L) {
    Sentinel s;
    luaL_error(L, "deep failure");
}
void Middle(lua_State* L) {
    Sentinel s;
    Deepest(L);
}
int NativeThatFails(lua_State* L) {
    Sentinel s;
    // Sampled while the call is in progress, because by the time the test regains control the lock
    // has been released.
    g_LockHeldInside = cBPC_ThreadLock::IsHeldByCaller();
    Middle(L);
    return 0;
}
// Reaches back into the VM from inside a call; the lookup raises a Lua error through the VM's frames.
int NativeThatLooksUp(lua_State*) {
    Sentinel s;
    int32_t value = 0;
    LUA_VM().GetData_Z32("strict.missing", value);
    return 0;
}
}  // namespace

TEST_F(LuaVMTest, LuaErrorThroughSeveralCppFramesRunsTheirDestructors) {
    lua_State* L = Start();
    lua_register(L, "NativeThatFails", NativeThatFails);
    ASSERT_EQ(luaL_dostring(L, "function outer() local x = 1; NativeThatFails(); return x end"), 0);
    g_Destroyed = 0;
    int32_t out = -1;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "outer", ">i", &out), 0);
    // One each for Deepest, Middle and NativeThatFails, the three C++ frames between the error and
    // the call that catches it.
    EXPECT_EQ(g_Destroyed, 3);
    EXPECT_TRUE(g_LockHeldInside);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_GENERAL);

    // A Lua error raised inside one of the VM's own operations releases its lock too.
    lua_register(L, "NativeThatLooksUp", NativeThatLooksUp);
    // The missing key triggers __index, which raises an error in the middle of GetData_Z32. The
    // VM's lock is then held by the outer call and by the lookup alike, and a count of 0
    // afterwards shows that both gave it back.
    ASSERT_EQ(luaL_dostring(L, "strict = setmetatable({}, {__index = function(t, k) error('no ' .. k) end})"), 0);
    ASSERT_EQ(luaL_dostring(L, "function lookup() NativeThatLooksUp() end"), 0);
    g_Destroyed = 0;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "lookup", ""), 0);
    // NativeThatLooksUp is the one frame with a Sentinel on this path.
    EXPECT_EQ(g_Destroyed, 1);
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaVMTest, StackAtItsLimitStopsTheCall) {
    lua_State* L = Start(kScript);
    ASSERT_TRUE(lua_checkstack(L, cLuaVM::STACK_LIMIT - 10));
    // Ten slots are left below the limit. The function and its 10 arguments need 11, so the call
    // fails by a single slot and must do so before it pushes anything that stays behind.
    for (int i = 0; i < cLuaVM::STACK_LIMIT - 10; ++i) lua_pushinteger(L, i);
    const int before = lua_gettop(L);
    int32_t out = -1;
    // Function plus 10 arguments would take the stack past its limit.
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "echo", "iiiiiiiiii>i", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, &out), 0);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(lua_gettop(L), before);
    EXPECT_TRUE(HasLine("***ERROR***",
                        "cLuaVM::CallFunction --> Cannot Grow the Stack Anymore!!! --> Current Size is [8000]"));
    lua_settop(L, 0);
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "echo", "i>i", 8, &out), 1);
    EXPECT_EQ(out, 8);
}

TEST_F(LuaVMTest, ManyArgumentsGrowTheStack) {
    lua_State* L = Start("function count(...) return select('#', ...) end");
    // A signature longer than the slots a C caller is promised.
    std::string signature(150, 'p');
    lua_settop(L, 0);
    // Call through the va_list entry with 150 null pointers.
    struct Caller {
        // CallFunction takes a va_list, and a va_list can be made only inside a variadic function,
        // hence this small wrapper.
        static int32_t Run(const char* sig, ...) {
            va_list args;
            va_start(args, sig);
            const int32_t r = cLuaVM::CallFunction(&LUA_VM(), "count", sig, args);
            va_end(args);
            return r;
        }
    };
    signature += ">i";
    int32_t n = 0;
// Ten null pointers, used fifteen times below to match the 150 letters. Through a variadic call
// nullptr arrives as a void*, which is what "p" reads; a plain 0 would arrive as an int. The
// pointer to `n` must follow exactly the 150th.
#define P10 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr
    EXPECT_EQ(Caller::Run(signature.c_str(), P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10,
                          P10, &n),
              1);
#undef P10
    EXPECT_EQ(n, 150);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaVMTest, GetDataReadsNumbersAndNumericText) {
    // The values cover the conversions: a negative fraction, text beyond the int32_t maximum of
    // 2147483647 that still fits a uint32_t, text with a fraction, and text with blanks around the
    // number.
    Start("cfg = { depth = { z = -12.7, u = '4000000000', f = '0.25', t = {} } } top = ' 17 '");
    int32_t z = 1;
    uint32_t u = 1;
    float f = 1.0f;
    EXPECT_EQ(LUA_VM().GetData_Z32("cfg.depth.z", z), 1);
    // The fraction is cut off towards zero here. This differs from an "i" result of a call, which
    // rounds to nearest and would give -13 for -12.7.
    EXPECT_EQ(z, -12);
    EXPECT_EQ(LUA_VM().GetData_Z32("top", z), 1);
    EXPECT_EQ(z, 17);
    EXPECT_EQ(LUA_VM().GetData_Zu32("cfg.depth.u", u), 1);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(LUA_VM().GetData_Float("cfg.depth.f", f), 1);
    EXPECT_FLOAT_EQ(f, 0.25f);
    EXPECT_EQ(lua_gettop(LUA_MainState()), 0);
    EXPECT_EQ(Log(), "");
}

// A failed read sets its variable to zero, whereas a failed call leaves its out variables as they
// were. Callers that keep a default in the variable have to look at the returned 0. The failure is
// logged but does not set the current error.
TEST_F(LuaVMTest, GetDataOfMissingOrNonNumericValuesWarnsAndGivesZero) {
    Start("cfg = { t = {}, word = 'abc' }");
    const struct {
        const char* name;
        int kind;  // 0 Z32, 1 Zu32, 2 Float
        const char* line;
    } cases[] = {
        {"cfg.t", 0, "Problem Calling LUA GetData Z32 VERSION --> [cfg.t] --> Misspelled or did you forget scope?"},
        {"cfg.word", 1, "Problem Calling LUA GetData ZU32 VERSION --> [cfg.word] --> Misspelled or did you forget scope?"},
        {"nope.x", 2, "Problem Calling LUA GetData FLOAT VERSION --> [nope.x] --> Misspelled or did you forget scope?"},
    };
    for (const auto& c : cases) {
        int32_t z = 5;
        uint32_t u = 5;
        float f = 5.0f;
        int32_t found = -1;
        if (c.kind == 0) found = LUA_VM().GetData_Z32(c.name, z);
        if (c.kind == 1) found = LUA_VM().GetData_Zu32(c.name, u);
        if (c.kind == 2) found = LUA_VM().GetData_Float(c.name, f);
        EXPECT_EQ(found, 0) << c.name;
        // Only the variable asked for is zeroed.
        EXPECT_EQ(z, c.kind == 0 ? 0 : 5) << c.name;
        EXPECT_EQ(u, c.kind == 1 ? 0u : 5u) << c.name;
        EXPECT_EQ(f, c.kind == 2 ? 0.0f : 5.0f) << c.name;
        EXPECT_EQ(CountOf(Log(), c.line), 1) << c.name;
    }
    EXPECT_EQ(lua_gettop(LUA_MainState()), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(LuaVMTest, FindScopedPushesTheValueOrNil) {
    lua_State* L = Start("t = { u = { v = 'here' } }");
    EXPECT_EQ(LUA_VM().FindScoped("t.u.v"), 1);
    EXPECT_STREQ(lua_tostring(L, -1), "here");
    // The returned 1 means that one value was pushed, not that something was found: a broken path
    // pushes nil, which the caller still has to pop. A 0, as for the null name below, means the
    // stack is unchanged.
    EXPECT_EQ(LUA_VM().FindScoped("t.x.v"), 1);
    EXPECT_TRUE(lua_isnil(L, -1));
    EXPECT_EQ(lua_gettop(L), 2);
    lua_settop(L, 0);
    EXPECT_EQ(LUA_VM().FindScoped(nullptr), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaVMTest, ClearTableEmptiesTheTableInPlace) {
    // The fields cover list entries, a text key and a boolean key. `keep` is a second reference to
    // the same table: were `r` swapped for a new empty table, `keep` would still hold the old
    // fields.
    lua_State* L = Start("r = { 1, 2, 3, x = 'a', [true] = 5 } keep = r");
    lua_getglobal(L, "r");
    lua_pushinteger(L, 0);  // the table is below the top
    cLuaVM::ClearTable(L, -2);
    EXPECT_EQ(lua_gettop(L), 2);
    ASSERT_EQ(luaL_dostring(L, "return next(keep) == nil and rawequal(keep, r)"), 0);
    EXPECT_TRUE(lua_toboolean(L, -1));
    // Not a table, or no such slot: nothing happens.
    cLuaVM::ClearTable(L, 1);
    cLuaVM::ClearTable(L, 40);
    cLuaVM::ClearTable(L, -40);
    // The table, the 0 above it and the boolean returned by the check script.
    EXPECT_EQ(lua_gettop(L), 3);
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
}

TEST_F(LuaVMTest, RunFileRunsAScriptAndClearsTheError) {
    Start();
    LUA_Log().SetDebug(true);
    // The script returns three values so that the empty stack checked below shows RunFile discards
    // them.
    folder.Write("scripts/sub/main.lua", "ran = 1 return 1, 2, 3");
    // An error is planted first; otherwise an error state that is clear at the end would prove
    // nothing about RunFile.
    BPC_SETERROR(BPC_ERR_LUA_SYNTAX);
    // Mixed and doubled separators: the backslashes, including the double one, come out as single
    // forward slashes in the path that is printed and opened.
    const std::string path = folder.Path() + "\\scripts\\\\sub\\main.lua";
    EXPECT_EQ(LUA_VM().RunFile(path.c_str()), BPC_ERR_OK);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(lua_gettop(LUA_MainState()), 0);
    int32_t ran = 0;
    EXPECT_EQ(LUA_VM().GetData_Z32("ran", ran), 1);
    EXPECT_EQ(ran, 1);
    EXPECT_NE(g_Printed.find("cLuaVM::RunFile --> Attempting to Run LUA Script File: " + folder.Path() +
                             "/scripts/sub/main.lua"),
              std::string::npos);
    EXPECT_NE(g_Printed.find("No Errors"), std::string::npos);
    EXPECT_TRUE(HasLine("INFO", "No Errors..."));
}

TEST_F(LuaVMTest, RunFileReportsFailuresAndTheVMStaysUsable) {
    Start(kScript);
    LUA_Log().SetDebug(true);
    const struct {
        const char* file;
        const char* contents;
        int32_t expected;
        const char* logged;
    } cases[] = {
        {"syntax.lua", "x = = 1", BPC_ERR_LUA_SYNTAX, "LUA --> Syntax Error --> "},
        {"runtime.lua", "local t = nil; t.x = 1", BPC_ERR_LUA_GENERAL, "LUA --> General Run Error --> "},
        {"missing.lua", nullptr, BPC_ERR_LUA_GENERAL, nullptr},
    };
    for (const auto& c : cases) {
        BPC_Error().ClearError();
        g_Printed.clear();
        // Null contents mean the file is not written and just its path is formed, which makes the
        // "missing.lua" case.
        const std::string path = c.contents ? folder.Write(c.file, c.contents) : folder.Path(c.file);
        EXPECT_EQ(LUA_VM().RunFile(path.c_str()), c.expected) << c.file;
        EXPECT_EQ(BPC_Error().GetCurrent(), c.expected) << c.file;
        EXPECT_NE(g_Printed.find("cLuaVM::RunFile --> Error Running File: " + path), std::string::npos) << c.file;
        if (c.logged) {
            EXPECT_NE(Log().find(std::string(c.logged) + path), std::string::npos) << c.file;
        }
        EXPECT_EQ(lua_gettop(LUA_MainState()), 0) << c.file;
        EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0) << c.file;
        int32_t sum = 0;
        EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.add", "ii>i", 2, 2, &sum), 1) << c.file;
        EXPECT_EQ(sum, 4) << c.file;
    }
}

// A runaway script ends as a script error naming it, whether it loops or grows, run as a file or called by name;
// the game's budget is lowered here so that the runaway stays short.
TEST_F(LuaVMTest, RunawayScriptsStopAtTheBudgetAndTheVMStaysUsable) {
    Start(kScript);
    LUA_Log().SetDebug(true);
    // The limit is a static setting of cLuaBudget, not part of the VM, so it outlives the test
    // unless it is put back at the end.
    const int64_t limit = cLuaBudget::GetInstructionLimit();
    cLuaBudget::SetInstructionLimit(2'000'000);
    // The cap is set relative to what the open state already uses, leaving 16 MiB for the scripts.
    // grow.lua adds a distinct string of over 65536 characters per turn, so it gets there after
    // about 256 turns, well inside the instruction budget.
    LUA_VM().GetHeap().cap = LUA_VM().GetHeap().used + (size_t{16} << 20);
    const struct {
        const char* file;
        const char* contents;
        const char* logged;
    } cases[] = {
        {"spin.lua", "while true do end", "over its budget of 2000000 instructions"},
        {"spin_pcall.lua", "while true do pcall(function() while true do end end) end", "over its budget"},
        {"grow.lua", "local t = {} while true do t[#t + 1] = string.rep('x', 65536) .. #t end", "heap cap"},
        {"grow_global.lua", "grown = {} for i = 1, 1e9 do grown[i] = i end", "over"},
        // One library call, or a few instructions each calling one, that would run for hours: the call's own work
        // counts against the budget.
        {"pattern.lua", "string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')", "over its budget"},
        {"plain_find.lua", "string.find(string.rep('a', 1e6), string.rep('a', 2e5) .. 'b', 1, true)", "over its budget"},
        {"rep_empty.lua", "while true do string.rep('', 2^31 - 1) end", "over its budget"},
        {"shift.lua", "local t = {} for i = 1, 1e5 do t[i] = i end while true do table.insert(t, 1, 0) table.remove(t, 1) end",
         "over its budget"},
        {"sort.lua", "local t = {} for i = 1, 1e5 do t[i] = -i end while true do table.sort(t) end", "over its budget"},
        {"maxn.lua", "local t = {} for i = 1, 1e5 do t[i] = i end while true do table.maxn(t) end", "over its budget"},
        {"concat.lua", "local t = {} for i = 1, 1e5 do t[i] = 'x' end while true do table.concat(t) end", "over its budget"},
        {"collect.lua", "local t = {} for i = 1, 1e5 do t[i] = {} end while true do collectgarbage() end", "over its budget"},
        {"upper.lua", "local s = string.rep('x', 1e6) while true do local u = s:upper() end", "over its budget"},
    };
    for (const auto& c : cases) {
        BPC_Error().ClearError();
        const std::string path = folder.Write(c.file, c.contents);
        EXPECT_EQ(LUA_VM().RunFile(path.c_str()), BPC_ERR_LUA_GENERAL) << c.file;
        EXPECT_FALSE(BPC_ISFATAL()) << c.file;
        const std::string log = Log();
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.file << log.substr(log.size() > 400 ? log.size() - 400 : 0);
        EXPECT_NE(log.find(c.file), std::string::npos) << c.file;
        // The same functions, called by name, stop too, and the log names the function.
        folder.Write("fn.lua", std::string("function Runaway() ") + c.contents + " end");
        EXPECT_EQ(LUA_VM().RunFile(folder.Path("fn.lua").c_str()), BPC_ERR_OK) << c.file;
        EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "Runaway", ""), 0) << c.file;
        EXPECT_NE(Log().find("[Runaway] failed"), std::string::npos) << c.file;
        lua_State* L = LUA_MainState();
        // grow_global.lua leaves its half-filled table in a global, where it stays reachable.
        // Dropping it and collecting everything returns the memory, so the next case starts with
        // room under the cap.
        lua_pushnil(L);
        lua_setglobal(L, "grown");
        lua_gc(L, LUA_GCCOLLECT, 0);
        int32_t sum = 0;
        EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.add", "ii>i", 2, 2, &sum), 1) << c.file;
        EXPECT_EQ(sum, 4) << c.file;
        EXPECT_EQ(lua_gettop(L), 0) << c.file;
    }
    // The cap is a hard bound: an allocation that would pass it is refused, not noticed
    // afterwards.
    EXPECT_LE(LUA_VM().GetHeap().peak, LUA_VM().GetHeap().cap);
    cLuaBudget::SetInstructionLimit(limit);
}

// Menu scripts and main.lua open as every other file does: one that is not a regular file fails the load at once,
// where reading a FIFO would wait for ever and a device would never end.
TEST_F(LuaVMTest, RunFileRefusesFIFOsAndDevicesWithoutWaiting) {
    Start(kScript);
    const struct {
        const char* file;
        Planted kind;
    } cases[] = {
        {"fifo.lua", Planted::Fifo},
        {"fifo-link.lua", Planted::SymlinkToFifo},
        {"device-link.lua", Planted::SymlinkToDevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        BPC_Error().ClearError();
        g_Printed.clear();
        const std::string path = folder.Path(c.file);
        ASSERT_TRUE(Plant(c.kind, path, ""));
        EXPECT_EQ(LUA_VM().RunFile(path.c_str()), BPC_ERR_LUA_GENERAL);
        EXPECT_NE(g_Printed.find("Not A Regular File --> " + path), std::string::npos);
        EXPECT_NE(g_Printed.find("cLuaVM::RunFile --> Error Running File: " + path), std::string::npos);
        EXPECT_EQ(lua_gettop(LUA_MainState()), 0);
        int32_t sum = 0;
        EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.add", "ii>i", 2, 3, &sum), 1);
        EXPECT_EQ(sum, 5);
    }
}

// Loaded from a buffer as luaL_loadfile would: the chunk is named by its path, and a "#!" first line is skipped
// with its line still counted.
TEST_F(LuaVMTest, RunFileKeepsChunkNamesAndLineNumbers) {
    Start();
    LUA_Log().SetDebug(true);
    const struct {
        const char* file;
        const char* contents;
        const char* logged;  // after the path
    } cases[] = {
        {"plain.lua", "x = 1\n\nerror('boom')", ":3: boom"},
        {"hashbang.lua", "#!/usr/bin/lua\nx = 1\nerror('boom')", ":3: boom"},
        {"hashbang-only.lua", "#!/usr/bin/lua", nullptr},
        {"empty.lua", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        BPC_Error().ClearError();
        const std::string path = folder.Write(c.file, c.contents);
        EXPECT_EQ(LUA_VM().RunFile(path.c_str()), c.logged ? BPC_ERR_LUA_GENERAL : BPC_ERR_OK);
        if (c.logged) {
            EXPECT_TRUE(HasLine("INFO", "LUA --> General Run Error --> " + path + c.logged)) << Log();
        }
    }
}

// On a closed VM this reports bad parameters, while calls by name on a closed VM fail without
// setting an error. The error state is reset between the two checks so that the second does not
// run on top of the first.
TEST_F(LuaVMTest, RunFileNeedsAnOpenVMAndAPath) {
    EXPECT_EQ(LUA_VM().RunFile("x.lua"), BPC_ERR_BAD_PARAMS);
    BPC_Error().ResetForTests();
    Start();
    EXPECT_EQ(LUA_VM().RunFile(nullptr), BPC_ERR_BAD_PARAMS);
}

TEST_F(LuaVMTest, PanicIsReportedAndTheVMStaysUsable) {
    lua_State* L = Start(kScript);
    // With this metatable, reading any undeclared global raises an error. Level 0 leaves out the
    // position prefix, so the message is exactly "undeclared undeclared_global". The lookup
    // happens outside any protected call, so the error ends in the panic handler instead of in a
    // caller.
    ASSERT_EQ(luaL_dostring(L, "setmetatable(_G, {__index = function(t, k) error('undeclared ' .. k, 0) end})"), 0);
    int32_t value = 9;
    EXPECT_EQ(LUA_VM().GetData_Z32("undeclared_global", value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_NE(g_Printed.find("total in stack 1\nstring: 'undeclared undeclared_global'\n  \n"), std::string::npos)
        << g_Printed;
    EXPECT_NE(g_Printed.find("LUA PANIC!!!! --> undeclared undeclared_global"), std::string::npos);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_GENERAL);
    EXPECT_EQ(lua_gettop(L), 0);
    // A status of 0 means the state was not left marked as failed, which the calls that follow
    // depend on.
    EXPECT_EQ(lua_status(L), 0);
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);

    int32_t sum = 0;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.add", "ii>i", 20, 1, &sum), 1);
    EXPECT_EQ(sum, 21);
    // A panic while looking up a function to call.
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "nothing_here", ">i", &sum), 0);
    EXPECT_EQ(sum, 21);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaVMTest, OpenOnANewThreadSharesTheGlobals) {
    lua_State* L = Start(kScript);
    {
        cLuaVM process;
        EXPECT_EQ(process.Open(nullptr, &LUA_VM()), BPC_ERR_OK);
        EXPECT_TRUE(process.IsOpen());
        EXPECT_TRUE(process.IsThread());
        ASSERT_EQ(lua_gettop(L), 1);  // the thread, for the caller to reference
        EXPECT_TRUE(lua_isthread(L, -1));
        EXPECT_EQ(lua_tothread(L, -1), process.GetState());
        int32_t sum = 0;
        EXPECT_EQ(cLuaVM::Call(&process, "a.b.c.add", "ii>i", 6, 7, &sum), 1);
        EXPECT_EQ(sum, 13);
        process.Close();
        EXPECT_FALSE(process.IsOpen());
        EXPECT_EQ(cLuaVM::Call(&process, "a.b.c.add", "ii>i", 6, 7, &sum), 0);
    }
    // Removes the thread from the stack of the main state. That slot was what kept it from being
    // collected, so it could be dropped only once `process` was closed.
    lua_settop(L, 0);
    // The main state survives its threads' VMs.
    int32_t n = 0;
    EXPECT_EQ(LUA_VM().GetData_Z32("n", n), 1);
    EXPECT_EQ(n, 7);
}

// A state handed to Open remains the caller's. The VM is destroyed at the end of the inner block,
// and the state must still work after that and be closed here, once.
TEST_F(LuaVMTest, OpenWithAGivenStateNeverClosesIt) {
    lua_State* own = luaL_newstate();
    {
        cLuaVM vm;
        EXPECT_EQ(vm.Open(own, nullptr), BPC_ERR_OK);
        EXPECT_EQ(vm.GetState(), own);
    }
    lua_pushinteger(own, 1);  // still alive
    EXPECT_EQ(lua_gettop(own), 1);
    lua_close(own);
}

TEST_F(LuaVMTest, OpenWithoutStateOrParentFails) {
    cLuaVM vm;
    EXPECT_EQ(vm.Open(nullptr, nullptr), BPC_ERR_LUA_GENERAL);
    EXPECT_FALSE(vm.IsOpen());
    EXPECT_EQ(cLuaVM::Call(&vm, "x", ""), 0);
}

TEST_F(LuaVMTest, CallsOnAClosedVMDoNothing) {
    int32_t out = 4;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "a.b.c.add", "ii>i", 1, 2, &out), 0);
    EXPECT_EQ(out, 4);
    EXPECT_EQ(LUA_VM().FindScoped("x"), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

namespace {
std::atomic<bool> g_OtherThreadDone{false};
// Global because the thread outlives the function that starts it. It has to be joined after the
// call has returned: joining it inside would deadlock, as the reader waits for the lock that the
// call holds.
std::thread g_Other;
// Runs inside a call: another thread's read of a global must wait for the call to end.
int NativeStartsReader(lua_State*) {
    g_Other = std::thread([] {
        int32_t v = 0;
        LUA_VM().GetData_Z32("n", v);
        g_OtherThreadDone = v == 7;
    });
    // Gives the reader time to finish if nothing held it back. The flag pushed next is therefore
    // false when the lock works.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    lua_pushboolean(LUA_MainState(), g_OtherThreadDone ? 1 : 0);
    return 1;
}
}  // namespace

TEST_F(LuaVMTest, AnotherThreadWaitsWhileACallRuns) {
    lua_State* L = Start(kScript);
    lua_register(L, "NativeStartsReader", NativeStartsReader);
    g_OtherThreadDone = false;
    int32_t finished_inside = -1;
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "NativeStartsReader", ">b", &finished_inside), 1);
    // Joined before the flag is checked, and also because destroying a std::thread that is still
    // joinable ends the program.
    g_Other.join();
    EXPECT_EQ(finished_inside, 0);
    EXPECT_TRUE(g_OtherThreadDone);
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
}

TEST_F(LuaVMTest, AThreadVMOutlivingItsMainStateClosesSafely) {
    Start(kScript);
    cLuaVM process;
    ASSERT_EQ(process.Open(nullptr, &LUA_VM()), BPC_ERR_OK);
    // Closing the main state frees its threads, so `process` now refers to a state that no longer
    // exists. Close must notice this and drop the pointer without touching the state.
    LUA_VM().Reset();  // the main state and its threads are gone
    process.Close();
    EXPECT_FALSE(process.IsOpen());
    EXPECT_EQ(process.GetState(), nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
