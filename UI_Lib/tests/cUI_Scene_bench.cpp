/** @file cUI_Scene_bench.cpp Loading a 500-element menu file, and one scene update on a GL stand-in. */
#include <benchmark/benchmark.h>

#include "QuietGL.h"
#include "UI_TestElements.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// 500 elements: 50 groups of a parent and nine children, each with a name and a few records.
WB_Menu FiveHundred() {
    WB_Menu menu;
    menu.strings = {"", "Screen_Bench"};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = 64;
    layer.static_capacity = 512;
    menu.layers.push_back(layer);
    for (uint16_t group = 0; group < 50; ++group) {
        const auto parent = static_cast<uint16_t>(group * 10 + 1);
        WB_MenuNode top = TestNode(parent, 0, {1, 2});
        top.x = 20.0f * group;
        top.name_hash = static_cast<int32_t>(parent) * 7919;
        menu.nodes.push_back(top);
        for (uint16_t i = 1; i < 10; ++i) {
            WB_MenuNode child = TestNode(static_cast<uint16_t>(parent + i), parent, {3});
            child.x = 5.0f * i;
            child.flags = 1u | (5u << 4);
            menu.nodes.push_back(child);
        }
    }
    return menu;
}

void BM_LoadFiveHundredElementMenu(benchmark::State& state) {
    RegisterTestKinds();
    cUI_System ui;
    const std::vector<uint8_t> image = WB_BuildMenuFile(FiveHundred());
    cUI_Scene scene;
    for (auto _ : state) {
        scene.LoadMenuImage(image.data(), image.size(), "bench.mnb");
        benchmark::DoNotOptimize(scene.GetElementTable().data());
    }
    state.counters["elements"] = static_cast<double>(scene.GetElementTable().size());
    UI_ClearElementKinds();
}
BENCHMARK(BM_LoadFiveHundredElementMenu)->Unit(benchmark::kMillisecond);

void BM_UpdateFiveHundredElementScene(benchmark::State& state) {
    quiet_gl::Install();
    RegisterTestKinds();
    cUI_System ui;
    const std::vector<uint8_t> image = WB_BuildMenuFile(FiveHundred());
    cUI_Scene scene;
    scene.LoadMenuImage(image.data(), image.size(), "bench.mnb");
    scene.Draw();
    int frame = 0;
    for (auto _ : state) {
        // A tenth of the groups move each frame, as an animation would.
        for (size_t g = 0; g < scene.GetElements().size(); g += 10) {
            cUI_Base* e = scene.GetElements()[g];
            e->SetLocalPositionIfChanged(ZVec3f{static_cast<float>(frame % 100), 10, 0});
        }
        scene.Update();
        ++frame;
    }
    UI_ClearElementKinds();
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_UpdateFiveHundredElementScene)->Unit(benchmark::kMicrosecond);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
