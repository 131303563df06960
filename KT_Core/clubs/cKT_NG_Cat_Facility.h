/** @file cKT_NG_Cat_Facility.h An entry of the facility catalogue: a facility a club can build. */
#pragma once

#include <cstdint>

// A plain record: created zeroed, freed without a destructor of its own.
struct cKT_NG_Cat_Facility {
    uint32_t index = 0;  // 1 to 127
    uint16_t name = 0;
    uint16_t description = 0;
    uint32_t value_a = 0;
    uint32_t level = 0;
    uint32_t cost = 0;
    uint32_t value_b = 0;
    uint32_t flag_f = 0;
    uint32_t kind = 0;  // kind 4 entries carry a capacity
    uint32_t value_c = 0;
    float rate_a = 0.0f;
    float daily_rate = 0.0f;
    uint32_t raw_rate = 0;
    uint32_t flag_g = 0;
    uint16_t text_3 = 0;
    uint16_t text_4 = 0;
    uint32_t capacity = 0;
    uint32_t reference_a = 0;
    uint32_t reference_b = 0;
    uint32_t spare = 0;
    float percentages[5] = {};
};
