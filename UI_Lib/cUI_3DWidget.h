/** @file cUI_3DWidget.h What the 3D widgets add to the viewport alike: the bound value, a node look-up once per scene, a clock and a target. */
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
    // Whether the viewport's hand-over of `picture` drops the scene the nodes belong to.
    bool DropsScene(const cUI_Picture& picture) const;

    int32_t value = 1;
    bool looked_up = false;
    double clock = 0.0;
    float target = 0.0f;
    float base = 0.0f;
};
