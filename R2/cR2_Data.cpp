/** @file cR2_Data.cpp The R2 node store. */
#include "cR2_Data.h"

#include <atomic>
#include <cstddef>

#include "BPC_Bytes.h"

// Copies everything but the owner: the target stays with its own system. The root and cursor are
// offsets, so they remain valid in the copied bytes.
void cR2_Data::CopyTo(cR2_Data& other) const {
    if (&other == this) return;
    other.capacity = capacity;
    other.bytes = bytes;
    other.used = used;
    other.root = root;
    other.cursor = cursor;
}

// The caller owns the returned store and must delete it. Unlike CopyTo, this also passes on the
// owner.
cR2_Data* cR2_Data::Clone() const {
    auto* copy = new cR2_Data(owner);
    CopyTo(*copy);
    return copy;
}

void cR2_Data::Assign(const cR2_Data& other) {
    // This test has to come before Clear, or assigning a store to itself would wipe it.
    if (&other == this) return;
    Clear();
    other.CopyTo(*this);
}

// Capacity and owner are kept.
void cR2_Data::Clear() {
    bytes.clear();
    used = 0;
    root = -1;
    cursor = -1;
}

bool cR2_Data::SetData(int32_t n, const uint8_t* data) {
    // Rejected input leaves the earlier content in place.
    if (data == nullptr || n <= 0) return false;
    Clear();
    bytes.assign(data, data + n);
    used = n;
    root = 0;
    cursor = 0;
    return true;
}

namespace {
std::atomic<uint64_t> R2Data_HeaderReads{0};
}  // namespace

uint64_t cR2_Data::HeaderReads() { return R2Data_HeaderReads.load(std::memory_order_relaxed); }

bool cR2_Data::ReadHeader(int64_t node, cR2_NodeHeader& out) const {
    // Failed reads count too. Relaxed order is enough because the counter guards no other data.
    R2Data_HeaderReads.fetch_add(1, std::memory_order_relaxed);
    // The sum is done in 64 bits, so a large offset cannot wrap. With 28 bytes used, node 16
    // passes and node 17 fails.
    if (node < 0 || node + R2_NODE_HEADER_SIZE > used) return false;
    const uint8_t* p = &bytes[static_cast<size_t>(node)];
    out.size = BPC_GetU32(p);
    out.name = BPC_GetI32(p + 4);
    out.flags = BPC_GetU16(p + 8);
    return true;
}

bool cR2_Data::ReadValue(int64_t node, int32_t& out) const {
    cR2_NodeHeader header;
    // Both tests are needed: the node must claim 16 bytes, and those bytes must lie inside the
    // store. The value is the last four of them.
    if (!ReadHeader(node, header) || header.size < R2_KEY_NODE_SIZE || node + R2_KEY_NODE_SIZE > used) return false;
    out = BPC_GetI32(&bytes[static_cast<size_t>(node) + 12]);
    return true;
}
