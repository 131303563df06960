/** @file cESYS_FSM_Sys.h An entity's state machine: a stack of states whose coroutines run at every step. */
#pragma once

#include <cstdint>
#include <vector>

#include "cESYS_FSM_StateInstance.h"
#include "cID.h"

struct cESYS_FSM_Opinion;

// An opinion that won and sits out the steps left.
struct cESYS_FSM_Blocked {
    cID opinion;
    int32_t steps = 0;
};

// Results of ProcessState.
enum : int32_t {
    ESYS_FSM_RUNNING = 1,
    ESYS_FSM_FINISHED = 2,
    ESYS_FSM_FAILED = 3,
};

class cESYS_FSM_Sys {
public:
    cESYS_FSM_Sys() = default;
    ~cESYS_FSM_Sys();
    cESYS_FSM_Sys(const cESYS_FSM_Sys&) = delete;
    cESYS_FSM_Sys& operator=(const cESYS_FSM_Sys&) = delete;

    // One step; returns the current error code.
    int32_t Process();
    // Starts or resumes the instance's coroutine and, on top of the stack, consults its state's opinions.
    int32_t ProcessState(cESYS_FSM_StateInstance* instance);
    int32_t StartState(cESYS_FSM_StateInstance* instance);
    void ReleaseStateProcess(cESYS_FSM_StateInstance* instance);
    // Deletes every instance, bottom first.
    void ClearStack();

    // Pushes an instance of the state registered at the ID's index half; null (and nothing pushed) when none is.
    cESYS_FSM_StateInstance* PushState(cID state, const cESYS_FSM_Opinion* opinion);
    // Deletes the top instance when the stack holds more than one.
    void PopState();
    // Takes over an instance read from a save.
    void AdoptInstance(cESYS_FSM_StateInstance* instance);
    bool IsBlocked(cID opinion) const;
    bool IsBusy() const { return busy != 0; }
    // Deletes the machine, or, while its step runs (a script ended it), at the end of that step.
    static void Destroy(cESYS_FSM_Sys* machine);
    // At program exit: instances are dropped without touching the process factory, which may be gone.
    void AbandonProcesses();

    // Bottom first; the machine owns the instances.
    std::vector<cESYS_FSM_StateInstance*> stack;
    cID owner;
    cID id;
    std::vector<cESYS_FSM_Blocked> blocked;

private:
    int32_t RunState(cESYS_FSM_StateInstance* instance);
    void StartProcess(cESYS_FSM_StateInstance* instance);
    // Ends a stretch in which scripts run; the outermost deletes what they dropped meanwhile, and the machine
    // itself when a script ended it (nothing may touch the machine after that).
    void EndBusy();
    void DeleteInstance(cESYS_FSM_StateInstance* instance);
    bool OnStack(const cESYS_FSM_StateInstance* instance) const;

    // While scripts run for this machine they may clear, pop or end it: what they drop is deleted afterwards.
    int32_t busy = 0;
    int32_t destroy_requested = 0;
    std::vector<cESYS_FSM_StateInstance*> doomed;
};
