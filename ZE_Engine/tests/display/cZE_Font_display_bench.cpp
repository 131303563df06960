/** @file cZE_Font_display_bench.cpp The text-block workload on a real GL context in an X window. */
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "FontBench.h"
#include "GlxWindow.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"

namespace {
void BM_RealGL_TextBlock2000In600(benchmark::State& state) {
    BPC_Error().ResetForTests();
    if (!GlxWindow::Shared().IsReady()) {
        state.SkipWithError("no GL window: run under a virtual X server");
        return;
    }
    if (ZE_GL().Initialise() != BPC_ERR_OK) {
        state.SkipWithError("the GL context lacks what the engine needs");
        return;
    }
    // Waiting for the driver makes each layout's time include its vertex uploads.
    font_bench::TextBlock2000In600(state, [] { glFinish(); });
    if (glGetError() != GL_NO_ERROR || BPC_Error().GetCurrent() != BPC_ERR_OK)
        state.SkipWithError("the layouts raised a GL or engine error");
    ZE_GL().ResetCache();
}
BENCHMARK(BM_RealGL_TextBlock2000In600)->Unit(benchmark::kMicrosecond);
}  // namespace
