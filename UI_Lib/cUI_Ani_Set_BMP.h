/** @file cUI_Ani_Set_BMP.h The set-bitmap command: a picture element shows another texture resource. */
#pragma once

#include "cUI_Ani.h"

class cUI_Ani_Set_BMP : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 12;

    cUI_Ani_Set_BMP() : cUI_Ani(CODE, 6) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    cID texture;  // a resource ID
};
