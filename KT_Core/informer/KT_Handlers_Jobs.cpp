/** @file KT_Handlers_Jobs.cpp Manager, job and club messages: the career-opening offers, job offers, reports, match reactions and sponsor deals. */
#include "KT_Handlers_Jobs.h"

#include <climits>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Comp_Stats.h"
#include "KT_Handler_Blocks.h"
#include "KT_Money_Steps.h"
#include "KT_PnP_Lookups.h"
#include "cBPC_Filter.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Contracts.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_InformerSystem.h"
#include "cKT_Sponsor_Contract.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;

constexpr int32_t SALARY_STEPS = 1;  // the money steps table whose steps run 500 .. 500,000
constexpr int32_t REFUSE_NOT_REPORTED = 11;  // the league takes no part in the managers' reports
constexpr int32_t JOBS_TOP_CLUBS = 3;

// The definition that a0's index names, when it runs a competition whose own definition exists.
const cPnP_Competition* Opening_League(cID league) {
    const int32_t index = league.GetItemIndex();
    if (Active_Definition(index) == nullptr) return nullptr;
    const cKT_Competition* running = KT_Get_Running_Competition(index);
    if (running == nullptr) return nullptr;
    const int32_t own = running->Get_PnP_ID().GetItemIndex();
    if (own == 0 || own > KT_Game_Core->pnp_comp_sys.GetHighest()) return nullptr;
    return KT_Game_Core->pnp_comp_sys.Get(own);
}

// The league's three clubs by the statistic into Club1-Club3; false when the league cannot list three.
bool List_Top_Clubs(cID league, int32_t kind, cID (&clubs)[JOBS_TOP_CLUBS]) {
    const cPnP_Competition* definition = Opening_League(league);
    if (definition == nullptr) return false;
    cBPC_Filter<cKT_Stat_Entry> table;
    table.Allocate(nullptr, JOBS_TOP_CLUBS);
    if (definition->Stats_Get_Generic_Team_Stat(kind, &table) < JOBS_TOP_CLUBS) return false;
    cKT_Text_Context& tokens = KT_Text_Context();
    for (int32_t i = 0; i < JOBS_TOP_CLUBS; ++i) {
        clubs[i] = table.GetAt(i).id;
        tokens.clubs[i] = clubs[i];
    }
    return true;
}

// Types 117 and 120: the first listed club's manager makes the offer.
template <int32_t KIND, int32_t FIRST>
int32_t Career_Offer(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID league = Argument(args, 1);
    cID clubs[JOBS_TOP_CLUBS];
    if (!List_Top_Clubs(league, KIND, clubs)) return REFUSE_DERIVED;
    if (KT_Find_Club(clubs[0]) == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.manager = Club_Manager(clubs[0]);
    if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    tokens.league_1 = league.GetItemIndex();
    return Accept(Draw_Run(FIRST, 3), out);
}

// The money a club has to offer: the user's accounts at his club, else the bank.
KT_Money Money_Of(const cKT_Club& club) {
    if (!club.Is_User_Club()) return club.balance;
    const cKT_User* user = KT_Current_User();
    return user != nullptr ? user->accounts.current_balance : 0;
}

// Type 123: the richest three tried in a random order; the third may be picked once, and only clubs with a
// manager make the offer.
int32_t Richest_Club_Offer(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID league = Argument(args, 1);
    cID clubs[JOBS_TOP_CLUBS];
    if (!List_Top_Clubs(league, 2, clubs)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    bool picked[JOBS_TOP_CLUBS] = {};
    for (;;) {
        const int32_t h = Random_Next() % 3;
        const int32_t pick = h < 2 && !picked[h] ? h : 2;
        if (pick == 2 && picked[2]) return REFUSE_DERIVED;
        picked[pick] = true;
        tokens.clubs[0] = clubs[pick];
        const cKT_Club* club = KT_Find_Club(clubs[pick]);
        if (club == nullptr) return REFUSE_DERIVED;
        const cID manager = Club_Manager(club->id);
        if (!Is_Manager(manager)) continue;
        tokens.money = KT_Round_Quoted_Money(Money_Of(*club));
        tokens.manager = manager;
        tokens.league_1 = league.GetItemIndex();
        return Accept(Draw_Run(123, 3), out);
    }
}

// Type 41: a manager reports his club's place in a league that takes part in the reports.
int32_t League_Place_Report(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID manager = Argument(args, 1);
    if (!Is_Manager(manager)) return REFUSE_MANAGER_TYPE;
    const cID club = Argument(args, 2);
    const cKT_Club* object = KT_Find_Club(club);
    if (object == nullptr) return REFUSE_CLUB;
    const cID league = object->competition;
    if (!Is_League(league) || Active_Definition(league.GetItemIndex()) == nullptr) return REFUSE_NOT_REPORTED;
    // A reporting league that runs nothing has no place to report.
    const cKT_Competition* running = KT_Get_Running_Competition(league.GetItemIndex());
    if (running == nullptr) return REFUSE_NOT_REPORTED;
    const int32_t place = running->Get_Table().Get_Position(club);
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.clubs[0] = club;
    tokens.manager = manager;
    tokens.league_1 = running->Get_PnP_ID().GetItemIndex();
    tokens.numbers[0] = place;
    tokens.ordinal = place;
    return Accept(Draw_Run(41, 3), out);
}

// The flagged goals the player scored for the side.
int32_t Flagged_Goals(const cKT_Save_Result& result, int32_t side, cID player) {
    int32_t count = 0;
    cKT_Result_Event goal;
    for (int32_t n = 0; n < cKT_Save_Result::GOALS; ++n)
        if (result.Get_Goal(side, n, &goal) && goal.flag != 0 && goal.player == player.GetItemIndex()) ++count;
    return count;
}

// Type 182: the first of the club's line-up in its fixture from today on who scored a flagged goal.
int32_t Flagged_Goal_Reaction(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID club = Argument(args, 1);
    tokens.clubs[0] = club;
    const cKT_Club* object = KT_Find_Club(club);
    if (object == nullptr) return REFUSE_CLUB;
    tokens.manager = object->Is_User_Club() ? Current_User_ID() : object->staff.manager;
    if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    const cKT_Fix* fixture = KT_Fixtures().Get_Next_Fixture(club, cID());
    if (fixture == nullptr) return REFUSE_FIXTURE;
    const int32_t side = fixture->Get_Home_Index() == club.GetItemIndex() ? 0 : 1;
    for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n) {
        const cID player = fixture->result.Get_Lineup_Player(side, n);
        if (player.GetItemIndex() == 0 || Flagged_Goals(fixture->result, side, player) == 0) continue;
        if (!Is_Player(player)) return REFUSE_DERIVED;
        tokens.players[0] = player;
        return Accept(Draw_Pair(182, 183), out);
    }
    return REFUSE_DERIVED;
}

// Type 623: the deal's instalment; a deal without instalments has none to quote.
int32_t Sponsor_Offer(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID deal_id = Argument(args, 1);
    if (!Is_Typed(deal_id, KTCORE_TYPEID_SponsorContract)) return REFUSE_DERIVED;
    const auto* deal = dynamic_cast<const cKT_Sponsor_Contract*>(KT_Contracts().Find_By_Own_ID(deal_id));
    if (deal == nullptr || deal->instalments == 0) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.numbers[0] = deal->instalments;
    tokens.money = static_cast<int32_t>(deal->total / deal->instalments);
    return Accept(Draw_Run(623, 3), out);
}

int32_t Sponsor_Instalment(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    KT_Text_Context().money = Argument_Value(args, 1);
    return Accept(Draw_Run(3291, 3), out);
}

// A club argument refused with its code; Club1 written before the check when WRITE_FIRST.
template <int32_t REFUSAL, bool WRITE_FIRST, int32_t FIRST, int32_t COUNT>
int32_t Club_Notice(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID club = Argument(args, 1);
    if (WRITE_FIRST) KT_Text_Context().clubs[0] = club;
    if (KT_Find_Club(club) == nullptr) return REFUSAL;
    KT_Text_Context().clubs[0] = club;
    return Accept(Draw_Run(FIRST, COUNT), out);
}

// Type 38: a manager arrives at a club.
int32_t Manager_Arrives(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID manager = Argument(args, 1);
    if (!Is_Manager(manager)) return REFUSE_DERIVED;
    KT_Text_Context().manager = manager;
    const cID club = Argument(args, 2);
    if (KT_Find_Club(club) == nullptr) return REFUSE_DERIVED;
    KT_Text_Context().clubs[0] = club;
    return Accept(Draw_Run(38, 3), out);
}

// The manager argument's own club; nothing written unless both hold.
bool Take_Manager_And_Club(const KT_MessageArgs& args, cID* club) {
    const cID manager = Argument(args, 1);
    if (!Is_Manager(manager)) return false;
    *club = Club_Of(manager);
    if (KT_Find_Club(*club) == nullptr) return false;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.manager = manager;
    tokens.clubs[0] = *club;
    return true;
}

// Types 176, 178 and 180.
template <int32_t FIRST>
int32_t Manager_Club_Pair(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cID club;
    if (!Take_Manager_And_Club(args, &club)) return REFUSE_DERIVED;
    return Accept(Draw_Pair(FIRST, FIRST + 1), out);
}

// Type 202: each value written before its check.
int32_t Bad_Defeat(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID club = Argument(args, 1);
    tokens.clubs[0] = club;
    if (KT_Find_Club(club) == nullptr) return REFUSE_CLUB;
    tokens.manager = Club_Manager(club);
    if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    const cID other = Argument(args, 2);
    tokens.clubs[1] = other;
    if (KT_Find_Club(other) == nullptr) return REFUSE_CLUB;
    return Accept(Draw_Pair(202, 203), out);
}

// Type 217: the manager of the season, with his club and its league.
int32_t Manager_Of_Season(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cID club;
    if (!Take_Manager_And_Club(args, &club)) return REFUSE_DERIVED;
    const cID league = Club_League(club);
    if (!Is_League(league)) return REFUSE_DERIVED;
    KT_Text_Context().league_1 = league.GetItemIndex();
    return Accept(Draw_Run(217, 4), out);
}

// Type 533: the user's club was his league's best managed.
int32_t User_Manager_Of_Season(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID club = Argument(args, 1);
    if (KT_Find_Club(club) == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.clubs[0] = club;
    tokens.league_1 = Club_League(club).GetItemIndex();
    tokens.manager = Current_User_ID();
    return Accept(Draw_Run(533, 3), out);
}

}  // namespace

int32_t KT_Round_Quoted_Money(int32_t amount) {
    if (amount >= 0) return Step_Money(SALARY_STEPS, amount);
    // A debt rounds as the same amount in hand would; the table has no steps below 0.
    const int32_t size = amount == INT_MIN ? INT_MAX : -amount;
    return -Step_Money(SALARY_STEPS, size);
}

void KT_Register_Job_Handlers() {
    cKT_InformerSystem::Set_Handler(117, Career_Offer<0, 117>);
    cKT_InformerSystem::Set_Handler(120, Career_Offer<1, 120>);
    cKT_InformerSystem::Set_Handler(123, Richest_Club_Offer);
    cKT_InformerSystem::Set_Handler(41, League_Place_Report);
    cKT_InformerSystem::Set_Handler(182, Flagged_Goal_Reaction);
    cKT_InformerSystem::Set_Handler(cKT_Sponsor_Contract::MESSAGE_RENEWED, Sponsor_Offer);
    cKT_InformerSystem::Set_Handler(cKT_Sponsor_Contract::MESSAGE_INSTALMENT, Sponsor_Instalment);
    cKT_InformerSystem::Set_Handler(25, Club_Notice<REFUSE_DERIVED, false, 25, 3>);
    cKT_InformerSystem::Set_Handler(28, Club_Notice<REFUSE_CLUB, true, 28, 3>);
    cKT_InformerSystem::Set_Handler(248, Club_Notice<REFUSE_CLUB, true, 248, 3>);
    cKT_InformerSystem::Set_Handler(38, Manager_Arrives);
    cKT_InformerSystem::Set_Handler(176, Manager_Club_Pair<176>);
    cKT_InformerSystem::Set_Handler(178, Manager_Club_Pair<178>);
    cKT_InformerSystem::Set_Handler(180, Manager_Club_Pair<180>);
    cKT_InformerSystem::Set_Handler(202, Bad_Defeat);
    cKT_InformerSystem::Set_Handler(217, Manager_Of_Season);
    cKT_InformerSystem::Set_Handler(533, User_Manager_Of_Season);
    cKT_InformerSystem::Set_Handler(513, Club_Notice<REFUSE_DERIVED, false, 513, 3>);
    cKT_InformerSystem::Set_Handler(1219, Club_Notice<REFUSE_CLUB, true, 1219, 2>);
    cKT_InformerSystem::Set_Handler(1484, Club_Notice<REFUSE_CLUB, true, 1484, 3>);
    cKT_InformerSystem::Set_Handler(1487, Club_Notice<REFUSE_CLUB, true, 1487, 3>);
    cKT_InformerSystem::Set_Handler(1490, Club_Notice<REFUSE_CLUB, true, 1490, 3>);
    cKT_InformerSystem::Set_Handler(1493, Club_Notice<REFUSE_CLUB, true, 1493, 3>);
    cKT_InformerSystem::Set_Handler(1499, Club_Notice<REFUSE_CLUB, true, 1499, 3>);
}
