/** @file cESYS_FSM_Sys.cpp An entity's state machine: its step, its states' coroutines and its stack. */
#include "cESYS_FSM_Sys.h"

#include <algorithm>

#include "cBPC_Error.h"
#include "cESYS_FSM_Registry.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"

namespace {

// The value an instance's coroutine receives: its opinion's score, or 0 for an instance no opinion pushed.
double OpinionValue(const cESYS_FSM_StateInstance& instance, int32_t resuming) {
    const cESYS_FSM_Opinion* opinion = instance.GetOpinion();
    if (opinion == nullptr || opinion->function.IsEmpty()) return 0.0;
    // Copied before the call, since the script may add opinions and so move the one pointed to.
    const cBPC_String function = opinion->function;
    return ESYS_FSM_CallOpinion(function.c_str(), instance.owner, resuming);
}

int32_t AsLuaInteger(cID id) {
    return static_cast<int32_t>(id.GetValue());
}

}  // namespace

cESYS_FSM_Sys::~cESYS_FSM_Sys() {
    // Lets DeleteInstance delete at once; with busy set it would only move the instances to
    // doomed.
    busy = 0;
    ClearStack();
    for (cESYS_FSM_StateInstance* instance : doomed) {
        ReleaseStateProcess(instance);
        delete instance;
    }
    doomed.clear();
}

int32_t cESYS_FSM_Sys::Process() {
    // A script that steps its own entity again gets nothing: one step at a time.
    if (busy != 0 || stack.empty()) return BPC_Error().GetCurrent();

    // Ages the blocks once per step, before any opinion is consulted: a count of 3 set in step 10
    // is 2 in step 11, 1 in step 12 and gone in step 13, when the opinion may be called again.
    size_t kept = 0;
    for (const cESYS_FSM_Blocked& entry : blocked) {
        // Steps left of 1 or less run out now (a loaded count may be any value).
        if (entry.steps > 1) blocked[kept++] = {entry.opinion, entry.steps - 1};
    }
    blocked.resize(kept);

    ++busy;
    // The size is read again at every index: instances pushed on the way run in this step too.
    for (size_t i = 0; i < stack.size(); ++i) {
        cESYS_FSM_StateInstance* instance = stack[i];
        const int32_t result = ProcessState(instance);
        // A script has ended the machine; it still exists because this step holds busy, but no
        // further state may run.
        if (destroy_requested != 0) break;
        // An ended instance is removed, except the bottom one, which stays so that the machine
        // keeps a state. In the stack A, B, C an ended B at index 1 is erased, C moves to 1, and
        // the index goes back to 0 so that the loop's increment reaches C. The comparison with
        // stack[i] covers scripts that changed the stack meanwhile.
        if ((result == ESYS_FSM_FINISHED || result == ESYS_FSM_FAILED) && i != 0 && i < stack.size() &&
            stack[i] == instance) {
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
            DeleteInstance(instance);
            // The instance above moved into this place and has not run yet.
            --i;
        }
    }
    // May delete the machine, so only the global error state is used afterwards.
    EndBusy();
    return BPC_Error().GetCurrent();
}

int32_t cESYS_FSM_Sys::ProcessState(cESYS_FSM_StateInstance* instance) {
    // Stretches nest: called from Process, busy goes from 1 to 2, so the EndBusy below cannot
    // delete anything while the outer loop still uses the instance.
    ++busy;
    const int32_t result = RunState(instance);
    EndBusy();
    return result;
}

int32_t cESYS_FSM_Sys::StartState(cESYS_FSM_StateInstance* instance) {
    ++busy;
    StartProcess(instance);
    EndBusy();
    return BPC_Error().GetCurrent();
}

void cESYS_FSM_Sys::EndBusy() {
    if (--busy > 0) return;
    std::vector<cESYS_FSM_StateInstance*> dropped;
    dropped.swap(doomed);
    for (cESYS_FSM_StateInstance* instance : dropped) {
        ReleaseStateProcess(instance);
        delete instance;
    }
    if (destroy_requested != 0) delete this;
}

int32_t cESYS_FSM_Sys::RunState(cESYS_FSM_StateInstance* instance) {
    if (instance == nullptr) return ESYS_FSM_FINISHED;
    const bool top = !stack.empty() && stack.back() == instance;
    int32_t result = ESYS_FSM_RUNNING;
    const cESYS_FSM_StateReg* state = ESYS_FSM_Registry().Find(instance->state);
    // An unregistered state counts as running, so its instance stays on the stack.
    if (state == nullptr) return result;

    if (state->function.IsNotEmpty() && instance->finished == 0) {
        if (instance->process == nullptr) {
            StartState(instance);
        } else {
            const double value = OpinionValue(*instance, 1);
            cLuaProcess::ResumeWithArgs(instance->process, "id", AsLuaInteger(instance->owner), value);
        }
        if (instance->process != nullptr) {
            const int32_t status = instance->process->GetStatus();
            if (status == cLuaProcess::STATUS_FINISHED || status == cLuaProcess::STATUS_FAILED) {
                // Remembered because the bottom instance stays on the stack; without it the next
                // step would start the coroutine again.
                instance->finished = 1;
                ReleaseStateProcess(instance);
                result = status == cLuaProcess::STATUS_FINISHED ? ESYS_FSM_FINISHED : ESYS_FSM_FAILED;
            }
        } else {
            // Reached when no process could be created; finished stays 0, so a bottom instance
            // tries again at the next step.
            result = ESYS_FSM_FINISHED;
        }
    }

    // A script run above may have taken the instance off the stack: its opinions no longer apply.
    if (!top || !OnStack(instance)) return result;
    // Looked up again, since the scripts run above may have changed the registry.
    state = ESYS_FSM_Registry().Find(instance->state);
    if (state == nullptr || state->opinions.empty()) return result;
    const cESYS_FSM_Opinion* winner = state->EvaluateOpinions(this, instance->owner);
    if (winner == nullptr) return result;
    const cID winner_id = winner->id;
    const int32_t block_steps = winner->block_steps;
    PushState(winner->target, winner);
    if (block_steps > 0) blocked.push_back({winner_id, block_steps});
    // A state without coroutine has done its work once an opinion has won, and gives up its place
    // unless it is the bottom one.
    if (state->function.IsEmpty()) result = ESYS_FSM_FINISHED;
    return result;
}

void cESYS_FSM_Sys::StartProcess(cESYS_FSM_StateInstance* instance) {
    if (instance == nullptr || instance->process != nullptr) return;
    const cESYS_FSM_StateReg* state = ESYS_FSM_Registry().Find(instance->state);
    if (state == nullptr || state->function.IsEmpty()) return;
    const cBPC_String function = state->function;

    instance->process = LUA_ProcessFactory().Create(instance->owner, instance->state, cID());
    if (instance->process == nullptr) return;
    const double value = OpinionValue(*instance, 0);
    cLuaProcess::Create_V(instance->process, &LUA_VM(), function.c_str(), "id", AsLuaInteger(instance->owner), value);
    if (!BPC_ISFATAL()) cLuaProcess::Resume(instance->process);
}

void cESYS_FSM_Sys::ReleaseStateProcess(cESYS_FSM_StateInstance* instance) {
    if (instance == nullptr || instance->process == nullptr) return;
    cLuaProcess* process = instance->process;
    // Cleared before the delete, so that releasing the instance again does nothing.
    instance->process = nullptr;
    cLuaProcessFactory& factory = LUA_ProcessFactory();
    // Only a process the factory still holds: after a clear of the factory the pointer is stale.
    if (factory.GetByID(process->Get_ID().GetItemIndex()) == process) factory.Delete(process->Get_ID());
}

void cESYS_FSM_Sys::ClearStack() {
    std::vector<cESYS_FSM_StateInstance*> instances;
    // Empties the stack before the first delete, so it never shows an instance already deleted.
    instances.swap(stack);
    for (cESYS_FSM_StateInstance* instance : instances) DeleteInstance(instance);
}

cESYS_FSM_StateInstance* cESYS_FSM_Sys::PushState(cID state, const cESYS_FSM_Opinion* opinion) {
    // Only the index half is used; the instance stores the registered state's full ID. Its
    // coroutine starts when a step reaches it, not here.
    const cESYS_FSM_StateReg* registered = ESYS_FSM_Registry().GetByID(state.GetItemIndex());
    if (registered == nullptr) return nullptr;
    auto* instance = new cESYS_FSM_StateInstance();
    instance->owner = owner;
    instance->state = registered->id;
    if (opinion != nullptr) {
        instance->opinion = opinion->id;
        instance->opinion_source = opinion->source;
    }
    stack.push_back(instance);
    return instance;
}

void cESYS_FSM_Sys::PopState() {
    // The bottom instance stays, so a pop never empties the machine.
    if (stack.size() <= 1) return;
    cESYS_FSM_StateInstance* top = stack.back();
    stack.pop_back();
    DeleteInstance(top);
}

void cESYS_FSM_Sys::AdoptInstance(cESYS_FSM_StateInstance* instance) {
    if (instance != nullptr) stack.push_back(instance);
}

bool cESYS_FSM_Sys::IsBlocked(cID opinion) const {
    return std::any_of(blocked.begin(), blocked.end(),
                       [opinion](const cESYS_FSM_Blocked& entry) { return entry.opinion == opinion; });
}

void cESYS_FSM_Sys::Destroy(cESYS_FSM_Sys* machine) {
    if (machine == nullptr) return;
    if (machine->busy != 0) {
        // EndBusy reads the mark and deletes the machine when the outermost stretch ends.
        machine->destroy_requested = 1;
        return;
    }
    delete machine;
}

void cESYS_FSM_Sys::AbandonProcesses() {
    for (cESYS_FSM_StateInstance* instance : stack) instance->process = nullptr;
    for (cESYS_FSM_StateInstance* instance : doomed) instance->process = nullptr;
}

void cESYS_FSM_Sys::DeleteInstance(cESYS_FSM_StateInstance* instance) {
    if (instance == nullptr) return;
    // A coroutine that is running now must not lose its process: the step ends first.
    if (busy != 0) {
        doomed.push_back(instance);
        return;
    }
    ReleaseStateProcess(instance);
    delete instance;
}

// Compares addresses, which works because an instance dropped during a step stays allocated in
// doomed until busy falls to 0, so no new instance can have its address.
bool cESYS_FSM_Sys::OnStack(const cESYS_FSM_StateInstance* instance) const {
    return std::find(stack.begin(), stack.end(), instance) != stack.end();
}
