/** @file cLuaProcessor.cpp An entity's own Lua processes: started, stepped once per entity step, released. */
#include "cLuaProcessor.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"

namespace {
// True when the factory holds this very process at its index: a list never deletes what it does not own.
bool HeldByFactory(const cLuaProcess* process) {
    // Comparing the address as well as the index keeps a process from being deleted in place of
    // another one that holds the same index.
    return process != nullptr && LUA_ProcessFactory().GetAt(process->Get_ID().GetItemIndex()) == process;
}

void DeleteThroughFactory(cLuaProcess* process) {
    if (HeldByFactory(process)) LUA_ProcessFactory().Delete(process->Get_ID());
}
}  // namespace

// Each entry is handled by the status it had before this step, so a process that ends during its
// resume stays listed until the next call removes it.
int32_t cLuaProcessor::LP_Process(cLuaProcessList* list) {
    if (list == nullptr) return BPC_Error().GetCurrent();
    // The index moves on only when the entry stays, because an erase shifts the next process into
    // place i. An index also remains usable if the list grows during a resume.
    for (size_t i = 0; i < list->size();) {
        cLuaProcess* process = (*list)[i];
        const int32_t status = process != nullptr ? process->GetStatus() : cLuaProcess::STATUS_NONE;
        switch (status) {
            case cLuaProcess::STATUS_CREATED:
            case cLuaProcess::STATUS_YIELDED:
                cLuaProcess::Resume(process);
                ++i;
                break;
            case cLuaProcess::STATUS_FINISHED:
                DeleteThroughFactory(process);
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                break;
            case cLuaProcess::STATUS_FAILED:
                BPC_Printf("cLuaProcessor::LP_Process --> Error in Script Processing");
                DeleteThroughFactory(process);
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                // The error is raised without leaving the loop, so one failed script does not keep
                // the processes after it from their step.
                BPC_SETERROR(BPC_ERR_LUA_GENERAL);
                break;
            default: ++i; break;
        }
    }
    return BPC_Error().GetCurrent();
}

cLuaProcess* cLuaProcessor::Add(cID owner, cLuaProcessList* list, const char* function, int32_t a, int32_t b) {
    if (list == nullptr) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return nullptr;
    }
    cLuaProcess* process = LUA_ProcessFactory().Create(owner, cID(LUA_TYPEID_SS_Processor, 1), cID());
    if (process == nullptr) return nullptr;
    // This only pushes the function with a and b; the script first runs when LP_Process resumes
    // it. A failed start shows as a process that is not runnable.
    cLuaProcess::Create_V(process, &LUA_VM(), function, "ii", a, b);
    if (!process->IsRunnable()) {
        DeleteThroughFactory(process);
        return nullptr;
    }
    list->push_back(process);
    return process;
}

void cLuaProcess_ReleaseList(cLuaProcessList* list) {
    if (list == nullptr) return;
    for (cLuaProcess* process : *list) DeleteThroughFactory(process);
    // Swapping with an empty temporary frees the storage too, which clear() would not do.
    cLuaProcessList().swap(*list);
}

void cLuaProcess_FreeList(cLuaProcessList* list) { cLuaProcess_ReleaseList(list); }
