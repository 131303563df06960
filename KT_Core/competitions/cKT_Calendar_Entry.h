/** @file cKT_Calendar_Entry.h One day entry of the competition calendar: a competition's day and what happens on it. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

struct cKT_Calendar_Entry {
    static constexpr int32_t FILE_SIZE = 40;  // an entry of the structure file
    static constexpr int32_t LAST_CELL = 732;
    static constexpr uint32_t DRAW_DAY = 0x001;
    static constexpr uint32_t MATCH_DAY = 0x002;
    static constexpr uint32_t SPARE_DAY = 0x008;
    static constexpr uint32_t REPLAY_DAY = 0x020;  // its fixtures move only onto other such days
    static constexpr uint32_t FIXED_DATE = 0x200;  // its fixtures keep the date's day and month

    KT_GameTime date = 0;  // the cell's day in the reference years
    int32_t day_index = 0;  // the calendar cell
    uint32_t day_type = 0;
    int32_t g_amount = 0;
    int32_t tv_amount = 0;
    int32_t g_time = 0;
    int32_t tv1_time = 0;
    int32_t tv2_time = 0;
    cID competition;
    int32_t extra = 0;  // not 0: the calendar-entry hook runs on that day

    bool Is_Fixed() const { return (day_type & FIXED_DATE) != 0; }
};
