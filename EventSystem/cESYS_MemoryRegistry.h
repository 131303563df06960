/** @file cESYS_MemoryRegistry.h Every registered memory type, addressed by its cID. */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cESYS_MemoryReg.h"

class cESYS_MemoryRegistry : public cBPC_Registry<cESYS_MemoryReg> {
public:
    static constexpr uint32_t MAX_DURATION = 50000;

    uint16_t GetTypeID() const override;

    // A new memory type, or null (bad arguments or no index left).
    cESYS_MemoryReg* Register(const char* name, int32_t value_type, uint32_t duration, int32_t single);
    // The type registered at the ID's index half, or null.
    cESYS_MemoryReg* Find(cID type) const;
};

// The program's one memory-type registry.
cESYS_MemoryRegistry& ESYS_MemoryRegistry();
