/** @file cKT_Player_Attributes.h A player's 72-byte attribute block: shirt numbers, 24 packed skill fields, position, injury. */
#pragma once

#include <cstdint>

#include "BPC_Bytes.h"
#include "cKT_Injury.h"

// The block's bytes are also its save layout; it is read and written field by field, never overlaid.
struct cKT_Player_Attributes {
    static constexpr int32_t RECORD_SIZE = 72;
    static constexpr int32_t WORD_COUNT = 6;
    static constexpr int32_t FIELD_COUNT = 24;
    static constexpr int32_t FIELD_BITS = 7;
    static constexpr int32_t AGE_BITS = 6;
    static constexpr int32_t INJURY_OFFSET = 40;
    static constexpr int32_t FIELDS_PER_WORD = 4;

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

    // Inline, as the fields are read and written for every player every day.
    // The field as stored; 0 for a number outside 0..23.
    int32_t Get_Field(int32_t field) const {
        if (field < 0 || field >= FIELD_COUNT) return 0;
        const int32_t width = field == RECORDED_AGE ? AGE_BITS : FIELD_BITS;
        return static_cast<int32_t>(BPC_Bits(words[field / FIELDS_PER_WORD], FIELD_BITS * (field % FIELDS_PER_WORD), width));
    }
    // Stores the value held to the field's width (0..127, the recorded age 0..63), so no field reaches its
    // neighbours; a number outside 0..23 changes nothing.
    void Set_Field(int32_t field, int32_t value) {
        if (field < 0 || field >= FIELD_COUNT) return;
        const int32_t max = Field_Max(field);
        const int32_t held = value < 0 ? 0 : (value > max ? max : value);
        const int32_t width = field == RECORDED_AGE ? AGE_BITS : FIELD_BITS;
        uint32_t& word = words[field / FIELDS_PER_WORD];
        word = BPC_PutBits(word, FIELD_BITS * (field % FIELDS_PER_WORD), width, static_cast<uint32_t>(held));
    }
    // The largest value a field holds.
    static constexpr int32_t Field_Max(int32_t field) {
        if (field < 0 || field >= FIELD_COUNT) return 0;
        return field == RECORDED_AGE ? (1 << AGE_BITS) - 1 : (1 << FIELD_BITS) - 1;
    }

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
