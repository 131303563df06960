/** @file cSS_ChunkHeader.h The 8 bytes before each compressed chunk of a save file. */
#pragma once

#include <cstdint>

// Little-endian on disk: u32 packed size, u32 unpacked size; the zlib stream follows.
struct cSS_ChunkHeader {
    static constexpr int32_t SIZE = 8;

    uint32_t packed_size = 0;
    uint32_t original_size = 0;

    void Encode(uint8_t out[SIZE]) const;
    static cSS_ChunkHeader Decode(const uint8_t in[SIZE]);
};
