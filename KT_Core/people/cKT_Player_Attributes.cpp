/** @file cKT_Player_Attributes.cpp The attribute block's packed fields and its 72-byte layout. */
#include "cKT_Player_Attributes.h"

#include <cstring>

#include "BPC_Bytes.h"

// Moves a player's attribute block to and from its 72-byte record, one field at a time at fixed
// offsets, while the injury handles its own part from byte 40. The writer and the reader must keep
// the same offsets.
void cKT_Player_Attributes::Clear() { *this = cKT_Player_Attributes(); }

void cKT_Player_Attributes::Write_Record(uint8_t* record) const {
    BPC_PutU16(record + 0, reserved_half);
    record[2] = shirt;
    record[3] = loan_shirt;
    BPC_PutU32(record + 4, reserved_word);
    // Six words of four bytes fill bytes 8 to 31, so the last starts at 28 and the position
    // follows at 32.
    for (int32_t i = 0; i < WORD_COUNT; ++i) BPC_PutU32(record + 8 + 4 * i, words[i]);
    record[32] = position;
    std::memcpy(record + 33, unused_a, sizeof unused_a);
    record[36] = static_cast<uint8_t>(last_injury_kind);
    std::memcpy(record + 37, unused_b, sizeof unused_b);
    injury.Write_Record(record + INJURY_OFFSET);
}

void cKT_Player_Attributes::Read_Record(const uint8_t* record) {
    reserved_half = BPC_GetU16(record + 0);
    shirt = record[2];
    loan_shirt = record[3];
    reserved_word = BPC_GetU32(record + 4);
    for (int32_t i = 0; i < WORD_COUNT; ++i) words[i] = BPC_GetU32(record + 8 + 4 * i);
    position = record[32];
    std::memcpy(unused_a, record + 33, sizeof unused_a);
    // The kind is signed: a byte of 0xFF reads back as -1.
    last_injury_kind = static_cast<int8_t>(record[36]);
    std::memcpy(unused_b, record + 37, sizeof unused_b);
    injury.Read_Record(record + INJURY_OFFSET);
}
