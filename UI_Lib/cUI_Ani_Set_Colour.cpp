/** @file cUI_Ani_Set_Colour.cpp The set-colour command. */
#include "cUI_Ani_Set_Colour.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Hands four stored corner colours to the sequence's element in one call. Read fills them from the
// payload, four bytes a corner, and Run passes them on. ApplyInstant is called even when there is
// no element.
void cUI_Ani_Set_Colour::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Set_Colour*>(&other)) colours = set->colours;
}

void cUI_Ani_Set_Colour::Reset() {
    cUI_Ani::Reset();
    colours = cZE_QuadColours();
}

void cUI_Ani_Set_Colour::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    for (auto& corner : colours.corner) payload.CopyBytes("corner colour", corner, 4);
}

int32_t cUI_Ani_Set_Colour::Run(float, float) {
    if (cUI_Base* element = GetElement()) element->SetCornerColours(colours);
    ApplyInstant();
    return RESULT_GO_ON;
}
