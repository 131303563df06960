/** @file cUI_Ani_FX.h The effect commands: a sepia tint over the command's window, a menu's clip zone fading. */
#pragma once

#include "cUI_Ani.h"

class cUI_Ani_FX_Sepia : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 37;

    cUI_Ani_FX_Sepia() : cUI_Ani(CODE, 4) { Defaults(); }
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    float first[2];   // effect value 1 from, to
    float second[2];  // effect value 2 from, to
    float colours[2][4];

private:
    void Defaults();
};

// Only on a menu: its insets move from one zone to another.
class cUI_Ani_FX_ZoneFade : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 38;

    cUI_Ani_FX_ZoneFade() : cUI_Ani(CODE, 4) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    void SetAspect(int32_t a, int32_t b) override;

    // Left, top, right, bottom, as the menu keeps its insets.
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
};
