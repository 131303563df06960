/** @file cKT_Mission.cpp One running mission: a Lua coroutine resumed once a day until its scripts end it. */
#include "cKT_Mission.h"

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_MissionRegistry.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"

namespace {
constexpr const char* SIGNATURE = "i>d";

int Argument(cID id) { return static_cast<int>(id.GetValue()); }
}  // namespace

cKT_Mission::~cKT_Mission() { Delete_Process(); }

void cKT_Mission::Reset() {
    Delete_Process();
    start_time = 0;
    kind = cID();
    status = 0;
    progress = 0.0f;
    value = 0;
    id = cID();
}

void cKT_Mission::Delete_Process() {
    if (process == nullptr) return;
    cLuaProcessFactory& factory = LUA_ProcessFactory();
    // Only the factory's own process at that index: a load may have replaced the factory's contents.
    if (process != nullptr && factory.GetAt(process->Get_ID().GetItemIndex()) == process) {
        factory.Delete(process->Get_ID());
    }
    process = nullptr;
}

void cKT_Mission::Take_Progress() {
    double result = 0.0;
    if (process != nullptr && process->GetLastResult(&result)) progress = static_cast<float>(result);
}

int32_t cKT_Mission::Start(const cKT_MissionRegistry& kinds) {
    if (process != nullptr) return BPC_Error().GetCurrent();
    const cKT_MissionReg* reg = kinds.Find(kind);
    if (reg == nullptr || reg->main_function.IsEmpty()) return BPC_Error().GetCurrent();
    Delete_Process();
    process = LUA_ProcessFactory().Create(id, cID(LUA_TYPEID_SS_Mission, id.GetItemIndex()), cID());
    if (process == nullptr) return BPC_Error().GetCurrent();
    cLuaProcess::Create_V(process, &LUA_VM(), reg->main_function.c_str(), SIGNATURE, Argument(id));
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    cLuaProcess::Resume(process);
    Take_Progress();
    return BPC_Error().GetCurrent();
}

int32_t cKT_Mission::Resume() {
    // A coroutine that ended, failed or never got its thread has nothing left to run; resuming it would raise an
    // error every day (a fatal one without a thread).
    if (process == nullptr || !process->IsRunnable() ||
        (process->GetStatus() != cLuaProcess::STATUS_CREATED && process->GetStatus() != cLuaProcess::STATUS_YIELDED)) {
        return BPC_Error().GetCurrent();
    }
    cLuaProcess::ResumeWithArgs(process, SIGNATURE, Argument(id));
    Take_Progress();
    return BPC_Error().GetCurrent();
}

void cKT_Mission::Attach_Process(cLuaProcess* new_process) {
    if (new_process == process) return;
    Delete_Process();
    process = new_process;
}
