/** @file cESYS_FSM_StateInstance.cpp One entry of a machine's stack: a state running for an entity. */
#include "cESYS_FSM_StateInstance.h"

#include "cESYS_FSM_Registry.h"

const cESYS_FSM_Opinion* cESYS_FSM_StateInstance::GetOpinion() const {
    if (opinion == cID()) return nullptr;
    const cESYS_FSM_StateReg* source = ESYS_FSM_Registry().Find(opinion_source);
    return source != nullptr ? source->FindOpinion(opinion) : nullptr;
}
