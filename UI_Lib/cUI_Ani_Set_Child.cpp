/** @file cUI_Ani_Set_Child.cpp The set-child command. */
#include "cUI_Ani_Set_Child.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Moves the target element under the sequence's own element and then places it. Read fills the
// target and position that Run uses.
void cUI_Ani_Set_Child::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    CopyTarget(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Set_Child*>(&other)) position = set->position;
}

void cUI_Ani_Set_Child::Reset() {
    cUI_Ani::Reset();
    target = cID();
    position = ZVec3f{0, 0, 0};
}

void cUI_Ani_Set_Child::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    target = cID::FromValue(payload.U32("child ID"));
    position = ReadVec3(payload);
}

int32_t cUI_Ani_Set_Child::Run(float, float) {
    cUI_Base* own = GetElement();
    cUI_Base* child = FindTarget(target);
    // If either element is absent, the clock stays put, so a later step in the window can try
    // again.
    if (own == nullptr || child == nullptr) return RESULT_GO_ON;
    child->SetParent(own, nullptr, false);
    // Set after the parent change, because the position is local to the new parent.
    child->SetLocalPositionIfChanged(position);
    ApplyInstant();
    return RESULT_GO_ON;
}
