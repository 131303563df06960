/** @file KT_SaveHarness.h Core save blocks written and read through the program's serialiser, one test at a time. */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cSS_BlockHeader.h"
#include "cSS_System.h"

namespace kt_test {

// The serialiser keeps its sections for the program's life: one registered pair forwards to these.
inline std::function<int32_t()> g_save_section;
inline std::function<int32_t()> g_load_section;
inline int32_t g_load_result = -1;

inline int32_t SaveDispatch() { return g_save_section ? g_save_section() : BPC_Error().GetCurrent(); }
inline int32_t LoadDispatch() {
    g_load_result = g_load_section ? g_load_section() : BPC_Error().GetCurrent();
    return g_load_result;
}

class SaveHarness {
public:
    SaveHarness() {
        // Whole-game tests make the list anew and forget it again; the harness then registers its pair again.
        if (SS_System().Find(LoadDispatch, SaveDispatch) < 0) {
            EXPECT_EQ(SS_System().Register(LoadDispatch, SaveDispatch), BPC_ERR_OK);
        }
    }
    ~SaveHarness() {
        g_save_section = nullptr;
        g_load_section = nullptr;
    }

    // The result of the whole save.
    int32_t Save(std::function<int32_t()> section) {
        g_save_section = std::move(section);
        std::vector<uint8_t> buffer(1 << 16);
        cBPC_File file;
        return SS_System().Save(&file, Path().c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    // The result of the whole load; the section's own result is in g_load_result.
    int32_t Load(std::function<int32_t()> section) {
        g_load_section = std::move(section);
        g_load_result = -1;
        std::vector<uint8_t> buffer(1 << 16);
        cBPC_File file;
        file.Open(Path().c_str(), BPC_FILE_READ_BINARY);
        return SS_System().Load(&file, Path().c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    // A save holding exactly these bytes; the error system is clear before and after.
    int32_t SaveStream(const std::string& bytes) {
        BPC_Error().ResetForTests();
        const int32_t result = Save([&] {
            SS_System().WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            return BPC_Error().GetCurrent();
        });
        BPC_Error().ResetForTests();
        return result;
    }
    std::string Path() const { return folder.Path("game.sav"); }

    TestFolder folder;
};

// One hand-made block: a header and the bytes after it.
struct RawBlock {
    std::string tag;
    int32_t record_size = 0;
    int32_t count = 0;
    std::vector<uint8_t> bytes;
};

inline int32_t WriteRawBlocks(const std::vector<RawBlock>& blocks) {
    for (const RawBlock& block : blocks) {
        SS_System().WriteBlockHeader(block.record_size, block.tag.c_str(), block.count);
        if (!block.bytes.empty()) SS_System().WriteBytes(block.bytes.data(), static_cast<int32_t>(block.bytes.size()));
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

// The blocks' bytes as the serialiser hands them to a section's reader.
inline std::string StreamOf(const std::vector<RawBlock>& blocks) {
    std::string out;
    for (const RawBlock& block : blocks) {
        cSS_BlockHeader header;
        header.count = block.count;
        header.record_size = block.record_size;
        header.SetTag(block.tag.c_str());
        header.version_a = header.version_b = 1;
        uint8_t raw[cSS_BlockHeader::SIZE];
        header.Encode(raw);
        out.append(reinterpret_cast<char*>(raw), sizeof raw);
        out.append(block.bytes.begin(), block.bytes.end());
    }
    return out;
}

// One seeded damage of a good stream, by round: a cut, flipped bits, one of `words` over a word, a run removed.
inline std::string DamageStream(const std::string& good, std::mt19937& random, int round,
                                const std::vector<uint32_t>& words) {
    auto below = [&random](size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    std::string bytes = good;
    switch (round % 4) {
        case 0:
            bytes.resize(below(bytes.size()));
            break;
        case 1:
            for (size_t n = 1 + below(3); n > 0; --n) bytes[below(bytes.size())] ^= static_cast<char>(1 << below(8));
            break;
        case 2: {
            uint8_t word[4];
            BPC_PutU32(word, words[below(words.size())]);
            bytes.replace(4 * below(bytes.size() / 4), 4, reinterpret_cast<char*>(word), 4);
            break;
        }
        default:
            bytes.erase(below(bytes.size()), 1 + below(30));
            break;
    }
    return bytes;
}

inline void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t b[4];
    BPC_PutU32(b, value);
    out.insert(out.end(), b, b + 4);
}

// Records one after the other, as a block holds them.
inline std::vector<uint8_t> Join(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out;
    for (const auto& record : records) out.insert(out.end(), record.begin(), record.end());
    return out;
}

}  // namespace kt_test
