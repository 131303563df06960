/** @file cSS_System_bench.cpp Saving and loading 20 MB of mixed blocks with the game's work buffer sizes. */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// The records lie back to back in `data`, made before any timing starts, so the save loop measures
// the serialiser and not the making of bytes.
struct Block {
    const char* tag;
    int32_t record_size;
    int32_t count;
    bool random;
    std::vector<uint8_t> data;
};

// About 20 MB: many small records, incompressible medium ones, large patterned ones.
std::vector<Block> g_blocks;
cSS_System* g_system = nullptr;
std::vector<uint8_t> g_scratch;

// Each Fixture calls this, but the blocks are built once and shared by all later runs.
void MakeBlocks() {
    if (!g_blocks.empty()) return;
    g_blocks = {{"SMALL", 12, 400000, false, {}}, {"MEDIUM", 1000, 5000, true, {}}, {"LARGE", 4000, 2500, false, {}},
                {"EMPTY", 8, 0, false, {}}, {"ODD", 333, 3000, true, {}}};
    // A fixed start value gives the same bytes in every process, which keeps timings comparable.
    uint32_t state = 12345;
    for (Block& b : g_blocks) {
        b.data.resize(static_cast<size_t>(b.record_size) * static_cast<size_t>(b.count));
        for (size_t i = 0; i < b.data.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of this generator repeat quickly and
            // would pack well. Patterned, byte 70 is 1 ^ 5 = 4.
            b.data[i] = b.random ? static_cast<uint8_t>(state >> 24) : static_cast<uint8_t>((i / 64) ^ (i % 13));
        }
    }
}

// Counts unpacked bytes plus 84 for each block's header, so EMPTY adds 84. The sum is 20,799,420,
// just under the 20,971,520 bytes of the largest work buffer.
int64_t TotalBytes() {
    int64_t n = 0;
    for (const Block& b : g_blocks) n += static_cast<int64_t>(b.data.size()) + 84;
    return n;
}

// One WriteBytes per record: SMALL alone makes 400,000 calls, so the cost of a call shows beside
// the cost of packing.
template <size_t I>
int32_t SaveBlock() {
    const Block& b = g_blocks[I];
    g_system->WriteBlockHeader(b.record_size, b.tag, b.count);
    for (int32_t r = 0; r < b.count && !BPC_ISFATAL(); ++r)
        g_system->WriteBytes(b.data.data() + static_cast<size_t>(r) * b.record_size, b.record_size);
    return BPC_Error().GetCurrent();
}

template <size_t I>
int32_t LoadBlock() {
    const Block& b = g_blocks[I];
    // The saved count doubles as the highest one accepted. The bytes read are not compared; this
    // measures speed only.
    g_system->ReadBlock(b.tag, b.record_size, b.count);
    g_scratch.resize(static_cast<size_t>(b.record_size));
    for (int32_t r = 0; r < g_system->GetCount() && !BPC_ISFATAL(); ++r) g_system->ReadBytes(g_scratch.data(), b.record_size);
    return BPC_Error().GetCurrent();
}

struct Fixture {
    Fixture() {
        // A fatal error left by an earlier benchmark would stop the record loops at once.
        BPC_Error().ResetForTests();
        MakeBlocks();
        g_system = &system;
        // The index must be a compile-time constant, so each block has its own line. A block added
        // to g_blocks without one would be counted by TotalBytes but never written.
        system.Register(LoadBlock<0>, SaveBlock<0>);
        system.Register(LoadBlock<1>, SaveBlock<1>);
        system.Register(LoadBlock<2>, SaveBlock<2>);
        system.Register(LoadBlock<3>, SaveBlock<3>);
        system.Register(LoadBlock<4>, SaveBlock<4>);
    }
    int32_t Save(std::vector<uint8_t>& buffer) {
        cBPC_File file;
        return system.Save(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    int32_t Load(std::vector<uint8_t>& buffer) {
        cBPC_File file;
        file.Open(path.c_str(), BPC_FILE_READ_BINARY);
        return system.Load(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    ~Fixture() { std::filesystem::remove(path); }
    // The process id keeps two benchmark runs at the same time off each other's file.
    std::string path =
        (std::filesystem::temp_directory_path() / ("kt-bench-" + std::to_string(getpid()) + ".sav")).string();
    cSS_System system;
};

// Argument: the work buffer in MB (the game uses 1, 10 and 20).
void BM_Save(benchmark::State& state) {
    Fixture f;
    std::vector<uint8_t> buffer(static_cast<size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        if (f.Save(buffer) != BPC_ERR_OK) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

void BM_Load(benchmark::State& state) {
    Fixture f;
    std::vector<uint8_t> buffer(static_cast<size_t>(state.range(0)) << 20);
    // The file is made once, outside the timed loop, with the same buffer size, so the argument
    // also changes how the file is cut into chunks.
    if (f.Save(buffer) != BPC_ERR_OK) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (f.Load(buffer) != BPC_ERR_OK) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

BENCHMARK(BM_Save)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
