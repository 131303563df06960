/** @file cESYS_MemoryFactory_bench.cpp Loading section "MEMFAC" with many memories of one owner: time grows with the records. */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cESYS_MemoryFactory.h"
#include "cESYS_MemoryRegistry.h"
#include "cESYS_MemorySystem.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr uint16_t kEntityType = 7003;

class cBenchEntity : public cESYS_Base {
public:
    void Get_ID(cID* out) const override { *out = cID(kEntityType, 1); }
    void Set_ID(cID) override {}
};

cBenchEntity* g_entity = nullptr;
std::vector<uint8_t> g_block;
int32_t g_records = 0;

void* Resolve(const cID* id) { return id->GetItemIndex() == 1 ? g_entity : nullptr; }

int32_t SaveBlock() {
    SS_System().WriteBlockHeader(ESYS_MEMORY_RECORD_SIZE, "MEMFAC", g_records);
    for (size_t at = 0; at < g_block.size(); at += 8192) {
        const size_t n = g_block.size() - at < 8192 ? g_block.size() - at : 8192;
        SS_System().WriteBytes(g_block.data() + at, static_cast<int32_t>(n));
    }
    return BPC_Error().GetCurrent();
}

int32_t LoadBlock() { return cESYS_MemoryFactory::Serialise_In(); }

// One owner's memories of one repeatable type, as a shared save may hold them; with a second argument of 1,
// the second half of the records is of a single type, whose one memory then stands behind all the others.
void BM_MemFacLoadOneOwner(benchmark::State& state) {
    BPC_Error().ResetForTests();
    BPC_System().GetTypes().Initialise();
    BPC_System().GetTypes().SetResolver(kEntityType, Resolve);
    static const bool registered = SS_System().Register(LoadBlock, SaveBlock) == BPC_ERR_OK;
    if (!registered) state.SkipWithError("section not registered");
    const cID type = ESYS_MemoryRegistry().Register("bench", ESYS_MEMVALUE_Z32, 100, 0)->id;
    const cID single = ESYS_MemoryRegistry().Register("bench single", ESYS_MEMVALUE_Z32, 100, 1)->id;
    const bool mixed = state.range(1) != 0;
    cBenchEntity entity;
    g_entity = &entity;
    g_records = static_cast<int32_t>(state.range(0));
    g_block.assign(static_cast<size_t>(g_records) * ESYS_MEMORY_RECORD_SIZE, 0);
    for (int32_t i = 0; i < g_records; ++i) {
        uint8_t* r = g_block.data() + static_cast<size_t>(i) * ESYS_MEMORY_RECORD_SIZE;
        BPC_PutU32(r + 0, cID(kEntityType, 1).GetValue());
        BPC_PutU32(r + 4, (mixed && i >= g_records / 2 ? single : type).GetValue());
        BPC_PutI32(r + 16, ESYS_MEMVALUE_Z32);
        BPC_PutF32(r + 20, -0.001f);
        BPC_PutI32(r + 24, i);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "kt-bench-memfac.sav").string();
    std::vector<uint8_t> buffer(1 << 16);
    {
        cBPC_File file;
        if (SS_System().Save(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size())) != BPC_ERR_OK) {
            state.SkipWithError("save failed");
        }
    }
    for (auto _ : state) {
        cBPC_File file;
        file.Open(path.c_str(), BPC_FILE_READ_BINARY);
        if (SS_System().Load(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size())) != BPC_ERR_OK) {
            state.SkipWithError("load failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::remove(path.c_str());
    entity.ESYS_Reset();
    ESYS_MemoryFactory().Clear();
    ESYS_MemoryRegistry().Clear();
    g_entity = nullptr;
}
BENCHMARK(BM_MemFacLoadOneOwner)
    ->ArgsProduct({{10000, 40000, 160000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
