/** @file cUI_Ani_Activate.h The activate command: an element (by default the sequence's own) switched on or off. */
#pragma once

#include "cUI_Ani_Targeted.h"

class cUI_Ani_Activate : public cUI_Ani_Targeted {
public:
    static constexpr uint8_t CODE = 24;

    cUI_Ani_Activate() : cUI_Ani_Targeted(CODE, 5) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    // Only while menus run; the sequence stops when it switched its own element by ID.
    int32_t Run(float time, float step) override;

    int16_t value = 0;

protected:
    explicit cUI_Ani_Activate(uint8_t code) : cUI_Ani_Targeted(code, 5) {}
    // What happens to the switched element besides its activity.
    virtual void AfterActivate(cUI_Base&) {}
};
