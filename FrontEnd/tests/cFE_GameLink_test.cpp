/** @file cFE_GameLink_test.cpp The panels' live-match link: the user's side while it plays, its players and substitutions. */
#include <gtest/gtest.h>

#include <memory>

#include "BPC_TypeIDs.h"
#include "KTME_ControlFakes.h"
#include "KTME_TestTypes.h"
#include "cFE_GameLink.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Two real sides for the control to hand out.
class TwoSides : public cKTME_Match_Parts {
public:
    cKTME_Team* Get_Team(int32_t side) override { return side == 0 || side == 1 ? &teams[side] : nullptr; }
    cKTME_Team teams[2];
};

class GameLink : public ::testing::Test {
protected:
    void SetUp() override {
        ktme_test::RegisterTypes();
        core.user = cID(KTCORE_TYPEID_User, 1);
        core.user_club = cID(KTCORE_TYPEID_Club, 9);
        core.fixtures[ktme_test::Fixture(0)] = {cID(KTCORE_TYPEID_Club, 7), cID(KTCORE_TYPEID_Club, 9),
                                                cID(KTCORE_TYPEID_Stadium, 3), cID()};
        control = std::make_unique<cKTME_Control>();
        control->Set_Parts(&sides);
        ASSERT_TRUE(control->Setup_Match(ktme_test::Fixture(0)));
        cKTME_Team& away = sides.teams[1];
        for (int32_t i = 0; i < 4; ++i) {
            away.players[i].player = Player(static_cast<uint16_t>(20 + i));
            away.players[i].side = &away;
        }
        away.players[3].side = nullptr;
        // The home side lists the same number: only the player's own side counts.
        sides.teams[0].substitutions[0].off = 21;
    }
    void TearDown() override { control.reset(); }
    static cID Player(uint16_t n) { return cID(KTCORE_TYPEID_Player, n); }
    void Play(int32_t period) {
        KTME_PlayState s;
        s.period = period;
        control->cache.Set_At(0, s);
    }

    ktme_test::FakeCore core;
    TwoSides sides;
    std::unique_ptr<cKTME_Control> control;
};

}  // namespace

TEST_F(GameLink, OnlyTheUsersSideInPlayIsSeen) {
    const cFE_GameLink link(control.get());
    const cFE_GameLink current;  // the game's control
    sides.teams[1].substitutions[0].off = 20;
    Play(KTME_PERIOD_BEFORE_KICK_OFF);
    EXPECT_FALSE(link.IsUserSidePlaying());
    EXPECT_FALSE(link.FindSquadPlayer(Player(20)).found);
    EXPECT_EQ(link.CountUserSubstitutions(), 0);
    Play(KTME_PERIOD_FIRST_HALF_SETUP);
    EXPECT_TRUE(link.IsUserSidePlaying());
    EXPECT_TRUE(current.IsUserSidePlaying());
    EXPECT_EQ(link.CountUserSubstitutions(), 1);
    core.user_club = cID(KTCORE_TYPEID_Club, 8);
    EXPECT_FALSE(link.IsUserSidePlaying());
    EXPECT_FALSE(link.FindSquadPlayer(Player(20)).found);
    control.reset();
    EXPECT_FALSE(current.IsUserSidePlaying());
}

TEST_F(GameLink, PlayersAreFoundInTheUsersSideWithTheirSideAndSubstitution) {
    const cFE_GameLink link(control.get());
    Play(4);
    cKTME_Team& away = sides.teams[1];
    away.substitutions[0].off = 22;
    away.substitutions[1].off = 0;
    away.substitutions[2].off = 21;  // past the first empty entry
    struct Case {
        uint16_t player;
        bool found, has_side, substituted;
    };
    const Case cases[] = {{20, true, true, false}, {21, true, true, false}, {22, true, true, true},
                          {23, true, false, false}, {24, false, false, false}, {0, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        const UIP_SquadPlayerFacts facts = link.FindSquadPlayer(Player(c.player));
        EXPECT_EQ(facts.found, c.found);
        EXPECT_EQ(facts.has_side, c.has_side);
        EXPECT_EQ(facts.substituted, c.substituted);
    }
    // An empty record slot is nobody, whatever its type.
    EXPECT_FALSE(link.FindSquadPlayer(cID()).found);
    away.substitutions[1].off = 30;
    away.substitutions[2].off = 31;
    EXPECT_EQ(link.CountUserSubstitutions(), 3);
}

}  // namespace KT_UNITY_FILE
}  // namespace
