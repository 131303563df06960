/** @file cUI_Ani_Rotate_To.h The rotate-to command: the element's angles eased from one set to another. */
#pragma once

#include "ZVec3f.h"
#include "cUI_Ani.h"

class cUI_Ani_Rotate_To : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 6;

    cUI_Ani_Rotate_To() : cUI_Ani(CODE, 2) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    ZVec3f from{0, 0, 0};
    ZVec3f to{0, 0, 0};
    uint8_t ease_in = 0;
    uint8_t ease_out = 255;
};
