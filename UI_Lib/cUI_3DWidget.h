/** @file cUI_3DWidget.h What the 3D widgets add to the viewport alike: the bound value, a node look-up once per scene, the frame's set-up, a looping clock and a target. */
#pragma once

#include <cstdint>

#include "cUI_ViewPort.h"

class cUI_3DWidget : public cUI_ViewPort {
public:
    // A finished animation stays bound: the widgets loop it themselves.
    void Unbind() override { SetViewFlags(GetViewFlags() | VF_KEEP_ANIMATION); }
    // Directional keys are taken only as they go up.
    int32_t OnLeft(int32_t state, float) override { return state == 0 ? 1 : 0; }
    int32_t OnRight(int32_t state, float) override { return state == 0 ? 1 : 0; }
    int32_t* GetValuePtr() override { return &value; }
    void SetDataValue(int32_t v) override { value = v; }
    // The scene, its widget nodes looked up the first time it is there.
    cZE_Scene* EnsureScene() override;

    int32_t GetValue() const { return value; }
    double GetClock() const { return clock; }
    float GetTarget() const { return target; }
    float GetBase() const { return base; }

protected:
    // Looked up once for each scene: looking again would warn every frame and restart the clock.
    virtual void FindNodes(cZE_Scene& shown) = 0;
    // Drops the node pointers (and what was taken from them) so they are looked up again.
    virtual void ForgetNodes() = 0;
    // Whether the viewport's hand-over of `picture` drops the scene the nodes belong to.
    bool DropsScene(const cUI_Picture& picture) const;
    // A frame's set-up: without its key node, after a resize or without a scene, the viewport's set-up runs first
    // (scene, nodes, frame buffer) so that the scene is drawn once a frame. Null when there is still no scene; the
    // nodes are then forgotten.
    cZE_Scene* BeginFrame(bool has_key_node);
    // Adds the present time since the last frame to the looping clock and writes it into the scene's animation time;
    // answers the seconds added. The first frame, and a present clock that went back, add nothing.
    double AdvanceClock(cZE_Scene& shown, double loop_length);
    // The clock at `phase`, counted on from the present time now.
    void StartClockAt(double phase);
    // The clock at 0, waiting for its first present.
    void RestartClock();

    int32_t value = 1;
    bool looked_up = false;
    double clock = 0.0;
    double last_present = 0.0;  // the display's present time at the last frame; 0 before the first
    float target = 0.0f;
    float base = 0.0f;
};
