/** @file KTME_Four_Four_Two.h The one formation the test matches and the benchmark play: a 4-4-2. */
#pragma once

#include <cstdint>

#include "KTME_Formations.h"

namespace ktme_test {

// Goalkeeper, four defenders, four midfielders and two forwards in each side's own orientation.
inline KTME_FormationRecord Four_Four_Two() {
    KTME_FormationRecord r;
    r.defenders = 4;
    r.midfielders = 4;
    r.forwards = 2;
    const int16_t cells[10][2] = {{1, 3}, {4, 3}, {6, 3}, {9, 3}, {1, 8}, {4, 8}, {6, 8}, {9, 8}, {4, 13}, {6, 13}};
    for (int32_t k = 0; k < 10; ++k) {
        r.cells[k].x = cells[k][0];
        r.cells[k].y = cells[k][1];
    }
    return r;
}

}  // namespace ktme_test
