/** @file cUI_Ani_Text_Set.h The text-set command: a text element's font, mode, size, layout and text. */
#pragma once

#include <string>

#include "cUI_Ani.h"

class cUI_Ani_Text_Set : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 15;
    static constexpr uint32_t SIZE_MASK = 0x3FFFFFFu;

    cUI_Ani_Text_Set() : cUI_Ani(CODE, 5) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    // An error without an element; a warning (and no clock change) for an element that is no text.
    int32_t Run(float time, float step) override;

    uint32_t size_hundredths = 20;  // 26 bits
    cID font;
    uint8_t layout = 0;
    bool upper = false;
    uint8_t mode = 0;
    std::string text = "Not Def";
};
