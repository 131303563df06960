/** @file cUI_Ani_Set_Scale.h The set-scale command: the element's scale factors set at once. */
#pragma once

#include "ZVec3f.h"
#include "cUI_Ani.h"

class cUI_Ani_Set_Scale : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 7;

    cUI_Ani_Set_Scale() : cUI_Ani(CODE, 3) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    ZVec3f value{1, 1, 1};
};
