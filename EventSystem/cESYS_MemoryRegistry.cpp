/** @file cESYS_MemoryRegistry.cpp Every registered memory type, addressed by its cID. */
#include "cESYS_MemoryRegistry.h"

#include "cBPC_TypeID_System.h"

// Registers memory types and finds them again by the index half of their cID. Register checks its
// arguments before it takes an index, so a refused call uses none up, and only then creates the
// type and fills it in.
uint16_t cESYS_MemoryRegistry::GetTypeID() const {
    return ESYS_TYPEID_MemoryReg;
}

cESYS_MemoryReg* cESYS_MemoryRegistry::Register(const char* name, int32_t value_type, uint32_t duration,
                                                int32_t single) {
    // Both ends of the range are allowed: 1 and 50000 days pass, 0 and 50001 do not.
    if (name == nullptr || duration == 0 || duration > MAX_DURATION) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return nullptr;
    }
    // Any non-zero code registers (the scripts pass 13 for text memories); only 5, 6 and 9 make memories.
    if (value_type == 0) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return nullptr;
    }
    const uint32_t index = AllocateID();
    if (index == 0) return nullptr;
    cESYS_MemoryReg* reg = Create(cID(GetTypeID(), static_cast<uint16_t>(index)));
    if (reg == nullptr) {
        BPC_SETERROR(BPC_ERR_MEMORY);
        return nullptr;
    }
    reg->name = name;
    reg->value_type = value_type;
    reg->duration = duration;
    reg->single = single;
    return reg;
}

cESYS_MemoryReg* cESYS_MemoryRegistry::Find(cID type) const {
    // Index 0 marks an empty ID. The type half is not compared, so any ID with index 7 finds the
    // type registered at 7.
    if (type.GetItemIndex() == 0) return nullptr;
    return GetByID(type.GetItemIndex());
}

cESYS_MemoryRegistry& ESYS_MemoryRegistry() {
    static cESYS_MemoryRegistry registry;
    return registry;
}
