/** @file LS_Initialise_test.cpp The start-up of the bindings: the permanents list's order, its checks, main.lua, the sandbox. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LS_ScriptTable.h"
#include "cBPC_File.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

constexpr const char* kIDNames[] = {
    "cID_GetType",        "cID_GetIndex",       "cID_MakeID",          "cID_IsValid",
    "cID_IsValidPlayer",  "cID_IsValidUser",    "cID_IsValidScout",    "cID_IsValidCoach",
    "cID_IsValidPhysio",  "cID_IsValidManager", "cID_IsValidClub",     "cID_IsValidPerson",
};

// Each stand-in answers its own number, so that a restored local shows which function it holds.
template <int N>
int Numbered(lua_State* L) {
    lua_pushnumber(L, N);
    return 1;
}
// Expands the sequence 0, 1, 2 and so on into one instantiation of Numbered for each value, giving
// an array of distinct C functions at compile time.
template <int... N>
constexpr std::array<lua_CFunction, sizeof...(N)> NumberedFunctions(std::integer_sequence<int, N...>) {
    return {Numbered<N>...};
}
// Fourteen entries: 0 to 11 for the ID names, 12 for cRand and 13 for cLerp.
constexpr auto kNumbered = NumberedFunctions(std::make_integer_sequence<int, 14>());

// Stand-in groups: the twelve ID names, cRand and cLerp, and two made-up names in every other group.
class LSFakeGroups {
public:
    // Fills one group at a time, names first and functions after. The lists hold pointers into the
    // strings of group_names, so those strings must not change or move once their entries are
    // made. A copy of this object would have lists that still point into the original.
    LSFakeGroups() {
        for (int g = 0; g < LS_GROUP_COUNT; ++g) {
            std::vector<std::string>& names = group_names[static_cast<size_t>(g)];
            if (g == LS_GROUP_ID) {
                names.assign(std::begin(kIDNames), std::end(kIDNames));
            } else if (g == LS_GROUP_MATHS) {
                names = {"cRand", "cLerp"};
            } else {
                names = {"fake_" + std::to_string(g) + "_a", "fake_" + std::to_string(g) + "_b"};
            }
            for (size_t k = 0; k < names.size(); ++k) {
                // The ID and maths functions can be told apart by their answers. All other groups
                // share the one that returns 99, since there only the names are tested.
                const lua_CFunction f = g == LS_GROUP_ID ? kNumbered[k] : g == LS_GROUP_MATHS ? kNumbered[12 + k] : Numbered<99>;
                lists[static_cast<size_t>(g)].push_back({names[k].c_str(), f});
            }
        }
    }
    void Install() const {
        for (int g = 0; g < LS_GROUP_COUNT; ++g) LS_Replace_Group(static_cast<LS_Group>(g), lists[static_cast<size_t>(g)]);
    }
    // The names in registration order: the ID group twice, then every group in the order of LS_Group.
    std::vector<std::string> Expected() const {
        // Starts with the ID group's extra first entry; the loop then adds that group again in its
        // own place.
        std::vector<std::string> all(group_names[LS_GROUP_ID]);
        for (int g = 0; g < LS_GROUP_COUNT; ++g) {
            const auto& names = group_names[static_cast<size_t>(g)];
            all.insert(all.end(), names.begin(), names.end());
        }
        return all;
    }
    // Lengths of the binding part of the list at which a group ends.
    std::set<size_t> Boundaries() const {
        // With these groups the ends are 0, 12, 24, 26, 28 and so on: nothing entered, the first
        // ID pass, the second, the two maths names, then two more for each group. The 0 covers a
        // stop before any binding.
        std::set<size_t> ends{0};
        size_t at = group_names[LS_GROUP_ID].size();
        ends.insert(at);
        for (const auto& names : group_names) ends.insert(at += names.size());
        return ends;
    }

private:
    // Owns the strings that the entries in lists point to.
    std::array<std::vector<std::string>, LS_GROUP_COUNT> group_names;
    std::array<std::vector<LS_Function>, LS_GROUP_COUNT> lists;
};

// Length of the permanents list before any binding is entered, which makes 48 the first binding's
// position, counting from 1.
constexpr size_t kReserved = 47;

// Which check is to fail, counted from 1. At 0 no check fails, because the counter is raised
// before it is compared.
int32_t g_fatal_at = 0;
int32_t g_checks = 0;
void CountCheck() {
    if (++g_checks == g_fatal_at) BPC_SETERROR(BPC_ERR_GENERIC);
}

class LSInitialise : public ls_test::LS_Session {
protected:
    bool IsFunction(const std::string& name) const { return Global(name.c_str()) == "function"; }
    bool IsTable(const char* name) const { return Global(name) == "table"; }
    LSFakeGroups fakes;
};

TEST_F(LSInitialise, PermanentsAreTheReservedNamesThenEveryGroupInOrder) {
    fakes.Install();
    const std::vector<std::string> reserved = Names();
    ASSERT_EQ(reserved.size(), kReserved);
    Initialise();
    std::vector<std::string> expected = reserved;
    for (const std::string& name : fakes.Expected()) expected.push_back(name);
    EXPECT_EQ(Names(), expected);
    // Positions counted from 1, as a saved state numbers them.
    const std::vector<std::string> names = Names();
    // Guards the fixed positions below, the highest of which is 72.
    ASSERT_GE(names.size(), 72u);
    // After the 47 reserved names the first ID pass fills positions 48 to 59 and the second 60 to
    // 71, so cRand, first of the maths group, lands on 72. The positions are written as plain
    // numbers so that any shift in the order shows up here.
    EXPECT_EQ(names[48 - 1], "cID_GetType");
    for (size_t k = 0; k < 12; ++k) EXPECT_EQ(names[60 - 1 + k], kIDNames[k]);
    EXPECT_EQ(names[72 - 1], "cRand");
    for (const std::string& name : fakes.Expected()) EXPECT_TRUE(IsFunction(name)) << name;
}

// A first run with no failure counts the checks and records the full list. The start-up is then
// repeated once for each check, with the error raised at exactly that one, and the state left
// behind is compared with the full run.
TEST_F(LSInitialise, AFatalErrorAtAnyCheckStopsTheSequenceThere) {
    fakes.Install();
    LS_Set_Check_Hook(CountCheck);
    g_fatal_at = 0;
    g_checks = 0;
    Initialise();
    const int32_t checks = g_checks;
    const std::vector<std::string> full = Names();
    // A floor on the count, so that the loop below cannot pass by running few rounds or none.
    ASSERT_GT(checks, 30);

    std::set<size_t> reached;
    size_t previous = kReserved;
    for (int32_t k = 1; k <= checks; ++k) {
        SCOPED_TRACE(k);
        // The previous round ended in a fatal error, which has to be cleared before a new VM is
        // started. The counters are set last, just before the call whose checks they are to count.
        BPC_Error().ResetForTests();
        LUA_VM().Reset();
        StartVM();
        g_checks = 0;
        g_fatal_at = k;
        EXPECT_EQ(LS_Initialise(), BPC_ERR_GENERIC);
        const std::vector<std::string> names = Names();
        ASSERT_LE(names.size(), full.size());
        // A stopped run must leave a prefix of the full list: nothing skipped and nothing out of
        // order.
        EXPECT_TRUE(std::equal(names.begin(), names.end(), full.begin()));
        // Failing one check later can never give a shorter list.
        EXPECT_GE(names.size(), previous);
        previous = names.size();
        reached.insert(names.size() - kReserved);
        // Installed exactly when entered: no function goes in once the error is fatal.
        for (size_t i = kReserved; i < full.size(); ++i) {
            // The search by name is needed because the ID names are listed twice. If the run stops
            // after the first ID pass, the second pass lies beyond the end of the list, yet its
            // functions are already installed.
            const bool entered = i < names.size() || std::find(names.begin(), names.end(), full[i]) != names.end();
            EXPECT_EQ(IsFunction(full[i]), entered) << full[i];
        }
        // An error at any check, the last included, keeps the main script from running.
        EXPECT_EQ(Global("main_ran"), "nil");
        EXPECT_TRUE(IsTable("BASE") && IsTable("gID"));
        // The first check falls after BASE and gID are made but before MATH and before any
        // binding.
        if (k == 1) {
            EXPECT_EQ(names.size(), kReserved);
            EXPECT_FALSE(IsTable("MATH"));
        }
        // The last check comes after the final group, so the list is complete although the
        // start-up still fails.
        if (k == checks) {
            EXPECT_EQ(names, full);
        }
    }
    // Every group's end is a place the sequence can stop.
    EXPECT_EQ(reached, fakes.Boundaries());
}

// The start-up returns the error that was already pending. BASE and gID are made even so, since
// they come before the first check; the other six tables, the bindings and the main script do not
// follow.
TEST_F(LSInitialise, AFatalErrorAtEntryInstallsOnlyTheFirstTwoTables) {
    fakes.Install();
    BPC_SETERROR(BPC_ERR_MEMORY);
    EXPECT_EQ(LS_Initialise(), BPC_ERR_MEMORY);
    EXPECT_EQ(Names().size(), kReserved);
    EXPECT_TRUE(IsTable("BASE"));
    EXPECT_TRUE(IsTable("gID"));
    for (const char* table : {"MATH", "LSTRING", "gFilter", "CORE", "COUNTRY_ENUM", "UI"}) EXPECT_FALSE(IsTable(table)) << table;
    for (const std::string& name : fakes.Expected()) EXPECT_FALSE(IsFunction(name)) << name;
    EXPECT_EQ(Global("main_ran"), "nil");
}

TEST_F(LSInitialise, GlobalsAreTheLibrariesTheBindingsAndTheEightTables) {
    std::set<std::string> allowed;
    // A separate state given only the VM's own function list shows which globals exist before the
    // bindings add theirs.
    lua_State* bare = luaL_newstate();
    cLuaVM::RegisterFunctionList(bare);
    lua_pushnil(bare);
    while (lua_next(bare, LUA_GLOBALSINDEX) != 0) {
        // Drops the value and leaves the key, which the next lua_next call needs on top of the
        // stack.
        lua_pop(bare, 1);
        allowed.insert(lua_tostring(bare, -1));
    }
    lua_close(bare);
    for (const char* table : {"BASE", "LSTRING", "CORE", "gID", "COUNTRY_ENUM", "UI", "MATH", "gFilter"}) allowed.insert(table);
    std::set<std::string> bindings;
    for (int g = 0; g < LS_GROUP_COUNT; ++g)
        for (const LS_Function& f : LS_Group_Functions(static_cast<LS_Group>(g))) bindings.insert(f.name);
    allowed.insert(bindings.begin(), bindings.end());
    // Set by the main script, and so neither a binding nor a library name.
    allowed.insert("main_ran");

    Initialise();
    std::set<std::string> globals;
    lua_State* L = State();
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        lua_pop(L, 1);
        // Must come before lua_tostring, which would turn a number key into a string in place and
        // so confuse the next lua_next call.
        ASSERT_EQ(lua_type(L, -1), LUA_TSTRING);
        globals.insert(lua_tostring(L, -1));
    }
    // Compares the whole sets, so a missing global fails as surely as an extra one.
    EXPECT_EQ(globals, allowed);
    for (const std::string& name : bindings) {
        lua_getglobal(L, name.c_str());
        EXPECT_TRUE(lua_iscfunction(L, -1)) << name;
        lua_pop(L, 1);
    }
}

TEST_F(LSInitialise, MainScriptReachesNoFileProcessOrCompiler) {
    Write("outside.lua", "escaped = true\nreturn 1\n");
    Write("x.lua", "escaped = true\nreturn 1\n");
    // Each attempt runs under pcall, so an error becomes "refused" and the next attempt still
    // runs. A function that can be reached, or a dofile that returns 1, is recorded as "value".
    Write("lua/main.lua", R"(
local out = {}
local function try(name, f)
  local ok, v = pcall(f)
  if not ok then out[name] = "refused" elseif v == nil then out[name] = "nil" else out[name] = "value" end
end
try("io", function() return io end)
try("os.execute", function() return os.execute end)
try("loadstring", function() return loadstring end)
try("load", function() return load end)
try("dofile", function() return dofile("../outside.lua") end)
try("require", function() return require("../x") end)
try("package.loadlib", function() return package.loadlib end)
sandbox = out
main_ran = true
)");
    Initialise();
    lua_State* L = State();
    lua_getglobal(L, "sandbox");
    for (const char* name : {"io", "os.execute", "loadstring", "load", "dofile", "require", "package.loadlib"}) {
        lua_getfield(L, -1, name);
        // An attempt that left no record reads as "missing", which fails the check below; a
        // main.lua that stopped early therefore cannot pass.
        const std::string outcome = lua_isstring(L, -1) ? lua_tostring(L, -1) : "missing";
        EXPECT_TRUE(outcome == "nil" || outcome == "refused") << name << ": " << outcome;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // Catches an outside script that did run, whatever outcome was recorded for it.
    EXPECT_EQ(Global("escaped"), "nil");
}

TEST_F(LSInitialise, TheLuaFolderIsNormalisedBeforeMainRuns) {
    // A decoy one level above the lua folder, which would be found if the folder part of the path
    // were lost.
    Write("main.lua", "main_ran = \"wrong\"\n");
    // All the spellings below, with backslashes, doubled or mixed separators, must come out as
    // this one path with single forward slashes.
    const std::string expected = "Attempting to Run LUA Script File: " + folder.Path("work/lua/main.lua");
    for (const char* line : {"[LUA] <LUA> \\lua\\\n", "[LUA] <LUA> //lua//\n", "[LUA] <LUA> \\\\lua\\\\\n",
                             "[LUA] <LUA> /lua\\/\n"}) {
        SCOPED_TRACE(line);
        BPC_Error().ResetForTests();
        LUA_VM().Reset();
        // The path is set before the new VM is started.
        UsePaths(line);
        StartVM();
        // Without this, the line printed in an earlier round would satisfy the check.
        ls_test::Printed().clear();
        Initialise();
        EXPECT_TRUE(ls_test::PrintedContains(expected));
    }
}

TEST_F(LSInitialise, AMissingMainIsTheVMsErrorAndKeepsTheBindings) {
    fakes.Install();
    UsePaths("[LUA] <LUA> /nowhere/\n");
    EXPECT_EQ(LS_Initialise(), BPC_ERR_LUA_GENERAL);
    EXPECT_FALSE(BPC_Error().IsFatal());
    EXPECT_EQ(Names().size(), kReserved + fakes.Expected().size());
}

// How many functions each group installs once its bindings land, in the order of LS_Group.
constexpr int32_t kGroupSizes[] = {12, 2,  30, 7, 4, 12, 1, 16, 10, 4, 6, 2, 27, 31, 58, 1,
                                   1,  4,  15, 12, 2, 17, 7, 5,  11, 15, 5, 42, 6, 1, 9, 2};
// A group added to the enumeration without a size here stops the build.
static_assert(std::size(kGroupSizes) == LS_GROUP_COUNT);
// Evaluated at compile time, so the total can be checked by the assertion below.
constexpr int32_t GroupTotal() {
    int32_t total = 0;
    for (const int32_t size : kGroupSizes) total += size;
    return total;
}
// 377 functions; with the ID group entered twice and the reserved names, a full list of 436.
static_assert(GroupTotal() == 377 && kReserved + GroupTotal() + 12 == 436);

// The set of names spans all the groups, so a name that two groups share fails just like one
// repeated within a group.
TEST_F(LSInitialise, EachLandedGroupHasItsFullSizeAndNoNameTwice) {
    std::set<std::string> seen;
    for (int g = 0; g < LS_GROUP_COUNT; ++g) {
        const LS_FunctionList functions = LS_Group_Functions(static_cast<LS_Group>(g));
        if (functions.empty()) continue;  // not landed yet
        EXPECT_EQ(static_cast<int32_t>(functions.size()), kGroupSizes[g]) << "group " << g;
        for (const LS_Function& f : functions) {
            EXPECT_TRUE(seen.insert(f.name).second) << f.name;
            EXPECT_NE(f.function, nullptr) << f.name;
        }
    }
}

// The "LUAPRO" section as the game saves it.
int32_t LSSaveProcesses() { return cLuaProcessFactory::Serialise_Out(); }
int32_t LSLoadProcesses() { return cLuaProcessFactory::Serialise_In(); }
std::vector<cLuaProcess*> g_restored;
// Collects the processes that the load brings back; pointers taken before the factory was cleared
// no longer serve.
void Restored(cLuaProcess* process) { g_restored.push_back(process); }

// Saves a process that is stopped in mid-function with three bindings in its locals, restarts the
// VM, loads the save and lets the function finish. The locals must then be the very functions the
// new VM has under those names.
TEST_F(LSInitialise, AProcessHoldingBindingsAcrossAYieldComesBackToTheSameFunctions) {
    // Static, so that repeating the test in one run does not register the section twice.
    static const bool registered = SS_System().Register(LSLoadProcesses, LSSaveProcesses) == BPC_ERR_OK;
    ASSERT_TRUE(registered);
    // The locals take the functions before the yield, while the comparison after it looks the
    // globals up again, in whichever VM resumes the process. main.lua runs in both VMs, so the
    // results table exists there too.
    Write("lua/main.lua", R"(
results = {}
function holder(a, b)
  local first, last, rand = cID_GetType, cID_IsValidPerson, cRand
  coroutine.yield()
  results.same = first == cID_GetType and last == cID_IsValidPerson and rand == cRand
  results.numbers = first() .. "," .. last() .. "," .. rand()
end
main_ran = true
)");
    fakes.Install();
    Initialise();
    cLuaProcess* process = LUA_ProcessFactory().Create(cID(7, 3), cID(LUA_TYPEID_SS_Processor, 1), cID());
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "holder", "ii", 1, 2), BPC_ERR_OK);
    cLuaProcess::Resume(process);
    // The process has to be waiting at its yield, or the save would not hold the three locals.
    ASSERT_EQ(process->GetStatus(), cLuaProcess::STATUS_YIELDED);
    std::vector<uint8_t> buffer(65536);
    const std::string save = folder.Path("game.sav");
    {
        cBPC_File file;
        ASSERT_EQ(SS_System().Save(&file, save.c_str(), buffer.data(), static_cast<int32_t>(buffer.size())), BPC_ERR_OK);
    }

    // A new run of the game: the same bindings in the same order, then the load.
    LUA_ProcessFactory().Clear();
    LUA_VM().Reset();
    StartVM();
    Initialise();
    g_restored.clear();
    // Set only for the duration of the load and taken out again afterwards.
    LUA_ProcessFactory().SetPatchFunction(Restored);
    {
        cBPC_File file;
        file.Open(save.c_str(), BPC_FILE_READ_BINARY);
        ASSERT_EQ(SS_System().Load(&file, save.c_str(), buffer.data(), static_cast<int32_t>(buffer.size())), BPC_ERR_OK);
    }
    LUA_ProcessFactory().SetPatchFunction(nullptr);
    ASSERT_EQ(g_restored.size(), 1u);
    // Continues after the yield, so the comparisons run against the restored locals.
    cLuaProcess::Resume(g_restored[0]);
    EXPECT_EQ(g_restored[0]->GetStatus(), cLuaProcess::STATUS_FINISHED);
    lua_State* L = State();
    lua_getglobal(L, "results");
    lua_getfield(L, -1, "same");
    EXPECT_TRUE(lua_toboolean(L, -1));
    // The index is -2 because the field read before still lies on top of the table.
    lua_getfield(L, -2, "numbers");
    EXPECT_STREQ(lua_tostring(L, -1), "0,11,12");
    lua_pop(L, 3);
}

}  // namespace KT_UNITY_FILE
}  // namespace
