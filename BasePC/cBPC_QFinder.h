/** @file cBPC_QFinder.h A sorted array of (node, key) pairs that finds a node by key with a binary search. */
#pragma once

#include <cstdint>

struct cBPC_QFinderPair {
    void* node = nullptr;
    int32_t key = 0;
};

// Filled in three steps: Initialise(number of entries), Add each entry, Sort; then searched with Find.
class cBPC_QFinder {
public:
    enum : uint32_t {
        QFINDER_REBUILD = 0x1,  // the owner wants the pairs rebuilt
        QFINDER_SORTED = 0x2,
    };

    cBPC_QFinder() = default;
    ~cBPC_QFinder();
    cBPC_QFinder(const cBPC_QFinder&) = delete;
    cBPC_QFinder& operator=(const cBPC_QFinder&) = delete;

    // Room for n pairs (1 to 10,000,000); returns the current error code.
    int32_t Initialise(int32_t n);
    void Add(void* node, int32_t key);
    void Sort();
    // The node of a key, or null; valid only after Sort.
    void* Find(int32_t key) const;

    void RequestRebuild() { flags |= QFINDER_REBUILD; }
    uint32_t GetFlags() const { return flags; }
    uint32_t GetCount() const { return count; }
    uint32_t GetCapacity() const { return capacity; }

private:
    uint32_t flags = 0;
    cBPC_QFinderPair* pairs = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
};
