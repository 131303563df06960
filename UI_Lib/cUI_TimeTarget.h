/** @file cUI_TimeTarget.h What the UI clock moves: a scene whose time runs from one value to another in steps. */
#pragma once

class cUI_TimeTarget {
public:
    virtual ~cUI_TimeTarget() = default;
    // Moves the target's time from `current` to `target`; it writes the clock's time as it goes.
    virtual void StepTime(float target, float current) = 0;
};
