/** @file cKT_Comp_Cup.h A cup round or knock-out stage: its clubs are paired two by two over the round's legs. */
#pragma once

#include <cstdint>

#include "cKT_Competition.h"

class cKT_Comp_Cup : public cKT_Competition {
public:
    static constexpr int32_t MESSAGE_DRAWN = 1030;
    static constexpr int32_t MESSAGE_NEW_STAGE = 1466;
    // The days the cup start follows to find its definition's season end.
    static constexpr uint32_t SEASON_END_DAYS = 0x002 | 0x004 | 0x010;

    cKT_Comp_Cup() = default;
    ~cKT_Comp_Cup() override;

    // The base draw, then the user hears of his opponent, and everyone of a stage drawn every season.
    int32_t Draw(const cKT_Comp_Day_Entry* entry) override;
    // The base start; the definition's first stage drawn every season sets its season end.
    int32_t Start(const cKT_Comp_Day_Entry* entry) override;
    // Pairs the table's clubs (2j, 2j + 1) in random order over each leg's share of the match days; 0, nothing
    // laid, when the table does not hold the team amount. An odd last club gets no tie.
    int32_t Schedule_Fixtures() override;
};
