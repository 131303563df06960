/** @file cUI_Ani_Colour.cpp The colour command: every channel of every corner eased on its own. */
#include "cUI_Ani_Colour.h"

#include "UI_AniEase.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"

// Fades the four corner colours of an element from one set to another. Each run works out all
// sixteen bytes from the stored ends and the time, so nothing builds up between steps.
void cUI_Ani_Colour::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* fade = dynamic_cast<const cUI_Ani_Colour*>(&other)) {
        from = fade->from;
        to = fade->to;
        ease_in = fade->ease_in;
        ease_out = fade->ease_out;
    }
}

void cUI_Ani_Colour::Reset() {
    cUI_Ani::Reset();
    from = cZE_QuadColours();
    to = cZE_QuadColours();
    // Opaque white fading out.
    for (auto& corner : to.corner) corner[0] = 0;
    ease_in = 0;
    ease_out = 255;
}

void cUI_Ani_Colour::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    // Each set is sixteen bytes, four a corner, with four more to skip after it; without the skip
    // the second set and the ease bytes would be read from the wrong place.
    for (auto& corner : from.corner) payload.CopyBytes("from colour", corner, 4);
    payload.Skip("colour padding", 4);
    for (auto& corner : to.corner) payload.CopyBytes("to colour", corner, 4);
    payload.Skip("colour padding", 4);
    ease_in = payload.U8("colour ease-in");
    ease_out = payload.U8("colour ease-out");
}

int32_t cUI_Ani_Colour::Run(float time, float) {
    if (cUI_Base* element = GetElement()) {
        cZE_QuadColours now;
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 4; ++i)
                now.corner[c][i] = UI_AniEaseByte(from.corner[c][i], to.corner[c][i], time, GetStartTime(), GetEndTime(),
                                                  ease_in, ease_out, 0);
        element->SetCornerColours(now);
    }
    // A window of one unit or less, such as the default 0 to 1, falls under the instant rule.
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}
