/** @file cKT_Player_Retirement_test.cpp Regeneration, staying past the retirement day, the season's end and scoring news. */
#include <gtest/gtest.h>

#include "KT_PlayerLife.h"
#include "cKT_Injury.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Veteran fills a player with state that a rebirth must either keep or wipe, and Expect_Reborn
// checks both sides, so a field added to one usually needs its counterpart in the other. The tests
// then cover the rebirth itself, who may put it off, how the season's end chooses between warning
// and rebirth, and when a scorer makes the news. Results are read from the recorders in clubs and
// informer, which collect entries until a test clears them.
class PlayerRetirement : public PlayerLife {
protected:
    // A player with a record worth keeping: skills, a ban, an injury, a loan, the retirement warning.
    cLifePlayer& Veteran(uint16_t index, uint16_t club) {
        cLifePlayer& p = Make(index, club);
        p.Set_DOB(Date(1, 1, 1975));
        p.Set_Potential(77);
        // Every field gets a different value, 33 to 52, so skills that changed places would be
        // noticed as well as skills that were lost.
        for (int32_t f = 3; f <= 22; ++f) p.Set_Skill_Field(f, 30 + f);
        p.Get_Ban().local_start = KT_Now();
        p.Get_Ban().Write(cKT_Ban::LOCAL_YELLOW_CARDS, 4);
        p.Get_Ban().Write(cKT_Ban::EXTERNAL_MATCHES, 2);
        p.Get_Ban().words[1] |= 0x80000000u;  // beyond the cleared bits
        cKT_Injury injury;
        injury.Create(5);
        p.Set_Injury(injury);
        p.Get_Attributes().last_injury_kind = 7;
        p.Set_Status_Bit(cKT_Player::STATUS_RETIREMENT_WARNED, true);
        // A status no rebirth may leave behind: the tests expect not listed at a club and the free
        // list without one.
        p.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_16);
        return p;
    }
    // Skills are compared as stored, not as effective values, which also depend on the ability
    // factor. In the ban, the start and the first word must be zero, while the top bit that
    // Veteran set in the second word has to survive: the clearing works on bit ranges, not on the
    // whole word.
    void Expect_Reborn(const cLifePlayer& p) {
        EXPECT_GE(p.Get_Age(), 16u);
        EXPECT_LE(p.Get_Age(), 19u);
        EXPECT_EQ(p.Get_Potential(), 77);
        for (int32_t f = 3; f <= 22; ++f) EXPECT_EQ(p.Get_Skill_Field(f), 30 + f) << f;
        EXPECT_EQ(p.Get_Recorded_Age(), 0);
        EXPECT_FALSE(p.Is_On_Loan());
        EXPECT_FALSE(p.Is_Injured());
        EXPECT_EQ(p.Get_Injury().kind, 0);
        EXPECT_EQ(p.Get_Attributes().last_injury_kind, 0);
        EXPECT_FALSE(p.Is_Retirement_Warned());
        EXPECT_EQ(p.Get_Ban().local_start, 0u);
        EXPECT_EQ(p.Get_Ban().words[0], 0u);
        EXPECT_EQ(p.Get_Ban().words[1], 0x80000000u);
    }
};

}  // namespace

TEST_F(PlayerRetirement, ARegeneratedPlayerIsYoungAgainAndKeepsPotentialAndSkills) {
    cLifePlayer& ai = Veteran(10, AI_CLUB);
    ai.Set_Loan_Club(4);
    clubs.clubs[4].player_facts.rating = 40;
    ai.Regenerate();
    Expect_Reborn(ai);
    EXPECT_EQ(ai.Get_Contract_Club_ID(nullptr), Club_ID(AI_CLUB));
    EXPECT_EQ(ai.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED);
    EXPECT_GT(ai.Get_Contract_End(), KT_Now());
    // Out of the loan club's squad, into his own club's again, every deal for him ended.
    ASSERT_EQ(clubs.squad_changes.size(), 2u);
    EXPECT_EQ(clubs.squad_changes[0].club, Club_ID(4));
    EXPECT_FALSE(clubs.squad_changes[0].added);
    EXPECT_EQ(clubs.squad_changes[1].club, Club_ID(AI_CLUB));
    EXPECT_TRUE(clubs.squad_changes[1].added);
    EXPECT_EQ(clubs.withdrawn, std::vector<cID>{Player_ID(10)});
    EXPECT_EQ(clubs.loans_ended, std::vector<cID>{Player_ID(10)});

    // The same player is always reborn on the same day.
    const KT_GameTime dob = ai.Get_DOB();
    ai.Regenerate();
    EXPECT_EQ(ai.Get_DOB(), dob);

    cLifePlayer& free_agent = Veteran(11, 0);
    free_agent.Regenerate();
    Expect_Reborn(free_agent);
    EXPECT_EQ(free_agent.Get_Transfer_Status(), cKT_Player::TS_FREE_LIST);

    cLifePlayer& users = Veteran(12, USER_CLUB);
    // The first player's rebirth recorded an addition to his own club. Left in the list, it would
    // fail the loop below, which allows no addition for the user's player.
    clubs.squad_changes.clear();
    users.Regenerate();
    Expect_Reborn(users);
    EXPECT_EQ(users.Get_Club_ID(nullptr).GetItemIndex(), 0);  // he leaves the user's club
    for (const auto& change : clubs.squad_changes) EXPECT_FALSE(change.added);
}

// The first row stays, and the others mostly change one fact of it. The rating limit lies between
// 35 and 36, a single appearance ends the exemption, and so do the user's club, an active league
// or an age of 20. Having no club does not.
TEST_F(PlayerRetirement, OnlyAnOldUnusedWeakPlayerAtAQuietAIClubStaysPastHisDay) {
    const struct {
        int32_t age, rating;
        uint32_t appearances;
        uint16_t club;
        bool league_active;
        int32_t stays;
    } cases[] = {
        {39, 30, 0, AI_CLUB, false, 1}, {39, 30, 0, 0, false, 1},         {39, 36, 0, AI_CLUB, false, 0},
        {39, 35, 0, AI_CLUB, false, 1}, {39, 30, 1, AI_CLUB, false, 0},   {39, 30, 0, USER_CLUB, false, 0},
        {39, 30, 0, AI_CLUB, true, 0},  {20, 30, 0, AI_CLUB, false, 0},
    };
    for (const auto& c : cases) {
        clubs.clubs[AI_CLUB].player_facts.league_active = c.league_active;
        cLifePlayer& p = Make(20, c.club);
        p.age = c.age;
        p.rating = c.rating;
        // The appearances go into the cup figures, so the row with 1 shows that a cup match alone
        // counts as being used.
        p.Get_Stats().Add(KT_STATS_CUP, cKT_PlayerStats::APPEARANCES, c.appearances);
        EXPECT_EQ(p.Can_Stay_Past_Retirement(), c.stays) << c.age << "/" << c.rating << "/" << c.club;
    }
}

// At the user's club the first season's end brings message 3236 from the player himself and sets
// the warning; once warned, he brings message 44 from the news and is still not reborn. Elsewhere
// message 44 and the rebirth come together. A loan, a bot, age 25 or a date of 20 June, one day
// earlier, brings neither.
TEST_F(PlayerRetirement, TheSeasonsEndWarnsTheUserAndRegeneratesElsewhere) {
    const KT_GameTime after_first_season = Date(21, 6, 2012);
    const struct {
        KT_GameTime now;
        int32_t age;
        uint16_t club;
        bool loan, warned, bot;
        std::vector<int32_t> messages;
        bool regenerated;
        bool warned_after;
    } cases[] = {
        {after_first_season, 40, USER_CLUB, false, false, false, {3236}, false, true},
        {after_first_season, 40, USER_CLUB, false, true, false, {44}, false, true},
        {after_first_season, 40, AI_CLUB, false, false, false, {44}, true, false},
        {after_first_season, 40, 0, false, false, false, {44}, true, false},
        {after_first_season, 40, AI_CLUB, true, false, false, {}, false, false},
        {after_first_season, 40, AI_CLUB, false, false, true, {}, false, false},
        {after_first_season, 25, AI_CLUB, false, false, false, {}, false, false},
        {Date(20, 6, 2012), 40, AI_CLUB, false, false, false, {}, false, false},
    };
    for (const auto& c : cases) {
        world.Set_Now(c.now);
        cLifePlayer& p = Make(30, c.club);
        p.age = c.age;
        p.Set_Potential(70);
        if (c.loan) p.Set_Loan_Club(4);
        p.Set_Bot(c.bot);
        p.Set_Status_Bit(cKT_Player::STATUS_RETIREMENT_WARNED, c.warned);
        // Leaves one counted match for Season_Update to reset. The bot keeps it, so he is passed
        // over altogether, while loaned and young players get the reset even though nothing else
        // happens to them.
        p.Record_Selection(true);
        informer.posts.clear();
        clubs.withdrawn.clear();
        p.Season_Update();
        SCOPED_TRACE(testing::Message() << c.now << " age " << c.age << " club " << c.club);
        EXPECT_EQ(informer.Types(), c.messages);
        if (!c.messages.empty()) {
            EXPECT_EQ(informer.posts[0].attached, Player_ID(30));
            EXPECT_EQ(informer.posts[0].from, c.messages[0] == 3236 ? Player_ID(30) : cID(KTCORE_TYPEID_News, 0));
        }
        // Withdrawn deals serve as the sign of a rebirth, since Regenerate ends every deal for the
        // player. The list is emptied before each row for that reason.
        EXPECT_EQ(!clubs.withdrawn.empty(), c.regenerated);
        EXPECT_EQ(p.Is_Retirement_Warned(), c.warned_after);
        EXPECT_EQ(p.Get_Matches_Counted(), c.bot ? 1u : 0u);
    }
}

// Positions 15 and 6 qualify, 13 does not. With 9 goals in 12 league games the rate is 0.75, and 3
// cup games bring the total to 15; with 2 it is 14 and there is no news. Eight in 12 is too few,
// and 8 in 10 fails as well despite its rate of 0.8.
TEST_F(PlayerRetirement, AStrikerScoringThreeInFourMakesTheNewsNowAndThen) {
    const cID league = cID(KTCORE_TYPEID_League, 9);
    clubs.clubs[AI_CLUB].player_facts.league = league.GetValue();
    comps.club_fixtures[{Club_ID(AI_CLUB).GetValue(), league.GetValue()}] = 30;
    const struct {
        uint8_t position;
        uint32_t goals, games, cup_games;
        bool fixtures;
        bool news;
    } cases[] = {
        {15, 9, 12, 3, true, true},  {6, 9, 12, 3, true, true},   {13, 9, 12, 3, true, false},
        {15, 8, 12, 3, true, false}, {15, 8, 10, 5, true, false}, {15, 9, 12, 2, true, false},  // 14 games
        {15, 9, 12, 3, false, false},
    };
    for (const auto& c : cases) {
        // League 0 has no entry in club_fixtures, so the last row fails for want of fixtures
        // although his figures match the first row.
        clubs.clubs[AI_CLUB].player_facts.league = c.fixtures ? league.GetValue() : 0;
        cLifePlayer& p = Make(40);
        p.Set_Position(c.position);
        p.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, c.games);
        p.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::GOALS, c.goals);
        p.Get_Stats().Add(KT_STATS_CUP, cKT_PlayerStats::APPEARANCES, c.cup_games);
        informer.posts.clear();
        informer.numbers.clear();
        // Seeding anew for each row makes the draws repeatable and gives the unchanged seed 3 to
        // compare with when a player must not cause a draw.
        SeededGame game(3);
        int32_t calls = 0;
        // A qualifying player gets his news by chance, so the call is repeated until a post
        // appears. The limit of 200 turns missing news into a failed check instead of an endless
        // loop.
        for (; calls < 200 && informer.posts.empty(); ++calls) p.Check_Scoring_Record();
        SCOPED_TRACE(testing::Message() << "position " << int(c.position) << " " << c.goals << "/" << c.games);
        if (!c.news) {
            EXPECT_TRUE(informer.posts.empty());
            EXPECT_EQ(Game_Random_Seed, 3);  // no draw for a player who does not qualify
            continue;
        }
        ASSERT_EQ(informer.Types(), std::vector<int32_t>{1640});
        EXPECT_EQ(informer.posts[0].from, cID(KTCORE_TYPEID_News, 0));
        EXPECT_EQ(informer.posts[0].attached, Player_ID(40));
        // The games reported are the league's 12, not the 15 that include the cup.
        EXPECT_EQ(informer.numbers[0], std::make_pair(static_cast<int32_t>(c.goals), static_cast<int32_t>(c.games)));
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
