/** @file cESYS_FSM_Registry.h Every registered state, addressed by its cID, and the pool of opinion IDs. */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cBPC_UIDSystem.h"
#include "cESYS_FSM_StateReg.h"

class cESYS_FSM_Registry : public cBPC_Registry<cESYS_FSM_StateReg> {
public:
    cESYS_FSM_Registry();
    ~cESYS_FSM_Registry() override;

    uint16_t GetTypeID() const override;
    // Forgets every state and gives back every opinion ID.
    void Clear() override;

    // A new state, or null. Names need not be unique; a null function gives a state without coroutine.
    cESYS_FSM_StateReg* Register(const char* name, const char* function, float weight);
    // The state registered at the ID's index half, or null (also for an ID with a zero half).
    cESYS_FSM_StateReg* Find(cID state) const;
    // The next opinion index, 0 when none is left.
    int32_t AllocateOpinionID();

private:
    cBPC_UIDSystem opinion_ids;
};

// The program's one state registry.
cESYS_FSM_Registry& ESYS_FSM_Registry();
