/** @file cKT_Characteristic.h A characteristic of a character (perception, willpower ...). */
#pragma once

#include <cstdint>

// A plain record: created zeroed, freed without a destructor of its own.
struct cKT_Characteristic {
    uint32_t id = 0;
};
