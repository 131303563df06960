/** @file BPC_Time.cpp The calendar: year table, packing and unpacking of dates, day stepping and weekdays. */
#include "BPC_Time.h"

#include <array>
#include <atomic>
#include <cstdlib>

#include "BPC_Debug.h"

namespace {
// Converts between packed dates and minutes since 1800 through a heap-allocated table of year
// starts, and does day stepping, weekday and week arithmetic on top. The table must be built
// before the conversions, the day and week of the year or the year shift are of use; without it
// they answer 0. Weekdays, month lengths, comparison and day stepping work from the packed fields
// alone. Decompose_Time keeps its last answer, so building or freeing the table also clears that
// answer.
BPC_YearEntry* g_year_table = nullptr;
int32_t g_year_count = 0;
KT_GameTime g_last_minute = 0;

// Month starts in minutes from 1 January. The thirteenth entry is the length of the year.
constexpr int32_t kMonthStartCommon[13] = {0,      44640,  84960,  129600, 172800, 217440, 260640,
                                           305280, 349920, 393120, 437760, 480960, 525600};
constexpr int32_t kMonthStartLeap[13] = {0,      44640,  86400,  131040, 174240, 218880, 262080,
                                         306720, 351360, 394560, 439200, 482400, 527040};
constexpr int32_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Month terms of the weekday sum in Get_Day_Of_Week_DMY; they hold only with January and February
// counted in the year before.
constexpr int32_t kWeekdayOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};

// The packed day and month of each day of the year (0-365), common years first, then leap years.
constexpr std::array<std::array<uint16_t, 366>, 2> Day_And_Month_Table() {
    std::array<std::array<uint16_t, 366>, 2> table{};
    for (int leap = 0; leap < 2; ++leap) {
        const int32_t* starts = leap ? kMonthStartLeap : kMonthStartCommon;
        // The month carries over from day to day, since the days only rise. Entry 365 of the
        // common row lies past 31 December, and Decompose_Time never reaches it.
        int month = 0;
        for (int day = 0; day < 366; ++day) {
            const int32_t minute = day * static_cast<int32_t>(KT_MINUTES_PER_DAY);
            while (month < 11 && minute >= starts[month + 1]) ++month;
            const uint32_t day_of_month = static_cast<uint32_t>((minute - starts[month]) / 1440 + 1);
            // Day and month fill bits 0 to 8, so the entry fits 16 bits; the year is left 0 for
            // Decompose_Time to add.
            table[static_cast<size_t>(leap)][static_cast<size_t>(day)] =
                static_cast<uint16_t>(Make_Packed_Time(day_of_month, static_cast<uint32_t>(month + 1), 0));
        }
    }
    return table;
}
constexpr std::array<std::array<uint16_t, 366>, 2> kDayAndMonth = Day_And_Month_Table();

// The last answer of Decompose_Time, the minute in the high half and its date in the low: the daily passes ask
// for today's date over and over. One word, so that a reader never pairs a minute with another minute's date.
// The key of kNoAnswer lies past the last minute of any table, so it is never looked up.
constexpr uint64_t kNoAnswer = ~uint64_t{0};
std::atomic<uint64_t> g_last_answer{kNoAnswer};

// The packed year field has 12 bits: a longer table could not be reached from a packed date.
constexpr int32_t kMaxYears = 0xFFF - BPC_FIRST_YEAR + 1;

// The table may hold fewer years than the calendar's 600, so the year is checked against the built
// count as well as the fixed limits.
bool Year_In_Table(int32_t year) {
    return g_year_table != nullptr && year >= BPC_FIRST_YEAR && year <= BPC_LAST_YEAR &&
           year - BPC_FIRST_YEAR < g_year_count;
}

// Replaces the low 21 bits (day, month, year) and keeps the hour and minute above them.
BPC_PackedTime With_Date(BPC_PackedTime p, uint32_t day, uint32_t month, uint32_t year) {
    return (p & ~0x1FFFFFu) | (Make_Packed_Time(day, month, year) & 0x1FFFFFu);
}
}  // namespace

// The Gregorian rule: 1900 is a common year, 2000 a leap year.
bool Is_Leap_Year(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A count of 0 or less leaves the present table in place, but past that check the old table is
// gone even when the new one cannot be made. One entry more than `count` is allocated, for the
// closing entry.
bool Initialise_Year_Table(int32_t count) {
    if (count <= 0) return false;
    Free_Year_Table();
    BPC_YearEntry* table = count > kMaxYears ? nullptr
                                             : static_cast<BPC_YearEntry*>(std::malloc(sizeof(BPC_YearEntry) *
                                                                                       static_cast<size_t>(count + 1)));
    if (table == nullptr) {
        BPC_WarningPrintf("Cant create the BPC Year Table");
        return false;
    }
    int32_t start = 0;
    for (int32_t i = 0; i < count; ++i) {
        const bool leap = Is_Leap_Year(BPC_FIRST_YEAR + i);
        table[i].leap = leap ? 1 : 0;
        table[i].start = start;
        // 1804 is a leap year starting at 2102400, so 1805 starts 527040 minutes later, at
        // 2629440.
        start += static_cast<int32_t>(leap ? KT_MINUTES_PER_YEAR + KT_MINUTES_PER_DAY : KT_MINUTES_PER_YEAR);
    }
    table[count].leap = 0;
    table[count].start = -1;
    g_year_table = table;
    g_year_count = count;
    // After the loop, start is the first minute past the table.
    g_last_minute = static_cast<KT_GameTime>(start) - 1;
    g_last_answer.store(kNoAnswer, std::memory_order_relaxed);
    return true;
}

int32_t Initialise_Time() {
    Free_Year_Table();
    if (!Initialise_Year_Table(BPC_CALENDAR_YEARS)) {
        BPC_ErrorPrintf("BPC - Initialise_Time: Cant generate calendar table\n");
    }
    return 1;
}

// Pointers obtained earlier from Get_Year_Table dangle after this. Calling it with no table built
// does nothing harmful, as free accepts null.
void Free_Year_Table() {
    std::free(g_year_table);
    g_year_table = nullptr;
    g_year_count = 0;
    g_last_minute = 0;
    g_last_answer.store(kNoAnswer, std::memory_order_relaxed);
}

const BPC_YearEntry* Get_Year_Table() { return g_year_table; }
int32_t Get_Year_Table_Count() { return g_year_count; }
KT_GameTime Get_Last_Minute() { return g_last_minute; }

// Adds the year's start, the month's start and the time within the month: 1 March 1804, 10:30 is
// 2102400 + 86400 + 630 = 2189430. Only year and month are checked.
KT_GameTime Recompose_Time(const BPC_PackedTime* p) {
    if (p == nullptr || g_year_table == nullptr) return 0;
    const int32_t year = static_cast<int32_t>(Packed_Year(*p));
    const uint32_t month = Packed_Month(*p);
    // A month outside 1..12 has no entry in the month tables: it is as far out of range as the year.
    if (!Year_In_Table(year) || month < 1 || month > 12) {
        BPC_ErrorPrintf("Recompose_Time: Date out of tabled Range");
        return BPC_TIME_OUT_OF_RANGE;
    }
    const int32_t* starts = Is_Leap_Year(year) ? kMonthStartLeap : kMonthStartCommon;
    KT_GameTime t = static_cast<KT_GameTime>(g_year_table[year - BPC_FIRST_YEAR].start);
    t += static_cast<KT_GameTime>(starts[month - 1]);
    // A day past the month's end runs on into the next month, and day 0 steps back one day through
    // unsigned wrap-around.
    return t + Packed_Minute(*p) + Packed_Hour(*p) * 60 + (Packed_Day(*p) - 1) * KT_MINUTES_PER_DAY;
}

// Returns 0 on every path, so a caller cannot tell from the result whether *p was written.
int32_t Decompose_Time(KT_GameTime t, BPC_PackedTime* p) {
    if (p == nullptr || g_year_table == nullptr || t > g_last_minute) return 0;
    const uint64_t last = g_last_answer.load(std::memory_order_relaxed);
    if (static_cast<KT_GameTime>(last >> 32) == t) {
        *p = static_cast<BPC_PackedTime>(last);
        return 0;
    }
    // Leap days only add, so the estimate is never short of the year; the closing entry (start -1) is never
    // taken as a year.
    int32_t y = static_cast<int32_t>(t / KT_MINUTES_PER_YEAR);
    while (y > 0 && (y >= g_year_count || t < static_cast<KT_GameTime>(g_year_table[y].start))) --y;
    // Minute 2629439 is first estimated as year 5 (1805), whose start is one minute later, so y
    // steps back to 4. That leaves r = 527039, which is day 365, 23:59: 31 December 1804.
    const uint32_t r = t - static_cast<KT_GameTime>(g_year_table[y].start);
    const uint32_t day_of_year = r / KT_MINUTES_PER_DAY;
    const uint32_t in_day = r - day_of_year * KT_MINUTES_PER_DAY;
    const uint32_t hour = in_day / 60;
    *p = kDayAndMonth[g_year_table[y].leap != 0 ? 1 : 0][day_of_year] |
         Make_Packed_Time(0, 0, static_cast<uint32_t>(y + BPC_FIRST_YEAR), hour, in_day - hour * 60);
    g_last_answer.store(uint64_t{t} << 32 | *p, std::memory_order_relaxed);
    return 0;
}

// Compares field by field from the year down, because the packed word has the minute in its
// highest bits and comparing whole words would sort by minute first.
int32_t Compare_Time(BPC_PackedTime a, BPC_PackedTime b) {
    const uint32_t fa[5] = {Packed_Year(a), Packed_Month(a), Packed_Day(a), Packed_Hour(a), Packed_Minute(a)};
    const uint32_t fb[5] = {Packed_Year(b), Packed_Month(b), Packed_Day(b), Packed_Hour(b), Packed_Minute(b)};
    for (int i = 0; i < 5; ++i) {
        if (fa[i] > fb[i]) return -1;
        if (fa[i] < fb[i]) return 1;
    }
    return 0;
}

bool Is_Earlier(BPC_PackedTime a, BPC_PackedTime b) { return Compare_Time(a, b) == 1; }
bool Is_Later(BPC_PackedTime a, BPC_PackedTime b) { return Compare_Time(a, b) == -1; }
bool Is_Same_Time(BPC_PackedTime a, BPC_PackedTime b) { return Compare_Time(a, b) == 0; }

// January and February count as the end of the previous year, which puts the leap day last. For 1
// January 2000, y is 1999 and the sum 0 + 1 + 1999 + 499 - 19 + 4 = 2484 leaves 6, a Saturday. A
// month outside 1 to 12 gives 0, the same as a Sunday.
int32_t Get_Day_Of_Week_DMY(int32_t day, int32_t month, int32_t year) {
    if (month < 1 || month > 12) return 0;
    const int32_t y = month < 3 ? year - 1 : year;
    const int32_t w = (kWeekdayOffset[month - 1] + day + y + y / 4 - y / 100 + y / 400) % 7;
    // The remainder takes the sign of the sum, which can be negative for years below 1.
    return w < 0 ? w + 7 : w;
}

int32_t Get_Day_Of_Week(const BPC_PackedTime* p) {
    if (p == nullptr) return 0;
    return Get_Day_Of_Week_DMY(static_cast<int32_t>(Packed_Day(*p)), static_cast<int32_t>(Packed_Month(*p)),
                               static_cast<int32_t>(Packed_Year(*p)));
}

int32_t Get_Days_In_Month_MY(int32_t month, int32_t year) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && Is_Leap_Year(year)) return 29;
    return kDaysInMonth[month - 1];
}

int32_t Get_Days_In_Month(const BPC_PackedTime* p) {
    if (p == nullptr) return 0;
    return Get_Days_In_Month_MY(static_cast<int32_t>(Packed_Month(*p)), static_cast<int32_t>(Packed_Year(*p)));
}

void Increment_Day(BPC_PackedTime* p) {
    if (p == nullptr) return;
    uint32_t day = Packed_Day(*p) + 1;
    uint32_t month = Packed_Month(*p);
    uint32_t year = Packed_Year(*p);
    // A month outside 1 to 12 has 0 days, so it rolls over at once: month 0 becomes 1 January of
    // the same year, month 13 becomes 1 January of the next.
    if (static_cast<int32_t>(day) > Get_Days_In_Month_MY(static_cast<int32_t>(month), static_cast<int32_t>(year))) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    *p = With_Date(*p, day, month, year);
}

void Decrement_Day(BPC_PackedTime* p) {
    if (p == nullptr) return;
    uint32_t day = Packed_Day(*p);
    uint32_t month = Packed_Month(*p);
    uint32_t year = Packed_Year(*p);
    if (day > 1) {
        --day;
    } else {
        // Month 0 and months above 12 are treated like January and lead to December of the year
        // before.
        if (month <= 1 || month > 12) {
            month = 12;
            --year;
        } else {
            --month;
        }
        // Month and year are already the new ones here, so 1 March 2000 becomes 29 February.
        day = static_cast<uint32_t>(Get_Days_In_Month_MY(static_cast<int32_t>(month), static_cast<int32_t>(year)));
    }
    *p = With_Date(*p, day, month, year);
}

// Counts from 0 for 1 January; 0 also stands for a null, untabled or otherwise refused date.
int32_t Get_Day_Of_Year(const BPC_PackedTime* p) {
    // Checking the year first keeps Recompose_Time from printing an error for an untabled one.
    if (p == nullptr || !Year_In_Table(static_cast<int32_t>(Packed_Year(*p)))) return 0;
    const KT_GameTime t = Recompose_Time(p);
    if (t == BPC_TIME_OUT_OF_RANGE || t > g_last_minute) return 0;
    const KT_GameTime start =
        static_cast<KT_GameTime>(g_year_table[static_cast<int32_t>(Packed_Year(*p)) - BPC_FIRST_YEAR].start);
    // Day 0 of January falls before the year's start, where the unsigned difference would wrap.
    return t < start ? 0 : static_cast<int32_t>((t - start) / KT_MINUTES_PER_DAY);
}

int32_t Get_Day_Of_Year_Minutes(KT_GameTime t) {
    if (g_year_table == nullptr || t > g_last_minute) return 0;
    // The checks above ensure that Decompose_Time fills p, so its year is a valid index into the
    // table.
    BPC_PackedTime p = 0;
    Decompose_Time(t, &p);
    const KT_GameTime start =
        static_cast<KT_GameTime>(g_year_table[static_cast<int32_t>(Packed_Year(p)) - BPC_FIRST_YEAR].start);
    return static_cast<int32_t>((t - start) / KT_MINUTES_PER_DAY);
}

// Weeks are blocks of seven days from 1 January, whatever the weekday. Days 364 and 365 would make
// a week 52 and are counted in week 51.
int32_t Get_Week_Of_Year(const BPC_PackedTime* p) {
    if (g_year_table == nullptr) return 0;
    const int32_t day = Get_Day_Of_Year(p);
    return day >= 364 ? 51 : day / 7;
}

void Strip_Time(BPC_PackedTime* p) {
    if (p != nullptr) *p &= 0x1FFFFFu;
}

// Moves a date to another year and then by up to six days, so that it keeps its weekday. 15 March
// 2000 shifted to 2001 lands on 14 March 2001, 364 days on and again a Wednesday. A refused date
// or target year leaves *p unchanged.
KT_GameTime Shift_Time_To_Year(BPC_PackedTime* p, int32_t year) {
    if (p == nullptr || g_year_table == nullptr) return 0;
    const KT_GameTime t = Recompose_Time(p);
    if (t == BPC_TIME_OUT_OF_RANGE) return t;
    const int32_t own = static_cast<int32_t>(Packed_Year(*p));
    int32_t d = year - own;
    int32_t direction = d < 0 ? -1 : 1;
    if (d == 0) {
        // Within its own year a date at either end moves across the year boundary to keep its weekday.
        const int32_t week = Get_Week_Of_Year(p);
        if (week == 0) {
            d = 1;
        } else if (week == 51) {
            d = -1;
            direction = -1;
        }
    }
    // Tested after d is settled: a date in the first week of 2399 shifted to 2399 asks for 2400
    // and is refused.
    if (!Year_In_Table(own + d)) {
        BPC_ErrorPrintf("Recompose_Time: Date out of tabled Range");
        return BPC_TIME_OUT_OF_RANGE;
    }
    const int64_t s0 = g_year_table[own - BPC_FIRST_YEAR].start;
    const int64_t s1 = g_year_table[own + d - BPC_FIRST_YEAR].start;
    const int64_t span = s1 > s0 ? s1 - s0 : s0 - s1;
    // A common year moves the weekday by one day and each leap day by one more. From 2000 to 2001
    // the span is 366 days, so the drift is 1 + 1 = 2.
    const int64_t drift = (d < 0 ? -d : d) + (span % KT_MINUTES_PER_YEAR) / KT_MINUTES_PER_DAY;
    int64_t shifted = static_cast<int64_t>(t) + (s1 - s0);
    // The correction runs against the direction of travel, so the whole move is a multiple of
    // seven days.
    shifted += (direction > 0 ? -1 : 1) * (drift % 7) * static_cast<int64_t>(KT_MINUTES_PER_DAY);
    const KT_GameTime result = shifted < 0 ? 0 : static_cast<KT_GameTime>(shifted);
    Decompose_Time(result, p);
    return result;
}
