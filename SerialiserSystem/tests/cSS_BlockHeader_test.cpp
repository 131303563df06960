/** @file cSS_BlockHeader_test.cpp Byte layout of block and chunk headers. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cSS_BlockHeader.h"
#include "cSS_ChunkHeader.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

TEST(cSS_BlockHeader, DecodesWhatItEncodes) {
    cSS_BlockHeader header;
    header.count = -2;
    header.record_size = 0x01020304;
    header.SetTag("ALLSKILLS");
    header.version_a = 1;
    header.version_b = 7;
    uint8_t raw[cSS_BlockHeader::SIZE];
    header.Encode(raw);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 12), std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01\0\0\0\0", 12));
    const cSS_BlockHeader back = cSS_BlockHeader::Decode(raw);
    EXPECT_EQ(back.count, -2);
    EXPECT_EQ(back.record_size, 0x01020304);
    EXPECT_STREQ(back.tag, "ALLSKILLS");
    EXPECT_EQ(back.version_a, 1);
    EXPECT_EQ(back.version_b, 7);
}

TEST(cSS_BlockHeader, StoredTagWithoutTerminatorIsCut) {
    uint8_t raw[cSS_BlockHeader::SIZE];
    std::memset(raw, 'Q', sizeof raw);
    EXPECT_EQ(std::string(cSS_BlockHeader::Decode(raw).tag), std::string(63, 'Q'));
}

TEST(cSS_ChunkHeader, LittleEndianSizes) {
    const uint8_t raw[8] = {0x10, 0x20, 0x30, 0x40, 0xFF, 0x00, 0x00, 0x80};
    const cSS_ChunkHeader chunk = cSS_ChunkHeader::Decode(raw);
    EXPECT_EQ(chunk.packed_size, 0x40302010u);
    EXPECT_EQ(chunk.original_size, 0x800000FFu);
    uint8_t out[8];
    chunk.Encode(out);
    EXPECT_EQ(std::memcmp(out, raw, 8), 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
