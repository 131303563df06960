/** @file cZE_Scene_bench.cpp Loading a large generated scene to ready-to-draw, and making an instance of it, on a GL stand-in. */
#include <benchmark/benchmark.h>

#include "QuietGL.h"
#include "SceneBench.h"
#include "cBPC_Error.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
void NoWait() {}

void BM_LoadSceneToReadyToDraw(benchmark::State& state) {
    quiet_gl::Install();
    scene_bench::LoadToReadyToDraw(state, NoWait);
    BPC_Error().ClearError();
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_LoadSceneToReadyToDraw)->Unit(benchmark::kMillisecond);

void BM_CopyFromIntoAnInstance(benchmark::State& state) {
    quiet_gl::Install();
    scene_bench::CopyIntoAnInstance(state);
    BPC_Error().ClearError();
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_CopyFromIntoAnInstance)->Unit(benchmark::kMicrosecond);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
