/** @file KT_Handlers_Player_News_test.cpp A single player's messages, his development and the season's most promising players. */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "KT_Inf67_World.h"
#include "cKT_Ban.h"
#include "cKT_Player.h"
#include "cKT_PlayerStats.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace inf67_test;
using stats_test::Place;

const cID NONE;

// Player 1 and 2 at club 11, player 3 at club 12, player 9 at no club.
class PlayerNews : public Inf67World {
protected:
    // Player 9 is created at club 12 and then loses his club id, so he is a real player whom
    // messages can find but for whom they have no club to name.
    void SetUp() override {
        Inf67World::SetUp();
        Add_Player(Club(11), 1, 60);
        Add_Player(Club(11), 2, 60);
        Add_Player(Club(12), 3, 60);
        Add_Player(Club(12), 9, 60).Set_Club_ID(NONE);
    }
    // A player of the club whose potential and ability make the given promise, with his performance and
    // appearances of the season.
    cKT_Player& Prospect(uint16_t club, uint16_t index, int32_t potential, float performance, uint32_t appearances,
                         int32_t ability = 255) {
        cKT_Player& player = Add_Player(Club(club), index, potential);
        // The promise is potential times ability over 255, rounded. The default of 255 leaves the
        // potential as it is, so most callers can state the promise directly.
        player.Set_Ability_Factor(ability);
        // Performance is the season's sum, and the ranking goes by performance per appearance:
        // 30.0 over 3 appearances counts as 10.
        player.Get_Stats().entries[KT_STATS_LEAGUE].performance = performance;
        player.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, appearances);
        return player;
    }
    // A played fixture with the players on the sides named.
    void Played(uint16_t home, uint16_t away, const std::vector<Place>& places, uint32_t day) {
        // Turns a running day into a date, 28 days to a month so that it is valid in any month:
        // day 37 becomes 10 February. The 1000 marks the fixture as played, where the test of an
        // unplayed one passes 0.
        ASSERT_NE(Fixture(Make_Packed_Time(1 + day % 28, 1 + day / 28, 2011), home, away, 1000, places), nullptr);
    }
    // Gives what the inbox gained after a size noted earlier. The size must come from the same
    // inbox and not exceed the present one, or the range would start past the end.
    std::vector<int32_t> Types_Since(size_t before) const {
        const std::vector<int32_t> all = Inbox_Types();
        return std::vector<int32_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
};

TEST_F(PlayerNews, PlayerAndClubTypesAlwaysDrawAndThreeShowOnlyTheirOwnWording) {
    // Goals in two competitions, 4 and 3, so that a message adding up both would show 7 instead of
    // the expected 4.
    Player(1).Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::GOALS, 4);
    Player(1).Get_Stats().Add(KT_STATS_CUP, cKT_PlayerStats::GOALS, 3);
    struct Case {
        int32_t type;
        cID player;
        int32_t r;
        int32_t result;
        int32_t drawn;
    };
    // A draw of 1 moves 1650 on to 1651, but 1652 and 1654 keep their own template with the same
    // draw. They still use up one number, which the steps check holds on to.
    const std::vector<Case> cases = {
        {1648, Player_ID(1), 0, 0, 1648}, {1650, Player_ID(1), 1, 0, 1651}, {1652, Player_ID(1), 1, 0, 1652},
        {1654, Player_ID(1), 1, 0, 1654}, {1656, Player_ID(1), 0, 0, 1656}, {1650, Club_ID(11), 0, 3, 0},
        {1650, Player_ID(9), 0, 1, 0},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(c.type, {c.player}, c.r);
        EXPECT_EQ(outcome.result, c.result) << c.type;
        EXPECT_EQ(outcome.drawn, c.drawn) << c.type;
        EXPECT_EQ(outcome.steps, c.result == 0 ? 1 : 0) << c.type;
    }
    Call(1648, {Player_ID(1)});
    EXPECT_EQ(Tokens().numbers[0], 4) << "league goals only";
    EXPECT_EQ(Tokens().players[0], Player_ID(1));
    EXPECT_EQ(Tokens().clubs[0], Club_ID(11));
    EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
}

// Each player who must be left out has a better average than the winners, so a missing check would
// put him first: 22 and 23 both average 25 a match against 11 for the winner.
TEST_F(PlayerNews, MostPromisingNeedsPotentialAndMoreThanHalfTheClubsPlayedMatches) {
    // Club 11 plays four matches, club 12 two of them, club 14 one.
    Prospect(11, 21, 95, 30.0f, 3);                 // 10 a match, in three of four
    // Two of four matches is not more than half, so he is out despite his average.
    Prospect(11, 22, 95, 50.0f, 2);                 // in exactly half
    Prospect(11, 23, 87, 100.0f, 4);                // potential 87
    Prospect(11, 24, 93, 36.0f, 4, 240);            // 240 / 255 x 93 rounds to 88; 9 a match
    Prospect(12, 25, 99, 22.0f, 2);                 // 11 a match, in both of his club's
    Prospect(14, 27, 99, 10.0f, 1);                 // equal to 21: places him third, not second
    const std::vector<Place> f1 = {{21, 0}, {22, 0}, {23, 0}, {24, 0}, {25, 1}};
    Played(11, 12, f1, 1);
    Played(13, 11, {{21, 1}, {22, 1}, {23, 1}, {24, 1}}, 2);
    Played(11, 14, {{21, 0}, {23, 0}, {24, 0}, {27, 1}}, 3);
    Played(12, 11, {{25, 0}, {23, 1}, {24, 1}, {24, 1}}, 4);
    // If this fixture were counted, player 22 would stand in three of five matches, more than
    // half, and his 25 a match would lead the list.
    ASSERT_NE(Fixture(Make_Packed_Time(1, 10, 2011), 11, 12, 0, {{22, 0}, {25, 1}}), nullptr) << "not played";

    const Outcome outcome = Call(1611, {}, 1);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.drawn, 1612);
    EXPECT_EQ(outcome.steps, 1);
    // The averages are 11, 10 and 10. Player 24 follows with 9 and falls just outside the three
    // places.
    const uint16_t persons[3] = {25, 21, 27};
    const uint16_t clubs_of[3] = {12, 11, 14};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Tokens().players[i], Player_ID(persons[i])) << i;
        EXPECT_EQ(Tokens().clubs[i], Club_ID(clubs_of[i])) << i;
    }
}

// Player 21 took part in his club's one match, so it is his potential of 80 that rules him out.
// The message is still created; its slots are just empty.
TEST_F(PlayerNews, MostPromisingWithNobodyQualifyingLeavesEverySlotEmpty) {
    Prospect(11, 21, 80, 30.0f, 3);
    Played(11, 12, {{21, 0}}, 1);
    const Outcome outcome = Call(1611, {}, 2);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.drawn, 1613);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Tokens().players[i], NONE) << i;
        EXPECT_EQ(Tokens().clubs[i], NONE) << i;
    }
}

// Twenty clubs of eleven players playing each other home and away, 380 fixtures scanned in one call.
TEST_F(PlayerNews, MostPromisingOverAFullSeason) {
    // Clubs 11 to 30. A player's index is his club times 100 plus his place in the squad, so 3000
    // is the first player of club 30.
    const std::vector<uint16_t> all = Make_Clubs(11, 20);
    for (uint16_t club : all)
        for (uint16_t n = 0; n < 11; ++n)
            Prospect(club, static_cast<uint16_t>(club * 100 + n), n == 0 ? 95 : 60, static_cast<float>(club), 1);
    // Ten fixtures share a day, so the 20 * 19 = 380 fixtures take up days 0 to 37.
    uint32_t day = 0;
    int32_t made = 0;
    for (uint16_t home : all) {
        for (uint16_t away : all) {
            if (home == away) continue;
            std::vector<Place> places;
            for (uint16_t n = 0; n < 11; ++n) {
                places.push_back({static_cast<uint16_t>(home * 100 + n), 0});
                places.push_back({static_cast<uint16_t>(away * 100 + n), 1});
            }
            Played(home, away, places, day);
            if (++made % 10 == 0) ++day;
        }
    }
    ASSERT_EQ(made, 380);
    ASSERT_EQ(Call(1611, {}).result, 0);
    for (int32_t i = 0; i < 3; ++i) {
        // With one appearance each, a player's average equals his club's number, and just the
        // first of each squad has the potential. The places therefore go to 3000, 2900 and 2800.
        const uint16_t club = static_cast<uint16_t>(30 - i);
        EXPECT_EQ(Tokens().players[i], Player_ID(static_cast<uint16_t>(club * 100))) << i;
        EXPECT_EQ(Tokens().clubs[i], Club_ID(club)) << i;
    }
}

// Message 1658 posts a second message, the verdict, before itself for kinds 1 and 2: 1666 if the
// skill shown is below sixty, 1668 from sixty up. In the first case it also rewrites the skill.
TEST_F(PlayerNews, DevelopmentPostsItsVerdictFirstAndRewritesTheSkillBelowSixty) {
    cKT_Player& player = Player(1);
    player.Set_Ability_Factor(200);
    // The stored values that show 59 and 60.
    int32_t shows_59 = 0;
    int32_t shows_60 = 0;
    // Several stored values can show the same number, so the lowest one is kept for each. The
    // search overwrites the skill, which is why every case below sets it again.
    for (int32_t stored = 1; stored < 128; ++stored) {
        player.Set_Skill_Field(22, stored);
        if (player.Get_Effective_Skill_22() == 59 && shows_59 == 0) shows_59 = stored;
        if (player.Get_Effective_Skill_22() == 60 && shows_60 == 0) shows_60 = stored;
    }
    ASSERT_NE(shows_59, 0);
    ASSERT_NE(shows_60, 0);
    // The value returned here is the one that kinds 1 and 2 must leave in the field. It need not
    // equal shows_59, which is just the lowest value showing 59.
    const int32_t rewritten = player.Set_Skill_From_Display(59);
    struct Case {
        int32_t kind;
        int32_t stored;
        std::vector<int32_t> made;  // the types the inbox gains
        int32_t drawn;              // the template of the message itself (its draw is even)
        int32_t skill_after;
    };
    // With an even draw the template is 1658 + 2 * (kind - 1), so kind 4 gives 1664. Kinds 0 and 5
    // are out of range and neither post nor change anything.
    const std::vector<Case> cases = {
        {1, shows_59, {1666, 1658}, 1658, rewritten}, {2, shows_59, {1666, 1658}, 1660, rewritten},
        {1, shows_60, {1668, 1658}, 1658, shows_60},  {2, shows_60, {1668, 1658}, 1660, shows_60},
        {3, shows_59, {1658}, 1662, shows_59},        {4, shows_59, {1658}, 1664, shows_59},
        {3, shows_60, {1658}, 1662, shows_60},        {5, shows_59, {}, 0, shows_59},
        {0, shows_59, {}, 0, shows_59},
    };
    for (const Case& c : cases) {
        player.Set_Skill_Field(22, c.stored);
        const size_t before = Inbox_Types().size();
        // The seed is set anew for each case, so the wording does not depend on how many numbers
        // the earlier cases used.
        Game_Random_Seed = handler_test::Seed_Before(2);
        const cID args[] = {Club_ID(11), Player_ID(1), cID::FromValue(static_cast<uint32_t>(c.kind))};
        const cKT_IMBase* made = inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 1658, args, 3);
        const std::string name = "kind " + std::to_string(c.kind) + " stored " + std::to_string(c.stored);
        EXPECT_EQ(made != nullptr, !c.made.empty()) << name;
        EXPECT_EQ(Types_Since(before), c.made) << name;
        EXPECT_EQ(player.Get_Skill_Field(22), c.skill_after) << name;
        if (made != nullptr) {
            EXPECT_EQ(made->Template_Index, c.drawn) << name;
            EXPECT_EQ(Tokens().clubs[0], Club_ID(11)) << name;
            EXPECT_EQ(Tokens().players[0], Player_ID(1)) << name;
            EXPECT_EQ(Tokens().manager, Manager_ID(11)) << name;
        }
    }
    // Kind 1 would post a verdict, so an unchanged inbox shows that both ids are tested before
    // that happens.
    const size_t before = Inbox_Types().size();
    const cID not_a_club[] = {Player_ID(1), Player_ID(1), cID::FromValue(1)};
    EXPECT_EQ(inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 1658, not_a_club, 3), nullptr);
    const cID not_a_player[] = {Club_ID(11), Club_ID(11), cID::FromValue(1)};
    EXPECT_EQ(inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 1658, not_a_player, 3), nullptr);
    EXPECT_EQ(Inbox_Types().size(), before) << "nothing posted before the argument checks";

    // At the user's club the user is the manager; a club without one refuses after the verdict.
    User_At(11);
    player.Set_Skill_Field(22, shows_60);
    EXPECT_EQ(Call(1658, {Club_ID(11), Player_ID(1), cID::FromValue(3)}).result, 0);
    EXPECT_EQ(Tokens().manager, User_ID(1));
    Player(3).Set_Skill_Field(22, shows_60);
    EXPECT_EQ(Call(1658, {Club_ID(12), Player_ID(3), cID::FromValue(1)}).result, 0);
    // The same call has just succeeded, so the missing manager is the only difference. The verdict
    // 1668 is already posted by then and stays, although the message itself is refused.
    Club(12).staff.manager = NONE;
    const size_t ahead = Inbox_Types().size();
    const cID unmanaged[] = {Club_ID(12), Player_ID(3), cID::FromValue(1)};
    EXPECT_EQ(inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 1658, unmanaged, 3), nullptr);
    EXPECT_EQ(Types_Since(ahead), std::vector<int32_t>{1668});
}

TEST_F(PlayerNews, TheOtherPlayerTypes) {
    inbox.Set_Stored_Number(12);
    // These five counts add up to 10, and message 1634 must show them as 3 and 7, so none of them
    // may be dropped, RESERVED_2 included.
    cKT_Ban& ban = Player(1).Get_Ban();
    ban.Write(cKT_Ban::LOCAL_RED_CARDS, 2);
    ban.Write(cKT_Ban::EXTERNAL_RED_CARDS, 1);
    ban.Write(cKT_Ban::RESERVED_2, 1);
    ban.Write(cKT_Ban::LOCAL_YELLOW_CARDS, 4);
    ban.Write(cKT_Ban::EXTERNAL_YELLOW_CARDS, 2);
    const cID p1 = Player_ID(1);
    const cID c11 = Club_ID(11);
    auto n = [](uint32_t value) { return cID::FromValue(value); };
    struct Case {
        int32_t type;
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;
    };
    // For 1507 the third argument picks a pair and the draw one of the two: 1507 + 2 * (3 - 1) + 1
    // = 1512. 0 and 5 are refused with 1. A wrong first id gives 4 and a wrong second one 3.
    const std::vector<Case> cases = {
        {331, {}, 2, 0, 333},
        {1507, {c11, p1, n(3)}, 1, 0, 1512},
        {1507, {c11, p1, n(1)}, 0, 0, 1507},
        {1507, {c11, p1, n(0)}, 0, 1, 0},
        {1507, {c11, p1, n(5)}, 0, 1, 0},
        {1507, {p1, p1, n(1)}, 0, 4, 0},
        {1507, {c11, c11, n(1)}, 0, 3, 0},
        {1507, {Club_ID(13), Player_ID(3), n(2)}, 1, 0, 1510},
        {1515, {c11, p1}, 0, 0, 1515},
        {1521, {c11, p1}, 1, 0, 1522},
        {1614, {}, 1, 0, 1615},
        {1616, {p1}, 0, 0, 1616},
        {1618, {p1}, 1, 0, 1619},
        {1618, {c11}, 1, 3, 0},
        {1634, {p1}, 2, 0, 1636},
        {1640, {p1, n(5), n(9)}, 1, 0, 1641},
        {1640, {Player_ID(9), n(5), n(9)}, 1, 1, 0},
        {1646, {Player_ID(2), p1}, 1, 0, 1647},
        {1646, {c11, p1}, 1, 3, 0},
        {1646, {Player_ID(2), c11}, 1, 3, 0},
        {1719, {p1}, 0, 0, 1719},
        {1721, {p1}, 1, 0, 1722},
        {1721, {Player_ID(9)}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(c.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result) << c.type << " r " << c.r;
        EXPECT_EQ(outcome.drawn, c.drawn) << c.type << " r " << c.r;
    }
    // The loop has overwritten the text context many times, so each message whose slots matter is
    // sent again and read at once. Player 3 belongs to club 12, yet the manager shown is that of
    // club 13.
    Call(1507, {Club_ID(13), Player_ID(3), n(2)});
    EXPECT_EQ(Tokens().manager, Manager_ID(13)) << "the manager of the club given";
    Call(1616, {p1});
    EXPECT_EQ(Tokens().players[0], p1);
    EXPECT_EQ(Tokens().clubs[0], c11);
    Call(1618, {p1});
    EXPECT_EQ(Tokens().players[0], NONE);
    EXPECT_EQ(Tokens().clubs[0], c11);
    Call(1634, {p1});
    EXPECT_EQ(Tokens().numbers[0], 3);
    EXPECT_EQ(Tokens().numbers[1], 7);
    // The two numbers change places: the arguments 5 and 9 arrive as 9 and 5. In 1646 below, the
    // two players are swapped in the same way.
    Call(1640, {p1, n(5), n(9)});
    EXPECT_EQ(Tokens().numbers[0], 9);
    EXPECT_EQ(Tokens().numbers[1], 5);
    EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
    Call(1646, {Player_ID(2), p1});
    EXPECT_EQ(Tokens().players[0], p1);
    EXPECT_EQ(Tokens().players[1], Player_ID(2));
    EXPECT_EQ(Tokens().manager, Manager_ID(11));
    Call(1719, {p1});
    EXPECT_EQ(Tokens().numbers[0], 12);
    EXPECT_EQ(Tokens().manager, Manager_ID(11));

    // The missing manager is reported with different codes: 5 from 1507 and 1646, 1 from 1517.
    Club(11).staff.manager = NONE;
    EXPECT_EQ(Call(1507, {c11, p1, n(1)}).result, 5);
    EXPECT_EQ(Call(1517, {c11, p1}).result, 1);
    EXPECT_EQ(Call(1646, {Player_ID(2), p1}).result, 5);
    User_At(11);
    // Club 12 is given, but the player belongs to club 11, where the user now is. The user's id in
    // the manager slot shows that 1517 goes by the player's club.
    EXPECT_EQ(Call(1517, {Club_ID(12), p1}).result, 0);
    EXPECT_EQ(Tokens().manager, User_ID(1)) << "the player's club is the user's";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
