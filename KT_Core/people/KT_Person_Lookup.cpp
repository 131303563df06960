/** @file KT_Person_Lookup.cpp The person an ID names in the game's collections. */
#include "KT_Person_Lookup.h"

#include "BPC_TypeIDs.h"
#include "kt_core.h"

cKT_Person* KT_Find_Person(cID id) {
    if (KT_Game_Core == nullptr || id.GetItemIndex() == 0) return nullptr;
    const int32_t line = id.GetItemIndex();
    const uint16_t type = id.GetTypeIndex();
    if (type == KTCORE_TYPEID_Player) return KT_Game_Core->players.Item_At(line);
    if (type == KTCORE_TYPEID_Manager) return KT_Game_Core->managers.Item_At(line);
    if (type == KTCORE_TYPEID_User) return KT_Game_Core->users.Item_At(line);
    if (type == KTCORE_TYPEID_Scout) return KT_Game_Core->scouts.Item_At(line);
    if (type == KTCORE_TYPEID_Physio) return KT_Game_Core->physios.Item_At(line);
    if (type == KTCORE_TYPEID_ComManager) return KT_Game_Core->busmen.Item_At(line);
    if (type == KTCORE_TYPEID_Coach) return KT_Game_Core->coaches.Item_At(line);
    // A type without a collection here ends as null, so callers must check even for a non-empty
    // ID.
    return nullptr;
}
