/** @file cKT_TransferList_Day.cpp The transfer stage of the day: every offer one step through its negotiation. */
#include <algorithm>
#include <cstdint>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "cBPC_Error.h"
#include "cKT_Club_Services.h"
#include "cKT_TransferList_Deal.h"
#include "cKT_User.h"

using namespace kt_deal;

namespace {
// Runs each offer through a chain of states. Process_Day walks the slots and calls Process_Offers,
// which checks the day and the offer's stamp, gathers player, buyer and seller into a Deal and
// hands it to the step for its state. A step sets the next state and often a stamp that holds the
// offer back; some call Process_Offers again to go on at once. A slot is freed only in
// Process_Day, on RESULT_REMOVE, so steps must pass that result up. The inbox's answers enter
// through Process_Offer_Now.
constexpr int32_t MAX_OTHER_OFFERS = 5;
constexpr size_t USER_SQUAD_MINIMUM = 16;
constexpr int32_t ACCEPTED_VALUATION = 100;
constexpr int32_t LOWEST_COUNTERED_VALUATION = 75;
constexpr uint32_t MONTHLY_COUNTDOWN_SHIFT = 6;  // status word bits 6-7
constexpr int32_t CLEAR_RATING_LEAD = 6;
constexpr uint32_t TRANSFERLIST_DAY_JULY = 7;
constexpr uint32_t SURE_PRE_CONTRACT_DAY = 11;
constexpr uint8_t DAY_MARKED = 1;

constexpr int32_t MSG_SHORTLISTED_PLAYER_BID = 670;
constexpr int32_t MSG_SELLER_DEMANDS = 3095;
constexpr int32_t MSG_RECENTLY_MOVED = 3104;
constexpr int32_t MSG_PLAYER_NOT_INTERESTED = 3066;
constexpr int32_t MSG_PLAYER_TERMS = 3049;
constexpr int32_t MSG_NEWS_TALKS_FAILED = 137;
constexpr int32_t MSG_NO_AGREEMENT = 572;
constexpr int32_t MSG_BID_REJECTED = 1740;
constexpr int32_t MSG_COMPLETES_LATER = 561;
constexpr int32_t MSG_MEDICAL = 662;
constexpr int32_t MSG_INJURED_AT_MEDICAL = 266;
constexpr int32_t MSG_FAILED_MEDICAL = 785;
constexpr int32_t MSG_PRE_CONTRACT_SIGNED = 787;
constexpr int32_t MSG_NEWS_PRE_CONTRACT = 1705;
constexpr int32_t MSG_USER_PRE_CONTRACT = 1702;
constexpr int32_t MSG_COMPLETION_DATE = 1737;
constexpr int32_t MSG_NEWS_COMPLETION_DATE = 1740;
constexpr int32_t MSG_SIGN_NOW = 379;
constexpr int32_t MSG_PRE_CONTRACT_DUE = 1708;

// Closed offers still in their slots are counted too.
int32_t Count_Other_Offers(cKT_TransferList& list, const Offer& offer) {
    int32_t count = 0;
    for (Offer* other = list.Find_Player_Offer(nullptr, offer.player); other != nullptr;
         other = list.Find_Player_Offer(other, offer.player)) {
        if (other != &offer) ++count;
    }
    return count;
}

// A user who has the player on his shortlist hears of another club's bid, and the bid waits three days.
void Tell_Shortlisting_Users(Deal& d) {
    if (KT_Game_Core == nullptr) return;
    cKT_Users& users = KT_Game_Core->users;
    // Users are numbered from 1 up to and including the highest; a gap gives null and is skipped.
    for (int32_t line = 1; line <= users.GetHighest(); ++line) {
        const cKT_User* user = users.Item_At(line);
        if (user == nullptr || !user->Shortlist_Has(d.offer.player)) continue;
        cKT_Club* club = KT_Find_Club(user->Get_Club_ID(nullptr));
        if (club == nullptr || club == d.buyer) continue;
        // A user whose club already has an offer for the player needs no message, but the bid is
        // held up for him all the same.
        if (d.list.Find_Offer(d.offer.player, club->id) == nullptr) {
            Post(Club_Subject(*club), MSG_SHORTLISTED_PLAYER_BID, {d.offer.player, d.offer.bidding_club}, &d.offer);
        }
        // The wait takes effect after Step_New: its closing unforced call to Process_Offers stops
        // at this stamp, so the offer rests three days in its next state.
        d.offer.stamp = KT_Now() + 3 * DAY;
    }
}

// Puts a fresh bid through the tests that can end it at once, then sends it to the selling club or
// straight to the player.
int32_t Step_New(Deal& d) {
    Offer& offer = d.offer;
    const uint16_t status = d.player->Get_Transfer_Status();
    if (d.player->Get_Value_Cache() != -1) offer.offer_flags |= Offer::OFFER_VALUE_KNOWN;
    if (d.player->Is_Bot()) Close_Now(offer);
    // A second club means that he has signed a pre-contract elsewhere; neither he nor a player on
    // loan can be bid for.
    if (d.player->Get_Second_Club() != 0 || (status & cKT_Player::TS_ON_LOAN) != 0) {
        Close_Now(offer);
        return cKT_TransferList::RESULT_NOTHING;
    }
    // The offer's own address is excluded, so it can't block itself. A user is told which club is
    // ahead of him.
    if (const Offer* talks = d.list.Find_Talks_Offer(offer.player); talks != nullptr && talks != &offer) {
        if (KT_Is_User_Club(d.buyer)) Post(offer.player, MSG_IN_TALKS_ELSEWHERE, {offer.player, talks->bidding_club}, nullptr);
        Close_Now(offer);
        return cKT_TransferList::RESULT_NOTHING;
    }
    // With five other offers for the player, a computer club's bid is dropped and its slot freed
    // in the same pass; a user's bid goes on.
    if (Count_Other_Offers(d.list, offer) >= MAX_OTHER_OFFERS && !KT_Is_User_Club(d.buyer)) return cKT_TransferList::RESULT_REMOVE;
    Tell_Shortlisting_Users(d);
    if (Close_If_Squad_Full(d)) return cKT_TransferList::RESULT_NOTHING;
    // A user's club with 16 players or fewer isn't asked to sell; at 17 the bid goes on.
    if (KT_Is_User_Club(d.seller) && d.seller->staff.squad.size() <= USER_SQUAD_MINIMUM) {
        Close_Now(offer);
        return cKT_TransferList::RESULT_NOTHING;
    }
    // On the free list or in an approach, the player is talked to without asking his club.
    const bool straight_to_player =
        (status & cKT_Player::TS_FREE_LIST) != 0 || (offer.offer_flags & Offer::OFFER_APPROACH) != 0;
    offer.Set_State(straight_to_player ? Offer::STATE_PLAYER_TALKS : Offer::STATE_TO_SELLER);
    // Unforced on purpose: a forced call would ignore the three days given to users who have him
    // on their shortlist.
    return d.list.Process_Offers(&offer, false);
}

int32_t Step_Awaiting_User(Deal& d) {
    // The user had two weeks to answer.
    if (static_cast<int64_t>(KT_Now()) >= static_cast<int64_t>(d.offer.stamp) + USER_ANSWER_DAYS) {
        // The test above adds in signed 64 bits so that stamp plus waiting time can't wrap. The
        // offer is only closed here; a later pass frees the slot.
        d.offer.Set_State(Offer::STATE_CLOSED);
    }
    return cKT_TransferList::RESULT_WAIT_USER;
}

// Takes back what the negotiation left at the selling club, including the under-offer entry made
// by Step_To_Seller, before the slot is given up.
int32_t Step_Closed(Deal& d) {
    if (d.seller != nullptr) {
        d.seller->Remove_Recent_Target(d.offer.player);
        if (d.seller->Is_User_Club()) KT_Club_Services().Remove_Player_Under_Offer(d.seller->id, d.offer.player);
    }
    return cKT_TransferList::RESULT_REMOVE;
}

// Splits four ways: no club, a user's club, a user bidding to a computer club, and two computer
// clubs. The first and last go on to the player a day later.
int32_t Step_To_Seller(Deal& d) {
    Offer& offer = d.offer;
    if (d.seller == nullptr) {
        Move(offer, Offer::STATE_PLAYER_TALKS, DAY);
    } else if (d.seller->Is_User_Club()) {
        if (KT_Club_Services().Add_Player_Under_Offer(d.seller->id, offer.player)) {
            offer.Set_State(Offer::STATE_USERS_PLAYER);
            // Makes Process_Day clear the under-offer marks when its pass ends.
            d.list.reset_flag = 1;
        } else {
            // Without an entry in the user's under-offer list he could not be asked, so the bid
            // ends.
            offer.Set_State(Offer::STATE_CLOSED);
        }
    } else if (KT_Is_User_Club(d.buyer)) {
        // A bid with no fee gets generated terms first, because the demand sent to the user goes
        // out with this offer attached.
        if (offer.fee == 0) offer.Generate_Terms(0);
        // Complete sets this count to 9 on each move; while it isn't 0, the club refuses a user's
        // bid.
        if (d.player->Get_Months_Since_Move() != 0) {
            // Sold not long ago: his club will not sell him again yet.
            Post(d.seller->id, MSG_RECENTLY_MOVED, {offer.player}, nullptr);
            Close_Now(offer);
        } else {
            Post(d.seller->id, MSG_SELLER_DEMANDS, {offer.player}, &offer);
            Move(offer, Offer::STATE_AWAITING_USER, USER_ANSWER_DAYS);
        }
    } else {
        Move(offer, Offer::STATE_PLAYER_TALKS, DAY);
    }
    return cKT_TransferList::RESULT_NOTHING;
}

int32_t Step_Club_Reply(Deal& d) {
    Offer& offer = d.offer;
    if (KT_Is_User_Club(d.buyer)) offer.offer_flags |= Offer::OFFER_USER_BIDDER;
    // A user's club accepts above 100 or by the flag for a fee he agreed to. Anything else goes
    // back to the seller step in three days, with his reply entry reset so that he can be asked
    // again.
    if (KT_Is_User_Club(d.seller)) {
        // The user answered through the inbox.
        if (offer.Calc_Club_Valuation() > ACCEPTED_VALUATION || (offer.offer_flags & Offer::OFFER_USER_FEE_ACCEPTED) != 0) {
            offer.Set_State(Offer::STATE_PLAYER_TALKS);
        } else {
            Move(offer, Offer::STATE_TO_SELLER, 3 * DAY);
            KT_Club_Services().Reset_Under_Offer_Reply(d.seller->id, offer.player);
        }
        return cKT_TransferList::RESULT_NOTHING;
    }
    const int16_t valuation = offer.Calc_Club_Valuation();
    // For a computer seller 100 is enough, unlike the branch above, where the score must exceed
    // it.
    if (valuation >= ACCEPTED_VALUATION) {
        Move(offer, Offer::STATE_PLAYER_TALKS, DAY);
    } else if (valuation < LOWEST_COUNTERED_VALUATION || offer.counter_rounds == 0 || valuation < offer.best_club_score) {
        // A user who bid hears that the selling club turned his offer down.
        if (KT_Is_User_Club(d.buyer) && d.seller != nullptr)
            Post(Club_Subject(*d.seller), MSG_BID_REJECTED, {offer.offer_id}, nullptr);
        // Ends the haggling when the score is below 75, no rounds are left or the bid is worse
        // than the best so far.
        offer.Set_State(Offer::STATE_CLOSED);
    } else {
        // With two rounds left and a best score of 80, a bid worth 88 leaves one round and a best
        // of 88; a next bid worth 85 is then rejected. Since each counter uses up a round, the
        // exchange has to end.
        offer.best_club_score = valuation;
        --offer.counter_rounds;
        offer.Counter_Terms();
        offer.Set_State(Offer::STATE_TO_SELLER);
    }
    return cKT_TransferList::RESULT_NOTHING;
}

// Settles whether the player will talk at all, then whether he takes the terms. A user who is
// buying decides on the terms himself; for a computer club the scores decide.
int32_t Step_Player_Talks(Deal& d) {
    Offer& offer = d.offer;
    if (KT_Is_User_Club(d.buyer)) offer.offer_flags |= Offer::OFFER_USER_BIDDER;
    // A salary of 0 means that no terms have been worked out yet.
    if (offer.salary == 0) offer.Calc_Contract_Demands();
    const bool interested = Draw_Player_Interest(offer.bidding_club, offer.player) != 0;
    // Two bits of the status word: 0x80 gives 2. While the count isn't 0, the talks go on even if
    // the interest draw failed.
    const uint32_t countdown = (d.player->Get_Status_Word() >> MONTHLY_COUNTDOWN_SHIFT) & 0x3u;
    const cID seller = d.seller != nullptr ? d.seller->id : cID();
    if (!interested && countdown == 0) {
        if (KT_Is_User_Club(d.seller)) {
            // Waits without the accepted flag, so Step_Agreed_Waiting can weigh it together with
            // the other bids and tell the user if none was accepted.
            Move(offer, Offer::STATE_AGREED_WAITING, 0);
        } else if (KT_Is_User_Club(d.buyer)) {
            Post(offer.player, MSG_PLAYER_NOT_INTERESTED, {offer.player, seller, offer.offer_id}, &offer);
            Close_Now(offer);
        } else {
            Close_Now(offer);
            // About one failed talk in ten makes the news.
            if (Random_Next() % 10 == 0) Post(cID(KTCORE_TYPEID_News, 0), MSG_NEWS_TALKS_FAILED, {offer.offer_id}, nullptr);
        }
        return cKT_TransferList::RESULT_NOTHING;
    }
    if (KT_Is_User_Club(d.buyer)) {
        Post(offer.player, MSG_PLAYER_TERMS, {offer.player, seller, offer.bidding_club}, &offer);
        Move(offer, Offer::STATE_AWAITING_USER, USER_ANSWER_DAYS);
        return cKT_TransferList::RESULT_NOTHING;
    }
    const int16_t target = offer.Calc_Club_Acceptance(true);
    // A score equal to the target is enough.
    if (offer.Calc_Contract_Score() < target) {
        // The user selling him hears that his player turned the bidder's terms down.
        if (KT_Is_User_Club(d.seller)) Post(offer.player, MSG_NO_AGREEMENT, {offer.bidding_club, offer.player}, nullptr);
        offer.Set_State(Offer::STATE_CLOSED);
    } else if (KT_Is_User_Club(d.seller)) {
        Move(offer, Offer::STATE_AGREED_WAITING, 0);
        // Step_Agreed_Waiting picks its winner only among offers with this flag.
        offer.term_flags |= Offer::TERM_USER_PLAYER_ACCEPTED;
    } else {
        Move(offer, Offer::STATE_MEDICAL, DAY);
    }
    return cKT_TransferList::RESULT_NOTHING;
}
// Waits for the user's answer to bids for his player. The reply count belongs to the player's
// entry, not to the offer, so all bids for him share it.
int32_t Step_Users_Player(Deal& d) {
    Offer& offer = d.offer;
    d.list.reset_flag = 1;
    cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.Find_User_Owning(offer.player) : nullptr;
    const int32_t slot = user != nullptr ? user->Find_Offer_Player(offer.player) : -1;
    // Covers both a player no user owns and one missing from his owner's under-offer list; the bid
    // can't be answered, so it closes.
    if (slot < 0) {
        if (user != nullptr) KT_Informer_Queries().Remove_Messages_Attached_To(offer.offer_id);
        offer.Set_State(Offer::STATE_CLOSED);
        return cKT_TransferList::RESULT_NOTHING;
    }
    // Once any bid for him has reached the club's reply, the others wait no longer.
    for (Offer* other = d.list.Find_Player_Offer(nullptr, offer.player); other != nullptr;
         other = d.list.Find_Player_Offer(other, offer.player)) {
        // The previous state is tested as well because a bid that has since closed has a low state
        // number again, though it did reach the club's reply.
        if (other->state >= Offer::STATE_CLUB_REPLY || other->previous_state >= Offer::STATE_CLUB_REPLY) {
            Close_Now(offer);
            return cKT_TransferList::RESULT_NOTHING;
        }
    }
    uint8_t& replies = user->offer_replies[slot];
    // At 0, Remind_User puts all bids for the player back to the user together. NO_REPLY then
    // stops the count, so the later bids of this pass don't remind him again.
    if (replies == 0) {
        d.list.Remind_User(offer.player);
        replies = cKT_User::NO_REPLY;
        user->offer_day_marks[slot] = DAY_MARKED;
    } else if (replies != cKT_User::NO_REPLY && user->offer_day_marks[slot] == 0) {
        // The mark lets only the first of several bids count the day. Starting at 2 with the marks
        // cleared daily, the count is 1 after the first day and 0 after the second, and the third
        // sends the reminder.
        --replies;
        user->offer_day_marks[slot] = DAY_MARKED;
    }
    return cKT_TransferList::RESULT_NOTHING;
}

// Of two offers the player accepted, a club clearly higher rated wins, else the better wage; a tie keeps the first.
bool Better_Offer(const Offer& later, const Offer& best) {
    const cKT_Club* a = KT_Find_Club(later.bidding_club);
    const cKT_Club* b = KT_Find_Club(best.bidding_club);
    // A club that can't be found is rated 0.
    const int32_t later_rating = a != nullptr ? a->rating : 0;
    const int32_t best_rating = b != nullptr ? b->rating : 0;
    // The lead must be more than 6: 80 against 73 wins whatever the wage, while 80 against 74
    // leaves it to the salary.
    if (later_rating > best_rating + CLEAR_RATING_LEAD) return true;
    if (best_rating > later_rating + CLEAR_RATING_LEAD) return false;
    return later.salary > best.salary;
}

// Settles all bids for the player in one go, whichever of them is processed first; the others then
// have their new state when their turn comes.
int32_t Step_Agreed_Waiting(Deal& d) {
    const cID player = d.offer.player;
    // A bid still being negotiated puts the choice off to another day. New bids and those waiting
    // on the club are closed by this call, so they can't hold it up.
    if (d.list.Hold_Player_Offers(player) != 0) return cKT_TransferList::RESULT_NOTHING;
    Offer* best = nullptr;
    Offer* first_waiting = nullptr;
    for (Offer* other = d.list.Find_Player_Offer(nullptr, player); other != nullptr;
         other = d.list.Find_Player_Offer(other, player)) {
        if (other->state == Offer::STATE_AGREED_WAITING && first_waiting == nullptr) first_waiting = other;
        if ((other->term_flags & Offer::TERM_USER_PLAYER_ACCEPTED) == 0) continue;
        if (best == nullptr || Better_Offer(*other, *best)) best = other;
    }
    // None of the bids was accepted, so the user who would have sold him hears about the first
    // that waited.
    if (best == nullptr && KT_Is_User_Club(d.seller) && first_waiting != nullptr) {
        Post(player, MSG_NO_AGREEMENT, {first_waiting->bidding_club, player}, nullptr);
    }
    for (Offer* other = d.list.Find_Player_Offer(nullptr, player); other != nullptr;
         other = d.list.Find_Player_Offer(other, player)) {
        if (other->state != Offer::STATE_AGREED_WAITING) continue;
        // The winner goes to the medical and the rest close; with no winner, `best` is null and
        // all of them close.
        Move(*other, other == best ? Offer::STATE_MEDICAL : Offer::STATE_CLOSED, 0);
    }
    return cKT_TransferList::RESULT_NOTHING;
}

// Terms from the user still have to satisfy the player: a score below the target closes the bid.
int32_t Step_User_Terms(Deal& d) {
    Offer& offer = d.offer;
    const KT_GameTime date = cKT_TransferList::Get_Completion_Date(*d.buyer, d.seller);
    const int16_t target = offer.Calc_Club_Acceptance(true);
    if (offer.Calc_Contract_Score() < target) {
        offer.Set_State(Offer::STATE_CLOSED);
    } else if (date == 0) {
        Move(offer, Offer::STATE_MEDICAL, DAY);
    } else {
        offer.Set_State(Offer::STATE_MEDICAL);
        // With a window closed, the offer already counts as at the medical, but this stamp keeps
        // unforced passes away until the opening date.
        offer.stamp = date;
        if (d.seller != nullptr) Post(Club_Subject(*d.seller), MSG_COMPLETES_LATER, {offer.offer_id}, &offer);
    }
    return cKT_TransferList::RESULT_NOTHING;
}

// For a user's club the medical takes two days and is reported through the manager; a computer
// club's offer goes on within the same call.
int32_t TransferList_Day_Step_Medical(Deal& d) {
    Offer& offer = d.offer;
    const bool available = !d.player->Is_Unavailable();
    if (KT_Is_User_Club(d.buyer)) {
        const cID manager = d.buyer->staff.manager;
        // Without a manager there is nobody to send the result, so the deal closes.
        if (manager.GetItemIndex() == 0) {
            Close_Now(offer);
        } else if (available) {
            Post(manager, MSG_MEDICAL, {offer.player}, &offer);
            Move(offer, Offer::STATE_DEAL_AGREED, 2 * DAY);
        } else {
            Post(manager, MSG_INJURED_AT_MEDICAL, {offer.player, Club_Or_None(d.seller)}, &offer);
            // An unavailable player doesn't end a user's deal; the decision goes to his inbox.
            Move(offer, Offer::STATE_AWAITING_USER, USER_ANSWER_DAYS);
        }
        return cKT_TransferList::RESULT_NOTHING;
    }
    if (available) {
        offer.Set_State(Offer::STATE_DEAL_AGREED);
        // Forced, so neither the new-day test nor the stamp can stop the next step.
        return d.list.Process_Offers(&offer, true);
    }
    if (KT_Is_User_Club(d.seller)) Post(offer.player, MSG_FAILED_MEDICAL, {offer.bidding_club, offer.player}, nullptr);
    Close_Now(offer);
    return cKT_TransferList::RESULT_NOTHING;
}

// An AI club's deal goes to completion: today, or on the day the windows let it.
int32_t Schedule_Completion(Deal& d, bool announce) {
    Offer& offer = d.offer;
    const KT_GameTime date = cKT_TransferList::Get_Completion_Date(*d.buyer, d.seller);
    if (date == 0) {
        Move(offer, Offer::STATE_COMPLETION, 0);
        // This runs Complete at once. Its result must be returned, or Process_Day would not free
        // the slot today.
        return d.list.Process_Offers(&offer, true);
    }
    offer.Set_State(Offer::STATE_COMPLETION);
    // Completion waits in its final state until both windows are open. By then squad and money may
    // have changed, which is why Complete tests them again.
    offer.stamp = date;
    // Step_Deal_Agreed asks for the announcement; Step_User_Completion doesn't.
    if (announce) {
        if (KT_Is_User_Club(d.seller)) Post(offer.player, MSG_COMPLETION_DATE, {offer.offer_id}, nullptr);
        d.list.Close_Other_Player_Offers(&offer);
        Post(General_Subject(0), MSG_NEWS_COMPLETION_DATE, {offer.offer_id}, nullptr);
    }
    return cKT_TransferList::RESULT_NOTHING;
}

// An approach ends in a pre-contract that waits for July. Other deals are scheduled for a computer
// club or put to the user for signing.
int32_t Step_Deal_Agreed(Deal& d) {
    Offer& offer = d.offer;
    if ((offer.offer_flags & Offer::OFFER_APPROACH) != 0) {
        offer.Set_State(Offer::STATE_PRE_CONTRACT);
        // Stored as the bare item index; from here on Step_New closes new bids for him, until
        // Complete sets it back to 0.
        d.player->Set_Second_Club(d.buyer->id.GetItemIndex());
        d.list.Remove_Player_Offers(offer.player, &offer);
        if (KT_Is_User_Club(d.seller)) Post(offer.player, MSG_PRE_CONTRACT_SIGNED, {offer.bidding_club}, nullptr);
        if (!KT_Is_User_Club(d.buyer)) {
            Post(General_Subject(1), MSG_NEWS_PRE_CONTRACT, {offer.offer_id}, nullptr);
        } else {
            Post(offer.player, MSG_USER_PRE_CONTRACT, {}, &offer);
            // The pre-contract state set above gives way to waiting, since a user still has to
            // answer; the inbox's answer sets the next state.
            Move(offer, Offer::STATE_AWAITING_USER, USER_ANSWER_DAYS);
        }
        return cKT_TransferList::RESULT_NOTHING;
    }
    if (!KT_Is_User_Club(d.buyer)) return Schedule_Completion(d, true);
    Post(offer.player, MSG_SIGN_NOW, {offer.offer_id}, &offer);
    Move(offer, Offer::STATE_AWAITING_USER, USER_ANSWER_DAYS);
    return cKT_TransferList::RESULT_NOTHING;
}

int32_t Step_User_Completion(Deal& d) {
    Offer& offer = d.offer;
    if (!KT_Is_User_Club(d.buyer)) return Schedule_Completion(d, false);
    // The money is checked before the user is asked to sign, so he isn't offered a deal that
    // Complete would refuse.
    if (Close_If_Unaffordable(d)) return cKT_TransferList::RESULT_NOTHING;
    Post(offer.player, MSG_SIGN_NOW, {offer.offer_id}, &offer);
    return cKT_TransferList::RESULT_NOTHING;
}

// The deal sleeps until July, and RESULT_WAIT_JULY keeps its slot.
int32_t Step_Pre_Contract(Deal& d) {
    Offer& offer = d.offer;
    if (KT_Game_Core == nullptr || Packed_Month(KT_Game_Core->clock.packed_now) != TRANSFERLIST_DAY_JULY) {
        return cKT_TransferList::RESULT_WAIT_JULY;
    }
    // Brings the stamp to now so that the unforced call below isn't held back by it.
    offer.stamp = KT_Now();
    if (KT_Is_User_Club(d.buyer)) {
        Post(offer.player, MSG_PRE_CONTRACT_DUE, {offer.offer_id}, nullptr);
        offer.Set_State(Offer::STATE_COMPLETION);
        const int32_t result = d.list.Process_Offers(&offer, false);
        // Only a removal is passed up, so a finished deal frees its slot; any other outcome is
        // reported as still waiting.
        return result == cKT_TransferList::RESULT_REMOVE ? result : cKT_TransferList::RESULT_WAIT_JULY;
    }
    // Computer clubs sign on some day of early July.
    if (Random_Next() % 8 == 0 || Packed_Day(KT_Game_Core->clock.packed_now) >= SURE_PRE_CONTRACT_DAY) {
        // One chance in eight on each processed day, and certain from the 11th. Only the state
        // changes here, so the move itself comes with a later step.
        offer.Set_State(Offer::STATE_COMPLETION);
    }
    return cKT_TransferList::RESULT_WAIT_JULY;
}

// While the time-advance mode runs, the deals it names are not negotiated.
bool Dropped_By_Time_Advance(const Deal& d) {
    if (KT_Game_Core == nullptr) return false;
    const cKT_Core_Options& options = KT_Game_Core->options;
    if (options.advance_drop_deals != 0) return true;
    return options.advance_drop_user_deals != 0 && (KT_Is_User_Club(d.buyer) || KT_Is_User_Club(d.seller));
}
}  // namespace

// Goes through the array itself, so an offer that an earlier slot's step has moved or closed is
// met in its new state.
int32_t cKT_TransferList::Process_Day() {
    for (cKT_TransOffer& offer : slots) {
        if (!offer.Is_In_Use()) continue;
        if (Process_Offers(&offer, false) == RESULT_REMOVE) {
            KT_Informer_Queries().Remove_Messages_Attached_To(offer.offer_id);
            // Emptying the player is what frees the slot. The messages go first, found by the id
            // of the offer they belong to.
            offer.player = cID();
            offer.stamp = KT_Now();
        }
        // A fatal error ends the pass at this offer; the remaining slots and the marks below wait.
        if (BPC_Error().IsFatal()) return BPC_Error().GetCurrent();
    }
    // Done after the loop because the steps raise the flag while it runs, and the day marks must
    // hold for all bids on the same player.
    if (reset_flag != 0) {
        KT_Club_Services().Clear_Under_Offer_Marks();
        reset_flag = 0;
    }
    return BPC_Error().GetCurrent();
}

// The one way into the steps, for the daily pass, the inbox and the steps that call it again. Each
// call builds a new Deal, so a changed club or state is picked up.
int32_t cKT_TransferList::Process_Offers(cKT_TransOffer* offer, bool forced) {
    if (offer == nullptr || !offer->Is_In_Use()) return RESULT_NOTHING;
    if (!forced && !KT_Is_New_Day()) return RESULT_NOTHING;
    Deal d{*this, *offer, KT_Find_Player(offer->player), KT_Find_Club(offer->bidding_club), nullptr};
    // The seller is looked up from the player's present club, not stored in the offer, so it
    // follows him if he moves. It stays null for a player without a club.
    if (d.player != nullptr) d.seller = KT_Find_Club(d.player->Get_Club_ID(nullptr));
    if (!forced && KT_Now() < offer->stamp) return RESULT_NOTHING;
    // From here on the steps use player and buyer without testing them; only the seller may be
    // missing.
    if (d.player == nullptr || d.buyer == nullptr) {
        // A deal whose people are gone cannot go on; its slot goes with the next day.
        if (offer->state != cKT_TransOffer::STATE_CLOSED) {
            BPC_ErrorPrintf("cKT_TransferList: offer [%u] names a player or club that is gone", offer->offer_id.GetValue());
            Close_Now(*offer);
            return RESULT_NOTHING;
        }
        // Already closed, so it can go without Step_Closed, which needs the player.
        return RESULT_REMOVE;
    }
    // Reported as removal from any state, so Process_Day frees the slot without the closing step.
    if (Dropped_By_Time_Advance(d)) return RESULT_REMOVE;
    switch (offer->state) {
        case cKT_TransOffer::STATE_NEW: return Step_New(d);
        case cKT_TransOffer::STATE_AWAITING_USER: return Step_Awaiting_User(d);
        case cKT_TransOffer::STATE_CLOSED: return Step_Closed(d);
        case cKT_TransOffer::STATE_USERS_PLAYER: return Step_Users_Player(d);
        case cKT_TransOffer::STATE_AGREED_WAITING: return Step_Agreed_Waiting(d);
        case cKT_TransOffer::STATE_TO_SELLER: return Step_To_Seller(d);
        case cKT_TransOffer::STATE_CLUB_REPLY: return Step_Club_Reply(d);
        case cKT_TransOffer::STATE_PLAYER_TALKS: return Step_Player_Talks(d);
        case cKT_TransOffer::STATE_USER_TERMS: return Step_User_Terms(d);
        case cKT_TransOffer::STATE_MEDICAL: return TransferList_Day_Step_Medical(d);
        case cKT_TransOffer::STATE_DEAL_AGREED: return Step_Deal_Agreed(d);
        case cKT_TransOffer::STATE_USER_COMPLETION: return Step_User_Completion(d);
        case cKT_TransOffer::STATE_PRE_CONTRACT: return Step_Pre_Contract(d);
        case cKT_TransOffer::STATE_COMPLETION: return Complete(d);
        // An unknown state is left as it is and keeps its slot.
        default: return RESULT_NOTHING;
    }
}

int32_t cKT_TransferList::Process_Offer_Now(cID offer_id) {
    cKT_TransOffer* offer = Find_Offer_By_ID(offer_id);
    // 0 can't be mistaken for a result code, as those start at 1. RESULT_REMOVE is merely handed
    // back here; freeing the slot is left to Process_Day.
    return offer != nullptr ? Process_Offers(offer, true) : 0;
}
