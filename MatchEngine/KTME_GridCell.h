/** @file KTME_GridCell.h A cell of the coarse (11 x 17) or fine (33 x 51) grid over the pitch, and its steps. */
#pragma once

#include <cstdint>

// Stored as the formation files hold it: column, row, fine flag, spare byte; (-1, -1) is no cell.
struct KTME_GridCell {
    static constexpr int16_t COARSE_LAST_COLUMN = 10;
    static constexpr int16_t COARSE_LAST_ROW = 16;
    static constexpr int16_t FINE_LAST_COLUMN = 32;
    static constexpr int16_t FINE_LAST_ROW = 50;

    int16_t x = -1;
    int16_t y = -1;
    uint8_t fine = 0;
    uint8_t spare = 0;

    bool operator==(const KTME_GridCell& other) const = default;
};
static_assert(sizeof(KTME_GridCell) == 6, "a grid cell is six bytes, as the formation files store it");

constexpr KTME_GridCell KTME_NO_CELL{};

void Reset_Cell(KTME_GridCell& cell);
// Column and row inside the grid of the cell's kind (a non-zero fine flag means fine).
bool Is_Valid_Cell(const KTME_GridCell& cell);
// A valid cell turned end for end (one side's position as the other side's); any other cell unchanged.
void Mirror_Cell(KTME_GridCell& cell);
// One step of a scan over the rectangle from `first` (top row, left column) down to `last`: row by row
// downwards, left to right; a scan starts from the no-cell and ends on it after `last`.
void Next_Cell(KTME_GridCell& cell, const KTME_GridCell& first, const KTME_GridCell& last);
