/** @file cKT_Comp_Services.cpp The plain answers of a world without definitions, fixtures or calendar, and the installed instance. */
#include "cKT_Comp_Services.h"

#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Game_Comp_Services.h"
#include "cKT_TypeInfo_Lookups.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {
constexpr int32_t KIND_PRIZE_MONEY = 20;  // the accounts' transaction kind
cKT_Comp_Services& Comp_Services_Plain() {
    static cKT_Comp_Services none;
    return none;
}
cKT_Comp_Services* g_comp_services_installed = nullptr;
}  // namespace

int32_t cKT_Comp_Services::Get_Highest_Definition() { return 0; }
bool cKT_Comp_Services::Get_Definition(cID /*definition*/, cKT_Comp_Definition_Facts* /*facts*/) { return false; }
bool cKT_Comp_Services::Get_Definition_Flags(cID definition, cKT_Comp_Definition_Facts* facts) {
    if (!Get_Definition(definition, facts)) return false;
    if (facts != nullptr) facts->table_stage_started = false;
    return true;
}
bool cKT_Comp_Services::Get_Full_Name(cID /*definition*/, std::string* /*name*/) { return false; }
void cKT_Comp_Services::On_Stage_Start(cID /*definition*/, cKT_Competition& /*stage*/) {}
void cKT_Comp_Services::On_Stage_End(cID /*definition*/, cKT_Competition& /*stage*/) {}
void cKT_Comp_Services::Set_Main_Competition(cID /*definition*/, cID /*competition*/) {}
void cKT_Comp_Services::Count_Running_Competition(cID /*definition*/) {}
// The definition's link: the league a club goes up to (first) or down to (second); none without one.
static cID Linked_Definition(const cKT_Competition& competition, bool up) {
    if (KT_Game_Core == nullptr) return cID();
    const cPnP_Competition* definition = KT_Game_Core->pnp_comp_sys.Get(competition.Get_PnP_ID().GetItemIndex());
    if (definition == nullptr) return cID();
    return up ? definition->first_link : definition->second_link;
}
void cKT_Comp_Services::On_Competition_End(cID club, cKT_Competition& competition) {
    if (cKT_Club* found = KT_Club_Of(club)) found->On_Competition_End(&competition, Linked_Definition(competition, true));
}
void cKT_Comp_Services::On_League_Season_End(cID club, cKT_Competition& competition) {
    if (cKT_Club* found = KT_Club_Of(club))
        found->On_League_Season_End(&competition, Linked_Definition(competition, false));
}
void cKT_Comp_Services::Set_Club_Competition(cID /*club*/, cKT_Club_Comp_Slot /*slot*/, cID /*definition*/,
                                             int32_t /*format*/, uint32_t /*division*/) {}

void cKT_Comp_Services::Post_Prize_Money(cID club, int32_t amount, cID /*payer*/) {
    cKT_Accounts::TransferMoney(club, cID(), amount, KIND_PRIZE_MONEY);
}

std::string cKT_Comp_Services::Get_Club_Name(cID club) {
    cKT_TypeInfo_Club_Facts facts;
    if (KT_TypeInfo_Lookups().Get_Club_Facts(club, &facts) && !facts.name.empty()) return facts.name;
    return std::to_string(club.GetItemIndex());
}

void cKT_Comp_Services::Remove_Fixtures(cID /*competition*/) {}
int32_t cKT_Comp_Services::Count_Calendar_Entries(BPC_PackedTime /*date*/, const cKT_Competition& /*competition*/,
                                                  uint32_t /*mask*/) {
    return 0;
}
int32_t cKT_Comp_Services::Split_League(cKT_Competition& /*competition*/) { return 0; }
int32_t cKT_Comp_Services::List_Replay_Days(cID /*definition*/, std::vector<cKT_Calendar_Entry*>* /*out*/) {
    return 0;
}

// Without an installed instance the running core's definitions, fixtures and calendar answer.
cKT_Comp_Services& KT_Comp_Services() {
    if (g_comp_services_installed != nullptr) return *g_comp_services_installed;
    return KT_Game_Core != nullptr ? KT_Game_Comp_Services() : Comp_Services_Plain();
}
void KT_Set_Comp_Services(cKT_Comp_Services* services) { g_comp_services_installed = services; }
