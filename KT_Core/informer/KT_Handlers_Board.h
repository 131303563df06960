/** @file KT_Handlers_Board.h The board's and the money's messages: sponsor bonuses, chairman reports, TV money, requests, club money and ground. */
#pragma once

#include <cstdint>

// Registers the sponsor bonus types 626-647, the chairman's and league reports, TV money 3287, 3290 and 667,
// the requests, and the club money and ground types.
void KT_Register_Board_Handlers();

// A sponsor bonus: the deal's instalment (total / instalments) times percent / 100, remainders dropped; 0 for
// a deal without instalments.
uint32_t KT_Sponsor_Bonus(uint32_t total, uint8_t instalments, uint32_t percent);
