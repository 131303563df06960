/** @file cFE_GameLink_fixtures_test.cpp The game link's answer for a fixture: the game's own fixture of the id,
 * unplayed until it is played. */
#include <gtest/gtest.h>

#include <cstdint>

#include "BPC_TypeIDs.h"
#include "KT_SeasonRun.h"
#include "cBPC_Error.h"
#include "cFE_GameLink.h"
#include "cKT_Club.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// The built sample world's game.
class GameLinkFixtures : public season_test::Season_Suite {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_EQ(season_test::Game::Start_Platform(), BPC_ERR_OK);
    }
    // A fixture of the game's first running competition between its first two clubs, today, laid at the first
    // free index of the game's fixtures; null when the game lacks any of them.
    static cKT_Fix* Lay_Fixture() {
        uint16_t competition = 0;
        cKT_Fix_Comp_Facts facts;
        for (uint16_t i = 1; i < 256 && competition == 0; ++i)
            if (KT_Comp_Queries().Get_Fix_Competition(i, &facts)) competition = i;
        cID clubs[2];
        int32_t found = 0;
        for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest() && found < 2; ++line)
            if (const cKT_Club* club = KT_Game_Core->clubs.Get(line)) clubs[found++] = club->id;
        const uint16_t index = Free_Index();
        if (competition == 0 || found < 2 || index == 0) return nullptr;
        cKT_Fix_Day* day = KT_Fixtures().Get_Or_Create_Day(KT_Game_Core->clock.packed_now);
        return KT_Fixtures().Create_Fixture(0, competition, day, cID(KTCORE_TYPEID_Fixture, index), clubs[0], clubs[1]);
    }
    static uint16_t Free_Index() {
        for (uint32_t index = 1; index <= cKT_Fix::MAX_INDEX; ++index)
            if (KT_Fixtures().Get_Fixture_At(static_cast<int32_t>(index)) == nullptr)
                return static_cast<uint16_t>(index);
        return 0;
    }
};
}  // namespace

TEST_F(GameLinkFixtures, AFixtureIsUnplayedUntilItIsPlayedAndNothingElseIsAnUnplayedFixture) {
    const cFE_GameLink link;
    const cID first(KTCORE_TYPEID_Fixture, 1);
    EXPECT_FALSE(link.IsUnplayedFixture(first)) << "no game, no fixtures";

    cID id;
    {
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        cKT_Fix* fixture = Lay_Fixture();
        ASSERT_NE(fixture, nullptr);
        fixture->Get_ID(&id);
        EXPECT_TRUE(link.IsUnplayedFixture(id));

        // Other kinds with the fixture's index, no fixture at an index, and the null id.
        const uint16_t index = id.GetItemIndex();
        const uint16_t free_index = Free_Index();
        ASSERT_NE(free_index, 0);
        for (const cID other : {cID(KTCORE_TYPEID_Club, index), cID(KTCORE_TYPEID_Player, index),
                                cID(KTCORE_TYPEID_Fixture, free_index), cID()}) {
            EXPECT_FALSE(link.IsUnplayedFixture(other)) << other.GetValue();
        }

        fixture->result.Mark_Played(12000);
        ASSERT_TRUE(fixture->Has_Been_Played());
        EXPECT_FALSE(link.IsUnplayedFixture(id)) << "a played fixture";
    }
    EXPECT_FALSE(link.IsUnplayedFixture(id)) << "the game's fixtures end with it";
}

}  // namespace KT_UNITY_FILE
}  // namespace
