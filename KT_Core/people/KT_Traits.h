/** @file KT_Traits.h A person's five character traits, as the characteristics read them. */
#pragma once

#include <cstdint>

#include "BPC_Bytes.h"

// Trait i (1..5) is traits[i - 1], a 7-bit value (0..100 when rolled).
struct KT_Traits {
    uint8_t traits[5] = {};

    // The packed form a character keeps: traits 1-4 in bits 0-6, 7-13, 14-20, 21-27 of the first
    // word, trait 5 in bits 0-6 of the second.
    static KT_Traits From_Words(uint32_t first, uint32_t second) {
        KT_Traits t;
        for (int i = 0; i < 4; ++i) t.traits[i] = static_cast<uint8_t>(BPC_Bits(first, 7 * i, 7));
        t.traits[4] = static_cast<uint8_t>(BPC_Bits(second, 0, 7));
        return t;
    }
};
