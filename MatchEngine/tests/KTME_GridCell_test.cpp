/** @file KTME_GridCell_test.cpp Mirroring cells on and past the grid edges, and the rectangle scan. */
#include <gtest/gtest.h>

#include <vector>

#include "KTME_GridCell.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

KTME_GridCell Cell(int16_t x, int16_t y, uint8_t fine = 0) {
    KTME_GridCell c;
    c.x = x;
    c.y = y;
    c.fine = fine;
    return c;
}

}  // namespace

TEST(KTME_GridCell, MirrorTurnsValidCellsAndLeavesOthers) {
    struct Case {
        KTME_GridCell in, out;
    };
    const Case cases[] = {
        {Cell(5, 0), Cell(5, 16)},         {Cell(0, 0), Cell(10, 16)},        {Cell(10, 16), Cell(0, 0)},
        {Cell(0, 0, 1), Cell(32, 50, 1)},  {Cell(32, 50, 1), Cell(0, 0, 1)},  {Cell(11, 0), Cell(11, 0)},
        {Cell(0, 17), Cell(0, 17)},        {Cell(33, 0, 1), Cell(33, 0, 1)},  {Cell(40, 10, 1), Cell(40, 10, 1)},
        {Cell(-1, -1), Cell(-1, -1)},      {Cell(-1, 5), Cell(-1, 5)},        {Cell(20, 40, 1), Cell(12, 10, 1)},
    };
    for (const Case& c : cases) {
        KTME_GridCell cell = c.in;
        Mirror_Cell(cell);
        EXPECT_EQ(cell, c.out) << c.in.x << "," << c.in.y << " fine " << int{c.in.fine};
    }
    EXPECT_EQ(KTME_GridCell(), Cell(-1, -1));
}

TEST(KTME_GridCell, NextCellScansRowsDownwardsAndEnds) {
    const KTME_GridCell first = Cell(2, 5), last = Cell(4, 4);
    KTME_GridCell cell;
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 7; ++i) {
        Next_Cell(cell, first, last);
        seen.emplace_back(cell.x, cell.y);
    }
    const std::vector<std::pair<int, int>> want = {{2, 5}, {3, 5}, {4, 5}, {2, 4}, {3, 4}, {4, 4}, {-1, -1}};
    EXPECT_EQ(seen, want);
    // A single cell: first, then the end.
    cell = KTME_NO_CELL;
    Next_Cell(cell, Cell(7, 7, 1), Cell(7, 7, 1));
    EXPECT_EQ(cell, Cell(7, 7, 1));
    Next_Cell(cell, Cell(7, 7, 1), Cell(7, 7, 1));
    EXPECT_EQ(cell, KTME_NO_CELL);
}

}  // namespace KT_UNITY_FILE
}  // namespace
