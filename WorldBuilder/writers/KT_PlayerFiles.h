/** @file KT_PlayerFiles.h players.bin records and files made by the tests. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_Bytes.h"

namespace players_test {

// One players.bin record by its fields; `noise` sets every bit the reader must not read.
struct DataRecord {
    uint32_t index = 0;
    bool data_flag = false;
    uint32_t dob = 0;
    bool free_agent = false;
    uint32_t club = 0;
    uint32_t country = 0;
    // Elements 0 to 2 are not written; the others each fill a 7-bit slot, and the slots do not run
    // in element order.
    uint32_t skills[23] = {};  // fields 3..22 by field number
    bool moved = false;
    uint32_t position = 0;  // the file's numbering
    uint32_t base_ability = 0;
    uint32_t shirt = 0;
    bool noise = false;

    void Write(uint8_t* out) const {
        uint32_t w[12] = {};
        // The noise goes in first and the fields are ORed over it, so each mask must be zero
        // wherever a field lands. A stray one there would stick: in word 6 the mask leaves bits
        // 0-6 and 13-26 clear for three skills.
        if (noise) {
            w[1] = 0xFFFFFFFFu;
            w[2] = 0x1FFFEu;
            w[3] = 0xFFFFFFFFu;
            w[4] = 0xFC000000u;
            w[5] = 0xF0000000u;
            w[6] = 0xF8001F80u;
            w[7] = 0xF8000000u;
            w[8] = 0xF000007Fu;
            w[9] = 0xFFE00000u;
            w[10] = 0xF0000000u;
            w[11] = 0xFFFFFF80u;
        }
        // This word takes no noise because the flag and the 31 bits of dob fill it.
        w[0] = (data_flag ? 1u : 0u) | (dob << 1);
        // Only the low 15 bits of index survive the shift, so 32768 would be stored as 0.
        w[2] |= (free_agent ? 1u : 0u) | (index << 17);
        w[4] |= (club & 0x7FFu) | ((country & 0xFFu) << 11) | ((skills[22] & 0x7Fu) << 19);
        w[5] |= Pack(skills[3], 0) | Pack(skills[4], 7) | Pack(skills[5], 14) | Pack(skills[7], 21);
        w[6] |= Pack(skills[6], 0) | Pack(skills[8], 13) | Pack(skills[9], 20);
        w[7] |= Pack(skills[10], 0) | Pack(skills[11], 7) | (moved ? 1u << 14 : 0u) | ((position & 0x1Fu) << 15) |
                Pack(skills[12], 20);
        w[8] |= Pack(skills[13], 7) | Pack(skills[14], 14) | Pack(skills[15], 21);
        w[9] |= Pack(base_ability, 0) | Pack(skills[16], 7) | Pack(shirt, 14);
        w[10] |= Pack(skills[17], 0) | Pack(skills[18], 7) | Pack(skills[19], 14) | Pack(skills[20], 21);
        w[11] |= Pack(skills[21], 0);
        for (int32_t i = 0; i < 12; ++i) BPC_PutU32(out + 4 * i, w[i]);
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out(48);
        Write(out.data());
        return out;
    }

private:
    // Cuts the value to 7 bits so that it cannot spill into the next field: Pack(200, 7) keeps 72
    // and gives 9216.
    static uint32_t Pack(uint32_t value, int32_t first) { return (value & 0x7Fu) << first; }
};

// A players.bin file: the 16-byte header with the count at 8, then the records.
inline std::string Players_File(const std::vector<DataRecord>& records) {
    // The vector starts zeroed, so header bytes other than the count stay 0.
    std::vector<uint8_t> out(16 + 48 * records.size());
    BPC_PutU32(out.data() + 8, static_cast<uint32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) records[i].Write(out.data() + 16 + 48 * i);
    return std::string(out.begin(), out.end());
}

}  // namespace players_test
