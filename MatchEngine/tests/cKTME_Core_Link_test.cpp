/** @file cKTME_Core_Link_test.cpp The core's own answers to the match control, with no link installed. */
#include <gtest/gtest.h>

#include "BPC_TypeIDs.h"
#include "KTME_TestTypes.h"
#include "cKTME_Core_Link.h"
#include "cBPC_Error.h"
#include "cKT_Fix.h"
#include "cKT_User.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Asks the core's own link for a fixture's clubs and ground. A null fixture gives false and leaves
// no old facts behind, and a real one has its club indexes turned into full club ids.
TEST(KTME_Core_Link, FixtureFactsComeFromTheFixtureRecord) {
    ktme_test::RegisterTypes();
    // Removes a link that another test may have installed, so the core answers for itself.
    KTME_Set_Core_Link(nullptr);
    KTME_Fixture_Facts facts;
    // A leftover value that the failed call must clear; it reads 0 afterwards.
    facts.home_club = cID(KTCORE_TYPEID_Club, 99);
    EXPECT_FALSE(KTME_Core_Link().Get_Fixture_Facts(nullptr, &facts));
    EXPECT_EQ(facts.home_club.GetItemIndex(), 0);

    cKT_Fix fixture;
    fixture.Set_Home_Index(7);
    fixture.Set_Away_Index(9);
    ASSERT_TRUE(KTME_Core_Link().Get_Fixture_Facts(&fixture, &facts));
    EXPECT_EQ(facts.home_club, cID(KTCORE_TYPEID_Club, 7));
    EXPECT_EQ(facts.away_club, cID(KTCORE_TYPEID_Club, 9));
    // Without a running core the home club has no ground.
    EXPECT_EQ(facts.venue.GetItemIndex(), 0);
}

// Checks the user's data first without a core, where the answers are false and null, and then with
// a local core and user.
TEST(KTME_Core_Link, TheUsersOwnTacticsInstructionsAndPenaltyTakersReachTheMatch) {
    ktme_test::RegisterTypes();
    KTME_Set_Core_Link(nullptr);
    KTME_User_Match_Setup setup;
    // The core pointer is a global, so it is kept here and put back at the end for the tests that
    // follow.
    cKT_Core* const before = KT_Game_Core;
    KT_Game_Core = nullptr;
    EXPECT_FALSE(KTME_Core_Link().Get_User_Match_Setup(&setup));
    EXPECT_EQ(KTME_Core_Link().Get_User_Tactic(), nullptr);
    {
        cKT_Core core;
        KT_Game_Core = &core;
        cKT_User user;
        core.users.current_user = &user;
        ASSERT_EQ(user.tactics.Create("Tactics"), BPC_ERR_OK);
        ASSERT_EQ(user.tactics.Create_Item(3), 3);
        user.Set_Tactic_ID(cID(KTCORE_TYPEID_Tactic, 3));
        user.play_values[0] = 4;
        user.play_values[1] = 5;
        user.play_reals[2] = 0.9f;
        user.penalty_order[0] = cID(KTCORE_TYPEID_Player, 8);
        user.penalty_order[9] = cID(KTCORE_TYPEID_Player, 2);
        EXPECT_EQ(KTME_Core_Link().Get_User_Tactic(), user.tactics.Get_Tactic(3));
        EXPECT_EQ(KTME_Core_Link().Get_User_Tactic_Item(3), user.tactics.Get_Tactic(3));
        // Only item 3 was created, so asking for 4 gives null and not a neighbouring tactic.
        EXPECT_EQ(KTME_Core_Link().Get_User_Tactic_Item(4), nullptr);
        ASSERT_TRUE(KTME_Core_Link().Get_User_Match_Setup(&setup));
        EXPECT_EQ(setup.style, 4);
        EXPECT_EQ(setup.second, 5);
        EXPECT_FLOAT_EQ(setup.factors[2], 0.9f);
        // This factor was not set above, so 0.5 is the value a new user starts with.
        EXPECT_FLOAT_EQ(setup.factors[0], 0.5f);
        EXPECT_EQ(setup.penalty_takers[0], cID(KTCORE_TYPEID_Player, 8));
        EXPECT_EQ(setup.penalty_takers[9], cID(KTCORE_TYPEID_Player, 2));
        // The user is declared after the core and is destroyed before it, so the core must let go
        // of him first.
        core.users.current_user = nullptr;
    }
    KT_Game_Core = before;
    BPC_Error().ResetForTests();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
