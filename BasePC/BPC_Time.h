/** @file BPC_Time.h The calendar: packed dates, game minutes since 1800 and the year table between them. */
#pragma once

#include <cstdint>

// Bits 0-4 day, 5-8 month, 9-20 year, 21-25 hour, 26-31 minute.
using BPC_PackedTime = uint32_t;
// Minutes since 1 January 1800, 00:00.
using KT_GameTime = uint32_t;

constexpr KT_GameTime KT_MINUTES_PER_DAY = 1440;
constexpr KT_GameTime KT_MINUTES_PER_WEEK = 10080;
constexpr KT_GameTime KT_MINUTES_PER_YEAR = 525600;
constexpr int32_t BPC_FIRST_YEAR = 1800;
constexpr int32_t BPC_LAST_YEAR = 2399;
constexpr int32_t BPC_CALENDAR_YEARS = 600;
// What Recompose_Time answers for a date outside the table.
constexpr KT_GameTime BPC_TIME_OUT_OF_RANGE = 0x0FFFFFFF;

struct BPC_YearEntry {
    uint8_t leap;   // 1 for a leap year
    int32_t start;  // minutes from 1 January 1800 to 1 January of the year; -1 in the closing entry
};

constexpr BPC_PackedTime Make_Packed_Time(uint32_t day, uint32_t month, uint32_t year, uint32_t hour = 0,
                                          uint32_t minute = 0) {
    return (day & 0x1F) | (month & 0xF) << 5 | (year & 0xFFF) << 9 | (hour & 0x1F) << 21 | (minute & 0x3F) << 26;
}
constexpr uint32_t Packed_Day(BPC_PackedTime p) { return p & 0x1F; }
constexpr uint32_t Packed_Month(BPC_PackedTime p) { return (p >> 5) & 0xF; }
constexpr uint32_t Packed_Year(BPC_PackedTime p) { return (p >> 9) & 0xFFF; }
constexpr uint32_t Packed_Hour(BPC_PackedTime p) { return (p >> 21) & 0x1F; }
constexpr uint32_t Packed_Minute(BPC_PackedTime p) { return (p >> 26) & 0x3F; }

bool Is_Leap_Year(int32_t year);

// Builds the table of `count` years from 1800 (frees an existing one); false for 0 or when it cannot.
bool Initialise_Year_Table(int32_t count);
// Builds the 600-year table at start-up; always 1 (a failure is only printed).
int32_t Initialise_Time();
void Free_Year_Table();
// The table (null before it is built), its number of years and the last valid game minute.
const BPC_YearEntry* Get_Year_Table();
int32_t Get_Year_Table_Count();
KT_GameTime Get_Last_Minute();

KT_GameTime Recompose_Time(const BPC_PackedTime* p);
// Leaves *p unchanged for a time after the last minute of the table (or without a table).
int32_t Decompose_Time(KT_GameTime t, BPC_PackedTime* p);

// -1 when a is later than b, 1 when a is earlier, 0 when equal: sorts the latest date first.
int32_t Compare_Time(BPC_PackedTime a, BPC_PackedTime b);
bool Is_Earlier(BPC_PackedTime a, BPC_PackedTime b);
bool Is_Later(BPC_PackedTime a, BPC_PackedTime b);
bool Is_Same_Time(BPC_PackedTime a, BPC_PackedTime b);

// 0 = Sunday .. 6 = Saturday.
int32_t Get_Day_Of_Week(const BPC_PackedTime* p);
int32_t Get_Day_Of_Week_DMY(int32_t day, int32_t month, int32_t year);
int32_t Get_Days_In_Month(const BPC_PackedTime* p);
int32_t Get_Days_In_Month_MY(int32_t month, int32_t year);

void Increment_Day(BPC_PackedTime* p);
void Decrement_Day(BPC_PackedTime* p);
int32_t Get_Day_Of_Year(const BPC_PackedTime* p);
int32_t Get_Day_Of_Year_Minutes(KT_GameTime t);
int32_t Get_Week_Of_Year(const BPC_PackedTime* p);
void Strip_Time(BPC_PackedTime* p);
KT_GameTime Shift_Time_To_Year(BPC_PackedTime* p, int32_t year);
