/** @file cKT_Contract_Services.cpp The contracts' seam: offer terms from the transfer evaluation, and the current user's club. */
#include "cKT_Contract_Services.h"

#include <cstdint>

#include "BPC_TypeIDs.h"
#include "cKTT_Contract.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {
// Answers what contract code asks about options, earnings and offer terms, through an object that
// can be swapped. KT_Contract_Services() looks at the installed pointer on each call and falls
// back to one plain static instance, so the pointer may be null, but an installed object must
// outlive its use. Offer terms come from a temporary transfer offer whose fields are then copied
// into the caller's record.
cKT_Contract_Services& Contract_Services_Plain() {
    static cKT_Contract_Services plain;
    return plain;
}
cKT_Contract_Services* g_contract_services_installed = nullptr;
}  // namespace

bool cKT_Contract_Services::Option_Flag(int32_t /*number*/) { return false; }
void cKT_Contract_Services::Add_User_Earnings(cID user, uint32_t amount) {
    if (user.GetTypeIndex() != KTCORE_TYPEID_User) return;
    auto* found = dynamic_cast<cKT_User*>(KT_Manager_Of(user));
    if (found == nullptr) return;
    // A damaged save's total cannot wrap.
    constexpr int64_t most = INT64_MAX - UINT32_MAX;
    // The cap is tested before adding: an amount is at most UINT32_MAX, so a total up to `most`
    // cannot overflow. Above it, even an amount of 1 sets the total to INT64_MAX.
    found->earnings = found->earnings > most ? INT64_MAX : found->earnings + amount;
}
bool cKT_Contract_Services::Generate_Offer_Terms(cID player, cID club, int32_t mode, cKTT_Offer_Terms* terms) {
    if (terms == nullptr || KT_Find_Player(player) == nullptr) return false;
    cKT_TransOffer offer(player, club);
    offer.Generate_Terms(mode);
    if (mode == 0) offer.Calc_Contract_Demands();
    KT_Fill_Offer_Terms(offer, terms);
    // Written again after the copy, so the terms name the pair asked for whatever the offer holds.
    terms->player = player;
    terms->club = club;
    return true;
}

void KT_Fill_Offer_Terms(const cKT_TransOffer& offer, cKTT_Offer_Terms* terms) {
    terms->player = offer.player;
    terms->club = offer.bidding_club;
    terms->signing_fee = offer.signing_fee;
    terms->fee = offer.fee;
    terms->upfront_percent = offer.upfront_percent;
    terms->instalment_count = offer.instalments;
    terms->appearances_condition = offer.clause_a_condition;
    terms->appearances_percent = offer.clause_a_share;
    terms->goals_condition = offer.clause_b_condition;
    terms->goals_percent = offer.clause_b_share;
    terms->sell_on_percent = offer.sell_on_percent;
    terms->salary = offer.salary;
    terms->goal_bonus = offer.goal_bonus;
    terms->clean_sheet_bonus = offer.clean_sheet_bonus;
    terms->contract_years = offer.contract_years;
}

cKT_Contract_Services& KT_Contract_Services() { return g_contract_services_installed != nullptr ? *g_contract_services_installed : Contract_Services_Plain(); }
void KT_Set_Contract_Services(cKT_Contract_Services* services) { g_contract_services_installed = services; }

cID KT_Current_User_Club() {
    // Without a running game or a current user the ID comes back empty, which Check in the talks
    // reads as item index 0.
    if (KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return cID();
    return KT_Game_Core->users.current_user->Get_Club_ID(nullptr);
}
