/** @file cKT_Comp_Pool.h A pool: a node that plays no matches and gathers clubs for other competitions to draw from. */
#pragma once

#include <cstdint>

#include "cKT_Competition.h"

// Always active; never lays fixtures, records nothing in club records and pays nothing (the base draw and end
// leave those out for the pool format).
class cKT_Comp_Pool : public cKT_Competition {
public:
    cKT_Comp_Pool() = default;
    ~cKT_Comp_Pool() override;

    // Both own fields 0, then the base clear.
    void Clear() override;
    // Clears the fixtures-scheduled bit. 1.
    int32_t Schedule_Fixtures() override;

    // The base start. 1.
    virtual int32_t Start_Pool(const cKT_Comp_Day_Entry* entry);
    // Nothing for a definition not plugged in; a pool that never ended and holds clubs only reshuffles them;
    // otherwise the base draw, whose result it returns.
    virtual int32_t Draw_Pool(const cKT_Comp_Day_Entry* entry);
    // A running pool ends (base end) and takes its next season time from its next end day, or start day when
    // it has one, a year on. 1.
    virtual int32_t End_Pool(const cKT_Comp_Day_Entry* entry);

    KT_GameTime next_season_time = 0;
    int32_t reserved = 0;
};
