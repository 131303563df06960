/** @file cUI_Clock.cpp Speed modes, time jumps and the per-frame advance of the UI clock. */
#include "cUI_Clock.h"

#include "cUI_DataStoreLink.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"
#include "cUI_TimeTarget.h"

// Turns a playing speed into UI time, one step per frame. Update measures the frame rate from the
// time stamps, scales the step to suit and hands the new time to the scene, which writes it back
// through SetTimes; without a scene the clock stores it itself. Restart and Reset bring the tick
// readings up to now, and Reset also picks the speed for a mode.
void cUI_Clock::Clear() {
    time = 0;
    previous_time = 0;
    spare[0] = spare[1] = 0;
    speed = 0;
    frame_ticks = 0;
    wrapped = 0;
    last_tick = 0;
    current_tick = 0;
    samples = 0;
    range = RANGE;
    mode = 0;
    frame_scale = 1.0f;
    averaging = 1;
    nominal_rate = NOMINAL_RATE;
    for (double& r : ring) r = 0;
    last_stamp = 0;
    previous_stamp = 0;
}

void cUI_Clock::Restart() {
    if (time_source == nullptr) return;
    current_tick = time_source();
    last_tick = current_tick + 50;
    average_rate = NOMINAL_RATE;
    frame_scale = 1.0f;
}

void cUI_Clock::SetSpeed(float x) {
    if (x == 0.0f) {
        if (on_stop != nullptr) on_stop();
    } else if (speed == 0.0f) {
        if (on_start != nullptr) on_start();
    }
    // Stored after the callbacks, so a callback that asks for the speed still sees the old one.
    speed = x;
}

void cUI_Clock::Reset(uint32_t new_mode) {
    const uint32_t now = time_source != nullptr ? time_source() : 0;
    last_tick = now;
    current_tick = now;
    frame_ticks = 0;
    average_rate = NOMINAL_RATE;
    frame_scale = 1.0f;
    static constexpr float kSpeeds[] = {0, 1, -1, 4, -4, 0.5f, -0.5f, 2, -2, 0.25f, -0.25f};
    // Mode 6 indexes -0.5; mode 11 lies past the table and keeps the current speed.
    if (new_mode < sizeof kSpeeds / sizeof kSpeeds[0]) {
        SetSpeed(kSpeeds[new_mode]);
    } else if (new_mode == 12) {
        SetSpeed(0);
    }
    mode = new_mode;
}

void cUI_Clock::SetTime(cUI_TimeTarget* scene, float t) {
    // Written as a negated range test so that a NaN is rejected too.
    if (!(t >= 0.0f && t <= range) || t == time) return;
    if (scene != nullptr) {
        scene->StepTime(t, time);
    } else {
        SetTimes(time, t);
    }
}

uint32_t cUI_Clock::Update(cUI_TimeTarget* scene, int32_t* advanced) {
    float step = speed;
    float candidate = time + speed;
    current_tick = time_source != nullptr ? time_source() : 0;
    if (averaging != 0) {
        const double stamp = stamp_source != nullptr ? stamp_source() : 0.0;
        frame_ticks = static_cast<float>(current_tick - last_tick);
        last_tick = current_tick;
        previous_stamp = last_stamp;
        last_stamp = stamp;
        const double elapsed = stamp - previous_stamp;
        // A clock that did not move gives no rate; the sample is kept at the nominal one rather than infinity.
        const double rate = elapsed > 0.0 ? 1.0 / elapsed : static_cast<double>(nominal_rate);
        ring[samples % RING_SIZE] = rate;
        ++samples;
        // The mean counts from sample 33 on. That sample overwrites slot 0, whose interval after
        // Clear was measured from stamp 0.
        if (samples > static_cast<uint32_t>(RING_SIZE)) {
            double sum = 0;
            for (double r : ring) sum += r;
            average_rate = static_cast<float>(sum / RING_SIZE);
        } else {
            average_rate = nominal_rate;
        }
        // At an average of 25 frames a second the scale is 2, so speed 1 still covers 50 units a
        // second.
        frame_scale = average_rate > 0.0f ? nominal_rate / average_rate : 1.0f;
        candidate = time + frame_scale * speed;
    } else {
        frame_scale = 1.0f;
    }

    cUI_System* ui = cUI_System::Get();
    if (ui != nullptr && ui->GetDataStores() != nullptr) ui->GetDataStores()->SetRefreshBudget(REFRESH_BUDGET);
    if (candidate < 0.0f) candidate = 0.0f;
    if (held != 0 || (ui != nullptr && ui->GetFlow() != nullptr && ui->GetFlow()->HoldsUITime())) {
        candidate = time;
        step = 0;
    }
    // A hold lasts for one Update, so a paused scene must ask again each frame.
    held = 0;
    wrapped = 0;
    if (candidate > range) {
        // Time goes back to 0 first, so the scene steps from 0 to 1 and not backwards across the
        // whole range.
        time = 0;
        previous_time = 0;
        candidate = 1.0f;
        wrapped = 1;
    }
    if (candidate != time) {
        if (scene != nullptr) {
            scene->StepTime(candidate, time);
        } else {
            SetTimes(time, candidate);
        }
    }
    frame_ticks += step;
    if (advanced != nullptr) *advanced = 1;
    return mode;
}
