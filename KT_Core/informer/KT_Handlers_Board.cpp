/** @file KT_Handlers_Board.cpp The board's and the money's messages: sponsor bonuses, chairman reports, TV money, requests, club money and ground. */
#include "KT_Handlers_Board.h"

#include <cstddef>

#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Contract_Services.h"
#include "cKT_Contracts.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_Sponsor_Contract.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cKT_User_Contract.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;

// These kinds go through KT_Category_Of_Kind in Book, which turns each into the accounts category
// to post to. KIND_SPONSOR_BONUS marks the sponsor's own payment; the other two mark the manager's
// share and are chosen by row in SPONSOR_ROWS.
constexpr int32_t KIND_MANAGER_BONUS = 20;
constexpr int32_t KIND_BONUS = 11;
constexpr int32_t KIND_SPONSOR_BONUS = 25;

// Books as TransferMoney books the kind at a user's club.
void Book(cKT_Accounts& accounts, int32_t kind, KT_Money amount) {
    // The totals are recalculated last, once the new amount is posted and the dirty flag is set.
    accounts.Post(KT_Category_Of_Kind(kind), amount);
    // Overwritten, not added to: it holds the latest sponsor bonus alone, and bookings of the
    // other kinds leave it as it was.
    if (kind == KIND_SPONSOR_BONUS) accounts.last_sponsorship = amount;
    accounts.flags |= cKT_Accounts::FLAG_DIRTY;
    accounts.Recalculate_Totals();
}

// Null for an id that is no club's and for a club without user accounts. Callers then skip the
// booking and carry on, so a missing account never refuses a message.
cKT_Accounts* User_Accounts_At(cID club) {
    return Is_Club(club) ? KT_Accounts_Services().Find_User_Accounts(club) : nullptr;
}

// What argument 1 must be for a sponsor row. It also decides which text slot receives its index:
// league_1 for a league, competition for a cup.
enum Argument_Check : int32_t { NO_ARGUMENT, LEAGUE_ARGUMENT, CUP_ARGUMENT };

// One sponsor bonus message. type is also the first of its three templates, and percent is a share
// of one instalment, not of the whole deal. manager_bonus counts from 1 into the user contract's
// bonuses; at 0 the booking_kind is never read.
struct Sponsor_Row {
    int32_t type;
    uint32_t percent;
    int32_t manager_bonus;  // 1-3, 0 for none
    int32_t booking_kind;
    Argument_Check check;
};

// A row's position is the ROW argument of Sponsor_Bonus, and KT_Register_Board_Handlers pairs each
// type with its position. Moving or inserting a row means changing those registrations too, or a
// type would pay and word another type's bonus.
constexpr Sponsor_Row SPONSOR_ROWS[] = {
    {626, 20, 1, KIND_MANAGER_BONUS, LEAGUE_ARGUMENT}, {629, 15, 2, KIND_BONUS, CUP_ARGUMENT},
    {632, 10, 2, KIND_BONUS, CUP_ARGUMENT},            {641, 50, 3, KIND_BONUS, NO_ARGUMENT},
    {644, 20, 3, KIND_BONUS, NO_ARGUMENT},             {635, 10, 0, 0, NO_ARGUMENT},
    {638, 5, 0, 0, NO_ARGUMENT},                       {647, 10, 0, 0, NO_ARGUMENT},
};

// Pays first, checks its argument after: a refused message has still paid.
template <size_t ROW>
int32_t Sponsor_Bonus(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // The row is fixed at compile time because a registered handler receives only the message
    // arguments and the output slot, with no room for a row.
    const Sponsor_Row& row = SPONSOR_ROWS[ROW];
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return REFUSE_DERIVED;
    const auto* deal =
        dynamic_cast<const cKT_Sponsor_Contract*>(KT_Contracts().Find_By_Own_Type(KTCORE_TYPEID_SponsorContract));
    // A deal without instalments has no instalment to take a share of.
    if (deal == nullptr || deal->instalments == 0) return REFUSE_DERIVED;
    // For example, a deal of 1,000,000 in 4 instalments at 20 percent gives 250,000 per instalment
    // and a bonus of 50,000.
    const uint32_t bonus = KT_Sponsor_Bonus(deal->total, deal->instalments, row.percent);
    const cID user_club = user->Get_Club_ID(nullptr);
    if (cKT_Accounts* accounts = User_Accounts_At(user_club))
        Book(*accounts, KIND_SPONSOR_BONUS, static_cast<KT_Money>(bonus));
    // The manager's share is separate from the sponsor's payment and needs a contract between the
    // user and his club. Without one this block does nothing and the message still goes on.
    if (row.manager_bonus != 0) {
        const cID user_id = Get_User_ID(nullptr);
        if (const auto* contract = dynamic_cast<const cKT_User_Contract*>(KT_Contracts().Find_Contract(user_club, user_id))) {
            // The amount is a fixed term of the contract, not a percentage of the deal. Manager
            // bonus 1 reads bonuses[0], 3 reads bonuses[2].
            const uint32_t term = contract->bonuses[row.manager_bonus - 1];
            if (cKT_Accounts* accounts = User_Accounts_At(user_club))
                Book(*accounts, row.booking_kind, static_cast<KT_Money>(term));
            // The user's earnings grow even when the club has no user accounts to book the term
            // in.
            KT_Contract_Services().Add_User_Earnings(user_id, term);
        }
    }
    cKT_Text_Context& tokens = KT_Text_Context();
    // The text shows the sponsor's bonus only; the manager's term is not included.
    tokens.money = static_cast<int32_t>(bonus);
    const cID argument = Argument(args, 1);
    if (row.check == LEAGUE_ARGUMENT) {
        // Written before the test, so a refused argument still leaves its index in the slot.
        tokens.league_1 = argument.GetItemIndex();
        if (!Is_League(argument)) return REFUSE_LEAGUE;
    } else if (row.check == CUP_ARGUMENT) {
        tokens.competition = argument.GetItemIndex();
        if (!Is_Cup(argument)) return REFUSE_CUP;
    }
    // Type 626 draws one of 626, 627 and 628.
    return Accept(Draw_Run(row.type, 3), out);
}

// Two wordings without any facts: FIRST on an even draw, FIRST + 1 on an odd one.
template <int32_t FIRST>
int32_t Board_Pair(const KT_MessageArgs& /*args*/, cKT_ISMessageTemplate** out) {
    return Accept(Draw_Pair(FIRST, FIRST + 1), out);
}

// A single wording. It takes nothing from the game stream, so sending it does not shift later
// draws.
template <int32_t TYPE>
int32_t Fixed_Type(const KT_MessageArgs& /*args*/, cKT_ISMessageTemplate** out) {
    return Accept(Fixed(TYPE), out);
}

// COUNT must stay within the 7 templates Draw_Run takes. Run<840, 3> picks 840, 841 or 842.
template <int32_t FIRST, int32_t COUNT>
int32_t Run(const KT_MessageArgs& /*args*/, cKT_ISMessageTemplate** out) {
    return Accept(Draw_Run(FIRST, COUNT), out);
}

// The league comes from the user's club, not from the arguments. It is not checked, so an
// unresolved league does not refuse the report.
template <int32_t FIRST>
int32_t League_Report(const KT_MessageArgs& /*args*/, cKT_ISMessageTemplate** out) {
    KT_Text_Context().league_1 = User_Club_League().GetItemIndex();
    return Accept(Draw_Run(FIRST, 3), out);
}

// FIXED separates type 3290, with its one wording and no draw, from type 3287, which draws from
// 3287 to 3289. Both fill the same slots.
template <bool FIXED>
int32_t TV_Money(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.league_1 = User_Club_League().GetItemIndex();
    tokens.money = Argument_Value(args, 1);
    return FIXED ? Accept(Fixed(3290), out) : Accept(Draw_Run(3287, 3), out);
}

int32_t TV_Deal_Money(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.money = Argument_Value(args, 1);
    // The second argument is a plain number and goes into the text unchecked.
    tokens.numbers[0] = Argument_Value(args, 2);
    return Accept(Draw_Run(667, 3), out);
}

// The chairman's view of the finances; 704 writes the club only once it is one.
template <int32_t FIRST, int32_t COUNT, bool WRITE_FIRST>
int32_t Chairman_View(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID club = Argument(args, 1);
    // With WRITE_FIRST a refused id is still left in the club slot; without it, a refusal leaves
    // the slot untouched.
    if (WRITE_FIRST) KT_Text_Context().clubs[0] = club;
    if (!Is_Club(club)) return REFUSE_CLUB;
    KT_Text_Context().clubs[0] = club;
    // A count of 2 is settled by the parity of the draw: 687 on even, 688 on odd. Larger counts go
    // through the run.
    if constexpr (COUNT == 2) return Accept(Draw_Pair(FIRST, FIRST + 1), out);
    return Accept(Draw_Run(FIRST, COUNT), out);
}

int32_t Club_Money(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID club = Argument(args, 1);
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.clubs[0] = club;
    // An id of the club type is not enough: the club must also be found, since its balance is read
    // below. Both failures give the same refusal.
    const cKT_Club* object = Is_Club(club) ? KT_Find_Club(club) : nullptr;
    if (object == nullptr) return REFUSE_CLUB;
    // A club in debt is shown as having nothing: a balance of -5,000 reads 0, while 12,000 stays
    // 12,000.
    tokens.money = object->balance < 0 ? 0 : object->balance;
    return Accept(Draw_Run(1197, 3), out);
}

int32_t Money_Offer(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.money = Argument_Value(args, 1);
    const cID club = Argument(args, 2);
    tokens.clubs[0] = club;
    if (!Is_Club(club)) return REFUSE_CLUB;
    // Looked up only once the id is known to be a club's. The amount and the club are already
    // written if the check refuses.
    tokens.stadium = Club_Stadium(club);
    return Accept(Draw_Run(706, 3), out);
}

int32_t Crowd_Limit(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID club = Argument(args, 1);
    tokens.clubs[0] = club;
    if (!Is_Club(club)) return REFUSE_CLUB;
    // Set after the club check, so a refusal leaves the previous number in place.
    tokens.numbers[0] = Argument_Value(args, 2);
    return Accept(Draw_Run(1628, 3), out);
}

int32_t Crowd_Limit_Elsewhere(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID club = Argument(args, 1);
    tokens.clubs[0] = club;
    if (!Is_Club(club)) return REFUSE_CLUB;
    tokens.numbers[0] = Argument_Value(args, 2);
    const cID ground = Argument(args, 3);
    if (!Is_Club(ground)) return REFUSE_CLUB;
    // The stadium belongs to the club in argument 3, while the club slot keeps the one from
    // argument 1. A bad third argument refuses after the club and the number have been written.
    tokens.stadium = Club_Stadium(ground);
    return Accept(Draw_Run(1631, 3), out);
}

int32_t Ground(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID club = Argument(args, 1);
    tokens.clubs[0] = club;
    if (!Is_Club(club)) return REFUSE_CLUB;
    tokens.stadium = Club_Stadium(club);
    // Seven wordings, 957 to 963, the longest run Draw_Run accepts.
    return Accept(Draw_Run(957, 7), out);
}

int32_t Club_Staff_Word(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const int32_t kind = Argument_Value(args, 1);
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID club = Argument(args, 2);
    tokens.clubs[0] = club;
    if (!Is_Club(club)) return REFUSE_CLUB;
    // The staff slot receives the club's id, not a person's. The manager slot does the same unless
    // the club is the user's, where it takes the user's id.
    tokens.staff = club;
    tokens.manager = Is_User_Club(club) ? Get_User_ID(nullptr) : club;
    // Indexed by kind - 1, and the runs are not in ascending order: kind 1 starts at 973, kind 3
    // at 964. Only 973 is registered, so the other runs are reached through the kind.
    static constexpr int32_t FIRST_BY_KIND[] = {973, 970, 964, 967};
    // No wording exists for any other kind.
    if (kind < 1 || kind > 4) return REFUSE_DERIVED;
    return Accept(Draw_Run(FIRST_BY_KIND[kind - 1], 3), out);
}

}  // namespace

uint32_t KT_Sponsor_Bonus(uint32_t total, uint8_t instalments, uint32_t percent) {
    // Guards the division below. Dividing by the instalments first matters for rounding: 1,000 in
    // 3 instalments at 15 percent gives 333, then 49, where dividing last would give 50.
    if (instalments == 0) return 0;
    // Widened so a large deal cannot wrap; the result fits again for any percentage up to 100.
    return static_cast<uint32_t>(uint64_t{total / instalments} * percent / 100);
}

// Handlers draw from their own template arguments, not from the type they are registered under, so
// the two numbers on a line must be changed together.
void KT_Register_Board_Handlers() {
    cKT_InformerSystem::Set_Handler(626, Sponsor_Bonus<0>);
    cKT_InformerSystem::Set_Handler(629, Sponsor_Bonus<1>);
    cKT_InformerSystem::Set_Handler(632, Sponsor_Bonus<2>);
    cKT_InformerSystem::Set_Handler(641, Sponsor_Bonus<3>);
    cKT_InformerSystem::Set_Handler(644, Sponsor_Bonus<4>);
    cKT_InformerSystem::Set_Handler(635, Sponsor_Bonus<5>);
    cKT_InformerSystem::Set_Handler(638, Sponsor_Bonus<6>);
    cKT_InformerSystem::Set_Handler(647, Sponsor_Bonus<7>);
    cKT_InformerSystem::Set_Handler(3248, Board_Pair<3248>);
    cKT_InformerSystem::Set_Handler(3250, Board_Pair<3250>);
    cKT_InformerSystem::Set_Handler(3252, Board_Pair<3252>);
    cKT_InformerSystem::Set_Handler(3254, Board_Pair<3254>);
    cKT_InformerSystem::Set_Handler(3256, Board_Pair<3256>);
    cKT_InformerSystem::Set_Handler(3258, Board_Pair<3258>);
    cKT_InformerSystem::Set_Handler(3260, Board_Pair<3260>);
    cKT_InformerSystem::Set_Handler(3262, Board_Pair<3262>);
    cKT_InformerSystem::Set_Handler(3281, Board_Pair<3281>);
    cKT_InformerSystem::Set_Handler(3283, Board_Pair<3283>);
    cKT_InformerSystem::Set_Handler(3285, Fixed_Type<3285>);
    cKT_InformerSystem::Set_Handler(3286, Fixed_Type<3286>);
    cKT_InformerSystem::Set_Handler(892, League_Report<892>);
    cKT_InformerSystem::Set_Handler(3264, League_Report<3264>);
    cKT_InformerSystem::Set_Handler(3267, League_Report<3267>);
    cKT_InformerSystem::Set_Handler(3270, League_Report<3270>);
    cKT_InformerSystem::Set_Handler(3273, League_Report<3273>);
    cKT_InformerSystem::Set_Handler(3276, League_Report<3276>);
    cKT_InformerSystem::Set_Handler(3287, TV_Money<false>);
    cKT_InformerSystem::Set_Handler(3290, TV_Money<true>);
    cKT_InformerSystem::Set_Handler(667, TV_Deal_Money);
    cKT_InformerSystem::Set_Handler(1671, Board_Pair<1671>);
    cKT_InformerSystem::Set_Handler(1675, Board_Pair<1675>);
    cKT_InformerSystem::Set_Handler(1673, Board_Pair<1673>);
    cKT_InformerSystem::Set_Handler(687, Chairman_View<687, 2, true>);
    cKT_InformerSystem::Set_Handler(689, Chairman_View<689, 3, true>);
    cKT_InformerSystem::Set_Handler(704, Chairman_View<704, 2, false>);
    cKT_InformerSystem::Set_Handler(1197, Club_Money);
    cKT_InformerSystem::Set_Handler(706, Money_Offer);
    cKT_InformerSystem::Set_Handler(1628, Crowd_Limit);
    cKT_InformerSystem::Set_Handler(1631, Crowd_Limit_Elsewhere);
    cKT_InformerSystem::Set_Handler(957, Ground);
    cKT_InformerSystem::Set_Handler(840, Run<840, 3>);
    cKT_InformerSystem::Set_Handler(973, Club_Staff_Word);
}
