/** @file cBPC_Fixed_Heap_test.cpp The fixed-block heap: runs, the search hint, refusals and its record. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "cBPC_Fixed_Heap.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
}  // namespace

TEST(FixedHeap, InitRefusals) {
    const struct {
        int32_t element, count;
        bool ok;
    } cases[] = {{32, 0, false}, {32, 1, true}, {32, 1000000, true}, {32, 1000001, false}, {0, 4, false}, {-8, 4, false},
                 {1 << 30, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.element << " x " << c.count);
        cBPC_Fixed_Heap heap;
        EXPECT_EQ(heap.Init(c.element, c.count, "F", 0, 4), c.ok);
        EXPECT_EQ(heap.IsInitialised(), c.ok ? 1 : 0);
    }
}

TEST(FixedHeap, FilledFreedAndRefilled) {
    DebugCapture prints;
    cBPC_Fixed_Heap heap;
    ASSERT_TRUE(heap.Init(32, 4, "pool", 0, 4));
    uint8_t* three = static_cast<uint8_t*>(heap.Alloc(96, 4, "T"));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(Address(three) % 64, 0u);
    EXPECT_EQ(heap.UsedBlockCount(), 3);
    EXPECT_EQ(heap.GetHint(), 3);
    std::memset(three, 1, 96);
    EXPECT_EQ(heap.Free(three), 1);
    EXPECT_EQ(heap.GetHint(), 0);
    EXPECT_EQ(heap.FreeBlockCount(), 4);

    void* four = heap.Alloc(128, 4, "T");
    EXPECT_EQ(four, three);
    EXPECT_EQ(heap.GetHint(), 4);  // the run ended at the last block
    heap.Free(four);
    EXPECT_TRUE(prints.Get().empty());

    EXPECT_EQ(heap.Alloc(160, 4, "T"), nullptr);
    EXPECT_EQ(prints.Get(), (std::vector<std::string>{"FIXED HEAP ERROR [pool] - cant find a free block",
                                                      "FIXED HEAP ERROR [pool] - Out of memory"}));
    EXPECT_EQ(heap.GetHint(), -1);
    // A failed search refuses everything, printing only the second text, until a block is freed.
    prints.Clear();
    EXPECT_EQ(heap.Alloc(32, 4, "T"), nullptr);
    EXPECT_EQ(prints.Get(), std::vector<std::string>{"FIXED HEAP ERROR [pool] - Out of memory"});
}

TEST(FixedHeap, SearchStartsAtTheHintThenWraps) {
    cBPC_Fixed_Heap heap;
    ASSERT_TRUE(heap.Init(16, 4, "pool", 0, 4));
    void* block[4];
    for (int i = 0; i < 4; ++i) {
        block[i] = heap.Alloc(16, 4, "T");
        ASSERT_NE(block[i], nullptr);
        if (i > 0) {
            EXPECT_EQ(Address(block[i]) - Address(block[i - 1]), 16u);
        }
    }
    heap.Free(block[0]);
    heap.Free(block[2]);  // hint 2
    EXPECT_EQ(heap.Alloc(16, 4, "T"), block[2]);
    EXPECT_EQ(heap.Alloc(16, 4, "T"), block[0]);  // from block 0 up to the hint
    heap.Free(block[1]);
    heap.Free(block[2]);
    // A run may not pass the last block: two free blocks at 1 and 2 take a two-block run there.
    EXPECT_EQ(heap.Alloc(32, 4, "T"), block[1]);
}

TEST(FixedHeap, OnlyTheStartOfALiveRunIsFreed) {
    DebugCapture prints;
    cBPC_Fixed_Heap heap;
    ASSERT_TRUE(heap.Init(32, 8, "pool", 0, 4));
    uint8_t* run = static_cast<uint8_t*>(heap.Alloc(96, 4, "T"));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(heap.Free(run + 32), 0);  // inside the run
    EXPECT_EQ(heap.Free(run + 5), 0);   // not on a block boundary
    EXPECT_EQ(heap.Free(run + 96), 0);  // a free block
    EXPECT_EQ(prints.Get().size(), 3u);
    EXPECT_EQ(heap.UsedBlockCount(), 3);
    EXPECT_EQ(heap.Free(run), 1);
    EXPECT_EQ(heap.UsedBlockCount(), 0);
    EXPECT_EQ(heap.Free(run), 0);  // twice
}

TEST(FixedHeap, RequestsRoundUpToWholeBlocks) {
    DebugCapture prints;
    cBPC_Fixed_Heap heap;
    ASSERT_TRUE(heap.Init(32, 4, "pool", 0, 4));
    ASSERT_NE(heap.Alloc(33, 4, "T"), nullptr);
    EXPECT_EQ(heap.UsedBlockCount(), 2);
    ASSERT_NE(heap.Alloc(0, 4, "T"), nullptr);
    EXPECT_EQ(heap.UsedBlockCount(), 3);
    EXPECT_EQ(heap.Alloc(-32, 4, "T"), nullptr);
    EXPECT_TRUE(prints.Has("BPC_FIXED - Set_Allocated - allocating a negative amount [-32]"));
    EXPECT_NE(heap.Alloc(32, 4, "T"), nullptr);  // still usable
}

TEST(FixedHeap, AlignmentAndRecord) {
    cBPC_Fixed_Heap heap;
    ASSERT_TRUE(heap.Init(10, 8, "", 42, 16));
    EXPECT_EQ(heap.GetBlockSize(), 16);
    for (int i = 0; i < 8; ++i) {
        void* p = heap.Alloc(10, 16, "T");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Address(p) % 16, 0u);
    }
    cBPC_HeapInfo info;
    heap.GetInfo(info);
    EXPECT_STREQ(info.name, "Not Defined");
    EXPECT_EQ(info.capacity, 8);
    EXPECT_EQ(info.block_size, 16);
    EXPECT_EQ(info.user_value, 42);
    EXPECT_EQ(info.kind, 1);
    EXPECT_EQ(heap.GetKind(), 1);
    EXPECT_EQ(heap.FreeBytes(), 0);
    EXPECT_EQ(heap.UsedBytes(), 16 * 9 + 64);  // the whole buffer
    EXPECT_EQ(heap.LargestFree(), 16);
    EXPECT_EQ(heap.Heap_Check(), 0);

    cBPC_Fixed_Heap small;
    ASSERT_TRUE(small.Init(2, 2, "s", 0, 1));
    EXPECT_EQ(small.GetBlockSize(), 4);  // alignment at least 4

    cBPC_Fixed_Heap wide;
    ASSERT_TRUE(wide.Init(100, 3, "w", 0, 256));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Address(wide.Alloc(100, 256, "T")) % 256, 0u);
}

TEST(FixedHeap, ResetReallocAndManualBuffer) {
    DebugCapture prints;
    void* buffer = std::malloc(20 * 8 + 64);
    cBPC_Fixed_Heap heap;
    ASSERT_TRUE(heap.InitManual(buffer, 18, 8, "manual", 0));  // blocks of 20 bytes
    EXPECT_EQ(heap.GetBlockSize(), 20);
    void* p = heap.Alloc(18, 4, "T");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(heap.Contains(p));
    EXPECT_EQ(heap.Realloc(p, 36), nullptr);
    EXPECT_TRUE(prints.Has("Fixed Memory allocators do not yet support REALLOC"));
    heap.Reset();
    EXPECT_EQ(heap.UsedBlockCount(), 0);
    EXPECT_EQ(heap.GetHint(), 0);
    EXPECT_EQ(static_cast<uint8_t*>(p)[0], 0xFE);
    for (int i = 0; i < 8; ++i) EXPECT_NE(heap.Alloc(18, 4, "T"), nullptr);
    heap.Release();  // frees the caller's buffer: the leak checker would tell otherwise
    EXPECT_EQ(heap.IsInitialised(), 0);
    EXPECT_FALSE(heap.Contains(p));
}

}  // namespace KT_UNITY_FILE
}  // namespace
