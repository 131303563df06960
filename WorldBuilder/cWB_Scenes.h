/** @file cWB_Scenes.h The 3D scenes and animations of the engine content, made from World/ui/scenes.toml. */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "WB_AnimationWriter.h"
#include "WB_MaterialWriter.h"
#include "WB_SceneWriter.h"
#include "cWB_UiContentResources.h"

struct WB_World;
struct WB_UiContent;
class cWB_Table;

// The library materials a scene's sub-meshes take, as material resource IDs.
enum { WB_SMAT_GROUND, WB_SMAT_PITCH, WB_SMAT_BODY, WB_SMAT_SHADOW, WB_SMAT_NUMBER, WB_SMAT_BALL, WB_SMAT_BACKDROP,
       WB_SMAT_CHART, WB_SMAT_ACCENT, WB_SMAT_COUNT };

// Where a generated file goes and which line of scenes.toml asked for it.
struct WB_SceneOutput {
    std::vector<std::string> built;  // the paths in the built folder, one per set that names its own
    WB_Where where;
};

struct WB_SceneParams {
    uint32_t materials[WB_SMAT_COUNT] = {};
    float body[3] = {0.02f, 0.045f, 0.014f};  // width, height, depth of a player's body
    float ball_radius = 0.006f;
    int32_t ball_slices = 12;
    float camera[3] = {0.0f, 1.9f, 2.2f};
    float target[3] = {0.0f, 0.0f, 0.25f};
    float fov = 45.0f;
    float widget_fov = 30.0f;
    float chart_period = 33.34f;
    float icon_period = 16.67f;
};

// A club's marker on the club-selection map: its item index, its country's, and whether it plays in one of the
// world's leagues (only those clubs can be shown by the selection's lists).
struct WB_MapClub {
    uint32_t index = 0;
    uint32_t country = 0;
    bool in_league = true;
};

// A crest's badge: the kit palette ids of its shield and band, the material resource IDs they are drawn with.
struct WB_CrestBadge {
    uint32_t crest = 0;
    uint32_t shield = 0, band = 0;
    uint32_t shield_material = 0, band_material = 0;
    WB_SceneOutput out;
};

struct WB_UiScenes {
    bool present = false;
    WB_SceneParams params;
    WB_SceneOutput match, pentagram, pentagram_animation, pie, pie_animation, graph, icon, icon_animation, spinner;
    // The club-selection map and flag, made when scenes.toml names them ([club_selection]).
    bool club_selection = false;
    WB_SceneOutput countries, countries_animation, flag, flag_animation;
    std::vector<WB_MapClub> map_clubs;
    // The home screen's message-kind icons ([home_icons]): one scene and its loop per kind, in the screen's order.
    std::vector<WB_SceneOutput> home_icons, home_icon_animations;
    // The badge shown for no club and the badges' loop ([badges]), made when scenes.toml names them.
    bool badges = false;
    WB_SceneOutput badge_none, badge_animation;
    // One badge for each crest the clubs wear, in crest order, and what the builder adds to the content for them:
    // the badges' scene resources, and a material resource and record for each kit colour they are drawn in.
    std::vector<WB_CrestBadge> crests;
    std::vector<WB_UiResource> badge_resources;
    std::vector<WB_Material> kit_materials;
};

// The kinds of the home screen's message icons.
inline constexpr int32_t WB_HOME_ICON_KINDS = 8;

// What the game asks of a scene: the names it looks up, whether they must lie among the first 100 node IDs,
// the nodes its widget moves or scales itself, and a vertex budget.
struct WB_SceneRules {
    std::vector<std::string> looked_up;
    bool window = false;
    std::vector<std::string> driven;
    int32_t max_vertices = 0;  // 0: only the per-sub-mesh limits
};

// The scenes and their rules, built from the parameters alone.
WB_Scene WB_MatchScene(const WB_SceneParams& p);
WB_Scene WB_PentagramScene(const WB_SceneParams& p);
WB_Scene WB_PieScene(const WB_SceneParams& p);
WB_Scene WB_GraphScene(const WB_SceneParams& p);
WB_Scene WB_IconScene(const WB_SceneParams& p);
// A home-screen message icon: the icon scene's nodes with a face of the kind's own shape and material (kind 0-7).
WB_Scene WB_HomeIconScene(const WB_SceneParams& p, int32_t kind);
// A club badge for a 3D icon (the icon's nodes and rules): a shield with a band across, in these materials.
WB_Scene WB_BadgeScene(const WB_SceneParams& p, uint32_t shield_material, uint32_t band_material);
// The clubs' badges of [badges] (`table`, a cWB_Table): a scene 1999 + crest for each crest the world's clubs wear,
// files named by "crest_file" with "{crest}" replaced and listed in the no-club badge's sets; its shield in the
// club's home shirt colour, its band in the club's shorts (its away shirt when the shorts match the shirt); each
// kit colour a material numbered "kit_materials" + palette id. Faults at the keys for a crest past 384 (its scene
// would be the no-club badge's 2384 or beyond) and for clubs of one crest in different colours.
void WB_ReadCrestBadges(const cWB_Table& table, const WB_World& world, WB_UiScenes& out);
WB_Scene WB_SpinnerScene(const WB_SceneParams& p);
WB_SceneRules WB_MatchRules();
WB_SceneRules WB_PentagramRules();
WB_SceneRules WB_PieRules();
WB_SceneRules WB_GraphRules();
WB_SceneRules WB_IconRules();
WB_SceneRules WB_SpinnerRules();
WB_Animation WB_PentagramAnimation(const WB_SceneParams& p);
WB_Animation WB_PieAnimation(const WB_SceneParams& p);
WB_Animation WB_IconAnimation(const WB_SceneParams& p);

// Helpers the scene makers share: row-vector matrices (translation in elements 12-14).
void WB_SceneTranslate(float* matrix, float x, float y, float z);
// A node record under `parent` (a key, 0 for none) with the next free key.
WB_SceneNode& WB_SceneAddNode(WB_Scene& scene, const std::string& name, uint32_t parent, float x = 0, float y = 0,
                              float z = 0);
// The part moved by (x, y, z).
WB_SceneSubMesh WB_SceneMoved(WB_SceneSubMesh part, float x, float y, float z);
// `b` appended to `a` as one triangle list.
void WB_SceneAppend(WB_SceneSubMesh& a, const WB_SceneSubMesh& b);
// A mesh of one part and material, instanced on the node.
void WB_SceneGive(WB_Scene& scene, WB_SceneNode& node, WB_SceneSubMesh part, uint32_t material);
// A camera on a node of its own under the root at `eye`, looking at `at` down its local -Z.
void WB_SceneAddCamera(WB_Scene& scene, const float* eye, const float* at, float fov);
// An ambient light and one directional light going along `direction`, each on a node under the root.
void WB_SceneAddLights(WB_Scene& scene, const float* direction);

// Faults "file:line: message" at `where` for a scene that breaks a limit of the game's loaders or lookups.
void WB_CheckScene(const WB_Scene& scene, const WB_SceneRules& rules, const WB_Where& where);
void WB_CheckAnimation(const WB_Animation& animation, const WB_Scene& scene, const WB_SceneRules& rules,
                       const WB_Where& where);

// The club-selection map: a ground, the six main countries' camera nodes, "Camera01-node" and one "cp_%d-node"
// marker per club, each on a grid about its country's place. When the clubs are more than the scene's nodes can
// hold, only the clubs of the world's leagues get markers (no other club can be shown); when even those are too
// many the map is made whole and the name check refuses it.
WB_Scene WB_CountriesScene(const WB_SceneParams& p, const std::vector<WB_MapClub>& clubs);
WB_SceneRules WB_CountriesRules();
// The camera's intro: a dip towards the map that starts and ends on the camera's place.
WB_Animation WB_CountriesAnimation(const WB_SceneParams& p);
// A flag on its pole; its animation waves the cloth.
WB_Scene WB_FlagScene(const WB_SceneParams& p);
WB_SceneRules WB_FlagRules();
WB_Animation WB_FlagAnimation(const WB_SceneParams& p);
// Faults at `where` for a map whose names would mislead the screen's look-ups: a node other than the six country
// nodes holding "_Camera_Node", another node holding "Camera01-node", or two markers of one club; and for a map
// whose markers take it past the scene's node limit.
void WB_CheckCountriesNames(const WB_Scene& scene, const WB_Where& where);

class cWB_Scenes {
public:
    // Reads scenes.toml beside resources.toml (none: no scenes); each entry names its scene or animation
    // resource, which must be listed.
    static WB_UiScenes Read(const WB_World& world);
    // Adds the resources and material records the scenes' badges need to the content; a fault for a number, name
    // or file resources.toml already gives.
    static void Register(const WB_UiScenes& scenes, WB_UiContent& ui);
    // Makes every scene and animation, checked, into `files`.
    static void Add(std::map<std::string, std::string>& files, const WB_UiScenes& scenes);
};
