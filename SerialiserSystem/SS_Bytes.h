/** @file SS_Bytes.h Little-endian encoding of save fields, byte by byte, independent of the host's layout. */
#pragma once

#include <cstdint>

/* Shifts move each byte to or from its place, and the signed pair goes through the unsigned one.
   Nothing checks lengths: the caller must supply 2 or 4 bytes. */
inline void SS_PutU16(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

inline void SS_PutU32(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

inline void SS_PutI32(uint8_t* out, int32_t value) { SS_PutU32(out, static_cast<uint32_t>(value)); }

inline uint16_t SS_GetU16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }

inline uint32_t SS_GetU32(const uint8_t* in) {
    /* Each byte is widened before its shift: promoted only to int, a top byte of 0x80 or more
       would reach the sign bit. */
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16) |
           (static_cast<uint32_t>(in[3]) << 24);
}

inline int32_t SS_GetI32(const uint8_t* in) { return static_cast<int32_t>(SS_GetU32(in)); }
