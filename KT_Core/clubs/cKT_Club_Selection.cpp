/** @file cKT_Club_Selection.cpp A club's line-up: its tactic, the selection for a match, squad depth, group counts and bots. */
#include <algorithm>
#include <array>
#include <iterator>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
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

// Inserts before the first candidate scoring no more than him; a ninth falls off the end.
void Add_Candidate(cKT_Depth_Group& group, cID player, float score) {
    uint32_t at = 0;
    while (at < group.count && group.candidates[at].score > score) ++at;
    if (at >= static_cast<uint32_t>(cKT_Depth_Group::CANDIDATES)) return;
    const uint32_t last = std::min<uint32_t>(group.count, cKT_Depth_Group::CANDIDATES - 1);
    for (uint32_t i = last; i > at; --i) group.candidates[i] = group.candidates[i - 1];
    group.candidates[at] = cKT_Depth_Candidate{score, player};
    group.count = std::min<uint32_t>(group.count + 1, cKT_Depth_Group::CANDIDATES);
}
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
    if (selection.Count_Starters() > 0 && !selection.Validate(competition)) return &selection;
    if (selection.Auto_Select(with, competition)) return &selection;
    BPC_WarningPrintf("Cant get the lineup for this manager / Tactic");
    return nullptr;
}

void cKT_Club::Build_Depth_Chart(cKT_Depth_Chart* chart, bool include_unavailable) const {
    if (chart == nullptr) return;
    *chart = cKT_Depth_Chart{};
    chart->squad_size = static_cast<int32_t>(staff.squad.size());
    const cKT_Tactic* with = Get_Tactic();
    if (with != nullptr) {
        for (const KT_Tactic_Slot& slot : with->slots) {
            bool fits = false;
            for (int32_t g = 0; g < chart->group_count; ++g) {
                cKT_Depth_Group& group = chart->groups[g];
                if (Get_Role_Suitability(slot.position, group.position) >= 1.0f) {
                    ++group.slots;
                    fits = true;
                }
            }
            if (!fits && chart->group_count < cKT_Depth_Chart::GROUPS) {
                cKT_Depth_Group& group = chart->groups[chart->group_count++];
                group.position = slot.position;
                group.slots = 1;
            }
        }
    }
    // A squad holds few positions: each one's best group is found once, at its first player.
    constexpr int32_t NOT_YET = -1;
    std::array<int8_t, 256> group_of;
    std::array<float, 256> fit_of;
    group_of.fill(NOT_YET);
    for (cID player_id : staff.squad) {
        const cKT_Player* player = cKT_Player::Resolve(player_id);
        if (player == nullptr) continue;
        if ((player->Get_Transfer_Status() & TS_DEPTH_LISTED) != 0) ++chart->listed;
        else ++chart->unlisted;
        if (chart->group_count == 0 || (player->Is_Unavailable() && !include_unavailable)) continue;
        const uint8_t position = player->Get_Position();
        if (group_of[position] == NOT_YET) {
            int32_t best_group = 0;
            float best = 0.0f;
            for (int32_t g = 0; g < chart->group_count; ++g) {
                const float fit = Get_Role_Suitability(chart->groups[g].position, position);
                if (fit > best) {
                    best = fit;
                    best_group = g;
                }
            }
            group_of[position] = static_cast<int8_t>(best_group);
            fit_of[position] = best;
        }
        const float score =
            static_cast<float>(player->Calc_Current_Rating()) * std::min(fit_of[position], DEPTH_SUITABILITY_CAP);
        Add_Candidate(chart->groups[group_of[position]], player_id, score);
    }
}

void cKT_Club::Rebuild_Lineup() {
    for (cID player_id : staff.squad)
        if (cKT_Player* player = cKT_Player::Resolve(player_id)) player->Set_Squad_Role(DEEPEST);
    cKT_Depth_Chart chart;
    Build_Depth_Chart(&chart, true);
    for (int32_t g = 0; g < chart.group_count; ++g) {
        const cKT_Depth_Group& group = chart.groups[g];
        for (uint32_t k = 0; k < group.count; ++k) {
            cKT_Player* player = cKT_Player::Resolve(group.candidates[k].player);
            if (player == nullptr) continue;
            player->Set_Squad_Role(std::min(static_cast<int32_t>(k / group.slots), DEEPEST));
        }
    }
}

void cKT_Club::Refresh_Lineup_And_Rating() {
    if (KT_Game_Core == nullptr || (KT_Game_Core->clock.flags & KT_CLOCK_WEEK_MARK) == 0) return;
    KT_Club_Services().Rebuild_Lineup(*this);
    rating = 0;
    rating = static_cast<uint8_t>(std::clamp(Get_Rating(), 0, static_cast<int32_t>(MAX_RATING)));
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
