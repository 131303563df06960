/** @file cKT_Injury_test.cpp Injuries: kinds drawn, durations rolled by kind, healing, texts and the record. */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "BPC_Bytes.h"
#include "KT_PeopleWorld.h"
#include "KT_StringFixtures.h"
#include "cKT_Injury.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using people_test::ClockCore;
using people_test::SeededGame;

namespace {

// Pins how cKT_Injury rolls a length for a kind, counts it down, words it, sums it and writes it
// as a record. Create takes its start from the world's clock and its length from the random
// stream, so tests set the clock and seed a game before calling it. Heal then uses up the
// remaining time and stamps the end when none is left. Tests of a single calculation skip Create
// and fill the fields by hand. Times and lengths are in minutes, hence the day and week constants.
constexpr uint32_t DAY = KT_MINUTES_PER_DAY;
constexpr uint32_t WEEK = KT_MINUTES_PER_WEEK;

class Injury : public ::testing::Test {
protected:
    // The error state outlives a single test, so it is cleared here to keep one test's error out
    // of the next.
    void TearDown() override { BPC_Error().ResetForTests(); }
    ClockCore world;
};

}  // namespace

TEST_F(Injury, DurationsFollowEachKindsRangeOverManySeededDraws) {
    const struct {
        int32_t kind;
        uint32_t shortest, longest, step;
    } cases[] = {
        {0, 2 * DAY, 7 * DAY, DAY},      {1, 16 * WEEK, 32 * WEEK, WEEK}, {2, 40 * WEEK, 78 * WEEK, WEEK},
        {13, 3 * WEEK, 6 * WEEK, WEEK},  {26, 4 * WEEK, 8 * WEEK, WEEK},  {27, 2 * WEEK, 3 * WEEK, WEEK},
        {28, 2 * DAY, 7 * DAY, DAY},     {33, 1 * WEEK, 2 * WEEK, WEEK},  {34, WEEK, WEEK, WEEK},
        {37, WEEK, WEEK, WEEK},
    };
    // The clock stands 77 minutes into a day, so the whole-step check below proves that the length
    // itself is whole, not that the end falls on midnight.
    world.Set_Now(5000 * DAY + 77);
    for (const auto& c : cases) {
        // Each kind gets its own seed, so adding or reordering cases does not change the draws of
        // the others.
        SeededGame seed(4242 + c.kind);
        // Holds the distinct lengths, to be compared with the number of steps in the range, both
        // ends counted: kind 1 must show 32 - 16 + 1 = 17 lengths, kind 0 must show 6, kind 34
        // just one.
        std::set<uint32_t> seen;
        for (int i = 0; i < 3000; ++i) {
            cKT_Injury injury;
            injury.Create(c.kind);
            ASSERT_GE(injury.duration, c.shortest) << "kind " << c.kind;
            ASSERT_LE(injury.duration, c.longest) << "kind " << c.kind;
            ASSERT_EQ(injury.duration % c.step, 0u) << "kind " << c.kind;
            ASSERT_EQ(injury.expected_duration, injury.duration);
            ASSERT_EQ(injury.remaining, static_cast<float>(injury.duration));
            ASSERT_EQ(injury.end, injury.start + injury.duration);
            seen.insert(injury.duration);
        }
        // Every length of the range comes up.
        EXPECT_EQ(seen.size(), (c.longest - c.shortest) / c.step + 1) << "kind " << c.kind;
        // The stream's largest draw, exactly 1, still gives a length inside the range: its longest.
        SeededGame top(1556277195);
        cKT_Injury injury;
        injury.Create(c.kind);
        ASSERT_LE(injury.duration, c.longest) << "kind " << c.kind;
        // Kinds that step by the day are held only to the upper bound here; those that step by the
        // week must land exactly on their longest.
        if (c.step == WEEK) {
            EXPECT_EQ(injury.duration, c.longest) << "kind " << c.kind;
        }
    }
}

TEST_F(Injury, CreateStartsNowWithTheKindsFitnessAndClearsAnEarlierTreatment) {
    world.Set_Now(123456);
    SeededGame seed(99);
    cKT_Injury injury;
    // Create must overwrite these leftovers, not add to them. The low byte becomes the fitness,
    // 90; merged with 0x33 it would read 123.
    injury.flags = cKT_Injury::FLAG_TREATED | cKT_Injury::FLAG_COMPLICATION | 0x33;
    injury.Create(12);
    EXPECT_EQ(injury.kind, 12);
    EXPECT_EQ(injury.start, 123456u);
    EXPECT_EQ(injury.flags, 90u);
    EXPECT_EQ(injury.base_fitness, 90);
    EXPECT_TRUE(injury.Is_Injured());
    EXPECT_FALSE(injury.Is_Absence_Kind());

    injury.Reset();
    EXPECT_EQ(injury.kind, 0);
    EXPECT_EQ(injury.flags, 0u);
    EXPECT_EQ(injury.duration, 0u);
    EXPECT_FALSE(injury.Is_Injured());
    // With a duration of 0 there is nothing to divide by, so the fraction is defined as fully
    // recovered.
    EXPECT_EQ(injury.Get_Recovery_Fraction(), 1.0f);
}

TEST_F(Injury, HealingStampsTheEndWithNowOnlyOnTheStepThatUsesTheTimeUp) {
    world.Set_Now(10 * DAY);
    SeededGame seed(7);
    const struct {
        // The steps are taken from 3000 minutes: 1000 twice leaves 1000, 2000 and 1000 end exactly
        // at zero, and 5000 overshoots but must still leave 0, not -2000.
        float first, second;
        bool healed;
    } cases[] = {{1000.0f, 1000.0f, false}, {2000.0f, 1000.0f, true}, {3000.0f, 0.0f, true}, {5000.0f, 0.0f, true}};
    for (const auto& c : cases) {
        cKT_Injury injury;
        injury.Create(1);
        injury.remaining = 3000.0f;
        // Cleared so that the 50 found after healing can only have been put there by Heal, and not
        // left over from Create.
        injury.flags = 0;
        const KT_GameTime planned_end = injury.end;
        // Kind 1 lasts at least 16 weeks, 112 days, so the planned end is day 122 or later and
        // cannot be mistaken for a stamp of day 20.
        world.Set_Now(20 * DAY);
        injury.Heal(c.first);
        injury.Heal(c.second);
        EXPECT_EQ(!injury.Is_Injured(), c.healed) << c.first;
        if (c.healed) {
            EXPECT_EQ(injury.end, 20 * DAY);
            EXPECT_EQ(injury.remaining, 0.0f);
            EXPECT_EQ(injury.flags, 50u);  // the kind's base fitness
        } else {
            EXPECT_EQ(injury.end, planned_end);
            EXPECT_EQ(injury.remaining, 1000.0f);
            EXPECT_EQ(injury.flags, 0u);
        }
        world.Set_Now(10 * DAY);
    }
}

TEST_F(Injury, AHealedInjuryIsUnchangedByHealing) {
    cKT_Injury injury;
    injury.kind = 5;
    injury.end = 777;
    // Already used up, and below zero on purpose: a Heal that did not return early would pull this
    // to 0 and move the end to 99999.
    injury.remaining = -2.0f;
    injury.flags = cKT_Injury::FLAG_TREATED;
    world.Set_Now(99999);
    injury.Heal(100.0f);
    EXPECT_EQ(injury.end, 777u);
    EXPECT_EQ(injury.remaining, -2.0f);
    EXPECT_EQ(injury.flags, cKT_Injury::FLAG_TREATED);
}

TEST_F(Injury, RandomKindsFallInTheirBandsWithTheirShares) {
    const struct {
        bool light;
        bool keeper;
        double minor_share, middle_share;
    } cases[] = {{false, true, 0.02, 0.13}, {false, false, 0.02, 0.13}, {true, true, 0.02, 0.055}};
    for (const auto& c : cases) {
        SeededGame seed(31337);
        std::map<int32_t, int> counts;
        constexpr int DRAWS = 40000;
        for (int i = 0; i < DRAWS; ++i) {
            const int32_t kind = c.light ? cKT_Injury::Pick_Random_Injury_Light(c.keeper)
                                         : cKT_Injury::Pick_Random_Injury(c.keeper);
            ASSERT_GE(kind, 1);
            ASSERT_LE(kind, 33);
            // Kinds 26 and 27 come up for keepers only. The share of the band from 21 to 27 is the
            // same without them, so the other five kinds take up their draws.
            if (!c.keeper) {
                ASSERT_TRUE(kind != 26 && kind != 27) << kind;
            }
            ++counts[kind];
        }
        auto share = [&](int32_t first, int32_t last) {
            int n = 0;
            for (int32_t k = first; k <= last; ++k) n += counts[k];
            return static_cast<double>(n) / DRAWS;
        };
        // For the normal draw the bands hold 2%, 13%, 35% and 50%. The light draw cuts the second
        // to 5.5%, and the third grows to 42.5% to make up for it.
        EXPECT_NEAR(share(1, 6), c.minor_share, 0.005);
        EXPECT_NEAR(share(7, 20), c.middle_share, 0.01);
        EXPECT_NEAR(share(21, 27), 0.5 - c.minor_share - c.middle_share, 0.015);
        EXPECT_NEAR(share(28, 33), 0.5, 0.015);
        for (int32_t k = 1; k <= 33; ++k)
            if (c.keeper || (k != 26 && k != 27)) {
                EXPECT_GT(counts[k], 0) << "kind " << k;
            }
    }
}

// A full rebound closes half the gap between the kind's base and 100: base 50 gives 50 + 25 = 75,
// and half a rebound gives 62.5, cut to 62. Base 90 with a rebound of 3 would reach 105 and is
// held at 100. A kind outside the table counts from 0.
TEST_F(Injury, FitnessWhileInjuredCountsTheReboundOnTheKindsBase) {
    const struct {
        int32_t kind;
        float rebound;
        int32_t percent;
    } cases[] = {{1, 0.0f, 50},  {1, 1.0f, 75},  {1, 0.5f, 62},   {12, 1.0f, 95},
                 {13, 0.3f, 66}, {0, 1.0f, 50},  {12, 3.0f, 100}, {99, 0.0f, 0}};
    for (const auto& c : cases) {
        cKT_Injury injury;
        injury.kind = c.kind;
        EXPECT_EQ(injury.Get_Fitness_Percent_For(c.rebound), c.percent) << c.kind << " " << c.rebound;
    }
}

// The expected end is cut down to its day: day 10 at minute 600 plus 3 days gives day 13. The time
// saved is counted in whole days against that, so an end on day 12 saves one day and an end ten
// minutes into day 13 saves none.
TEST_F(Injury, ExpectedEndDayAndTimeSaved) {
    const struct {
        KT_GameTime start;
        uint32_t expected;
        KT_GameTime end;
        KT_GameTime end_day;
        int32_t saved;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {10 * DAY + 600, 3 * DAY, 12 * DAY, 13 * DAY, static_cast<int32_t>(DAY)},
        {10 * DAY + 600, 3 * DAY, 13 * DAY + 10, 13 * DAY, 0},
        {5 * DAY, 2 * DAY + 1439, 5 * DAY, 7 * DAY, static_cast<int32_t>(2 * DAY)},
    };
    for (const auto& c : cases) {
        cKT_Injury injury;
        injury.start = c.start;
        injury.expected_duration = c.expected;
        injury.end = c.end;
        EXPECT_EQ(injury.Get_Expected_End_Day(), c.end_day);
        EXPECT_EQ(injury.Get_Time_Saved(), c.saved);
    }
    cKT_Injury injury;
    injury.duration = 4000;
    injury.remaining = 1000.0f;
    EXPECT_FLOAT_EQ(injury.Get_Recovery_Fraction(), 0.75f);
}

TEST_F(Injury, TextsComeFromTheCoreStringsAndTheGradeOnlyOnceTreated) {
    kt_test::CoreStrings strings({}, 520);
    ASSERT_TRUE(strings.loaded);
    // The specific text is not at a fixed distance from the kind: kind 1 reads #78 but kind 7
    // reads #85. Kind 0 and kinds outside 1 to 37 fall back to #77, with the grade #159 that every
    // untreated injury shows.
    const struct {
        int32_t kind;
        const char *name, *specific, *grade;
    } cases[] = {{1, "#350", "#78", "#382"},  {7, "#350", "#85", "#383"},  {21, "#348", "#102", "#384"},
                 {29, "#348", "#110", "#385"}, {37, "#357", "#119", "#386"}, {0, "#77", "#77", "#159"},
                 {38, "#77", "#77", "#159"},   {-4, "#77", "#77", "#159"}};
    for (const auto& c : cases) {
        cKT_Injury injury;
        injury.kind = c.kind;
        EXPECT_STREQ(injury.Get_Name(), c.name) << c.kind;
        EXPECT_STREQ(injury.Get_Text(), c.name) << c.kind;
        EXPECT_STREQ(injury.Get_Grade_Text(), "#159") << c.kind;
        injury.flags |= cKT_Injury::FLAG_TREATED;
        EXPECT_STREQ(injury.Get_Text(), c.specific) << c.kind;
        EXPECT_STREQ(injury.Get_Grade_Text(), c.grade) << c.kind;
        EXPECT_STREQ(cKT_Injury::Get_Kind_Name(c.kind), c.name);
        EXPECT_STREQ(cKT_Injury::Get_Kind_Short_Name(c.kind), c.specific);
    }
}

TEST_F(Injury, TextsWithoutATableAreNotLocalised) {
    cKT_Injury injury;
    injury.kind = 3;
    EXPECT_STREQ(injury.Get_Name(), "***NOT LOCALISED***");
}

TEST_F(Injury, ChecksumAddsEveryFieldAndTheRemainingTimeTenThousandfold) {
    cKT_Injury injury;
    EXPECT_EQ(injury.Calc_Checksum(), 0);
    injury.flags = 0x3FF | 0x400;  // bits above 9 do not count
    // The low byte counts as a number, 255, while bits 8 and 9 add 1 each, which makes 257.
    EXPECT_EQ(injury.Calc_Checksum(), 255 + 1 + 1);
    injury.flags = 0;
    // Each field from here on fills a decimal place of its own, so a field left out of the sum
    // shows up as a missing digit in 111113.
    injury.kind = 3;
    injury.start = 10;
    injury.duration = 100;
    injury.expected_duration = 1000;
    injury.base_fitness = 10000;
    injury.end = 100000;
    EXPECT_EQ(injury.Calc_Checksum(), 111113);
    injury.remaining = 1.5f;
    EXPECT_EQ(injury.Calc_Checksum(), 111113 + 15000);
    // Sums wrap; a remaining time no integer holds is held at the integer's end, never undefined.
    injury.start = 0xFFFFFFFFu;
    // The start went from 10 to -1 when wrapped, which takes 11 off the sum. The huge remaining
    // time adds 0x80000000, and the NaN below adds nothing.
    injury.remaining = 1e30f;
    EXPECT_EQ(injury.Calc_Checksum(), static_cast<int32_t>(111113u - 11u + 0x80000000u));
    injury.remaining = std::nanf("");
    EXPECT_EQ(injury.Calc_Checksum(), static_cast<int32_t>(111113u - 11u));
}

TEST_F(Injury, TheRecordHoldsTheFieldsInOrderLittleEndian) {
    cKT_Injury injury;
    // Four different bytes, so a swapped byte order shows: the lowest, 0x04, must come first.
    injury.flags = 0x01020304u;
    injury.kind = 37;
    injury.start = 0x0A0B0C0Du;
    injury.duration = 20160;
    injury.expected_duration = 30240;
    injury.base_fitness = 90;
    injury.remaining = 2.5f;
    injury.end = 0xF0E0D0C0u;
    uint8_t record[cKT_Injury::RECORD_SIZE] = {};
    // Eight fields of four bytes each: flags at 0, kind at 4, start at 8, the two durations at 12
    // and 16, base fitness at 20, the remaining time as a float at 24, and the end at 28 to 31.
    injury.Write_Record(record);
    EXPECT_EQ(record[0], 0x04);
    EXPECT_EQ(record[3], 0x01);
    EXPECT_EQ(BPC_GetI32(record + 4), 37);
    EXPECT_EQ(record[8], 0x0D);
    EXPECT_EQ(BPC_GetU32(record + 12), 20160u);
    EXPECT_EQ(BPC_GetU32(record + 16), 30240u);
    EXPECT_EQ(BPC_GetI32(record + 20), 90);
    EXPECT_EQ(BPC_GetF32(record + 24), 2.5f);
    EXPECT_EQ(record[31], 0xF0);
    cKT_Injury back;
    back.Read_Record(record);
    // Writing the loaded injury out again compares all fields at once, including those not checked
    // one by one above.
    uint8_t again[cKT_Injury::RECORD_SIZE] = {};
    back.Write_Record(again);
    EXPECT_EQ(0, std::memcmp(record, again, sizeof record));
}

}  // namespace KT_UNITY_FILE
}  // namespace
