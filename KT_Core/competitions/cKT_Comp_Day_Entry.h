/** @file cKT_Comp_Day_Entry.h One day of a competition's calendar: its cell, what happens and the fixture values. */
#pragma once

#include <cstdint>

#include "cID.h"

// Day-type bits.
enum : uint32_t {
    KT_DAY_DRAW = 0x001,
    KT_DAY_MATCH = 0x002,
    KT_DAY_SPARE = 0x008,
    KT_DAY_REPLAY = 0x020,
    KT_DAY_LATER_MATCH = 0x040,
    KT_DAY_END = 0x080,
    KT_DAY_START = 0x100,
    KT_DAY_FIXED = 0x200,
    KT_DAY_SPLIT = 0x800,
};

// A plain record; the structure file gives every field but g_time.
struct cKT_Comp_Day_Entry {
    static constexpr int32_t FILE_SIZE = 40;  // an entry of the structure file
    static constexpr int32_t LAST_CELL = 732;

    uint32_t date = 0;
    int32_t day_index = 0;  // calendar cell 0-732
    uint32_t day_type = 0;
    int32_t g_amount = 0;
    int32_t tv_amount = 0;
    int32_t g_time = 0;
    int32_t tv1_time = 0;
    int32_t tv2_time = 0;
    cID competition;
    int32_t extra = 0;  // not 0: the calendar-entry hook runs on that day
};
