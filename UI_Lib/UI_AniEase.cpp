/** @file UI_AniEase.cpp The eased interpolation: accelerate, cruise, decelerate. */
#include "UI_AniEase.h"

float UI_AniEase(float from, float to, float time, int32_t start, int32_t end, uint8_t ease_in, uint8_t ease_out) {
    if (time < static_cast<float>(start)) return from;
    if (time > static_cast<float>(end)) return to;
    const int32_t d = end - start;
    const int32_t t1 = d * ease_in / 255;
    const int32_t t2 = d * ease_out / 255;
    const float o = static_cast<float>(d) - static_cast<float>(d + t1 - t2) * 0.5f;
    // A window with no cruising time (no duration, or ease-in past ease-out) has no speed: it is at its end.
    if (o == 0.0f) return to;
    const float v = (to - from) / o;
    const float d1 = static_cast<float>(d) * ease_in / 255.0f;
    const float d2 = static_cast<float>(d) * ease_out / 255.0f;
    const float u = time - static_cast<float>(start);
    if (d1 <= u && u <= d2) return from + v * d1 / 2 + v * (u - d1);
    if (u < d1) return u == 0 ? from : from + (v / d1) * u * u / 2;
    const float r = static_cast<float>(d) - u;
    return r == 0 ? to : to - (v / (static_cast<float>(d) - d2)) * r * r / 2;
}
