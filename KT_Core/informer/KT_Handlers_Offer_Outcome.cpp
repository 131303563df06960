/** @file KT_Handlers_Offer_Outcome.cpp The messages of how offers and loans end, and the actions of the offer and loan messages 266 and 399. */
#include "KT_Handlers_Offer_Outcome.h"

#include <initializer_list>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Deals.h"
#include "cKT_Informer_Queries.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;

// Turns the end of a bid or loan into an inbox message. Some handlers get the player and club ids
// directly, others find the offer or loan by its id, and one chooses by what the player remembers
// of earlier bids; they copy what the text quotes into the shared context and draw a wording.
// Several also close the offer they report. The actions of 266 and 399 find their deal again
// through the message's Extra_ID, end it and, on acceptance, post the chairman's message 569,
// which comes back through the handlers here.
constexpr int32_t OFFER_OUTCOME_LOAN_ENDED = 2;
constexpr int32_t MSG_ACCEPTED_BY_CHAIRMAN = 569;
constexpr int32_t OFFER_OUTCOME_TOP_RATING = 85;
// Countries whose moves between each other count as domestic.
constexpr uint16_t HOME_GROUP[] = {29, 64, 71, 76, 94};

// The user stands in for the manager of the club he runs.
cID Manager_Slot(cID club) { return Is_User_Club(club) ? Get_User_ID(nullptr) : Club_Manager(club); }

// Null means the list has no offer with the id in argument 1, so each caller tests the result
// before reading a field.
cKT_TransOffer* Offer_Argument(const KT_MessageArgs& args) { return KT_TransferList().Find_Offer_By_ID(Argument(args, 1)); }

// --- Family 1: the ids, then a draw.

template <int32_t FIRST, bool WITH_CLUB>
int32_t Player_Club_Run(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // The slots are filled before the ids are checked, so a refused message can leave its rejected
    // id in the context. The next handler has to write the slots it uses itself.
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = Argument(args, 1);
    if (!Is_Player(tokens.players[0])) return REFUSE_PLAYER;
    // Decided at compile time: types registered with false never read argument 2 and leave the
    // club slot as they found it.
    if constexpr (WITH_CLUB) {
        tokens.clubs[0] = Argument(args, 2);
        if (!Is_Club(tokens.clubs[0])) return REFUSE_CLUB;
    }
    // Three wordings from the registered number on, so 257 draws 257, 258 or 259 and the next
    // registration starts at 260.
    return Accept(Draw_Run(FIRST, 3), out);
}

// A computer club's bid for the user's player waiting for his answer: the player, the bidding club and its fee.
int32_t Bid_Reminder(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = Argument(args, 1);
    if (!Is_Player(tokens.players[0])) return REFUSE_PLAYER;
    tokens.clubs[0] = Argument(args, 2);
    if (!Is_Club(tokens.clubs[0])) return REFUSE_CLUB;
    // The fee is taken as given; the player and the bidding club alone decide whether the reminder
    // is refused.
    tokens.money = Argument_Value(args, 3);
    return Accept(Draw_Run(3092, 3), out);
}

int32_t Loan_Chairman_Answer(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = Argument(args, 1);
    if (!Is_Player(tokens.players[0])) return REFUSE_PLAYER;
    tokens.clubs[0] = Argument(args, 2);
    if (!Is_Club(tokens.clubs[0])) return REFUSE_CLUB;
    const cKT_Player* player = Player_Object(tokens.players[0]);
    // A player without an object counts as status 0, which is not loan-listed, and so gets the
    // 3110 run.
    const uint16_t status = player != nullptr ? player->Get_Transfer_Status() : 0;
    // The message is posted as 3110 in both cases. A loan-listed player moves the draw to 3107 to
    // 3109, any other keeps it at 3110 to 3112.
    return Accept(Draw_Run((status & LOAN_LISTED) != 0 ? 3107 : 3110, 3), out);
}

int32_t Player_Sought(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = Argument(args, 1);
    if (!Is_Player(tokens.players[0])) return REFUSE_PLAYER;
    tokens.clubs[0] = Argument(args, 2);
    if (!Is_Club(tokens.clubs[0])) return REFUSE_CLUB;
    // One remainder in five picks the separate wording: a draw of 14 leaves 4 and gives 674, while
    // 12 leaves 2 and goes to the run 670 to 673.
    if (Random_Next() % 5 == 4) {
        // Wording 674 uses the same slot for the player's own club, so the club from argument 2 is
        // overwritten. A player without a club then refuses the message; there is no way back to
        // the run, because the slot no longer holds the seeking club.
        tokens.clubs[0] = Player_Club(tokens.players[0]);
        if (!Is_Club(tokens.clubs[0])) return REFUSE_DERIVED;
        return Accept(Fixed(674), out);
    }
    return Accept(Draw_Run(670, 4), out);
}

// --- Family 2: an offer or loan by its id.

int32_t Offer_Withdrawn(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_TransOffer* offer = Offer_Argument(args);
    if (offer == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    // The seller goes to club slot 0 and the bidder to slot 1. The wordings read the slots by
    // position, so swapping them would turn the message round.
    tokens.players[0] = offer->player;
    if (!Is_Player(offer->player)) return REFUSE_DERIVED;
    tokens.clubs[0] = offer->selling_club;
    if (!Is_Club(offer->selling_club)) return REFUSE_DERIVED;
    tokens.clubs[1] = offer->bidding_club;
    if (!Is_Club(offer->bidding_club)) return REFUSE_DERIVED;
    return Accept(Draw_Run(1705, 3), out);
}

int32_t Offer_Rejected(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_TransOffer* offer = Offer_Argument(args);
    if (offer == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.clubs[0] = offer->selling_club;
    // Here a bad id is refused with the code of its own kind, where Offer_Withdrawn answers
    // REFUSE_DERIVED for the same fields. A caller that tells the codes apart sees the difference.
    if (!Is_Club(offer->selling_club)) return REFUSE_CLUB;
    tokens.clubs[1] = offer->bidding_club;
    if (!Is_Club(offer->bidding_club)) return REFUSE_CLUB;
    tokens.players[0] = offer->player;
    if (!Is_Player(offer->player)) return REFUSE_PLAYER;
    tokens.money = static_cast<int32_t>(offer->fee);
    return Accept(Draw_Run(1740, 2), out);
}

int32_t Offer_Seller_Word(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_TransOffer* offer = Offer_Argument(args);
    if (offer == nullptr) return REFUSE_DERIVED;
    // The seller is the one slot these wordings get, so the message goes out even if the offer's
    // player or bidding club is no longer valid.
    KT_Text_Context().clubs[0] = offer->selling_club;
    if (!Is_Club(offer->selling_club)) return REFUSE_CLUB;
    return Accept(Draw_Run(1737, 3), out);
}

int32_t Loan_Ended(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Informer_Loan loan;
    // The local record is filled by the lookup and may be read only after it has returned true.
    if (!KT_Informer_Deals().Find_Loan(Argument(args, 1), &loan)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = loan.player;
    tokens.clubs[0] = loan.lending_club;
    tokens.clubs[1] = loan.borrowing_club;
    if (!Is_Player(loan.player) || !Is_Club(loan.lending_club) || !Is_Club(loan.borrowing_club)) return REFUSE_DERIVED;
    // The manager belongs to the lending club, slot 0. A lending club without one refuses the
    // message, since the slot would otherwise name nobody.
    tokens.manager = Club_Manager(loan.lending_club);
    if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    return Accept(Draw_Run(413, 3), out);
}

int32_t Veto_Deadline(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // The same argument may name an offer or a loan. Offers are tried first, and the loan list is
    // asked only when no offer has the id.
    const cID id = Argument(args, 1);
    cKT_Text_Context& tokens = KT_Text_Context();
    cKT_Informer_Loan loan;
    if (const cKT_TransOffer* offer = KT_TransferList().Find_Offer_By_ID(id)) {
        tokens.players[0] = offer->player;
        // The buying or borrowing side takes slot 0 here, the reverse of Offer_Withdrawn and
        // Loan_Ended. Both branches must keep this order, because the league choice below treats
        // slot 0 as the buyer.
        tokens.clubs[0] = offer->bidding_club;
        tokens.clubs[1] = offer->selling_club;
    } else if (KT_Informer_Deals().Find_Loan(id, &loan)) {
        tokens.players[0] = loan.player;
        tokens.clubs[0] = loan.borrowing_club;
        tokens.clubs[1] = loan.lending_club;
    } else {
        BPC_ErrorPrintf("Process_Chairman_Reports - KT_RPT_VETO_DEADLINE_PASSED - can't find transfer offer");
        return REFUSE_DERIVED;
    }
    if (!Is_Player(tokens.players[0])) return REFUSE_DERIVED;
    if (!Is_Club(tokens.clubs[0])) return REFUSE_LEAGUE;
    const cKT_Club* buyer = KT_Find_Club(tokens.clubs[0]);
    // Picks whose league is quoted. A buyer whose window status is 1 gives his own league; with
    // any other status the seller's league is used, provided the seller is a valid club. An
    // invalid seller therefore does not refuse the message but falls back to the buyer's league.
    if (buyer != nullptr && buyer->Get_Transfer_Window_Status(0, nullptr) != 1 && Is_Club(tokens.clubs[1])) {
        tokens.league_1 = Club_League(tokens.clubs[1]).GetItemIndex();
    } else {
        // A null buyer also ends up in this branch, because the condition above stops at its first
        // test, so it has to be caught before the competition is read.
        if (buyer == nullptr) return REFUSE_LEAGUE;
        tokens.league_1 = buyer->competition.GetItemIndex();
    }
    return Accept(Draw_Run(561, 5), out);
}

int32_t Offer_Closed(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_TransOffer* offer = Offer_Argument(args);
    if (offer == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = offer->player;
    if (!Is_Player(offer->player)) return REFUSE_DERIVED;
    const cID seller = offer->selling_club;
    tokens.clubs[0] = seller;
    if (!Is_Club(seller)) return REFUSE_DERIVED;
    // Manager and stadium are both looked up from the selling club and both must exist, even for
    // the single wording used when there is no bidder.
    tokens.manager = Club_Manager(seller);
    if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    tokens.stadium = Club_Stadium(seller);
    if (!Is_Typed(tokens.stadium, KTCORE_TYPEID_Stadium)) return REFUSE_DERIVED;
    tokens.clubs[1] = offer->bidding_club;
    // A missing bidder is a case of its own and no refusal: the fixed wording 1731 is used, and
    // the player's status is not looked at.
    if (!Is_Club(offer->bidding_club)) return Accept(Fixed(1731), out);
    const cKT_Player* player = Player_Object(offer->player);
    static constexpr int32_t LISTED[] = {448, 449, 450};
    static constexpr int32_t BIGGER_CLUB[] = {442, 443, 444};
    static constexpr int32_t APPEARANCES[] = {445, 446, 447};
    static constexpr int32_t OTHER[] = {439, 440, 441};
    // Each row ties a status bit to its wordings and their number. The last row has no bit and
    // holds 439 to 441, the run that the handler is registered under, so it has to stay at the end
    // as the ordinary case.
    static constexpr Ladder_Row LADDER[] = {{cKT_Player::TS_TRANSFER_8, LISTED, 3},
                                            {cKT_Player::TS_TRANSFER_16, BIGGER_CLUB, 3},
                                            {cKT_Player::TS_TRANSFER_32, APPEARANCES, 3},
                                            {0, OTHER, 3}};
    // The row count 4 is passed by hand and must follow the table. A player without an object is
    // passed as status 0.
    const Ladder_Row& row = LADDER[Status_Ladder_Row(player != nullptr ? player->Get_Transfer_Status() : 0, LADDER, 4)];
    return Accept(Draw_List(row.list, row.count), out);
}

bool In_Home_Group(cID country) {
    // Compares the item index alone. Both countries of a move must be in the group for it to
    // count: 29 and 94 do, 29 and 30 do not.
    for (uint16_t index : HOME_GROUP)
        if (country.GetItemIndex() == index) return true;
    return false;
}

int32_t Transfer_Completed(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_TransOffer* offer = Offer_Argument(args);
    if (offer == nullptr) return REFUSE_DERIVED;
    // Everything that can refuse the message is looked up before the first slot is written, so a
    // refusal here leaves the context as it was.
    const cKT_Player* player = Player_Object(offer->player);
    if (player == nullptr) return REFUSE_DERIVED;
    const int32_t rating = player->Calc_Current_Rating();
    // The buyer may stay null; that is no refusal but leads to the separate wordings from 1684 on.
    // The seller has to exist, since manager, stadium, league and country are all read from him.
    const cKT_Club* buyer = Is_Club(offer->bidding_club) ? KT_Find_Club(offer->bidding_club) : nullptr;
    const cKT_Club* seller = Is_Club(offer->selling_club) ? KT_Find_Club(offer->selling_club) : nullptr;
    if (seller == nullptr) return REFUSE_DERIVED;
    const cID manager = seller->staff.manager;
    if (!Is_Manager(manager)) return REFUSE_DERIVED;
    const cKT_Competition* running = Running_Competition(seller->competition);
    cID competition;
    // Without a running competition the id stays empty, and the fixture search below is skipped.
    if (running != nullptr) running->Get_ID(&competition);
    // The selling club's next match in that competition. A null result holds back just the
    // wordings 109 and 48; the others do not depend on it.
    const cKT_Fix* next =
        running != nullptr ? KT_Fixtures().Get_Next_Unplayed_Fixture(offer->selling_club, competition, 0, 0) : nullptr;

    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = offer->player;
    tokens.clubs[0] = offer->selling_club;
    tokens.manager = manager;
    tokens.clubs[1] = offer->bidding_club;
    tokens.money = static_cast<int32_t>(offer->fee);
    tokens.numbers[0] = offer->contract_years;
    tokens.weekly_salary = static_cast<int32_t>(offer->salary);
    tokens.stadium = seller->stadium;
    tokens.league_1 = seller->competition.GetItemIndex();
    const cID country = seller->Get_Country_ID();
    tokens.country = country;

    const cID nationality = player->Get_Nationality_ID();
    // The limit belongs to the top group: 85 is top, 84 is not.
    const bool top = rating >= OFFER_OUTCOME_TOP_RATING;
    // With a buyer, a move is domestic if both clubs share a country, if the player is a national
    // of the seller's country, or if both countries are in the home group. Buyer 30, seller 94 and
    // nationality 94 passes by the second test; with nationality 29 it fails all three. Without a
    // buyer the player's nationality stands in for the buyer's country.
    const bool domestic =
        buyer != nullptr ? buyer->Get_Country_ID() == country || country == nationality ||
                               (In_Home_Group(buyer->Get_Country_ID()) && In_Home_Group(country))
                         : country == nationality || (In_Home_Group(country) && In_Home_Group(nationality));
    // Seven is the largest case: a domestic move below the top rating with a next match adds 47,
    // 48 and five more. The add helper does not check the bound, so another wording in that branch
    // needs a longer array.
    int32_t list[7] = {};
    int32_t count = 0;
    auto add = [&](std::initializer_list<int32_t> templates) {
        for (int32_t t : templates) list[count++] = t;
    };
    if (buyer != nullptr && domestic && top) {
        // The time slot is filled in the same step that makes 109 a candidate, so that wording
        // cannot be drawn with an old time. 110 is added in either case and keeps the list from
        // being empty.
        if (next != nullptr) {
            tokens.time = next->Get_Time();
            add({109});
        }
        add({110});
    } else if (buyer != nullptr && domestic) {
        add({47});
        if (next != nullptr) add({48});
        add({49, 50, 106, 107, 108});
    } else if (buyer != nullptr) {
        // Moves abroad have no wording tied to the next match, so each rating group always offers
        // its full four.
        top ? add({113, 114, 237, 238}) : add({111, 112, 235, 236});
    } else if (domestic) {
        top ? add({1688, 1689}) : add({1684, 1685, 1686, 1687});
    } else {
        top ? add({1694, 1695}) : add({1690, 1691, 1692, 1693});
    }
    // The count goes along with the list because the unused tail of the array holds zeros, which
    // are no wordings.
    return Accept(Draw_List(list, count), out);
}

// Takes the offer's messages out of the inbox and marks it closed; the day stage frees its place.
void Offer_Outcome_Close(cKT_TransOffer& offer) {
    // Messages are found by the offer's id, so those linked to it through that id go together,
    // whichever handler ends the offer.
    KT_Informer_Queries().Remove_Messages_Attached_To(offer.offer_id);
    // The offer may already be closed when it gets here, as it is after Offer_Fell_Through. It is
    // then not closed again but stamped with the present time.
    if (offer.state != cKT_TransOffer::STATE_CLOSED) {
        KT_TransferList().Close_Offer(&offer);
    } else {
        offer.stamp = KT_Now();
    }
}

int32_t Offer_Fell_Through(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_TransOffer* offer = Offer_Argument(args);
    if (offer == nullptr) return REFUSE_DERIVED;
    // The offer is over whatever follows.
    KT_TransferList().Close_Offer(offer);
    // The record is still read after the close. That works because a closed offer keeps its place
    // until the day stage frees it.
    const cID seller = offer->selling_club;
    const cID buyer = offer->bidding_club;
    if (!Is_Club(buyer) || KT_Find_Club(buyer) == nullptr || KT_Find_Club(seller) == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = offer->player;
    tokens.money = static_cast<int32_t>(offer->fee);
    tokens.clubs[0] = seller;
    tokens.clubs[1] = buyer;
    // The buyer's manager is a condition for both wordings, not their content: either branch below
    // replaces him with the seller's.
    tokens.manager = Manager_Slot(buyer);
    if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    int32_t drawn = 239;
    // An odd draw takes 239 with the seller's club manager. An even draw takes 240, where the
    // manager slot must hold the user, so it goes out just for a selling club the user runs and is
    // refused for any other.
    if (Random_Next() % 2 == 1) {
        tokens.manager = Club_Manager(seller);
        if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    } else {
        tokens.clubs[0] = seller;
        tokens.manager = Manager_Slot(seller);
        if (!Is_Manager(tokens.manager) || !Is_User_ID(tokens.manager)) return REFUSE_DERIVED;
        drawn = 240;
    }
    // The wording is settled before the offer's messages are removed, and the result is kept so
    // that the clean-up cannot change what the caller gets.
    const int32_t result = Accept(Fixed(drawn), out);
    Offer_Outcome_Close(*offer);
    return result;
}

int32_t Offer_Called_Off(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_TransOffer* offer = Offer_Argument(args);
    if (offer == nullptr) return REFUSE_DERIVED;
    const cID seller = offer->selling_club;
    const cID buyer = offer->bidding_club;
    // The two sides are checked differently: the buyer needs a valid club id, the seller also an
    // existing club object.
    if (!Is_Club(buyer) || KT_Find_Club(seller) == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = offer->player;
    tokens.money = static_cast<int32_t>(offer->fee);
    // Drawn once and used three times, because the slot order and the wording belong together: 241
    // has the seller in slot 0 and the buyer in slot 1, 242 has them the other way round.
    const bool odd = Random_Next() % 2 == 1;
    tokens.clubs[0] = odd ? seller : buyer;
    tokens.clubs[1] = odd ? buyer : seller;
    tokens.manager = Club_Manager(seller);
    // The manager is the seller's in both wordings, whichever club stands in slot 0. If he is
    // missing, the function returns before the offer is closed.
    if (!Is_Manager(tokens.manager)) return REFUSE_MANAGER_TYPE;
    const int32_t result = Accept(Fixed(odd ? 241 : 242), out);
    Offer_Outcome_Close(*offer);
    return result;
}

int32_t Offer_Ended(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_TransOffer* offer = Offer_Argument(args);
    if (offer == nullptr) return REFUSE_DERIVED;
    if (!Is_Club(offer->bidding_club)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.clubs[0] = offer->selling_club;
    tokens.players[0] = offer->player;
    tokens.clubs[1] = offer->bidding_club;
    tokens.money = static_cast<int32_t>(offer->fee);
    // Draws 137, 138 or 139. The slots were copied from the offer beforehand, so the close that
    // follows cannot affect the text.
    const int32_t result = Accept(Draw_Run(137, 3), out);
    Close_Offer(*offer);
    return result;
}

// --- Family 3: what the player remembers of earlier bids.

struct Bid_Memories {
    // The full names under which Memory_Count looks up the two kinds of earlier bid. They are keys
    // and must match the stored names exactly.
    const char* insulting;
    const char* cancelled;
    // One pair of wordings for each memory, and the plain ones for a player who has neither.
    int32_t insulted[2];
    int32_t after_cancel[2];
    // Room for three, of which plain_count are real. A shorter row is filled up with 0, and the
    // count keeps that 0 out of the draw.
    int32_t plain[3];
    int32_t plain_count;
};

constexpr Bid_Memories LISTED_PAIR = {"gMemoryTable.player.Club_Buy_Listed_Rej_Insulting_Offer",
                                      "gMemoryTable.player.Club_Buy_Listed_Rej_Cancelled",
                                      {3144, 3145},
                                      {3146, 3147},
                                      {3098, 3099, 0},
                                      2};
// Here and in the two rows below the insulted pair is numbered after the cancelled pair, while in
// the listed row it comes first. Neither pair can be worked out from the other.
constexpr Bid_Memories BIGGER_CLUB_PAIR = {"gMemoryTable.player.Club_Buy_BiggerClub_Rej_Insulting_Offer",
                                           "gMemoryTable.player.Club_Buy_BiggerClub_Rej_Cancelled",
                                           {3154, 3155},
                                           {3152, 3153},
                                           {3102, 3103, 0},
                                           2};
constexpr Bid_Memories APPS_PAIR = {"gMemoryTable.player.Club_Buy_Apps_Rej_Insulting_Offer",
                                    "gMemoryTable.player.Club_Buy_Apps_Rej_Cancelled",
                                    {3150, 3151},
                                    {3148, 3149},
                                    {3100, 3101, 0},
                                    2};
// The row for a player with none of the tested status bits. It is the one with three plain
// wordings, starting at 3095, the number the handler is registered under.
constexpr Bid_Memories NORMAL_PAIR = {"gMemoryTable.player.Club_Buy_Normal_Rej_Insulting_Offer",
                                      "gMemoryTable.player.Club_Buy_Normal_Rej_Cancelled",
                                      {3142, 3143},
                                      {3140, 3141},
                                      {3095, 3096, 3097},
                                      3};

int32_t Bid_Turned_Down(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID player = Argument(args, 1);
    KT_Text_Context().players[0] = player;
    if (!Is_Player(player)) return REFUSE_PLAYER;
    const cKT_Player* object = Player_Object(player);
    const uint16_t status = object != nullptr ? object->Get_Transfer_Status() : 0;
    // The first matching bit wins, so a player who is listed and also has the TS_TRANSFER_16 bit
    // is treated as listed. The order decides both which memories are searched and which wordings
    // are used.
    const Bid_Memories& pair = (status & LISTED) != 0                        ? LISTED_PAIR
                               : (status & cKT_Player::TS_TRANSFER_16) != 0 ? BIGGER_CLUB_PAIR
                               : (status & cKT_Player::TS_TRANSFER_32) != 0 ? APPS_PAIR
                                                                            : NORMAL_PAIR;
    const int32_t insulting = Memory_Count(player, pair.insulting);
    const int32_t cancelled = Memory_Count(player, pair.cancelled);
    // An insulting bid outweighs a cancelled one: with one insult and three cancellations
    // remembered, the insulted pair is drawn. The counts matter only as zero or more.
    cKT_ISMessageTemplate* drawn = insulting > 0   ? Draw_List(pair.insulted)
                                   : cancelled > 0 ? Draw_List(pair.after_cancel)
                                                   : Draw_List(pair.plain, pair.plain_count);
    // He already remembers such a bid: no conversation about this one.
    Set_No_Open_Action(drawn, insulting > 0 || cancelled > 0);
    return Accept(drawn, out);
}

int32_t Board_Funds_Granted(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // The amount is quoted as passed, with no check, so a grant is never refused for its
    // arguments.
    KT_Text_Context().money = Argument_Value(args, 1);
    return Accept(Draw_Pair(3119, 3120), out);
}

int32_t Board_Funds_Refused(const KT_MessageArgs& /*args*/, cKT_ISMessageTemplate** out) {
    return Accept(Draw_Pair(3121, 3122), out);
}

// --- The actions of the offer message 266 and the loan message 399.

cKT_TransOffer* Offer_Outcome_Offer_Of(const cKT_IMBase* message) {
    // An Extra_ID of 0 marks a message with no deal attached and is turned away before the list is
    // searched.
    if (message == nullptr || message->Extra_ID == 0) return nullptr;
    return KT_TransferList().Find_Offer_By_ID(cID::FromValue(message->Extra_ID));
}

cKT_IMBase* Post_Accepted(cID club_of_chairman, cID player, cID club, cID linked) {
    // The order is fixed by the handler registered for 569, which reads the player from argument 1
    // and the club from argument 2.
    const cID args[2] = {player, club};
    // The sender is the chairman with the same item index as the club, so the club's id is enough
    // to address him.
    cKT_IMBase* message = KT_Informer_Queries().Add_Message(cID(KTCORE_TYPEID_Chairman, club_of_chairman.GetItemIndex()),
                                                            MSG_ACCEPTED_BY_CHAIRMAN, args, 2);
    // The link can be set only once the message exists. If none was created, null is passed on and
    // nothing is linked.
    if (message != nullptr) message->Extra_ID = linked.GetValue();
    return message;
}

int32_t Offer_Opened(cKT_IMBase* message) {
    cKT_TransOffer* offer = Offer_Outcome_Offer_Of(message);
    if (offer == nullptr) return REFUSE_DERIVED;
    // Opening the message is enough to end the offer; unlike acceptance, it brings no word from
    // the chairman.
    KT_TransferList().Close_Offer(offer);
    return ACCEPTED;
}

int32_t Offer_Accepted(cKT_IMBase* message) {
    cKT_TransOffer* offer = Offer_Outcome_Offer_Of(message);
    if (offer == nullptr) return REFUSE_DERIVED;
    // Posted while the offer is still open, so the ids and the link are taken from the record
    // before its state changes.
    Post_Accepted(offer->selling_club, offer->player, offer->bidding_club, offer->offer_id);
    KT_TransferList().Close_Offer(offer);
    return ACCEPTED;
}

int32_t Loan_Opened(cKT_IMBase* message) {
    if (message == nullptr) return REFUSE_DERIVED;
    // The update reports whether it changed a loan, so a message whose loan is gone or can no
    // longer be moved is refused.
    const bool found = KT_Informer_Deals().Set_Loan_Status(cID::FromValue(message->Extra_ID), OFFER_OUTCOME_LOAN_ENDED, KT_Now());
    return found ? ACCEPTED : REFUSE_DERIVED;
}

int32_t Loan_Accepted(cKT_IMBase* message) {
    // A local copy, so the names for the chairman's message are still at hand after the loan's
    // status has changed.
    cKT_Informer_Loan loan;
    if (message == nullptr || !KT_Informer_Deals().Find_Loan(cID::FromValue(message->Extra_ID), &loan))
        return REFUSE_DERIVED;
    // An old answer moves no running or ended loan, and then the chairman says nothing.
    if (!KT_Informer_Deals().Set_Loan_Status(loan.loan, OFFER_OUTCOME_LOAN_ENDED, KT_Now())) return REFUSE_DERIVED;
    Post_Accepted(loan.lending_club, loan.player, loan.borrowing_club, loan.loan);
    return ACCEPTED;
}

}  // namespace

// Each type is registered under one number and draws its other wordings from there. The two action
// templates are handled last because they depend on the inbox.
void KT_Register_Offer_Outcome_Handlers() {
    cKT_InformerSystem::Set_Handler(257, Player_Club_Run<257, false>);
    cKT_InformerSystem::Set_Handler(260, Player_Club_Run<260, false>);
    cKT_InformerSystem::Set_Handler(358, Player_Club_Run<358, true>);
    cKT_InformerSystem::Set_Handler(364, Player_Club_Run<364, true>);
    cKT_InformerSystem::Set_Handler(367, Player_Club_Run<367, true>);
    cKT_InformerSystem::Set_Handler(370, Player_Club_Run<370, false>);
    // The type that Post_Accepted sends. Without this line the chairman's answer to an accepted
    // offer or loan would have no handler here.
    cKT_InformerSystem::Set_Handler(569, Player_Club_Run<569, true>);
    cKT_InformerSystem::Set_Handler(1711, Player_Club_Run<1711, false>);
    cKT_InformerSystem::Set_Handler(3092, Bid_Reminder);
    // Registered under 3110 alone, although the handler may answer with 3107 to 3109.
    cKT_InformerSystem::Set_Handler(3110, Loan_Chairman_Answer);
    cKT_InformerSystem::Set_Handler(670, Player_Sought);
    cKT_InformerSystem::Set_Handler(1705, Offer_Withdrawn);
    cKT_InformerSystem::Set_Handler(1740, Offer_Rejected);
    cKT_InformerSystem::Set_Handler(1737, Offer_Seller_Word);
    cKT_InformerSystem::Set_Handler(413, Loan_Ended);
    cKT_InformerSystem::Set_Handler(561, Veto_Deadline);
    cKT_InformerSystem::Set_Handler(439, Offer_Closed);
    cKT_InformerSystem::Set_Handler(47, Transfer_Completed);
    cKT_InformerSystem::Set_Handler(239, Offer_Fell_Through);
    cKT_InformerSystem::Set_Handler(241, Offer_Called_Off);
    cKT_InformerSystem::Set_Handler(137, Offer_Ended);
    cKT_InformerSystem::Set_Handler(3095, Bid_Turned_Down);
    cKT_InformerSystem::Set_Handler(3119, Board_Funds_Granted);
    cKT_InformerSystem::Set_Handler(3121, Board_Funds_Refused);
    // The registrations above need no inbox, but the actions are stored on its templates. Without
    // an inbox the types still work and only the actions are left out, so this has to run again
    // once one exists if they are wanted.
    cKT_InformerSystem* inbox = KT_Handler_Inbox();
    if (inbox == nullptr) return;
    // A language's files need not hold every type.
    if (cKT_ISMessageTemplate* offer = inbox->Templates().Item_At(266)) {
        offer->Set_Open_Action(Offer_Opened);
        offer->Set_Accept_Action(Offer_Accepted);
    }
    if (cKT_ISMessageTemplate* loan = inbox->Templates().Item_At(399)) {
        loan->Set_Open_Action(Loan_Opened);
        loan->Set_Accept_Action(Loan_Accepted);
    }
}
