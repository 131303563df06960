/** @file cKT_Club_Attendance_test.cpp The crowd of a match by kind, position, division, rating and rivalry, the grounds' caps, the sell-out messages and the gate receipts. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Random.h"
#include "DebugCapture.h"
#include "KT_LeagueClubWorld.h"
#include "TextFixtures.h"
#include "cBPC_MSA.h"
#include "cKT_Club_Services.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::League_ID;

// Checks how many people a match draws and what follows from that number: the caps of the ground,
// the sell-out messages and the money booked. The fixture puts a home and a visiting club into one
// league table, and each test changes their rating, season tickets, place or ground before asking
// for the crowd. The home share and the visitors' share are worked out apart, raised or cut in
// percent steps, capped, then added. The clubs, grounds, inbox and accounts live through a whole
// test, so a loop over cases must write its inputs again and empty the inbox itself.
constexpr uint16_t HOME = 4;
constexpr uint16_t AWAY = 5;
constexpr uint16_t HOME_GROUND = 1;
constexpr uint16_t NEUTRAL_GROUND = 2;

class AttendanceTest : public club_test::LeagueClubWorld {
protected:
    // The base fixture builds the world first; the clubs, their grounds and the table are then put
    // into it. The places matter to the sums: first of 20 is 5 %, twelfth of 20 is 60 %.
    void SetUp() override {
        LeagueClubWorld::SetUp();
        League_Club(HOME, 1, 20000).stadium = cID(KTCORE_TYPEID_Stadium, HOME_GROUND);
        League_Club(AWAY, 1, 10000);
        Ground(HOME_GROUND, 100000);
        Ground(NEUTRAL_GROUND, 10000);
        Table(20, {{Club_ID(HOME), 1}, {Club_ID(AWAY), 12}});  // 5 % and 60 %
    }
    cKT_Club& home() { return *core().clubs.Get(HOME); }
    cKT_Club& away() { return *core().clubs.Get(AWAY); }
    // The home club's name-table row naming the away club as its second rival.
    void Rivals() {
        // The row is zero except for column 12, which carries the rival's club index. The two
        // string files are written before the table that goes with them is loaded.
        std::vector<uint32_t> columns(14, 0u);
        columns[12] = AWAY;
        const auto [text, offsets] = fixtures::StringTable({"(none)"});
        folder.Write("clubs.mss", text);
        folder.Write("clubs.mso", offsets);
        ASSERT_EQ(BPC_MSA_Clubs().Load(folder.Write("clubs.msa", fixtures::MSA("Clubs", 60, {{HOME, columns}})).c_str()),
                  BPC_ERR_OK);
    }
    // An empty ground id means the match is played at the home club's own stadium. Messages and
    // bookings are off unless a test asks for them, so a plain call tests the number alone.
    uint32_t Attendance(int32_t kind, cID ground = cID(), bool warn = false, bool book = false) {
        return cKT_Club::Calc_Attendance(home(), Club_ID(AWAY), kind, ground, warn, book);
    }
};

// Percentages apply one after another to the running figure. European visitors placed third of 20
// add 15 %: home 23000 becomes 26450, away 2300 becomes 2645, and a tenth of that, 264, makes
// 2909. A rating lead of 20 gives home times 1.5 and visitors times 0.75 (34500 and 1725); a lead
// of 21 doubles and halves (46000 and 1150); 25 behind turns that round (11500 and 4600). Against
// a lower division the visitors start from 7500, not 10000.
TEST_F(AttendanceTest, TheCrowdByKindPositionDivisionAndRating) {
    const cID neutral(KTCORE_TYPEID_Stadium, NEUTRAL_GROUND);
    struct Case {
        const char* what;
        int32_t kind;
        uint32_t capacity;
        uint32_t season_tickets;
        uint32_t away_division;
        int32_t home_rating, away_rating;
        size_t away_position;
        bool away_top;
        cID ground;
        uint32_t expected;
    } cases[] = {
        // H 20000 +10 % -20 % = 17600; A 20 % of 10000 = 2000, +10 % -35 % = 1430.
        {"league: top home side, mid-table visitors", 0, 100000, 0, 1, 60, 60, 12, false, cID(), 17600 + 1430},
        // H (20000 - 4000) +10 % -20 % = 14080 capped at 10000 - 1000 - 4000; A capped at 1000.
        {"league: season tickets leave 5000 for sale", 0, 10000, 4000, 1, 60, 60, 12, false, cID(), 5000 + 1000},
        {"league: more season tickets than places sell none", 0, 1000, 4000, 1, 60, 60, 12, false, cID(), 0 + 100},
        // A is the full 10000 away from home: 11000, 7150; half the ground is theirs.
        {"cup at a neutral ground", 1, 10000, 0, 1, 60, 60, 12, false, neutral, 5000 + 5000},
        // A 7500 / 5 = 1500 +10 % -35 % = 1073; H 17600 -5 % = 16720; A + 50 % of it.
        {"cup against a lower division", 1, 100000, 0, 2, 60, 60, 12, false, cID(), 16720 + 1073 + 8360},
        // H 20000 +15 % = 23000; A 2000 +15 % = 2300 and + A / 10.
        {"European, even ratings", 3, 100000, 0, 1, 60, 60, 12, false, cID(), 23000 + 2530},
        {"European, visitors near the top too", 3, 100000, 0, 1, 60, 60, 3, false, cID(), 26450 + 2909},
        {"European, rating 20 ahead", 3, 100000, 0, 1, 80, 60, 12, false, cID(), 34500 + 1725},
        {"European, rating 21 ahead", 3, 100000, 0, 1, 81, 60, 12, false, cID(), 46000 + 1150},
        {"European, rating 25 behind", 3, 100000, 0, 1, 60, 85, 12, false, cID(), 11500 + 4600},
        {"European, world-top visitors", 3, 100000, 0, 1, 60, 60, 12, true, cID(), 34500 + 2530},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both grounds get the row's capacity, so the neutral row is capped by the same figure as
        // the others.
        core().stadiums.Get(HOME_GROUND)->capacity = c.capacity;
        core().stadiums.Get(NEUTRAL_GROUND)->capacity = c.capacity;
        home().season_tickets = c.season_tickets;
        home().rating = static_cast<uint8_t>(c.home_rating);
        away().Set_Division(c.away_division);
        away().rating = static_cast<uint8_t>(c.away_rating);
        // The flag is set or cleared explicitly, and the other bits of flags2 are kept. The club
        // object outlives the row, so a flag left standing would raise the next row's crowd.
        away().flags2 = c.away_top ? away().flags2 | cKT_Club::FLAG2_TOP_CLUB : away().flags2 & ~cKT_Club::FLAG2_TOP_CLUB;
        Table(20, {{Club_ID(HOME), 1}, {Club_ID(AWAY), c.away_position}});
        EXPECT_EQ(Attendance(c.kind, c.ground), c.expected);
    }
}

// The rivals' half comes on top of the plain league figures: 17600 becomes 26400 and 1430 becomes
// 2145. In a ground of 20000 the visitors' tenth is 2000 and the home side gets the other 18000.
// Were the caps applied first, the crowd could reach 28545, more than the ground holds.
TEST_F(AttendanceTest, RivalsDrawHalfAsManyAgainBeforeTheCaps) {
    Rivals();
    EXPECT_EQ(Attendance(0), 26400u + 2145u);
    core().stadiums.Get(HOME_GROUND)->capacity = 20000;
    EXPECT_EQ(Attendance(0), 18000u + 2000u);
}

// The home side's 20000 gives 5000 to 10000 and the visitors' 10000 gives 2500 to 5000, before
// their extra tenth.
TEST_F(AttendanceTest, AFriendlysCrowdIsAQuarterToAHalfOfEachSideFromTwoSharedDraws) {
    for (int32_t seed : {1, 77, 123456, 2000000000}) {
        Game_Random_Seed = seed;
        int32_t after = seed;
        // A private copy of the seed is stepped twice to foretell where the shared stream must
        // stand afterwards. One draw more or less would shift every later random result of the
        // game.
        Random_Next_Seed(&after);
        Random_Next_Seed(&after);
        const uint32_t crowd = Attendance(5);
        // Even ratings add a tenth to the visitors.
        EXPECT_GE(crowd, 5000u + 2500u + 250u) << seed;
        EXPECT_LE(crowd, 10000u + 5000u + 500u) << seed;
        EXPECT_EQ(Game_Random_Seed, after) << seed;
    }
}

// Each refusal returns 0, even with messages and booking switched on: match kind 2, an empty club
// id, and an index that names no club.
TEST_F(AttendanceTest, BadKindsAndClubsGiveNoCrowdAndAMissingGroundNoCap) {
    DebugCapture log;
    EXPECT_EQ(Attendance(2), 0u);
    EXPECT_TRUE(log.Has("clubs - calculate attendance - unknown match type"));
    EXPECT_EQ(cKT_Club::Calc_Attendance(home(), cID(), 0, cID(), true, true), 0u);
    EXPECT_TRUE(log.Has("Bad ID for club"));
    EXPECT_EQ(cKT_Club::Calc_Attendance(home(), Club_ID(99), 0, cID(), true, true), 0u);

    // The old ground is shrunk to 100 before the club is pointed at stadium 9, which was not set
    // up. The full 19030 then proves that no cap was taken from anywhere.
    core().stadiums.Get(HOME_GROUND)->capacity = 100;
    home().stadium = cID(KTCORE_TYPEID_Stadium, 9);
    EXPECT_EQ(Attendance(0), 17600u + 1430u);
    EXPECT_TRUE(log.Has("clubs - calculate attendance - no stadium for the match"));
}

// The percent is the place divided by the table's size: first of 10 gives 10. A club outside the
// table or without a league also gets 100, so the percent alone can't tell it from the last club;
// the position can, with -1 and 0.
TEST_F(AttendanceTest, TheLeaguePositionAndItsPercent) {
    struct Case {
        const char* what;
        bool table_has_club;
        bool league;
        int32_t percent, position;
    } cases[] = {
        {"in the table", true, true, 10, 1},
        {"outside the table", false, true, 100, -1},
        {"no running league", true, false, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.table_has_club) {
            Table(10, {{Club_ID(HOME), 1}});
        } else {
            Table(10, {});
        }
        home().competition = c.league ? League_ID(LEAGUE) : League_ID(0);
        EXPECT_EQ(home().Get_League_Position_Percent(), c.percent);
        EXPECT_EQ(home().Get_Current_League_Pos(), c.position);
    }
    // Third of three gives 100 by the ordinary division.
    Table(3, {{Club_ID(HOME), 3}});
    home().competition = League_ID(LEAGUE);
    EXPECT_EQ(home().Get_League_Position_Percent(), 100);
}

// With 4000 season tickets in a ground of 10000, 5000 home places and 1000 visitors' places are
// for sale. The league figures of 14080 and 1430 pass both limits, so the user flag alone decides
// which of the two messages is sent.
TEST_F(AttendanceTest, SellOutsTellTheUserOutsideFriendlies) {
    core().stadiums.Get(HOME_GROUND)->capacity = 10000;
    home().season_tickets = 4000;
    struct Case {
        const char* what;
        bool home_user, away_user, warn;
        int32_t kind;
        std::vector<int32_t> messages;
    } cases[] = {
        {"the user's ground is full", true, false, true, 0, {cKT_Club::MESSAGE_HOME_SOLD_OUT}},
        {"the user's supporters find the away end full", false, true, true, 0, {cKT_Club::MESSAGE_AWAY_SOLD_OUT}},
        {"no warnings asked for", true, false, false, 0, {}},
        {"a friendly", true, false, true, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inbox.calls.clear();
        // The whole flags field is overwritten, which also takes away the user mark of the row
        // before.
        home().flags = c.home_user ? cKT_Club::FLAG_USER_CLUB : 0u;
        away().flags = c.away_user ? cKT_Club::FLAG_USER_CLUB : 0u;
        Attendance(c.kind, cID(), c.warn);
        std::vector<int32_t> types;
        for (const auto& call : inbox.calls) types.push_back(call.type);
        EXPECT_EQ(types, c.messages);
    }
    inbox.calls.clear();
    home().flags = cKT_Club::FLAG_USER_CLUB;
    Attendance(0, cID(), true);
    ASSERT_EQ(inbox.calls.size(), 1u);
    EXPECT_EQ(inbox.calls[0].source, cID(KTCORE_TYPEID_Chairman, HOME));
    // The home message names the visitors, the home crowd with its season tickets (9000) and the
    // home club.
    EXPECT_EQ(inbox.calls[0].args, (std::vector<cID>{Club_ID(AWAY), cID::FromValue(4000 + 5000), Club_ID(HOME)}));

    inbox.calls.clear();
    home().flags = 0;
    away().flags = cKT_Club::FLAG_USER_CLUB;
    Attendance(0, cID(), true);
    ASSERT_EQ(inbox.calls.size(), 1u);
    EXPECT_EQ(inbox.calls[0].source, cID(KTCORE_TYPEID_Chairman, AWAY));
    // The visitors' message carries the 1000 places of the away end, not the whole crowd.
    EXPECT_EQ(inbox.calls[0].args, (std::vector<cID>{Club_ID(HOME), cID::FromValue(1000)}));
}

TEST_F(AttendanceTest, TheGateGoesToTheHomeUsersAccounts) {
    core().stadiums.Get(HOME_GROUND)->capacity = 10000;
    home().season_tickets = 4000;
    home().ticket_price = 25;
    // The tally is read afresh at each call, so one lambda serves before and after the booking.
    const auto gate = [this] { return accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::GATE_RECEIPTS]; };

    Attendance(0, cID(), false, true);
    EXPECT_EQ(gate(), 0) << "no user at the home club";
    User_Of(home());
    Attendance(0, cID(), false, false);
    EXPECT_EQ(gate(), 0) << "not booked";
    // Through the services' plain answer, as the fixtures call it.
    cKT_Club_Services plain;
    EXPECT_EQ(plain.Calc_Attendance(home(), Club_ID(AWAY), 0, cID(), false, true), 6000u);
    // The money counts the 5000 home tickets sold on the day, 125000 in all. The 4000 season
    // tickets and the 1000 visitors are in neither factor.
    EXPECT_EQ(gate(), 5000 * 25);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
