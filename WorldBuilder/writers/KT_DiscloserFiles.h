/** @file KT_DiscloserFiles.h disclosers.bin: the limits of each scouting fact, one 12-byte record per fact. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KT_AssetWriters.h"
#include "TextFixtures.h"

namespace kt_assets {

// The limits of one fact; groups are numbered 1 defence, 2 midfield, 3 attack, 4 goalkeepers (0 unused).
struct DiscloserDef {
    bool report_kind[4] = {};  // kinds 1-3
    uint32_t maximum = 0;      // 23 bits, 0 = no scale
    uint32_t needed[5] = {};   // knowledge level 0-5 by group (3 bits)
    bool relevant[5] = {};     // by group
    bool active = false;
};

inline std::string DiscloserRecord(const DiscloserDef& d) {
    Record r(3);
    r.Set({0, 0, 1}, d.report_kind[1] ? 1 : 0);
    r.Set({0, 1, 23}, d.maximum);
    r.Set({0, 31, 1}, d.report_kind[3] ? 1 : 0);
    r.Set({1, 0, 1}, d.report_kind[2] ? 1 : 0);
    r.Set({1, 17, 3}, d.needed[3]);
    r.Set({1, 20, 3}, d.needed[1]);
    r.Set({1, 23, 3}, d.needed[4]);
    r.Set({1, 26, 3}, d.needed[2]);
    r.Set({1, 30, 1}, d.active ? 1 : 0);
    r.Set({2, 0, 1}, d.relevant[3] ? 1 : 0);
    r.Set({2, 1, 1}, d.relevant[1] ? 1 : 0);
    r.Set({2, 2, 1}, d.relevant[4] ? 1 : 0);
    r.Set({2, 3, 1}, d.relevant[2] ? 1 : 0);
    return r.Bytes();
}

// The whole file: fact n is record n - 1 (the game reads facts 1-91).
inline std::string DisclosersFile(const std::vector<DiscloserDef>& facts) {
    std::vector<std::string> records;
    for (const DiscloserDef& d : facts) records.push_back(DiscloserRecord(d));
    return fixtures::AssetFile(records);
}

}  // namespace kt_assets
