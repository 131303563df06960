/** @file KT_LargeWorld_bench.cpp The large world (ktworld --size large) read through the core's loaders: its load time, and the heap it holds once loaded. */
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <memory>

#include "KT_LargeWorld.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_TypeInfo.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

void BM_LargeWorldLoad(benchmark::State& state) {
    static large_world::Data data;
    BPC_System().GetTypes().Initialise();
    KT_TypeInfo();
    double held = 0.0;
    for (auto _ : state) {
        BPC_Error().ResetForTests();
        cKT_TypeInfo::Register_Resolvers();
        const size_t before = mallinfo2().uordblks;
        auto core = std::make_unique<cKT_Core>(KT_Core_Default_Steps());
        if (!large_world::Load(*core, data)) {
            state.SkipWithError("a loader failed");
            break;
        }
        held = static_cast<double>(mallinfo2().uordblks - before);
        if (core->clubs.GetCount() != static_cast<int32_t>(data.world.clubs.size()) ||
            core->players.GetCount() != static_cast<int32_t>(data.world.players.size())) {
            state.SkipWithError("the loaded counts are not the world's");
            break;
        }
        state.counters["clubs"] = core->clubs.GetCount();
        state.counters["players"] = core->players.GetCount();
        large_world::Unload(*core);
        core.reset();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["held_MB"] = held / (1024.0 * 1024.0);
    state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LargeWorldLoad)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
