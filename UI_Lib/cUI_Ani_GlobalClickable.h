/** @file cUI_Ani_GlobalClickable.h The global-clickable command: the UI-wide switch on pad and key input. */
#pragma once

#include "cUI_Ani.h"

class cUI_Ani_GlobalClickable : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 40;

    cUI_Ani_GlobalClickable() : cUI_Ani(CODE, 5) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    // Only while menus run.
    int32_t Run(float time, float step) override;

    uint32_t value = 0;
};
