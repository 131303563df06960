/** @file cUI_Ani_Set_Pos.cpp The set-position command. */
#include "cUI_Ani_Set_Pos.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Writes a stored local position to the sequence's element while the command's window is open.
void cUI_Ani_Set_Pos::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Set_Pos*>(&other)) position = set->position;
}

void cUI_Ani_Set_Pos::Reset() {
    cUI_Ani::Reset();
    position = ZVec3f{0, 0, 0};
}

void cUI_Ani_Set_Pos::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    position = ReadVec3(payload);
}

int32_t cUI_Ani_Set_Pos::Run(float, float) {
    if (cUI_Base* element = GetElement()) element->SetLocalPositionIfChanged(position);
    // A duration of 0 or 1 finishes at once. A longer window leaves the clock alone, so the
    // position is written again on each step inside it.
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}
