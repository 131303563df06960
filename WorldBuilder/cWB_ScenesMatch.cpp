/** @file cWB_ScenesMatch.cpp The match scene: the ground and pitch, 36 player bodies with shadows and numbers, the ball. */
#include <cstdio>

#include "cWB_Scenes.h"

namespace {

constexpr float PITCH_WIDTH = 1.49f;
constexpr float PITCH_LENGTH = 2.34f;
// The grid every loaded scene draws reaches +-50; the ground covers it, the pitch lies just above.
constexpr float GROUND_SIZE = 100.0f;
constexpr float GROUND_Y = 0.002f;
constexpr float PITCH_Y = 0.004f;
constexpr float SHADOW_Y = 0.006f;
// The ground's hole reaches this far under the pitch's edges, so that no crack shows between them.
constexpr float GROUND_OVERLAP = 0.02f;

// The ground round the pitch: four strips leaving a hole under it. The pitch is opaque, so ground drawn beneath it
// would only be covered again: a whole-screen overdraw that a software rasteriser pays for in every frame.
WB_SceneSubMesh Match_Ground_Ring() {
    const float hole_w = PITCH_WIDTH - 2.0f * GROUND_OVERLAP, hole_l = PITCH_LENGTH - 2.0f * GROUND_OVERLAP;
    const float side_w = (GROUND_SIZE - hole_w) / 2.0f, end_l = (GROUND_SIZE - hole_l) / 2.0f;
    const float side_x = (GROUND_SIZE + hole_w) / 4.0f, end_z = (GROUND_SIZE + hole_l) / 4.0f;
    WB_SceneSubMesh ring = WB_SceneMoved(WB_MeshGrid(side_w, GROUND_SIZE, 1), -side_x, GROUND_Y, 0);
    WB_SceneAppend(ring, WB_SceneMoved(WB_MeshGrid(side_w, GROUND_SIZE, 1), side_x, GROUND_Y, 0));
    WB_SceneAppend(ring, WB_SceneMoved(WB_MeshGrid(hole_w, end_l, 1), 0, GROUND_Y, -end_z));
    WB_SceneAppend(ring, WB_SceneMoved(WB_MeshGrid(hole_w, end_l, 1), 0, GROUND_Y, end_z));
    return ring;
}

// A flat disc in the x-z plane facing up.
WB_SceneSubMesh Disc(float radius) { return WB_MeshCylinder(radius, 0.0005f, 12); }

// A body standing on its origin, its face marked on the -z side so its facing shows.
WB_SceneSubMesh Body(const float* size) {
    WB_SceneSubMesh body = WB_SceneMoved(WB_MeshBox(size[0], size[1], size[2]), 0, size[1] / 2, 0);
    WB_SceneAppend(body, WB_SceneMoved(WB_MeshBox(size[0] * 0.5f, size[1] * 0.2f, size[2] * 0.3f), 0, size[1] * 0.8f,
                                       -size[2] * 0.6f));
    return body;
}

}  // namespace

WB_Scene WB_MatchScene(const WB_SceneParams& p) {
    WB_Scene scene;
    WB_SceneAddNode(scene, "Root", 0);
    const uint32_t root = scene.nodes.front().key;
    {
        WB_SceneNode& ground = WB_SceneAddNode(scene, "GroundPlane-node", root);
        WB_SceneMesh mesh;
        mesh.key = static_cast<uint32_t>(scene.meshes.size() + 1);
        mesh.number = mesh.key;
        mesh.parts.push_back(Match_Ground_Ring());
        mesh.parts.push_back(WB_SceneMoved(WB_MeshGrid(PITCH_WIDTH, PITCH_LENGTH, 1), 0, PITCH_Y, 0));
        scene.meshes.push_back(mesh);
        ground.meshes.push_back({mesh.key, {p.materials[WB_SMAT_GROUND], p.materials[WB_SMAT_PITCH]}});
    }
    // One mesh each for body, shadow and number, shared by every player.
    const uint32_t body_key = static_cast<uint32_t>(scene.meshes.size() + 1);
    scene.meshes.push_back({body_key, body_key, {Body(p.body)}});
    const uint32_t shadow_key = body_key + 1;
    scene.meshes.push_back({shadow_key, shadow_key, {WB_SceneMoved(Disc(p.body[0] * 0.8f), 0, SHADOW_Y, 0)}});
    const uint32_t number_key = body_key + 2;
    scene.meshes.push_back(
        {number_key, number_key, {WB_SceneMoved(WB_MeshGrid(p.body[0], p.body[0], 1), 0, p.body[1] + 0.01f, 0)}});
    const char* const sides[2] = {"H", "A"};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 1; n <= 18; ++n) {
            // Laid out in rows on each side's half until the screen places them.
            const float x = (static_cast<float>((n - 1) % 6) - 2.5f) * 0.2f;
            const float z = (0.2f + 0.25f * static_cast<float>((n - 1) / 6)) * (side == 0 ? 1.0f : -1.0f);
            char name[32];
            std::snprintf(name, sizeof name, "PLY_%s_%d-node", sides[side], n);
            WB_SceneNode& body = WB_SceneAddNode(scene, name, root, x, 0, z);
            body.meshes.push_back({body_key, {p.materials[WB_SMAT_BODY]}});
            const uint32_t key = body.key;
            std::snprintf(name, sizeof name, "PLY_%s_%d_Shad-node", sides[side], n);
            WB_SceneAddNode(scene, name, key).meshes.push_back({shadow_key, {p.materials[WB_SMAT_SHADOW]}});
            std::snprintf(name, sizeof name, "PLY_%s_%d_Number-node", sides[side], n);
            WB_SceneAddNode(scene, name, key).meshes.push_back({number_key, {p.materials[WB_SMAT_NUMBER]}});
        }
    WB_SceneNode& ball = WB_SceneAddNode(scene, "ball-node", root, 0, p.ball_radius, 0);
    WB_SceneGive(scene, ball, WB_MeshSphere(p.ball_radius, p.ball_slices, p.ball_slices / 2), p.materials[WB_SMAT_BALL]);
    WB_SceneNode& shadow = WB_SceneAddNode(scene, "ball_shad-node", root);
    WB_SceneGive(scene, shadow, WB_SceneMoved(Disc(p.ball_radius), 0, SHADOW_Y, 0), p.materials[WB_SMAT_SHADOW]);
    WB_SceneAddCamera(scene, p.camera, p.target, p.fov);
    const float sun[3] = {0.3f, -1.0f, -0.4f};
    WB_SceneAddLights(scene, sun);
    return scene;
}

WB_SceneRules WB_MatchRules() {
    WB_SceneRules rules;
    for (const char* side : {"H", "A"})
        for (int32_t n = 1; n <= 18; ++n)
            for (const char* tail : {"-node", "_Shad-node", "_Number-node"})
                rules.looked_up.push_back(std::string("PLY_") + side + "_" + std::to_string(n) + tail);
    rules.looked_up.insert(rules.looked_up.end(), {"ball-node", "ball_shad-node", "GroundPlane-node"});
    rules.max_vertices = 60000;
    return rules;
}
