/** @file cUI_Ani_Set_Rotation.cpp The Set-Rotation command. */
#include "cUI_Ani_Set_Rotation.h"

#include "cUI_Base.h"

// Writes stored angles to the sequence's element; Read supplies them and Run applies them.
void cUI_Ani_Set_Rotation::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Set_Rotation*>(&other)) value = set->value;
}

void cUI_Ani_Set_Rotation::Reset() {
    cUI_Ani::Reset();
    value = ZVec3f{0, 0, 0};
}

void cUI_Ani_Set_Rotation::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    value = ReadVec3(payload);
}

int32_t cUI_Ani_Set_Rotation::Run(float, float) {
    if (cUI_Base* element = GetElement()) element->SetRotation(value);
    // With a longer duration the clock runs on normally and the angles are set again on each step,
    // overriding changes made between steps.
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}
