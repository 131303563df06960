/** @file cESYS_FSM_StateInstance.h One entry of a machine's stack: a state running for an entity. */
#pragma once

#include <cstdint>

#include "cID.h"

class cLuaProcess;
struct cESYS_FSM_Opinion;

struct cESYS_FSM_StateInstance {
    // The opinion that pushed this instance, or null. Kept as the opinion's ID and its state's ID: opinions live
    // by value in their state's list, which moves them whenever an opinion is added.
    const cESYS_FSM_Opinion* GetOpinion() const;

    cID owner;
    cID state;
    // Released to the process factory, never deleted here.
    cLuaProcess* process = nullptr;
    cID opinion;
    cID opinion_source;
    // Set once the coroutine has ended or failed.
    int32_t finished = 0;
};
