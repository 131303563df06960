/** @file cESYS_MemoryReg.h A registered kind of memory: its name, how long it lasts and what value it holds. */
#pragma once

#include <cstdint>

#include "cBPC_String.h"
#include "cID.h"

// Value-type codes of memory types and of saved memories.
enum : int32_t {
    ESYS_MEMVALUE_Z32 = 5,
    ESYS_MEMVALUE_ZU32 = 6,
    ESYS_MEMVALUE_FLOAT = 9,
};

class cESYS_MemoryReg {
public:
    cESYS_MemoryReg() = default;
    virtual ~cESYS_MemoryReg();

    cID id;
    cBPC_String name;
    uint32_t duration = 0;  // days, 1 to 50,000
    int32_t value_type = 0;
    int32_t single = 0;  // at most one memory of this type per entity
};
