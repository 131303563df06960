/** @file cZE_ZPlane_bench.cpp Frame costs of the 2D layer system on a GL stand-in that does nothing. */
#include <benchmark/benchmark.h>

#include "QuietGL.h"
#include "ZPlaneBench.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
void NoWait() {}

void BM_StaticFrameWithFivePercentChanged(benchmark::State& state) {
    quiet_gl::Install();
    zplane_bench::StaticFrameWithFivePercentChanged(state, NoWait);
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_StaticFrameWithFivePercentChanged)->Unit(benchmark::kMillisecond);

void BM_DynamicSubmitAndFlush(benchmark::State& state) {
    quiet_gl::Install();
    zplane_bench::DynamicSubmitAndFlush(state, NoWait);
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_DynamicSubmitAndFlush)->Unit(benchmark::kMillisecond);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
