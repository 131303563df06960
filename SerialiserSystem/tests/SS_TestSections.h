/** @file SS_TestSections.h Save sections driven by a table of blocks, for the serialiser's tests and benchmark. */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cSS_System.h"

namespace ss_test {

// One section per block: a header, then `count` records, each written with its own WriteBytes.
struct BlockSpec {
    std::string tag;
    int32_t record_size = 0;
    int32_t count = 0;
    uint32_t seed = 0;
    bool random = false;  // incompressible records instead of patterned ones
};

// g_blocks must hold no more blocks than this: a ninth would get no section, and AllLoaded would
// index past the end of g_loaded.
constexpr size_t MAX_SECTIONS = 8;

// Sections are plain function pointers with no context argument, so they find the serialiser and
// the block table here. Both are looked up on each run: a test may change g_blocks after
// registering.
inline cSS_System* g_system = nullptr;
inline std::vector<BlockSpec> g_blocks;
// Per section: 1 when its load found every record as saved, 0 when it found something else, -1 not run.
inline std::array<int, MAX_SECTIONS> g_loaded{};

// The low bits of such a generator repeat after few steps, so the lowest eight are dropped before
// the caller keeps one byte.
inline uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The bytes depend on the block and the record number alone, so a load can rebuild what was saved
// and compare. Patterned, with seed 1, record 2, byte 20: (14 + 1) ^ 1 = 14.
inline void MakeRecord(const BlockSpec& block, int32_t record, std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(block.record_size));
    uint32_t state = block.seed * 2654435761u + static_cast<uint32_t>(record);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = block.random ? static_cast<uint8_t>(NextRandom(state))
                              : static_cast<uint8_t>((record * 7 + static_cast<int32_t>(i / 16)) ^ block.seed);
}

template <size_t I>
int32_t SaveSection() {
    // All MAX_SECTIONS pairs are registered whatever the table's size; those past its end write
    // nothing.
    if (I >= g_blocks.size()) return BPC_Error().GetCurrent();
    const BlockSpec& block = g_blocks[I];
    g_system->WriteBlockHeader(block.record_size, block.tag.c_str(), block.count);
    std::vector<uint8_t> record;
    for (int32_t r = 0; r < block.count && !BPC_ISFATAL(); ++r) {
        MakeRecord(block, r, record);
        g_system->WriteBytes(record.data(), block.record_size);
    }
    return BPC_Error().GetCurrent();
}

template <size_t I>
int32_t LoadSection() {
    if (I >= g_blocks.size()) return BPC_Error().GetCurrent();
    const BlockSpec& block = g_blocks[I];
    // Set before the first read, so an early return below leaves 0 rather than -1.
    g_loaded[I] = 0;
    g_system->ReadBlock(block.tag.c_str(), block.record_size, 1000000);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // ReadBlock has only held the count to the range 0 to 1000000; the exact number is compared
    // here.
    if (g_system->GetCount() != block.count) return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    std::vector<uint8_t> expected;
    std::vector<uint8_t> got(static_cast<size_t>(block.record_size));
    for (int32_t r = 0; r < block.count; ++r) {
        g_system->ReadBytes(got.data(), block.record_size);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        MakeRecord(block, r, expected);
        // A mismatch raises no error: the load may still return success, and AllLoaded then shows
        // that wrong bytes were accepted.
        if (got != expected) return BPC_Error().GetCurrent();
    }
    g_loaded[I] = 1;
    return BPC_Error().GetCurrent();
}

template <size_t... I>
void RegisterAll(cSS_System& system, std::index_sequence<I...>) {
    (system.Register(LoadSection<I>, SaveSection<I>), ...);
}

// Registers one section per block of g_blocks (at most MAX_SECTIONS).
inline void RegisterSections(cSS_System& system) {
    g_system = &system;
    RegisterAll(system, std::make_index_sequence<MAX_SECTIONS>{});
    g_loaded.fill(-1);
}

inline bool AllLoaded() {
    for (size_t i = 0; i < g_blocks.size(); ++i)
        if (g_loaded[i] != 1) return false;
    return true;
}

inline int32_t SaveTo(cSS_System& system, const std::string& path, int32_t buffer_size) {
    std::vector<uint8_t> buffer(static_cast<size_t>(buffer_size));
    cBPC_File file;
    return system.Save(&file, path.c_str(), buffer.data(), buffer_size);
}

inline int32_t LoadFrom(cSS_System& system, const std::string& path, int32_t buffer_size) {
    // Clears an earlier load's marks; a section this load never reaches keeps -1.
    g_loaded.fill(-1);
    std::vector<uint8_t> buffer(static_cast<size_t>(buffer_size));
    cBPC_File file;
    file.Open(path.c_str(), BPC_FILE_READ_BINARY);
    return system.Load(&file, path.c_str(), buffer.data(), buffer_size);
}

}  // namespace ss_test
