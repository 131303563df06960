/** @file cUI_Ani_Colour_Single.cpp The single colour command. */
#include "cUI_Ani_Colour_Single.h"

#include <cmath>
#include <cstring>

#include "UI_AniEase.h"
#include "cBPC_Reader.h"
#include "cUI_Ani_Set_Colour_Single.h"
#include "cUI_Base.h"

// Fades all four corners of an element together, from one colour to another. Run asks ColourAt for
// the four bytes at the present time and gives them to every corner; ColourAt changes nothing in
// the command.
void cUI_Ani_Colour_Single::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* fade = dynamic_cast<const cUI_Ani_Colour_Single*>(&other)) {
        std::memcpy(from, fade->from, 4);
        std::memcpy(to, fade->to, 4);
        ease_in = fade->ease_in;
        ease_out = fade->ease_out;
    }
}

void cUI_Ani_Colour_Single::Reset() {
    cUI_Ani::Reset();
    std::memset(from, 255, 4);
    std::memset(to, 255, 4);
    to[0] = 0;
    ease_in = 0;
    ease_out = 255;
}

void cUI_Ani_Colour_Single::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    payload.CopyBytes("from colour", from, 4);
    payload.CopyBytes("to colour", to, 4);
    ease_in = payload.U8("colour ease-in");
    ease_out = payload.U8("colour ease-out");
}

void cUI_Ani_Colour_Single::ColourAt(float time, uint8_t out[4]) const {
    const float start = static_cast<float>(GetStartTime());
    const float end = static_cast<float>(GetEndTime());
    for (int i = 0; i < 4; ++i) {
        // The default ease pair, 0 and 255, takes the straight path below; any other pair goes
        // through the easing function.
        if (ease_in != 0 || ease_out != 255) {
            out[i] = UI_AniEaseByte(from[i], to[i], time, GetStartTime(), GetEndTime(), ease_in, ease_out, 1.0f);
        } else if (time < start) {
            out[i] = from[i];
        } else if (time > end || GetDuration() <= 0) {
            out[i] = to[i];
        } else {
            // The bytes widen to int, so a falling channel gives a negative difference: 255 to 0
            // over times 0 to 10 is 178.5 at time 3, stored as 178.
            const float v = static_cast<float>(to[i] - from[i]) * (time - start) / static_cast<float>(GetDuration()) + from[i];
            out[i] = static_cast<uint8_t>(std::trunc(v));
        }
    }
}

int32_t cUI_Ani_Colour_Single::Run(float time, float) {
    if (cUI_Base* element = GetElement()) {
        uint8_t now[4];
        ColourAt(time, now);
        UI_SetAllCorners(*element, now);
    }
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}
