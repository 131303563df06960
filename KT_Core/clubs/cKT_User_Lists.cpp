/** @file cKT_User_Lists.cpp The user's shortlist, his players under offer, his bids and the competitions he won. */
#include <algorithm>
#include <iterator>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {
// Keeps the user's fixed-size lists: shortlist, players under offer and competitions won. Lookups
// return a slot number or a negative code, and removing an entry frees its slot without moving the
// others, so slot numbers stay valid. Bid_For_Player ties the lists to the transfer market by
// handing an offer to the transfer list and shortlisting its player. The offer players use three
// arrays that share one slot index and must change together.
constexpr int32_t NONE = -1;
constexpr int32_t OWN_PLAYER = -2;
constexpr uint32_t SEASON_MARK_OFFSET = 37;

template <size_t N>
int32_t Slot_Of(const cID (&list)[N], cID id) {
    // Gives the lowest matching slot, or NONE.
    const auto found = std::find(std::begin(list), std::end(list), id);
    return found != std::end(list) ? static_cast<int32_t>(found - std::begin(list)) : NONE;
}
// A free slot holds an id of index 0.
template <size_t N>
int32_t Free_Slot(const cID (&list)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (list[i].GetItemIndex() == 0) return static_cast<int32_t>(i);
    }
    return NONE;
}
}  // namespace

// Returns OWN_PLAYER (-2) for a player this user owns, the existing slot for a repeat, and NONE
// (-1) when the list is full, so a caller tests for >= 0.
int32_t cKT_User::Add_To_Shortlist(cID player) {
    if (KT_Game_Core != nullptr && KT_Game_Core->users.Find_User_Owning(player) == this) return OWN_PLAYER;
    if (const int32_t slot = Find_In_Shortlist(player); slot != NONE) return slot;
    const int32_t slot = Free_Slot(shortlist);
    if (slot != NONE) shortlist[slot] = player;
    return slot;
}

int32_t cKT_User::Remove_From_Shortlist(cID player) {
    const int32_t slot = Find_In_Shortlist(player);
    if (slot != NONE) shortlist[slot] = cID();
    return slot;
}

// The index test matters because an empty id would otherwise match a free slot and be reported as
// found.
int32_t cKT_User::Find_In_Shortlist(cID player) const {
    return player.GetItemIndex() != 0 ? Slot_Of(shortlist, player) : NONE;
}

// Counts ids of player type only, so an entry of another type takes up a slot without being
// counted.
int32_t cKT_User::Get_Shortlist_Count() const {
    return static_cast<int32_t>(std::count_if(std::begin(shortlist), std::end(shortlist), [](cID id) {
        return id.GetTypeIndex() == KTCORE_TYPEID_Player && id.GetItemIndex() != 0;
    }));
}

// Adding a player again returns his slot and leaves his reply count and day mark as they are; only
// a new entry starts them afresh.
int32_t cKT_User::Add_Offer_Player(cID player) {
    if (const int32_t slot = Find_Offer_Player(player); slot != NONE) return slot;
    const int32_t slot = Free_Slot(offer_players);
    if (slot != NONE) {
        offer_players[slot] = player;
        offer_replies[slot] = FIRST_REPLY_COUNT;
        offer_day_marks[slot] = 0;
    }
    return slot;
}

int32_t cKT_User::Remove_Transfer_Target(cID player) {
    const int32_t slot = Find_Offer_Player(player);
    if (slot != NONE) {
        offer_players[slot] = cID();
        offer_replies[slot] = NO_REPLY;
        offer_day_marks[slot] = 0;
    }
    return slot;
}

int32_t cKT_User::Find_Offer_Player(cID player) const {
    return player.GetItemIndex() != 0 ? Slot_Of(offer_players, player) : NONE;
}

void cKT_User::Clear_Day_Marks() { std::fill(std::begin(offer_day_marks), std::end(offer_day_marks), uint8_t{0}); }

// Returns 1 when the request is taken and 0 when it is not, as for a null offer.
int32_t cKT_User::Bid_For_Player(int32_t kind, cKT_TransOffer* offer) {
    enum : int32_t { BID = 1, SHORTLIST_ONLY = 2, APPROACH = 3, SHORTLIST = 4, UNLIST = 5 };
    if (offer == nullptr) return 0;
    // Copied first, so no branch reads the offer again once the transfer list has been given it.
    const cID player = offer->player;
    switch (kind) {
        case BID:
            KT_TransferList().AddTransOffer(offer);
            Add_To_Shortlist(player);
            return 1;
        case SHORTLIST_ONLY: Add_To_Shortlist(player); return 1;
        case APPROACH: {
            const cKT_Player* found = KT_Find_Player(player);
            // A refused approach returns before the offer is flagged or the shortlist touched.
            if (found == nullptr || (found->Get_Transfer_Status() & cKT_Player::TS_OPEN_TO_APPROACHES) == 0) return 0;
            offer->offer_flags |= cKT_TransOffer::OFFER_APPROACH;
            KT_TransferList().AddTransOffer(offer);
            Add_To_Shortlist(player);
            return 1;
        }
        // Unlike SHORTLIST_ONLY, this kind reports the outcome: a full list or an own player gives
        // 0, a player already listed gives 1.
        case SHORTLIST: return Add_To_Shortlist(player) >= 0 ? 1 : 0;
        case UNLIST: Remove_From_Shortlist(player); return 1;
        default: return 1;
    }
}

// Byte 0 holds the competition and is 0 in a free record, bytes 4 to 7 the club, byte 8 a mark
// from the year. Only the low byte of the index is kept, so it must be 1 to 255.
void cKT_User::Add_Competition_Won(int32_t competition_index) {
    for (int32_t slot = 0; slot < COMPETITION_RECORDS; ++slot) {
        uint8_t* record = competitions_won + slot * COMPETITION_RECORD_SIZE;
        if (record[0] != 0) continue;
        std::fill(record, record + COMPETITION_RECORD_SIZE, uint8_t{0});
        record[0] = static_cast<uint8_t>(competition_index);
        BPC_PutU32(record + 4, club.GetValue());
        const BPC_PackedTime today = KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0;
        record[8] = static_cast<uint8_t>(Packed_Year(today) + SEASON_MARK_OFFSET);
        return;
    }
    // With every record taken the win is logged and dropped; older wins are not overwritten.
    BPC_ErrorPrintf("User - Add_Competition_Won - run out of space to store competition wins");
}

// Copies from the highest slot down, so with slots 0 to 2 filled the output order is 2, 1, 0 and
// the result 3. `records` needs room for COMPETITION_RECORDS records; `slots` may be null.
int32_t cKT_User::Get_Competitions_Won(int32_t* slots, uint8_t* records) const {
    if (records == nullptr) return 0;
    int32_t count = 0;
    for (int32_t slot = COMPETITION_RECORDS - 1; slot >= 0; --slot) {
        const uint8_t* record = competitions_won + slot * COMPETITION_RECORD_SIZE;
        if (record[0] == 0) continue;
        std::copy(record, record + COMPETITION_RECORD_SIZE, records + count * COMPETITION_RECORD_SIZE);
        if (slots != nullptr) slots[count] = slot;
        ++count;
    }
    return count;
}
