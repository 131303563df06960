/** @file cLuaProcessFactory.cpp The registry of every Lua process. */
#include "cLuaProcessFactory.h"

#include "BPC_Debug.h"

cLuaProcessFactory& LUA_ProcessFactory() {
    // Processes hold the VM: built first, it is destroyed after the registry.
    LUA_VM();
    static cLuaProcessFactory factory;
    return factory;
}

cLuaProcess* cLuaProcessFactory::Create(cID owner, cID extra, cID wanted) {
    cLuaProcess* process = cBPC_Registry<cLuaProcess>::Create(wanted);
    if (process == nullptr) return nullptr;
    process->SetParent(&LUA_VM());
    if (owner.GetTypeIndex() == 0 || owner.GetItemIndex() == 0)
        BPC_WarningPrintf("Adding LuaProcess ( Coroutine ) without a OwnerID!");
    process->SetOwner(owner);
    process->SetExtraID(extra);
    return process;
}
