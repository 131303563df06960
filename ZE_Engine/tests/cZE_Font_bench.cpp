/** @file cZE_Font_bench.cpp Laying out a long wrapped text block and writing its glyphs into a 2D layer batch. */
#include <benchmark/benchmark.h>

#include "FontBench.h"
#include "QuietGL.h"
#include "cZE_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
void NoWait() {}

void BM_TextBlock2000In600(benchmark::State& state) {
    quiet_gl::Install();
    font_bench::TextBlock2000In600(state, NoWait);
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_TextBlock2000In600)->Unit(benchmark::kMicrosecond);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
