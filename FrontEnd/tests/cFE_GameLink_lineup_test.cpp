/** @file cFE_GameLink_lineup_test.cpp The line-up swaps through the game link: the user's selection, his tactic and
 * his side in the match. */
#include <gtest/gtest.h>

#include "KTME_MatchWorld.h"
#include "cFE_GameLink.h"
#include "cKTME_Control.h"
#include "cKTME_Team.h"
#include "cKT_Tactic.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace ktme_test;

// The user manages the home club; his tactic holds the line-up his club picked.
class LineUpLink : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(club->selection.Auto_Select(tactic, club_test::League_ID(1)));
        core_link.collection.resize(1);
        core_link.collection[0].Copy(*tactic);
        core_link.tactic_id = cID(KTCORE_TYPEID_Tactic, 1);
        ASSERT_TRUE(club->selection.Copy_To_Tactic(&core_link.collection[0]));
        ASSERT_TRUE(Set_Up(true));
    }
    void Period(int32_t period) {
        KTME_PlayState s;
        s.period = period;
        control->cache.Set_At(0, s);
    }
    cKT_Team_Selection& Selection() { return club->selection; }
};
}  // namespace

TEST_F(LineUpLink, BeforeKickOffTheSideIsSetUpAgainFromTheChangedLineUp) {
    cFE_GameLink link(control.get());
    Period(KTME_PERIOD_BEFORE_KICK_OFF);
    ASSERT_TRUE(link.HasTeamSelection());
    ASSERT_TRUE(link.HasUserSide());
    EXPECT_LE(link.GetPlayState(), 1);
    const cID starter = Selection().starters[3].player, substitute = Selection().bench[2].player;
    EXPECT_EQ(link.FindStarter(starter), 3);
    EXPECT_EQ(link.FindSubstitute(substitute), 2);
    EXPECT_EQ(link.FindSubstitute(starter), -1);
    EXPECT_EQ(link.FindStarter(cID()), -1) << "nobody is found in an empty slot";
    link.SetStarter(3, substitute);
    link.SetSubstitute(2, starter);
    link.SetUpUserSide();
    EXPECT_EQ(home().players[3].player, substitute) << "the side takes the new line-up, not the old tactic";
    EXPECT_EQ(home().players[cKTME_Team::FIRST_BENCH + 2].player, starter);
    link.CopySelectionToTactic();
    EXPECT_EQ(core_link.collection[0].slots[3].player, substitute);
    EXPECT_EQ(core_link.collection[0].substitutes[2], starter);
}

TEST_F(LineUpLink, InPlayPlayersChangePlacesKeepingTheirSlotsAndASubstituteComesOn) {
    cFE_GameLink link(control.get());
    Period(4);
    cKTME_Team& side = home();
    const cID second = side.players[2].player, fifth = side.players[5].player;
    side.Add_Card(&side.players[5], 1);
    EXPECT_TRUE(link.IsSentOff(fifth));
    EXPECT_FALSE(link.IsSentOff(second));
    EXPECT_FALSE(link.IsSentOff(cID()));
    link.SwapSidePlayers(2, 5);
    EXPECT_EQ(side.players[2].player, fifth);
    EXPECT_EQ(side.players[5].player, second);
    EXPECT_EQ(side.players[2].slot, 2);
    EXPECT_EQ(side.players[5].slot, 5);
    link.SwapSidePlayers(2, cKTME_Team::RECORDS);
    EXPECT_EQ(side.players[2].player, fifth) << "a record outside the side is not touched";
    const cID on = side.players[cKTME_Team::FIRST_BENCH + 1].player;
    link.PlaceSubstitute(1, 3);
    EXPECT_EQ(side.players[3].player, on);
    EXPECT_EQ(side.Count_Substitutions(), 1);
    // Outside the user's match nothing of the side is seen.
    core_link.user_club = Club_ID(AWAY + 1);
    EXPECT_FALSE(link.HasUserSide());
    EXPECT_FALSE(link.HasTeamSelection());
}

}  // namespace KT_UNITY_FILE
}  // namespace
