/** @file cZE_Scene_display_bench.cpp Loading a large generated scene to ready-to-draw on a real GL context in an X window. */
#include <benchmark/benchmark.h>

#include "DisplayBench.h"
#include "SceneBench.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
void BM_RealGL_LoadSceneToReadyToDraw(benchmark::State& state) {
    if (!display_bench::OpenContext(state)) return;
    scene_bench::LoadToReadyToDraw(state, display_bench::WaitForDriver);
    display_bench::CloseContext(state);
}
BENCHMARK(BM_RealGL_LoadSceneToReadyToDraw)->Unit(benchmark::kMillisecond);

void BM_RealGL_CopyFromIntoAnInstance(benchmark::State& state) {
    if (!display_bench::OpenContext(state)) return;
    scene_bench::CopyIntoAnInstance(state);
    display_bench::CloseContext(state);
}
BENCHMARK(BM_RealGL_CopyFromIntoAnInstance)->Unit(benchmark::kMicrosecond);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
