/** @file cKT_Skill.h A skill a member of staff can have. */
#pragma once

#include <cstdint>

// A plain record: created zeroed, freed without a destructor of its own.
struct cKT_Skill {
    uint32_t id = 0;
};
