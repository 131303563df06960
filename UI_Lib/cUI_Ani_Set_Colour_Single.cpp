/** @file cUI_Ani_Set_Colour_Single.cpp The single set-colour command. */
#include "cUI_Ani_Set_Colour_Single.h"

#include <cstring>

#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Spreads one four-byte colour over all corners of an element, both through a free helper and as a
// command that calls it. Read stores the colour, Reset puts back 255 in each byte, and Run applies
// it to the sequence's element. ApplyInstant follows even without an element.
void UI_SetAllCorners(cUI_Base& element, const uint8_t colour[4]) {
    cZE_QuadColours all;
    for (auto& corner : all.corner) std::memcpy(corner, colour, 4);
    element.SetCornerColours(all);
}

void cUI_Ani_Set_Colour_Single::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Set_Colour_Single*>(&other)) std::memcpy(colour, set->colour, 4);
}

void cUI_Ani_Set_Colour_Single::Reset() {
    cUI_Ani::Reset();
    std::memset(colour, 255, 4);
}

void cUI_Ani_Set_Colour_Single::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    payload.CopyBytes("colour", colour, 4);
}

int32_t cUI_Ani_Set_Colour_Single::Run(float, float) {
    if (cUI_Base* element = GetElement()) UI_SetAllCorners(*element, colour);
    ApplyInstant();
    return RESULT_GO_ON;
}
