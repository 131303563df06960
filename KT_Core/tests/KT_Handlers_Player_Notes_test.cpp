/** @file KT_Handlers_Player_Notes_test.cpp Bans, rank wordings, club and staff notes and the other player messages over a small league. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_HandlerLeagueWorld.h"
#include "KT_Handlers_Player_Notes.h"
#include "cKT_Ban.h"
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

// Each test calls a message handler by its type number with chosen arguments and a chosen draw r,
// then checks the result code, the template drawn and the draws made. What the handler wrote for
// the message text is read from the one shared text context, so it must be checked before the next
// call. The fixture class builds two leagues, a cup and two players; tests then change clubs,
// bans, fixtures or the user before calling. A non-zero result is a refusal, and many tables also
// fix which slots are already written when it comes. NONE is the empty id expected in an unwritten
// slot.
const cID NONE;
// Definition 5 and node 3 differ on purpose of the checks: a handler that put the node's index
// into the competition token would give 3 where the cup test expects 5.
constexpr uint16_t CUP_DEFINITION = 5;
constexpr uint16_t CUP_NODE = 3;

cID Cup_ID(uint16_t index) { return cID(KTCORE_TYPEID_Cup, index); }
cID Stadium_ID(uint16_t index) { return cID(KTCORE_TYPEID_Stadium, index); }

// Players 1 and 2 at clubs 11 and 12, every club managed; node 3 runs a cup of definition 5 beside the league.
class PlayerNotes : public handler_test::LeagueHandlerWorld {
protected:
    // The base world must stand before anything is loaded into it, and the clubs must exist before
    // their staff, stadiums and players are set.
    void SetUp() override {
        LeagueHandlerWorld::SetUp();
        const std::vector<uint32_t> days = stage_test::Match_Days(2);
        // All three nodes share the same two match days; they differ in class and definition, so a
        // fixture's node alone tells a league match from a cup tie.
        Load({stage_test::Competition_Node(stats_test::LEAGUE_NODE, stage_test::LEAGUE_CLASS,
                                           stage_test::Rules(1, 4, stats_test::DEFINITION), {}, {},
                                           stage_test::Calendar(days)),
              stage_test::Competition_Node(stats_test::OTHER_NODE, stage_test::LEAGUE_CLASS,
                                           stage_test::Rules(1, 4, stats_test::OTHER_DEFINITION), {}, {},
                                           stage_test::Calendar(days)),
              stage_test::Competition_Node(CUP_NODE, stage_test::CUP_CLASS, stage_test::Rules(5, 4, CUP_DEFINITION),
                                           {}, {}, stage_test::Calendar(days))},
             3);
        Define(Cup_ID(CUP_DEFINITION), 0);
        for (uint16_t club : clubs) {
            // Manager and stadium take the club's own index, so an expected Manager_ID(11) or
            // Stadium_ID(11) shows which club the handler read it from.
            Club(club).staff.manager = Manager_ID(club);
            Club(club).stadium = Stadium_ID(club);
        }
        Add_Player(Club(11), 1, 60);
        Add_Player(Club(12), 2, 60);
    }
    // The item is dereferenced unchecked, so the index must belong to a player already added.
    // Player 9, the missing player of several tables, is passed as an id and never fetched here.
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    // Returns the live context by reference, not a copy: a value needed after another Call has to
    // be checked or saved first.
    static const cKT_Text_Context& Tokens() { return KT_Text_Context(); }
    // Sets the count of matches left that both the league types 675 and 678 and the cup type 1226
    // show as their first number.
    void Ban(uint16_t player, uint32_t matches) { Player(player).Get_Ban().Write(cKT_Ban::LOCAL_MATCHES, matches); }
};

// Type 675 is the yellow card and 678 the red. Both name the opponent when the player's club plays
// on the next fixture day; without such a match the yellow falls back to the player's own club,
// while the red refuses with 2.
TEST_F(PlayerNotes, LeagueBansByMatchesLeftAndTheNextFixtureDay) {
    struct Case {
        std::string name;
        int32_t type;
        uint32_t matches;
        std::vector<std::vector<uint16_t>> fixtures;  // day of October, home, away
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;
        cID club1;
    };
    const cID p1 = Player_ID(1);
    // The yellow rows with more than one match fit 675 + r % 3: r 4 gives 676, r 3 gives 675 and r
    // 5 gives 677. A single match with a fixture leaves that run, so r 2 gives 1231 instead of
    // 677. In the fourth row club 11 plays on the 8th, but the first day is the 1st, so no
    // opponent is named.
    const std::vector<Case> cases = {
        {"yellow, one match, plays next day", 675, 1, {{1, 12, 11}}, {p1}, 2, 0, 1231, Club_ID(12)},
        {"yellow, two matches, plays next day", 675, 2, {{1, 11, 13}}, {p1}, 4, 0, 676, Club_ID(13)},
        {"yellow, no fixture day", 675, 2, {}, {p1}, 3, 0, 675, Club_ID(11)},
        {"yellow, only the first day counts", 675, 3, {{1, 13, 14}, {8, 12, 11}}, {p1}, 5, 0, 677, Club_ID(11)},
        {"yellow, not a player", 675, 1, {}, {Club_ID(11)}, -1, 1, 0, NONE},
        {"red, one match, no draw", 678, 1, {{1, 12, 11}}, {p1}, 3, 0, 680, Club_ID(12)},
        {"red, two matches, odd", 678, 2, {{1, 12, 11}}, {p1}, 3, 0, 679, Club_ID(12)},
        {"red, two matches, even", 678, 2, {{1, 14, 11}}, {p1}, 4, 0, 678, Club_ID(14)},
        {"red, no fixture", 678, 1, {}, {p1}, -1, 2, 0, NONE},
        {"red, not a player", 678, 1, {}, {Player_ID(9)}, -1, 3, 0, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fixtures outlive a call. Without this reset the match of one row on 1 October would
        // still be there for the next row, and the rows without a fixture would find one.
        KT_Fixtures().Clear();
        ASSERT_EQ(KT_Fixtures().Initialise(), 1);
        for (const auto& f : c.fixtures) ASSERT_NE(Fixture(Make_Packed_Time(f[0], 10, 2011), f[1], f[2], 0), nullptr);
        Ban(1, c.matches);
        const Outcome outcome = Call(c.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        // The ban count is written on success alone; a refused row must leave the number at 0.
        EXPECT_EQ(Tokens().numbers[0], c.result == 0 ? static_cast<int32_t>(c.matches) : 0);
        // The first argument reaches the player slot before it is checked, so even Club 11 or the
        // missing player 9 is expected there after a refusal.
        EXPECT_EQ(Tokens().players[0], c.args[0]);
        // A red card with one match left has a single wording, so no random step may be used up.
        if (c.drawn == 680) {
            EXPECT_EQ(outcome.steps, 0);
        }
    }
}

// The refusal codes depend on the card: without a club the red card gives 4, while the cup ban
// gives 1, the same code as when no cup tie is found.
TEST_F(PlayerNotes, ARedCardOutsideARunningLeagueOrWithoutAClubRefuses) {
    // Club 11 has a match on this day, so the refusals below cannot come from an empty fixture
    // list.
    ASSERT_NE(Fixture(Make_Packed_Time(1, 10, 2011), 12, 11, 0), nullptr);
    Define(League_ID(7), 0);
    Club(11).competition = League_ID(7);  // defined, but runs nothing
    EXPECT_EQ(Call(678, {Player_ID(1)}).result, 2);
    Player(1).Set_Club_ID(NONE);
    EXPECT_EQ(Call(678, {Player_ID(1)}).result, 4);
    EXPECT_EQ(Call(1226, {Player_ID(1)}).result, 1);
}

// The same call is made twice, before and after a cup tie is added. The league match on 24
// September is earlier than the tie on 1 October, yet it must neither count as a tie nor hide the
// later one.
TEST_F(PlayerNotes, ACupBanLooksPastTheLeagueFixtureToTheNextCupTie) {
    Ban(1, 2);
    ASSERT_NE(Fixture(Make_Packed_Time(24, 9, 2011), 11, 12, 0), nullptr);
    Outcome outcome = Call(1226, {Player_ID(1)}, 4);
    EXPECT_EQ(outcome.result, 1) << "a league fixture is no cup tie";
    EXPECT_EQ(Tokens().players[0], Player_ID(1));

    // Passing CUP_NODE is what makes this a cup tie. Club 11 plays away here, so the opponent
    // expected in the club slot is the home club 13.
    ASSERT_NE(Fixture(Make_Packed_Time(1, 10, 2011), 13, 11, 0, {}, CUP_NODE), nullptr);
    outcome = Call(1226, {Player_ID(1)}, 4);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.drawn, 1227);
    // The token holds the index of the cup's definition, 5, not that of the node it runs in, 3.
    EXPECT_EQ(Tokens().competition, CUP_DEFINITION);
    EXPECT_EQ(Tokens().clubs[0], Club_ID(13));
    EXPECT_EQ(Tokens().numbers[0], 2);

    EXPECT_EQ(Call(1226, {Club_ID(11)}).result, 3);
}

// The second argument's index goes into both competition tokens whatever its kind: Club_ID(7)
// gives 7, and a missing argument gives 0. The player is checked first, so in the last row the
// cup's 5 is not written although it was passed.
TEST_F(PlayerNotes, ACupYellowBanPassesTheCompetitionOnUnchecked) {
    struct Case {
        std::vector<cID> args;
        int32_t result;
        int32_t drawn;
        int32_t competition;
    };
    const Case cases[] = {
        {{Player_ID(1), Cup_ID(5)}, 0, 1224, 5},
        {{Player_ID(1), Club_ID(7)}, 0, 1224, 7},
        {{Player_ID(1)}, 0, 1224, 0},
        {{Club_ID(11), Cup_ID(5)}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(1223, c.args, 1);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(Tokens().competition, c.competition);
        EXPECT_EQ(Tokens().league_1, c.competition);
        EXPECT_EQ(Tokens().players[0], c.args[0]);
    }
}

// The squad role alone picks the template, so no draw is made. Types 3014 and 3031 keep their own
// number for rank 2 and share one other template for ranks 0, 1 and 3.
TEST_F(PlayerNotes, RankWordingsWithoutADraw) {
    struct Case {
        int32_t type;
        int32_t rank;
        int32_t drawn;
    };
    const Case cases[] = {
        {3014, 0, 3017}, {3014, 1, 3017}, {3014, 2, 3014}, {3014, 3, 3017}, {3031, 0, 3032}, {3031, 1, 3032},
        {3031, 2, 3031}, {3031, 3, 3032}, {3000, 3, 3009}, {3002, 3, 3008}, {3012, 0, 3018}, {3012, 1, 3012},
        {3011, 2, 3016}, {3001, 1, 3004}, {3023, 3, 3026},
    };
    for (const Case& c : cases) {
        // The role stays on the player between rows, so each row has to set it before its call.
        Player(1).Set_Squad_Role(c.rank);
        const Outcome outcome = Call(c.type, {Player_ID(1)});
        EXPECT_EQ(outcome.result, 0) << c.type << " rank " << c.rank;
        EXPECT_EQ(outcome.drawn, c.drawn) << c.type << " rank " << c.rank;
        EXPECT_EQ(outcome.steps, 0);
    }
    // These are the eight types of the table above. A wrong kind of id, a player who does not
    // exist and an empty argument list all give the same code 3.
    for (const int32_t type : {3000, 3001, 3002, 3011, 3012, 3014, 3023, 3031}) {
        EXPECT_EQ(Call(type, {Club_ID(11)}).result, 3) << type;
        EXPECT_EQ(Call(type, {Player_ID(9)}).result, 3) << type;
        EXPECT_EQ(Call(type, {}).result, 3) << type;
    }
}

// Each number from 1 to 4 has two wordings, and the rows fit first + 2 * (number - 1) + r % 2.
// Type 1531 with number 3 and r 9 gives 1531 + 4 + 1 = 1536; type 1547 with number 4 and r 9 gives
// 1554. A number outside the range is no refusal: the result stays 0, but no message and no draw
// follow.
TEST_F(PlayerNotes, NumberedWordingsOnlyForOneToFour) {
    struct Case {
        int32_t type;
        int32_t number;
        int32_t r;
        int32_t drawn;  // 0: no message
        int32_t steps;
    };
    const Case cases[] = {
        {1531, 3, 8, 1535, 1}, {1531, 3, 9, 1536, 1}, {1531, 0, 8, 0, 0},    {1531, 5, 8, 0, 0},
        {1531, -1, 8, 0, 0},   {1523, 1, 8, 1523, 1}, {1539, 2, 9, 1542, 1}, {1547, 4, 9, 1554, 1},
    };
    for (const Case& c : cases) {
        // The number travels as the raw value of an id. The cast turns -1 into the largest 32-bit
        // value, which must still be treated as out of range.
        const Outcome outcome = Call(c.type, {cID::FromValue(static_cast<uint32_t>(c.number))}, c.r);
        EXPECT_EQ(outcome.result, 0) << c.type << " with " << c.number;
        EXPECT_EQ(outcome.drawn, c.drawn) << c.type << " with " << c.number;
        EXPECT_EQ(outcome.steps, c.steps) << c.type << " with " << c.number;
    }
}

// These types write nothing until player, club and manager have all been found, unlike the ban
// types, which write the player first. The successful rows fit first + r % 2: 154 with r 7 gives
// 155.
TEST_F(PlayerNotes, ThePlayersClubAndManagerWrittenOnlyWhenAllPass) {
    // Player 3 exists and has a club, so the missing manager is the one reason his row refuses.
    Club(13).staff.manager = NONE;
    Add_Player(Club(13), 3, 60);
    Make_User(12);
    // The user's id stands in the club's manager post itself, and the row for player 2 expects it
    // in the manager slot unchanged.
    Club(12).staff.manager = User_ID(1);
    struct Case {
        int32_t type;
        cID player;
        int32_t r;
        int32_t result;
        int32_t drawn;
        cID club1;
        cID manager;
    };
    const Case cases[] = {
        {148, Player_ID(1), 6, 0, 148, Club_ID(11), Manager_ID(11)},
        {154, Player_ID(1), 7, 0, 155, Club_ID(11), Manager_ID(11)},
        {150, Player_ID(2), 7, 0, 151, Club_ID(12), User_ID(1)},
        {152, Player_ID(3), 7, 1, 0, NONE, NONE},
        {152, Club_ID(11), 7, 1, 0, NONE, NONE},
        {152, Player_ID(9), 7, 1, 0, NONE, NONE},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(c.type, {c.player}, c.r);
        EXPECT_EQ(outcome.result, c.result) << c.type;
        EXPECT_EQ(outcome.drawn, c.drawn) << c.type;
        // On a refusal the player slot must be empty as well, even in the row where player 3 is
        // valid and just his club's manager is missing.
        EXPECT_EQ(Tokens().players[0], c.result == 0 ? c.player : NONE);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().manager, c.manager);
    }
}

// What the manager slot holds depends on the type. At a computer club 1555 and 1559 put the club's
// own id there, 1643 puts the real manager and 1557 refuses; at the user's club all four name the
// user.
TEST_F(PlayerNotes, StaffNotesNameTheUserAtHisClubAndTheClubElsewhere) {
    Make_User(12);
    // A missing stadium splits two types: 1555 goes on with an empty slot, while 1559 refuses with
    // 12 and keeps the club and manager already written.
    Club(13).stadium = NONE;
    Club(14).staff.manager = NONE;
    Add_Player(Club(13), 3, 60);
    Add_Player(Club(14), 4, 60);
    struct Case {
        std::string name;
        int32_t type;
        cID player;
        int32_t result;
        int32_t drawn;
        cID club1;
        cID manager;
        cID stadium;
    };
    const std::vector<Case> cases = {
        {"computer club keeps its own id", 1555, Player_ID(1), 0, 1555, Club_ID(11), Club_ID(11), Stadium_ID(11)},
        {"user club", 1555, Player_ID(2), 0, 1555, Club_ID(12), User_ID(1), Stadium_ID(12)},
        {"no stadium is no matter", 1555, Player_ID(3), 0, 1555, Club_ID(13), Club_ID(13), NONE},
        {"stadium wanted", 1559, Player_ID(1), 0, 1559, Club_ID(11), Club_ID(11), Stadium_ID(11)},
        {"no stadium keeps what was written", 1559, Player_ID(3), 12, 0, Club_ID(13), Club_ID(13), NONE},
        {"user only, at a computer club", 1557, Player_ID(1), 1, 0, Club_ID(11), NONE, NONE},
        {"user only", 1557, Player_ID(2), 0, 1557, Club_ID(12), User_ID(1), NONE},
        {"manager elsewhere", 1643, Player_ID(1), 0, 1644, Club_ID(11), Manager_ID(11), NONE},
        {"the user at his club", 1643, Player_ID(2), 0, 1644, Club_ID(12), User_ID(1), NONE},
        {"no manager", 1643, Player_ID(4), 5, 0, Club_ID(14), NONE, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(c.type, {c.player}, 4);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        // The player is written before any check, so refused rows hold him too.
        EXPECT_EQ(Tokens().players[0], c.player);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().manager, c.manager);
        EXPECT_EQ(Tokens().stadium, c.stadium);
    }
    // An argument that is not a player gives 3 for each of these types, and its id still stands in
    // the player slot.
    for (const int32_t type : {1555, 1557, 1559, 1643, 1637}) {
        EXPECT_EQ(Call(type, {Club_ID(11)}).result, 3) << type;
        EXPECT_EQ(Tokens().players[0], Club_ID(11)) << type;
    }
    // The user's club flag without a current user: no user to name.
    core().users.current_user = nullptr;
    // Code 6 is kept apart from 5, which the same type gives for a club without a manager. The
    // user is taken away last because the rows above need him.
    EXPECT_EQ(Call(1643, {Player_ID(2)}).result, 6);
}

TEST_F(PlayerNotes, TheScriptsNumberIsKeptByTheInboxInTenBits) {
    // A different number is stored beforehand, so the check below proves that the call replaced
    // it.
    inbox.Set_Stored_Number(5);
    const Outcome outcome = Call(1637, {Player_ID(1), cID::FromValue(1234)}, 2);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.drawn, 1639);
    // The text shows the whole number; just the inbox's copy is cut to ten bits.
    EXPECT_EQ(Tokens().numbers[0], 1234);
    EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
    // 1234 & 0x3FF is 1234 - 1024 = 210.
    EXPECT_EQ(inbox.Get_Stored_Number(), 1234 & 0x3FF);

    // Without a club the message is refused before its number is stored, so 7 must not replace the
    // 210.
    Player(1).Set_Club_ID(NONE);
    EXPECT_EQ(Call(1637, {Player_ID(1), cID::FromValue(7)}).result, 1);
    EXPECT_EQ(inbox.Get_Stored_Number(), 1234 & 0x3FF) << "a refused message keeps no number";
}

// Several handlers share one table because each row needs just the player, the club and the
// template compared. The club slot may hold the club passed in, the opponent from a fixture or the
// player's own club, as in the scout report.
TEST_F(PlayerNotes, OtherPlayerTypesByTable) {
    // Club 12 is at home to club 13: type 681 is given club 12 and must name 13. Club 14 has no
    // match, so the same type refuses for it.
    ASSERT_NE(Fixture(Make_Packed_Time(1, 10, 2011), 12, 13, 0), nullptr);
    Player(1).Set_Nationality_ID(cID(KTCORE_TYPEID_Country, 44));
    const cID p1 = Player_ID(1), c12 = Club_ID(12), c14 = Club_ID(14), ghost = Player_ID(9);
    struct Case {
        std::string name;
        int32_t type;
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;
        cID person1;
        cID club1;
    };
    // A slot stays filled when a later argument fails: an offer with a bad club keeps the player,
    // one with a bad player keeps neither. Type 566 picks by club and by parity: r 1 gives 567
    // with a club and 568 without, and r 2 without a club gives 566.
    const std::vector<Case> cases = {
        {"offer", 266, {p1, c12}, 9, 0, 270, p1, c12},
        {"offer, no club", 266, {p1, ghost}, 9, 1, 0, p1, NONE},
        {"offer, no player", 266, {ghost, c12}, 9, 1, 0, NONE, NONE},
        {"next match names its away club", 681, {p1, c12}, 4, 0, 682, p1, Club_ID(13)},
        {"no next match", 681, {p1, c14}, 4, 1, 0, p1, NONE},
        {"loan", 399, {p1}, 5, 0, 401, p1, NONE},
        {"loan, not a player", 399, {c12}, 5, 1, 0, NONE, NONE},
        {"loan news", 1852, {p1}, 5, 0, 1853, p1, NONE},
        {"loan news, not a player", 1852, {c12}, 5, 3, 0, NONE, NONE},
        {"script pair", 3279, {p1, c12}, 4, 0, 3279, p1, c12},
        {"script pair, club missing", 3279, {p1, Club_ID(30)}, 4, 4, 0, p1, NONE},
        {"club given", 566, {p1, c12}, 1, 0, 567, p1, c12},
        {"no club never names one", 566, {p1, NONE}, 1, 0, 568, p1, NONE},
        {"no club, even", 566, {p1, NONE}, 2, 0, 566, p1, NONE},
        {"scout report", 851, {p1}, 8, 0, 854, p1, Club_ID(11)},
        {"script", 798, {p1}, 8, 0, 800, p1, NONE},
        {"training injury", 1744, {p1}, 9, 0, 1748, p1, NONE},
        {"match injury", 1749, {p1, c14}, 6, 0, 1750, p1, c14},
        {"match injury, not a club", 1749, {p1, p1}, 6, 4, 0, p1, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(c.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(Tokens().players[0], c.person1);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
    }
    Outcome outcome = Call(801, {p1}, 3);
    EXPECT_EQ(outcome.drawn, 801);
    // The country comes from the nationality set at the top of the test; the call passes the
    // player alone.
    EXPECT_EQ(Tokens().country, cID(KTCORE_TYPEID_Country, 44));
    // The scout report takes its club from the player, so without one it refuses, but after the
    // player has been written.
    Player(1).Set_Club_ID(NONE);
    outcome = Call(851, {p1});
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(Tokens().players[0], p1);
}

}  // namespace

namespace {

// This is the call that draws 682 and names club 13 in the table above, with the same match in
// place. The competition's flag alone turns it into a refusal.
TEST_F(PlayerNotes, TheNextMatchOfACompetitionOutOfPlayNamesNoOne) {
    ASSERT_NE(Fixture(Make_Packed_Time(1, 10, 2011), 12, 13, 0), nullptr);
    // Clears this one bit and leaves the definition's other flags as they were.
    definition->flags_a &= ~cPnP_Competition::A_PLUGGED_IN;
    const Outcome outcome = Call(681, {Player_ID(1), Club_ID(12)}, 4);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(Tokens().players[0], Player_ID(1));
    EXPECT_EQ(Tokens().clubs[0], NONE);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
