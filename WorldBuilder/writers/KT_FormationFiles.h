/** @file KT_FormationFiles.h The match engine's position table (posinfo.bin): where a player of each formation cell makes for. */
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
