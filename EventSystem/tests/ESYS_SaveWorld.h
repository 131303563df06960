/** @file ESYS_SaveWorld.h Saving and loading through the program's serialiser with per-test sections. */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "ESYS_TestWorld.h"
#include "TestFolder.h"
#include "cBPC_File.h"
#include "cSS_System.h"

namespace esys_test {

// The serialiser keeps its sections for the life of the program: one registered pair forwards to these.
inline std::function<int32_t()> g_save_section;
inline std::function<int32_t()> g_load_section;
inline int32_t g_load_result = -1;  // what the load section returned (a successful Load clears warnings)

inline int32_t SaveDispatch() {
    return g_save_section ? g_save_section() : BPC_Error().GetCurrent();
}
inline int32_t LoadDispatch() {
    g_load_result = g_load_section ? g_load_section() : BPC_Error().GetCurrent();
    return g_load_result;
}

class SaveTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        static const bool registered = SS_System().Register(LoadDispatch, SaveDispatch) == BPC_ERR_OK;
        ASSERT_TRUE(registered);
        g_load_result = -1;
    }
    void TearDown() override {
        g_save_section = nullptr;
        g_load_section = nullptr;
        EntityTest::TearDown();
    }

    int32_t Save(std::function<int32_t()> section) {
        g_save_section = std::move(section);
        std::vector<uint8_t> buffer(1 << 16);
        cBPC_File file;
        return SS_System().Save(&file, folder.Path("game.sav").c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    // Runs the section on the saved game; returns what the section returned.
    int32_t Load(std::function<int32_t()> section) {
        g_load_section = std::move(section);
        std::vector<uint8_t> buffer(1 << 16);
        cBPC_File file;
        file.Open(folder.Path("game.sav").c_str(), BPC_FILE_READ_BINARY);
        SS_System().Load(&file, folder.Path("game.sav").c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
        return g_load_result;
    }
    // A hand-made block: header and raw bytes.
    int32_t SaveBlock(const char* tag, int32_t record_size, int32_t count, const std::vector<uint8_t>& bytes) {
        return Save([=] {
            SS_System().WriteBlockHeader(record_size, tag, count);
            if (!bytes.empty()) SS_System().WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            return BPC_Error().GetCurrent();
        });
    }

    TestFolder folder;
};

inline void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t b[4];
    BPC_PutU32(b + 0, value);
    out.insert(out.end(), b, b + 4);
}

}  // namespace esys_test
