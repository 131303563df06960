/** @file cUI_Ani_Set_Child.h The set-child command: another element moves under this one, placed at a local position. */
#pragma once

#include "ZVec3f.h"
#include "cUI_Ani_Targeted.h"

class cUI_Ani_Set_Child : public cUI_Ani_Targeted {
public:
    static constexpr uint8_t CODE = 23;

    cUI_Ani_Set_Child() : cUI_Ani_Targeted(CODE, 5) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    void SetAspect(int32_t a, int32_t b) override { ScaleForAspect(position, a, b); }

    ZVec3f position{0, 0, 0};
};
