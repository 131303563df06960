/** @file cKT_Club_Queries.cpp The answers of a world without clubs or users, and the installed instance. */
#include "cKT_Club_Queries.h"

#include "BPC_TypeIDs.h"
#include "cBPC_System.h"
#include "cKT_Game_Club_Queries.h"

namespace {
// Without an installed instance the game's own clubs and users answer.
cKT_Club_Queries& Club_Queries_Empty() {
    static cKT_Game_Club_Queries game;
    return game;
}
cKT_Club_Queries* g_club_queries_installed = nullptr;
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
void cKT_Club_Queries::Fill_Squad_Counts(cID /*club*/, cKT_Club_Player_Facts* /*facts*/) {}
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

void cKT_Club_Queries::Get_Squad(cID /*club*/, std::vector<cID>& out) { out.clear(); }
bool cKT_Club_Queries::Get_Player_Contract_Bonuses(cID /*player*/, int32_t* /*attacking*/, int32_t* /*defending*/) {
    return false;
}
bool cKT_Club_Queries::Get_Chairman_Facts(cID /*club*/, cKT_Chairman_Facts* /*facts*/) { return false; }
bool cKT_Club_Queries::Would_Be_At_Risk(cID /*user*/, int32_t /*margin*/) { return false; }
bool cKT_Club_Queries::Find_Transfer_Offer(uint32_t /*reference*/, cKT_Offer_Facts* /*offer*/) { return false; }
int32_t cKT_Club_Queries::Calc_Player_Interest_In_Club(cID /*player*/, cID /*club*/, int32_t /*mode*/) { return 0; }
cID cKT_Club_Queries::Get_Pending_Appointment() { return cID(); }
void cKT_Club_Queries::Set_Pending_Appointment(cID /*club*/) {}
void cKT_Club_Queries::Sack_User(cID /*user*/) {}
void cKT_Club_Queries::Resign_User(cID /*user*/) {}
bool cKT_Club_Queries::Get_Club_User_List(cID /*club*/, cKT_Club_User_List* /*list*/) { return false; }
void cKT_Club_Queries::Set_Club_User_List(cID /*club*/, const cKT_Club_User_List& /*list*/) {}
void cKT_Club_Queries::Remove_Noted_Club(cID /*user*/, cID /*club*/) {}
void cKT_Club_Queries::Join_Club_Staff(cID /*user*/, cID /*club*/) {}
bool cKT_Club_Queries::Create_Manager_Contract_Offer(cID /*club*/, cID /*user*/, cKT_Manager_Offer* /*offer*/) {
    return false;
}
int32_t cKT_Club_Queries::Evaluate_Manager_Contract_Offer(cID /*club*/, cID /*user*/,
                                                          const cKT_Manager_Offer& /*offer*/) {
    return 2;
}
void cKT_Club_Queries::Replace_User_Contract(cID /*user*/, cID /*club*/, const cKT_Manager_Offer& /*offer*/) {}
int32_t cKT_Club_Queries::Calc_Manager_Salary_Offer(cID /*club*/) { return 0; }
bool cKT_Club_Queries::Add_User_To_Core(cID /*user*/) { return false; }
void cKT_Club_Queries::Appoint_User(cID /*user*/, cID /*club*/, const cKT_Manager_Offer& /*offer*/) {}
bool cKT_Club_Queries::Is_Home_Nation(cID /*country*/) { return false; }

cKT_Club_Queries& KT_Club_Queries_First_Use() {
    g_KT_Club_Queries_Answer = g_club_queries_installed != nullptr ? g_club_queries_installed : &Club_Queries_Empty();
    return *g_KT_Club_Queries_Answer;
}
void KT_Set_Club_Queries(cKT_Club_Queries* queries) {
    g_club_queries_installed = queries;
    g_KT_Club_Queries_Answer = queries;  // none: the game's own, found again on the next question
}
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
