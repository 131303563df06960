/** @file cKTME_Core_Link_test.cpp The core's own answers to the match control, with no link installed. */
#include <gtest/gtest.h>

#include "BPC_TypeIDs.h"
#include "KTME_TestTypes.h"
#include "cKTME_Core_Link.h"
#include "cKT_Fix.h"

namespace {

TEST(KTME_Core_Link, FixtureFactsComeFromTheFixtureRecord) {
    ktme_test::RegisterTypes();
    KTME_Set_Core_Link(nullptr);
    KTME_Fixture_Facts facts;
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

}  // namespace
