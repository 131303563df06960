/** @file cUI_3DGraph.cpp The 3D graph: its record, reset and copy, node look-up and the targets from its store. */
#include "cUI_3DGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "cBPC_Reader.h"
#include "cNDS_Prime.h"
#include "cUI_GraphLink.h"
#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"

namespace {
// Shared by all graphs and only borrowed: UI_SetGraphLink stores the pointer and nothing here
// deletes it. It may be null; SetLabelText then writes plain digits and ReadZones reports no
// zones.
cUI_GraphLink* graph_link = nullptr;

// Alpha, red, green, blue.
constexpr uint8_t kPalette[10][4] = {{255, 0, 128, 192}, {255, 255, 128, 64}, {255, 0, 128, 0},   {255, 0, 128, 192},
                                     {255, 255, 128, 0}, {255, 128, 0, 0},    {255, 255, 255, 0}, {255, 255, 0, 0},
                                     {255, 0, 255, 0},   {255, 0, 0, 255}};

// A plane key names a batch of one of the 21 layers: 1000 x (layer + 1) + n.
constexpr uint32_t kLowestPlaneKey = 1000;
// 1000-1999 is layer 0 and 21000-21999 is layer 20. The label's GetBatch turns a key back into its
// layer by the same arithmetic.
constexpr uint32_t kHighestPlaneKey = 21999;

// A float item as the integer amount a label shows, without the undefined conversion of values out of range.
int32_t WholeAmount(float v) {
    // NaN fails this comparison too, so it lands here and becomes 0, being neither above nor below
    // zero. Amounts at or under the bound become the lowest int32_t.
    if (!(v > -2147483520.0f)) return v > 0.0f ? 2147483647 : (v < 0.0f ? -2147483647 - 1 : 0);
    if (!(v < 2147483520.0f)) return 2147483647;
    return static_cast<int32_t>(v);
}
}  // namespace

void UI_SetGraphLink(cUI_GraphLink* link) { graph_link = link; }
cUI_GraphLink* UI_GetGraphLink() { return graph_link; }

cUI_3DGraph::cUI_3DGraph() { ResetGraph(); }

void cUI_3DGraph::ResetGraph() {
    graph_flags = GF_X_LABELS | GF_Y_LABELS;
    ForgetNodes();
    popup_menu_id = cID();
    text_id = cID();
    store.Clear();
    bar_ids.clear();
    colour_table.clear();
    axis_min = 0;
    scale = 100;
    std::fill(std::begin(label_values), std::end(label_values), 0);
    const uint8_t red[4] = {255, 255, 0, 0};
    std::memcpy(fixed_colour, red, sizeof fixed_colour);
    popup_parent = nullptr;
    for (cUI_3DGraphText& label : labels) {
        // The label's Reset clears its owner, so the owner has to be set again after it. A label
        // without one finds no batch and draws nothing.
        label.Reset();
        label.SetOwner(this);
    }
    labels[LABEL_X_MAX].SetOffset(0, 20);
    labels[LABEL_X_MIN].SetOffset(0, 20);
    labels[LABEL_Y_MAX].SetOffset(-20, 0);
    labels[LABEL_Y_MIN].SetOffset(-20, 0);
    width = 128;
    height = 128;
    SetFieldOfView(45.0f);
    SetViewFlags(GetViewFlags() & ~VF_CAMERA_ASPECT_DIVIDE);
}

// Drops what was taken from the scene. The node and camera pointers are borrowed, so they must not
// outlive it, or the next frame would write through stale pointers. The heights go back too, so
// bars and zones grow again from the start. Flags, store, colours and label values stay.
void cUI_3DGraph::ForgetNodes() {
    animation_time = 0.0;
    std::fill(std::begin(box_nodes), std::end(box_nodes), nullptr);
    std::fill(std::begin(info_nodes), std::end(info_nodes), nullptr);
    // 0.001 lies under SHOWN_HEIGHT (0.01), so a bar begins undrawn and appears once GrowBars has
    // raised it past that limit.
    std::fill(std::begin(current_heights), std::end(current_heights), START_HEIGHT);
    std::fill(std::begin(target_heights), std::end(target_heights), 1.0f);
    x_axis_node = y_axis_node = master_node = x_scaler_node = focus_node = nullptr;
    promotion_node = relegation_node = nullptr;
    promotion_share = relegation_share = START_HEIGHT;
    popup_side = -1;
    camera = nullptr;
    std::fill(std::begin(camera_position), std::end(camera_position), 0.0f);
    std::fill(std::begin(orbit_angles), std::end(orbit_angles), 0.0f);
    orbit_distance = ORBIT_DISTANCE;
    for (cUI_3DGraphText& label : labels) label.SetAnchor(nullptr);
    looked_up = false;
    base = 0.0f;
}

void cUI_3DGraph::ReleaseMembers() {
    cUI_ViewPort::ReleaseMembers();
    ResetGraph();
}

// The graph's own 32 bytes follow the node header and the viewport's part: two IDs, four plane
// keys, four colour bytes and the option word, 8 + 16 + 4 + 4. The element must be a cUI_3DGraph,
// as it is cast without a check. Returns the viewport's result, or 0 for a refused node.
int32_t cUI_3DGraph::Load(cUI_Base* element, cUI_Scene* in_scene, const uint8_t* node, cBPC_Reader& file) {
    // Checked whole first, so a refused node leaves nothing half read.
    cBPC_Reader record(node + NODE_HEADER_SIZE + cUI_ViewPort::RECORD_SIZE, RECORD_SIZE - cUI_ViewPort::RECORD_SIZE);
    const uint32_t popup = record.U32("graph pop-up menu ID");
    const uint32_t text = record.U32("graph text ID");
    static constexpr const char* kKeyNames[LABELS] = {"graph x-max label plane key", "graph y-max label plane key",
                                                      "graph x-min label plane key", "graph y-min label plane key"};
    uint32_t keys[LABELS] = {};
    for (int32_t i = 0; i < LABELS; ++i) {
        keys[i] = record.U32(kKeyNames[i]);
        if (keys[i] != 0 && (keys[i] < kLowestPlaneKey || keys[i] > kHighestPlaneKey))
            record.Fail(kKeyNames[i], "not a plane key of layers 0-20");
    }
    uint8_t colour[4] = {};
    record.CopyBytes("graph fixed colour", colour, sizeof colour);
    const uint32_t options = record.U32In("graph options", 0, OPT_ALL);
    if (record.Failed()) {
        file.Fail(record.FailedField(), record.Why());
        return 0;
    }
    const int32_t read = cUI_ViewPort::Load(element, in_scene, node, file);
    auto* graph = static_cast<cUI_3DGraph*>(element);
    graph->popup_menu_id = cID::FromValue(popup);
    graph->text_id = cID::FromValue(text);
    // The keys come in the order x-max, y-max, x-min, y-min.
    graph->labels[LABEL_X_MAX].SetPlaneKey(keys[0]);
    // The record's order differs from the LABEL_ values, where 1 is x-min and 2 is y-max, so a
    // plain loop over the keys would swap these two labels.
    graph->labels[LABEL_Y_MAX].SetPlaneKey(keys[1]);
    graph->labels[LABEL_X_MIN].SetPlaneKey(keys[2]);
    graph->labels[LABEL_Y_MIN].SetPlaneKey(keys[3]);
    std::memcpy(graph->fixed_colour, colour, sizeof colour);
    // Only the three flags held in the record are replaced; the label flags set by the reset stay
    // on. Option bits sit one place lower than the flags: options 5 on a fresh graph turns 0x30
    // into 0x3A.
    graph->graph_flags &= ~(GF_SCALE_TO_MAX | GF_ZONES | GF_FIXED_COLOUR);
    if ((options & OPT_SCALE_TO_MAX) != 0) graph->graph_flags |= GF_SCALE_TO_MAX;
    if ((options & OPT_ZONES) != 0) graph->graph_flags |= GF_ZONES;
    if ((options & OPT_FIXED_COLOUR) != 0) graph->graph_flags |= GF_FIXED_COLOUR;
    for (cUI_3DGraphText& label : graph->labels) label.SetTexture(cUI_3DGraphText::FontPage());
    return read;
}

// The batch passed in is ignored, as each label finds its own. Layer and texture have to be set
// before GetBatch, which searches by them when the plane key leads to no batch.
void cUI_3DGraph::AttachSubPrimitives(cZE_ZPlane_Texture*) {
    for (cUI_3DGraphText& label : labels) {
        label.SetLayer(layer + 1);
        if (label.GetTexture() == nullptr) label.SetTexture(cUI_3DGraphText::FontPage());
        if (cZE_ZPlane_Texture* batch = label.GetBatch()) label.AttachToBatch(batch);
    }
}

void cUI_3DGraph::RegisterTextures(ZE_TextureUseTable* table) {
    cUI_ViewPort::RegisterTextures(table);
    for (cUI_3DGraphText& label : labels) {
        label.SetLayer(layer + 1);
        if (label.GetTexture() == nullptr) label.SetTexture(cUI_3DGraphText::FontPage());
        // Without a font the label draws nothing, so it uses no texture.
        if (const cZE_Texture* page = label.GetTexture())
            cZE_ZPlane_System::AddTextureUse(table, label.GetLayer(), page->GetGLName(), true, &label);
    }
}

void cUI_3DGraph::DetachFromPlanes(cZE_ZPlane_System* layers) {
    if (layers == nullptr) return;
    for (cUI_3DGraphText& label : labels) layers->RemovePrimitive(&label);
}

cUI_Base* cUI_3DGraph::Clone() const {
    auto* copy = new cUI_3DGraph();
    copy->CopyFrom(*this);
    return copy;
}

// Takes the scaling, colour and ID settings, not the data: the store, bar IDs and colour table
// stay this graph's own. A source of another kind gives only its viewport part.
void cUI_3DGraph::CopyFrom(const cUI_Base& source) {
    // Without this a self-copy would forget the nodes of a scene that stays.
    if (&source == this) return;
    // The viewport's copy replaces the scene the nodes belong to.
    ForgetNodes();
    cUI_ViewPort::CopyFrom(source);
    const auto* other = dynamic_cast<const cUI_3DGraph*>(&source);
    if (other == nullptr) return;
    constexpr uint32_t copied = GF_SCALE_TO_MAX | GF_FIXED_COLOUR;
    graph_flags = (graph_flags & ~copied) | (other->graph_flags & copied);
    axis_min = other->axis_min;
    scale = other->scale;
    std::copy(std::begin(other->label_values), std::end(other->label_values), std::begin(label_values));
    std::memcpy(fixed_colour, other->fixed_colour, sizeof fixed_colour);
    popup_menu_id = other->popup_menu_id;
    text_id = other->text_id;
}

// Node pointers are dropped at two points: before the viewport's step when the picture drops the
// scene, and after it when there is no scene or the ID is incomplete.
int32_t cUI_3DGraph::OnSetBitmap(const cUI_Picture& picture) {
    const cID scene_id = cID::FromValue(static_cast<uint32_t>(picture.words[PICTURE_SCENE]));
    if (DropsScene(picture)) ForgetNodes();
    cUI_ViewPort::OnSetBitmap(picture);
    if (Get3DScene() == nullptr || !UI_IsComplete(scene_id)) ForgetNodes();
    return 1;
}

// Matches nodes by a part of their name, so text around it does not matter. With several matches
// the last one in ID order wins. A member whose name is not found keeps its value, which is null
// after ForgetNodes.
void cUI_3DGraph::FindNodes(cZE_Scene& shown) {
    char box_names[BARS][16];
    char info_names[BARS][24];
    for (int32_t n = 1; n <= BARS; ++n) {
        // The "-node" ending keeps the numbers apart: "Box_1-node" is not part of "Box_11-node" or
        // of "Box_1_InfoNode-node". The longest names, for bar 70, need 12 and 21 bytes with the
        // final zero.
        std::snprintf(box_names[n - 1], sizeof box_names[n - 1], "Box_%d-node", n);
        std::snprintf(info_names[n - 1], sizeof info_names[n - 1], "Box_%d_InfoNode-node", n);
    }
    cZE_Node* x_max = nullptr;
    cZE_Node* x_min = nullptr;
    cZE_Node* y_max = nullptr;
    cZE_Node* y_min = nullptr;
    const struct {
        const char* text;
        cZE_Node** slot;
    } named[] = {{"X_Axis-node", &x_axis_node},       {"Y_Axis-node", &y_axis_node},
                 {"Master-node", &master_node},       {"Focus_Node-node", &focus_node},
                 {"X_Scaler-node", &x_scaler_node},   {"X_Max_Node-node", &x_max},
                 {"X_Min_Node-node", &x_min},         {"Y_Max_Node-node", &y_max},
                 {"Y_Min_Node-node", &y_min},         {"Promotion_Zone-node", &promotion_node},
                 {"Relegation_Zone-node", &relegation_node}};
    std::vector<cID> ids;
    shown.GetNodeIDs(ids);
    for (cID id : ids) {
        cZE_Node* node = shown.IsNodeID(id) ? shown.GetNode(id) : nullptr;
        if (node == nullptr) continue;
        const char* name = node->GetName().c_str();
        for (int32_t n = 0; n < BARS; ++n) {
            if (std::strstr(name, box_names[n]) != nullptr) {
                box_nodes[n] = node;
                break;
            }
        }
        for (int32_t n = 0; n < BARS; ++n) {
            if (std::strstr(name, info_names[n]) != nullptr) {
                info_nodes[n] = node;
                break;
            }
        }
        for (const auto& entry : named)
            if (std::strstr(name, entry.text) != nullptr) *entry.slot = node;
    }
    if (master_node != nullptr) master_node->SetFlag(cZE_Node::FLAG_RENDERABLE, true);
    if (focus_node != nullptr) focus_node->SetFlag(cZE_Node::FLAG_RENDERABLE, false);
    if (x_scaler_node != nullptr) x_scaler_node->SetFlag(cZE_Node::FLAG_RENDERABLE, true);
    for (cZE_Node* anchor : {x_max, x_min, y_max, y_min})
        if (anchor != nullptr) anchor->SetFlag(cZE_Node::FLAG_RENDERABLE, false);
    labels[LABEL_X_MAX].SetAnchor(x_max);
    labels[LABEL_X_MIN].SetAnchor(x_min);
    labels[LABEL_Y_MAX].SetAnchor(y_max);
    labels[LABEL_Y_MIN].SetAnchor(y_min);
    for (cZE_Node* zone : {promotion_node, relegation_node})
        if (zone != nullptr) zone->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    if (master_node == nullptr) BPC_WarningPrintf("3DGRAPH --> Using a Scene without an Base Node");

    cZE_InstanceCamera* instance = shown.GetActiveCamera();
    camera = instance != nullptr ? instance->GetCamera() : nullptr;
    if (camera != nullptr) {
        std::copy(camera->GetPosition(), camera->GetPosition() + 3, camera_position);
        camera->SetCameraFlag(cZE_Camera::FLAG_ORBIT, true);
        orbit_distance = ORBIT_DISTANCE;
        camera->SetOrbitDistance(orbit_distance);
        camera->SetOrbitAngles(orbit_angles[0], orbit_angles[1], orbit_angles[2]);
    }
    shown.SetLookAt(focus_node != nullptr ? focus_node->GetID() : cID());
    if (master_node != nullptr) base = master_node->GetBindMatrix()[14];
    // Render hands the scene its animation time each frame, so the scene's own clock must not run
    // beside it.
    shown.SetFlag(cZE_Scene::FLAG_CLOCK_STOPPED, true);
    animation_time = 0.0;
}

// Fewer items give a wider spacing: 70 integers give 0.5714286, 10 give about 4. GrowBars
// multiplies the scaler's x axis by this.
float cUI_3DGraph::XScale(int32_t items, bool floats) {
    const float slots = floats ? 66.0f : 70.0f;
    return slots / static_cast<float>(items > 0 ? items : 1) * X_SPACING;
}

float cUI_3DGraph::ZoneShare(uint32_t places, uint32_t teams) {
    return teams > 0 ? static_cast<float>(places) / static_cast<float>(teams) : 0.0f;
}

// C++ remainders keep the sign, so 10 is added before the second one: -1 becomes 9, and 12 becomes
// 2.
const uint8_t* cUI_3DGraph::PaletteColour(int32_t i) { return kPalette[(i % 10 + 10) % 10]; }

// The integer list is tried first, the float list only without one. An empty list counts as
// success. Targets past the item count are not touched, and GrowBars does not use them.
bool cUI_3DGraph::TargetsFromStore() {
    if (const cBPC_Filter<int32_t>* ints = store.Get_INT_List()) {
        const int32_t count = ints->GetCount();
        const int32_t* items = ints->GetItems();
        if (count > BARS) return false;
        if ((graph_flags & GF_SCALE_TO_MAX) != 0) {
            // An empty list has no largest item to dereference, so the scale becomes 0. For items
            // 10, 25 and 50 it is 50, and the targets are 0.2, 0.5 and 1.
            scale = count == 0 ? 0 : *std::max_element(items, items + count);
            label_values[LABEL_Y_MAX] = scale;
            label_values[LABEL_Y_MIN] = axis_min;
            element_flags |= EF_PRIMED;
        }
        // A largest item of 0 or less scales nothing: every bar stays down.
        for (int32_t i = 0; i < count; ++i)
            target_heights[i] = scale > 0 ? static_cast<float>(items[i]) / static_cast<float>(scale) : 0.0f;
        return true;
    }
    if (const cBPC_Filter<float>* floats = store.Get_FLOAT_List()) {
        const int32_t count = floats->GetCount();
        const float* items = floats->GetItems();
        if (count > BARS) return false;
        float divisor = static_cast<float>(scale);
        if ((graph_flags & GF_SCALE_TO_MAX) != 0) {
            // The heights use the exact float, not the whole number kept for the labels: items 0.4
            // and 0.8 give targets 0.5 and 1, though the scale is cut to 0.
            divisor = count == 0 ? 0.0f : *std::max_element(items, items + count);
            scale = WholeAmount(divisor);
            label_values[LABEL_Y_MAX] = scale;
            label_values[LABEL_Y_MIN] = axis_min;
            element_flags |= EF_PRIMED;
        }
        for (int32_t i = 0; i < count; ++i) {
            const float t = divisor > 0.0f ? items[i] / divisor : 0.0f;
            // A NaN item, or a quotient too large for a float, counts as 0, so no such value
            // reaches the bar's matrix.
            target_heights[i] = std::isfinite(t) ? t : 0.0f;
        }
        return true;
    }
    return false;
}

void cUI_3DGraph::SetLabelText(int32_t label, bool shown) {
    // A single blank makes no quads, so the label's Draw returns early and nothing shows.
    std::string text = " ";
    if (shown) {
        const int32_t amount = label_values[label];
        text = graph_link != nullptr ? graph_link->FormatMoneyText(amount, false) : std::to_string(amount);
    }
    labels[label].SetText(text);
}

// The targets come first because scaling to the maximum also sets the y label values that
// SetLabelText then reads. On 0 the labels keep their old text. The x label values are not
// computed from the store.
int32_t cUI_3DGraph::RefreshNDS() {
    cUI_Base::RefreshNDS();
    if (!TargetsFromStore()) return 0;
    const bool x_shown = (graph_flags & GF_X_LABELS) != 0;
    const bool y_shown = (graph_flags & GF_Y_LABELS) != 0;
    SetLabelText(LABEL_X_MIN, x_shown);
    SetLabelText(LABEL_X_MAX, x_shown);
    SetLabelText(LABEL_Y_MIN, y_shown);
    SetLabelText(LABEL_Y_MAX, y_shown);
    return 1;
}
