/** @file KT_AssetWriters.h Writers of the game core's packed asset files (characteristics, skills, tactics) for tests and sample worlds. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_Bytes.h"

// Files of the shared layout come from fixtures::AssetFile (TextFixtures.h).
namespace kt_assets {

// One packed field: its 32-bit word (by index), first bit and width.
struct Bits {
    int word;
    int first;
    int width;
};

// A record of `words` little-endian 32-bit words whose fields are set one at a time.
class Record {
public:
    explicit Record(int words) : w(static_cast<size_t>(words), 0u) {}
    // Sets a field; the value is cut to the field's width.
    Record& Set(Bits field, uint32_t value) {
        uint32_t& word = w[static_cast<size_t>(field.word)];
        word = BPC_PutBits(word, field.first, field.width, value);
        return *this;
    }
    std::string Bytes() const {
        std::string out;
        for (uint32_t word : w)
            for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((word >> (8 * b)) & 0xFF));
        return out;
    }

private:
    std::vector<uint32_t> w;
};

// characteristics.bin: 8 bytes.
struct CharacteristicDef {
    uint32_t index = 0;  // 4 bits
    uint32_t name = 0;   // 16 bits
    uint32_t noise = 0;  // bits nobody reads: 4-31 of word 0, 16-31 of word 1
};
inline std::string CharacteristicRecord(const CharacteristicDef& d) {
    Record r(2);
    r.Set({0, 4, 28}, d.noise).Set({1, 16, 16}, d.noise);
    r.Set({0, 0, 4}, d.index).Set({1, 0, 16}, d.name);
    return r.Bytes();
}

// char_blenders.bin: 8 bytes; traits numbered 1..5 as weights[0..4] (percent) and invert[0..4].
struct BlenderDef {
    uint32_t index = 0;    // characteristic the record applies to, 4 bits
    uint32_t element = 0;  // 4 bits, 0 = ignored
    uint32_t weights[5] = {};
    bool invert[5] = {};
    uint32_t noise = 0;  // bits 29-31 of word A, 19-31 of word B
};
inline std::string BlenderRecord(const BlenderDef& d) {
    Record r(2);
    r.Set({0, 29, 3}, d.noise).Set({1, 19, 13}, d.noise);
    r.Set({1, 0, 4}, d.index).Set({1, 11, 4}, d.element);
    r.Set({0, 22, 7}, d.weights[0]).Set({1, 4, 7}, d.weights[1]).Set({0, 15, 7}, d.weights[2]);
    r.Set({0, 8, 7}, d.weights[3]).Set({0, 1, 7}, d.weights[4]);
    r.Set({1, 17, 1}, d.invert[0]).Set({1, 18, 1}, d.invert[1]).Set({1, 16, 1}, d.invert[2]);
    r.Set({1, 15, 1}, d.invert[3]).Set({0, 0, 1}, d.invert[4]);
    return r.Bytes();
}

// character_types.bin: 36 bytes; scales in percent, minimums whole numbers, salaries of bands 1..8.
struct CharacterTypeDef {
    uint32_t row = 0;  // 4 bits
    uint32_t scales[5] = {};
    uint32_t minimums[5] = {};
    uint32_t salaries[8] = {};
};
inline std::string CharacterTypeRecord(const CharacterTypeDef& d) {
    Record r(9);
    r.Set({0, 0, 4}, d.row);
    const Bits scales[5] = {{7, 18, 7}, {8, 17, 7}, {4, 0, 7}, {3, 21, 7}, {2, 0, 7}};
    const Bits minimums[5] = {{7, 25, 6}, {8, 24, 6}, {5, 0, 6}, {2, 7, 6}, {1, 0, 6}};
    const Bits salaries[8] = {{6, 0, 16}, {8, 0, 17}, {7, 0, 18}, {5, 6, 19},
                              {4, 7, 20}, {3, 0, 21}, {1, 6, 22}, {0, 4, 23}};
    for (int i = 0; i < 5; ++i) r.Set(scales[i], d.scales[i]).Set(minimums[i], d.minimums[i]);
    for (int b = 0; b < 8; ++b) r.Set(salaries[b], d.salaries[b]);
    return r.Bytes();
}

// character_skills.bin: 24 bytes. Resource fields are 14-bit indexes; flags is the skill's 19-bit word.
struct SkillDef {
    uint32_t key = 0;             // 6 bits
    uint32_t character_type = 0;  // 4 bits
    uint32_t characteristic_a = 0, characteristic_b = 0;  // 3 bits each
    uint32_t icon_2 = 0, resource_1 = 0, resource_2 = 0, icon = 0;
    uint32_t description = 0;  // 16 bits
    uint32_t name = 0;         // 16 bits
    uint32_t flags = 0;        // bits 0, 4-18 are carried in the record
};
// Word and bit of skill flag bit n (bits 1-3 have none).
inline Bits SkillFlagSource(int n) {
    switch (n) {
        case 0: return {5, 6, 1};
        case 4: return {4, 25, 1};
        case 5: return {4, 28, 1};
        case 6: return {4, 27, 1};
        case 7: return {5, 0, 1};
        case 8: return {5, 1, 1};
        case 9: return {4, 30, 1};
        case 10: return {4, 24, 1};
        case 11: return {4, 29, 1};
        case 12: return {2, 15, 1};
        case 13: return {4, 26, 1};
        case 14: return {4, 31, 1};
        case 15: return {5, 2, 1};
        case 16: return {2, 14, 1};
        case 17: return {5, 3, 1};
        case 18: return {0, 0, 1};
        default: return {0, 0, 0};
    }
}
inline std::string SkillRecord(const SkillDef& d, uint32_t noise = 0) {
    Record r(6);
    // Bits nobody reads: word 0 bits 17-31, word 1 bits 0-15, word 3 bits 20-31, word 5 bits 4-5 and 7-31.
    r.Set({0, 17, 15}, noise).Set({1, 0, 16}, noise).Set({3, 20, 12}, noise).Set({5, 4, 2}, noise).Set({5, 7, 25}, noise);
    r.Set({2, 30, 2}, noise);
    r.Set({4, 14, 6}, d.key).Set({4, 20, 4}, d.character_type);
    r.Set({3, 14, 3}, d.characteristic_a).Set({3, 17, 3}, d.characteristic_b);
    r.Set({4, 0, 14}, d.icon_2).Set({2, 16, 14}, d.resource_1).Set({2, 0, 14}, d.resource_2).Set({3, 0, 14}, d.icon);
    r.Set({1, 16, 16}, d.description).Set({0, 1, 16}, d.name);
    for (int n = 0; n < 19; ++n) {
        const Bits source = SkillFlagSource(n);
        if (source.width != 0) r.Set(source, (d.flags >> n) & 1u);
    }
    return r.Bytes();
}

// tactics.bin: 24 bytes; positions, slot settings 1 and 2 of the eleven slots.
struct TacticDef {
    uint32_t formation = 0;  // 5 bits
    uint32_t position[11] = {};
    uint32_t setting_1[11] = {};
    uint32_t setting_2[11] = {};
};
inline std::string TacticRecord(const TacticDef& d) {
    static const Bits position[11] = {{5, 10, 3}, {3, 16, 4}, {3, 20, 4}, {3, 24, 4}, {0, 27, 5}, {1, 0, 5},
                                      {1, 5, 5},  {1, 10, 5}, {1, 15, 5}, {0, 22, 5}, {3, 12, 4}};
    static const Bits setting_1[11] = {{4, 22, 3}, {2, 0, 4},   {2, 4, 4},  {5, 1, 3},  {2, 8, 4}, {2, 12, 4},
                                       {2, 20, 4}, {2, 28, 4},  {3, 4, 4},  {4, 16, 3}, {4, 19, 3}};
    static const Bits setting_2[11] = {{5, 0, 1},   {4, 25, 3},  {4, 28, 3}, {5, 4, 3},  {5, 7, 3}, {2, 16, 4},
                                       {2, 24, 4},  {3, 0, 4},   {3, 8, 4},  {1, 24, 4}, {1, 28, 4}};
    Record r(6);
    r.Set({0, 17, 5}, d.formation);
    for (int k = 0; k < 11; ++k)
        r.Set(position[k], d.position[k]).Set(setting_1[k], d.setting_1[k]).Set(setting_2[k], d.setting_2[k]);
    return r.Bytes();
}

// The widths of a tactic's slot fields, for filling them with all ones.
inline void TacticFieldWidths(int slot, int* position, int* setting_1, int* setting_2) {
    static const int p[11] = {3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 4};
    static const int s1[11] = {3, 4, 4, 3, 4, 4, 4, 4, 4, 3, 3};
    static const int s2[11] = {1, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4};
    *position = p[slot];
    *setting_1 = s1[slot];
    *setting_2 = s2[slot];
}

}  // namespace kt_assets
