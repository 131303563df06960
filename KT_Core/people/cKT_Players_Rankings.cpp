/** @file cKT_Players_Rankings.cpp Best and worst players by country, league or cup, ranked lists, free players and scouting counts. */
#include <algorithm>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_PlayerValues.h"
#include "KT_Positions.h"
#include "cBPC_Filter.h"
#include "cKT_Club_Queries.h"
#include "cKT_Players.h"

namespace {

// The competition whose statistics the ranked lists and their comparisons read.
cID g_sort_key;

// An ID counts as a club only with both the club type and a non-zero index, so an ID of club type
// with index 0 is treated as no club throughout this file.
bool Players_Rankings_Is_Full_Club_ID(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }
bool Is_Competition_ID(cID id) {
    return id.GetItemIndex() != 0 &&
           (id.GetTypeIndex() == KTCORE_TYPEID_League || id.GetTypeIndex() == KTCORE_TYPEID_Cup);
}

cID Club_Of(const cKT_Player& player) {
    cID club;
    player.Get_Club_ID(&club);
    return club;
}

// Who a filter selects, and the competition it makes the statistics key (none: combination 9).
struct Selection {
    cID filter;
    cID key;
    bool Takes(const cKT_Player& player) const {
        // An empty filter selects everyone, and so does a filter of some other type, which falls
        // through to the last return. Only country, league and cup IDs narrow the search.
        if (filter.GetItemIndex() == 0) return true;
        if (filter.GetTypeIndex() == KTCORE_TYPEID_Country) return player.Get_Nationality_ID() == filter;
        if (Is_Competition_ID(filter)) {
            const cID club = Club_Of(player);
            cKT_Club_Player_Facts facts;
            // The club test comes first, so a player without a club never matches a competition
            // filter and no facts are asked for an empty ID. The facts are read only when the
            // query succeeds.
            return Players_Rankings_Is_Full_Club_ID(club) && KT_Club_Queries().Get_Player_Facts(club, &facts) &&
                   facts.league == filter.GetValue();
        }
        return true;
    }
};

// A country filter narrows the players but leaves the key empty, so their statistics are then read
// with the empty ID instead of a competition.
Selection Select(cID filter) { return {filter, Is_Competition_ID(filter) ? filter : cID()}; }

// A red card weighs three yellows: 2 reds and 3 yellows give 3 * 2 + 3 = 9. The count is widened
// to 64 bits before the multiplication, so the product cannot overflow 32 bits.
int64_t Discipline(const cKT_Player& p, cID key) {
    const cKT_PlayerStats& s = p.Get_Stats();
    return 3 * static_cast<int64_t>(s.Get_Red_Cards(KT_STATS_ALL, key)) + s.Get_Yellow_Cards(KT_STATS_ALL, key);
}
// The plain number of cards, without the weighting of Discipline. List_Most_Disciplined uses it to
// decide who enters the list, not for the order.
int64_t Cards(const cKT_Player& p, cID key) {
    const cKT_PlayerStats& s = p.Get_Stats();
    return static_cast<int64_t>(s.Get_Red_Cards(KT_STATS_ALL, key)) + s.Get_Yellow_Cards(KT_STATS_ALL, key);
}
int64_t Goals(const cKT_Player& p, cID key) { return p.Get_Stats().Get_Goals(KT_STATS_ALL, key); }
double Performance(const cKT_Player& p, cID key) { return p.Get_Stats().Get_Average_Performance(KT_STATS_ALL, key); }

// Higher first; an ID that is no player's sorts after every player.
template <typename Score>
int32_t Compare_By(cID a, cID b, Score score) {
    const cKT_Player* left = cKT_Player::Resolve(a);
    const cKT_Player* right = cKT_Player::Resolve(b);
    // Two IDs that both fail to resolve compare as equal, which keeps the order consistent for a
    // sort.
    if (left == nullptr || right == nullptr) return left != nullptr ? -1 : (right != nullptr ? 1 : 0);
    // The competition is not an argument: it is the one the last List_Ranked call stored, or the
    // empty ID before any such call.
    const auto l = score(*left, g_sort_key);
    const auto r = score(*right, g_sort_key);
    return l > r ? -1 : (l < r ? 1 : 0);
}

// The scouting reference of the running game's players.
float Scout_Reference_Of(const cKT_Players& players) { return KT_Scout_Reference(players.real_players); }

}  // namespace

// These three comparisons depend on g_sort_key, so they match a list only while no later
// List_Ranked call has set another competition. List_Ranked itself sorts by the scores it has
// gathered and does not call them.
int32_t Compare_Players_By_Discipline(cID a, cID b) { return Compare_By(a, b, Discipline); }
int32_t Compare_Players_By_Goals(cID a, cID b) { return Compare_By(a, b, Goals); }
int32_t Compare_Players_By_Performance(cID a, cID b) { return Compare_By(a, b, Performance); }

template <typename Score>
int32_t cKT_Players::Find_Best_By(cID* out, cID filter, Score score) const {
    // Emptied before the search, so a caller who ignores the result 0 finds no stale ID.
    if (out != nullptr) *out = cID();
    const Selection selection = Select(filter);
    const cKT_Player* best = nullptr;
    // The best score starts at zero in whatever type the score function returns, and only a higher
    // value replaces it. A player scoring 0 is therefore never chosen: if nobody in the selection
    // has a goal, Find_Top_Scorer returns 0.
    decltype(score(std::declval<const cKT_Player&>(), cID())) best_score{};
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Player* player = Item_At(line);
        if (player == nullptr || !selection.Takes(*player)) continue;
        const auto value = score(*player, selection.key);
        // Only a higher score replaces the best: ties stay with the lower line.
        if (value > best_score) {
            best = player;
            best_score = value;
        }
    }
    if (best == nullptr) return 0;
    if (out != nullptr) best->Get_ID(out);
    return 1;
}

int32_t cKT_Players::Find_Worst_Disciplined(cID* out, cID filter) const { return Find_Best_By(out, filter, Discipline); }
int32_t cKT_Players::Find_Best_Player(cID* out, cID filter) const {
    // The rating does not belong to a competition, so the key is ignored; a league or cup filter
    // still limits which players are compared.
    return Find_Best_By(out, filter, [](const cKT_Player& p, cID) { return static_cast<int64_t>(p.Get_Rating()); });
}
int32_t cKT_Players::Find_Top_Scorer(cID* out, cID filter) const { return Find_Best_By(out, filter, Goals); }

int32_t cKT_Players::Find_Best_Of_Nationality(cID* out, cID nationality) const {
    if (out != nullptr) *out = cID();
    const cKT_Player* best = nullptr;
    float best_rating = 0.0f;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Player* player = Item_At(line);
        // Only players at a club count, whatever their rating, and the nationality must match
        // exactly.
        if (player == nullptr || !Players_Rankings_Is_Full_Club_ID(Club_Of(*player)) || player->Get_Nationality_ID() != nationality)
            continue;
        const float rating = player->Get_Average_Rating();
        // As in Find_Best_By, ties stay with the lower line and an average rating of 0 is never
        // chosen.
        if (rating > best_rating) {
            best = player;
            best_rating = rating;
        }
    }
    if (best == nullptr) return 0;
    if (out != nullptr) best->Get_ID(out);
    return 1;
}

template <typename Score, typename Qualifies>
int32_t cKT_Players::List_Ranked(cBPC_Filter<cID>* out, cID competition, int32_t n, Score score,
                                 Qualifies qualifies) const {
    if (out == nullptr) return 0;
    out->Clear();
    // Stored even when the list turns out empty, since the Compare_Players_By functions read it
    // afterwards. A null list returns earlier and leaves the former competition in place.
    g_sort_key = competition;
    std::vector<std::pair<cID, decltype(score(std::declval<const cKT_Player&>(), cID()))>> ranked;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Player* player = Item_At(line);
        // The competition test runs before the qualifier, so statistics are read only for players
        // who take part in it.
        if (player == nullptr || !player->Plays_In_Competition(competition) || !qualifies(*player, competition))
            continue;
        cID id;
        player->Get_ID(&id);
        // The score is kept beside the ID, so sorting neither resolves players again nor
        // recalculates their statistics.
        ranked.emplace_back(id, score(*player, competition));
    }
    // Stable, so equal scores keep line order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // The length is limited by both the players found and the request: 3 found with n = 5 gives 3,
    // and a negative n gives 0 instead of a negative length.
    const int32_t m = std::min(static_cast<int32_t>(ranked.size()), std::max(n, 0));
    if (m == 0) return 0;
    out->Allocate(nullptr, m + 1);
    for (int32_t i = 0; i < m; ++i) out->Add(ranked[static_cast<size_t>(i)].first);
    return m;
}

int32_t cKT_Players::List_Most_Disciplined(cBPC_Filter<cID>* out, cID competition, int32_t n) const {
    // One card of either colour is enough to enter, but the order is by weighted score: a player
    // with one red (3) stands before one with two yellows (2).
    return List_Ranked(out, competition, n, Discipline,
                       [](const cKT_Player& p, cID key) { return Cards(p, key) >= 1; });
}
int32_t cKT_Players::List_Top_Scorers(cBPC_Filter<cID>* out, cID competition, int32_t n) const {
    return List_Ranked(out, competition, n, Goals, [](const cKT_Player& p, cID key) { return Goals(p, key) >= 1; });
}
int32_t cKT_Players::List_Best_Performers(cBPC_Filter<cID>* out, cID competition, int32_t n) const {
    return List_Ranked(out, competition, n, Performance,
                       [](const cKT_Player& p, cID key) { return Performance(p, key) > 0.0; });
}

// Kind 1 keeps players in the user's country, kind 2 those outside it, and any other value keeps
// both. Group 0 stands for all position groups.
float cKT_Players::Get_Average_Scout_Knowledge(int32_t kind, int32_t group) const {
    cKT_User_Facts user;
    cID reference_country;
    // The user's country is that of his club, or his own nationality when he has no club. Without
    // a current user it stays empty, and kinds 1 and 2 then compare against the empty ID.
    if (KT_Club_Queries().Get_Current_User(&user)) {
        if (Players_Rankings_Is_Full_Club_ID(user.club)) {
            reference_country = KT_Club_Queries().Get_Club_Country(user.club);
        } else if (const auto* person = dynamic_cast<const cKT_Person*>(ESYS_ResolveEntity(user.id))) {
            reference_country = person->Get_Nationality_ID();
        }
    }
    // Without real players there is no reference to divide by: nothing is known.
    const float reference = Scout_Reference_Of(*this);
    // Written as a negated comparison so that a reference that is not a number is refused along
    // with zero and negative ones.
    if (!(reference > 0.0f)) return 0.0f;
    double sum = 0.0;
    int32_t taken = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Player* player = Item_At(line);
        if (player == nullptr || player->Is_Bot()) continue;
        const cID club = Club_Of(*player);
        // A player belongs to the country he plays in; his nationality counts only when he has no
        // club. A foreigner at a club in the user's country is therefore at home here.
        const cID country = Players_Rankings_Is_Full_Club_ID(club) ? KT_Club_Queries().Get_Club_Country(club) : player->Get_Nationality_ID();
        if (kind == 1 && country != reference_country) continue;
        if (kind == 2 && country == reference_country) continue;
        if (group != 0 && Get_Position_Group(player->Get_Position()) != group) continue;
        // Each player adds his share of the reference: with a reference of 50, progress of 25 and
        // 50 adds 0.5 and 1.0, and the average of the two is 0.75.
        sum += static_cast<double>(player->Get_Scouting_Progress()) / reference;
        ++taken;
    }
    // When the filters leave nobody, the answer is 0 and the division is avoided.
    return taken == 0 ? 0.0f : static_cast<float>(sum / taken);
}

void cKT_Players::Count_By_Nationality(cID club, int32_t* foreign, int32_t* foreign_scouted, int32_t* home,
                                       int32_t* home_scouted) const {
    // All four counters are required; if one is null, the others are left as they were. Past this
    // point they are zeroed first, so an unknown club yields four zeros.
    if (foreign == nullptr || foreign_scouted == nullptr || home == nullptr || home_scouted == nullptr) return;
    *foreign = *foreign_scouted = *home = *home_scouted = 0;
    cKT_Club_Player_Facts facts;
    if (!Players_Rankings_Is_Full_Club_ID(club) || !KT_Club_Queries().Get_Player_Facts(club, &facts)) return;
    const cID country = KT_Club_Queries().Get_Club_Country(club);
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Player* player = Item_At(line);
        if (player == nullptr || player->Is_Bot()) continue;
        const cID his_club = Club_Of(*player);
        if (!Players_Rankings_Is_Full_Club_ID(his_club)) continue;
        // Home and foreign are decided by the country of the player's club, not by his
        // nationality. Players without a club are in neither count.
        const bool at_home = KT_Club_Queries().Get_Club_Country(his_club) == country;
        const bool scouted = (player->Get_Status_Word() & cKT_Player::STATUS_SCOUTED_A) != 0;
        ++*(at_home ? home : foreign);
        // The scouted counters are subsets: a scouted player is counted both here and in the total
        // above.
        if (scouted) ++*(at_home ? home_scouted : foreign_scouted);
    }
}

namespace {
// Available means without a club, or carrying at least one of the listed transfer flags; a single
// flag is enough for a player who still has a club.
bool Is_Available(const cKT_Player& player) {
    constexpr uint16_t LISTED = cKT_Player::TS_FREE_LIST | cKT_Player::TS_LOAN_64 | cKT_Player::TS_LOAN_128 |
                                cKT_Player::TS_TRANSFER_8 | cKT_Player::TS_TRANSFER_16 | cKT_Player::TS_TRANSFER_32 |
                                cKT_Player::TS_TRANSFER_0x2000;
    return !Players_Rankings_Is_Full_Club_ID(Club_Of(player)) || (player.Get_Transfer_Status() & LISTED) != 0;
}
}  // namespace

template <typename Test>
int32_t cKT_Players::Collect(cBPC_Filter<cID>* out, Test test) const {
    // The players are walked twice: first to count, so that the list is allocated once at its
    // exact size, then to fill it. The test must give the same answers on both walks, or the
    // allocated size no longer fits.
    int32_t count = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Player* player = Item_At(line);
        if (player != nullptr && test(*player)) ++count;
    }
    // A null list makes this a pure count.
    if (out == nullptr) return count;
    out->Clear();
    if (count == 0) return 0;
    out->Allocate(nullptr, count);
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Player* player = Item_At(line);
        if (player == nullptr || !test(*player)) continue;
        cID id;
        player->Get_ID(&id);
        out->Add(id);
    }
    return count;
}

int32_t cKT_Players::List_Available(cBPC_Filter<cID>* out) const { return Collect(out, Is_Available); }

int32_t cKT_Players::Find_All(cBPC_Filter<cID>* out, KT_Player_Test test) const {
    // Without a test the list is not even cleared, whereas a test nobody passes leaves it empty.
    if (test == nullptr) return 0;
    // The test receives an empty ID as its first argument, so it has to judge by the player
    // pointer. Any non-zero answer takes the player.
    return Collect(out, [test](const cKT_Player& player) { return test(cID(), &player) != 0; });
}
