/** @file cKT_NG_Staff_Queries.cpp What a squad answers about its players: lists, counts, averages and best players. */
#include <algorithm>
#include <span>

#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "KT_Squad_Lookup.h"
#include "cKT_Club.h"
#include "cKT_Club_Queries.h"
#include "cKT_Club_Services.h"
#include "cKT_NG_Staff.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

constexpr int32_t STAFF_QUERIES_ALL_KINDS = 9;  // statistics over every competition kind
// Any one of these bits is enough and extra ones don't count twice: a player whose status is 24 (8
// and 16) is one listed player.
constexpr uint16_t LISTED_MASK = 8 | 16 | 32 | 8192;
// Game time runs in minutes, so this is 24 x 60.
constexpr KT_GameTime STAFF_QUERIES_DAY = 1440;
constexpr int64_t EXPIRY_DAYS = 365;
constexpr int32_t GROUP_LIST = 100;

// Lets the queries run on a record without a club: they get a default ID instead of dereferencing
// null.
cID Own_ID(const cKT_Club* club) { return club != nullptr ? club->id : cID(); }

// The index test comes first so that a record without a club matches nobody; otherwise an empty
// club ID could equal that of a player who has no club.
bool Plays_For(const cKT_Player& player, cID club) {
    return club.GetItemIndex() != 0 && player.Get_Club_ID(nullptr) == club;
}

// Calls `visit` with every squad player that resolves, in list order. The players are resolved a batch at a
// time and their attribute blocks asked for before the first is visited: a club's walk over its squad fetches
// its players from memory together rather than one after another.
constexpr size_t STAFF_QUERIES_BATCH = 16;
template <typename Visit>
void For_Each_Player(const std::vector<cID>& squad, Visit visit) {
    // Slots line up with squad[first + i]; an ID that resolves to nobody leaves a null in its slot
    // rather than closing the gap, so each visited ID stays paired with its own player.
    const cKT_Player* batch[STAFF_QUERIES_BATCH];
    const cKT_Squad_Lookup resolve;
    // A squad of 40 goes in batches of 16, 16 and 8. The squad is held by reference and the batch
    // holds plain pointers, so `visit` must not add or remove squad players.
    for (size_t first = 0; first < squad.size(); first += STAFF_QUERIES_BATCH) {
        const size_t count = std::min(STAFF_QUERIES_BATCH, squad.size() - first);
        for (size_t i = 0; i < count; ++i) {
            batch[i] = resolve(squad[first + i]);
            if (batch[i] != nullptr) batch[i]->Prefetch_Attributes();
        }
        // A separate loop, because visiting inside the first one would read each player before the
        // rest of his batch had been asked for.
        for (size_t i = 0; i < count; ++i)
            if (batch[i] != nullptr) visit(squad[first + i], *batch[i]);
    }
}

// Counts the players the test takes, then with a list lists them into a list made for count + 1.
template <typename Test>
int32_t Two_Pass(const std::vector<cID>& squad, cBPC_Filter<cID>* list, Test test) {
    // The test runs twice on each matching or failing player when a list is filled, so it must
    // have no side effects and answer the same both times; the first pass sizes the list for the
    // second.
    int32_t count = 0;
    For_Each_Player(squad, [&](cID, const cKT_Player& player) { count += test(player) ? 1 : 0; });
    // When nobody matches, the list is not touched: it keeps its former contents and capacity, so
    // callers should go by the returned count.
    if (list == nullptr || count == 0) return count;
    list->Reallocate(count + 1);
    For_Each_Player(squad, [&](cID id, const cKT_Player& player) {
        if (test(player)) list->Add(id);
    });
    return count;
}

// The first player whose value is strictly the largest, none when no value is above 0.
template <typename Value>
cID Best_By(const std::vector<cID>& squad, Value value) {
    // Starting at 0 with a strict comparison gives both rules: values 0, 5, 5 choose the second
    // player, since the third does not exceed him, and a squad of zeros leaves the ID empty.
    cID best_id;
    double best = 0.0;
    For_Each_Player(squad, [&](cID id, const cKT_Player& player) {
        const double v = value(player);
        if (v > best) {
            best = v;
            best_id = id;
        }
    });
    return best_id;
}

}  // namespace

int32_t cKT_NG_Staff::Get_Players_By_Rating(cBPC_Filter<cID>* list) const {
    if (list == nullptr) return 0;
    const int32_t size = static_cast<int32_t>(squad.size());
    list->Reallocate(size + 1);
    // IDs are added unresolved, unlike in For_Each_Player, so the list can hold some that name no
    // player; the comparison below has to cope with them.
    for (cID id : squad) list->Add(id);
    cID* items = list->GetItems();
    if (items == nullptr) return 0;
    // std::sort needs a strict ordering: an unresolved ID comes before a resolved one, and two
    // unresolved ones compare as equal. Players with equal ratings may end up in any order.
    std::sort(items, items + list->GetCount(), [](cID a, cID b) {
        const cKT_Player* left = cKT_Player::Resolve(a);
        const cKT_Player* right = cKT_Player::Resolve(b);
        if (left == nullptr || right == nullptr) return left == nullptr && right != nullptr;
        return left->Calc_Current_Rating() > right->Calc_Current_Rating();
    });
    return size;
}

// The list is neither emptied nor resized here, so the caller must have given it capacity, and the
// IDs go after whatever it already holds. They are not resolved either.
int32_t cKT_NG_Staff::Get_Player_IDs(cBPC_Filter<cID>* list) const {
    if (list == nullptr) return 0;
    int32_t added = 0;
    for (cID id : squad) {
        if (!list->Add(id)) break;
        ++added;
    }
    return added;
}

int32_t cKT_NG_Staff::Get_Fit_Players(cBPC_Filter<cID>* list) const {
    return Two_Pass(squad, list, [](const cKT_Player& p) { return !p.Is_Injured(); });
}

int32_t cKT_NG_Staff::Get_Injured_Players(cBPC_Filter<cID>* list, bool skip_treated, int32_t mode) const {
    // The two filters ask different things and can combine: `skip_treated` looks at the player's
    // in-treatment flag, mode 2 at the injury's own treated state.
    return Two_Pass(squad, list, [skip_treated, mode](const cKT_Player& p) {
        if (!p.Is_Injured()) return false;
        if (skip_treated && p.Is_Under_Treatment()) return false;
        return mode != 2 || p.Get_Injury().Is_Treated();
    });
}

int32_t cKT_NG_Staff::Get_Injured_By_Treatment(cBPC_Filter<cID>* list, bool in_treatment) const {
    const int32_t count = Two_Pass(squad, list, [in_treatment](const cKT_Player& p) {
        return p.Is_Injured() && p.Is_Under_Treatment() == in_treatment;
    });
    return list != nullptr ? list->GetCount() : count;
}

int32_t cKT_NG_Staff::Count_Injured_Players() const { return Get_Injured_Players(nullptr, false, 0); }

int32_t cKT_NG_Staff::Count_Absent_Players() const {
    // Every club asks this daily: the players' injury states answer it without fetching each player.
    if (!cKT_TypeInfo::Core_Players_Direct()) return Count_Absent_Players_Walk();
    // The kept bytes are read once; a line not worked out yet (or beyond them) is asked, which may move them.
    constexpr uint8_t KNOWN_STATES = cKT_Players::INJURY_STATE_INJURED | cKT_Players::INJURY_STATE_ABSENT;
    cKT_Players& players = KT_Game_Core->players;
    std::span<const uint8_t> kept = players.Kept_Injury_States();
    const auto player_type = KTCORE_TYPEID_Player;  // held: a line worked out would have it read again
    int32_t count = 0;
    for (cID id : squad) {
        // The item index is used below as a position in the kept bytes, so an ID of another kind
        // must not reach it.
        if (id.GetTypeIndex() != player_type || id.GetItemIndex() == 0) continue;
        const auto line = static_cast<size_t>(id.GetItemIndex());
        // KNOWN_STATES has both flags set, so a larger value can't be a real state. A line beyond
        // the kept bytes gets such a value and takes the same path as one not worked out yet.
        uint8_t state = line < kept.size() ? kept[line] : KNOWN_STATES + 1;
        if (state > KNOWN_STATES) {
            state = players.Injury_State(id.GetItemIndex());
            // The span is taken again after each such call, as the old one could point at storage
            // that has since moved.
            kept = players.Kept_Injury_States();
        }
        count += (state & cKT_Players::INJURY_STATE_ABSENT) != 0 ? 1 : 0;
    }
    return count;
}

int32_t cKT_NG_Staff::Count_Absent_Players_Walk() const {
    // Without a list only Two_Pass's counting pass runs.
    return Two_Pass(squad, nullptr, [](const cKT_Player& p) {
        return p.Is_Injured() && cKT_Injury::Get_Kind(p.Get_Injury().kind).grade == 'E';
    });
}

int32_t cKT_NG_Staff::Count_Players_In_Position(uint8_t position) const {
    return Two_Pass(squad, nullptr, [position](const cKT_Player& p) { return p.Get_Position() == position; });
}

int32_t cKT_NG_Staff::Get_Players_In_Group(cBPC_Filter<cID>* list, uint8_t group) const {
    // Only a list without capacity is allocated; one that has some is appended to without being
    // emptied.
    if (list != nullptr && list->GetCapacity() < 1) list->Reallocate(GROUP_LIST);
    int32_t count = 0;
    for (cID id : squad) {
        const cKT_Player* player = cKT_Player::Resolve(id);
        if (player == nullptr || Get_Position_Group(player->Get_Position()) != group) continue;
        // Add comes before the increment so that a player the full list refuses is not counted.
        // The plain loop is used because a For_Each_Player visitor cannot stop the walk.
        if (list != nullptr && !list->Add(id)) return count;
        ++count;
    }
    return count;
}

int32_t cKT_NG_Staff::Get_Available_Players(cBPC_Filter<cID>* list, cID competition) const {
    if (list != nullptr) list->Reset();
    const cID own = Own_ID(club);
    int32_t count = 0;
    For_Each_Player(squad, [&](cID id, const cKT_Player& player) {
        if (!Plays_For(player, own) || player.Is_Injured()) return;
        // A competition ID of type 0 means none was asked for, so bans are ignored.
        if (competition.GetTypeIndex() != 0 && (player.Get_Ban().Is_Banned(competition) & 1u) != 0) return;
        if (list != nullptr) list->Add(id);
        // Counted whether or not Add found room: with 14 qualifying players and room for 11, the
        // result is 14.
        ++count;
    });
    return count;
}

int32_t cKT_NG_Staff::Count_Listed_Players() const { return Count_Players_With_Status(LISTED_MASK); }

int32_t cKT_NG_Staff::Count_Players_With_Status(uint16_t mask) const {
    return Two_Pass(squad, nullptr, [mask](const cKT_Player& p) { return (p.Get_Transfer_Status() & mask) != 0; });
}

int32_t cKT_NG_Staff::Get_Average_Age() const {
    int64_t sum = 0;
    int32_t count = 0;
    For_Each_Player(squad, [&](cID, const cKT_Player& p) {
        sum += p.Get_Age();
        ++count;
    });
    // Divides by the players that resolved, not the squad size, and drops the fraction: ages 20,
    // 21 and 21 give 62 / 3 = 20.
    return count == 0 || sum == 0 ? 0 : static_cast<int32_t>(sum / count);
}

float cKT_NG_Staff::Get_Average_Overall() const {
    if (squad.empty()) return 0.0f;
    double sum = 0.0;
    For_Each_Player(squad, [&](cID, const cKT_Player& p) { sum += static_cast<double>(p.Get_Experience()); });
    // Here the divisor is the whole squad, so an ID that resolves to nobody counts as 0:
    // experiences 60 and 90 plus one such ID give 150 / 3 = 50.
    return static_cast<float>(sum / static_cast<double>(squad.size()));
}

cID cKT_NG_Staff::Get_Most_Booked_Player() const {
    return Best_By(squad, [](const cKT_Player& p) {
        const cKT_PlayerStats& stats = p.Get_Stats();
        // Two reds and a yellow make 7 and outrank six yellows.
        return 3.0 * stats.Get_Red_Cards(STAFF_QUERIES_ALL_KINDS, cID()) + stats.Get_Yellow_Cards(STAFF_QUERIES_ALL_KINDS, cID());
    });
}

cID cKT_NG_Staff::Get_Top_Scorer() const {
    return Best_By(squad, [](const cKT_Player& p) { return static_cast<double>(p.Get_Stats().Get_Goals(STAFF_QUERIES_ALL_KINDS, cID())); });
}

cID cKT_NG_Staff::Get_Best_Performer() const {
    return Best_By(squad, [](const cKT_Player& p) { return static_cast<double>(p.Get_Average_Rating()); });
}

cID cKT_NG_Staff::Get_Most_Valuable_Player() const {
    return Best_By(squad, [](const cKT_Player& p) { return static_cast<double>(p.Get_Base_Value()); });
}

int32_t cKT_NG_Staff::Get_Expiring_Contracts(cBPC_Filter<cID>* list) const {
    if (list != nullptr) list->Reset();
    const cID own = Own_ID(club);
    // Held in 64 bits so that a contract end already past gives a negative difference below.
    const int64_t now = KT_Game_Core != nullptr ? KT_Game_Core->clock.now : 0;
    int32_t count = 0;
    For_Each_Player(squad, [&](cID id, const cKT_Player& player) {
        KT_GameTime end = 0;
        // A player for whom no contract with this club is found is left out; `end` is used only
        // after a successful lookup.
        if (!Plays_For(player, own) || !KT_Club_Queries().Find_Contract_End(own, id, &end)) return;
        // Whole days, truncated towards zero as the game counts them.
        if ((static_cast<int64_t>(end) - now) / STAFF_QUERIES_DAY > EXPIRY_DAYS) return;
        if (list != nullptr) list->Add(id);
        ++count;
    });
    return count;
}

int32_t cKT_NG_Staff::Count_Loaned_Out(bool top_league_only) const {
    // The second argument picks the direction: false counts players lent by this club, true, as in
    // Get_True_Squad_Extra, those lent to it.
    return KT_Club_Services().Count_Active_Loans(Own_ID(club), false, top_league_only);
}

int32_t cKT_NG_Staff::Get_True_Squad_Extra() const {
    const cID own = Own_ID(club);
    // The two cases exclude each other: a user's club gets only its pending moves, without loans.
    // A record without a club takes the loan count with an empty ID.
    if (club != nullptr && club->Is_User_Club()) return KT_Club_Services().Count_Moves_To_Club(own);
    return KT_Club_Services().Count_Active_Loans(own, true, false);
}
