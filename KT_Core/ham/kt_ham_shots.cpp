/** @file kt_ham_shots.cpp The simulation pass's attacking steps: penalties, shots, goals and the minutes of players sent off. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BPC_Debug.h"
#include "KT_Positions.h"
#include "cKT_Club.h"
#include "kt_ham.h"
#include "kt_ham_draws.h"

using namespace kt_ham;

namespace {
constexpr int32_t MAX_PENALTIES_PER_PASS = 4;
constexpr uint32_t MAX_CONCEDED = 3;
// A penalty trial's chance: one in twenty gave about three penalties in four games.
constexpr float PENALTY_CHANCE = 0.025f;
constexpr uint32_t MAX_SHOTS = 38;
constexpr int32_t SHARED_SHOTS = 30;
constexpr uint32_t SHOT_WARNING = 31;
constexpr uint32_t MAX_FOLLOW_UPS = 6;
constexpr uint8_t PENALTY_TAKER_ROLE = 7;
constexpr uint8_t PENALTY_GOAL = 1;
constexpr int32_t SHOTS_REACHED_SLOTS_END = 10;

// Measured on the large world's second half-season (seed 2012, 2,560 league quick results) and on 10,000 matches
// between equal squads moved apart by a squad gap (that gap is also their clubs' rating gap).

// A shot is on target for r < ON_TARGET_BASE + ON_TARGET_SLOPE x (S17 + x mod 5) / 100 (was base 0, slope 1:
// r < (S17 + x mod 5) / 100). Taken whole, 65 % of shots were on target, 13.3 a game; now 36.5 %, 7.3 a game. The
// flatter line also narrows the finishing gap between a strong and a weak side, which left the weaker side no
// goal at the widest gaps.
constexpr float ON_TARGET_BASE = 0.2f;
constexpr float ON_TARGET_SLOPE = 0.25f;
// A leftover shot is on target for r below this (was 0.5, which put half of them on target), spoiled in the
// tenth above it.
constexpr float LEFTOVER_ON_TARGET = 0.35f;
constexpr float LEFTOVER_SPOILED = LEFTOVER_ON_TARGET + 0.1f;
// The goal chance per attempt is GOAL_CHANCE_BASE + floor((k + 1) / GOAL_CHANCE_STEP) per cent (was 20 and 3).
// With a third as many shots on target, a base of 20 gave 1.5 goals a game; 36 gives 2.60 (2.70 before the
// on-target change). A step of 5 instead of 3 keeps an upset possible: with 3, the side 40 skill points down
// won or drew 8.9 % of its games, with 5 13.1 %.
constexpr int32_t GOAL_CHANCE_BASE = 36;
constexpr int32_t GOAL_CHANCE_STEP = 5;
// The better side's share s of both sides' shots becomes 0.5 + SHOT_SHARE_SPREAD x (s - 0.5), at most
// MAX_SHOT_SHARE, and both sides together take at most MAX_MATCH_SHOTS (none of these held the shots before).
// Zone duels and territory multiply into the shot index, so the better side's share ran away with the gap: at a
// squad gap of 10 it took 85 % of the shots and won 86 % at home, at 20 98.5 %, and at 40 the other side took no
// shot (37.6 to 0). Now: 79 % and 75.7 % at home (53.5 % away) at 10, 80.6 % at 20, and at 40 the favourite
// wins 86.9 %, the other side taking 4.6 shots to 17.6.
constexpr float SHOT_SHARE_SPREAD = 0.8f;
constexpr float MAX_SHOT_SHARE = 0.78f;
constexpr float MAX_MATCH_SHOTS = 24.0f;

float Shot_Multiplier(float gap) {
    if (gap <= 0.5f) return 3.0f;
    if (gap <= 1.0f) return 3.375f;
    if (gap <= 1.5f) return 3.75f;
    if (gap <= 2.5f) return 4.0f;
    return 4.125f;
}

bool Is_Penalty_Taker(const cKT_Player& player, cID id) {
    const cKT_Club* club = player.Get_Club();
    return club != nullptr && club->Get_Special_Role_Player(PENALTY_TAKER_ROLE) == id;
}

// The first goal slot of the side with a free scorer (free minute for penalties); null when all 8 are used.
S::Goal* Free_Goal_Slot(S& team, bool by_minute) {
    for (int32_t g = 0; g < S::GOALS_USED; ++g)
        if (by_minute ? team.goals[g].minute == 0 : team.goals[g].scorer.GetItemIndex() == 0) return &team.goals[g];
    return nullptr;
}
}  // namespace

void cKT_HAM::Penalties() {
    if (!Has_Lineups()) return;
    int32_t given = 0;
    for (int32_t side = 0; side < 2; ++side) {
        S& team = working.Team(side);
        const int32_t trials = static_cast<int32_t>(team.Get(S::FOULS)) * working.Get_Defence_Share(side) / 100;
        for (int32_t i = 0; i < trials && given < MAX_PENALTIES_PER_PASS && team.Get(S::PENALTIES_CONCEDED) < MAX_CONCEDED; ++i) {
            if (Draw() > PENALTY_CHANCE) continue;
            team.Add(S::PENALTIES_CONCEDED, 1);
            team.Add(S::SHOTS, 1);
            team.Add(S::SHOTS_ON_TARGET, 1);
            ++given;
        }
    }
    for (const int32_t conceding : {1, 0}) {
        const int32_t count = static_cast<int32_t>(working.Team(conceding).Get(S::PENALTIES_CONCEDED));
        if (count > 0) Take_Penalties(conceding, count);
    }
}

void cKT_HAM::Take_Penalties(int32_t conceding, int32_t count) {
    const int32_t side = 1 - conceding;
    if (favourite == side + 1) return;
    cKT_HAM_Lineup& lineup = Side(side);
    cKT_HAM_Entry* takers[cKT_HAM_Lineup::STARTERS] = {};
    uint32_t found = 0;
    for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k) {
        cKT_HAM_Entry& entry = lineup.starters[k];
        if (static_cast<int32_t>(found) >= count || Is_Keeper(entry) || !Starter_On_Pitch(side, k)) continue;
        if (Is_Penalty_Taker(*Pass_Player(entry.Player_ID()), entry.Player_ID())) takers[found++] = &entry;
    }
    if (found == 0) {
        float best = -1.0f;
        for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k) {
            cKT_HAM_Entry& entry = lineup.starters[k];
            if (Is_Keeper(entry) || !Starter_On_Pitch(side, k)) continue;
            const cKT_Player& player = *Pass_Player(entry.Player_ID());
            const float finishing = static_cast<float>((player.Get_Effective_Skill(17) + player.Get_Effective_Skill(10)) / 2);
            if (finishing > best) {
                best = finishing;
                takers[0] = &entry;
                found = 1;
            }
        }
    }
    if (found == 0) return;
    const float length = static_cast<float>(Get_Match_Length());
    const float part = length / static_cast<float>(count);
    S& team = working.Team(side);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t minute = static_cast<int32_t>(Draw() * length / static_cast<float>(count) + static_cast<float>(i) * part);
        cKT_HAM_Entry& taker = *takers[Raw_Draw() % found];
        taker.record.Add(P::SHOTS, 1);
        taker.record.Add(P::SHOTS_ON_TARGET, 1);
        if (count > S::PENALTY_SLOTS) BPC_ErrorPrintf("Too many penalties for the taken list");
        if (i < S::PENALTY_SLOTS) team.penalties[i] = S::Penalty{taker.Player_ID(), static_cast<uint8_t>(minute)};
        if (!Is_Penalty_Scored(conceding, taker.Player_ID())) continue;
        if (S::Goal* slot = Free_Goal_Slot(team, true); slot != nullptr) *slot = S::Goal{taker.Player_ID(), 0, PENALTY_GOAL, minute};
    }
}

bool cKT_HAM::Is_Penalty_Scored(int32_t keeper_side, cID taker_id) {
    if (!Has_Lineups()) return false;
    cKT_HAM_Entry* keeper_entry = Side(keeper_side).Find_Goalkeeper();
    const cKT_Player* keeper = keeper_entry != nullptr ? Active_Player(*keeper_entry) : nullptr;
    const cKT_Player* taker = Pass_Player(taker_id);
    if (keeper == nullptr || taker == nullptr || taker->Is_Active() == 0) return false;
    const float stopping = Keeper_Value(*keeper) / 100.0f;
    const float finishing = (0.4f * Skill(*taker, 17) + 0.4f * Skill(*taker, 10) + 0.2f * Skill(*taker, 12)) / 100.0f;
    const float kick = finishing + 0.2f * Signed_Draw();
    return kick > stopping + 0.2f * Signed_Draw();
}

void cKT_HAM::Set_Shots() {
    if (!Has_Lineups()) return;
    const cKT_HAM_Balance& balance = working.balance;
    auto share = [&](int32_t field) { return static_cast<float>(balance.values[field]) / 100.0f; };
    float index[2] = {share(B::MIDDLE_THIRD) * static_cast<float>(balance.values[B::HOME_MIDFIELD]) / 100.0f *
                          (share(B::FRONT_THIRD) * static_cast<float>(balance.values[B::HOME_ATTACK])),
                      share(B::MIDDLE_THIRD) * static_cast<float>(balance.values[B::AWAY_MIDFIELD]) / 100.0f *
                          (static_cast<float>(balance.values[B::AWAY_ATTACK]) / 100.0f * static_cast<float>(balance.values[B::BACK_THIRD]))};
    const float gap = std::fabs((index[0] - index[1]) / 2.0f);
    const int32_t better = index[0] - index[1] > 0.0f ? 0 : 1;
    float multiplier[2] = {3.0f, 3.0f};
    // The widest gaps keep the top multiplier alone: halving the better side's index and quadrupling the
    // other's gave the weaker side the more shots the clearer it was outplayed.
    multiplier[better] = Shot_Multiplier(gap);
    float made[2] = {std::max(0.0f, multiplier[0] * index[0]), std::max(0.0f, multiplier[1] * index[1])};
    if (const float both = made[0] + made[1]; both > 0.0f) {
        const float kept = std::min(MAX_SHOT_SHARE, 0.5f + SHOT_SHARE_SPREAD * (made[better] / both - 0.5f));
        const float total = std::min(MAX_MATCH_SHOTS, both);
        made[better] = total * kept;
        made[1 - better] = total - made[better];
    }
    for (int32_t side = 0; side < 2; ++side)
        working.Team(side).Set(S::SHOTS, std::min(MAX_SHOTS, Count(static_cast<int32_t>(made[side]))));
}

void cKT_HAM::Share_Shots(int32_t side) {
    if (!Has_Lineups()) return;
    S& team = working.Team(side);
    int32_t left = std::min(SHARED_SHOTS, static_cast<int32_t>(team.Get(S::SHOTS)));
    for (int32_t slot = 1; slot < cKT_HAM_Lineup::STARTERS; ++slot) {
        cKT_HAM_Entry& entry = Side(side).starters[slot];
        if (!entry.Has_Player() || entry.record.Is_Sent_Off()) continue;
        const cKT_Player* player = Pass_Player(entry.Player_ID());
        if (player == nullptr) continue;
        const float chance = Get_Position_Weight(entry.position);
        const float shooting = Skill(*player, 17);  // asked once, not at every shot
        cKT_HAM_PlayerRec& record = entry.record;
        // Nothing else draws while a player's trials run: the generator stays in a register for them.
        cDraw_Run run;
        for (int32_t trials = 0; trials < left;) {
            ++trials;
            if (run.Draw() >= chance) continue;
            const uint32_t x = run.Raw_Draw();
            const float r = run.Draw();
            if (r < ON_TARGET_BASE + ON_TARGET_SLOPE * (shooting + static_cast<float>(x % 5)) / 100.0f) {
                if (r < 0.05f) {
                    record.Add(P::SPOILED_SHOTS, 1);
                    team.Add(S::SPOILED_SHOTS, 1);
                }
                record.Add(P::SHOTS_ON_TARGET, 1);
                team.Add(S::SHOTS_ON_TARGET, 1);
            }
            record.Add(P::SHOTS, 1);
            if (run.Raw_Draw() % 4 == 0 && record.Get(P::FOLLOW_UPS) < MAX_FOLLOW_UPS) record.Add(P::FOLLOW_UPS, 1);
            if (record.Get(P::SHOTS) == SHOT_WARNING) {
                char name[64] = {};
                player->Get_Full_Name(name, sizeof name);
                BPC_ErrorPrintf("Too many shots [%d] for player %s", static_cast<int32_t>(SHOT_WARNING), name);
            }
            --left;
        }
    }
    Share_Leftover_Shots(side, left);
}

void cKT_HAM::Share_Leftover_Shots(int32_t side, int32_t left) {
    cKT_HAM_Lineup& lineup = Side(side);
    auto can_shoot = [&](const cKT_HAM_Entry& entry) {
        return entry.Has_Player() && entry.record.Get(P::SENT_OFF_MINUTE) == 0 &&
               entry.record.Get(P::SHOTS) < static_cast<uint32_t>(SHARED_SHOTS) && On_Pitch(entry);
    };
    while (left > 0) {
        // Slot 10 is drawn only by an exact 1: left alone there, the loop would draw for ever.
        if (std::none_of(lineup.starters + 1, lineup.starters + SHOTS_REACHED_SLOTS_END, can_shoot)) return;
        cKT_HAM_Entry* entry = lineup.Random_Outfield_Entry();
        if (entry == nullptr) return;
        if (!can_shoot(*entry)) continue;
        entry->record.Add(P::SHOTS, 1);
        const float r = Draw();
        if (r < LEFTOVER_ON_TARGET) entry->record.Add(P::SHOTS_ON_TARGET, 1);
        else if (r < LEFTOVER_SPOILED) entry->record.Add(P::SPOILED_SHOTS, 1);
        --left;
    }
}

int32_t cKT_HAM::Goal_Chance(float attack, float defence) {
    const float d = std::clamp((attack - defence) / 100.0f, -0.99f, 0.99f);
    const int32_t magnitude = static_cast<int32_t>(std::fabs(d) * 100.0f);
    const int32_t k = d < 0.0f ? -magnitude : magnitude;
    // floor((k + 1) / GOAL_CHANCE_STEP) in whole numbers, towards minus infinity.
    const int32_t n = k + 1;
    const int32_t steps = n >= 0 ? n / GOAL_CHANCE_STEP : -((GOAL_CHANCE_STEP - 1 - n) / GOAL_CHANCE_STEP);
    return std::clamp(GOAL_CHANCE_BASE + steps, 10, 50);
}

void cKT_HAM::Analyse_Goals() {
    if (!Has_Lineups()) return;
    float defence[2] = {};
    for (int32_t side = 0; side < 2; ++side) {
        float sum = 0.0f;
        int32_t count = 0;
        for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k) {
            const cKT_HAM_Entry& entry = Side(side).starters[k];
            if (Get_Position_Group(entry.position) != KT_POSITION_GROUP_DEFENCE || !Starter_On_Pitch(side, k)) continue;
            const cKT_Player& player = *Pass_Player(entry.Player_ID());
            sum += 0.4f * Skill(player, 21) + 0.2f * Skill(player, 12) + 0.2f * Skill(player, 13) + 0.2f * Skill(player, 20);
            ++count;
        }
        const float defenders = sum / static_cast<float>(count == 0 ? 1 : count);
        float keeper = 0.0f;
        const cKT_HAM_Entry* keeper_entry = Side(side).Find_Goalkeeper();
        if (side == 0) {
            if (keeper_entry == nullptr) {
                BPC_ErrorPrintf("Bad Goaly in Analyse Goals");
                return;
            }
            const cKT_Player* home_keeper = Active_Player(*keeper_entry);
            if (home_keeper == nullptr) return;
            keeper = Keeper_Value(*home_keeper);
            defence[0] = 0.75f * defenders + 0.25f * keeper;
        } else {
            if (keeper_entry != nullptr && On_Pitch(*keeper_entry))
                keeper = Keeper_Value(*Pass_Player(keeper_entry->Player_ID()));
            defence[1] = 0.3f * defenders + 0.7f * keeper;
        }
    }
    const float length = static_cast<float>(Get_Match_Length());
    for (int32_t side = 0; side < 2; ++side) {
        S& team = working.Team(side);
        cKT_HAM_Entry* other_keeper = Side(1 - side).Find_Goalkeeper();
        for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k) {
            cKT_HAM_Entry& entry = Side(side).starters[k];
            if (Is_Keeper(entry) || !Starter_On_Pitch(side, k)) continue;
            const cKT_Player& player = *Pass_Player(entry.Player_ID());
            const float attack = 0.4f * Skill(player, 17) + 0.4f * Skill(player, 10) + 0.2f * Skill(player, 12);
            const float chance = static_cast<float>(Goal_Chance(attack, defence[1 - side])) / 100.0f;
            const int32_t attempts = static_cast<int32_t>(entry.record.Get(P::SHOTS_ON_TARGET)) -
                                     static_cast<int32_t>(entry.record.Get(P::SPOILED_SHOTS));
            for (int32_t a = 0; a < attempts; ++a) {
                const int32_t minute = static_cast<int32_t>(Draw() * length);
                if (Draw() <= chance && favourite != side + 1) {
                    S::Goal* slot = Free_Goal_Slot(team, false);
                    if (slot == nullptr) continue;
                    *slot = S::Goal{entry.Player_ID(), 0, 0, minute};
                    team.Add(S::GOALS, 1);
                    entry.record.Add(P::GOALS, 1);
                } else if (other_keeper != nullptr && other_keeper->Has_Player()) {
                    other_keeper->record.Add(P::SAVES, 1);
                }
            }
        }
    }
}

void cKT_HAM::Sent_Off_Minutes() {
    if (!Has_Lineups()) return;
    if (working.Team(0).Get(S::RED_CARDS) == 0) return;
    const float length = static_cast<float>(Get_Match_Length());
    for (cKT_HAM_Entry& entry : Side(0).starters) {
        if (!entry.Has_Player() || !entry.record.Is_Sent_Off()) continue;
        Draw();
        entry.record.Set(P::MINUTES, Count(static_cast<int32_t>((length - 3.0f) * Draw()) + 3));
    }
}
