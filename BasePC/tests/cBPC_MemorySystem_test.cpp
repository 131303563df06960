/** @file cBPC_MemorySystem_test.cpp Registered heaps, their destruction and the memory graph file. */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "BPC_Memory.h"
#include "DebugCapture.h"
#include "TestFolder.h"
#include "cBPC_Fixed_Heap.h"
#include "cBPC_MemorySystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Puts four bytes together with the lowest first, starting from the highest: D0 07 00 00 gives
// 2000. The cast to uint8_t keeps a byte of 80 hex or more from being sign-extended into the upper
// bits.
uint32_t U32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// Runs a test inside a fresh folder, as the graph goes to the working folder.
class InFolder {
public:
    InFolder() : previous(std::filesystem::current_path()) { std::filesystem::current_path(folder.Path()); }
    // The destructor body runs before the members are destroyed, so the process has left the
    // folder by the time the TestFolder object goes.
    ~InFolder() { std::filesystem::current_path(previous); }
    TestFolder folder;

private:
    std::filesystem::path previous;
};

class MemorySystem : public ::testing::Test {
protected:
    // The switches and heap slots are static and outlast a test, so they are put back here even
    // when an assertion ends the test early.
    void TearDown() override {
        cBPC_MemorySystem::SetGraphSwitches(false, false);
        cBPC_MemorySystem::Clear();
    }
};
}  // namespace

TEST_F(MemorySystem, FindDestroyAndClear) {
    // Registered heaps come from new because DestroyHeap and Clear delete them; a heap on the
    // stack must not be registered.
    auto* a = new cBPC_Heap;
    auto* b = new cBPC_Fixed_Heap;
    ASSERT_TRUE(a->Init(1000, "a", 0));
    ASSERT_TRUE(b->Init(16, 10, "b", 0, 4));
    EXPECT_EQ(cBPC_MemorySystem::RegisterHeap(a), 0);
    EXPECT_EQ(cBPC_MemorySystem::RegisterHeap(b), 1);
    EXPECT_EQ(cBPC_MemorySystem::RegisterHeap(a), 0);  // once only
    void* pa = a->Alloc(10, 1, "T");
    void* pb = b->Alloc(16, 1, "T");
    EXPECT_EQ(cBPC_MemorySystem::FindHeap(pa), a);
    EXPECT_EQ(cBPC_MemorySystem::FindHeap(pb), b);
    int local = 0;
    EXPECT_EQ(cBPC_MemorySystem::FindHeap(&local), nullptr);

    BPC_StringHeap = a;
    BPC_CollectionHeap = b;
    EXPECT_TRUE(cBPC_MemorySystem::DestroyHeap(a));  // deleted; the leak checker sees to it
    // Destroying a heap also nulls the global pointer that named it, so no later allocation goes
    // to a dead heap. The other heap keeps slot 1.
    EXPECT_EQ(BPC_StringHeap, nullptr);
    EXPECT_EQ(cBPC_MemorySystem::GetHeap(0), nullptr);
    EXPECT_EQ(cBPC_MemorySystem::FindHeap(pa), nullptr);

    cBPC_Heap unregistered;
    // A heap without a slot is refused and left untouched, which matters here because this one is
    // on the stack.
    EXPECT_FALSE(cBPC_MemorySystem::DestroyHeap(&unregistered));
    EXPECT_FALSE(cBPC_MemorySystem::DestroyHeap(nullptr));

    cBPC_Heap& embedded = cBPC_MemorySystem::GetEmbeddedHeap();
    ASSERT_TRUE(embedded.Init(256, "embedded", 0));
    EXPECT_TRUE(cBPC_MemorySystem::DestroyHeap(&embedded));  // released, not deleted
    EXPECT_EQ(embedded.IsInitialised(), 0);

    auto* further = new cBPC_Heap;
    ASSERT_TRUE(further->Init(100, "further", 0));
    // The further heap takes no slot, and after this call the test no longer deletes it itself.
    cBPC_MemorySystem::SetFurtherHeap(further);
    cBPC_MemorySystem::Clear();
    EXPECT_EQ(BPC_CollectionHeap, nullptr);
    EXPECT_EQ(cBPC_MemorySystem::GetHeap(1), nullptr);
}

TEST_F(MemorySystem, AllSlotsTaken) {
    for (int32_t i = 0; i < cBPC_MemorySystem::MAX_HEAPS; ++i) ASSERT_EQ(cBPC_MemorySystem::RegisterHeap(new cBPC_Heap), i);
    auto* extra = new cBPC_Heap;
    // When no slot is free the heap stays with the caller, who has to delete it.
    EXPECT_EQ(cBPC_MemorySystem::RegisterHeap(extra), -1);
    delete extra;
}

TEST_F(MemorySystem, GraphFile) {
    InFolder here;
    auto* dynamic = new cBPC_Heap;
    auto* fixed = new cBPC_Fixed_Heap;
    ASSERT_TRUE(dynamic->Init(2000, "alpha", 11));
    ASSERT_TRUE(fixed->Init(24, 5, "", 22, 8));
    // Set by hand, so that the peak written to the file is a known number.
    dynamic->SetPeakUsed(321);
    cBPC_MemorySystem::RegisterHeap(new cBPC_Heap);  // slot 0: an empty heap still counts
    cBPC_MemorySystem::RegisterHeap(dynamic);
    cBPC_MemorySystem::RegisterHeap(fixed);
    ASSERT_TRUE(cBPC_MemorySystem::GetEmbeddedHeap().Init(4096, "embedded", 0));

    ASSERT_TRUE(cBPC_MemorySystem::WriteGraph());
    const std::string bytes = TestFolder::Read(here.folder.Path("MEMGPH.BIN"));
    // A 12-byte head, then 84 bytes per registered heap: 64 for the name and five 32-bit numbers.
    // The embedded heap gets no entry; its size of 4096 stands in the head at offset 8.
    ASSERT_EQ(bytes.size(), 12u + 3 * 84u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("MWM\0", 4));
    EXPECT_EQ(U32(bytes, 4), 3u);
    EXPECT_EQ(U32(bytes, 8), 4096u);
    // The entry of slot n starts at 12 + n * 84, so alpha in slot 1 starts at 96.
    const std::string alpha = bytes.substr(12 + 84, 84);
    EXPECT_EQ(alpha.substr(0, 64), std::string("alpha") + std::string(59, '\0'));
    EXPECT_EQ(U32(alpha, 64), 2000u);
    EXPECT_EQ(U32(alpha, 68), 1u);
    EXPECT_EQ(U32(alpha, 72), 11u);
    EXPECT_EQ(U32(alpha, 76), 2u);
    EXPECT_EQ(U32(alpha, 80), 321u);
    const std::string pool = bytes.substr(12 + 2 * 84, 84);
    // An empty name is written as "Not Defined".
    EXPECT_EQ(pool.substr(0, 12), std::string("Not Defined\0", 12));
    // For a fixed heap these two numbers are the entry count and the entry size, 5 and 24; the
    // dynamic heap above has its 2000 bytes and a 1 there.
    EXPECT_EQ(U32(pool, 64), 5u);
    EXPECT_EQ(U32(pool, 68), 24u);
    EXPECT_EQ(U32(pool, 72), 22u);
    EXPECT_EQ(U32(pool, 76), 1u);
    EXPECT_FALSE(std::filesystem::exists(here.folder.Path("MEMGPH.BIN.tmp")));
}

TEST_F(MemorySystem, GraphFileCannotBeWritten) {
    InFolder here;
    here.folder.Write("MEMGPH.BIN", "old graph");
    std::filesystem::create_directory(here.folder.Path("MEMGPH.BIN.tmp"));  // blocks the temporary file
    DebugCapture prints;
    EXPECT_FALSE(cBPC_MemorySystem::WriteGraph());
    EXPECT_TRUE(prints.Has("Cant Open the Memory Graph File MEMGPH.BIN - NOT SAVING!!"));
    // The old graph must survive a failed write, so its file may not be touched before the
    // temporary one has been written.
    EXPECT_EQ(TestFolder::Read(here.folder.Path("MEMGPH.BIN")), "old graph");
}

TEST_F(MemorySystem, GraphOnNewPeak) {
    InFolder here;
    auto* heap = new cBPC_Heap;
    ASSERT_TRUE(heap->Init(1000, "peak", 0));
    cBPC_MemorySystem::RegisterHeap(heap);
    void* p = heap->Alloc(100, 1, "T");
    EXPECT_EQ(heap->GetPeakUsed(), 0u);  // switched off: no statistics, no file
    EXPECT_FALSE(std::filesystem::exists(here.folder.Path("MEMGPH.BIN")));

    cBPC_MemorySystem::SetGraphSwitches(true, false);
    BPC_StringHeap = heap;  // the writer's own strings come from the heap that is allocating
    void* q = heap->Alloc(100, 1, "T");
    // Set back at once, so that the path strings made below do not come from the heap under test.
    BPC_StringHeap = nullptr;
    // 2 x (120 + 20), then the writer's path strings raised the peak further, once each.
    EXPECT_GT(heap->GetPeakUsed(), 280u);
    EXPECT_GE(heap->GetPeakBlocks(), 3u);
    // Only p and q remain, so the writer has given back all the strings it took.
    EXPECT_EQ(heap->UsedBlockCount(), 2);
    const std::string bytes = TestFolder::Read(here.folder.Path("MEMGPH.BIN"));
    ASSERT_EQ(bytes.size(), 12u + 84u);
    // The file must hold the final peak, including what writing it added, and not the value that
    // set the write off.
    EXPECT_EQ(U32(bytes, 12 + 80), heap->GetPeakUsed());
    heap->Free(p);
    heap->Free(q);
}

}  // namespace KT_UNITY_FILE
}  // namespace
