/** @file cBPC_Fixed_Heap.cpp The fixed-block heap: runs of equal blocks found from a moving hint. */
#include "cBPC_Fixed_Heap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "cBPC_MemorySystem.h"

namespace {
// Hands out runs of consecutive equal blocks from one buffer, with the state of each block kept in
// a separate array of flag words. Init allocates the buffer and InitManual adopts one; both finish
// in Setup, and until one of them succeeds Alloc finds no block. Alloc searches from the hint to
// the end and then from the start, and records the run length in the first block's word, where
// Free reads it back. The busy flag guards this state and cannot be taken twice by one thread, so
// Alloc and Free leave it before they report.
uintptr_t Fixed_Heap_Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// Works for any positive step, not only powers of two: 10 rounded to 4 is 13 / 4 * 4 = 12, and 12
// stays 12.
int64_t RoundUp(int64_t v, int64_t to) { return (v + to - 1) / to * to; }
}  // namespace

cBPC_Fixed_Heap::~cBPC_Fixed_Heap() { cBPC_Fixed_Heap::Release(); }

// Only forgets the pointers; whoever calls this must already have freed the buffer and the flags,
// or still hold the buffer.
void cBPC_Fixed_Heap::ClearFixedFields() {
    block_flags = nullptr;
    blocks_start = buffer = blocks_end = nullptr;
    block_count = block_size = 0;
    buffer_from_caller = 0;
    hint = 0;
    element_size = 0;
    alignment = 0;
    buffer_bytes = 0;
}

void cBPC_Fixed_Heap::Release() {
    BusyScope busy_scope(busy);
    if (buffer) {
        // The release must match the allocation: a caller's buffer goes to free, the array Init
        // made goes to delete[].
        if (buffer_from_caller)
            std::free(buffer);
        else
            delete[] buffer;
    }
    delete[] block_flags;
    ClearFixedFields();
    ClearBaseFields();
}

bool cBPC_Fixed_Heap::Setup(uint8_t* raw, int64_t raw_size, int32_t element, int32_t count, const char* heap_name,
                            int32_t user, int32_t block_alignment) {
    const int64_t start_alignment = block_alignment > 64 ? block_alignment : 64;
    // Allocated before any field changes, so on failure the caller still owns the raw buffer and
    // nothing here points to it. The words start at 0, which means free.
    block_flags = new (std::nothrow) uint32_t[static_cast<size_t>(count)]();
    if (block_flags == nullptr) return false;
    buffer = raw;
    buffer_bytes = raw_size;
    alignment = block_alignment;
    element_size = element;
    block_count = count;
    block_size = static_cast<int32_t>(RoundUp(element, block_alignment));
    // The first block starts on a boundary of at least 64 bytes, so it can lie past the raw
    // pointer; buffer keeps the raw pointer for freeing.
    blocks_start = reinterpret_cast<uint8_t*>(RoundUp(static_cast<int64_t>(Fixed_Heap_Address(raw)), start_alignment));
    blocks_end = blocks_start + static_cast<int64_t>(block_size) * count;
    std::memset(blocks_start, 0xFE, static_cast<size_t>(blocks_end - blocks_start));
    hint = 0;
    user_value = user;
    capacity = count;
    size = static_cast<int32_t>(raw_size);
    SetName(heap_name);
    initialised = 1;
    return true;
}

bool cBPC_Fixed_Heap::Init(int32_t element, int32_t count, const char* heap_name, int32_t user,
                           int32_t block_alignment) {
    Release();
    if (count < 1 || count > MAX_BLOCKS || element < 1) return false;
    if (block_alignment < 4) block_alignment = 4;
    const int64_t block = RoundUp(element, block_alignment);
    const int64_t extra = block_alignment > 64 ? block_alignment : 64;
    // One spare block plus room for aligning the start. Element 10, count 4 and alignment 4 give
    // blocks of 12 and 12 * 5 + 64 = 124 bytes.
    const int64_t bytes = block * (static_cast<int64_t>(count) + 1) + extra;
    if (bytes > INT32_MAX) return false;
    uint8_t* raw = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
    if (raw == nullptr) return false;
    if (!Setup(raw, bytes, element, count, heap_name, user, block_alignment)) {
        delete[] raw;
        ClearFixedFields();
        return false;
    }
    return true;
}

bool cBPC_Fixed_Heap::InitManual(void* caller_buffer, int32_t element, int32_t count, const char* heap_name,
                                 int32_t user) {
    Release();
    if (caller_buffer == nullptr || count < 1 || count > MAX_BLOCKS || element < 1) return false;
    // The caller must supply this much: element 10 and count 4 need 12 * 4 + 64 = 112 bytes, the
    // 64 covering the shift to an aligned start.
    const int64_t bytes = RoundUp(element, 4) * count + 64;
    if (bytes > INT32_MAX) return false;
    if (!Setup(static_cast<uint8_t*>(caller_buffer), bytes, element, count, heap_name, user, 4)) {
        ClearFixedFields();
        return false;
    }
    // Set only after Setup has succeeded: from here Release frees the buffer, while after a
    // failure it stays with the caller.
    buffer_from_caller = 1;
    return true;
}

void cBPC_Fixed_Heap::Reset() {
    BusyScope busy_scope(busy);
    reset_count = 0;
    if (!initialised) return;
    std::memset(block_flags, 0, sizeof(uint32_t) * static_cast<size_t>(block_count));
    std::memset(blocks_start, 0xFE, static_cast<size_t>(blocks_end - blocks_start));
    hint = 0;
}

bool cBPC_Fixed_Heap::Contains(const void* p) const {
    return blocks_start != nullptr && Fixed_Heap_Address(p) >= Fixed_Heap_Address(blocks_start) && Fixed_Heap_Address(p) < Fixed_Heap_Address(blocks_end);
}

// The caller keeps first + count within block_count; Alloc does so through last_start.
bool cBPC_Fixed_Heap::RunIsFree(int32_t first, int32_t count) const {
    for (int32_t i = first; i < first + count; ++i)
        if (block_flags[i] & 1u) return false;
    return true;
}

void* cBPC_Fixed_Heap::Alloc(int32_t request, int32_t /*alignment*/, const char* /*tag*/) {
    BusyScope busy_scope(busy);
    if (request < 0) {
        busy_scope.Leave();
        ReportError("BPC_FIXED - Set_Allocated - allocating a negative amount [%d]", request);
        return nullptr;
    }
    // Whole blocks, rounded up: a request that is no exact multiple still gets room for all of it.
    int64_t count = element_size > 0 ? (static_cast<int64_t>(request) + element_size - 1) / element_size : 0;
    // A request of 0 still takes one block, so it gets an address of its own that Free accepts.
    if (count < 1) count = 1;

    int32_t found = -1;
    bool searched = false;
    // A hint of -1 records that the last search failed; the search is then skipped until Free or
    // Reset stores a block number again.
    if (hint != -1) {
        searched = true;
        const int64_t last_start = static_cast<int64_t>(block_count) - count;
        for (int64_t s = hint; s <= last_start && found < 0; ++s)
            if (RunIsFree(static_cast<int32_t>(s), static_cast<int32_t>(count))) found = static_cast<int32_t>(s);
        // Second pass over the starts before the hint. A run found here may reach past the hint,
        // since only its first block is limited.
        for (int64_t s = 0; s < hint && s <= last_start && found < 0; ++s)
            if (RunIsFree(static_cast<int32_t>(s), static_cast<int32_t>(count))) found = static_cast<int32_t>(s);
        if (found < 0) hint = -1;
    }
    if (found < 0) {
        busy_scope.Leave();
        if (searched) ReportError("FIXED HEAP ERROR [%s] - cant find a free block", NameForMessages());
        ReportError("FIXED HEAP ERROR [%s] - Out of memory", NameForMessages());
        return nullptr;
    }

    // Bit 0 marks the block used and the bits above hold the run length: a run of 3 stores 1 + 6 =
    // 7, and its other two blocks get RUN_CONTINUES.
    block_flags[found] = 1u | (static_cast<uint32_t>(count) << 1);
    for (int64_t i = 1; i < count; ++i) block_flags[found + i] = RUN_CONTINUES;
    hint = found + static_cast<int32_t>(count);
    return blocks_start + static_cast<int64_t>(found) * block_size;
}

// The block passed in is left untouched and still belongs to the caller.
void* cBPC_Fixed_Heap::Realloc(void*, int32_t) {
    ReportError("Fixed Memory allocators do not yet support REALLOC");
    return nullptr;
}

int32_t cBPC_Fixed_Heap::Free(void* p) {
    if (p == nullptr) return 1;
    // Checked before the busy flag is taken, as the pointer may belong to another heap whose own
    // Free then does the work.
    if (!Contains(p)) return FreeForeign(p);
    BusyScope busy_scope(busy);
    const int64_t offset = static_cast<uint8_t*>(p) - blocks_start;
    // With blocks of 12 bytes, offset 36 is block 3; offset 40 leaves a remainder of 4 and is
    // refused below.
    const int32_t index = static_cast<int32_t>(offset / block_size);
    const uint32_t first = block_flags[index];
    // Only the first block of a live run can be freed; anything else would free blocks still in use.
    if (offset % block_size != 0 || (first & 1u) == 0 || first == RUN_CONTINUES) {
        busy_scope.Leave();
        ReportWarning("Heap [%s] - Free of memory no heap holds", NameForMessages());
        return 0;
    }
    // Undoes the packing done by Alloc: a word of 7 gives a length of 3.
    int64_t length = (first >> 1) & 0x3FFFFFFFu;
    if (length < 1) length = 1;
    if (index + length > block_count) length = block_count - index;
    for (int64_t i = 0; i < length; ++i) block_flags[index + i] = 0;
    // The next search starts at the run just freed, which also ends the -1 state.
    hint = index;
    return 1;
}

int32_t cBPC_Fixed_Heap::Heap_Check() { return 0; }

// Takes no lock itself; the public counters call it with the busy flag held.
int32_t cBPC_Fixed_Heap::CountFree() const {
    int32_t n = 0;
    for (int32_t i = 0; i < block_count; ++i)
        if ((block_flags[i] & 1u) == 0) ++n;
    return n;
}

int32_t cBPC_Fixed_Heap::FreeBlockCount() {
    BusyScope busy_scope(busy);
    return CountFree();
}

int32_t cBPC_Fixed_Heap::UsedBlockCount() {
    BusyScope busy_scope(busy);
    return block_count - CountFree();
}

int32_t cBPC_Fixed_Heap::LargestFree() { return block_size; }

int32_t cBPC_Fixed_Heap::FreeBytes() {
    BusyScope busy_scope(busy);
    return static_cast<int32_t>(static_cast<int64_t>(CountFree()) * block_size);
}

int32_t cBPC_Fixed_Heap::UsedBytes() {
    BusyScope busy_scope(busy);
    // Everything in the buffer that is not a free block counts as used, spare room included: the
    // 124-byte buffer with 4 free blocks of 12 reports 76.
    return static_cast<int32_t>(buffer_bytes - static_cast<int64_t>(CountFree()) * block_size);
}

void cBPC_Fixed_Heap::GetInfo(cBPC_HeapInfo& info) const {
    // Must come first, because the base call clears the whole record and sets a block size of 1.
    cBPC_Heap::GetInfo(info);
    if (info.name[0] == '\0') std::strcpy(info.name, "Not Defined");
    info.block_size = block_size;
}

int32_t cBPC_Fixed_Heap::GetKind() const { return 1; }
