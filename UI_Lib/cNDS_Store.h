/** @file cNDS_Store.h The store of a data-bound element: one typed store of items with ten cursors. */
#pragma once

#include <cstdint>
#include <memory>

#include "cBPC_Filter.h"
#include "cID.h"

// One row of a statistics table: the object it describes first, then the numbers the table was built from.
struct cNDS_Stat_Row {
    cID id;
    int32_t count = 0;
    int32_t value_a = 0;
    int32_t value_b = 0;
    int32_t value_c = 0;
};
static_assert(sizeof(cNDS_Stat_Row) == 20, "a statistics row is five 32-bit words");

// One row of a competition table as a list shows it.
struct cNDS_Table_Row {
    cID club;
    int32_t points = 0;
    int32_t won = 0;
    int32_t drawn = 0;
    int32_t lost = 0;
    int32_t goals_for = 0;
    int32_t goals_against = 0;
};

// Up to two player indexes (low half first) and a value.
struct cNDS_MREP_Pair {
    uint32_t players = 0;
    int32_t value = 0;
};
static_assert(sizeof(cNDS_MREP_Pair) == 8, "an MREP item is two 32-bit words");

// A person's skill entry as the list keeps it.
struct cNDS_CV_Entry {
    uint16_t times_trained = 0;
    uint16_t reserved = 0;
    uint32_t skill = 0;
    float rating = 0.0f;
    float points = 0.0f;
    float cap = 0.0f;
    uint32_t id = 0;
    uint32_t owner = 0;
};
static_assert(sizeof(cNDS_CV_Entry) == 28, "a skill entry is 28 bytes");

// A copy of a competition's table: rows 1..count in table order, and the competition they came from (not owned).
class cNDS_Comp_Table {
public:
    // Row n (1-based); null outside 1..count.
    const cNDS_Table_Row* Get_Row(int32_t n) const {
        return n >= 1 && n <= rows.GetCount() ? rows.GetItems() + (n - 1) : nullptr;
    }
    int32_t Get_Count() const { return rows.GetCount(); }
    // The list the rows are added to, in table order.
    cBPC_Filter<cNDS_Table_Row>& Rows() { return rows; }
    const void* Get_Competition() const { return competition; }
    void Set_Competition(const void* owner) { competition = owner; }
    // No rows (owned ones freed) and no competition.
    void Clear() {
        rows.Clear();
        competition = nullptr;
    }

private:
    cBPC_Filter<cNDS_Table_Row> rows;
    const void* competition = nullptr;
};

// Ten cursors (row indexes, -1 none), the row a primer asks the list to select, and one list of items of a kind.
// Typed reads answer only the store's own kind: null, 0 or 0.0 from the others and outside the items.
class cNDS_Base_Store {
public:
    enum : int32_t { ID = 1, GS = 2, COMP_TABLE = 3, INT = 4, MEL = 5, MREP = 6, CV_ENTRY = 7, FLOAT = 8, PTR = 9 };
    static constexpr int32_t CURSORS = 10;

    cNDS_Base_Store() { cNDS_Base_Store::Reset(); }
    virtual ~cNDS_Base_Store() = default;
    cNDS_Base_Store(const cNDS_Base_Store&) = delete;
    cNDS_Base_Store& operator=(const cNDS_Base_Store&) = delete;

    // Cursors -1, select row 0; each kind also empties its list (freeing owned items, never a lent array).
    virtual void Reset();
    void Clear() { Reset(); }
    virtual int32_t Kind() const = 0;
    virtual int32_t Get_Count() const = 0;
    // The ID of item `index` for the kinds whose items name objects; 0 for the others and outside the items.
    virtual uint32_t GetAt(int32_t) const { return 0; }
    // The item of the row in cursor `slot`; 0 for a slot outside 0-9.
    uint32_t GetSelectedAt(int32_t slot) const { return Valid_Slot(slot) ? GetAt(cursors[slot]) : 0; }
    // ID store: the index half of item `index`; 0 for the other kinds and outside the items.
    virtual int32_t Item_Index(int32_t) const { return 0; }
    int32_t Get_Cursor(int32_t slot) const { return Valid_Slot(slot) ? cursors[slot] : 0; }
    void Set_Cursor(int32_t slot, int32_t row) {
        if (Valid_Slot(slot)) cursors[slot] = row;
    }
    void Clear_Cursor(int32_t slot) { Set_Cursor(slot, -1); }
    // The row a primer wants selected after a fill (0: leave the selection at row 0).
    int32_t Get_Select_Row() const { return select_row; }
    void Set_Select_Row(int32_t row) { select_row = row; }
    // ID store: exchanges two items (1) when both lie inside the items, else 0. Other kinds: nothing, 1.
    virtual int32_t Swap(int32_t, int32_t) { return 1; }
    // Whether list elements may reorder the items through Swap.
    virtual bool Can_Swap() const { return false; }

    virtual cID Get_ID_At(int32_t) const { return cID(); }
    virtual const cNDS_Stat_Row* Get_GS_At(int32_t) const { return nullptr; }
    // 1-based, as the table's rows.
    virtual const cNDS_Table_Row* Get_Table_Row(int32_t) const { return nullptr; }
    virtual int32_t Get_Int_At(int32_t) const { return 0; }
    virtual float Get_Float_At(int32_t) const { return 0.0f; }
    virtual const uint32_t* Get_MEL_At(int32_t) const { return nullptr; }
    virtual const cNDS_MREP_Pair* Get_MREP_At(int32_t) const { return nullptr; }
    virtual const cNDS_CV_Entry* Get_CV_Entry_At(int32_t) const { return nullptr; }
    // The item's slot; the object it points to belongs to the game.
    virtual void* const* Get_Ptr_At(int32_t) const { return nullptr; }

    // The list a primer fills: sized once for the expected count, then added to until full.
    virtual cBPC_Filter<int32_t>* Get_INT_List() { return nullptr; }
    virtual cBPC_Filter<float>* Get_FLOAT_List() { return nullptr; }
    virtual cBPC_Filter<cID>* Get_ID_List() { return nullptr; }
    virtual cBPC_Filter<cNDS_Stat_Row>* Get_GS_List() { return nullptr; }
    virtual cNDS_Comp_Table* Get_Comp_Table() { return nullptr; }
    virtual cBPC_Filter<uint32_t>* Get_MEL_List() { return nullptr; }
    virtual cBPC_Filter<cNDS_MREP_Pair>* Get_MREP_List() { return nullptr; }
    virtual cBPC_Filter<cNDS_CV_Entry>* Get_CV_Entry_List() { return nullptr; }
    virtual cBPC_Filter<void*>* Get_Ptr_List() { return nullptr; }

private:
    static bool Valid_Slot(int32_t slot) { return slot >= 0 && slot < CURSORS; }

    int32_t cursors[CURSORS];
    int32_t select_row = 0;
};

// A kind whose items are one cBPC_Filter.
template <class Item, int32_t KIND>
class cNDS_List_Store : public cNDS_Base_Store {
public:
    void Reset() override {
        cNDS_Base_Store::Reset();
        list.Clear();
    }
    int32_t Kind() const override { return KIND; }
    int32_t Get_Count() const override { return list.GetCount(); }

protected:
    // Null outside 0..count-1.
    const Item* Item_At(int32_t index) const {
        return index >= 0 && index < list.GetCount() ? list.GetItems() + index : nullptr;
    }

    cBPC_Filter<Item> list;
};

class cNDS_ID_Store final : public cNDS_List_Store<cID, cNDS_Base_Store::ID> {
public:
    uint32_t GetAt(int32_t index) const override { return Get_ID_At(index).GetValue(); }
    int32_t Item_Index(int32_t index) const override { return Get_ID_At(index).GetItemIndex(); }
    int32_t Swap(int32_t a, int32_t b) override;
    bool Can_Swap() const override { return true; }
    cID Get_ID_At(int32_t index) const override {
        const cID* item = Item_At(index);
        return item != nullptr ? *item : cID();
    }
    cBPC_Filter<cID>* Get_ID_List() override { return &list; }
};

class cNDS_GS_Store final : public cNDS_List_Store<cNDS_Stat_Row, cNDS_Base_Store::GS> {
public:
    uint32_t GetAt(int32_t index) const override {
        const cNDS_Stat_Row* row = Item_At(index);
        return row != nullptr ? row->id.GetValue() : 0;
    }
    const cNDS_Stat_Row* Get_GS_At(int32_t index) const override { return Item_At(index); }
    cBPC_Filter<cNDS_Stat_Row>* Get_GS_List() override { return &list; }
};

class cNDS_Comp_Table_Store final : public cNDS_Base_Store {
public:
    void Reset() override {
        cNDS_Base_Store::Reset();
        table.Clear();
    }
    int32_t Kind() const override { return COMP_TABLE; }
    int32_t Get_Count() const override { return table.Get_Count(); }
    // Index 0 is the club of the table's first row.
    uint32_t GetAt(int32_t index) const override {
        const cNDS_Table_Row* row = index < INT32_MAX ? table.Get_Row(index + 1) : nullptr;
        return row != nullptr ? row->club.GetValue() : 0;
    }
    const cNDS_Table_Row* Get_Table_Row(int32_t n) const override { return table.Get_Row(n); }
    cNDS_Comp_Table* Get_Comp_Table() override { return &table; }

private:
    cNDS_Comp_Table table;
};

class cNDS_INT_Store final : public cNDS_List_Store<int32_t, cNDS_Base_Store::INT> {
public:
    int32_t Get_Int_At(int32_t index) const override {
        const int32_t* item = Item_At(index);
        return item != nullptr ? *item : 0;
    }
    cBPC_Filter<int32_t>* Get_INT_List() override { return &list; }
};

// Words whose low half is a player's index; the high half holds the filler's flags.
class cNDS_MEL_Store final : public cNDS_List_Store<uint32_t, cNDS_Base_Store::MEL> {
public:
    uint32_t GetAt(int32_t index) const override;
    const uint32_t* Get_MEL_At(int32_t index) const override { return Item_At(index); }
    cBPC_Filter<uint32_t>* Get_MEL_List() override { return &list; }
};

class cNDS_MREP_Store final : public cNDS_List_Store<cNDS_MREP_Pair, cNDS_Base_Store::MREP> {
public:
    // The player of the low index, else of the high one.
    uint32_t GetAt(int32_t index) const override;
    const cNDS_MREP_Pair* Get_MREP_At(int32_t index) const override { return Item_At(index); }
    cBPC_Filter<cNDS_MREP_Pair>* Get_MREP_List() override { return &list; }
};

class cNDS_CV_Entry_Store final : public cNDS_List_Store<cNDS_CV_Entry, cNDS_Base_Store::CV_ENTRY> {
public:
    const cNDS_CV_Entry* Get_CV_Entry_At(int32_t index) const override { return Item_At(index); }
    cBPC_Filter<cNDS_CV_Entry>* Get_CV_Entry_List() override { return &list; }
};

class cNDS_FLOAT_Store final : public cNDS_List_Store<float, cNDS_Base_Store::FLOAT> {
public:
    float Get_Float_At(int32_t index) const override {
        const float* item = Item_At(index);
        return item != nullptr ? *item : 0.0f;
    }
    cBPC_Filter<float>* Get_FLOAT_List() override { return &list; }
};

// Pointers into the game; the store never frees what they point to.
class cNDS_PtrStore final : public cNDS_List_Store<void*, cNDS_Base_Store::PTR> {
public:
    void* const* Get_Ptr_At(int32_t index) const override { return Item_At(index); }
    cBPC_Filter<void*>* Get_Ptr_List() override { return &list; }
};

// What an element's GetStore answers: at most one typed store, owned.
class cNDS_Store {
public:
    // 0 (nothing changes) for a kind of 10 or more; 1 when the store already has the kind (its items stay);
    // otherwise the typed store is dropped, and for a kind of 1-9 an empty one of that kind takes its place (1).
    // A kind of 0 or less leaves none (0); so does a failed allocation.
    int32_t Create_Store(int32_t kind);
    void Delete_Store() { typed.reset(); }
    void Clear() {
        if (typed != nullptr) typed->Clear();
    }
    cNDS_Base_Store* GetTyped() const { return typed.get(); }
    int32_t GetCount() const { return typed != nullptr ? typed->Get_Count() : 0; }
    // Item n's ID (0 without a store).
    uint32_t GetAt(int32_t n) const { return typed != nullptr ? typed->GetAt(n) : 0; }
    // The item that cursor `slot` points to.
    uint32_t GetSelectedAt(int32_t slot) const { return typed != nullptr ? typed->GetSelectedAt(slot) : 0; }
    int32_t Get_Int(int32_t n) const { return typed != nullptr ? typed->Get_Int_At(n) : 0; }
    float Get_Float(int32_t n) const { return typed != nullptr ? typed->Get_Float_At(n) : 0.0f; }

    // The typed store's list when it is of that kind, else null.
    cBPC_Filter<cID>* Get_ID_List() const { return typed != nullptr ? typed->Get_ID_List() : nullptr; }
    cBPC_Filter<cNDS_Stat_Row>* Get_GS_List() const { return typed != nullptr ? typed->Get_GS_List() : nullptr; }
    cNDS_Comp_Table* Get_Comp_Table() const { return typed != nullptr ? typed->Get_Comp_Table() : nullptr; }
    cBPC_Filter<int32_t>* Get_INT_List() const { return typed != nullptr ? typed->Get_INT_List() : nullptr; }
    cBPC_Filter<float>* Get_FLOAT_List() const { return typed != nullptr ? typed->Get_FLOAT_List() : nullptr; }
    cBPC_Filter<uint32_t>* Get_MEL_List() const { return typed != nullptr ? typed->Get_MEL_List() : nullptr; }
    cBPC_Filter<cNDS_MREP_Pair>* Get_MREP_List() const {
        return typed != nullptr ? typed->Get_MREP_List() : nullptr;
    }
    cBPC_Filter<cNDS_CV_Entry>* Get_CV_Entry_List() const {
        return typed != nullptr ? typed->Get_CV_Entry_List() : nullptr;
    }
    cBPC_Filter<void*>* Get_Ptr_List() const { return typed != nullptr ? typed->Get_Ptr_List() : nullptr; }

private:
    std::unique_ptr<cNDS_Base_Store> typed;
};
