/** @file KT_Handlers_Injury_test.cpp Injury, ban, award, physio and retirement messages over a small league. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_HandlerLeagueWorld.h"
#include "KT_Handlers_Injury.h"
#include "cKT_Ban.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Manager_ID;
using club_test::Player_ID;
using handler_test::Outcome;

// Minutes in a day, the unit in which injury times and the game clock count.
constexpr int32_t DAY = 1440;
const cID NONE;

class InjuryHandlers : public handler_test::LeagueHandlerWorld {
protected:
    // Gives each club the manager with its own index, puts player 1 at club 11 and player 2 at
    // club 12, and lets those two clubs meet next. The opponent expected for player 1 is therefore
    // club 12 throughout.
    void SetUp() override {
        LeagueHandlerWorld::SetUp();
        for (uint16_t club : clubs) Club(club).staff.manager = Manager_ID(club);
        Add_Player(Club(11), 1, 60);
        Add_Player(Club(12), 2, 60);
        next = Fixture(Make_Packed_Time(1, 10, 2011), 12, 11, 0);
        ASSERT_NE(next, nullptr);
        next->Get_ID(&next_id);
    }
    // Looks the player up by index and dereferences the result directly, so it may be used only
    // for the players SetUp has added.
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    static const cKT_Text_Context& Tokens() { return KT_Text_Context(); }

    cKT_Fix* next = nullptr;
    cID next_id;
};

// Below 14 days the length is counted in days, from 14 in weeks of 7 and from 56 in months of 28,
// with fractions dropped. One minute short of 14 days is still 13 days; 55 days are 7 weeks; 111
// days are 3 months and 112 are 4.
TEST(InjuryLength, EachClassBoundaryOneDayEitherSide) {
    struct Case {
        int32_t minutes;
        int32_t length;
        int32_t count;
    };
    const Case cases[] = {
        {0, 0, 0},           {DAY - 1, 0, 0},     {13 * DAY, 0, 13},   {14 * DAY - 1, 0, 13}, {14 * DAY, 1, 2},
        {15 * DAY, 1, 2},    {21 * DAY, 1, 3},    {55 * DAY, 1, 7},    {56 * DAY - 1, 1, 7},  {56 * DAY, 2, 2},
        {57 * DAY, 2, 2},    {111 * DAY, 2, 3},   {112 * DAY, 2, 4},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that an expected count of 0 proves the function wrote it.
        int32_t count = -1;
        EXPECT_EQ(KT_Injury_Length_Class(c.minutes, &count), c.length) << c.minutes;
        EXPECT_EQ(count, c.count) << c.minutes;
    }
}

// Type 34 is an injury in a match and needs the fixture as second argument; 36 is one picked up
// elsewhere. Type 34 draws before it checks its arguments, so its refusals still cost one step,
// while those of 36 cost none.
TEST_F(InjuryHandlers, InjuriesInAndOutOfMatchesByLengthAndRefusal) {
    struct Case {
        std::string name;
        int32_t type;
        int32_t days;
        int32_t r;
        std::vector<cID> args;
        int32_t result;
        int32_t drawn;
        int32_t steps;
        cID club1;
        int32_t number1;
    };
    const cID p1 = Player_ID(1);
    // Length class and draw together choose the line. In a match, 13 days give 34 or 35 by an even
    // or odd draw, and 14 days move on to the lines for weeks with a count of 2. Elsewhere, 30
    // days are 4 weeks and 200 days are 7 months.
    const std::vector<Case> cases = {
        {"match, days, even", 34, 13, 40, {p1, cID()}, 0, 34, 1, Club_ID(11), 13},
        {"match, days, odd", 34, 13, 41, {p1, cID()}, 0, 35, 1, Club_ID(11), 13},
        {"match, weeks", 34, 14, 41, {p1, cID()}, 0, 97, 1, Club_ID(11), 2},
        {"match, months names the opponent twice", 34, 56, 40, {p1, cID()}, 0, 95, 1, Club_ID(12), 2},
        {"null fixture after the draw", 34, 13, 40, {p1}, 2, 0, 1, NONE, 0},
        {"a fixture id that finds none", 34, 13, 40, {p1, cID(KTCORE_TYPEID_Fixture, 99)}, 2, 0, 1, NONE, 0},
        {"not a player, drawn first", 34, 13, 40, {Club_ID(11), cID()}, 3, 0, 1, NONE, 0},
        {"elsewhere, days", 36, 3, 7, {p1}, 0, 37, 1, Club_ID(11), 3},
        {"elsewhere, weeks", 36, 30, 8, {p1}, 0, 100, 1, Club_ID(11), 4},
        {"elsewhere, months", 36, 200, 9, {p1}, 0, 104, 1, Club_ID(11), 7},
        {"elsewhere, not a player", 36, 3, 7, {Player_ID(77)}, 1, 0, 0, NONE, 0},
        {"elsewhere, no argument", 36, 3, 7, {}, 3, 0, 0, NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(1).Get_Injury().remaining = static_cast<float>(c.days * DAY);
        std::vector<cID> args = c.args;
        // An empty id in second place stands for the real match, whose id is known only after
        // SetUp. The case without a fixture is the one that passes a single argument.
        if (args.size() == 2 && args[1] == cID()) args[1] = next_id;
        const Outcome outcome = Call(c.type, args, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(outcome.steps, c.steps);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().numbers[0], c.number1);
        if (c.result == 0) {
            EXPECT_EQ(Tokens().players[0], p1);
            EXPECT_EQ(Tokens().manager, Manager_ID(11));
            // The second club is the opponent for type 34 and stays empty for 36. In the months
            // wording the first slot holds the opponent too, so club 12 appears in both.
            EXPECT_EQ(Tokens().clubs[1], c.type == 34 ? Club_ID(12) : NONE);
        }
    }
}

// The kind of the id in the manager's place is judged before its index: a coach or an empty id
// gives 5, a manager id with index 0 gives 1, and a user counts as a manager. Types 34 and 36 must
// agree in every case.
TEST_F(InjuryHandlers, TheClubAndItsManagerDecideTheInjuryRefusal) {
    struct Case {
        std::string name;
        cID club;
        cID manager;
        int32_t result;
    };
    const Case cases[] = {
        {"no club", cID(), Manager_ID(11), 4},
        {"a coach in the manager's place", Club_ID(11), cID(KTCORE_TYPEID_Coach, 3), 5},
        {"a manager without an index", Club_ID(11), cID(KTCORE_TYPEID_Manager, 0), 1},
        {"an empty manager id", Club_ID(11), cID(), 5},
        {"a user", Club_ID(11), club_test::User_ID(1), 0},
    };
    Player(1).Get_Injury().remaining = 5.0f * DAY;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(1).Set_Club_ID(c.club);
        Club(11).staff.manager = c.manager;
        for (int32_t type : {34, 36}) {
            std::vector<cID> args{Player_ID(1)};
            if (type == 34) args.push_back(next_id);
            EXPECT_EQ(Call(type, args).result, c.result) << type;
        }
    }
}

// The 95 days come out as 3, since the part of a month left over is dropped. The checks run in the
// order player, club, manager, with results 3, 4 and 1.
TEST_F(InjuryHandlers, LongInjuryCountsWholeMonthsAndNeedsTheClubsManager) {
    Player(1).Get_Injury().remaining = 95.0f * DAY;
    Outcome outcome = Call(199, {Player_ID(1)}, 5);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.drawn, 201);
    EXPECT_EQ(Tokens().numbers[0], 3);
    EXPECT_EQ(Tokens().manager, Manager_ID(11));

    // The same coach in the manager's place that makes types 34 and 36 answer 5 makes this type
    // answer 1.
    Club(11).staff.manager = cID(KTCORE_TYPEID_Coach, 2);
    EXPECT_EQ(Call(199, {Player_ID(1)}).result, 1);

    // A club the game does not hold does not resolve as the player's club either.
    Player(1).Set_Club_ID(Club_ID(40));
    EXPECT_EQ(Call(199, {Player_ID(1)}).result, 4);

    Player(1).Set_Club_ID(cID());
    EXPECT_EQ(Call(199, {Player_ID(1)}).result, 4);
    EXPECT_EQ(Tokens().players[0], Player_ID(1)) << "written before the club check";
    EXPECT_EQ(Call(199, {Club_ID(11)}).result, 3);
}

// The ban's matches fill the first number and the yellow cards the second. Both types have one
// wording and so use no draw.
TEST_F(InjuryHandlers, BansNameTheNextOpponentAndTheRecord) {
    cKT_Ban& ban = Player(1).Get_Ban();
    ban.Write(cKT_Ban::LOCAL_MATCHES, 3);
    ban.Write(cKT_Ban::LOCAL_YELLOW_CARDS, 8);
    for (int32_t type : {68, 69}) {
        const Outcome outcome = Call(type, {Player_ID(1)});
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.drawn, type);
        EXPECT_EQ(outcome.steps, 0);
        EXPECT_EQ(Tokens().clubs[0], Club_ID(11));
        EXPECT_EQ(Tokens().clubs[1], Club_ID(12));
        EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
        EXPECT_EQ(Tokens().numbers[0], 3);
        EXPECT_EQ(Tokens().numbers[1], 8);
    }
    struct Case {
        std::string name;
        uint16_t league;
        cID manager;
        cID player;
        int32_t result;
    };
    // Each case spoils one thing only, and the loop sets both league and manager every time, so
    // nothing carries over from the case before.
    const Case cases[] = {
        {"no running league", 9, Manager_ID(11), Player_ID(1), 1},
        {"no manager", stats_test::DEFINITION, cID(), Player_ID(1), 1},
        {"no player", stats_test::DEFINITION, Manager_ID(11), Club_ID(11), 3},
        {"a player the game does not hold", stats_test::DEFINITION, Manager_ID(11), Player_ID(90), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Club(11).competition = cID(KTCORE_TYPEID_League, c.league);
        Club(11).staff.manager = c.manager;
        EXPECT_EQ(Call(69, {c.player}).result, c.result);
    }
    // League and manager are made good again before the match is deleted, so the final refusal can
    // come only from the missing fixture.
    Club(11).competition = cID(KTCORE_TYPEID_League, stats_test::DEFINITION);
    Club(11).staff.manager = Manager_ID(11);
    // The object behind next is given up here, so neither it nor next_id may be used after this
    // line.
    KT_Fixtures().Delete_Fixture(next);
    EXPECT_EQ(Call(68, {Player_ID(1)}).result, 1) << "no next fixture";
}

// The month named is the one before today's. July gives 6 and December 11, and January must wrap
// round to 12 instead of giving 0.
TEST_F(InjuryHandlers, MonthlyAwardsNameThePreviousMonth) {
    struct Case {
        uint32_t month;
        int32_t named;
    };
    for (const Case& c : {Case{1, 12}, Case{7, 6}, Case{12, 11}}) {
        Today(Make_Packed_Time(15, c.month, 2011));
        for (int32_t type : {77, 78}) {
            SCOPED_TRACE(std::to_string(type) + " in month " + std::to_string(c.month));
            const Outcome outcome = Call(type, {Player_ID(1)});
            EXPECT_EQ(outcome.result, 0);
            EXPECT_EQ(Tokens().month, c.named);
            EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
            // Only the manager's award, type 78, fills the manager token; the player's award must
            // leave it empty.
            EXPECT_EQ(Tokens().manager, type == 78 ? Manager_ID(11) : NONE);
        }
    }
}

// One table for types that share a shape: the player comes first and the draw picks the line.
// Treatment, type 736, is the exception, with the physio first and the player second.
TEST_F(InjuryHandlers, AwardsAndReportsByTable) {
    struct Case {
        std::string name;
        int32_t type;
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;
        cID person1;
        int32_t number1;
    };
    const cID p1 = Player_ID(1);
    const cID physio(KTCORE_TYPEID_Physio, 4);
    // The lines of a type need not be neighbours: type 77 with a draw of 5 lands on 865, and type
    // 82 with 6 on 870. Refusals give 1 for the wrong kind of staff and 3 for a missing or wrong
    // player.
    const std::vector<Case> cases = {
        {"month's player", 77, {p1}, 5, 0, 865, p1, 0},
        {"month's manager, odd", 78, {p1}, 5, 0, 79, p1, 0},
        {"season's player", 82, {p1}, 6, 0, 870, p1, 0},
        {"season's manager", 84, {p1}, 6, 0, 85, p1, 0},
        {"statistic with its value", 221, {p1, cID::FromValue(17)}, 6, 0, 223, p1, 17},
        {"statistic of a user's player", 544, {p1}, 5, 0, 546, p1, 0},
        {"award for a club", 82, {Club_ID(11)}, 5, 3, 0, NONE, 0},
        {"physio: career over", 556, {p1}, 3, 0, 557, p1, 0},
        {"physio: absence", 1682, {p1}, 4, 0, 1682, p1, 0},
        {"physio: short", 612, {p1}, 9, 0, 616, p1, 0},
        {"physio: long", 757, {p1}, 4, 0, 758, p1, 0},
        {"physio: no player", 757, {}, 4, 3, 0, NONE, 0},
        {"treatment", 736, {physio, p1}, 4, 0, 737, p1, 0},
        {"treatment by a coach", 736, {cID(KTCORE_TYPEID_Coach, 4), p1}, 4, 1, 0, NONE, 0},
        {"treatment of nobody", 736, {physio, Club_ID(3)}, 4, 3, 0, NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(c.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(Tokens().players[0], c.person1);
        EXPECT_EQ(Tokens().numbers[0], c.number1);
        // Expected only from an accepted treatment, so a refused one must not leave the physio
        // behind even though he was the valid argument.
        EXPECT_EQ(Tokens().staff, c.type == 736 && c.result == 0 ? physio : NONE);
    }
}

// With a cup where the club's league should be, both types refuse without a draw and leave player,
// club and number empty. This differs from type 199, which writes the player before it checks his
// club.
TEST_F(InjuryHandlers, StatisticAwardsWriteNothingUntilEveryCheckPasses) {
    Club(11).competition = cID(KTCORE_TYPEID_Cup, 3);
    for (int32_t type : {221, 544}) {
        const Outcome outcome = Call(type, {Player_ID(1), cID::FromValue(5)});
        EXPECT_EQ(outcome.result, 1) << type;
        EXPECT_EQ(outcome.steps, 0);
        EXPECT_EQ(Tokens().players[0], NONE);
        EXPECT_EQ(Tokens().clubs[0], NONE);
        EXPECT_EQ(Tokens().numbers[0], 0);
    }
}

// The club decides the wording, not the type asked for: a user's club turns 44 into the lines from
// 3236, and a computer club turns 3236 into the lines from 44. The age is given only in the
// latter.
TEST_F(InjuryHandlers, RetirementsByClubAndStaffId) {
    // The extra day puts the birthday safely behind the current date, so the age reads 36 and not
    // 35.
    Player(1).Set_DOB(core().clock.now - 36 * KT_MINUTES_PER_YEAR - DAY);
    struct Case {
        std::string name;
        int32_t type;
        bool user_club;
        cID club;
        int32_t result;
        int32_t first;
        int32_t number1;
    };
    const Case cases[] = {
        {"44 at a computer club", 44, false, Club_ID(11), 0, 44, 36},
        {"44 at a user's club words it as the warning", 44, true, Club_ID(11), 0, 3236, 0},
        {"3236 at a computer club", 3236, false, Club_ID(11), 0, 44, 36},
        {"a club the game does not hold", 44, false, Club_ID(40), 4, 0, 0},
        {"no club", 3236, false, cID(), 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(1).Set_Club_ID(c.club);
        // Sets or clears only the one flag and keeps the others; it is written in every pass
        // because the cases switch back and forth.
        Club(11).flags = c.user_club ? Club(11).flags | cKT_Club::FLAG_USER_CLUB : Club(11).flags & ~cKT_Club::FLAG_USER_CLUB;
        const Outcome outcome = Call(c.type, {Player_ID(1)});
        EXPECT_EQ(outcome.result, c.result);
        if (c.result == 0) {
            // No draw value is chosen here, so any of the three neighbouring lines counts as
            // correct.
            EXPECT_GE(outcome.drawn, c.first);
            EXPECT_LE(outcome.drawn, c.first + 2);
        }
        EXPECT_EQ(Tokens().numbers[0], c.number1);
        // Checked for the refused cases as well: the player is written before his club is looked
        // up.
        EXPECT_EQ(Tokens().players[0], Player_ID(1));
    }
    struct Staff_Case {
        int32_t type;
        cID person;
        int32_t result;
    };
    // Only an empty kind or an empty index is refused. A person of kind 7 passes just as a coach
    // does, so these types do not insist on a particular sort of staff.
    for (const Staff_Case& c : {Staff_Case{3196, cID(KTCORE_TYPEID_Coach, 2), 0}, Staff_Case{3199, cID(7, 2), 0},
                                Staff_Case{3196, cID(0, 2), 1}, Staff_Case{3199, cID(KTCORE_TYPEID_Scout, 0), 1}}) {
        const Outcome outcome = Call(c.type, {c.person}, 2);
        EXPECT_EQ(outcome.result, c.result) << c.person.GetValue();
        // With a draw of 2 the third line is expected: 3198 for type 3196 and 3201 for type 3199.
        EXPECT_EQ(outcome.drawn, c.result == 0 ? c.type + 2 : 0);
        EXPECT_EQ(Tokens().staff, c.person) << "shown even when refused";
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
