/** @file cUI_Ani_Add_Delta_Angle.h The add-delta-angle command: kept in its sequence, it changes nothing. */
#pragma once

#include "cUI_Ani.h"

class cUI_Ani_Add_Delta_Angle : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 5;

    cUI_Ani_Add_Delta_Angle() : cUI_Ani(CODE, 2) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
};
