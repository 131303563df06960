/** @file cUI_Ani_Set_Layer.h The set-layer command: it sets the element's anchor code (no command sets the layer). */
#pragma once

#include "cUI_Ani.h"

class cUI_Ani_Set_Layer : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 19;

    cUI_Ani_Set_Layer() : cUI_Ani(CODE, 1) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    uint8_t anchor = 5;
};
