/** @file KT_ClubFiles.h Writers of the clubs' and staff's data files (clubs, facility catalogue, managers) for tests and sample worlds. */
#pragma once

#include <cstdint>
#include <string>

#include "KT_AssetWriters.h"

namespace kt_clubs {

// One ng_facilities.bin entry; every field is cut to its width.
struct FacilityDef {
    uint32_t index = 0;  // 7 bits, 0 = empty record
    uint32_t name = 0, description = 0, text_3 = 0, text_4 = 0;
    uint32_t value_a = 0, level = 0, cost = 0, value_b = 0, flag_f = 0, kind = 0, value_c = 0;
    uint32_t rate_a = 0, raw_rate = 0, flag_g = 0, capacity = 0, reference_a = 0, reference_b = 0;
    uint32_t percentages[5] = {};
};

inline std::string FacilityRecord(const FacilityDef& d) {
    using kt_assets::Bits;
    kt_assets::Record r(8);
    r.Set(Bits{7, 7, 7}, d.index)
        .Set(Bits{4, 16, 16}, d.name)
        .Set(Bits{4, 0, 16}, d.description)
        .Set(Bits{1, 22, 10}, d.value_a)
        .Set(Bits{0, 28, 4}, d.level)
        .Set(Bits{0, 1, 27}, d.cost)
        .Set(Bits{7, 14, 7}, d.value_b)
        .Set(Bits{5, 13, 1}, d.flag_f)
        .Set(Bits{3, 0, 3}, d.kind)
        .Set(Bits{1, 0, 4}, d.value_c)
        .Set(Bits{7, 21, 7}, d.rate_a)
        .Set(Bits{7, 0, 7}, d.raw_rate)
        .Set(Bits{0, 0, 1}, d.flag_g)
        .Set(Bits{2, 7, 16}, d.text_3)
        .Set(Bits{3, 3, 16}, d.text_4)
        .Set(Bits{1, 4, 18}, d.capacity)
        .Set(Bits{6, 0, 13}, d.reference_a)
        .Set(Bits{5, 0, 13}, d.reference_b)
        .Set(Bits{6, 13, 7}, d.percentages[0])
        .Set(Bits{6, 20, 7}, d.percentages[1])
        .Set(Bits{5, 14, 7}, d.percentages[2])
        .Set(Bits{2, 23, 7}, d.percentages[3])
        .Set(Bits{2, 0, 7}, d.percentages[4]);
    return r.Bytes();
}

// One managers.bin record (20 bytes); every field is cut to its width.
struct ManagerDef {
    uint32_t index = 0;       // 12 bits, 0 = empty record
    uint32_t tactic = 0;      // 5 bits, 0 read as 1
    uint32_t dob = 0;         // 31 bits, game minutes
    uint32_t country = 0;     // 8 bits
    uint32_t reputation = 0;  // 7 bits, also his experience in hundredths
};

inline std::string ManagerRecord(const ManagerDef& d) {
    using kt_assets::Bits;
    kt_assets::Record r(5);
    r.Set(Bits{0, 0, 5}, d.tactic)
        .Set(Bits{1, 0, 31}, d.dob)
        .Set(Bits{2, 16, 12}, d.index)
        .Set(Bits{4, 0, 8}, d.country)
        .Set(Bits{4, 8, 7}, d.reputation);
    return r.Bytes();
}

// One clubs.bin entry (40 bytes); every field is cut to its width. Bits nobody reads are set to ones, so a
// field read through a wrong mask shows.
struct ClubDef {
    uint32_t index = 0;  // 11 bits, 0 = empty record
    uint32_t file_value = 0;  // 3 bits
    uint32_t balance = 0;     // 27 bits
    uint32_t league = 0;      // 6 bits
    uint32_t support = 0;     // 18 bits
    uint32_t first_counter = 0;  // 16 bits
    uint32_t manager = 0;        // 12 bits
    uint32_t stadium = 0;        // 11 bits
};

inline std::string ClubRecord(const ClubDef& d) {
    using kt_assets::Bits;
    kt_assets::Record r(10);
    for (int word = 0; word < 10; ++word) r.Set(Bits{word, 0, 32}, 0xFFFFFFFFu);
    r.Set(Bits{0, 0, 3}, d.file_value)
        .Set(Bits{0, 3, 27}, d.balance)
        .Set(Bits{1, 0, 6}, d.league)
        .Set(Bits{1, 6, 18}, d.support)
        .Set(Bits{6, 0, 16}, d.first_counter)
        .Set(Bits{6, 16, 12}, d.manager)
        .Set(Bits{7, 7, 11}, d.index)
        .Set(Bits{9, 0, 11}, d.stadium);
    return r.Bytes();
}

}  // namespace kt_clubs
