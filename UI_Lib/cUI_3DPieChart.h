/** @file cUI_3DPieChart.h A five-segment chart: segment nodes stretched along their own y axis by the primers' values. */
#pragma once

#include <cstdint>

#include "Zmat4f.h"
#include "cUI_3DChart.h"

class cUI_3DPieChart : public cUI_3DChart {
public:
    static constexpr uint16_t KIND = UILIB_TYPEID::PieChart3D;
    static constexpr uint16_t SCENE_ITEM = 9814;
    static constexpr uint16_t ANIMATION_ITEM = 9914;
    static constexpr int32_t SEGMENTS = 5;
    // A segment's value range: never quite nothing, at most its full length.
    static constexpr float SMALLEST = 0.001f;
    static constexpr float LARGEST = 1.0f;

    struct Segment {
        cZE_Node* node = nullptr;  // "Chart0%d-node", %d = 1 to 5
        float current = SMALLEST;
        float target = SMALLEST;
        Zmat4f saved;  // the node's bind matrix, taken at the look-up
    };

    cUI_3DPieChart();

    // --- element slots ---
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    // Always shows the fixed scene and animation (the first texture ID passes on): the record's own scene ID only
    // switches the chart on or off, an invalid one putting every segment back to the smallest value.
    int32_t OnSetBitmap(const cUI_Picture& picture) override;

    // --- what the primers write ---
    // Target of segment `index` (0 to 4), kept within SMALLEST..LARGEST; false for another index.
    bool SetSegmentValue(int32_t index, float value);
    // Set 0 is the segments.
    bool SetChartTarget(int32_t set, int32_t index, float value) override;

    static cUI_Base* Create() { return new cUI_3DPieChart(); }
    // The viewport's record and event blocks.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
        return cUI_ViewPort::Load(element, scene, node, file);
    }

    const Segment* GetSegment(int32_t i) const { return i >= 0 && i < SEGMENTS ? &segments[i] : nullptr; }

private:
    void ResetValues() override;
    void ForgetNodes() override;
    void FindNodes(cZE_Scene& shown) override;
    void ShowValues() override;

    Segment segments[SEGMENTS];
};
