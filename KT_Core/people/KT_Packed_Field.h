/** @file KT_Packed_Field.h A bit field in a record's packed words: which word, its first bit and its width. */
#pragma once

#include <cstdint>

#include "BPC_Bytes.h"

struct KT_Packed_Field {
    int32_t word;
    int32_t first;
    int32_t width;
};

inline uint32_t KT_Read_Field(const uint32_t* words, KT_Packed_Field field) {
    return BPC_Bits(words[field.word], field.first, field.width);
}
// Cuts the value to the field's width, so nothing reaches the neighbouring fields.
inline void KT_Write_Field(uint32_t* words, KT_Packed_Field field, uint32_t value) {
    words[field.word] = BPC_PutBits(words[field.word], field.first, field.width, value);
}
