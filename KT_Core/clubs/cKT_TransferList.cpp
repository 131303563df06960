/** @file cKT_TransferList.cpp The transfer list's slots: adding, finding and closing offers, and the completed transfers. */
#include "cKT_TransferList.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Contract_Services.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Person.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {
// Keeps the transfer offers in a fixed array of slots and hands out pointers straight into it, so
// an offer is identified by its address while it lives and by its offer id in messages.
// AddTransOffer copies a bid into a slot and numbers it, and the finders walk the array in slot
// order. Closing changes state and stamp only: a closed offer stays in use, and the finders still
// see it, until the day's processing clears its player. Completed transfers go into a separate
// table whose records are reused by age.
bool TransferList_Is_User_Club(cID club) {
    const cKT_Club* found = KT_Find_Club(club);
    return found != nullptr && found->Is_User_Club();
}

// The stamp is pulled back to now because an unforced Process_Offers skips an offer whose stamp
// lies ahead. A bid still carrying a two-week reminder stamp would otherwise sit closed in its
// slot until that date.
void TransferList_Close(cKT_TransOffer& offer) {
    offer.Set_State(cKT_TransOffer::STATE_CLOSED);
    offer.stamp = KT_Now();
}
}  // namespace

cKT_Club* KT_Find_Club(cID club) {
    // Item index 0 stands for no club, so an unset id is turned away before the table is asked.
    if (KT_Game_Core == nullptr || club.GetTypeIndex() != KTCORE_TYPEID_Club || club.GetItemIndex() == 0)
        return nullptr;
    cKT_Club* found = KT_Game_Core->clubs.Get(club.GetItemIndex());
    // The entry must carry the very id asked for; one that sits at the index under another id
    // counts as not found.
    return found != nullptr && found->id == club ? found : nullptr;
}

cKT_Player* KT_Find_Player(cID player) {
    if (KT_Game_Core == nullptr || player.GetTypeIndex() != KTCORE_TYPEID_Player || player.GetItemIndex() == 0)
        return nullptr;
    return KT_Game_Core->players.Item_At(player.GetItemIndex());
}

cKT_TransferList::cKT_TransferList() { Reset(); }

cKT_TransferList::~cKT_TransferList() { Clear_Slots(); }

void cKT_TransferList::Clear_Slots() {
    for (cKT_TransOffer& slot : slots) slot = cKT_TransOffer();
}

void cKT_TransferList::Clear_Completed_Record(cKT_Completed_Transfer& record) { record = cKT_Completed_Transfer(); }

// Adds up the record's fields, with the two 16-bit ones packed into a single term: status 1 and
// spare 2 give 0x20001, or 131073. The sum is kept to 32 bits, so anything above that drops off.
uint32_t cKT_TransferList::Completed_Record_Sum(const cKT_Completed_Transfer& record) {
    return record.player.GetValue() + record.buying_club.GetValue() + record.selling_club.GetValue() + record.time +
           record.fee + (record.transfer_status | static_cast<uint32_t>(record.spare) << 16);
}

// Pointers to offers taken before this call still point into the array afterwards, but at empty
// slots.
int32_t cKT_TransferList::Reset() {
    next_offer_number = 0;
    high_water = 0;
    reset_flag = 0;
    completed_count = 0;
    Clear_Slots();
    for (cKT_Completed_Transfer& record : completed) Clear_Completed_Record(record);
    return BPC_Error().GetCurrent();
}

cKT_TransOffer* cKT_TransferList::First_Used() { return Next_Used(nullptr); }

cKT_TransOffer* cKT_TransferList::Next_Used(const cKT_TransOffer* offer) {
    // The position comes from pointer subtraction, so the offer must be one of this list's slots
    // and not a copy. Slot 4 resumes at 5; slot 255 gives 256, the loop doesn't run and the walk
    // ends. A caller may close the current offer during the walk, since only its address matters
    // here.
    const int32_t from = offer == nullptr ? 0 : static_cast<int32_t>(offer - slots) + 1;
    for (int32_t i = from; i < SLOTS; ++i)
        if (slots[i].Is_In_Use()) return &slots[i];
    return nullptr;
}

int32_t cKT_TransferList::Count_Used() const {
    int32_t count = 0;
    for (const cKT_TransOffer& slot : slots) count += slot.Is_In_Use() ? 1 : 0;
    return count;
}

// The offer must already be copied into the slot: the count at the end includes it only if it is
// in use. The slot itself is left out of the search for holders, since its old id is about to be
// replaced.
void cKT_TransferList::Give_Offer_ID(cKT_TransOffer& slot) {
    // A number another offer still holds (the numbers wrapped, or a save's counter sits just below a live offer) is
    // passed over: two offers with one id would word and close the wrong one, and the next load refuses the game.
    const auto held = [&](uint16_t number) {
        const cID id(KTCORE_TYPEID_TransOffer, number);
        for (const cKT_TransOffer& other : slots)
            if (&other != &slot && other.Is_In_Use() && other.offer_id == id) return true;
        return false;
    };
    // At most 255 other slots can hold a number, so 256 tries are enough to reach a free one. With
    // 7 and 8 held and the counter at 7, the offer gets 9 and the counter is left at 10.
    for (int32_t tries = 0; tries < SLOTS && held(next_offer_number); ++tries) Step_Offer_Number();
    slot.offer_id = cID(KTCORE_TYPEID_TransOffer, next_offer_number);
    Step_Offer_Number();
    const auto used = static_cast<uint32_t>(Count_Used());
    // The high-water mark follows the largest number of slots in use at once; closing offers
    // doesn't lower it.
    if (used > high_water) high_water = used;
}

void cKT_TransferList::Step_Offer_Number() {
    // After 65533 comes 65534, then 0, so stepping never yields 65535.
    next_offer_number = next_offer_number >= LAST_OFFER_NUMBER ? 0 : static_cast<uint16_t>(next_offer_number + 1);
}

// Picks the offer with the lowest state number among those that may be dropped. Offers that wait
// on a user or on the player's choice, the user's own bids and bids for a user club's player are
// passed over.
cKT_TransOffer* cKT_TransferList::Find_Takeover_Slot(cID user_club) {
    cKT_TransOffer* best = nullptr;
    for (cKT_TransOffer* offer = First_Used(); offer != nullptr; offer = Next_Used(offer)) {
        const int32_t state = offer->state;
        if (state == cKT_TransOffer::STATE_AWAITING_USER || state == cKT_TransOffer::STATE_AGREED_WAITING ||
            state == cKT_TransOffer::STATE_USER_COMPLETION || offer->bidding_club == user_club)
            continue;
        const cKT_Player* player = KT_Find_Player(offer->player);
        // An offer whose player no longer exists stays a candidate, as there is no user club to
        // protect.
        if (player != nullptr && TransferList_Is_User_Club(player->Get_Club_ID(nullptr))) continue;
        // The strict comparison keeps the earlier slot on a tie: states 3, 1, 1 choose the second
        // offer.
        if (best == nullptr || state < best->state) best = offer;
    }
    return best;
}

int32_t cKT_TransferList::AddTransOffer(cKT_TransOffer* offer) {
    cKT_TransOffer* free_slot = nullptr;
    for (cKT_TransOffer& slot : slots) {
        if (!slot.Is_In_Use()) {
            free_slot = &slot;
            break;
        }
    }
    // Checked before anything is stored, because a slot counts as used by its player; an offer
    // without one would leave the slot looking free.
    if (offer == nullptr || offer->player.GetItemIndex() == 0 || offer->player.GetTypeIndex() != KTCORE_TYPEID_Player)
        return 0;
    if (const cKT_Player* player = KT_Find_Player(offer->player)) {
        // A value cache of -1 means no value is known. The flag is set on the caller's offer
        // before the copy, so both carry it, and the caller keeps it even when the bid is then
        // refused.
        if (player->Get_Value_Cache() != -1) offer->offer_flags |= cKT_TransOffer::OFFER_VALUE_KNOWN;
    }
    if (free_slot == nullptr) {
        // Only the user's own bid may push another offer out.
        const cID user_club = KT_Current_User_Club();
        // Without the zero test, a bid with no club would match a missing user club and be allowed
        // to push another offer out.
        if (user_club.GetValue() == 0 || offer->bidding_club != user_club) return 0;
        free_slot = Find_Takeover_Slot(user_club);
        if (free_slot == nullptr) {
            BPC_WarningPrintf("transfers - AddTransOffer - we have no room to add user offer!!\n");
            return 0;
        }
    }
    cKT_TransOffer::Copy(*offer, *free_slot);
    // Must follow the copy, which fills the slot that Give_Offer_ID counts. The new id goes to the
    // slot only, so the caller has to look the offer up to learn it.
    Give_Offer_ID(*free_slot);
    return 1;
}

// Serves as an iterator: pass null first, then the offer last returned. `start` must be a slot of
// this list, since its index is worked out from its address.
cKT_TransOffer* cKT_TransferList::Find_Player_Offer(const cKT_TransOffer* start, cID player) {
    // One pass over the slots after `start`, the player compared first (a slot in use has a player).
    for (int32_t i = start == nullptr ? 0 : static_cast<int32_t>(start - slots) + 1; i < SLOTS; ++i)
        if (slots[i].player == player && slots[i].Is_In_Use()) return &slots[i];
    return nullptr;
}

// The state isn't looked at, so a bid that is closed but not yet freed still counts as this club's
// offer.
cKT_TransOffer* cKT_TransferList::Find_Offer(cID player, cID bidding_club) {
    for (cKT_TransOffer* offer = First_Used(); offer != nullptr; offer = Next_Used(offer))
        if (offer->player == player && offer->bidding_club == bidding_club) return offer;
    return nullptr;
}

cKT_TransOffer* cKT_TransferList::Find_Offer_By_ID(cID offer_id) {
    for (cKT_TransOffer* offer = First_Used(); offer != nullptr; offer = Next_Used(offer))
        if (offer->offer_id == offer_id) return offer;
    return nullptr;
}

cKT_TransOffer* cKT_TransferList::Find_Club_Offer(cID bidding_club) {
    // Asked by every club searching the market each day: one pass over the slots, the club compared first.
    for (cKT_TransOffer& slot : slots)
        if (slot.bidding_club == bidding_club && slot.Is_In_Use()) return &slot;
    return nullptr;
}

// Relies on the state numbers from the medical to completion being one unbroken range. Step_New
// uses it to turn away bids for a player whose deal has got that far.
cKT_TransOffer* cKT_TransferList::Find_Talks_Offer(cID player) {
    for (cKT_TransOffer* offer = Find_Player_Offer(nullptr, player); offer != nullptr;
         offer = Find_Player_Offer(offer, player))
        if (offer->state >= cKT_TransOffer::STATE_MEDICAL && offer->state <= cKT_TransOffer::STATE_COMPLETION)
            return offer;
    return nullptr;
}

cKT_TransOffer* cKT_TransferList::Find_User_Offer(cID player) {
    for (cKT_TransOffer* offer = Find_Player_Offer(nullptr, player); offer != nullptr;
         offer = Find_Player_Offer(offer, player))
        if (TransferList_Is_User_Club(offer->bidding_club)) return offer;
    return nullptr;
}

void cKT_TransferList::Close_Offer(cKT_TransOffer* offer) {
    if (offer != nullptr) TransferList_Close(*offer);
}

// `kept` is told apart by address, so it must be the slot itself; given a copy, the original would
// be closed too. Inbox messages stay, unlike in Remove_Player_Offers.
void cKT_TransferList::Close_Other_Player_Offers(const cKT_TransOffer* kept) {
    if (kept == nullptr) return;
    for (cKT_TransOffer* offer = First_Used(); offer != nullptr; offer = Next_Used(offer))
        if (offer != kept && offer->player == kept->player) TransferList_Close(*offer);
}

// Closes offers as it walks, so a return of 1 doesn't mean that nothing changed. With a new bid,
// one before the seller and another new bid in slot order, the first closes, the second returns 1
// and the third is left alone.
int32_t cKT_TransferList::Hold_Player_Offers(cID player) {
    for (cKT_TransOffer* offer = Find_Player_Offer(nullptr, player); offer != nullptr;
         offer = Find_Player_Offer(offer, player)) {
        switch (offer->state) {
            case cKT_TransOffer::STATE_NEW:
            case cKT_TransOffer::STATE_CLOSED:
            case cKT_TransOffer::STATE_USERS_PLAYER: TransferList_Close(*offer); break;
            case cKT_TransOffer::STATE_AGREED_WAITING: break;
            default: return 1;
        }
    }
    return 0;
}

// With `except` null, all of the player's offers close.
void cKT_TransferList::Remove_Player_Offers(cID player, const cKT_TransOffer* except) {
    for (cKT_TransOffer* offer = Find_Player_Offer(nullptr, player); offer != nullptr;
         offer = Find_Player_Offer(offer, player)) {
        if (offer == except) continue;
        KT_Informer_Queries().Remove_Messages_Attached_To(offer->offer_id);
        TransferList_Close(*offer);
    }
}

void cKT_TransferList::Close_Club_Offers(cID bidding_club) {
    for (cKT_TransOffer* offer = First_Used(); offer != nullptr; offer = Next_Used(offer)) {
        if (offer->bidding_club != bidding_club) continue;
        KT_Informer_Queries().Remove_Messages_Attached_To(offer->offer_id);
        TransferList_Close(*offer);
    }
}

void cKT_TransferList::Remind_User(cID player) {
    for (cKT_TransOffer* offer = Find_Player_Offer(nullptr, player); offer != nullptr;
         offer = Find_Player_Offer(offer, player)) {
        // The flag is set at the end of this loop, so a bid's first ask sends type 3088 and later
        // ones 3092.
        const int32_t type =
            (offer->offer_flags & cKT_TransOffer::OFFER_REMINDER_3092) != 0 ? MSG_REMINDER_ALT : MSG_REMINDER;
        // The messages name the player, the bidding club and its fee; the offer rides on the message's extra.
        const cID args[3] = {offer->player, offer->bidding_club, cID::FromValue(offer->fee)};
        // When no message comes back the offer still moves on to waiting for the user.
        if (cKT_IMBase* message = KT_Informer_Queries().Add_Message(offer->bidding_club, type, args, 3))
            message->Extra_ID = offer->offer_id.GetValue();
        // 20160 minutes are 14 days, during which unforced processing leaves the offer alone.
        offer->Set_Stamp_From_Now(REMINDER_MINUTES);
        offer->Set_State(cKT_TransOffer::STATE_AWAITING_USER);
        // Asked once: any later ask about this bid is the reminder.
        offer->offer_flags |= cKT_TransOffer::OFFER_REMINDER_3092;
    }
}

void cKT_TransferList::Record_Completed_Transfer(cID player_id, cID buying_club, cID selling_club, uint32_t fee) {
    const KT_GameTime now = KT_Now();
    const cKT_Player* player = KT_Find_Player(player_id);
    // A player who can't be found is recorded with status 1, the value a cleared record has.
    const uint16_t status = player != nullptr ? player->Get_Transfer_Status() : uint16_t{1};
    cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    const cID user_club = KT_Current_User_Club();
    if (user != nullptr && user_club.GetTypeIndex() == KTCORE_TYPEID_Club && user_club.GetItemIndex() != 0) {
        cKT_User_Transfer_Record* best = nullptr;
        if (user_club == selling_club) {
            best = &user->record_sale;
        } else if (user_club == buying_club) {
            best = &user->record_purchase;
        }
        // An equal fee leaves the older record standing.
        if (best != nullptr && best->fee < fee) {
            best->player = player_id;
            best->buying_club = buying_club;
            best->selling_club = selling_club;
            best->time = now;
            best->fee = fee;
            best->transfer_status = status;
        }
    }
    // A year is 365 * 24 * 60 = 525600 minutes: a record exactly that old is kept, one a minute
    // older is overwritten. If all 2500 are still young, the loop ends without storing the
    // transfer.
    for (cKT_Completed_Transfer& record : completed) {
        // A record younger than a year is kept.
        if (record.player.GetValue() != 0 && now - record.time <= YEAR_MINUTES) continue;
        record.player = player_id;
        record.buying_club = buying_club;
        record.selling_club = selling_club;
        record.time = now;
        record.fee = fee;
        record.transfer_status = status;
        record.spare = 0;
        return;
    }
}

cKT_TransferList& KT_TransferList() {
    // Built on the first call and shared by all callers from then on.
    static cKT_TransferList list;
    return list;
}
