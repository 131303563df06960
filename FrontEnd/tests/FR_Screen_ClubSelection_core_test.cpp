/** @file FR_Screen_ClubSelection_core_test.cpp The club-selection map's clubs as the game core of the sample world
 * answers them. */
#include <gtest/gtest.h>

#include "FR_Screen_ClubSelection.h"
#include "KT_SeasonRun.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

class ClubSelectionCore : public season_test::Season_Suite {};

TEST_F(ClubSelectionCore, EveryClubOfTheCoreGivesItsIdKitWordAndLeagueAndNoOtherIndexResolves) {
    const cFR_ClubSelection_Clubs& clubs = ClubSelection_Core_Clubs();
    EXPECT_EQ(clubs.Count(), 0) << "no core, no clubs";
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    ASSERT_NE(KT_Game_Core, nullptr);
    const cKT_Clubs& all = KT_Game_Core->clubs;
    ASSERT_GT(all.GetCount(), 10);
    EXPECT_EQ(clubs.Count(), all.GetCount());
    int32_t resolved = 0;
    for (int32_t index = -1; index <= clubs.Count() + 2; ++index) {
        cID id;
        uint32_t kit = 0;
        cID league;
        const cKT_Club* club = index > 0 ? all.Find(cID(static_cast<uint16_t>(KTCORE_TYPEID_Club), static_cast<uint16_t>(index))) : nullptr;
        ASSERT_EQ(clubs.Get(index, id, kit, league), club != nullptr) << index;
        if (club == nullptr) continue;
        ++resolved;
        EXPECT_EQ(id, club->id) << index;
        EXPECT_EQ(kit, club->flags) << index;
        EXPECT_EQ(league, club->competition) << index;
    }
    EXPECT_EQ(resolved, all.GetCount()) << "the clubs' item indexes run from 1 to the count";
}

}  // namespace KT_UNITY_FILE
}  // namespace
