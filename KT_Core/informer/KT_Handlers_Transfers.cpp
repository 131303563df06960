/** @file KT_Handlers_Transfers.cpp The transfer market's messages: bids, moves, medicals, loans and listings. */
#include "KT_Handlers_Transfers.h"

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Interface_User.h"
#include "cKT_LoanList.h"
#include "cKT_Player.h"
#include "cKT_Text_Context.h"
#include "cKT_TransOffer.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;

using Out = cKT_ISMessageTemplate**;

// Turns transfer market events into message templates: bids, accepted and refused moves, loans,
// medicals and listings. A handler checks its arguments, puts the player, clubs, fee, stadium or
// manager into the shared text context, and then picks a template. Many choose through a ladder of
// rows, each holding a status mask, a first template and a count, with a zero mask in the last row
// for the plain case. Person_Status reads the player back from the context, so the player slot has
// to be filled before a ladder uses it. KT_Register_Transfer_Handlers connects the message types
// to these handlers and to shared ones.
constexpr uint16_t BIGGER_CLUB = cKT_Player::TS_TRANSFER_16;
constexpr uint16_t APPEARANCES = cKT_Player::TS_TRANSFER_32;

// Player then club, as most of the market's messages take them.
int32_t Take_Person_And_Club(const KT_MessageArgs& args) {
    // The player is taken first, so when both arguments are bad the caller gets REFUSE_PLAYER.
    // ACCEPTED counts as false in the callers' test, which lets them return any other answer
    // directly.
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    if (!Take_Club(args, 2)) return REFUSE_CLUB;
    return ACCEPTED;
}

// Depends on players[0] in the shared context, so call it only after Take_Person or a direct write
// to that slot; otherwise it reports on a player left by another message.
uint16_t Person_Status() { return Player_Status(KT_Text_Context().players[0]); }

// --- Bids and negotiations.

int32_t Sign_Now(const KT_MessageArgs& args, Out out) {  // 379
    // Everything in this message comes from the offer, which is looked up by the ID in argument 1.
    const cKT_TransOffer* offer = Offer_By_ID(Argument(args, 1));
    if (offer == nullptr || !Is_Player(offer->player)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = offer->player;
    tokens.clubs[0] = offer->bidding_club;
    if (!Is_Club(offer->selling_club)) return REFUSE_DERIVED;
    tokens.clubs[1] = offer->selling_club;
    // A missing bidder is not a refusal, though a missing seller is. The seller then fills both
    // club slots and the pair 1729 and 1730 is used in place of the ladder.
    if (!Is_Club(offer->bidding_club)) {
        tokens.clubs[0] = offer->selling_club;
        return Accept(Draw_Pair(1729, 1730), out);
    }
    // A row reads as mask, first template, count: {LISTED, 434, 5} stands for templates 434 to
    // 438. The zero-mask row belongs at the end, as the case for a player without the flags above
    // it.
    constexpr Run_Row ROWS[] = {{LISTED, 434, 5}, {BIGGER_CLUB, 424, 5}, {APPEARANCES, 429, 5}, {0, 379, 5}};
    return Accept(Draw_Run_Ladder(Person_Status(), ROWS), out);
}

int32_t Pre_Contract_Due(const KT_MessageArgs& args, Out out) {  // 1708
    const cKT_TransOffer* offer = Offer_By_ID(Argument(args, 1));
    if (offer == nullptr) return REFUSE_DERIVED;
    // The seller is clubs[0] and the bidder clubs[1], the reverse of Sign_Now, so wording cannot
    // be shared between the two without swapping the slots.
    KT_Text_Context().clubs[0] = offer->selling_club;
    KT_Text_Context().clubs[1] = offer->bidding_club;
    if (!Is_Club(offer->selling_club) || !Is_Club(offer->bidding_club)) return REFUSE_DERIVED;
    return Accept(Draw_Run(1708, 3), out);
}

int32_t Not_Interested(const KT_MessageArgs& args, Out out) {  // 3066
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    const cID club = Argument(args, 2);
    KT_Text_Context().clubs[0] = club;
    const cKT_TransOffer* offer = Offer_By_ID(Argument(args, 3));
    // Tested before the club because the approach flag lives in the offer; a vanished offer is
    // refused even when the club is missing as well.
    if (offer == nullptr) return REFUSE_DERIVED;
    // No valid club still makes a message, from the pair 3073 and 3074. This test and the approach
    // test come before the ladder, so the player's status plays no part in either case.
    if (!Is_Club(club)) return Accept(Draw_Pair(3073, 3074), out);
    if ((offer->offer_flags & cKT_TransOffer::OFFER_APPROACH) != 0) return Accept(Draw_Pair(1700, 1701), out);
    constexpr Run_Row ROWS[] = {{LISTED, 3123, 2}, {BIGGER_CLUB, 3125, 2}, {APPEARANCES, 3127, 2}, {0, 3066, 5}};
    return Accept(Draw_Run_Ladder(Person_Status(), ROWS), out);
}

// A computer club's bid for the user's player: the player, the bidding club and its fee.
int32_t Chairman_Buys(const KT_MessageArgs& args, Out out) {  // 3088
    if (const int32_t refused = Take_Person_And_Club(args)) return refused;
    // Reads clubs[0], which Take_Person_And_Club has just filled, so the stadium is the bidding
    // club's and this line has to follow that call.
    KT_Text_Context().stadium = Club_Stadium(KT_Text_Context().clubs[0]);
    KT_Text_Context().money = Argument_Value(args, 3);
    constexpr Run_Row ROWS[] = {
        {LISTED, 3084, 4}, {BIGGER_CLUB, 949, 4}, {APPEARANCES, 945, 4}, {LOAN_LISTED, 953, 4}, {0, 3088, 4}};
    return Accept(Draw_Run_Ladder(Person_Status(), ROWS), out);
}

int32_t Chairman_Sells(const KT_MessageArgs& args, Out out) {  // 3242
    if (const int32_t refused = Take_Person_And_Club(args)) return refused;
    KT_Text_Context().money = Argument_Value(args, 3);
    // There are no rows for LISTED or LOAN_LISTED here, so a player with just those flags gets the
    // plain pair 3246 and 3247.
    constexpr Run_Row ROWS[] = {{BIGGER_CLUB, 3242, 2}, {APPEARANCES, 3244, 2}, {0, 3246, 2}};
    return Accept(Draw_Run_Ladder(Person_Status(), ROWS), out);
}

int32_t Rejects_Transfer(const KT_MessageArgs& args, Out out) {  // 572
    // Argument order is club, then player, the opposite of most handlers here, so
    // Take_Person_And_Club does not fit.
    if (!Take_Club(args, 1)) return REFUSE_CLUB;
    const cID player = Argument(args, 2);
    if (!Is_Player(player)) return REFUSE_PLAYER;
    // The second club is the one the player belongs to, worked out from the player and not passed
    // in.
    KT_Text_Context().clubs[1] = Player_Club(player);
    // Three status bits are joined into one mask so that they share a single run, 577 to 581.
    constexpr uint16_t CONTRACT = cKT_Player::TS_TRANSFER_8 | 0x1000 | 0x2000;
    constexpr Run_Row ROWS[] = {
        {cKT_Player::TS_CONTRACT_4 | APPEARANCES, 587, 5},
        {cKT_Player::TS_CONTRACT_2 | BIGGER_CLUB, 582, 5},
        {CONTRACT, 577, 5},
        {0, 572, 5},
    };
    // The status is read from the player's ID directly; this handler does not write players[0], so
    // Person_Status could report on someone else.
    return Accept(Draw_Run_Ladder(Player_Status(player), ROWS), out);
}

int32_t Accepts_Move(const KT_MessageArgs& args, Out out) {  // 592
    if (const int32_t refused = Take_Person_And_Club(args)) return refused;
    KT_Text_Context().stadium = Club_Stadium(KT_Text_Context().clubs[0]);
    constexpr Run_Row ROWS[] = {{LISTED, 597, 5}, {BIGGER_CLUB, 607, 5}, {APPEARANCES, 602, 5}, {0, 592, 5}};
    return Accept(Draw_Run_Ladder(Person_Status(), ROWS), out);
}

int32_t Signed_Elsewhere(const KT_MessageArgs& args, Out out) {  // 558
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    // The club comes from the player's own record, so the message names wherever he is when the
    // handler runs.
    const cID club = Club_Of(Argument(args, 1));
    KT_Text_Context().clubs[0] = club;
    // Without a club the fixed template 560 is used, which is also the last of the run 558 to 560.
    return Accept(Is_Club(club) ? Draw_Run(558, 3) : Fixed(560), out);
}

int32_t Signed_For(const KT_MessageArgs& args, Out out) {  // 3116
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    // Unlike Signed_Elsewhere, the new club is passed in as argument 2; if it is not a club, the
    // first template, 3116, is used without a draw.
    const cID club = Argument(args, 2);
    KT_Text_Context().clubs[0] = club;
    return Accept(Is_Club(club) ? Draw_Run(3116, 3) : Fixed(3116), out);
}

// A player, a club and a run of templates.
template <int32_t FIRST, int32_t COUNT>
int32_t Player_Club_Run(const KT_MessageArgs& args, Out out) {
    if (const int32_t refused = Take_Person_And_Club(args)) return refused;
    return Accept(Draw_Run(FIRST, COUNT), out);
}

// --- Medicals.

int32_t Fails_Medical(const KT_MessageArgs& args, Out out) {  // 785
    // The club is argument 1 and the player argument 2, so the two are taken separately.
    if (!Take_Club(args, 1)) return REFUSE_CLUB;
    if (!Take_Person(args, 2)) return REFUSE_PLAYER;
    return Accept(Draw_Pair(785, 786), out);
}

// --- Loans.

int32_t Accepts_Loan(const KT_MessageArgs& args, Out out) {  // 773
    if (const int32_t refused = Take_Person_And_Club(args)) return refused;
    constexpr Run_Row ROWS[] = {
        {LISTED, 775, 2}, {BIGGER_CLUB, 777, 2}, {APPEARANCES, 779, 2}, {LOAN_LISTED, 781, 2}, {0, 773, 2}};
    return Accept(Draw_Run_Ladder(Person_Status(), ROWS), out);
}

int32_t Rejects_Loan(const KT_MessageArgs& args, Out out) {  // 763
    if (const int32_t refused = Take_Person_And_Club(args)) return refused;
    // The template numbers do not rise with the rows: APPEARANCES uses 771 and LOAN_LISTED 769,
    // the other way round from Accepts_Loan.
    constexpr Run_Row ROWS[] = {
        {LISTED, 765, 2}, {BIGGER_CLUB, 767, 2}, {APPEARANCES, 771, 2}, {LOAN_LISTED, 769, 2}, {0, 763, 2}};
    return Accept(Draw_Run_Ladder(Person_Status(), ROWS), out);
}

int32_t Loan_Answer(const KT_MessageArgs& args, Out out) {  // 393
    if (const int32_t refused = Take_Person_And_Club(args)) return refused;
    // The plain case is the run that starts at the registered type, 393 to 395; the flagged cases
    // use the lower runs 390 to 392 and 387 to 389.
    constexpr Run_Row ROWS[] = {{BIGGER_CLUB, 390, 3}, {APPEARANCES, 387, 3}, {0, 393, 3}};
    return Accept(Draw_Run_Ladder(Person_Status(), ROWS), out);
}

int32_t Loan_Started(const KT_MessageArgs& args, Out out) {  // 209
    PCM_Facts facts;
    if (const int32_t refused = Check_Player_Club_Manager(args, &facts)) return refused;
    const cKT_Player* player = Player_Object(facts.player);
    // This is the club holding the player's contract, named second beside the borrowing club. A
    // missing player gives a default ID, which the type check below has to catch.
    const cID contract_club = player != nullptr ? player->Get_Contract_Club_ID(nullptr) : cID();
    if (contract_club.GetTypeIndex() != KTCORE_TYPEID_Club) return REFUSE_DERIVED;
    // The loan must still be on the list for this player and club and be running, so a message
    // handled after the loan has ended is refused.
    const cKT_LoanOffer* loan = KT_LoanList().Find(facts.player, facts.club);
    if (loan == nullptr || loan->status != cKT_LoanOffer::STATUS_RUNNING) return REFUSE_DERIVED;
    // Drawn before the period is examined, so a period that makes no message still uses up one
    // draw.
    const bool even = Random_Next() % 2 == 0;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = facts.player;
    tokens.clubs[0] = facts.club;
    tokens.clubs[1] = contract_club;
    tokens.manager = facts.manager;
    // Any other period kind makes no message.
    switch (loan->period) {
        // Each period owns two templates, the even draw taking the higher: period 1 gives 212 for
        // an even draw and 211 for an odd one.
        case 0: return Accept(Fixed(even ? 210 : 209), out);
        case 1: return Accept(Fixed(even ? 212 : 211), out);
        case 2: return Accept(Fixed(even ? 214 : 213), out);
        // Reports success while leaving out untouched, so the caller gets no template from here.
        default: return ACCEPTED;
    }
}

// --- Listing by the user.

int32_t Taken_Off_List(const KT_MessageArgs& args, Out out) {  // 225
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    const cID club = Player_Club(KT_Text_Context().players[0]);
    if (!Is_Club(club)) return REFUSE_DERIVED;
    KT_Text_Context().clubs[0] = club;
    cID manager;
    // For the user's club the manager named is the user himself; for other clubs it is looked up
    // in the game core.
    if (Is_User_Club(club)) {
        manager = Get_User_ID(nullptr);
    } else if (KT_Game_Core != nullptr) {
        // The managers' collection keeps each club's manager at the club's own index.
        if (const cKT_NG_Manager* found = KT_Game_Core->managers.Get_Manager(club.GetItemIndex())) found->Get_ID(&manager);
    }
    // If no manager was found this is a default ID, and the message is still accepted.
    KT_Text_Context().manager = manager;
    // Both halves are the same wording; the draw still moves the game stream.
    return Accept(Draw_Pair(225, 225), out);
}

// --- Small club and player notices.

int32_t Club_Notice_Drawn_First(const KT_MessageArgs& args, Out out) {  // 384
    // Drawn before the club check, so the random stream advances even when the message is refused.
    // Swapping the two lines would change later draws.
    const int32_t r = Random_Next();
    if (!Take_Club(args, 1)) return REFUSE_CLUB;
    // The remainder selects one of 384 to 386: a draw of 5 leaves 2 and gives 386.
    return Accept(Fixed(384 + r % 3), out);
}

}  // namespace

// Binds the market's message types. In the run templates the first argument repeats the registered
// type and the second is the number of templates, so <376, 3> covers 376 to 378; change the type
// and the first argument together.
void KT_Register_Transfer_Handlers() {
    cKT_InformerSystem::Set_Handler(379, Sign_Now);
    cKT_InformerSystem::Set_Handler(1708, Pre_Contract_Due);
    cKT_InformerSystem::Set_Handler(3066, Not_Interested);
    cKT_InformerSystem::Set_Handler(3088, Chairman_Buys);
    cKT_InformerSystem::Set_Handler(3242, Chairman_Sells);
    cKT_InformerSystem::Set_Handler(376, Player_Club_Run<376, 3>);
    cKT_InformerSystem::Set_Handler(572, Rejects_Transfer);
    cKT_InformerSystem::Set_Handler(592, Accepts_Move);
    cKT_InformerSystem::Set_Handler(558, Signed_Elsewhere);
    cKT_InformerSystem::Set_Handler(3116, Signed_For);
    cKT_InformerSystem::Set_Handler(541, Player_Run<541, 3>);
    cKT_InformerSystem::Set_Handler(684, Player_Run<684, 3>);
    cKT_InformerSystem::Set_Handler(3104, Player_Run<3104, 3>);
    cKT_InformerSystem::Set_Handler(787, Club_Run<787, 5>);
    cKT_InformerSystem::Set_Handler(1702, Run_Only<1702, 3>);
    cKT_InformerSystem::Set_Handler(292, Run_Only<292, 3>);
    cKT_InformerSystem::Set_Handler(662, Player_Run<662, 5>);
    cKT_InformerSystem::Set_Handler(785, Fails_Medical);
    cKT_InformerSystem::Set_Handler(773, Accepts_Loan);
    cKT_InformerSystem::Set_Handler(763, Rejects_Loan);
    cKT_InformerSystem::Set_Handler(783, Player_Club_Run<783, 2>);
    cKT_InformerSystem::Set_Handler(393, Loan_Answer);
    cKT_InformerSystem::Set_Handler(402, Club_Run<402, 5>);
    cKT_InformerSystem::Set_Handler(209, Loan_Started);
    cKT_InformerSystem::Set_Handler(225, Taken_Off_List);
    cKT_InformerSystem::Set_Handler(1221, Club_Run<1221, 2>);
    cKT_InformerSystem::Set_Handler(384, Club_Notice_Drawn_First);
    cKT_InformerSystem::Set_Handler(396, Player_Run<396, 3>);
}
