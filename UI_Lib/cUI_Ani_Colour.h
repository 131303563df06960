/** @file cUI_Ani_Colour.h The colour command: each corner's colour eased from one set of four to another. */
#pragma once

#include "cUI_Ani.h"
#include "cZE_ZPlane_Quad.h"

class cUI_Ani_Colour : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 10;

    cUI_Ani_Colour() : cUI_Ani(CODE, 4) { Reset(); }
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    cZE_QuadColours from;
    cZE_QuadColours to;
    uint8_t ease_in = 0;
    uint8_t ease_out = 255;
};
