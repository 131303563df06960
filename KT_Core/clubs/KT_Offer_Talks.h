/** @file KT_Offer_Talks.h What the user's talks decide about a transfer offer: the inbox's conversations and the
 * scripts move the offer on through these. */
#pragma once

#include <cstdint>

class cKT_TransOffer;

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
