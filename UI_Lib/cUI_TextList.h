/** @file cUI_TextList.h A bounded list of distinct strings that elements fill with the texts they show. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cUI_TextList {
public:
    explicit cUI_TextList(int32_t capacity) : capacity(capacity < 0 ? 0 : capacity) {}

    // A copy appended unless the list is full or holds an equal string; 0 when full, else 1.
    int32_t Add(const char* text);
    // As Add, but 0 also for a null or empty text and for one already held.
    int32_t AddUnique(const char* text);
    // Whole strings compared; an empty text equals an empty or missing one.
    bool Contains(const char* text) const;

    int32_t GetCount() const { return static_cast<int32_t>(texts.size()); }
    int32_t GetCapacity() const { return capacity; }
    const char* Get(int32_t i) const { return i >= 0 && i < GetCount() ? texts[static_cast<size_t>(i)].c_str() : nullptr; }

private:
    int32_t capacity;
    std::vector<std::string> texts;
};
