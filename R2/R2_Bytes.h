/** @file R2_Bytes.h Little-endian field readers for R2 file images, taken byte by byte. */
#pragma once

#include <cstdint>

inline uint32_t R2_ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t R2_ReadS32(const uint8_t* p) { return static_cast<int32_t>(R2_ReadU32(p)); }
inline uint16_t R2_ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
