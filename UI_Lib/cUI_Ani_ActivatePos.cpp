/** @file cUI_Ani_ActivatePos.cpp The activate-at-position command. */
#include "cUI_Ani_ActivatePos.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Adds a screen position to the activate command: the base class reads, finds and switches the
// element, and its AfterActivate hook places it here.
void cUI_Ani_ActivatePos::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    cUI_Ani_Activate::CopyFrom(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_ActivatePos*>(&other)) position = set->position;
}

void cUI_Ani_ActivatePos::Reset() {
    cUI_Ani_Activate::Reset();
    position = ZVec3f{0, 0, 0};
}

void cUI_Ani_ActivatePos::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani_Activate::Read(header, payload);
    // ID, value and these two bytes make eight; the three floats follow.
    payload.Skip("activate padding", 2);
    position = ReadVec3(payload);
}

void cUI_Ani_ActivatePos::AfterActivate(cUI_Base& e) { e.SetPositionEx(position, true); }
