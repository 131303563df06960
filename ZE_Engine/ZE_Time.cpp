/** @file ZE_Time.cpp Monotonic clock and engine time. */
#include "ZE_Time.h"

#include <ctime>

#include "cZE_Display.h"

float ZE_EngineTime = 0.0f;

namespace {
double MonotonicSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
// Never null, so ZE_GetTime can call it unchecked.
double (*g_source)() = MonotonicSeconds;
}  // namespace

double ZE_GetTime() { return g_source(); }

void ZE_SetTimeSource(double (*source)()) { g_source = source ? source : MonotonicSeconds; }

void ZE_AdvanceEngineTimeBy(float scale) {
    // Written as a negated range test so that NaN, which fails both comparisons, also becomes 1.
    if (!(scale > 0.0f && scale < 5.0f)) scale = 1.0f;
    // At scale 1, 50 frames add 50 x 0.03 = 1.5.
    ZE_EngineTime += 0.03f * scale;
}

void ZE_AdvanceEngineTime() {
    const cZE_Display* display = cZE_Display::GetCurrent();
    ZE_AdvanceEngineTimeBy(display ? display->GetFrameTimeScale() : 1.0f);
}
