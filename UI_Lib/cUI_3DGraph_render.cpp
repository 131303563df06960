/** @file cUI_3DGraph_render.cpp The 3D graph's frame: bar colours and heights, the orbit, league zones and label places. */
#include "cUI_3DGraph.h"

#include "UI_TypeIDs.h"
#include "UI_WidgetHelpers.h"
#include "cBPC_TypeID_System.h"
#include "cUI_GraphLink.h"
#include "cZE_Camera.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

namespace {
constexpr uint32_t kZonesShownBit = 1u << 10;

// Takes `count` bits starting at `shift`: 0x5000 with shift 10 and count 8 gives 20. The count
// must stay below 32, as a wider shift of a 32-bit word is undefined.
uint32_t Bits(uint32_t word, int shift, int count) { return (word >> shift) & ((1u << count) - 1u); }

bool NamesClubOrLeague(cID id) {
    return id.GetItemIndex() != 0 && (id.GetTypeIndex() == UI_KTCORE_TYPEID_Club || id.GetTypeIndex() == UI_KTCORE_TYPEID_League);
}

// The node's local matrix scaled along y by `factor`, its translation kept.
void ScaleY(cZE_Node& node, float factor) {
    // The factor replaces the old scale instead of multiplying it, so calls at each frame don't
    // add up. Any rotation or other scaling in the local matrix is lost; only the translation is
    // carried over.
    Zmat4f& local = node.GetLocalMatrix();
    Zmat4f scaled;
    scaled[5] = factor;
    scaled[12] = local[12];
    scaled[13] = local[13];
    scaled[14] = local[14];
    local = scaled;
    node.MarkDirty();
}
}  // namespace

void cUI_3DGraph::ColourBars() {
    const cNDS_Base_Store* typed = store.GetTyped();
    const int32_t count = store.GetCount();
    for (int32_t i = 0; i < BARS; ++i) {
        cZE_Node* bar = box_nodes[i];
        if (bar == nullptr) continue;
        // With a store of 20 items, bars 0-19 are shown and 20-69 hidden. Without a typed store
        // the test is skipped and every bar found is made visible.
        if (typed != nullptr && i >= count) {
            bar->SetFlag(cZE_Node::FLAG_VISIBLE, false);
            continue;
        }
        bar->SetFlag(cZE_Node::FLAG_VISIBLE, true);
        if ((graph_flags & GF_FIXED_COLOUR) != 0) {
            // The stored bytes start with alpha while SetColour takes it last; 255 becomes 1.0.
            bar->SetColour(fixed_colour[1] / 255.0f, fixed_colour[2] / 255.0f, fixed_colour[3] / 255.0f,
                           fixed_colour[0] / 255.0f);
        } else if (!colour_table.empty()) {
            // A table shorter than the bars leaves the others their palette colour.
            if (static_cast<size_t>(i) < colour_table.size()) {
                const std::array<float, 4>& c = colour_table[static_cast<size_t>(i)];
                bar->SetColour(c[0], c[1], c[2], c[3]);
            } else {
                const uint8_t* p = PaletteColour(i);
                bar->SetColour(p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, p[0] / 255.0f);
            }
        } else {
            const uint8_t* p = PaletteColour(i);
            bar->SetColour(p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, p[0] / 255.0f);
        }
        bar->MarkDirty();
    }
}

void cUI_3DGraph::GrowBars() {
    const bool ints = store.Get_INT_List() != nullptr;
    const bool floats = store.Get_FLOAT_List() != nullptr;
    if (!ints && !floats) return;
    const int32_t count = store.GetCount();
    if (x_scaler_node != nullptr) {
        // Fewer items spread wider, so the bars always span the axis.
        Zmat4f& local = x_scaler_node->GetLocalMatrix();
        const Zmat4f& bind = x_scaler_node->GetBindMatrix();
        const float factor = XScale(count, floats);
        // Starts from the bind matrix each time, so the factor does not pile up over the frames.
        // Only the x axis is stretched: 20 integers give 70 / 20 x 0.5714286, about 2.
        local = bind;
        local[0] = bind[0] * factor;
        local[1] = bind[1] * factor;
        local[2] = bind[2] * factor;
        x_scaler_node->MarkDirty();
    }
    // TargetsFromStore refuses more than 70 items, but the store still holds them, so the arrays
    // need their own limit here.
    for (int32_t i = 0; i < count && i < BARS; ++i) {
        current_heights[i] = UI_ApproachNow(current_heights[i], target_heights[i], APPROACH);
        cZE_Node* bar = box_nodes[i];
        if (bar == nullptr) continue;
        ScaleY(*bar, current_heights[i]);
        // The height decides this flag, while ColourBars sets the separate visible flag by item
        // count.
        bar->SetFlag(cZE_Node::FLAG_RENDERABLE, current_heights[i] > SHOWN_HEIGHT);
    }
}

void cUI_3DGraph::TurnCamera() {
    if (camera == nullptr) return;
    camera->SetOrbitDistance(orbit_distance);
    const ZVec3f rotation = GetRotation();
    // Only the element's y rotation drives the orbit; the other two angles are held at 0.
    orbit_angles[0] = 0.0f;
    orbit_angles[1] = rotation.y;
    orbit_angles[2] = 0.0f;
    camera->SetOrbitAngles(orbit_angles[0], orbit_angles[1], orbit_angles[2]);
}

// Uses the graph's own linked field if it names a club, league or cup, otherwise that of the
// linked element, which must name a club or league with a nonzero item index. `out` counts only
// when true is returned.
bool cUI_3DGraph::ReadZones(UI_CompetitionFacts& out) {
    cID named = GetLinkedField();
    const uint16_t type = named.GetTypeIndex();
    if (type != UI_KTCORE_TYPEID_Club && type != UI_KTCORE_TYPEID_League && type != UI_KTCORE_TYPEID_Cup) {
        cUI_Base* linked = binding.GetLinkedElement(scene);
        if (linked == nullptr || !NamesClubOrLeague(linked->GetLinkedField())) return false;
        named = linked->GetLinkedField();
    }
    // The league resolver answers only for leagues and cups: a club shows no zones.
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    const void* record = types != nullptr ? types->GetObject(UI_KTCORE_TYPEID_League, &named) : nullptr;
    cUI_GraphLink* link = UI_GetGraphLink();
    if (record == nullptr || link == nullptr || !link->ReadCompetition(record, out)) return false;
    return (out.flag_word & kZonesShownBit) != 0 && out.running;
}

void cUI_3DGraph::ShowZones() {
    UI_CompetitionFacts facts;
    // The eased shares are kept while the zones are hidden, so a zone shown again goes on from its
    // last height.
    if ((graph_flags & GF_ZONES) == 0 || !ReadZones(facts)) {
        for (cZE_Node* zone : {promotion_node, relegation_node})
            if (zone != nullptr) zone->SetFlag(cZE_Node::FLAG_VISIBLE, false);
        return;
    }
    const uint32_t teams = Bits(facts.size_word, 10, 8);
    const struct {
        cZE_Node* node;
        // A reference to the graph's member, so the eased share is carried over to the next frame.
        float& shown;
        float share;
    } zones[] = {{promotion_node, promotion_share, ZoneShare(Bits(facts.table_word, 20, 5), teams)},
                 {relegation_node, relegation_share, ZoneShare(Bits(facts.table_word, 25, 5), teams)}};
    for (const auto& zone : zones) {
        if (zone.node == nullptr) continue;
        zone.node->SetFlag(cZE_Node::FLAG_VISIBLE, zone.share > 0.0f);
        zone.shown = UI_ApproachNow(zone.shown, zone.share, APPROACH);
        ScaleY(*zone.node, zone.shown);
    }
}

void cUI_3DGraph::PlaceLabels() {
    const float w = GetScaledWidth();
    const float h = GetScaledHeight();
    // The projection takes its aspect and w from the near plane: 1 keeps both neutral.
    if (camera != nullptr) camera->SetPlanes(1.0f, 10.0f);
    for (cUI_3DGraphText& label : labels) {
        label.MarkRebuild();
        cZE_Node* anchor = label.GetAnchor();
        // A label that can't be placed keeps its last screen position.
        if (anchor == nullptr || camera == nullptr) continue;
        const Zmat4f& world = anchor->GetWorldMatrix();
        const float point[3] = {world[12], world[13], world[14]};
        float projected[2] = {0, 0};
        camera->ProjectPoint(point, projected);
        label.Place(projected[0], projected[1], w, h);
    }
}

void cUI_3DGraph::Render() {
    // The viewport's own pass runs first while no base node is known or the size has changed. If
    // there is a base node after it, the graph's steps follow and the viewport renders a second
    // time with them applied.
    if (master_node == nullptr || (change_flags & CH_SIZE) != 0) {
        cUI_ViewPort::Render();
        if (Get3DScene() == nullptr) {
            ForgetNodes();
            return;
        }
        // A scene without its base node is shown as it is.
        if (master_node == nullptr) return;
    }
    cZE_Scene* shown = Get3DScene();
    if (shown == nullptr) return;
    // Node, camera and time changes come before the viewport's pass so that they show in this
    // frame. Labels and pop-up come after it, as they project node positions through the camera
    // set up here.
    ColourBars();
    GrowBars();
    TurnCamera();
    shown->SetAnimationTime(animation_time);
    ShowZones();
    cUI_ViewPort::Render();
    PlaceLabels();
    ShowPopup();
}
