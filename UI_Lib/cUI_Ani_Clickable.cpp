/** @file cUI_Ani_Clickable.cpp The clickable command. */
#include "cUI_Ani_Clickable.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Sets or clears the clickable flag of one element while menus run. The target is looked up at
// each run; an ID with either half 0 means the sequence's own element, and a named one that is not
// found changes nothing.
void cUI_Ani_Clickable::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    CopyTarget(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Clickable*>(&other)) value = set->value;
}

void cUI_Ani_Clickable::Reset() {
    cUI_Ani::Reset();
    target = cID();
    value = 0;
}

void cUI_Ani_Clickable::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    target = cID::FromValue(payload.U32("clickable ID"));
    value = static_cast<int16_t>(payload.U16("clickable value"));
}

int32_t cUI_Ani_Clickable::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    cUI_Base* e = IsValidTarget(target) ? FindTarget(target) : GetElement();
    if (e != nullptr) {
        // The other element flags are kept. Only bit 0 of the value counts: 3 sets the flag, 2
        // clears it.
        const uint32_t flags = e->GetElementFlags() & ~cUI_Base::EF_CLICKABLE;
        e->SetElementFlags(flags | ((value & 1) != 0 ? cUI_Base::EF_CLICKABLE : 0u));
    }
    ApplyInstant();
    return RESULT_GO_ON;
}
