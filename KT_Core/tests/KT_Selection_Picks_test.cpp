/** @file KT_Selection_Picks_test.cpp The team selector's picks, read from each player's facts once, against the picks worked out player by player for every place. */
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "KT_Positions.h"
#include "KT_SelectionWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace selection_test;

namespace {

constexpr uint8_t ANY = 0;
constexpr uint8_t WANTED[cKT_Team_Selection::BENCH_PICKED] = {
    KT_POSITION_GROUP_GOALKEEPER, KT_POSITION_GROUP_DEFENCE, KT_POSITION_GROUP_MIDFIELD, KT_POSITION_GROUP_ATTACK, ANY, ANY, ANY};

// The picks as the rules state them: every place looks at every player left, asking him each time.
struct Picks {
    std::vector<uint16_t> starters, bench;
};
Picks Full_Picks(const cKT_Club& club, const cKT_Tactic& tactic) {
    cID items[cKT_Team_Selection::WORK_LIST];
    cBPC_Filter<cID> list;
    list.Allocate(items, cKT_Team_Selection::WORK_LIST);
    club.staff.Get_Available_Players(&list, cID());
    std::vector<cID> left(items, items + list.GetCount());
    Picks picks;
    for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) {
        int32_t best = -1;
        float best_score = 0.0f;
        for (size_t i = 0; i < left.size(); ++i) {
            const cKT_Player* player = cKT_Player::Resolve(left[i]);
            const cID club_id = player != nullptr ? player->Get_Club_ID(nullptr) : cID();
            if (player == nullptr || player->Is_Active() == 0 || club_id.GetTypeIndex() == 0 || club_id.GetItemIndex() == 0)
                continue;
            const float score = static_cast<float>(
                static_cast<double>(Get_Role_Suitability(tactic.slots[k].position, player->Get_Position())) *
                static_cast<double>(player->Calc_Current_Rating()));
            if (score > best_score) {
                best_score = score;
                best = static_cast<int32_t>(i);
            }
        }
        if (best < 0) return picks;
        picks.starters.push_back(left[static_cast<size_t>(best)].GetItemIndex());
        left.erase(left.begin() + best);
    }
    for (const uint8_t group : WANTED) {
        int32_t best = -1;
        for (const uint8_t wanted : {group, ANY}) {
            int32_t best_score = 0;
            for (size_t i = 0; i < left.size(); ++i) {
                const cKT_Player* player = cKT_Player::Resolve(left[i]);
                if (player == nullptr || (wanted != ANY && Get_Position_Group(player->Get_Position()) != wanted)) continue;
                if (player->Calc_Current_Rating() > best_score) {
                    best_score = player->Calc_Current_Rating();
                    best = static_cast<int32_t>(i);
                }
            }
            if (best >= 0 || wanted == ANY) break;
        }
        if (best < 0) break;
        picks.bench.push_back(left[static_cast<size_t>(best)].GetItemIndex());
        left.erase(left.begin() + best);
    }
    picks.bench.resize(cKT_Team_Selection::BENCH_PICKED, 0);
    return picks;
}

// Seeded squads of 18 to 30 of any positions, ratings with many ties and some inactive players: the selector
// picks exactly the full computation's starters and substitutes, in their order.
// Then the same with any position a stored player may hold, the ends of the role table and beyond.
TEST_F(Selection, PicksFromFactsReadOnceAreThePicksOfTheFullComputation) {
    int32_t base = 1;
    for (const auto& [low, high] : {std::pair{1, KT_POSITION_COUNT - 1}, std::pair{0, KT_POSITION_COUNT + 2}}) {
        std::mt19937 random(186);
        std::uniform_int_distribution<int32_t> position(low, high), rating(30, 60), size(18, 30), chance(0, 9);
        for (int32_t round = 0; round < 40; ++round) {
            std::vector<Member> squad;
            for (int32_t i = 0, n = size(random); i < n; ++i)
                squad.push_back({static_cast<uint8_t>(position(random)), rating(random) / 5 * 5});
            const uint16_t first = static_cast<uint16_t>(base + round * 40);
            Squad(squad, first);
            for (uint16_t i = 0; i < squad.size(); ++i)
                if (chance(random) == 0) P(static_cast<uint16_t>(first + i)).Set_Active(0);

            const Picks expected = Full_Picks(*club, *tactic);
            if (expected.starters.size() == static_cast<size_t>(cKT_Team_Selection::STARTERS)) {
                ASSERT_TRUE(club->selection.Auto_Select(tactic, cID())) << "round " << round;
                EXPECT_EQ(Starters(), expected.starters) << "round " << round;
                EXPECT_EQ(Bench(), expected.bench) << "round " << round;
            }
            for (uint16_t i = 0; i < squad.size(); ++i) club->Squad_Remove(Player_ID(static_cast<uint16_t>(first + i)));
        }
        base += 40 * 40;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
