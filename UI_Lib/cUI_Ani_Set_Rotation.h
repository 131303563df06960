/** @file cUI_Ani_Set_Rotation.h The set-rotation command: the element's angles set at once, in degrees. */
#pragma once

#include "ZVec3f.h"
#include "cUI_Ani.h"

class cUI_Ani_Set_Rotation : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 4;

    cUI_Ani_Set_Rotation() : cUI_Ani(CODE, 2) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    ZVec3f value{0, 0, 0};
};
