/** @file cUI_Ani_Set_Char.h The set-char command: a text element's text appended to, shortened by one or cleared. */
#pragma once

#include <string>

#include "cUI_Ani_Targeted.h"

class cUI_Ani_Set_Char : public cUI_Ani_Targeted {
public:
    static constexpr uint8_t CODE = 26;
    // The working buffer: a text longer than this less its terminator is cut.
    static constexpr size_t BUFFER = 264;
    // An appended text keeps this many characters.
    static constexpr size_t APPEND_LIMIT = 8;

    cUI_Ani_Set_Char() : cUI_Ani_Targeted(CODE, 5) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    // Only while menus run, on a text element.
    int32_t Run(float time, float step) override;

    std::string text;
    bool has_text = false;
    bool delete_last = false;
    bool clear = false;
};
