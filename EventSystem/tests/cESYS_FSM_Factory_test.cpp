/** @file cESYS_FSM_Factory_test.cpp The "FSMSYS" save section: round trips, process links, damaged blocks, lost owners. */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>

#include "ESYS_FSMWorld.h"
#include "cLuaProcess.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace esys_test;

namespace {

// One machine of a hand-made block.
struct MachineBytes {
    cID id;
    cID owner;
    // Pairs of an opinion's ID and the number of steps it remains blocked.
    std::vector<std::pair<cID, int32_t>> blocked;
    // owner, state, opinion, opinion's state, process, finished
    std::vector<std::array<uint32_t, 6>> instances;
    // The counts as written, when not the true ones.
    std::optional<int32_t> stack_count;
    std::optional<int32_t> blocked_count;
};

// Builds one machine record. Without explicit counts the true sizes are written; a damaged block
// is made by passing a count that disagrees with the lists.
MachineBytes Machine(cID id, cID owner, std::vector<std::pair<cID, int32_t>> blocked = {},
                     std::vector<std::array<uint32_t, 6>> instances = {}, std::optional<int32_t> stack_count = {},
                     std::optional<int32_t> blocked_count = {}) {
    MachineBytes m;
    m.id = id;
    m.owner = owner;
    m.blocked = std::move(blocked);
    m.instances = std::move(instances);
    m.stack_count = stack_count;
    m.blocked_count = blocked_count;
    return m;
}

// Writes each machine as four words (ID, owner, stack count, blocked count), then two words per
// blocked opinion, then six per instance. One block and two instances thus take 4 + 2 + 12 = 18
// words.
std::vector<uint8_t> Encode(const std::vector<MachineBytes>& machines) {
    std::vector<uint8_t> out;
    for (const MachineBytes& m : machines) {
        AppendU32(out, m.id.GetValue());
        AppendU32(out, m.owner.GetValue());
        // An override changes only the number written; the records that follow are still the real
        // ones, which is how a count comes to promise more than the block holds.
        AppendU32(out, static_cast<uint32_t>(m.stack_count.value_or(static_cast<int32_t>(m.instances.size()))));
        AppendU32(out, static_cast<uint32_t>(m.blocked_count.value_or(static_cast<int32_t>(m.blocked.size()))));
        for (const auto& b : m.blocked) {
            AppendU32(out, b.first.GetValue());
            AppendU32(out, static_cast<uint32_t>(b.second));
        }
        for (const auto& record : m.instances)
            for (uint32_t word : record) AppendU32(out, word);
    }
    return out;
}

// Sets up two states where S has an opinion that always wins and pushes T, and T runs a coroutine
// that yields for ever. T therefore stays on the stack with a live process until something removes
// it.
class FSMSaveTest : public FSMTest {
protected:
    void SetUp() override {
        FSMTest::SetUp();
        Run(R"(
            function Forever(owner, value)
                Log("start" .. value)
                while true do owner, value = coroutine.yield(); Log("resume" .. value) end
            end
            function Win(owner, resuming) return 999 end
        )");
        s = State("S", nullptr);
        t = State("T", "Forever");
        // Both states must exist before this, since the opinion takes T's ID as its target.
        // Winning blocks the opinion for 3 steps.
        Reg(s).AddOpinion("Win", 1, t, 3);
    }

    // A count of -1 writes the true number of machines; a value of 0 or more is written as given,
    // so the header can disagree with the data.
    int32_t SaveMachines(const std::vector<MachineBytes>& machines, int32_t count = -1) {
        return SaveBlock("FSMSYS", cESYS_FSM_Factory::HEADER_SIZE,
                         count >= 0 ? count : static_cast<int32_t>(machines.size()), Encode(machines));
    }
    static cID MachineID(uint16_t index) { return cID(FSM_TYPEID_System, index); }

    cID s, t;
};

// One entity has a running stack and the other only an empty machine, so the test also shows that
// a machine without states is saved and restored.
TEST_F(FSMSaveTest, RoundTripKeepsStacksBlocksOpinionsAndProcessLinks) {
    cTestEntity a(1);
    cTestEntity b(2);
    a.FSM_SetState(s);
    ASSERT_EQ(a.ESYS_Process(), BPC_ERR_OK);  // the opinion pushes T, whose coroutine starts and yields
    b.FSM_Get();
    ASSERT_EQ(Stack(a.fsm), (std::vector<cID>{s, t}));
    const cID a_machine = a.fsm->id;
    const cID b_machine = b.fsm->id;
    // Noted now because the reset frees the process, and the load finds it again by this ID.
    const cID process_id = a.fsm->stack[1]->process->Get_ID();
    ASSERT_EQ(Save(cESYS_FSM_Factory::Serialise_Out), BPC_ERR_OK);

    // Empties both entities, so whatever is found after the load must have come from the block.
    a.ESYS_Reset();
    b.ESYS_Reset();
    ASSERT_EQ(LUA_ProcessFactory().GetCount(), 0);
    // What "LUAPRO", read first, leaves behind: the state's process under its saved ID.
    cLuaProcess* process = LUA_ProcessFactory().Create(a.own_id, t, process_id);
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(Load(cESYS_FSM_Factory::Serialise_In), BPC_ERR_OK);

    ASSERT_NE(a.fsm, nullptr);
    EXPECT_EQ(a.fsm->id, a_machine);
    EXPECT_EQ(a.fsm->owner, a.own_id);
    ASSERT_EQ(Stack(a.fsm), (std::vector<cID>{s, t}));
    const cESYS_FSM_StateInstance* bottom = a.fsm->stack[0];
    const cESYS_FSM_StateInstance* top = a.fsm->stack[1];
    EXPECT_EQ(bottom->owner, a.own_id);
    EXPECT_EQ(bottom->GetOpinion(), nullptr);
    EXPECT_EQ(bottom->process, nullptr);
    // The instance points at the registry's own opinion object again, not at a copy, hence the
    // comparison of addresses.
    EXPECT_EQ(top->GetOpinion(), &Reg(s).opinions[0]);
    // The machine takes over the process created before the load, matched by its saved ID.
    EXPECT_EQ(top->process, process);
    EXPECT_EQ(top->finished, 0);
    ASSERT_EQ(a.fsm->blocked.size(), 1u);
    EXPECT_EQ(a.fsm->blocked[0].opinion, Reg(s).opinions[0].id);
    // Still the full 3: the step in which the opinion wins does not count against its block.
    EXPECT_EQ(a.fsm->blocked[0].steps, 3);

    ASSERT_NE(b.fsm, nullptr);
    EXPECT_EQ(b.fsm->id, b_machine);
    EXPECT_TRUE(b.fsm->stack.empty());
    EXPECT_EQ(ESYS_FSM_Factory().GetCount(), 2);
}

// Writes a block by hand to pin down the order of the words, then checks that a link that does not
// fit is left null while the rest of the instance still loads.
TEST_F(FSMSaveTest, RecordsFollowTheLayoutAndBadLinksAreLeftEmpty) {
    cTestEntity a(1);
    cLuaProcess* own = LUA_ProcessFactory().Create(a.own_id, t, cID());
    // Has the same owner but was created for something other than a state, so no instance may
    // claim it.
    cLuaProcess* list_process = LUA_ProcessFactory().Create(a.own_id, cID(LUA_TYPEID_SS_Processor, 1), cID());
    const uint32_t own_id = own->Get_ID().GetValue();
    const uint32_t opinion = Reg(s).opinions[0].id.GetValue();
    // The second blocked entry has an opinion ID that was not registered here and a negative step
    // count. Both load as written; a load does not filter blocks.
    MachineBytes m = Machine(MachineID(7), a.own_id, {{Reg(s).opinions[0].id, 2}, {cID(FSM_TYPEID_Opinion, 99), -5}}, {});
    // The second record is the good one: its opinion belongs to S, which the fourth word names,
    // and its process is the entity's own for T. Each later record breaks the process link and the
    // opinion link in its own way.
    m.instances = {
        {a.own_id.GetValue(), s.GetValue(), 0, 0, 0, 1},
        {a.own_id.GetValue(), t.GetValue(), opinion, s.GetValue(), own_id, 0},
        // The same process again, a process of the entity's own list, an opinion of the wrong state, a stranger ID.
        {a.own_id.GetValue(), t.GetValue(), opinion, t.GetValue(), own_id, 0},
        {a.own_id.GetValue(), t.GetValue(), opinion + 1, s.GetValue(), list_process->Get_ID().GetValue(), 0},
        {a.own_id.GetValue(), t.GetValue(), 0, s.GetValue(), cID(KTCORE_TYPEID_Player, 1).GetValue(), 7},
    };
    ASSERT_EQ(SaveMachines({m}), BPC_ERR_OK);
    ASSERT_EQ(Load(cESYS_FSM_Factory::Serialise_In), BPC_ERR_OK);

    ASSERT_NE(a.fsm, nullptr);
    EXPECT_EQ(a.fsm->id, MachineID(7));
    ASSERT_EQ(a.fsm->stack.size(), 5u);
    EXPECT_EQ(a.fsm->stack[0]->finished, 1);
    EXPECT_EQ(a.fsm->stack[1]->process, own);
    EXPECT_EQ(a.fsm->stack[1]->GetOpinion(), &Reg(s).opinions[0]);
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(a.fsm->stack[i]->process, nullptr) << i;
        EXPECT_EQ(a.fsm->stack[i]->GetOpinion(), nullptr) << i;
    }
    // The finished word is kept as it was stored, not reduced to 0 or 1.
    EXPECT_EQ(a.fsm->stack[4]->finished, 7);
    ASSERT_EQ(a.fsm->blocked.size(), 2u);
    EXPECT_EQ(a.fsm->blocked[1].steps, -5);
}

// Each step lowers the counts and drops the blocks with nothing left: 1 runs out and 2 becomes 1.
// Blocks loaded at 0 or INT32_MIN go as well, so the countdown must not wrap the lowest value
// round to a huge positive one.
TEST_F(FSMSaveTest, LoadedBlocksWithoutStepsLeftRunOutAtTheNextStep) {
    cTestEntity a(1);
    const cID opinion = Reg(s).opinions[0].id;
    MachineBytes m = Machine(MachineID(1), a.own_id, {{opinion, INT32_MIN}, {opinion, 0}, {opinion, 1}, {opinion, 2}}, {});
    m.instances = {{a.own_id.GetValue(), s.GetValue(), 0, 0, 0, 0}};
    ASSERT_EQ(SaveMachines({m}), BPC_ERR_OK);
    ASSERT_EQ(Load(cESYS_FSM_Factory::Serialise_In), BPC_ERR_OK);
    ASSERT_NE(a.fsm, nullptr);
    ASSERT_EQ(a.fsm->blocked.size(), 4u);
    ASSERT_EQ(a.ESYS_Process(), BPC_ERR_OK);
    ASSERT_EQ(a.fsm->blocked.size(), 1u);
    EXPECT_EQ(a.fsm->blocked[0].steps, 1);
    // The remaining block still covers S's only opinion, so T is not pushed even though Win would
    // score enough.
    EXPECT_EQ(Stack(a.fsm), std::vector<cID>{s});  // the opinion stayed blocked
}

// The lost machine comes first and has a block and two instances. Its 18 words have to be read in
// full, or the machine after it would start at the wrong word.
TEST_F(FSMSaveTest, MachinesOfLostOwnersAreSkippedAndTheStreamStaysInStep) {
    cTestEntity a(1);
    // Owned by entity 77, which does not exist, and named by the lost machine's second instance.
    cLuaProcess* orphaned = LUA_ProcessFactory().Create(cID(ENTITY_TYPE, 77), t, cID());
    MachineBytes lost = Machine(MachineID(3), cID(ENTITY_TYPE, 77), {{Reg(s).opinions[0].id, 2}}, {});
    lost.instances = {{cID(ENTITY_TYPE, 77).GetValue(), s.GetValue(), 0, 0, 0, 0},
                      {cID(ENTITY_TYPE, 77).GetValue(), t.GetValue(), 0, 0, orphaned->Get_ID().GetValue(), 0}};
    MachineBytes kept = Machine(MachineID(4), a.own_id, {}, {{a.own_id.GetValue(), s.GetValue(), 0, 0, 0, 0}});
    ASSERT_EQ(SaveMachines({lost, kept}), BPC_ERR_OK);
    ASSERT_EQ(Load(cESYS_FSM_Factory::Serialise_In), BPC_ERR_OK);

    ASSERT_NE(a.fsm, nullptr);
    EXPECT_EQ(a.fsm->id, MachineID(4));
    EXPECT_EQ(Stack(a.fsm), std::vector<cID>{s});
    // Nothing would ever step or free the lost owner's machine: it is gone, with its process.
    EXPECT_EQ(ESYS_FSM_Factory().GetCount(), 1);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
}

// A block with no machines answers a warning and leaves the present machines alone instead of
// clearing them.
TEST_F(FSMSaveTest, EmptyBlockWarnsAndKeepsTheMachines) {
    cTestEntity a(1);
    a.FSM_SetState(s);
    ASSERT_EQ(SaveMachines({}), BPC_ERR_OK);
    EXPECT_EQ(Load(cESYS_FSM_Factory::Serialise_In), BPC_ERR_SS_NO_DATA);
    ASSERT_NE(a.fsm, nullptr);
    EXPECT_EQ(Stack(a.fsm), std::vector<cID>{s});
    EXPECT_EQ(ESYS_FSM_Factory().GetCount(), 1);
}

// Every row has to end in a fatal error, not just a warning, since counts and IDs read from the
// block cannot be trusted before they are checked.
TEST_F(FSMSaveTest, DamagedBlocksAreRefusedWithoutCrashing) {
    cTestEntity a(1);
    const uint32_t owner = a.own_id.GetValue();
    const std::array<uint32_t, 6> record = {owner, s.GetValue(), 0, 0, 0, 0};
    MachineBytes negative_stack = Machine(MachineID(1), a.own_id, {}, {}, INT32_MIN, {});
    MachineBytes negative_blocked = Machine(MachineID(1), a.own_id, {}, {}, {}, -3);
    // Promises five instances but carries one, so the reader reaches the end of the block in the
    // middle of the stack.
    MachineBytes short_stack = Machine(MachineID(1), a.own_id, {}, {record}, 5, {});
    MachineBytes huge_blocked = Machine(MachineID(1), a.own_id, {}, {}, {}, INT32_MAX);
    MachineBytes foreign_id = Machine(cID(KTCORE_TYPEID_Player, 1), a.own_id, {}, {});
    MachineBytes zero_id = Machine(cID(FSM_TYPEID_System, 0), a.own_id, {}, {});
    MachineBytes first = Machine(MachineID(2), a.own_id, {}, {record});
    // Has the ID of the machine before it but an owner that does not exist, so the clash counts
    // even for a machine that would be skipped.
    MachineBytes same_id = Machine(MachineID(2), cID(ENTITY_TYPE, 5), {}, {});

    const struct Case {
        const char* name;
        std::vector<MachineBytes> machines;
        int32_t count;
    } cases[] = {
        {"negative stack count", {negative_stack}, 1},
        {"negative blocked count", {negative_blocked}, 1},
        {"stack beyond the block", {short_stack}, 1},
        {"blocked beyond the block", {huge_blocked}, 1},
        {"machine ID of another type", {foreign_id}, 1},
        {"machine ID without index", {zero_id}, 1},
        {"two machines with one ID", {first, same_id}, 2},
        {"more machines than the block holds", {first}, 3},
        {"count beyond the registry", {first}, 60000},
    };
    for (const Case& c : cases) {
        // The row before left a fatal error set, and saving the next block needs a clean state.
        BPC_Error().ResetForTests();
        ASSERT_EQ(SaveMachines(c.machines, c.count), BPC_ERR_OK) << c.name;
        const int32_t result = Load(cESYS_FSM_Factory::Serialise_In);
        EXPECT_NE(result, BPC_ERR_OK) << c.name;
        // A result other than OK could still be a warning, so the severity is compared too.
        EXPECT_GE(BPC_Error().GetSeverity(result), BPC_SEVERITY_FATAL) << c.name;
        BPC_Error().ResetForTests();
        // A refused load can stop after a machine was attached. The entity lets go of its machine
        // first; clearing the factory before that could leave it with a pointer to a freed one.
        a.ESYS_Reset();
        ESYS_FSM_Factory().Clear();
    }
}

// Processes first, as the game reads them: the machines' instances find their processes by ID.
int32_t SaveProcessesAndMachines() {
    // A warning from the processes does not stop the machines from being written; only a fatal
    // error does. The load function follows the same order and rule, as both sections share one
    // stream.
    if (cLuaProcessFactory::Serialise_Out() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    return cESYS_FSM_Factory::Serialise_Out();
}
int32_t LoadProcessesAndMachines() {
    if (cLuaProcessFactory::Serialise_In() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    return cESYS_FSM_Factory::Serialise_In();
}

// Runs the same three steps once without a load and once after it, and expects the same log. The
// coroutine's running total and its place in the loop must therefore survive the save.
TEST_F(FSMSaveTest, YieldedStateResumesAfterALoadAsItWouldHaveWithout) {
    // Saved coroutines refer to their functions by script file: the states come from a file, as in the game.
    const std::string script = folder.Write("states.lua", R"(
        function Count(owner, value)
            local total = 0
            for _, step in ipairs({10, 20, 30}) do
                total = total + step
                Log("total" .. total .. "/" .. value)
                owner, value = coroutine.yield()
            end
            Log("done" .. total)
        end
        function Go(owner, resuming) return resuming == 0 and 999 or 7 end
    )");
    ASSERT_EQ(LUA_VM().RunFile(script.c_str()), BPC_ERR_OK);
    const cID idle = State("Idle", nullptr);
    const cID counting = State("Counting", "Count");
    // Blocked for 10 steps, longer than the test runs, so Counting is not pushed a second time
    // once it has finished.
    Reg(idle).AddOpinion("Go", 1, counting, 10);

    cTestEntity a(1);
    a.FSM_SetState(idle);
    ASSERT_EQ(a.ESYS_Process(), BPC_ERR_OK);
    ASSERT_EQ(a.ESYS_Process(), BPC_ERR_OK);
    // Go scores 999 when not resuming, which pushes Counting and starts it with that value: total
    // 10. In the second step it is asked with resuming set and gives 7, which the coroutine
    // receives while adding 20.
    EXPECT_EQ(Log(), "total10/999,total30/7");
    ASSERT_EQ(Save(SaveProcessesAndMachines), BPC_ERR_OK);

    // The outcome without a load.
    ClearLog();
    // The first of these steps adds 30 and logs 60, the next leaves the loop and logs "done60",
    // after which the state is off the stack.
    for (int step = 0; step < 3; ++step) ASSERT_EQ(a.ESYS_Process(), BPC_ERR_OK);
    const std::string expected = Log();
    EXPECT_EQ(expected, "total60/7,done60");
    EXPECT_EQ(Stack(a.fsm), std::vector<cID>{idle});

    // Frees the coroutine that has just finished its run, so the one resumed below can only come
    // from the block.
    a.ESYS_Reset();
    ASSERT_EQ(LUA_ProcessFactory().GetCount(), 0);
    ASSERT_EQ(Load(LoadProcessesAndMachines), BPC_ERR_OK);
    ASSERT_NE(a.fsm, nullptr);
    ASSERT_EQ(Stack(a.fsm), (std::vector<cID>{idle, counting}));
    ASSERT_NE(a.fsm->stack[1]->process, nullptr);
    // It must be waiting at its yield; a process that started over would log total10 again.
    EXPECT_EQ(a.fsm->stack[1]->process->GetStatus(), cLuaProcess::STATUS_YIELDED);
    EXPECT_EQ(a.fsm->blocked.size(), 1u);

    ClearLog();
    for (int step = 0; step < 3; ++step) ASSERT_EQ(a.ESYS_Process(), BPC_ERR_OK);
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(Stack(a.fsm), std::vector<cID>{idle});
    // The finished process has been released along with its state, not just taken off the stack.
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
