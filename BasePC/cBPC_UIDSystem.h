/** @file cBPC_UIDSystem.h Bitmap allocator of 1-based indexes behind collections, registries and types. */
#pragma once

#include <cstdint>

class cBPC_UIDSystem {
public:
    static constexpr uint32_t MIN_CAPACITY = 32;
    static constexpr uint32_t MAX_CAPACITY = 500000;

    cBPC_UIDSystem() = default;
    ~cBPC_UIDSystem();
    cBPC_UIDSystem(const cBPC_UIDSystem&) = delete;
    cBPC_UIDSystem& operator=(const cBPC_UIDSystem&) = delete;

    void Free();
    // False only when the bitmap cannot be allocated. Index 0 is taken before it returns.
    bool Initialise(int32_t capacity, bool keep_counts);
    bool Reset();
    // The lowest free index; -1 when locked or when it would reach the capacity; 0 when every bit is taken.
    int32_t Allocate();
    void Reserve(int32_t index);
    void Release(int32_t index);
    uint32_t RecalcHighest();
    // Inline: collections ask it for every line they walk.
    bool IsUsed(int32_t index) const {
        return bits != nullptr && index >= 0 && static_cast<uint32_t>(index) <= capacity && TestBit(static_cast<uint32_t>(index));
    }
    void* GetExtra(int32_t index) const;
    uint32_t Checksum() const;

    // An owner that wants index-to-item look-ups makes the `extra` table (capacity + 1 null pointers).
    bool CreateExtra();
    void SetExtra(int32_t index, void* item);

    uint32_t GetCapacity() const { return capacity; }
    uint32_t GetHighest() const { return highest; }
    int32_t GetUsed() const { return used; }
    bool IsLocked() const { return locked != 0; }
    void SetLocked(bool on) { locked = on ? 1 : 0; }
    bool GetKeepCounts() const { return keep_counts != 0; }
    bool IsInitialised() const { return bits != nullptr; }

private:
    uint32_t WordCount() const { return capacity / 32 + 1; }
    bool TestBit(uint32_t index) const { return (bits[index / 32] >> (index % 32)) & 1u; }
    void SetBit(uint32_t index) { bits[index / 32] |= 1u << (index % 32); }
    void ClearBit(uint32_t index) { bits[index / 32] &= ~(1u << (index % 32)); }

    uint32_t* bits = nullptr;
    uint32_t capacity = 0;
    uint32_t highest = 0;
    int32_t used = 0;
    void** extra = nullptr;
    int32_t locked = 0;
    int32_t keep_counts = 0;
};
