/** @file cLuaProcessor_test.cpp An entity's process list: started, stepped, finished and failed ones dropped, released. */
#include "cLuaProcessor.h"

#include <gtest/gtest.h>

#include <string>

#include "LuaProcessFixture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using lua_process_test::LuaProcessFixture;

namespace {
// Each function appends its own mark to log, so one string shows both which processes ran and in
// what order. The empty first row puts broken on row 5, where the failure test expects its error.
const char* const kScript = R"(
log = ""
function quick(a, b) log = log .. "q" .. a .. b end
function twice(a, b) log = log .. "t1" coroutine.yield() log = log .. "t2" end
function broken(a, b) log = log .. "b" error("bad step") end
ai = { plan = function(a, b) log = log .. "p" .. (a + b) end }
)";

class LuaProcessorTest : public LuaProcessFixture {
protected:
    void SetUp() override {
        LuaProcessFixture::SetUp();
        Run(kScript);
    }
    // Starts a process with the arguments 1 and 2 and appends it, so the order of the Start calls
    // is the order of the steps. The returned pointer is good only until a step or a list release
    // deletes the process.
    cLuaProcess* Start(const char* function) {
        cLuaProcess* process = NewProcess();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), function, "ii", 1, 2), BPC_ERR_OK);
        list.push_back(process);
        return process;
    }
    cLuaProcessList list;
};
}  // namespace

// Ending and removal are separate steps. The first step runs the function and leaves it in the
// list as finished, so its status can still be read; the second deletes it from both list and
// factory, after which process must not be used.
TEST_F(LuaProcessorTest, AFunctionThatReturnsAtOnceFinishesAndGoesAtTheNextStep) {
    cLuaProcess* process = Start("quick");
    EXPECT_EQ(cLuaProcessor::LP_Process(&list), BPC_ERR_OK);
    EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_FINISHED);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 1);
    EXPECT_EQ(cLuaProcessor::LP_Process(&list), BPC_ERR_OK);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
    EXPECT_EQ(Text("log"), "q12");
}

// The failure surfaces twice: from cLuaDebugger in the step where the script breaks, and from
// cLuaProcessor in the next one, where the failed process is removed. Neither time does it keep
// the process behind it from being stepped, which gives "b", "t1" and then "t2".
TEST_F(LuaProcessorTest, AFailingFunctionIsReportedAndRemovedAtTheNextStep) {
    Start("broken");
    cLuaProcess* after = Start("twice");
    EXPECT_EQ(cLuaProcessor::LP_Process(&list), BPC_ERR_LUA_GENERAL);
    EXPECT_EQ(BPC_Error().GetFile(), "cLuaDebugger");
    EXPECT_NE(Log().find("LUA --> General Run Error --> [string \"...\"]:5: bad step"), std::string::npos);
    EXPECT_FALSE(Printed("Error in Script Processing"));
    ASSERT_EQ(list.size(), 2u);

    // Cleared so that the file name checked below comes from the second step and not from the
    // script error of the first.
    BPC_Error().ResetForTests();
    EXPECT_EQ(cLuaProcessor::LP_Process(&list), BPC_ERR_LUA_GENERAL);
    EXPECT_EQ(BPC_Error().GetFile(), "cLuaProcessor");
    EXPECT_TRUE(Printed("cLuaProcessor::LP_Process --> Error in Script Processing"));
    // The failed one went; the one after it moved down and was still stepped.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], after);
    EXPECT_EQ(after->GetStatus(), cLuaProcess::STATUS_FINISHED);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 1);
    EXPECT_EQ(Text("log"), "bt1t2");
}

// The first step gives t1, q12, t1. The second removes quick and resumes both twice functions to
// their end, adding t2t2 and leaving two finished entries, which the third step removes.
TEST_F(LuaProcessorTest, EachStepResumesEveryWaitingProcessInOrder) {
    Start("twice");
    Start("quick");
    Start("twice");
    cLuaProcessor::LP_Process(&list);
    EXPECT_EQ(Text("log"), "t1q12t1");
    cLuaProcessor::LP_Process(&list);
    EXPECT_EQ(Text("log"), "t1q12t1t2t2");
    EXPECT_EQ(list.size(), 2u);
    cLuaProcessor::LP_Process(&list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// An unstarted process and a null entry are passed over and stay in the list, and a null list is
// no error.
TEST_F(LuaProcessorTest, OtherStatusesAreLeftAlone) {
    cLuaProcess* idle = NewProcess();  // never started: status 0
    list.push_back(idle);
    list.push_back(nullptr);
    EXPECT_EQ(cLuaProcessor::LP_Process(&list), BPC_ERR_OK);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(cLuaProcessor::LP_Process(nullptr), BPC_ERR_OK);
}

// Add does the whole start: it creates the process under the processor's ID, loads function and
// arguments, and appends it. Nothing runs until the next step, when 4 + 5 logs p9.
TEST_F(LuaProcessorTest, AddStartsAProcessOfTheProcessorAndAppendsIt) {
    cLuaProcess* process = cLuaProcessor::Add(cID(7, 3), &list, "ai.plan", 4, 5);
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], process);
    EXPECT_EQ(process->GetExtraID(), cID(LUA_TYPEID_SS_Processor, 1));
    EXPECT_EQ(process->GetOwner(), cID(7, 3));
    EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_CREATED);
    EXPECT_EQ(process->GetPendingArgs(), 2);
    cLuaProcessor::LP_Process(&list);
    EXPECT_EQ(Text("log"), "p9");
}

// The process is made before the name is looked up, so a failed lookup has to delete it again and
// keep it out of the list. Otherwise the factory count would not be 0.
TEST_F(LuaProcessorTest, AddThatCannotStartLeavesNothingBehind) {
    EXPECT_EQ(cLuaProcessor::Add(cID(7, 3), &list, "ai.nope", 1, 2), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_SYNTAX);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
}

TEST_F(LuaProcessorTest, ReleaseListDeletesOnlyWhatTheFactoryHolds) {
    cLuaProcess* held = Start("twice");
    Start("quick");
    // Lives on the test's stack, so deleting it through the list would be an invalid free.
    cLuaProcess stranger;  // not the factory's: left to its owner
    list.push_back(&stranger);
    list.push_back(nullptr);
    // A process the factory gave up (detached) is no longer the list's to delete.
    cLuaProcess* detached = Start("quick");
    // Remove hands the process over without destroying it. The factory's count drops from 3 to 2,
    // while the list still holds the pointer.
    ASSERT_EQ(LUA_ProcessFactory().Remove(detached->Get_ID()), detached);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 2);
    (void)held;

    cLuaProcess_ReleaseList(&list);
    EXPECT_TRUE(list.empty());
    // Releasing gives back the list's storage too, not just its entries.
    EXPECT_EQ(list.capacity(), 0u);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
    // The test became the owner through Remove. This delete is valid only because ReleaseList left
    // the process alone.
    delete detached;

    cLuaProcessList other;
    other.push_back(NewProcess());
    cLuaProcess_FreeList(&other);
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
    cLuaProcess_ReleaseList(nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
