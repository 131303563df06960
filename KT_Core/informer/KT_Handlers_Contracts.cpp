/** @file KT_Handlers_Contracts.cpp Contract messages and the players' answers to renewals, transfers and loans. */
#include "KT_Handlers_Contracts.h"

#include "BPC_Random.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Player.h"
#include "cKT_Text_Context.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"

namespace {

using namespace kt_handler;

using Out = cKT_ISMessageTemplate**;

// Renewal_Refused reads these four memories and ranks them in this order, so a player who
// remembers both a recent signing and an insulting offer answers about the signing.
constexpr const char* RENEW_LEAVE_AT_END = "gMemoryTable.player.Contract_Renew_Rej_Leave_At_End";
constexpr const char* RENEW_JUST_SIGNED = "gMemoryTable.player.Contract_Renew_Rej_Just_Signed";
constexpr const char* RENEW_INSULTING = "gMemoryTable.player.Contract_Renew_Rej_Insulting_Offer";
constexpr const char* RENEW_CANCELLED = "gMemoryTable.player.Contract_Renew_Rej_Cancelled";

// A player's two memories of a rejected offer: insulted by one, or one cancelled.
struct Memory_Pair {
    // Recall gives this memory precedence: any positive count makes the answer an insulted one,
    // whatever the other count is.
    const char* insulting;
    const char* cancelled;
};
// Contract_Refused uses this pair when argument 2 is no club, before any status group is looked
// at.
constexpr Memory_Pair FREE = {"gMemoryTable.player.Contract_Free_Rej_Insulting_Offer",
                              "gMemoryTable.player.Contract_Free_Rej_Cancelled"};
constexpr Memory_Pair LISTED_MEMORIES = {"gMemoryTable.player.Contract_Listed_Rej_Insulting_Offer",
                                         "gMemoryTable.player.Contract_Listed_Rej_Cancelled"};
constexpr Memory_Pair BIGGER_CLUB_MEMORIES = {"gMemoryTable.player.Contract_BiggerClub_Rej_Insulting_Offer",
                                              "gMemoryTable.player.Contract_BiggerClub_Rej_Cancelled"};
constexpr Memory_Pair APPS_MEMORIES = {"gMemoryTable.player.Contract_Apps_Rej_Insulting_Offer",
                                       "gMemoryTable.player.Contract_Apps_Rej_Cancelled"};
constexpr Memory_Pair NORMAL_MEMORIES = {"gMemoryTable.player.Contract_Normal_Rej_Insulting_Offer",
                                         "gMemoryTable.player.Contract_Normal_Rej_Cancelled"};
// Loan refusals keep memories separate from those of transfers, so an insult remembered from a
// contract offer does not colour the answer to a loan.
constexpr Memory_Pair LOAN_LISTED_MEMORIES = {"gMemoryTable.player.Club_LoanIn_Listed_Rej_Insulting_Offer",
                                              "gMemoryTable.player.Club_LoanIn_Listed_Rej_Cancelled"};
constexpr Memory_Pair LOAN_NORMAL_MEMORIES = {"gMemoryTable.player.Club_LoanIn_Normal_Rej_Insulting_Offer",
                                              "gMemoryTable.player.Club_LoanIn_Normal_Rej_Cancelled"};

enum Remembered { NOTHING, INSULTED, CANCELLED };

// Both counts are taken before either decides.
Remembered Recall(cID player, const Memory_Pair& names) {
    // With one insulting and three cancelled offers remembered the result is INSULTED, because the
    // counts are tested for presence and never compared with each other.
    const int32_t insulting = Memory_Count(player, names.insulting);
    const int32_t cancelled = Memory_Count(player, names.cancelled);
    if (insulting > 0) return INSULTED;
    return cancelled > 0 ? CANCELLED : NOTHING;
}

// A remembered slight suppresses the type's open action for this one message; a plain answer runs it.
int32_t Accept_Remembered(cKT_ISMessageTemplate* drawn, bool remembered, Out out) {
    // The flag is passed on for plain answers too, as false, so every answer that comes through
    // here states it explicitly for the drawn template.
    Set_No_Open_Action(drawn, remembered);
    return Accept(drawn, out);
}

// Picks the first reason that holds: the four memories, then the status bits, then the plain run
// from 3046. Every answer except that last run suppresses the open action, including those that
// rest on a status bit and not on a memory.
int32_t Renewal_Refused(const KT_MessageArgs& args, Out out) {  // 3046
    const cID player = Argument(args, 1);
    if (!Is_Player(player)) return REFUSE_PLAYER;
    const cID club = Player_Club(player);
    // The club goes into the text before it is known to be one; only the TS_CONTRACT_2 answer
    // below tests it.
    KT_Text_Context().clubs[0] = club;
    // All four counts are read before the table is built, so the reads do not depend on which
    // reason wins.
    const int32_t leave_at_end = Memory_Count(player, RENEW_LEAVE_AT_END);
    const int32_t just_signed = Memory_Count(player, RENEW_JUST_SIGNED);
    const int32_t insulting = Memory_Count(player, RENEW_INSULTING);
    const int32_t cancelled = Memory_Count(player, RENEW_CANCELLED);
    const uint16_t status = Player_Status(player);
    struct Row {
        bool holds;
        int32_t first;
    };
    // The order of the rows is the priority. A player who has just signed and also carries
    // TS_TRANSFER_32 gets 3183 or 3184, not 1209 or 1210. Each row gives the first of two
    // neighbouring ids, so a new row needs its second wording at first + 1.
    const Row rows[] = {
        {leave_at_end > 0, 3185},
        {just_signed > 0, 3183},
        {insulting > 0, 3192},
        {cancelled > 0, 3194},
        {(status & cKT_Player::TS_TRANSFER_8) != 0, 1207},
        {(status & cKT_Player::TS_TRANSFER_32) != 0, 1209},
        {(status & cKT_Player::TS_CONTRACT_4) != 0, 1211},
        {(status & cKT_Player::TS_TRANSFER_16) != 0, 1213},
    };
    for (const Row& row : rows)
        if (row.holds) return Accept_Remembered(Draw_Pair(row.first, row.first + 1), true, out);
    // This case stays outside the table because its choice depends on the club: without one, only
    // 1216 can be used.
    if ((status & cKT_Player::TS_CONTRACT_2) != 0)
        return Accept_Remembered(Is_Club(club) ? Draw_Pair(1215, 1216) : Fixed(1216), true, out);
    if ((status & cKT_Player::TS_OPEN_TO_APPROACHES) != 0) return Accept_Remembered(Draw_Pair(1217, 1218), true, out);
    return Accept_Remembered(Draw_Run(3046, 3), false, out);
}

// One status group of a refused transfer contract: its memories and its three answers.
struct Contract_Group {
    // A zero mask never matches in the search, so the last group can only be reached as the
    // default.
    uint16_t bits;  // 0 on the last group
    Memory_Pair memories;
    // Holds the first id of the pair; the second is taken as this number plus one, as it is for
    // the cancelled pair.
    int32_t insulted;   // a pair
    int32_t cancelled;  // a pair
    int32_t first;      // the plain answers
    int32_t count;
};

// Works through three cases in order: no club in argument 2, an offer flagged as an approach, and
// last the player's status group. The offer must exist under the club of argument 3 for any of
// them, and the approach case answers without consulting the memories.
int32_t Contract_Refused(const KT_MessageArgs& args, Out out) {  // 3049
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    const cID player = KT_Text_Context().players[0];
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID club_1 = Argument(args, 2);
    const cID club_2 = Argument(args, 3);
    tokens.clubs[0] = club_1;
    tokens.clubs[1] = club_2;
    const cKT_TransOffer* offer = KT_TransferList().Find_Offer(player, club_2);
    if (offer == nullptr) return REFUSE_DERIVED;

    if (!Is_Club(club_1)) {
        const Remembered remembered = Recall(player, FREE);
        // With no first club to name, the club of argument 3 moves into the first slot. It is
        // checked only after the memories have been read.
        tokens.clubs[0] = club_2;
        if (!Is_Club(club_2)) return REFUSE_CLUB;
        if (remembered == INSULTED) return Accept_Remembered(Draw_Pair(3162, 3163), true, out);
        if (remembered == CANCELLED) return Accept_Remembered(Draw_Pair(3160, 3161), true, out);
        return Accept_Remembered(Draw_Pair(3054, 3055), false, out);
    }
    if ((offer->offer_flags & cKT_TransOffer::OFFER_APPROACH) != 0) {
        // k chooses both the template and the order of the clubs: 1696 keeps argument 2 first,
        // while 1697 and 1698 have the two swapped.
        const int32_t k = Random_Next() % 3;
        if (k != 0) {
            tokens.clubs[0] = club_2;
            tokens.clubs[1] = club_1;
        }
        return Accept_Remembered(Fixed(1696 + k), false, out);
    }

    // The first group whose bit is set wins, so a player who is both LISTED and TS_TRANSFER_16
    // answers from 3071 and 3072. The zero group must stay last, at the index the default below
    // uses.
    static constexpr Contract_Group GROUPS[] = {
        {LISTED, LISTED_MEMORIES, 3170, 3168, 3071, 2},
        {cKT_Player::TS_TRANSFER_16, BIGGER_CLUB_MEMORIES, 3174, 3172, 3061, 5},
        {cKT_Player::TS_TRANSFER_32, APPS_MEMORIES, 3166, 3164, 3056, 5},
        {0, NORMAL_MEMORIES, 3158, 3156, 3049, 5},
    };
    const uint16_t status = Player_Status(player);
    const Contract_Group* group = &GROUPS[3];
    for (const Contract_Group& g : GROUPS) {
        if ((status & g.bits) != 0) {
            group = &g;
            break;
        }
    }
    // Only the chosen group's memories count: an insult stored under the listed name is ignored
    // once the player answers from another group.
    const Remembered remembered = Recall(player, group->memories);
    if (remembered == INSULTED) return Accept_Remembered(Draw_Pair(group->insulted, group->insulted + 1), true, out);
    if (remembered == CANCELLED) return Accept_Remembered(Draw_Pair(group->cancelled, group->cancelled + 1), true, out);
    // The position is kept instead of using a ready-made draw because the club named depends on
    // it. For the TS_TRANSFER_16 group, position 1 gives 3062 with the club of argument 3 first,
    // and position 3 gives 3064 with that of argument 2.
    const int32_t position = Random_Next() % group->count;
    // The bigger-club player's first three answers name the club he would rather join.
    if (group->bits == cKT_Player::TS_TRANSFER_16 && position <= 2) tokens.clubs[0] = club_2;
    return Accept_Remembered(Fixed(group->first + position), false, out);
}

int32_t Loan_Refused(const KT_MessageArgs& args, Out out) {  // 3075
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    if (!Take_Club(args, 2)) return REFUSE_CLUB;
    const cID player = KT_Text_Context().players[0];
    // This one test selects the memories as well as the wordings: 3179, 3178 or the run from 3078
    // when set, otherwise 3177, 3176 or the run from 3075.
    const bool listed = (Player_Status(player) & LOAN_LISTED) != 0;
    const Remembered remembered = Recall(player, listed ? LOAN_LISTED_MEMORIES : LOAN_NORMAL_MEMORIES);
    if (remembered == INSULTED) return Accept_Remembered(Fixed(listed ? 3179 : 3177), true, out);
    if (remembered == CANCELLED) return Accept_Remembered(Fixed(listed ? 3178 : 3176), true, out);
    return Accept_Remembered(Draw_Run(listed ? 3078 : 3075, 3), false, out);
}

// The years round up here: 13 months left are told as 2, 12 as 1 and 0 as 0.
int32_t New_Contract(const KT_MessageArgs& args, Out out) {  // 193
    PCM_Facts facts;
    // A non-zero result is the refusal code itself and is handed straight back to the caller.
    if (const int32_t refused = Player_Club_Manager(args, &facts)) return refused;
    cKT_Player* player = Player_Object(facts.player);
    if (player == nullptr) return REFUSE_PLAYER;
    KT_Text_Context().weekly_salary = player->Get_Contract_Salary();
    // Remaining years, a part year counting as a whole one.
    KT_Text_Context().numbers[0] = (player->Get_Contract_Months_Left() + 11) / 12;
    return Accept(Draw_Run(193, 3), out);
}

int32_t Talks_Ended_With_Move(const KT_MessageArgs& args, Out out) {  // 231
    PCM_Facts facts;
    if (const int32_t refused = Check_Player_Club_Manager(args, &facts)) return refused;
    cKT_TransOffer* offer = KT_TransferList().Find_Offer(facts.player, facts.club);
    if (offer == nullptr) return REFUSE_DERIVED;
    // The talks end here, whatever the message then makes of them.
    KT_TransferList().Close_Offer(offer);
    // The offer is read after it has been closed, so closing must leave the record and its
    // bidding_club readable.
    const cID buyer = offer->bidding_club;
    if (!Is_Club(buyer)) return REFUSE_DERIVED;
    // Drawn only once a buyer is certain, so a refusal uses up no random number; r % 4 later picks
    // 231 to 234.
    const int32_t r = Random_Next();
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.clubs[1] = buyer;
    tokens.players[0] = facts.player;
    tokens.clubs[0] = facts.club;
    tokens.manager = facts.manager;
    cKT_Player* player = Player_Object(facts.player);
    // A missing player object does not stop the message; the years and salary tokens then keep
    // what they held. With 23 months left this text says 1 year, where New_Contract would say 2.
    if (player != nullptr) {
        // Whole years only here.
        tokens.numbers[0] = player->Get_Contract_Months_Left() / 12;
        tokens.weekly_salary = player->Get_Contract_Salary();
    }
    cKT_ISMessageTemplate* drawn = Fixed(231 + r % 4);
    Close_Offer(*offer);
    return Accept(drawn, out);
}

// Needs the same facts and open offer as Talks_Ended_With_Move, but names only the bidding club
// and the player.
int32_t Contract_Answered(const KT_MessageArgs& args, Out out) {  // 536
    PCM_Facts facts;
    if (const int32_t refused = Check_Player_Club_Manager(args, &facts)) return refused;
    cKT_TransOffer* offer = KT_TransferList().Find_Offer(facts.player, facts.club);
    if (offer == nullptr) return REFUSE_DERIVED;
    // The talks end here, whatever the message then makes of them.
    KT_TransferList().Close_Offer(offer);
    KT_Text_Context().clubs[0] = offer->bidding_club;
    if (!Is_Club(offer->bidding_club)) return REFUSE_DERIVED;
    KT_Text_Context().players[0] = facts.player;
    return Accept(Draw_Run(536, 5), out);
}

}  // namespace

void KT_Register_Contract_Handlers() {
    cKT_InformerSystem::Set_Handler(3046, Renewal_Refused);
    cKT_InformerSystem::Set_Handler(3049, Contract_Refused);
    cKT_InformerSystem::Set_Handler(3075, Loan_Refused);
    cKT_InformerSystem::Set_Handler(193, New_Contract);
    cKT_InformerSystem::Set_Handler(231, Talks_Ended_With_Move);
    cKT_InformerSystem::Set_Handler(536, Contract_Answered);
    // These two types need no facts, so the shared run handler serves them; its first argument
    // repeats the type number and has to change with it.
    cKT_InformerSystem::Set_Handler(289, Run_Only<289, 3>);
    cKT_InformerSystem::Set_Handler(1200, Run_Only<1200, 3>);
}
