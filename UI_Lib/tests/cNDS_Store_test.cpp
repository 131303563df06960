/** @file cNDS_Store_test.cpp The typed stores: items and their IDs per kind, making and dropping, cursors, swaps. */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "UI_TypeIDs.h"
#include "cNDS_Store.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using S = cNDS_Base_Store;

uint32_t PlayerID(uint16_t index) { return cID(UI_KTCORE_TYPEID_Player, index).GetValue(); }

// Items of one kind; the list is sized for exactly these.
template <class Item>
void Fill(cBPC_Filter<Item>* list, const std::vector<Item>& items) {
    // A failed ASSERT leaves this helper alone, not the test that called it. The list is null when
    // the store is of another kind, and Resize must come first because an unsized list takes no
    // items.
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Resize(static_cast<int32_t>(items.size())));
    for (const Item& item : items) ASSERT_TRUE(list->Add(item));
}

// Which typed lists a store answers, in kind order 1-9.
std::vector<bool> ListsAnswered(cNDS_Store& store) {
    // Kind k sits at index k - 1, which the kind test relies on when it expects one true entry.
    return {store.Get_ID_List() != nullptr,   store.Get_GS_List() != nullptr,       store.Get_Comp_Table() != nullptr,
            store.Get_INT_List() != nullptr,  store.Get_MEL_List() != nullptr,      store.Get_MREP_List() != nullptr,
            store.Get_CV_Entry_List() != nullptr, store.Get_FLOAT_List() != nullptr, store.Get_Ptr_List() != nullptr};
}

// One store passes through the nine kinds, so each round after the first also replaces the typed
// store of the round before.
TEST(DataStores, EachKindAnswersOnlyItsOwnList) {
    cNDS_Store store;
    EXPECT_EQ(ListsAnswered(store), std::vector<bool>(9, false));
    for (int32_t kind = 1; kind <= 9; ++kind) {
        ASSERT_EQ(store.Create_Store(kind), 1);
        ASSERT_NE(store.GetTyped(), nullptr);
        EXPECT_EQ(store.GetTyped()->Kind(), kind);
        std::vector<bool> expected(9, false);
        expected[static_cast<size_t>(kind - 1)] = true;
        EXPECT_EQ(ListsAnswered(store), expected) << "kind " << kind;
        EXPECT_EQ(store.GetTyped()->Can_Swap(), kind == S::ID) << "kind " << kind;
    }
}

// GetAt turns a row into an ID where the kind has one. A MEL word gives the player in its low
// part, 0x8001000C giving player 12. An MREP pair gives the low half, or the high half when the
// low is 0: 12 << 16 gives player 12, and 3 | (12 << 16) gives player 3. INT, CV_ENTRY, FLOAT and
// PTR rows give 0, even though a CV entry carries an ID.
TEST(DataStores, ItemIDsAndTypedReadsOfEachKind) {
    int object_a = 0;
    int object_b = 0;
    const struct {
        int32_t kind;
        void (*fill)(cNDS_Store&, void*, void*);
        std::vector<uint32_t> ids;  // GetAt of rows 0, 1 and 2 (one past the items)
    } cases[] = {
        {S::ID, [](cNDS_Store& s, void*, void*) { Fill(s.Get_ID_List(), {cID(7001, 5), cID(7001, 6)}); },
         {cID(7001, 5).GetValue(), cID(7001, 6).GetValue(), 0}},
        {S::GS,
         [](cNDS_Store& s, void*, void*) {
             Fill(s.Get_GS_List(), {cNDS_Stat_Row{cID(7003, 8), 3, 10, 20, 30}, cNDS_Stat_Row{cID(7014, 2), 1, 0, 0, 0}});
         },
         {cID(7003, 8).GetValue(), cID(7014, 2).GetValue(), 0}},
        {S::COMP_TABLE,
         [](cNDS_Store& s, void*, void*) {
             Fill(&s.Get_Comp_Table()->Rows(), {cNDS_Table_Row{cID(7014, 10), 9, 3, 0, 0, 7, 1},
                                                 cNDS_Table_Row{cID(7014, 20), 6, 2, 0, 1, 4, 4}});
         },
         {cID(7014, 10).GetValue(), cID(7014, 20).GetValue(), 0}},
        {S::INT, [](cNDS_Store& s, void*, void*) { Fill(s.Get_INT_List(), {77, -4}); },
         {0, 0, 0}},
        {S::MEL, [](cNDS_Store& s, void*, void*) { Fill<uint32_t>(s.Get_MEL_List(), {0x80010000u | 12u, 0x00050000u}); },
         {PlayerID(12), 0, 0}},
        {S::MREP,
         [](cNDS_Store& s, void*, void*) {
             Fill(s.Get_MREP_List(), {cNDS_MREP_Pair{12u << 16, 99}, cNDS_MREP_Pair{3u | (12u << 16), 1}});
         },
         {PlayerID(12), PlayerID(3), 0}},
        {S::CV_ENTRY,
         [](cNDS_Store& s, void*, void*) {
             cNDS_CV_Entry entry;
             entry.id = cID(7066, 4).GetValue();
             Fill(s.Get_CV_Entry_List(), {entry, entry});
         },
         {0, 0, 0}},
        {S::FLOAT, [](cNDS_Store& s, void*, void*) { Fill(s.Get_FLOAT_List(), {2.5f, -1.0f}); }, {0, 0, 0}},
        {S::PTR, [](cNDS_Store& s, void* a, void* b) { Fill(s.Get_Ptr_List(), {a, b}); }, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        cNDS_Store store;
        ASSERT_EQ(store.Create_Store(c.kind), 1);
        c.fill(store, &object_a, &object_b);
        EXPECT_EQ(store.GetCount(), 2) << "kind " << c.kind;
        for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(store.GetAt(row), c.ids[static_cast<size_t>(row)]) << c.kind;
        EXPECT_EQ(store.GetAt(-1), 0u) << c.kind;
        // INT32_MAX matters for the table kind, whose rows count from 1: GetAt(n) names row n + 1,
        // and that sum would overflow an int32_t.
        EXPECT_EQ(store.GetAt(INT32_MAX), 0u) << c.kind;
        EXPECT_EQ(store.GetAt(INT32_MIN), 0u) << c.kind;
        const cNDS_Base_Store* t = store.GetTyped();
        // Each typed read answers for its own kind only, and inside the items only.
        EXPECT_EQ(t->Get_ID_At(1), c.kind == S::ID ? cID(7001, 6) : cID()) << c.kind;
        // The item half of the ID alone: 6 from (7001, 6).
        EXPECT_EQ(t->Item_Index(1), c.kind == S::ID ? 6 : 0) << c.kind;
        EXPECT_EQ(t->Get_GS_At(0) != nullptr, c.kind == S::GS) << c.kind;
        // Row 1 is the table's first row, unlike the zero-based reads around it.
        EXPECT_EQ(t->Get_Table_Row(1) != nullptr, c.kind == S::COMP_TABLE) << c.kind;
        EXPECT_EQ(t->Get_Int_At(0), c.kind == S::INT ? 77 : 0) << c.kind;
        EXPECT_EQ(store.Get_Int(1), c.kind == S::INT ? -4 : 0) << c.kind;
        EXPECT_EQ(store.Get_Float(0), c.kind == S::FLOAT ? 2.5f : 0.0f) << c.kind;
        EXPECT_EQ(t->Get_MEL_At(0) != nullptr, c.kind == S::MEL) << c.kind;
        EXPECT_EQ(t->Get_MREP_At(1) != nullptr, c.kind == S::MREP) << c.kind;
        EXPECT_EQ(t->Get_CV_Entry_At(1) != nullptr, c.kind == S::CV_ENTRY) << c.kind;
        EXPECT_EQ(t->Get_Ptr_At(0) != nullptr, c.kind == S::PTR) << c.kind;
        // Get_Table_Row is left out of this loop because 2 is a real row there.
        for (int32_t outside : {-1, 2}) {
            EXPECT_EQ(t->Get_GS_At(outside), nullptr);
            EXPECT_EQ(t->Get_MEL_At(outside), nullptr);
            EXPECT_EQ(t->Get_MREP_At(outside), nullptr);
            EXPECT_EQ(t->Get_CV_Entry_At(outside), nullptr);
            EXPECT_EQ(t->Get_Ptr_At(outside), nullptr);
            EXPECT_EQ(t->Get_ID_At(outside), cID());
            EXPECT_EQ(t->Item_Index(outside), 0);
            EXPECT_EQ(store.Get_Int(outside), 0);
            EXPECT_EQ(store.Get_Float(outside), 0.0f);
        }
    }
}

// The typed reads return pointers into the store, so they hold while that typed store lives.
// Create_Store with another kind replaces it, after which `table` and `t` are not used again.
TEST(DataStores, TypedReadsGiveTheItemsThemselves) {
    cNDS_Store store;
    store.Create_Store(S::GS);
    Fill(store.Get_GS_List(), {cNDS_Stat_Row{cID(7003, 8), 3, 10, 20, 30}});
    ASSERT_NE(store.GetTyped()->Get_GS_At(0), nullptr);
    EXPECT_EQ(store.GetTyped()->Get_GS_At(0)->value_b, 20);

    // Table rows are numbered from 1; row n + 1 is what GetAt(n) names.
    store.Create_Store(S::COMP_TABLE);
    cNDS_Comp_Table* table = store.Get_Comp_Table();
    int competition = 0;
    table->Set_Competition(&competition);
    // `lost` is the fifth value of a row, 0 in the first and 1 in the second, so it tells the two
    // rows apart.
    Fill(&table->Rows(), {cNDS_Table_Row{cID(7014, 10), 9, 3, 0, 0, 7, 1}, cNDS_Table_Row{cID(7014, 20), 6, 2, 0, 1, 4, 4}});
    const cNDS_Base_Store* t = store.GetTyped();
    EXPECT_EQ(t->Get_Table_Row(0), nullptr);
    ASSERT_NE(t->Get_Table_Row(2), nullptr);
    EXPECT_EQ(t->Get_Table_Row(2)->club, cID(7014, 20));
    EXPECT_EQ(t->Get_Table_Row(2)->lost, 1);
    EXPECT_EQ(t->Get_Table_Row(3), nullptr);
    EXPECT_EQ(table->Get_Competition(), &competition);
    // Clear empties the rows and forgets the competition but keeps the typed store, so `table`
    // still points at a live object.
    store.Clear();
    EXPECT_EQ(table->Get_Count(), 0);
    EXPECT_EQ(table->Get_Competition(), nullptr);

    store.Create_Store(S::MEL);
    Fill<uint32_t>(store.Get_MEL_List(), {0x80010000u | 12u});
    ASSERT_NE(store.GetTyped()->Get_MEL_At(0), nullptr);
    // The raw word comes back here, where GetAt would give the player's ID.
    EXPECT_EQ(*store.GetTyped()->Get_MEL_At(0), 0x80010000u | 12u);

    int object = 0;
    store.Create_Store(S::PTR);
    Fill<void*>(store.Get_Ptr_List(), {&object});
    ASSERT_NE(store.GetTyped()->Get_Ptr_At(0), nullptr);
    // Get_Ptr_At gives the address of the slot, so one dereference yields the stored object
    // pointer.
    EXPECT_EQ(*store.GetTyped()->Get_Ptr_At(0), &object);
    store.Delete_Store();  // the object is the caller's
    EXPECT_EQ(store.GetTyped(), nullptr);
}

// The outcome depends on the kind asked for: the current one keeps the store and its items and
// answers 1, another from 1 to 9 replaces it with an empty one, one above 9 answers 0 and changes
// nothing, and 0 or a negative one answers 0 and drops the store.
TEST(DataStores, CreatingKeepsReplacesOrDropsTheTypedStore) {
    cNDS_Store store;
    ASSERT_EQ(store.Create_Store(S::ID), 1);
    std::vector<cID> items;
    for (uint16_t i = 1; i <= 30; ++i) items.push_back(cID(7001, i));
    Fill(store.Get_ID_List(), items);
    const cNDS_Base_Store* first = store.GetTyped();

    EXPECT_EQ(store.Create_Store(S::ID), 1);
    EXPECT_EQ(store.GetTyped(), first);
    EXPECT_EQ(store.GetCount(), 30) << "the same kind keeps its items";
    for (int32_t kind : {10, 11, INT32_MAX}) {
        EXPECT_EQ(store.Create_Store(kind), 0);
        EXPECT_EQ(store.GetCount(), 30) << "kind " << kind << " changes nothing";
    }
    ASSERT_EQ(store.Create_Store(S::INT), 1);
    EXPECT_EQ(store.GetCount(), 0) << "another kind starts empty";
    EXPECT_EQ(store.Get_ID_List(), nullptr);
    Fill(store.Get_INT_List(), {1, 2});
    for (int32_t kind : {0, -1, INT32_MIN}) {
        // The round before dropped the store, so each round makes it anew; the first round still
        // holds the two items.
        ASSERT_EQ(store.Create_Store(S::INT), 1);
        EXPECT_EQ(store.Create_Store(kind), 0);
        EXPECT_EQ(store.GetTyped(), nullptr) << "kind " << kind << " drops the typed store";
        EXPECT_EQ(store.GetCount(), 0);
    }
    // With no typed store left, Clear, Delete_Store and GetSelectedAt must still be callable.
    store.Clear();  // nothing to clear
    store.Delete_Store();
    EXPECT_EQ(store.GetSelectedAt(0), 0u);
}

// A full list refuses the item and leaves its count and contents as they are: with room for 2, the
// third Add answers false and row 2 still reads 0.
TEST(DataStores, AppendsStopAtTheCapacity) {
    cNDS_Store store;
    store.Create_Store(S::MREP);
    cBPC_Filter<cNDS_MREP_Pair>* list = store.Get_MREP_List();
    ASSERT_TRUE(list->Resize(2));
    EXPECT_TRUE(list->Add({1, 0}));
    EXPECT_TRUE(list->Add({2, 0}));
    EXPECT_FALSE(list->Add({3, 0}));
    EXPECT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.GetAt(1), PlayerID(2));
    EXPECT_EQ(store.GetAt(2), 0u);
    // A list never sized takes nothing.
    store.Create_Store(S::FLOAT);
    EXPECT_FALSE(store.Get_FLOAT_List()->Add(1.0f));
    EXPECT_EQ(store.GetCount(), 0);
}

// Allocate makes the list write into the caller's array, so the two Adds put 5 and 6 into lent[0]
// and lent[1]. Clear lets go of the array without touching it. `lent` lives on the stack, so
// freeing it anywhere would be undefined behaviour.
TEST(DataStores, ALentArrayIsNeverFreedByTheStore) {
    int32_t lent[4] = {9, 9, 9, 9};
    cNDS_Store store;
    store.Create_Store(S::INT);
    cBPC_Filter<int32_t>* list = store.Get_INT_List();
    ASSERT_TRUE(list->Allocate(lent, 4));
    list->Add(5);
    list->Add(6);
    EXPECT_TRUE(list->IsExternal());
    EXPECT_EQ(store.Get_Int(1), 6);
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_FALSE(list->IsExternal());
    EXPECT_EQ(lent[1], 6) << "the lender's array is untouched";

    // Nor when the typed store goes: replaced, dropped or deleted with the store.
    for (int32_t leave : {int32_t{S::FLOAT}, 0, -1}) {
        ASSERT_EQ(store.Create_Store(S::INT), 1);
        ASSERT_TRUE(store.Get_INT_List()->Allocate(lent, 4));
        // -1 marks the round that calls Delete_Store; FLOAT replaces the store and 0 drops it,
        // both through Create_Store.
        if (leave >= 0)
            store.Create_Store(leave);
        else
            store.Delete_Store();
    }
    {
        // The inner scope makes the destructor run while the array is still lent.
        cNDS_Store held;
        held.Create_Store(S::INT);
        ASSERT_TRUE(held.Get_INT_List()->Allocate(lent, 4));
    }
}

TEST(DataStores, CursorsAndTheSelectRowStartClearAndStayInTheirSlots) {
    cNDS_Store store;
    store.Create_Store(S::ID);
    Fill(store.Get_ID_List(), {cID(7001, 1), cID(7001, 2), cID(7001, 3)});
    cNDS_Base_Store* t = store.GetTyped();
    for (int32_t slot = 0; slot < S::CURSORS; ++slot) EXPECT_EQ(t->Get_Cursor(slot), -1);
    EXPECT_EQ(t->Get_Select_Row(), 0);
    EXPECT_EQ(store.GetSelectedAt(0), 0u) << "no row selected";

    t->Set_Cursor(9, 2);
    t->Set_Cursor(0, 1);
    t->Set_Select_Row(2);
    store.Get_ID_List()->SetPosition(4);
    EXPECT_EQ(store.GetSelectedAt(9), cID(7001, 3).GetValue());
    EXPECT_EQ(store.GetSelectedAt(0), cID(7001, 2).GetValue());
    // Slots outside 0-9 read 0 (never row 0's item) and are ignored when written.
    for (int32_t slot : {10, 12, -1}) {
        // Get_Cursor answers 0 for a slot that does not exist, which is also a valid row, so
        // GetSelectedAt has to check the slot itself or it would return ID 7001/1.
        t->Set_Cursor(slot, 0);
        EXPECT_EQ(t->Get_Cursor(slot), 0);
        EXPECT_EQ(store.GetSelectedAt(slot), 0u);
    }
    t->Clear_Cursor(9);
    EXPECT_EQ(t->Get_Cursor(9), -1);
    // A cursor is stored without a check against the item count; the lookup is what refuses row 7
    // of 3.
    t->Set_Cursor(3, 7);
    EXPECT_EQ(store.GetSelectedAt(3), 0u) << "a cursor past the items";

    // The list's own position, set to 4 above, goes back to -1 together with the cursors; the
    // select row goes back to 0.
    store.Clear();
    for (int32_t slot = 0; slot < S::CURSORS; ++slot) EXPECT_EQ(t->Get_Cursor(slot), -1);
    EXPECT_EQ(t->Get_Select_Row(), 0);
    EXPECT_EQ(store.Get_ID_List()->GetPosition(), -1);
    EXPECT_EQ(store.GetCount(), 0);
}

TEST(DataStores, OnlyTheIDStoreSwapsItsItems) {
    cNDS_Store store;
    store.Create_Store(S::ID);
    const cID a(7001, 1), b(7001, 2), none(0, 5);
    Fill(store.Get_ID_List(), {a, b, none});
    cNDS_Base_Store* t = store.GetTyped();
    EXPECT_EQ(t->Swap(0, 1), 1);
    EXPECT_EQ(t->Get_ID_At(0), b);
    EXPECT_EQ(t->Get_ID_At(1), a);
    // Storing through the list's SetAt counts the valid IDs again: the half-empty one is no longer counted.
    EXPECT_EQ(store.GetCount(), 2);
    // Row 2 was filled, but after the recount to 2 it lies past the end, so swapping it is refused
    // like -1 and 5.
    for (const auto& pair : {std::pair{0, 2}, std::pair{-1, 0}, std::pair{1, 5}}) {
        EXPECT_EQ(t->Swap(pair.first, pair.second), 0);
        EXPECT_EQ(t->Get_ID_At(0), b);
        EXPECT_EQ(t->Get_ID_At(1), a);
    }

    store.Create_Store(S::INT);
    Fill(store.Get_INT_List(), {1, 2});
    // The answer 1 does not show that items moved; Can_Swap tells which kind does it.
    EXPECT_EQ(store.GetTyped()->Swap(0, 1), 1);
    EXPECT_EQ(store.Get_Int(0), 1) << "other kinds do nothing";
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
