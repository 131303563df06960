/** @file cESYS_FSM_StateReg.h A registered state: the Lua function run as its coroutine and its opinions. */
#pragma once

#include <cstdint>
#include <vector>

#include "cBPC_String.h"
#include "cESYS_FSM_Opinion.h"
#include "cID.h"

class cESYS_FSM_Sys;

class cESYS_FSM_StateReg {
public:
    // Appends an opinion, keeping the list in ascending priority; returns the current error code.
    int32_t AddOpinion(const char* function, uint32_t priority, cID target, int32_t block_steps);
    // The first opinion, in priority order, that scores exactly 999.0, or null. Every opinion that the machine
    // does not block is called, even after a winner is found.
    const cESYS_FSM_Opinion* EvaluateOpinions(const cESYS_FSM_Sys* machine, cID owner) const;
    // The opinion with this ID, or null.
    const cESYS_FSM_Opinion* FindOpinion(cID opinion) const;

    cBPC_String name;
    // May be empty: the state then has no coroutine.
    cBPC_String function;
    cID id;
    std::vector<cESYS_FSM_Opinion> opinions;
    // 0 switches the opinions off.
    float weight = 0.0f;
};

// The value an opinion's function gives a state's coroutine: (owner, 0) at its start, (owner, 1) at each resume.
// A failed call is a warning and gives 0.
double ESYS_FSM_CallOpinion(const char* function, cID owner, int32_t resuming);
