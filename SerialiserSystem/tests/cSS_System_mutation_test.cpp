/** @file cSS_System_mutation_test.cpp Seeded damage to a valid multi-chunk save: refused or loaded intact, never a fault. */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "SS_TestSections.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace ss_test;

namespace {

constexpr int32_t BUFFER_SIZE = 4096;

std::vector<size_t> ChunkStarts(const std::string& bytes) {
    std::vector<size_t> starts;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        starts.push_back(at);
        at += 8 + BPC_GetU32(reinterpret_cast<const uint8_t*>(bytes.data() + at));
    }
    return starts;
}

TEST(cSS_System_Mutation, DamagedSavesAreRefusedOrLoadIntact) {
    BPC_Error().ResetForTests();
    TestFolder folder;
    cSS_System system;
    g_blocks = {{"ALPHA", 12, 300, 1, false}, {"BETA", 700, 12, 2, true}, {"EMPTY", 9, 0, 3, false},
                {"DELTA", 250, 40, 4, false}, {"LAST", 48, 1, 5, false}};
    RegisterSections(system);
    const std::string path = folder.Path("game.sav");
    ASSERT_EQ(SaveTo(system, path, BUFFER_SIZE), BPC_ERR_OK);
    const std::string good = TestFolder::Read(path);
    const std::vector<size_t> starts = ChunkStarts(good);
    ASSERT_GE(starts.size(), 6u);
    ASSERT_EQ(LoadFrom(system, path, BUFFER_SIZE), BPC_ERR_OK);
    ASSERT_TRUE(AllLoaded());

    std::mt19937 random(20121113);
    auto below = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const uint32_t kHuge[] = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, BUFFER_SIZE + 1u, BUFFER_SIZE, 0u};
    int refused = 0;
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = good;
        const int kind = round % 5;
        switch (kind) {
            case 0:  // truncation
                bytes.resize(below(good.size()));
                break;
            case 1:  // one to three flipped bits anywhere
                for (size_t n = 1 + below(3); n > 0; --n) bytes[below(bytes.size())] ^= static_cast<char>(1 << below(8));
                break;
            case 2: {  // a huge or impossible size field
                uint8_t raw[4];
                BPC_PutU32(raw, kHuge[below(std::size(kHuge))]);
                bytes.replace(starts[below(starts.size())] + 4 * below(2), 4, reinterpret_cast<char*>(raw), 4);
                break;
            }
            case 3: {  // a chunk header byte replaced
                bytes[starts[below(starts.size())] + below(8)] = static_cast<char>(below(256));
                break;
            }
            default: {  // a whole chunk dropped
                const size_t i = below(starts.size());
                const size_t end = i + 1 < starts.size() ? starts[i + 1] : good.size();
                bytes.erase(starts[i], end - starts[i]);
                break;
            }
        }
        if (bytes == good) continue;
        folder.Write("game.sav", bytes);
        BPC_Error().ResetForTests();
        const int32_t result = LoadFrom(system, path, round % 2 ? BUFFER_SIZE : 2 * BUFFER_SIZE);
        EXPECT_EQ(system.Is_Busy(), 0);
        if (result == BPC_ERR_OK) {
            // Accepted: then every section found exactly what was saved.
            EXPECT_TRUE(AllLoaded()) << "round " << round << " kind " << kind;
            EXPECT_NE(kind, 0) << "a truncated save was accepted, round " << round;
            ++loaded;
        } else {
            EXPECT_EQ(system.GetLastResult(), result);
            EXPECT_TRUE(BPC_ISFATAL() || result == BPC_ERR_END_OF_BUFFER) << "round " << round << " code " << result;
            ++refused;
        }
    }
    EXPECT_GT(refused, 350);
    std::printf("refused %d, loaded intact %d\n", refused, loaded);
    BPC_Error().ResetForTests();
}

// The game clears a damaged load's error and plays on, but a fatal error leaves the error system locked: a damaged
// save read afterwards is refused all the same, by the load's own result.
TEST(cSS_System_Mutation, DamagedSavesAreRefusedWhileTheErrorSystemIsLocked) {
    BPC_Error().ResetForTests();
    TestFolder folder;
    cSS_System system;
    g_blocks = {{"ALPHA", 12, 300, 1, false}, {"BETA", 700, 12, 2, true}, {"LAST", 48, 1, 5, false}};
    RegisterSections(system);
    const std::string path = folder.Path("game.sav");
    ASSERT_EQ(SaveTo(system, path, BUFFER_SIZE), BPC_ERR_OK);
    const std::string good = TestFolder::Read(path);
    const std::vector<size_t> starts = ChunkStarts(good);
    ASSERT_GE(starts.size(), 3u);
    BPC_SETERROR(BPC_ERR_FILE);
    ASSERT_TRUE(BPC_Error().IsLocked());
    BPC_Error().ClearError();

    std::mt19937 random(4711);
    std::string noise(2000, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty", ""},
                 {"cut in a chunk", good.substr(0, good.size() / 2)},
                 {"the last chunk dropped", good.substr(0, starts.back())},
                 {"noise", noise}};
    for (const auto& c : cases) {
        folder.Write("game.sav", c.bytes);
        const int32_t result = LoadFrom(system, path, BUFFER_SIZE);
        EXPECT_NE(result, BPC_ERR_OK) << c.name;
        EXPECT_EQ(system.GetLastResult(), result) << c.name;
        EXPECT_EQ(system.Is_Busy(), 0) << c.name;
    }
    folder.Write("game.sav", good);
    EXPECT_EQ(LoadFrom(system, path, BUFFER_SIZE), BPC_ERR_OK) << "the whole save loads";
    EXPECT_TRUE(AllLoaded());
    BPC_Error().ResetForTests();
}

// While the error system is locked a refused block records nothing: the refusal itself must stop the load, and the
// refused count must not reach the section that reads by it.
TEST(cSS_System_Mutation, WhileLockedARefusedBlockEndsTheLoadAndHandsOnNoCount) {
    BPC_Error().ResetForTests();
    TestFolder folder;
    cSS_System system;
    g_blocks = {{"ALPHA", 12, 300, 1, false}, {"BETA", 700, 12, 2, true}, {"LAST", 48, 1, 5, false}};
    RegisterSections(system);
    const std::string path = folder.Path("game.sav");
    ASSERT_EQ(SaveTo(system, path, BUFFER_SIZE), BPC_ERR_OK);
    BPC_SETERROR(BPC_ERR_FILE);
    ASSERT_TRUE(BPC_Error().IsLocked());
    BPC_Error().ClearError();

    // The second section asks for another block than the file holds there.
    g_blocks[1].tag = "GAMMA";
    EXPECT_NE(LoadFrom(system, path, BUFFER_SIZE), BPC_ERR_OK);
    EXPECT_EQ(g_loaded[0], 1);
    EXPECT_EQ(g_loaded[1], 0) << "the refused block's count was handed on and its records read";
    EXPECT_EQ(g_loaded[2], -1) << "a section after the refused read ran";

    // A save that cannot be written is no success either.
    g_blocks[1].tag = "BETA";
    const std::string nowhere = folder.Path("missing/game.sav");
    EXPECT_NE(SaveTo(system, nowhere, BUFFER_SIZE), BPC_ERR_OK);
    EXPECT_NE(system.GetLastResult(), BPC_ERR_OK);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    BPC_Error().ResetForTests();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
