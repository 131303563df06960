/** @file BPC_Bytes_test.cpp Packed bit fields at both ends of a word, and fields that leave the word. */
#include <gtest/gtest.h>

#include "BPC_Bytes.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(Bits, FieldsAtBothEndsOfAWordAndInBetween) {
    struct Case {
        uint32_t word;
        int32_t first, width;
        uint32_t value;
    };
    const Case cases[] = {
        {0x00000001u, 0, 1, 1},           {0xFFFFFFFEu, 0, 1, 0},          {0x80000000u, 31, 1, 1},
        {0x7FFFFFFFu, 31, 1, 0},          {0xDEADBEEFu, 0, 32, 0xDEADBEEFu}, {0xF0000000u, 28, 4, 0xF},
        {0x1FE00000u, 21, 8, 0xFF},       {0x12345678u, 8, 16, 0x3456},   {0xFFFFFFFFu, 17, 15, 0x7FFF},
        {0xFFFFFFFFu, 0, 0, 0},           {0xFFFFFFFFu, 30, 3, 0},        {0xFFFFFFFFu, 32, 1, 0},
        {0xFFFFFFFFu, -1, 2, 0},          {0xFFFFFFFFu, 0, 33, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.width);
        EXPECT_EQ(BPC_Bits(c.word, c.first, c.width), c.value);
    }
    static_assert(BPC_Bits(0x00000C00u, 10, 2) == 3u, "usable in constant expressions");
}

TEST(Bits, PutChangesOnlyItsFieldAndCutsToItsWidth) {
    struct Case {
        int32_t first, width;
        uint32_t value;
        uint32_t from_zero, from_ones;
    };
    const Case cases[] = {
        {0, 1, 1, 0x00000001u, 0xFFFFFFFFu},     {31, 1, 1, 0x80000000u, 0xFFFFFFFFu},
        {31, 1, 0, 0x00000000u, 0x7FFFFFFFu},    {0, 32, 0x12345678u, 0x12345678u, 0x12345678u},
        {21, 8, 0x5A, 0x0B400000u, 0xEB5FFFFFu}, {0, 4, 0x1F, 0x0000000Fu, 0xFFFFFFFFu},  // 0x1F cut to 0xF
        {30, 3, 7, 0u, 0xFFFFFFFFu},             {0, 0, 1, 0u, 0xFFFFFFFFu},  // outside the word: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.width);
        EXPECT_EQ(BPC_PutBits(0u, c.first, c.width, c.value), c.from_zero);
        EXPECT_EQ(BPC_PutBits(0xFFFFFFFFu, c.first, c.width, c.value), c.from_ones);
    }
    // Fields written one after another read back unchanged.
    uint32_t word = 0;
    word = BPC_PutBits(word, 0, 11, 1234);
    word = BPC_PutBits(word, 11, 6, 63);
    word = BPC_PutBits(word, 17, 15, 0x7ABC);
    EXPECT_EQ(BPC_Bits(word, 0, 11), 1234u);
    EXPECT_EQ(BPC_Bits(word, 11, 6), 63u);
    EXPECT_EQ(BPC_Bits(word, 17, 15), 0x7ABCu);

    EXPECT_TRUE(BPC_BitsFit(63, 6));
    EXPECT_FALSE(BPC_BitsFit(64, 6));
    EXPECT_TRUE(BPC_BitsFit(0xFFFFFFFFu, 32));
    EXPECT_FALSE(BPC_BitsFit(1, 0));
}

}  // namespace KT_UNITY_FILE
}  // namespace
