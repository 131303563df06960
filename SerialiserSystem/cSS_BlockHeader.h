/** @file cSS_BlockHeader.h The 84-byte header that opens every block of a saved game. */
#pragma once

#include <cstdint>

// Little-endian on disk: i32 count, i32 record size, i32 0, char tag[64], i32 version A, i32 version B.
struct cSS_BlockHeader {
    static constexpr int32_t SIZE = 84;
    static constexpr int32_t TAG_SIZE = 64;

    int32_t count = 0;
    int32_t record_size = 0;
    int32_t reserved = 0;
    char tag[TAG_SIZE] = {};  // always NUL-terminated in memory
    int32_t version_a = 0;
    int32_t version_b = 0;

    // Copies at most 63 characters of `text` into a zeroed tag.
    void SetTag(const char* text);
    void Encode(uint8_t out[SIZE]) const;
    // A stored tag without a terminator is cut to 63 characters.
    static cSS_BlockHeader Decode(const uint8_t in[SIZE]);
};
