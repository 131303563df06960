/** @file cBPC_MemorySystem.cpp The registered heaps, their destruction and the memory graph writer. */
#include "cBPC_MemorySystem.h"

#include <cstdio>
#include <cstring>

#include "BPC_Debug.h"
#include "BPC_Memory.h"
#include "cBPC_File.h"
#include "cBPC_String.h"

namespace {
// Keeps a table of registered heaps in one global object, beside an embedded heap and an optional
// further one, and destroys them. RegisterHeap hands a heap to the first empty slot, FindHeap asks
// the slots in order which heap holds an address, and DestroyHeap and ClearAll empty slots again.
// g_registered must change together with the slots, since FindHeap stops at once when it is zero.
// WriteGraph collects the records of the registered heaps, packs them into a byte image and
// replaces the graph file with it.
bool g_graph_on_peak = false;
bool g_graph_every_alloc = false;
// Kept outside the memory system so that frees during exit, after it is gone, still find no heap
// without touching it; also spares every free the walk over 180 empty slots.
int32_t g_registered = 0;
thread_local bool g_writing_graph = false;

// Lowest byte first whatever the host's byte order: 0x004D574D is stored as 4D 57 4D 00.
void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The heap is forgotten before its memory is released, and deleted last. `owned` is false for the
// embedded heap, a member that must not be passed to delete.
void Destroy(cBPC_Heap* heap, bool owned) {
    BPC_ForgetHeap(heap);
    heap->Release();
    if (owned) delete heap;
}
}  // namespace

cBPC_MemorySystem& BPC_MemorySystem() {
    static cBPC_MemorySystem system;
    return system;
}

cBPC_MemorySystem::~cBPC_MemorySystem() { ClearAll(); }

cBPC_Heap* cBPC_MemorySystem::FindHeap(const void* p) {
    if (g_registered == 0) return nullptr;
    for (cBPC_Heap* heap : BPC_MemorySystem().heaps)
        if (heap && heap->Contains(p)) return heap;
    return nullptr;
}

bool cBPC_MemorySystem::DestroyHeap(cBPC_Heap* heap) {
    cBPC_MemorySystem& ms = BPC_MemorySystem();
    if (heap == nullptr) return false;
    if (heap == &ms.embedded) {
        if (heap->Heap_Check() > 0) heap->Hook_A(0);
        Destroy(heap, false);
        return true;
    }
    for (cBPC_Heap*& slot : ms.heaps) {
        if (slot != heap) continue;
        if (heap->Heap_Check() > 0) heap->Hook_A(0);
        // Emptied before Destroy, so a FindHeap during the release does not return the heap being
        // torn down.
        slot = nullptr;
        --g_registered;
        Destroy(heap, true);
        return true;
    }
    return false;
}

void cBPC_MemorySystem::ClearAll() {
    for (cBPC_Heap*& slot : heaps) {
        if (slot == nullptr) continue;
        Destroy(slot, true);
        slot = nullptr;
    }
    // With the count at zero FindHeap returns before it calls BPC_MemorySystem(), which matters
    // once the destructor has run.
    g_registered = 0;
    if (further) {
        Destroy(further, true);
        further = nullptr;
    }
    Destroy(&embedded, false);
    std::memset(static_cast<void*>(infos), 0, sizeof infos);
    info_count = 0;
}

void cBPC_MemorySystem::Clear() { BPC_MemorySystem().ClearAll(); }

int32_t cBPC_MemorySystem::RegisterHeap(cBPC_Heap* heap) {
    cBPC_MemorySystem& ms = BPC_MemorySystem();
    if (heap == nullptr || heap == &ms.embedded) return -1;
    // The whole table is searched for the heap before a gap is used. DestroyHeap leaves gaps, so a
    // heap in slot 5 with slot 2 empty would otherwise be entered twice and deleted twice.
    for (int32_t i = 0; i < MAX_HEAPS; ++i)
        if (ms.heaps[i] == heap) return i;
    for (int32_t i = 0; i < MAX_HEAPS; ++i) {
        if (ms.heaps[i] == nullptr) {
            ms.heaps[i] = heap;
            ++g_registered;
            return i;
        }
    }
    return -1;
}

cBPC_Heap* cBPC_MemorySystem::GetHeap(int32_t slot) {
    return (slot >= 0 && slot < MAX_HEAPS) ? BPC_MemorySystem().heaps[slot] : nullptr;
}

cBPC_Heap& cBPC_MemorySystem::GetEmbeddedHeap() { return BPC_MemorySystem().embedded; }

void cBPC_MemorySystem::SetFurtherHeap(cBPC_Heap* heap) {
    cBPC_MemorySystem& ms = BPC_MemorySystem();
    // Setting the same heap again keeps it; null destroys the present one and leaves none.
    if (ms.further && ms.further != heap) Destroy(ms.further, true);
    ms.further = heap;
}

void cBPC_MemorySystem::SetGraphSwitches(bool on_new_peak, bool every_allocation) {
    g_graph_on_peak = on_new_peak;
    g_graph_every_alloc = every_allocation;
}

bool cBPC_MemorySystem::IsGraphOnPeak() { return g_graph_on_peak; }
bool cBPC_MemorySystem::IsGraphEveryAlloc() { return g_graph_every_alloc; }

bool cBPC_MemorySystem::WriteGraph() {
    // The writer's strings may come from a registered heap whose new peak asks for the graph again.
    if (g_writing_graph) return false;
    g_writing_graph = true;
    // Clears the flag on each return below. The refused nested call returns before this object
    // exists, so it cannot clear the outer call's flag.
    struct Done {
        ~Done() { g_writing_graph = false; }
    } done;
    // Made before the records are taken, so that a peak it causes is in the file.
    const cBPC_String temp = cBPC_String(GRAPH_FILE).Concat(".tmp");

    cBPC_MemorySystem& ms = BPC_MemorySystem();
    ms.info_count = 0;
    // Records are packed without gaps: heaps in slots 0, 3 and 7 become records 0, 1 and 2.
    for (cBPC_Heap* heap : ms.heaps)
        if (heap) heap->GetInfo(ms.infos[ms.info_count++]);

    constexpr size_t kRecord = 84;
    // Two heaps give 12 + 84 * 2 = 180 bytes; the image has room for the full table, but just this
    // much is written.
    const size_t bytes = 12 + kRecord * static_cast<size_t>(ms.info_count);
    uint8_t image[12 + kRecord * MAX_HEAPS] = {};
    PutU32(image, GRAPH_MAGIC);
    PutU32(image + 4, static_cast<uint32_t>(ms.info_count));
    PutU32(image + 8, ms.embedded.IsInitialised() ? static_cast<uint32_t>(ms.embedded.GetSize()) : 0u);
    for (int32_t i = 0; i < ms.info_count; ++i) {
        const cBPC_HeapInfo& info = ms.infos[i];
        uint8_t* rec = image + 12 + kRecord * static_cast<size_t>(i);
        std::memcpy(rec, info.name, sizeof info.name);
        PutU32(rec + 64, static_cast<uint32_t>(info.capacity));
        PutU32(rec + 68, static_cast<uint32_t>(info.block_size));
        PutU32(rec + 72, static_cast<uint32_t>(info.user_value));
        PutU32(rec + 76, static_cast<uint32_t>(info.kind));
        PutU32(rec + 80, info.peak_used);
    }

    // Written beside the final name and renamed over it, so a failed write leaves the old graph whole.
    if (BPC_FileWriteHook) BPC_FileWriteHook(GRAPH_FILE);
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        BPC_WarningPrintf("Cant Open the Memory Graph File MEMGPH.BIN - NOT SAVING!!");
        return false;
    }
    // Buffered data may fail to reach the disk as late as the flush or the close, so both are
    // checked before the rename.
    const bool written = std::fwrite(image, 1, bytes, f) == bytes && std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), GRAPH_FILE) != 0) {
        std::remove(temp.c_str());
        BPC_WarningPrintf("Cant Open the Memory Graph File MEMGPH.BIN - NOT SAVING!!");
        return false;
    }
    return true;
}
