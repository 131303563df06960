/** @file cR2_Data.h The R2 node store: section and key nodes in document order, reached by offset. */
#pragma once

#include <cstdint>
#include <vector>

class cR2_System;

enum : int32_t {
    R2_NODE_SECTION_BEGIN = 2,
    R2_NODE_SECTION_END = 3,
    R2_VALUE_STRING = 0,
    R2_VALUE_INT = 3,
    R2_NODE_HEADER_SIZE = 12,
    R2_KEY_NODE_SIZE = 16,
};

// One node's header as stored; `size` is the distance to the next node.
struct cR2_NodeHeader {
    uint32_t size = 0;
    int32_t name = 0;
    uint16_t flags = 0;
    int32_t Kind() const { return flags & 7; }
    int32_t ValueType() const { return (flags >> 3) & 7; }
};

class cR2_Data {
public:
    explicit cR2_Data(cR2_System* owner_system = nullptr, int32_t capacity_bytes = 0)
        : owner(owner_system), capacity(capacity_bytes) {}

    void CopyTo(cR2_Data& other) const;
    cR2_Data* Clone() const;
    void Assign(const cR2_Data& other);
    void Clear();

    bool SetData(int32_t n, const uint8_t* data);
    // False when the node's header does not lie wholly inside the store.
    bool ReadHeader(int64_t node, cR2_NodeHeader& out) const;
    // Headers read so far by every store: the work of the searches and walks, as the tests count it.
    static uint64_t HeaderReads();
    // False when the node is too small to carry a value.
    bool ReadValue(int64_t node, int32_t& out) const;

    int32_t GetCapacity() const { return capacity; }
    int32_t GetUsed() const { return used; }
    // Offset of the root section's begin node, -1 when nothing is loaded.
    int32_t GetRoot() const { return root; }
    void SetOwner(cR2_System* system) { owner = system; }

private:
    cR2_System* owner = nullptr;
    int32_t capacity = 0;
    std::vector<uint8_t> bytes;
    int32_t used = 0;
    int32_t root = -1;
    int32_t cursor = -1;
};
