/** @file cBPC_MemorySystem.h Up to 180 registered heaps, their records and the memory graph file. */
#pragma once

#include <cstdint>

#include "cBPC_Heap.h"

class cBPC_MemorySystem {
public:
    static constexpr int32_t MAX_HEAPS = 180;
    static constexpr uint32_t GRAPH_MAGIC = 0x004D574Du;  // "MWM\0"
    static constexpr const char* GRAPH_FILE = "MEMGPH.BIN";

    cBPC_MemorySystem() = default;
    ~cBPC_MemorySystem();
    cBPC_MemorySystem(const cBPC_MemorySystem&) = delete;
    cBPC_MemorySystem& operator=(const cBPC_MemorySystem&) = delete;

    // These act on the one global memory system.
    static cBPC_Heap* FindHeap(const void* p);
    static bool DestroyHeap(cBPC_Heap* heap);
    static void Clear();
    static bool WriteGraph();

    // Enters a heap made with new into the first empty slot, which then owns it; -1 when all are taken.
    static int32_t RegisterHeap(cBPC_Heap* heap);
    static cBPC_Heap* GetHeap(int32_t slot);
    static cBPC_Heap& GetEmbeddedHeap();
    // The further heap (made with new); the memory system destroys it in Clear.
    static void SetFurtherHeap(cBPC_Heap* heap);

    // The memory graph is written only when one of these is on; both start off.
    static void SetGraphSwitches(bool on_new_peak, bool every_allocation);
    static bool IsGraphOnPeak();
    static bool IsGraphEveryAlloc();

private:
    void ClearAll();

    cBPC_Heap* heaps[MAX_HEAPS] = {};
    cBPC_Heap embedded;
    cBPC_Heap* further = nullptr;
    cBPC_HeapInfo infos[MAX_HEAPS] = {};
    int32_t info_count = 0;
};

// The platform's one memory system, built on first use.
cBPC_MemorySystem& BPC_MemorySystem();
