/** @file cR2_Stoc.h An R2 string table: hashed, length-prefixed, NUL-terminated entries found by offset. */
#pragma once

#include <cstdint>
#include <vector>

class cR2_System;

// The text hash stored in R2 files (the string class's rule; 0 for an empty text).
int32_t cR2_HashName(const char* text);

class cR2_Stoc {
public:
    explicit cR2_Stoc(cR2_System* owner_system = nullptr, int32_t capacity_bytes = 0)
        : capacity(capacity_bytes), owner(owner_system) {}

    void CopyTo(cR2_Stoc& other) const;
    cR2_Stoc* Clone() const;
    void Assign(const cR2_Stoc& other);
    void Clear();

    bool SetData(int32_t n, const uint8_t* data);
    // Text of the entry at `offset`; null when the offset or the text lies outside the table.
    const char* GetText(int32_t offset) const;
    int32_t GetHash(int32_t offset) const;

    int32_t GetCapacity() const { return capacity; }
    int32_t GetUsed() const { return used; }
    int32_t GetEntryCount() const { return entry_count; }
    void SetOwner(cR2_System* system) { owner = system; }

private:
    int32_t capacity = 0;
    std::vector<uint8_t> bytes;
    int32_t used = 0;
    int32_t entry_count = 0;
    cR2_System* owner = nullptr;
};
