/** @file cKT_Club_Fixtures_test.cpp A club's fixtures by date across its competitions and friendlies, and its league graph. */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "KT_StatsWorld.h"
#include "cKT_Club.h"
#include "cKT_Calendar_Entry.h"
#include "cKT_Fix.h"
#include "cKT_NG_Coach.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace stats_test;

namespace {

// Club 11 is the subject throughout: SetUp puts it in the league definition DEFINITION, and each
// test lays games into the world with Fixture before asking for the club's fixture list, its
// league graph or its coach's friendlies. The helpers turn fixtures and filter lists into plain
// ids, so that a whole answer compares in one step, order included.
class ClubFixtures : public StatsWorld {
protected:
    void SetUp() override {
        StatsWorld::SetUp();
        Club(11).competition = cID(KTCORE_TYPEID_League, DEFINITION);
    }
    static cID Id_Of(const cKT_Fix* fixture) {
        cID id;
        fixture->Get_ID(&id);
        return id;
    }
    // The copy keeps the filter's order, so comparing two vectors checks the sorting as well as
    // the contents.
    static std::vector<cID> Ids(const cBPC_Filter<cID>& list) {
        std::vector<cID> out;
        for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
        return out;
    }
};

// The four games of club 11 are made as 24 September, 3 September, 10 September and 17 August. A
// list in order of making would start with league_late, while the date order expected here puts
// the game made last in front.
TEST_F(ClubFixtures, FixturesComeInDateOrderWhateverTheirCompetitionOrWhenTheyWereMade) {
    // Made out of date order: ids rise with the making, dates do not.
    const cID league_late = Id_Of(Fixture(Make_Packed_Time(24, 9, 2011), 11, 12, 0));
    // OTHER_NODE lays this game in the other competition, so only the empty id and
    // OTHER_DEFINITION may list it.
    const cID other = Id_Of(Fixture(Make_Packed_Time(3, 9, 2011), 13, 11, 0, {}, OTHER_NODE));
    // The friendly is laid without a node of its own, as the league games are, and marked
    // afterwards. That is why both ways of naming the league list it too.
    cKT_Fix* friendly = Fixture(Make_Packed_Time(10, 9, 2011), 14, 11, 0);
    friendly->Set_Friendly(true);
    const cID league_early = Id_Of(Fixture(Make_Packed_Time(17, 8, 2011), 11, 13, 15000));
    Fixture(Make_Packed_Time(1, 9, 2011), 12, 13, 0);  // not his

    // An empty id asks for all competitions, a League id names a definition and a PDQCompetition
    // id names a running node. The second and the last case name the same league by those two
    // routes and must give the same three games.
    const struct {
        const char* what;
        cID competition;
        std::vector<cID> fixtures;
    } cases[] = {
        {"every competition", cID(), {league_early, other, Id_Of(friendly), league_late}},
        {"his league with its friendly", cID(KTCORE_TYPEID_League, DEFINITION), {league_early, Id_Of(friendly), league_late}},
        {"the other definition", cID(KTCORE_TYPEID_League, OTHER_DEFINITION), {other}},
        {"the running league by its node", cID(KTCORE_TYPEID_PDQCompetition, LEAGUE_NODE),
         {league_early, Id_Of(friendly), league_late}},
    };
    for (const auto& c : cases) {
        cBPC_Filter<cID> list;
        EXPECT_EQ(Club(11).Get_Fixtures(c.competition, &list), static_cast<int32_t>(c.fixtures.size())) << c.what;
        EXPECT_EQ(Ids(list), c.fixtures) << c.what;
    }
    // Without a list to fill the answer is 0, although the same empty id counted four games above.
    EXPECT_EQ(Club(11).Get_Fixtures(cID(), nullptr), 0);
}

// A line's height is the team amount plus one less the place: with 20 teams, place 2 gives 19,
// place 1 gives 20 and place 20 gives 1. Place 11 would give 10, but it is the fourth line and
// only three fit.
TEST_F(ClubFixtures, TheLeagueGraphsHeightsRiseWithThePlaceAndStopAtHisLeagueFixtures) {
    Comp(LEAGUE_NODE).Set_Rule(cKT_Competition::TEAM_AMOUNT, 20);
    cKT_Club& club = Club(11);
    const uint16_t positions[] = {2, 1, 20, 11};
    // Opponents run 12, 13, 14, 12 and fixtures 100 to 103, so a line copied from the wrong slot
    // shows up.
    for (uint16_t i = 0; i < 4; ++i) {
        club.history[i].position = positions[i];
        club.history[i].opponent = static_cast<uint16_t>(12 + i % 3);
        club.history[i].fixture = 100u + i;
    }
    club.history_count = 4;
    cBPC_Filter<cKT_League_History_Item> list;
    EXPECT_EQ(club.Get_League_History(&list), 0) << "no league fixture yet: no room";

    for (int32_t day = 1; day <= 3; ++day) Fixture(Make_Packed_Time(static_cast<uint32_t>(day), 9, 2011), 11, 12, 100);
    // Were this game counted, there would be room for all four history lines and the call below
    // would return 4.
    Fixture(Make_Packed_Time(4, 9, 2011), 11, 12, 100, {}, OTHER_NODE);  // not in his league
    ASSERT_EQ(club.Get_League_History(&list), 3) << "three league fixtures hold three lines";
    const uint16_t heights[] = {19, 20, 1};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetAt(i).height, heights[i]) << i;
        EXPECT_EQ(list.GetAt(i).opponent, club.history[i].opponent) << i;
        EXPECT_EQ(list.GetAt(i).fixture, club.history[i].fixture) << i;
    }

    club.competition = cID(KTCORE_TYPEID_League, 9);  // no such definition
    EXPECT_EQ(club.Get_League_History(&list), 0);
}

// Replay days the test lays out for the league.
class cReplayDays : public draw_test::cPrizeRecorder {
public:
    // The definition is ignored, so each league asked about gets the same days. The caller
    // receives a copy of the pointers, and the entries stay with the test that made them.
    int32_t List_Replay_Days(cID /*definition*/, std::vector<cKT_Calendar_Entry*>* out) override {
        *out = days;
        return static_cast<int32_t>(days.size());
    }
    std::vector<cKT_Calendar_Entry*> days;
};

TEST_F(ClubFixtures, TheCoachsFriendliesUseHisClubsFreeReplayDaysAndTheRunningLeaguesTables) {
    cReplayDays replays;
    KT_Set_Comp_Services(&replays);
    cKT_Calendar_Entry days[2];
    const BPC_PackedTime dates[2] = {Make_Packed_Time(5, 10, 2011), Make_Packed_Time(12, 10, 2011)};
    for (int32_t i = 0; i < 2; ++i) {
        days[i].date = Recompose_Time(&dates[i]);
        days[i].day_type = cKT_Calendar_Entry::REPLAY_DAY;
        // The double keeps pointers into the local array, which must outlive the calls below.
        replays.days.push_back(&days[i]);
    }
    next_fixture = 100;  // laid by hand, outside the indexes the fixtures hand out
    // Club 11 now plays on 12 October, which leaves 5 October as its one free day.
    Fixture(dates[1], 12, 11, 0);  // the second day is taken

    cKT_Coach_Friendlies game;
    std::vector<KT_GameTime> free;
    game.Get_Free_Dates(Club_ID(11), free);
    EXPECT_EQ(free, std::vector<KT_GameTime>{days[0].date});
    std::vector<cID> leagues;
    game.Get_Leagues(leagues);
    EXPECT_NE(std::find(leagues.begin(), leagues.end(), cID(KTCORE_TYPEID_League, DEFINITION)), leagues.end());
    std::vector<cID> table;
    game.Get_Table_Clubs(cID(KTCORE_TYPEID_League, DEFINITION), table);
    EXPECT_EQ(table.size(), 4u);
    EXPECT_NE(std::find(table.begin(), table.end(), Club_ID(13)), table.end());

    // The refused date comes first, so the count of one friendly below also shows that the refusal
    // laid no game.
    EXPECT_FALSE(game.Arrange_Friendly(Club_ID(11), Club_ID(13), days[1].date, true)) << "not one of his free days";
    ASSERT_TRUE(game.Arrange_Friendly(Club_ID(11), Club_ID(13), days[0].date, false));
    std::vector<const cKT_Fix*> friendlies;
    for (const auto& day : KT_Fixtures().Get_Days())
        for (const cKT_Fix* fixture : day->fixtures)
            if (fixture->Is_Friendly()) friendlies.push_back(fixture);
    ASSERT_EQ(friendlies.size(), 1u);
    EXPECT_EQ(friendlies[0]->Get_Home_Club_ID(), Club_ID(13)) << "away: the opponent at home";
    EXPECT_EQ(friendlies[0]->Get_Away_Club_ID(), Club_ID(11));
    // The replay double is a local object, so the fixture's own services go back in before it is
    // destroyed.
    KT_Set_Comp_Services(&prizes);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
