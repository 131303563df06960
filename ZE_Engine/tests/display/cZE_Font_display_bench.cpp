/** @file cZE_Font_display_bench.cpp The text-block workload on a real GL context in an X window. */
#include <benchmark/benchmark.h>

#include "DisplayBench.h"
#include "FontBench.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
void BM_RealGL_TextBlock2000In600(benchmark::State& state) {
    if (!display_bench::OpenContext(state)) return;
    font_bench::TextBlock2000In600(state, display_bench::WaitForDriver);
    display_bench::CloseContext(state);
}
BENCHMARK(BM_RealGL_TextBlock2000In600)->Unit(benchmark::kMicrosecond);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
