/** @file cKT_Player_Daily_test.cpp A player's days: contract lengths, fitness recovery, monthly countdowns and 1 July. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "KT_PeopleWorld.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Runs the regular upkeep of a player: daily fitness and absences, monthly countdowns, the
// clearing on 1 July, healing, and contract lengths. The fixture places a player at club 2 with a
// rating of 50, and tests change that club's facts just before a step to steer it. Where a step
// draws random numbers, several tests repeat its formula on a copy of the seed. Comparing
// Game_Random_Seed with the copy afterwards then proves the number of draws as well as the value.
class PlayerDaily : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        player.Set_Contract_Club_ID(Club_ID(2));
        clubs.clubs[2].player_facts.rating = 50;
    }
    cKT_Player player;
};

}  // namespace

TEST(PlayerContract, SeasonsFollowThePreferredLengthOfTheAge) {
    // The ages sit on both sides of the steps: 15 gives one season and 16 three, 22 gives five and
    // 23 four, 32 gives three and 33 two. Age 200 shows that the last band has no upper end.
    const struct {
        uint32_t age;
        int32_t seasons;
    } cases[] = {{0, 1},  {15, 1}, {16, 3}, {17, 3}, {18, 3}, {19, 4}, {20, 5}, {22, 5}, {23, 4}, {25, 3},
                 {28, 3}, {29, 4}, {31, 4}, {32, 3}, {33, 2}, {36, 2}, {37, 2}, {200, 2}};
    for (const auto& c : cases) EXPECT_EQ(cKT_Player::Contract_Seasons_For_Age(c.age), c.seasons) << "age " << c.age;
}

TEST_F(PlayerDaily, ContractMonthsLeftCountWholeThirtyDayMonthsAndNeverGoNegative) {
    const KT_GameTime now = Date(1, 7, 2011);
    // A month here is 30 x 1440 = 43200 minutes, and a part of one is dropped: 43199 minutes left
    // count as 0. An end that has passed gives 0 too, as does the end of 0 that a player without a
    // contract holds.
    const struct {
        KT_GameTime end;
        int32_t months;
    } cases[] = {{now + 5 * 43200 + 100, 5}, {now + 43199, 0}, {now + 43200, 1}, {now, 0}, {now - 1, 0}, {0, 0}};
    for (const auto& c : cases) {
        player.Set_Contract_End(c.end);
        EXPECT_EQ(player.Get_Contract_Months_Left(), c.months) << c.end;
    }
}

TEST_F(PlayerDaily, FitnessAtAUserClubRecoversByTheClubsLevelAndARandomTwoPoints) {
    clubs.clubs[2].player_facts.user_club = true;
    for (int32_t seed : {1, 777, 2024, 99999, 123456789}) {
        // Starts again from 40 for each seed. At rating 50 the gain is 2 + 2u rounded, so a draw
        // of 0.3 gives 2.6, which becomes 3, and a fitness of 43.
        player.Set_Skill_Field_1(40);
        SeededGame game(seed);
        int32_t copy = seed;
        const double u = Random_Float(&copy);
        player.Process_Fitness_Day();
        // 1 + 2u + rating x 0.02, rounded.
        EXPECT_EQ(player.Get_Skill_Field_1(), 40 + static_cast<int32_t>(std::trunc(1.0 + 2.0 * u + 1.0 + 0.5)));
        EXPECT_EQ(Game_Random_Seed, copy);  // one draw
    }
}

TEST_F(PlayerDaily, FitnessElsewhereRecoversByUpToEightPointsLessForABusySeason) {
    // After 35 games the range of 6 to 8 is cut by a quarter to 4.5 to 6, and 4.5 rounds up to 5.
    // Rating 25 gives exactly 2 points, which is not above the limit for a draw, and rating 1
    // gives 0.08, which rounds to nothing.
    const struct {
        int32_t rating;
        uint32_t appearances;
        int32_t low, high;
        int32_t draws;
    } cases[] = {
        {100, 0, 6, 8, 1},   // 8 less up to a quarter
        {100, 35, 5, 6, 1},  // and a quarter less again after 35 games
        {25, 0, 2, 2, 0},    // 2 points: no draw
        {1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        clubs.clubs[2].player_facts.rating = c.rating;
        cKT_Player busy;
        busy.Set_Contract_Club_ID(Club_ID(2));
        busy.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, c.appearances);
        busy.Set_Skill_Field_1(50);
        SeededGame game(4242);
        busy.Process_Fitness_Day();
        EXPECT_GE(busy.Get_Skill_Field_1(), 50 + c.low) << c.rating << "/" << c.appearances;
        EXPECT_LE(busy.Get_Skill_Field_1(), 50 + c.high) << c.rating << "/" << c.appearances;
        // Moves a copy on by the expected number of draws. A draw too many or too few in
        // Process_Fitness_Day leaves the two seeds apart.
        int32_t copy = 4242;
        for (int32_t i = 0; i < c.draws; ++i) Random_Next_Seed(&copy);
        EXPECT_EQ(Game_Random_Seed, copy);
    }
}

TEST_F(PlayerDaily, FitnessRecoveryIsExactForEveryRatingAndSeasonLength) {
    // Ratings past a byte and long seasons included: each day's gain is the formula's, to the last rounding.
    const int32_t ratings[] = {-3, 0, 1, 24, 25, 26, 50, 99, 100, 101, 254, 255, 256, 300};
    const uint32_t appearances[] = {0, 1, 34, 35, 36, 127, 128, 129, 700, 2000, 5115};
    // Storing a fitness below 1 draws a fresh value from the attribute stream, so that stream gets
    // a fixed start as well.
    Seeded attributes(KT_Attribute_Seed, 77);
    for (const int32_t rating : ratings) {
        for (const uint32_t played : appearances) {
            clubs.clubs[2].player_facts.rating = rating;
            cKT_Player busy;
            cKT_Player expected;  // fitness stored as a player stores it, a fresh draw below 1 included
            busy.Set_Contract_Club_ID(Club_ID(2));
            // Spread over the kinds the season total reads; each field holds 1,023 at most.
            uint32_t left = played;
            // Five kinds of 1,023 make 5,115, the largest season in the table. A season of 2,000
            // fills the league with 1,023 and puts the other 977 in the cup.
            for (int32_t kind : {KT_STATS_LEAGUE, KT_STATS_CUP, KT_STATS_CUP_SPECIAL, KT_STATS_EUROPE_31,
                                 KT_STATS_EUROPE_32}) {
                const uint32_t part = std::min(left, 1023u);
                busy.Get_Stats().Add(kind, cKT_PlayerStats::APPEARANCES, part);
                left -= part;
            }
            ASSERT_EQ(left, 0u);
            busy.Set_Skill_Field_1(5);
            // Read back, so the sum below starts from what the player really stored.
            const int32_t start = busy.Get_Skill_Field_1();
            SeededGame game(1234);
            int32_t copy = 1234;
            double h = rating / 100.0 * 8.0;
            // The draw is made above 2 points alone, so rating 25 (exactly 2.0) leaves the seed
            // untouched and rating 26 (2.08) moves it by one.
            if (h > 2.0) h -= h * Random_Float(&copy) * 0.25;
            // The cut reaches the whole gain at 140 games and then turns it into a loss: at 700
            // games h becomes h - 5h = -4h. That is how fitness can fall below 1 here.
            h -= h * (static_cast<double>(played) / 35.0 * 0.25);
            const int32_t attribute_seed = KT_Attribute_Seed;
            busy.Process_Fitness_Day();
            EXPECT_EQ(Game_Random_Seed, copy) << rating << "/" << played;
            // Rewinds the attribute stream to where it stood before the player's own step. If the
            // new fitness is below 1, the expected player then draws the same replacement;
            // otherwise the two would differ by chance.
            KT_Attribute_Seed = attribute_seed;
            expected.Set_Skill_Field_1(start + static_cast<int32_t>(std::trunc(h + 0.5)));
            EXPECT_EQ(busy.Get_Skill_Field_1(), expected.Get_Skill_Field_1()) << rating << "/" << played;
        }
    }
}

TEST_F(PlayerDaily, FitnessStopsAtAHundredAndSkipsPlayersWithoutAClubOrInjured) {
    clubs.clubs[2].player_facts.rating = 100;
    // At rating 100 a day adds at least 6 points, so 99 would pass the limit whatever is drawn.
    player.Set_Skill_Field_1(99);
    player.Process_Fitness_Day();
    EXPECT_EQ(player.Get_Skill_Field_1(), 100);

    cKT_Player free_agent;
    free_agent.Set_Skill_Field_1(30);
    free_agent.Process_Fitness_Day();
    EXPECT_EQ(free_agent.Get_Skill_Field_1(), 30);

    cKT_Player unknown_club;  // a club the club seam does not know
    unknown_club.Set_Contract_Club_ID(Club_ID(9));
    unknown_club.Set_Skill_Field_1(30);
    unknown_club.Process_Fitness_Day();
    EXPECT_EQ(unknown_club.Get_Skill_Field_1(), 30);

    // The club still has rating 100, so a fit player would gain here; the unchanged 30 comes from
    // the injury.
    player.Set_Skill_Field_1(30);
    player.Get_Injury().Create(3);
    ASSERT_TRUE(player.Is_Injured());
    player.Process_Fitness_Day();
    EXPECT_EQ(player.Get_Skill_Field_1(), 30);
}

TEST_F(PlayerDaily, ATemporaryStatusReturnsToNotListedOnTheThirdNewMonth) {
    SeededGame game(8);  // the status setter draws from the game stream
    player.Set_Transfer_Status_Word(cKT_Player::TS_TEMPORARY);
    // The countdowns are set after the status, so these values stand whatever the status setter
    // did.
    player.Set_Listing_Countdown(3);
    player.Set_Monthly_Countdown(2);
    player.Set_Months_Since_Move(9);
    // The three counters fall by one a month and stop at 0. The status goes back in the month the
    // listing countdown reaches 0, the third one, and the tenth row shows that a counter already
    // at 0 stays there.
    const struct {
        uint16_t status;
        int32_t listing, monthly, since_move;
    } after[] = {{1024, 2, 1, 8}, {1024, 1, 0, 7}, {1, 0, 0, 6}, {1, 0, 0, 5}, {1, 0, 0, 4},
                 {1, 0, 0, 3},    {1, 0, 0, 2},    {1, 0, 0, 1}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    int month = 0;
    for (const auto& expected : after) {
        player.Process_Month_Countdowns();
        ++month;
        EXPECT_EQ(player.Get_Transfer_Status(), expected.status) << "month " << month;
        EXPECT_EQ(player.Get_Listing_Countdown(), expected.listing) << "month " << month;
        EXPECT_EQ(player.Get_Monthly_Countdown(), expected.monthly) << "month " << month;
        EXPECT_EQ(player.Get_Months_Since_Move(), expected.since_move) << "month " << month;
    }
}

TEST_F(PlayerDaily, FirstOfJulyClearsTheSeasonsCountersAndCardsOnly) {
    // With every bit set, a bit cleared by mistake shows up. The expected results lose the low
    // five bits of the status word and bit 1 of the career word, and nothing else.
    player.Set_Status_Word(0xFFFFFFFFu);
    player.Set_Career_Word(0xFFFFFFFFu);
    player.Get_Ban().Write(cKT_Ban::LOCAL_YELLOW_CARDS, 5);
    player.Get_Ban().Write(cKT_Ban::EXTERNAL_RED_CARDS, 1);
    player.Get_Ban().Write(cKT_Ban::LOCAL_MATCHES, 2);
    player.Clear_Season_Flags();
    EXPECT_EQ(player.Get_Status_Word(), 0xFFFFFFE0u);
    EXPECT_EQ(player.Get_Career_Word(), 0xFFFFFFFDu);
    EXPECT_EQ(player.Get_Ban().Read(cKT_Ban::LOCAL_YELLOW_CARDS), 0u);
    EXPECT_EQ(player.Get_Ban().Read(cKT_Ban::EXTERNAL_RED_CARDS), 0u);
    EXPECT_EQ(player.Get_Ban().Read(cKT_Ban::LOCAL_MATCHES), 2u);  // matches still to serve stay
}

TEST_F(PlayerDaily, AHealedInjuryLeavesItsKindAsTheLastAndTheClubRecounts) {
    cKT_Injury injury;
    injury.Create(3);
    injury.flags |= cKT_Injury::FLAG_TREATED;
    player.Set_Injury(injury);
    ASSERT_TRUE(player.Is_Injured());
    // Taking on the injury sets the fitness by itself; the exact figure is left open within the
    // range.
    EXPECT_GE(player.Get_Skill_Field_1(), 60);
    EXPECT_LE(player.Get_Skill_Field_1(), 94);

    player.Heal_Injury(77);
    EXPECT_FALSE(player.Is_Injured());
    EXPECT_EQ(player.Get_Skill_Field_1(), 77);
    EXPECT_EQ(player.Get_Attributes().last_injury_kind, 3);
    EXPECT_EQ(player.Get_Injury().kind, 0);
    EXPECT_EQ(player.Get_Injury().duration, 0u);
    EXPECT_FALSE(player.Get_Injury().Is_Treated());
    ASSERT_EQ(clubs.recounted.size(), 1u);
    EXPECT_EQ(clubs.recounted[0], Club_ID(2));

    cKT_Player free_agent;  // no club to recount
    free_agent.Set_Injury(injury);
    // A negative value makes the healing take the fitness from the injury. The check asks the
    // local copy, because healing resets the player's own record.
    free_agent.Heal_Injury(-1);
    EXPECT_EQ(free_agent.Get_Skill_Field_1(), injury.Get_Fitness_Percent(&free_agent));
    EXPECT_EQ(clubs.recounted.size(), 1u);
}

TEST_F(PlayerDaily, TakingANoInjuryRecordLeavesFitnessAlone) {
    player.Set_Skill_Field_1(45);
    player.Set_Injury(cKT_Injury{});
    EXPECT_EQ(player.Get_Skill_Field_1(), 45);
    EXPECT_FALSE(player.Is_Injured());
}

// The limit lies between 16 and 17 available players, and a player without a club is left out even
// when the number is 30.
TEST_F(PlayerDaily, AbsencesComeRarelyAndOnlyToPlayersOfAFullSquad) {
    const struct {
        int32_t available;
        bool club;
        bool absences;
    } cases[] = {{17, true, true}, {16, true, false}, {30, false, false}};
    for (const auto& c : cases) {
        clubs.clubs[2].player_facts.available_players = c.available;
        SeededGame game(31337);
        int absences = 0;
        for (int day = 0; day < 20000; ++day) {
            // A new player for each day, so an absence from one day cannot count again on the
            // next.
            cKT_Player someone;
            if (c.club) someone.Set_Contract_Club_ID(Club_ID(2));
            someone.Roll_Absence();
            if (someone.Is_Injured()) {
                ++absences;
                EXPECT_TRUE(someone.Get_Injury().Is_Absence_Kind()) << someone.Get_Injury().kind;
            }
        }
        if (c.absences) {
            // 20,000 rolls at about one in 5,000 make some 4 absences, so 1 to 11 leaves room for
            // chance.
            EXPECT_GT(absences, 0) << c.available;  // about one day in 5000
            EXPECT_LT(absences, 12) << c.available;
        } else {
            EXPECT_EQ(absences, 0) << c.available;
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
