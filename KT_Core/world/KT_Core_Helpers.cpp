/** @file KT_Core_Helpers.cpp Small stateless helpers the core's collection code shares: ID tests and builders, lists. */
#include "KT_Core_Helpers.h"

#include <cmath>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_MSA.h"
#include "cKT_Club.h"

namespace {
constexpr int32_t PICK_SEED = 88765;
constexpr int32_t PICK_TRIES = 1000;
}  // namespace

// Item index 0 counts as no ID, so an ID with the right type but no index fails every test built
// on this one.
bool Is_ID_Of_Type(cID id, uint16_t type) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == type; }
bool Is_User_ID(cID id) { return Is_ID_Of_Type(id, KTCORE_TYPEID_User); }
bool Is_Manager_Or_User_ID(cID id) {
    return Is_ID_Of_Type(id, KTCORE_TYPEID_Manager) || Is_ID_Of_Type(id, KTCORE_TYPEID_User);
}
bool Is_Physio_ID(cID id) { return Is_ID_Of_Type(id, KTCORE_TYPEID_Physio); }
bool Is_Scout_ID(cID id) { return Is_ID_Of_Type(id, KTCORE_TYPEID_Scout); }
bool Is_Coach_ID(cID id) { return Is_ID_Of_Type(id, KTCORE_TYPEID_Coach); }
bool Is_Country_ID(cID id) { return Is_ID_Of_Type(id, KTCORE_TYPEID_Country); }
// The whole word is dropped when either check fails, so callers get an ID of the wanted type or an
// empty one, not a half-valid mix.
cID Saved_ID_Of_Type(uint32_t raw, uint16_t type) {
    const cID id = cID::FromValue(raw);
    return Is_ID_Of_Type(id, type) ? id : cID();
}

cID Get_Chairman_ID_Of(const cKT_Club* club) {
    if (club == nullptr) return cID();
    return cID(KTCORE_TYPEID_Chairman, club->id.GetItemIndex());
}

cID Get_League_ID_Of(uint16_t league_index) { return cID(KTCORE_TYPEID_League, league_index); }

// The seed is a local copy, so each call restarts the same sequence and leaves no state behind.
// Row 0 is not drawn, which lets 0 mean that nothing was found.
int32_t Pick_Random_Table_Record() {
    const cBPC_MSA_Persons& table = BPC_MSA_Managers();
    // Rows 1 to count - 1 only: a table of fewer than two rows has none to give.
    if (table.GetCount() < 2) return 0;
    int32_t seed = PICK_SEED;
    for (int32_t tries = 0; tries < PICK_TRIES; ++tries) {
        const int32_t row = Random_Range(1, &seed, table.GetCount() - 1);
        if (table.Accepts(table.GetRecord(row))) return row;
    }
    return 0;
}

// Removing 7 from {5, 7, 7, 9} shifts the tail down to {5, 7, 9, 0} and sets the count to 3. Order
// is kept and the second 7 stays.
int32_t Int_List_Remove(int32_t value, cBPC_Filter<int32_t>* list) {
    if (list == nullptr || list->GetItems() == nullptr) return 0;
    int32_t* items = list->GetItems();
    // A count above the capacity is cut to it, so neither the search nor the shift runs past the
    // storage.
    const int32_t count = list->GetCount() < list->GetCapacity() ? list->GetCount() : list->GetCapacity();
    for (int32_t i = 0; i < count; ++i) {
        if (items[i] != value) continue;
        for (int32_t j = i; j + 1 < count; ++j) items[j] = items[j + 1];
        items[count - 1] = 0;
        list->SetCount(count - 1);
        return 1;
    }
    return 0;
}

float Float_Abs(float value) { return std::fabs(value); }
float Float_Sin(float value) { return std::sin(value); }

