/** @file cKT_Club_Selection.cpp A club's line-up: its tactic, the selection for a match, squad depth, group counts and bots. */
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <iterator>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "KT_Squad_Lookup.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Clock.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "kt_core.h"

namespace {
constexpr int32_t ENOUGH_PLAYERS = 15;  // a club needs more than this many available
constexpr float DEPTH_SUITABILITY_CAP = 1.1f;
constexpr int32_t DEEPEST = 3;           // outside the plans
constexpr uint16_t TS_DEPTH_LISTED = 8;  // transfer-status bit 3
constexpr int32_t TOTAL = cKT_Club::GROUP_COUNTS - 1;

// The group counts' place of a position group: goalkeepers, defenders, midfielders, attackers; -1 for none.
int32_t Count_Place(uint8_t group) {
    switch (group) {
        case KT_POSITION_GROUP_GOALKEEPER: return 0;
        case KT_POSITION_GROUP_DEFENCE: return 1;
        case KT_POSITION_GROUP_MIDFIELD: return 2;
        case KT_POSITION_GROUP_ATTACK: return 3;
        default: return -1;
    }
}

// Where each candidate of a chart stands in the squad, kept in step with the chart's candidates.
struct Depth_Places {
    uint16_t at[cKT_Depth_Chart::GROUPS][cKT_Depth_Group::CANDIDATES];
};

// Inserts before the first candidate scoring no more than him; a ninth falls off the end.
void Add_Candidate(cKT_Depth_Group& group, uint16_t* places, cID player, uint16_t place, float score) {
    // The candidates stay highest first: a full group whose last scores more keeps all eight.
    if (group.count >= static_cast<uint32_t>(cKT_Depth_Group::CANDIDATES) &&
        group.candidates[cKT_Depth_Group::CANDIDATES - 1].score > score)
        return;
    uint32_t at = 0;
    while (at < group.count && group.candidates[at].score > score) ++at;
    if (at >= static_cast<uint32_t>(cKT_Depth_Group::CANDIDATES)) return;
    const uint32_t last = std::min<uint32_t>(group.count, cKT_Depth_Group::CANDIDATES - 1);
    for (uint32_t i = last; i > at; --i) {
        group.candidates[i] = group.candidates[i - 1];
        places[i] = places[i - 1];
    }
    group.candidates[at] = cKT_Depth_Candidate{score, player};
    places[at] = place;
    group.count = std::min<uint32_t>(group.count + 1, cKT_Depth_Group::CANDIDATES);
}

// The groups a tactic's positions make and each position's best group: the same for every squad of that shape.
// Every code beyond the table reads as no position, so codes 0..18 stand for all.
struct Depth_Layout {
    std::array<uint8_t, cKT_Tactic::SLOT_COUNT> shape{};
    int32_t group_count = 0;
    uint8_t position[cKT_Depth_Chart::GROUPS] = {};
    uint32_t slots[cKT_Depth_Chart::GROUPS] = {};
    int8_t group_of[KT_POSITION_COUNT + 1] = {};
    float fit_of[KT_POSITION_COUNT + 1] = {};
};

Depth_Layout Make_Depth_Layout(const std::array<uint8_t, cKT_Tactic::SLOT_COUNT>& shape) {
    Depth_Layout layout;
    layout.shape = shape;
    for (const uint8_t slot : shape) {
        bool fits = false;
        for (int32_t g = 0; g < layout.group_count; ++g) {
            if (Get_Role_Suitability(slot, layout.position[g]) >= 1.0f) {
                ++layout.slots[g];
                fits = true;
            }
        }
        if (!fits && layout.group_count < cKT_Depth_Chart::GROUPS) {
            layout.position[layout.group_count] = slot;
            layout.slots[layout.group_count++] = 1;
        }
    }
    for (uint8_t position = 0; position <= KT_POSITION_COUNT; ++position) {
        int32_t best_group = 0;
        float best = 0.0f;
        for (int32_t g = 0; g < layout.group_count; ++g) {
            const float fit = Get_Role_Suitability(layout.position[g], position);
            if (fit > best) {
                best = fit;
                best_group = g;
            }
        }
        layout.group_of[position] = static_cast<int8_t>(best_group);
        layout.fit_of[position] = std::min(best, DEPTH_SUITABILITY_CAP);
    }
    return layout;
}

// The world's managers use a few dozen shapes: each shape's layout is kept in a slot chosen by the shape, and
// made again only when another shape took the slot.
const Depth_Layout& Layout_Of(const cKT_Tactic& tactic) {
    constexpr size_t KEPT = 256;
    struct Kept {
        bool made = false;
        Depth_Layout layout;
    };
    thread_local std::array<Kept, KEPT> kept;
    std::array<uint8_t, cKT_Tactic::SLOT_COUNT> shape;
    uint32_t hash = 2166136261u;
    for (size_t k = 0; k < shape.size(); ++k) {
        shape[k] = tactic.slots[k].position;
        hash = (hash ^ shape[k]) * 16777619u;
    }
    Kept& slot = kept[(hash ^ (hash >> 16)) % KEPT];
    if (!slot.made || slot.layout.shape != shape) {
        slot.layout = Make_Depth_Layout(shape);
        slot.made = true;
    }
    return slot.layout;
}

// The best eleven current ratings seen and their mean: the rating of a club that has none noted. Only their sum
// counts, so they are kept unordered and a rating better than the weakest kept one takes its place.
class Best_Eleven {
public:
    void Add(int32_t value) {
        if (held < ELEVEN) {
            best[held++] = value;
            if (held == ELEVEN) weakest = Weakest();
            return;
        }
        if (value <= best[weakest]) return;
        best[weakest] = value;
        weakest = Weakest();
    }
    int32_t Mean() const {
        if (held == 0) return 0;
        int32_t sum = 0;
        for (size_t i = 0; i < held; ++i) sum += best[i];
        return sum / static_cast<int32_t>(held);
    }

private:
    static constexpr size_t ELEVEN = 11;
    size_t Weakest() const {
        size_t at = 0;
        for (size_t i = 1; i < ELEVEN; ++i)
            if (best[i] < best[at]) at = i;
        return at;
    }
    std::array<int32_t, ELEVEN> best{};
    size_t held = 0;
    size_t weakest = 0;  // the place of the lowest once eleven are held
};

// What a rebuild keeps of its walk over the squad: the first places' players as resolved, and the ratings.
struct Squad_Walk {
    static constexpr size_t KEPT = 128;
    cKT_Player* players[KEPT];
    Best_Eleven best;
};

void Fill_Depth_Chart(const cKT_Club& club, cKT_Depth_Chart* chart, bool include_unavailable, Depth_Places* places,
                      Squad_Walk* walk) {
    *chart = cKT_Depth_Chart{};
    const std::vector<cID>& squad = club.staff.squad;
    chart->squad_size = static_cast<int32_t>(squad.size());
    const cKT_Tactic* with = club.Get_Tactic();
    const Depth_Layout* layout = with != nullptr ? &Layout_Of(*with) : nullptr;
    if (layout != nullptr) {
        chart->group_count = layout->group_count;
        for (int32_t g = 0; g < layout->group_count; ++g) {
            chart->groups[g].position = layout->position[g];
            chart->groups[g].slots = layout->slots[g];
        }
    }
    const cKT_Squad_Lookup resolve;
    // Read once: the chart's writes would otherwise have the squad's size and place fetched again each turn.
    const cID* const ids = squad.data();
    const size_t size = squad.size();
    for (size_t i = 0; i < size; ++i) {
        cKT_Player* player = resolve(ids[i]);
        if (walk != nullptr && i < Squad_Walk::KEPT) walk->players[i] = player;
        if (player == nullptr) continue;
        if ((player->Get_Transfer_Status() & TS_DEPTH_LISTED) != 0) ++chart->listed;
        else ++chart->unlisted;
        const bool placed = chart->group_count != 0 && (include_unavailable || !player->Is_Unavailable());
        if (!placed && walk == nullptr) continue;
        const int32_t current = player->Calc_Current_Rating();
        if (walk != nullptr) walk->best.Add(current);
        if (!placed) continue;
        const uint8_t position = player->Get_Position() <= KT_POSITION_COUNT ? player->Get_Position() : 0;
        const int32_t g = layout->group_of[position];
        const float score = static_cast<float>(current) * layout->fit_of[position];
        Add_Candidate(chart->groups[g], places->at[g], ids[i], static_cast<uint16_t>(std::min<size_t>(i, UINT16_MAX)),
                      score);
    }
}

int32_t Best_Eleven_Mean(const cKT_NG_Staff& staff) {
    Best_Eleven best;
    const cKT_Squad_Lookup resolve;
    for (cID member : staff.squad)
        if (const cKT_Player* player = resolve(member)) best.Add(player->Calc_Current_Rating());
    return best.Mean();
}

// The rating the latest rebuild measured on its walk, for the week's refresh that asked for that rebuild.
struct Rebuild_Rating {
    const cKT_Club* club = nullptr;
    int32_t mean = 0;
};
thread_local Rebuild_Rating last_rebuild;
}  // namespace

cID cKT_Club::Get_Tactic_ID() const {
    const cID boss = staff.manager;
    if (boss.GetItemIndex() != 0 && boss.GetTypeIndex() == KTCORE_TYPEID_Manager) {
        cID chosen;
        if (KT_Club_Services().Find_Manager_Tactic(boss.GetItemIndex(), &chosen)) return chosen;
    } else if (boss.GetItemIndex() != 0 && boss.GetTypeIndex() == KTCORE_TYPEID_User && KT_Game_Core != nullptr) {
        if (const cKT_User* user = KT_Game_Core->users.Item_At(boss.GetItemIndex())) return user->Get_Tactic_ID();
    }
    return tactic;
}

cKT_Tactic* cKT_Club::Get_Tactic() const {
    const cID tactic_id = Get_Tactic_ID();
    if (KT_Game_Core == nullptr || tactic_id.GetTypeIndex() != KTCORE_TYPEID_Tactic || tactic_id.GetItemIndex() == 0)
        return nullptr;
    return KT_Game_Core->tactics.Get_Tactic(tactic_id.GetItemIndex());
}

void cKT_Club::Set_Tactic_ID(cID tactic_id) {
    if (tactic_id == tactic) return;
    tactic = tactic_id;
    Mark_Changed();
    KT_Club_Services().Rebuild_Lineup(*this);
}

cKT_Team_Selection* cKT_Club::Get_Lineup(cID competition) {
    cKT_Tactic* with = Get_Tactic();
    if (with == nullptr) return nullptr;
    if (selection.club != id) selection.Set_Club(id);
    if (selection.Stands_For(competition)) return &selection;
    if (selection.Auto_Select(with, competition)) return &selection;
    BPC_WarningPrintf("Cant get the lineup for this manager / Tactic");
    return nullptr;
}

void cKT_Club::Build_Depth_Chart(cKT_Depth_Chart* chart, bool include_unavailable) const {
    if (chart == nullptr) return;
    Depth_Places places;
    Fill_Depth_Chart(*this, chart, include_unavailable, &places, nullptr);
}

void cKT_Club::Rebuild_Lineup() {
    cKT_Depth_Chart chart;
    Depth_Places places;
    Squad_Walk walk;
    Fill_Depth_Chart(*this, &chart, true, &places, &walk);
    const cKT_Squad_Lookup resolve;
    const auto player_at = [&](size_t place, cID id) { return place < Squad_Walk::KEPT ? walk.players[place] : resolve(id); };
    // Everyone outside the chart is put outside the plans, then the chart's candidates get their places; a role
    // is written only where it changes (an unchanged deep role is noted already).
    std::bitset<Squad_Walk::KEPT> in_chart;
    for (int32_t g = 0; g < chart.group_count; ++g)
        for (uint32_t k = 0; k < chart.groups[g].count; ++k)
            if (places.at[g][k] < Squad_Walk::KEPT) in_chart.set(places.at[g][k]);
    const auto put = [](cKT_Player* player, int32_t role) {
        if (player != nullptr && player->Get_Squad_Role() != role) player->Set_Squad_Role(role);
    };
    for (size_t i = 0; i < staff.squad.size(); ++i)
        if (i >= Squad_Walk::KEPT || !in_chart.test(i)) put(player_at(i, staff.squad[i]), DEEPEST);
    for (int32_t g = 0; g < chart.group_count; ++g) {
        const cKT_Depth_Group& group = chart.groups[g];
        for (uint32_t k = 0; k < group.count; ++k)
            put(player_at(places.at[g][k], group.candidates[k].player), std::min(static_cast<int32_t>(k / group.slots), DEEPEST));
    }
    last_rebuild = {this, walk.best.Mean()};
}

void cKT_Club::Refresh_Lineup_And_Rating() {
    if (KT_Game_Core == nullptr || (KT_Game_Core->clock.flags & KT_CLOCK_WEEK_MARK) == 0) return;
    last_rebuild = {};
    KT_Club_Services().Rebuild_Lineup(*this);
    // What Get_Rating works out once the noted rating is cleared, without its lists: the rebuild's walk has
    // measured it when the rebuild was this club's own.
    const int32_t mean = last_rebuild.club == this ? last_rebuild.mean : Best_Eleven_Mean(staff);
    rating = static_cast<uint8_t>(std::clamp(mean, 0, static_cast<int32_t>(MAX_RATING)));
}

void cKT_Club::Count_Available_By_Group() {
    std::fill(std::begin(group_counts), std::end(group_counts), uint8_t{0});
    cID items[SQUAD_CAPACITY];
    cBPC_Filter<cID> list;
    list.Allocate(items, SQUAD_CAPACITY);
    staff.Get_Available_Players(&list, competition);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const cKT_Player* player = cKT_Player::Resolve(items[i]);
        if (player == nullptr || player->Is_Active() == 0) continue;
        const int32_t place = Count_Place(Get_Position_Group(player->Get_Position()));
        if (place < 0) continue;
        ++group_counts[place];
        ++group_counts[TOTAL];
    }
}

bool cKT_Club::Has_Enough_Players() {
    if (std::all_of(std::begin(group_counts), std::end(group_counts), [](uint8_t n) { return n == 0; }))
        Count_Available_By_Group();
    return group_counts[TOTAL] > ENOUGH_PLAYERS;
}

cKT_Player* cKT_Club::Create_Bot_For_Position(uint8_t position) {
    if (KT_Game_Core == nullptr) return nullptr;
    const cID bot_id = KT_Game_Core->players.Create_Bot(id);
    cKT_Player* bot = cKT_Player::Resolve(bot_id);
    if (bot == nullptr) return nullptr;
    bot->Set_Nationality_ID(Get_Country_ID());
    if (position != KT_POSITION_NONE) bot->Set_Position(cKT_Player::Normalise_Position(position));
    staff.Add_Person(bot, nullptr);
    return bot;
}

int32_t cKT_Club::Fill_Squad_With_Bots(cID for_competition) {
    cID items[SQUAD_CAPACITY];
    cBPC_Filter<cID> list;
    list.Allocate(items, SQUAD_CAPACITY);
    int32_t count = staff.Get_Available_Players(&list, for_competition);
    if (count >= cKT_Team_Selection::SQUAD_WANTED) return 0;
    if (const cKT_Tactic* with = Get_Tactic()) {
        for (const KT_Tactic_Slot& slot : with->slots) {
            if (count >= cKT_Team_Selection::SQUAD_WANTED) break;
            const bool played = std::any_of(items, items + list.GetCount(), [&slot](cID listed) {
                const cKT_Player* player = cKT_Player::Resolve(listed);
                return player != nullptr && player->Get_Position() == slot.position;
            });
            if (played) continue;
            if (Create_Bot_For_Position(slot.position) == nullptr) return count;
            ++count;
        }
    }
    while (count < cKT_Team_Selection::SQUAD_WANTED) {
        if (Create_Bot_For_Position(KT_POSITION_NONE) == nullptr) return count;
        ++count;
    }
    return count;
}
