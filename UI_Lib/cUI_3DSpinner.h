/** @file cUI_3DSpinner.h A 3D widget showing one skill entry: a spinner turning by the level, stars for the progress. */
#pragma once

#include <cstdint>

#include "cUI_3DWidget.h"

struct UI_CVEntryFacts;

class cUI_3DSpinner : public cUI_3DWidget {
public:
    static constexpr uint16_t KIND = UILIB_TYPEID::Spinner3D;
    static constexpr size_t RECORD_SIZE = cUI_ViewPort::RECORD_SIZE + 4;
    static constexpr int32_t STARS = 8;
    static constexpr double LOOP_LENGTH = 16.666666666666668;  // seconds
    static constexpr float FOCUS_TARGET = -0.24f;
    static constexpr float SETTLED = 0.01f;
    // A level-20 skill turns once a second; a level of 0 or less still turns at a hundredth of that.
    static constexpr float TOP_SPEED = 360.0f;  // degrees a second
    static constexpr float SLOWEST_SHARE = 0.01f;
    enum : uint32_t { SF_HOUSING_MOVING = 1u << 1, SPIN_RESET = 0x3u };

    cUI_3DSpinner();

    // --- element slots ---
    cUI_Base* Clone() const override;
    void CopyFrom(const cUI_Base& source) override;
    void ReleaseMembers() override;
    int32_t OnSetBitmap(const cUI_Picture& picture) override;
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t RefreshNDS() override;

    // --- the scene's viewport pass ---
    bool NeedsRender() override { return (spinner_flags & SF_HOUSING_MOVING) != 0; }
    void Render() override;

    static cUI_Base* Create() { return new cUI_3DSpinner(); }
    // The viewport's record and blocks; the four bytes after the record are not read.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
        return cUI_ViewPort::Load(element, scene, node, file);
    }

    // Stars lit for a share of the way to the next level: 1 to 8.
    static int32_t StarCount(float points, float next_level_points);
    // Degrees a second for a skill level.
    static float SpinSpeed(float level);

    uint32_t GetSpinnerFlags() const { return spinner_flags; }
    cZE_Node* GetHousingNode() const { return housing_node; }
    cZE_Node* GetStarNode(int32_t i) const { return i >= 0 && i < STARS ? star_nodes[i] : nullptr; }
    cZE_Node* GetIconNode() const { return icon_node; }
    cZE_Node* GetSpinnerNode() const { return spinner_node; }

private:
    void ResetSpinner();
    void ForgetNodes() override;
    void FindNodes(cZE_Scene& shown) override;
    // The entry named by the linked field, read through the type registry and the core's link.
    bool ReadEntry(UI_CVEntryFacts& out) const;
    void ShowEntry(const UI_CVEntryFacts& facts);
    void Spin(cZE_Scene& shown, float level);

    uint32_t spinner_flags = 0;
    cZE_Node* housing_node = nullptr;
    cZE_Node* star_nodes[STARS] = {};
    cZE_Node* icon_node = nullptr;
    cZE_Node* spinner_node = nullptr;
    double previous_clock = 0.0;
};
