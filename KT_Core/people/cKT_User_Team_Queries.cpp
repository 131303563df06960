/** @file cKT_User_Team_Queries.cpp What player unity and morale ask of the current user's team: his tactic and style, contract demands and a club's fixtures. */
#include "cKT_User_Team_Queries.h"

#include "cKT_Club_Queries.h"

namespace {
cKT_User_Team_Queries* g_user_team_queries_installed = nullptr;
}  // namespace

bool cKT_User_Team_Queries::Get_User_Team(cKT_User_Team_Facts* facts) {
    cKT_User_Facts user;
    if (!KT_Club_Queries().Get_Current_User(&user)) return false;
    if (facts != nullptr) {
        *facts = cKT_User_Team_Facts();
        facts->user = user.id;
        facts->club = user.club;
    }
    return true;
}

int32_t cKT_User_Team_Queries::Get_Demanded_Wage(cID, cID) { return 0; }

void cKT_User_Team_Queries::Get_Club_Fixtures(cID, int32_t, std::vector<cID>& out) { out.clear(); }

cKT_User_Team_Queries& KT_User_Team_Queries() {
    static cKT_User_Team_Queries base;
    return g_user_team_queries_installed != nullptr ? *g_user_team_queries_installed : base;
}

void KT_Set_User_Team_Queries(cKT_User_Team_Queries* queries) { g_user_team_queries_installed = queries; }
