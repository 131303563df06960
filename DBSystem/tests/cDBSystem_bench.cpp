/** @file cDBSystem_bench.cpp The name overlay: loading and building an image of many renamed entries. */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cDBSystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
constexpr int kEntries = 20000;

int32_t Accept(const cDBEntryRecord*, int32_t) { return 1; }

// Written by the overlay itself, as the editor writes it.
std::vector<uint8_t> Image() {
    cDBSystem db;
    for (int i = 0; i < kEntries; ++i) {
        const std::string text = "Renamed " + std::to_string(i);
        db.SetOverlayEntry(cID(20, static_cast<uint16_t>(1 + i)), 1 + i % 7, text.c_str());
    }
    return db.BuildImage();
}

void BM_Overlay_Load(benchmark::State& state) {
    const std::vector<uint8_t> image = Image();
    for (auto _ : state) {
        cDBSystem db;
        db.SetApplyFunction(Accept);
        benchmark::DoNotOptimize(db.LoadImage(image.data(), image.size()));
    }
}
BENCHMARK(BM_Overlay_Load);

void BM_Overlay_Build(benchmark::State& state) {
    const std::vector<uint8_t> image = Image();
    cDBSystem db;
    db.SetApplyFunction(Accept);
    db.LoadImage(image.data(), image.size());
    for (auto _ : state) benchmark::DoNotOptimize(db.BuildImage());
}
BENCHMARK(BM_Overlay_Build);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
