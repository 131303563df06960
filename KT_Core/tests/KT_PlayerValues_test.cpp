/** @file KT_PlayerValues_test.cpp Prices, wages, release costs and scouting steps against figures worked by hand. */
#include "KT_PlayerValues.h"

#include <gtest/gtest.h>

#include <set>

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr uint8_t DEF = 1;
constexpr uint8_t GK = 5;
constexpr uint8_t ATT = 6;
constexpr uint8_t MID = 11;

TEST(KT_PlayerValues, BaseValueFromTheTables) {
    struct Case {
        int32_t rating, potential, age, decline;
        uint8_t position;
        int32_t league, apps, average;
        KT_Money expected;
    } cases[] = {
        // 50^4 x 0.015 = 93,750 -> step 5,000
        {50, 50, 25, 30, MID, 1, 0, 0, 95000},
        // g = (240 + 180) / 5 = 84: 49,787,136 x 0.16 x 1.1 = 8,762,535 -> step 100,000
        {80, 90, 24, 30, ATT, 1, 0, 0, 8800000},
        // past the decline age h = R: g 70, keeper x 0.8, age 32 - 2 reads 0.8, form 7.0 -> 0.9, league 2 -> 0.8
        {70, 90, 32, 30, GK, 2, 12, 70, 400000},
        // defender of 30 reads 0.8; form 9.2 -> 1.6; league 3 -> 0.6: 597,445 -> step 25,000
        {70, 70, 30, 31, DEF, 3, 15, 92, 600000},
        // young: g = (180 + 190) / 5 = 74; nine appearances keep form 1.0; league 4 -> 0.4: 479,785
        {60, 95, 19, 30, MID, 4, 9, 40, 480000},
        // tiny values end on the 1,000 floor
        {10, 10, 37, 30, GK, 5, 20, 40, 1000},
        // g 99: 96,059,601 x 0.58 x 1.1 x 1.65 (form 9.5) = 101,121,941 -> step 500,000
        {99, 99, 26, 31, ATT, 1, 30, 95, 101000000},
        // an unknown league level counts as the top one; no position counts 1.0
        {50, 50, 25, 30, 0, 7, 0, 0, 95000},
    };
    for (const Case& c : cases) {
        KT_Value_Inputs in;
        in.rating = c.rating;
        in.potential = c.potential;
        in.age = c.age;
        in.decline_age = c.decline;
        in.position = c.position;
        in.league_level = c.league;
        in.appearances = c.apps;
        in.average_rating_tenths = c.average;
        EXPECT_EQ(KT_Calc_Base_Value(in), c.expected) << "rating " << c.rating << " age " << c.age;
    }
}

TEST(KT_PlayerValues, DamagedInputsStayInRange) {
    KT_Value_Inputs in;
    in.rating = 100000;
    in.potential = -5000;
    in.age = -3;
    in.average_rating_tenths = 1 << 30;
    in.appearances = 1000;
    const KT_Money value = KT_Calc_Base_Value(in);
    EXPECT_GE(value, KT_VALUE_FLOOR);
    EXPECT_EQ(KT_Snap_To_Value_Step(int64_t{1} << 40), 2147483647);
    EXPECT_EQ(KT_Snap_To_Value_Step(-20), 500);
}

TEST(KT_PlayerValues, ValueStepsAndSnapping) {
    const struct {
        int64_t value;
        KT_Money snapped;
    } cases[] = {{0, 500},          {1, 0},             {249, 0},            {250, 500},         {749, 500},          {750, 1000},        {10000, 10000},
                 {10001, 10000},    {10500, 11000},     {20001, 20000},      {22500, 25000},     {100001, 100000},
                 {500001, 500000},  {512500, 525000},   {1000001, 1000000},  {1050000, 1100000}, {10000001, 10000000},
                 {20000001, 20000000}, {20250000, 20500000}};
    for (const auto& c : cases) EXPECT_EQ(KT_Snap_To_Value_Step(c.value), c.snapped) << c.value;
}

TEST(KT_PlayerValues, ModifiedValueMarkupRolesAndContract) {
    const KT_GameTime now = 1000000;
    const struct {
        int32_t role;
        uint32_t status;
        uint32_t seed;
        uint32_t months_left;
        bool free_list;
        KT_Money expected;
    } cases[] = {
        // seed 1 steps to 16,807, 16,807 mod 26 = 11: 1,000,000 x 1.2 x 1.11 = 1,332,000
        {0, 0, 1, 12, false, 1300000},
        {1, 0, 1, 4, false, 975000},  // 1,000,000 x 1.05 x 1.11 x (4 / 6 x 0.5 + 0.5) = 971,250
        {0, KT_TRANSFER_NO_MARKUP_A, 1, 12, false, 1000000},  // either flag drops the role and the mark-up
        {3, KT_TRANSFER_NO_MARKUP_B, 1, 3, false, 750000},
        {3, KT_TRANSFER_NO_MARKUP_A, 1, 0, false, 500000},
        {3, KT_TRANSFER_NO_MARKUP_A, 1, 6, false, 1000000},
        {3, KT_TRANSFER_NO_MARKUP_A, 1, 12, true, 500},
    };
    for (const auto& c : cases) {
        KT_Markup_Inputs in;
        in.base = 1000000;
        in.squad_role = c.role;
        in.transfer_status = c.status;
        in.markup_seed = c.seed;
        in.now = now;
        in.contract_end = now + c.months_left * KT_MINUTES_PER_MONTH + 5;
        in.on_free_list = c.free_list;
        EXPECT_EQ(KT_Calc_Modified_Value(in), c.expected) << "role " << c.role << " months " << c.months_left;
    }
    KT_Markup_Inputs expired;
    expired.base = 1000000;
    expired.transfer_status = KT_TRANSFER_NO_MARKUP_A;
    expired.now = now;
    expired.contract_end = now - 10;  // a past end counts as no months, never a wrapped huge count
    EXPECT_EQ(KT_Calc_Modified_Value(expired), 500000);
    KT_Markup_Inputs none;
    EXPECT_EQ(KT_Calc_Modified_Value(none), 0);
}

TEST(KT_PlayerValues, MarkupIsFixedPerPairAndSpreadsOverTheRange) {
    std::set<int32_t> seen;
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        const int32_t percent = KT_Markup_Percent(seed);
        ASSERT_GE(percent, 0);
        ASSERT_LE(percent, 25);
        EXPECT_EQ(KT_Markup_Percent(seed), percent);
        seen.insert(percent);
    }
    EXPECT_EQ(seen.size(), 26u);
}

TEST(KT_PlayerValues, AskingPriceLiesBetweenBaseAndModified) {
    const struct {
        KT_Money base, modified;
        int32_t draw;
        KT_Money expected;
    } cases[] = {{1000000, 2000000, 5, 1500000}, {1000000, 2000000, 10, 2000000}, {1000000, 2000000, 11, 1000000},
                 {1000000, 900000, 7, 900000},   {0, 0, 3, 500},                   {2000000, 2000000, 4, 2000000}};
    for (const auto& c : cases) EXPECT_EQ(KT_Asking_Price(c.base, c.modified, c.draw), c.expected) << c.draw;
}

TEST(KT_PlayerValues, WeeklyWages) {
    const struct {
        int32_t rating, potential, age, decline;
        uint8_t position;
        KT_Money expected;
    } cases[] = {
        {50, 80, 19, 30, DEF, 750},     // grade 56 -> 800 x 0.8 = 640 -> 2.56 steps of 250
        {70, 70, 22, 30, MID, 3500},    // 3,500 x 0.9 x 1.1 = 3,465 -> 6.93 steps of 500
        {85, 60, 31, 30, ATT, 55000},   // past decline b = rating: 45,000 x 1.2 = 54,000 -> 10.8 steps of 5,000
        {5, 5, 18, 30, GK, 100},        // 80 is below 150
        {63, 63, 25, 30, DEF, 1000},    // 1,250 = 2.5 steps of 500: exactly half does not round up
        {63, 63, 22, 30, DEF, 1000},    // 1,125 -> fraction 0.25
        {65, 65, 20, 30, DEF, 1500},    // 1,400 -> 2.8 steps
        {80, 80, 24, 30, MID, 20000},   // 22,000 past 20,000: steps of 5,000, 4.4 -> 4
        {60, 60, 25, 30, 0, 100},       // no position pays nothing extra: the minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(KT_Calc_Salary(c.rating, c.potential, c.age, c.decline, c.position), c.expected) << c.rating;
}

TEST(KT_PlayerValues, ReleaseCostIsHalfTheWagesLeft) {
    const KT_GameTime now = 50000000;
    const struct {
        int64_t left;  // minutes to the contract's end
        int32_t month;
        KT_Money expected;
    } cases[] = {
        {2 * 525600 + 3 * 43200, 3, 52000},  // two whole years
        {2 * 525600 + 3 * 43200, 7, 78000},  // from June a year more
        {4 * 43200 + 100, 2, 8000},          // under a year: months x 4 weeks
        {-5000, 2, 0},                        // already past its end: nothing left
    };
    for (const auto& c : cases)
        EXPECT_EQ(KT_Calc_Release_Cost(static_cast<KT_GameTime>(now + c.left), now, c.month, 1000), c.expected)
            << c.left << " month " << c.month;
    EXPECT_EQ(KT_Calc_Release_Cost(now + 40 * 525600, now, 8, 2000000000), 2147483647);
}

TEST(KT_PlayerValues, TransferInterestFactors) {
    KT_Interest_Inputs none;
    none.rating = 80;
    none.age = 25;
    none.peak_age = 24;
    none.decline_age = 30;
    EXPECT_NEAR(KT_Calc_Transfer_Interest(none), 0.8 * 0.9 * 0.9 * 0.9 * 0.6 * 0.95 * 0.9 * 0.8, 1e-6);

    KT_Interest_Inputs all = none;
    all.at_user_club = all.transfer_listed = all.on_free_list = all.contract_listed = true;
    all.transfer_status = KT_TRANSFER_INTEREST_256 | KT_TRANSFER_INTEREST_512;
    all.age = 20;
    EXPECT_FLOAT_EQ(KT_Calc_Transfer_Interest(all), 0.8f);
    all.age = 31;
    EXPECT_NEAR(KT_Calc_Transfer_Interest(all), 0.64, 1e-6);
    all.age = 30;
    EXPECT_NEAR(KT_Calc_Transfer_Interest(all), 0.72, 1e-6);
}

TEST(KT_PlayerValues, ScoutingSpendsTowardsEachLevel) {
    const float t = KT_Scout_Reference(10950);
    EXPECT_FLOAT_EQ(t, 10.0f);
    const struct {
        float progress, budget;
        int32_t result, level_after;
        float budget_after;
    } cases[] = {
        {0.0f, 2.01f, 0, 1, 0.011f},  // one level's worth moves up one level
        {0.0f, 0.5f, 0, 0, 0.0f},     // a part spent entirely
        {8.0f, 2.5f, 1, 5, 0.501f},   // the last level makes him fully known
        {10.0f, 3.0f, 1, 5, 3.0f},    // already known: nothing spent
        {3.0f, 0.0f, 0, 1, 0.0f},     // no budget: nothing happens
    };
    for (const auto& c : cases) {
        float progress = c.progress;
        float budget = c.budget;
        EXPECT_EQ(KT_Spend_Scout_Budget(&progress, &budget, t), c.result) << c.progress;
        EXPECT_EQ(KT_Scout_Knowledge_Level(progress, t), c.level_after) << c.progress;
        EXPECT_NEAR(budget, c.budget_after, 1e-4) << c.progress;
    }
    float progress = 9.995f;
    float budget = 1.0f;
    EXPECT_EQ(KT_Spend_Scout_Budget(&progress, &budget, t), 1);  // within 0.01 of a level: it completes free
    EXPECT_FLOAT_EQ(progress, 10.0f);
    EXPECT_FLOAT_EQ(budget, 1.0f);
}

TEST(KT_PlayerValues, ScoutingWithoutRealPlayersNeverDivides) {
    const float t = KT_Scout_Reference(0);
    float progress = 0.0f;
    float budget = 5.0f;
    EXPECT_EQ(KT_Spend_Scout_Budget(&progress, &budget, t), 1);
    EXPECT_EQ(KT_Scout_Knowledge_Level(progress, t), 0);
    EXPECT_EQ(KT_Scout_Knowledge_Level(1.0e30f, t), 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
