/** @file cKT_Clock_test.cpp The game clock: calendar boundaries, week marks, season dates and the TIME block. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Time.h"
#include "KT_SaveHarness.h"
#include "cBPC_Error.h"
#include "cKT_Clock.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace kt_test;

namespace {

// Checks the game clock, which counts minutes and keeps a packed calendar date beside the count.
// Advance moves both, compares the new date with the last day, month and year seen, and sets flags
// for what changed; a new June also renews the season dates. Most tests build a clock with
// StartedOn, advance it and read its fields, while the later ones encode it to bytes and pass it
// through a save. The year table must exist before any date is converted, so the fixture creates
// it for each test and frees it afterwards.
class Clock : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_EQ(Initialise_Time(), 1);
    }
    void TearDown() override { Free_Year_Table(); }
};

// The clock as the game's start leaves it on `date`.
cKT_Clock StartedOn(BPC_PackedTime date) {
    cKT_Clock clock;
    // Both hold the same minute count, as if no time had passed yet.
    clock.start = clock.now = Recompose_Time(&date);
    clock.packed_now = date;
    // Advance compares with these three, so they must match the start date; otherwise the first
    // step could report a boundary that was not crossed.
    clock.last_day = Packed_Day(date);
    clock.last_month = Packed_Month(date);
    clock.last_year = Packed_Year(date);
    // This comes last because it takes no argument and works from the date stored above.
    clock.Set_Season_Dates();
    return clock;
}

KT_GameTime TimeOf(uint32_t d, uint32_t m, uint32_t y) {
    // Recompose_Time takes a pointer, so the packed date needs a variable of its own.
    const BPC_PackedTime p = Make_Packed_Time(d, m, y);
    return Recompose_Time(&p);
}

std::string Text(BPC_PackedTime p) {
    return std::to_string(Packed_Day(p)) + "/" + std::to_string(Packed_Month(p)) + "/" + std::to_string(Packed_Year(p));
}

// The day callback takes no arguments, so its calls can only be counted in a global.
int g_day_calls = 0;
void CountDay() { ++g_day_calls; }

}  // namespace

// Flags come in pairs, a boundary bit and an event bit four places higher: 0x22 for a day, 0x44
// for a week mark, 0x88 for a month and 0x110 for a year. New Year 2012 gives 0x22 + 0x88 + 0x110
// = 0x1BA. Only the date landed on counts: seven days from Thursday 23 June pass a Friday but end
// on a Thursday, so no week mark is set.
TEST_F(Clock, AdvanceFlagsTheBoundariesItCrosses) {
    const struct {
        BPC_PackedTime from;
        uint32_t minutes;
        BPC_PackedTime to;
        uint32_t flags;
    } cases[] = {
        {Make_Packed_Time(20, 6, 2011), 1440, Make_Packed_Time(21, 6, 2011), 0x22},  // Monday to Tuesday
        {Make_Packed_Time(20, 6, 2011), 60, Make_Packed_Time(20, 6, 2011, 1), 0x00},
        {Make_Packed_Time(23, 6, 2011), 1440, Make_Packed_Time(24, 6, 2011), 0x66},  // first Friday: a week mark
        {Make_Packed_Time(23, 6, 2011), 7 * 1440, Make_Packed_Time(30, 6, 2011), 0x22},
        {Make_Packed_Time(30, 6, 2011), 1440, Make_Packed_Time(1, 7, 2011), 0xEE},  // Friday 1 July
        {Make_Packed_Time(31, 12, 2011), 1440, Make_Packed_Time(1, 1, 2012), 0x1BA},
        {Make_Packed_Time(28, 2, 2012), 1440, Make_Packed_Time(29, 2, 2012), 0x22},  // leap day
        {Make_Packed_Time(29, 2, 2012), 1440, Make_Packed_Time(1, 3, 2012), 0xAA},
        {Make_Packed_Time(28, 2, 2013), 1440, Make_Packed_Time(1, 3, 2013), 0xEE},  // no leap day; Friday
        {Make_Packed_Time(28, 2, 2100), 1440, Make_Packed_Time(1, 3, 2100), 0xAA},  // 2100 is not a leap year
        {Make_Packed_Time(31, 12, 2099), 1440, Make_Packed_Time(1, 1, 2100), 0x1FE},  // a Friday new year
        // The same day of the month a month on: only the month is new.
        {Make_Packed_Time(15, 4, 2250), 30 * 1440, Make_Packed_Time(15, 5, 2250), 0x88},
    };
    for (const auto& c : cases) {
        cKT_Clock clock = StartedOn(c.from);
        // Advance overwrites now, so the old value is kept to check previous against.
        const KT_GameTime before = clock.now;
        EXPECT_EQ(clock.Advance(c.minutes), 1);
        SCOPED_TRACE(Text(c.from) + " + " + std::to_string(c.minutes));
        EXPECT_EQ(clock.packed_now, c.to) << Text(clock.packed_now);
        EXPECT_EQ(clock.flags, c.flags);
        EXPECT_EQ(clock.previous, before);
        EXPECT_EQ(clock.now, before + c.minutes);
        EXPECT_EQ(clock.last_day, Packed_Day(c.to));
        EXPECT_EQ(clock.last_month, Packed_Month(c.to));
        EXPECT_EQ(clock.last_year, Packed_Year(c.to));
    }
}

TEST_F(Clock, BoundaryFlagsLastOneAdvanceButEventsWaitForTheFrontEnd) {
    cKT_Clock clock = StartedOn(Make_Packed_Time(31, 12, 2011));
    clock.flags = KT_CLOCK_DAY_COMPLETED | KT_CLOCK_EVENT_400;
    clock.Advance(1440);
    EXPECT_EQ(clock.flags, 0x1BAu | KT_CLOCK_DAY_COMPLETED | KT_CLOCK_EVENT_400);
    // An hour later no boundary is crossed. The low bits 0x1A of 0x1BA are cleared and 0x1A0
    // stays, together with the two flags set by hand.
    clock.Advance(60);
    EXPECT_EQ(clock.flags, 0x1A0u | KT_CLOCK_DAY_COMPLETED | KT_CLOCK_EVENT_400);
}

TEST_F(Clock, WeekMarksFallOnFridaysMoreThanADayApart) {
    cKT_Clock clock = StartedOn(Make_Packed_Time(20, 6, 2011));
    std::vector<uint32_t> marks;
    // Eighty half days run from Monday 20 June to 30 July and meet six Fridays. Each is seen
    // twice, at midnight and at noon, but may be marked only once.
    for (int step = 0; step < 2 * 40; ++step) {  // half days for forty days
        clock.Advance(720);
        if (clock.flags & KT_CLOCK_WEEK_MARK) {
            EXPECT_EQ(clock.last_week_mark, clock.now);
            EXPECT_EQ(Packed_Hour(clock.packed_now), 0u) << "the second half of a Friday is no new mark";
            // Month and day are joined into one number: 24 June becomes 24 + 600 = 624.
            marks.push_back(Packed_Day(clock.packed_now) + 100 * Packed_Month(clock.packed_now));
        }
    }
    EXPECT_EQ(marks, (std::vector<uint32_t>{624, 701, 708, 715, 722, 729}));

    // A mark is at least a day and a minute after the last one.
    cKT_Clock late = StartedOn(Make_Packed_Time(24, 6, 2011));
    // After the step the last mark is only 2 minutes old, so this Friday gets no new one.
    late.last_week_mark = late.now - 1;
    late.Advance(1);
    EXPECT_EQ(late.flags & KT_CLOCK_WEEK_MARK, 0u);
    // Now the gap after the step is 1442 minutes, more than a day. The mark is set although the
    // clock only goes from 00:01 to 00:02, so it does not depend on a new day.
    late.last_week_mark = late.now - 1441;
    late.Advance(1);
    EXPECT_EQ(late.flags & (KT_CLOCK_WEEK_MARK | KT_CLOCK_WEEK_EVENT), KT_CLOCK_WEEK_MARK | KT_CLOCK_WEEK_EVENT);
}

TEST_F(Clock, ABackwardMonthIsNotANewMonth) {
    cKT_Clock clock = StartedOn(Make_Packed_Time(10, 3, 2012));
    // The date is in March, so May as the last month seen lies ahead of it. The stored month must
    // not move back either.
    clock.last_month = 5;
    clock.Advance(1440);
    EXPECT_EQ(clock.flags & KT_CLOCK_NEW_MONTH, 0u);
    EXPECT_EQ(clock.last_month, 5u);
}

TEST_F(Clock, EachNewDayCallsTheDayCallback) {
    // The counter is global and keeps its value between tests, so it is cleared first.
    g_day_calls = 0;
    cKT_Clock clock = StartedOn(Make_Packed_Time(20, 6, 2011));
    clock.day_callback = CountDay;
    // Twelve steps of 360 minutes pass midnight three times; the midnight the clock starts on does
    // not count.
    for (int i = 0; i < 12; ++i) clock.Advance(360);  // three days in quarters
    EXPECT_EQ(g_day_calls, 3);
}

// The March deadline is the last Thursday of the month and the April date the second Sunday. For
// season 2012 these are 28 March and 14 April 2013. A season is named by the year it starts in, so
// January, March and April fall in the following year.
TEST_F(Clock, SeasonDatesOfSeveralSeasons) {
    const struct {
        uint32_t year;
        BPC_PackedTime march_deadline;
        BPC_PackedTime april_date;
    } cases[] = {
        {2011, Make_Packed_Time(29, 3, 2012), Make_Packed_Time(8, 4, 2012)},
        {2012, Make_Packed_Time(28, 3, 2013), Make_Packed_Time(14, 4, 2013)},
        {2015, Make_Packed_Time(31, 3, 2016), Make_Packed_Time(10, 4, 2016)},  // 31 March itself a Thursday
        {2019, Make_Packed_Time(26, 3, 2020), Make_Packed_Time(12, 4, 2020)},
        {2027, Make_Packed_Time(30, 3, 2028), Make_Packed_Time(9, 4, 2028)},
        {2098, Make_Packed_Time(26, 3, 2099), Make_Packed_Time(12, 4, 2099)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const cKT_Clock clock = StartedOn(Make_Packed_Time(20, 9, c.year));
        EXPECT_EQ(clock.march_deadline, Recompose_Time(&c.march_deadline));
        EXPECT_EQ(clock.april_date, Recompose_Time(&c.april_date));
        EXPECT_EQ(clock.january_start, TimeOf(1, 1, c.year + 1));
        EXPECT_EQ(clock.january_end, TimeOf(31, 1, c.year + 1));
        EXPECT_EQ(clock.june_first, TimeOf(1, 6, c.year));
        EXPECT_EQ(clock.august_end, TimeOf(31, 8, c.year));
        EXPECT_EQ(clock.christmas, TimeOf(24, 12, c.year));
    }
}

TEST_F(Clock, TheFirstOfJuneStartsTheNextSeasonsDates) {
    cKT_Clock clock = StartedOn(Make_Packed_Time(20, 6, 2011));
    // This lands on 31 May at midnight, the last day of the old season. The change of year on the
    // way must not renew the dates.
    clock.Advance(TimeOf(31, 5, 2012) - clock.now);
    EXPECT_EQ(clock.june_first, TimeOf(1, 6, 2011));
    EXPECT_EQ(clock.march_deadline, TimeOf(29, 3, 2012));
    clock.Advance(1440);
    EXPECT_EQ(clock.june_first, clock.now);
    EXPECT_EQ(clock.march_deadline, TimeOf(28, 3, 2013));
    EXPECT_EQ(clock.april_date, TimeOf(14, 4, 2013));
    EXPECT_EQ(clock.christmas, TimeOf(24, 12, 2012));
    EXPECT_EQ(clock.august_end, TimeOf(31, 8, 2012));
}

TEST_F(Clock, ResetClearsEveryWord) {
    cKT_Clock clock = StartedOn(Make_Packed_Time(20, 6, 2011));
    clock.Advance(1440);
    clock.target = 5;
    clock.day_callback = CountDay;
    clock.Reset();
    uint8_t bytes[cKT_Clock::RECORD_SIZE];
    // Encoding the clock checks its saved words in one comparison. The callback is never encoded,
    // so it needs the check of its own below.
    clock.Encode(bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof bytes), std::vector<uint8_t>(sizeof bytes, 0));
    EXPECT_EQ(clock.day_callback, nullptr);
}

namespace {

// Every word distinct, so a swapped or dropped word shows.
cKT_Clock Distinct() {
    cKT_Clock clock;
    uint8_t bytes[cKT_Clock::RECORD_SIZE];
    // The second term makes the bytes differ within a word too: for i = 1 the value is 0x02020202
    // + 0x100 = 0x02020302.
    for (int32_t i = 0; i < cKT_Clock::WORD_COUNT; ++i) BPC_PutU32(bytes + 4 * i, 0x01010101u * (i + 1) + 0x100u * i);
    clock.Decode(bytes);
    return clock;
}

// Two clocks are compared through their encoded form, which leaves the callback out; tests that
// care about it check it separately.
std::vector<uint8_t> Bytes(const cKT_Clock& clock) {
    uint8_t bytes[cKT_Clock::RECORD_SIZE];
    clock.Encode(bytes);
    return std::vector<uint8_t>(bytes, bytes + sizeof bytes);
}

}  // namespace

TEST_F(Clock, WordsAreSavedInTheirOrderAndTheCallbackNever) {
    cKT_Clock clock = Distinct();
    clock.day_callback = CountDay;
    const std::vector<uint8_t> bytes = Bytes(clock);
    ASSERT_EQ(bytes.size(), 72u);
    // Offsets are four bytes times the word's position. The April date at 40 comes before the
    // March deadline at 44, and a change of this order would misread existing saves.
    EXPECT_EQ(BPC_GetU32(bytes.data() + 0), clock.flags);
    EXPECT_EQ(BPC_GetU32(bytes.data() + 12), clock.now);
    EXPECT_EQ(BPC_GetU32(bytes.data() + 36), clock.packed_now);
    EXPECT_EQ(BPC_GetU32(bytes.data() + 40), clock.april_date);
    EXPECT_EQ(BPC_GetU32(bytes.data() + 44), clock.march_deadline);
    EXPECT_EQ(BPC_GetU32(bytes.data() + 64), clock.christmas);
    // The callback is set, yet its word is written as 0, since a function's address means nothing
    // in another run.
    EXPECT_EQ(BPC_GetU32(bytes.data() + 68), 0u);
}

TEST_F(Clock, TimeBlockRoundTripRestoresEveryWordButTheCallback) {
    SaveHarness save;
    cKT_Clock saved = Distinct();
    saved.day_callback = CountDay;
    ASSERT_EQ(save.Save([&] { return saved.Serialise_Out(); }), BPC_ERR_OK);

    cKT_Clock loaded;
    // A value that is not in the saved clock, so a load that did nothing would be noticed.
    loaded.now = 77;
    ASSERT_EQ(save.Load([&] { return loaded.Serialise_In(); }), BPC_ERR_OK);
    EXPECT_EQ(g_load_result, BPC_ERR_OK);
    EXPECT_EQ(Bytes(loaded), Bytes(saved));
    EXPECT_EQ(loaded.day_callback, nullptr);

    // A callback word in a file is never taken as code.
    std::vector<uint8_t> crafted = Bytes(saved);
    BPC_PutU32(crafted.data() + 68, 0xDEADBEEFu);
    ASSERT_EQ(save.Save([&] { return WriteRawBlocks({{"TIME", 72, 1, crafted}}); }), BPC_ERR_OK);
    // The callback set before the load must survive it: the word in the file is ignored, and the
    // pointer is neither replaced nor cleared.
    loaded.day_callback = CountDay;
    ASSERT_EQ(save.Load([&] { return loaded.Serialise_In(); }), BPC_ERR_OK);
    EXPECT_EQ(loaded.day_callback, &CountDay);
    EXPECT_EQ(Bytes(loaded), Bytes(saved));
}

// The tag, record size and record count must all match, and the full 72 bytes must be there. The
// load is all or nothing: even the block cut after 40 bytes must not change the words it does
// contain.
TEST_F(Clock, AnotherTimeBlockLeavesTheClockAsItWas) {
    const std::vector<uint8_t> good = Bytes(Distinct());
    std::vector<uint8_t> twice = good;
    twice.insert(twice.end(), good.begin(), good.end());
    std::vector<uint8_t> longer = good;
    longer.resize(76);
    const struct {
        const char* name;
        RawBlock block;
    } cases[] = {
        {"shorter record", {"TIME", 68, 1, std::vector<uint8_t>(good.begin(), good.begin() + 68)}},
        {"longer record", {"TIME", 76, 1, longer}},
        {"no record", {"TIME", 72, 0, {}}},
        {"two records", {"TIME", 72, 2, twice}},
        {"other tag", {"TIMER", 72, 1, good}},
        {"record cut short", {"TIME", 72, 1, std::vector<uint8_t>(good.begin(), good.begin() + 40)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        SaveHarness save;
        ASSERT_EQ(save.Save([&] { return WriteRawBlocks({c.block}); }), BPC_ERR_OK);
        cKT_Clock clock = StartedOn(Make_Packed_Time(20, 6, 2011));
        const std::vector<uint8_t> before = Bytes(clock);
        // The errors are cleared again after saving, so that the fatal state checked below can
        // only come from the load.
        BPC_Error().ResetForTests();
        EXPECT_NE(save.Load([&] { return clock.Serialise_In(); }), BPC_ERR_OK);
        EXPECT_TRUE(BPC_ISFATAL());
        EXPECT_EQ(Bytes(clock), before);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
