/** @file KT_SelectionWorld.h A club with a tactic in the core's collection and a squad of eighteen around its positions. */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "KT_ClubWorld.h"
#include "KT_Positions.h"
#include "cKT_Team_Selection.h"
#include "cKT_TypeInfo.h"

namespace selection_test {

using namespace club_test;

constexpr uint16_t TACTIC = 3;
// Goalkeeper, four defenders, four midfielders, two attackers.
constexpr uint8_t SHAPE[cKT_Team_Selection::STARTERS] = {5, 1, 3, 2, 4, 14, 12, 13, 11, 6, 15};

struct Member {
    uint8_t position;
    int32_t rating;
};

// Players 1-11 play the shape's positions at 60; 12-18 are a stronger goalkeeper and close rivals and reserves.
const std::vector<Member> SQUAD = {
    {5, 60}, {1, 60}, {3, 60}, {2, 60}, {4, 60}, {14, 60}, {12, 60}, {13, 60}, {11, 60}, {6, 60}, {15, 60},
    {5, 70}, {1, 60}, {14, 50}, {6, 55}, {6, 55}, {11, 40}, {2, 45},
};

class Selection : public ClubWorld {
public:
    void SetUp() override {
        ClubWorld::SetUp();
        // Players and clubs resolve through the game's own collections.
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        ASSERT_EQ(core().tactics.Create(cKT_TacticSystem::NAME), BPC_ERR_OK);
        ASSERT_EQ(core().tactics.Create_Item(TACTIC), TACTIC);
        tactic = core().tactics.Get_Tactic(TACTIC);
        tactic->Set_ID(cID(KTCORE_TYPEID_Tactic, TACTIC));
        for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) tactic->slots[k].position = SHAPE[k];
        club = &Add_Club(1);
        club->flags |= cKT_Club::FLAG_PLUGGED_IN;
        club->tactic = cID(KTCORE_TYPEID_Tactic, TACTIC);
        club->selection.Set_Club(club->id);
    }
    void Squad(const std::vector<Member>& members, uint16_t first = 1) {
        uint16_t index = first;
        for (const Member& m : members) Add_Player(*club, index++, m.rating).Set_Position(m.position);
    }
    cKT_Player& P(uint16_t index) { return *core().players.Item_At(index); }
    std::vector<uint16_t> Starters() const {
        std::vector<uint16_t> out;
        for (const cKT_Selection_Slot& slot : club->selection.starters) out.push_back(slot.player.GetItemIndex());
        return out;
    }
    std::vector<uint16_t> Bench() const {
        std::vector<uint16_t> out;
        for (int32_t k = 0; k < cKT_Team_Selection::BENCH_PICKED; ++k) out.push_back(club->selection.bench[k].player.GetItemIndex());
        return out;
    }
    cKT_Tactic* tactic = nullptr;
    cKT_Club* club = nullptr;
};

}  // namespace selection_test
