/** @file UI_AniEase.h The eased interpolation the timed animation commands share. */
#pragma once

#include <cstdint>

// The value between `from` at the start time and `to` at the end time, accelerating up to the ease-in byte's
// share of the window, cruising, and decelerating from the ease-out byte's share (both in 255ths).
float UI_AniEase(float from, float to, float time, int32_t start, int32_t end, uint8_t ease_in, uint8_t ease_out);
