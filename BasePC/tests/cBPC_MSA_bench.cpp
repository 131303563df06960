/** @file cBPC_MSA_bench.cpp Name look-ups: an MSA record by ID, then its text in the table's strings. */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "TextFixtures.h"
#include "cBPC_CharMap.h"
#include "cBPC_MSA.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
constexpr int kRows = 50000;

void BM_MSA_NameLookup(benchmark::State& state) {
    std::vector<fixtures::Record> records;
    std::vector<std::string> texts;
    for (int i = 0; i < kRows; ++i) {
        // IDs run downwards, so row 0 holds ID 50000 and the last row ID 1. The ID fills bytes 0
        // to 3, which puts the two string numbers at offsets 12 and 16.
        records.push_back({kRows - i, {0, 0, static_cast<uint32_t>(2 * i), static_cast<uint32_t>(2 * i + 1)}});
        texts.push_back("First" + std::to_string(i));
        texts.push_back("Last" + std::to_string(i));
    }
    const std::string msa = fixtures::MSA("Players", 24, records);
    const auto [text, offsets] = fixtures::StringTable(texts);
    cBPC_MSA_Persons table;
    table.LoadFromMemory(fixtures::Bytes(msa), msa.size());
    cBPC_StringTable strings;
    strings.LoadFromMemory(fixtures::Bytes(text), text.size(), fixtures::Bytes(offsets), offsets.size());
    int32_t id = 1;
    for (auto _ : state) {
        const cBPC_MSA_PersonRecord* r = table.GetRecord(id);
        // Offset 16 holds the odd string number: ID 1 comes from i = 49999 and leads to string
        // 99999, "Last49999". The record pointer needs no null test, as each ID from 1 to kRows
        // has a row.
        benchmark::DoNotOptimize(strings.GetString(r->U32At(16)));
        // Steps through 1 to 50000 and wraps, as 50000 % 50000 + 1 is 1; ID 0 is never asked for.
        id = id % kRows + 1;
    }
}
BENCHMARK(BM_MSA_NameLookup);

void BM_MSA_Load(benchmark::State& state) {
    std::vector<fixtures::Record> records;
    for (int i = 0; i < kRows; ++i) records.push_back({i + 1, {1, 2, 3, 4, 5}});
    const std::string msa = fixtures::MSA("Players", 24, records);
    for (auto _ : state) {
        // A new table for each pass, so its construction and destruction are timed along with the
        // load.
        cBPC_MSA_Persons table;
        benchmark::DoNotOptimize(table.LoadFromMemory(fixtures::Bytes(msa), msa.size()));
    }
}
BENCHMARK(BM_MSA_Load);

void BM_CharMap_MakeUpper(benchmark::State& state) {
    const std::string map = fixtures::WesternMap();
    cBPC_CharMap::LoadFromMemory(1252, fixtures::Bytes(map), map.size());
    std::string name = "olympique de marseille";
    for (auto _ : state) {
        cBPC_CharMap::MakeUpper(name.data());
        // Both calls work in place; going back to lower case gives the next pass letters to raise
        // again. The time reported covers the two together.
        cBPC_CharMap::MakeLower(name.data());
        benchmark::DoNotOptimize(name.data());
    }
    cBPC_CharMap::Free();
}
BENCHMARK(BM_CharMap_MakeUpper);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
