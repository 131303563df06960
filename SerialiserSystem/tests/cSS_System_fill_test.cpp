/** @file cSS_System_fill_test.cpp A save fills only the buffer bytes it uses: its file is the same whatever the caller's buffer held, gaps still hold the fill, and no game bytes stay behind. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

cSS_System* g_fill_ss = nullptr;
bool g_fill_direct = false;  // the section also appends through the buffer itself

// Records through WriteBytes with skips between them, enough to flush a small buffer several times; with
// g_fill_direct one record goes in through the buffer itself.
int32_t SaveWithGaps() {
    g_fill_ss->WriteBlockHeader(40, "GAPS", 12);
    for (int32_t i = 0; i < 12; ++i) {
        if (g_fill_ss->GetPosition() + 40 + 7 >= g_fill_ss->GetBufferSize()) g_fill_ss->FlushChunk();
        const std::string record(40, static_cast<char>('a' + i));
        if (g_fill_direct && i == 5) {
            std::memcpy(g_fill_ss->GetBuffer() + g_fill_ss->GetPosition(), record.data(), record.size());
            g_fill_ss->Advance(40);
        } else {
            g_fill_ss->WriteBytes(record.data(), 40);
        }
        g_fill_ss->Advance(7);  // a gap
    }
    return BPC_Error().GetCurrent();
}

int32_t LoadNothing() { return BPC_Error().GetCurrent(); }

class SaveFill : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_fill_ss = &system;
        g_fill_direct = false;
        system.Register(LoadNothing, SaveWithGaps);
    }
    void TearDown() override { BPC_Error().ResetForTests(); }

    // The file saved through a buffer that held `old` bytes; the buffer as the save left it in `after`.
    std::string Saved(uint8_t old, std::vector<uint8_t>& after) {
        after.assign(SIZE, old);
        cBPC_File out;
        const std::string path = folder.Path("fill.sav");
        EXPECT_EQ(system.Save(&out, path.c_str(), after.data(), SIZE), BPC_ERR_OK);
        return TestFolder::Read(path);
    }

    static constexpr int32_t SIZE = 300;
    TestFolder folder;
    cSS_System system;
};

// The file is what a buffer filled in advance gives, byte for byte: gaps hold the fill, never the old bytes.
TEST_F(SaveFill, TheFileIsTheSameWhateverTheCallersBufferHeld) {
    for (const bool direct : {false, true}) {
        g_fill_direct = direct;
        std::vector<uint8_t> after;
        const std::string filled = Saved(cSS_System::FILL_BYTE, after);
        for (const uint8_t old : {uint8_t{0}, uint8_t{'Z'}, uint8_t{0xFF}}) {
            EXPECT_EQ(Saved(old, after), filled) << "direct " << direct << ", old byte " << int{old};
            // No game byte outlives the save: each byte is the fill or the caller's own.
            for (const uint8_t byte : after) ASSERT_TRUE(byte == old || byte == cSS_System::FILL_BYTE) << int{byte};
        }
        ASSERT_FALSE(filled.empty());
    }
}

// Without a section asking for the buffer itself, the bytes past what one chunk used are never touched.
TEST_F(SaveFill, BytesPastTheUsedPartAreLeftAlone) {
    std::vector<uint8_t> after;
    Saved('Z', after);
    size_t used = 0;
    while (used < after.size() && after[used] == cSS_System::FILL_BYTE) ++used;
    EXPECT_GT(used, 40u);
    EXPECT_LT(used, static_cast<size_t>(SIZE));
    for (size_t i = used; i < after.size(); ++i) ASSERT_EQ(after[i], 'Z') << i;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
