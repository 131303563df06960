/** @file cESYS_FSM_Opinion.h A transition candidate of a state: a Lua function that scores a push of another state. */
#pragma once

#include <cstdint>

#include "cBPC_String.h"
#include "cID.h"

struct cESYS_FSM_Opinion {
    // Lua "ii>d" (owner, 0): an opinion wins with a score of exactly 999.0.
    cBPC_String function;
    cID target;
    uint32_t priority = 0;
    cID id;
    // After a win the opinion sits out this many steps of that machine.
    int32_t block_steps = 0;
    cID source;
};

// The score with which an opinion wins.
constexpr double ESYS_FSM_WINNING_SCORE = 999.0;
