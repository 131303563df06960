/** @file cKT_Club_Queries.cpp The answers of a world without clubs or users, and the installed instance. */
#include "cKT_Club_Queries.h"

#include "BPC_TypeIDs.h"
#include "cBPC_System.h"
#include "cKT_Game_Club_Queries.h"

namespace {
// Without an installed instance the game's own clubs and users answer.
cKT_Club_Queries& Empty() {
    static cKT_Game_Club_Queries game;
    return game;
}
cKT_Club_Queries* g_installed = nullptr;
}  // namespace

void cKT_Club_Queries::Get_Club_IDs(std::vector<cID>& out) { out.clear(); }
cID cKT_Club_Queries::Get_Club_Country(cID /*club*/) { return cID(); }
cID cKT_Club_Queries::Get_Club_Competition(cID /*club*/) { return cID(); }
float cKT_Club_Queries::Get_Group_Strength(cID /*club*/, int32_t /*group*/) { return 0.0f; }
bool cKT_Club_Queries::Get_Season_Dates(cID /*club*/, KT_GameTime dates[4]) {
    for (int32_t i = 0; i < 4; ++i) dates[i] = 0;
    return false;
}
bool cKT_Club_Queries::Get_Job_Facts(cID /*club*/, cKT_Club_Job_Facts* /*facts*/) { return false; }
bool cKT_Club_Queries::Get_Current_User(cKT_User_Facts* /*user*/) { return false; }

cID cKT_Club_Queries::Get_User_Country() {
    uint16_t index = 29;
    switch (BPC_System().GetLanguage()) {
        case 2: index = 34; break;
        case 3: index = 36; break;
        case 4: index = 45; break;
        case 5: index = 82; break;
        default: break;
    }
    return cID(KTCORE_TYPEID_Country, index);
}

void cKT_Club_Queries::Get_Free_People(cID /*country*/, int32_t /*type*/, std::vector<cID>& out) { out.clear(); }
bool cKT_Club_Queries::Get_Player_Facts(cID /*club*/, cKT_Club_Player_Facts* /*facts*/) { return false; }
bool cKT_Club_Queries::Is_In_Lineup(cID /*club*/, cID /*competition*/, cID /*player*/) { return false; }
bool cKT_Club_Queries::Get_Player_Contract(cID /*player*/, KT_GameTime* /*end*/, int32_t* /*weekly_wage*/) {
    return false;
}
float cKT_Club_Queries::Scout_Estimate(cID /*scout*/, float /*number*/, cID /*player*/, float /*upper_bound*/) {
    return 0.0f;
}
cKT_Character* cKT_Club_Queries::Get_Club_Physio(cID /*club*/) { return nullptr; }
bool cKT_Club_Queries::Get_Medical_Centre_Effect(cID /*club*/, float* effect) {
    if (effect != nullptr) *effect = 0.0f;
    return false;
}

void cKT_Club_Queries::Count_Available_By_Group(cID /*club*/) {}
int32_t cKT_Club_Queries::Count_Squad_With_Status(cID /*club*/, uint16_t /*flags*/) { return 0; }
void cKT_Club_Queries::Consider_Listed_Player(cID /*player*/) {}
bool cKT_Club_Queries::Has_Locked_Offer(cID /*player*/) { return false; }
void cKT_Club_Queries::End_Player_Loans(cID /*player*/) {}

cKT_Club_Queries& KT_Club_Queries() { return g_installed != nullptr ? *g_installed : Empty(); }
void KT_Set_Club_Queries(cKT_Club_Queries* queries) { g_installed = queries; }
void cKT_Club_Queries::Add_To_Squad(cID /*club*/, cID /*player*/) {}
void cKT_Club_Queries::Remove_From_Squad(cID /*club*/, cID /*player*/) {}
void cKT_Club_Queries::Note_Loan_Player(cID /*club*/, cID /*player*/) {}
void cKT_Club_Queries::Clear_Loan(cID /*player*/, cID /*club*/) {}
void cKT_Club_Queries::Remove_From_Selection(cID /*club*/, cID /*player*/) {}
void cKT_Club_Queries::Replace_Special_Role_Player(cID /*club*/, cID /*player*/) {}
void cKT_Club_Queries::User_Drop_Player(cID /*club*/, cID /*player*/) {}
void cKT_Club_Queries::Withdraw_Player_Offers(cID /*player*/) {}
cID cKT_Club_Queries::Get_League_Country(cID /*club*/) { return cID(); }
bool cKT_Club_Queries::Is_League_In_Progress(cID /*club*/) { return false; }
uint32_t cKT_Club_Queries::Calc_Manager_Salary(cID /*manager*/, cID /*club*/) { return 0; }
