/** @file KT_Handlers_Fixture_Runs_test.cpp The match-day, next-fixture, run-of-results and manager messages over a small league. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_Inf67_World.h"
#include "cKT_Fix.h"
#include "cKT_NG_Manager.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace inf67_test;

// The empty id, expected wherever a handler must leave a token unwritten.
const cID NONE;

// Clubs 11 and 12 meet on 1 October; the other clubs have no fixture.
class FixtureRuns : public Inf67World {
protected:
    // Creates the one match the tests share and keeps its id, because handlers take a fixture by
    // id while the checks read venue and time from the object.
    void SetUp() override {
        Inf67World::SetUp();
        match = Fixture(Make_Packed_Time(1, 10, 2011), 11, 12, 0);
        ASSERT_NE(match, nullptr);
        match->Get_ID(&match_id);
    }
    cKT_Fix* match = nullptr;
    cID match_id;
};

// The club named is the other side of the match: a user at 12 sees 11, and a user at 11 sees 12. A
// user whose club is not playing, an unknown fixture and an id of another kind are all refused
// with 1, with no template and no club token.
TEST_F(FixtureRuns, MatchDayNamesTheUsersOpponentOrRefuses) {
    struct Case {
        uint16_t user;
        cID fixture;
        int32_t result;
        cID club1;
    };
    const std::vector<Case> cases = {
        {12, match_id, 0, Club_ID(11)},
        {11, match_id, 0, Club_ID(12)},
        {13, match_id, 1, NONE},
        {12, cID(KTCORE_TYPEID_Fixture, 99), 1, NONE},
        {12, Club_ID(11), 1, NONE},
    };
    for (const Case& c : cases) {
        User_At(c.user);
        const Outcome outcome = Call(1670, {c.fixture});
        EXPECT_EQ(outcome.result, c.result) << c.user;
        EXPECT_EQ(outcome.drawn, c.result == 0 ? 1670 : 0) << c.user;
        // The type has a single wording, so no random draw may be used up, whether the call is
        // accepted or refused.
        EXPECT_EQ(outcome.steps, 0) << c.user;
        EXPECT_EQ(Tokens().clubs[0], c.club1) << c.user;
    }
    // The last case in the table was a refusal, so an accepted call is made again before the venue
    // and league are read.
    User_At(12);
    Call(1670, {match_id});
    EXPECT_EQ(Tokens().stadium, match->Get_Venue());
    EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
}

// The four types look up a club's next match but fill different tokens: 86 and 90 give the league
// and ground, 88 only the date, and 92 all of them. A club with no match, an unknown club and a
// player's id are refused with 1 before any draw.
TEST_F(FixtureRuns, NextLeagueFixtureByTypeAndItsSlots) {
    struct Case {
        int32_t type;
        cID club;
        int32_t r;
        int32_t result;
        int32_t drawn;  // -1: the second draw decides
        int32_t steps;
        bool date;
        bool league;
    };
    const std::vector<Case> cases = {
        {86, Club_ID(11), 1, 0, 87, 1, false, true},  {88, Club_ID(11), 1, 0, 89, 0, true, false},
        {90, Club_ID(12), 0, 0, -1, 2, false, true},  {92, Club_ID(11), 1, 0, 93, 1, true, true},
        {92, Club_ID(13), 0, 1, 0, 0, false, false},  {92, Player_ID(11), 0, 1, 0, 0, false, false},
        {86, Club_ID(40), 0, 1, 0, 0, false, false},
    };
    // A plain number travels in an argument slot shaped like an id; the handler must hand it on
    // unchanged as the first number token.
    const cID figure = cID::FromValue(320);
    for (const Case& c : cases) {
        const Outcome outcome = Call(c.type, {c.club, figure}, c.r);
        const std::string name = std::to_string(c.type) + " " + std::to_string(c.club.GetValue());
        EXPECT_EQ(outcome.result, c.result) << name;
        // For type 90 the wording hangs on the second draw, which r does not fix, so only the
        // count of two draws is checked.
        if (c.drawn >= 0) {
            EXPECT_EQ(outcome.drawn, c.drawn) << name;
        }
        EXPECT_EQ(outcome.steps, c.steps) << name;
        if (c.result != 0) continue;
        EXPECT_EQ(Tokens().clubs[0], c.club) << name;
        EXPECT_EQ(Tokens().clubs[1], c.club == Club_ID(11) ? Club_ID(12) : Club_ID(11)) << name;
        EXPECT_EQ(Tokens().numbers[0], 320) << name;
        EXPECT_EQ(Tokens().manager, Manager_ID(c.club.GetItemIndex())) << name;
        EXPECT_EQ(Tokens().time, c.date ? match->Get_Time() : 0) << name;
        EXPECT_EQ(Tokens().league_1, c.league ? stats_test::DEFINITION : 0) << name;
        // This is the named club's own ground, not the venue: the same match gives ground 11 when
        // asked for club 11 and ground 12 when asked for club 12.
        EXPECT_EQ(Tokens().stadium, c.league ? Stadium_ID(c.club.GetItemIndex()) : NONE) << name;
    }
    Club(11).staff.manager = NONE;
    EXPECT_EQ(Call(86, {Club_ID(11), figure}).result, 1) << "no manager object";
    // Club 12 is asked here because club 11 has just lost its manager and would be refused for
    // that reason. With its only match played, club 12 has no next one.
    match->result.Mark_Played(1000);
    EXPECT_EQ(Call(86, {Club_ID(12), figure}).result, 1) << "the only fixture is played";
}

// Types 1620 and 1624 put the club with the run first, while 1622 and 1626 put its opponent first,
// as the one that ended the run. The manager shown belongs to the club in the first slot.
TEST_F(FixtureRuns, RunsOfResultsNameTheClubOrTheClubThatEndedTheRun) {
    // Club 14 is not in the shared match, so the table sees the ordinary managers of 11 and 12 and
    // not the user.
    User_At(14);
    struct Case {
        int32_t type;
        uint16_t club;
        uint16_t unmanaged;  // a club left without a manager, 0 for none
        int32_t r;
        int32_t result;
        int32_t drawn;
        int32_t steps;
        cID club1;
        cID club2;
        cID manager;
    };
    const std::vector<Case> cases = {
        {1624, 11, 0, 1, 0, 1625, 1, Club_ID(11), Club_ID(12), Manager_ID(11)},
        {1624, 11, 11, 1, 5, 0, 0, Club_ID(11), Club_ID(12), NONE},
        {1620, 11, 11, 0, 0, 1620, 1, Club_ID(11), Club_ID(12), NONE},
        {1626, 11, 0, 0, 0, 1626, 1, Club_ID(12), Club_ID(11), Manager_ID(12)},
        {1626, 11, 12, 0, 1, 0, 0, Club_ID(12), Club_ID(11), NONE},
        {1622, 11, 0, 0, 0, 1622, 1, Club_ID(12), Club_ID(11), Manager_ID(12)},
        {1622, 11, 12, 0, 0, 1623, 0, Club_ID(12), Club_ID(11), NONE},
        {1626, 13, 0, 0, 1, 0, 0, NONE, Club_ID(13), NONE},
    };
    const cID length = cID::FromValue(6);
    for (const Case& c : cases) {
        // Removed for this case only; the end of the loop puts the manager back so that the next
        // case starts with every club managed.
        if (c.unmanaged != 0) Club(c.unmanaged).staff.manager = NONE;
        const Outcome outcome = Call(c.type, {match_id, length, Club_ID(c.club)}, c.r);
        const std::string name = std::to_string(c.type) + " club " + std::to_string(c.club);
        EXPECT_EQ(outcome.result, c.result) << name;
        EXPECT_EQ(outcome.drawn, c.drawn) << name;
        EXPECT_EQ(outcome.steps, c.steps) << name;
        // Clubs and length are checked for refused calls too, because they are written before the
        // refusal. With club 13, which is not in the match, only the second slot is filled.
        EXPECT_EQ(Tokens().clubs[0], c.club1) << name;
        EXPECT_EQ(Tokens().clubs[1], c.club2) << name;
        EXPECT_EQ(Tokens().manager, c.manager) << name;
        EXPECT_EQ(Tokens().numbers[0], 6) << name;
        if (c.unmanaged != 0) Managed(c.unmanaged);
    }
    Call(1622, {match_id, length, Club_ID(11)}, 0);
    EXPECT_EQ(Tokens().stadium, match->Get_Venue());
    Call(1624, {match_id, length, Club_ID(11)}, 0);
    EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);

    // The user's club shows the user.
    ASSERT_NE(Fixture(Make_Packed_Time(8, 10, 2011), 14, 13, 0), nullptr);
    // next_fixture has already moved past the match just created, so one less is that match's
    // index. A new match is needed because the user's club 14 does not play in the shared one.
    const cID later = cID(KTCORE_TYPEID_Fixture, static_cast<uint16_t>(next_fixture - 1));
    EXPECT_EQ(Call(1624, {later, length, Club_ID(14)}).result, 0);
    EXPECT_EQ(Tokens().manager, User_ID(1));

    // The two refusals are kept apart: a fixture that cannot be found gives 1, while a club
    // argument that is missing or of another kind gives 4.
    for (const int32_t type : {1620, 1622, 1624, 1626}) {
        EXPECT_EQ(Call(type, {NONE, length, Club_ID(11)}).result, 1) << type << " no fixture";
        EXPECT_EQ(Call(type, {cID(KTCORE_TYPEID_Fixture, 99), length, Club_ID(11)}).result, 1) << type;
        EXPECT_EQ(Call(type, {match_id, length, Player_ID(11)}).result, 4) << type << " not a club";
        EXPECT_EQ(Call(type, {match_id, length}).result, 4) << type << " two arguments";
    }
}

// Type 196 takes a manager or a user and names his own club, 243 names the club passed as second
// argument, and 319 starts from a club and finds who manages it.
TEST_F(FixtureRuns, AManagersAgeResultAndClub) {
    cKT_NG_Manager& manager = *core().managers.Item_At(11);
    // Type 196 is expected to name club 11 from the manager alone, so the link has to be set on
    // the manager's side as well.
    manager.Set_Club_ID(Club_ID(11));
    User_At(13);
    struct Case {
        int32_t type;
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;
        cID club1;
    };
    // The club token shows how far a refused call got: 319 with a bad second argument has already
    // written club 13, while 243 with a bad second argument has written nothing.
    const std::vector<Case> cases = {
        {196, {Manager_ID(11)}, 2, 0, 198, Club_ID(11)},
        {196, {User_ID(1)}, 0, 0, 196, Club_ID(13)},
        {196, {Club_ID(11)}, 0, 5, 0, NONE},
        {196, {Manager_ID(40)}, 0, 1, 0, NONE},
        {243, {Manager_ID(11), Club_ID(12)}, 1, 0, 244, Club_ID(12)},
        {243, {Club_ID(11), Club_ID(12)}, 1, 5, 0, NONE},
        {243, {Manager_ID(11), Player_ID(12)}, 1, 4, 0, NONE},
        {319, {Club_ID(13), Club_ID(12)}, 0, 0, 319, Club_ID(13)},
        {319, {Club_ID(13), Player_ID(12)}, 0, 4, 0, Club_ID(13)},
        {319, {Player_ID(13), Club_ID(12)}, 0, 4, 0, NONE},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(c.type, c.args, c.r);
        const std::string name = std::to_string(c.type) + " " + std::to_string(c.args[0].GetValue());
        EXPECT_EQ(outcome.result, c.result) << name;
        EXPECT_EQ(outcome.drawn, c.drawn) << name;
        EXPECT_EQ(Tokens().clubs[0], c.club1) << name;
    }
    // Called again with a valid manager, because the table ended on a refusal that left no person
    // in the tokens.
    Call(196, {Manager_ID(11)});
    EXPECT_EQ(Tokens().numbers[0], static_cast<int32_t>(manager.Get_Age()));
    EXPECT_EQ(Tokens().manager, Manager_ID(11));
    Call(319, {Club_ID(13), Club_ID(12)});
    EXPECT_EQ(Tokens().manager, User_ID(1)) << "the user at his club";
    Club(12).staff.manager = NONE;
    EXPECT_EQ(Call(319, {Club_ID(12), Club_ID(11)}).result, 1) << "no manager";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
