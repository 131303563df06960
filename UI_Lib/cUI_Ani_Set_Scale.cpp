/** @file cUI_Ani_Set_Scale.cpp The Set-Scale command. */
#include "cUI_Ani_Set_Scale.h"

#include "cUI_Base.h"

// Writes stored scale factors to the sequence's element, repeating on each step of a window longer
// than 1.
void cUI_Ani_Set_Scale::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Set_Scale*>(&other)) value = set->value;
}

void cUI_Ani_Set_Scale::Reset() {
    cUI_Ani::Reset();
    // The neutral scale is 1, not 0: zero factors would collapse the element to nothing.
    value = ZVec3f{1, 1, 1};
}

void cUI_Ani_Set_Scale::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    value = ReadVec3(payload);
}

int32_t cUI_Ani_Set_Scale::Run(float, float) {
    if (cUI_Base* element = GetElement()) element->SetScale(value);
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}
