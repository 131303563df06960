/** @file KT_Handlers_Standing_test.cpp The board's and the league's standing messages over a six-club league with a saved table. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_Handlers_Standing.h"
#include "KT_Inf67_World.h"
#include "cKT_Competition.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace inf67_test;

// An empty id, used both as an argument that names nothing and as the expected value of a token
// slot that must stay unset.
const cID NONE;
// The type ids are set when the game registers its types, after static start-up.
cID Cup() { return cID(KTCORE_TYPEID_Cup, stats_test::DEFINITION); }
// Cup() and League() share one definition index and differ in type alone, so when 481 refuses
// League() the cause is the type and not a definition that can't be found.
cID League() { return cID(KTCORE_TYPEID_League, stats_test::DEFINITION); }

// Clubs 11-16 in last season's table, the strongest first (ratings 90 down to 40); club 17 plays in the league
// without a line in that table.
class Standing : public Inf67World {
protected:
    void SetUp() override {
        Inf67World::SetUp();
        // The clubs made here get both the league and a manager object; later tests take one of
        // these away to bring about a refusal.
        for (uint16_t club : Make_Clubs(15, 3)) {
            Club(club).competition = League();
            Managed(club);
        }
        // Each club is 10 below the one before: 11 gets 90, 14 gets 90 - 30 = 60 and 16 gets 40.
        // No two ratings tie, so each expected rank has one answer.
        for (uint16_t club = 11; club <= 16; ++club) Club(club).rating = static_cast<uint8_t>(90 - 10 * (club - 11));
        cKT_Competition& league = Comp(stats_test::LEAGUE_NODE);
        league.Set_Rule(cKT_Competition::TEAM_AMOUNT, 6);
        // Listed weakest first so that only the ranking's own sort can put them in order.
        Fill(league.Get_Last_Year_Table(), league, {16, 15, 14, 13, 12, 11});
    }
    // Hands out the stored table itself, not a copy, so a test can change a row in it and can also
    // see whether a call reordered it.
    cKT_Comp_Table& Saved() { return Comp(stats_test::LEAGUE_NODE).Get_Last_Year_Table(); }
    // Looks in the current table, not last season's. The result of the search is dereferenced
    // unchecked, so the club must have a row there.
    cKT_Comp_Table_Entry& Live(uint16_t club) {
        return *Comp(stats_test::LEAGUE_NODE).Get_Table().Find_Entry(Club_ID(club));
    }
};

// The order of the clubs is noted first and compared at the end, because ranking needs a sort and
// that sort must not touch the competition's own table.
TEST_F(Standing, StrengthRankByGroupThenRatingWithTheSavedTableLeftAsItWas) {
    const std::vector<uint16_t> before = Clubs(Saved());
    struct Case {
        uint16_t user;
        int32_t rank;
    };
    // The rating alone decides here: 90 puts club 11 first, 70 puts 13 third and 40 puts 16 last.
    // Club 17 has no row, which is still a successful call and is reported as -1.
    for (const Case& c : {Case{11, 1}, Case{13, 3}, Case{16, 6}, Case{17, -1}}) {
        User_At(c.user);
        // Starts at 0, which no case expects, so a call that succeeds without writing the rank
        // would fail the check.
        int32_t rank = 0;
        EXPECT_EQ(KT_User_Strength_Rank(&rank), 0) << c.user;
        EXPECT_EQ(rank, c.rank) << c.user;
    }
    // The smaller group value comes before any rating.
    Saved().Find_Entry(Club_ID(11))->Set_Split_Mark(1);
    // Club 12 has rating 80 against 90 for club 11, yet it now ranks first, since 11 was just
    // moved to a later group.
    User_At(12);
    int32_t rank = 0;
    EXPECT_EQ(KT_User_Strength_Rank(&rank), 0);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(Clubs(Saved()), before) << "the competition's table keeps its order";
}

// Takes away one condition at a time and puts it back before the next, so each 6 has a single
// cause. The checks without a user must come before the first User_At.
TEST_F(Standing, StrengthRankRefusesWithSixWithoutAClubOrARunningLeague) {
    int32_t rank = 0;
    EXPECT_EQ(KT_User_Strength_Rank(&rank), 6) << "no user";
    EXPECT_EQ(Call(451, {}).result, 6);
    User_At(11);
    // Clears just this bit and leaves the other flags alone; it is set again below so that the
    // next refusal comes from the missing definition.
    definition->flags_a &= ~cPnP_Competition::A_PLUGGED_IN;
    EXPECT_EQ(Call(451, {}).result, 6) << "a league not plugged in";
    definition->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    Club(11).competition = cID(KTCORE_TYPEID_League, 9);
    EXPECT_EQ(Call(451, {}).result, 6) << "a league without a definition";
    Club(11).competition = League();
    // With everything restored the same message is accepted, which shows that the refusals came
    // from the changes above.
    EXPECT_EQ(Call(451, {}, 0).result, 0);
}

// Each type has two sets of three wordings, the second starting 3 above the type number. The
// user's rank picks the set and the draw picks the wording within it.
TEST_F(Standing, PraiseTakesTheFirstSetForTheTopNAndTheSecondBelowOrOutside) {
    struct Case {
        int32_t type;
        uint16_t user;  // rank user - 10; 17 is outside the table
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;
    };
    // For 451 the limit is rank 3: club 13 with draw 1 gets 452, while club 14 with draw 1 gets
    // 451 + 3 + 1 = 455. For 469, 481 and 507 the limit lies between ranks 4 and 5. For 475 and
    // 487 club 16 in sixth place still gets the first set and club 17, outside the table, the
    // second.
    const std::vector<Case> cases = {
        {451, 13, {}, 0, 0, 451},          {451, 13, {}, 1, 0, 452},          {451, 14, {}, 0, 0, 454},
        {451, 14, {}, 1, 0, 455},          {451, 14, {}, 2, 0, 456},          {469, 14, {}, 2, 0, 471},
        {469, 15, {}, 0, 0, 472},          {475, 16, {}, 1, 0, 476},          {475, 17, {}, 0, 0, 478},
        {481, 14, {Cup()}, 0, 0, 481},       {481, 15, {Cup()}, 0, 0, 484},       {481, 14, {League()}, 0, 7, 0},
        {487, 16, {}, 2, 0, 489},          {487, 17, {}, 0, 0, 490},          {493, 11, {}, 0, 0, 493},
        {493, 17, {}, 1, 0, 497},          {507, 14, {League()}, 0, 0, 507},    {507, 15, {League()}, 0, 0, 510},
        {507, 14, {Cup()}, 0, 9, 0},
    };
    for (const Case& c : cases) {
        User_At(c.user);
        const Outcome outcome = Call(c.type, c.args, c.r);
        const std::string name = std::to_string(c.type) + " at " + std::to_string(c.user) + " r " + std::to_string(c.r);
        EXPECT_EQ(outcome.result, c.result) << name;
        EXPECT_EQ(outcome.drawn, c.drawn) << name;
        // An accepted message spends one draw and a refused one none, so a refusal doesn't shift
        // the random numbers that follow.
        EXPECT_EQ(outcome.steps, c.result == 0 ? 1 : 0) << name;
    }
    // The slots are those of the latest call, so they are checked after fresh calls. 451 puts the
    // definition in league_1, but 481 puts it in competition.
    User_At(14);
    Call(451, {}, 0);
    EXPECT_EQ(Tokens().clubs[0], Club_ID(14));
    EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
    Call(481, {Cup()}, 0);
    EXPECT_EQ(Tokens().competition, stats_test::DEFINITION);
}

TEST_F(Standing, ClubInItsCompetitionByRecordAndDraw) {
    definition->first_link = cID(KTCORE_TYPEID_League, 4);
    definition->second_link = cID(KTCORE_TYPEID_Cup, 5);
    // The four values differ, so a number slot shows which field it was read from. With draw 2,
    // type 60 shows the 2 lost and 3 + 2 + 1 = 6 played.
    cKT_Comp_Table_Entry& record = Live(11);
    record.Set_Won(3);
    record.Set_Lost(2);
    record.Set_Drawn(1);
    record.Set_Points(10);
    // This match gives 57 its second club. Club 13, which isn't in it, is refused with 2.
    ASSERT_NE(Fixture(Make_Packed_Time(1, 10, 2011), 11, 12, 0), nullptr);
    struct Case {
        int32_t type;
        cID club;
        int32_t r;
        int32_t result;
        int32_t drawn;
        int32_t steps;
        int32_t number1;
        int32_t number2;
        int32_t league1;
    };
    // league1 tells which competition was named: 4 is the index of the first link, used by 63, and
    // 5 that of the second link, used by the third wording of 60. A refusal may leave slots
    // filled: 63 refuses club 12 after writing its place, 2.
    const std::vector<Case> cases = {
        {60, Club_ID(11), 0, 0, 60, 1, 10, 0, 3},  {60, Club_ID(11), 1, 0, 61, 1, 3, 0, 3},
        {60, Club_ID(11), 2, 0, 62, 1, 2, 6, 5},   {60, Club_ID(12), 1, 0, 115, 1, 0, 0, 3},
        {60, Player_ID(11), 0, 4, 0, 0, 0, 0, 0},  {60, Club_ID(15), 0, 1, 0, 0, 0, 0, 3},
        {63, Club_ID(11), 0, 0, 63, 0, 1, 10, 4},  {63, Club_ID(12), 0, 1, 0, 0, 2, 0, 4},
        {64, Club_ID(11), 0, 0, 64, 0, 10, 0, 3},  {57, Club_ID(11), 0, 0, 57, 1, 2, 0, 3},
        {57, Club_ID(11), 1, 0, 58, 1, 10, 0, 3},  {57, Club_ID(11), 2, 0, 59, 1, 0, 0, 3},
        {57, Club_ID(12), 0, 0, 116, 0, 0, 0, 3},  {57, Club_ID(13), 0, 2, 0, 0, 0, 0, 0},
        {57, Club_ID(15), 0, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(c.type, {c.club}, c.r);
        const std::string name = std::to_string(c.type) + " club " + std::to_string(c.club.GetItemIndex()) + " r " +
                                 std::to_string(c.r);
        EXPECT_EQ(outcome.result, c.result) << name;
        EXPECT_EQ(outcome.drawn, c.drawn) << name;
        EXPECT_EQ(outcome.steps, c.steps) << name;
        // Rows refused with 4 or 2 are left out of the slot checks; those refused with 1 are still
        // checked.
        if (c.result != 4 && c.result != 2) {
            EXPECT_EQ(Tokens().numbers[0], c.number1) << name;
            EXPECT_EQ(Tokens().numbers[1], c.number2) << name;
            EXPECT_EQ(Tokens().league_1, c.league1) << name;
        }
    }
    Call(63, {Club_ID(11)});
    EXPECT_EQ(Tokens().ordinal, 1);
    Call(64, {Club_ID(11)});
    EXPECT_EQ(Tokens().league_2, 4);
    Call(57, {Club_ID(11)}, 0);
    EXPECT_EQ(Tokens().clubs[1], Club_ID(12));
    EXPECT_EQ(Tokens().manager, Manager_ID(11));

    Club(11).staff.manager = cID();
    EXPECT_EQ(Call(60, {Club_ID(11)}).result, 1) << "no manager object";
    // Gives the manager back, so that the next refusal of 60 can only come from the changed second
    // link.
    Managed(11);
    definition->second_link = cID(KTCORE_TYPEID_Player, 5);
    EXPECT_EQ(Call(60, {Club_ID(11)}).result, 1) << "a second link of neither kind";
    EXPECT_EQ(Call(63, {Club_ID(11)}).result, 0) << "63 reads the first link";
}

// Type 70 is given a club and accepts it only as leader, while 204 is given a league and finds the
// leader and his manager itself.
TEST_F(Standing, LeadersOfTheLiveTable) {
    const cID league_b = cID(KTCORE_TYPEID_League, stats_test::OTHER_DEFINITION);
    struct Case {
        int32_t type;
        std::vector<cID> args;
        int32_t result;
        cID club1;
        cID manager;
    };
    // Club 12 is refused by 70 but its id stays in the slot. The next row expects an empty slot,
    // so nothing may carry over from one call to the next.
    const std::vector<Case> cases = {
        {70, {Club_ID(11), cID::FromValue(5)}, 0, Club_ID(11), NONE},
        {70, {Club_ID(12), cID::FromValue(5)}, 1, Club_ID(12), NONE},
        {70, {Player_ID(11)}, 1, NONE, NONE},
        {204, {League()}, 0, Club_ID(11), Manager_ID(11)},
        {204, {league_b}, 0, Club_ID(11), Manager_ID(11)},
        {204, {cID(KTCORE_TYPEID_League, 9)}, 1, NONE, NONE},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(c.type, c.args, 3);
        const std::string name = std::to_string(c.type) + " " + std::to_string(c.args[0].GetValue());
        EXPECT_EQ(outcome.result, c.result) << name;
        EXPECT_EQ(Tokens().clubs[0], c.club1) << name;
        EXPECT_EQ(Tokens().manager, c.manager) << name;
    }
    EXPECT_EQ(Call(70, {Club_ID(11), cID::FromValue(5)}, 3).drawn, 71);
    EXPECT_EQ(Tokens().numbers[0], 5);
    EXPECT_EQ(Call(204, {League()}, 8).drawn, 207);
    Club(11).staff.manager = cID();
    EXPECT_EQ(Call(204, {League()}).result, 1) << "the leader has no manager";
    // Comes last because this test doesn't set the flag again.
    definition->flags_a &= ~cPnP_Competition::A_PLUGGED_IN;
    EXPECT_EQ(Call(70, {Club_ID(11)}).result, 1) << "the league is not plugged in";
}

// Adding 52 for the user's club makes a second message, 481, inside the same call. Both fill the
// shared slots, so those of 52 must still hold its own values afterwards.
TEST_F(Standing, CupResultOfTheUsersClubPostsThePraiseFirstAndKeepsItsOwnSlots) {
    User_At(12);
    const cID args[] = {Club_ID(12), Cup(), Club_ID(13)};
    cKT_IMBase* made = inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 52, args, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Inbox_Types(), (std::vector<int32_t>{481, 52}));
    // The sender is the chairman numbered after the user's club, although the call passed a news
    // id.
    EXPECT_EQ(inbox.Item_At(1)->Source_ID, cID(KTCORE_TYPEID_Chairman, 12));
    EXPECT_EQ(Tokens().clubs[0], Club_ID(12));
    EXPECT_EQ(Tokens().clubs[1], Club_ID(13));
    EXPECT_EQ(Tokens().competition, stats_test::DEFINITION);
    EXPECT_EQ(Tokens().manager, User_ID(1));

    // A computer club's result, and the praise refused for a competition that is no cup, make only the result.
    const cID other_club[] = {Club_ID(13), Cup(), Club_ID(12)};
    ASSERT_NE(inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 52, other_club, 3), nullptr);
    const cID not_a_cup[] = {Club_ID(12), League(), Club_ID(13)};
    ASSERT_NE(inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 52, not_a_cup, 3), nullptr);
    EXPECT_EQ(Inbox_Types(), (std::vector<int32_t>{481, 52, 52, 52}));

    // Club 12 is the user's, so praise could be due, but the result is refused for want of a
    // definition and the final count of 4 shows that no praise was left behind either.
    const cID no_definition[] = {Club_ID(12), cID(KTCORE_TYPEID_Cup, 40), Club_ID(13)};
    EXPECT_EQ(inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 52, no_definition, 3), nullptr);
    Club(13).staff.manager = cID();
    EXPECT_EQ(inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 52, other_club, 3), nullptr) << "no manager object";
    EXPECT_EQ(Inbox_Types().size(), 4u);
}

TEST_F(Standing, TheOtherStandingTypes) {
    User_At(14);
    // This number reaches the text of 1478 without being an argument; it is checked in numbers[0]
    // near the end.
    inbox.Set_Stored_Number(7);
    struct Case {
        int32_t type;
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;  // -1: the second draw decides
        int32_t steps;
    };
    const cID money = cID::FromValue(250000);
    // The refusal code depends on the type: a player in place of the second club gives 1 for 553
    // but 4 for 1475. An accepted row without a draw, such as 65, has a single wording.
    const std::vector<Case> cases = {
        {65, {Club_ID(11)}, 0, 0, 65, 0},
        {65, {Player_ID(1)}, 0, 4, 0, 0},
        {66, {Club_ID(11)}, 0, 0, -1, 2},
        {66, {NONE}, 0, 1, 0, 0},
        {340, {Player_ID(1)}, 0, 1, 0, 0},
        {516, {}, 2, 0, 518, 1},
        {553, {Club_ID(11), Club_ID(12), money}, 1, 0, 554, 1},
        {553, {Club_ID(11), Player_ID(12), money}, 1, 1, 0, 0},
        {701, {Club_ID(11)}, 2, 0, 703, 1},
        {701, {NONE}, 2, 4, 0, 0},
        {810, {League()}, 1, 0, 811, 1},
        {834, {League()}, 2, 0, 836, 1},
        {1475, {Club_ID(11), Club_ID(12)}, 0, 0, 1475, 1},
        {1475, {Club_ID(11), Player_ID(12)}, 0, 4, 0, 0},
        {1475, {Club_ID(30), Club_ID(12)}, 0, 1, 0, 0},
        {1478, {Club_ID(11), Club_ID(12)}, 1, 0, 1479, 1},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(c.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result) << c.type;
        // For 66 the wording is left unchecked, and the result and the two draws are what the row
        // tests.
        if (c.drawn >= 0) {
            EXPECT_EQ(outcome.drawn, c.drawn) << c.type;
        }
        EXPECT_EQ(outcome.steps, c.steps) << c.type;
    }
    Call(65, {Club_ID(11)});
    EXPECT_EQ(Tokens().manager, Manager_ID(11));
    Call(516, {}, 0);
    EXPECT_EQ(Tokens().clubs[0], Club_ID(14));
    EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
    Call(553, {Club_ID(11), Club_ID(12), money}, 0);
    EXPECT_EQ(Tokens().money, 250000);
    EXPECT_EQ(Tokens().clubs[1], Club_ID(12));
    Call(1478, {Club_ID(11), Club_ID(12)}, 0);
    EXPECT_EQ(Tokens().numbers[0], 7);
    // A cup in the club's competition field is enough for 516 to refuse, even though the user and
    // his club are still there.
    Club(14).competition = cID(KTCORE_TYPEID_Cup, 3);
    EXPECT_EQ(Call(516, {}).result, 1) << "the user's club in no league";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
