/** @file cKT_Player_Injury_test.cpp An injured player's days, the end of an injury and injuries in training. */
#include <gtest/gtest.h>

#include "KT_PlayerLife.h"
#include "cKT_Injury.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Checks how an injured player's days pass, how an injury ends and how training causes one.
// Injured builds a player with a hand-set injury. The tests then run Process_Injury_Day,
// Process_Fitness_Day or Add_Skill_Experience on him and read back his injury, his fitness and
// what the club and informer fakes recorded. Those fakes live for a whole test, so a loop that
// counts withdrawals or posts has to clear them first. The random cases run under a fixed seed and
// accept a range of counts.
class PlayerInjury : public PlayerLife {
protected:
    // Injured with `kind`, `days_left` to go, since `days_ago`.
    cLifePlayer& Injured(uint16_t index, uint16_t club, int32_t kind, int32_t days_left, int32_t days_ago) {
        cLifePlayer& p = Make(index, club);
        cKT_Injury injury;
        injury.Create(kind);
        // A negative days_ago puts the start after now: -5 gives now plus five days. Start and
        // remaining are set after Create, so they replace whatever it chose.
        injury.start = KT_Now() - static_cast<KT_GameTime>(days_ago) * KT_MINUTES_PER_DAY;
        // The time left is kept in minutes: 10 days are 14,400, and one healed day brings that to
        // 12,960.
        injury.remaining = static_cast<float>(days_left) * KT_MINUTES_PER_DAY;
        p.Set_Injury(injury);
        return p;
    }
};

}  // namespace

TEST_F(PlayerInjury, TimeHealsExceptWhereTheUsersPhysioTreats) {
    cKT_Person physio;
    const struct {
        uint16_t club;
        bool physio;
        float left_after;  // days
    } cases[] = {{AI_CLUB, false, 9}, {USER_CLUB, false, 9}, {USER_CLUB, true, 10}, {0, false, 9}};
    for (const auto& c : cases) {
        // The physio is set on the user's club whatever club the row's player is at. The last row
        // leaves none there, which the user's player below relies on.
        clubs.clubs[USER_CLUB].physio = c.physio ? &physio : nullptr;
        cLifePlayer& p = Injured(10, c.club, 3, 10, 5);
        p.Set_Skill_Field_1(40);
        p.Process_Injury_Day();
        EXPECT_FLOAT_EQ(p.Get_Injury().remaining, c.left_after * KT_MINUTES_PER_DAY) << c.club << "/" << c.physio;
        EXPECT_EQ(p.Get_Skill_Field_1(), 40);
    }
    // The fitness day of an injured player is his injury's day, at an AI club only.
    cLifePlayer& ai = Injured(11, AI_CLUB, 3, 10, 5);
    ai.Set_Skill_Field_1(40);
    ai.Process_Fitness_Day();
    EXPECT_FLOAT_EQ(ai.Get_Injury().remaining, 9.0f * KT_MINUTES_PER_DAY);
    EXPECT_EQ(ai.Get_Skill_Field_1(), 40);
    // With no physio at the club, Process_Injury_Day would take a day off this injury, as the
    // second row shows. All 10 days remain, so the fitness day does not run the injury's day at
    // the user's club.
    cLifePlayer& user = Injured(12, USER_CLUB, 3, 10, 5);
    user.Process_Fitness_Day();
    EXPECT_FLOAT_EQ(user.Get_Injury().remaining, 10.0f * KT_MINUTES_PER_DAY);
}

TEST_F(PlayerInjury, AnInjuryThatRunsOutClearsOrNowAndThenEndsTheCareer) {
    // Kind 2 clears four times in five; kind 3 nine in ten.
    const struct {
        int32_t kind;
        int32_t low, high;  // careers ended out of 1,000
    } cases[] = {{2, 160, 240}, {3, 70, 130}, {12, 0, 0}};
    for (const auto& c : cases) {
        // Reseeding for each kind keeps its count independent of the rows before it. One career in
        // five is about 200 of 1,000, and one in ten about 100, so the limits leave 40 and 30
        // either way.
        SeededGame game(77);
        int32_t ended = 0;
        for (int32_t i = 0; i < 1000; ++i) {
            clubs.withdrawn.clear();
            cLifePlayer& p = Injured(20, AI_CLUB, c.kind, 1, 40);
            p.Set_Potential(80);
            // This has to be read before the day is processed, because the injury is cleared to
            // kind 0 by then.
            const int32_t healed_fitness = p.Get_Injury().Get_Fitness_Percent(&p);
            p.Process_Injury_Day();
            EXPECT_FALSE(p.Is_Injured());
            EXPECT_EQ(p.Get_Injury().kind, 0);
            if (!clubs.withdrawn.empty()) {
                ++ended;
                EXPECT_LE(p.Get_Age(), 19u);
                EXPECT_EQ(p.Get_Attributes().last_injury_kind, 0);
            } else {
                EXPECT_EQ(p.Get_Attributes().last_injury_kind, c.kind);
                EXPECT_EQ(p.Get_Skill_Field_1(), healed_fitness);
            }
        }
        EXPECT_GE(ended, c.low) << c.kind;
        EXPECT_LE(ended, c.high) << c.kind;
    }
}

TEST_F(PlayerInjury, TheEndOfALongInjuryMakesTheNews) {
    const struct {
        int32_t days_ago;
        bool news;
    } cases[] = {{84, true}, {83, false}, {14, false}, {400, true}, {-5, false}};  // a start after now: no time
    for (const auto& c : cases) {
        informer.posts.clear();
        cLifePlayer& p = Injured(30, AI_CLUB, 12, 1, c.days_ago);  // kind 12 always clears
        p.Process_Injury_Day();
        EXPECT_FALSE(p.Is_Injured());
        // The size must match before posts[0] is read below. The rows 84 and 83 mark the limit:
        // news starts at exactly 84 days, which is 12 weeks.
        ASSERT_EQ(informer.posts.size(), c.news ? 1u : 0u) << c.days_ago;
        if (c.news) {
            EXPECT_EQ(informer.posts[0].type, 199);
            EXPECT_EQ(informer.posts[0].from, cID(KTCORE_TYPEID_News, 1));
            EXPECT_EQ(informer.posts[0].attached, Player_ID(30));
        }
    }
}

TEST_F(PlayerInjury, TrainingNowAndThenInjuresAPlayerOfAClubWithFewInjured) {
    cKT_Person physio;
    physio.Set_ID(cID(KTCORE_TYPEID_Physio, 4));
    const struct {
        uint16_t club;
        int32_t injured_players;
        bool bot;
        cKT_Person* physio;
        bool injuries;
        int32_t message;  // at the user's club
    } cases[] = {
        {AI_CLUB, 1, false, nullptr, true, 0},
        {AI_CLUB, 2, false, nullptr, false, 0},
        {AI_CLUB, 1, true, nullptr, false, 0},
        {0, 0, false, nullptr, false, 0},
        {USER_CLUB, 0, false, nullptr, true, 1744},
        {USER_CLUB, 0, false, &physio, true, 1744},
    };
    for (const auto& c : cases) {
        // A player without a club has no club facts to fill, so his row's count goes to the AI
        // club.
        clubs.clubs[c.club == 0 ? AI_CLUB : c.club].player_facts.injured_players = c.injured_players;
        clubs.clubs[USER_CLUB].physio = c.physio;
        cLifePlayer& p = Make(40, c.club);
        p.Set_Bot(c.bot);
        informer.posts.clear();
        SeededGame game(5);
        int32_t injuries = 0;
        for (int32_t i = 0; i < 40000; ++i) {
            p.Add_Skill_Experience(0, 1.0f);
            if (!p.Is_Injured()) continue;
            ++injuries;
            EXPECT_EQ(p.Get_Injury().start, KT_Now());
            EXPECT_GT(p.Get_Injury().duration, 0u);
            EXPECT_LE(p.Get_Injury().kind, 33);
            // Healing at once makes him fit to be hurt again. Without it the next passes would
            // count the same injury again, and the total would no longer measure how often
            // training injures.
            p.Heal_Injury(90);
        }
        SCOPED_TRACE(testing::Message() << "club " << c.club << " injured " << c.injured_players);
        if (c.injuries) {
            // 40,000 passes at about one in 2,000 give some 20 injuries, well inside the limits.
            EXPECT_GT(injuries, 5);  // about one in 2,000
            EXPECT_LT(injuries, 40);
        } else {
            EXPECT_EQ(injuries, 0);
        }
        const auto expected_messages = static_cast<size_t>(c.message != 0 ? injuries : 0);
        ASSERT_EQ(informer.posts.size(), expected_messages);
        for (const auto& post : informer.posts) {
            EXPECT_EQ(post.type, 1744);
            // The message comes from the physio when the user's club has one, otherwise from the
            // club itself.
            EXPECT_EQ(post.from, c.physio != nullptr ? cID(KTCORE_TYPEID_Physio, 4) : Club_ID(USER_CLUB));
            EXPECT_EQ(post.attached, Player_ID(40));
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
