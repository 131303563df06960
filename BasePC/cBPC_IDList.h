/** @file cBPC_IDList.h Up to 511 owned entries addressed by IDs of the fixed list type 255. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "cBPC_Error.h"
#include "cBPC_UIDSystem.h"
#include "cID.h"

template <typename T>
class cBPC_IDList {
public:
    static constexpr int32_t CAPACITY = 512;  // indexes 1..511
    static constexpr uint16_t LIST_TYPE = 255;

    cBPC_IDList() = default;
    ~cBPC_IDList() { Free(); }
    cBPC_IDList(const cBPC_IDList&) = delete;
    cBPC_IDList& operator=(const cBPC_IDList&) = delete;

    // Returns the current error code.
    int32_t Initialise() {
        Free();
        if (!ids.Initialise(CAPACITY, false)) BPC_SETERROR(BPC_ERR_MEMORY);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        entries = new (std::nothrow) T*[CAPACITY + 1]();
        if (entries == nullptr) return BPC_SETERROR(BPC_ERR_MEMORY);
        type = LIST_TYPE;
        return BPC_Error().GetCurrent();
    }

    // Takes ownership of an entry; its ID, or 0 when there is no room (or no entry).
    cID Add(T* entry) {
        if (entry == nullptr || entries == nullptr) return cID();
        const int32_t index = ids.Allocate();
        if (index <= 0) return cID();
        entries[index] = entry;
        return cID(type, static_cast<uint16_t>(index));
    }

    // A new default entry, or null when the list is full.
    T* New() {
        T* entry = new (std::nothrow) T();
        if (entry == nullptr) return nullptr;
        const cID id = Add(entry);
        const int32_t index = id.GetItemIndex();
        if (index != 0 && id.GetTypeIndex() == type && index < CAPACITY) return entries[index];
        delete entry;  // not stored: nobody else would free it
        return nullptr;
    }

    // The entry of an ID of this list, or null.
    T* GetEntry(cID id) const {
        const int32_t index = id.GetItemIndex();
        if (entries == nullptr || id.GetTypeIndex() != type || index <= 0 || index >= CAPACITY) return nullptr;
        return entries[index];
    }

    void DeleteAll() {
        if (entries != nullptr) {
            for (int32_t index = 0; index <= CAPACITY; ++index) {
                T* doomed = entries[index];
                entries[index] = nullptr;
                delete doomed;
            }
        }
        if (ids.IsInitialised()) ids.Reset();
    }

    void Free() {
        if (ids.IsInitialised()) DeleteAll();
        ids.Free();
        delete[] entries;
        entries = nullptr;
        type = 0;
    }

    int32_t GetCount() const { return ids.GetUsed(); }
    uint16_t GetType() const { return type; }

private:
    cBPC_UIDSystem ids;
    T** entries = nullptr;
    uint16_t type = 0;
};
