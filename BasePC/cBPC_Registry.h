/** @file cBPC_Registry.h Up to 60,000 owned items addressed by full IDs of the registry's own type. */
#pragma once

#include <cstdint>
#include <new>

#include "cBPC_Error.h"
#include "cBPC_UIDSystem.h"
#include "cID.h"

// How a registry reads and writes the ID an item carries: through Get_ID/Set_ID when the item has them,
// else through a public cID member `id`. An item class may specialise this.
template <typename T>
struct cBPC_RegistryItemID {
    static cID Get(const T& item) {
        if constexpr (requires { item.Get_ID(); }) {
            return item.Get_ID();
        } else {
            return item.id;
        }
    }
    static void Set(T& item, cID id) {
        if constexpr (requires { item.Set_ID(id); }) {
            item.Set_ID(id);
        } else {
            item.id = id;
        }
    }
};

template <typename T>
class cBPC_Registry {
public:
    static constexpr int32_t CAPACITY = 60000;

    // Registries are static globals of their owning systems.
    cBPC_Registry() {
        for (T*& item : items) item = nullptr;
        if (!indexes.Initialise(CAPACITY, false)) BPC_SETERROR(BPC_ERR_GENERIC);
    }
    virtual ~cBPC_Registry() {
        cBPC_Registry::Clear();
        indexes.Free();
    }
    cBPC_Registry(const cBPC_Registry&) = delete;
    cBPC_Registry& operator=(const cBPC_Registry&) = delete;

    virtual void Reset() { Clear(); }

    // A new item. A full ID keeps its index (and type, whatever it is): the save blocks re-create items with
    // their saved IDs; an index out of range or already holding an item is refused. Otherwise the lowest
    // free index and the registry's type.
    virtual T* Create(cID id) {
        int32_t index = id.GetItemIndex();
        if (id.GetTypeIndex() != 0 && index != 0) {
            if (index >= CAPACITY || items[index] != nullptr) {
                BPC_SETERROR(BPC_ERR_GENERIC);
                return nullptr;
            }
            indexes.Reserve(index);
        } else {
            index = indexes.Allocate();
            if (index <= 0) return nullptr;
            id = cID(GetTypeID(), static_cast<uint16_t>(index));
        }
        T* item = new (std::nothrow) T();
        if (item == nullptr) {
            BPC_SETERROR(BPC_ERR_MEMORY);
            indexes.Release(index);
            return nullptr;
        }
        cBPC_RegistryItemID<T>::Set(*item, id);
        items[index] = item;
        return item;
    }

    // Adopts an item: keeps its full ID (refused when that index holds an item or is out of range), else gives it
    // the lowest free index. Returns the index, the current error code when refused, 0 when no index is free.
    virtual int32_t Add(T* item) {
        if (item == nullptr) return 0;
        cID id = cBPC_RegistryItemID<T>::Get(*item);
        int32_t index = id.GetItemIndex();
        if (id.GetTypeIndex() != 0 && index != 0) {
            if (index >= CAPACITY || Exists(index)) return BPC_SETERROR(BPC_ERR_GENERIC);
            indexes.Reserve(index);
        } else {
            index = indexes.Allocate();
            if (index <= 0) return 0;
            id = cID(GetTypeID(), static_cast<uint16_t>(index));
        }
        cBPC_RegistryItemID<T>::Set(*item, id);
        items[index] = item;
        return index;
    }

    virtual void Delete(cID id) {
        if (!IsValidID(id)) return;
        const int32_t index = id.GetItemIndex();
        T* item = items[index];
        if (indexes.IsUsed(index)) indexes.Release(index);
        if (item != nullptr) {
            items[index] = nullptr;
            delete item;
        }
    }

    // Detaches the item of an ID and clears its ID: the caller owns it afterwards.
    virtual T* Remove(cID id) {
        if (!IsValidID(id)) return nullptr;
        const int32_t index = id.GetItemIndex();
        T* item = items[index];
        if (item == nullptr) return nullptr;
        cBPC_RegistryItemID<T>::Set(*item, cID());
        if (indexes.IsUsed(index)) indexes.Release(index);
        items[index] = nullptr;
        return item;
    }

    virtual void Clear() {
        // Every slot, not only up to the highest used index: an item stored while the pool was locked is unmarked.
        for (T*& item : items) {
            T* doomed = item;
            item = nullptr;
            delete doomed;
        }
        indexes.Reset();
    }

    virtual int32_t GetCount() const { return indexes.GetUsed(); }
    virtual T* GetByID(int32_t index) const {
        return index >= 0 && index < CAPACITY && indexes.IsUsed(index) ? items[index] : nullptr;
    }
    virtual T* GetAt(int32_t index) const { return index >= 0 && index < CAPACITY ? items[index] : nullptr; }
    // The type index registered for the item type.
    virtual uint16_t GetTypeID() const = 0;
    virtual cBPC_UIDSystem* GetIDSystem() { return &indexes; }
    virtual bool Contains(const T* item) const {
        if (item == nullptr) return false;
        const int32_t highest = static_cast<int32_t>(indexes.GetHighest());
        for (int32_t index = 0; index <= highest && index < CAPACITY; ++index) {
            if (items[index] == item) return true;
        }
        return false;
    }
    virtual bool Exists(int32_t index) const { return index >= 0 && index < CAPACITY && items[index] != nullptr; }
    virtual bool IsValidID(cID id) const {
        return id.GetTypeIndex() == GetTypeID() && id.GetItemIndex() < CAPACITY &&
               id.GetItemIndex() < static_cast<int32_t>(indexes.GetCapacity());
    }
    // A new index, or 0 (an error when the pool is locked or full).
    virtual int32_t AllocateID() {
        const int32_t index = indexes.Allocate();
        if (index == -1) {
            BPC_SETERROR(BPC_ERR_MEMORY);
            return 0;
        }
        return index < 0 ? 0 : index;
    }

private:
    cBPC_UIDSystem indexes;
    T* items[CAPACITY];
};
