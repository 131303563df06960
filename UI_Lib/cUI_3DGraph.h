/** @file cUI_3DGraph.h A 3D widget drawing up to 70 values as growing bars, with league zones, axis labels and an orbit camera. */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cNDS_Store.h"
#include "cUI_3DGraphText.h"
#include "cUI_3DWidget.h"

class cZE_Camera;
struct UI_CompetitionFacts;

class cUI_3DGraph : public cUI_3DWidget {
public:
    static constexpr uint16_t KIND = UILIB_TYPEID::Graph3D;
    static constexpr size_t RECORD_SIZE = cUI_ViewPort::RECORD_SIZE + 32;
    static constexpr int32_t BARS = 70;
    static constexpr float APPROACH = 0.05f;
    static constexpr float SHOWN_HEIGHT = 0.01f;  // a bar this low or lower is not drawn
    static constexpr float ORBIT_DISTANCE = -3.2f;
    static constexpr float START_HEIGHT = 0.001f;
    static constexpr float X_SPACING = 0.5714286f;
    enum : uint32_t {
        GF_SCALE_TO_MAX = 1u << 1,
        GF_ZONES = 1u << 2,
        GF_FIXED_COLOUR = 1u << 3,
        GF_X_LABELS = 1u << 4,
        GF_Y_LABELS = 1u << 5,
        GF_POPUP_SHOWN = 1u << 6,
    };
    enum : int32_t { LABEL_X_MAX = 0, LABEL_X_MIN = 1, LABEL_Y_MAX = 2, LABEL_Y_MIN = 3, LABELS = 4 };
    // The record's option word: each bit is one of the graph's flags.
    enum : uint32_t { OPT_SCALE_TO_MAX = 1u << 0, OPT_ZONES = 1u << 1, OPT_FIXED_COLOUR = 1u << 2, OPT_ALL = 7u };
    // The pop-up's event blocks played as it moves to the right or the left of its bar.
    static constexpr uint32_t POPUP_RIGHT_BLOCK = 410, POPUP_LEFT_BLOCK = 411;

    cUI_3DGraph();

    // --- element slots ---
    // Focus gained and lost stay the element's own: no step of the graph (frame, zones, labels, pop-up, copy) reads
    // a focus value of its own, so it keeps none.
    cUI_Base* Clone() const override;
    void CopyFrom(const cUI_Base& source) override;
    void ReleaseMembers() override;
    int32_t OnSetBitmap(const cUI_Picture& picture) override;
    int32_t RefreshNDS() override;
    cNDS_Store* GetStore() override { return &store; }
    // The labels join the plane of the layer above the graph's, and leave it with the graph.
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    // Each label's font page counts as a dynamic use in the layer above the graph's; the label takes the plane key.
    void RegisterTextures(ZE_TextureUseTable* table) override;

    // --- the scene's viewport pass ---
    void Render() override;

    // The select box that steps through the graph's pages, as it last refreshed; an ID, so a deleted box is none.
    void SetSelectOwner(cID box) { select_owner = box; }
    cID GetSelectOwner() const { return select_owner; }

    static cUI_Base* Create() { return new cUI_3DGraph(); }
    // The graph's record is checked whole before anything is read: IDs, four label plane keys (0, or a key of a layer
    // 0-20), the fixed colour and the option word (bits 0-2). A bad value refuses the node through `file`.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

    // The x scaler's factor for n items of an integer (70 slots) or float (66) store; 0 items count as 1.
    static float XScale(int32_t items, bool floats);
    // The fraction of a league's teams in a zone of `places`: 0 without teams.
    static float ZoneShare(uint32_t places, uint32_t teams);
    // Palette entry i mod 10: alpha, red, green, blue.
    static const uint8_t* PaletteColour(int32_t i);

    uint32_t GetGraphFlags() const { return graph_flags; }
    void SetGraphFlags(uint32_t value) { graph_flags = value; }
    cZE_Node* GetBoxNode(int32_t i) const { return i >= 0 && i < BARS ? box_nodes[i] : nullptr; }
    cZE_Node* GetInfoNode(int32_t i) const { return i >= 0 && i < BARS ? info_nodes[i] : nullptr; }
    float GetCurrentHeight(int32_t i) const { return i >= 0 && i < BARS ? current_heights[i] : 0.0f; }
    float GetTargetHeight(int32_t i) const { return i >= 0 && i < BARS ? target_heights[i] : 0.0f; }
    cZE_Node* GetMasterNode() const { return master_node; }
    cZE_Node* GetXScalerNode() const { return x_scaler_node; }
    cZE_Node* GetFocusNode() const { return focus_node; }
    cZE_Node* GetXAxisNode() const { return x_axis_node; }
    cZE_Node* GetYAxisNode() const { return y_axis_node; }
    cZE_Node* GetPromotionNode() const { return promotion_node; }
    cZE_Node* GetRelegationNode() const { return relegation_node; }
    float GetPromotionShare() const { return promotion_share; }
    float GetRelegationShare() const { return relegation_share; }
    cZE_Camera* GetCamera() const { return camera; }
    const float* GetCameraPosition() const { return camera_position; }
    cID GetPopupMenuID() const { return popup_menu_id; }
    cID GetTextID() const { return text_id; }
    int32_t GetPopupSide() const { return popup_side; }
    const uint8_t* GetFixedColour() const { return fixed_colour; }
    int32_t GetScale() const { return scale; }
    int32_t GetAxisMin() const { return axis_min; }
    void SetAxisMin(int32_t value) { axis_min = value; }
    void SetScale(int32_t value) { scale = value; }
    // The amount a label shows (LABEL_*).
    int32_t GetLabelValue(int32_t label) const { return label >= 0 && label < LABELS ? label_values[label] : 0; }
    void SetLabelValue(int32_t label, int32_t value) {
        if (label >= 0 && label < LABELS) label_values[label] = value;
    }
    cUI_3DGraphText& GetLabel(int32_t label) { return labels[label >= 0 && label < LABELS ? label : 0]; }
    std::vector<cID>& GetBarIDs() { return bar_ids; }
    // Per-bar colours (red, green, blue, alpha), used instead of the palette when not empty.
    std::vector<std::array<float, 4>>& GetColourTable() { return colour_table; }
    void SetPopupParentLink(cUI_Base* element) { popup_parent = element; }

private:
    cID select_owner;
    void ResetGraph();
    // Node pointers, heights, zone shares, the pop-up's side and the camera values back to their start.
    void ForgetNodes() override;
    void FindNodes(cZE_Scene& shown) override;
    // Targets from the store; false when it holds neither kind or too many items.
    bool TargetsFromStore();
    void SetLabelText(int32_t label, bool shown);
    void ColourBars();
    void GrowBars();
    void TurnCamera();
    void ShowZones();
    // The competition named by the element's (or its linked element's) linked field, read through the core.
    bool ReadZones(UI_CompetitionFacts& out);
    void PlaceLabels();
    void ShowPopup();

    uint32_t graph_flags = 0;
    double animation_time = 0.0;
    cZE_Node* box_nodes[BARS] = {};
    float current_heights[BARS] = {};
    float target_heights[BARS] = {};
    cZE_Node* info_nodes[BARS] = {};
    cZE_Node* x_axis_node = nullptr;
    cZE_Node* y_axis_node = nullptr;
    cID popup_menu_id;
    cID text_id;
    cZE_Node* master_node = nullptr;
    cZE_Node* x_scaler_node = nullptr;
    cZE_Node* promotion_node = nullptr;
    float promotion_share = START_HEIGHT;
    cZE_Node* relegation_node = nullptr;
    float relegation_share = START_HEIGHT;
    int32_t popup_side = -1;
    cZE_Camera* camera = nullptr;
    cZE_Node* focus_node = nullptr;
    float camera_position[3] = {};
    float orbit_distance = ORBIT_DISTANCE;
    float orbit_angles[3] = {};
    cNDS_Store store;
    std::vector<cID> bar_ids;
    std::vector<std::array<float, 4>> colour_table;
    int32_t axis_min = 0;
    int32_t scale = 100;
    int32_t label_values[LABELS] = {};
    uint8_t fixed_colour[4] = {255, 255, 0, 0};
    cUI_3DGraphText labels[LABELS];
    cUI_Base* popup_parent = nullptr;
};
