/** @file cUI_Ani_Rotate_To.cpp The rotate-to command. */
#include "cUI_Ani_Rotate_To.h"

#include "UI_AniEase.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Turns an element by easing its three angles separately between two stored sets over the
// command's window. Read fills the sets and the ease bytes, and Run works out the rotation from
// the time alone, keeping nothing between runs.
void cUI_Ani_Rotate_To::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* turn = dynamic_cast<const cUI_Ani_Rotate_To*>(&other)) {
        from = turn->from;
        to = turn->to;
        ease_in = turn->ease_in;
        ease_out = turn->ease_out;
    }
}

void cUI_Ani_Rotate_To::Reset() {
    cUI_Ani::Reset();
    from = to = ZVec3f{0, 0, 0};
    ease_in = 0;
    ease_out = 255;
}

void cUI_Ani_Rotate_To::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    from = ReadVec3(payload);
    to = ReadVec3(payload);
    ease_in = payload.U8("rotate ease-in");
    ease_out = payload.U8("rotate ease-out");
}

int32_t cUI_Ani_Rotate_To::Run(float time, float) {
    if (cUI_Base* element = GetElement()) {
        // The angles go in as plain numbers with no wrap at a full turn here, so the stored values
        // decide which way it turns.
        const auto eased = [&](float f, float t) { return UI_AniEase(f, t, time, GetStartTime(), GetEndTime(), ease_in, ease_out); };
        element->SetRotation(ZVec3f{eased(from.x, to.x), eased(from.y, to.y), eased(from.z, to.z)});
    }
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}
