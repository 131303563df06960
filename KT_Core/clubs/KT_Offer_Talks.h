/** @file KT_Offer_Talks.h What the user's talks decide about a transfer offer: the inbox's conversations and the
 * scripts move the offer on through these. */
#pragma once

#include <cstdint>

class cKT_TransOffer;
struct KT_Negotiation_Record;

// The negotiation record's words while the user's counter-offer is on the screen: whether he made it (the screen
// sets the first word) and the selling club's terms, put back when he leaves the screen without an offer.
enum KT_Counter_Word : int32_t {
    KT_COUNTER_MADE = 0,
    KT_COUNTER_FEE,
    KT_COUNTER_UPFRONT,
    KT_COUNTER_INSTALMENTS,
    KT_COUNTER_SELL_ON,
    KT_COUNTER_A_SHARE,
    KT_COUNTER_A_COUNT,
    KT_COUNTER_B_SHARE,
    KT_COUNTER_B_COUNT,
};

// The record's words while the contract screen is open on the player's demands: whether the user made an offer
// (the screen sets the first word with his terms) and the demands, which stand when none is made or he refuses.
enum KT_Terms_Word : int32_t {
    KT_TERMS_MADE = 0,
    KT_TERMS_WAGE,
    KT_TERMS_YEARS,
    KT_TERMS_BONUS,
    KT_TERMS_SIGNING_FEE,
};

// The offer the inbox's selected message carries; null when no message is selected or no offer has its id.
cKT_TransOffer* KT_Offer_Of_Current_Message();

// The selling club's answer stands at the offer's terms: the club replies on the next day's processing.
void KT_Offer_Sale_Accepted(cKT_TransOffer& offer, uint32_t fee);
// The user takes a computer club's bid for his player as it stands: his club's reply follows at once, and the
// player's talks with the bidder on the next day.
void KT_Offer_Bid_Accepted(cKT_TransOffer& offer);
// Walked away from: closed, and every message about it removed.
void KT_Offer_Terminate(cKT_TransOffer& offer);
// The clubs are agreed: the player's talks start at once (his demands or his refusal reach the inbox now).
void KT_Offer_To_Player_Talks(cKT_TransOffer& offer);
// The player's terms (a wage of 0 counts as the smallest, wages stepped) are agreed: the medical follows a day
// later, or when a transfer window is shut, on the day the later one opens (the chairman and the news say so).
void KT_Offer_Arrange_Medical(cKT_TransOffer& offer, uint32_t wage, int32_t years, uint32_t signing_fee,
                              uint32_t bonus);
// The selling club's terms kept in the record, the offer not yet made.
void KT_Offer_Keep_Terms(const cKT_TransOffer& offer, KT_Negotiation_Record& record);
// The screen's answer: a counter made goes to the selling club's reply on the next day's processing (true);
// otherwise the kept terms stand again (false).
bool KT_Offer_Counter(cKT_TransOffer& offer, const KT_Negotiation_Record& record);
// The player's demands kept in the record, no offer made yet.
void KT_Offer_Keep_Demands(const cKT_TransOffer& offer, KT_Negotiation_Record& record);
// The contract screen's answer: 1 the player takes the user's terms (the medical is arranged on them), 2 none made,
// 4 he weighs them under his target and turns them down; with 2 and 4 his demands stand as they were.
int32_t KT_Offer_Personal_Terms(cKT_TransOffer& offer, const KT_Negotiation_Record& record);
