/** @file cUI_Ani_Move.cpp The move command: eased position, the instant rule for short windows, aspect scaling. */
#include "cUI_Ani_Move.h"

#include "UI_AniEase.h"
#include "cBPC_Reader.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"

// Moves an element by easing x, y and z separately between two stored points over the command's
// window. Read fills the points and the two ease bytes, SetAspect may rescale the points, and Run
// computes the position afresh from the time it is given, so no progress is kept between runs.
void cUI_Ani_Move::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* move = dynamic_cast<const cUI_Ani_Move*>(&other)) {
        from = move->from;
        to = move->to;
        ease_in = move->ease_in;
        ease_out = move->ease_out;
    }
}

void cUI_Ani_Move::Reset() {
    cUI_Ani::Reset();
    from = to = ZVec3f{0, 0, 0};
    ease_in = 0;
    ease_out = 255;
}

void cUI_Ani_Move::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    from = ReadVec3(payload);
    to = ReadVec3(payload);
    ease_in = payload.U8("move ease-in");
    ease_out = payload.U8("move ease-out");
}

int32_t cUI_Ani_Move::Run(float time, float) {
    if (cUI_Base* element = GetElement()) {
        const ZVec3f p{UI_AniEase(from.x, to.x, time, GetStartTime(), GetEndTime(), ease_in, ease_out),
                       UI_AniEase(from.y, to.y, time, GetStartTime(), GetEndTime(), ease_in, ease_out),
                       UI_AniEase(from.z, to.z, time, GetStartTime(), GetEndTime(), ease_in, ease_out)};
        element->SetLocalPositionIfChanged(p);
    }
    // Stands outside the element test, so a short command without an element reaches ApplyInstant
    // too.
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}

void cUI_Ani_Move::SetAspect(int32_t a, int32_t b) {
    // Both ends take the same scaling, or the path would change direction.
    ScaleForAspect(from, a, b);
    ScaleForAspect(to, a, b);
}
