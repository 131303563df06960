/** @file cESYS_FSM_Sys_test.cpp Stepping state machines: coroutines, opinions, blocks, the stack and entity operations. */
#include <gtest/gtest.h>

#include "DebugCapture.h"
#include "ESYS_FSMWorld.h"
#include "cLuaProcess.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace esys_test;

namespace {

// Steps one entity's state machine and checks the script log, the stack and the number of live
// coroutines and machines. The fixture loads small Lua state functions and opinions that log their
// name and argument, so the log shows the order of calls inside a step and the values passed. A
// test registers states, sets or pushes them on the entity, steps it and compares; clearing the
// log between steps ties a comparison to one step. The factory counts reveal a coroutine or
// machine that was left behind.
class FSMSysTest : public FSMTest {
protected:
    void SetUp() override {
        FSMTest::SetUp();
        // An opinion looks up gScore when it is called, first under its name plus the resuming
        // flag, then under the name alone: {A0 = 999, A1 = 42} scores 999 before its state runs
        // and 42 at a resume, {A = 999} scores 999 for both. Tests can therefore swap the table
        // between steps.
        Run(R"(
            gScore = {}
            function Opinion(name) return function(owner, resuming) Log(name .. resuming); return gScore[name .. resuming] or gScore[name] or 0 end end
            OpA = Opinion("A"); OpB = Opinion("B")
            -- Returns at its first run.
            function Quick(owner, value) Log("Q" .. value) end
            -- Yields once, then returns.
            function Twice(owner, value) Log("W" .. value); coroutine.yield(); Log("W-end") end
            -- Runs for ever, logging what it is given.
            function Forever(owner, value)
                Log("start" .. value .. (owner == gOwner and "" or "?"))
                while true do owner, value = coroutine.yield(); Log("resume" .. value .. (owner == gOwner and "" or "?")) end
            end
            function Broken(owner, value) coroutine.yield(); error("state failed") end
        )");
        // Forever compares the owner it receives with this number and logs a "?" on a mismatch, so
        // an expected "start0" also proves the right id arrived.
        Run("gOwner = " + std::to_string(owner.own_id.GetValue()));
    }

    int32_t Step() { return owner.ESYS_Process(); }
    std::vector<cID> OwnerStack() { return Stack(owner.fsm); }

    cTestEntity owner{1};
};

// The block is set to 3 when the opinion wins and counted down in each later step before opinions
// are asked: 2 and 1 in steps 2 and 3, where nothing is asked, then 0 in step 4, where the opinion
// is asked and wins again.
TEST_F(FSMSysTest, BlockedOpinionSitsOutItsStepsAndPushedStatesRunInTheSameStep) {
    const cID s = State("S", nullptr);
    const cID t = State("T", "Quick");
    ASSERT_EQ(Reg(s).AddOpinion("OpA", 1, t, 3), BPC_ERR_OK);
    Run("gScore = {A = 999}");
    owner.FSM_SetState(s);

    // T is pushed, started with its opinion's value, finishes and is removed, all in one step.
    const char* expected[] = {"A0,A0,Q999", "", "", "A0,A0,Q999", ""};
    for (int step = 1; step <= 5; ++step) {
        ClearLog();
        ASSERT_EQ(Step(), BPC_ERR_OK);
        EXPECT_EQ(Log(), expected[step - 1]) << "step " << step;
        EXPECT_EQ(OwnerStack(), std::vector<cID>{s}) << "step " << step;
    }
    ASSERT_EQ(owner.fsm->blocked.size(), 1u);
    EXPECT_EQ(owner.fsm->blocked[0].steps, 2);  // won at step 4, counted down at step 5
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
}

// OpB is added first but with the larger number, so order of adding cannot decide. Both are asked
// in priority order, even though OpA has already scored 999.
TEST_F(FSMSysTest, LowerPriorityNumberWinsWhenBothScore999) {
    const cID s = State("S", nullptr);
    const cID t = State("T", nullptr);
    const cID u = State("U", nullptr);
    Reg(s).AddOpinion("OpB", 5, u, 0);
    Reg(s).AddOpinion("OpA", 1, t, 0);
    Run("gScore = {A = 999, B = 999}");
    owner.FSM_SetState(s);
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "A0,B0");
    // S has no coroutine: once its opinion has pushed T it is done, but the bottom stays.
    EXPECT_EQ(OwnerStack(), (std::vector<cID>{s, t}));
    // OpA was added second; finding its opinion at index 0 shows the list is kept sorted by
    // priority number.
    EXPECT_EQ(owner.fsm->stack[1]->GetOpinion(), &Reg(s).opinions[0]);
}

// The coroutine runs before the opinions are asked, hence Q0 ahead of A0. Once it returns, its
// process is freed at once, but the instance stays because it is the bottom one.
TEST_F(FSMSysTest, FinishedBottomStateStaysAndKeepsConsultingItsOpinions) {
    const cID s = State("S", "Quick");
    const cID t = State("T", nullptr);
    Reg(s).AddOpinion("OpA", 1, t, 0);
    owner.FSM_SetState(s);

    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "Q0,A0");
    ASSERT_EQ(OwnerStack(), std::vector<cID>{s});
    EXPECT_EQ(owner.fsm->stack[0]->finished, 1);
    EXPECT_EQ(owner.fsm->stack[0]->process, nullptr);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);

    ClearLog();
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "A0");  // not run again, still consulted
    Run("gScore = {A = 999}");
    ClearLog();
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "A0");
    EXPECT_EQ(OwnerStack(), (std::vector<cID>{s, t}));
}

// The opinion is asked twice in the first step: once to be chosen, and again just before T starts,
// to give the start value. After that S is covered, and the opinion is asked only on T's behalf,
// with resuming 1, so 42 arrives although it is no winning score.
TEST_F(FSMSysTest, CoroutineGetsItsOpinionValueAtStartAndAtEveryResume) {
    const cID s = State("S", nullptr);
    const cID t = State("T", "Forever");
    Reg(s).AddOpinion("OpA", 1, t, 0);
    Run("gScore = {A0 = 999, A1 = 42}");
    owner.FSM_SetState(s);

    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "A0,A0,start999");
    ClearLog();
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "A1,resume42");
    EXPECT_EQ(OwnerStack(), (std::vector<cID>{s, t}));
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 1);

    // A state no opinion pushed gets 0.
    owner.FSM_SetState(t);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
    ClearLog();
    ASSERT_EQ(Step(), BPC_ERR_OK);
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "start0,resume0");
}

// Covered states still run, from the bottom up, so S logs before T. T outlives the first step
// because it yields, and is removed in the step in which it returns.
TEST_F(FSMSysTest, PushedStateThatFinishesIsRemovedUncoveringTheOneBelow) {
    const cID s = State("S", "Forever");
    const cID t = State("T", "Twice");
    owner.FSM_SetState(s);
    // With a null opinion there is nothing to ask for a value, so the state receives 0.
    owner.fsm->PushState(t, nullptr);

    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "start0,W0");
    EXPECT_EQ(OwnerStack(), (std::vector<cID>{s, t}));
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 2);
    ClearLog();
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "resume0,W-end");
    EXPECT_EQ(OwnerStack(), std::vector<cID>{s});
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 1);
}

// Q ends while the step is still walking the stack, and its removal moves F from index 2 to 1.
// Moving on to index 2 regardless would skip F; the single start0 shows that it runs in this same
// step.
TEST_F(FSMSysTest, EveryInstanceRunsOnceWhenOneBelowTheTopIsRemoved) {
    const cID s = State("S", nullptr);
    const cID quick = State("Q", "Quick");
    const cID forever = State("F", "Forever");
    owner.FSM_SetState(s);
    owner.fsm->PushState(quick, nullptr);
    owner.fsm->PushState(forever, nullptr);
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "Q0,start0");
    EXPECT_EQ(OwnerStack(), (std::vector<cID>{s, forever}));
}

// ProcessState is called directly so that its result can be read and the instance inspected
// afterwards; a whole step would take a finished pushed instance off the stack. Broken yields
// first, so the error comes from a resume, not from the start.
TEST_F(FSMSysTest, FailingCoroutineEndsItsInstanceAsFailed) {
    const cID s = State("S", nullptr);
    const cID b = State("B", "Broken");
    owner.FSM_SetState(s);
    cESYS_FSM_StateInstance* broken = owner.fsm->PushState(b, nullptr);
    ASSERT_EQ(owner.fsm->ProcessState(broken), ESYS_FSM_RUNNING);
    EXPECT_EQ(owner.fsm->ProcessState(broken), ESYS_FSM_FAILED);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_GENERAL);
    EXPECT_EQ(broken->finished, 1);
    EXPECT_EQ(broken->process, nullptr);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
    // Finished: not run again.
    EXPECT_EQ(owner.fsm->ProcessState(broken), ESYS_FSM_RUNNING);
}

// The wrong name shows up only when the instance is first processed; registering and pushing the
// state still go through.
TEST_F(FSMSysTest, MisspelledStateFunctionIsReportedAndEndsItsInstance) {
    const cID s = State("S", nullptr);
    const cID bad = State("Bad", "Missing.Function");
    owner.FSM_SetState(s);
    cESYS_FSM_StateInstance* instance = owner.fsm->PushState(bad, nullptr);
    // Reported once by the process layer, not fatal: the instance ends as a failed coroutine would.
    EXPECT_EQ(owner.fsm->ProcessState(instance), ESYS_FSM_FAILED);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_SYNTAX);
    EXPECT_EQ(instance->finished, 1);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
}

// The old stack is dropped although the new id is unknown, and the coroutine of S goes with it.
// The machine itself remains, and stepping it with an empty stack succeeds and does nothing.
TEST_F(FSMSysTest, SetStateWithAnUnregisteredStateLeavesAnEmptyMachine) {
    const cID s = State("S", "Forever");
    owner.FSM_SetState(s);
    ASSERT_EQ(Step(), BPC_ERR_OK);
    owner.FSM_SetState(cID(KTCORE_TYPEID_FSM_State, 999));
    ASSERT_NE(owner.fsm, nullptr);
    EXPECT_TRUE(owner.fsm->stack.empty());
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
    ClearLog();
    EXPECT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(ESYS_FSM_Factory().GetCount(), 1);
}

TEST_F(FSMSysTest, PopRemovesOnlyTheTopOfAStackAboveOne) {
    const cID a = State("A", "Forever");
    const cID b = State("B", "Forever");
    const cID c = State("C", "Forever");
    owner.FSM_PopState();  // no machine: nothing happens
    EXPECT_EQ(owner.fsm, nullptr);

    owner.FSM_SetState(a);
    ASSERT_EQ(Step(), BPC_ERR_OK);
    owner.FSM_PopState();
    EXPECT_EQ(OwnerStack(), std::vector<cID>{a});
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 1);

    owner.fsm->PushState(b, nullptr);
    owner.fsm->PushState(c, nullptr);
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 3);
    // Kept for comparison after the pop: the same pointer shows that B keeps its coroutine rather
    // than getting a new one.
    const cLuaProcess* below = owner.fsm->stack[1]->process;
    owner.FSM_PopState();
    EXPECT_EQ(OwnerStack(), (std::vector<cID>{a, b}));
    EXPECT_EQ(owner.fsm->stack[1]->process, below);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 2);
}

// The entity's FSM_PushState makes a machine if there is none and replaces the stack, whereas the
// machine's own PushState adds on top.
TEST_F(FSMSysTest, PushStateReplacesTheWholeStack) {
    const cID a = State("A", "Forever");
    const cID b = State("B", nullptr);
    owner.FSM_PushState(a);
    ASSERT_NE(owner.fsm, nullptr);
    EXPECT_EQ(owner.fsm->owner, owner.own_id);
    owner.fsm->PushState(b, nullptr);
    ASSERT_EQ(Step(), BPC_ERR_OK);
    owner.FSM_PushState(b);
    EXPECT_EQ(OwnerStack(), std::vector<cID>{b});
    EXPECT_EQ(owner.fsm->stack[0]->owner, owner.own_id);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
}

// Each operation starts with two machines in the factory, the owner's running one and a loose one,
// and must leave one. The first four delete the owner's and leave it with none; FSM_Set deletes it
// too, but puts the loose one in its place.
TEST_F(FSMSysTest, ClearDumpSetAndResetDeleteTheMachineThroughTheFactory) {
    const cID a = State("A", "Forever");
    using Op = void (*)(cTestEntity&, cESYS_FSM_Sys*);
    const struct {
        const char* name;
        Op op;
        bool keeps_other;
    } cases[] = {
        {"ClearState", [](cTestEntity& e, cESYS_FSM_Sys*) { e.FSM_ClearState(); }, false},
        {"Dump", [](cTestEntity& e, cESYS_FSM_Sys*) { e.FSM_Dump(); }, false},
        {"Reset", [](cTestEntity& e, cESYS_FSM_Sys*) { e.ESYS_Reset(); }, false},
        {"Clear", [](cTestEntity& e, cESYS_FSM_Sys*) { e.ESYS_Clear(); }, false},
        {"Set", [](cTestEntity& e, cESYS_FSM_Sys* other) { e.FSM_Set(other); }, true},
    };
    for (const auto& c : cases) {
        owner.FSM_SetState(a);
        ASSERT_EQ(Step(), BPC_ERR_OK);
        ASSERT_EQ(LUA_ProcessFactory().GetCount(), 1);
        cESYS_FSM_Sys* other = ESYS_FSM_Factory().Create(owner.own_id, cID());
        c.op(owner, other);
        EXPECT_EQ(owner.fsm, c.keeps_other ? other : nullptr) << c.name;
        EXPECT_EQ(ESYS_FSM_Factory().GetCount(), 1) << c.name;
        EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0) << c.name;
        // After FSM_Set the owner holds this machine and the FSM_Dump below deletes it; deleting
        // it here as well would free it twice.
        if (!c.keeps_other) ESYS_FSM_Factory().DeleteMachine(other);
        owner.FSM_Dump();
        EXPECT_EQ(ESYS_FSM_Factory().GetCount(), 0) << c.name;
    }
}

TEST_F(FSMSysTest, MachineWithoutOwnerIsMadeWithAWarning) {
    DebugCapture capture;
    cESYS_FSM_Sys* machine = ESYS_FSM_Factory().Create(cID(), cID());
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->id.GetTypeIndex(), FSM_TYPEID_System);
    bool warned = false;
    for (const std::string& line : capture.Get()) {
        warned |= line.find("cESYS_FSM_Factory::Create --> Adding FSM_System without a OwnerID!") != std::string::npos;
    }
    EXPECT_TRUE(warned);
    ESYS_FSM_Factory().DeleteMachine(machine);
    EXPECT_EQ(ESYS_FSM_Factory().GetCount(), 0);
}

// A script that changes or ends its own entity's machine from inside its coroutine.
cTestEntity* g_scripted = nullptr;

// A Lua C function receives only the Lua state, so the entity comes through g_scripted, which must
// be set before a script calls this. The 0 returned is the number of results handed to Lua.
int SetMyState(lua_State* L) {
    g_scripted->FSM_SetState(cID::FromValue(static_cast<uint32_t>(lua_tonumber(L, 1))));
    return 0;
}
int ClearMyState(lua_State*) {
    g_scripted->FSM_ClearState();
    return 0;
}
int PopMyState(lua_State*) {
    g_scripted->FSM_PopState();
    return 0;
}

// A coroutine may drop the instance, or the whole machine, that is running it. Its run still goes
// on to the next yield or return, and only then is it freed: Pop logs "popped" after it has left
// the stack.
TEST_F(FSMSysTest, ScriptsMayChangeOrEndTheirOwnMachineWhileItSteps) {
    g_scripted = &owner;
    lua_State* L = LUA_MainState();
    lua_register(L, "SetMyState", SetMyState);
    lua_register(L, "ClearMyState", ClearMyState);
    lua_register(L, "PopMyState", PopMyState);
    const cID next = State("Next", "Forever");
    Run("gNext = " + std::to_string(next.GetValue()) + R"(
        function Switch(owner, value) Log("switch"); SetMyState(gNext); coroutine.yield(); Log("switched") end
        function Pop(owner, value) Log("pop"); PopMyState(); Log("popped") end
        function Quit(owner, value) Log("quit"); ClearMyState(); coroutine.yield(); Log("never") end
    )");
    const cID sw = State("Switch", "Switch");
    const cID pop = State("Pop", "Pop");
    const cID quit = State("Quit", "Quit");

    owner.FSM_SetState(sw);
    // The new state does not start in the step that set it; its start0 comes with the next one.
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(OwnerStack(), std::vector<cID>{next});
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);  // the switching coroutine was dropped after its run
    ClearLog();
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "start0");

    owner.fsm->PushState(pop, nullptr);
    ClearLog();
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "resume0,pop,popped");
    EXPECT_EQ(OwnerStack(), std::vector<cID>{next});

    owner.fsm->PushState(quit, nullptr);
    ClearLog();
    ASSERT_EQ(Step(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "resume0,quit");
    EXPECT_EQ(owner.fsm, nullptr);
    EXPECT_EQ(ESYS_FSM_Factory().GetCount(), 0);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);

    // The same from a state run on its own, outside a step.
    owner.FSM_SetState(quit);
    cESYS_FSM_Sys* machine = owner.fsm;
    // The coroutine yielded, so the result is ESYS_FSM_RUNNING even though the machine was cleared
    // during the call. The machine and its instance are gone on return, so the local pointer must
    // not be used again.
    EXPECT_EQ(machine->ProcessState(machine->stack[0]), ESYS_FSM_RUNNING);
    EXPECT_EQ(owner.fsm, nullptr);
    EXPECT_EQ(ESYS_FSM_Factory().GetCount(), 0);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
    // The entity is a member of the fixture and dies with it, so the global must not go on
    // pointing to it.
    g_scripted = nullptr;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
