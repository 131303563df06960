/** @file cUI_Ani_Scale_To.cpp The scale-to command: straight or eased, the eased x ending at its end factor. */
#include "cUI_Ani_Scale_To.h"

#include "UI_AniEase.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Scales an element over the command's window, by a straight line or by an easing curve. Run
// passes its time to ScaleAt and hands the result to the element. ScaleAt may also overwrite
// `from`, so a run can change what later runs and copies start with.
void cUI_Ani_Scale_To::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* scale = dynamic_cast<const cUI_Ani_Scale_To*>(&other)) {
        from = scale->from;
        to = scale->to;
        end_factor = scale->end_factor;
        ease_in = scale->ease_in;
        ease_out = scale->ease_out;
        rebase = scale->rebase;
    }
}

void cUI_Ani_Scale_To::Reset() {
    cUI_Ani::Reset();
    from = to = ZVec3f{1, 1, 1};
    end_factor = 1;
    ease_in = 0;
    ease_out = 255;
    rebase = false;
}

void cUI_Ani_Scale_To::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    from = ReadVec3(payload);
    to = ReadVec3(payload);
    end_factor = payload.F32("scale end factor");
    ease_in = payload.U8("scale ease-in");
    ease_out = payload.U8("scale ease-out");
    rebase = (payload.U16("scale rebase flag") & 1u) != 0;
}

ZVec3f cUI_Ani_Scale_To::ScaleAt(float time) {
    const float start = static_cast<float>(GetStartTime());
    const float end = static_cast<float>(GetEndTime());
    // These default ease values select the straight line, where end_factor and rebase have no
    // effect.
    if (ease_in == 0 && ease_out == 255) {
        if (time < start) return from;
        if (time >= end) return to;
        // Only times from start up to but not including end get here. From 1 to 3 over 20 units, 5
        // units in, k is 0.25 and the scale 1.5.
        const float k = (time - start) / static_cast<float>(GetDuration());
        return ZVec3f{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k};
    }
    // Only x takes the factor: a to.x of 2 with a factor of 0.5 ends at 1.
    const ZVec3f end_value{to.x * end_factor, to.y, to.z};
    const auto eased = [&](float f, float t, float e) {
        return UI_AniEaseEx(f, t, e, time, GetStartTime(), GetEndTime(), ease_in, ease_out, true, 0);
    };
    const ZVec3f s{eased(from.x, to.x, end_value.x), eased(from.y, to.y, end_value.y), eased(from.z, to.z, end_value.z)};
    // Done after s is computed, so this pass still eases from the old value and the next one
    // starts from the end scale.
    if (time >= end && rebase) from = end_value;
    return s;
}

int32_t cUI_Ani_Scale_To::Run(float time, float) {
    if (cUI_Base* element = GetElement()) element->SetScale(ScaleAt(time));
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}
