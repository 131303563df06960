/** @file UI_AniEase.h The eased interpolation the timed animation commands share. */
#pragma once

#include <cstdint>

// The value between `from` at the start time and `to` at the end time, accelerating up to the ease-in byte's
// share of the window, cruising, and decelerating from the ease-out byte's share (both in 255ths).
float UI_AniEase(float from, float to, float time, int32_t start, int32_t end, uint8_t ease_in, uint8_t ease_out);

// The same with the value held from the end on given apart from `to` (the speed still comes from `to`), the end
// reached already at the end time when `end_inclusive`, and the cruise's head start limited to `cruise_cap` when
// it is positive.
float UI_AniEaseEx(float from, float to, float end_value, float time, int32_t start, int32_t end, uint8_t ease_in,
                   uint8_t ease_out, bool end_inclusive, float cruise_cap);

// A colour byte eased as a fraction of 255 (the limit as for UI_AniEaseEx), scaled back and truncated; held to a
// byte's range when the easing overshoots.
uint8_t UI_AniEaseByte(uint8_t from, uint8_t to, float time, int32_t start, int32_t end, uint8_t ease_in,
                       uint8_t ease_out, float cruise_cap);
