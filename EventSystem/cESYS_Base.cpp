/** @file cESYS_Base.cpp Base of every game entity: its services, its step and its memories and morale. */
#include "cESYS_Base.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_EventRecord.h"
#include "cESYS_Master.h"
#include "cESYS_MemoryFactory.h"
#include "cESYS_MemoryRegistry.h"
#include "cLuaVM.h"

namespace {

// A set of addresses with open addressing over a power-of-two table: a lookup reads one short run of
// neighbouring slots, where a node-based set chases a pointer per entry. Linear probing with backward-shift
// removal keeps runs short without tombstones.
class cLive_Set {
public:
    // The loop ends because Insert keeps at least half of the slots empty. p must not be null, as
    // an empty slot would compare equal to it.
    bool Contains(const void* p) const {
        if (slots.empty()) return false;
        for (size_t i = Home(p);; i = (i + 1) & Mask()) {
            if (slots[i] == p) return true;
            if (slots[i] == nullptr) return false;
        }
    }
    void Insert(const void* p) {
        if (p == nullptr || Contains(p)) return;
        // Keeps the table at most half full. With 1024 slots the 512th entry still fits and the
        // 513th doubles the table first; an empty set gets its first table here too.
        if ((count + 1) * 2 > slots.size()) Grow();
        Place(p);
        ++count;
    }
    void Erase(const void* p) {
        if (slots.empty() || p == nullptr) return;
        size_t i = Home(p);
        while (slots[i] != p) {
            if (slots[i] == nullptr) return;
            i = (i + 1) & Mask();
        }
        // Pull later members of the run back into the hole unless their home lies after it.
        for (size_t j = (i + 1) & Mask(); slots[j] != nullptr; j = (j + 1) & Mask()) {
            const size_t home = Home(slots[j]);
            // An entry stays only when its home lies cyclically after the hole i and no later than
            // its slot j; otherwise a lookup from its home would stop at the hole. With entries in
            // slots 5, 6, 7 of homes 5, 5, 7, erasing slot 5 moves the second entry to 5, leaves
            // the third at 7 and empties slot 6. The second form covers a run that wraps past the
            // end of the table.
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            slots[i] = slots[j];
            i = j;
        }
        slots[i] = nullptr;
        --count;
    }

private:
    size_t Mask() const { return slots.size() - 1; }
    // Multiplies the address and keeps the top bits as the slot number. Needs a table: with the
    // initial shift of 64 the shift would be undefined, so callers test for empty slots or grow
    // first.
    size_t Home(const void* p) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> shift);
    }
    // Expects p to be absent and a free slot to exist; count is left to the caller, so Grow can
    // use it to move entries.
    void Place(const void* p) {
        size_t i = Home(p);
        while (slots[i] != nullptr) i = (i + 1) & Mask();
        slots[i] = p;
    }
    void Grow() {
        std::vector<const void*> old = std::move(slots);
        const size_t size = old.empty() ? 1024 : old.size() * 2;
        slots.assign(size, nullptr);
        // For 1024 slots the shift is 64 - 10 = 54, leaving ten bits, 0 to 1023. It must be set
        // before the entries are placed again, since their homes depend on the table size.
        shift = 64 - std::countr_zero(size);
        for (const void* p : old)
            if (p != nullptr) Place(p);
    }

    std::vector<const void*> slots;
    size_t count = 0;
    int shift = 64;
};

// Every constructed entity, so that a pointer handed back by a type's resolver is used as an entity
// only when it is one. Never destroyed: entities may outlive static destruction order.
cLive_Set& LiveEntities() {
    static auto* live = new cLive_Set();
    return *live;
}

}  // namespace

// Type index 0 names nothing. The cast from void* holds because the set stores the address of the
// cESYS_Base part, as the constructor sees it; a resolver result with another address gives null.
cESYS_Base* ESYS_ResolveEntity(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || id.GetTypeIndex() == 0) return nullptr;
    void* object = types->GetObject(0, &id);
    if (object == nullptr || !LiveEntities().Contains(object)) return nullptr;
    return static_cast<cESYS_Base*>(object);
}

// The member initialisers have already made the service pointers null, so the reset deletes
// nothing here.
cESYS_Base::cESYS_Base() {
    LiveEntities().Insert(static_cast<const void*>(this));
    ESYS_Reset();
}

cESYS_Base::~cESYS_Base() {
    ESYS_Reset();
    ReleaseProcesses();
    processes.shrink_to_fit();
    LiveEntities().Erase(static_cast<const void*>(this));
}

void cESYS_Base::ReleaseProcesses() {
    if (processes.empty()) return;
    // The hook is given the list itself and empties it. Without a hook the pointers are just
    // dropped by the clear below.
    if (ESYS_ProcessHooks().ReleaseList != nullptr) ESYS_ProcessHooks().ReleaseList(&processes);
    processes.clear();
}

// Each service is deleted by way of its registry and its pointer cleared at once, so a second call
// finds nothing to delete. It makes no virtual call on the entity, which lets the constructor and
// destructor use it.
void cESYS_Base::ESYS_Reset() {
    if (event_system != nullptr) ESYS_Master().Delete(event_system->id);
    event_system = nullptr;
    if (fsm != nullptr && ESYS_FSMHooks().Delete != nullptr) ESYS_FSMHooks().Delete(fsm);
    fsm = nullptr;
    if (memory_system != nullptr) ESYS_MemoryFactory().Delete(memory_system->id);
    memory_system = nullptr;
    ReleaseProcesses();
    clear_request = 0;
    morale = 100.0f;
}

// Runs the stages in a fixed order and stops after the first one that leaves a fatal error. Each
// service pointer is tested only when its turn comes, so a service made or dropped by an earlier
// stage is taken into account.
int32_t cESYS_Base::ESYS_Process_Services() {
    // A requested clear is done here, before any service runs, so the old machine, processes and
    // memories take no part in this step. The request is taken back even when the clear ends in a
    // fatal error.
    if (clear_request != 0) {
        ESYS_Clear();
        clear_request = 0;
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    // Comes before the scripts, the machine and the expiry, so what those change in the memories
    // reaches morale only at a later update.
    Memory_UpdateMorale();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The entity's own Lua processes.
    if (!processes.empty() && ESYS_ProcessHooks().Process != nullptr) {
        ESYS_ProcessHooks().Process(&processes);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    if (fsm != nullptr && ESYS_FSMHooks().Process != nullptr) {
        ESYS_FSMHooks().Process(fsm);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    if (memory_system != nullptr) {
        memory_system->ExpireOld();
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    if (event_system != nullptr) event_system->Process();
    return BPC_Error().GetCurrent();
}

// Makes the system on first use, with a default ID where Event_Serialise_In passes the saved one.
// The result can be null when the master makes none.
cESYS_System* cESYS_Base::Event_GetSystem() {
    if (event_system == nullptr) {
        cID id;
        Get_ID(&id);
        event_system = ESYS_Master().Create(id, cID());
    }
    return event_system;
}

// Leaves morale alone; in the entity's step the update that follows puts it to 100, as no memories
// remain.
void cESYS_Base::ESYS_Clear() {
    FSM_Dump();
    ReleaseProcesses();
    if (memory_system != nullptr) ESYS_MemoryFactory().Delete(memory_system->id);
    memory_system = nullptr;
}

cESYS_System* cESYS_Base::Event_PeekSystem() {
    return event_system;
}

// Unlike the other calls by event name, this one makes the event system when there is none.
cESYS_Event* cESYS_Base::Event_Add(const char* name, int32_t period, const char* condition, int32_t locked) {
    cESYS_System* system = Event_GetSystem();
    if (system == nullptr) return nullptr;
    return system->AddEvent(name, period, condition, locked);
}

// Never creates a system or an event: without a system it returns 0, and an unknown name changes
// nothing and returns the current error code.
int32_t cESYS_Base::Event_Subscribe(const char* name, cID subscriber, const char* function) {
    if (event_system == nullptr) return 0;
    cESYS_Event* event = event_system->FindEvent(name);
    if (event != nullptr) event->Subscribe(function, subscriber);
    return BPC_Error().GetCurrent();
}

int32_t cESYS_Base::Event_Unsubscribe(const char* name, cID subscriber) {
    if (event_system == nullptr) return 0;
    cESYS_Event* event = event_system->FindEvent(name);
    if (event != nullptr) event->Unsubscribe(subscriber);
    return BPC_Error().GetCurrent();
}

int32_t cESYS_Base::Event_Force(const char* name, cID extra_id) {
    if (event_system == nullptr) return 0;
    cESYS_Event* event = event_system->FindEvent(name);
    if (event != nullptr) {
        // Set before Force, because both the condition and the subscribers are given this ID. It
        // stays on the event afterwards. The event is not touched after Force, which may have
        // deleted it.
        event->extra_id = extra_id;
        event->Force();
    }
    return BPC_Error().GetCurrent();
}

int32_t cESYS_Base::Event_Serialise_In(const cESYS_EventRecord& record) {
    if (event_system == nullptr) {
        cID id;
        Get_ID(&id);
        // The entity's first saved event brings the system back under its saved ID; later records
        // join that system without their own system_id being looked at.
        event_system = ESYS_Master().Create(id, record.system_id);
    }
    if (event_system == nullptr) {
        // No system could be made (its saved index is taken, or none is left): drop the event.
        return cESYS_Master::SkipSubscribers(record.subscriber_count);
    }
    return event_system->AddSavedEvent(record);
}

cESYS_FSM_Sys* cESYS_Base::FSM_Get() {
    if (fsm == nullptr && ESYS_FSMHooks().Create != nullptr) {
        cID id;
        Get_ID(&id);
        fsm = ESYS_FSMHooks().Create(id);
    }
    return fsm;
}

void cESYS_Base::FSM_Dump() {
    if (fsm != nullptr && ESYS_FSMHooks().Delete != nullptr) ESYS_FSMHooks().Delete(fsm);
    fsm = nullptr;
}

// The entity takes over the machine and deletes the one it had. Null just drops the current
// machine.
void cESYS_Base::FSM_Set(cESYS_FSM_Sys* machine) {
    // Handing back the current machine must not delete it.
    if (machine == fsm) return;
    if (fsm != nullptr && ESYS_FSMHooks().Delete != nullptr) ESYS_FSMHooks().Delete(fsm);
    fsm = machine;
}

void cESYS_Base::FSM_SetState(cID state) {
    if (ESYS_FSMHooks().SetState != nullptr) ESYS_FSMHooks().SetState(this, state);
}

void cESYS_Base::FSM_PushState(cID state) {
    if (ESYS_FSMHooks().PushState != nullptr) ESYS_FSMHooks().PushState(this, state);
}

void cESYS_Base::FSM_PopState() {
    if (ESYS_FSMHooks().PopState != nullptr) ESYS_FSMHooks().PopState(this);
}

// Drops the whole machine, not only its current state; a later FSM_Get asks the factory for a new
// one.
void cESYS_Base::FSM_ClearState() {
    FSM_Dump();
}

cESYS_ProcessList* cESYS_Base::Process_GetList() {
    return &processes;
}

bool cESYS_Base::EnsureMemorySystem() {
    if (memory_system == nullptr) {
        cID id;
        Get_ID(&id);
        memory_system = ESYS_MemoryFactory().Create(id);
    }
    return memory_system != nullptr;
}

// Stamps the memory with the current game time and brings morale up to date at once. If no memory
// system could be made and the error is not fatal, the value is dropped and morale becomes 100.
int32_t cESYS_Base::Memory_AddU32(cID type, uint32_t value, float modifier) {
    const bool ready = EnsureMemorySystem();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (ready) memory_system->AddU32(type, ESYS_Now(), value, modifier);
    Memory_UpdateMorale();
    return BPC_Error().GetCurrent();
}

int32_t cESYS_Base::Memory_AddZ32(cID type, int32_t value, float modifier) {
    const bool ready = EnsureMemorySystem();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (ready) memory_system->AddZ32(type, ESYS_Now(), value, modifier);
    Memory_UpdateMorale();
    return BPC_Error().GetCurrent();
}

int32_t cESYS_Base::Memory_AddFloat(cID type, float value, float modifier) {
    const bool ready = EnsureMemorySystem();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (ready) memory_system->AddFloat(type, ESYS_Now(), value, modifier);
    Memory_UpdateMorale();
    return BPC_Error().GetCurrent();
}

void cESYS_Base::Memory_RemoveAll(cID type) {
    if (memory_system == nullptr) return;
    memory_system->RemoveAll(type);
    Memory_UpdateMorale();
}

float cESYS_Base::GetMorale() const {
    return morale;
}

// Stored without clamping, and it lasts only until the next Memory_UpdateMorale, which works
// morale out anew.
void cESYS_Base::SetMorale(float value) {
    morale = value;
}

// Sums only the unconsidered memories, does not clamp and leaves the stored morale as it is: a sum
// of -130 gives -30 here.
float cESYS_Base::Memory_CalcMorale() const {
    if (memory_system == nullptr) return 100.0f;
    return 100.0f + memory_system->SumUnconsidered();
}

// Needs a memory system; Memory_UpdateMorale tests for one first. A sum of -30 gives 70, and a sum
// of 15 gives 100 rather than 115.
void cESYS_Base::Memory_UpdateMorale_From_Memories() {
    morale = std::clamp(100.0f + memory_system->SumAll(), 0.0f, 100.0f);
}

int32_t Memory_AddHelper(const char* memory_id_name, cESYS_Base* entity, const char* modifier_name,
                         const char* tolerance_name, float value, int32_t remove) {
    if (entity == nullptr) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return 0;
    }
    const bool has_id_name = memory_id_name != nullptr && memory_id_name[0] != '\0';
    if (!has_id_name) BPC_SETERROR(BPC_ERR_BAD_PARAMS);

    // Stays 0 when there is no name or the lookup stores nothing, and the index test below then
    // rejects it.
    uint32_t raw_type = 0;
    if (has_id_name) LUA_VM().GetData_Zu32(memory_id_name, raw_type);
    const cID type = cID::FromValue(raw_type);
    if (type.GetTypeIndex() == 0 || type.GetItemIndex() == 0) {
        BPC_WarningPrintf("Memory_AddHelper --> Cannot Find Memory ID from name [%s]",
                          memory_id_name != nullptr ? memory_id_name : "");
        return 0;
    }

    // The strength used when no modifier name is given; a name that is given but not found is a
    // failure.
    float modifier = 1.0f;
    if (modifier_name != nullptr && modifier_name[0] != '\0') {
        if (LUA_VM().GetData_Float(modifier_name, modifier) == 0) {
            BPC_WarningPrintf("Memory_AddHelper --> Cannot Find Memory DURATION from name [%s]", modifier_name);
            return 0;
        }
    }

    // The exact comparison works because 31268 has an exact float form. Such a memory gets value 0
    // and the full modifier, and no tolerance is needed.
    if (value == ESYS_MEMORY_VALUE_NONE) {
        entity->Memory_AddFloat(type, 0.0f, modifier);
    } else {
        const bool has_tolerance_name = tolerance_name != nullptr && tolerance_name[0] != '\0';
        if (!has_tolerance_name) BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        float tolerance = 0.0f;
        if (!has_tolerance_name || LUA_VM().GetData_Float(tolerance_name, tolerance) == 0) {
            BPC_WarningPrintf("Memory_AddHelper --> Cannot Find TOLERANCE from name [%s]",
                              tolerance_name != nullptr ? tolerance_name : "");
            return 0;
        }
        // The further the value lies below the tolerance, the stronger the memory: tolerance 50,
        // value 20 and modifier -10 give (1 - 0.4) * -10 = -6. A tolerance of 0 leaves the
        // modifier unscaled, which avoids dividing by zero. A value that reaches the tolerance
        // adds nothing and, if asked, removes the memories of this type.
        if (tolerance > value) {
            if (tolerance != 0.0f) modifier = (1.0f - value / tolerance) * modifier;
            entity->Memory_AddFloat(type, value, modifier);
        } else if (remove != 0) {
            entity->Memory_RemoveAll(type);
        }
    }

    // The results of the memory calls above are not read, so this test is what reports their fatal
    // errors.
    if (BPC_ISFATAL()) {
        BPC_WarningPrintf("Memory_AddHelper --> Problem Creating Memory --> Bad Status!!");
        return 0;
    }
    return 1;
}

// The list is emptied before any early return, so a count of 0 never leaves old entries in it.
int32_t Memory_QueryTotalOfType(std::vector<cESYS_MemoryBase*>* out, const cESYS_Base* entity, cID type) {
    if (out != nullptr) out->clear();
    if (entity == nullptr || entity->memory_system == nullptr) return 0;
    if (type.GetTypeIndex() == 0 || type.GetItemIndex() == 0) return 0;
    return cESYS_MemorySystem::QueryTotal(out, entity->memory_system, {type});
}

// An empty type list counts nothing; it does not stand for every type.
int32_t Memory_QueryTotal(std::vector<cESYS_MemoryBase*>* out, const cESYS_Base* entity,
                          const std::vector<cID>& types) {
    if (out != nullptr) out->clear();
    if (entity == nullptr || entity->memory_system == nullptr || types.empty()) return 0;
    return cESYS_MemorySystem::QueryTotal(out, entity->memory_system, types);
}

// Fades linearly with age, 1440 clock units counting as one unit of duration: modifier -10,
// duration 20 and age 14400 give -10 * (1 - 10 / 20) = -5. A memory of this very moment has its
// full modifier even if its type is not registered; an older one without a registered duration
// counts 0.
float Memory_CurrentModifier(const cESYS_MemoryBase* memory) {
    if (memory == nullptr || memory->modifier == 0.0f) return 0.0f;
    const float elapsed = static_cast<float>(ESYS_Now()) - static_cast<float>(memory->timestamp);
    if (elapsed == 0.0f) return memory->modifier;
    const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Find(memory->type);
    const float duration = reg != nullptr ? static_cast<float>(reg->duration) : 0.0f;
    if (duration == 0.0f) return 0.0f;
    return memory->modifier * (1.0f - (elapsed / 1440.0f) / duration);
}
