/** @file cESYS_Base_test.cpp Entity services, morale from memories, memory expiry and the order of an entity's step. */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ESYS_LuaWorld.h"
#include "ESYS_TestWorld.h"
#include "cESYS_MemorySystem.h"
#include "cESYS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace esys_test;

namespace {

// Checks how an entity turns its memories into morale, drops old memories, and runs its services
// in one step. The first tests drive the memory system directly or through an entity while moving
// the clock that Now() exposes, in minutes. The step tests swap the machine and process services
// for hooks that append to a shared call list, so order can be compared as a list of strings.
// Later tests add memories through names looked up in Lua tables, and check that only live
// entities resolve. Clock, error state, hooks and registries are shared by the tests, so cases
// reset what they rely on.
class BaseTest : public EntityTest {};

// Morale is 100 plus the sum of the memories' modifiers, held between 0 and 100. For example -50
// and 20 give 70, while -30 and -80 would give -10 and end at 0, and a lone 20 cannot lift it
// above 100.
TEST_F(BaseTest, MoraleIsClampedSumOfModifiers) {
    struct Case {
        std::vector<float> modifiers;
        float morale;
    };
    const Case cases[] = {
        {{}, 100.0f},
        {{-30.0f}, 70.0f},
        {{-30.0f, -80.0f}, 0.0f},
        {{20.0f}, 100.0f},
        {{-50.0f, 20.0f}, 70.0f},
        {{-100.0f, 0.0f}, 0.0f},
    };
    const cID type = RegisterType("m", ESYS_MEMVALUE_FLOAT, 100);
    for (const Case& c : cases) {
        // A fresh entity per row, so modifiers of earlier rows do not add up.
        cTestEntity entity(1);
        EXPECT_FLOAT_EQ(entity.GetMorale(), 100.0f);
        for (float modifier : c.modifiers) entity.Memory_AddFloat(type, 1.0f, modifier);
        EXPECT_FLOAT_EQ(entity.GetMorale(), c.morale) << c.modifiers.size();
    }
}

// Memory_CalcMorale only returns the raw sum: 100 - 80 - 40 = -20. Marking a as considered leaves
// it out, so 100 - 40 = 60. Memory_UpdateMorale counts both again and stores the clamped result,
// 0.
TEST_F(BaseTest, CalcMoraleSkipsConsideredAndDoesNotClamp) {
    const cID a = RegisterType("a", ESYS_MEMVALUE_FLOAT, 100);
    const cID b = RegisterType("b", ESYS_MEMVALUE_FLOAT, 100);
    cTestEntity entity(1);
    EXPECT_FLOAT_EQ(entity.Memory_CalcMorale(), 100.0f);
    entity.Memory_AddFloat(a, 0.0f, -80.0f);
    entity.Memory_AddFloat(b, 0.0f, -40.0f);
    EXPECT_FLOAT_EQ(entity.Memory_CalcMorale(), -20.0f);
    entity.memory_system->SetConsidered(a);
    EXPECT_FLOAT_EQ(entity.Memory_CalcMorale(), 60.0f);
    entity.Memory_UpdateMorale();  // the considered flag does not matter here
    EXPECT_FLOAT_EQ(entity.GetMorale(), 0.0f);
    // The setter stores what it is given; the 0 to 100 range comes from the recalculation, not
    // from here.
    entity.SetMorale(250.0f);
    EXPECT_FLOAT_EQ(entity.GetMorale(), 250.0f);
}

// A lifetime of 1 day is 1440 minutes, and a memory goes once its age reaches that: at 1439 it
// stays, at 1440 it is dropped.
TEST_F(BaseTest, OneDayMemoryExpiresAtItsLastMinute) {
    const cID type = RegisterType("day", ESYS_MEMVALUE_Z32, 1);
    cTestEntity entity(1);
    Now() = 0;
    entity.Memory_AddZ32(type, 1, -10.0f);
    ASSERT_EQ(entity.memory_system->memories.size(), 1u);
    EXPECT_EQ(entity.memory_system->memories[0]->timestamp, 0u);

    Now() = 1439;
    entity.ESYS_Process();
    EXPECT_EQ(entity.memory_system->memories.size(), 1u);
    // The step computes morale before it expires memories, so the one that drops the memory still
    // counts its -10 and leaves 90. The following step finds no memories and returns to 100.
    Now() = 1440;
    entity.ESYS_Process();
    EXPECT_TRUE(entity.memory_system->memories.empty());
    EXPECT_FLOAT_EQ(entity.GetMorale(), 90.0f);  // recomputed at the next step
    entity.ESYS_Process();
    EXPECT_FLOAT_EQ(entity.GetMorale(), 100.0f);
}

// At two days the 2-day memory has reached its limit. The "gone" one is only two days into its 30,
// but its type can no longer be looked up, so it is dropped as well. The two survivors keep their
// relative order, values 1 and 4.
TEST_F(BaseTest, ExpiryDropsUnregisteredTypesAndKeepsOrder) {
    const cID long_type = RegisterType("long", ESYS_MEMVALUE_Z32, 30);
    const cID short_type = RegisterType("short", ESYS_MEMVALUE_Z32, 2);
    const cID gone_type = RegisterType("gone", ESYS_MEMVALUE_Z32, 30);
    cESYS_MemorySystem system;
    system.AddZ32(long_type, 0, 1, 1.0f);
    system.AddZ32(short_type, 0, 2, 1.0f);
    system.AddZ32(gone_type, 0, 3, 1.0f);
    system.AddZ32(long_type, 0, 4, 1.0f);
    // Removes the type alone; the memory added above still carries the deleted ID until ExpireOld
    // meets it.
    ESYS_MemoryRegistry().Delete(gone_type);
    Now() = 2 * 1440;
    system.ExpireOld();
    ASSERT_EQ(system.memories.size(), 2u);
    EXPECT_EQ(system.memories[0]->GetValue_Z32(), 1);
    EXPECT_EQ(system.memories[1]->GetValue_Z32(), 4);
}

TEST_F(BaseTest, RemoveAllQueryAndMostPrevalent) {
    const cID a = RegisterType("a", ESYS_MEMVALUE_Z32, 30);
    const cID b = RegisterType("b", ESYS_MEMVALUE_Z32, 30);
    const cID c = RegisterType("c", ESYS_MEMVALUE_Z32, 30);
    cTestEntity entity(1);
    // The entity has no memories yet, and a null result list is allowed when only the count is
    // wanted.
    EXPECT_EQ(Memory_QueryTotalOfType(nullptr, &entity, a), 0);
    entity.Memory_AddZ32(a, 1, -10.0f);
    entity.Memory_AddZ32(b, 2, 15.0f);
    entity.Memory_AddZ32(a, 3, -10.0f);
    entity.Memory_AddZ32(c, 4, -60.0f);

    // Starts with a stray null entry, so a query that appended instead of emptying the list first
    // would return three entries.
    std::vector<cESYS_MemoryBase*> found{nullptr};
    EXPECT_EQ(Memory_QueryTotalOfType(&found, &entity, a), 2);
    ASSERT_EQ(found.size(), 2u);  // emptied first
    EXPECT_EQ(found[1]->GetValue_Z32(), 3);
    EXPECT_EQ(Memory_QueryTotal(nullptr, &entity, {a, b}), 3);
    // An empty list of types matches nothing, and the result list from the query before is still
    // emptied.
    EXPECT_EQ(Memory_QueryTotal(&found, &entity, {}), 0);
    EXPECT_TRUE(found.empty());
    // The whole ID has to match: the right item index with a type half of 0 finds nothing.
    EXPECT_EQ(Memory_QueryTotalOfType(nullptr, &entity, cID(0, a.GetItemIndex())), 0);

    // Modifiers are summed per type and compared by size without sign: a is -10 - 10 = -20, b is
    // 15, c is -60, so c leads until it is marked as considered.
    EXPECT_EQ(entity.memory_system->MoraleMostPrevalent(), c);
    entity.memory_system->SetConsidered(c);
    EXPECT_EQ(entity.memory_system->MoraleMostPrevalent(), a);  // |-20| beats |15|

    // Removing a type recalculates morale at once, without a step: 100 + 15 - 60 = 55. The
    // considered mark on c does not keep its -60 out.
    entity.Memory_RemoveAll(a);
    EXPECT_EQ(Memory_QueryTotalOfType(nullptr, &entity, a), 0);
    ASSERT_EQ(entity.memory_system->memories.size(), 2u);
    EXPECT_EQ(entity.memory_system->memories[0]->type, b);
    EXPECT_FLOAT_EQ(entity.GetMorale(), 55.0f);
}

TEST_F(BaseTest, CurrentModifierFadesWithAge) {
    const cID type = RegisterType("ten days", ESYS_MEMVALUE_FLOAT, 10);
    cESYS_MemorySystem system;
    // Stamped at minute 1440 rather than 0, so a calculation that used the clock instead of the
    // age would show. The system owns the memory, and since nothing here calls ExpireOld, the
    // pointer stays good past the ten days.
    cESYS_MemoryBase* m = system.AddFloat(type, 1440, 0.0f, -8.0f);
    struct Case {
        KT_GameTime now;
        float expected;
    };
    const Case cases[] = {
        {1440, -8.0f},                  // no time elapsed
        {1440 + 5 * 1440, -4.0f},       // half way
        {1440 + 10 * 1440, 0.0f},       // at the end of its duration
        {1440 + 15 * 1440, 4.0f},       // outlived: the sign turns
        {1440 + 720, -8.0f * (1.0f - 0.05f)},
    };
    for (const Case& c : cases) {
        Now() = c.now;
        EXPECT_NEAR(Memory_CurrentModifier(m), c.expected, 1e-4) << c.now;
    }
    // A zero modifier stays zero whatever the age, and a null memory counts as zero too.
    m->modifier = 0.0f;
    EXPECT_FLOAT_EQ(Memory_CurrentModifier(m), 0.0f);
    EXPECT_FLOAT_EQ(Memory_CurrentModifier(nullptr), 0.0f);
}

// Records the order in which an entity's step reaches the hooked services.
std::vector<std::string> g_calls;
// Non-zero makes the machine hook raise a fatal error, which lets a test stop a step halfway.
int32_t g_fail_at_fsm = 0;
// Stands for a machine where only the pointer's identity matters. There is no object at this
// address, so it must not be dereferenced; it can be used only while the hooks below are
// installed.
cESYS_FSM_Sys* const FAKE_FSM = reinterpret_cast<cESYS_FSM_Sys*>(uintptr_t{0x1000});

// Replaces the machine and process services by recorders, so a test sees which ones a step reached
// and in what order without needing Lua states.
class StepTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        // The recorder and the failure switch are namespace variables that outlive a test, so each
        // test has to start them afresh.
        g_calls.clear();
        g_fail_at_fsm = 0;
        cESYS_FSM_Hooks fsm;
        // The hooks capture nothing, which is why what they record lives in namespace variables.
        // Creating hands out the same fake pointer each time.
        fsm.Create = [](cID) { g_calls.push_back("fsm create"); return FAKE_FSM; };
        fsm.Delete = [](cESYS_FSM_Sys*) { g_calls.push_back("fsm delete"); };
        // Without a forced failure it answers the current error code, so a warning or error set
        // earlier passes through unchanged.
        fsm.Process = [](cESYS_FSM_Sys*) {
            g_calls.push_back("fsm");
            return g_fail_at_fsm ? BPC_SETERROR(BPC_ERR_GENERIC) : BPC_Error().GetCurrent();
        };
        fsm.PopState = [](cESYS_Base*) { g_calls.push_back("pop"); };
        ESYS_SetFSMHooks(fsm);
        cESYS_ProcessHooks processes;
        processes.Process = [](cESYS_ProcessList*) { g_calls.push_back("processes"); return BPC_Error().GetCurrent(); };
        // The hook must empty the list itself: the tests put null entries in it, and it stands in
        // for the code that would release them.
        processes.ReleaseList = [](cESYS_ProcessList* list) {
            g_calls.push_back("release processes");
            list->clear();
        };
        ESYS_SetProcessHooks(processes);
    }
    // Hooks are global, so they are cleared here or later tests would receive the fake machine.
    // The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        ESYS_SetFSMHooks({});
        ESYS_SetProcessHooks({});
        EntityTest::TearDown();
    }
};

// The step goes morale, processes, machine, then memory expiry, and a fatal error ends it where it
// happens.
TEST_F(StepTest, StepRunsServicesInOrderAndStopsAtFatal) {
    const cID type = RegisterType("one day", ESYS_MEMVALUE_FLOAT, 1);
    cTestEntity entity(1);
    entity.Memory_AddFloat(type, 0.0f, -30.0f);
    EXPECT_EQ(entity.FSM_Get(), FAKE_FSM);
    // The entry may be null because the process hook does not look at it; the list only has to be
    // non-empty for the hook to be called.
    entity.processes.push_back(nullptr);
    entity.Event_Add("E", 1, "", 0);
    // Forgets the creation that FSM_Get recorded, so that only the step's own calls are compared.
    g_calls.clear();

    Now() = 1440;
    EXPECT_EQ(entity.ESYS_Process(), BPC_ERR_OK);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"processes", "fsm"}));
    EXPECT_FLOAT_EQ(entity.GetMorale(), 70.0f);  // morale came before the expiry
    EXPECT_TRUE(entity.memory_system->memories.empty());

    // Stamped at 1440, this memory is 2880 minutes old when the clock reads 4320, well past its
    // day. It survives only because the failing machine ends the step before expiry.
    entity.Memory_AddFloat(type, 0.0f, -30.0f);
    g_calls.clear();
    g_fail_at_fsm = 1;
    Now() = 3 * 1440;
    EXPECT_EQ(entity.ESYS_Process(), BPC_ERR_GENERIC);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"processes", "fsm"}));
    EXPECT_EQ(entity.memory_system->memories.size(), 1u);  // expiry not reached
}

// An entity with no service (the many players and clubs without one) takes the same step as the full one: its
// morale put back to 100, the current code answered, fatal or not.
TEST_F(StepTest, EntityWithoutServicesStepsLikeTheFullStep) {
    const cID type = RegisterType("m", ESYS_MEMVALUE_FLOAT, 10);
    struct Case {
        const char* name;
        // A plain function pointer cannot capture the memory type, so the type is passed as an
        // argument.
        void (*give)(cESYS_Base&, cID);
        // Set before the step and expected back from it unchanged.
        int32_t error;
        std::vector<std::string> calls;
        float morale;
    };
    const Case cases[] = {
        {"none", [](cESYS_Base&, cID) {}, BPC_ERR_OK, {}, 100.0f},
        {"none, a warning set", [](cESYS_Base&, cID) {}, BPC_ERR_SS_NO_DATA, {}, 100.0f},
        {"none, a fatal error set", [](cESYS_Base&, cID) {}, BPC_ERR_GENERIC, {}, 100.0f},
        {"memories", [](cESYS_Base& e, cID t) { e.Memory_AddFloat(t, 0.0f, -30.0f); }, BPC_ERR_OK, {}, 70.0f},
        {"machine", [](cESYS_Base& e, cID) { e.FSM_Get(); }, BPC_ERR_OK, {"fsm"}, 100.0f},
        {"processes", [](cESYS_Base& e, cID) { e.processes.push_back(nullptr); }, BPC_ERR_OK, {"processes"}, 100.0f},
        {"events", [](cESYS_Base& e, cID) { e.Event_Add("E", 1, "", 0); }, BPC_ERR_OK, {}, 100.0f},
        {"pending clear", [](cESYS_Base& e, cID) { e.clear_request = 1; }, BPC_ERR_OK, {}, 100.0f},
        {"machine, a fatal error set", [](cESYS_Base& e, cID) { e.FSM_Get(); }, BPC_ERR_GENERIC, {}, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().Recover();
        {
            cTestEntity entity(1);
            c.give(entity, type);
            // Giving a machine records its creation, which is not part of the step.
            g_calls.clear();
            // A value that no row expects, so a step that left morale alone would show up. The
            // memory row has to arrive at 100 - 30 = 70 and the others at 100, even with a fatal
            // error already set.
            entity.SetMorale(42.0f);
            BPC_Error().SetError(c.error, "t.cpp", 1);
            EXPECT_EQ(entity.ESYS_Process(), c.error);
            EXPECT_FLOAT_EQ(entity.GetMorale(), c.morale);
            EXPECT_EQ(entity.clear_request, 0);
            // A fatal error set beforehand keeps the machine from being called, and a pending
            // clear with nothing to drop calls no hook but still takes back its request.
            EXPECT_EQ(g_calls, c.calls);
            // Recovers while the entity is still alive, so that its destructor resets it without
            // the row's error set.
            BPC_Error().Recover();
        }
    }
}

// A pending clear is carried out in the step itself, and the dropped machine and processes are not
// run first: the calls are only the two releases. Morale returns to 100 because the -30 memory has
// gone by then, while the queued event stays.
TEST_F(StepTest, PendingClearDropsMachineProcessesAndMemoriesButKeepsEvents) {
    const cID type = RegisterType("m", ESYS_MEMVALUE_FLOAT, 10);
    cTestEntity entity(1);
    entity.Memory_AddFloat(type, 0.0f, -30.0f);
    entity.FSM_Get();
    entity.processes.push_back(nullptr);
    entity.Event_Add("E", 1, "", 0);
    entity.clear_request = 1;
    g_calls.clear();

    entity.ESYS_Process();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"fsm delete", "release processes"}));
    EXPECT_EQ(entity.clear_request, 0);
    EXPECT_EQ(entity.fsm, nullptr);
    EXPECT_EQ(entity.memory_system, nullptr);
    EXPECT_EQ(ESYS_MemoryFactory().GetCount(), 0);
    EXPECT_FLOAT_EQ(entity.GetMorale(), 100.0f);
    ASSERT_NE(entity.Event_PeekSystem(), nullptr);
    EXPECT_EQ(entity.Event_PeekSystem()->events.size(), 1u);
}

// Counts in the shared registries show that a reset gives the objects back rather than just
// clearing the entity's pointers.
TEST_F(StepTest, ResetReleasesEveryServiceThroughItsRegistry) {
    const cID type = RegisterType("m", ESYS_MEMVALUE_FLOAT, 10);
    {
        cTestEntity entity(1);
        entity.Memory_AddFloat(type, 0.0f, -30.0f);
        entity.Event_GetSystem();
        entity.FSM_Get();
        EXPECT_EQ(ESYS_MemoryFactory().GetCount(), 1);
        EXPECT_EQ(ESYS_Master().GetCount(), 1);
        entity.ESYS_Reset();
        EXPECT_EQ(ESYS_MemoryFactory().GetCount(), 0);
        EXPECT_EQ(ESYS_Master().GetCount(), 0);
        EXPECT_EQ(entity.fsm, nullptr);
        EXPECT_FLOAT_EQ(entity.GetMorale(), 100.0f);
        // Fills the entity again after the reset, so the destructor at the end of the block has
        // something to release.
        entity.Event_GetSystem();
        entity.Memory_AddFloat(type, 0.0f, -30.0f);
    }
    // The destructor resets too.
    EXPECT_EQ(ESYS_MemoryFactory().GetCount(), 0);
    EXPECT_EQ(ESYS_Master().GetCount(), 0);
}

TEST_F(StepTest, FsmOperationsGoThroughTheHooks) {
    cTestEntity entity(1);
    // Installs the fake machine first, so that the second call really hands back the current one.
    // Deleting it there would leave the entity pointing at a released machine.
    entity.FSM_Set(FAKE_FSM);
    g_calls.clear();
    entity.FSM_Set(FAKE_FSM);  // handing back the current machine keeps it
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(entity.fsm, FAKE_FSM);
    entity.FSM_PopState();
    // Clearing deletes the machine through the hook and also nulls the entity's pointer.
    entity.FSM_ClearState();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pop", "fsm delete"}));
    EXPECT_EQ(entity.fsm, nullptr);
    EXPECT_EQ(entity.Process_GetList(), &entity.processes);
}

}  // namespace

namespace {

// Supplies the Lua tables from which Memory_AddHelper reads a memory type, a modifier and a
// tolerance by dotted name.
class AddHelperTest : public LuaEntityTest {
protected:
    void SetUp() override {
        LuaEntityTest::SetUp();
        type = RegisterType("unity_positional", ESYS_MEMVALUE_FLOAT, 30);
        // The type's full ID goes into the script as a number, so it has to be registered first.
        // The entry "bad" is a number too, but holds no type half.
        Run("gMemoryTable = { coach = { OP_unity_positional = " + std::to_string(type.GetValue()) +
            ", bad = 5 } }\n"
            "gAdjusters = { morale = { coach = { unity_positional = -5 } },"
            " tolerance = { coach = { unity_positional = 10, zero = 0 } } }");
    }
    cID type;
};

constexpr const char* ID_NAME = "gMemoryTable.coach.OP_unity_positional";
constexpr const char* MODIFIER = "gAdjusters.morale.coach.unity_positional";
constexpr const char* TOLERANCE = "gAdjusters.tolerance.coach.unity_positional";

// Below the tolerance the modifier shrinks by value / tolerance: 4 of 10 leaves -5 * 0.6 = -3, or
// 1.0 * 0.6 = 0.6 without a modifier name. A tolerance of zero leaves the modifier unscaled at -5.
TEST_F(AddHelperTest, ToleranceScalesOrRemoves) {
    struct Case {
        const char* id_name;
        const char* modifier_name;
        const char* tolerance_name;
        float value;
        // Matters only once the value reaches the tolerance: 0 leaves the memories alone, 1
        // removes those of the type.
        int32_t remove;
        int32_t result;
        int32_t memories;  // of the type, after one existing memory was added
        float last_value;
        float last_modifier;
    };
    const Case cases[] = {
        {ID_NAME, MODIFIER, TOLERANCE, 4.0f, 0, 1, 2, 4.0f, -3.0f},
        {ID_NAME, MODIFIER, TOLERANCE, 10.0f, 0, 1, 1, 99.0f, -1.0f},  // at the tolerance: nothing
        {ID_NAME, MODIFIER, TOLERANCE, 10.0f, 1, 1, 0, 0.0f, 0.0f},    // ... and with remove, all gone
        {ID_NAME, MODIFIER, TOLERANCE, 31268.0f, 0, 1, 2, 0.0f, -5.0f},  // "none"
        {ID_NAME, "", TOLERANCE, 4.0f, 0, 1, 2, 4.0f, 0.6f},             // no modifier name: 1.0
        {ID_NAME, MODIFIER, "gAdjusters.tolerance.coach.zero", -2.0f, 0, 1, 2, -2.0f, -5.0f},
        {"gMemoryTable.coach.missing", MODIFIER, TOLERANCE, 4.0f, 0, 0, 1, 99.0f, -1.0f},
        {"gMemoryTable.coach.bad", MODIFIER, TOLERANCE, 4.0f, 0, 0, 1, 99.0f, -1.0f},  // no type half
        {ID_NAME, "gAdjusters.none", TOLERANCE, 4.0f, 0, 0, 1, 99.0f, -1.0f},
        {ID_NAME, MODIFIER, "gAdjusters.none", 4.0f, 0, 0, 1, 99.0f, -1.0f},
    };
    uint16_t index = 1;
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        // A new entity with its own index per row, since each row counts its memories from one
        // existing memory.
        cTestEntity entity(index++);
        entity.Memory_AddFloat(type, 99.0f, -1.0f);
        EXPECT_EQ(Memory_AddHelper(c.id_name, &entity, c.modifier_name, c.tolerance_name, c.value, c.remove), c.result)
            << c.id_name << " " << c.value;
        // Names that do not lead to a usable entry make the helper return 0 but set no error,
        // unlike the missing arguments in the next test.
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
        const std::vector<cESYS_MemoryBase*>& memories = entity.memory_system->memories;
        ASSERT_EQ(static_cast<int32_t>(memories.size()), c.memories) << c.id_name << " " << c.value;
        // The removal row leaves no memories, so its last two columns are not compared.
        if (!memories.empty()) {
            EXPECT_FLOAT_EQ(memories.back()->GetValue_Float(), c.last_value);
            EXPECT_FLOAT_EQ(memories.back()->modifier, c.last_modifier);
        }
    }
}

// A null entity, an empty memory name and a null tolerance name are caller errors and set
// BPC_ERR_BAD_PARAMS. They are caught before the entity gets a memory system.
TEST_F(AddHelperTest, MissingEntityOrNamesAreReported) {
    EXPECT_EQ(Memory_AddHelper(ID_NAME, nullptr, MODIFIER, TOLERANCE, 4.0f, 0), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);

    BPC_Error().ResetForTests();
    cTestEntity entity(1);
    EXPECT_EQ(Memory_AddHelper("", &entity, MODIFIER, TOLERANCE, 4.0f, 0), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(entity.memory_system, nullptr);

    BPC_Error().ResetForTests();
    EXPECT_EQ(Memory_AddHelper(ID_NAME, &entity, MODIFIER, nullptr, 4.0f, 0), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(entity.memory_system, nullptr);
}

// A resolver may hand back the address of an entity that is gone. Thousands of entities grow the live set
// through several sizes, a seeded half of them go in mixed order (removals inside probe runs), and then
// every live one resolves and no freed address does.
TEST_F(BaseTest, OnlyLiveEntitiesResolveAfterGrowthAndRemovals) {
    // Has to stay below 65535, because the loops count with a uint16_t up to and including it and
    // would otherwise wrap round and not end.
    constexpr uint16_t COUNT = 5000;
    std::vector<std::unique_ptr<cTestEntity>> entities;
    // Keeps the addresses after their entities are destroyed. They serve only as values to look up
    // and are not read through here.
    std::vector<void*> addresses;
    for (uint16_t i = 1; i <= COUNT; ++i) {
        entities.push_back(std::make_unique<cTestEntity>(i));
        addresses.push_back(entities.back().get());
    }
    // The resolver lambda captures nothing, so it reaches the local vector through a static
    // pointer. That is set in a separate statement because a static's initialiser runs only once.
    static std::vector<void*>* table = nullptr;
    table = &addresses;
    TypeSystem().SetResolver(ENTITY_TYPE, [](const cID* id) -> void* {
        const size_t index = id->GetItemIndex();
        // Answers the recorded address whether or not the entity still exists, so
        // ESYS_ResolveEntity has to reject the stale ones itself.
        return index >= 1 && index <= table->size() ? (*table)[index - 1] : nullptr;
    });
    // A constant seed repeats the same removal order from run to run, so a failure can be
    // reproduced.
    std::mt19937 draw(20261214);
    std::vector<size_t> order(COUNT);
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), draw);
    // Destroys the entities at the first 2500 shuffled positions; their slots stay in the vector
    // as null, so index i still belongs to slot i - 1.
    for (size_t k = 0; k < order.size() / 2; ++k) entities[order[k]].reset();
    for (uint16_t i = 1; i <= COUNT; ++i) {
        const bool live = entities[i - 1U] != nullptr;
        EXPECT_EQ(ESYS_ResolveEntity(cID(ENTITY_TYPE, i)), live ? entities[i - 1U].get() : nullptr) << i;
    }
    entities.clear();
    for (uint16_t i = 1; i <= COUNT; ++i) EXPECT_EQ(ESYS_ResolveEntity(cID(ENTITY_TYPE, i)), nullptr) << i;
    // Puts the usual resolver back before the address vector goes out of scope, as the static
    // pointer would then dangle.
    TypeSystem().SetResolver(ENTITY_TYPE, ResolveEntity);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
