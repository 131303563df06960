/** @file KTME_FormationFiles.h Writers of small formation (".for") and position table (posinfo.bin) files for tests. */
#pragma once

#include <cstdint>
#include <string>

#include "KTME_GridCell.h"
#include "TextFixtures.h"

namespace ktme_test {

inline void PutCell(std::string& out, const KTME_GridCell& cell) {
    fixtures::PutU16(out, static_cast<uint16_t>(cell.x));
    fixtures::PutU16(out, static_cast<uint16_t>(cell.y));
    fixtures::PutU8(out, cell.fine);
    fixtures::PutU8(out, cell.spare);
}

// A formation file: header, 32 unread bytes, the three line counts and ten cells; slot k at (k, k + 1), the
// tenth slot fine.
inline std::string FormationFile(int32_t defenders, int32_t midfielders, int32_t forwards) {
    std::string out(16, 'H');
    out.append(32, '\x7f');
    fixtures::PutU32(out, static_cast<uint32_t>(defenders));
    fixtures::PutU32(out, static_cast<uint32_t>(midfielders));
    fixtures::PutU32(out, static_cast<uint32_t>(forwards));
    for (int16_t k = 1; k <= 10; ++k) {
        KTME_GridCell c;
        c.x = k;
        c.y = static_cast<int16_t>(k + 1);
        c.fine = k == 10 ? 1 : 0;
        PutCell(out, c);
    }
    return out;
}

// The target each entry of the position table holds: a coarse cell made from the entry's indexes, so a lookup
// shows which entry it read.
inline KTME_GridCell PositionEntry(int fc, int fr, int attacking, int bc, int br) {
    KTME_GridCell c;
    c.x = static_cast<int16_t>((fc + bc + attacking) % 11);
    c.y = static_cast<int16_t>((fr * 3 + br) % 17);
    c.fine = static_cast<uint8_t>((fc + fr + bc + br) % 7 == 0 ? 1 : 0);
    return c;
}

inline std::string PositionFile() {
    std::string out(16, 'P');
    out.reserve(16 + 187 * 2244);
    for (int fc = 0; fc < 11; ++fc)
        for (int fr = 0; fr < 17; ++fr)
            for (int a = 0; a < 2; ++a)
                for (int bc = 0; bc < 11; ++bc)
                    for (int br = 0; br < 17; ++br) PutCell(out, PositionEntry(fc, fr, a, bc, br));
    return out;
}

}  // namespace ktme_test
