/** @file BPC_Memory.cpp The allocation call convention: the named heap when installed, else array new. */
#include "BPC_Memory.h"

#include <cstddef>
#include <new>

#include "cBPC_Heap.h"
#include "cBPC_MemorySystem.h"

cBPC_Heap* BPC_SystemHeap = nullptr;
cBPC_Heap* BPC_StringHeap = nullptr;
cBPC_Heap* BPC_CollectionHeap = nullptr;
cBPC_Heap* BPC_UITreeHeap = nullptr;
cBPC_Heap* BPC_UIListHeap = nullptr;

namespace {
// Array new guarantees this much; larger alignments take the aligned form, which needs it back on delete.
constexpr int32_t kPlainAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

size_t PowerOfTwoAtLeast(int32_t alignment) {
    size_t a = 1;
    while (a < static_cast<size_t>(alignment)) a <<= 1;
    return a;
}
}  // namespace

void* BPC_HeapAlloc(cBPC_Heap* heap, int32_t size, int32_t alignment, const char* tag) {
    if (size < 0) return nullptr;
    if (heap) return heap->Alloc(size, alignment, tag);
    if (alignment <= kPlainAlignment) return new (std::nothrow) char[static_cast<size_t>(size)];
    return ::operator new[](static_cast<size_t>(size), std::align_val_t{PowerOfTwoAtLeast(alignment)}, std::nothrow);
}

void BPC_HeapFree(cBPC_Heap* heap, void* p, int32_t alignment) {
    if (p == nullptr) return;
    // A block goes back to whichever heap holds it; one made while no heap was installed goes to delete.
    if (heap && heap->Contains(p)) {
        heap->Free(p);
        return;
    }
    if (cBPC_Heap* owner = cBPC_MemorySystem::FindHeap(p)) {
        owner->Free(p);
        return;
    }
    if (alignment <= kPlainAlignment) {
        delete[] static_cast<char*>(p);
        return;
    }
    ::operator delete[](p, std::align_val_t{PowerOfTwoAtLeast(alignment)});
}

void BPC_ForgetHeap(const cBPC_Heap* heap) {
    for (cBPC_Heap** slot : {&BPC_SystemHeap, &BPC_StringHeap, &BPC_CollectionHeap, &BPC_UITreeHeap, &BPC_UIListHeap})
        if (*slot == heap) *slot = nullptr;
}
