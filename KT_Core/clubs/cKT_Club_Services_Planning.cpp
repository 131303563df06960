/** @file cKT_Club_Services_Planning.cpp The answers to a club's squad review: its windows, the day's market and its offers, its own selection. */
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_LoanList.h"
#include "cKT_NG_Manager.h"
#include "cKT_TV_Deal_Contract.h"
#include "cKT_TargetList.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {
constexpr uint32_t LOAN_WEIGHTS = 64;  // the request's 6-bit weight

// A computer club's loan request: a random period, weight and rounds, the player's present club lending.
cKT_LoanOffer Loan_Request(const cKT_Club& club, cID player) {
    const auto period = static_cast<int32_t>(static_cast<uint32_t>(Random_Next()) % cKT_LoanOffer::PERIODS);
    const uint32_t weight = static_cast<uint32_t>(Random_Next()) % LOAN_WEIGHTS;
    cKT_LoanOffer request;
    request.Setup(player, club.id, period, weight);
    request.stamp = KT_Now();
    return request;
}
}  // namespace

bool cKT_Club_Services::Transfers_Paused() { return false; }
int32_t cKT_Club_Services::Get_Transfer_Window_Status(cKT_Club& club, int32_t day_flag, int32_t* loan_period) {
    return club.Get_Transfer_Window_Status(day_flag, loan_period);
}
// The club's depth chart: a group per place of its tactic, its candidates best first. The flag word counts the
// players the club has listed already, so a review lists no second one meanwhile.
void cKT_Club_Services::Analyse_Squad(cKT_Club& club, cKT_Squad_Analysis* analysis) {
    if (analysis == nullptr) return;
    cKT_Depth_Chart chart;
    club.Build_Depth_Chart(&chart, true);
    *analysis = cKT_Squad_Analysis{};
    analysis->squad_size = chart.squad_size;
    analysis->flags = static_cast<uint32_t>(chart.listed);
    for (int32_t g = 0; g < chart.group_count; ++g) {
        const cKT_Depth_Group& group = chart.groups[g];
        cKT_Squad_Group& out = analysis->groups.emplace_back();
        out.need = static_cast<int32_t>(group.slots);
        for (uint32_t k = 0; k < group.count; ++k) out.players.push_back(group.candidates[k].player);
    }
}
int32_t cKT_Club_Services::Get_Squad_Size(cKT_Club& club) { return static_cast<int32_t>(club.staff.squad.size()); }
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
bool cKT_Club_Services::Has_Offer_By_Club(cKT_Club& club) {
    return KT_TransferList().Find_Club_Offer(club.id) != nullptr;
}
// The day's target lists as the clubs shop in them, made with the lists.
const std::vector<cKT_Market_Entry>& cKT_Club_Services::Get_Market_List() { return KT_TransferTargets().market; }
int32_t cKT_Club_Services::Calc_Player_Interest_In_Club(cID player, cKT_Club& club, int32_t flag) {
    return ::Calc_Player_Interest_In_Club(player, club.id, flag);
}
// No part of the game writes a mood or a loan-willing bit: every player stays as he starts.
int32_t cKT_Club_Services::Get_Player_Mood(const cKT_Player& /*player*/) { return 1; }
bool cKT_Club_Services::Is_Loan_Willing(const cKT_Player& /*player*/) { return false; }
bool cKT_Club_Services::Is_Noted_Target(cKT_Club& club, cID player) { return club.Is_Recent_Target(player); }
bool cKT_Club_Services::Is_Home_Nation(cID country) { return cKT_TV_Deal_Contract::Is_Home_Nation(country) != 0; }
cID cKT_Club_Services::Get_Manager_Nationality(cKT_Club& club) {
    const cKT_NG_Manager* manager = KT_Manager_Of(club.staff.manager);
    return manager != nullptr ? manager->Get_Nationality_ID() : cID();
}
void cKT_Club_Services::Make_Transfer_Offer(cKT_Club& club, cID player) {
    const cKT_Player* found = KT_Find_Player(player);
    const cKT_Club* his_club = found != nullptr ? found->Get_Club() : nullptr;
    cKT_TransOffer offer(player, club.id);
    offer.Generate_Terms(his_club != nullptr && his_club->Is_User_Club() ? 1 : 0);
    offer.Calc_Contract_Demands();
    if (KT_TransferList().AddTransOffer(&offer) != 0) club.Add_Recent_Target(player);
}
// The lending club's own answer to a request as it would be made now; the request itself is not kept.
bool cKT_Club_Services::Loan_Offer_Acceptable(cKT_Club& club, cID player) {
    cKT_LoanOffer request = Loan_Request(club, player);
    return request.Evaluate(true) == cKT_LoanOffer::ACCEPTED;
}
void cKT_Club_Services::Make_Loan_Offer(cKT_Club& club, cID player) {
    KT_LoanList().AddLoanOffer(Loan_Request(club, player));
}
