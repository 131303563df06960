/** @file cBPC_Heap.h The dynamic heap: first-fit blocks with boundary tags carved from one region. */
#pragma once

#include <atomic>
#include <cstdint>

// The description of one heap; also the record of the memory graph file (84 bytes on disk).
struct cBPC_HeapInfo {
    char name[64];
    int32_t capacity;
    int32_t block_size;  // 1 for a dynamic heap
    int32_t user_value;
    int32_t kind;  // 2 dynamic, 1 fixed
    uint32_t peak_used;
};

class cBPC_Heap {
public:
    static constexpr int32_t NAME_SIZE = 32;
    static constexpr int32_t BLOCK_OVERHEAD = 20;  // 16-byte header + 4-byte trailer
    static constexpr int32_t HEADER_SIZE = 16;

    cBPC_Heap() = default;
    cBPC_Heap(const cBPC_Heap&) = delete;
    cBPC_Heap& operator=(const cBPC_Heap&) = delete;

    // Gives the heap a region of `size` bytes of its own; false for a region too small for one block.
    bool Init(int32_t region_size, const char* heap_name, int32_t user);

    // The operations below keep their order: the memory system and tools rely on the slot layout.
    virtual ~cBPC_Heap();
    virtual void Release();
    virtual void Reset();
    virtual bool Contains(const void* p) const;
    virtual void* Alloc(int32_t size, int32_t alignment, const char* tag);
    virtual void* Realloc(void* p, int32_t size);
    virtual int32_t Free(void* p);
    virtual int32_t Heap_Check();
    virtual int32_t FreeBlockCount();
    virtual int32_t UsedBlockCount();
    virtual void Hook_A(int32_t arg);
    virtual void Hook_B(int32_t arg);
    virtual int32_t LargestFree();
    virtual int32_t FreeBytes();
    virtual int32_t UsedBytes();
    virtual uint32_t GetPeakUsed() const;
    virtual uint32_t GetPeakBlocks() const;
    virtual void SetPeakUsed(uint32_t value);
    virtual void SetPeakBlocks(uint32_t value);
    virtual void GetInfo(cBPC_HeapInfo& info) const;
    virtual int32_t IsInitialised() const;
    virtual void SetMarkA(int32_t value);
    virtual int32_t GetMarkA() const;
    virtual void Mark();
    virtual int32_t GetMarkB() const;
    virtual void SetMarkB(int32_t value);
    virtual int32_t GetMarkUsedBlocks() const;
    virtual void SetMarkUsedBlocks(int32_t value);
    virtual int32_t GetMarkFreeBlocks() const;
    virtual void SetMarkFreeBlocks(int32_t value);
    virtual int32_t Zero_A() const;
    virtual int32_t Zero_B() const;
    virtual int32_t FreeBlocksGained();
    virtual int32_t GetKind() const;

    const char* GetName() const { return name; }
    int32_t GetSize() const { return size; }
    void SetMarkLocked(bool on) { mark_locked = on ? 1 : 0; }

protected:
    // Spin until the busy flag was 0 and is now ours; the test and the set are one atomic step.
    class BusyScope {
    public:
        explicit BusyScope(std::atomic<int32_t>& flag);
        ~BusyScope() { Leave(); }
        // Clears the flag early (once), before anything that may come back into the heap.
        void Leave();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        std::atomic<int32_t>& flag;
        bool held = true;
    };

    // The heap's messages, printed with the busy flag clear. A print may allocate (the log's strings
    // can come from this very heap); a failure while reporting is not reported again.
    static void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

    void SetName(const char* heap_name);
    const char* NameForMessages() const;
    // A pointer outside this heap goes back to the registered heap that holds it; none: a warning and 0.
    int32_t FreeForeign(void* p);
    void ClearBaseFields();

    char name[NAME_SIZE] = {};
    uint8_t* memory = nullptr;
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    int32_t size = 0;
    std::atomic<int32_t> busy{0};
    uint8_t* free_list = nullptr;
    uint8_t* used_list = nullptr;
    int32_t initialised = 0;
    int32_t reset_count = 0;
    uint32_t peak_used = 0;
    uint32_t peak_blocks = 0;
    int32_t memory_from_malloc = 0;
    int32_t mark_locked = 0;
    int32_t user_value = 0;
    int32_t capacity = 0;
    int32_t mark_a = 0;
    int32_t mark_b = 0;
    int32_t mark_used_blocks = 0;
    int32_t mark_free_blocks = 0;

private:
    // Block headers live inside the region; their links are 32-bit offsets from `start`.
    static constexpr uint32_t NO_LINK = 0xFFFFFFFFu;
    uint32_t Read32(const uint8_t* at) const;
    void Write32(uint8_t* at, uint32_t v) const;
    uint8_t* Link(const uint8_t* block, int32_t word) const;
    void SetLink(uint8_t* block, int32_t word, const uint8_t* target) const;
    uint8_t* Prev(const uint8_t* b) const { return Link(b, 0); }
    uint8_t* Next(const uint8_t* b) const { return Link(b, 1); }
    int32_t Total(const uint8_t* b) const { return static_cast<int32_t>(Read32(b + 8)); }
    uint32_t Flags(const uint8_t* b) const { return Read32(b + 12); }
    void SetTotal(uint8_t* b, int32_t total) const;  // header and trailer
    void SetFlags(uint8_t* b, uint32_t flags) const { Write32(b + 12, flags); }
    void Unlink(uint8_t* b, uint8_t*& head) const;
    void PushFront(uint8_t* b, uint8_t*& head) const;
    // `b` is being replaced by `with` at the same place in its list.
    void ReplaceInList(uint8_t* b, uint8_t* with, uint8_t*& head) const;
    bool IsUsedBlock(const uint8_t* b) const;
    int32_t CountList(const uint8_t* head) const;
    int32_t UsedBytesUnlocked() const;
    bool UpdateStatistics();  // true when the memory graph is due
};
