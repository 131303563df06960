/** @file cUI_Ani_Set_Parent.h The set-parent command: the element moves under another, keeping its place on screen. */
#pragma once

#include "cUI_Ani_Targeted.h"

class cUI_Ani_Set_Parent : public cUI_Ani_Targeted {
public:
    static constexpr uint8_t CODE = 11;

    cUI_Ani_Set_Parent() : cUI_Ani_Targeted(CODE, 5) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    // Swapped IDs leave the parent named as it was.
    cID SwapTarget(cID, cID) override { return cID(); }
};
