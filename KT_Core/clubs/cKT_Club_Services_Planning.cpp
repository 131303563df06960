/** @file cKT_Club_Services_Planning.cpp The plain answers to a club's squad review: windows open, nothing on the market, the club's own selection. */
#include "BPC_TypeIDs.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "kt_core.h"

bool cKT_Club_Services::Transfers_Paused() { return false; }
int32_t cKT_Club_Services::Get_Transfer_Window_Status(cKT_Club& club, int32_t day_flag, int32_t* loan_period) {
    return club.Get_Transfer_Window_Status(day_flag, loan_period);
}
void cKT_Club_Services::Analyse_Squad(cKT_Club& club, cKT_Squad_Analysis* analysis) {
    *analysis = cKT_Squad_Analysis{};
    analysis->squad_size = static_cast<int32_t>(club.staff.squad.size());
}
int32_t cKT_Club_Services::Get_Wealth_Band(cKT_Club& club) { return club.Get_Wealth_Band(); }
int32_t cKT_Club_Services::Validate_Selection(cKT_Club& club) {
    if (club.selection.club != club.id) club.selection.Set_Club(club.id);
    return club.selection.Validate(club.competition) ? 1 : 0;
}
int32_t cKT_Club_Services::Auto_Select(cKT_Club& club, cID tactic) {
    if (KT_Game_Core == nullptr || tactic.GetTypeIndex() != KTCORE_TYPEID_Tactic || tactic.GetItemIndex() == 0) return 0;
    if (club.selection.club != club.id) club.selection.Set_Club(club.id);
    return club.selection.Auto_Select(KT_Game_Core->tactics.Get_Tactic(tactic.GetItemIndex()), club.competition) ? 1 : 0;
}
cID cKT_Club_Services::Get_Tactic_ID(cKT_Club& club) { return club.Get_Tactic_ID(); }
bool cKT_Club_Services::Has_Offer_By_Club(cKT_Club& /*club*/) { return false; }
void cKT_Club_Services::Get_Market_List(std::vector<cKT_Market_Entry>& out) { out.clear(); }
int32_t cKT_Club_Services::Calc_Player_Interest_In_Club(cID player, cKT_Club& club, int32_t flag) {
    return ::Calc_Player_Interest_In_Club(player, club.id, flag);
}
int32_t cKT_Club_Services::Get_Player_Mood(const cKT_Player& /*player*/) { return 1; }
bool cKT_Club_Services::Is_Loan_Willing(const cKT_Player& /*player*/) { return false; }
bool cKT_Club_Services::Is_Noted_Target(cKT_Club& club, cID player) { return club.Is_Recent_Target(player); }
bool cKT_Club_Services::Is_Home_Nation(cID /*country*/) { return false; }
cID cKT_Club_Services::Get_Manager_Nationality(cKT_Club& /*club*/) { return cID(); }
void cKT_Club_Services::Make_Transfer_Offer(cKT_Club& /*club*/, cID /*player*/) {}
bool cKT_Club_Services::Loan_Offer_Acceptable(cKT_Club& /*club*/, cID /*player*/) { return false; }
void cKT_Club_Services::Make_Loan_Offer(cKT_Club& /*club*/, cID /*player*/) {}
