/** @file KT_FormationFiles.h The match engine's formation files (.for) and position table (posinfo.bin). */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "TextFixtures.h"

namespace kt_formations {

constexpr int32_t COLUMNS = 11, ROWS = 17;  // the coarse grid, in the side's own orientation
constexpr int32_t MIDDLE_ROW = 8;

struct Cell {
    int32_t column = 0, row = 0;
};

// The position code the engine reads from each coarse formation cell: [column][row], row 0 on the side's own
// goal line.
constexpr uint8_t ZONES[COLUMNS][ROWS] = {
    {1, 1, 1, 1, 1, 2, 2, 2, 16, 16, 12, 12, 12, 12, 15, 15, 15},
    {1, 1, 1, 1, 1, 2, 2, 2, 16, 16, 12, 12, 15, 15, 15, 15, 15},
    {1, 1, 1, 1, 1, 2, 11, 11, 18, 18, 12, 12, 15, 15, 15, 15, 15},
    {7, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {7, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {5, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {7, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {7, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {3, 3, 3, 3, 3, 4, 11, 11, 18, 18, 13, 13, 15, 15, 15, 15, 15},
    {3, 3, 3, 3, 3, 4, 4, 4, 17, 17, 13, 13, 15, 15, 15, 15, 15},
    {3, 3, 3, 3, 3, 4, 4, 4, 17, 17, 13, 13, 13, 13, 15, 15, 15},
};

// The zone a player of the position code stands in. The wide midfielders 9 and 10 have no zone of their own:
// they play level with the centre midfielder 11 (whose short name they share), and the wide-midfield zone
// nearest that line on their flank is that of 16 (flank A) and 17 (flank B).
inline uint32_t ZoneOf(uint32_t position) {
    if (position == 9) return 16;
    if (position == 10) return 17;
    return position;
}

// The formation file of each formation id 1-25, by its shape and variant.
inline const char* FormationFileName(uint32_t formation) {
    static const char* const NAMES[26] = {"",     "442n", "442d", "442a", "442i", "442c", "433n", "433d", "433a",
                                          "352n", "352s", "352d", "352a", "532n", "532s", "532d", "532a", "541n",
                                          "541d", "541a", "424n", "424d", "424a", "451n", "451d", "451a"};
    return formation >= 1 && formation <= 25 ? NAMES[formation] : "";
}

// A 16-byte header and 32 bytes the engine does not read, the three line counts, then the cells of slots 1-10:
// column, row, fine flag 0, spare byte.
inline std::string FormationFile(int32_t defenders, int32_t midfielders, int32_t forwards, const Cell (&cells)[10]) {
    std::string out(16 + 32, '\0');
    fixtures::PutU32(out, static_cast<uint32_t>(defenders));
    fixtures::PutU32(out, static_cast<uint32_t>(midfielders));
    fixtures::PutU32(out, static_cast<uint32_t>(forwards));
    for (const Cell& c : cells) {
        fixtures::PutU16(out, static_cast<uint32_t>(c.column));
        fixtures::PutU16(out, static_cast<uint32_t>(c.row));
        fixtures::PutU8(out, 0);
        fixtures::PutU8(out, 0);
    }
    return out;
}

// The formation cell moved towards the ball: 0.3 of the way across, 0.35 of the ball's distance from the
// halfway row along, then two rows up when attacking and one back otherwise; held on the grid.
inline Cell Target(Cell formation, bool attacking, Cell ball) {
    const auto towards = [](int32_t from, double share, int32_t gap) {
        return from + static_cast<int32_t>(std::lround(share * gap));
    };
    Cell out;
    out.column = std::clamp(towards(formation.column, 0.3, ball.column - formation.column), 0, COLUMNS - 1);
    out.row = std::clamp(towards(formation.row, 0.35, ball.row - MIDDLE_ROW) + (attacking ? 2 : -1), 0, ROWS - 1);
    return out;
}

// A 16-byte header (not read), then per formation cell (column slowest), per attacking flag, per ball cell
// (column slowest) the 6-byte target: column, row, fine flag 0, spare byte.
inline std::string PositionTableFile() {
    std::string out(16, '\0');
    out.reserve(16 + static_cast<size_t>(COLUMNS * ROWS) * 2 * COLUMNS * ROWS * 6);
    for (int32_t fc = 0; fc < COLUMNS; ++fc)
        for (int32_t fr = 0; fr < ROWS; ++fr)
            for (int32_t attacking = 0; attacking < 2; ++attacking)
                for (int32_t bc = 0; bc < COLUMNS; ++bc)
                    for (int32_t br = 0; br < ROWS; ++br) {
                        const Cell t = Target({fc, fr}, attacking != 0, {bc, br});
                        fixtures::PutU16(out, static_cast<uint32_t>(t.column));
                        fixtures::PutU16(out, static_cast<uint32_t>(t.row));
                        fixtures::PutU8(out, 0);
                        fixtures::PutU8(out, 0);
                    }
    return out;
}

}  // namespace kt_formations
