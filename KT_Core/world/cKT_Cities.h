/** @file cKT_Cities.h The cities of the world, rebuilt from cities.bin at every start and never saved. */
#pragma once

#include <cstdint>

#include "cKT_City.h"
#include "cKT_Collection.h"

class cKT_Cities : public cKT_Collection<cKT_City> {
public:
    static constexpr const char* NAME = "Cities";
    static constexpr int32_t ITEM_COUNT = 60000;
    static constexpr int32_t RECORD_SIZE = 8;

    int32_t Create();

    // Loads cities.bin from the assets folder; returns the current error.
    int32_t Initialise();
    // The loader proper, from any path.
    int32_t Load_File(const char* path);
    // Nothing to do each day; acts only on a new day (clock flag 0x02), and with argument 1 only once created.
    int32_t Process_Day(int32_t argument, uint32_t clock_flags);

    // The city at a line, null (no message) when the line holds none.
    cKT_City* Get(int32_t line);
};
