/** @file cZE_ZPlane_display_bench.cpp Frame costs of the 2D layer system on a real GL context in an X window. */
#include <benchmark/benchmark.h>

#include "DisplayBench.h"
#include "ZPlaneBench.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
void BM_RealGL_StaticFrameWithFivePercentChanged(benchmark::State& state) {
    if (!display_bench::OpenContext(state)) return;
    zplane_bench::StaticFrameWithFivePercentChanged(state, display_bench::WaitForDriver);
    display_bench::CloseContext(state);
}
BENCHMARK(BM_RealGL_StaticFrameWithFivePercentChanged)->Unit(benchmark::kMillisecond);

void BM_RealGL_DynamicSubmitAndFlush(benchmark::State& state) {
    if (!display_bench::OpenContext(state)) return;
    zplane_bench::DynamicSubmitAndFlush(state, display_bench::WaitForDriver);
    display_bench::CloseContext(state);
}
BENCHMARK(BM_RealGL_DynamicSubmitAndFlush)->Unit(benchmark::kMillisecond);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
