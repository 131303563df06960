/** @file cUI_Ani_Move.h The move command: the element's local position eased from one point to another. */
#pragma once

#include "ZVec3f.h"
#include "cUI_Ani.h"

class cUI_Ani_Move : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 1;

    cUI_Ani_Move() : cUI_Ani(CODE, 1) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    void SetAspect(int32_t a, int32_t b) override;

    ZVec3f from{0, 0, 0};
    ZVec3f to{0, 0, 0};
    uint8_t ease_in = 0;
    uint8_t ease_out = 255;
};
