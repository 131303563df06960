/** @file FR_Screen_ClubSelection.h The club-selection screen: the 3D map behind the country, competition and club
 * lists, its camera flying to the focused list's choice and the clubs' markers of the shown competition. */
#pragma once

#include <cstdint>
#include <vector>

#include "Zmat4f.h"
#include "cID.h"

class cUI_Base;
class cUI_Scene;
class cUI_ViewPort;
class cZE_Camera;
class cZE_Node;
class cZE_Scene;

// What the markers need of the clubs: how many there are and, for an item index, the club's ID, kit word and
// league. The game core answers unless a test installs its own.
class cFR_ClubSelection_Clubs {
public:
    virtual ~cFR_ClubSelection_Clubs() = default;
    virtual int32_t Count() const = 0;
    // False when no club has that item index.
    virtual bool Get(int32_t index, cID& id, uint32_t& kit_word, cID& league) const = 0;
};
// Null puts the game core's clubs back.
void ClubSelection_Set_Clubs(const cFR_ClubSelection_Clubs* clubs);
// The game core's clubs: its clubs collection's count, each item index resolved through the type registry.
const cFR_ClubSelection_Clubs& ClubSelection_Core_Clubs();

struct ClubSelection_State {
    static constexpr int32_t COUNTRIES = 6;  // England, France, Germany, Italy, Scotland, Spain
    cUI_ViewPort* countries_viewport = nullptr;
    cZE_Camera* camera = nullptr;
    cZE_Node** markers = nullptr;  // owned; one per club item index 0 to clubs count + 1
    int32_t marker_count = 0;
    cZE_Node* country_nodes[COUNTRIES] = {};
    Zmat4f saved_camera;
    cZE_Node* camera_node = nullptr;
    cZE_Node* target_node = nullptr;
    float distance = 0.0f;
    float direction[3] = {};
    float target_point[3] = {};
    int32_t camera_placed = 0;
    cUI_Base* country_list = nullptr;  // "SEL_Country"
    cUI_Base* comp_list = nullptr;     // "SEL_Comp"
    cUI_Base* club_list = nullptr;     // "SEL_Club"
    float pulse_value = 0.0f;
    float pulse_target = 0.0f;
};
// The one record of the run.
ClubSelection_State& ClubSelection();

// The country item indexes of the six country nodes, in slot order.
extern const uint16_t ClubSelection_Country_Indexes[ClubSelection_State::COUNTRIES];
// The selected flag of a marker node (the engine's colour-key bit: selected markers draw apart).
constexpr uint32_t CLUBSELECTION_NODE_SELECTED = 1u << 4;
// The camera flag set-up raises.
constexpr int32_t CLUBSELECTION_CAMERA_FLAG = 0x40;
// Node IDs walked at most.
constexpr int32_t CLUBSELECTION_MAX_NODE_IDS = 2000;

// The screen callback registered as "ClubSelection": 0 set-up, 2 exit (1); any other kind only while the flow's
// active menu shows the element's scene, kind 1 the marker step then the camera step; 1.
int32_t ClubSelection_Screen(cUI_Base* element, int32_t kind);
// 1 with the map bound; 0 (state untouched) for no element or scene, 0 (state empty) when the countries viewport or
// its scene, "Camera01-node", "Eng_Camera_Node" or one of the three lists is missing.
int32_t ClubSelection_Screen_Setup(cUI_Base* element);
void ClubSelection_Screen_Clear();
void ClubSelection_Screen_Bind_Club_Markers(const std::vector<cID>& node_ids, cZE_Scene* scene);
void ClubSelection_Screen_Setup_Flag_View(cUI_Scene* scene);
void ClubSelection_Screen_Update_Markers();
void ClubSelection_Screen_Choose_Target();
void ClubSelection_Screen_Update_Camera();
// One pulse step at the frame-time scale; the current display's scale when called without one.
void ClubSelection_Screen_Pulse(float frame_scale);
// The display's frame-time scale, 1 without a display.
float ClubSelection_Frame_Scale();
