/** @file cUI_Ani_Set_Parent.cpp The set-parent command. */
#include "cUI_Ani_Set_Parent.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"

void cUI_Ani_Set_Parent::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    CopyTarget(other);
}

void cUI_Ani_Set_Parent::Reset() {
    cUI_Ani::Reset();
    target = cID();
}

void cUI_Ani_Set_Parent::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    target = cID::FromValue(payload.U32("parent ID"));
}

int32_t cUI_Ani_Set_Parent::Run(float, float) {
    cUI_Base* own = GetElement();
    cUI_Base* parent = FindTarget(target);
    // Without the parent the clock is left alone: the command is tried again while its window lasts.
    if (own == nullptr || parent == nullptr) return RESULT_GO_ON;
    own->SetParent(parent, nullptr, false);
    ApplyInstant();
    return RESULT_GO_ON;
}
