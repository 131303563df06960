/** @file cKT_NG_Staff.h The squad and staff record of a club: shirt numbers of its squad. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Club;

class cKT_NG_Staff {
public:
    static constexpr int32_t SHIRT_NUMBERS = 100;  // 0..99; 0 is never worn

    // The lowest free number the position's group prefers (goalkeepers 1, then 13 up; defenders 2-6, then 12 up;
    // midfielders 6 up; attackers 8 up; 13 only for goalkeepers, 9 and 10 never for midfielders); 0 when none is
    // free or the position is none.
    static uint8_t Choose_Shirt_Number(uint8_t position, const bool taken[SHIRT_NUMBERS]);
    // Keeps the player's number in use when no other squad player wears it, else gives him his group's choice
    // (at his loan club too while he is on loan). Numbers above 99 are reported ("Shirt Number is greater than
    // 99") and count as no number.
    static void Assign_Shirt_Number(cID player, const cKT_Club& club);
};
