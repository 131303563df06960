/** @file cSS_System_peek_test.cpp Looking at the next block's header without taking it, inside and across chunks. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cSS_BlockHeader.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Checks that peeking at a block header leaves it in place for the next read. The round-trip tests
// register a load and a save section on the fixture's serialiser, save to a file and load it back
// with a buffer of the same size. The sections take no arguments, so they reach the serialiser
// through g_ss and leave what they found as text in g_seen, which the test compares once the load
// is over.
cSS_System* g_ss = nullptr;
std::vector<std::string> g_seen;  // what the load section found, step by step
int32_t g_first_size = 0;         // bytes of the first block's record

std::string Describe(const cSS_BlockHeader& h) {
    return std::string(h.tag) + "/" + std::to_string(h.record_size) + "x" + std::to_string(h.count);
}

// A header takes 84 bytes, so the blocks come to 84 + g_first_size and 84 + 12 bytes. Whether they
// share a chunk depends on the buffer size the test picks.
int32_t SaveTwoBlocks() {
    g_ss->WriteBlockHeader(g_first_size, "FIRST", 1);
    g_ss->WriteBytes(std::string(static_cast<size_t>(g_first_size), 'f').data(), g_first_size);
    g_ss->WriteBlockHeader(6, "SECOND", 2);
    g_ss->WriteBytes("secondsecond", 12);
    return BPC_Error().GetCurrent();
}

int32_t PeekThrough() {
    cSS_BlockHeader peeked;
    g_ss->PeekBlockHeader(&peeked);
    g_seen.push_back("peek " + Describe(peeked));
    g_ss->ReadBlock("FIRST", g_first_size, 1);
    std::string first(static_cast<size_t>(g_first_size), '\0');
    g_ss->ReadBytes(first.data(), g_first_size);
    g_seen.push_back(first == std::string(first.size(), 'f') ? "first data" : "first data wrong");
    // Two peeks in a row must give the same answer, even when the first has to go on to the next
    // chunk to find the header.
    for (int i = 0; i < 2; ++i) {
        g_ss->PeekBlockHeader(&peeked);
        g_seen.push_back("peek " + Describe(peeked));
    }
    g_ss->ReadBlock("SECOND", 6, 2);
    g_seen.push_back("read " + Describe(g_ss->GetHeader()));
    std::string second(12, '\0');
    g_ss->ReadBytes(second.data(), 12);
    g_seen.push_back(second);
    return BPC_Error().GetCurrent();
}

class Peek : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_ss = &system;
        g_seen.clear();
    }
    void TearDown() override { BPC_Error().ResetForTests(); }

    // A failed save gives -1 and no load is tried. The save opens its own file from the path,
    // while the load is handed one already open.
    int32_t SaveAndLoad(int32_t buffer_size) {
        std::vector<uint8_t> buffer(static_cast<size_t>(buffer_size));
        cBPC_File out;
        const std::string path = folder.Path("game.sav");
        if (system.Save(&out, path.c_str(), buffer.data(), buffer_size) != BPC_ERR_OK) return -1;
        cBPC_File in;
        in.Open(path.c_str(), BPC_FILE_READ_BINARY);
        return system.Load(&in, path.c_str(), buffer.data(), buffer_size);
    }

    TestFolder folder;
    cSS_System system;
};

TEST_F(Peek, TheNextReadSeesThePeekedHeaderInsideAndAcrossChunks) {
    system.Register(PeekThrough, SaveTwoBlocks);
    // With 100 record bytes the first block ends at 184 and the next header would end at 268:
    // inside 4096, past 250. With 115 it ends at 199, the most a 200-byte buffer takes, since a
    // write that would reach the size flushes first.
    const struct {
        int32_t buffer_size;
        int32_t first_size;
    } cases[] = {
        {4096, 100},  // both blocks in one chunk
        {250, 100},   // the second header opens the second chunk
        {200, 115},   // the first chunk is full to its last byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buffer_size);
        BPC_Error().ResetForTests();
        g_seen.clear();
        g_first_size = c.first_size;
        const std::string first = "FIRST/" + std::to_string(c.first_size) + "x1";
        EXPECT_EQ(SaveAndLoad(c.buffer_size), BPC_ERR_OK);
        EXPECT_EQ(g_seen, (std::vector<std::string>{"peek " + first, "first data", "peek SECOND/6x2",
                                                     "peek SECOND/6x2", "read SECOND/6x2", "secondsecond"}));
    }
}

int32_t PeekAfterEverything() {
    char data[4];
    g_ss->ReadBlock("ONLY", 4, 1);
    g_ss->ReadBytes(data, 4);
    cSS_BlockHeader peeked;
    // A stale count shows whether a failed peek clears the caller's header; the test expects an
    // empty tag and zeros.
    peeked.count = 99;
    g_ss->PeekBlockHeader(&peeked);
    g_seen.push_back(Describe(peeked));
    return BPC_Error().GetCurrent();
}

int32_t PeekIntoShortData() {
    cSS_BlockHeader peeked;
    g_ss->PeekBlockHeader(&peeked);
    g_seen.push_back(Describe(peeked));
    return BPC_Error().GetCurrent();
}

TEST_F(Peek, NothingLeftToPeekAtFailsAsAReadWould) {
    system.Register(PeekAfterEverything, [] {
        g_ss->WriteBlockHeader(4, "ONLY", 1);
        return g_ss->WriteBytes("data", 4);
    });
    EXPECT_EQ(SaveAndLoad(1000), BPC_ERR_FILE);
    EXPECT_EQ(g_seen, std::vector<std::string>{"/0x0"});
}

TEST_F(Peek, FewerBytesThanAHeaderInTheChunkAreRefused) {
    // Twelve bytes are in the chunk where a header needs 84.
    system.Register(PeekIntoShortData, [] { return g_ss->WriteBytes("not a header", 12); });
    EXPECT_EQ(SaveAndLoad(1000), BPC_ERR_SS_CORRUPT_LOAD);
    EXPECT_EQ(g_seen, std::vector<std::string>{"/0x0"});
}

TEST_F(Peek, OutsideALoadOrWithoutAHeaderToFillItIsRefused) {
    cSS_BlockHeader peeked;
    EXPECT_EQ(system.PeekBlockHeader(&peeked), BPC_ERR_FILE_NOT_OPEN);
    BPC_Error().ResetForTests();
    // The null pointer is judged before the missing load, hence another code than above.
    EXPECT_EQ(system.PeekBlockHeader(nullptr), BPC_ERR_SS_NO_LOAD_BUFFER);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
