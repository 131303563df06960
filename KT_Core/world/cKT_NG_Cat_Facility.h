/** @file cKT_NG_Cat_Facility.h An entry of the facility catalogue: a facility a club can build. */
#pragma once

#include <cstdint>

// A plain record: created zeroed, freed without a destructor of its own.
struct cKT_NG_Cat_Facility {
    uint32_t id = 0;
    uint32_t reference_a = 0;
    uint32_t reference_b = 0;
};
