/** @file cLuaProcess_test.cpp Lua processes: start by dotted name, resume to yield, end or failure, release. */
#include "cLuaProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "LuaProcessFixture.h"
#include "cLuaDebugger.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using lua_process_test::LuaProcessFixture;

namespace {
// The newline right after the opening parenthesis counts as the chunk's first row, so broken sits
// on row 14 and later on row 15. The error test searches the log for exactly these positions, so
// adding or removing a row above them breaks it.
const char* const kScript = R"(
calls = 0
game = { steps = {} }
function game.steps.walk(a, b, s)
  calls = calls + 1
  first = a + b
  label = s
  local got = coroutine.yield()
  second = got
  local x, y = coroutine.yield()
  third = x * y
end
function quick(a, b) done = a * b return 1, 2, 3 end
function broken() error("boom") end
function later() local v = coroutine.yield() error(v) end
game.steps.notfunc = 4
number = 5
function progress(n) local m = coroutine.yield(n / 2) coroutine.yield("text") return m * 10 end
)";

// Starts `function` with one integer argument per index: more than a coroutine's stack takes.
template <size_t... I>
int32_t CreateWithManyArguments(cLuaProcess* process, const char* function, std::index_sequence<I...>) {
    // One 'i' per argument: the string's length has to equal the number of values passed, because
    // the variadic callee can learn their count and types only from this signature.
    const std::string signature(sizeof...(I), 'i');
    // The comma expression turns each index into the int 1, so a sequence of 8001 indices passes
    // 8001 ones. The cast to void marks the index itself as deliberately dropped.
    return cLuaProcess::Create_V(process, &LUA_VM(), function, signature.c_str(), (static_cast<void>(I), 1)...);
}

// The same expansion for a process that already has a coroutine, so the values go in through
// ResumeWithArgs instead of with the function.
template <size_t... I>
int32_t ResumeWithManyArguments(cLuaProcess* process, std::index_sequence<I...>) {
    const std::string signature(sizeof...(I), 'i');
    return cLuaProcess::ResumeWithArgs(process, signature.c_str(), (static_cast<void>(I), 1)...);
}

class LuaProcessTest : public LuaProcessFixture {
protected:
    // The base SetUp comes first because the script is loaded into the Lua state that it prepares.
    // A test that resets the state has to run the script again itself.
    void SetUp() override {
        LuaProcessFixture::SetUp();
        Run(kScript);
    }
    // Depth of the main state's stack. Tests expect 0 after Create and Resume, which shows that
    // neither leaves anything of its own there.
    int MainTop() const { return lua_gettop(LUA_MainState()); }
};
}  // namespace

// Create looks up the function and loads the coroutine's stack, but the body waits for the first
// Resume. The script's own counter proves that: walk adds 1 to calls as its first act, and calls
// is still 0 afterwards.
TEST_F(LuaProcessTest, CreatePushesFunctionAndArgumentsWithoutRunning) {
    cLuaProcess* process = NewProcess();
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->Get_ID().GetTypeIndex(), LUA_TYPEID_Process);
    EXPECT_EQ(process->GetOwner(), cID(7, 3));
    EXPECT_EQ(process->GetExtraID(), cID(LUA_TYPEID_SS_Processor, 1));
    EXPECT_EQ(process->GetParent(), &LUA_VM());

    // Only the letters before '>' are arguments. "iis>i" therefore takes 2, 3 and "hi" and leaves
    // three pending; the 'i' after it describes a result and consumes no value here.
    EXPECT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "game.steps.walk", "iis>i", 2, 3, "hi"), BPC_ERR_OK);
    EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_CREATED);
    EXPECT_EQ(process->GetPendingArgs(), 3);
    // A reference of 0 stands for no coroutine, as the failure and release tests rely on, so a
    // started process must hold another number.
    EXPECT_NE(process->GetRef(), 0);
    ASSERT_NE(process->GetThread(), nullptr);
    EXPECT_TRUE(process->GetVM().IsThread());
    EXPECT_EQ(Global("calls"), 0);
    EXPECT_EQ(MainTop(), 0);

    // The registry reference is what keeps the thread alive.
    lua_State* L = LUA_MainState();
    lua_rawgeti(L, LUA_REGISTRYINDEX, process->GetRef());
    EXPECT_EQ(lua_tothread(L, -1), process->GetThread());
    lua_pop(L, 1);
}

// Follows walk through both of its yields: 2 + 3 gives first = 5, then 2.5 lands in second, then 6
// * 7 gives third = 42. Resume returns LUA_YIELD while the coroutine is suspended and 0 once it
// has returned.
TEST_F(LuaProcessTest, ResumeRunsToEachYieldThenToTheEnd) {
    cLuaProcess* process = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "game.steps.walk", "iis", 2, 3, "hi"), BPC_ERR_OK);

    EXPECT_EQ(cLuaProcess::Resume(process), LUA_YIELD);
    EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_YIELDED);
    // The first resume consumes the create arguments. If they stayed counted as pending, later
    // resumes would hand over the wrong number of values.
    EXPECT_EQ(process->GetPendingArgs(), 0);
    EXPECT_EQ(Global("first"), 5);
    EXPECT_EQ(Text("label"), "hi");

    // Values given to a suspended coroutine become the results of the coroutine.yield() it is
    // waiting in, so 2.5 arrives in got.
    EXPECT_EQ(cLuaProcess::ResumeWithArgs(process, "d", 2.5), LUA_YIELD);
    EXPECT_EQ(Global("second"), 2.5);

    EXPECT_EQ(cLuaProcess::ResumeWithArgs(process, "ii", 6, 7), 0);
    EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_FINISHED);
    EXPECT_EQ(Global("third"), 42);
    // Still 1 after three resumes: each one continued the same run of walk instead of starting the
    // function again.
    EXPECT_EQ(Global("calls"), 1);
    EXPECT_EQ(lua_gettop(process->GetThread()), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(MainTop(), 0);
}

// The result belongs to the latest resume alone. With n = 3 the first yield hands back 3 / 2 =
// 1.5, the second a text, and the return gives 4 * 10 = 40, since m took the 4 passed to the
// second resume.
TEST_F(LuaProcessTest, EachResumeKeepsTheFirstNumberHandedBack) {
    cLuaProcess* process = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "progress", "i>d", 3), BPC_ERR_OK);
    double result = -1.0;
    // Before any resume there is no result, so the caller has to check the return value and not
    // just read the number.
    EXPECT_FALSE(process->GetLastResult(&result));
    EXPECT_EQ(cLuaProcess::Resume(process), LUA_YIELD);
    ASSERT_TRUE(process->GetLastResult(&result));
    EXPECT_EQ(result, 1.5);
    EXPECT_EQ(cLuaProcess::ResumeWithArgs(process, "i", 4), LUA_YIELD);
    EXPECT_FALSE(process->GetLastResult(&result)) << "a text is no number";
    EXPECT_EQ(cLuaProcess::Resume(process), 0);
    ASSERT_TRUE(process->GetLastResult(&result));
    EXPECT_EQ(result, 40.0) << "the function's own result when it ends";
    // The function has already returned, so this resume fails, and the 40 from the previous one
    // must not survive as if it were new.
    EXPECT_NE(cLuaProcess::Resume(process), 0);
    EXPECT_FALSE(process->GetLastResult(&result)) << "a failed resume hands back nothing";
    BPC_Error().ResetForTests();
}

// Until the first resume the function is still waiting with its arguments, so further values are
// appended to them: 6 from Create and 7 from ResumeWithArgs make quick(6, 7), and done becomes 42.
TEST_F(LuaProcessTest, ArgumentsGivenBeforeTheFirstResumeJoinTheCreateArguments) {
    cLuaProcess* process = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "quick", "i", 6), BPC_ERR_OK);
    EXPECT_EQ(cLuaProcess::ResumeWithArgs(process, "i", 7), 0);
    EXPECT_EQ(Global("done"), 42);
    EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_FINISHED);
}

// Covers an error in the first run and one after a yield. The expected error comes from
// cLuaDebugger, so the script failure is reported there and not by the process class itself.
TEST_F(LuaProcessTest, AnErrorFailsTheProcessWithAReport) {
    struct Case {
        const char* function;
        int resumes;
    };
    for (const Case& c : {Case{"broken", 1}, Case{"later", 2}}) {
        BPC_Error().ResetForTests();
        cLuaProcess* process = NewProcess();
        ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), c.function, ""), BPC_ERR_OK) << c.function;
        int r = 0;
        // For later, the first "late" is a surplus argument that Lua drops, and the second becomes
        // v and is raised as the error. Only the last return code is kept, since the earlier
        // resume of later is a normal yield.
        for (int i = 0; i < c.resumes; ++i) r = cLuaProcess::ResumeWithArgs(process, "s", "late");
        EXPECT_EQ(r, LUA_ERRRUN) << c.function;
        EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_FAILED) << c.function;
        EXPECT_EQ(process->GetLastError(), LUA_ERRRUN) << c.function;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_GENERAL) << c.function;
        EXPECT_EQ(BPC_Error().GetFile(), "cLuaDebugger") << c.function;
    }
    // Lua names a chunk loaded from a string after its first row of text. That row is empty in
    // kScript, which leaves just the dots between the quotes.
    EXPECT_NE(Log().find("] --> LUA --> General Run Error --> [string \"...\"]:14: boom"), std::string::npos) << Log();
    EXPECT_NE(Log().find("] --> LUA --> General Run Error --> [string \"...\"]:15: late"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Log(LuaVMLog) INFO"), std::string::npos);
}

// Three ways to have nothing to run: a coroutine that has ended, a Create that failed, and a
// process never started. Each resume returns LUA_ERRRUN and records an error, and the ended
// process even changes from finished to failed.
TEST_F(LuaProcessTest, ResumingAnEndedOrThreadlessProcessFailsInsteadOfRunningAnything) {
    cLuaProcess* ended = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(ended, &LUA_VM(), "quick", "ii", 1, 2), BPC_ERR_OK);
    ASSERT_EQ(cLuaProcess::Resume(ended), 0);
    EXPECT_EQ(cLuaProcess::Resume(ended), LUA_ERRRUN);
    EXPECT_EQ(ended->GetStatus(), cLuaProcess::STATUS_FAILED);
    EXPECT_NE(Log().find("LUA --> General Run Error --> cannot resume dead coroutine"), std::string::npos);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_GENERAL);

    // A start that failed leaves a process that fails at its first resume, without locking the error system.
    BPC_Error().ResetForTests();
    cLuaProcess* bare = NewProcess();
    EXPECT_EQ(cLuaProcess::Create_V(bare, &LUA_VM(), "nothing", ""), BPC_ERR_LUA_SYNTAX);
    EXPECT_EQ(cLuaProcess::Resume(bare), LUA_ERRRUN);
    EXPECT_EQ(bare->GetStatus(), cLuaProcess::STATUS_FAILED);
    EXPECT_EQ(bare->GetLastError(), LUA_ERRRUN);
    // A process without a coroutine is an ordinary error that can be reset, so the program can go
    // on after it.
    EXPECT_FALSE(BPC_ISFATAL());
    BPC_Error().ResetForTests();
    EXPECT_EQ(cLuaProcess::Resume(NewProcess()), LUA_ERRRUN);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_GENERAL);
    BPC_Error().ResetForTests();
    // With arguments the same process reports BPC_ERR_BAD_PARAMS, while the plain Resume above
    // reported BPC_ERR_LUA_GENERAL. The return code is LUA_ERRRUN both times, so only the error
    // system tells the two apart.
    EXPECT_EQ(cLuaProcess::ResumeWithArgs(bare, "i", 1), LUA_ERRRUN);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(cLuaProcess::Resume(nullptr), LUA_ERRRUN);
}

// Each failed lookup must leave the process as if Create had never been called: no thread,
// reference 0 and no parent. The message depends on where the lookup stops: the log for a plain
// name or a part before the last, the debug print for the last part of a dotted name.
TEST_F(LuaProcessTest, BadNamesLeaveTheProcessWithoutAThread) {
    struct Case {
        const char* name;
        bool logged;   // the misspelling line in the Lua log
        bool printed;  // the "Bad Function Name" debug print
    };
    const Case cases[] = {
        {"nothing", true, false},             // no such global
        {"number", true, false},              // a global that is no function
        {"nope.walk", true, false},           // first part not a table
        {"number.walk", true, false},         // first part a number
        {"game.nope.walk", true, false},      // a deeper part not a table
        {"game.steps.notfunc", false, true},  // last part not a function
        {"game.steps.none", false, true},     // last part missing
    };
    lua_State* L = LUA_MainState();
    // With one foreign value on the stack, a lookup that pops too much shows up as well as one
    // that leaves something behind: the depth has to be 1 after every name.
    lua_pushinteger(L, 11);  // something of the caller's on the main stack
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        // The printed text is cleared for each case, because most cases check that the print is
        // absent and a print left from an earlier name could confuse that.
        lua_process_test::g_printed.clear();
        cLuaProcess* process = NewProcess();
        EXPECT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), c.name, "i", 1), BPC_ERR_LUA_SYNTAX) << c.name;
        EXPECT_EQ(BPC_Error().GetFile(), "cLuaProcess") << c.name;
        EXPECT_EQ(process->GetThread(), nullptr) << c.name;
        EXPECT_EQ(process->GetRef(), 0) << c.name;
        EXPECT_EQ(process->GetParent(), nullptr) << c.name;
        const std::string line = std::string("Problem Calling LUA Function --> [") + c.name +
                                 "] --> Misspelled or did you forget scope?";
        EXPECT_EQ(Log().find(line) != std::string::npos, c.logged) << c.name;
        EXPECT_EQ(Printed(std::string("Bad Function Name --> [ ") + c.name + " ]"), c.printed) << c.name;
        EXPECT_EQ(lua_gettop(L), 1) << c.name;
    }
}

// 8001 arguments are one more than the 8000 slots at which the stack stops growing. Create has
// already made the coroutine by the time it must give up, so the thread and its reference have to
// be let go again.
TEST_F(LuaProcessTest, ArgumentsBeyondTheStackLimitReleaseTheProcess) {
    cLuaProcess* process = NewProcess();
    EXPECT_EQ(CreateWithManyArguments(process, "quick", std::make_index_sequence<8001>()), BPC_ERR_LUA_MEMORY);
    EXPECT_NE(Log().find("cLuaProcess::Create --> Cannot Grow the Stack Anymore!!! --> Current Size is [8000]"),
              std::string::npos);
    EXPECT_EQ(process->GetThread(), nullptr);
    EXPECT_EQ(process->GetRef(), 0);
    EXPECT_EQ(lua_gettop(LUA_MainState()), 0);
}

// An oversized resume is refused as a whole. The coroutine stays suspended at its first yield with
// an empty stack, so the process can still be resumed with a list that fits.
TEST_F(LuaProcessTest, ResumeArgumentsBeyondTheStackLimitPassNothing) {
    cLuaProcess* process = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "game.steps.walk", "iis", 2, 3, "hi"), BPC_ERR_OK);
    ASSERT_EQ(cLuaProcess::Resume(process), LUA_YIELD);
    EXPECT_EQ(ResumeWithManyArguments(process, std::make_index_sequence<8001>()), LUA_ERRMEM);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_MEMORY);
    EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_YIELDED);
    EXPECT_EQ(lua_gettop(process->GetThread()), 0);
    // Global reads a name that is not set as 0. The 0 shows that walk did not move past its first
    // yield; after the proper resume below, second is 8.
    EXPECT_EQ(Global("second"), 0);
    BPC_Error().ResetForTests();
    EXPECT_EQ(cLuaProcess::ResumeWithArgs(process, "i", 8), LUA_YIELD);
    EXPECT_EQ(Global("second"), 8);
}

// A cLuaVM that was never started has no state to make a coroutine in, so it is refused like a
// null parent. A null process is refused with the same code.
TEST_F(LuaProcessTest, CreateRefusesAClosedParent) {
    cLuaVM closed;
    cLuaProcess* process = NewProcess();
    EXPECT_EQ(cLuaProcess::Create_V(process, &closed, "quick", "ii", 1, 2), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(process->GetThread(), nullptr);
    BPC_Error().ResetForTests();
    EXPECT_EQ(cLuaProcess::Create_V(process, nullptr, "quick", ""), BPC_ERR_BAD_PARAMS);
    BPC_Error().ResetForTests();
    EXPECT_EQ(cLuaProcess::Create_V(nullptr, &LUA_VM(), "quick", ""), BPC_ERR_BAD_PARAMS);
}

// Release puts the process back to its unstarted condition, with reference 0, no thread, no parent
// and STATUS_CREATED, so a second call finds nothing to give back. Unreferencing twice would be
// harmful, because the number may belong to another process by then.
TEST_F(LuaProcessTest, ReleaseDropsTheThreadReferenceOnce) {
    cLuaProcess* process = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "game.steps.walk", "iis", 1, 2, "x"), BPC_ERR_OK);
    // Kept aside because Release sets the process's own copy to 0, and the registry slot is
    // checked below by this number.
    const int ref = process->GetRef();
    cLuaProcess::Release(process);
    EXPECT_EQ(process->GetRef(), 0);
    EXPECT_EQ(process->GetThread(), nullptr);
    EXPECT_EQ(process->GetParent(), nullptr);
    EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_CREATED);
    lua_State* L = LUA_MainState();
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    // The freed slot may hold Lua's own bookkeeping for free references, so the check is that it
    // is no thread, not that it is nil.
    EXPECT_FALSE(lua_isthread(L, -1));
    lua_pop(L, 1);
    cLuaProcess::Release(process);  // a second release is harmless

    // The freed reference goes to the next process; the released one's coroutine is gone.
    cLuaProcess* next = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(next, &LUA_VM(), "quick", "ii", 2, 2), BPC_ERR_OK);
    // Lua hands out the most recently freed reference first, which makes the reuse predictable
    // here.
    EXPECT_EQ(next->GetRef(), ref);
    // A full collection before the resume: only the registry reference holds the new coroutine, so
    // it would be gone if the release had damaged that slot.
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(cLuaProcess::Resume(next), 0);
    EXPECT_EQ(Global("done"), 4);
}

// A second Create on a started process first gives up the old coroutine. Pending arguments are
// then 2, not 3 + 2 = 5, and calls stays 0 because walk was dropped before it ever ran.
TEST_F(LuaProcessTest, CreatingAgainReplacesTheFirstCoroutine) {
    cLuaProcess* process = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "game.steps.walk", "iis", 1, 2, "x"), BPC_ERR_OK);
    const int first = process->GetRef();
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "quick", "ii", 3, 3), BPC_ERR_OK);
    EXPECT_EQ(process->GetRef(), first);  // the first reference was given back and taken again
    EXPECT_EQ(process->GetPendingArgs(), 2);
    EXPECT_EQ(cLuaProcess::Resume(process), 0);
    EXPECT_EQ(Global("done"), 9);
    EXPECT_EQ(Global("calls"), 0);
}

// References are plain numbers that start over with each Lua state, so a process that outlives its
// state holds a number that can mean something else in the new one. IsRunnable, Resume and
// deletion all have to notice the change of state.
TEST_F(LuaProcessTest, AProcessOfAnEarlierStateIsNeitherResumedNorUnreferencedInTheNewOne) {
    cLuaProcess* process = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "quick", "ii", 1, 2), BPC_ERR_OK);
    LUA_VM().Reset();
    StartVM();
    Run(kScript);
    EXPECT_FALSE(process->IsRunnable());
    EXPECT_EQ(cLuaProcess::Resume(process), LUA_ERRRUN);
    EXPECT_EQ(Global("done"), 0);
    BPC_Error().ResetForTests();
    // A process of the new state may hold the same reference number: deleting the old one leaves it alone.
    cLuaProcess* current = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(current, &LUA_VM(), "quick", "ii", 3, 4), BPC_ERR_OK);
    // Deleting the old process must skip the unreference. Otherwise it could free the slot that
    // keeps current's coroutine alive.
    LUA_ProcessFactory().Delete(process->Get_ID());
    lua_State* L = LUA_MainState();
    lua_rawgeti(L, LUA_REGISTRYINDEX, current->GetRef());
    EXPECT_EQ(lua_tothread(L, -1), current->GetThread());
    lua_pop(L, 1);
    // Collects whatever is no longer referenced, so a wrongly freed slot would lose current's
    // coroutine here instead of at some later time. Then 3 * 4 gives 12.
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(cLuaProcess::Resume(current), 0);
    EXPECT_EQ(Global("done"), 12);
}

// An address cannot identify a state, because a new one may be allocated where the old one stood.
// The token lives and dies with the state, and the restarts in the loop give the allocator several
// chances to reuse the address.
TEST_F(LuaProcessTest, EveryStateGetsItsOwnTokenEvenAtAReusedAddress) {
    const uint32_t first = cLuaProcess::StateToken(LUA_MainState(), true);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(cLuaProcess::StateToken(LUA_MainState(), true), first);
    for (int i = 0; i < 3; ++i) {
        LUA_VM().Reset();
        StartVM();
        // With false the call only looks and answers 0 for a state without a token; with true it
        // makes one if needed. The lookup therefore has to come before the creating call.
        EXPECT_EQ(cLuaProcess::StateToken(LUA_MainState(), false), 0u);
        EXPECT_NE(cLuaProcess::StateToken(LUA_MainState(), true), first);
    }
    EXPECT_EQ(cLuaProcess::StateToken(nullptr, true), 0u);
}

// The owner need not call Release before Delete. The reference number is read beforehand, since
// the process must not be touched once the factory has deleted it.
TEST_F(LuaProcessTest, DeletingThroughTheFactoryReleasesTheThread) {
    cLuaProcess* process = NewProcess();
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "game.steps.walk", "iis", 1, 2, "x"), BPC_ERR_OK);
    const int ref = process->GetRef();
    LUA_ProcessFactory().Delete(process->Get_ID());
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
    lua_State* L = LUA_MainState();
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    EXPECT_FALSE(lua_isthread(L, -1));
    lua_pop(L, 1);
}

// A half-filled owner counts as missing too: both cID(7, 0) and cID(0, 3) bring the warning. It is
// a warning only, and the process is still created.
TEST_F(LuaProcessTest, FactoryCreateWarnsAboutAMissingOwnerAndKeepsAWantedID) {
    for (const cID owner : {cID(), cID(7, 0), cID(0, 3)}) {
        lua_process_test::g_printed.clear();
        ASSERT_NE(NewProcess(owner), nullptr);
        EXPECT_TRUE(Printed("Adding LuaProcess ( Coroutine ) without a OwnerID!"));
    }
    lua_process_test::g_printed.clear();
    cLuaProcess* kept = LUA_ProcessFactory().Create(cID(7, 3), cID(9, 9), cID(LUA_TYPEID_Process, 40));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Get_ID(), cID(LUA_TYPEID_Process, 40));
    EXPECT_EQ(LUA_ProcessFactory().GetByID(40), kept);
    EXPECT_FALSE(Printed("without a OwnerID"));
    // The wanted ID is already taken, so the factory returns null rather than replacing kept or
    // choosing another ID.
    EXPECT_EQ(LUA_ProcessFactory().Create(cID(7, 3), cID(9, 9), cID(LUA_TYPEID_Process, 40)), nullptr);
}

// Fixes the byte layout: six fields of four bytes, lowest byte first, whatever the host's own
// order. A cID stores its index in the low half and its type in the high half, so cID(13001, 5)
// becomes 5, 0, 0xC9, 0x32, as 13001 is 0x32C9.
TEST_F(LuaProcessTest, HeaderIsTwentyFourLittleEndianBytes) {
    cLuaProcess::Header header;
    header.pending_args = 2;
    header.status = cLuaProcess::STATUS_YIELDED;
    header.size = 0x01020304;
    header.id = cID(13001, 5);
    header.owner = cID::FromValue(0xA1B2C3D4u);
    header.extra_id = cID(13002, 1);
    uint8_t bytes[cLuaProcess::Header::SIZE] = {};
    header.Encode(bytes);
    const uint8_t expected[24] = {2, 0, 0, 0, 2, 0, 0, 0, 4, 3, 2, 1, 5, 0, 0xC9, 0x32,
                                  0xD4, 0xC3, 0xB2, 0xA1, 1, 0, 0xCA, 0x32};
    for (int i = 0; i < 24; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
    // Decoding the same bytes has to give back every field, so a change to Encode needs the
    // matching change in Decode.
    const cLuaProcess::Header back = cLuaProcess::Header::Decode(bytes);
    EXPECT_EQ(back.pending_args, 2);
    EXPECT_EQ(back.status, 2);
    EXPECT_EQ(back.size, 0x01020304);
    EXPECT_EQ(back.id, header.id);
    EXPECT_EQ(back.owner, header.owner);
    EXPECT_EQ(back.extra_id, header.extra_id);
}

}  // namespace KT_UNITY_FILE
}  // namespace
