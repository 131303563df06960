/** @file cBPC_Heap.cpp The dynamic heap: first fit, splitting, coalescing both ways, aligned blocks. */
#include "cBPC_Heap.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "BPC_Debug.h"
#include "cBPC_MemorySystem.h"

namespace {
// Requests are rounded to whole words and alignments to powers of two of at least 4, so every
// header stays on a 4-byte boundary and every payload is at least 4-aligned.
int32_t EffectiveAlignment(int32_t alignment) {
    // An alignment of 1 or less becomes 1, which makes Alloc add no room and no padding.
    if (alignment <= 1) return 1;
    // Doubles up from 4, so 24 becomes 32; the bound in the loop stops the shift before it
    // overflows.
    int32_t a = 4;
    while (a < alignment && a < (1 << 30)) a <<= 1;
    return a;
}

uintptr_t Heap_Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
}  // namespace

// Spins until the previous value was 0, yielding between tries. The flag does not know its holder,
// so a thread that enters again while holding it waits forever.
cBPC_Heap::BusyScope::BusyScope(std::atomic<int32_t>& busy_flag) : flag(busy_flag) {
    while (flag.exchange(1, std::memory_order_acquire) != 0) std::this_thread::yield();
}

// Lets a method give up the flag before its scope ends, usually to report. The held test makes a
// second call harmless; without it, the flag could be cleared while another thread holds it.
void cBPC_Heap::BusyScope::Leave() {
    if (!held) return;
    held = false;
    flag.store(0, std::memory_order_release);
}

namespace {
// Stops a report from starting another on the same thread, as would happen if printing allocated
// from a full heap. Other threads still report.
thread_local bool g_reporting = false;

__attribute__((format(printf, 2, 0))) void Report(bool warning, const char* format, va_list args) {
    if (g_reporting) return;
    g_reporting = true;
    char text[BPC_PRINT_LIMIT + 1];
    std::vsnprintf(text, sizeof text, format, args);
    // Clears the flag on the way out even if a printer throws; left set, it would silence this
    // thread for good.
    struct Done {
        ~Done() { g_reporting = false; }
    } done;
    // The finished text goes through "%s" because a heap name in it may contain percent signs.
    if (warning)
        BPC_WarningPrintf("%s", text);
    else
        BPC_ErrorPrintf("%s", text);
}
}  // namespace

void cBPC_Heap::ReportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Report(false, format, args);
    va_end(args);
}

void cBPC_Heap::ReportWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Report(true, format, args);
    va_end(args);
}

// The qualified call runs this class's Release whatever the derived type. After a derived
// destructor has cleared the fields, memory is null and nothing is freed twice.
cBPC_Heap::~cBPC_Heap() { cBPC_Heap::Release(); }

// Copying the bytes avoids reading a raw buffer through a pointer of another type.
uint32_t cBPC_Heap::Read32(const uint8_t* at) const {
    uint32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void cBPC_Heap::Write32(uint8_t* at, uint32_t v) const { std::memcpy(at, &v, sizeof v); }

// Links are 32-bit offsets from start, with word 0 for the previous block and word 1 for the next.
// Offset 0 is the region's first block, so a missing link needs the separate NO_LINK value.
uint8_t* cBPC_Heap::Link(const uint8_t* block, int32_t word) const {
    const uint32_t off = Read32(block + 4 * word);
    return off == NO_LINK ? nullptr : start + off;
}

void cBPC_Heap::SetLink(uint8_t* block, int32_t word, const uint8_t* target) const {
    Write32(block + 4 * word, target ? static_cast<uint32_t>(target - start) : NO_LINK);
}

// The total covers the entire block, header and trailer included, and is written twice. The copy
// in the last 4 bytes lets the block behind step back to this one, so both must change together.
void cBPC_Heap::SetTotal(uint8_t* b, int32_t total) const {
    Write32(b + 8, static_cast<uint32_t>(total));
    Write32(b + total - 4, static_cast<uint32_t>(total));
}

// The head passed must be that of the list holding b; with the other head, removing a first block
// would leave its own list pointing at it.
void cBPC_Heap::Unlink(uint8_t* b, uint8_t*& head) const {
    uint8_t* prev = Prev(b);
    uint8_t* next = Next(b);
    if (prev) SetLink(prev, 1, next);
    if (next) SetLink(next, 0, prev);
    if (head == b) head = next;
    SetLink(b, 0, nullptr);
    SetLink(b, 1, nullptr);
}

void cBPC_Heap::PushFront(uint8_t* b, uint8_t*& head) const {
    SetLink(b, 0, nullptr);
    SetLink(b, 1, head);
    if (head) SetLink(head, 0, b);
    head = b;
}

// Both links are read before any write, because Alloc can pass a header only a few bytes further
// on that overlaps the old one.
void cBPC_Heap::ReplaceInList(uint8_t* b, uint8_t* with, uint8_t*& head) const {
    uint8_t* prev = Prev(b);
    uint8_t* next = Next(b);
    SetLink(with, 0, prev);
    SetLink(with, 1, next);
    if (prev) SetLink(prev, 1, with);
    if (next) SetLink(next, 0, with);
    if (head == b) head = with;
}

// A null name leaves the field empty, which messages show as "Not Defined"; a long one is cut to
// NAME_SIZE - 1 characters.
void cBPC_Heap::SetName(const char* heap_name) {
    std::memset(name, 0, sizeof name);
    if (heap_name) std::strncpy(name, heap_name, NAME_SIZE - 1);
}

const char* cBPC_Heap::NameForMessages() const { return name[0] ? name : "Not Defined"; }

void cBPC_Heap::ClearBaseFields() {
    std::memset(name, 0, sizeof name);
    memory = start = end = nullptr;
    size = 0;
    free_list = used_list = nullptr;
    initialised = 0;
    reset_count = 0;
    peak_used = peak_blocks = 0;
    memory_from_malloc = 0;
    mark_locked = 0;
    user_value = 0;
    capacity = 0;
    mark_a = mark_b = mark_used_blocks = mark_free_blocks = 0;
}

bool cBPC_Heap::Init(int32_t region_size, const char* heap_name, int32_t user) {
    Release();
    if (region_size < BLOCK_OVERHEAD || region_size > INT32_MAX - 128) return false;
    // Aligning the start moves it by at most 63 bytes, which the 64 extra bytes cover.
    memory = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(region_size) + 64));
    if (memory == nullptr) return false;
    memory_from_malloc = 1;
    // The first block's payload lands on a 64-byte boundary: it has no block in front to take padding.
    start = reinterpret_cast<uint8_t*>(((Heap_Address(memory) + HEADER_SIZE + 63) & ~uintptr_t{63}) - HEADER_SIZE);
    end = start + region_size;
    size = region_size;
    capacity = region_size;
    user_value = user;
    SetName(heap_name);
    // Must be set before Reset, which otherwise returns without writing the first free block.
    initialised = 1;
    Reset();
    return true;
}

void cBPC_Heap::Release() {
    BusyScope busy_scope(busy);
    if (memory) {
        if (memory_from_malloc)
            std::free(memory);
        else
            delete[] memory;
    }
    ClearBaseFields();
}

// Turns the region back into a single free block without visiting the old ones, so every pointer
// handed out before becomes invalid.
void cBPC_Heap::Reset() {
    BusyScope busy_scope(busy);
    used_list = nullptr;
    free_list = nullptr;
    reset_count = 0;
    if (!initialised) return;
    SetLink(start, 0, nullptr);
    SetLink(start, 1, nullptr);
    SetFlags(start, 0);
    SetTotal(start, static_cast<int32_t>(end - start));
    free_list = start;
}

// True for any address in the region, headers included, so Free and Realloc also ask IsUsedBlock.
bool cBPC_Heap::Contains(const void* p) const {
    return start != nullptr && Heap_Address(p) >= Heap_Address(start) && Heap_Address(p) < Heap_Address(end);
}

void* cBPC_Heap::Alloc(int32_t request, int32_t alignment, const char* /*tag: diagnostics only*/) {
    BusyScope busy_scope(busy);
    const int32_t align = EffectiveAlignment(alignment);
    // The sum is 64-bit so that a huge request cannot wrap. A request of 100 aligned to 16 needs
    // 116; one of 10 with no alignment is rounded up to 12.
    int64_t need = request;
    if (align > 1) need += align;
    need = (need + 3) & ~int64_t{3};
    const int32_t shown = static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX));

    uint8_t* block = nullptr;
    uint32_t padding = 0;
    // A negative request skips the search and ends in the out-of-memory report.
    if (request >= 0) {
        for (uint8_t* b = free_list; b; b = Next(b)) {
            if (Total(b) - BLOCK_OVERHEAD < need) continue;
            padding = 0;
            if (align > 1) {
                const uintptr_t payload = Heap_Address(b) + HEADER_SIZE;
                // Distance to the next aligned payload: a remainder of 4 with alignment 16 gives
                // 12. The outer modulo turns a full 16 into 0 for a payload already aligned.
                padding = static_cast<uint32_t>((static_cast<uintptr_t>(align) - payload % static_cast<uintptr_t>(align)) %
                                                static_cast<uintptr_t>(align));
            }
            // The padding goes to the block in front. The region's first block has none: its padding
            // becomes a free block of its own when it can hold one, else the block is passed over,
            // as an unaligned block is never handed out.
            if (padding != 0 && b == start && padding < static_cast<uint32_t>(BLOCK_OVERHEAD)) continue;
            block = b;
            break;
        }
    }
    if (block == nullptr) {
        const int32_t used_blocks = CountList(used_list);
        busy_scope.Leave();
        ReportError("Heap [%s] - Out of memory or cant allocate block of size [ %d ] [ %d ]", NameForMessages(), shown,
                    used_blocks);
        return nullptr;
    }

    if (padding != 0) {
        const bool first = block == start;
        uint8_t* front = first ? nullptr : block - Read32(block - 4);
        // Flags and total are read now because the moved header may overwrite them.
        const uint32_t flags = Flags(block);
        const int32_t total = Total(block);
        uint8_t* moved = block + padding;
        ReplaceInList(block, moved, free_list);
        SetFlags(moved, flags);
        SetTotal(moved, total - static_cast<int32_t>(padding));
        if (first) {
            SetFlags(start, 0);
            SetTotal(start, static_cast<int32_t>(padding));
            PushFront(start, free_list);
        } else {
            // The block in front keeps its state and only grows; the added bytes come back when it
            // is freed.
            SetTotal(front, Total(front) + static_cast<int32_t>(padding));
        }
        block = moved;
        // The need included the full alignment and the padding is smaller, so the request still
        // fits: 116 - 12 = 104 for a request of 100. The block shrank by the same 12 bytes, so the
        // fit found above still holds.
        need -= padding;
    }

    if (Heap_Address(block) + static_cast<uintptr_t>(need) + BLOCK_OVERHEAD > Heap_Address(end)) {
        busy_scope.Leave();
        ReportError("Heap [%s] - Off End of Heap [ %d ]", NameForMessages(), static_cast<int32_t>(need));
        return nullptr;
    }

    const int32_t total = Total(block);
    const int64_t rest = total - need - BLOCK_OVERHEAD;
    // The rest is split off only if it exceeds a block's own overhead; otherwise the caller's
    // block keeps the surplus. The remainder takes over the old block's place in the free list.
    if (rest > BLOCK_OVERHEAD) {
        uint8_t* remainder = block + need + BLOCK_OVERHEAD;
        ReplaceInList(block, remainder, free_list);
        SetFlags(remainder, 0);
        SetTotal(remainder, static_cast<int32_t>(rest));
        SetTotal(block, static_cast<int32_t>(need) + BLOCK_OVERHEAD);
    } else {
        Unlink(block, free_list);
        SetTotal(block, total);
    }
    PushFront(block, used_list);
    SetFlags(block, Flags(block) | 1u);
    const bool write_graph = UpdateStatistics();
    // The flag is dropped only after the lists and peaks are consistent.
    busy_scope.Leave();
    // The writer's own strings may come from this heap.
    if (write_graph) cBPC_MemorySystem::WriteGraph();
    return block + HEADER_SIZE;
}

// Call with the busy flag held, as it walks the used list. The peaks move only while one of the
// graph switches is on. A new peak in bytes asks for a graph; a new peak in blocks alone does not.
bool cBPC_Heap::UpdateStatistics() {
    if (!cBPC_MemorySystem::IsGraphOnPeak() && !cBPC_MemorySystem::IsGraphEveryAlloc()) return false;
    bool write_graph = cBPC_MemorySystem::IsGraphEveryAlloc();
    const uint32_t used_bytes = static_cast<uint32_t>(UsedBytesUnlocked());
    if (used_bytes > peak_used) {
        peak_used = used_bytes;
        write_graph = true;
    }
    const uint32_t blocks = static_cast<uint32_t>(CountList(used_list));
    if (blocks > peak_blocks) peak_blocks = blocks;
    return write_graph;
}

bool cBPC_Heap::IsUsedBlock(const uint8_t* b) const {
    // A block freed twice, or a pointer that is no block, would wreck the lists: refuse what is plainly
    // not a live block (the checks are cheap; the used list is not walked).
    if (Heap_Address(b) < Heap_Address(start) || Heap_Address(b) + BLOCK_OVERHEAD > Heap_Address(end)) return false;
    if ((Heap_Address(b) - Heap_Address(start)) % 4 != 0) return false;
    // Read only after the range test, so a bad pointer cannot lead to a read outside the region.
    const int32_t total = Total(b);
    if (total < BLOCK_OVERHEAD || Heap_Address(b) + static_cast<uintptr_t>(total) > Heap_Address(end)) return false;
    return (Flags(b) & 1u) != 0;
}

void* cBPC_Heap::Realloc(void* p, int32_t request) {
    if (p == nullptr) return Alloc(request, 16, "Realloc");
    uint8_t* block = static_cast<uint8_t*>(p) - HEADER_SIZE;
    {
        // The scope closes before Alloc and Free below, which take the same flag themselves.
        BusyScope busy_scope(busy);
        if (!Contains(p) || !IsUsedBlock(block)) {
            ReportWarning("Cant reallocate memory");
            return nullptr;
        }
    }
    const int32_t total = Total(block);
    // The block is kept only when its payload is exactly the requested size; in other cases,
    // shrinking included, the data moves to a new block.
    if (request >= 0 && static_cast<int64_t>(total) == static_cast<int64_t>(request) + BLOCK_OVERHEAD) return p;
    void* fresh = Alloc(request, 16, "Realloc");
    // The old block stays valid and still belongs to the caller.
    if (fresh == nullptr) {
        ReportWarning("Cant reallocate memory");
        return nullptr;
    }
    // Copies the smaller payload: 100 bytes shrunk to 40 copies 40.
    std::memcpy(fresh, p, static_cast<size_t>(std::min(total - BLOCK_OVERHEAD, request)));
    Free(p);
    return fresh;
}

int32_t cBPC_Heap::FreeForeign(void* p) {
    cBPC_Heap* owner = cBPC_MemorySystem::FindHeap(p);
    // Passing the pointer on only to a different heap keeps Free and FreeForeign from calling each
    // other endlessly.
    if (owner && owner != this) return owner->Free(p);
    ReportWarning("Heap [%s] - Free of memory no heap holds", NameForMessages());
    return 0;
}

// Returns 1 for null or a freed block and 0 for a refused pointer. Merging with both neighbours
// joins the space: a block of 100 with a free 60 behind and a free 40 in front becomes one free
// block of 200.
int32_t cBPC_Heap::Free(void* p) {
    if (p == nullptr) return 1;
    if (!Contains(p)) return FreeForeign(p);
    BusyScope busy_scope(busy);
    uint8_t* block = static_cast<uint8_t*>(p) - HEADER_SIZE;
    if (!IsUsedBlock(block)) {
        busy_scope.Leave();
        ReportWarning("Heap [%s] - Free of memory no heap holds", NameForMessages());
        return 0;
    }
    Unlink(block, used_list);
    // Cleared before any merge: a header swallowed by the block in front must not pass for a live block.
    SetFlags(block, Flags(block) & ~1u);
    int32_t total = Total(block);

    uint8_t* behind = block + total;
    // The distance to the end is tested first, since the last block has no neighbour whose flags
    // could be read.
    if (Heap_Address(end) >= Heap_Address(behind) + 40 && (Flags(behind) & 1u) == 0) {
        Unlink(behind, free_list);
        total += Total(behind);
        SetTotal(block, total);
    }
    // The first block has nothing in front, and the word before it lies outside the region.
    if (block != start) {
        uint8_t* front = block - Read32(block - 4);
        if ((Flags(front) & 1u) == 0) {
            // The block in front is taken off the free list before the push below; left on, it
            // would be linked twice.
            Unlink(front, free_list);
            SetTotal(front, Total(front) + total);
            block = front;
        }
    }
    PushFront(block, free_list);
    SetFlags(block, Flags(block) & ~1u);
    return 1;
}

// Walks the whole list without locking, so callers hold the busy flag.
int32_t cBPC_Heap::CountList(const uint8_t* head) const {
    int32_t n = 0;
    for (const uint8_t* b = head; b; b = Next(b)) ++n;
    return n;
}

// Looks only for entries of the used list whose used bit is clear, and reports once the scope has
// closed.
int32_t cBPC_Heap::Heap_Check() {
    int32_t errors = 0;
    {
        BusyScope busy_scope(busy);
        for (const uint8_t* b = used_list; b; b = Next(b))
            if ((Flags(b) & 1u) == 0) ++errors;
    }
    if (errors > 0) ReportError("Heap [%s]: Heap_Check - there has been %d errors found", NameForMessages(), errors);
    return errors;
}

int32_t cBPC_Heap::FreeBlockCount() {
    BusyScope busy_scope(busy);
    return CountList(free_list);
}

int32_t cBPC_Heap::UsedBlockCount() {
    BusyScope busy_scope(busy);
    return CountList(used_list);
}

void cBPC_Heap::Hook_A(int32_t) {}
void cBPC_Heap::Hook_B(int32_t) {}

// Gives payload bytes, or 0 with no free block. Alignment needs room as well: with 100 here, a
// request of 85 aligned to 16 needs 104 and fails.
int32_t cBPC_Heap::LargestFree() {
    BusyScope busy_scope(busy);
    int32_t largest = 0;
    for (const uint8_t* b = free_list; b; b = Next(b)) largest = std::max(largest, Total(b) - BLOCK_OVERHEAD);
    return largest;
}

// Counts whole blocks with their overhead, unlike LargestFree.
int32_t cBPC_Heap::FreeBytes() {
    BusyScope busy_scope(busy);
    int64_t bytes = 0;
    for (const uint8_t* b = free_list; b; b = Next(b)) bytes += Total(b);
    return static_cast<int32_t>(bytes);
}

// Counts each used block's overhead twice, as the memory graph has always shown it.
int32_t cBPC_Heap::UsedBytesUnlocked() const {
    int64_t bytes = 0;
    for (const uint8_t* b = used_list; b; b = Next(b)) bytes += Total(b) + BLOCK_OVERHEAD;
    return static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX));
}

int32_t cBPC_Heap::UsedBytes() {
    BusyScope busy_scope(busy);
    return UsedBytesUnlocked();
}

uint32_t cBPC_Heap::GetPeakUsed() const { return peak_used; }
uint32_t cBPC_Heap::GetPeakBlocks() const { return peak_blocks; }
void cBPC_Heap::SetPeakUsed(uint32_t value) { peak_used = value; }
void cBPC_Heap::SetPeakBlocks(uint32_t value) { peak_blocks = value; }

// Clearing the record first supplies the terminator that the name copy leaves out. GetKind is
// virtual, so a derived heap reports its own kind.
void cBPC_Heap::GetInfo(cBPC_HeapInfo& info) const {
    std::memset(&info, 0, sizeof info);
    std::memcpy(info.name, name, std::strlen(name));
    info.capacity = capacity;
    info.block_size = 1;
    info.user_value = user_value;
    info.kind = GetKind();
    info.peak_used = peak_used;
}

int32_t cBPC_Heap::IsInitialised() const { return initialised; }
void cBPC_Heap::SetMarkA(int32_t value) { mark_a = value; }
int32_t cBPC_Heap::GetMarkA() const { return mark_a; }

// Notes the block counts that FreeBlocksGained compares with later; when mark_locked is set the
// old counts stay. The count calls take the busy flag, so the caller must not hold it.
void cBPC_Heap::Mark() {
    mark_a = reset_count;
    if (mark_locked) return;
    mark_used_blocks = UsedBlockCount();
    mark_free_blocks = FreeBlockCount();
}

int32_t cBPC_Heap::GetMarkB() const { return mark_b; }
void cBPC_Heap::SetMarkB(int32_t value) { mark_b = value; }
int32_t cBPC_Heap::GetMarkUsedBlocks() const { return mark_used_blocks; }
void cBPC_Heap::SetMarkUsedBlocks(int32_t value) { mark_used_blocks = value; }
int32_t cBPC_Heap::GetMarkFreeBlocks() const { return mark_free_blocks; }
void cBPC_Heap::SetMarkFreeBlocks(int32_t value) { mark_free_blocks = value; }
int32_t cBPC_Heap::Zero_A() const { return 0; }
int32_t cBPC_Heap::Zero_B() const { return 0; }
// Negative when there are fewer free blocks than at the mark: 5 then and 3 now give -2. Merging
// also lowers it, as freeing a block between two free ones leaves one.
int32_t cBPC_Heap::FreeBlocksGained() { return FreeBlockCount() - mark_free_blocks; }
int32_t cBPC_Heap::GetKind() const { return 2; }
