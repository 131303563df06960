/** @file BPC_Bytes.h Little-endian fields of files and save records: the same values whatever the host. */
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

// Callers check that the bytes lie inside their data before reading or writing a field.
inline uint16_t BPC_GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Little-endian words, read and written whole on a little-endian machine (the byte steps stayed four loads and four
// stores where records are read field by field) and byte by byte elsewhere.
inline uint32_t BPC_GetU32(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t value = 0;
        std::memcpy(&value, p, sizeof value);
        return value;
    } else {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
    }
}
inline int32_t BPC_GetI32(const uint8_t* p) { return static_cast<int32_t>(BPC_GetU32(p)); }
inline float BPC_GetF32(const uint8_t* p) {
    const uint32_t bits = BPC_GetU32(p);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// Why a float read from a file or save is refused, or null when it is a number: none of them holds NaN or infinity.
inline const char* BPC_NotFiniteWhy(float value) {
    if (std::isnan(value)) return "NaN is not a number";
    return std::isinf(value) ? "an infinite value is not a number" : nullptr;
}

inline void BPC_PutU16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}
inline void BPC_PutU32(uint8_t* p, uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &value, sizeof value);
    } else {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        p[3] = static_cast<uint8_t>(value >> 24);
    }
}
inline void BPC_PutI32(uint8_t* p, int32_t value) { BPC_PutU32(p, static_cast<uint32_t>(value)); }
inline void BPC_PutF32(uint8_t* p, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    BPC_PutU32(p, bits);
}

#include <string>

// A fixed text field: as many characters as fit, no terminator when the text fills the field.
inline void BPC_PutText(uint8_t* p, int32_t size, const char* text) {
    if (text == nullptr || size <= 0) return;
    std::memcpy(p, text, strnlen(text, static_cast<size_t>(size)));
}
// A fixed text field read up to its terminator or its end, whichever comes first.
inline std::string BPC_GetText(const uint8_t* p, int32_t size) {
    if (size <= 0) return std::string();
    const char* text = reinterpret_cast<const char*>(p);
    return std::string(text, strnlen(text, static_cast<size_t>(size)));
}

// Packed bit fields: bits first..first+width-1 of a 32-bit word, bit 0 the least significant.
// A field that does not lie inside the word (width 0, or first + width above 32) reads as 0.
constexpr uint32_t BPC_Bits(uint32_t word, int32_t first, int32_t width) {
    if (first < 0 || width <= 0 || first > 31 || width > 32 - first) return 0;
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
    return (word >> first) & mask;
}
// True when `value` fits in a field of `width` bits.
constexpr bool BPC_BitsFit(uint32_t value, int32_t width) {
    return width >= 32 || (width > 0 && (value >> width) == 0);
}
// The word with that field set to `value`; the value is cut to the field's width (check BPC_BitsFit first
// where a wider value would be a fault). A field outside the word leaves the word as it is.
constexpr uint32_t BPC_PutBits(uint32_t word, int32_t first, int32_t width, uint32_t value) {
    if (first < 0 || width <= 0 || first > 31 || width > 32 - first) return word;
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
    return (word & ~(mask << first)) | ((value & mask) << first);
}
