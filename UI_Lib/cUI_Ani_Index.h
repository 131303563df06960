/** @file cUI_Ani_Index.h The index command: a list element's data index stepped, wrapping at its ends. */
#pragma once

#include "cUI_Ani.h"

class cUI_Ani_Index : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 22;
    // The step that returns to the first item.
    static constexpr int16_t TO_FIRST = 999;

    cUI_Ani_Index() : cUI_Ani(CODE, 8) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    // Only while menus run. With the restart flag the sequence starts over until a pass wraps the index.
    int32_t Run(float time, float step) override;

    int16_t step = 0;
    int16_t restart = 0;

private:
    // The element's index moved; true when it wrapped.
    bool StepIndex(cUI_Base& e) const;
};
