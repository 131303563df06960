/** @file cKT_NG_BusMan_System.h The business managers clubs can hire: generated for a new game, saved in the BUSMAN block. */
#pragma once

#include <cstdint>

#include "cKT_Collection.h"
#include "cKT_NG_BusMan.h"

class cKT_NG_BusMan_System : public cKT_Collection<cKT_NG_BusMan> {
public:
    static constexpr const char* NAME = "BusMans";
    static constexpr int32_t ITEM_COUNT = 31;
    static constexpr int32_t GENERATED = 9;
    static constexpr const char* BLOCK_TAG = "BUSMAN";

    int32_t Create();
    // New game: lines 1 to 9, each with a character rolled from his ID.
    int32_t Create_BusMen();
    int32_t Save_Block();
    // Rebuilds the collection from the BUSMAN block (a count of 0 leaves it empty).
    int32_t Load_Block();
    // Visits every business manager on a new day (clock flag 0x02); with argument 1 only once created.
    // Their day has no work of its own yet. Returns the current error.
    int32_t Process_Day(int32_t argument, uint32_t clock_flags);
};
