/** @file cUI_Ani_Colour_Single.h The single colour command: all four corners faded from one colour to another. */
#pragma once

#include <cstdint>

#include "cUI_Ani.h"

class cUI_Ani_Colour_Single : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 30;

    cUI_Ani_Colour_Single() : cUI_Ani(CODE, 4) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    // The colour at this time: bytes straight between the ends, or eased with a limited head start.
    void ColourAt(float time, uint8_t out[4]) const;

    uint8_t from[4] = {255, 255, 255, 255};  // alpha, red, green, blue
    uint8_t to[4] = {0, 255, 255, 255};
    uint8_t ease_in = 0;
    uint8_t ease_out = 255;
};
