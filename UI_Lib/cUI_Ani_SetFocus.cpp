/** @file cUI_Ani_SetFocus.cpp The set-focus command, through the scene's focus system. */
#include "cUI_Ani_SetFocus.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_SceneLink.h"

// Moves the focus of the scene that holds the command's element to the element named by a stored
// ID. The ID is looked up on each run, not when it is read.
void cUI_Ani_SetFocus::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_SetFocus*>(&other)) target = set->target;
}

void cUI_Ani_SetFocus::Reset() {
    cUI_Ani::Reset();
    target = cID();
}

void cUI_Ani_SetFocus::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    target = cID::FromValue(payload.U32("focus ID"));
}

int32_t cUI_Ani_SetFocus::Run(float, float) {
    cUI_Base* focus = FindTarget(target);
    // With no element found the focus stays put and ApplyInstant is not reached.
    if (focus == nullptr) return RESULT_GO_ON;
    UI_GetSceneLink().SetFocus(*GetElement()->GetScene(), *focus);
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}
