/** @file cUI_Ani_Scale_To.h The scale-to command: the element's scale eased to a target whose x may end scaled again. */
#pragma once

#include "ZVec3f.h"
#include "cUI_Ani.h"

class cUI_Ani_Scale_To : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 8;

    cUI_Ani_Scale_To() : cUI_Ani(CODE, 3) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    // The scale at this time; once past the end with the rebase flag, the from scale becomes the end scale.
    ZVec3f ScaleAt(float time);

    ZVec3f from{1, 1, 1};
    ZVec3f to{1, 1, 1};
    float end_factor = 1;
    uint8_t ease_in = 0;
    uint8_t ease_out = 255;
    bool rebase = false;
};
