/** @file cUI_Ani_Clickable.h The clickable command: an element (by default the sequence's own) takes clicks or not. */
#pragma once

#include "cUI_Ani_Targeted.h"

class cUI_Ani_Clickable : public cUI_Ani_Targeted {
public:
    static constexpr uint8_t CODE = 39;

    cUI_Ani_Clickable() : cUI_Ani_Targeted(CODE, 5) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    // Only while menus run.
    int32_t Run(float time, float step) override;

    int16_t value = 0;
};
