/** @file cR2_Section_bench.cpp Reading every key of a section in file order, and out of order. */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "R2Writer.h"
#include "cR2_Section.h"
#include "cR2_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
struct Fixture {
    explicit Fixture(int keys) {
        R2Writer writer;
        writer.Begin("root").Begin("q_1");
        for (int i = 0; i < keys; ++i) {
            names.push_back("key" + std::to_string(i));
            writer.Int(names.back(), i);
        }
        const std::string image = writer.End("q_1").End("root").Build();
        r2.Create(0);
        r2.LoadFromMemory(image.data(), static_cast<int32_t>(image.size()), "bench.r2");
        cR2_Section root(&r2);
        root.SetToRoot();
        root.FindSection(section, "q_1");
    }
    cR2_System r2;
    cR2_Section section;
    std::vector<std::string> names;
};

void BM_FindKeysInFileOrder(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    cR2_Key key;
    for (auto _ : state)
        for (const std::string& name : f.names) benchmark::DoNotOptimize(f.section.FindKey(name.c_str(), key));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindKeysInFileOrder)->Range(16, 1024)->Complexity();

void BM_FindKeysInReverseOrder(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    cR2_Key key;
    for (auto _ : state)
        for (auto it = f.names.rbegin(); it != f.names.rend(); ++it)
            benchmark::DoNotOptimize(f.section.FindKey(it->c_str(), key));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindKeysInReverseOrder)->Range(16, 1024)->Complexity();
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
