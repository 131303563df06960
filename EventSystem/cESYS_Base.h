/** @file cESYS_Base.h Base of every game entity: its events, state machine, Lua processes, memories and morale. */
#pragma once

#include <cstdint>
#include <vector>

#include "ESYS_Hooks.h"
#include "cBPC_Error.h"
#include "cFS_Searchable.h"
#include "cID.h"

class cESYS_System;
class cESYS_Event;
class cESYS_MemorySystem;
class cESYS_MemoryBase;
struct cESYS_EventRecord;

class cESYS_Base : public cFS_Searchable {
public:
    cESYS_Base();
    ~cESYS_Base() override;
    cESYS_Base(const cESYS_Base&) = delete;
    cESYS_Base& operator=(const cESYS_Base&) = delete;

    // Entity classes override only these four (and FS_Search).
    virtual void Get_ID(cID* out) const = 0;
    virtual void Set_ID(cID id) = 0;

    virtual cESYS_System* Event_GetSystem();
    // Drops the state machine, the Lua processes and the memories; the events stay.
    virtual void ESYS_Clear();
    virtual cESYS_System* Event_PeekSystem();
    virtual cESYS_Event* Event_Add(const char* name, int32_t period, const char* condition, int32_t locked);
    virtual int32_t Event_Subscribe(const char* name, cID subscriber, const char* function);
    virtual int32_t Event_Unsubscribe(const char* name, cID subscriber);
    virtual int32_t Event_Force(const char* name, cID extra_id);
    // Adds a saved event (its subscriber records follow in the save stream).
    virtual int32_t Event_Serialise_In(const cESYS_EventRecord& record);
    virtual cESYS_FSM_Sys* FSM_Get();
    virtual void FSM_Dump();
    virtual void FSM_Set(cESYS_FSM_Sys* machine);
    virtual void FSM_SetState(cID state);
    virtual void FSM_PushState(cID state);
    virtual void FSM_PopState();
    virtual void FSM_ClearState();
    virtual cESYS_ProcessList* Process_GetList();
    virtual int32_t Memory_AddU32(cID type, uint32_t value, float modifier);
    virtual int32_t Memory_AddZ32(cID type, int32_t value, float modifier);
    virtual int32_t Memory_AddFloat(cID type, float value, float modifier);
    virtual void Memory_RemoveAll(cID type);
    virtual float GetMorale() const;
    virtual void SetMorale(float value);
    virtual float Memory_CalcMorale() const;
    // Morale from the memories, clamped to 0..100; 100 without any. Not virtual: each entity's daily step
    // makes it, and no entity makes it otherwise.
    void Memory_UpdateMorale() {
        if (memory_system == nullptr)
            morale = 100.0f;
        else
            Memory_UpdateMorale_From_Memories();
    }

    // Deletes every service through its registry and puts morale back to 100.
    void ESYS_Reset();
    // One step of the entity: pending clear, morale, Lua processes, state machine, memory expiry, events.
    // Most entities have none of these services, and their step is the morale update alone: inline, as every
    // player and club takes a step each day.
    int32_t ESYS_Process() {
        if (clear_request == 0 && event_system == nullptr && fsm == nullptr && memory_system == nullptr &&
            processes.empty()) {
            Memory_UpdateMorale();
            return BPC_Error().GetCurrent();
        }
        return ESYS_Process_Services();
    }

    cESYS_System* event_system = nullptr;
    cESYS_FSM_Sys* fsm = nullptr;
    cESYS_ProcessList processes;
    cESYS_MemorySystem* memory_system = nullptr;
    float morale = 100.0f;
    int32_t clear_request = 0;

private:
    void Memory_UpdateMorale_From_Memories();
    // The step of an entity with a service (or a pending clear).
    int32_t ESYS_Process_Services();
    // Makes the memory system on first use; false when none could be made.
    bool EnsureMemorySystem();
    void ReleaseProcesses();
};

// The entity an ID names through the type registry, or null when it names no live entity.
cESYS_Base* ESYS_ResolveEntity(cID id);

// Adds a memory whose type and strength are read from Lua globals (dotted names); 1 when a memory was
// added or nothing had to be done, 0 on failure. A value of 31268.0 means "none".
int32_t Memory_AddHelper(const char* memory_id_name, cESYS_Base* entity, const char* modifier_name,
                         const char* tolerance_name, float value, int32_t remove);
constexpr float ESYS_MEMORY_VALUE_NONE = 31268.0f;

// Count the entity's memories of one type / of a list of types, appending them to `out` when given.
int32_t Memory_QueryTotalOfType(std::vector<cESYS_MemoryBase*>* out, const cESYS_Base* entity, cID type);
int32_t Memory_QueryTotal(std::vector<cESYS_MemoryBase*>* out, const cESYS_Base* entity,
                          const std::vector<cID>& types);
// The memory's modifier faded by its age.
float Memory_CurrentModifier(const cESYS_MemoryBase* memory);
