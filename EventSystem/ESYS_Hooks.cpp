/** @file ESYS_Hooks.cpp The clock, state-machine and Lua-process hooks of the entity runtime. */
#include "ESYS_Hooks.h"

#include "cLuaProcessor.h"

namespace {
ESYS_ClockFunction g_clock = nullptr;
cESYS_FSM_Hooks g_fsm_hooks;
// The runtime links the Lua layer, so entities step their processes with the Lua processor from the start.
cESYS_ProcessHooks g_process_hooks{cLuaProcessor::LP_Process, cLuaProcess_ReleaseList};
}  // namespace

void ESYS_SetClock(ESYS_ClockFunction clock) {
    g_clock = clock;
}

KT_GameTime ESYS_Now() {
    return g_clock ? g_clock() : 0;
}

void ESYS_SetFSMHooks(const cESYS_FSM_Hooks& hooks) {
    g_fsm_hooks = hooks;
}

const cESYS_FSM_Hooks& ESYS_FSMHooks() {
    return g_fsm_hooks;
}

void ESYS_SetProcessHooks(const cESYS_ProcessHooks& hooks) {
    g_process_hooks = hooks;
}

const cESYS_ProcessHooks& ESYS_ProcessHooks() {
    return g_process_hooks;
}
