/** @file cUI_Ani_Time.h The time commands: jump the sequence's clock, stop another element's block. */
#pragma once

#include "cUI_Ani.h"
#include "cUI_Ani_Targeted.h"

class cUI_Ani_Time_Goto : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 13;

    cUI_Ani_Time_Goto() : cUI_Ani(CODE, 9) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    int16_t target_time = 0;
};

// Answers remapping and replacing its target, not swapping it.
class cUI_Ani_Time_Stop : public cUI_Ani_Targeted {
public:
    static constexpr uint8_t CODE = 14;

    cUI_Ani_Time_Stop() : cUI_Ani_Targeted(CODE, 9) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    cID SwapTarget(cID, cID) override { return cID(); }

    int16_t event_id = 0;
};
