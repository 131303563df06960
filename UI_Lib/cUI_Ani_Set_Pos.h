/** @file cUI_Ani_Set_Pos.h The set-position command: the element's local position set at once. */
#pragma once

#include "ZVec3f.h"
#include "cUI_Ani.h"

class cUI_Ani_Set_Pos : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 2;

    cUI_Ani_Set_Pos() : cUI_Ani(CODE, 1) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    void SetAspect(int32_t a, int32_t b) override { ScaleForAspect(position, a, b); }

    ZVec3f position{0, 0, 0};
};
