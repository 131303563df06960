/** @file cKT_Comp_Day_Entry.h One day of a competition's calendar: its cell, what happens and the fixture values. */
#pragma once

#include <cstdint>

#include "cKT_Calendar_Entry.h"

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

// The competitions and the fixture system share one record: the fixtures keep pointers into the calendar.
using cKT_Comp_Day_Entry = cKT_Calendar_Entry;
