/** @file cUI_3DPent.h A pentagram comparison chart: two sets of five flower nodes scaled towards the primers' values. */
#pragma once

#include <cstdint>

#include "cUI_3DChart.h"

class cUI_3DPent : public cUI_3DChart {
public:
    static constexpr uint16_t KIND = UILIB_TYPEID::Pent3D;
    static constexpr uint16_t SCENE_ITEM = 9804;
    static constexpr uint16_t ANIMATION_ITEM = 9904;
    static constexpr int32_t SETS = 2;
    static constexpr int32_t FLOWERS = 5;
    // Shown and target scale before the primers give any: too small to see.
    static constexpr float HIDDEN = 0.0001f;
    // The first set's colours, flowers a to e (red, green, blue, alpha); the second set is red.
    static constexpr float PALETTE[FLOWERS][4] = {
        {0.23f, 0.49f, 0.41f, 1.0f}, {0.53f, 0.67f, 0.83f, 1.0f}, {0.73f, 0.6f, 0.36f, 1.0f},
        {0.59f, 0.27f, 0.47f, 1.0f}, {0.26f, 0.32f, 0.51f, 1.0f},
    };
    static constexpr float SECOND_COLOUR[4] = {1.0f, 0.0f, 0.0f, 1.0f};

    cUI_3DPent();

    // --- element slots ---
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    // Without a scene, or handed an invalid scene ID, the chart forgets its nodes and its values.
    int32_t OnSetBitmap(const cUI_Picture& picture) override;

    // --- what the primers write ---
    // Set 0 is the coloured set, set 1 the red one; the value is the flower's scale as it stands.
    bool SetChartTarget(int32_t set, int32_t index, float value) override;

    static cUI_Base* Create() { return new cUI_3DPent(); }
    // The viewport's record and event blocks.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
        return cUI_ViewPort::Load(element, scene, node, file);
    }

    cZE_Node* GetPentagramNode(int32_t i) const { return i >= 0 && i < SETS ? pentagrams[i] : nullptr; }
    cZE_Node* GetFlowerNode(int32_t set, int32_t i) const { return InRange(set, i) ? flowers[set][i] : nullptr; }
    float GetFlowerScale(int32_t set, int32_t i) const { return InRange(set, i) ? current[set][i] : 0.0f; }
    float GetFlowerTarget(int32_t set, int32_t i) const { return InRange(set, i) ? targets[set][i] : 0.0f; }

private:
    static bool InRange(int32_t set, int32_t i) { return set >= 0 && set < SETS && i >= 0 && i < FLOWERS; }
    void ResetPent();
    void ResetValues() override;
    void ForgetNodes() override;
    void FindNodes(cZE_Scene& shown) override;
    void ShowValues() override;

    cZE_Node* pentagrams[SETS] = {};
    cZE_Node* flowers[SETS][FLOWERS] = {};
    float current[SETS][FLOWERS] = {};
    float targets[SETS][FLOWERS] = {};
};
