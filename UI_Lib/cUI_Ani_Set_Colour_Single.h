/** @file cUI_Ani_Set_Colour_Single.h The single set-colour command: all four corners set to one colour at once. */
#pragma once

#include <cstdint>

#include "cUI_Ani.h"

class cUI_Ani_Set_Colour_Single : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 29;

    cUI_Ani_Set_Colour_Single() : cUI_Ani(CODE, 4) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    uint8_t colour[4] = {255, 255, 255, 255};  // alpha, red, green, blue
};

// Every corner of `element` set to the one colour.
void UI_SetAllCorners(cUI_Base& element, const uint8_t colour[4]);
