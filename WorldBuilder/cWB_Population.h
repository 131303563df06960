/** @file cWB_Population.h The clubs, stadiums, managers and players the countries' tiers and name pools make. */
#pragma once

#include <cstdint>

#include "cWB_Description.h"
#include "cWB_Random.h"

class cWB_Population {
public:
    // The game's start date, 20 June 2011.
    static constexpr int32_t START_YEAR = 2011, START_MONTH = 6, START_DAY = 20;
    // Game minutes (from 1 January 1800) of a date's midnight.
    static uint32_t Game_Minutes(int32_t year, int32_t month, int32_t day);
    // Fills the world's stadiums, clubs, managers and players from its checked description, drawing from
    // `random` only: the same description gives the same people.
    static void Populate(WB_World& world, cWB_Random& random);
};
