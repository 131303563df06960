/** @file UI_AniEase.cpp The eased interpolation: accelerate, cruise, decelerate. */
#include "UI_AniEase.h"

// Eases a value over a time window along a speed curve that rises, holds and falls, keeping no
// state between calls. UI_AniEase and UI_AniEaseByte both go through UI_AniEaseEx, which first
// settles times outside the window, then finds the cruise speed and the phase the time lies in.
float UI_AniEase(float from, float to, float time, int32_t start, int32_t end, uint8_t ease_in, uint8_t ease_out) {
    return UI_AniEaseEx(from, to, to, time, start, end, ease_in, ease_out, false, 0);
}

float UI_AniEaseEx(float from, float to, float end_value, float time, int32_t start, int32_t end, uint8_t ease_in,
                   uint8_t ease_out, bool end_inclusive, float cruise_cap) {
    if (time < static_cast<float>(start)) return from;
    if (end_inclusive ? time >= static_cast<float>(end) : time > static_cast<float>(end)) return end_value;
    const int32_t d = end - start;
    const int32_t t1 = d * ease_in / 255;
    const int32_t t2 = d * ease_out / 255;
    // The time that cruise speed alone would need for the whole distance: each ramp counts half.
    // With d 100, ease_in 51 and ease_out 204, cruising lasts from 20 to 80 and o is 80, so going
    // from 0 to 80 gives v = 1.
    const float o = static_cast<float>(d) - static_cast<float>(d + t1 - t2) * 0.5f;
    // A window with no cruising time (no duration, or ease-in past ease-out) has no speed: it is at its end.
    if (o == 0.0f) return end_value;
    const float v = (to - from) / o;
    const float d1 = static_cast<float>(d) * ease_in / 255.0f;
    const float d2 = static_cast<float>(d) * ease_out / 255.0f;
    const float u = time - static_cast<float>(start);
    if (d1 <= u && u <= d2) {
        float head = v * d1 / 2;
        if (cruise_cap > 0 && head > cruise_cap) head = cruise_cap;
        return from + head + v * (u - d1);
    }
    if (u < d1) return u == 0 ? from : from + (v / d1) * u * u / 2;
    const float r = static_cast<float>(d) - u;
    return r == 0 ? end_value : end_value - (v / (static_cast<float>(d) - d2)) * r * r / 2;
}

uint8_t UI_AniEaseByte(uint8_t from, uint8_t to, float time, int32_t start, int32_t end, uint8_t ease_in,
                       uint8_t ease_out, float cruise_cap) {
    constexpr float UNIT = 1.0f / 255.0f;
    const float f = static_cast<float>(from) * UNIT;
    const float t = static_cast<float>(to) * UNIT;
    const float v = UI_AniEaseEx(f, t, t, time, start, end, ease_in, ease_out, false, cruise_cap) * 255.0f;
    // The negated test also sends a NaN to 0; casting one to uint8_t would be undefined.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}
