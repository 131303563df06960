/** @file cESYS_Base_bench.cpp One day's entity steps over a large population with memories and events. */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cBPC_Error.h"
#include "cESYS_Base.h"
#include "cESYS_MemoryRegistry.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

KT_GameTime g_now = 0;

class cBenchEntity : public cESYS_Base {
public:
    explicit cBenchEntity(uint16_t index) : own_id(7003, index) {}
    void Get_ID(cID* out) const override { *out = own_id; }
    void Set_ID(cID id) override { own_id = id; }
    cID own_id;
};

// Every entity holds a few memories (some expiring) and two events without Lua conditions.
void BM_EntityDailyStep(benchmark::State& state) {
    BPC_Error().ResetForTests();
    ESYS_SetClock([] { return g_now; });
    const cID short_type = ESYS_MemoryRegistry().Register("short", 9, 3, 0)->id;
    const cID long_type = ESYS_MemoryRegistry().Register("long", 5, 300, 1)->id;
    std::vector<std::unique_ptr<cBenchEntity>> entities;
    for (int64_t i = 1; i <= state.range(0); ++i) {
        auto entity = std::make_unique<cBenchEntity>(static_cast<uint16_t>(i));
        entity->Event_Add("DAY", 1, "", 0);
        entity->Event_Add("WEEK", 7, "", 1);
        entities.push_back(std::move(entity));
    }
    for (auto _ : state) {
        g_now += 1440;
        for (auto& entity : entities) {
            entity->Memory_AddFloat(short_type, 1.0f, -2.0f);
            entity->Memory_AddZ32(long_type, 1, 3.0f);
            entity->ESYS_Process();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    entities.clear();
    ESYS_MemoryRegistry().Clear();
    ESYS_SetClock(nullptr);
}
BENCHMARK(BM_EntityDailyStep)->Arg(1000)->Arg(20000);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
