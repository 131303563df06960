/** @file cKT_Player_Attributes.h A player's 72-byte attribute block: shirt numbers, 24 packed skill fields, position, injury. */
#pragma once

#include <cstdint>

#include "cKT_Injury.h"

// The block's bytes are also its save layout; it is read and written field by field, never overlaid.
struct cKT_Player_Attributes {
    static constexpr int32_t RECORD_SIZE = 72;
    static constexpr int32_t WORD_COUNT = 6;
    static constexpr int32_t FIELD_COUNT = 24;
    static constexpr int32_t FIELD_BITS = 7;
    static constexpr int32_t AGE_BITS = 6;
    static constexpr int32_t INJURY_OFFSET = 40;

    // Field numbers; 3..22 are the skills, stored at the player's peak.
    enum : int32_t {
        BASE_ABILITY = 0,
        FITNESS = 1,
        POTENTIAL = 2,
        FIRST_SKILL = 3,
        SHOOTING = 17,
        FORM = 22,
        LAST_SKILL = 22,
        RECORDED_AGE = 23,
    };

    // The field as stored; 0 for a number outside 0..23.
    int32_t Get_Field(int32_t field) const;
    // Stores the value held to the field's width (0..127, the recorded age 0..63), so no field reaches its
    // neighbours; a number outside 0..23 changes nothing.
    void Set_Field(int32_t field, int32_t value);
    // The largest value a field holds.
    static int32_t Field_Max(int32_t field);

    // Every byte 0, the injury included.
    void Clear();
    void Write_Record(uint8_t* record) const;
    void Read_Record(const uint8_t* record);

    uint16_t reserved_half = 0;  // enters the checksum; nothing reads it
    uint8_t shirt = 0;           // at the contract club
    uint8_t loan_shirt = 0;      // at the loan club
    uint32_t reserved_word = 0;
    uint32_t words[WORD_COUNT] = {};
    uint8_t position = 0;
    uint8_t unused_a[3] = {};  // kept as read
    int8_t last_injury_kind = 0;
    uint8_t unused_b[3] = {};  // kept as read
    cKT_Injury injury;
};
