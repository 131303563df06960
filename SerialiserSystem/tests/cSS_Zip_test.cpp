/** @file cSS_Zip_test.cpp Packing and unpacking of chunks and the zip object's status codes. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cSS_Zip.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

std::vector<uint8_t> Mixed(size_t n) {
    std::vector<uint8_t> data(n);
    uint32_t state = 1;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        data[i] = (i / 256) % 2 ? static_cast<uint8_t>(state >> 24) : static_cast<uint8_t>(i / 7);
    }
    return data;
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& data) {
    cSS_Zip zip;
    zip.AllocWork();
    uint32_t packed_length = 0;
    uint8_t* packed = zip.Compress(data.data(), static_cast<uint32_t>(data.size()), &packed_length);
    EXPECT_NE(packed, nullptr);
    EXPECT_EQ(zip.GetStatus(), cSS_Zip::STATUS_DONE);
    std::vector<uint8_t> out(packed, packed + packed_length);
    cSS_Zip::FreeBlock(packed);
    return out;
}

// Unpacks with the given expected length; returns the status and the bytes.
int32_t Unpack(const std::vector<uint8_t>& packed, uint32_t expected, std::vector<uint8_t>* out) {
    cSS_Zip zip;
    zip.AllocWork();
    uint32_t length = expected;
    uint8_t* block = zip.Decompress(packed.data(), static_cast<uint32_t>(packed.size()), &length);
    if (block && out) out->assign(block, block + length);
    cSS_Zip::FreeBlock(block);
    return zip.GetStatus();
}

TEST(cSS_Zip, ResetTakesTheDefaultLevelAndNoWorkArea) {
    cSS_Zip zip;
    EXPECT_EQ(zip.GetStatus(), cSS_Zip::STATUS_DONE);
    EXPECT_EQ(zip.GetLevelCode(), cSS_Zip::LEVEL_DEFAULT);
    EXPECT_FALSE(zip.IsBusy());
    uint32_t length = 0;
    const uint8_t byte = 1;
    // Without a work area nothing can be packed.
    EXPECT_EQ(zip.Compress(&byte, 1, &length), nullptr);
    EXPECT_EQ(zip.GetStatus(), cSS_Zip::STATUS_PACK_FAILED);
}

TEST(cSS_Zip, RoundTripIsAZlibStreamAtTheDefaultLevel) {
    const std::vector<uint8_t> data = Mixed(100000);
    const std::vector<uint8_t> packed = Pack(data);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed[0], 0x78);  // zlib header: deflate, 32 KB window
    EXPECT_EQ(packed[1], 0x9C);  // default level
    std::vector<uint8_t> back;
    EXPECT_EQ(Unpack(packed, static_cast<uint32_t>(data.size()), &back), cSS_Zip::STATUS_DONE);
    EXPECT_EQ(back, data);
    // Expected length 0 accepts any length.
    EXPECT_EQ(Unpack(packed, 0, &back), cSS_Zip::STATUS_DONE);
    EXPECT_EQ(back.size(), data.size());
}

TEST(cSS_Zip, BadArgumentsAndBadStreams) {
    const std::vector<uint8_t> data = Mixed(5000);
    const std::vector<uint8_t> packed = Pack(data);
    cSS_Zip zip;
    zip.AllocWork();
    uint32_t length = 0;
    EXPECT_EQ(zip.Compress(nullptr, 10, &length), nullptr);
    EXPECT_EQ(zip.GetStatus(), cSS_Zip::STATUS_BAD_ARGS);
    EXPECT_EQ(zip.Compress(data.data(), 0, &length), nullptr);
    EXPECT_EQ(zip.GetStatus(), cSS_Zip::STATUS_BAD_ARGS);
    EXPECT_EQ(zip.Decompress(packed.data(), 10, nullptr), nullptr);
    EXPECT_EQ(zip.GetStatus(), cSS_Zip::STATUS_BAD_ARGS);

    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        uint32_t expected;
    };
    std::vector<uint8_t> flipped = packed;
    flipped[packed.size() / 2] ^= 0x01;
    const std::vector<Case> cases = {
        {"expected shorter than the data", packed, 4999},
        {"truncated", std::vector<uint8_t>(packed.begin(), packed.end() - 3), 0},
        {"flipped", flipped, 0},
        {"not zlib", std::vector<uint8_t>(100, 0xEF), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Unpack(c.stream, c.expected, nullptr), cSS_Zip::STATUS_UNPACK_FAILED) << c.name;
}

TEST(cSS_Zip, OutputLargerThanTheWorkAreaIsRefused) {
    // 21 MB of zeros packs small but unpacks beyond the 20 MB area.
    const std::vector<uint8_t> zeros(cSS_Zip::WORK_SIZE + 1048576, 0);
    const std::vector<uint8_t> packed = Pack(zeros);
    EXPECT_EQ(Unpack(packed, 0, nullptr), cSS_Zip::STATUS_PACK_FAILED);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
