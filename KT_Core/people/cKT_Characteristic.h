/** @file cKT_Characteristic.h A characteristic of a person (Perception, Greed ...): a weighted blend of the five traits. */
#pragma once

#include <cstdint>

#include "KT_Traits.h"

// A plain record: created zeroed, freed without a destructor of its own.
struct cKT_Characteristic {
    static constexpr int32_t TRAIT_COUNT = 5;

    uint8_t index = 0;       // 1..15, the line of the collection
    uint16_t name = 0;       // string number in the characteristics' string table
    uint16_t text = 0;       // second text; no file sets it
    uint8_t primary = 0;     // index 1..5
    uint8_t invert = 0;      // bit i-1: trait i counts as 100 - value
    float weights[TRAIT_COUNT] = {};

    // The value for a person, 0..1: the weighted traits summed in trait order, capped at 1 (no lower bound).
    float Evaluate(const KT_Traits& person) const;
    // Evaluate * 100, truncated toward zero.
    int32_t Evaluate_Percent(const KT_Traits& person) const;
    // Texts from the characteristics' string table; "***NOT LOCALISED***" out of its range.
    const char* Get_Name() const;
    const char* Get_Text() const;
    void Clear();
};
