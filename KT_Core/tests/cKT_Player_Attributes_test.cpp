/** @file cKT_Player_Attributes_test.cpp The attribute block: packed fields that keep to themselves, and its 72 bytes. */
#include <gtest/gtest.h>

#include <cstring>

#include "BPC_Bytes.h"
#include "cKT_Player_Attributes.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Field n decoded from the record's bytes as the layout gives it: word n / 4 from byte 8, seven bits per field.
int32_t Decode_Field(const uint8_t* record, int32_t n) {
    const uint32_t word = BPC_GetU32(record + 8 + 4 * (n / 4));
    const int32_t width = n == 23 ? 6 : 7;
    return static_cast<int32_t>((word >> (7 * (n % 4))) & ((1u << width) - 1u));
}

}  // namespace

TEST(PlayerAttributes, EveryFieldWrittenAloneLandsInItsOwnBitsOfTheRecord) {
    for (int32_t n = 0; n < cKT_Player_Attributes::FIELD_COUNT; ++n) {
        cKT_Player_Attributes block;
        // All others at their maximum, this one cleared and then set: a leak either way shows.
        for (int32_t m = 0; m < cKT_Player_Attributes::FIELD_COUNT; ++m) block.Set_Field(m, 127);
        block.Set_Field(n, 0);
        block.Set_Field(n, 0x2A);
        uint8_t record[cKT_Player_Attributes::RECORD_SIZE] = {};
        block.Write_Record(record);
        for (int32_t m = 0; m < cKT_Player_Attributes::FIELD_COUNT; ++m) {
            const int32_t expected = m == n ? 0x2A : (m == 23 ? 63 : 127);
            ASSERT_EQ(Decode_Field(record, m), expected) << "set " << n << ", read " << m;
            ASSERT_EQ(block.Get_Field(m), expected) << "set " << n << ", read " << m;
        }
        // Bits 28-31 of every word, and bit 27 of the last, hold nothing.
        for (int32_t w = 0; w < 6; ++w) EXPECT_EQ(BPC_GetU32(record + 8 + 4 * w) >> (w == 5 ? 27 : 28), 0u) << w;
    }
}

TEST(PlayerAttributes, SettersHoldValuesToTheFieldsWidth) {
    const struct {
        int32_t field, value, stored;
    } cases[] = {{0, -5, 0},    {0, 127, 127}, {4, 128, 127},  {17, 1000, 127}, {22, INT32_MIN, 0},
                 {23, 63, 63},  {23, 64, 63},  {23, -1, 0},    {2, 99, 99}};
    for (const auto& c : cases) {
        cKT_Player_Attributes block;
        block.Set_Field(c.field + 1 < 24 ? c.field + 1 : 0, 5);
        block.Set_Field(c.field, c.value);
        EXPECT_EQ(block.Get_Field(c.field), c.stored) << c.field << " " << c.value;
        EXPECT_EQ(block.Get_Field(c.field + 1 < 24 ? c.field + 1 : 0), 5);
    }
    cKT_Player_Attributes block;
    block.Set_Field(24, 9);
    block.Set_Field(-1, 9);
    EXPECT_EQ(block.Get_Field(24), 0);
    EXPECT_EQ(block.Get_Field(-1), 0);
    for (uint32_t word : block.words) EXPECT_EQ(word, 0u);
}

TEST(PlayerAttributes, TheBlocksBytesFollowItsLayoutAndComeBackWhole) {
    cKT_Player_Attributes block;
    block.reserved_half = 0x1234;
    block.shirt = 7;
    block.loan_shirt = 21;
    block.reserved_word = 0xCAFEBABEu;
    block.Set_Field(0, 55);
    block.Set_Field(23, 19);
    block.position = 5;
    block.unused_a[1] = 0xEE;
    block.last_injury_kind = -3;
    block.unused_b[2] = 0xDD;
    block.injury.flags = 0x150;
    block.injury.kind = 9;
    block.injury.remaining = 99.5f;
    block.injury.end = 0x11223344u;
    uint8_t record[cKT_Player_Attributes::RECORD_SIZE];
    std::memset(record, 0xA5, sizeof record);
    block.Write_Record(record);
    EXPECT_EQ(BPC_GetU16(record), 0x1234);
    EXPECT_EQ(record[2], 7);
    EXPECT_EQ(record[3], 21);
    EXPECT_EQ(BPC_GetU32(record + 4), 0xCAFEBABEu);
    EXPECT_EQ(BPC_GetU32(record + 8), 55u);
    EXPECT_EQ(BPC_GetU32(record + 28), 19u << 21);
    EXPECT_EQ(record[32], 5);
    EXPECT_EQ(record[34], 0xEE);
    EXPECT_EQ(static_cast<int8_t>(record[36]), -3);
    EXPECT_EQ(record[39], 0xDD);
    EXPECT_EQ(BPC_GetU32(record + 40), 0x150u);
    EXPECT_EQ(BPC_GetU32(record + 44), 9u);
    EXPECT_EQ(BPC_GetF32(record + 64), 99.5f);
    EXPECT_EQ(BPC_GetU32(record + 68), 0x11223344u);

    cKT_Player_Attributes back;
    back.Read_Record(record);
    uint8_t again[cKT_Player_Attributes::RECORD_SIZE];
    std::memset(again, 0x5A, sizeof again);
    back.Write_Record(again);
    EXPECT_EQ(0, std::memcmp(record, again, sizeof record));
}

}  // namespace KT_UNITY_FILE
}  // namespace
