/** @file KT_Offer_Talks.cpp What the user's talks decide about a transfer offer. */
#include "KT_Offer_Talks.h"

#include "BPC_TypeIDs.h"
#include "KT_Money_Steps.h"
#include "cKT_Event_Functions.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"

namespace {
constexpr int32_t kOfferWageTable = 0;  // wages step in the small-scale table
constexpr uint32_t kOfferSmallestWage = 250;
constexpr int32_t kOfferMsgCompletesLater = 561;
constexpr int32_t kOfferMsgNewsCompletion = 1740;
constexpr KT_GameTime kOfferDay = 1440;
}  // namespace

// The message stores the offer's id as a plain value, so the id is rebuilt from it and looked up
// afresh in the transfer list.
cKT_TransOffer* KT_Offer_Of_Current_Message() {
    cKT_Message_Facts message;
    if (!KT_Informer_Queries().Get_Current_Message(&message)) return nullptr;
    return KT_TransferList().Find_Offer_By_ID(cID::FromValue(message.reference));
}

// Only marks the offer and stamps it for now; nothing is processed here. A caller that wants the
// reply at once must run Process_Offers itself, as KT_Offer_Bid_Accepted does.
void KT_Offer_Sale_Accepted(cKT_TransOffer& offer, uint32_t fee) {
    offer.Set_Agreed_Sale_Terms(fee);
    offer.Set_State(cKT_TransOffer::STATE_CLUB_REPLY);
    offer.offer_flags |= cKT_TransOffer::OFFER_USER_FEE_ACCEPTED;
    offer.Set_Stamp_From_Now(0);
}

void KT_Offer_Bid_Accepted(cKT_TransOffer& offer) {
    // The state and stamp must be set before processing, or the offer would be processed in its
    // former state.
    KT_Offer_Sale_Accepted(offer, offer.fee);
    KT_TransferList().Process_Offers(&offer, true);
}

// The offer is closed but not taken off the list here. Its messages go by offer id, since one left
// behind could still lead KT_Offer_Of_Current_Message to the closed offer.
void KT_Offer_Terminate(cKT_TransOffer& offer) {
    offer.Set_State(cKT_TransOffer::STATE_CLOSED);
    offer.Set_Stamp_From_Now(0);
    KT_Informer_Queries().Remove_Messages_Attached_To(offer.offer_id);
}

void KT_Offer_To_Player_Talks(cKT_TransOffer& offer) {
    offer.Set_State(cKT_TransOffer::STATE_PLAYER_TALKS);
    offer.Set_Stamp_From_Now(0);
    KT_TransferList().Process_Offers(&offer, true);
}

void KT_Offer_Arrange_Medical(cKT_TransOffer& offer, uint32_t wage, int32_t years, uint32_t signing_fee,
                              uint32_t bonus) {
    // A wage of 0 is replaced first because Round_To_Step leaves 0 at 0. A wage of 5600 has step
    // 1000 and is stored as 6000.
    offer.salary = Round_To_Step(kOfferWageTable, wage == 0 ? kOfferSmallestWage : wage);
    // The player's position is not asked here, so both bonuses get the same amount, and
    // Offer_Position_Bonus reads it back whichever applies.
    offer.goal_bonus = offer.clean_sheet_bonus = bonus;
    offer.signing_fee = signing_fee;
    offer.contract_years = static_cast<uint16_t>(years);
    offer.Set_State(cKT_TransOffer::STATE_MEDICAL);
    const KT_GameTime opens = offer.Get_Window_Open_Time();
    // An opening time of 0 means there is no window to wait for, so the medical is simply due a
    // day from now.
    if (opens == 0) {
        offer.Set_Stamp_From_Now(kOfferDay);
        return;
    }
    // The move waits for the window: the buyer's chairman and the news say so.
    cKT_Informer_Queries& inbox = KT_Informer_Queries();
    const cID about[] = {offer.offer_id};
    const cID chairman(KTCORE_TYPEID_Chairman, offer.bidding_club.GetItemIndex());
    // Without a chairman's message only its link to the offer is skipped; the news and the new
    // stamp still follow.
    if (cKT_IMBase* told = inbox.Add_Message(chairman, kOfferMsgCompletesLater, about, 1); told != nullptr)
        told->Extra_ID = offer.offer_id.GetValue();
    inbox.Add_Message(cID(KTCORE_TYPEID_News, 0), kOfferMsgNewsCompletion, about, 1);
    // The opening is a point in time, not a delay, so it is assigned directly instead of going
    // through Set_Stamp_From_Now.
    offer.stamp = opens;
}

// Call this before the counter screen can change the offer. A term added here must also be
// restored in KT_Offer_Counter. KT_Offer_Keep_Demands uses the same words for other values (word 1
// is the fee here, the wage there), so a record serves one screen at a time.
void KT_Offer_Keep_Terms(const cKT_TransOffer& offer, KT_Negotiation_Record& record) {
    int32_t* w = record.words;
    w[KT_COUNTER_MADE] = 0;
    w[KT_COUNTER_FEE] = static_cast<int32_t>(offer.fee);
    w[KT_COUNTER_UPFRONT] = offer.upfront_percent;
    w[KT_COUNTER_INSTALMENTS] = offer.instalments;
    w[KT_COUNTER_SELL_ON] = offer.sell_on_percent;
    w[KT_COUNTER_A_SHARE] = offer.clause_a_share;
    w[KT_COUNTER_A_COUNT] = offer.clause_a_condition;
    w[KT_COUNTER_B_SHARE] = offer.clause_b_share;
    w[KT_COUNTER_B_COUNT] = offer.clause_b_condition;
}

bool KT_Offer_Counter(cKT_TransOffer& offer, const KT_Negotiation_Record& record) {
    const int32_t* w = record.words;
    // With a counter made, the kept terms are ignored and the offer goes to the club with the
    // terms it holds now.
    if (w[KT_COUNTER_MADE] != 0) {
        offer.Set_State(cKT_TransOffer::STATE_CLUB_REPLY);
        // Takes back the acceptance that KT_Offer_Sale_Accepted may have marked, since the fee is
        // open again.
        offer.offer_flags &= static_cast<uint8_t>(~cKT_TransOffer::OFFER_USER_FEE_ACCEPTED);
        offer.Set_Stamp_From_Now(0);
        return true;
    }
    const auto byte = [](int32_t v) { return static_cast<uint8_t>(v); };
    offer.fee = static_cast<uint32_t>(w[KT_COUNTER_FEE]);
    offer.upfront_percent = byte(w[KT_COUNTER_UPFRONT]);
    offer.instalments = byte(w[KT_COUNTER_INSTALMENTS]);
    offer.sell_on_percent = byte(w[KT_COUNTER_SELL_ON]);
    offer.clause_a_share = byte(w[KT_COUNTER_A_SHARE]);
    offer.clause_a_condition = byte(w[KT_COUNTER_A_COUNT]);
    offer.clause_b_share = byte(w[KT_COUNTER_B_SHARE]);
    offer.clause_b_condition = byte(w[KT_COUNTER_B_COUNT]);
    return false;
}

namespace {
// The bonus the player's position is paid by: per clean sheet at the back, else per goal.
uint32_t Offer_Position_Bonus(const cKT_TransOffer& offer) {
    // Taking the larger amount avoids asking for the position; when both are equal either one will
    // do.
    return offer.clean_sheet_bonus > offer.goal_bonus ? offer.clean_sheet_bonus : offer.goal_bonus;
}
}  // namespace

void KT_Offer_Keep_Demands(const cKT_TransOffer& offer, KT_Negotiation_Record& record) {
    int32_t* w = record.words;
    w[KT_TERMS_MADE] = 0;
    w[KT_TERMS_WAGE] = static_cast<int32_t>(offer.salary);
    w[KT_TERMS_YEARS] = offer.contract_years;
    w[KT_TERMS_BONUS] = static_cast<int32_t>(Offer_Position_Bonus(offer));
    w[KT_TERMS_SIGNING_FEE] = static_cast<int32_t>(offer.signing_fee);
}

// The terms are tried on a copy, so the offer itself is written only by KT_Offer_Arrange_Medical
// once he accepts. Answers 2 and 4 leave it untouched.
int32_t KT_Offer_Personal_Terms(cKT_TransOffer& offer, const KT_Negotiation_Record& record) {
    const int32_t* w = record.words;
    if (w[KT_TERMS_MADE] == 0) return 2;
    // A negative word would turn into a huge unsigned amount, so it counts as 0.
    const auto amount = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v); };
    const int32_t years = w[KT_TERMS_YEARS] < 1 ? 1 : w[KT_TERMS_YEARS];
    // He weighs the user's terms as he weighed his own demands: his target stands.
    cKT_TransOffer weighed = offer;
    // The wage as the contract will hold it.
    const uint32_t wage = amount(w[KT_TERMS_WAGE]);
    // Stepped before weighing, so he judges the wage he will really get. KT_Offer_Arrange_Medical
    // rounds again without changing it: 5600 becomes 6000, and 6000 stays 6000.
    weighed.salary = Round_To_Step(kOfferWageTable, wage == 0 ? kOfferSmallestWage : wage);
    weighed.contract_years = static_cast<uint16_t>(years);
    weighed.goal_bonus = weighed.clean_sheet_bonus = amount(w[KT_TERMS_BONUS]);
    weighed.signing_fee = amount(w[KT_TERMS_SIGNING_FEE]);
    // A score equal to the target is enough; only a lower one is turned down.
    if (weighed.Calc_Contract_Score() < offer.acceptance_target) return 4;
    KT_Offer_Arrange_Medical(offer, weighed.salary, years, weighed.signing_fee, weighed.goal_bonus);
    return 1;
}
