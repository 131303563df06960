/** @file cKT_TransferList_Deal.h What the steps of the day's negotiation share: the parties of one offer, its moves and its messages. */
#pragma once

#include <cstdint>
#include <initializer_list>

#include "BPC_TypeIDs.h"
#include "cKT_Club.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "kt_core.h"

namespace kt_deal {

using Offer = cKT_TransOffer;

constexpr KT_GameTime DAY = 1440;
constexpr KT_GameTime USER_ANSWER_DAYS = 14 * DAY;
constexpr size_t SQUAD_LIMIT = 40;
constexpr int32_t MSG_IN_TALKS_ELSEWHERE = 376;
constexpr int32_t MSG_SQUAD_FULL = 558;
constexpr int32_t MSG_CANNOT_AFFORD = 3116;

// The parties of one offer as they resolve now.
struct Deal {
    cKT_TransferList& list;
    Offer& offer;
    cKT_Player* player = nullptr;
    cKT_Club* buyer = nullptr;
    cKT_Club* seller = nullptr;  // the player's club; none for a clubless player
};

inline void Move(Offer& offer, int32_t state, KT_GameTime from_now) {
    offer.Set_State(state);
    offer.stamp = KT_Now() + from_now;
}
inline void Close_Now(Offer& offer) { Move(offer, Offer::STATE_CLOSED, 0); }
inline cID Club_Or_None(const cKT_Club* club) { return club != nullptr ? club->id : cID(); }

// Messages about a club go to its chairman's address; an attached message goes when its offer goes.
inline cID Club_Subject(const cKT_Club& club) { return cID(KTCORE_TYPEID_Chairman, club.id.GetItemIndex()); }
inline cID General_Subject(uint16_t index) { return cID(KTCORE_TYPEID_News, index); }
inline void Post(cID subject, int32_t type, std::initializer_list<cID> args, const Offer* attach) {
    cKT_IMBase* message =
        KT_Informer_Queries().Add_Message(subject, type, args.begin(), static_cast<int32_t>(args.size()));
    if (message != nullptr && attach != nullptr) message->Extra_ID = attach->offer_id.GetValue();
}

// The squad list with the players who belong to the squad outside it.
size_t True_Squad(const cKT_Club& club);
// A full squad closes the deal; a user's club hears of it. True when it closed.
bool Close_If_Squad_Full(Deal& d);
// A user's club that cannot pay is told and the deal closes. True when it closed.
bool Close_If_Unaffordable(Deal& d);

// The move itself: money, contracts, squads and messages; the offer ends closed. Returns a result code.
int32_t Complete(Deal& d);

}  // namespace kt_deal
