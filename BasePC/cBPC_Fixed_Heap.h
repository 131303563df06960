/** @file cBPC_Fixed_Heap.h A pool of equal-sized blocks that hands out runs of consecutive blocks. */
#pragma once

#include "cBPC_Heap.h"

// Replaces the base heap's linked blocks with equal blocks and one flag word for each, so block
// state lies outside the memory handed out. An object is unusable until Init or InitManual
// succeeds, and either call first releases what was held before.
class cBPC_Fixed_Heap : public cBPC_Heap {
public:
    static constexpr int32_t MAX_BLOCKS = 1000000;

    cBPC_Fixed_Heap() = default;
    ~cBPC_Fixed_Heap() override;

    bool Init(int32_t element_size, int32_t count, const char* heap_name, int32_t user, int32_t block_alignment);
    // Takes over a malloc'ed buffer of at least element size (rounded to 4) x count + 64 bytes.
    bool InitManual(void* caller_buffer, int32_t element_size, int32_t count, const char* heap_name, int32_t user);

    void Release() override;
    void Reset() override;
    bool Contains(const void* p) const override;
    void* Alloc(int32_t size, int32_t alignment, const char* tag) override;
    void* Realloc(void* p, int32_t size) override;
    int32_t Free(void* p) override;
    int32_t Heap_Check() override;
    int32_t FreeBlockCount() override;
    int32_t UsedBlockCount() override;
    int32_t LargestFree() override;
    int32_t FreeBytes() override;
    int32_t UsedBytes() override;
    void GetInfo(cBPC_HeapInfo& info) const override;
    int32_t GetKind() const override;

    int32_t GetBlockCount() const { return block_count; }
    int32_t GetBlockSize() const { return block_size; }
    int32_t GetHint() const { return hint; }

private:
    // Cannot be mistaken for a run's first word, which is at most 1 + 2 * 1000000 = 2000001 with
    // MAX_BLOCKS blocks.
    static constexpr uint32_t RUN_CONTINUES = 0xFFFFFFFFu;
    bool Setup(uint8_t* raw, int64_t raw_size, int32_t element, int32_t count, const char* heap_name, int32_t user,
               int32_t block_alignment);
    void ClearFixedFields();
    bool RunIsFree(int32_t first, int32_t count) const;
    int32_t CountFree() const;

    // 0 for a free block, 1 plus twice the run length for a run's first block, RUN_CONTINUES for
    // the rest.
    uint32_t* block_flags = nullptr;
    uint8_t* blocks_start = nullptr;
    uint8_t* buffer = nullptr;
    uint8_t* blocks_end = nullptr;
    int32_t block_count = 0;
    int32_t block_size = 0;
    int32_t buffer_from_caller = 0;
    // Block where the next search starts, or -1 after a failed search.
    int32_t hint = 0;
    int32_t element_size = 0;
    int32_t alignment = 0;
    int64_t buffer_bytes = 0;
};
