/** @file cKT_TransferList_Day.cpp The transfer stage of the day: every offer one step through its negotiation. */
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {
using Offer = cKT_TransOffer;

constexpr KT_GameTime DAY = 1440;
constexpr KT_GameTime USER_ANSWER_DAYS = 14 * DAY;
constexpr int32_t MAX_OTHER_OFFERS = 5;
constexpr size_t SQUAD_LIMIT = 40;
constexpr size_t USER_SQUAD_MINIMUM = 16;
constexpr int32_t ACCEPTED_VALUATION = 100;
constexpr int32_t LOWEST_COUNTERED_VALUATION = 75;
constexpr uint32_t MONTHLY_COUNTDOWN_SHIFT = 6;  // status word bits 6-7

constexpr int32_t MSG_IN_TALKS_ELSEWHERE = 376;
constexpr int32_t MSG_SHORTLISTED_PLAYER_BID = 670;
constexpr int32_t MSG_SQUAD_FULL = 558;
constexpr int32_t MSG_SELLER_DEMANDS = 3095;
constexpr int32_t MSG_PLAYER_NOT_INTERESTED = 3066;
constexpr int32_t MSG_PLAYER_TERMS = 3049;
constexpr int32_t MSG_NEWS_TALKS_FAILED = 137;

// The parties of one offer as they resolve now.
struct Deal {
    cKT_TransferList& list;
    Offer& offer;
    cKT_Player* player = nullptr;
    cKT_Club* buyer = nullptr;
    cKT_Club* seller = nullptr;  // the player's club; none for a clubless player
};

bool Is_User(const cKT_Club* club) { return club != nullptr && club->Is_User_Club(); }
KT_GameTime Now() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.now : 0; }
bool Is_New_Day() { return KT_Game_Core != nullptr && (KT_Game_Core->clock.flags & KT_CLOCK_NEW_DAY) != 0; }

void Move(Offer& offer, int32_t state, KT_GameTime from_now) {
    offer.Set_State(state);
    offer.stamp = Now() + from_now;
}
void Close_Now(Offer& offer) { Move(offer, Offer::STATE_CLOSED, 0); }

// Messages about a club go to its chairman's address; an attached message goes when its offer goes.
cID Club_Subject(const cKT_Club& club) { return cID(KTCORE_TYPEID_Chairman, club.id.GetItemIndex()); }
void Post(cID subject, int32_t type, std::initializer_list<cID> args, const Offer* attach) {
    cKT_IMBase* message =
        KT_Informer_Queries().Add_Message(subject, type, args.begin(), static_cast<int32_t>(args.size()));
    if (message != nullptr && attach != nullptr) message->Extra_ID = attach->offer_id.GetValue();
}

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
    for (int32_t line = 1; line <= users.GetHighest(); ++line) {
        const cKT_User* user = users.Item_At(line);
        if (user == nullptr || !user->Shortlist_Has(d.offer.player)) continue;
        cKT_Club* club = KT_Find_Club(user->Get_Club_ID(nullptr));
        if (club == nullptr || club == d.buyer) continue;
        if (d.list.Find_Offer(d.offer.player, club->id) == nullptr) {
            Post(Club_Subject(*club), MSG_SHORTLISTED_PLAYER_BID, {d.offer.offer_id, d.offer.bidding_club}, &d.offer);
        }
        d.offer.stamp = Now() + 3 * DAY;
    }
}

size_t True_Squad(const cKT_Club& club) {
    return club.staff.squad.size() + static_cast<size_t>(std::max(club.staff.Get_True_Squad_Extra(), 0));
}

int32_t Step_New(Deal& d) {
    Offer& offer = d.offer;
    const uint16_t status = d.player->Get_Transfer_Status();
    if (d.player->Get_Value_Cache() != -1) offer.offer_flags |= Offer::OFFER_VALUE_KNOWN;
    if (d.player->Is_Bot()) Close_Now(offer);
    if (d.player->Get_Second_Club() != 0 || (status & cKT_Player::TS_ON_LOAN) != 0) {
        Close_Now(offer);
        return cKT_TransferList::RESULT_NOTHING;
    }
    if (const Offer* talks = d.list.Find_Talks_Offer(offer.player); talks != nullptr && talks != &offer) {
        if (Is_User(d.buyer)) Post(offer.player, MSG_IN_TALKS_ELSEWHERE, {offer.offer_id, talks->bidding_club}, nullptr);
        Close_Now(offer);
        return cKT_TransferList::RESULT_NOTHING;
    }
    if (Count_Other_Offers(d.list, offer) >= MAX_OTHER_OFFERS && !Is_User(d.buyer)) return cKT_TransferList::RESULT_REMOVE;
    Tell_Shortlisting_Users(d);
    if (True_Squad(*d.buyer) >= SQUAD_LIMIT) {
        if (Is_User(d.buyer)) Post(Club_Subject(*d.buyer), MSG_SQUAD_FULL, {offer.offer_id}, nullptr);
        offer.Set_State(Offer::STATE_CLOSED);
        return cKT_TransferList::RESULT_NOTHING;
    }
    if (Is_User(d.seller) && d.seller->staff.squad.size() <= USER_SQUAD_MINIMUM) {
        Close_Now(offer);
        return cKT_TransferList::RESULT_NOTHING;
    }
    const bool straight_to_player =
        (status & cKT_Player::TS_FREE_LIST) != 0 || (offer.offer_flags & Offer::OFFER_APPROACH) != 0;
    offer.Set_State(straight_to_player ? Offer::STATE_PLAYER_TALKS : Offer::STATE_TO_SELLER);
    return d.list.Process_Offers(&offer, false);
}

int32_t Step_Awaiting_User(Deal& d) {
    // The user had two weeks to answer.
    if (static_cast<int64_t>(Now()) >= static_cast<int64_t>(d.offer.stamp) + USER_ANSWER_DAYS) {
        d.offer.Set_State(Offer::STATE_CLOSED);
    }
    return cKT_TransferList::RESULT_WAIT_USER;
}

int32_t Step_Closed(Deal& d) {
    if (d.seller != nullptr) {
        d.seller->Remove_Recent_Target(d.offer.player);
        if (d.seller->Is_User_Club()) KT_Club_Services().Remove_Player_Under_Offer(d.seller->id, d.offer.player);
    }
    return cKT_TransferList::RESULT_REMOVE;
}

int32_t Step_To_Seller(Deal& d) {
    Offer& offer = d.offer;
    if (d.seller == nullptr) {
        Move(offer, Offer::STATE_PLAYER_TALKS, DAY);
    } else if (d.seller->Is_User_Club()) {
        if (KT_Club_Services().Add_Player_Under_Offer(d.seller->id, offer.player)) {
            offer.Set_State(Offer::STATE_USERS_PLAYER);
            d.list.reset_flag = 1;
        } else {
            offer.Set_State(Offer::STATE_CLOSED);
        }
    } else if (Is_User(d.buyer)) {
        if (offer.fee == 0) offer.Generate_Terms(0);
        Post(d.seller->id, MSG_SELLER_DEMANDS, {offer.offer_id}, &offer);
        Move(offer, Offer::STATE_AWAITING_USER, USER_ANSWER_DAYS);
    } else {
        Move(offer, Offer::STATE_PLAYER_TALKS, DAY);
    }
    return cKT_TransferList::RESULT_NOTHING;
}

int32_t Step_Club_Reply(Deal& d) {
    Offer& offer = d.offer;
    if (Is_User(d.buyer)) offer.offer_flags |= Offer::OFFER_USER_BIDDER;
    if (Is_User(d.seller)) {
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
    if (valuation >= ACCEPTED_VALUATION) {
        Move(offer, Offer::STATE_PLAYER_TALKS, DAY);
    } else if (valuation < LOWEST_COUNTERED_VALUATION || offer.counter_rounds == 0 || valuation < offer.best_club_score) {
        offer.Set_State(Offer::STATE_CLOSED);
    } else {
        offer.best_club_score = valuation;
        --offer.counter_rounds;
        offer.Counter_Terms();
        offer.Set_State(Offer::STATE_TO_SELLER);
    }
    return cKT_TransferList::RESULT_NOTHING;
}

int32_t Step_Player_Talks(Deal& d) {
    Offer& offer = d.offer;
    if (Is_User(d.buyer)) offer.offer_flags |= Offer::OFFER_USER_BIDDER;
    if (offer.salary == 0) offer.Calc_Contract_Demands();
    const bool interested = Draw_Player_Interest(offer.bidding_club, offer.player) != 0;
    const uint32_t countdown = (d.player->Get_Status_Word() >> MONTHLY_COUNTDOWN_SHIFT) & 0x3u;
    const cID seller = d.seller != nullptr ? d.seller->id : cID();
    if (!interested && countdown == 0) {
        if (Is_User(d.seller)) {
            Move(offer, Offer::STATE_AGREED_WAITING, 0);
        } else if (Is_User(d.buyer)) {
            Post(offer.player, MSG_PLAYER_NOT_INTERESTED, {offer.offer_id, seller, offer.offer_id}, &offer);
            Close_Now(offer);
        } else {
            Close_Now(offer);
            if (Random_Next() % 10 == 0) Post(cID(KTCORE_TYPEID_News, 0), MSG_NEWS_TALKS_FAILED, {offer.offer_id}, nullptr);
        }
        return cKT_TransferList::RESULT_NOTHING;
    }
    if (Is_User(d.buyer)) {
        Post(offer.player, MSG_PLAYER_TERMS, {offer.offer_id, seller, offer.bidding_club}, &offer);
        Move(offer, Offer::STATE_AWAITING_USER, USER_ANSWER_DAYS);
        return cKT_TransferList::RESULT_NOTHING;
    }
    const int16_t target = offer.Calc_Club_Acceptance(true);
    if (offer.Calc_Contract_Score() < target) {
        offer.Set_State(Offer::STATE_CLOSED);
    } else if (Is_User(d.seller)) {
        Move(offer, Offer::STATE_AGREED_WAITING, 0);
        offer.term_flags |= Offer::TERM_USER_PLAYER_ACCEPTED;
    } else {
        Move(offer, Offer::STATE_MEDICAL, DAY);
    }
    return cKT_TransferList::RESULT_NOTHING;
}
}  // namespace

int32_t cKT_TransferList::Process_Day() {
    for (cKT_TransOffer& offer : slots) {
        if (!offer.Is_In_Use()) continue;
        if (Process_Offers(&offer, false) == RESULT_REMOVE) {
            KT_Informer_Queries().Remove_Messages_Attached_To(offer.offer_id);
            offer.player = cID();
            offer.stamp = Now();
        }
        if (BPC_Error().IsFatal()) return BPC_Error().GetCurrent();
    }
    if (reset_flag != 0) {
        KT_Club_Services().Clear_Under_Offer_Marks();
        reset_flag = 0;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_TransferList::Process_Offers(cKT_TransOffer* offer, bool forced) {
    if (offer == nullptr || !offer->Is_In_Use()) return RESULT_NOTHING;
    if (!forced && !Is_New_Day()) return RESULT_NOTHING;
    Deal d{*this, *offer, KT_Find_Player(offer->player), KT_Find_Club(offer->bidding_club), nullptr};
    if (d.player != nullptr) d.seller = KT_Find_Club(d.player->Get_Club_ID(nullptr));
    if (!forced && Now() < offer->stamp) return RESULT_NOTHING;
    if (d.player == nullptr || d.buyer == nullptr) {
        // A deal whose people are gone cannot go on; its slot goes with the next day.
        if (offer->state != cKT_TransOffer::STATE_CLOSED) {
            BPC_ErrorPrintf("cKT_TransferList: offer [%u] names a player or club that is gone", offer->offer_id.GetValue());
            Close_Now(*offer);
            return RESULT_NOTHING;
        }
        return RESULT_REMOVE;
    }
    switch (offer->state) {
        case cKT_TransOffer::STATE_NEW: return Step_New(d);
        case cKT_TransOffer::STATE_AWAITING_USER: return Step_Awaiting_User(d);
        case cKT_TransOffer::STATE_CLOSED: return Step_Closed(d);
        case cKT_TransOffer::STATE_TO_SELLER: return Step_To_Seller(d);
        case cKT_TransOffer::STATE_CLUB_REPLY: return Step_Club_Reply(d);
        case cKT_TransOffer::STATE_PLAYER_TALKS: return Step_Player_Talks(d);
        default: return RESULT_NOTHING;
    }
}

int32_t cKT_TransferList::Process_Offer_Now(cID offer_id) {
    cKT_TransOffer* offer = Find_Offer_By_ID(offer_id);
    return offer != nullptr ? Process_Offers(offer, true) : 0;
}
