/** @file BPC_Time_test.cpp Year table, packing and unpacking of dates, day stepping, weekdays and year shifts. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Time.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Holds what Capture received, in order. It is a global because the output function takes only the
// text and has no argument through which a fixture could be passed.
std::vector<std::string> g_prints;
// A null text is kept as an empty string, since building a std::string from a null pointer is
// undefined.
void Capture(const char* text) { g_prints.emplace_back(text ? text : ""); }
// Matches a whole message exactly, so a changed prefix or an added line break makes the search
// fail.
bool Printed(const std::string& text) { return std::find(g_prints.begin(), g_prints.end(), text) != g_prints.end(); }

// Gives each of its tests a fresh 600-year table and a captured debug output. Tests that must run
// without this setup use plain TEST under other suite names, because googletest does not allow
// TEST and TEST_F to share a suite.
class Calendar : public ::testing::Test {
protected:
    // The output is redirected before the table is built, so messages from Initialise_Time are
    // captured too. If the assertion fails, googletest skips the test body but still runs
    // TearDown, which puts the old output back.
    void SetUp() override {
        g_prints.clear();
        saved = BPC_DebugOutput;
        BPC_DebugOutput = Capture;
        ASSERT_EQ(Initialise_Time(), 1);
    }
    void TearDown() override {
        // The table is global state. Freeing it here also drops a shorter table that a test may
        // have put in its place.
        Free_Year_Table();
        BPC_DebugOutput = saved;
    }
    BPC_OutputFunction saved = nullptr;
};

BPC_PackedTime Date(uint32_t d, uint32_t m, uint32_t y, uint32_t h = 0, uint32_t min = 0) {
    return Make_Packed_Time(d, m, y, h, min);
}
}  // namespace

TEST_F(Calendar, YearTableCoversSixHundredYears) {
    ASSERT_NE(Get_Year_Table(), nullptr);
    EXPECT_EQ(Get_Year_Table_Count(), 600);
    // The 600 years from 1800 to 2399 hold 145 leap days, so 600 * 365 + 145 = 219145 days. Times
    // 1440 that is 315568800 minutes, and counting from 0 makes the last one 315568799.
    EXPECT_EQ(Get_Last_Minute(), 315568799u);
    const BPC_YearEntry* table = Get_Year_Table();
    EXPECT_EQ(table[0].start, 0);
    EXPECT_EQ(table[1].start, 525600);  // 1800 is a common year
    // Index 600 is one past the counted years: the table ends with an extra entry whose start is
    // -1, so it must have room for count + 1 entries.
    EXPECT_EQ(table[600].leap, 0);
    EXPECT_EQ(table[600].start, -1);
    EXPECT_EQ(table[200].leap, 1);  // 2000
    EXPECT_EQ(table[100].leap, 0);  // 1900
}

// These checks build no table: leap years and month lengths are worked out from the numbers alone.
TEST(CalendarRules, LeapYears) {
    const struct {
        int32_t year;
        bool leap;
    } cases[] = {{1800, false}, {1900, false}, {2000, true}, {2100, false}, {2400, true}, {2011, false}, {2012, true}};
    for (const auto& c : cases) EXPECT_EQ(Is_Leap_Year(c.year), c.leap) << c.year;
    EXPECT_EQ(Get_Days_In_Month_MY(2, 2000), 29);
    EXPECT_EQ(Get_Days_In_Month_MY(2, 2400), 29);
    EXPECT_EQ(Get_Days_In_Month_MY(2, 1900), 28);
    EXPECT_EQ(Get_Days_In_Month_MY(2, 2100), 28);
    // Months outside 1 to 12 have 0 days.
    EXPECT_EQ(Get_Days_In_Month_MY(0, 2000), 0);
    EXPECT_EQ(Get_Days_In_Month_MY(13, 2000), 0);
    const BPC_PackedTime p = Date(1, 4, 2011);
    EXPECT_EQ(Get_Days_In_Month(&p), 30);
}

TEST_F(Calendar, KnownDate) {
    BPC_PackedTime p = Date(20, 6, 2011);
    const KT_GameTime t = Recompose_Time(&p);
    EXPECT_EQ(t, 111219840u);
    // The same minute built by hand: the start of 2011, then 217440 minutes for the 151 days from
    // January to May, then 19 whole days, because day 20 begins after 19 have passed.
    EXPECT_EQ(t, static_cast<KT_GameTime>(Get_Year_Table()[211].start) + 217440u + 19u * 1440u);
    BPC_PackedTime back = 0;
    // The return value is 0 here and also when there is no table, so it can't tell success from
    // failure; the written date has to be checked.
    EXPECT_EQ(Decompose_Time(t, &back), 0);
    EXPECT_EQ(back, p);
    // Weekdays count from Sunday as 0: this date is a Monday, and 1 January 1800 was a Wednesday,
    // 3.
    EXPECT_EQ(Get_Day_Of_Week(&p), 1);
    const BPC_PackedTime first = Date(1, 1, 1800);
    EXPECT_EQ(Get_Day_Of_Week(&first), 3);
    EXPECT_EQ(Recompose_Time(&first), 0u);
}

// Every day of the table, at a time that differs day to day, recomposes to one day after the previous one,
// decomposes back to itself, agrees with Increment_Day and keeps the weekday cycle from 1 January 1800.
TEST_F(Calendar, EveryDayRoundTrips) {
    // Stays at midnight while p carries a changing time, which is why the two are compared field
    // by field below and not as whole values.
    BPC_PackedTime stepped = Date(1, 1, 1800);
    KT_GameTime previous = 0;
    int32_t weekday = 3;
    int64_t days = 0;
    for (uint32_t year = 1800; year <= 2399; ++year) {
        for (uint32_t month = 1; month <= 12; ++month) {
            const int32_t n = Get_Days_In_Month_MY(static_cast<int32_t>(month), static_cast<int32_t>(year));
            for (uint32_t day = 1; day <= static_cast<uint32_t>(n); ++day, ++days) {
                const uint32_t hour = static_cast<uint32_t>(days % 24);
                const uint32_t minute = static_cast<uint32_t>(days % 60);
                const BPC_PackedTime p = Date(day, month, year, hour, minute);
                const KT_GameTime t = Recompose_Time(&p);
                const KT_GameTime midnight = t - hour * 60 - minute;
                // The first day has no day before it to compare with.
                if (days > 0) {
                    ASSERT_EQ(midnight, previous + 1440) << year << "-" << month << "-" << day;
                }
                previous = midnight;
                BPC_PackedTime back = 0;
                Decompose_Time(t, &back);
                ASSERT_EQ(back, p) << year << "-" << month << "-" << day;
                ASSERT_EQ(Packed_Day(stepped), day);
                ASSERT_EQ(Packed_Month(stepped), month);
                ASSERT_EQ(Packed_Year(stepped), year);
                ASSERT_EQ(Get_Day_Of_Week(&p), weekday) << year << "-" << month << "-" << day;
                // The two day-of-year functions start from different forms, minutes and a packed
                // date, and must agree.
                ASSERT_EQ(Get_Day_Of_Year_Minutes(t), Get_Day_Of_Year(&p));
                Increment_Day(&stepped);
                weekday = (weekday + 1) % 7;
            }
        }
    }
    // After the loop, previous is midnight of 31 December 2399; the table's last minute is 23:59
    // that day, 1439 minutes later.
    EXPECT_EQ(previous, Get_Last_Minute() - 1439);
}

// Every minute of the two days around each month's start, in common and leap years (1900 and 2100 are not).
TEST_F(Calendar, MinutesAroundMonthStartsRoundTrip) {
    for (const uint32_t year : {1900u, 2000u, 2011u, 2012u, 2100u}) {
        for (uint32_t month = 1; month <= 12; ++month) {
            const BPC_PackedTime first = Date(1, month, year);
            const KT_GameTime start = Recompose_Time(&first);
            for (KT_GameTime t = start - 1440; t < start + 1440; ++t) {
                BPC_PackedTime back = 0;
                Decompose_Time(t, &back);
                // Widening to 64 bits lets a minute before the month's start show as a negative
                // offset in the message.
                ASSERT_EQ(Recompose_Time(&back), t) << year << "-" << month << " +" << static_cast<int64_t>(t) - start;
                // Minutes before the start belong to the month before, and for January that is
                // December, 12.
                ASSERT_EQ(Packed_Month(back), t < start ? (month == 1 ? 12u : month - 1) : month);
            }
        }
    }
}

// The same minute asked again, between others, and across changes of the table gets the table's answer.
TEST_F(Calendar, RepeatedQuestionsAgreeWithTheTable) {
    const BPC_PackedTime june = Date(20, 6, 2011, 13, 45);
    const KT_GameTime t = Recompose_Time(&june);
    // The minute t comes up five times, each time but the last followed by a different one, so an
    // answer remembered from the previous call and wrongly reused would show up.
    const KT_GameTime others[] = {t, t + 1, t, t - 1, t + 1440, t, 0, t, Get_Last_Minute(), t};
    for (const KT_GameTime asked : others) {
        BPC_PackedTime back = 0;
        Decompose_Time(asked, &back);
        EXPECT_EQ(Recompose_Time(&back), asked);
        if (asked == t) {
            EXPECT_EQ(back, june);
        }
    }
    BPC_PackedTime kept = 99;
    // Asks for t once more so that it is the last minute answered when the table is freed.
    Decompose_Time(t, &kept);
    ASSERT_EQ(kept, june);

    // Without the table nothing is answered, even the minute answered last.
    Free_Year_Table();
    kept = 99;
    Decompose_Time(t, &kept);
    EXPECT_EQ(kept, 99u);

    // A table that ends before 2011 answers nothing for it, and its own minutes as before.
    ASSERT_TRUE(Initialise_Year_Table(10));
    Decompose_Time(Get_Last_Minute(), &kept);
    EXPECT_EQ(kept, Date(31, 12, 1809, 23, 59));
    kept = 99;
    Decompose_Time(t, &kept);
    EXPECT_EQ(kept, 99u);

    // Replaces the ten-year table with the full one, after which t can be answered again.
    ASSERT_EQ(Initialise_Time(), 1);
    Decompose_Time(t, &kept);
    EXPECT_EQ(kept, june);
    Decompose_Time(t, nullptr);  // no answer to write: nothing happens
}

TEST_F(Calendar, LastMinuteAndBeyond) {
    BPC_PackedTime p = 0;
    Decompose_Time(Get_Last_Minute(), &p);
    EXPECT_EQ(p, Date(31, 12, 2399, 23, 59));
    // An arbitrary starting value: finding it unchanged proves that Decompose_Time writes nothing
    // for a minute past the table.
    p = 12345;
    Decompose_Time(Get_Last_Minute() + 1, &p);
    EXPECT_EQ(p, 12345u);
    Decompose_Time(0xFFFFFFFFu, &p);
    EXPECT_EQ(p, 12345u);
}

TEST_F(Calendar, OutOfTableDatesAreReported) {
    const BPC_PackedTime cases[] = {Date(31, 12, 1799), Date(1, 1, 2400), Date(1, 0, 2011), Date(1, 13, 2011),
                                    Date(1, 15, 2011)};
    for (const BPC_PackedTime p : cases) {
        // Cleared for each date, so that every one has to produce its own message.
        g_prints.clear();
        EXPECT_EQ(Recompose_Time(&p), 268435455u);
        EXPECT_TRUE(Printed("Recompose_Time: Date out of tabled Range"));
    }
    // A null date gives 0, not the value for dates out of range.
    EXPECT_EQ(Recompose_Time(nullptr), 0u);
}

TEST_F(Calendar, ShorterTableBoundsConversions) {
    // Replaces the table from SetUp with the years 1800 to 1809, which puts 2011 out of range for
    // the conversions below.
    ASSERT_TRUE(Initialise_Year_Table(10));
    EXPECT_EQ(Get_Year_Table_Count(), 10);
    const BPC_PackedTime p = Date(1, 1, 2011);
    EXPECT_EQ(Recompose_Time(&p), 268435455u);
    EXPECT_EQ(Get_Day_Of_Year(&p), 0);
    BPC_PackedTime q = 0;
    Decompose_Time(Get_Last_Minute(), &q);
    EXPECT_EQ(q, Date(31, 12, 1809, 23, 59));
    // A count of zero or less is refused.
    EXPECT_FALSE(Initialise_Year_Table(0));
    EXPECT_FALSE(Initialise_Year_Table(-3));
}

TEST(CalendarWithoutTable, NeedsTheTable) {
    // Frees whatever table an earlier test may have left, so the result does not depend on the
    // order of the tests.
    Free_Year_Table();
    const BPC_PackedTime p = Make_Packed_Time(20, 6, 2011);
    // A missing table gives 0, whereas a date outside an existing table gives 268435455.
    EXPECT_EQ(Recompose_Time(&p), 0u);
    BPC_PackedTime q = 77;
    EXPECT_EQ(Decompose_Time(1000, &q), 0);
    EXPECT_EQ(q, 77u);
    EXPECT_EQ(Get_Day_Of_Year(&p), 0);
    EXPECT_EQ(Get_Day_Of_Year_Minutes(1000), 0);
    EXPECT_EQ(Get_Week_Of_Year(&p), 0);
    EXPECT_EQ(Shift_Time_To_Year(&q, 2012), 0u);
    // Table-free operations still work.
    EXPECT_EQ(Get_Day_Of_Week(&p), 1);
}

TEST(CalendarRules, DayStepping) {
    const struct {
        BPC_PackedTime from;
        BPC_PackedTime next;
    } cases[] = {
        {Make_Packed_Time(31, 12, 2011, 10, 30), Make_Packed_Time(1, 1, 2012, 10, 30)},
        {Make_Packed_Time(29, 2, 2012, 23, 59), Make_Packed_Time(1, 3, 2012, 23, 59)},
        {Make_Packed_Time(28, 2, 2012), Make_Packed_Time(29, 2, 2012)},
        {Make_Packed_Time(28, 2, 2011), Make_Packed_Time(1, 3, 2011)},
        {Make_Packed_Time(28, 2, 1900), Make_Packed_Time(1, 3, 1900)},
        {Make_Packed_Time(30, 4, 2011), Make_Packed_Time(1, 5, 2011)},
        {Make_Packed_Time(15, 7, 2011, 5, 6), Make_Packed_Time(16, 7, 2011, 5, 6)},
    };
    // Each pair is checked both ways: stepping back from the next day must restore the original
    // date, hour and minute included.
    for (const auto& c : cases) {
        BPC_PackedTime p = c.from;
        Increment_Day(&p);
        EXPECT_EQ(p, c.next) << c.from;
        Decrement_Day(&p);
        EXPECT_EQ(p, c.from) << c.next;
    }
    Increment_Day(nullptr);
    Decrement_Day(nullptr);
}

TEST_F(Calendar, DayAndWeekOfYear) {
    const struct {
        BPC_PackedTime date;
        int32_t day;
        int32_t week;
    } cases[] = {
        {Date(1, 1, 2011), 0, 0},     {Date(7, 1, 2011), 6, 0},      {Date(8, 1, 2011), 7, 1},
        {Date(30, 12, 2011), 363, 51}, {Date(31, 12, 2011), 364, 51}, {Date(31, 12, 2012), 365, 51},
        {Date(30, 12, 2012), 364, 51}, {Date(29, 12, 2012), 363, 51}, {Date(24, 12, 2011, 23, 59), 357, 51},
    };
    // Days count from 0, and the week is day / 7 held to at most 51. Day 363 gives 51 directly,
    // while 364 and 365 would give 52 and stay in week 51.
    for (const auto& c : cases) {
        EXPECT_EQ(Get_Day_Of_Year(&c.date), c.day) << c.date;
        EXPECT_EQ(Get_Week_Of_Year(&c.date), c.week) << c.date;
    }
}

TEST(CalendarRules, CompareAndStrip) {
    const BPC_PackedTime a = Make_Packed_Time(1, 1, 2012);
    const BPC_PackedTime b = Make_Packed_Time(31, 12, 2011, 23, 59);
    // The order is reversed from the usual one: -1 means the first date is the later one. Sorting
    // on a negative result therefore puts the latest date first, as the list below expects.
    EXPECT_EQ(Compare_Time(a, b), -1);
    EXPECT_EQ(Compare_Time(b, a), 1);
    EXPECT_EQ(Compare_Time(a, a), 0);
    EXPECT_TRUE(Is_Later(a, b));
    EXPECT_TRUE(Is_Earlier(b, a));
    EXPECT_TRUE(Is_Same_Time(b, b));
    EXPECT_EQ(Compare_Time(Make_Packed_Time(5, 5, 2011, 10, 1), Make_Packed_Time(5, 5, 2011, 10, 2)), 1);

    std::vector<BPC_PackedTime> dates = {Make_Packed_Time(20, 6, 2011), Make_Packed_Time(1, 1, 2012),
                                         Make_Packed_Time(20, 6, 2011, 0, 1), Make_Packed_Time(31, 12, 2010)};
    std::sort(dates.begin(), dates.end(), [](BPC_PackedTime x, BPC_PackedTime y) { return Compare_Time(x, y) < 0; });
    const std::vector<BPC_PackedTime> latest_first = {Make_Packed_Time(1, 1, 2012), Make_Packed_Time(20, 6, 2011, 0, 1),
                                                      Make_Packed_Time(20, 6, 2011), Make_Packed_Time(31, 12, 2010)};
    EXPECT_EQ(dates, latest_first);

    BPC_PackedTime p = Make_Packed_Time(20, 6, 2011, 23, 59);
    Strip_Time(&p);
    EXPECT_EQ(p, Make_Packed_Time(20, 6, 2011));
}

TEST_F(Calendar, ShiftKeepsTheWeekday) {
    BPC_PackedTime p = Date(20, 6, 2011, 15, 0);
    const KT_GameTime t = Shift_Time_To_Year(&p, 2012);
    // 20 June 2012 is a Wednesday, so the shift lands two days earlier on Monday the 18th, exactly
    // 364 days or 52 weeks after the start. The time of day is kept.
    EXPECT_EQ(p, Date(18, 6, 2012, 15, 0));
    EXPECT_EQ(t, Recompose_Time(&p));

    // Every 13th day over a stretch of years, shifted a few years either way.
    for (uint32_t y = 2005; y < 2020; ++y) {
        for (uint32_t doy = 0; doy < 365; doy += 13) {
            for (int32_t delta : {-3, -1, 1, 2, 5}) {
                BPC_PackedTime q = 0;
                // Builds the date from its year's first minute plus whole days, so doy 0 is 1
                // January and doy 13 is 14 January.
                Decompose_Time(static_cast<KT_GameTime>(Get_Year_Table()[y - 1800].start) + doy * 1440, &q);
                const int32_t weekday = Get_Day_Of_Week(&q);
                const int32_t target = static_cast<int32_t>(y) + delta;
                const KT_GameTime shifted = Shift_Time_To_Year(&q, target);
                EXPECT_EQ(Get_Day_Of_Week(&q), weekday);
                EXPECT_EQ(Recompose_Time(&q), shifted);
                const int32_t landed = static_cast<int32_t>(Packed_Year(q));
                // Moving to the same weekday can cross New Year, so the date may land in a year
                // next to the target.
                EXPECT_LE(std::abs(landed - target), 1);
            }
        }
    }
}

TEST_F(Calendar, ShiftWithinItsOwnYear) {
    BPC_PackedTime mid = Date(20, 6, 2011, 8, 0);
    const KT_GameTime t = Recompose_Time(&mid);
    EXPECT_EQ(Shift_Time_To_Year(&mid, 2011), t);
    EXPECT_EQ(mid, Date(20, 6, 2011, 8, 0));

    // 1 January 2011 (a Saturday) moves a year on and back to the same weekday: 31 December 2011.
    BPC_PackedTime first = Date(1, 1, 2011);
    Shift_Time_To_Year(&first, 2011);
    EXPECT_EQ(first, Date(31, 12, 2011));
    // 31 December 2011 moves a year back: 1 January 2011.
    BPC_PackedTime last = Date(31, 12, 2011);
    Shift_Time_To_Year(&last, 2011);
    EXPECT_EQ(last, Date(1, 1, 2011));
}

TEST_F(Calendar, ShiftOutOfTableChangesNothing) {
    BPC_PackedTime p = Date(20, 6, 2011);
    // Both years lie just outside the table, one at each end. The shift fails with
    // Recompose_Time's value and message, and the date passed in must stay as it was.
    EXPECT_EQ(Shift_Time_To_Year(&p, 2400), 268435455u);
    EXPECT_EQ(Shift_Time_To_Year(&p, 1799), 268435455u);
    EXPECT_EQ(p, Date(20, 6, 2011));
    EXPECT_TRUE(Printed("Recompose_Time: Date out of tabled Range"));
    // The first and last days of the table still shift within it.
    BPC_PackedTime first = Date(1, 1, 1800);
    Shift_Time_To_Year(&first, 1800);
    // Both edge dates move 364 days inward, to the other end of their own year. A move the other
    // way would leave the table.
    EXPECT_EQ(first, Date(31, 12, 1800));
    BPC_PackedTime last = Date(31, 12, 2399);
    Shift_Time_To_Year(&last, 2399);
    EXPECT_EQ(last, Date(1, 1, 2399));
}

}  // namespace KT_UNITY_FILE
}  // namespace
