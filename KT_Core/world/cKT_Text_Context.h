/** @file cKT_Text_Context.h The values game texts are formatted with: people, clubs, competitions, dates, numbers and money. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

// One record for the whole game: scripts and screens set its fields before a text is formatted.
struct cKT_Text_Context {
    cID players[3];
    cID clubs[4];
    cID stadium;
    cID manager;  // the user or another manager
    int32_t league_1 = 0;  // plugged-in competition indexes
    int32_t league_2 = 0;
    int32_t competition = 0;
    cID country;
    cID staff;  // a person, or a club standing for its chairman
    int32_t month = 0;
    int32_t ordinal = 0;
    KT_GameTime time = 0;
    int32_t numbers[5] = {};
    int32_t money = 0;
    int32_t weekly_salary = 0;
};

// The game's one text context.
cKT_Text_Context& KT_Text_Context();
