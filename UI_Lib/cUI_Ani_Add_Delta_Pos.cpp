/** @file cUI_Ani_Add_Delta_Pos.cpp The add-delta-position command: start captured in its first units, eased displacement. */
#include "cUI_Ani_Add_Delta_Pos.h"

#include <cmath>

#include "UI_AniEase.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Moves an element by an eased displacement, measured from the place where it stood as the command
// began. Each run works out the whole position from start_position and delta.
void cUI_Ani_Add_Delta_Pos::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* add = dynamic_cast<const cUI_Ani_Add_Delta_Pos*>(&other)) {
        start_position = add->start_position;
        delta = add->delta;
        ease_in = add->ease_in;
        ease_out = add->ease_out;
    }
}

void cUI_Ani_Add_Delta_Pos::Reset() {
    cUI_Ani::Reset();
    start_position = delta = ZVec3f{0, 0, 0};
    ease_in = 0;
    ease_out = 255;
}

void cUI_Ani_Add_Delta_Pos::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    // This start is used only if the first run comes two or more units into the window; an earlier
    // one overwrites it.
    start_position = ReadVec3(payload);
    delta = ReadVec3(payload);
    ease_in = payload.U8("add delta ease-in");
    ease_out = payload.U8("add delta ease-out");
}

int32_t cUI_Ani_Add_Delta_Pos::Run(float time, float) {
    // With a start time of 10, a run at 11.9 still takes the position afresh, and one at 12.0
    // keeps it.
    if (cUI_Base* element = GetElement()) {
        // The whole units since the start are truncated: within the first two the start is taken afresh.
        if (std::trunc(time - static_cast<float>(GetStartTime())) <= 1.0f) start_position = element->GetLocalPosition();
        const auto eased = [&](float d) { return UI_AniEase(0, d, time, GetStartTime(), GetEndTime(), ease_in, ease_out); };
        const ZVec3f p{start_position.x + eased(delta.x), start_position.y + eased(delta.y),
                       start_position.z + eased(delta.z)};
        element->SetLocalPositionIfChanged(p);
    }
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}

void cUI_Ani_Add_Delta_Pos::SetAspect(int32_t a, int32_t b) {
    // Both are screen lengths, so both are scaled: a delta of 1280 across becomes 720.
    ScaleForAspect(start_position, a, b);
    ScaleForAspect(delta, a, b);
}
