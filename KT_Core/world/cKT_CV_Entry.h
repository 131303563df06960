/** @file cKT_CV_Entry.h One skill entry of a person's skill list: 28 bytes, also its save record. */
#pragma once

#include <cstdint>

#include "cID.h"

// A plain record: created zeroed, freed without a destructor of its own.
struct cKT_CV_Entry {
    static constexpr int32_t RECORD_SIZE = 28;
    static constexpr uint32_t COPIED_SKILL_BITS = 0x1FFu;  // skill index (bits 0-7) and trained flag (bit 8)

    uint16_t times_trained = 0;
    uint16_t reserved = 0;
    uint32_t skill = 0;  // bits 0-7 skill index, bit 8 trained flag, bits 9-31 reserved
    float rating = 0.0f;
    float points = 0.0f;
    float cap = 0.0f;
    uint32_t id = 0;     // the entry's own ID
    uint32_t owner = 0;  // ID of the person who owns it

    cID Get_ID() const { return cID::FromValue(id); }
    // Every field of `source`; bits 9-31 of the skill word stay. No source raises an error.
    void Copy(const cKT_CV_Entry* source);
    // Clears `target`, then copies `source` into it; no target raises an error.
    static void Copy_Clear(cKT_CV_Entry* target, const cKT_CV_Entry* source);

    // Progress 0..1 of `points` through a band 1..7 (0 below, 1 from band 8 on).
    static float Get_Band_Progress(int32_t band, float points);
    // Progress 0..1 within the band of its share of the cap.
    float Get_Progress() const;
    // The points still missing to the next band's threshold; 0 in the top band.
    float Get_Points_To_Next_Band() const;
    // The skill named by the whole skill word, with the interface's defaults when it names none.
    uint32_t Get_Skill_Resource_2() const;
    uint32_t Get_Skill_Resource_1() const;
    int32_t Get_Skill_Kind() const;
    const char* Get_Skill_Name() const;
    // The position group (0-4) a training task's or entry's code names by its hundreds: 1xx goalkeepers (4),
    // 2xx defenders (1), 3xx midfielders (2), 4xx attackers (3); 0 for any other code.
    static int32_t Get_Category(int32_t code);
    uint32_t Get_Skill_Icon() const;
    uint32_t Get_Skill_Icon_2() const;

    // The 28-byte record, little-endian. Reading fills every field, or none and false when a float of the
    // record is not a number (reported with its field).
    void Write_Record(uint8_t* record) const;
    bool Read_Record(const uint8_t* record);
};
