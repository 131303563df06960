/** @file cLuaDebugger.h Turns Lua error codes into Lua log lines and error-system reports. */
#pragma once

#include <cstdint>

class cLuaVM;

class cLuaDebugger {
public:
    // Switches the VM's debug hook off.
    explicit cLuaDebugger(cLuaVM* vm);
    virtual ~cLuaDebugger();
    cLuaDebugger(const cLuaDebugger&) = delete;
    cLuaDebugger& operator=(const cLuaDebugger&) = delete;

    // Reports the Lua error `code` with the message at the top of the VM's stack (left there);
    // returns the current error code. A null debugger reports nothing.
    static int32_t Report(cLuaDebugger* debugger, int32_t code);

    cLuaVM* GetVM() const { return vm; }

private:
    [[maybe_unused]] int32_t hook_count = 0;  // kept for the hook the debugger may install
    cLuaVM* vm = nullptr;
};
