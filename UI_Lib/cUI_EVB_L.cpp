/** @file cUI_EVB_L.cpp The Lua block: reading its function name, starting and resuming its coroutine, finishing. */
#include "cUI_EVB_L.h"

#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cLuaProcess.h"
#include "cLuaVM.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"

namespace {
// Plays a Lua function as a coroutine that lives across frames. Read or SetFunction supplies the
// name, the first Run creates the coroutine through Start, and later ones resume it with the
// block's own clock and the step. When the coroutine finishes, Run reports it to the owner's scene
// and drops it, so another Run begins the function anew.
bool IsLuaError(int32_t code) {
    return code == BPC_ERR_LUA_GENERAL || code == BPC_ERR_LUA_FILE || code == BPC_ERR_LUA_MEMORY ||
           code == BPC_ERR_LUA_SYNTAX || code == BPC_ERR_LUA_SELECTION;
}
// The line the missing-name error has always been reported from.
constexpr int32_t kNoNameLine = 536;
}  // namespace

cUI_EVB_L::cUI_EVB_L() = default;

// The qualified call names the version that runs, since a destructor does not dispatch to derived
// classes.
cUI_EVB_L::~cUI_EVB_L() { cUI_EVB_L::Reset(); }

void cUI_EVB_L::Reset() {
    function.clear();
    clock = previous_clock = 0;
    EndProcess();
    cUI_EVB::Reset();
}

void cUI_EVB_L::EndProcess() { process.reset(); }

void cUI_EVB_L::CopyFrom(const cUI_EVB& other) {
    if (&other == this) return;
    cUI_EVB::CopyFrom(other);
    const auto* lua = dynamic_cast<const cUI_EVB_L*>(&other);
    // A block of another kind has still passed on its id, flags and parameters by now.
    if (lua == nullptr) return;
    function = lua->function;
    clock = lua->clock;
    previous_clock = lua->previous_clock;
}

cUI_EVB* cUI_EVB_L::Clone() const {
    auto* copy = new cUI_EVB_L();
    // CopyFrom leaves the system alone, so the copy gets it here.
    copy->SetSystem(system);
    copy->CopyFrom(*this);
    return copy;
}

bool cUI_EVB_L::Read(cBPC_Reader& file) {
    const uint8_t* name = file.Bytes("Lua function name", NAME_SIZE);
    if (name == nullptr) return false;
    // A name that fills all 128 bytes keeps 127 of them.
    const void* end = std::memchr(name, 0, NAME_SIZE);
    const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - name) : NAME_SIZE - 1;
    function.assign(reinterpret_cast<const char*>(name), length);
    return true;
}

int32_t cUI_EVB_L::Start(float time, float data) {
    cBPC_Error& errors = BPC_Error();
    // A coroutine that exists is not started twice.
    if (process != nullptr) return errors.GetCurrent();
    if (function.empty()) return errors.SetError(BPC_ERR_BAD_PARAMS, "cUI_EVB_L.cpp", kNoNameLine);
    process = std::make_unique<cLuaProcess>();
    // The format must match the arguments: one pointer and two doubles, hence the casts from
    // float.
    cLuaProcess::Create_V(process.get(), &LUA_VM(), function.c_str(), "pdd", static_cast<void*>(GetOwnerElement()),
                          static_cast<double>(time), static_cast<double>(data));
    if (errors.IsFatal()) return errors.GetCurrent();
    if (IsLuaError(errors.GetCurrent())) {
        BPC_ErrorPrintf("LUA Problem Detected!!!");
    } else {
        // The first resume happens here, so the function already runs in the frame that starts it.
        cLuaProcess::Resume(process.get());
    }
    return errors.GetCurrent();
}

int32_t cUI_EVB_L::Run(float, float step) {
    if (function.empty()) return RUN_FINISHED;
    cUI_System* ui = cUI_System::Get();
    // After a wrap the block takes over the UI clock's time instead of counting on from before it.
    if (ui != nullptr && ui->GetClock().GetWrapped() != 0) clock = ui->GetClock().GetTime();
    if (process != nullptr) {
        cLuaProcess::ResumeWithArgs(process.get(), "dd", static_cast<double>(clock), static_cast<double>(step));
    } else {
        Start(clock, step);
    }
    int32_t outcome = RUN_RUNNING;
    if (process != nullptr) {
        const int32_t status = process->GetStatus();
        outcome = status == cLuaProcess::STATUS_FINISHED ? RUN_FINISHED
                  : status == cLuaProcess::STATUS_FAILED ? RUN_FAILED
                                                          : RUN_RUNNING;
    }
    if (outcome == RUN_FAILED) {
        BPC_ErrorPrintf("Error in animation");
        return RUN_FAILED;
    }
    if (outcome == RUN_FINISHED) {
        cUI_Base* owner = GetOwnerElement();
        if (owner != nullptr && owner->GetScene() != nullptr)
            UI_GetSceneLink().MessageDone(*owner->GetScene(), id, owner->GetElementID());
        SetRunning(false);
        // The block's clock is kept, so a fresh start is passed the value reached here.
        EndProcess();
        return RUN_FINISHED;
    }
    previous_clock = clock;
    clock += step;
    // Backward play stops at 0: clock 1 with step -4 gives -3, which becomes 0.
    if (clock <= 0) clock = 0;
    return RUN_RUNNING;
}
