/** @file cBPC_UIDSystem.cpp The index bitmap: allocate the lowest free index, reserve, release, checksum. */
#include "cBPC_UIDSystem.h"

#include <bit>
#include <cstring>

#include "BPC_Debug.h"
#include "BPC_Memory.h"

namespace {
// Hands out integer indexes from a bitmap in which a set bit means taken. Bit 0 is taken at
// initialisation, so real items start at 1. Allocate, Reserve and Release keep `used` and
// `highest` in step with the bits, except that `keep_counts` stops Release from lowering them, and
// all three do nothing while locked. An optional table of pointers runs beside the bitmap under
// the same indexes.
constexpr const char* kBitmapTag = "UID_IDS";
}  // namespace

cBPC_UIDSystem::~cBPC_UIDSystem() { Free(); }

void cBPC_UIDSystem::Free() {
    BPC_HeapFree(BPC_CollectionHeap, extra, alignof(void*));
    BPC_HeapFree(BPC_CollectionHeap, bits, 1);
    bits = nullptr;
    extra = nullptr;
    capacity = 0;
    highest = 0;
    used = 0;
    locked = 0;
}

bool cBPC_UIDSystem::Initialise(int32_t requested, bool keep) {
    Free();
    keep_counts = keep ? 1 : 0;
    // Compared as signed first, so a negative request becomes 32 and not a huge unsigned number.
    uint32_t cap = requested < static_cast<int32_t>(MIN_CAPACITY) ? MIN_CAPACITY : static_cast<uint32_t>(requested);
    if (cap > MAX_CAPACITY) BPC_ErrorPrintf("Too many UID's");
    // The extra word gives index `capacity` a bit of its own: capacity 32 needs two words, since
    // Reserve accepts 32 and Allocate sets it briefly before refusing.
    const uint32_t words = cap / 32 + 1;
    bits = static_cast<uint32_t*>(
        BPC_HeapAlloc(BPC_CollectionHeap, static_cast<int32_t>(words * sizeof(uint32_t)), 1, kBitmapTag));
    if (bits == nullptr) return false;
    std::memset(bits, 0, words * sizeof(uint32_t));
    capacity = cap;
    highest = 0;
    used = 0;
    Allocate();  // index 0: no item ever receives it
    return true;
}

bool cBPC_UIDSystem::Reset() {
    if (bits == nullptr) return true;
    std::memset(bits, 0, WordCount() * sizeof(uint32_t));
    highest = 0;
    used = 0;
    // Bit 0 was wiped with the rest and has to be taken again before items are numbered.
    Allocate();
    return true;
}

int32_t cBPC_UIDSystem::Allocate() {
    if (locked || bits == nullptr) return -1;
    const uint32_t words = WordCount();
    for (uint32_t w = 0; w < words; ++w) {
        // Full words are skipped whole. A first word of 0x0B has bits 0, 1 and 3 set, so the index
        // found is 2.
        if (bits[w] == 0xFFFFFFFFu) continue;
        // Lowest clear bit of the word: the same as the first byte not 0xFF, then its lowest clear bit.
        const uint32_t index = w * 32 + static_cast<uint32_t>(std::countr_one(bits[w]));
        const uint32_t previous_highest = highest;
        SetBit(index);
        if (index != 0) {
            ++used;
            if (index > highest) highest = index;
        }
        // With capacity 32, indexes 1 to 31 succeed and 32 is undone.
        if (highest < capacity) return static_cast<int32_t>(index);
        // The new index would reach the capacity: undo exactly, so a failed request changes nothing
        // (with keep_counts a plain release would leave `highest` at the capacity for good).
        ClearBit(index);
        if (index != 0) --used;
        highest = previous_highest;
        return -1;
    }
    return 0;
}

void cBPC_UIDSystem::Reserve(int32_t index) {
    if (locked || bits == nullptr) return;
    if (index < 0 || static_cast<uint32_t>(index) > capacity) {
        BPC_ErrorPrintf("ID is too high for the UID System [%d]", index);
        return;
    }
    if (index == 0) {
        BPC_ErrorPrintf("ID is ZERO bad Index for UID system");
        return;
    }
    const uint32_t i = static_cast<uint32_t>(index);
    // Tested before the bit is set, so reserving an index twice counts it once.
    if (!TestBit(i)) ++used;
    SetBit(i);
    if (i > highest) highest = i;
}

void cBPC_UIDSystem::Release(int32_t index) {
    if (locked || bits == nullptr) return;
    if (index < 0 || static_cast<uint32_t>(index) > capacity) {
        BPC_ErrorPrintf("ID is too high for the UID System [%d]", index);
        return;
    }
    if (index == 0) return;
    const uint32_t i = static_cast<uint32_t>(index);
    // A second release of the same index finds its bit clear and leaves the count alone.
    if (!keep_counts && TestBit(i)) --used;
    ClearBit(i);
    // Only losing the top index can change the maximum, so other releases avoid the scan.
    if (i == highest && !keep_counts) RecalcHighest();
}

uint32_t cBPC_UIDSystem::RecalcHighest() {
    highest = 0;
    if (bits == nullptr) return 0;
    // Indexes 1 to capacity - 1, from the top, a whole word at a time.
    const uint32_t top = capacity - 1;
    for (uint32_t w = top / 32 + 1; w-- > 0;) {
        uint32_t word = bits[w];
        // Drops bits above the last index wanted. With capacity 40, `top` is 39 and the mask 0xFF
        // keeps indexes 32 to 39 of word 1.
        if (w == top / 32 && top % 32 != 31) word &= (2u << (top % 32)) - 1u;
        if (w == 0) word &= ~1u;
        if (word != 0) {
            // If word 1 is 0x24, it has 26 leading zeros, giving 32 + 31 - 26 = 37.
            highest = w * 32 + 31 - static_cast<uint32_t>(std::countl_zero(word));
            break;
        }
    }
    return highest;
}

void* cBPC_UIDSystem::GetExtra(int32_t index) const {
    // The bound is `highest`, while SetExtra accepts up to `capacity`: a pointer stored above
    // `highest` reads as null until that index is reached.
    if (extra == nullptr || index <= 0 || static_cast<uint32_t>(index) > highest) return nullptr;
    return extra[index];
}

bool cBPC_UIDSystem::CreateExtra() {
    if (bits == nullptr) return false;
    if (extra != nullptr) return true;
    // Computed in 64 bits so that the size can be checked before it is narrowed for the heap call.
    const int64_t bytes = (static_cast<int64_t>(capacity) + 1) * static_cast<int64_t>(sizeof(void*));
    if (bytes > INT32_MAX) return false;
    extra = static_cast<void**>(BPC_HeapAlloc(BPC_CollectionHeap, static_cast<int32_t>(bytes), alignof(void*), kBitmapTag));
    if (extra == nullptr) return false;
    std::memset(static_cast<void*>(extra), 0, static_cast<size_t>(bytes));
    return true;
}

void cBPC_UIDSystem::SetExtra(int32_t index, void* item) {
    if (extra == nullptr || index <= 0 || static_cast<uint32_t>(index) > capacity) return;
    // Release and Reset leave this table as it is, so the owner clears its own pointers.
    extra[index] = item;
}

uint32_t cBPC_UIDSystem::Checksum() const {
    if (bits == nullptr) return 0;
    uint32_t sum = 0;
    // The sum wraps modulo 2^32 and covers neither the counters nor the pointers.
    for (uint32_t w = 0; w < WordCount(); ++w) sum += bits[w];
    return sum + capacity;
}
