/** @file KT_Handlers_Competitions_test.cpp A title decided, the manager of the month, season awards and competition notices over a small league. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_HandlerLeagueWorld.h"
#include "KT_Inf69_Managers.h"
#include "KT_Handlers_Competitions.h"
#include "cKT_Player.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::League_ID;
using club_test::Manager_ID;
using club_test::Player_ID;
using club_test::User_ID;
using handler_test::Outcome;

// Default-built id that the tables use both as an argument naming nothing and as the value
// expected of a token left empty.
const cID NONE;
cID League() { return League_ID(stats_test::DEFINITION); }

// Wraps an index as a cup. A refused row can still show that index in a token: Cup_ID(5) refused
// by message 55 leaves 5 in league_1.
cID Cup_ID(uint16_t index) { return cID(KTCORE_TYPEID_Cup, index); }
// Handler arguments form one list of ids, so a plain count travels inside a cID; GetValue() gives
// the same number back when the tokens are compared.
cID Number(int32_t value) { return cID::FromValue(static_cast<uint32_t>(value)); }

// Gives every test a managed league: each club has a manager hired for it and club 11 owns player
// 1. A test runs a message through Call and then reads the shared text context, which holds the
// clubs, people and numbers the wording would name. Refused calls are read too, because they can
// leave some tokens written.
class CompetitionHandlers : public handler_test::LeagueHandlerWorld {
protected:
    // The base goes first because the hiring works on its core and its list of clubs. The tests
    // later expect manager n at club n, for instance Manager_ID(11) at club 11.
    void SetUp() override {
        LeagueHandlerWorld::SetUp();
        inf69_test::Hire_Managers(core(), clubs);
        Add_Player(Club(11), 1, 60);
    }
    static const cKT_Text_Context& Tokens() { return KT_Text_Context(); }
};

TEST_F(CompetitionHandlers, ATitleDecidedNamesTheLastOpponentWithOneMatchLeft) {
    struct Case {
        std::string name;
        std::vector<cID> args;
        int32_t result;
        int32_t drawn;
        cID club2;
        int32_t league1;
        cID manager;
    };
    const cID c11 = Club_ID(11), c12 = Club_ID(12), c14 = Club_ID(14);
    // The refused rows fix the order in which tokens are written. A missing last opponent is
    // refused with 4 after the second club, league and manager are in place; a cup is refused with
    // 9 with only its index 5 written; a leader without a manager is refused with 1 after club and
    // league.
    const std::vector<Case> cases = {
        {"two left", {c11, c12, Number(2), Number(7), League(), NONE}, 0, 55, c12, 3, Manager_ID(11)},
        {"two left, opponent ignored", {c11, c12, Number(2), Number(7), League(), c14}, 0, 55, c12, 3, Manager_ID(11)},
        {"one left", {c11, c12, Number(1), Number(7), League(), c14}, 0, 56, c14, 3, Manager_ID(11)},
        {"one left, no opponent", {c11, c12, Number(1), Number(7), League(), NONE}, 4, 0, c12, 3, Manager_ID(11)},
        {"one left, no sixth argument", {c11, c12, Number(1), Number(7), League()}, 4, 0, c12, 3, Manager_ID(11)},
        {"a cup", {c11, c12, Number(2), Number(7), Cup_ID(5), NONE}, 9, 0, NONE, 5, NONE},
        {"second not a club", {c11, Manager_ID(12), Number(2), Number(7), League(), NONE}, 4, 0, NONE, 0, NONE},
        {"leader missing", {Club_ID(40), c12, Number(2), Number(7), League(), NONE}, 4, 0, NONE, 0, NONE},
        {"leader without manager", {Club_ID(13), c12, Number(2), Number(7), League(), NONE}, 1, 0, c12, 3, NONE},
    };
    // Needed by the last row only: club 13 must exist, yet have nobody to name, so that the
    // refusal differs from that of the missing club 40.
    Club(13).staff.manager = NONE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(55, c.args, 3);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        // No random step is taken even on success. The matches left choose between 55 and 56, and
        // the 3 passed to Call has no influence.
        EXPECT_EQ(outcome.steps, 0);
        EXPECT_EQ(Tokens().clubs[1], c.club2);
        EXPECT_EQ(Tokens().league_1, c.league1);
        EXPECT_EQ(Tokens().manager, c.manager);
        // The leader and the two numbers are compared for accepted rows only; the table makes no
        // promise about them after a refusal.
        if (c.result == 0) {
            EXPECT_EQ(Tokens().clubs[0], c.args[0]);
            EXPECT_EQ(Tokens().numbers[0], c.args[2].GetValue());
            EXPECT_EQ(Tokens().numbers[1], 7);
        }
    }
    // Once a user runs club 11, the manager token must hold the user's id instead of
    // Manager_ID(11). This comes after the table, whose rows expect the hired manager.
    Make_User(11);
    EXPECT_EQ(Call(55, {c11, c12, Number(3), Number(9), League()}).result, 0);
    EXPECT_EQ(Tokens().manager, User_ID(1));
}

// The month named is the one before today's, and January has to wrap: 15 January gives 12, 10 July
// gives 6 and 1 March gives 2.
TEST_F(CompetitionHandlers, TheManagerOfTheMonthNamesLastMonthHisPlaceAndNextOpponent) {
    struct Case {
        BPC_PackedTime today;
        int32_t month;
    };
    const Case cases[] = {
        {Make_Packed_Time(15, 1, 2012), 12},
        {Make_Packed_Time(10, 7, 2012), 6},
        {Make_Packed_Time(1, 3, 2012), 2},
    };
    for (const Case& c : cases) {
        // Fixtures from the previous date would otherwise stay in the list and could be taken for
        // the next match, so each date starts from an empty one.
        KT_Fixtures().Clear();
        ASSERT_EQ(KT_Fixtures().Initialise(), 1);
        Today(c.today);
        // A played fixture today, then the next one two days on.
        ASSERT_NE(Fixture(c.today, 13, 12, 9000), nullptr);
        // Adding two to the day is enough because no date here is near a month's end: the 15th,
        // 10th and 1st become the 17th, 12th and 3rd.
        const BPC_PackedTime later = Make_Packed_Time(Packed_Day(c.today) + 2, Packed_Month(c.today), 2012);
        ASSERT_NE(Fixture(later, 14, 13, 0), nullptr);
        const Outcome outcome = Call(80, {Manager_ID(13)}, 5);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.drawn, 81);
        EXPECT_EQ(Tokens().month, c.month);
        EXPECT_EQ(Tokens().manager, Manager_ID(13));
        EXPECT_EQ(Tokens().clubs[0], Club_ID(13));
        // Club 12 here would mean that today's played fixture had been taken for the next match.
        EXPECT_EQ(Tokens().clubs[1], Club_ID(14));
        // His club's place is given twice, as a plain number and as an ordinal.
        EXPECT_EQ(Tokens().numbers[0], 3);
        EXPECT_EQ(Tokens().ordinal, 3);
        EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
    }
}

TEST_F(CompetitionHandlers, TheManagerOfTheMonthRefusesWithoutALeagueOrANextMatch) {
    // Club 13 plays no part in this fixture, so a match being on the list is not enough: the next
    // one must be his own club's.
    ASSERT_NE(Fixture(Make_Packed_Time(1, 10, 2011), 11, 12, 0), nullptr);
    Define(League_ID(7), 0);
    Club(14).competition = League_ID(7);  // runs nothing
    struct Case {
        std::string name;
        cID manager;
        cID club1;
        int32_t place;
    };
    // All three rows return 1, and the tokens tell how far each got. Without a club, the club
    // token holds the manager's own id. Without a next match, the place 3 is already written.
    const std::vector<Case> cases = {
        {"no club", Manager_ID(30), Manager_ID(30), 0},
        {"a league running nothing", Manager_ID(14), Club_ID(14), 0},
        {"no next match", Manager_ID(13), Club_ID(13), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Call(80, {c.manager}).result, 1);
        EXPECT_EQ(Tokens().manager, c.manager);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().numbers[0], c.place);
        // The month stays 0 even in the row that got as far as the place.
        EXPECT_EQ(Tokens().month, 0);
    }
}

TEST_F(CompetitionHandlers, AwardsAndNoticesByTable) {
    const cID p1 = Player_ID(1), c12 = Club_ID(12);
    struct Case {
        std::string name;
        int32_t type;
        cID arg;
        int32_t r;
        int32_t result;
        int32_t drawn;
        cID person1;
        cID club1;
        int32_t league1;
        int32_t competition;
    };
    // The accepted lines fit the message number plus r modulo the count of wordings: 528 with r 9
    // gives 532 (9 mod 5 is 4), and 874 with r 5 gives 876 (5 mod 3 is 2). Refusal codes differ by
    // message. Messages 1593, 1596 and 1605 write the argument's index before refusing its kind,
    // hence the 5, 3 and 12 left in the refused rows.
    const std::vector<Case> cases = {
        {"user manager of the month", 528, c12, 9, 0, 532, NONE, NONE, 3, 0},
        {"user manager of the month, no club", 528, p1, 9, 1, 0, NONE, NONE, 0, 0},
        {"discipline", 547, League(), 4, 0, 548, NONE, NONE, 3, 0},
        {"discipline, a cup", 547, Cup_ID(5), 4, 1, 0, NONE, NONE, 0, 0},
        {"no user player", 874, League(), 5, 0, 876, NONE, NONE, 3, 0},
        {"user player", 877, p1, 5, 0, 879, p1, Club_ID(11), 3, 0},
        {"user player, not a player", 877, c12, 5, 1, 0, NONE, NONE, 0, 0},
        {"club pair leaves the player out", 880, p1, 5, 0, 882, NONE, Club_ID(11), 3, 0},
        {"club pair, not a player", 880, c12, 5, 3, 0, NONE, NONE, 0, 0},
        {"league player", 1593, League(), 4, 0, 1594, NONE, NONE, 3, 0},
        {"league player, a cup", 1593, Cup_ID(5), 4, 9, 0, NONE, NONE, 5, 0},
        {"cup player", 1596, Cup_ID(5), 4, 0, 1597, NONE, NONE, 0, 5},
        {"cup player, a league", 1596, League(), 4, 7, 0, NONE, NONE, 0, 3},
        {"promoted player", 1605, League(), 3, 0, 1605, NONE, NONE, 3, 0},
        {"promoted player, a club", 1605, c12, 3, 9, 0, NONE, NONE, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(c.type, {c.arg}, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(Tokens().players[0], c.person1);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().league_1, c.league1);
        EXPECT_EQ(Tokens().competition, c.competition);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
