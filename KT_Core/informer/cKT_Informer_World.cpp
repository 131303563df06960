/** @file cKT_Informer_World.cpp The inbox filter's answers from the game, and the installed instance. */
#include "cKT_Informer_World.h"

#include "BPC_TypeIDs.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Club_Queries.h"
#include "cKT_Player.h"

namespace {
// Answers the inbox filter from live game data: club queries give the user's club and club facts,
// the type system gives players. Callers go through KT_Informer_World(), which prefers the
// installed pointer and otherwise uses this static, built on the first call that needs it.
cKT_Informer_World& Game() {
    static cKT_Informer_World game;
    return game;
}
cKT_Informer_World* g_informer_world_installed = nullptr;
}  // namespace

cID cKT_Informer_World::Get_User_Club() {
    cKT_User_Facts user;
    if (!KT_Club_Queries().Get_Current_User(&user)) return cID();
    // The user's club ID counts only when it has a line and is of the club type; anything else
    // becomes an empty ID, so callers need a single check.
    return user.club.GetItemIndex() != 0 && user.club.GetTypeIndex() == KTCORE_TYPEID_Club ? user.club : cID();
}

bool cKT_Informer_World::Get_Club(cID club, cKT_Informer_Club_Facts* facts) {
    cKT_Club_Player_Facts club_facts;
    // On false, `facts` keeps whatever the caller had in it.
    if (club.GetItemIndex() == 0 || !KT_Club_Queries().Get_Player_Facts(club, &club_facts)) return false;
    facts->rating = club_facts.rating;
    facts->league = club_facts.league;
    facts->country = KT_Club_Queries().Get_Club_Country(club);
    return true;
}

bool cKT_Informer_World::Get_Player(cID player, cKT_Informer_Player_Facts* facts) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || player.GetItemIndex() == 0) return false;
    const auto* found = static_cast<const cKT_Player*>(types->GetObject(KTCORE_TYPEID_Player, &player));
    if (found == nullptr) return false;
    found->Get_Club_ID(&facts->club);
    facts->rating = found->Get_Rating();
    facts->bot = found->Is_Bot();
    return true;
}

cID cKT_Informer_World::Get_Next_League_Opponent(cID /*club*/) { return cID(); }
bool cKT_Informer_World::Is_On_User_Shortlist(cID /*player*/) { return false; }

cKT_Informer_World& KT_Informer_World() { return g_informer_world_installed != nullptr ? *g_informer_world_installed : Game(); }
// Only the pointer is kept, so the instance must stay alive until another one or null is
// installed.
void KT_Set_Informer_World(cKT_Informer_World* world) { g_informer_world_installed = world; }
