/** @file SceneBench.h The scene workloads (load to ready-to-draw, make an instance), run on the GL stand-in and on real GL. */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WB_SceneWriter.h"
#include "cBPC_Error.h"
#include "cZE_Material.h"
#include "cZE_Scene.h"

namespace scene_bench {

// Builds one generated scene in memory and times two workloads on it: turning its bytes into a
// loaded scene with its first animation update done, and copying a loaded scene into a new one.
// BigScene makes the bytes, LoadReady turns them into a scene and IsWhole checks the result. Both
// workloads install AnyMaterial as the class-wide material lookup before they load and set it back
// to null at the end.
inline cZE_Material material_slot;
inline cZE_Material* AnyMaterial(uint32_t) { return &material_slot; }

// 30 spheres of 2,000 vertices (60,000 in all) shown by 300 nodes in a tree four wide, with a camera and two lights.
inline const std::vector<uint8_t>& BigScene() {
    // Built on the first call and kept; both workloads call this before their timed loop, so
    // generating the scene is not measured.
    static const std::vector<uint8_t> bytes = [] {
        WB_Scene scene;
        WB_SceneLight ambient, spot;
        ambient.key = 1;
        spot.key = 2;
        spot.type = 2;
        scene.lights = {ambient, spot};
        WB_SceneCamera camera;
        camera.key = 1;
        scene.cameras = {camera};
        for (uint32_t m = 0; m < 30; ++m) {
            WB_SceneMesh mesh;
            mesh.key = m + 1;
            mesh.parts.push_back(WB_MeshSphere(1.0f + static_cast<float>(m), 39, 49));
            scene.meshes.push_back(mesh);
        }
        for (uint16_t n = 0; n < 300; ++n) {
            WB_SceneNode node;
            node.name = "node" + std::to_string(n);
            node.key = WB_SceneNodeKey(static_cast<uint16_t>(n + 1));
            // Keys are index + 1 and a parent's index is (n - 1) / 4: nodes 1 to 4 hang under node
            // 0 (key 1), node 5 under node 1 (key 2). A parent thus comes before its children in
            // the list.
            node.parent = n == 0 ? 0 : WB_SceneNodeKey(static_cast<uint16_t>((n - 1) / 4 + 1));
            node.matrix[12] = static_cast<float>(n % 7);
            node.matrix[14] = static_cast<float>(n % 5);
            if (n == 0) node.cameras = {1}, node.lights = {1, 2};
            // Mesh keys run from 1 to 30, so each mesh is shared by ten nodes: nodes 0, 30, 60 and
            // so on show mesh 1.
            node.meshes = {{n % 30u + 1u, {0x00080001u}}};
            scene.nodes.push_back(node);
        }
        return WB_BuildScene(scene);
    }();
    return bytes;
}

// As the scene kind's loader does, then the first frame's matrices.
inline std::unique_ptr<cZE_Scene> LoadReady(const std::vector<uint8_t>& bytes) {
    auto scene = std::make_unique<cZE_Scene>();
    scene->CreateDefaultCamera();
    scene->SetFlag(cZE_Scene::FLAG_EXTRA_STEP, true);
    scene->LoadZEIOBytes(bytes.data(), bytes.size());
    scene->UpdateAnimation();
    return scene;
}

// The counts must follow BigScene's loops.
inline bool IsWhole(const cZE_Scene& scene) {
    return scene.IsFileRead() && scene.GetMeshes().size() == 30 && scene.GetNodeCount() == 300;
}

// `wait` lets the real-GL run include the driver's work on the uploads.
inline void LoadToReadyToDraw(benchmark::State& state, void (*wait)()) {
    cZE_Scene::SetMaterialLookup(AnyMaterial);
    const std::vector<uint8_t>& bytes = BigScene();
    for (auto _ : state) {
        std::unique_ptr<cZE_Scene> scene = LoadReady(bytes);
        wait();
        if (!IsWhole(*scene)) state.SkipWithError("the generated scene was refused or lost parts");
        benchmark::DoNotOptimize(scene.get());
        // Destroying the scene is kept out of the measured time.
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    cZE_Scene::SetMaterialLookup(nullptr);
}

inline void CopyIntoAnInstance(benchmark::State& state) {
    cZE_Scene::SetMaterialLookup(AnyMaterial);
    const std::unique_ptr<cZE_Scene> source = LoadReady(BigScene());
    if (!IsWhole(*source)) state.SkipWithError("the generated scene was refused or lost parts");
    for (auto _ : state) {
        auto instance = std::make_unique<cZE_Scene>();
        instance->CreateDefaultCamera();
        instance->CopyFrom(source.get());
        benchmark::DoNotOptimize(instance.get());
        state.PauseTiming();
        instance.reset();
        state.ResumeTiming();
    }
    cZE_Scene::SetMaterialLookup(nullptr);
}

}  // namespace scene_bench
