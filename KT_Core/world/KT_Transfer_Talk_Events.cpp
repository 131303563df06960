/** @file KT_Transfer_Talk_Events.cpp The transfer talks' event hooks: the user's answers in the talks of the
 * selling club's demands (message 3095) and the player's demands (message 3049) move the offer on; a counter-offer
 * and the user's own terms for the player wait for the front end's screens. The inbox
 * removes the answered message when the talk is over; the offer's next message takes a line of its own. */
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Offer_Talks.h"
#include "cKT_Event_Functions.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_LoanList.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"

namespace {

constexpr int32_t kTalkNoOffer = 3;

// The talk's own offer; a talk that names none acts on the inbox's selected message.
cKT_TransOffer* Talk_Offer(const KT_Conversation* conversation) {
    if (conversation != nullptr && conversation->deal.GetTypeIndex() == KTCORE_TYPEID_TransOffer)
        return KT_TransferList().Find_Offer_By_ID(conversation->deal);
    return KT_Offer_Of_Current_Message();
}

int32_t Talk_Accept_Club_Terms(KT_Conversation* conversation) {
    cKT_TransOffer* offer = Talk_Offer(conversation);
    if (offer == nullptr) {
        BPC_Printf("Event - Accept_Club_Terms - cannot find transfer offer");
        return kTalkNoOffer;
    }
    KT_Offer_To_Player_Talks(*offer);
    return offer->state == cKT_TransOffer::STATE_CLOSED ? 2 : 1;
}

int32_t Talk_Walk_Away(KT_Conversation* conversation) {
    cKT_TransOffer* offer = Talk_Offer(conversation);
    if (offer == nullptr) return 2;
    KT_Offer_Terminate(*offer);
    return 1;
}

int32_t Talk_Accept_Player_Terms(KT_Conversation* conversation) {
    cKT_TransOffer* offer = Talk_Offer(conversation);
    if (offer == nullptr) {
        BPC_Printf("Event - Accept_Player_Terms - cannot find transfer offer");
        return kTalkNoOffer;
    }
    KT_Offer_Arrange_Medical(*offer, offer->salary, offer->contract_years, offer->signing_fee, offer->goal_bonus);
    return 1;
}

int32_t Talk_Accept_Bid(KT_Conversation* conversation) {
    cKT_TransOffer* offer = Talk_Offer(conversation);
    if (offer == nullptr) return kTalkNoOffer;
    KT_Offer_Bid_Accepted(*offer);
    return 1;
}

// The talk's own loan; a talk that names none acts on the loan of the inbox's selected message.
cKT_LoanOffer* Talk_Loan(const KT_Conversation* conversation) {
    if (conversation != nullptr && conversation->deal.GetTypeIndex() == KTCORE_TYPEID_LoanOffer)
        return KT_LoanList().Find_By_ID(conversation->deal);
    cKT_Message_Facts message;
    if (!KT_Informer_Queries().Get_Current_Message(&message)) return nullptr;
    return KT_LoanList().Find_By_ID(cID::FromValue(message.reference));
}

// Only a request still waiting for the user's word is his to answer.
cKT_LoanOffer* Talk_Waiting_Loan(const KT_Conversation* conversation) {
    cKT_LoanOffer* loan = Talk_Loan(conversation);
    return loan != nullptr && loan->status == cKT_LoanOffer::STATUS_WAITING_USER ? loan : nullptr;
}

// Agreed, the request goes on to the borrower's means and the terms.
int32_t Talk_Accept_Loan_Request(KT_Conversation* conversation) {
    cKT_LoanOffer* loan = Talk_Waiting_Loan(conversation);
    if (loan == nullptr) return kTalkNoOffer;
    loan->Set_Status(cKT_LoanOffer::STATUS_MEANS, 0);
    KT_LoanList().Complete_Loan_Deal(*loan, cKT_LoanList::MODE_NOW);
    return 1;
}

int32_t Talk_Refuse_Loan_Request(KT_Conversation* conversation) {
    cKT_LoanOffer* loan = Talk_Waiting_Loan(conversation);
    if (loan == nullptr) return 2;
    loan->Set_Status(cKT_LoanOffer::STATUS_ENDED, 0);
    KT_Informer_Queries().Remove_Messages_Attached_To(loan->loan_id);
    return 1;
}

// The counter-offer screen opens on the selling club's terms; they are kept to stand again when no offer is made.
void Talk_Open_Counter(KT_Conversation* conversation) {
    cKT_TransOffer* offer = Talk_Offer(conversation);
    if (offer != nullptr && conversation->negotiation != nullptr)
        KT_Offer_Keep_Terms(*offer, *conversation->negotiation);
}

int32_t Talk_Close_Counter(KT_Conversation* conversation) {
    cKT_TransOffer* offer = Talk_Offer(conversation);
    if (offer == nullptr || conversation->negotiation == nullptr ||
        offer->state != cKT_TransOffer::STATE_AWAITING_USER) {
        BPC_Printf("Event - Counter_Offer - cannot find transfer offer");
        return kTalkNoOffer;
    }
    return KT_Offer_Counter(*offer, *conversation->negotiation) ? 1 : 2;
}

// The contract screen opens on the player's demands; they stand again when no offer is made or he refuses.
void Talk_Open_Terms(KT_Conversation* conversation) {
    cKT_TransOffer* offer = Talk_Offer(conversation);
    if (offer != nullptr && conversation->negotiation != nullptr)
        KT_Offer_Keep_Demands(*offer, *conversation->negotiation);
}

int32_t Talk_Close_Terms(KT_Conversation* conversation) {
    cKT_TransOffer* offer = Talk_Offer(conversation);
    if (offer == nullptr || conversation->negotiation == nullptr ||
        offer->state != cKT_TransOffer::STATE_AWAITING_USER) {
        BPC_Printf("Event - Player_Terms_Offer - cannot find transfer offer");
        return kTalkNoOffer;
    }
    return KT_Offer_Personal_Terms(*offer, *conversation->negotiation);
}

}  // namespace

int32_t Register_Transfer_Talk_Event_Functions() {
    KT_Event_Function_Row* rows = KT_Event_Function_Table();
    rows[KT_EVENT_ACCEPT_CLUB_TERMS].condition = Talk_Accept_Club_Terms;
    rows[KT_EVENT_WALK_AWAY].condition = Talk_Walk_Away;
    rows[KT_EVENT_ACCEPT_PLAYER_TERMS].condition = Talk_Accept_Player_Terms;
    rows[KT_EVENT_ACCEPT_BID].condition = Talk_Accept_Bid;
    rows[KT_EVENT_ACCEPT_LOAN_REQUEST].condition = Talk_Accept_Loan_Request;
    rows[KT_EVENT_REFUSE_LOAN_REQUEST].condition = Talk_Refuse_Loan_Request;
    rows[KT_EVENT_COUNTER_OFFER].action = Talk_Open_Counter;
    rows[KT_EVENT_COUNTER_OFFER].completion = Talk_Close_Counter;
    rows[KT_EVENT_PLAYER_TERMS_OFFER].action = Talk_Open_Terms;
    rows[KT_EVENT_PLAYER_TERMS_OFFER].completion = Talk_Close_Terms;
    return 1;
}
