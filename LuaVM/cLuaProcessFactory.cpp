/** @file cLuaProcessFactory.cpp The registry of every Lua process. */
#include "cLuaProcessFactory.h"

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cSS_System.h"

// The static is built on the first call, and later calls return the same object. Static locals are
// destroyed in the reverse order of their construction, which is what the call to LUA_VM relies
// on.
cLuaProcessFactory& LUA_ProcessFactory() {
    // Processes hold the VM: built first, it is destroyed after the registry.
    LUA_VM();
    static cLuaProcessFactory factory;
    return factory;
}

// The new process has a parent and IDs but no thread yet, so it cannot be resumed until
// cLuaProcess::Create or cLuaProcess::Serialise_In gives it one.
cLuaProcess* cLuaProcessFactory::Create(cID owner, cID extra, cID wanted) {
    cLuaProcess* process = cBPC_Registry<cLuaProcess>::Create(wanted);
    if (process == nullptr) return nullptr;
    process->SetParent(&LUA_VM());
    // An ID with a zero type or item index counts as no owner. That only earns a warning: the
    // process is still made and returned.
    if (owner.GetTypeIndex() == 0 || owner.GetItemIndex() == 0)
        BPC_WarningPrintf("Adding LuaProcess ( Coroutine ) without a OwnerID!");
    process->SetOwner(owner);
    process->SetExtraID(extra);
    return process;
}

int32_t cLuaProcessFactory::Serialise_Out() {
    cLuaProcessFactory& factory = LUA_ProcessFactory();
    SS_System().WriteBlockHeader(cLuaProcess::Header::SIZE, "LUAPRO", factory.GetCount());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // Index 0 means no process, so the walk starts at 1. It must write as many records as the
    // block header announced, because the load reads exactly that count.
    for (int32_t index = 1; index < CAPACITY; ++index) {
        cLuaProcess* process = factory.GetByID(index);
        if (process == nullptr) continue;
        cLuaProcess::Serialise_Out(process);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cLuaProcessFactory::Serialise_In() {
    cLuaProcessFactory& factory = LUA_ProcessFactory();
    SS_System().ReadBlock("LUAPRO", cLuaProcess::Header::SIZE, CAPACITY - 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = SS_System().GetCount();
    if (count == 0) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);

    // Cleared only once the block header has been read, so that the saved IDs find their indices
    // free.
    factory.Clear();
    bool dropped = false;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[cLuaProcess::Header::SIZE] = {};
        SS_System().ReadBytes(bytes, cLuaProcess::Header::SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        const cLuaProcess::Header header = cLuaProcess::Header::Decode(bytes);
        // Later sections find processes by these IDs: one of another type, or out of range, is damage.
        if (header.id.GetTypeIndex() != factory.GetTypeID() || header.id.GetItemIndex() == 0 ||
            header.id.GetItemIndex() >= CAPACITY) {
            BPC_ErrorPrintf("LUAPRO: bad process ID %u\n", header.id.GetValue());
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
        cLuaProcess* process = factory.Create(header.owner, header.extra_id, header.id);
        if (process == nullptr) {
            BPC_ErrorPrintf("LUAPRO: process ID %u saved twice\n", header.id.GetValue());
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
        bool bad_image = false;
        // The whole image is read before it is restored, so after a bad image the stream already
        // stands at the next header.
        cLuaProcess::Serialise_In(process, header, &bad_image);
        if (bad_image) {
            factory.Delete(process->Get_ID());
            dropped = true;
        }
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    // Raised once the section is read, so that the processes after a bad image still come back.
    if (dropped) BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);

    // Patching waits until the last record is in, so a patch function can look up any restored
    // process.
    if (factory.patch_function != nullptr) {
        for (int32_t index = 1; index < CAPACITY; ++index) {
            cLuaProcess* process = factory.GetByID(index);
            if (process != nullptr) factory.patch_function(process);
        }
    }
    return BPC_Error().GetCurrent();
}
