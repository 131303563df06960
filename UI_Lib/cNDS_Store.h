/** @file cNDS_Store.h The store of a data-bound element: one typed store of items with ten cursors. */
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "cID.h"

// Ten cursors (item indexes, -1 none) and a spare word; the derived stores hold the items.
class cNDS_Base_Store {
public:
    enum : int32_t { ID = 1, GS = 2, COMP_TABLE = 3, INT = 4, MEL = 5, MREP = 6, CV_ENTRY = 7, FLOAT = 8, PTR = 9 };
    static constexpr int32_t CURSORS = 10;

    cNDS_Base_Store() { cNDS_Base_Store::Reset(); }
    virtual ~cNDS_Base_Store() = default;
    cNDS_Base_Store(const cNDS_Base_Store&) = delete;
    cNDS_Base_Store& operator=(const cNDS_Base_Store&) = delete;

    virtual void Reset();                                           // 1
    virtual void Clear() { Reset(); }                               // 2
    virtual int32_t GetKind() const = 0;                            // 3
    virtual int32_t Get_Count() const { return 0; }                 // 4
    // The item's ID for the kinds whose items are IDs; 0 for the others and outside the items.
    virtual uint32_t GetAt(int32_t) const { return 0; }             // 5
    uint32_t GetAtCursor(int32_t i) const { return GetAt(Get_Cursor(i)); }  // 6
    int32_t Get_Cursor(int32_t i) const { return i >= 0 && i < CURSORS ? cursors[i] : 0; }  // 8
    void Set_Cursor(int32_t i, int32_t value) {                     // 9
        if (i >= 0 && i < CURSORS) cursors[i] = value;
    }
    void Clear_Cursor(int32_t i) { Set_Cursor(i, -1); }            // 10
    int32_t GetSpare() const { return spare; }

private:
    int32_t cursors[CURSORS];
    int32_t spare = 0;
};

// A store of items of one kind.
template <class Item, int32_t Kind>
class cNDS_Typed_Store : public cNDS_Base_Store {
public:
    void Reset() override {
        cNDS_Base_Store::Reset();
        items.clear();
    }
    int32_t GetKind() const override { return Kind; }
    int32_t Get_Count() const override { return static_cast<int32_t>(items.size()); }
    uint32_t GetAt(int32_t i) const override {
        if constexpr (std::is_same_v<Item, cID>) {
            return i >= 0 && i < Get_Count() ? items[static_cast<size_t>(i)].GetValue() : 0;
        } else {
            (void)i;
            return 0;
        }
    }
    void Append(const Item& item) { items.push_back(item); }
    const std::vector<Item>& GetItems() const { return items; }

private:
    std::vector<Item> items;
};

using cNDS_ID_Store = cNDS_Typed_Store<cID, cNDS_Base_Store::ID>;
using cNDS_GS_Store = cNDS_Typed_Store<cID, cNDS_Base_Store::GS>;
using cNDS_Comp_Table_Store = cNDS_Typed_Store<cID, cNDS_Base_Store::COMP_TABLE>;
using cNDS_INT_Store = cNDS_Typed_Store<int32_t, cNDS_Base_Store::INT>;
using cNDS_MEL_Store = cNDS_Typed_Store<cID, cNDS_Base_Store::MEL>;
using cNDS_MREP_Store = cNDS_Typed_Store<cID, cNDS_Base_Store::MREP>;
using cNDS_CV_Entry_Store = cNDS_Typed_Store<uint32_t, cNDS_Base_Store::CV_ENTRY>;
using cNDS_FLOAT_Store = cNDS_Typed_Store<float, cNDS_Base_Store::FLOAT>;
using cNDS_PtrStore = cNDS_Typed_Store<void*, cNDS_Base_Store::PTR>;

// What an element's GetStore answers: one typed store, owned.
class cNDS_Store {
public:
    // 0 for a kind outside 1..9; 1 when the store already has the kind; else a new empty store of the kind.
    int32_t Create_Store(int32_t kind);
    cNDS_Base_Store* GetTyped() const { return typed.get(); }
    // Item n's value (0 without a store).
    uint32_t GetAt(int32_t n) const { return typed != nullptr ? typed->GetAt(n) : 0; }
    // The item that cursor n points to.
    uint32_t GetSelectedAt(int32_t n) const { return typed != nullptr ? typed->GetAtCursor(n) : 0; }
    int32_t GetCount() const { return typed != nullptr ? typed->Get_Count() : 0; }
    int32_t Get_Int(int32_t n) const;
    float Get_Float(int32_t n) const;
    void Clear() {
        if (typed != nullptr) typed->Clear();
    }
    // The typed store as `Store` when it has that kind, else null.
    template <class Store>
    Store* As() const {
        return dynamic_cast<Store*>(typed.get());
    }

private:
    std::unique_ptr<cNDS_Base_Store> typed;
};
