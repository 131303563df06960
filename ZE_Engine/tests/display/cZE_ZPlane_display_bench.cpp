/** @file cZE_ZPlane_display_bench.cpp Frame costs of the 2D layer system on a real GL context in an X window. */
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "GlxWindow.h"
#include "ZPlaneBench.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"

namespace {
// The driver queues the work: waiting for it makes each frame's time include the upload and the draws.
void WaitForDriver() { glFinish(); }

bool OpenContext(benchmark::State& state) {
    BPC_Error().ResetForTests();
    if (!GlxWindow::Shared().IsReady()) {
        state.SkipWithError("no GL window: run under a virtual X server");
        return false;
    }
    if (ZE_GL().Initialise() != BPC_ERR_OK) {
        state.SkipWithError("the GL context lacks what the engine needs");
        return false;
    }
    return true;
}

// A figure from frames the driver refused is no figure.
void CloseContext(benchmark::State& state) {
    if (glGetError() != GL_NO_ERROR || BPC_Error().GetCurrent() != BPC_ERR_OK)
        state.SkipWithError("the frames raised a GL or engine error");
    ZE_GL().ResetCache();
}

void BM_RealGL_StaticFrameWithFivePercentChanged(benchmark::State& state) {
    if (!OpenContext(state)) return;
    zplane_bench::StaticFrameWithFivePercentChanged(state, WaitForDriver);
    CloseContext(state);
}
BENCHMARK(BM_RealGL_StaticFrameWithFivePercentChanged)->Unit(benchmark::kMillisecond);

void BM_RealGL_DynamicSubmitAndFlush(benchmark::State& state) {
    if (!OpenContext(state)) return;
    zplane_bench::DynamicSubmitAndFlush(state, WaitForDriver);
    CloseContext(state);
}
BENCHMARK(BM_RealGL_DynamicSubmitAndFlush)->Unit(benchmark::kMillisecond);
}  // namespace
