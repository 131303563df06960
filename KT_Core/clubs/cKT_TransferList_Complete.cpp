/** @file cKT_TransferList_Complete.cpp A transfer's completion: the windows it waits for, the money it needs, and the move itself. */
#include <algorithm>
#include <cstdint>

#include "BPC_Random.h"
#include "cESYS_Base.h"
#include "cKTT_Contract.h"
#include "cKT_Accounts.h"
#include "cKT_Club_Services.h"
#include "cKT_Contract_Services.h"
#include "cKT_Contracts.h"
#include "cKT_Fix_System.h"
#include "cKT_LoanList.h"
#include "cKT_TransferList_Deal.h"
#include "cKT_User.h"

namespace {
using namespace kt_deal;

// Carries out the last step of a transfer. Complete first asks the tests that can refuse the move,
// then works through loan, records, money, squads, contract, messages and news in an order that
// matters, because several steps read what a later one overwrites. The helpers share one Deal,
// whose seller may be null and may change when a loan ends. The window and money tests at the end
// also serve the earlier negotiation steps.
constexpr int32_t TRANSFERLIST_COMPLETE_KIND_FEE_RECEIVED = 4;
constexpr int32_t TRANSFERLIST_COMPLETE_KIND_FEE_PAID = 5;
constexpr int32_t KIND_SELL_ON_RECEIVED = 26;
constexpr int32_t TRANSFERLIST_COMPLETE_MONTHS_AFTER_MOVE = 9;
constexpr int32_t PLANNING_DAYS_AFTER_SALE = 12;
constexpr int32_t TRANSFERLIST_COMPLETE_STAR_RATING = 87;
constexpr int32_t TOP_PLAYERS = 3;
constexpr uint32_t CONTRACT_KIND_SHIFT = 18;  // wage word bits 18-19
// Two bits moved up 18 places, 0xC0000; the rest of the wage word belongs to other values.
constexpr uint32_t CONTRACT_KIND_MASK = 3u << CONTRACT_KIND_SHIFT;
constexpr uint32_t SELL_ON_PERCENT_MASK = 0x7Fu;
constexpr uint32_t CONTRACT_NONE = 0, CONTRACT_USER_BOUGHT = 1, CONTRACT_USER_SOLD = 2;
constexpr uint16_t UNHAPPY_APPEARANCES = cKT_Player::TS_CONTRACT_4 | cKT_Player::TS_TRANSFER_32;
constexpr uint16_t UNHAPPY_BIGGER_CLUB = cKT_Player::TS_CONTRACT_2 | cKT_Player::TS_TRANSFER_16;

constexpr int32_t MSG_SOLD = 592;
constexpr int32_t MSG_STAR_SIGNED = 541;
constexpr int32_t MSG_TOP_PLAYER_SIGNED = 536;
constexpr int32_t MSG_BEFORE_NEXT_MATCH = 681;
constexpr int32_t MSG_NEW_SIGNING = 684;
constexpr int32_t MSG_NEWS_APPROACH = 231;
constexpr int32_t MSG_NEWS_WANTED_GAMES = 241;
constexpr int32_t MSG_NEWS_WANTED_BIGGER_CLUB = 239;
constexpr int32_t MSG_NEWS_TRANSFER = 47;

constexpr const char* JUST_SIGNED_MEMORY = "gMemoryTable.player.Contract_Renew_Rej_Just_Signed";
constexpr const char* JUST_SIGNED_ADJUSTER = "gAdjusters.morale.player.Contract_Renew_Rej_Just_Signed";

// A wage word of 0x80000 gives kind 2, a player a user sold.
uint32_t Contract_Kind(const cKT_Player& player) {
    return (player.Get_Wage_Word() & CONTRACT_KIND_MASK) >> CONTRACT_KIND_SHIFT;
}
// The kind is shifted in unmasked, so it must be 0 to 3; a larger one would spill into the bits
// above.
void Set_Contract_Kind(cKT_Player& player, uint32_t kind) {
    player.Set_Wage_Word((player.Get_Wage_Word() & ~CONTRACT_KIND_MASK) | (kind << CONTRACT_KIND_SHIFT));
}
cKT_User* User_Of(const cKT_Club* club) {
    return club != nullptr && KT_Game_Core != nullptr ? KT_Game_Core->users.Find_By_Club(club->id) : nullptr;
}

// A sell-on share the player's contract with his club still owes goes to the current user's club.
void Pay_Sell_On(Deal& d) {
    // Contracts between computer clubs get kind 0 in Make_Contract, so only players who moved
    // through a user's deal go further.
    if (d.seller == nullptr || Contract_Kind(*d.player) == CONTRACT_NONE) return;
    cKT_Contract* found = KT_Contracts().Find_Contract(d.seller->id, d.offer.player);
    // The kind test is what makes the cast below valid.
    if (found == nullptr || found->Get_Kind() != cKT_Contract::KIND_TRANSFER) return;
    auto& contract = static_cast<cKTT_Contract&>(*found);
    if ((contract.term_flags & cKTT_Contract::TERM_SELL_ON) == 0) return;
    const uint32_t percent = contract.count_word & SELL_ON_PERCENT_MASK;
    // The product is taken in 64 bits, as 60,000,000 times 100 is beyond 32. A fee of 12,000,000
    // at 15 percent pays 1,800,000, and any fraction is dropped.
    const auto amount = static_cast<KT_Money>(static_cast<int64_t>(d.offer.fee) * percent / 100);
    const cID user_club = KT_Current_User_Club();
    // When the current user's own club is the seller, the amount is booked directly in his
    // accounts as other income instead of going through a money transfer.
    if (d.seller->id != user_club) {
        cKT_Accounts::TransferMoney(user_club, cID(), amount, KIND_SELL_ON_RECEIVED);
    } else if (cKT_Accounts* accounts = KT_Accounts_Services().Current_User_Accounts()) {
        accounts->Post(cKT_Accounts::OTHER_INCOME, amount);
        accounts->flags |= cKT_Accounts::FLAG_DIRTY;
        accounts->Recalculate_Totals();
    }
    // Cleared so that the same contract can't pay its share twice.
    contract.term_flags &= ~cKTT_Contract::TERM_SELL_ON;
}

// A user's club signs him on the agreed terms; between computer clubs he gets the usual contract for his age.
void Make_Contract(Deal& d) {
    cKT_Player& player = *d.player;
    if (KT_Is_User_Club(d.buyer) || KT_Is_User_Club(d.seller)) {
        cKTT_Offer_Terms terms;
        KT_Fill_Offer_Terms(d.offer, &terms);
        // The contract may not be created; the player is still marked below as moved through a
        // user's deal.
        if (cKTT_Contract* contract = cKTT_Contract::Create_From_Offer(terms)) {
            contract->start = KT_Now();
            player.Set_Status_Low18(contract->wage);
        }
        // The buyer is tested first, so a move between two user clubs counts as bought.
        Set_Contract_Kind(player, KT_Is_User_Club(d.buyer) ? CONTRACT_USER_BOUGHT : CONTRACT_USER_SOLD);
        return;
    }
    player.Generate_Contract_By_Age(0);
    // Set after the generated contract, so the salary in the offer has the last word on his wage.
    player.Set_Status_Low18(d.offer.salary);
    Set_Contract_Kind(player, CONTRACT_NONE);
}

// The user's board and squad take in a new signing.
void Welcome_At_User_Club(Deal& d) {
    cKT_Player& player = *d.player;
    const cID player_id = d.offer.player;
    Memory_AddHelper(JUST_SIGNED_MEMORY, &player, JUST_SIGNED_ADJUSTER, nullptr, ESYS_MEMORY_VALUE_NONE, 0);
    // Complete calls this after adding him to the squad, so the ranking is asked with him already
    // at the club.
    const bool top = d.buyer->Is_Among_Top_Players(player_id, TOP_PLAYERS);
    // One board message at most: a player rated 87 or more gets the star message even when he is
    // also among the top three.
    if (player.Get_Rating() >= TRANSFERLIST_COMPLETE_STAR_RATING) {
        Post(Club_Subject(*d.buyer), MSG_STAR_SIGNED, {player_id}, nullptr);
    } else if (top) {
        Post(Club_Subject(*d.buyer), MSG_TOP_PLAYER_SIGNED, {player_id}, nullptr);
    }
    cKT_User* user = User_Of(d.buyer);
    if (top) {
        if (user != nullptr) user->accounts.transfer_player = player_id;
        const bool fixture_ahead = KT_Fixtures().Get_Next_Unplayed_Fixture(d.buyer->id, cID(), 0, 0) != nullptr;
        // With no fixture ahead the draw is skipped. Otherwise an even draw sends the message
        // about the next match; an odd one falls through to the general one, sent only if none of
        // its kind is in the inbox.
        if (fixture_ahead && Random_Next() % 2 == 0) {
            Post(player_id, MSG_BEFORE_NEXT_MATCH, {player_id, d.offer.bidding_club}, nullptr);
        } else if (KT_Informer_Queries().Find_Message_By_Template(MSG_NEW_SIGNING) == cKT_Informer_Queries::NOT_FOUND) {
            Post(player_id, MSG_NEW_SIGNING, {player_id}, nullptr);
        }
    }
    if (user != nullptr) user->Remove_From_Shortlist(player_id);
}

// The first match decides: an approach outranks both kinds of unhappiness, and a player with both
// kinds of bit set gets the games story.
int32_t News_Type(const Offer& offer, uint16_t status) {
    if ((offer.offer_flags & Offer::OFFER_APPROACH) != 0) return MSG_NEWS_APPROACH;
    if ((status & UNHAPPY_APPEARANCES) != 0) return MSG_NEWS_WANTED_GAMES;
    if ((status & UNHAPPY_BIGGER_CLUB) != 0) return MSG_NEWS_WANTED_BIGGER_CLUB;
    return MSG_NEWS_TRANSFER;
}
}  // namespace

namespace kt_deal {

size_t True_Squad(const cKT_Club& club) {
    // A negative extra counts as 0, which also keeps it from turning into a huge size_t. 24 in the
    // squad with an extra of 3 gives 27; with -1 it stays 24.
    return club.staff.squad.size() + static_cast<size_t>(std::max(club.staff.Get_True_Squad_Extra(), 0));
}

// Asked for a new bid and again at completion, since the squad can fill up during the negotiation.
// A squad exactly at the limit is already full.
bool Close_If_Squad_Full(Deal& d) {
    if (True_Squad(*d.buyer) < SQUAD_LIMIT) return false;
    if (KT_Is_User_Club(d.buyer)) Post(Club_Subject(*d.buyer), MSG_SQUAD_FULL, {d.offer.player}, nullptr);
    d.offer.Set_State(Offer::STATE_CLOSED);
    return true;
}

bool Close_If_Unaffordable(Deal& d) {
    // Only a user's club is stopped here; a computer club passes without its money being looked
    // at.
    if (!KT_Is_User_Club(d.buyer) || cKT_TransferList::Can_Afford(*d.buyer, d.offer)) return false;
    Post(Club_Subject(*d.buyer), MSG_CANNOT_AFFORD, {d.offer.player, Club_Or_None(d.seller)}, &d.offer);
    Close_Now(d.offer);
    return true;
}

// Expects the player and buyer to be set, as Process_Offers ensures. A refusal closes the offer
// and returns RESULT_NOTHING, so its slot is freed by a later pass.
int32_t Complete(Deal& d) {
    // Everything that can refuse the move is asked before anything moves.
    if (Close_If_Squad_Full(d) || Close_If_Unaffordable(d)) return cKT_TransferList::RESULT_NOTHING;
    Offer& offer = d.offer;
    cKT_Player& player = *d.player;
    // Read now because the word is reset near the end, while the loan test and the choice of news
    // need the old value.
    const uint16_t status = player.Get_Transfer_Status();
    if ((status & cKT_Player::TS_ON_LOAN) != 0) {
        // Must come before the seller is taken below: ending the loan changes the club the player
        // belongs to.
        KT_LoanList().Complete_Pending_Loans(offer.player, true);
        // Home again: the club that owns him sells him and is paid, not the club that borrowed him.
        d.seller = KT_Find_Club(player.Get_Club_ID(nullptr));
    }
    cKT_Club& buyer = *d.buyer;
    cKT_Club* seller = d.seller;
    const cID player_id = offer.player;
    const cID seller_id = Club_Or_None(seller);

    // Recorded before the move because the record stores his transfer status, which is still the
    // old one here.
    d.list.Record_Completed_Transfer(player_id, buyer.id, seller_id, offer.fee);
    // In a move between computer clubs, a user who also bid learns that the player went elsewhere.
    // This has to happen before the other offers are closed.
    if (!KT_Is_User_Club(&buyer) && !KT_Is_User_Club(seller)) {
        const Offer* user_offer = d.list.Find_User_Offer(player_id);
        if (user_offer != nullptr && user_offer != &offer)
            Post(player_id, MSG_IN_TALKS_ELSEWHERE, {player_id, offer.bidding_club}, nullptr);
    }
    const cKT_Fee_Split split = offer.Split_Fee();
    // Needs the old contract and its kind; the contract is removed further down and Make_Contract
    // sets a new kind.
    Pay_Sell_On(d);
    const bool fee_moves = seller != nullptr && (seller->flags & cKT_Club::FLAG_PLUGGED_IN) != 0;
    if (fee_moves) {
        // Only the upfront part of the split changes hands here.
        const auto upfront = static_cast<KT_Money>(split.upfront);
        cKT_Accounts::TransferMoney(seller_id, buyer.id, upfront, TRANSFERLIST_COMPLETE_KIND_FEE_RECEIVED);
        cKT_Accounts::TransferMoney(seller_id, buyer.id, upfront, TRANSFERLIST_COMPLETE_KIND_FEE_PAID);
    }
    if (KT_Is_User_Club(seller)) {
        if (cKT_User* user = User_Of(seller)) {
            user->Remove_Transfer_Target(player_id);
            // Back to -1, the mark for no known value, which Step_New and AddTransOffer test.
            player.Set_Value_Cache(-1);
            user->Remove_Player_From_Tactics(player_id);
        }
    }
    if (seller != nullptr) {
        seller->selection.changed = 1;
        KT_Contracts().Remove_Contract(player_id, seller_id);
        // A player is never left in two squads, whichever club sold him.
        if (fee_moves) {
            seller->staff.Remove_Person(player_id, 1);
        } else {
            seller->Squad_Remove(player_id);
        }
    }
    if (!KT_Is_User_Club(&buyer)) buyer.selection.changed = 1;
    player.Set_Months_Since_Move(TRANSFERLIST_COMPLETE_MONTHS_AFTER_MOVE);
    player.Get_Stats().Reset_For_Move(seller_id, buyer.id);
    if (seller != nullptr && !KT_Is_User_Club(seller)) seller->Schedule_Squad_Planning(PLANNING_DAYS_AFTER_SALE);
    Make_Contract(d);
    buyer.staff.Add_Person(&player, nullptr);
    player.Mark_Arrival(false);
    // Clears the club noted by a pre-contract; left in place, it would make Step_New close later
    // bids for him.
    player.Set_Second_Club(0);
    // This offer is spared because the messages and news below still refer to it.
    d.list.Remove_Player_Offers(player_id, &offer);
    ++d.list.completed_count;
    buyer.Remove_Loan_Player(player_id);
    if (KT_Is_User_Club(seller)) Post(player_id, MSG_SOLD, {player_id, offer.bidding_club}, nullptr);
    if (KT_Is_User_Club(&buyer)) Welcome_At_User_Club(d);
    const int32_t news = News_Type(offer, status);
    // The approach's news finds the offer by its player; the others take the offer.
    Post(General_Subject(0), news, {news == MSG_NEWS_APPROACH ? player_id : offer.offer_id}, nullptr);
    // His listing and unhappiness bits end with the move, unless he has a loan club.
    if (player.Get_Loan_Club() == 0) player.Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
    player.Set_Season_Counter(0);
    KT_Club_Services().End_Player_Loans(player_id);
    // Closed as well as reported for removal: when the inbox forced this step, nothing frees the
    // slot at once and the next day's pass finds it closed.
    Close_Now(offer);
    return cKT_TransferList::RESULT_REMOVE;
}

}  // namespace kt_deal

// Callers take 0 to mean that the deal can go through today. A missing seller adds no wait.
KT_GameTime cKT_TransferList::Get_Completion_Date(const cKT_Club& buyer, const cKT_Club* seller) {
    KT_GameTime date = 0;
    for (const cKT_Club* club : {&buyer, seller}) {
        if (club == nullptr || club->Get_Transfer_Window_Status(0, nullptr) != cKT_Club::WINDOW_CLOSED) continue;
        // Both windows must be open, so the later opening counts: closed clubs opening at 1000 and
        // 3000 give 3000.
        date = std::max(date, club->Get_Next_Window_Opening());
    }
    return date;
}

bool cKT_TransferList::Can_Afford(const cKT_Club& buyer, const cKT_TransOffer& offer) {
    // Added in 64 bits so that two large amounts can't wrap. The whole fee is tested, though
    // Complete moves only the upfront part.
    const int64_t cost = static_cast<int64_t>(offer.fee) + static_cast<int64_t>(offer.signing_fee);
    const cKT_Accounts* accounts = buyer.Is_User_Club() ? KT_Accounts_Services().Find_User_Accounts(buyer.id) : nullptr;
    // A user's club with no accounts found falls back to the bank balance. Money equal to the cost
    // is enough.
    const int64_t money = accounts != nullptr ? static_cast<int64_t>(accounts->current_balance) : static_cast<int64_t>(buyer.balance);
    return cost <= money;
}
