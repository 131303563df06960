/** @file cWB_Menus_display_bench.cpp The built screens' frames at 1280 x 720 with their entry running, and a menu's load. */
#include <benchmark/benchmark.h>

#include <string>

#include "MenuHarness.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using menu_harness::Harness;

// The harness started once for the whole program, as the game starts once.
Harness* Started(benchmark::State& state) {
    static Harness* const harness = [] {
        auto* h = new Harness();
        if (!h->Start(KT_DATA_FOLDER, false)) return h;
        // One unit of UI time a frame: the entry sequence runs the same frames on any machine.
        h->UI().GetClock().SetAveraging(false);
        return h;
    }();
    if (!harness->failed.empty()) {
        state.SkipWithError(("the harness did not start: " + harness->failed).c_str());
        return nullptr;
    }
    return harness;
}

// The screen's frames in the game's order, each ending with glFinish; the entry starts again every 50 frames
// (its sequences last 40-45 units), so the measured frames are frames of a screen being entered.
void MenuFrames(benchmark::State& state, const char* menu) {
    Harness* h = Started(state);
    if (h == nullptr) return;
    if (!h->Enter(menu)) return state.SkipWithError(h->failed.c_str());
    // The driver compiles its programs and lays out its tiles on the first frames.
    h->Frames(3);
    int32_t frame = 0;
    for (auto _ : state) {
        if (++frame % 50 == 0) {
            state.PauseTiming();
            h->Enter(menu);
            state.ResumeTiming();
        }
        h->Frame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["elements"] = static_cast<double>(h->Scene()->GetElementTable().size());
    if (glGetError() != GL_NO_ERROR || BPC_Error().GetCurrent() != BPC_ERR_OK)
        state.SkipWithError("the frame raised a GL or engine error");
}

void BM_TitleScreenFrame1280x720(benchmark::State& state) { MenuFrames(state, "title"); }
BENCHMARK(BM_TitleScreenFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text screen draws no 3D scene: texts, the ticker and the keyboard.
void BM_TextScreenFrame1280x720(benchmark::State& state) { MenuFrames(state, "text"); }
BENCHMARK(BM_TextScreenFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The menu file read and its scene built by the resource's loader.
void BM_TitleMenuLoad(benchmark::State& state) {
    Harness* h = Started(state);
    if (h == nullptr) return;
    cRM_Resource* resource = Harness::MenuResource("title");
    if (resource == nullptr) return state.SkipWithError("no title menu resource");
    for (auto _ : state) {
        auto* scene = static_cast<cUI_Scene*>(Create_Menu_Scene(resource));
        if (scene == nullptr) return state.SkipWithError("the title menu did not load");
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    // The loader made each new scene current.
    h->UI().SetCurrentScene(h->Scene());
    if (BPC_Error().GetCurrent() != BPC_ERR_OK) state.SkipWithError("the load raised an error");
}
BENCHMARK(BM_TitleMenuLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
