/** @file cKT_Stadiums.h The stadiums of the world: stadiums.bin and the STADIUM save block. */
#pragma once

#include <cstdint>

#include "cKT_Collection.h"
#include "cKT_Stadium.h"

class cKT_Stadiums : public cKT_Collection<cKT_Stadium> {
public:
    static constexpr const char* NAME = "Stadiums";
    static constexpr int32_t ITEM_COUNT = 60001;
    static constexpr int32_t RECORD_SIZE = 8;
    static constexpr int32_t SAVE_RECORD_SIZE = 32;
    static constexpr const char* SAVE_TAG = "STADIUM";
    static constexpr uint32_t FLAG_SOME_CHANGED = 1u << 1;

    int32_t Create();

    // Loads stadiums.bin from the assets folder; returns the current error.
    int32_t PnP_Initialise();
    // The loader proper, from any path.
    int32_t Load_File(const char* path);
    int32_t Save_Block();
    int32_t Load_Block();
    // Runs every stadium's Update; acts only on a new day (clock flag 0x02), and with argument 1 only once created.
    int32_t Process_Day(int32_t argument, uint32_t clock_flags);

    // The stadium at a line, null (no message) when the line holds none.
    cKT_Stadium* Get(int32_t line);

    // Bit 1: a stadium changed. Kept apart from the collection's own flags, whose bit 1 says it is allocated.
    uint32_t flags = 0;
};
