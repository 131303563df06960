/** @file BPC_Memory_test.cpp The allocation call convention with and without an installed heap. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "BPC_Memory.h"
#include "cBPC_Heap.h"
#include "cBPC_MemorySystem.h"
#include "cBPC_String.h"
#include "cBPC_UIDSystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
}  // namespace

TEST(HeapCallConvention, PlainArraysWhenNoHeapIsInstalled) {
    for (const int32_t alignment : {1, 4, 16, 64, 128}) {
        SCOPED_TRACE(alignment);
        void* p = BPC_HeapAlloc(nullptr, 100, alignment, "T");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Address(p) % static_cast<uintptr_t>(alignment), 0u);
        std::memset(p, 0, 100);
        BPC_HeapFree(nullptr, p, alignment);  // the sanitizer checks the matching delete
    }
    EXPECT_EQ(BPC_HeapAlloc(nullptr, -1, 1, "T"), nullptr);
    BPC_HeapFree(nullptr, nullptr, 1);
}

TEST(HeapCallConvention, InstalledHeapServesAndTakesBack) {
    cBPC_Heap heap;
    ASSERT_TRUE(heap.Init(64 * 1024, "strings", 0));
    char* before = static_cast<char*>(BPC_HeapAlloc(nullptr, 10, 1, "BPC-STR"));
    BPC_StringHeap = &heap;
    {
        cBPC_String a("hello");
        cBPC_String b = a.Concat(" world");
        EXPECT_TRUE(heap.Contains(a.GetText()));
        EXPECT_TRUE(heap.Contains(b.GetText()));
        EXPECT_EQ(heap.UsedBlockCount(), 2);
        EXPECT_TRUE(b == "hello world");
    }
    EXPECT_EQ(heap.UsedBlockCount(), 0);
    // A block made before the heap was installed still goes back to array delete.
    BPC_HeapFree(BPC_StringHeap, before, 1);

    BPC_CollectionHeap = &heap;
    {
        cBPC_UIDSystem uid;
        ASSERT_TRUE(uid.Initialise(1000, false));
        ASSERT_TRUE(uid.CreateExtra());
        EXPECT_EQ(heap.UsedBlockCount(), 2);
        EXPECT_EQ(uid.Allocate(), 1);
    }
    EXPECT_EQ(heap.UsedBlockCount(), 0);
    BPC_ForgetHeap(&heap);
    EXPECT_EQ(BPC_StringHeap, nullptr);
    EXPECT_EQ(BPC_CollectionHeap, nullptr);
}

TEST(HeapCallConvention, FullStringHeapFailsLikeArrayNew) {
    cBPC_Heap heap;
    ASSERT_TRUE(heap.Init(64, "tiny", 0));
    BPC_StringHeap = &heap;
    cBPC_String s;
    EXPECT_THROW(s.Set("a text far longer than the sixty-four bytes the tiny heap holds"), std::bad_alloc);
    EXPECT_TRUE(s.IsEmpty());
    s.Set("fits");
    EXPECT_TRUE(heap.Contains(s.GetText()));
    s.Clear();
    BPC_StringHeap = nullptr;
}

}  // namespace KT_UNITY_FILE
}  // namespace
