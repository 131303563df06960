/** @file NDS_Player_Value_Primers.h The player context's value, offer, loan, statistics, ban and unity fields. */
#pragma once

#include <cstdint>

class cNDS_System;

// The working offer amount of the value spinner, shared by its three fields for the run.
struct NDS_Offer_State {
    static constexpr int32_t MINIMUM = 500;
    static constexpr int32_t MAXIMUM = 99000000;
    int32_t amount = 0;
};
NDS_Offer_State& NDS_Offer();

// The unity ramp: (200, 0, 0) up to 0.5, through orange and yellow, to (0, 200, 0) at 1.0.
struct NDS_Unity_Colour {
    int32_t red = 200, green = 0;
};
NDS_Unity_Colour NDS_Unity_Ramp(float unity);

// Registers the value, offer, loan, statistics, ban and unity fields of the player context.
void NDS_Register_Player_Value_Primers(cNDS_System& nds);
