/** @file cKT_ScoreReg.h One registered kind of manager score: its name, points and category. */
#pragma once

#include <cstdint>

#include "cBPC_String.h"
#include "cID.h"

struct cKT_ScoreReg {
    static constexpr int32_t CATEGORIES = 6;

    cID id;
    cBPC_String name;
    double points = 0.0;
    int32_t category = 0;  // 0..5
};
