/** @file cUI_3DChart.h What the pentagram and the pie chart share: a fixed scene, values eased towards the primers' targets. */
#pragma once

#include <cstdint>

#include "cUI_3DWidget.h"
#include "cUI_ChartTargets.h"

class cUI_3DChart : public cUI_3DWidget, public cUI_ChartTargets {
public:
    static constexpr double LOOP_LENGTH = 33.333333333333336;  // seconds
    static constexpr float APPROACH = 0.1f;

    // --- element slots ---
    // The viewport's copy alone: the copy's values start afresh.
    void CopyFrom(const cUI_Base& source) override;
    // A chart has no bound value of its own.
    int32_t* GetValuePtr() override { return nullptr; }
    void SetDataValue(int32_t) override {}
    // The fixed scene and animation first (set once, and again whenever a hand-over replaced them), then the widget's
    // look-up.
    cZE_Scene* EnsureScene() override;

    // --- the scene's viewport pass ---
    // Without its base node the scene is shown still; without a scene the values start afresh.
    void Render() override;

    cZE_Node* GetBaseNode() const { return base_node; }

protected:
    cUI_3DChart(uint16_t scene_item, uint16_t animation_item) : scene_item(scene_item), animation_item(animation_item) {}
    // Whether the fixed scene is shown with the fixed animation, or without it when there is none to bind.
    bool ShowsFixedResources() const;
    // Every shown value and target back to the smallest.
    virtual void ResetValues() = 0;
    // One frame's step of the shown values towards their targets, written into the nodes.
    virtual void ShowValues() = 0;

    cZE_Node* base_node = nullptr;
    const uint16_t scene_item;
    const uint16_t animation_item;
};
