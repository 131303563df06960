/** @file ESYS_Bytes.h Little-endian fields of the entity runtime's save records. */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

inline void ESYS_PutU32(uint8_t* record, int32_t offset, uint32_t value) {
    record[offset] = static_cast<uint8_t>(value);
    record[offset + 1] = static_cast<uint8_t>(value >> 8);
    record[offset + 2] = static_cast<uint8_t>(value >> 16);
    record[offset + 3] = static_cast<uint8_t>(value >> 24);
}

inline uint32_t ESYS_GetU32(const uint8_t* record, int32_t offset) {
    return static_cast<uint32_t>(record[offset]) | (static_cast<uint32_t>(record[offset + 1]) << 8) |
           (static_cast<uint32_t>(record[offset + 2]) << 16) | (static_cast<uint32_t>(record[offset + 3]) << 24);
}

inline void ESYS_PutI32(uint8_t* record, int32_t offset, int32_t value) {
    ESYS_PutU32(record, offset, static_cast<uint32_t>(value));
}

inline int32_t ESYS_GetI32(const uint8_t* record, int32_t offset) {
    return static_cast<int32_t>(ESYS_GetU32(record, offset));
}

inline void ESYS_PutFloat(uint8_t* record, int32_t offset, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    ESYS_PutU32(record, offset, bits);
}

inline float ESYS_GetFloat(const uint8_t* record, int32_t offset) {
    const uint32_t bits = ESYS_GetU32(record, offset);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A fixed text field: as many characters as fit, no terminator when the text fills the field.
inline void ESYS_PutText(uint8_t* record, int32_t offset, int32_t size, const char* text) {
    if (text == nullptr) return;
    const size_t n = strnlen(text, static_cast<size_t>(size));
    std::memcpy(record + offset, text, n);
}

// Reads a fixed text field, stopping at its end when it holds no terminator.
inline std::string ESYS_GetText(const uint8_t* record, int32_t offset, int32_t size) {
    const char* p = reinterpret_cast<const char*>(record + offset);
    return std::string(p, strnlen(p, static_cast<size_t>(size)));
}
