/** @file cWB_ScenesWidgets.cpp The scenes of the 3D widgets: pentagram and pie charts, league graph, icon, spinner. */
#include <algorithm>
#include <cmath>
#include <string>

#include "cWB_Scenes.h"

namespace {

// Widget content sits this far above the grid every loaded scene draws at y = 0; with the backdrop behind it the
// grid stays out of view.
constexpr float LIFT = 5.0f;
constexpr float PI = 3.14159265f;

// A scene under construction together with the key of its Stage node. NewStage fills both, the
// builders hang their content from key, Finish adds the camera and lights, and scene alone is then
// returned.
struct Stage {
    WB_Scene scene;
    uint32_t key = 0;  // the node the content hangs from
};

// Root sits at the origin and Stage is its child, raised by LIFT, so builders give positions
// relative to the stage: content at y = 0 ends up at y = 5 in the world.
Stage NewStage(const WB_SceneParams& p) {
    Stage s;
    WB_SceneAddNode(s.scene, "Root", 0);
    s.key = WB_SceneAddNode(s.scene, "Stage", s.scene.nodes.front().key, 0, LIFT, 0).key;
    WB_SceneNode& back = WB_SceneAddNode(s.scene, "Backdrop", s.key, 0, 0, -1.5f);
    WB_SceneGive(s.scene, back, WB_MeshBox(16.0f, 16.0f, 0.1f), p.materials[WB_SMAT_BACKDROP]);
    return s;
}

// The camera `distance` in front of the stage (and `height` above it) and the lights; after the content, so the
// looked-up nodes come first.
void Finish(Stage& s, const WB_SceneParams& p, float distance, float height) {
    // The camera call takes no parent key, so LIFT is added here to both eye and target.
    // WB_PieScene passes distance 4.5 and height 2, which puts the eye at y = 7 looking at y = 5,
    // about 24 degrees downwards.
    const float eye[3] = {0, LIFT + height, distance};
    const float at[3] = {0, LIFT, 0};
    WB_SceneAddCamera(s.scene, eye, at, p.widget_fov);
    const float light[3] = {0.3f, -0.5f, -1.0f};
    WB_SceneAddLights(s.scene, light);
}

// A 3D icon's stage: "Icon-node" carrying the face, the inactive cover and the area the icon may fill.
WB_Scene IconWithFace(const WB_SceneParams& p, const WB_SceneSubMesh& face, uint32_t material) {
    // The layers follow z: the area at -0.2, the plate at 0, the face at 0.1, the cover at 0.2. A
    // face 0.15 deep spans 0.025 to 0.175, just behind the cover's back at 0.19.
    Stage s = NewStage(p);
    WB_SceneNode& icon = WB_SceneAddNode(s.scene, "Icon-node", s.key);
    WB_SceneGive(s.scene, icon, WB_MeshBox(1.2f, 1.2f, 0.05f), p.materials[WB_SMAT_SHADOW]);
    const uint32_t icon_key = icon.key;
    WB_SceneNode& shown = WB_SceneAddNode(s.scene, "Icon_Face", icon_key, 0, 0, 0.1f);
    WB_SceneGive(s.scene, shown, face, material);
    // The cover and the area hang from the stage, not from the icon, so moving Icon-node carries
    // only the face along.
    WB_SceneNode& inactive = WB_SceneAddNode(s.scene, "INACTIVE-node", s.key, 0, 0, 0.2f);
    WB_SceneGive(s.scene, inactive, WB_MeshBox(1.3f, 1.3f, 0.02f), p.materials[WB_SMAT_SHADOW]);
    WB_SceneNode& area = WB_SceneAddNode(s.scene, "Area_Max-node", s.key, 0, 0, -0.2f);
    WB_SceneGive(s.scene, area, WB_MeshBox(1.6f, 1.6f, 0.01f), p.materials[WB_SMAT_SHADOW]);
    Finish(s, p, 3.5f, 0);
    return s.scene;
}

// Turned a quarter about x, so a shape built along y faces the camera.
void FaceCamera(WB_SceneNode& node) {
    // Each group of four is one axis: x stays, y turns to +z towards the camera, z turns to -y. A
    // child at y = 0.1 therefore sits 0.1 in front of its parent, and one at z = -0.65 sits 0.65
    // above it.
    const float m[12] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0};
    for (int i = 0; i < 12; ++i) node.matrix[i] = m[i];
}

// Both ends are included: head "Star_" with 1, 8 and "-node" gives Star_1-node to Star_8-node. A
// last below first gives an empty list.
std::vector<std::string> Numbered(const std::string& head, int32_t first, int32_t last, const std::string& tail) {
    std::vector<std::string> out;
    for (int32_t i = first; i <= last; ++i) out.push_back(head + std::to_string(i) + tail);
    return out;
}

// Gives five names, a to e, such as Flower_1a-node to Flower_1e-node. The pentagram's scene and
// rules both build their flower names here, which keeps the two in step.
std::vector<std::string> Lettered(const std::string& head, const std::string& tail) {
    std::vector<std::string> out;
    for (char c = 'a'; c <= 'e'; ++c) out.push_back(head + c + tail);
    return out;
}

}  // namespace

// The layers are stacked towards the camera: pillars at z = -0.6, the two pentagons at -0.28 and
// -0.26, the two flower sets at -0.2 and -0.15.
WB_Scene WB_PentagramScene(const WB_SceneParams& p) {
    Stage s = NewStage(p);
    WB_SceneSubMesh pillars;
    for (int32_t i = 0; i < 5; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 5;
        // Pillars of different heights, so a turn of the group shows.
        WB_SceneAppend(pillars, WB_SceneMoved(WB_MeshCylinder(0.12f, 0.4f + 0.15f * static_cast<float>(i), 10),
                                              1.3f * std::sin(a), 1.3f * std::cos(a), -0.6f));
    }
    // Animated nodes keep their place in their meshes: a driver overwrites the whole local matrix.
    WB_SceneNode& base = WB_SceneAddNode(s.scene, "Bg_Cylinders-node", s.key);
    WB_SceneGive(s.scene, base, pillars, p.materials[WB_SMAT_ACCENT]);
    for (int32_t n = 1; n <= 2; ++n) {
        WB_SceneNode& pent =
            WB_SceneAddNode(s.scene, "Pentagram_" + std::to_string(n) + "-node", s.key, 0, 0, -0.3f + 0.02f * static_cast<float>(n));
        // The pentagon is a five-sided cylinder built along y, so it needs the quarter turn to
        // show its face. The radii are 0.9 and 0.8: the smaller one lies in front and leaves the
        // larger one's rim in view.
        FaceCamera(pent);
        WB_SceneGive(s.scene, pent, WB_MeshCylinder(1.0f - 0.1f * static_cast<float>(n), 0.01f, 5), p.materials[WB_SMAT_CHART]);
    }
    const std::vector<std::string> names[2] = {Lettered("Flower_1", "-node"), Lettered("Flower_2", "-node")};
    for (int32_t set = 0; set < 2; ++set)
        for (int32_t i = 0; i < 5; ++i) {
            // Sine gives x and cosine y, so the first flower is at the top and the rest follow
            // clockwise as the camera sees them: i = 1 is at 72 degrees, about x = 0.67, y = 0.22.
            const float a = 2 * PI * static_cast<float>(i) / 5;
            WB_SceneNode& flower = WB_SceneAddNode(s.scene, names[set][static_cast<size_t>(i)], s.key, 0.7f * std::sin(a),
                                                   0.7f * std::cos(a), -0.2f + 0.05f * static_cast<float>(set));
            WB_SceneGive(s.scene, flower, WB_MeshBox(0.3f, 0.3f, 0.04f), p.materials[WB_SMAT_CHART]);
        }
    Finish(s, p, 4.5f, 0);
    return s.scene;
}

// These names must match the nodes of WB_PentagramScene exactly. Flowers and pentagons are both
// looked up and driven, while Bg_Cylinders-node is only looked up.
WB_SceneRules WB_PentagramRules() {
    WB_SceneRules rules;
    rules.window = true;
    rules.looked_up = {"Bg_Cylinders-node", "Pentagram_1-node", "Pentagram_2-node"};
    for (const char* set : {"Flower_1", "Flower_2"})
        for (const std::string& name : Lettered(set, "-node")) {
            rules.looked_up.push_back(name);
            rules.driven.push_back(name);
        }
    rules.driven.insert(rules.driven.end(), {"Pentagram_1-node", "Pentagram_2-node"});
    return rules;
}

WB_Scene WB_PieScene(const WB_SceneParams& p) {
    Stage s = NewStage(p);
    WB_SceneNode& base = WB_SceneAddNode(s.scene, "ChartBase-node", s.key, 0, -0.5f, 0);
    WB_SceneGive(s.scene, base, WB_MeshCylinder(1.2f, 0.05f, 30), p.materials[WB_SMAT_CHART]);
    // Columns standing on the base, one unit tall, so the widget's scale along y is the value.
    const WB_SceneSubMesh column = WB_SceneMoved(WB_MeshBox(0.35f, 1.0f, 0.35f), 0, 0.5f, 0);
    // The base is 0.05 thick about y = -0.5, so its top is at -0.475, where the columns stand. The
    // column's mesh starts at its node's origin, so scaling along y leaves the foot on the base.
    // Chart01-node, at angle 0, is nearest the camera.
    for (int32_t i = 1; i <= 5; ++i) {
        const float a = 2 * PI * static_cast<float>(i - 1) / 5;
        WB_SceneNode& segment = WB_SceneAddNode(s.scene, "Chart0" + std::to_string(i) + "-node", s.key,
                                                0.6f * std::sin(a), -0.475f, 0.6f * std::cos(a));
        WB_SceneGive(s.scene, segment, column, p.materials[WB_SMAT_CHART]);
    }
    // Markers riding round the chart, unevenly spaced so any turn shows.
    WB_SceneSubMesh markers;
    // The angles are radians and leave gaps of 1.1, 1.8 and about 3.38. At radius 1.45 the markers
    // clear the base, whose radius is 1.2.
    for (float a : {0.0f, 1.1f, 2.9f})
        WB_SceneAppend(markers, WB_SceneMoved(WB_MeshBox(0.12f, 0.12f, 0.12f), 1.45f * std::sin(a), -0.4f, 1.45f * std::cos(a)));
    // The node stays at the stage's centre and the offsets live in its mesh, so a turn about y
    // carries the markers round the chart.
    WB_SceneNode& dial = WB_SceneAddNode(s.scene, "Dial", s.key);
    WB_SceneGive(s.scene, dial, markers, p.materials[WB_SMAT_ACCENT]);
    Finish(s, p, 4.5f, 2.0f);
    return s.scene;
}

WB_SceneRules WB_PieRules() {
    WB_SceneRules rules;
    rules.window = true;
    rules.looked_up = {"ChartBase-node"};
    for (const std::string& name : Numbered("Chart0", 1, 5, "-node")) {
        rules.looked_up.push_back(name);
        rules.driven.push_back(name);
    }
    return rules;
}

// Master-node puts the graph's origin at its lower left corner, and the rest is placed from there.
// Only the bars hang from X_Scaler-node, so scaling it leaves the axes, zones and end nodes alone.
WB_Scene WB_GraphScene(const WB_SceneParams& p) {
    Stage s = NewStage(p);
    const uint32_t master = WB_SceneAddNode(s.scene, "Master-node", s.key, -1.05f, -0.6f, 0).key;
    const uint32_t scaler = WB_SceneAddNode(s.scene, "X_Scaler-node", master).key;
    WB_SceneNode& first = WB_SceneAddNode(s.scene, "Box_1-node", scaler);
    WB_SceneGive(s.scene, first, WB_SceneMoved(WB_MeshBox(0.025f, 1.0f, 0.025f), 0, 0.5f, 0), p.materials[WB_SMAT_CHART]);
    // Box_1-node is still the last node here, so this copies its mesh instance; after another node
    // was added, back() would be the wrong one. The other 69 bars reuse the copy, so all 70 share
    // one mesh and material.
    const WB_SceneMeshInstance bar = s.scene.nodes.back().meshes.front();
    // Bars 0.025 wide every 0.03 leave gaps of 0.005. Box_70-node stands at 0.03 * 69 = 2.07, just
    // short of the axis end at 2.1.
    for (int32_t n = 2; n <= 70; ++n)
        WB_SceneAddNode(s.scene, "Box_" + std::to_string(n) + "-node", scaler, 0.03f * static_cast<float>(n - 1), 0, 0)
            .meshes.push_back(bar);
    WB_SceneNode& x_axis = WB_SceneAddNode(s.scene, "X_Axis-node", master, 1.05f, 0, 0);
    WB_SceneGive(s.scene, x_axis, WB_MeshBox(2.2f, 0.01f, 0.01f), p.materials[WB_SMAT_ACCENT]);
    WB_SceneNode& y_axis = WB_SceneAddNode(s.scene, "Y_Axis-node", master, 0, 0.6f, 0);
    WB_SceneGive(s.scene, y_axis, WB_MeshBox(0.01f, 1.2f, 0.01f), p.materials[WB_SMAT_ACCENT]);
    // The four end nodes carry no mesh; they only mark the range of the axes, 0 to 2.1 along x and
    // 0 to 1.2 along y.
    WB_SceneAddNode(s.scene, "X_Min_Node-node", master);
    WB_SceneAddNode(s.scene, "X_Max_Node-node", master, 2.1f, 0, 0);
    WB_SceneAddNode(s.scene, "Y_Min_Node-node", master);
    WB_SceneAddNode(s.scene, "Y_Max_Node-node", master, 0, 1.2f, 0);
    // The band starts at its node's x and is centred on its y, so the zones at 1.1 and 0.1 cover
    // 1.0 to 1.2 and 0 to 0.2. At z = -0.02 it lies behind the bars, whose backs are at -0.0125.
    const WB_SceneSubMesh band = WB_SceneMoved(WB_MeshBox(2.1f, 0.2f, 0.005f), 1.05f, 0, -0.02f);
    WB_SceneNode& promotion = WB_SceneAddNode(s.scene, "Promotion_Zone-node", master, 0, 1.1f, 0);
    WB_SceneGive(s.scene, promotion, band, p.materials[WB_SMAT_ACCENT]);
    WB_SceneNode& relegation = WB_SceneAddNode(s.scene, "Relegation_Zone-node", master, 0, 0.1f, 0);
    WB_SceneGive(s.scene, relegation, band, p.materials[WB_SMAT_SHADOW]);
    // The orbit camera looks at the focus: at the middle of the axes the whole graph stays in view.
    WB_SceneNode& focus = WB_SceneAddNode(s.scene, "Focus_Node-node", master, 1.05f, 0.6f, 0);
    WB_SceneGive(s.scene, focus, WB_MeshSphere(0.03f, 8, 4), p.materials[WB_SMAT_BALL]);
    Finish(s, p, 4.5f, 0);
    return s.scene;
}

WB_SceneRules WB_GraphRules() {
    WB_SceneRules rules;
    rules.window = true;
    // The 70 has to agree with the bars made in WB_GraphScene.
    rules.looked_up = Numbered("Box_", 1, 70, "-node");
    rules.looked_up.insert(rules.looked_up.end(),
                           {"Master-node", "Focus_Node-node", "X_Scaler-node", "X_Axis-node", "Y_Axis-node",
                            "X_Max_Node-node", "X_Min_Node-node", "Y_Max_Node-node", "Y_Min_Node-node",
                            "Promotion_Zone-node", "Relegation_Zone-node"});
    return rules;
}

WB_Scene WB_IconScene(const WB_SceneParams& p) {
    Stage s = NewStage(p);
    WB_SceneNode& icon = WB_SceneAddNode(s.scene, "Icon-node", s.key);
    WB_SceneGive(s.scene, icon, WB_MeshBox(1.2f, 1.2f, 0.1f), p.materials[WB_SMAT_CHART]);
    const uint32_t icon_key = icon.key;
    // The face turns on the icon's loop; the icon node itself is the widget's to move.
    WB_SceneNode& face = WB_SceneAddNode(s.scene, "Icon_Face", icon_key);
    // The offset is in the mesh, so an animation that replaces the node's matrix keeps it. The
    // face spans z = 0.05 to 0.15, from the plate's front to just behind the cover.
    WB_SceneGive(s.scene, face, WB_SceneMoved(WB_MeshBox(0.6f, 0.6f, 0.1f), 0, 0, 0.1f), p.materials[WB_SMAT_ACCENT]);
    WB_SceneNode& inactive = WB_SceneAddNode(s.scene, "INACTIVE-node", s.key, 0, 0, 0.2f);
    WB_SceneGive(s.scene, inactive, WB_MeshBox(1.3f, 1.3f, 0.02f), p.materials[WB_SMAT_SHADOW]);
    WB_SceneNode& area = WB_SceneAddNode(s.scene, "Area_Max-node", s.key, 0, 0, -0.2f);
    WB_SceneGive(s.scene, area, WB_MeshBox(1.6f, 1.6f, 0.01f), p.materials[WB_SMAT_SHADOW]);
    Finish(s, p, 3.5f, 0);
    return s.scene;
}

// Each kind's face: a shape and a material of its own, so the kinds tell apart at a glance.
WB_Scene WB_HomeIconScene(const WB_SceneParams& p, int32_t kind) {
    // Indexed by k, in the order of the switch below. A new kind needs an entry here and a case
    // there: a missing entry would be zero and pick material slot 0, a missing case would take the
    // default shape.
    static const int32_t kMaterials[WB_HOME_ICON_KINDS] = {WB_SMAT_CHART, WB_SMAT_ACCENT,   WB_SMAT_BALL,  WB_SMAT_BODY,
                                                           WB_SMAT_NUMBER, WB_SMAT_PITCH, WB_SMAT_GROUND, WB_SMAT_BACKDROP};
    // Keeps the table index in range: a negative kind becomes 0, and one past the end wraps, so
    // WB_HOME_ICON_KINDS itself gives 0 again.
    const int32_t k = kind < 0 ? 0 : kind % WB_HOME_ICON_KINDS;
    const uint32_t material = p.materials[kMaterials[k]];
    WB_SceneSubMesh face;
    switch (k) {
        case 0: face = WB_MeshBox(0.7f, 0.7f, 0.15f); break;
        case 1: face = WB_MeshSphere(0.4f, 16, 8); break;
        case 2: face = WB_MeshBox(0.25f, 0.9f, 0.15f); break;
        case 3: face = WB_MeshBox(0.9f, 0.25f, 0.15f); break;
        case 4:
            face = WB_MeshBox(0.9f, 0.2f, 0.15f);
            WB_SceneAppend(face, WB_MeshBox(0.2f, 0.9f, 0.15f));
            break;
        case 5:
            // Six small boxes on a circle of radius 0.35, one every 60 degrees, the first at the
            // top.
            for (int32_t i = 0; i < 6; ++i) {
                const float a = 2 * PI * static_cast<float>(i) / 6;
                WB_SceneAppend(face, WB_SceneMoved(WB_MeshBox(0.18f, 0.18f, 0.15f), 0.35f * std::sin(a), 0.35f * std::cos(a), 0));
            }
            break;
        case 6:
            for (int32_t i = -1; i <= 1; ++i) WB_SceneAppend(face, WB_SceneMoved(WB_MeshSphere(0.15f, 10, 6), 0.3f * static_cast<float>(i), 0, 0));
            break;
        default:
            // Three bars 0.25, 0.5 and 0.75 tall. Each centre rises by 0.125, half the growth in
            // height, so all the feet stay level at y = -0.425.
            for (int32_t i = 0; i < 3; ++i)
                WB_SceneAppend(face, WB_SceneMoved(WB_MeshBox(0.2f, 0.25f + 0.25f * static_cast<float>(i), 0.15f),
                                                   -0.3f + 0.3f * static_cast<float>(i), -0.3f + 0.125f * static_cast<float>(i), 0));
            break;
    }
    return IconWithFace(p, face, material);
}

WB_Scene WB_BadgeScene(const WB_SceneParams& p, uint32_t shield_material, uint32_t band_material) {
    // A shield: a broad top narrowing in steps to its point, with a band across.
    WB_SceneSubMesh shield = WB_SceneMoved(WB_MeshBox(0.8f, 0.5f, 0.12f), 0, 0.2f, 0);
    for (int32_t i = 0; i < 3; ++i) {
        // The steps are 0.6, 0.4 and 0.2 wide. Each is 0.16 tall and moves down by as much, so
        // they join without gaps below the top box, whose lower edge is at y = -0.05.
        const float w = 0.6f - 0.2f * static_cast<float>(i);
        WB_SceneAppend(shield, WB_SceneMoved(WB_MeshBox(w, 0.16f, 0.12f), 0, -0.13f - 0.16f * static_cast<float>(i), 0));
    }
    WB_Scene scene = IconWithFace(p, shield, shield_material);
    // IconWithFace returns only the scene, so the face is found again by name. The result is
    // dereferenced unchecked, which relies on IconWithFace adding a node called Icon_Face.
    const uint32_t face = std::find_if(scene.nodes.begin(), scene.nodes.end(), [](const WB_SceneNode& n) {
                              return n.name == "Icon_Face";
                          })->key;
    // The shield is 0.12 deep, so its front is at 0.06, where the back of this 0.02 deep band
    // rests. Hanging from the face, the band moves with it.
    WB_SceneNode& band = WB_SceneAddNode(scene, "Badge_Band", face, 0, 0.2f, 0.07f);
    WB_SceneGive(scene, band, WB_MeshBox(0.82f, 0.12f, 0.02f), band_material);
    return scene;
}

// The three names occur in WB_IconScene, WB_HomeIconScene and WB_BadgeScene alike; the face and
// the badge's band are not listed.
WB_SceneRules WB_IconRules() {
    WB_SceneRules rules;
    rules.window = true;
    rules.looked_up = {"Icon-node", "INACTIVE-node", "Area_Max-node"};
    rules.driven = rules.looked_up;
    return rules;
}

WB_Scene WB_SpinnerScene(const WB_SceneParams& p) {
    Stage s = NewStage(p);
    WB_SceneNode& housing = WB_SceneAddNode(s.scene, "Housing-node", s.key);
    // The other parts hang from the housing and share this turn, so in their positions y points
    // towards the camera and z downwards.
    FaceCamera(housing);
    WB_SceneGive(s.scene, housing, WB_MeshCylinder(1.0f, 0.1f, 32), p.materials[WB_SMAT_BACKDROP]);
    const uint32_t housing_key = housing.key;
    WB_SceneNode& spinner = WB_SceneAddNode(s.scene, "Spinner-node", housing_key, 0, 0.08f, 0);
    WB_SceneSubMesh ring;
    for (int32_t i = 0; i < 6; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 6;
        WB_SceneAppend(ring, WB_SceneMoved(WB_MeshBox(0.15f, 0.05f, 0.08f), 0.8f * std::sin(a), 0, 0.8f * std::cos(a)));
    }
    WB_SceneGive(s.scene, spinner, ring, p.materials[WB_SMAT_CHART]);
    WB_SceneNode& icon = WB_SceneAddNode(s.scene, "Icon-node", housing_key, 0, 0.1f, 0);
    WB_SceneGive(s.scene, icon, WB_MeshCylinder(0.5f, 0.05f, 24), p.materials[WB_SMAT_ACCENT]);
    const WB_SceneSubMesh star = WB_MeshSphere(0.06f, 8, 4);
    for (int32_t n = 1; n <= 8; ++n) {
        // The minus before the cosine undoes the housing's downward z: Star_1-node is at the top
        // and Star_3-node at the right. Radius 0.65 keeps the stars between the icon's 0.5 rim and
        // the ring at 0.8.
        const float a = 2 * PI * static_cast<float>(n - 1) / 8;
        WB_SceneNode& node = WB_SceneAddNode(s.scene, "Star_" + std::to_string(n) + "-node", housing_key,
                                             0.65f * std::sin(a), 0.1f, -0.65f * std::cos(a));
        WB_SceneGive(s.scene, node, star, p.materials[WB_SMAT_BALL]);
    }
    Finish(s, p, 3.5f, 0);
    return s.scene;
}

WB_SceneRules WB_SpinnerRules() {
    WB_SceneRules rules;
    rules.window = true;
    rules.looked_up = {"Housing-node", "Spinner-node", "Icon-node"};
    for (const std::string& name : Numbered("Star_", 1, 8, "-node")) rules.looked_up.push_back(name);
    // Copied after the loop, so that the stars are driven too.
    rules.driven = rules.looked_up;
    return rules;
}
