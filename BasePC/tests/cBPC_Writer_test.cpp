/** @file cBPC_Writer_test.cpp Bounded writer: mirrors the reader field for field, never writes past its span. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cBPC_Reader.h"
#include "cBPC_Writer.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(Writer, WhatItWritesTheReaderReadsBack) {
    uint8_t record[32];
    std::fill(std::begin(record), std::end(record), uint8_t{0xCC});
    cBPC_Writer w(record, sizeof record);
    w.PutU8("kind", 0xAB);
    w.PutU16("flags", 0xBEEF);
    w.PutU32("id", 0x80000001u);
    w.PutI32("delta", -7);
    w.PutF32("factor", -2.25f);
    w.PutText("name", 6, "Rovers United");  // cut to the field
    w.PutText("short", 4, "AB");            // the rest of the field zero
    const uint8_t raw[3] = {1, 2, 3};
    w.PutBytes("raw", raw, sizeof raw);
    w.PutZeros("spare", 4);
    ASSERT_TRUE(w.IsOK()) << w.Why();
    EXPECT_EQ(w.Position(), 32u);
    EXPECT_TRUE(w.AtEnd());

    cBPC_Reader r(record, sizeof record);
    EXPECT_EQ(r.U8("kind"), 0xABu);
    EXPECT_EQ(r.U16("flags"), 0xBEEFu);
    EXPECT_EQ(r.U32("id"), 0x80000001u);
    EXPECT_EQ(r.I32("delta"), -7);
    EXPECT_EQ(r.F32("factor"), -2.25f);
    EXPECT_EQ(r.Text("name", 6), "Rovers");
    const uint8_t* shortField = r.Bytes("short", 4);
    ASSERT_NE(shortField, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shortField), 4), std::string("AB\0\0", 4));
    EXPECT_EQ(r.U8("raw"), 1u);
    r.Skip("raw", 2);
    EXPECT_EQ(r.U32("spare"), 0u);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(r.IsOK());
}

TEST(Writer, AFieldThatDoesNotFitFailsByNameAndNothingIsWrittenFromThere) {
    uint8_t bytes[10];
    std::fill(std::begin(bytes), std::end(bytes), uint8_t{0xCC});
    cBPC_Writer w(bytes, 6);  // bytes 6-9 stand for whatever lies after the span
    w.PutU32("id", 0x11111111u);
    w.PutU32("owner", 0x22222222u);  // 2 left
    w.PutU16("small", 0x3333);       // would fit, but the record is already refused
    w.PutText("name", 1, "x");
    EXPECT_TRUE(w.Failed());
    EXPECT_STREQ(w.FailedField(), "owner");
    EXPECT_STREQ(w.Why(), "\"owner\" at byte 4: needs 4 bytes, 2 left");
    for (int i = 4; i < 10; ++i) EXPECT_EQ(bytes[i], 0xCCu) << i;

    uint8_t block[12] = {};
    cBPC_Writer outer(block, sizeof block);
    outer.PutU32("header", 1);
    cBPC_Writer sub = outer.Sub("entry", 4);
    sub.PutU16("a", 2);
    sub.PutU32("b", 3);
    EXPECT_STREQ(sub.Why(), "\"b\" at byte 6: needs 4 bytes, 2 left");
    EXPECT_TRUE(outer.IsOK());
    cBPC_Writer past = outer.Sub("entry", 5);
    EXPECT_TRUE(past.Failed());
    EXPECT_STREQ(past.Why(), "\"entry\" at byte 8: needs 5 bytes, 4 left");
}

}  // namespace KT_UNITY_FILE
}  // namespace
