/** @file cLuaProcessFactory.h The registry of every Lua process, and its save section "LUAPRO". */
#pragma once

#include <cstdint>

#include "BPC_TypeIDs.h"
#include "cBPC_Registry.h"
#include "cBPC_String.h"
#include "cID.h"
#include "cLuaProcess.h"

class cLuaProcessFactory : public cBPC_Registry<cLuaProcess> {
public:
    // Called with every process after a load, so that its owner can take it back.
    using PatchFunction = void (*)(cLuaProcess* process);

    using cBPC_Registry<cLuaProcess>::Create;
    // A new process of the program's VM for `owner`, run by the subsystem `extra`; `wanted` keeps a saved ID
    // (0: a new index). Null when the registry refuses.
    cLuaProcess* Create(cID owner, cID extra, cID wanted);

    uint16_t GetTypeID() const override { return LUA_TYPEID_Process; }

    void SetPatchFunction(PatchFunction patch) { patch_function = patch; }
    PatchFunction GetPatchFunction() const { return patch_function; }

    // The folder of the game's scripts: saved coroutines refer to their functions' script files below it.
    void SetScriptRoot(const char* folder) { script_root = folder != nullptr ? folder : "."; }
    const cBPC_String& GetScriptRoot() const { return script_root; }

    // The "LUAPRO" section's save and load steps.
    static int32_t Serialise_Out();
    static int32_t Serialise_In();

private:
    PatchFunction patch_function = nullptr;
    cBPC_String script_root{"."};
};

// The program's process registry (built on first use, after the program VM, so that it goes first at exit).
cLuaProcessFactory& LUA_ProcessFactory();
