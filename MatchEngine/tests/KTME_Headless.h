/** @file KTME_Headless.h The match screen's part in a live match, without a screen: set-up, kick-off, a frame at a time, the intervals resumed, and the write-back at full time. */
#pragma once

#include <cstdint>

#include "cKTME_Control.h"

namespace ktme_test {

// How a headless match ended.
struct Headless_Result {
    bool set_up = false;
    bool finished = false;  // the displayed full time reached and the write-back done
    int32_t frames = 0;
};

// The screen's loop: one update a frame at the normal speed; at each interval it pauses and resumes as the
// user would; the write-back once full time is on screen. `each_frame` sees the control after every update.
template <typename Each_Frame>
Headless_Result Play_Headless(cKTME_Control& control, cKT_Fix* fixture, int32_t max_frames, Each_Frame each_frame) {
    constexpr float FRAME_STEP = 256.0f;
    Headless_Result run;
    run.set_up = control.Setup_Match(fixture) && control.Start_Play(FRAME_STEP) == 1;
    if (!run.set_up) return run;
    int32_t last_period = control.Get_Play_State();
    while (run.frames < max_frames && control.Get_Play_State() != KTME_PERIOD_FULL_TIME) {
        control.Update(FRAME_STEP);
        ++run.frames;
        const int32_t period = control.Get_Play_State();
        if (period != last_period && (period == KTME_PERIOD_HALF_TIME || period == 14 || period == KTME_PERIOD_EXTRA_HALF_TIME)) {
            control.Request_Pause();
            control.Update(FRAME_STEP);
            control.Resume_Play();
        }
        last_period = period;
        each_frame(control);
    }
    run.finished = control.Finish_Match();
    return run;
}

inline Headless_Result Play_Headless(cKTME_Control& control, cKT_Fix* fixture, int32_t max_frames) {
    return Play_Headless(control, fixture, max_frames, [](cKTME_Control&) {});
}

}  // namespace ktme_test
