/** @file cKTME_Team_Place_test.cpp The user's line-up putting a substitute on during the match. */
#include <gtest/gtest.h>

#include "KTME_MatchWorld.h"
#include "cKTME_Team.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace ktme_test;

class PlaceOnPitch : public MatchWorld {};
}  // namespace

TEST_F(PlaceOnPitch, TheSubstituteTakesTheSlotAndTheSubstitutionIsRecorded) {
    ASSERT_TRUE(Set_Up());
    control->match_time = 30.0f * KTME_UNITS_PER_MINUTE;
    cKTME_Team& side = home();
    const cID off = side.players[4].player, on = side.players[cKTME_Team::FIRST_BENCH + 2].player;
    const uint8_t position = side.players[4].position_played;
    ASSERT_TRUE(side.Place_Player(2, 4));
    EXPECT_EQ(side.players[4].player, on);
    EXPECT_EQ(side.players[4].slot, 4);
    EXPECT_EQ(side.players[4].position_played, position) << "the place stays with the slot";
    EXPECT_EQ(side.players[cKTME_Team::FIRST_BENCH + 2].player, off);
    EXPECT_EQ(side.Count_Substitutions(), 1);
    EXPECT_TRUE(side.Was_Substituted_Off(off));
    EXPECT_EQ(side.substitutions[0].minute, 30);
    EXPECT_EQ(side.substitutions[0].on, on.GetItemIndex());

    // Refused as a substitution is: the player who came off, a starter sent off, slots outside the side.
    const struct Case {
        const char* what;
        int32_t bench, slot;
    } refused[] = {{"the player who came off", 2, 6}, {"a starter sent off", 3, 7}, {"no such substitute", 7, 6},
                   {"no such slot", 3, 11}};
    side.Add_Card(&side.players[7], 1);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const cID before = side.players[c.slot < cKTME_Team::ON_PITCH ? c.slot : 0].player;
        EXPECT_FALSE(side.Place_Player(c.bench, c.slot));
        EXPECT_EQ(side.players[c.slot < cKTME_Team::ON_PITCH ? c.slot : 0].player, before);
        EXPECT_EQ(side.Count_Substitutions(), 1);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
