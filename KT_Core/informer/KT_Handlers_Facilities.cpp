/** @file KT_Handlers_Facilities.cpp The user's facilities' messages: upgrades offered or refused, work finished, repairs, and their actions. */
#include "cKT_InformerSystem.h"

#include "BPC_Random.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Accounts.h"
#include "cKT_NG_Cat_Facility.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_ScoreSystem.h"
#include "cKT_Text_Context.h"
#include "cKT_User.h"
#include "cLuaVM.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;

using Out = cKT_ISMessageTemplate**;

// An upgrade's price is booked to the seventh of the ten expenditure tallies.
constexpr int32_t UPGRADE_CATEGORY = cKT_Accounts::INCOME_CATEGORIES + 6;
constexpr const char* BUILD_SCORE = "gScoreTable.facility.buildcomp";

enum Facility { STADIUM, TRAINING_CENTRE, MEDICAL_CENTRE };

// Null without a current user or while his club id is no club's.
cKT_NG_Club_Facility* User_Facility(Facility kind) {
    switch (kind) {
        case STADIUM: return Get_User_Stadium();
        case TRAINING_CENTRE: return Get_User_Training_Centre();
        case MEDICAL_CENTRE: return Get_User_Medical_Centre();
    }
    return nullptr;
}

// These messages never refuse: without a template there is simply no message.
int32_t Taken(cKT_ISMessageTemplate* drawn, Out out) {
    if (out != nullptr) *out = drawn;
    return ACCEPTED;
}

template <int32_t FIRST, int32_t COUNT>
int32_t Facility_Run(const KT_MessageArgs& /*args*/, Out out) {
    return Taken(Draw_Run(FIRST, COUNT), out);
}

// The stadium facility's own id carries the club's index, so the text names the club's ground.
template <int32_t FIRST>
int32_t Stadium_Pair(const KT_MessageArgs& /*args*/, Out out) {
    if (const cKT_NG_Stadium* stadium = Get_User_Stadium()) stadium->Get_ID(&KT_Text_Context().stadium);
    return Taken(Draw_Run(FIRST, 2), out);
}

// One wording only, yet the draw is made as for the others.
template <int32_t TEMPLATE>
int32_t One_Wording(const KT_MessageArgs& /*args*/, Out out) {
    Random_Next();
    return Taken(Fixed(TEMPLATE), out);
}

// Opening an offer books the price of the entry on offer with the user who holds the facility.
template <Facility KIND>
int32_t Book_Price(cKT_IMBase* /*message*/) {
    const cKT_NG_Club_Facility* facility = User_Facility(KIND);
    if (facility == nullptr) return 0;
    const cKT_NG_Cat_Facility* entry = cKT_NG_Facility::Catalogue_Entry(facility->target.GetItemIndex());
    const KT_Money price = entry != nullptr ? static_cast<KT_Money>(entry->cost) : 0;
    cKT_Accounts_Services& services = KT_Accounts_Services();
    cKT_Accounts* accounts = Is_Club(facility->owner) ? services.Find_User_Accounts(facility->owner) : nullptr;
    if (accounts == nullptr) accounts = services.Find_User_Accounts(KT_Current_User()->Get_Club_ID(nullptr));
    if (accounts == nullptr) return 0;
    accounts->Post(UPGRADE_CATEGORY, price);
    return 0;
}

template <Facility KIND>
int32_t Upgrade(cKT_IMBase* /*message*/) {
    if (cKT_NG_Club_Facility* facility = User_Facility(KIND)) facility->Apply_Pending_Change();
    return 0;
}

int32_t Build_Score(cKT_IMBase* /*message*/) {
    int32_t kind = 0;
    LUA_VM().GetData_Z32(BUILD_SCORE, kind);
    KT_ScoreSystem().Award(cID::FromValue(static_cast<uint32_t>(kind)));
    return 0;
}

// A template line the loaded files lack is reported by the collection and gets no action.
void Store_Actions(const cKT_InformerSystem& inbox, int32_t offer, KT_MessageActionFunction book,
                   KT_MessageActionFunction upgrade, int32_t completed) {
    if (cKT_ISMessageTemplate* offered = inbox.Get_Template(offer)) {
        offered->Set_Open_Action(book);
        offered->Set_Accept_Action(upgrade);
    }
    if (cKT_ISMessageTemplate* finished = inbox.Get_Template(completed)) finished->Set_Open_Action(Build_Score);
}

// The first line of each of a centre's pairs and runs.
struct Centre_Messages {
    int32_t offer, cannot_afford, finished, band_beyond_centre, repaired, too_soon, staff_too_weak, script_a, decayed,
        script_b;
};
constexpr Centre_Messages TRAINING_MESSAGES{745, 748, 1789, 1795, 1798, 1836, 1839, 3214, 3217, 3223};
constexpr Centre_Messages MEDICAL_MESSAGES{739, 742, 1801, 1807, 1810, 1842, 1845, 3205, 3208, 3211};

template <const Centre_Messages& M, Facility KIND>
void Register_Centre(const cKT_InformerSystem& inbox) {
    cKT_InformerSystem::Set_Handler(M.offer, Facility_Run<M.offer, 2>);
    cKT_InformerSystem::Set_Handler(M.cannot_afford, Facility_Run<M.cannot_afford, 2>);
    cKT_InformerSystem::Set_Handler(M.finished, Facility_Run<M.finished, 2>);
    cKT_InformerSystem::Set_Handler(M.band_beyond_centre, Facility_Run<M.band_beyond_centre, 2>);
    cKT_InformerSystem::Set_Handler(M.repaired, Facility_Run<M.repaired, 2>);
    cKT_InformerSystem::Set_Handler(M.too_soon, One_Wording<M.too_soon + 1>);
    cKT_InformerSystem::Set_Handler(M.staff_too_weak, Facility_Run<M.staff_too_weak, 2>);
    cKT_InformerSystem::Set_Handler(M.script_a, Facility_Run<M.script_a, 3>);
    cKT_InformerSystem::Set_Handler(M.decayed, Facility_Run<M.decayed, 3>);
    cKT_InformerSystem::Set_Handler(M.script_b, Facility_Run<M.script_b, 3>);
    Store_Actions(inbox, M.offer, Book_Price<KIND>, Upgrade<KIND>, M.finished);
}

}  // namespace

void cKT_InformerSystem::Register_Message_Handlers_Part1() {
    Set_Handler(751, Stadium_Pair<751>);
    Set_Handler(754, Stadium_Pair<754>);
    Set_Handler(1824, Stadium_Pair<1824>);
    Set_Handler(1827, Stadium_Pair<1827>);
    Set_Handler(1830, Stadium_Pair<1830>);
    Set_Handler(1833, Stadium_Pair<1833>);
    Set_Handler(1854, Facility_Run<1854, 2>);
    Set_Handler(1857, Facility_Run<1857, 2>);
    Store_Actions(*this, 751, Book_Price<STADIUM>, Upgrade<STADIUM>, 1833);
}

void cKT_InformerSystem::Register_Message_Handlers_Part2() {
    Register_Centre<TRAINING_MESSAGES, TRAINING_CENTRE>(*this);
}

void cKT_InformerSystem::Register_Message_Handlers_Part3() {
    Register_Centre<MEDICAL_MESSAGES, MEDICAL_CENTRE>(*this);
}
