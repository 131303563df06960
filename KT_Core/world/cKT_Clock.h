/** @file cKT_Clock.h The game's calendar: current minute, boundaries crossed by the last advance, season dates. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"

// Flag bits of cKT_Clock::flags.
enum : uint32_t {
    KT_CLOCK_NEW_DAY = 0x02,
    KT_CLOCK_WEEK_MARK = 0x04,
    KT_CLOCK_NEW_MONTH = 0x08,
    KT_CLOCK_NEW_YEAR = 0x10,
    KT_CLOCK_DAY_EVENT = 0x20,
    KT_CLOCK_WEEK_EVENT = 0x40,
    KT_CLOCK_MONTH_EVENT = 0x80,
    KT_CLOCK_YEAR_EVENT = 0x100,
    KT_CLOCK_EVENT_200 = 0x200,
    KT_CLOCK_EVENT_400 = 0x400,
    KT_CLOCK_DAY_COMPLETED = 0x800,
};

// Called on each new day; never stored in a save.
using KT_DayCallback = void (*)();

class cKT_Clock {
public:
    // The TIME block is these 18 words, little-endian, in this order.
    static constexpr int32_t WORD_COUNT = 18;
    static constexpr int32_t RECORD_SIZE = WORD_COUNT * 4;
    static constexpr const char* SAVE_TAG = "TIME";

    uint32_t flags = 0;
    KT_GameTime start = 0;    // when the game started
    KT_GameTime target = 0;   // time to run to; 0 = none
    KT_GameTime now = 0;
    KT_GameTime previous = 0;  // `now` before the last advance
    uint32_t last_day = 0;
    KT_GameTime last_week_mark = 0;
    uint32_t last_month = 0;
    uint32_t last_year = 0;
    BPC_PackedTime packed_now = 0;
    // Season dates, game times of 00:00 on their day.
    KT_GameTime april_date = 0;      // second Sunday of April, next year
    KT_GameTime march_deadline = 0;  // last Thursday on or before 31 March, next year
    KT_GameTime january_start = 0;   // 1 January, next year
    KT_GameTime january_end = 0;     // 31 January, next year
    KT_GameTime june_first = 0;      // 1 June, this year
    KT_GameTime august_end = 0;      // 31 August, this year
    KT_GameTime christmas = 0;       // 24 December, this year
    KT_DayCallback day_callback = nullptr;

    // Every word to 0 (and no callback).
    void Reset();
    // Moves `now` on by `minutes` and records the boundaries crossed; on 1 June the season dates are
    // recomputed. Always 1.
    int32_t Advance(uint32_t minutes);

    // All season dates from the year of packed_now; each setter does its own.
    void Set_Season_Dates();
    void Set_March_Deadline();
    void Set_Christmas_Date();
    void Set_April_Date();
    void Set_January_Window();
    void Set_First_Of_June_Date();
    void Set_Season_End_Date();

    // The 18 words as saved; the callback word is always 0, a code address never goes into a file.
    void Encode(uint8_t out[RECORD_SIZE]) const;
    // Every word but the callback's; the clock keeps its own callback.
    void Decode(const uint8_t in[RECORD_SIZE]);

    // The TIME block through the game's serialiser. A block of another tag, record size or count is
    // refused (BPC_ERR_SS_CORRUPT_LOAD) and the clock is left as it was. Both return the current error.
    int32_t Serialise_Out() const;
    int32_t Serialise_In();

private:
    // The game time of a day in the year of packed_now (plus year_offset), at packed_now's hour and minute.
    KT_GameTime Date_In_Year(uint32_t day, uint32_t month, int32_t year_offset) const;
};
