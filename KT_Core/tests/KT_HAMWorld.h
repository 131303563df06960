/** @file KT_HAMWorld.h Two clubs of eighteen players with a fixture between them, for the quick-result engine's tests. */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "KT_FixFakes.h"
#include "KT_InformerFake.h"
#include "KT_SelectionWorld.h"
#include "cKT_Fix.h"

namespace ham_test {

using namespace selection_test;

constexpr uint32_t GATE = 23456;

// Club services that answer the gate and keep the appearance lists they are handed.
class cGateServices : public cFakeClubServices {
public:
    uint32_t Calc_Attendance(cKT_Club&, cID, int32_t, cID, bool, bool) override { return GATE; }
    void Record_Appearances(cKT_Club& club, int32_t count, const cKT_HAM_Final_Entry* entries) override {
        std::vector<uint16_t> players;
        for (int32_t i = 0; i < count; ++i) players.push_back(entries[i].player.GetItemIndex());
        appearances[club.id.GetItemIndex()] = players;
    }
    std::map<uint16_t, std::vector<uint16_t>> appearances;
};

// Club 1 (players 1-18) at home to club 2 (players 21-38), both picking from the same tactic.
class HAMWorld : public Selection {
public:
    void SetUp() override {
        Selection::SetUp();
        KT_Set_Club_Services(&gate);
        KT_Set_Informer_Queries(&inbox);
        Squad(SQUAD, 1);
        away = &Add_Club(2);
        away->flags |= cKT_Club::FLAG_PLUGGED_IN;
        away->tactic = cID(KTCORE_TYPEID_Tactic, TACTIC);
        away->selection.Set_Club(away->id);
        uint16_t index = 21;
        for (const Member& m : SQUAD) Add_Player(*away, index++, m.rating).Set_Position(m.position);
        fixture.Set_ID(cID(KTCORE_TYPEID_Fixture, 5));
        fixture.Set_Home_Index(1);
        fixture.Set_Away_Index(2);
    }
    void TearDown() override {
        core().ham = nullptr;
        KT_Set_Informer_Queries(nullptr);
        Selection::TearDown();
    }

    cGateServices gate;
    informer_test::cRecordingInformer inbox;
    cKT_Club* away = nullptr;
    cKT_Fix fixture;
};

}  // namespace ham_test
