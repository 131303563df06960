/** @file cKT_Club_Strength.cpp A club's rating, squad quality, group strength, best players, orderings and special roles. */
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_PlayerValues.h"
#include "KT_Positions.h"
#include "KT_Squad_Lookup.h"
#include "cKT_Club.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

// Rates a club by the current ratings of its squad's players and picks the holders of its special
// roles. Several strength queries turn staff.squad into resolved players through Squad_Players,
// then sum, average or sort them. Role choice starts from the line-up for the club's competition:
// Role_Candidates_Of works out the starters' values, Choose_Role_From finds the highest, and
// Set_Special_Role_Player stores that player for the kind and for those that share its holder. The
// static comparisons order club indices or player IDs, and put entries that resolve to nothing
// last.
constexpr int32_t BEST_ELEVEN = 11;
constexpr int32_t QUALITY_PLAYERS = 16;
constexpr int32_t CLUB_STRENGTH_ALL_GROUPS = 5;
constexpr int32_t CLUB_STRENGTH_ALL_KINDS = 9;
constexpr int32_t BEST_CONSIDERED = 100;
constexpr int32_t TOP_CONSIDERED = 50;
enum : int32_t {
    ROLE_CAPTAIN = 0,
    ROLE_CORNER_A = 1,
    ROLE_CORNER_B = 2,
    ROLE_FREE_KICK_A = 3,
    ROLE_FREE_KICK_B = 4,
    ROLE_FREE_KICK_C = 5,
    ROLE_DEFENDING_FREE_KICK = 6,
    ROLE_PENALTY = 7,
};

// Group 5 takes every player.
bool In_Group(const cKT_Player& player, int32_t group) {
    return group == CLUB_STRENGTH_ALL_GROUPS || Get_Position_Group(player.Get_Position()) == group;
}

// The squad's players that resolve, in squad order, at most `limit` squad entries looked at.
std::vector<const cKT_Player*> Squad_Players(const cKT_NG_Staff& staff, size_t limit = SIZE_MAX) {
    std::vector<const cKT_Player*> players;
    // Entries that do not resolve use up the limit too: with a limit of 100 and 4 such entries
    // among the first 100, 96 players come back.
    for (size_t i = 0; i < staff.squad.size() && i < limit; ++i)
        if (const cKT_Player* player = cKT_Player::Resolve(staff.squad[i])) players.push_back(player);
    return players;
}

// Best first, equal ratings in squad order; each rating worked out once.
void Sort_By_Rating(std::vector<const cKT_Player*>& players) {
    std::vector<std::pair<int32_t, const cKT_Player*>> rated;
    for (const cKT_Player* player : players) rated.emplace_back(player->Calc_Current_Rating(), player);
    // Compares the ratings alone. The pair's own ordering would settle ties by pointer address and
    // lose the squad order that the stable sort keeps.
    std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < rated.size(); ++i) players[i] = rated[i].second;
}

cID Player_ID(const cKT_Player& player) {
    cID id;
    player.Get_ID(&id);
    return id;
}

// A club of the collection by index, reported through the collection's own errors when there is none.
const cKT_Club* Indexed_Club(int32_t index) {
    return KT_Game_Core != nullptr ? KT_Game_Core->clubs[index] : nullptr;
}

// A starter's values for every special role, asked of him once: the roles share their skills.
struct Role_Candidate {
    const cKT_Player* player = nullptr;
    int32_t values[cKT_Club::SPECIAL_ROLES] = {};
    bool defender = false;
};

Role_Candidate Role_Values(const cKT_Player& player) {
    Role_Candidate candidate;
    candidate.player = &player;
    const int32_t rating = player.Calc_Current_Rating();
    const int32_t delivery = player.Get_Effective_Skill_14();
    const int32_t shooting = player.Get_Effective_Skill_17();
    candidate.values[ROLE_CAPTAIN] = rating;
    candidate.values[ROLE_CORNER_A] = candidate.values[ROLE_CORNER_B] = delivery;
    // With 60 for skill 17 and 70 for skill 14, each of the three attacking free kick kinds gets
    // 130, while the corners and the defending free kick get 70. Kinds that share a holder must
    // have equal values here, or the result would depend on which of them was chosen last.
    candidate.values[ROLE_FREE_KICK_A] = candidate.values[ROLE_FREE_KICK_B] = candidate.values[ROLE_FREE_KICK_C] =
        shooting + delivery;
    candidate.values[ROLE_DEFENDING_FREE_KICK] = delivery;
    candidate.values[ROLE_PENALTY] = shooting + player.Get_Effective_Skill_10();
    candidate.defender = Get_Position_Group(player.Get_Position()) == KT_POSITION_GROUP_DEFENCE;
    return candidate;
}

// The value a special role is chosen by; false when the player does not qualify.
bool Role_Value(int32_t kind, const Role_Candidate& candidate, int32_t* value) {
    // The kind indexes the values array, so it is checked first; on this path *value stays as the
    // caller set it.
    if (kind < 0 || kind >= cKT_Club::SPECIAL_ROLES) return false;
    *value = candidate.values[kind];
    return kind != ROLE_DEFENDING_FREE_KICK || candidate.defender;
}

// The kinds that always share their holder with `kind`: corners 1-2, attacking free kicks 3-5.
void Role_Range(int32_t kind, int32_t* first, int32_t* last) {
    if (kind == ROLE_CORNER_A || kind == ROLE_CORNER_B) {
        *first = ROLE_CORNER_A;
        *last = ROLE_CORNER_B;
    } else if (kind >= ROLE_FREE_KICK_A && kind <= ROLE_FREE_KICK_C) {
        *first = ROLE_FREE_KICK_A;
        *last = ROLE_FREE_KICK_C;
    }
}

// The candidates of starter slots 1-10 of the line-up that resolve and are active, in slot order (the
// goalkeeper's slot 0 never takes a role).
struct Role_Candidates {
    Role_Candidate slots[cKT_Team_Selection::STARTERS];
    int32_t count = 0;
};

Role_Candidates Role_Candidates_Of(const cKT_Team_Selection* lineup) {
    Role_Candidates candidates;
    if (lineup == nullptr) return candidates;
    const cKT_Squad_Lookup resolve;
    for (int32_t slot = 1; slot < cKT_Team_Selection::STARTERS; ++slot) {
        const cKT_Player* player = resolve(lineup->starters[slot].player);
        // Accepted starters are packed without gaps, so an index into slots is not a line-up slot.
        // Slot order survives, and Choose_Role_From relies on it for ties.
        if (player != nullptr && player->Is_Active() != 0) candidates.slots[candidates.count++] = Role_Values(*player);
    }
    return candidates;
}

// The holder of a role chosen from the line-up's candidates.
void Choose_Role_From(cKT_Club& club, int32_t kind, const cKT_Team_Selection* lineup, const Role_Candidates& candidates) {
    const cKT_Player* best = nullptr;
    int32_t best_value = 0;
    for (int32_t i = 0; i < candidates.count; ++i) {
        int32_t value = 0;
        if (!Role_Value(kind, candidates.slots[i], &value)) continue;
        // The null test lets the first qualifying player in even when his value is 0; comparing
        // with best_value alone would pass him over.
        if (best == nullptr || value > best_value) {
            best = candidates.slots[i].player;
            best_value = value;
        }
    }
    // Nobody qualified. A captain is still named from starter slot 1, whose ID is stored without
    // the active check, unless its index is 0. Other kinds keep their present holder: a line-up
    // without a defender leaves the defending free kick as it was.
    if (best == nullptr) {
        if (kind == ROLE_CAPTAIN && lineup != nullptr) club.Set_Special_Role_Player(ROLE_CAPTAIN, lineup->starters[1].player);
        return;
    }
    const cID holder = Player_ID(*best);
    int32_t first = kind, last = kind;
    Role_Range(kind, &first, &last);
    for (int32_t k = first; k <= last; ++k) club.Set_Special_Role_Player(k, holder);
}

}  // namespace

// A stored non-zero rating wins. Otherwise the average of the best eleven current ratings is
// worked out on each call and not stored, so the rating field stays 0.
int32_t cKT_Club::Get_Rating() const {
    if (rating != 0) return rating;
    // Only the best ratings' sum counts, so their order among themselves does not matter.
    std::vector<int32_t> ratings;
    for (const cKT_Player* player : Squad_Players(staff)) ratings.push_back(player->Calc_Current_Rating());
    // A squad with fewer than eleven resolved players is averaged over those it has: nine players
    // with a sum of 630 give 70.
    const size_t counted = std::min<size_t>(ratings.size(), BEST_ELEVEN);
    if (counted == 0) return 0;
    std::partial_sort(ratings.begin(), ratings.begin() + static_cast<std::ptrdiff_t>(counted), ratings.end(),
                      std::greater<>());
    int32_t sum = 0;
    for (size_t i = 0; i < counted; ++i) sum += ratings[i];
    // Integer division drops the fraction: a sum of 775 over eleven players gives 70.
    return sum / static_cast<int32_t>(counted);
}

// For a user's club this is a sum, not an average: sixteen players rated 70 give 1120. Other
// clubs, and a game without a current user, get the constant 1.
float cKT_Club::Get_Squad_Quality() const {
    if (!Is_User_Club() || KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return 1.0f;
    cBPC_Filter<cID> list;
    staff.Get_Players_By_Rating(&list);
    float sum = 0.0f;
    int32_t taken = 0;
    for (int32_t i = 0; i < list.GetCount() && taken < QUALITY_PLAYERS; ++i) {
        const cKT_Player* player = cKT_Player::Resolve(list.GetAt(i));
        // Skipped before taken is raised, so an ID that does not resolve does not use up one of
        // the sixteen places.
        if (player == nullptr) continue;
        sum += static_cast<float>(player->Calc_Current_Rating());
        ++taken;
    }
    return sum;
}

float cKT_Club::Get_Group_Strength(int32_t group) const {
    if (KT_Game_Core == nullptr) return 0.0f;
    // The level is measured against the game's reference; none gives no strength.
    const float reference = KT_Scout_Reference(KT_Game_Core->players.real_players);
    // Written as a negation so that a NaN reference is turned away along with zero and negative
    // ones, before it is divided by.
    if (!(reference > 0.0f)) return 0.0f;
    double sum = 0.0;
    int32_t count = 0;
    for (const cKT_Player* player : Squad_Players(staff)) {
        if (!In_Group(*player, group)) continue;
        sum += static_cast<double>(player->Get_Scouting_Progress() / reference);
        ++count;
    }
    // The mean share of the reference as a percentage: with a reference of 80, players at 40 and
    // 60 give 0.5 and 0.75, so 62.5. An empty group gives 0 instead of dividing by zero.
    return count == 0 ? 0.0f : static_cast<float>(sum / count * 100.0);
}

// Either pointer may be null when that count is not wanted. The totals are reset first, so an
// empty squad gives 0 and not the caller's old value.
void cKT_Club::Get_Discipline_Counts(int32_t* yellow, int32_t* red) const {
    if (yellow != nullptr) *yellow = 0;
    if (red != nullptr) *red = 0;
    for (const cKT_Player* player : Squad_Players(staff)) {
        const cKT_PlayerStats& stats = player->Get_Stats();
        if (yellow != nullptr) *yellow += static_cast<int32_t>(stats.Get_Yellow_Cards(CLUB_STRENGTH_ALL_KINDS, cID()));
        if (red != nullptr) *red += static_cast<int32_t>(stats.Get_Red_Cards(CLUB_STRENGTH_ALL_KINDS, cID()));
    }
}

// Fills all `count` places of ids, so the caller's array must be that long; with three players in
// the group and a count of 5, the last two are empty IDs. The answer tells whether `wanted` is
// among them. Squad entries after the first 100 are not considered, however high their rating.
bool cKT_Club::Get_Best_Players(cID* ids, int32_t count, cID wanted, int32_t group) const {
    if (ids == nullptr || count <= 0) return false;
    std::vector<const cKT_Player*> players = Squad_Players(staff, BEST_CONSIDERED);
    std::erase_if(players, [group](const cKT_Player* p) { return !In_Group(*p, group); });
    Sort_By_Rating(players);
    bool found = false;
    for (int32_t i = 0; i < count; ++i) {
        ids[i] = i < static_cast<int32_t>(players.size()) ? Player_ID(*players[static_cast<size_t>(i)]) : cID();
        // An ID with a zero index or type is never looked for, since an empty one would match the
        // empty IDs that pad the array.
        found = found || (wanted.GetItemIndex() != 0 && wanted.GetTypeIndex() != 0 && ids[i] == wanted);
    }
    return found;
}

// Ranks the first 50 squad entries, so a player listed later gives false whatever his rating.
// Equal ratings keep squad order, which can decide who makes the cut.
bool cKT_Club::Is_Among_Top_Players(cID player, int32_t n) const {
    std::vector<cID> ids(staff.squad.begin(), staff.squad.begin() + std::min<size_t>(staff.squad.size(), TOP_CONSIDERED));
    // IDs that are no player's go last.
    std::stable_sort(ids.begin(), ids.end(), [](cID a, cID b) {
        const cKT_Player* left = cKT_Player::Resolve(a);
        const cKT_Player* right = cKT_Player::Resolve(b);
        if (left == nullptr || right == nullptr) return left != nullptr && right == nullptr;
        return left->Calc_Current_Rating() > right->Calc_Current_Rating();
    });
    const auto at = std::find(ids.begin(), ids.end(), player);
    // The position counts from 0, so n = 3 accepts positions 0 to 2, and n = 0 accepts nobody.
    return at != ids.end() && at - ids.begin() < n;
}

int32_t cKT_Club::Get_Average_Disclosed_Fact(int32_t fact) const {
    const cKT_NG_Disclosers* disclosers = KT_Disclosers();
    return disclosers != nullptr ? disclosers->Club_Reference(fact, id, 0) : 0;
}

// Orders by the low byte of flags2, higher first. The stored rating decides only when both bytes
// are 0; two clubs with the same non-zero byte count as equal whatever their ratings.
bool cKT_Club::Compare_By_Status_Rating(int32_t a, int32_t b) {
    const cKT_Club* left = Indexed_Club(a);
    const cKT_Club* right = Indexed_Club(b);
    if (left == nullptr || right == nullptr) return left != nullptr && right == nullptr;
    const uint32_t left_copy = left->flags2 & 0xFFu;
    const uint32_t right_copy = right->flags2 & 0xFFu;
    if (left_copy == 0 && right_copy == 0) return left->rating > right->rating;
    return left_copy > right_copy;
}

// Uses the rating field as stored, not Get_Rating, so a club whose field is 0 sorts as 0 even if
// its squad would give it an average.
bool cKT_Club::Compare_By_Rating(int32_t a, int32_t b) {
    const cKT_Club* left = Indexed_Club(a);
    const cKT_Club* right = Indexed_Club(b);
    if (left == nullptr || right == nullptr) return left != nullptr && right == nullptr;
    return left->rating > right->rating;
}

// Ascending by name_ref, unlike the rating orders, which put the larger value first.
bool cKT_Club::Compare_By_Name(int32_t a, int32_t b) {
    const cKT_Club* left = Indexed_Club(a);
    const cKT_Club* right = Indexed_Club(b);
    if (left == nullptr || right == nullptr) return left != nullptr && right == nullptr;
    return left->name_ref < right->name_ref;
}

bool cKT_Club::Compare_Player_Rating(cID a, cID b) {
    const cKT_Player* left = cKT_Player::Resolve(a);
    const cKT_Player* right = cKT_Player::Resolve(b);
    if (left == nullptr || right == nullptr) return left != nullptr && right == nullptr;
    return left->Calc_Current_Rating() > right->Calc_Current_Rating();
}

// An ID with index 0 is ignored, so this cannot empty a role; Clear_Special_Role does that by
// calling Set_Special_Role directly.
void cKT_Club::Set_Special_Role_Player(int32_t kind, cID player) {
    if (player.GetItemIndex() == 0) return;
    Set_Special_Role(kind, player);
}

// Empties the kinds that share the holder as well: clearing kind 1 also clears kind 2.
void cKT_Club::Clear_Special_Role(int32_t kind) {
    int32_t first = kind, last = kind;
    Role_Range(kind, &first, &last);
    for (int32_t k = first; k <= last; ++k) Set_Special_Role(k, cID());
}

void cKT_Club::Clear_All_Special_Roles() {
    for (int32_t kind = 0; kind < SPECIAL_ROLES; ++kind) Clear_Special_Role(kind);
}

void cKT_Club::Choose_Special_Role_Player(int32_t kind) {
    // Acts only on the object the game's collection holds under this ID; a copy of the club
    // changes nothing.
    if (kind < 0 || kind >= SPECIAL_ROLES || KT_Game_Core == nullptr || KT_Game_Core->clubs.Find(id) != this) return;
    const cKT_Team_Selection* lineup = Get_Lineup(competition);
    Choose_Role_From(*this, kind, lineup, Role_Candidates_Of(lineup));
}

void cKT_Club::Choose_All_Special_Role_Players() {
    if (KT_Game_Core == nullptr || KT_Game_Core->clubs.Find(id) != this) return;
    // Choosing a role leaves the line-up and its players as they are, so both are asked once for all of them.
    const cKT_Team_Selection* lineup = Get_Lineup(competition);
    const Role_Candidates candidates = Role_Candidates_Of(lineup);
    for (int32_t kind = 0; kind < SPECIAL_ROLES; ++kind) Choose_Role_From(*this, kind, lineup, candidates);
}

// Chooses again for the roles this player holds. The choice reads the present line-up, so he can
// be picked again while he is still an active starter in slots 1-10; take him out of it first.
void cKT_Club::Replace_Special_Role_Player(cID player) {
    if (player.GetItemIndex() == 0) return;
    for (int32_t kind : {ROLE_CAPTAIN, ROLE_DEFENDING_FREE_KICK, ROLE_FREE_KICK_B, ROLE_FREE_KICK_A, ROLE_FREE_KICK_C,
                         ROLE_CORNER_A, ROLE_CORNER_B})
        if (Get_Special_Role_Player(kind) == player) Choose_Special_Role_Player(kind);
    // The user's club takes its penalty taker from the user's own penalty order.
    if (Get_Special_Role_Player(ROLE_PENALTY) != player) return;
    // A user's club for which no user is found keeps its present penalty taker.
    if (!Is_User_Club()) {
        Choose_Special_Role_Player(ROLE_PENALTY);
    } else if (cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.Find_By_Club(id) : nullptr) {
        user->Replace_Penalty_Taker(player);
    }
}
