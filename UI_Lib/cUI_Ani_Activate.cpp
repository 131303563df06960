/** @file cUI_Ani_Activate.cpp The activate command. */
#include "cUI_Ani_Activate.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Switches an element on or off by a signed value, then lets a derived class add its own effect
// through AfterActivate. An ID with either half 0 means the sequence's own element.
void cUI_Ani_Activate::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    CopyTarget(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Activate*>(&other)) value = set->value;
}

void cUI_Ani_Activate::Reset() {
    cUI_Ani::Reset();
    target = cID();
    value = 0;
}

void cUI_Ani_Activate::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    target = cID::FromValue(payload.U32("activate ID"));
    value = static_cast<int16_t>(payload.U16("active value"));
}

int32_t cUI_Ani_Activate::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    cUI_Base* own = GetElement();
    cUI_Base* e = IsValidTarget(target) ? FindTarget(target) : own;
    // A named element that is not found switches nothing, yet the instant rule still applies.
    if (e != nullptr) {
        e->SetActive(value);
        AfterActivate(*e);
    }
    ApplyInstant();
    // Only naming the own element by ID stops the sequence.
    return IsValidTarget(target) && e != nullptr && e == own ? RESULT_STOP : RESULT_GO_ON;
}
