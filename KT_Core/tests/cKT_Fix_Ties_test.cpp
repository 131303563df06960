/** @file cKT_Fix_Ties_test.cpp Ties: the first leg, the winner over two legs, and when extra time, a shoot-out or a replay is due. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "KT_FixFakes.h"
#include "cKT_Fix_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;

constexpr uint16_t X = 1;  // home in the second leg
constexpr uint16_t Y = 2;  // home in the first leg
constexpr uint16_t TIE = 2;     // a two-legged cup
constexpr uint16_t SINGLE = 3;  // a one-match cup

class Ties : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Comp_Queries(&comps);
        KT_Set_Fixtures(&fixtures);
        ASSERT_EQ(fixtures.Initialise(), 1);
        for (uint16_t club = 1; club <= 4; ++club) Add_Club(club);
        comps.Add_Competition(TIE, 6, 5).play_amount = 2;
        comps.Add_Competition(SINGLE, 7, 5).play_amount = 1;
    }
    void TearDown() override {
        fixtures.Clear();
        KT_Set_Fixtures(nullptr);
        ClubWorld::TearDown();
    }
    cKT_Fix* Add(uint16_t comp, uint16_t home, uint16_t away, uint32_t leg, uint32_t day) {
        return fixtures.Add_Fixture(cID(), comps.Entry(comp, day, 9, 2002), comp, Club_ID(home), Club_ID(away), leg);
    }
    static void Score(cKT_Fix* f, int32_t home, int32_t away) {
        for (int32_t g = 0; g < home; ++g) f->result.Result_Add_Goal(100 + g, 0, 0, 10 + g);
        for (int32_t g = 0; g < away; ++g) f->result.Result_Add_Goal(200 + g, 0, 1, 20 + g);
        f->result.Mark_Played(1000);
    }
    // A shoot-out of the sides' goals, none for home < 0: the first entries of each side scored theirs.
    static void Shootout(cKT_Fix* f, int32_t home, int32_t away) {
        if (home < 0) return;
        f->result.Set_Shootout(true);
        const int32_t scored[2] = {home, away};
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t n = 0; n < scored[side]; ++n) {
                cKT_Result_Entry entry;
                entry.player = static_cast<uint32_t>(300 + side * 20 + n);
                entry.shootout = 2;
                f->result.Set_Entry(side, n, entry);
            }
    }

    fix_test::cFakeFixComps comps;
    cKT_Fix_System fixtures;
};

TEST_F(Ties, TwoLeggedTiesTheirWinnerAndWhatIsDue) {
    const struct {
        const char* what;
        int32_t first_y, first_x;   // first leg, Y at home
        int32_t second_x, second_y;  // second leg, X at home
        uint32_t away_rule;
        uint32_t penalties;
        int32_t shootout_x, shootout_y;  // -1: no shoot-out
        uint16_t winner;                 // 0: none
        bool extra_time, penalties_due;
    } cases[] = {
        {"won on aggregate at home", 1, 0, 3, 0, 1, 1, -1, -1, X, false, false},
        {"won on aggregate away", 2, 0, 1, 0, 1, 1, -1, -1, Y, false, false},
        // Level on aggregate and on away goals: extra time under every rule; the home club takes a tie left level.
        {"level, rule 0", 1, 0, 1, 0, 0, 1, -1, -1, X, true, true},
        {"level, rule 1", 1, 0, 1, 0, 1, 1, -1, -1, X, true, true},
        {"level, rule 2", 1, 0, 1, 0, 2, 1, -1, -1, X, true, true},
        // Level on aggregate, X scored one away goal: rule 1 decides now, rule 2 after extra time.
        {"away goal, rule 0", 2, 1, 1, 0, 0, 1, -1, -1, X, true, true},
        {"away goal, rule 1", 2, 1, 1, 0, 1, 1, -1, -1, X, false, false},
        {"away goal, rule 2", 2, 1, 1, 0, 2, 1, -1, -1, X, true, false},
        // Away goals decide a level tie whatever the rule says.
        {"Y's away goals win", 0, 0, 1, 1, 0, 0, -1, -1, Y, true, false},
        {"shoot-out won at home", 1, 0, 1, 0, 0, 1, 4, 3, X, true, true},
        {"shoot-out level goes away", 1, 0, 1, 0, 0, 1, 3, 3, Y, true, true},
        {"shoot-out won away", 1, 0, 1, 0, 0, 1, 2, 4, Y, true, true},
        // Without shoot-outs in the competition the bit is ignored.
        {"shoot-out bit without penalties", 1, 0, 1, 0, 0, 0, 2, 4, X, true, false},
    };
    int32_t day = 1;
    for (const auto& c : cases) {
        comps.competitions[TIE].extra_time = 1;
        comps.competitions[TIE].away_goals = c.away_rule;
        comps.competitions[TIE].penalties = c.penalties;
        fixtures.Clear();
        ASSERT_EQ(fixtures.Initialise(), 1);
        cKT_Fix* first = Add(TIE, Y, X, 0, static_cast<uint32_t>(day++));
        cKT_Fix* second = Add(TIE, X, Y, 1, static_cast<uint32_t>(day++));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        Score(first, c.first_y, c.first_x);
        EXPECT_EQ(second->Find_First_Leg(), first) << c.what;
        EXPECT_EQ(first->Find_First_Leg(), nullptr) << c.what;
        // Asked at full time of the second leg, before its result is written.
        EXPECT_EQ(second->Need_Extra_Time(c.second_x, c.second_y), c.extra_time) << c.what;
        EXPECT_EQ(second->Need_Penalties(c.second_x, c.second_y), c.penalties_due) << c.what;
        EXPECT_FALSE(second->Need_Replay(c.second_x, c.second_y)) << c.what;
        // The same answers from the facts fetched once, as the quick result's end of play asks them.
        cKT_Fix_Comp_Facts facts;
        const cKT_Fix_Comp_Facts* rules = second->Get_Comp_Facts(&facts) ? &facts : nullptr;
        ASSERT_NE(rules, nullptr) << c.what;
        EXPECT_EQ(second->Need_Extra_Time(rules, c.second_x, c.second_y), c.extra_time) << c.what;
        EXPECT_EQ(second->Need_Penalties(rules, c.second_x, c.second_y), c.penalties_due) << c.what;
        EXPECT_FALSE(second->Need_Replay(rules, c.second_x, c.second_y)) << c.what;
        EXPECT_FALSE(first->Need_Extra_Time(0, 0)) << c.what;
        Score(second, c.second_x, c.second_y);
        Shootout(second, c.shootout_x, c.shootout_y);
        EXPECT_EQ(second->Get_Winning_Team_ID(), c.winner != 0 ? Club_ID(c.winner) : cID()) << c.what;
    }
}

TEST_F(Ties, SingleMatchesAskForExtraTimeShootOutOrReplayOnALevelScore) {
    const struct {
        const char* what;
        uint16_t comp;
        uint32_t extra_time, penalties, replay;
        int32_t home, away;
        bool extra, shootout, replay_due;
    } cases[] = {
        {"level with every rule", SINGLE, 1, 1, 1, 2, 2, true, true, true},
        {"level without rules", SINGLE, 0, 0, 0, 2, 2, false, false, false},
        {"decided", SINGLE, 1, 1, 1, 2, 1, false, false, false},
        {"first leg of a tie", TIE, 1, 1, 1, 2, 2, false, false, false},
        {"no competition", 99, 1, 1, 1, 2, 2, false, false, false},
    };
    for (const auto& c : cases) {
        for (uint16_t comp : {SINGLE, TIE}) {
            comps.competitions[comp].extra_time = c.extra_time;
            comps.competitions[comp].penalties = c.penalties;
            comps.competitions[comp].replay_allowed = c.replay;
        }
        cKT_Fix f;
        f.Set_Comp_Index(c.comp);
        f.Set_Home_Index(X);
        f.Set_Away_Index(Y);
        EXPECT_EQ(f.Need_Extra_Time(c.home, c.away), c.extra) << c.what;
        EXPECT_EQ(f.Need_Penalties(c.home, c.away), c.shootout) << c.what;
        EXPECT_EQ(f.Need_Replay(c.home, c.away), c.replay_due) << c.what;
        cKT_Fix_Comp_Facts facts;
        const cKT_Fix_Comp_Facts* rules = f.Get_Comp_Facts(&facts) ? &facts : nullptr;
        EXPECT_EQ(rules == nullptr, c.comp == 99) << c.what;
        EXPECT_EQ(f.Need_Extra_Time(rules, c.home, c.away), c.extra) << c.what;
        EXPECT_EQ(f.Need_Penalties(rules, c.home, c.away), c.shootout) << c.what;
        EXPECT_EQ(f.Need_Replay(rules, c.home, c.away), c.replay_due) << c.what;
    }
    // A drawn single match has no winner; a won one has.
    cKT_Fix* drawn = Add(SINGLE, 3, 4, 0, 1);
    Score(drawn, 1, 1);
    EXPECT_EQ(drawn->Get_Winning_Team_ID(), cID());
    cKT_Fix* won = Add(SINGLE, 1, 2, 0, 1);
    Score(won, 0, 2);
    EXPECT_EQ(won->Get_Winning_Team_ID(), Club_ID(2));
}

TEST_F(Ties, ASingleMatchIsWonOnGoalsThenOnAShootOutItsCompetitionAllows) {
    const struct {
        const char* what;
        uint16_t comp;
        uint32_t penalties;
        int32_t home, away;
        int32_t shootout_home, shootout_away;  // -1: no shoot-out
        uint16_t winner;                       // 0: none
    } cases[] = {
        {"shoot-out won at home", SINGLE, 1, 1, 1, 5, 4, 3},
        {"shoot-out won away", SINGLE, 1, 2, 2, 3, 4, 4},
        {"shoot-out level goes away", SINGLE, 1, 0, 0, 4, 4, 4},
        {"shoot-out bit without penalties", SINGLE, 0, 1, 1, 5, 4, 0},
        {"goals decide before a shoot-out", SINGLE, 1, 1, 2, 5, 4, 4},
        {"shoot-out bit without a competition", 99, 1, 1, 1, 5, 4, 0},
        {"no competition, goals decide", 99, 1, 3, 1, -1, -1, 3},
        {"first leg of a tie: its own goals", TIE, 1, 0, 1, -1, -1, 4},
        {"first leg of a tie with a shoot-out bit", TIE, 1, 1, 1, 2, 4, 4},
    };
    uint32_t day = 1;
    for (const auto& c : cases) {
        comps.competitions[SINGLE].penalties = c.penalties;
        comps.competitions[TIE].penalties = c.penalties;
        cKT_Fix standalone;  // of a competition that is not running
        standalone.Set_Comp_Index(99);
        standalone.Set_Home_Index(3);
        standalone.Set_Away_Index(4);
        cKT_Fix* f = c.comp == 99 ? &standalone : Add(c.comp, 3, 4, 0, day++);
        ASSERT_NE(f, nullptr) << c.what;
        Score(f, c.home, c.away);
        Shootout(f, c.shootout_home, c.shootout_away);
        EXPECT_EQ(f->Get_Winning_Team_ID(), c.winner != 0 ? Club_ID(c.winner) : cID()) << c.what;
    }
}

TEST_F(Ties, ASecondLegWithoutItsFirstLegIsDecidedOnItsOwn) {
    comps.competitions[TIE].extra_time = 1;
    comps.competitions[TIE].penalties = 1;
    Add(TIE, 3, 4, 0, 1);  // a first leg of other clubs
    cKT_Fix* second = Add(TIE, X, Y, 1, 8);
    DebugCapture capture;
    EXPECT_EQ(second->Find_First_Leg(), nullptr);
    EXPECT_FALSE(second->Need_Extra_Time(1, 1));
    EXPECT_FALSE(second->Need_Penalties(1, 1));
    EXPECT_EQ(std::count(capture.Get().begin(), capture.Get().end(),
                         std::string("cKT_Fix :: Need_Extra_Time - can't find first leg fixture")),
              2);
    Score(second, 2, 1);
    EXPECT_EQ(second->Get_Winning_Team_ID(), Club_ID(X));
    // The first leg is the one of this competition with the home club, whichever side it played.
    cKT_Fix* other_comp = Add(SINGLE, Y, X, 0, 2);
    ASSERT_NE(other_comp, nullptr);
    EXPECT_EQ(second->Find_First_Leg(), nullptr);
    cKT_Fix* first = Add(TIE, X, 4, 0, 3);
    EXPECT_EQ(second->Find_First_Leg(), first);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
