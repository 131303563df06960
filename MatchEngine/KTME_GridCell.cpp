/** @file KTME_GridCell.cpp Grid cells: validity, mirroring and the rectangle scan. */
#include "KTME_GridCell.h"

// Holds coarse and fine cells to their own bounds, turns a cell into the other side's view, and
// steps a scan through a rectangle with the no-cell as both start and end.
void Reset_Cell(KTME_GridCell& cell) { cell = KTME_NO_CELL; }

bool Is_Valid_Cell(const KTME_GridCell& cell) {
    if (cell.x < 0 || cell.y < 0) return false;
    if (cell.fine != 0) return cell.x <= KTME_GridCell::FINE_LAST_COLUMN && cell.y <= KTME_GridCell::FINE_LAST_ROW;
    return cell.x <= KTME_GridCell::COARSE_LAST_COLUMN && cell.y <= KTME_GridCell::COARSE_LAST_ROW;
}

void Mirror_Cell(KTME_GridCell& cell) {
    if (!Is_Valid_Cell(cell)) return;
    const bool fine = cell.fine != 0;
    cell.x = static_cast<int16_t>((fine ? KTME_GridCell::FINE_LAST_COLUMN : KTME_GridCell::COARSE_LAST_COLUMN) - cell.x);
    cell.y = static_cast<int16_t>((fine ? KTME_GridCell::FINE_LAST_ROW : KTME_GridCell::COARSE_LAST_ROW) - cell.y);
}

// Rows count down: first (2, 5) and last (3, 4) give (2, 5), (3, 5), (2, 4), (3, 4), then no cell.
// Both corners need the same fine flag, or the scan runs past last.
void Next_Cell(KTME_GridCell& cell, const KTME_GridCell& first, const KTME_GridCell& last) {
    if (cell.x == -1 && cell.y == -1) {
        cell = first;
    } else if (cell.x == last.x && cell.y == last.y && cell.fine == last.fine) {
        Reset_Cell(cell);
    } else if (cell.x < last.x) {
        ++cell.x;
    } else {
        --cell.y;
        cell.x = first.x;
    }
}
