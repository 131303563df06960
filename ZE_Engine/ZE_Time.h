/** @file ZE_Time.h The engine's clock and engine time (the shaders' time parameter). */
#pragma once

// Seconds of a monotonic clock.
double ZE_GetTime();
// Tools and tests may put another clock behind ZE_GetTime; null restores the monotonic one.
void ZE_SetTimeSource(double (*source)());

// Grows by 1.5 a second at any frame rate: 0.03 x the frame-time scale per frame.
extern float ZE_EngineTime;
// A scale outside (0, 5) counts as 1.
void ZE_AdvanceEngineTimeBy(float scale);
// Advances by the current display's frame-time scale (1 without a display).
void ZE_AdvanceEngineTime();
