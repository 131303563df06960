/** @file NDS_Comp_Club_List_Primers_test.cpp The clubs of a league listed for the new game's choice, over a game on
 * the sample world. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_SeasonRun.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "cKT_Club.h"
#include "cKT_Clubs.h"
#include "cNDS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Primes field 1246 of context 5 with a league's id and compares the filled store with a direct
// walk over the game's clubs. One game is started for the whole suite and shared by its tests,
// while the primers are installed before each test and the step registrars cleared after it. Prime
// carries a source through the harness and hands back the answer, the linked id and the stored
// ids, which the tests check for number, league and name order.
class CompClubList : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(1357), BPC_ERR_OK);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        NDS_InstallPrimers();
    }
    void TearDown() override { cNDS_System::Clear_Step_Registrars(); }

    // A store_kind of 0 gives the field no store at all; the default of 1 gives it one to fill.
    NDS_HarnessResult Prime(cID source, int32_t store_kind = 1) {
        NDS_HarnessCase c;
        c.context = 5;
        c.field = 1246;
        c.source = source;
        c.mode = NDS_HarnessMode::Display;
        c.store_kind = store_kind;
        return harness.Run(c);
    }

    static inline season_test::Game* game = nullptr;
    NDS_PrimerHarness harness;
};

TEST_F(CompClubList, ALeagueListsExactlyItsOwnClubsByName) {
    const cKT_Clubs& clubs = game->core->clubs;
    // Two leagues of the world, each listed on its own.
    std::vector<cID> leagues;
    for (int32_t line = 1; line <= clubs.GetHighest() && leagues.size() < 2; ++line)
        if (const cKT_Club* c = clubs.Get(line); c != nullptr && c->competition.GetTypeIndex() == KTCORE_TYPEID_League &&
                                                 (leagues.empty() || leagues[0] != c->competition))
            leagues.push_back(c->competition);
    ASSERT_EQ(leagues.size(), 2u);
    for (cID id : leagues) {
        const uint32_t league = id.GetValue();
        int32_t members = 0;
        for (int32_t line = 1; line <= clubs.GetHighest(); ++line)
            if (const cKT_Club* c = clubs.Get(line); c != nullptr && c->competition == id) ++members;
        // With a single club the order check below would have no pair to compare and would pass
        // unproved.
        ASSERT_GT(members, 1) << league;

        const NDS_HarnessResult r = Prime(id);
        ASSERT_EQ(r.result, 1) << league;
        EXPECT_EQ(r.linked_id, id);
        // The expected number comes from the clubs themselves, so a club left out shows here and a
        // foreign one in the loop below.
        ASSERT_EQ(r.store_count, members) << league;
        const cKT_Club* before = nullptr;
        for (uint32_t value : r.store_items) {
            const cKT_Club* club = clubs.Find(cID::FromValue(value));
            ASSERT_NE(club, nullptr) << value;
            EXPECT_EQ(club->competition, id) << "a club of another league listed";
            if (before != nullptr) {
                // Equal names pass too, so two clubs sharing a short name may stand in either
                // order.
                EXPECT_LE(std::strcmp(before->Get_Short_Name(), club->Get_Short_Name()), 0) << "by short name";
            }
            before = club;
        }
    }
}

TEST_F(CompClubList, WhatIsNoCompetitionOfTheGameListsNothing) {
    // An empty id, two ids of other types, and an id of the right type whose number names no
    // league: type and number are both put to the test.
    const cID others[] = {cID(), cID(KTCORE_TYPEID_Club, 1), cID(KTCORE_TYPEID_League, 0xFFFF),
                          cID(KTCORE_TYPEID_Country, 29)};
    for (cID other : others) EXPECT_EQ(Prime(other).result, 0) << other.GetValue();
    // Without a store to fill the field answers 0.
    EXPECT_EQ(Prime(cID(KTCORE_TYPEID_League, season_test::HOME_FIRST_LEAGUE), 0).result, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
