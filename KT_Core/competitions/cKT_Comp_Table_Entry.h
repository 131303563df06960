/** @file cKT_Comp_Table_Entry.h One row of a competition table. */
#pragma once

#include <cstdint>

// A plain record: created zeroed, freed without a destructor of its own.
struct cKT_Comp_Table_Entry {
    uint32_t id = 0;
};
