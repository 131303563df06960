/** @file cKT_CV_Entry.h One skill entry of a person's skill list. */
#pragma once

#include <cstdint>

// A plain record: created zeroed, freed without a destructor of its own.
struct cKT_CV_Entry {
    uint32_t id = 0;
};
