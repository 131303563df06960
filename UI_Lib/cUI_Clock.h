/** @file cUI_Clock.h The UI animation clock: 50 units a second at speed 1 whatever the frame rate. */
#pragma once

#include <cstdint>

class cUI_TimeTarget;

using UI_TickSource = uint32_t (*)();    // milliseconds
using UI_StampSource = double (*)();     // seconds, high resolution
using UI_ClockCallback = void (*)();

class cUI_Clock {
public:
    static constexpr float RANGE = 1620000.0f;  // nine hours of UI time
    static constexpr float NOMINAL_RATE = 50.0f;
    static constexpr int32_t RING_SIZE = 32;
    static constexpr int32_t REFRESH_BUDGET = 500;

    cUI_Clock() { Clear(); }

    void Clear();
    // Tick readings start again from now, the average back at the nominal rate (used while menus change).
    void Restart();
    // Calls `on stop` when x is 0, `on start` when the clock was stopped and x is not.
    void SetSpeed(float x);
    // Speed by mode (0 stop, 1 forwards, 2 backwards, 3/4 x4, 5/6 x0.5, 7/8 x2, 9/10 x0.25, 12 stop, others keep).
    void Reset(uint32_t mode);
    // The scene jumps to t when 0 <= t <= range and t is not the current time.
    void SetTime(cUI_TimeTarget* scene, float t);
    // Once per frame: advances by speed x frame scale, holding during fades and transitions; returns the mode.
    uint32_t Update(cUI_TimeTarget* scene, int32_t* advanced);
    // The next Update keeps the time where it is (a paused scene).
    void Hold() { held = 1; }

    void SetSources(UI_TickSource ticks, UI_StampSource stamps) {
        time_source = ticks;
        stamp_source = stamps;
    }
    // The tick source SetSources installed, or null.
    UI_TickSource GetTickSource() const { return time_source; }
    void SetCallbacks(UI_ClockCallback start, UI_ClockCallback stop) {
        on_start = start;
        on_stop = stop;
    }
    // Written by the scene as it steps.
    void SetTimes(float previous, float now) {
        previous_time = previous;
        time = now;
    }

    float GetTime() const { return time; }
    float GetPreviousTime() const { return previous_time; }
    float GetRange() const { return range; }
    uint32_t GetMode() const { return mode; }
    float GetSpeed() const { return speed; }
    float GetFrameTicks() const { return frame_ticks; }
    float GetFrameScale() const { return frame_scale; }
    uint32_t GetWrapped() const { return wrapped; }
    float GetAverageRate() const { return average_rate; }
    uint32_t GetSampleCount() const { return samples; }
    bool IsAveraging() const { return averaging != 0; }
    void SetAveraging(bool on) { averaging = on ? 1 : 0; }

private:
    float time = 0;
    float previous_time = 0;
    float range = RANGE;
    uint32_t mode = 0;
    uint32_t spare[2] = {0, 0};
    float speed = 0;
    float frame_ticks = 0;
    float frame_scale = 1.0f;
    uint32_t wrapped = 0;
    uint32_t last_tick = 0;
    uint32_t current_tick = 0;
    float average_rate = NOMINAL_RATE;
    uint32_t averaging = 1;
    uint32_t held = 0;
    float nominal_rate = NOMINAL_RATE;
    UI_ClockCallback on_start = nullptr;
    UI_ClockCallback on_stop = nullptr;
    UI_TickSource time_source = nullptr;
    UI_StampSource stamp_source = nullptr;
    double ring[RING_SIZE] = {};
    uint32_t samples = 0;
    double last_stamp = 0;
    double previous_stamp = 0;
};
