/** @file cUI_Ani_GlobalClickable.cpp The global-clickable command. */
#include "cUI_Ani_GlobalClickable.h"

#include "cBPC_Reader.h"
#include "cUI_System.h"

// Carries one 32-bit value from the payload into the global UI_GlobalClickable when the command
// runs; while MenusRun() is false the global keeps its value and ApplyInstant is not reached.
void cUI_Ani_GlobalClickable::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_GlobalClickable*>(&other)) value = set->value;
}

void cUI_Ani_GlobalClickable::Reset() {
    cUI_Ani::Reset();
    value = 0;
}

void cUI_Ani_GlobalClickable::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    value = payload.U32("global clickable value");
}

int32_t cUI_Ani_GlobalClickable::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    UI_GlobalClickable = value;
    ApplyInstant();
    return RESULT_GO_ON;
}
