/** @file BPC_Memory.h The global heap pointers and the one call convention every platform allocation uses. */
#pragma once

#include <cstdint>

class cBPC_Heap;

// Each pointer names the heap behind one kind of data; all start null and the game installs none,
// so every request takes plain array new/delete. Shut-down and the memory system reset them to null.
extern cBPC_Heap* BPC_SystemHeap;      // the calendar table
extern cBPC_Heap* BPC_StringHeap;      // "BPC-STR"
extern cBPC_Heap* BPC_CollectionHeap;  // "BPCCOL", "UID_IDS", "QFNO", "ZIP-WORK", "ZIP-COMP", "ZIP-DCMP"
extern cBPC_Heap* BPC_UITreeHeap;      // "UPTC"
extern cBPC_Heap* BPC_UIListHeap;      // "UBP"

// Allocates `size` bytes aligned to `alignment` under `tag` from `heap`, or with array new when
// `heap` is null. Null for a negative size or when the heap is out of memory.
void* BPC_HeapAlloc(cBPC_Heap* heap, int32_t size, int32_t alignment, const char* tag);
// Returns a block to where it came from: the heap that contains it, else array delete. Pass the
// alignment the block was allocated with (array new above 16 bytes needs it back).
void BPC_HeapFree(cBPC_Heap* heap, void* p, int32_t alignment);
// Resets every global pointer that names `heap` to null.
void BPC_ForgetHeap(const cBPC_Heap* heap);
