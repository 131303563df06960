/** @file cESYS_MemoryFactory.cpp Every entity's memory system, and their save section "MEMFAC". */
#include "cESYS_MemoryFactory.h"

#include <bit>
#include <map>
#include <unordered_set>
#include <vector>
#include <climits>

#include "BPC_Debug.h"
#include "cBPC_Reader.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cESYS_MemoryReg.h"
#include "cESYS_MemoryRegistry.h"
#include "cSS_System.h"

namespace {
constexpr const char* MEMFAC_TAG = "MEMFAC";
}

cESYS_MemoryFactory::~cESYS_MemoryFactory() {
    // At exit the entities and their resolvers may be gone already: only the systems are deleted.
    cBPC_Registry<cESYS_MemorySystem>::Clear();
}

void cESYS_MemoryFactory::Clear() {
    // A load clears the factory; an entity that was not reset first must not keep a dangling pointer.
    for (int32_t index = 1; index <= Highest(); ++index) {
        cESYS_MemorySystem* system = GetByID(index);
        if (system == nullptr) continue;
        cESYS_Base* entity = ESYS_ResolveEntity(system->owner);
        if (entity != nullptr && entity->memory_system == system) entity->memory_system = nullptr;
    }
    cBPC_Registry<cESYS_MemorySystem>::Clear();
}

uint16_t cESYS_MemoryFactory::GetTypeID() const {
    return ESYS_TYPEID_MemorySystem;
}

cESYS_MemorySystem* cESYS_MemoryFactory::Create(cID owner) {
    cESYS_MemorySystem* system = cBPC_Registry<cESYS_MemorySystem>::Create(cID());
    if (system != nullptr) system->owner = owner;
    return system;
}

int32_t cESYS_MemoryFactory::Serialise_Out() {
    cESYS_MemoryFactory& factory = ESYS_MemoryFactory();
    int32_t count = 0;
    for (int32_t index = 1; index <= factory.Highest(); ++index) {
        const cESYS_MemorySystem* system = factory.GetByID(index);
        if (system == nullptr) continue;
        for (const cESYS_MemoryBase* memory : system->memories) count += memory != nullptr ? 1 : 0;
    }
    SS_System().WriteBlockHeader(ESYS_MEMORY_RECORD_SIZE, MEMFAC_TAG, count);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t index = 1; index <= factory.Highest(); ++index) {
        const cESYS_MemorySystem* system = factory.GetByID(index);
        if (system == nullptr) continue;
        if (system->Serialise_Out() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

int32_t cESYS_MemoryFactory::Serialise_In() {
    cSS_System& ss = SS_System();
    // Another tag or record size is refused as a corrupt load.
    ss.ReadBlock(MEMFAC_TAG, ESYS_MEMORY_RECORD_SIZE, MAX_SAVED_MEMORIES);
    if (BPC_ISFATAL()) {
        if (ss.GetCount() > MAX_SAVED_MEMORIES)
            BPC_ErrorPrintf("MEMFAC refused: %d records (at most %d)", ss.GetCount(), MAX_SAVED_MEMORIES);
        return BPC_Error().GetCurrent();
    }
    if (ss.GetCount() == 0) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);

    cESYS_MemoryFactory& factory = ESYS_MemoryFactory();
    factory.Clear();
    // Morale depends on all of an owner's memories: worked out once per owner after the block, not after every
    // record, which would make a load quadratic in one owner's memories.
    std::vector<cESYS_Base*> touched;
    std::unordered_set<cESYS_Base*> seen;
    std::map<std::pair<const cESYS_MemorySystem*, uint32_t>, cESYS_MemoryBase*> singles;
    struct cUpdateMorale {
        std::vector<cESYS_Base*>& owners;
        ~cUpdateMorale() {
            for (cESYS_Base* owner : owners) owner->Memory_UpdateMorale();
        }
    } update{touched};
    const int32_t count = ss.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        uint8_t record[ESYS_MEMORY_RECORD_SIZE] = {};
        ss.ReadBytes(record, ESYS_MEMORY_RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        cBPC_Reader in(record, ESYS_MEMORY_RECORD_SIZE);
        const cID owner_id = cID::FromValue(in.U32("owner"));
        const cID type = cID::FromValue(in.U32("type"));
        in.Skip("extra id", 4);
        const KT_GameTime timestamp = in.U32("timestamp");
        const int32_t value_kind = in.I32("value kind");
        const float modifier = in.F32("modifier");
        const uint32_t value =
            value_kind == ESYS_MEMVALUE_FLOAT ? std::bit_cast<uint32_t>(in.F32("value")) : in.U32("value");
        // A strength that is no number would make its owner's morale none either.
        if (in.Failed()) {
            BPC_ErrorPrintf("MEMFAC refused: %s", in.Why());
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
        cESYS_Base* entity = ESYS_ResolveEntity(owner_id);
        if (entity == nullptr) continue;
        if (entity->memory_system == nullptr) {
            cID owner;
            entity->Get_ID(&owner);
            entity->memory_system = factory.Create(owner);
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
            if (entity->memory_system == nullptr) continue;
        }
        cESYS_MemorySystem* system = entity->memory_system;
        // A single type's memory is remembered once made, so its later records never search the owner's list.
        cESYS_MemoryBase*& known = singles[{system, type.GetValue()}];
        cESYS_MemoryBase* memory = nullptr;
        switch (value_kind) {
            case ESYS_MEMVALUE_Z32:
                memory = system->AddZ32(type, timestamp, static_cast<int32_t>(value), modifier, known);
                break;
            case ESYS_MEMVALUE_ZU32: memory = system->AddU32(type, timestamp, value, modifier, known); break;
            case ESYS_MEMVALUE_FLOAT:
                memory = system->AddFloat(type, timestamp, std::bit_cast<float>(value), modifier, known);
                break;
            default: break;
        }
        const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Find(type);
        if (memory != nullptr && reg != nullptr && reg->single) known = memory;
        if (seen.insert(entity).second) touched.push_back(entity);
    }
    return BPC_Error().GetCurrent();
}

cESYS_MemoryFactory& ESYS_MemoryFactory() {
    static cESYS_MemoryFactory factory;
    return factory;
}
