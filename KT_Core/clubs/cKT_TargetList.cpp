/** @file cKT_TargetList.cpp The computer clubs' transfer targets, rebuilt every day. */
#include "cKT_TargetList.h"

#include <algorithm>
#include <utility>

#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_LoanList.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "kt_core.h"

namespace {
using TargetList_Player = cKT_Player;

// Builds the day's market: one list of clubless players, then one per club whose planning is due
// and which has someone to let go. Build_AI_Transfer_Targets drives it all, collecting the
// attached players once, filling the lists and last copying them into the market by ID. The lists
// hold plain pointers to players they do not own, so they are good only while those players exist.
constexpr float MOST_INJURY_MINUTES = 20160.0f;  // back within two weeks
constexpr size_t SMALLEST_SELLING_SQUAD = 21;
// Any one of these bits keeps a player out of his club's list, however weak or unhappy he is.
constexpr uint16_t NEVER_SOLD = TargetList_Player::TS_TEMPORARY | TargetList_Player::TS_ON_LOAN | TargetList_Player::TS_TRANSFER_0x2000;
constexpr uint16_t UNHAPPY_OR_LISTED =
    TargetList_Player::TS_CONTRACT_2 | TargetList_Player::TS_CONTRACT_4 | TargetList_Player::TS_CONTRACT_0x1000 | TargetList_Player::TS_TRANSFER_8 | TargetList_Player::TS_TRANSFER_16 | TargetList_Player::TS_TRANSFER_32;

// A player below his peak age is judged partly by his potential: rating 60 and potential 80 give
// 36 + 32 = 68, while at his peak age or later he counts as 60.
float Level(const cKT_Player& player) {
    const auto rating = static_cast<float>(player.Calc_Current_Rating());
    if (player.Get_Age() >= player.Get_Peak_Age()) return rating;
    return 0.6f * rating + 0.4f * static_cast<float>(player.Get_Potential());
}

// Not tied up in talks for a transfer or in a loan; `attached` is the sorted list of those that are, when known.
bool Is_Unattached(cID id, const std::vector<uint32_t>* attached) {
    // The binary search needs the list in ascending order of ID value, as Attached_Players returns
    // it. Without a list both sources are asked directly, which gives a slower but current answer.
    if (attached != nullptr) return !std::binary_search(attached->begin(), attached->end(), id.GetValue());
    return KT_TransferList().Find_Talks_Offer(id) == nullptr &&
           KT_LoanList().Find_Next_Player_Entry(id, nullptr) == nullptr;
}

// The players in talks for a transfer or named by a loan record, sorted: the day's clubs ask about each of their
// players, and neither list changes while the targets are built.
std::vector<uint32_t> Attached_Players() {
    // A player can be added twice, by an offer and by a loan record; that does no harm, as the
    // list is only searched for presence.
    std::vector<uint32_t> attached;
    cKT_TransferList& transfers = KT_TransferList();
    for (const cKT_TransOffer* offer = transfers.First_Used(); offer != nullptr; offer = transfers.Next_Used(offer))
        if (offer->state >= cKT_TransOffer::STATE_MEDICAL && offer->state <= cKT_TransOffer::STATE_COMPLETION)
            attached.push_back(offer->player.GetValue());
    cKT_LoanList& loans = KT_LoanList();
    for (const cKT_LoanOffer* record = loans.First_Entry(); record != nullptr; record = loans.Next_Entry(record))
        attached.push_back(record->player.GetValue());
    std::sort(attached.begin(), attached.end());
    return attached;
}

bool Is_Free_To_Go(const cKT_Player& player) {
    // All three conditions must hold, and an injury of exactly 20160 minutes still passes.
    return player.Get_Second_Club() == 0 && (player.Get_Transfer_Status() & NEVER_SOLD) == 0 &&
           player.Get_Injury().remaining <= MOST_INJURY_MINUTES;
}

bool Is_Marketable(const cKT_Player& player) {
    return player.Get_Months_Since_Move() == 0 || player.Is_On_Free_List() || player.Is_Loan_Listed() ||
           player.Is_Transfer_Listed();
}
}  // namespace

bool Is_Weaker_Prospect(const cKT_Player* a, const cKT_Player* b) { return Level(*a) < Level(*b); }

void cKT_TargetList::Clear() {
    players.clear();
    // Starting from a very high value lets the first player added set the lower bound through
    // std::min.
    lowest_rating = NO_LOWEST;
    highest_rating = 0;
    owner = cID();
    clubless = 0;
}

// Ratings 70 and then 55 leave the range at 55 to 70. The range uses the current rating, not the
// level with potential that Build_For_Club sorts by.
void cKT_TargetList::Add_Player(cKT_Player& player) {
    players.push_back(&player);
    const int32_t rating = player.Calc_Current_Rating();
    lowest_rating = std::min(lowest_rating, rating);
    highest_rating = std::max(highest_rating, rating);
}

cKT_Player* cKT_TargetList::Get(int32_t index) const {
    return index >= 0 && index < Count() ? players[static_cast<size_t>(index)] : nullptr;
}

void cKT_TargetList::Build_Clubless() {
    Clear();
    // Must follow Clear, which sets the mark back to 0. Without a core the list stays empty but is
    // still marked.
    clubless = 1;
    if (KT_Game_Core == nullptr) return;
    cKT_Players& all = KT_Game_Core->players;
    // Clubless means neither a contract club nor a loan club; the players keep the few lines without the first.
    for (const int32_t line : all.Contract_Clubless_Lines()) {
        cKT_Player* player = all.Item_At(line);
        if (player == nullptr || player->Get_Loan_Club() != 0 || player->Is_Bot()) continue;
        if (player->Get_Injury().remaining <= MOST_INJURY_MINUTES) Add_Player(*player);
    }
}

void cKT_TargetList::Build_For_Club(cKT_Club& club, const std::vector<uint32_t>* attached) {
    Clear();
    // Set before the size test, so a club with a squad of 20 or fewer gets an empty list that
    // still names its owner.
    owner = club.id;
    const size_t squad_size = club.staff.squad.size();
    if (squad_size < SMALLEST_SELLING_SQUAD) return;
    float share = 0.0f;
    club.Get_Selling_Share(&share);
    // The cast cuts down: a share of 0.25 of 23 players gives 5.75, so 5 places count as weakest.
    const auto weakest = static_cast<size_t>(share * static_cast<float>(squad_size));
    // Each level worked out once, not at every comparison; the order is Is_Weaker_Prospect's.
    std::vector<std::pair<float, cKT_Player*>> levels;
    for (const cID id : club.staff.squad)
        if (cKT_Player* player = KT_Find_Player(id)) levels.emplace_back(Level(*player), player);
    // A stable sort keeps players of equal level in squad order, so the same squad gives the same
    // list.
    std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<cKT_Player*> squad;
    for (const auto& level : levels) squad.push_back(level.second);
    // The index counts places in the whole sorted squad. A weak player who may not go still uses
    // up his place, and the next stronger one does not move into the weakest share for him.
    for (size_t i = 0; i < squad.size(); ++i) {
        cKT_Player& player = *squad[i];
        cID id;
        player.Get_ID(&id);
        if (!Is_Free_To_Go(player) || !Is_Unattached(id, attached)) continue;
        if (i < weakest) {
            // Being among the weakest is not enough: the player must also be marketable, as in the
            // branch for stronger players.
            if (!player.Is_Bot() && Is_Marketable(player)) Add_Player(player);
        } else if ((player.Get_Transfer_Status() & UNHAPPY_OR_LISTED) != 0 && Is_Marketable(player)) {
            Add_Player(player);
        }
    }
}

// The single instance is created at the first call and then shared by all callers.
cKT_TransferTargets& KT_TransferTargets() {
    static cKT_TransferTargets targets;
    return targets;
}

void cKT_TransferTargets::Build_Market() {
    market.clear();
    for (const std::unique_ptr<cKT_TargetList>& list : lists) {
        // Empty lists get no entry, so a position in the market need not match the one in lists;
        // the clubless entry is missing when nobody is free.
        if (list == nullptr || list->Count() == 0) continue;
        cKT_Market_Entry& entry = market.emplace_back();
        entry.club = list->owner;
        entry.low = list->lowest_rating;
        entry.high = list->highest_rating;
        for (const cKT_Player* player : list->players) {
            cID id;
            if (player != nullptr) player->Get_ID(&id);
            // The ID stays at its default for a null player, and index 0 drops him.
            if (id.GetItemIndex() != 0) entry.players.push_back(id);
        }
    }
}

int32_t Build_AI_Transfer_Targets() {
    cKT_TransferTargets& targets = KT_TransferTargets();
    targets.Clear();
    auto clubless = std::make_unique<cKT_TargetList>();
    clubless->Build_Clubless();
    // Added even when empty, so the clubless list is at index 0 of lists after each rebuild.
    targets.lists.push_back(std::move(clubless));
    if (KT_Game_Core == nullptr) {
        targets.Build_Market();
        return BPC_Error().GetCurrent();
    }
    cKT_Clubs& clubs = KT_Game_Core->clubs;
    const KT_GameTime now = KT_Game_Core->clock.now;
    // Collected once before the loop, so each club's players are checked by a quick search instead
    // of a walk through the offers and loans.
    const std::vector<uint32_t> attached = Attached_Players();
    for (int32_t line = 1; line <= clubs.GetHighest(); ++line) {
        cKT_Club* club = clubs.Get(line);
        // A club whose next planning lies in the future is passed over; one planned for exactly
        // now is included.
        if (club == nullptr || club->next_planning > now) continue;
        auto list = std::make_unique<cKT_TargetList>();
        list->Build_For_Club(*club, &attached);
        if (list->Count() > 0) targets.lists.push_back(std::move(list));
    }
    // Has to come after the loop, because the market is a copy and does not follow later changes
    // to the lists.
    targets.Build_Market();
    return BPC_Error().GetCurrent();
}
