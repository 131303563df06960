/** @file cID.cpp Predicates on typed IDs. */
#include "cID.h"

#include <initializer_list>

#include "BPC_TypeIDs.h"

namespace {
// Before registration every variable is 0, which no valid ID carries: nothing matches then.
bool TypeIsOneOf(uint16_t type, std::initializer_list<uint16_t> types) {
    // A type of 0 would equal each unregistered entry in the list, so it is refused before the
    // comparison.
    if (type == 0) return false;
    for (const uint16_t t : types)
        if (t == type) return true;
    return false;
}
}  // namespace

bool Is_Valid_ID(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() != 0; }

// Narrower than Is_Character_ID: the plain person, the assistant manager and the goalkeeper
// trainer are left out here and accepted there.
bool Is_Person_ID(cID id) {
    return Is_Valid_ID(id) &&
           TypeIsOneOf(id.GetTypeIndex(), {KTCORE_TYPEID_Player, KTCORE_TYPEID_Scout, KTCORE_TYPEID_Coach,
                                           KTCORE_TYPEID_ComManager, KTCORE_TYPEID_Physio, KTCORE_TYPEID_User,
                                           KTCORE_TYPEID_Manager});
}

// Only the item half is tested here, because TypeIsOneOf already refuses type 0. An ID with type 0
// or item 0 therefore fails, as it does in Is_Valid_ID.
bool Is_Character_ID(cID id) {
    return id.GetItemIndex() != 0 &&
           TypeIsOneOf(id.GetTypeIndex(),
                       {KTCORE_TYPEID_Person, KTCORE_TYPEID_Player, KTCORE_TYPEID_Manager, KTCORE_TYPEID_AssManager,
                        KTCORE_TYPEID_Scout, KTCORE_TYPEID_Coach, KTCORE_TYPEID_Physio,
                        KTCORE_TYPEID_GoalKeeperTrainer, KTCORE_TYPEID_User, KTCORE_TYPEID_ComManager});
}
