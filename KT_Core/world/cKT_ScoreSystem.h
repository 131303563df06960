/** @file cKT_ScoreSystem.h The manager score: awards by kind in six categories, periods, levels and the SCORESYS block. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cKT_ScoreRegistry.h"

class cKT_ScoreSystem {
public:
    static constexpr int32_t RECORD_SIZE = 72;
    static constexpr int32_t LEVELS = 50;
    static constexpr double CURRENT = -1.0;

    // Everything at zero; the kinds stay as registered.
    cKT_ScoreSystem();
    virtual ~cKT_ScoreSystem() = default;
    cKT_ScoreSystem(const cKT_ScoreSystem&) = delete;
    cKT_ScoreSystem& operator=(const cKT_ScoreSystem&) = delete;

    // Adds the kind's points to its category and to the period sum; the kind's category, or -1 when the ID is
    // no registered kind (nothing changes).
    int32_t Award(cID kind);
    // Closes the period: the category sums go into the total; answers the new total.
    double Roll_Period();
    // The level 1..50 of a score (CURRENT: the total).
    int32_t Get_Level(double score) const;
    // A new game's score; the first reset of the object also empties the kinds, which the scripts register again.
    void Reset();

    // Section SCORESYS.
    int32_t Serialise_Out() const;
    int32_t Serialise_In();

    cKT_ScoreRegistry& Kinds() { return kinds; }

    double total = 0.0;
    double previous_total = 0.0;
    int32_t closed = 1;
    uint32_t reserved = 0;
    double category_sums[cKT_ScoreReg::CATEGORIES] = {};
    double period_sum = 0.0;  // since the last reset; not saved

private:
    void Clear_Sums();

    cKT_ScoreRegistry kinds;
    bool kinds_emptied = false;
};

// The game's score system.
cKT_ScoreSystem& KT_ScoreSystem();
