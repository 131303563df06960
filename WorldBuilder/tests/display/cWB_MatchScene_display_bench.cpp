/** @file cWB_MatchScene_display_bench.cpp The built match scene at 1280 x 720 in a single-sample window: a frame, and a load. */
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <string>

#include "BuiltWorld3D.h"
#include "GlxWindow.h"
#include "cZE_Node.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t WIDTH = 1280, HEIGHT = 720;

// One window and one loaded world for the whole program, as the game has.
built3d::World* World(benchmark::State& state) {
    static GlxWindow* const window = new GlxWindow(WIDTH, HEIGHT);
    static built3d::World* const world = [] {
        auto* started = new built3d::World();
        if (!window->IsReady() || !started->Start(KT_DATA_FOLDER, WIDTH, HEIGHT)) return static_cast<built3d::World*>(nullptr);
        return started;
    }();
    if (world == nullptr) state.SkipWithError("no GL window or the built world did not load: run under xvfb-run");
    return world;
}

// Eleven a side spread over the pitch and the ball in the centre circle; the seven substitutes hidden. Each side
// in its own colour, as the match screen tints them, so the bodies' binds change with the side.
void LineUp(cZE_Scene& scene) {
    const char* const sides[2] = {"H", "A"};
    for (int side = 0; side < 2; ++side)
        for (int n = 1; n <= 18; ++n) {
            const std::string name = std::string("PLY_") + sides[side] + "_" + std::to_string(n) + "-node";
            cZE_Node* body = scene.FindNode(name.c_str());
            if (body == nullptr) continue;
            body->SetFlag(cZE_Node::FLAG_VISIBLE, n <= 11);
            if (side == 0)
                body->SetColour(0.9f, 0.1f, 0.1f, 1);
            else
                body->SetColour(0.1f, 0.2f, 0.9f, 1);
            // Match-screen units: 0 to 149 across, 0 to 234 along.
            const float x = 15.0f + 30.0f * static_cast<float>((n - 1) % 5);
            const float z = 20.0f + 22.0f * static_cast<float>((n - 1) / 5) + (side == 0 ? 117.0f : 0.0f);
            Zmat4f& local = body->GetLocalMatrix();
            local.SetIdentity();
            local.m[12] = x * 0.01f - 0.745f;
            local.m[14] = z * 0.01f - 1.17f;
            body->MarkDirty();
        }
}

void BM_MatchSceneFrame1280x720(benchmark::State& state) {
    built3d::World* world = World(state);
    if (world == nullptr) return;
    cZE_Scene* scene = world->Scene(built3d::MATCH_SCENE);
    if (scene == nullptr) return state.SkipWithError("no match scene");
    LineUp(*scene);
    // The driver compiles its programs and lays out its tiles on the first frames.
    for (int i = 0; i < 3; ++i) scene->Draw(1);
    glFinish();
    for (auto _ : state) {
        scene->Draw(1);
        // The driver queues the draws: the frame ends when they are done.
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (glGetError() != GL_NO_ERROR || BPC_Error().GetCurrent() != BPC_ERR_OK)
        state.SkipWithError("the frame raised a GL or engine error");
}
BENCHMARK(BM_MatchSceneFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene file read, its nodes built and its meshes uploaded, as the resource's load does it.
void BM_MatchSceneLoad(benchmark::State& state) {
    built3d::World* world = World(state);
    if (world == nullptr) return;
    cRM_Resource* resource = world->Resource(RESOURCE_ZSCENE, built3d::MATCH_SCENE);
    if (resource == nullptr) return state.SkipWithError("no match scene resource");
    for (auto _ : state) {
        auto* scene = static_cast<cZE_Scene*>(ZScene_Load(resource));
        glFinish();
        if (scene == nullptr) return state.SkipWithError("the match scene did not load");
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    if (BPC_Error().GetCurrent() != BPC_ERR_OK) state.SkipWithError("the load raised an engine error");
}
BENCHMARK(BM_MatchSceneLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
