/** @file FR_Screen_ClubSelection.cpp The club-selection screen: set-up over the countries scene, the markers and
 * the camera's flight. */
#include "FR_Screen_ClubSelection.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "BPC_Debug.h"
#include "KT_Kit_Colours.h"
#include "cBPC_TypeID_System.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKT_Club.h"
#include "cKT_TypeInfo.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ViewPort.h"
#include "cZE_Camera.h"
#include "cZE_Display.h"
#include "cZE_Instance.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "kt_core.h"

// Drives a map on which a camera flies to the chosen country or club while club markers change
// colour, size and visibility. ClubSelection_Screen is the entry: kind 0 sets up, kind 1 advances
// one step and kind 2 clears. Set-up finds the camera, country nodes and lists by name, stores
// them in the single ClubSelection() state and then binds the markers. Each step reads the lists'
// linked fields, updates the markers and eases the camera towards its target. Country indexes,
// country names and country_nodes are parallel, so their order must stay the same.
const uint16_t ClubSelection_Country_Indexes[ClubSelection_State::COUNTRIES] = {29, 34, 36, 45, 76, 82};

namespace {

const char* const kClubSelection_Country_Names[ClubSelection_State::COUNTRIES] = {
    "Eng_Camera_Node", "Fra_Camera_Node", "Ger_Camera_Node", "Ita_Camera_Node", "Scot_Camera_Node", "Spa_Camera_Node"};
constexpr int32_t CLUBSELECTION_ENGLAND = 0;

// The game core's clubs: the collection's count, each item index resolved through the type registry.
class ClubSelection_Core_Clubs : public cFR_ClubSelection_Clubs {
public:
    int32_t Count() const override { return KT_Game_Core != nullptr ? KT_Game_Core->clubs.GetCount() : 0; }
    // Index is a club's item index, not a position among existing clubs, so gaps are normal and
    // give false. The upper limit of 0xFFFF keeps the cast to uint16_t from wrapping round to
    // another club. On false the caller must not use the outputs, since id may already be written.
    bool Get(int32_t index, cID& id, uint32_t& kit_word, cID& league) const override {
        const cBPC_TypeID_System* types = BPC_TypeIDSystem();
        if (types == nullptr || index < 0 || index > 0xFFFF) return false;
        id = cID(static_cast<uint16_t>(KTCORE_TYPEID_Club), static_cast<uint16_t>(index));
        void* object = types->GetObject(KTCORE_TYPEID_Club, &id);
        const cKT_Club* club = object != nullptr ? dynamic_cast<cKT_Club*>(static_cast<cESYS_Base*>(object)) : nullptr;
        if (club == nullptr) return false;
        kit_word = club->flags;
        league = club->competition;
        return true;
    }
};

const ClubSelection_Core_Clubs kClubSelection_Core_Clubs;
const cFR_ClubSelection_Clubs* g_clubselection_clubs = &kClubSelection_Core_Clubs;

// The country node of a country item index; null for an index outside the table.
cZE_Node* ClubSelection_Country_Node(uint16_t index) {
    for (int32_t i = 0; i < ClubSelection_State::COUNTRIES; ++i)
        if (ClubSelection_Country_Indexes[i] == index) return ClubSelection().country_nodes[i];
    return nullptr;
}

// The marker of an item index; null outside the array (a list's ID may name any index).
cZE_Node* ClubSelection_Marker(int32_t index) {
    // The bounds come from marker_count as stored when the markers were bound, not from the
    // present club count, so a count that has grown since then cannot read past the array.
    const ClubSelection_State& s = ClubSelection();
    return s.markers != nullptr && index >= 0 && index < s.marker_count ? s.markers[index] : nullptr;
}

// The node's usable name: the node exists and has one.
const char* ClubSelection_Node_Name(cZE_Scene& scene, cID id, cZE_Node** node) {
    // A non-null result guarantees that *node is set and non-null; callers test only the name. The
    // returned text belongs to the node and is not copied.
    if (id.GetTypeIndex() != cZE_Node::TYPE_INDEX || id.GetItemIndex() == 0 || !scene.IsNodeID(id)) return nullptr;
    *node = scene.GetNode(id);
    if (*node == nullptr) return nullptr;
    const char* name = (*node)->GetName().c_str();
    return name != nullptr && *name != 0 ? name : nullptr;
}

// The countries and the camera; stops once all seven are found.
void ClubSelection_Walk_Nodes(cZE_Scene& scene, const std::vector<cID>& ids) {
    ClubSelection_State& s = ClubSelection();
    int32_t found = 0;
    for (cID id : ids) {
        cZE_Node* node = nullptr;
        const char* name = ClubSelection_Node_Name(scene, id, &node);
        if (name == nullptr) continue;
        // This text is a cheap first filter before the six full names are compared.
        // "Camera01-node" does not contain it, so the camera falls through to the other branch.
        if (std::strstr(name, "_Camera_Node") != nullptr) {
            for (int32_t i = 0; i < ClubSelection_State::COUNTRIES; ++i) {
                if (std::strstr(name, kClubSelection_Country_Names[i]) == nullptr) continue;
                s.country_nodes[i] = node;
                // Country nodes serve only as places for the camera to fly to, so they are hidden.
                node->SetFlag(cZE_Node::FLAG_VISIBLE, false);
                ++found;
                break;
            }
        } else if (std::strstr(name, "Camera01-node") != nullptr) {
            ++found;
            s.camera_node = node;
            // The intro's first pose becomes the rest pose; from now on only the screen moves the camera.
            if (cZE_NodeDriver* driver = node->GetDriver()) driver->Apply(*node, 0.0f);
            node->GetBindMatrix() = node->GetLocalMatrix();
            s.saved_camera = node->GetBindMatrix();
            cZE_InstanceCamera* active = scene.GetActiveCamera();
            s.camera = active != nullptr ? active->GetCamera() : nullptr;
            node->SetDriver(nullptr);
        }
        if (found == 7) break;
    }
}

// Deletes only the array of pointers, which this state owns; the nodes themselves belong to the
// scene. Assigning a fresh state also drops the list, camera and target pointers, so none outlives
// the screen.
void ClubSelection_Free() {
    ClubSelection_State& s = ClubSelection();
    delete[] s.markers;
    s = ClubSelection_State();
}

// The r of a name that is exactly "cp_%d-node" for some r >= 0; -1 for any other name.
int32_t ClubSelection_Marker_Number(const char* name) {
    if (name == nullptr || std::strncmp(name, "cp_", 3) != 0) return -1;
    const char* digits = name + 3;
    int32_t r = 0;
    int32_t length = 0;
    for (; digits[length] >= '0' && digits[length] <= '9'; ++length) {
        // Nine digits reach at most 999999999, which fits an int32_t; a tenth digit is refused
        // before it could overflow r.
        if (length == 9) return -1;  // far past any club count
        r = r * 10 + (digits[length] - '0');
    }
    // No digits, a leading zero or anything after "-node" is another name.
    if (length == 0 || (length > 1 && digits[0] == '0') || std::strcmp(digits + length, "-node") != 0) return -1;
    return r;
}

// Written so that a NaN fails both comparisons and gives 1, as do zero, negative values and
// anything from 5 up.
float ClubSelection_Scale_Or_One(float s) { return s > 0.0f && s < 5.0f ? s : 1.0f; }

}  // namespace

ClubSelection_State& ClubSelection() {
    static ClubSelection_State state;
    return state;
}

const cFR_ClubSelection_Clubs& ClubSelection_Core_Clubs() { return kClubSelection_Core_Clubs; }

// Only the pointer is kept, so the given object must live for as long as the screen uses it. Null
// brings back the game core's clubs.
void ClubSelection_Set_Clubs(const cFR_ClubSelection_Clubs* clubs) {
    g_clubselection_clubs = clubs != nullptr ? clubs : &kClubSelection_Core_Clubs;
}

float ClubSelection_Frame_Scale() {
    const cZE_Display* display = cZE_Display::GetCurrent();
    return display != nullptr ? display->GetFrameTimeScale() : 1.0f;
}

void ClubSelection_Screen_Clear() { ClubSelection_Free(); }

// Answers 1 only when the whole map is ready. Every failure after the first Clear clears the state
// again, so later steps find null pointers and do nothing instead of working on half a map.
int32_t ClubSelection_Screen_Setup(cUI_Base* element) {
    cUI_Scene* ui_scene = element != nullptr ? element->GetScene() : nullptr;
    if (ui_scene == nullptr) return 0;
    ClubSelection_Screen_Clear();
    ClubSelection_State& s = ClubSelection();
    s.countries_viewport = dynamic_cast<cUI_ViewPort*>(ui_scene->FindElementByName("VP_Countries"));
    cZE_Scene* countries = s.countries_viewport != nullptr ? s.countries_viewport->Get3DScene() : nullptr;
    if (countries == nullptr) {
        BPC_WarningPrintf("ClubSelection: no viewport \"VP_Countries\" with a scene");
        ClubSelection_Screen_Clear();
        return 0;
    }
    std::vector<cID> ids;
    countries->GetNodeIDs(ids);
    if (ids.size() > static_cast<size_t>(CLUBSELECTION_MAX_NODE_IDS)) {
        BPC_WarningPrintf("ClubSelection: the countries scene has %d nodes, only the first %d are looked at",
                          static_cast<int32_t>(ids.size()), CLUBSELECTION_MAX_NODE_IDS);
        // The shortened list is also the one handed to the marker binding, so nodes past the limit
        // are not found as markers either.
        ids.resize(CLUBSELECTION_MAX_NODE_IDS);
    }
    ClubSelection_Walk_Nodes(*countries, ids);
    cZE_Node* england = s.country_nodes[CLUBSELECTION_ENGLAND];
    s.country_list = ui_scene->FindElementByName("SEL_Country");
    s.comp_list = ui_scene->FindElementByName("SEL_Comp");
    s.club_list = ui_scene->FindElementByName("SEL_Club");
    if (s.camera_node == nullptr || england == nullptr || s.country_list == nullptr || s.comp_list == nullptr ||
        s.club_list == nullptr) {
        BPC_WarningPrintf("ClubSelection: the map needs \"Camera01-node\", \"Eng_Camera_Node\" and the lists "
                          "\"SEL_Country\", \"SEL_Comp\" and \"SEL_Club\"");
        ClubSelection_Screen_Clear();
        return 0;
    }
    // Elements 12 to 14 of a matrix hold its translation, so these are the rest positions of the
    // camera and the England node.
    const float* from = s.camera_node->GetBindMatrix().m + 12;
    const float* to = england->GetBindMatrix().m + 12;
    const float d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    // The distance sets how far the camera stays from a club. Coinciding points give 1 instead of
    // 0, because a zero would put the camera exactly on the marker.
    s.distance = d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f ? 1.0f : std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    s.direction[0] = -s.saved_camera.m[8];
    s.direction[1] = s.saved_camera.m[9];
    s.direction[2] = s.saved_camera.m[10];
    // The target starts at the saved camera place, so the first camera step has somewhere valid to
    // go before anything is chosen.
    for (int32_t i = 0; i < 3; ++i) s.target_point[i] = s.saved_camera.m[12 + i];
    // The lists are not yet in place for the first step: it only puts the camera on the saved place.
    cUI_Base* lists[3] = {s.country_list, s.comp_list, s.club_list};
    // With the lists null, a focused element matches none of them, so Choose_Target finds no
    // candidate and target_point keeps the saved place.
    s.country_list = s.comp_list = s.club_list = nullptr;
    ClubSelection_Screen_Update_Camera();
    if (s.camera != nullptr) s.camera->SetCameraFlag(CLUBSELECTION_CAMERA_FLAG, true);
    s.country_list = lists[0];
    s.comp_list = lists[1];
    s.club_list = lists[2];
    // Runs last but for the flag view, because binding replaces only the markers and needs the
    // scene and IDs found above.
    ClubSelection_Screen_Bind_Club_Markers(ids, countries);
    ClubSelection_Screen_Setup_Flag_View(ui_scene);
    return 1;
}

// Can be called again: the old array is freed and the count zeroed before the early return, so a
// null scene leaves no markers at all.
void ClubSelection_Screen_Bind_Club_Markers(const std::vector<cID>& node_ids, cZE_Scene* scene) {
    ClubSelection_State& s = ClubSelection();
    delete[] s.markers;
    s.markers = nullptr;
    s.marker_count = 0;
    const int32_t count = g_clubselection_clubs->Count();
    if (scene == nullptr || count < 0) return;
    // Leaves room for numbers 0 to count + 1. With 3 clubs the array has 5 slots, and "cp_4-node"
    // is the highest name accepted.
    const int32_t n = count + 2;
    // The trailing parentheses set every slot to null; the duplicate test below and
    // ClubSelection_Marker both depend on that.
    s.markers = new cZE_Node*[static_cast<size_t>(n)]();
    s.marker_count = n;
    // Names are matched whole: "cp_1-node" must not take "cp_12-node". One pass, by the number the name gives.
    for (cID id : node_ids) {
        cZE_Node* node = nullptr;
        const char* name = ClubSelection_Node_Name(*scene, id, &node);
        const int32_t r = ClubSelection_Marker_Number(name);
        // When two nodes carry the same number, the first in the ID list keeps the slot and the
        // later one is left untouched, still with its own visibility.
        if (r < 0 || r >= n || s.markers[r] != nullptr) continue;
        s.markers[r] = node;
        node->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    }
}

void ClubSelection_Screen_Setup_Flag_View(cUI_Scene* scene) {
    auto* flag = scene != nullptr ? dynamic_cast<cUI_ViewPort*>(scene->FindElementByName("VP_Flag")) : nullptr;
    cZE_Scene* flag_scene = flag != nullptr ? flag->Get3DScene() : nullptr;
    if (flag_scene == nullptr) return;
    flag_scene->UpdateAnimation();
    // The viewport's own release: bindings off, the animation and its times gone, the rest pose.
    flag->SetAnimation(nullptr, cID());
    // Recomputes the world matrices from the root down, since the release above has changed the
    // poses.
    if (cZE_Node* root = flag_scene->GetRoot()) root->UpdateWorldMatrix();
    flag_scene->SetFlag(cUI_ViewPort::SCENE_ANIMATED, false);
}

// Moves the pulse 6 percent of the remaining way per unit of scale, and turns round at each end.
// From 0 towards 1 at scale 1 it goes 0.06, then 0.1164, and so on. The scale stays below 5, so a
// step covers under 30 percent and cannot overshoot.
void ClubSelection_Screen_Pulse(float frame_scale) {
    ClubSelection_State& s = ClubSelection();
    const float scale = ClubSelection_Scale_Or_One(frame_scale);
    s.pulse_value += (s.pulse_target - s.pulse_value) * scale * 0.06f;
    // An easing value only approaches its target, so it is snapped at 0.99 and 0.01; without that
    // the turn would not come. The exact comparisons with 1 and 0 work because the target is
    // assigned just those values here.
    if (s.pulse_target == 1.0f && s.pulse_value >= 0.99f) {
        s.pulse_value = 1.0f;
        s.pulse_target = 0.0f;
    } else if (s.pulse_target == 0.0f && s.pulse_value <= 0.01f) {
        s.pulse_value = 0.0f;
        s.pulse_target = 1.0f;
    }
}

void ClubSelection_Screen_Update_Markers() {
    ClubSelection_State& s = ClubSelection();
    if (s.markers == nullptr || s.comp_list == nullptr || s.club_list == nullptr) return;
    const cID comp = s.comp_list->GetLinkedField();
    const cID chosen = s.club_list->GetLinkedField();
    const int32_t count = g_clubselection_clubs->Count();
    // The loop includes count itself, as the clubs are looked up by item index rather than by
    // position; indexes without a club are skipped by Get.
    for (int32_t i = 0; i <= count; ++i) {
        cID id;
        uint32_t kit_word = 0;
        cID league;
        if (!g_clubselection_clubs->Get(i, id, kit_word, league)) continue;
        cZE_Node* marker = ClubSelection_Marker(i);
        if (marker == nullptr) continue;
        // A palette id past the palette's entries leaves the marker white.
        uint8_t rgba[4] = {255, 255, 255, 255};
        Get_Kit_Colours(Kit_Colour_Field(kit_word, KT_KIT_HOME_SHIRT_BIT), &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
        marker->SetColour(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
        // Only clubs whose competition equals the one linked in the competition list are shown, so
        // changing that list swaps the visible markers at the next step.
        marker->SetFlag(cZE_Node::FLAG_VISIBLE, league == comp);
        if (chosen == id) {
            // The pulse advances here and not outside the loop, so it stands still while no chosen
            // club has a marker. The scaler runs from 1 to 1.5; a pulse of 0.5 gives 1.25.
            ClubSelection_Screen_Pulse(ClubSelection_Frame_Scale());
            marker->SetScaler(1.0f + 0.5f * s.pulse_value);
            marker->SetFlag(CLUBSELECTION_NODE_SELECTED, true);
        } else {
            marker->SetFlag(CLUBSELECTION_NODE_SELECTED, false);
            // The size is reset on every step, otherwise a club that was deselected in mid-pulse
            // would stay enlarged.
            marker->SetScaler(1.0f);
        }
    }
}

// Picks the target from the focused list. When focus is on none of the three lists, the old target
// stays and the camera goes on easing towards it.
void ClubSelection_Screen_Choose_Target() {
    ClubSelection_State& s = ClubSelection();
    cUI_System* ui = cUI_System::Get();
    cUI_Base* focused = ui != nullptr ? ui->GetFocusedElement() : nullptr;
    if (focused == nullptr) return;
    const cID id = focused->GetLinkedField();
    cZE_Node* candidate = nullptr;
    bool club_mode = false;
    if (focused == s.country_list) {
        candidate = ClubSelection_Country_Node(id.GetItemIndex());
    } else if (focused == s.comp_list) {
        // Competitions have no node of their own, so the view stays on the country chosen in the
        // country list.
        if (s.country_list != nullptr) candidate = ClubSelection_Country_Node(s.country_list->GetLinkedField().GetItemIndex());
    } else if (focused == s.club_list) {
        candidate = ClubSelection_Marker(id.GetItemIndex());
        // A club without a marker falls back to the England node, but club_mode still holds, so
        // the camera stands off from that node instead of moving onto it.
        if (candidate == nullptr) candidate = s.country_nodes[CLUBSELECTION_ENGLAND];
        club_mode = true;
    }
    if (candidate == nullptr) return;
    // An unchanged target needs no new point once the camera has been placed; before that the
    // point is worked out anyway.
    if (candidate == s.target_node && s.camera_placed == 0) return;
    s.target_node = candidate;
    if (club_mode) {
        const float* at = candidate->GetWorldMatrix().m + 12;
        // The camera stands back from the marker along the fixed direction, by 2.75 times the
        // distance measured at set-up. With a distance of 2 each direction component is multiplied
        // by -5.5.
        for (int32_t i = 0; i < 3; ++i) s.target_point[i] = at[i] + s.direction[i] * (-2.75f * s.distance);
    } else {
        const float* at = candidate->GetLocalMatrix().m + 12;
        for (int32_t i = 0; i < 3; ++i) s.target_point[i] = at[i];
    }
}

void ClubSelection_Screen_Update_Camera() {
    ClubSelection_Screen_Choose_Target();
    ClubSelection_State& s = ClubSelection();
    // The target may be chosen even without a camera; only the movement is skipped.
    if (s.camera == nullptr || s.camera_node == nullptr) return;
    float* p = s.camera_node->GetLocalMatrix().m + 12;
    float scale = ClubSelection_Frame_Scale();
    if (!(scale > 0.01f && scale < 5.0f)) scale = 1.0f;
    if (s.camera_placed != 0) {
        // Each step covers 5 percent of the remaining gap per unit of scale: at scale 1 a gap of
        // 10 shrinks to 9.5, then to 9.025. The limit of 5 on the scale keeps a step under 25
        // percent, so the camera cannot overshoot.
        for (int32_t i = 0; i < 3; ++i) p[i] += (s.target_point[i] - p[i]) * scale * 0.05f;
    } else {
        // The first step jumps straight to the target, and later steps ease. Set-up uses this step
        // to put the camera on its saved place.
        s.camera_placed = 1;
        for (int32_t i = 0; i < 3; ++i) p[i] = s.target_point[i];
    }
    // The rest pose goes with the camera: when the viewport lets the map's finished intro go it puts every node
    // back on its rest pose, which must not throw the flown camera back to its first place.
    float* rest = s.camera_node->GetBindMatrix().m + 12;
    for (int32_t i = 0; i < 3; ++i) rest[i] = p[i];
    // The position was written directly into the matrix, so the node has to be marked before the
    // transform update that applies it.
    s.camera_node->MarkDirty();
    s.camera_node->UpdateTransform(0.0f, true);
}

int32_t ClubSelection_Screen(cUI_Base* element, int32_t kind) {
    // Set-up and clearing are handled before the active-menu test, because they must run even when
    // another menu lies on top; otherwise the state could outlive its screen.
    if (kind == 0) return ClubSelection_Screen_Setup(element);
    if (kind == 2) {
        ClubSelection_Screen_Clear();
        return 1;
    }
    // The map stands still while another menu lies on top.
    cFR_Flow* flow = cFR_Flow::Get();
    cFR_Menu* active = flow != nullptr ? flow->Get_System().Get_Active_Menu() : nullptr;
    if (element == nullptr || active == nullptr || active->GetScene() != element->GetScene())
        return 1;
    if (kind == 1) {
        ClubSelection_Screen_Update_Markers();
        ClubSelection_Screen_Update_Camera();
    }
    return 1;
}
