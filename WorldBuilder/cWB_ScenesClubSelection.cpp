/** @file cWB_ScenesClubSelection.cpp The club-selection map with its countries, camera and club markers, and the flag. */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "cWB_Scenes.h"
#include "cWB_UiContentCommon.h"

namespace {

constexpr size_t SCENESCLUB_MAX_NODES = 1499;
constexpr float SCENESCLUB_PIN_STEP = 0.12f;  // between two clubs' markers of one country
constexpr float SCENESCLUB_EYE[3] = {0.0f, 1.6f, 1.4f};  // a camera node over its country's place
constexpr float SCENESCLUB_INTRO = 2.0f;                 // seconds of the camera's intro

struct ScenesClub_Place {
    uint32_t country;
    const char* node;  // empty: a country without a camera node
    float x, z;
};
// The six main countries where the map draws them; the screen's country table names the same six.
constexpr ScenesClub_Place kScenesClub_Main[] = {
    {29, "Eng_Camera_Node", -1.0f, -0.6f}, {34, "Fra_Camera_Node", 0.0f, 0.8f},  {36, "Ger_Camera_Node", 1.4f, -0.4f},
    {45, "Ita_Camera_Node", 1.6f, 1.8f},   {76, "Scot_Camera_Node", -1.3f, -1.8f}, {82, "Spa_Camera_Node", -1.2f, 2.0f},
};

// Where a country lies: one of the six, else on a ring around them in order of first appearance.
std::map<uint32_t, std::pair<float, float>> ScenesClub_Places(const std::vector<WB_MapClub>& clubs) {
    std::map<uint32_t, std::pair<float, float>> places;
    for (const ScenesClub_Place& m : kScenesClub_Main) places[m.country] = {m.x, m.z};
    std::vector<uint32_t> others;
    for (const WB_MapClub& c : clubs)
        if (!places.count(c.country) && std::find(others.begin(), others.end(), c.country) == others.end())
            others.push_back(c.country);
    for (size_t i = 0; i < others.size(); ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(others.size());
        places[others[i]] = {4.0f * std::cos(angle), 4.0f * std::sin(angle)};
    }
    return places;
}

}  // namespace

WB_Scene WB_CountriesScene(const WB_SceneParams& p, const std::vector<WB_MapClub>& clubs) {
    WB_Scene scene;
    const uint32_t root = WB_SceneAddNode(scene, "Countries", 0).key;
    WB_SceneNode& ground = WB_SceneAddNode(scene, "Ground", root);
    WB_SceneGive(scene, ground, WB_MeshGrid(12.0f, 12.0f, 12), p.materials[WB_SMAT_GROUND]);
    for (const ScenesClub_Place& m : kScenesClub_Main)
        WB_SceneAddNode(scene, m.node, root, m.x + SCENESCLUB_EYE[0], SCENESCLUB_EYE[1], m.z + SCENESCLUB_EYE[2]);
    // The camera starts over the first country, a little further out than its camera node.
    const ScenesClub_Place& first = kScenesClub_Main[0];
    const float eye[3] = {first.x, SCENESCLUB_EYE[1] + 0.4f, first.z + SCENESCLUB_EYE[2] + 0.4f};
    const float at[3] = {first.x, 0.0f, first.z};
    WB_SceneAddCamera(scene, eye, at, p.fov);
    // The screen flies this camera as an animated one, which the engine turns a half-turn about x on the way to
    // the view: the node keeps its axes' y and z parts negated, so the view still looks at the first country.
    WB_SceneNode& camera = scene.nodes.back();
    camera.name = "Camera01-node";
    for (int32_t row = 0; row < 3; ++row) {
        camera.matrix[row * 4 + 1] = -camera.matrix[row * 4 + 1];
        camera.matrix[row * 4 + 2] = -camera.matrix[row * 4 + 2];
    }
    const float light[3] = {0.3f, -1.0f, -0.4f};
    WB_SceneAddLights(scene, light);
    // One pin shape for every marker; each marker instances it and the screen tints and scales it.
    WB_SceneSubMesh pin = WB_MeshCylinder(0.03f, 0.08f, 10);
    pin = WB_SceneMoved(pin, 0.0f, 0.04f, 0.0f);
    WB_SceneMesh mesh;
    mesh.key = static_cast<uint32_t>(scene.meshes.size() + 1);
    mesh.number = mesh.key;
    mesh.parts.push_back(pin);
    scene.meshes.push_back(mesh);
    // Every club while the scene has room; else the clubs the selection can show. Nothing is dropped silently: a
    // map still past the limit is refused by the name check.
    std::vector<WB_MapClub> marked;
    const bool all = scene.nodes.size() + clubs.size() <= SCENESCLUB_MAX_NODES;
    for (const WB_MapClub& c : clubs)
        if (all || c.in_league) marked.push_back(c);
    const auto places = ScenesClub_Places(marked);
    std::map<uint32_t, int32_t> per_country;
    for (const WB_MapClub& c : marked) ++per_country[c.country];
    std::map<uint32_t, int32_t> placed;
    for (const WB_MapClub& c : marked) {
        const int32_t n = per_country[c.country];
        const auto columns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(n))));
        const int32_t k = placed[c.country]++;
        const float half = static_cast<float>(columns - 1) * SCENESCLUB_PIN_STEP / 2.0f;
        const auto [cx, cz] = places.at(c.country);
        const float x = cx - half + static_cast<float>(k % columns) * SCENESCLUB_PIN_STEP;
        const float z = cz - half + static_cast<float>(k / columns) * SCENESCLUB_PIN_STEP;
        WB_SceneNode& marker = WB_SceneAddNode(scene, "cp_" + std::to_string(c.index) + "-node", root, x, 0.0f, z);
        marker.meshes.push_back({mesh.key, {p.materials[WB_SMAT_CHART]}});
    }
    return scene;
}

WB_SceneRules WB_CountriesRules() {
    WB_SceneRules rules;
    for (const ScenesClub_Place& m : kScenesClub_Main) rules.looked_up.push_back(m.node);
    rules.looked_up.push_back("Camera01-node");
    return rules;
}

WB_Animation WB_CountriesAnimation(const WB_SceneParams&) {
    const ScenesClub_Place& first = kScenesClub_Main[0];
    const float rest[3] = {first.x, SCENESCLUB_EYE[1] + 0.4f, first.z + SCENESCLUB_EYE[2] + 0.4f};
    // The screen takes the pose at time 0 as the camera's place, so the intro starts and ends there: a short dip
    // towards the map while the menu comes in.
    WB_AnimVectorCurve curve;
    curve.node = "Camera01-node";
    for (const float t : {0.0f, SCENESCLUB_INTRO / 2.0f, SCENESCLUB_INTRO}) {
        WB_AnimVectorKey key;
        key.time = t;
        std::copy(rest, rest + 3, key.value);
        if (t > 0.0f && t < SCENESCLUB_INTRO) key.value[1] -= 0.3f;
        curve.keys.push_back(key);
    }
    WB_Animation a;
    a.positions.push_back(curve);
    return a;
}

WB_Scene WB_FlagScene(const WB_SceneParams& p) {
    WB_Scene scene;
    const uint32_t root = WB_SceneAddNode(scene, "Flag", 0).key;
    WB_SceneNode& pole = WB_SceneAddNode(scene, "Pole", root, -0.55f, 0.0f, 0.0f);
    WB_SceneGive(scene, pole, WB_MeshCylinder(0.02f, 1.6f, 8), p.materials[WB_SMAT_ACCENT]);
    WB_SceneNode& cloth = WB_SceneAddNode(scene, "Cloth", root, 0.0f, 0.45f, 0.0f);
    WB_SceneGive(scene, cloth, WB_MeshBox(1.0f, 0.6f, 0.02f), p.materials[WB_SMAT_CHART]);
    const float eye[3] = {0.0f, 0.3f, 2.6f};
    const float at[3] = {0.0f, 0.3f, 0.0f};
    WB_SceneAddCamera(scene, eye, at, p.widget_fov);
    const float light[3] = {0.2f, -0.4f, -1.0f};
    WB_SceneAddLights(scene, light);
    return scene;
}

WB_SceneRules WB_FlagRules() {
    WB_SceneRules rules;
    rules.looked_up = {"Cloth"};
    return rules;
}

WB_Animation WB_FlagAnimation(const WB_SceneParams&) {
    WB_Animation a;
    a.rotations.push_back(WB_LoopingRotation("Cloth", {0, 1, 0}, {0, 12, 0, -12}, 2.0f));
    return a;
}

void WB_CheckCountriesNames(const WB_Scene& scene, const WB_Where& where) {
    std::set<std::string> six;
    for (const ScenesClub_Place& m : kScenesClub_Main) six.insert(m.node);
    if (scene.nodes.size() > SCENESCLUB_MAX_NODES) {
        size_t count = 0;
        for (const WB_SceneNode& n : scene.nodes) count += n.name.rfind("cp_", 0) == 0 ? 1 : 0;
        WB_FailAt(where, "the club-selection map needs " + std::to_string(count) +
                             " club markers for the clubs of the world's leagues, which takes it to " +
                             std::to_string(scene.nodes.size()) + " nodes, more than a scene's " +
                             std::to_string(SCENESCLUB_MAX_NODES));
    }
    std::set<std::string> markers;
    for (const WB_SceneNode& n : scene.nodes) {
        if (n.name.find("_Camera_Node") != std::string::npos && !six.count(n.name))
            WB_FailAt(where, "node \"" + n.name + "\" holds \"_Camera_Node\" but is none of the six countries' nodes");
        if (n.name.find("Camera01-node") != std::string::npos && n.name != "Camera01-node")
            WB_FailAt(where, "node \"" + n.name + "\" holds the camera's name \"Camera01-node\"");
        if (n.name.rfind("cp_", 0) == 0 && !markers.insert(n.name).second)
            WB_FailAt(where, "a second marker \"" + n.name + "\"");
    }
}
