/** @file cBPC_QFinder.cpp Filling, sorting and searching the pairs of a cBPC_QFinder. */
#include "cBPC_QFinder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "BPC_Debug.h"
#include "BPC_Memory.h"
#include "cBPC_Error.h"

namespace {
// Stores node pointers with integer keys in one heap block and finds a node by halving the sorted
// range. Initialise discards earlier pairs and sets the size, Add appends, and Sort must follow
// the last Add before Find is used. Sort sets its flag but leaves a rebuild request standing;
// Initialise clears both.
constexpr int32_t kMaxEntries = 10000000;
}

cBPC_QFinder::~cBPC_QFinder() { BPC_HeapFree(BPC_CollectionHeap, pairs, alignof(cBPC_QFinderPair)); }

int32_t cBPC_QFinder::Initialise(int32_t n) {
    if (n < 1 || n > kMaxEntries) return BPC_SETERROR(BPC_ERR_OUT_OF_RANGE);
    BPC_HeapFree(BPC_CollectionHeap, pairs, alignof(cBPC_QFinderPair));
    // One pair more than asked for: n = 3 gives a capacity of 4, and Add, testing count + 1 <
    // capacity, accepts three and refuses the fourth.
    const std::size_t bytes = (static_cast<std::size_t>(n) + 1) * sizeof(cBPC_QFinderPair);
    pairs = static_cast<cBPC_QFinderPair*>(
        BPC_HeapAlloc(BPC_CollectionHeap, static_cast<int32_t>(bytes), alignof(cBPC_QFinderPair), "QFNO"));
    if (pairs != nullptr) std::memset(static_cast<void*>(pairs), 0, bytes);
    count = 0;
    flags = 0;
    if (pairs == nullptr) {
        capacity = 0;
        return BPC_SETERROR(BPC_ERR_MEMORY);
    }
    capacity = static_cast<uint32_t>(n) + 1;
    return BPC_Error().GetCurrent();
}

void cBPC_QFinder::Add(void* node, int32_t key) {
    if (count + 1 < capacity) {
        pairs[count].node = node;
        pairs[count].key = key;
        ++count;
        return;
    }
    BPC_ErrorPrintf("Adding too many items to the QFinder");
    BPC_SETERROR(BPC_ERR_GENERIC);
}

void cBPC_QFinder::Sort() {
    // Keys are compared, not subtracted: a difference of two keys far apart overflows.
    if (count > 0) {
        std::sort(pairs, pairs + count,
                  [](const cBPC_QFinderPair& a, const cBPC_QFinderPair& b) { return a.key < b.key; });
    }
    flags |= QFINDER_SORTED;
}

void* cBPC_QFinder::Find(int32_t key) const {
    if (count == 0 || pairs == nullptr) return nullptr;
    uint32_t lo = 0;
    uint32_t hi = count;
    // The key, if present, lies in lo up to but not including hi. With duplicate keys, whichever
    // one the halving meets first is returned.
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (pairs[mid].key == key) return pairs[mid].node;
        if (key > pairs[mid].key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return nullptr;
}
