/** @file cUI_Ani_ActivatePos.h The activate-at-position command: activate, then place the element on screen. */
#pragma once

#include "ZVec3f.h"
#include "cUI_Ani_Activate.h"

/* Extends the activate command by a position, changing only the hook that runs after the switch,
   so the menu test, target look-up and stop rule stay those of the base; a layout change scales
   the stored position. */
class cUI_Ani_ActivatePos : public cUI_Ani_Activate {
public:
    static constexpr uint8_t CODE = 35;

    cUI_Ani_ActivatePos() : cUI_Ani_Activate(CODE) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    void SetAspect(int32_t a, int32_t b) override { ScaleForAspect(position, a, b); }

    ZVec3f position{0, 0, 0};

protected:
    void AfterActivate(cUI_Base& e) override;
};
