/** @file cUI_Ani_Set_Layer.cpp The set-layer command. */
#include "cUI_Ani_Set_Layer.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Passes a one-byte anchor code from the payload to the sequence's element. The code goes through
// unchecked by Read or Run.
void cUI_Ani_Set_Layer::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Set_Layer*>(&other)) anchor = set->anchor;
}

void cUI_Ani_Set_Layer::Reset() {
    cUI_Ani::Reset();
    // Must match the member's initial value, so a reset command equals a new one.
    anchor = 5;
}

void cUI_Ani_Set_Layer::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    anchor = payload.U8("anchor code");
}

int32_t cUI_Ani_Set_Layer::Run(float, float) {
    if (cUI_Base* own = GetElement()) own->SetAnchor(anchor);
    ApplyInstant();
    return RESULT_GO_ON;
}
