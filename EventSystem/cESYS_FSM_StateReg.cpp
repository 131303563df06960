/** @file cESYS_FSM_StateReg.cpp A registered state: its opinions, kept in priority order, and their evaluation. */
#include "cESYS_FSM_StateReg.h"

#include <algorithm>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cESYS_FSM_Registry.h"
#include "cESYS_FSM_Sys.h"
#include "cLuaVM.h"

// Stores a state's opinions and picks the one that wins. AddOpinion checks and numbers a new
// opinion and sorts it in by priority; EvaluateOpinions runs the Lua function of each unblocked
// one through ESYS_FSM_CallOpinion and returns the winner. The same call also supplies the value
// for a state's coroutine, with resuming at 0 or 1. The returned pointers lead into the opinions
// list and last only until an opinion is added.
double ESYS_FSM_CallOpinion(const char* function, cID owner, int32_t resuming) {
    double value = 0.0;
    if (cLuaVM::CallScriptFunction(&LUA_VM(), function, "ii>d", static_cast<int32_t>(owner.GetValue()), resuming, &value) == 0) {
        BPC_WarningPrintf("Problem Calling LUA Function for Opinion --> [%s]", function);
        return 0.0;
    }
    return value;
}

int32_t cESYS_FSM_StateReg::AddOpinion(const char* opinion_function, uint32_t priority, cID target,
                                       int32_t block_steps) {
    if (opinion_function == nullptr || opinion_function[0] == '\0') return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    // Only the form of the ID is checked; the target state is looked up when the opinion wins.
    if (!Is_Valid_ID(target) || target.GetTypeIndex() != KTCORE_TYPEID_FSM_State) {
        return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    }
    const int32_t index = ESYS_FSM_Registry().AllocateOpinionID();
    if (index <= 0) return BPC_SETERROR(BPC_ERR_MEMORY);

    cESYS_FSM_Opinion opinion;
    opinion.function = opinion_function;
    opinion.target = target;
    opinion.priority = priority;
    opinion.id = cID(FSM_TYPEID_Opinion, static_cast<uint16_t>(index));
    opinion.block_steps = block_steps;
    opinion.source = id;
    // With priorities 5 and 10 on the list, a new 5 is appended as third and sorted to second
    // place, behind the older 5.
    opinions.push_back(opinion);
    // Stable, so that opinions of equal priority are tried in the order they were added.
    std::stable_sort(opinions.begin(), opinions.end(),
                     [](const cESYS_FSM_Opinion& a, const cESYS_FSM_Opinion& b) { return a.priority < b.priority; });
    return BPC_Error().GetCurrent();
}

const cESYS_FSM_Opinion* cESYS_FSM_StateReg::EvaluateOpinions(const cESYS_FSM_Sys* machine, cID owner) const {
    if (weight == 0.0f) return nullptr;
    if (!Is_Valid_ID(owner)) {
        BPC_WarningPrintf("Problem Evaluating State [%s] --> Bad Owner ID", name.c_str());
        return nullptr;
    }
    // A script called from here may add opinions to this state: walk by index and remember the winner by ID.
    cID winner;
    for (size_t i = 0; i < opinions.size(); ++i) {
        const cID opinion = opinions[i].id;
        if (machine != nullptr && machine->IsBlocked(opinion)) continue;
        // A copy, because the script may add an opinion and so move the list that holds the text.
        const cBPC_String opinion_function = opinions[i].function;
        const double score = opinion_function.IsEmpty() ? 0.0 : ESYS_FSM_CallOpinion(opinion_function.c_str(), owner, 0);
        // Compared exactly, so 998.9 loses; later winning scores do not replace the first.
        if (score == ESYS_FSM_WINNING_SCORE && winner == cID()) winner = opinion;
    }
    return winner == cID() ? nullptr : FindOpinion(winner);
}

const cESYS_FSM_Opinion* cESYS_FSM_StateReg::FindOpinion(cID opinion) const {
    if (opinion == cID()) return nullptr;
    for (const cESYS_FSM_Opinion& candidate : opinions) {
        if (candidate.id == opinion) return &candidate;
    }
    return nullptr;
}
