/** @file cPnP_Season_Services.cpp The season events' answers of a game without the clubs' and awards' own, and the installed instance. */
#include "cPnP_Season_Services.h"

#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "cKT_NG_Coach.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

namespace {
// Carries out what a definition's season events ask for, by passing each request to the running
// core's clubs, players and current user or to the definition itself. Requests arrive through
// KT_PnP_Season_Services, which picks the installed instance or else the static base built here on
// first use. The base leaves some steps empty for a derived class to fill. The others look up
// their target first and quietly do nothing when the core or the target is absent.
cPnP_Season_Services& Season_Services_Base() {
    static cPnP_Season_Services base;
    return base;
}
cPnP_Season_Services* g_season_services_installed = nullptr;

// The lookup uses the item index alone, so the full ID is compared afterwards; an ID that merely
// shares the index gives null.
cPnP_Competition* Definition(cID id) {
    if (KT_PnP_Comp_Sys == nullptr) return nullptr;
    cPnP_Competition* definition = KT_PnP_Comp_Sys->Get(id.GetItemIndex());
    return definition != nullptr && definition->id == id ? definition : nullptr;
}
}  // namespace

void cPnP_Season_Services::Club_Season_Reset(cID /*club*/) {}
void cPnP_Season_Services::Club_League_Season_End(cID /*club*/, cID /*definition*/) {}

void cPnP_Season_Services::Club_Players_Season_Update(cID club) {
    if (KT_Game_Core == nullptr) return;
    const cKT_Club* owner = KT_Game_Core->clubs.Find(club);
    if (owner == nullptr) return;
    // A copy: an update may move a player out of the list.
    const std::vector<cID> squad = owner->staff.squad;
    for (cID id : squad) {
        // The item index is only meaningful in the player collection for IDs of the player type,
        // so others are skipped.
        if (id.GetTypeIndex() != KTCORE_TYPEID_Player) continue;
        cKT_Player* player = KT_Game_Core->players.Item_At(id.GetItemIndex());
        // The club is checked at each player's own turn, so one whom an earlier update moved away
        // is left out.
        if (player != nullptr && player->Get_Club_ID(nullptr) == club) player->Season_Update();
    }
}

void cPnP_Season_Services::Set_Chairman_Expectations(cID club) {
    if (KT_Game_Core == nullptr) return;
    if (cKT_Club* own = KT_Game_Core->clubs.Find(club)) own->Get_Chairmans_Expectations(true);
}
void cPnP_Season_Services::User_Coach_Season_Message(cID /*definition*/) {
    if (KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr)
        KT_Game_Core->users.current_user->Coach_Season_Message();
}
// The two steps are independent: an unknown definition gets no awards, but the coach's flag is
// still cleared.
void cPnP_Season_Services::User_League_Ended(cID definition) {
    if (cPnP_Competition* own = Definition(definition)) own->Give_League_Season_Awards();
    // His season message is due again next season.
    if (cKT_NG_Coach* coach = Get_User_Coach()) coach->coach_flags &= ~cKT_NG_Coach::FLAG_SAVED;
}
void cPnP_Season_Services::Competition_Ended(cID definition, cID stage) {
    if (cPnP_Competition* own = Definition(definition)) own->Award_Competition(stage);
}
// Only the item index is recorded; the rest of the ID is dropped.
void cPnP_Season_Services::User_Competition_Won(cID definition) {
    if (KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr)
        KT_Game_Core->users.current_user->Add_Competition_Won(definition.GetItemIndex());
}
void cPnP_Season_Services::Add_Manager_Award(cID /*manager*/) {}

cPnP_Season_Services& KT_PnP_Season_Services() { return g_season_services_installed != nullptr ? *g_season_services_installed : Season_Services_Base(); }
// The pointer is stored as it is, so the instance must outlive its installation; install null
// before destroying it.
void KT_Set_PnP_Season_Services(cPnP_Season_Services* services) { g_season_services_installed = services; }
