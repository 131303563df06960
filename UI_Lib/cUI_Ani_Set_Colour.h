/** @file cUI_Ani_Set_Colour.h The set-colour command: the element's four corner colours set at once. */
#pragma once

#include "cUI_Ani.h"
#include "cZE_ZPlane_Quad.h"

class cUI_Ani_Set_Colour : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 9;

    cUI_Ani_Set_Colour() : cUI_Ani(CODE, 4) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    cZE_QuadColours colours;
};
