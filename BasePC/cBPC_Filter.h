/** @file cBPC_Filter.h The general result list: a fixed-capacity item array, owned or wrapping a caller's buffer. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "BPC_Debug.h"
#include "BPC_Random.h"

// Elements are plain values (item lines, IDs, small records); an empty element is a value-initialised T.
template <typename T>
class cBPC_Filter {
public:
    cBPC_Filter() { Clear(); }
    ~cBPC_Filter() { Clear(); }
    cBPC_Filter(const cBPC_Filter&) = delete;
    cBPC_Filter& operator=(const cBPC_Filter&) = delete;

    // Frees an owned array; a caller's buffer is only forgotten.
    void Clear() {
        if (items != nullptr && external == 0) delete[] items;
        items = nullptr;
        count = 0;
        capacity = 0;
        external = 0;
        position = -1;
    }

    // With a buffer the filter wraps it (n elements, zeroed); without, it owns n + 1 zeroed elements.
    bool Allocate(T* buffer, int32_t n) {
        Clear();
        if (n <= 0) return false;
        if (buffer != nullptr) {
            capacity = n;
            external = 1;
            items = buffer;
            for (int32_t i = 0; i < n; ++i) items[i] = T{};
            return true;
        }
        return Own(n);
    }

    // A new owned, zeroed array of n elements; an owned array held before is freed, a caller's buffer is not.
    bool Resize(int32_t n) {
        if (n <= 0) {
            Clear();
            return false;
        }
        if (items != nullptr && external == 0) delete[] items;
        items = nullptr;
        external = 0;
        return Own(n);
    }

    bool Reallocate(int32_t n) {
        Clear();
        if (n <= 0) return false;
        return Own(n);
    }

    // Empties the list but keeps its array.
    void Reset() {
        if (capacity <= 0 || items == nullptr) return;
        for (int32_t i = 0; i < capacity; ++i) items[i] = T{};
        count = 0;
    }

    // False when full: nothing stored, no message.
    bool Add(const T& item) {
        if (count >= capacity || items == nullptr) return false;
        items[count++] = item;
        return true;
    }

    // Bounded by the capacity, not the count.
    T GetAt(int32_t index) const {
        if (index < 0 || index >= capacity || items == nullptr) {
            BPC_ErrorPrintf("Filter Index Error - Getting");
            return T{};
        }
        return items[index];
    }

    T* ItemAt(int32_t index) {
        if (index < 0 || index >= capacity || items == nullptr) {
            BPC_ErrorPrintf("FILTER ERROR: Indexing with Bad ID [%d]", index);
            return nullptr;
        }
        return &items[index];
    }

    // Removes the entry at an index, moving the later entries down one place and zeroing the freed last one;
    // false (nothing changes) when the index is outside the list or the entry's item index is 0.
    bool Remove_At(int32_t index) {
        if (index < 0 || index >= capacity || items == nullptr) {
            BPC_ErrorPrintf("Filter Index Error - Setting");
            return false;
        }
        if (Low_Word(items[index]) == 0) return false;
        for (int32_t i = index; i + 1 < capacity; ++i) items[i] = items[i + 1];
        items[capacity - 1] = T{};
        if (count > 0) --count;
        return true;
    }

    // Stores an ID, then counts the valid IDs among all elements (lists of IDs only).
    template <typename U = T>
        requires requires(const U& id) { Is_Valid_ID(id); }
    bool SetAt(int32_t index, const U& id) {
        if (index < 0 || index >= capacity || items == nullptr) {
            BPC_ErrorPrintf("Filter Index Error - Setting");
            return false;
        }
        items[index] = id;
        int32_t valid = 0;
        for (int32_t i = 0; i < capacity; ++i) {
            if (Is_Valid_ID(items[i])) ++valid;
        }
        count = valid;
        return true;
    }

    // Appends the source's elements to the destination, re-sizing it first to the source's capacity when they
    // differ; what does not fit is dropped.
    static bool Copy(const cBPC_Filter& source, cBPC_Filter& destination) {
        if (&source == &destination) return true;
        if (source.capacity != destination.capacity) destination.Allocate(nullptr, source.capacity);
        for (int32_t i = 0; i < source.count; ++i) destination.Add(source.items[i]);
        return true;
    }

    // One step of the game's random stream picks an element in use; an empty list gives an empty element.
    T Random_Item() {
        const int32_t seed = Random_Next();
        if (count <= 0) return T{};
        return GetAt(seed % count);
    }

    int32_t GetCount() const { return count; }
    // For lists filled in place through GetItems; kept within 0 and the capacity.
    void SetCount(int32_t n) { count = n < 0 ? 0 : n > capacity ? capacity : n; }
    int32_t GetCapacity() const { return capacity; }
    bool IsExternal() const { return external != 0; }
    // A cursor the list keeps for its filler (-1 none); cleared with the list.
    int32_t GetPosition() const { return position; }
    void SetPosition(int32_t value) { position = value; }
    T* GetItems() { return items; }
    const T* GetItems() const { return items; }

private:
    static uint32_t Low_Word(const T& entry) {
        if constexpr (requires(const T& e) { e.GetItemIndex(); }) {
            return entry.GetItemIndex();
        } else {
            return static_cast<uint32_t>(entry) & 0xFFFFu;
        }
    }

    bool Own(int32_t n) {
        // One spare element past the capacity; value-initialisation zeroes all of them.
        items = new (std::nothrow) T[static_cast<std::size_t>(n) + 1]();
        if (items == nullptr) {
            BPC_ErrorPrintf("cBPC_Filter :: Cant allocate Item List");
            Clear();
            return false;
        }
        capacity = n;
        external = 0;
        count = 0;
        return true;
    }

    T* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t external = 0;
    int32_t position = -1;
};
