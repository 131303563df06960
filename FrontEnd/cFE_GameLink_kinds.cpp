/** @file cFE_GameLink_kinds.cpp The core's kind tests and the user's club, as the information pop-ups ask them. */
#include "BPC_TypeIDs.h"
#include "cFE_GameLink.h"
#include "cKT_Interface_User.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

bool cFE_GameLink::IsFacilityType(cID id) const { return Is_Facility_Type_ID(id); }
bool cFE_GameLink::IsChairman(cID id) const { return Is_Chairman_ID(id); }
bool cFE_GameLink::IsLeagueOrCup(cID id) const { return Is_League_Or_Cup_ID(id); }
bool cFE_GameLink::IsClub(cID id) const { return Is_Club_ID(id); }

bool cFE_GameLink::UserHasClub() const {
    if (KT_Game_Core == nullptr) return false;
    const cID club = Get_User_Club_ID(nullptr);
    return club.GetItemIndex() != 0 && club.GetTypeIndex() == KTCORE_TYPEID_Club;
}
