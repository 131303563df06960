/** @file cESYS_FSM_Factory.cpp Every entity's state machine, the entity operations on machines and section "FSMSYS". */
#include "cESYS_FSM_Factory.h"

#include <unordered_set>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cBPC_Writer.h"
#include "cESYS_Base.h"
#include "cESYS_FSM_Registry.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"
#include "cSS_System.h"

namespace {

// Holds the machines that belong to entities, gives the entity base its operations on them, and
// writes and reads them as a save section. Entity calls arrive through hooks that create a
// machine, step it, replace its stack or pop it. Removal goes through the factory, which lets a
// machine in the middle of a step live on until that step ends. A load empties the factory, then
// rebuilds each machine and hands it to its entity. The Lua processes and the states with their
// opinions must exist by then, because saved instances refer to them by ID.
constexpr const char* FSMSYS_TAG = "FSMSYS";

cESYS_FSM_Sys* CreateForEntity(cID owner) {
    return ESYS_FSM_Factory().Create(owner, cID());
}

void DeleteForEntity(cESYS_FSM_Sys* machine) {
    ESYS_FSM_Factory().DeleteMachine(machine);
}

int32_t ProcessMachine(cESYS_FSM_Sys* machine) {
    return machine != nullptr ? machine->Process() : BPC_Error().GetCurrent();
}

// Setting and pushing both leave the named state as the only instance.
void SetEntityState(cESYS_Base* entity, cID state) {
    if (entity == nullptr) return;
    cESYS_FSM_Sys* machine = entity->fsm;
    if (machine != nullptr) {
        // The machine itself is kept, so opinions still blocked stay blocked under the new state.
        // When a script calls this in the middle of a step, the old instances only leave the stack
        // here and are deleted once the step ends.
        machine->ClearStack();
    } else {
        machine = entity->FSM_Get();
    }
    if (machine == nullptr) return;
    // The old stack is gone by now: if the state is not registered, nothing is pushed and the
    // machine stays empty, so its steps do nothing until a state is set.
    cESYS_FSM_StateInstance* instance = machine->PushState(state, nullptr);
    // PushState filled in the machine's owner; the entity's own ID replaces it and is what the
    // state's scripts receive.
    if (instance != nullptr) entity->Get_ID(&instance->owner);
}

void PopEntityState(cESYS_Base* entity) {
    if (entity != nullptr && entity->fsm != nullptr) entity->fsm->PopState();
}

// The constant exists only for its initialiser, which installs the hooks during static
// initialisation; the comma expression supplies the value true.
[[maybe_unused]] const bool g_hooks_installed = (ESYS_FSM_InstallHooks(), true);

// The process a saved instance names, when it is a free process of that state: a damaged save must not hand
// one process to two owners.
cLuaProcess* FindStateProcess(cID process_id, cID state, std::unordered_set<const cLuaProcess*>& claimed) {
    // An instance without a process is saved with process ID 0. While LUA_TYPEID_Process is itself
    // 0, that ID would pass the type comparison, hence the separate test.
    if (LUA_TYPEID_Process == 0 || process_id.GetTypeIndex() != LUA_TYPEID_Process) return nullptr;
    cLuaProcess* process = LUA_ProcessFactory().GetByID(process_id.GetItemIndex());
    if (process == nullptr || process->GetExtraID() != state || claimed.count(process) != 0) return nullptr;
    // The set lives for the whole load, across machines: of two instances naming one process, the
    // first one read gets it and the other gets null.
    claimed.insert(process);
    return process;
}

int32_t CorruptSection(const char* what, int32_t value) {
    BPC_ErrorPrintf("Save block %s: bad %s (%d)\n", FSMSYS_TAG, what, value);
    return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
}

}  // namespace

void ESYS_FSM_InstallHooks() {
    cESYS_FSM_Hooks hooks;
    hooks.Create = CreateForEntity;
    hooks.Delete = DeleteForEntity;
    hooks.Process = ProcessMachine;
    hooks.SetState = SetEntityState;
    hooks.PushState = SetEntityState;
    hooks.PopState = PopEntityState;
    ESYS_SetFSMHooks(hooks);
}

cESYS_FSM_Factory::~cESYS_FSM_Factory() {
    // At exit the process factory and the entities may be gone already: only the machines are deleted.
    for (int32_t index = 1; index < CAPACITY; ++index) {
        cESYS_FSM_Sys* machine = GetAt(index);
        // With its process pointers cleared, a machine deleted below finds nothing to release and
        // leaves the process factory alone.
        if (machine != nullptr) machine->AbandonProcesses();
    }
    // The base version is named because this class's own Clear would look up the entities.
    cBPC_Registry<cESYS_FSM_Sys>::Clear();
}

uint16_t cESYS_FSM_Factory::GetTypeID() const {
    return FSM_TYPEID_System;
}

void cESYS_FSM_Factory::Delete(cID id) {
    if (!IsValidID(id)) return;
    cESYS_FSM_Sys* machine = GetAt(id.GetItemIndex());
    // Remove has to come before Destroy: Destroy only marks a busy machine, which deletes itself
    // when its step ends, and the factory must not hold the pointer by then.
    if (machine != nullptr && machine->IsBusy()) {
        Remove(id);
        cESYS_FSM_Sys::Destroy(machine);
        return;
    }
    cBPC_Registry<cESYS_FSM_Sys>::Delete(id);
}

void cESYS_FSM_Factory::Clear() {
    // A load clears the factory; an entity that was not reset first must not keep a dangling pointer.
    for (int32_t index = 1; index < CAPACITY; ++index) {
        cESYS_FSM_Sys* machine = GetAt(index);
        if (machine == nullptr) continue;
        cESYS_Base* entity = ESYS_ResolveEntity(machine->owner);
        if (entity != nullptr && entity->fsm == machine) entity->fsm = nullptr;
        // Busy machines leave the registry here; the base Clear below would otherwise delete them
        // under their running step.
        if (machine->IsBusy()) {
            Remove(machine->id);
            cESYS_FSM_Sys::Destroy(machine);
        }
    }
    cBPC_Registry<cESYS_FSM_Sys>::Clear();
}

cESYS_FSM_Sys* cESYS_FSM_Factory::Create(cID owner, cID wanted) {
    if (owner.GetTypeIndex() == 0 || owner.GetItemIndex() == 0) {
        BPC_WarningPrintf("cESYS_FSM_Factory::Create --> Adding FSM_System without a OwnerID!");
    }
    cESYS_FSM_Sys* machine = cBPC_Registry<cESYS_FSM_Sys>::Create(wanted);
    if (machine != nullptr) machine->owner = owner;
    return machine;
}

void cESYS_FSM_Factory::DeleteMachine(cESYS_FSM_Sys* machine) {
    if (machine == nullptr) return;
    if (GetAt(machine->id.GetItemIndex()) == machine) Delete(machine->id);
}

int32_t cESYS_FSM_Factory::Serialise_Out() {
    cESYS_FSM_Factory& factory = ESYS_FSM_Factory();
    cSS_System& ss = SS_System();
    int32_t count = 0;
    // The block header carries the number of machines, so they are counted with the same test that
    // the writing loop uses.
    for (int32_t index = 1; index < CAPACITY; ++index) count += factory.GetByID(index) != nullptr ? 1 : 0;
    ss.WriteBlockHeader(HEADER_SIZE, FSMSYS_TAG, count);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

    for (int32_t index = 1; index < CAPACITY; ++index) {
        const cESYS_FSM_Sys* machine = factory.GetByID(index);
        if (machine == nullptr) continue;
        // The writing loop skips null entries, so they are left out of the count; the reader takes
        // exactly this many records.
        int32_t instances = 0;
        for (const cESYS_FSM_StateInstance* instance : machine->stack) instances += instance != nullptr ? 1 : 0;

        // Four fields of 4 bytes fill the 16-byte header. A machine with one blocked opinion and
        // two instances thus takes 16 + 8 + 2 * 24 = 72 bytes.
        uint8_t header[HEADER_SIZE] = {};
        cBPC_Writer header_out(header, HEADER_SIZE);
        header_out.PutU32("machine ID", machine->id.GetValue());
        header_out.PutU32("owner", machine->owner.GetValue());
        header_out.PutI32("stack count", instances);
        header_out.PutI32("blocked count", static_cast<int32_t>(machine->blocked.size()));
        ss.WriteBytes(header, HEADER_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

        for (const cESYS_FSM_Blocked& entry : machine->blocked) {
            uint8_t pair[BLOCKED_SIZE] = {};
            cBPC_Writer pair_out(pair, BLOCKED_SIZE);
            pair_out.PutU32("opinion", entry.opinion.GetValue());
            pair_out.PutI32("steps", entry.steps);
            ss.WriteBytes(pair, BLOCKED_SIZE);
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        }
        for (const cESYS_FSM_StateInstance* instance : machine->stack) {
            if (instance == nullptr) continue;
            uint8_t record[INSTANCE_SIZE] = {};
            cBPC_Writer out(record, INSTANCE_SIZE);
            out.PutU32("owner", instance->owner.GetValue());
            out.PutU32("state", instance->state.GetValue());
            out.PutU32("opinion", instance->opinion.GetValue());
            out.PutU32("opinion source", instance->opinion_source.GetValue());
            out.PutU32("process", instance->process != nullptr ? instance->process->Get_ID().GetValue() : 0u);
            out.PutI32("finished", instance->finished);
            ss.WriteBytes(record, INSTANCE_SIZE);
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        }
    }
    return BPC_Error().GetCurrent();
}

int32_t cESYS_FSM_Factory::Serialise_In() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(FSMSYS_TAG, HEADER_SIZE, CAPACITY - 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // Returns before Clear, so an empty section leaves the present machines as they are.
    if (ss.GetCount() == 0) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);

    cESYS_FSM_Factory& factory = ESYS_FSM_Factory();
    // Comes before the first Create, so that the saved IDs are free to be taken again.
    factory.Clear();
    std::unordered_set<const cLuaProcess*> claimed;
    const int32_t count = ss.GetCount();
    for (int32_t m = 0; m < count; ++m) {
        uint8_t header[HEADER_SIZE] = {};
        ss.ReadBytes(header, HEADER_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        cBPC_Reader header_in(header, HEADER_SIZE);
        const cID id = cID::FromValue(header_in.U32("machine ID"));
        const cID owner = cID::FromValue(header_in.U32("owner"));
        const int32_t instances = header_in.I32("stack count");
        const int32_t blocked = header_in.I32("blocked count");
        // Counts are not checked against a limit: every entry is read from the block, so the data bounds them.
        if (id.GetTypeIndex() != FSM_TYPEID_System || id.GetItemIndex() == 0 || id.GetItemIndex() >= CAPACITY) {
            return CorruptSection("machine ID", static_cast<int32_t>(id.GetValue()));
        }
        // A negative count would run the loops below zero times and pass for an empty list, so it
        // is refused.
        if (instances < 0) return CorruptSection("stack count", instances);
        if (blocked < 0) return CorruptSection("blocked count", blocked);

        cESYS_FSM_Sys* machine = factory.Create(owner, id);
        if (machine == nullptr) return BPC_ISFATAL() ? BPC_Error().GetCurrent() : CorruptSection("machine ID", 0);
        machine->id = id;
        machine->owner = owner;

        for (int32_t i = 0; i < blocked; ++i) {
            uint8_t pair[BLOCKED_SIZE] = {};
            ss.ReadBytes(pair, BLOCKED_SIZE);
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
            cBPC_Reader pair_in(pair, BLOCKED_SIZE);
            const cID opinion = cID::FromValue(pair_in.U32("opinion"));
            machine->blocked.push_back({opinion, pair_in.I32("steps")});
        }
        for (int32_t i = 0; i < instances; ++i) {
            uint8_t record[INSTANCE_SIZE] = {};
            ss.ReadBytes(record, INSTANCE_SIZE);
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
            cBPC_Reader in(record, INSTANCE_SIZE);
            auto* instance = new cESYS_FSM_StateInstance();
            instance->owner = cID::FromValue(in.U32("owner"));
            instance->state = cID::FromValue(in.U32("state"));
            const cID opinion = cID::FromValue(in.U32("opinion"));
            const cID source = cID::FromValue(in.U32("opinion source"));
            const cID process = cID::FromValue(in.U32("process"));
            instance->finished = in.I32("finished");
            // The link is restored only if that state still has the opinion. Otherwise both IDs
            // stay empty and the instance's coroutine receives 0, as if no opinion had pushed it.
            const cESYS_FSM_StateReg* source_state = ESYS_FSM_Registry().Find(source);
            if (opinion != cID() && source_state != nullptr && source_state->FindOpinion(opinion) != nullptr) {
                instance->opinion = opinion;
                instance->opinion_source = source;
            }
            // With null here and finished at 0, the next step that reaches the instance starts its
            // state's coroutine from the beginning.
            instance->process = FindStateProcess(process, instance->state, claimed);
            // Records come bottom first, so appending them rebuilds the stack in its saved order.
            machine->AdoptInstance(instance);
        }

        cESYS_Base* entity = ESYS_ResolveEntity(machine->owner);
        if (entity != nullptr) {
            entity->FSM_Set(machine);
        } else {
            // Its owner is gone: nothing would ever step or free this machine.
            factory.Delete(machine->id);
        }
    }
    return BPC_Error().GetCurrent();
}

cESYS_FSM_Factory& ESYS_FSM_Factory() {
    static cESYS_FSM_Factory factory;
    return factory;
}
