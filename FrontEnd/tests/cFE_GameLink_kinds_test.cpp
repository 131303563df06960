/** @file cFE_GameLink_kinds_test.cpp The pop-ups' kind tests through the game link, and the UI's mirrored type numbers. */
#include <gtest/gtest.h>

#include <cstdint>

#include "BPC_TypeIDs.h"
#include "UI_TypeIDs.h"
#include "cBPC_System.h"
#include "cFE_GameLink.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
class GameLinkKinds : public ::testing::Test {
protected:
    void SetUp() override { BPC_System().GetTypes().Initialise(); }
};
}  // namespace

// The UI switches on its own constants before the registry runs: they must be the registry's numbers.
TEST_F(GameLinkKinds, TheUIsTypeNumbersAreTheCoresOwn) {
    const struct {
        uint16_t ui;
        uint16_t core;
    } pairs[] = {{UI_KTCORE_TYPEID_Player, KTCORE_TYPEID_Player},   {UI_KTCORE_TYPEID_Cup, KTCORE_TYPEID_Cup},
                 {UI_KTCORE_TYPEID_Club, KTCORE_TYPEID_Club},       {UI_KTCORE_TYPEID_League, KTCORE_TYPEID_League},
                 {UI_KTCORE_TYPEID_Fixture, KTCORE_TYPEID_Fixture}, {UI_KTCORE_TYPEID_Stadium, KTCORE_TYPEID_Stadium},
                 {UI_KTCORE_TYPEID_User, KTCORE_TYPEID_User},       {UI_KTCORE_TYPEID_NDS, KTCORE_TYPEID_NDS},
                 {UI_KTCORE_TYPEID_CVEntry, KTCORE_TYPEID_CVEntry}};
    for (const auto& p : pairs) EXPECT_EQ(p.ui, p.core);
}

TEST_F(GameLinkKinds, TheKindTestsAreTheCoresAndNoGameHasNoUserClub) {
    const cFE_GameLink link;
    const struct {
        cID id;
        bool facility, chairman, competition, club;
    } cases[] = {
        {cID(KTCORE_TYPEID_Facility, 2), true, false, false, false},
        {cID(KTCORE_TYPEID_Stadium, 2), true, false, false, false},
        {cID(KTCORE_TYPEID_Chairman, 4), false, true, false, false},
        {cID(KTCORE_TYPEID_League, 1), false, false, true, false},
        {cID(KTCORE_TYPEID_Cup, 3), false, false, true, false},
        {cID(KTCORE_TYPEID_Club, 9), false, false, false, true},
        {cID(KTCORE_TYPEID_Club, 0), false, false, false, false},
        {cID(KTCORE_TYPEID_Player, 9), false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.GetValue());
        EXPECT_EQ(link.IsFacilityType(c.id), c.facility);
        EXPECT_EQ(link.IsChairman(c.id), c.chairman);
        EXPECT_EQ(link.IsLeagueOrCup(c.id), c.competition);
        EXPECT_EQ(link.IsClub(c.id), c.club);
    }
    EXPECT_FALSE(link.UserHasClub());
}

}  // namespace KT_UNITY_FILE
}  // namespace
