/** @file cBPC_Heap_test.cpp The dynamic heap: splitting, coalescing, alignment, failures and statistics. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "cBPC_Heap.h"
#include "cBPC_MemorySystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class DynamicHeap : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(heap.Init(1000, "test", 7)); }
    cBPC_Heap heap;
};
}  // namespace

TEST_F(DynamicHeap, FreshHeapIsOneFreeBlock) {
    EXPECT_EQ(heap.IsInitialised(), 1);
    EXPECT_EQ(heap.FreeBlockCount(), 1);
    EXPECT_EQ(heap.UsedBlockCount(), 0);
    EXPECT_EQ(heap.FreeBytes(), 1000);
    EXPECT_EQ(heap.LargestFree(), 980);
    EXPECT_EQ(heap.UsedBytes(), 0);
    EXPECT_EQ(heap.GetKind(), 2);
    cBPC_Heap empty;
    EXPECT_FALSE(empty.Init(19, "small", 0));
    EXPECT_EQ(empty.IsInitialised(), 0);
}

TEST_F(DynamicHeap, SplitOrTakeWhole) {
    // A hole of total 120 between two used blocks; freed last, it heads the free list.
    const struct {
        int32_t size;
        int32_t free_blocks_after;
        int32_t free_bytes_after;  // the tail is 1000 - 3 * 120 = 640
    } cases[] = {
        {100, 1, 640},       // exact fit: no free block left behind
        {80, 1, 640},        // 20 bytes left: too small for a block, taken whole
        {77, 1, 640},        // 77 rounds to 80: the same
        {76, 2, 640 + 24},   // 24 bytes left: split
        {0, 2, 640 + 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        heap.Reset();
        void* a = heap.Alloc(100, 1, "T");
        void* b = heap.Alloc(100, 1, "T");
        void* d = heap.Alloc(100, 1, "T");
        ASSERT_TRUE(a && b && d);
        EXPECT_EQ(heap.FreeBytes(), 640);
        heap.Free(b);
        EXPECT_EQ(heap.FreeBlockCount(), 2);
        void* again = heap.Alloc(c.size, 1, "T");
        EXPECT_EQ(again, b);
        EXPECT_EQ(heap.FreeBlockCount(), c.free_blocks_after);
        EXPECT_EQ(heap.FreeBytes(), c.free_bytes_after);
        EXPECT_EQ(heap.Heap_Check(), 0);
    }
}

TEST_F(DynamicHeap, NeighboursCoalesceInAnyOrder) {
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        heap.Reset();
        void* blocks[3];
        for (void*& b : blocks) b = heap.Alloc(200, 1, "T");
        void* tail = heap.Alloc(200, 1, "T");  // keeps the three away from the region's free tail
        ASSERT_NE(tail, nullptr);
        heap.Free(blocks[order[0]]);
        heap.Free(blocks[order[1]]);
        // Two neighbours merge whichever went first; the third is either adjacent or apart.
        const bool adjacent = (order[0] + order[1]) != 2;
        EXPECT_EQ(heap.FreeBlockCount(), adjacent ? 2 : 3);
        heap.Free(blocks[order[2]]);
        EXPECT_EQ(heap.FreeBlockCount(), 2);
        EXPECT_EQ(heap.LargestFree(), 3 * 220 - 20);
        heap.Free(tail);
        EXPECT_EQ(heap.FreeBlockCount(), 1);
        EXPECT_EQ(heap.FreeBytes(), 1000);
        EXPECT_EQ(heap.UsedBlockCount(), 0);
    }
}

TEST_F(DynamicHeap, AlignedBlocks) {
    cBPC_Heap big;
    ASSERT_TRUE(big.Init(64 * 1024, "big", 0));
    std::vector<void*> live;
    const int32_t alignments[] = {16, 64, 1, 16, 8, 4, 64, 2, 16, 128, 32, 16};
    for (int round = 0; round < 4; ++round) {
        for (const int32_t a : alignments) {
            const int32_t size = 1 + (round * 37 + a * 13) % 300;
            void* p = big.Alloc(size, a, "ALIGN");
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(Address(p) % static_cast<uintptr_t>(std::max(a, 4)), 0u) << a;
            std::memset(p, 0xAB, static_cast<size_t>(size));  // the caller owns every byte it asked for
            live.push_back(p);
        }
        // Free every other block so later requests land in holes.
        for (size_t i = round % 2; i < live.size(); i += 2) {
            big.Free(live[i]);
            live[i] = nullptr;
        }
        live.erase(std::remove(live.begin(), live.end(), nullptr), live.end());
        EXPECT_EQ(big.Heap_Check(), 0);
    }
    for (void* p : live) big.Free(p);
    EXPECT_EQ(big.FreeBlockCount(), 1);
    EXPECT_EQ(big.FreeBytes(), 64 * 1024);
}

TEST_F(DynamicHeap, FirstBlockAlignedBeyondItsBoundary) {
    // The first block's payload sits on a 64-byte boundary; larger alignments split a free block off in front.
    void* p = heap.Alloc(10, 256, "BIG");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Address(p) % 256, 0u);
    heap.Free(p);
    EXPECT_EQ(heap.FreeBlockCount(), 1);
    EXPECT_EQ(heap.FreeBytes(), 1000);
}

TEST_F(DynamicHeap, FailuresLeaveTheHeapUsable) {
    DebugCapture prints;
    void* kept = heap.Alloc(100, 1, "T");
    EXPECT_EQ(heap.Alloc(2000, 1, "T"), nullptr);
    EXPECT_TRUE(prints.Has("Heap [test] - Out of memory or cant allocate block of size [ 2000 ] [ 1 ]"));
    EXPECT_EQ(heap.Alloc(-4, 1, "T"), nullptr);
    void* next = heap.Alloc(100, 1, "T");
    EXPECT_NE(next, nullptr);

    cBPC_Heap unnamed;
    ASSERT_TRUE(unnamed.Init(100, "", 0));
    prints.Clear();
    EXPECT_EQ(unnamed.Alloc(200, 1, "T"), nullptr);
    EXPECT_TRUE(prints.Has("Heap [Not Defined] - Out of memory or cant allocate block of size [ 200 ] [ 0 ]"));
    // The last block of the region can be taken exactly.
    EXPECT_NE(unnamed.Alloc(80, 1, "T"), nullptr);
    EXPECT_EQ(unnamed.FreeBlockCount(), 0);

    // A block freed twice is refused, not linked twice.
    prints.Clear();
    EXPECT_EQ(heap.Free(next), 1);
    EXPECT_EQ(heap.Free(next), 0);
    EXPECT_EQ(prints.Get().size(), 1u);
    EXPECT_EQ(heap.UsedBlockCount(), 1);
    EXPECT_EQ(heap.FreeBlockCount(), 1);
    heap.Free(kept);
    EXPECT_EQ(heap.FreeBytes(), 1000);
    EXPECT_EQ(heap.Free(nullptr), 1);

    // An uninitialised heap refuses everything without touching memory.
    cBPC_Heap none;
    EXPECT_EQ(none.Alloc(1, 1, "T"), nullptr);
    EXPECT_FALSE(none.Contains(&none));
}

TEST_F(DynamicHeap, SecondFreeAfterAMergeIsRefused) {
    // A block freed into a free neighbour (either side) no longer exists: freeing it again must not
    // link a block that lies inside a larger free one.
    for (const bool merge_backward : {true, false}) {
        SCOPED_TRACE(merge_backward);
        heap.Reset();
        void* a = heap.Alloc(100, 1, "T");
        void* b = heap.Alloc(100, 1, "T");
        void* tail = heap.Alloc(100, 1, "T");  // keeps both away from the region's free tail
        ASSERT_TRUE(a && b && tail);
        void* first = merge_backward ? a : b;
        void* second = merge_backward ? b : a;
        EXPECT_EQ(heap.Free(first), 1);
        EXPECT_EQ(heap.Free(second), 1);
        EXPECT_EQ(heap.FreeBlockCount(), 2);
        DebugCapture prints;
        EXPECT_EQ(heap.Free(second), 0);
        EXPECT_EQ(heap.Free(first), 0);
        EXPECT_EQ(prints.Get().size(), 2u);
        EXPECT_EQ(heap.FreeBlockCount(), 2);
        EXPECT_EQ(heap.UsedBlockCount(), 1);
        EXPECT_EQ(heap.FreeBytes(), 1000 - 120);
        EXPECT_EQ(heap.Free(tail), 1);
        EXPECT_EQ(heap.FreeBlockCount(), 1);
        EXPECT_EQ(heap.FreeBytes(), 1000);
    }
}

TEST_F(DynamicHeap, Realloc) {
    DebugCapture prints;
    char* p = static_cast<char*>(heap.Realloc(nullptr, 100));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Address(p) % 16, 0u);
    std::memset(p, 'x', 100);
    void* q = heap.Alloc(100, 1, "T");
    const int32_t used_before = heap.UsedBlockCount();
    EXPECT_EQ(heap.Realloc(q, 100), q);  // block total unchanged
    EXPECT_EQ(heap.UsedBlockCount(), used_before);

    char* grown = static_cast<char*>(heap.Realloc(p, 300));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, p);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(grown[i], 'x');
    EXPECT_EQ(heap.UsedBlockCount(), used_before);

    EXPECT_EQ(heap.Realloc(grown, 5000), nullptr);
    EXPECT_TRUE(prints.Has("Cant reallocate memory"));
    EXPECT_EQ(grown[99], 'x');  // the old block survives a failed reallocation
    char outside[8];
    EXPECT_EQ(heap.Realloc(outside, 10), nullptr);
}

TEST_F(DynamicHeap, ShrinkingCopiesOnlyWhatTheSmallerBlockHolds) {
    // The smaller block is taken from a hole right in front of a live block: copying the old block's full
    // size would run over that block's header and bytes, inside the heap where no sanitizer looks.
    ASSERT_NE(heap.Alloc(100, 16, "T"), nullptr);
    void* hole = heap.Alloc(100, 16, "T");
    char* live = static_cast<char*>(heap.Alloc(100, 16, "T"));
    char* big = static_cast<char*>(heap.Alloc(300, 16, "T"));
    ASSERT_TRUE(hole && live && big);
    std::memset(live, 'L', 100);
    std::memset(big, 'B', 300);
    heap.Free(hole);
    char* small = static_cast<char*>(heap.Realloc(big, 20));
    ASSERT_NE(small, nullptr);
    ASSERT_LT(Address(small), Address(live)) << "taken from the hole";
    EXPECT_EQ(std::string(small, 20), std::string(20, 'B'));
    EXPECT_EQ(std::string(live, 100), std::string(100, 'L'));
    EXPECT_EQ(heap.Heap_Check(), 0);
}

TEST_F(DynamicHeap, StatisticsMarksAndRecord) {
    DebugCapture prints;
    void* a = heap.Alloc(100, 1, "T");
    heap.Alloc(50, 1, "T");
    EXPECT_EQ(heap.UsedBlockCount(), 2);
    EXPECT_EQ(heap.UsedBytes(), (120 + 20) + (72 + 20));  // each block's total plus 20
    EXPECT_EQ(heap.FreeBytes(), 1000 - 120 - 72);
    heap.Mark();
    EXPECT_EQ(heap.GetMarkUsedBlocks(), 2);
    EXPECT_EQ(heap.GetMarkFreeBlocks(), 1);
    heap.Free(a);
    EXPECT_EQ(heap.FreeBlocksGained(), 1);
    heap.SetMarkLocked(true);
    heap.Mark();
    EXPECT_EQ(heap.GetMarkFreeBlocks(), 1);
    heap.SetMarkB(5);
    EXPECT_EQ(heap.GetMarkB(), 5);
    EXPECT_EQ(heap.Zero_A() + heap.Zero_B(), 0);
    EXPECT_EQ(heap.Heap_Check(), 0);
    EXPECT_TRUE(prints.Get().empty());

    heap.SetPeakUsed(1234);
    cBPC_HeapInfo info;
    heap.GetInfo(info);
    EXPECT_STREQ(info.name, "test");
    EXPECT_EQ(info.capacity, 1000);
    EXPECT_EQ(info.block_size, 1);
    EXPECT_EQ(info.user_value, 7);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.peak_used, 1234u);
    static_assert(sizeof(cBPC_HeapInfo) == 84);

    cBPC_Heap named;
    ASSERT_TRUE(named.Init(100, "a name much longer than thirty-one characters", 0));
    EXPECT_EQ(std::strlen(named.GetName()), 31u);
}

TEST_F(DynamicHeap, ReleaseAndReset) {
    heap.Alloc(100, 1, "T");
    heap.Reset();
    EXPECT_EQ(heap.UsedBlockCount(), 0);
    EXPECT_EQ(heap.FreeBytes(), 1000);
    heap.Release();
    EXPECT_EQ(heap.IsInitialised(), 0);
    EXPECT_EQ(heap.GetSize(), 0);
    EXPECT_EQ(heap.FreeBlockCount(), 0);
}

TEST_F(DynamicHeap, FreeOfAnotherRegisteredHeapsBlock) {
    auto* other = new cBPC_Heap;
    ASSERT_TRUE(other->Init(500, "other", 0));
    ASSERT_GE(cBPC_MemorySystem::RegisterHeap(other), 0);
    void* p = other->Alloc(40, 1, "T");
    EXPECT_EQ(heap.Free(p), 1);  // passed on to the heap that holds it
    EXPECT_EQ(other->UsedBlockCount(), 0);
    DebugCapture prints;
    int outside = 0;
    EXPECT_EQ(heap.Free(&outside), 0);
    EXPECT_EQ(prints.Get().size(), 1u);
    EXPECT_TRUE(cBPC_MemorySystem::DestroyHeap(other));
}

TEST(DynamicHeapMixed, ManyRequestsNeverOverlap) {
    // Each live block is filled with its own byte and checked when freed: a block handed out twice,
    // or a header written into a live payload, shows up as a wrong byte.
    cBPC_Heap heap;
    ASSERT_TRUE(heap.Init(32 * 1024, "mixed", 0));
    struct Live {
        uint8_t* p;
        int32_t size;
        uint8_t fill;
    };
    std::vector<Live> live;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const int32_t alignments[] = {1, 4, 8, 16, 32, 64};
    DebugCapture prints;  // out-of-memory prints are expected when the heap fills
    for (int step = 0; step < 4000; ++step) {
        if (live.empty() || next(100) < 55) {
            const int32_t size = static_cast<int32_t>(next(400));
            const int32_t a = alignments[next(6)];
            uint8_t* p = static_cast<uint8_t*>(heap.Alloc(size, a, "MIX"));
            if (p == nullptr) continue;
            ASSERT_EQ(Address(p) % static_cast<uintptr_t>(std::max(a, 4)), 0u);
            const uint8_t fill = static_cast<uint8_t>(step);
            std::memset(p, fill, static_cast<size_t>(size));
            live.push_back({p, size, fill});
        } else {
            const size_t i = next(static_cast<uint32_t>(live.size()));
            for (int32_t k = 0; k < live[i].size; ++k) ASSERT_EQ(live[i].p[k], live[i].fill) << "step " << step;
            ASSERT_EQ(heap.Free(live[i].p), 1);
            live[i] = live.back();
            live.pop_back();
        }
    }
    EXPECT_EQ(heap.Heap_Check(), 0);
    EXPECT_EQ(heap.UsedBlockCount(), static_cast<int32_t>(live.size()));
    for (const Live& l : live) heap.Free(l.p);
    EXPECT_EQ(heap.FreeBlockCount(), 1);
    EXPECT_EQ(heap.FreeBytes(), 32 * 1024);
}

}  // namespace KT_UNITY_FILE
}  // namespace
