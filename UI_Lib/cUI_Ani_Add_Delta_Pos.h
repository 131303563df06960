/** @file cUI_Ani_Add_Delta_Pos.h The add-delta-position command: the element moved by a displacement from where it stood. */
#pragma once

#include "ZVec3f.h"
#include "cUI_Ani.h"

class cUI_Ani_Add_Delta_Pos : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 3;

    cUI_Ani_Add_Delta_Pos() : cUI_Ani(CODE, 1) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    void SetAspect(int32_t a, int32_t b) override;

    ZVec3f start_position{0, 0, 0};  // replaced by the element's position while the command begins
    ZVec3f delta{0, 0, 0};
    uint8_t ease_in = 0;
    uint8_t ease_out = 255;
};
