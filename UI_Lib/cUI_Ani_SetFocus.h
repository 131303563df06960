/** @file cUI_Ani_SetFocus.h The set-focus command: the scene's focus moves to the element it names. */
#pragma once

#include "cUI_Ani.h"

class cUI_Ani_SetFocus : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 21;

    cUI_Ani_SetFocus() : cUI_Ani(CODE, 4) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    cID GetTargetID() const override { return target; }

    cID target;
};
