/** @file cKT_Tactic_LineUp_test.cpp A tactic copied whole, cleared, and searched for a starter or substitute. */
#include <gtest/gtest.h>

#include "BPC_TypeIDs.h"
#include "KT_AssetWorld.h"
#include "cKT_Tactic.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

cID Player(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }

// Every field set, none left at its cleared value.
void Fill(cKT_Tactic& t) {
    t.Set_ID(cID(KTCORE_TYPEID_Tactic, 7));
    t.defined = 1;
    t.setting = -12;
    t.type = 3;
    for (int k = 0; k < cKT_Tactic::SLOT_COUNT; ++k)
        t.slots[k] = {Player(static_cast<uint16_t>(100 + k)), static_cast<uint8_t>(k + 1), static_cast<uint8_t>(k + 2),
                      static_cast<uint8_t>(k + 3)};
    for (int s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s) t.substitutes[s] = Player(static_cast<uint16_t>(200 + s));
}

bool Same(const cKT_Tactic& a, const cKT_Tactic& b) {
    if (a.Get_ID() != b.Get_ID() || a.defined != b.defined || a.setting != b.setting || a.type != b.type) return false;
    for (int k = 0; k < cKT_Tactic::SLOT_COUNT; ++k)
        if (a.slots[k].player != b.slots[k].player || a.slots[k].position != b.slots[k].position ||
            a.slots[k].setting_1 != b.slots[k].setting_1 || a.slots[k].setting_2 != b.slots[k].setting_2)
            return false;
    for (int s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s)
        if (a.substitutes[s] != b.substitutes[s]) return false;
    return true;
}

}  // namespace

TEST(KT_Tactic_LineUp, CopyTakesEveryFieldAndClearEmptiesThem) {
    kt_test::RegisterTypes();
    cKT_Tactic source, target;
    Fill(source);
    target.Copy(source);
    EXPECT_TRUE(Same(target, source));
    target.Copy(target);  // onto itself: unchanged
    EXPECT_TRUE(Same(target, source));
    target.Clear();
    EXPECT_TRUE(Same(target, cKT_Tactic()));
}

TEST(KT_Tactic_LineUp, FindsStartersAndSubstitutesByTheWholeID) {
    kt_test::RegisterTypes();
    cKT_Tactic t;
    Fill(t);
    t.slots[6].player.Clear();
    t.slots[9].player.Clear();
    t.substitutes[3].Clear();
    struct Case {
        cID player;
        int32_t starter, substitute;
    };
    const Case cases[] = {
        {Player(100), 0, -1},
        {Player(110), 10, -1},
        {Player(206), -1, 6},
        {Player(200), -1, 0},
        {cID(), 6, 3},                              // the first empty places
        {cID(KTCORE_TYPEID_Person, 100), -1, -1},   // same item, another type
        {Player(999), -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineUp_Find_Starter(c.player, &t), c.starter) << c.player.GetValue();
        EXPECT_EQ(LineUp_Find_Substitute(c.player, &t), c.substitute) << c.player.GetValue();
    }
    EXPECT_EQ(LineUp_Find_Starter(Player(100), nullptr), -1);
    EXPECT_EQ(LineUp_Find_Substitute(Player(200), nullptr), -1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
