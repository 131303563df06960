/** @file BPC_Random_test.cpp The Park-Miller steps, the seed guard and the float and ranged draws. */
#include <gtest/gtest.h>

#include <cstdint>

#include "BPC_Random.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
constexpr int64_t kModulus = 2147483647;
int32_t Reference(int64_t x) { return static_cast<int32_t>(x * 16807 % kModulus); }

// 16807 * 739806647 = -1 modulo 2^31 - 1: the step after it is the largest value, 2^31 - 2.
constexpr int32_t kBeforeLargest = 739806647;

class Random : public ::testing::Test {
protected:
    void SetUp() override { Game_Random_Seed = BPC_RANDOM_START_SEED; }
    void TearDown() override { Game_Random_Seed = BPC_RANDOM_START_SEED; }
};
}  // namespace

TEST_F(Random, FirstValuesFromTheStartSeed) {
    EXPECT_EQ(Game_Random_Seed, 54321);
    EXPECT_EQ(Random_Next(), 912973047);
    EXPECT_EQ(Game_Random_Seed, 912973047);
    int64_t expected = 912973047;
    for (int i = 0; i < 10; ++i) {
        expected = Reference(expected);
        EXPECT_EQ(Random_Next(), expected);
    }
}

TEST_F(Random, StepMatchesTheModulus) {
    const int32_t seeds[] = {1, 2, 16807, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 127773, 2836, 1043618065,
                             kBeforeLargest, 2147483646, 2147483645, 1073741823, 1073741824};
    for (int32_t seed : seeds) {
        int32_t s = seed;
        EXPECT_EQ(Random_Next_Seed(&s), Reference(seed)) << seed;
        EXPECT_EQ(s, Reference(seed)) << seed;
    }
    // A long run stays on the reference sequence and in range.
    int32_t s = 42;
    int64_t r = 42;
    for (int i = 0; i < 100000; ++i) {
        r = Reference(r);
        ASSERT_EQ(Random_Next_Seed(&s), r);
        ASSERT_GE(s, 1);
        ASSERT_LE(s, 2147483646);
    }
    EXPECT_EQ(Reference(kBeforeLargest), 2147483646);
}

TEST_F(Random, SeedsThatWouldStickRestartAtOne) {
    const int32_t stuck[] = {0, 2147483647, -1, INT32_MIN};
    for (int32_t seed : stuck) {
        int32_t s = seed;
        EXPECT_EQ(Random_Next_Seed(&s), 16807) << seed;
        EXPECT_EQ(Random_Next_Seed(&s), Reference(16807)) << seed;
    }
    // Other negative seeds lose their top bit.
    int32_t s = static_cast<int32_t>(0x80000000u | 54321u);
    EXPECT_EQ(Random_Next_Seed(&s), 912973047);
    Game_Random_Seed = 0;
    EXPECT_EQ(Random_Next(), 16807);
    EXPECT_EQ(Random_Next_Seed(nullptr), 0);
}

TEST_F(Random, FloatIsInTheHalfOpenUnitInterval) {
    int32_t s = 54321;
    EXPECT_EQ(Random_Float(&s), static_cast<float>((912973047 >> 12) + 1) / 524288.0f);
    EXPECT_EQ(s, 912973047);
    s = kBeforeLargest;
    EXPECT_EQ(Random_Float(&s), 1.0f);
    // The smallest value a step gives is 1: the float is 2^-19, never 0.
    s = static_cast<int32_t>(1407677000);  // 16807 * this = 1 modulo 2^31 - 1
    EXPECT_EQ(Random_Float(&s), 1.0f / 524288.0f);
    EXPECT_EQ(s, 1);
    s = 7;
    for (int i = 0; i < 100000; ++i) {
        const float u = Random_Float(&s);
        ASSERT_GT(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_EQ(u, static_cast<float>((s >> 12) + 1) / 524288.0f);
    }
}

TEST_F(Random, RangeDrawsBetweenTheBounds) {
    const struct {
        int32_t bound1;
        int32_t bound2;
        int32_t lower;
        int32_t below;  // the highest value drawn unless the float is exactly 1
    } cases[] = {{4, 1, 1, 3}, {1, 4, 1, 3}, {1, 1, 1, 1}, {0, 100, 0, 99}};
    for (const auto& c : cases) {
        int32_t s = 99;
        bool seen_lower = false;
        for (int i = 0; i < 20000; ++i) {
            const int32_t v = Random_Range(c.bound1, &s, c.bound2);
            ASSERT_GE(v, c.lower);
            ASSERT_LE(v, c.below);
            seen_lower |= v == c.lower;
        }
        EXPECT_TRUE(seen_lower);
        s = kBeforeLargest;
        EXPECT_EQ(Random_Range(c.bound1, &s, c.bound2), c.bound1 > c.bound2 ? c.bound1 : c.bound2);
    }
    // The draw is lower + trunc(u * (upper - lower)) of the same step.
    int32_t a = 12345;
    int32_t b = 12345;
    const float u = Random_Float(&a);
    EXPECT_EQ(Random_Range(10, &b, 60), 10 + static_cast<int32_t>(u * 50.0f));
    EXPECT_EQ(a, b);
}

TEST_F(Random, RangeComparesBoundsAsUnsigned) {
    // -1 is the largest unsigned bound: the span is the whole 32-bit range, and the top is never passed.
    int32_t s = kBeforeLargest;
    EXPECT_EQ(Random_Range(0, &s, -1), -1);
    s = 1407677000;
    EXPECT_EQ(Random_Range(-1, &s, 0), static_cast<int32_t>(static_cast<uint32_t>(1.0f / 524288.0f * 4294967295.0f)));
    s = 5;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t v = static_cast<uint32_t>(Random_Range(-5, &s, 5));
        ASSERT_GE(v, 5u);
    }
    EXPECT_EQ(Random_Range(3, nullptr, 9), 3);
}

TEST_F(Random, SignedUnitTakesItsSignFromTheFirstStep) {
    for (int32_t seed : {1, 54321, 99, 123456789, kBeforeLargest}) {
        int32_t s = seed;
        int32_t r = seed;
        const int32_t first = Random_Next_Seed(&r);
        const float magnitude = Random_Float(&r);
        const float v = Random_Signed_Unit(&s);
        EXPECT_EQ(s, r);
        EXPECT_EQ(v, (first & 0x10000) ? magnitude : -magnitude) << seed;
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
