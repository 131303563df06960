/** @file cLuaDebugger.cpp Lua error codes to Lua log lines and error-system reports. */
#include "cLuaDebugger.h"

#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_ThreadLock.h"
#include "cLuaBudget.h"
#include "cLuaVM.h"

namespace {
void HookOff(cLuaVM* vm) {
    if (vm == nullptr || !vm->IsOpen() || vm->GetState() == nullptr) return;
    lua_sethook(vm->GetState(), nullptr, 0, 0);
}
}  // namespace

cLuaDebugger::cLuaDebugger(cLuaVM* owner) : vm(owner) {
    HookOff(vm);
}

cLuaDebugger::~cLuaDebugger() { HookOff(vm); }

int32_t cLuaDebugger::Report(cLuaDebugger* debugger, int32_t code) {
    if (debugger == nullptr || debugger->vm == nullptr || debugger->vm->GetState() == nullptr)
        return BPC_Error().GetCurrent();
    cBPC_ScopedLock lock;
    lua_State* L = debugger->vm->GetState();
    // lua_tolstring converts a number in place; the message slot is the caller's to drop. An empty stack has
    // no top to read.
    const char* message = lua_gettop(L) > 0 && lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    if (message == nullptr) message = "";
    switch (code) {
        case LUA_ERRRUN:
            LUA_Log().Info("LUA --> General Run Error --> %s", message);
            BPC_SETERROR(BPC_ERR_LUA_GENERAL);
            break;
        case LUA_ERRSYNTAX:
            LUA_Log().Info("LUA --> Syntax Error --> %s", message);
            BPC_SETERROR(BPC_ERR_LUA_SYNTAX);
            break;
        case LUA_ERRMEM:
            // A script that outgrew the scripts' heap fails alone; the machine running out stops the game.
            if (cLuaBudget::TakeCapRefusal()) {
                LUA_Log().Info("LUA --> Script over the scripts' heap cap --> %s", message);
                BPC_SETERROR(BPC_ERR_LUA_GENERAL);
                break;
            }
            LUA_Log().Info("LUA --> Memory Error --> %s", message);
            BPC_SETERROR(BPC_ERR_LUA_MEMORY);
            break;
        case LUA_ERRERR:
            LUA_Log().Info("LUA --> General Error --> %s", message);
            BPC_SETERROR(BPC_ERR_LUA_GENERAL);
            break;
        default: break;
    }
    return BPC_Error().GetCurrent();
}
