/** @file KT_Transfer_Talk_Events.cpp The transfer talks' event hooks: the user's answers in the talks of the
 * selling club's demands (message 3095) and the player's demands (message 3049) move the offer on; a counter-offer
 * waits for the front end's screen. The inbox
 * removes the answered message when the talk is over; the offer's next message takes a line of its own. */
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Offer_Talks.h"
#include "cKT_Event_Functions.h"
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

}  // namespace

int32_t Register_Transfer_Talk_Event_Functions() {
    KT_Event_Function_Row* rows = KT_Event_Function_Table();
    rows[KT_EVENT_ACCEPT_CLUB_TERMS].condition = Talk_Accept_Club_Terms;
    rows[KT_EVENT_WALK_AWAY].condition = Talk_Walk_Away;
    rows[KT_EVENT_ACCEPT_PLAYER_TERMS].condition = Talk_Accept_Player_Terms;
    rows[KT_EVENT_COUNTER_OFFER].action = Talk_Open_Counter;
    rows[KT_EVENT_COUNTER_OFFER].completion = Talk_Close_Counter;
    return 1;
}
