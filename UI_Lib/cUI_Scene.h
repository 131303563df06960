/** @file cUI_Scene.h One loaded menu file: its elements, string table and per-scene services. */
#pragma once

#include <cstdint>

#include "cUI_TimeTarget.h"

class cUI_Scene : public cUI_TimeTarget {
public:
    cUI_Scene();
    ~cUI_Scene() override;
    cUI_Scene(const cUI_Scene&) = delete;
    cUI_Scene& operator=(const cUI_Scene&) = delete;

    // Frees everything the scene holds; back to the constructed state.
    virtual void Reset();
    // Reset, then the scene's own services; 1.
    int32_t Prepare();

    // From `current` to `target` in steps of at most one unit; each step reaches the elements.
    void StepTime(float target, float current) override;
    // One step: restarts the UI clock instead while the flow is in transition.
    virtual void DispatchTimeStep(float time, float step, int32_t first);

    bool IsDispatchStopped() const { return dispatch_stopped != 0; }
    void SetDispatchStopped(bool on) { dispatch_stopped = on ? 1 : 0; }

private:
    uint32_t dispatch_stopped = 0;
};
