/** @file cKTME_Team_Texts_test.cpp The sides' score texts, statistics panel and the staff remarks of the user's side. */
#include <gtest/gtest.h>

#include <string>

#include "KTME_EventWorld.h"
#include "cKT_Player.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Packs a goal or card as the team's lists hold it: the item index in the low 16 bits, the minute
// from bit 16 up, ENTRY_FLAG on request. Item 9 in minute 10 gives 10 * 65536 + 9 = 655369. A
// negative minute would fill the whole upper half with sign bits.
uint32_t Entry(uint16_t item, int32_t minute, bool flag = false) {
    return item | static_cast<uint32_t>(minute) << 16 | (flag ? cKTME_Team::ENTRY_FLAG : 0u);
}

// Points a side's text and bar pointers at buffers of the fixture, so a test can run an update and
// then read exactly what was written. In the first index of each buffer 0 is the home side and 1
// the visitors.
class TeamTexts : public EventWorld {
protected:
    static constexpr size_t SIZE = 64;
    // Binding only sets pointers and sizes. It does not empty the buffers, so text from an earlier
    // pass of a loop stays until an update overwrites it.
    void Bind(cKTME_Team& side, int32_t s) {
        side.goals_text = {goals[s], SIZE};
        side.first_half_goals_text = {half[s], SIZE};
        for (int32_t i = 0; i < cKTME_Team::TEXT_LINES; ++i) {
            side.scorer_texts[i] = {lines[s][i], SIZE};
            side.stat_texts[i] = {stats[s][i], SIZE};
            side.stat_bars[i] = &bars[s][i];
        }
    }
    void Bind_All() {
        Bind(Home(), 0);
        Bind(Away(), 1);
    }
    std::string Name(const cKTME_Player& p) { return p.Get_Player()->Get_Lastname_Text(); }
    uint16_t Item(const cKTME_Player& p) { return p.player.GetItemIndex(); }
    // Makes the club the user's and gives it a coach who can speak. The id has to go into
    // results.staff as well: the injury test shows that a physio who is not in that set is passed
    // over.
    void Coach() {
        club->staff.coach = cID(KTCORE_TYPEID_Coach, 7);
        results.staff.insert(club->staff.coach.GetValue());
        club->flags |= cKT_Club::FLAG_USER_CLUB;
    }
    // Reduces the recorded remarks to their types, in order, so that an empty vector stands for no
    // remark at all.
    std::vector<int32_t> Remarks() const {
        std::vector<int32_t> out;
        for (const ResultCore::Remark& r : results.remarks) out.push_back(r.type);
        return out;
    }

    // The "x" marks a buffer nobody has written, which an empty string could not show as clearly.
    char goals[2][SIZE] = {"x", "x"};
    char half[2][SIZE] = {"x", "x"};
    char lines[2][cKTME_Team::TEXT_LINES][SIZE] = {};
    char stats[2][cKTME_Team::TEXT_LINES][SIZE] = {};
    float bars[2][cKTME_Team::TEXT_LINES] = {};
};

TEST_F(TeamTexts, ScorerLinesKeepEachScorersMinutesOnHisFirstGoalsLine) {
    ASSERT_TRUE(Set_Up());
    Bind_All();
    const cKTME_Player& a = Home().players[9];
    const cKTME_Player& b = Home().players[10];
    // The first scorer's two goals stand around the other's on purpose: his second must join his
    // own line and not open a third.
    Home().goals[0] = Entry(Item(a), 10);
    Home().goals[1] = Entry(Item(b), 20, true);
    Home().goals[2] = Entry(Item(a), 30, true);
    Shown().period = KTME_PERIOD_HALF_TIME_WHISTLE;
    Home().Update_Score_Texts();
    EXPECT_STREQ(goals[0], "3");
    EXPECT_STREQ(half[0], "x");  // kept until the period passes 6
    const std::string flagged = KT_Get_Core_String(250);
    // The mark follows only the minute whose entry carries the flag, here 30 and not 10.
    EXPECT_EQ(std::string(lines[0][0]), Name(a) + " 10, 30 " + flagged);
    EXPECT_EQ(std::string(lines[0][1]), Name(b) + " 20 " + flagged);
    // A line without a scorer is written as one space, which differs from the empty string the
    // buffer began with.
    EXPECT_STREQ(lines[0][2], " ");
    Shown().period = KTME_PERIOD_HALF_TIME;
    Home().Update_Score_Texts();
    EXPECT_STREQ(half[0], "3");
}

TEST_F(TeamTexts, PlayersSentOffFollowTheScorersWhileLinesAreLeft) {
    struct Case {
        int32_t scorers;
        int32_t first_red_line;  // -1: none written
    };
    for (const Case c : {Case{2, 2}, Case{8, -1}}) {
        SCOPED_TRACE(c.scorers);
        ASSERT_TRUE(Set_Up());
        Bind_All();
        for (int32_t i = 0; i < c.scorers; ++i) Home().goals[i] = Entry(Item(Home().players[1 + i]), 5 + i);
        const cKTME_Player& red_1 = Home().players[9];
        const cKTME_Player& red_2 = Home().players[10];
        Home().cards[0] = Entry(Item(Home().players[3]), 11);  // a yellow card has no line
        Home().cards[1] = Entry(Item(red_1), 40, true);
        Home().cards[2] = Entry(Item(red_2), 60, true);
        Home().Update_Score_Texts();
        const std::string sent_off = KT_Get_Core_String(256);
        if (c.first_red_line < 0) {
            // The eighth scorer is record 8 with minute 5 + 7 = 12. Finding him here proves that
            // no red card overwrote the last scorer.
            EXPECT_EQ(std::string(lines[0][7]), Name(Home().players[8]) + " 12");
        } else {
            EXPECT_EQ(std::string(lines[0][c.first_red_line]), Name(red_1) + " " + sent_off + " 40");
            EXPECT_EQ(std::string(lines[0][c.first_red_line + 1]), Name(red_2) + " " + sent_off + " 60");
        }
    }
}

TEST_F(TeamTexts, UnboundTextsAreLeftAlone) {
    ASSERT_TRUE(Set_Up());
    Bind_All();
    // One missing scorer text holds back the whole update, the goals text and the statistics
    // included.
    Home().scorer_texts[0] = KTME_CardText();
    Home().goals[0] = Entry(Item(Home().players[9]), 10);
    Home().Update_Score_Texts();
    EXPECT_STREQ(goals[0], "x");
    EXPECT_STREQ(stats[0][0], "");
    // Unbound statistics still let the score texts through.
    Bind(Home(), 0);
    Home().stat_bars[3] = nullptr;
    Home().Update_Score_Texts();
    EXPECT_STREQ(goals[0], "1");
    EXPECT_STREQ(stats[0][0], "");
}

// Each bar is the side's share of both sides' total: 3 shots against 1 give 3 / 4 = 0.75 and 1 / 4
// = 0.25, while the text shows the side's own count.
TEST_F(TeamTexts, ThePanelSharesEachStatisticBetweenTheSides) {
    ASSERT_TRUE(Set_Up());
    Bind_All();
    control->match_time = 0.0f;
    Home().Update_Stats_Panel();
    for (int32_t j = 0; j < 7; ++j) EXPECT_FLOAT_EQ(bars[0][j], 0.0f) << j;
    EXPECT_FLOAT_EQ(bars[0][7], 0.5f);
    EXPECT_STREQ(stats[0][7], "50");
    for (int32_t i = 0; i < 3; ++i) Home().players[9].Add_Stat(KTME_Stat::SHOTS);
    Away().players[9].Add_Stat(KTME_Stat::SHOTS);
    Away().cards[0] = Entry(Item(Away().players[2]), 30, true);
    Home().Update_Stats_Panel();
    Away().Update_Stats_Panel();
    EXPECT_STREQ(stats[0][0], "3");
    EXPECT_FLOAT_EQ(bars[0][0], 0.75f);
    EXPECT_FLOAT_EQ(bars[1][0], 0.25f);
    EXPECT_STREQ(stats[1][6], "1");
    EXPECT_FLOAT_EQ(bars[1][6], 1.0f);
    EXPECT_FLOAT_EQ(bars[0][6], 0.0f);
}

TEST_F(TeamTexts, TheScoreRemarkFollowsTheScoreAndTheClubsRatings) {
    struct Case {
        int32_t home_goals, away_goals;
        uint8_t home_rating, away_rating;
        int32_t remark;  // 0 none
    };
    // A win draws a remark only for the lower rated club, 50 against 60. A draw gives 1139 to the
    // higher rated club and 1145 to an equal or lower one.
    const Case cases[] = {
        {2, 1, 50, 60, 1142}, {2, 1, 70, 60, 0}, {0, 1, 50, 60, 1136},
        {1, 1, 70, 60, 1139}, {1, 1, 60, 60, 1145}, {0, 0, 50, 60, 1145},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark);
        results.remarks.clear();
        ASSERT_TRUE(Set_Up());
        Coach();
        club->rating = c.home_rating;
        away->rating = c.away_rating;
        for (int32_t i = 0; i < c.home_goals; ++i) Home().goals[i] = Entry(Item(Home().players[9]), 10 + i);
        for (int32_t i = 0; i < c.away_goals; ++i) Away().goals[i] = Entry(Item(Away().players[9]), 20 + i);
        Show(KTME_PLAY_SHORT_PASS, 90);
        Home().Check_Score_Remark();
        EXPECT_EQ(Remarks(), c.remark != 0 ? std::vector<int32_t>{c.remark} : std::vector<int32_t>{});
        // The bit is set only together with a remark, so a check that found nothing to say leaves
        // it clear.
        EXPECT_EQ((Home().match_word & cKTME_Team::MATCH_WORD_SCORE_REMARK) != 0, c.remark != 0);
        if (c.remark != 0) {
            EXPECT_EQ(control->staff_comment.person, club->staff.coach);
            EXPECT_EQ(control->staff_comment.text, "remark " + std::to_string(c.remark));
            EXPECT_EQ(control->staff_comment.is_new, 1);
        }
    }
}

// Pass 0 has no obstacle and must give one remark. The others add one obstacle each: a comment
// still waiting, minute 30 instead of 90, or a club that is not the user's.
TEST_F(TeamTexts, NoScoreRemarkWhileOneWaitsBeforeTheMinuteOrForAnotherClub) {
    for (int32_t blocker = 0; blocker < 4; ++blocker) {
        SCOPED_TRACE(blocker);
        results.remarks.clear();
        ASSERT_TRUE(Set_Up());
        Coach();
        Show(KTME_PLAY_SHORT_PASS, 90);
        if (blocker == 1) control->staff_comment.is_new = 1;
        if (blocker == 2) Show(KTME_PLAY_SHORT_PASS, 30);
        if (blocker == 3) club->flags &= ~cKT_Club::FLAG_USER_CLUB;
        Home().Check_Score_Remark();
        // The visitors are asked too, and the total must still be one at most.
        Away().Check_Score_Remark();
        EXPECT_EQ(Remarks().size(), blocker == 0 ? 1u : 0u);
    }
}

TEST_F(TeamTexts, TheSubstitutionRemarkTakesTheFirstRuleThatApplies) {
    struct Case {
        int32_t rating, goals, period, home_goals, away_goals;
        bool injured;
        int32_t remark;
    };
    // Rows come in near pairs that differ in one condition. Rating 95 with two goals gives 1151 at
    // 1-1 but nothing at 2-1, an injury silences 1157, and 55 is the highest rating shown to give
    // 1160, since 56 gives none.
    const Case cases[] = {
        {95, 2, 8, 1, 1, false, 1151}, {95, 2, 8, 2, 1, false, 0},  {80, 2, 8, 2, 1, false, 1154},
        {80, 0, 4, 0, 0, false, 1157}, {80, 0, 4, 0, 0, true, 0},   {55, 0, 8, 0, 0, false, 1160},
        {56, 0, 8, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rating << " " << c.goals << " " << c.period);
        results.remarks.clear();
        control->staff_comment.is_new = 1;  // a substitution remark does not wait
        ASSERT_TRUE(Set_Up());
        const cID off = Home().players[7].player;
        // Record 9 scores these goals while record 7 goes off. The player's own goals reach the
        // remark through the argument, and the lists supply only the score.
        for (int32_t i = 0; i < c.home_goals; ++i) Home().goals[i] = Entry(Item(Home().players[9]), 10 + i);
        for (int32_t i = 0; i < c.away_goals; ++i) Away().goals[i] = Entry(Item(Away().players[9]), 20 + i);
        if (c.injured) Home().injuries[0] = {off.GetItemIndex(), 3, 20};
        Show(KTME_PLAY_SHORT_PASS, 30, c.period);
        Home().Remark_Substitution(c.rating, c.goals, off);
        EXPECT_EQ(Remarks(), c.remark != 0 ? std::vector<int32_t>{c.remark} : std::vector<int32_t>{});
        if (c.remark != 0) {
            EXPECT_EQ(control->staff_comment.person, off);
        }
    }
}

TEST_F(TeamTexts, AnInjuryRemarkComesFromThePhysioOrTheChairmanAndPostsOneMessage) {
    for (const bool physio : {true, false}) {
        SCOPED_TRACE(physio);
        results.remarks.clear();
        inbox.arguments.clear();
        results.staff.clear();
        ASSERT_TRUE(Set_Up());
        // The club has a physio id in both passes. Only his entry in results.staff decides whether
        // he or the chairman speaks.
        club->staff.physio = cID(KTCORE_TYPEID_Physio, 4);
        if (physio) results.staff.insert(club->staff.physio.GetValue());
        cKTME_Player& hurt = Home().players[5];
        hurt.Get_Player()->Get_Injury().kind = physio ? 3 : 30;  // grades A and D
        Home().Remark_Injury(hurt);
        const cID person = physio ? club->staff.physio : cID(KTCORE_TYPEID_Chairman, HOME);
        EXPECT_EQ(Remarks(), std::vector<int32_t>{physio ? 1098 : 1093});
        EXPECT_EQ(results.remarks.back().subject, hurt.player.GetValue());
        EXPECT_EQ(control->staff_comment.person, person);
        ASSERT_EQ(inbox.arguments.size(), 1u);
        EXPECT_EQ(inbox.posted.back()->Type, 1749);
        EXPECT_EQ(inbox.posted.back()->Source_ID, person);
        // The message carries the hurt player first and the opposing club second.
        EXPECT_EQ(inbox.arguments[0], (std::vector<uint32_t>{hurt.player.GetValue(), Club_ID(AWAY).GetValue()}));
    }
}

TEST_F(TeamTexts, ATiredPlayerGetsOnePerformanceRemark) {
    ASSERT_TRUE(Set_Up());
    Coach();
    cKTME_Player& tired = Home().players[6];
    tired.Get_Player()->Set_Skill_Field_1(60);
    Show(KTME_PLAY_SHORT_PASS, 90);
    Home().Check_Staff_Remark(tired);
    const int32_t rating = tired.Get_Match_Rating();
    ASSERT_EQ(results.remarks.size(), 1u);
    // An even rating lets the player speak; an odd one has the coach speak on the (level) score.
    EXPECT_EQ(results.remarks[0].type, rating % 2 == 0 ? 1165 : 1130);
    EXPECT_TRUE(tired.Has_Flag(KTME_Stat::REMARK_MADE));
    // With the waiting comment cleared, it can no longer be what blocks the second call, which
    // leaves the REMARK_MADE flag to do so.
    control->staff_comment.is_new = 0;
    Home().Check_Staff_Remark(tired);
    EXPECT_EQ(results.remarks.size(), 1u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
