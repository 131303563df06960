/** @file cESYS_FSM_Registry.cpp Every registered state, addressed by its cID, and the pool of opinion IDs. */
#include "cESYS_FSM_Registry.h"

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"

// Keeps the registered states and hands out the index numbers of opinions. Register creates a
// state under an ID built from a fresh index, and Find leads from such an ID back to the state;
// AddOpinion draws its opinion numbers from the same object. Clear empties both together, so
// numbers given out before may come up again.
cESYS_FSM_Registry::cESYS_FSM_Registry() {
    if (!opinion_ids.Initialise(CAPACITY, false)) BPC_SETERROR(BPC_ERR_GENERIC);
}

cESYS_FSM_Registry::~cESYS_FSM_Registry() {
    opinion_ids.Free();
}

uint16_t cESYS_FSM_Registry::GetTypeID() const {
    return KTCORE_TYPEID_FSM_State;
}

void cESYS_FSM_Registry::Clear() {
    cBPC_Registry<cESYS_FSM_StateReg>::Clear();
    opinion_ids.Reset();
}

cESYS_FSM_StateReg* cESYS_FSM_Registry::Register(const char* name, const char* function, float weight) {
    if (name == nullptr) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return nullptr;
    }
    const int32_t index = AllocateID();
    if (index == 0) return nullptr;
    const cID id(KTCORE_TYPEID_FSM_State, static_cast<uint16_t>(index));
    cESYS_FSM_StateReg* state = Create(id);
    if (state == nullptr) {
        BPC_SETERROR(BPC_ERR_MEMORY);
        return nullptr;
    }
    state->weight = weight;
    state->name = name;
    state->function = function != nullptr ? function : "";
    state->id = id;
    return state;
}

cESYS_FSM_StateReg* cESYS_FSM_Registry::Find(cID state) const {
    if (!Is_Valid_ID(state)) return nullptr;
    return GetByID(state.GetItemIndex());
}

int32_t cESYS_FSM_Registry::AllocateOpinionID() {
    const int32_t index = opinion_ids.Allocate();
    // The pool signals failure with a negative number; callers get 0 instead, which AddOpinion
    // reports as a memory error.
    return index < 0 ? 0 : index;
}

cESYS_FSM_Registry& ESYS_FSM_Registry() {
    static cESYS_FSM_Registry registry;
    return registry;
}
