/** @file cNDS_Store.cpp The store of a data-bound element and its typed stores. */
#include "cNDS_Store.h"

#include <new>

#include "UI_TypeIDs.h"

namespace {
// Keeps the typed store behind a data-bound element and turns packed items into object IDs.
// Create_Store replaces the concrete store that a cNDS_Store owns, and the GetAt overrides then
// read its items through Item_At, so an index outside the list yields 0. Player items pass through
// one helper that maps index 0 to the null ID, so an empty item is never taken for a player.
cID NDSStore_Player(uint32_t index) {
    return index != 0 ? cID(UI_KTCORE_TYPEID_Player, static_cast<uint16_t>(index)) : cID();
}
}  // namespace

void cNDS_Base_Store::Reset() {
    for (int32_t& c : cursors) c = -1;
    select_row = 0;
}

int32_t cNDS_ID_Store::Swap(int32_t a, int32_t b) {
    const cID* first = Item_At(a);
    const cID* second = Item_At(b);
    if (first == nullptr || second == nullptr) return 0;
    // Both IDs are copied first because the pointers lead into the list: after the first SetAt,
    // `*first` would already read the ID that came from `b`.
    const cID was_a = *first;
    const cID was_b = *second;
    // SetAt recounts the valid IDs, as every store of an ID does.
    list.SetAt(a, was_b);
    list.SetAt(b, was_a);
    return 1;
}

uint32_t cNDS_MEL_Store::GetAt(int32_t index) const {
    const uint32_t* word = Item_At(index);
    return word != nullptr ? NDSStore_Player(*word & 0xFFFFu).GetValue() : 0;
}

uint32_t cNDS_MREP_Store::GetAt(int32_t index) const {
    const cNDS_MREP_Pair* pair = Item_At(index);
    if (pair == nullptr) return 0;
    // For example, 0x00070005 names player 5, 0x00070000 falls back to player 7, and 0 gives the
    // null ID's value.
    const uint32_t low = pair->players & 0xFFFFu;
    return NDSStore_Player(low != 0 ? low : pair->players >> 16).GetValue();
}

int32_t cNDS_Store::Create_Store(int32_t kind) {
    if (kind > cNDS_Base_Store::PTR) return 0;
    if (typed != nullptr && typed->Kind() == kind) return 1;
    // The old list is freed before the new one is allocated, so list pointers taken from the
    // previous store must not be used after a change of kind.
    typed.reset();
    cNDS_Base_Store* made = nullptr;
    switch (kind) {
        case cNDS_Base_Store::ID: made = new (std::nothrow) cNDS_ID_Store(); break;
        case cNDS_Base_Store::GS: made = new (std::nothrow) cNDS_GS_Store(); break;
        case cNDS_Base_Store::COMP_TABLE: made = new (std::nothrow) cNDS_Comp_Table_Store(); break;
        case cNDS_Base_Store::INT: made = new (std::nothrow) cNDS_INT_Store(); break;
        case cNDS_Base_Store::MEL: made = new (std::nothrow) cNDS_MEL_Store(); break;
        case cNDS_Base_Store::MREP: made = new (std::nothrow) cNDS_MREP_Store(); break;
        case cNDS_Base_Store::CV_ENTRY: made = new (std::nothrow) cNDS_CV_Entry_Store(); break;
        case cNDS_Base_Store::FLOAT: made = new (std::nothrow) cNDS_FLOAT_Store(); break;
        case cNDS_Base_Store::PTR: made = new (std::nothrow) cNDS_PtrStore(); break;
        default: return 0;
    }
    typed.reset(made);
    return made != nullptr ? 1 : 0;
}
