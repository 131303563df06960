/** @file cZE_Font_bench.cpp Laying out a long wrapped text block and writing its glyphs into a 2D layer batch. */
#include <benchmark/benchmark.h>

#include "FontBench.h"
#include "QuietGL.h"
#include "cZE_GL.h"

namespace {
void NoWait() {}

void BM_TextBlock2000In600(benchmark::State& state) {
    quiet_gl::Install();
    font_bench::TextBlock2000In600(state, NoWait);
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_TextBlock2000In600)->Unit(benchmark::kMicrosecond);
}  // namespace
