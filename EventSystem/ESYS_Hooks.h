/** @file ESYS_Hooks.h What the entity runtime needs from systems built on top of it: the game clock,
 *  the state-machine factory and the Lua process runner, each installed by its owner at start-up. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cID.h"

class cESYS_Base;
class cESYS_FSM_Sys;
class cLuaProcess;

// An entity's own Lua processes, stepped once per entity step.
using cESYS_ProcessList = std::vector<cLuaProcess*>;

// The game clock's current time; the core installs it. Without a clock, time stands at 0.
using ESYS_ClockFunction = KT_GameTime (*)();
void ESYS_SetClock(ESYS_ClockFunction clock);
KT_GameTime ESYS_Now();

// The state-machine factory and the entity operations on machines. Every entry may be null: an entity
// then never gets a machine, and the FSM operations do nothing.
struct cESYS_FSM_Hooks {
    // A new machine for the owner (the factory's Create with a new index).
    cESYS_FSM_Sys* (*Create)(cID owner) = nullptr;
    // Deletes the machine through the factory when the factory still holds it; otherwise nothing.
    void (*Delete)(cESYS_FSM_Sys* fsm) = nullptr;
    // One step of the machine; returns the current error code.
    int32_t (*Process)(cESYS_FSM_Sys* fsm) = nullptr;
    void (*SetState)(cESYS_Base* entity, cID state) = nullptr;
    void (*PushState)(cESYS_Base* entity, cID state) = nullptr;
    void (*PopState)(cESYS_Base* entity) = nullptr;
};
void ESYS_SetFSMHooks(const cESYS_FSM_Hooks& hooks);
const cESYS_FSM_Hooks& ESYS_FSMHooks();

// The Lua processor. Null entries: processes are neither stepped nor released (none can exist then).
struct cESYS_ProcessHooks {
    // Steps every process of the list and drops finished ones; returns the current error code.
    int32_t (*Process)(cESYS_ProcessList* list) = nullptr;
    // Releases every process of the list to its factory and empties the list.
    void (*ReleaseList)(cESYS_ProcessList* list) = nullptr;
};
void ESYS_SetProcessHooks(const cESYS_ProcessHooks& hooks);
const cESYS_ProcessHooks& ESYS_ProcessHooks();
