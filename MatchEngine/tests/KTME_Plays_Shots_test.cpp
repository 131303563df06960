/** @file KTME_Plays_Shots_test.cpp Shots, penalties and direct free kicks on staged positions, the goal's pause and the goalkeeper with the ball. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KTME_Choice.h"
#include "KT_FixFakes.h"
#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "KTME_Staged.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Runs shot, penalty, free kick, goal and goalkeeper plays directly on staged positions and
// compares the play code and the ball, player and control states they leave. The fixture stands
// the visitors' goalkeeper on the goal line that the home side attacks. A test then seeds the
// random stream, puts the ball with the holder, runs one code and reads the outcome back from
// Play(), which the play function overwrites with wide, over or saved. Staged objects outlive the
// loop iterations, so flags and positions that a run changes are set again before the next.
// Expected coordinates are mirrored by the direction of attack.
class Shots : public Staged {
protected:
    void SetUp() override {
        Staged::SetUp();
        keeper = &visitors().players[0];
        Place(*keeper, At(5500.0f, up ? control->pitch.Length : 0.0f));
    }
    // The code goes into Play() first, because a shot reports its result by replacing it there.
    // Without a player the current holder acts, so a test that reassigns the holder needs no
    // argument.
    int32_t Run(int32_t code, cKTME_Player* who = nullptr) {
        Play() = code;
        return control->Get_Play_Function(code)(who != nullptr ? who : holder);
    }
    void Fill_Goals(bool full) {
        for (uint32_t& g : home().goals) g = full ? home().players[9].player.GetItemIndex() : 0u;
    }
    cKTME_Player* keeper = nullptr;
};

// The open-play shot over many seeds, with the draws replayed: the miss threshold by range, then the success
// table against a real-valued draw.
TEST_F(Shots, AShotIsOnTargetByRangeAndBeatsTheGoalkeeperByTheTable) {
    // Giving both men the same full rating fixes which table entry is read, so the expected chance
    // does not depend on the staged players' own ratings.
    holder->Set_Flag(KTME_Stat::FULL_ABILITY, true);
    keeper->Set_Flag(KTME_Stat::FULL_ABILITY, true);
    // Equal ratings read entry 100 (20), taken in 60ths: one shot on target in three beats the goalkeeper.
    const float chance = static_cast<float>(KTME_Success(100)) / 60.0f;
    // A draw of 0 to 99 must exceed the miss value to be on target: 50 leaves 51 to 99, so 49 in
    // 100, while 70 leaves 29 and 85 leaves 14.
    const struct {
        float distance;
        int32_t miss;
    } cases[] = {{1500.0f, 50}, {3300.0f, 70}, {4000.0f, 85}};
    for (const auto& c : cases) {
        int32_t goals = 0, saves = 0, misses = 0;
        for (int32_t n = 1; n <= 300; ++n) {
            const int32_t seed = Spread_Seed(n);
            people_test::SeededGame game(seed);
            Hold_At(Before_Goal(c.distance));
            Place(*keeper, At(5500.0f, goal_z));
            // An earlier shot on target leaves this flag set, and the miss branch below relies on
            // it being clear.
            keeper->Set_Flag(KTME_Stat::DONE, false);
            // Starts on the other side, so that finding 0 afterwards proves the shot itself took
            // the initiative.
            control->initiative_side = 1;
            EXPECT_EQ(Run(KTME_PLAY_SHOT), 0);
            // The same seed is replayed on a local copy. The first two draws do not decide the
            // outcome and are skipped, the third decides the target and the fourth, taken further
            // down, the save. A draw added or removed in the shot before these would shift the
            // whole prediction.
            int32_t s = seed;
            Random_Next_Seed(&s);
            Random_Next_Seed(&s);
            const bool on_target = Random_Next_Seed(&s) % 100 > c.miss;
            const KTME_BallState& ball = match.ball.Live();
            const float flight = control->cache.Live().duration;
            EXPECT_GE(flight, 5.0f);
            EXPECT_EQ(ball.flight_time, flight);
            EXPECT_EQ(ball.holder, nullptr);
            EXPECT_EQ(ball.shooter, holder);
            EXPECT_EQ(control->initiative_side, 0);
            EXPECT_EQ(holder->cache.Live().move_time, flight);
            if (!on_target) {
                ++misses;
                ASSERT_TRUE(Play() == KTME_PLAY_SHOT_WIDE || Play() == KTME_PLAY_SHOT_OVER) << n;
                EXPECT_FALSE(keeper->Has_Flag(KTME_Stat::DONE));
                const float half = control->pitch.Goal_Half_Width;
                if (Play() == KTME_PLAY_SHOT_WIDE) {
                    EXPECT_GT(std::fabs(ball.end.x - 5500.0f), half);
                } else {
                    EXPECT_TRUE(ball.Is_Lofted());
                    // The factor scales the whole coordinate, not just the distance past the line:
                    // attacking down, -100 becomes -120.
                    EXPECT_EQ(ball.end.z, (up ? goal_z + 100.0f : -100.0f) * 1.2f);
                }
                continue;
            }
            // Must follow the third draw on the same copy. With a chance of 20/60, a value of 0.30
            // is a goal and 0.40 a save; an exact tie counts as a goal.
            const float u = Random_Float(&s);
            EXPECT_TRUE(keeper->Has_Flag(KTME_Stat::DONE));
            EXPECT_EQ(keeper->cache.Live().move_time, flight);
            if (u > chance) {
                ++saves;
                ASSERT_EQ(Play(), KTME_PLAY_SHOT_SAVED) << n;
                EXPECT_EQ(ball.receiver, keeper);
                // A save ends the ball's flight exactly where the goalkeeper's own move ends.
                EXPECT_EQ(keeper->cache.Live().end, ball.end);
                EXPECT_LE(std::fabs(ball.end.x - 5500.0f), control->pitch.Goal_Half_Width + 0.01f);
            } else {
                ++goals;
                ASSERT_EQ(Play(), KTME_PLAY_SHOT) << n;
                EXPECT_EQ(ball.receiver, nullptr);
                EXPECT_EQ(ball.end.z, up ? goal_z + 100.0f : -100.0f);
            }
        }
        // Each outcome must turn up at each range, otherwise the checks in its branch would pass
        // without having run. Even at 4000, about 42 of 300 shots are on target and some 14 of
        // those score.
        EXPECT_GT(goals, 0) << c.distance;
        EXPECT_GT(saves, 0) << c.distance;
        EXPECT_GT(misses, 0) << c.distance;
    }
}

TEST_F(Shots, EightGoalsListedMeanEveryShotOnTargetIsSaved) {
    Fill_Goals(true);
    for (int32_t code : {KTME_PLAY_SHOT, KTME_PLAY_PENALTY_KICK, KTME_PLAY_DIRECT_FREE_KICK}) {
        int32_t saved = 0;
        for (int32_t n = 1; n <= 200; ++n) {
            people_test::SeededGame game(Spread_Seed(n));
            Hold_At(Before_Goal(code == KTME_PLAY_PENALTY_KICK ? 2000.0f : 1500.0f));
            Place(*keeper, At(5500.0f, goal_z));
            // The return value is ignored because it differs by code: a direct free kick gives 1,
            // the other two 0.
            Run(code);
            const KTME_BallState& ball = match.ball.Live();
            // A miss may land behind the goal between the posts; its code keeps it from counting.
            const bool missed = Play() == KTME_PLAY_SHOT_WIDE || Play() == KTME_PLAY_SHOT_OVER;
            const bool in_goal = !missed && std::fabs(ball.end.x - 5500.0f) < control->pitch.Goal_Half_Width &&
                                 (up ? ball.end.z > goal_z : ball.end.z < goal_z);
            EXPECT_FALSE(in_goal) << code << " " << n;
            if (ball.receiver == keeper && ball.end == keeper->cache.Live().end) ++saved;
        }
        // Without a save among the runs, a series of nothing but misses would also satisfy the
        // check above.
        EXPECT_GT(saved, 0) << code;
    }
}

TEST_F(Shots, APenaltyTakerRatedAHundredAlwaysHitsTheTarget) {
    // Only the taker gets the full rating, which rules out a miss; the goalkeeper can still decide
    // between goal and save.
    holder->Set_Flag(KTME_Stat::FULL_ABILITY, true);
    for (int32_t n = 1; n <= 200; ++n) {
        people_test::SeededGame game(Spread_Seed(n));
        Hold_At(Before_Goal(2000.0f));
        match.ball.Live().aim = Before_Goal(2000.0f);
        EXPECT_EQ(Run(KTME_PLAY_PENALTY_KICK), 0);
        EXPECT_TRUE(Play() == KTME_PLAY_PENALTY_KICK || Play() == KTME_PLAY_SHOT_SAVED) << n;
        // The goalkeeper is the receiver whether he saves it or not.
        EXPECT_EQ(match.ball.Live().receiver, keeper);
        EXPECT_GE(control->cache.Live().duration, 5.0f);
    }
    // Everybody else stands.
    EXPECT_EQ(Run(KTME_PLAY_PENALTY_KICK, &home().players[2]), 0);
}

TEST_F(Shots, ADirectFreeKickShootsFromCloseAndPassesFromFar) {
    const KTME_Pitch& pitch = control->pitch;
    // The limit itself belongs to the pass: the distances include one unit short of it, which must
    // shoot, and exactly on it, which must not.
    const float limit = pitch.Box_Depth + pitch.Box_Half_Width;
    Place(home().players[6], Before_Goal(limit + 1500.0f, 3000.0f));
    for (float d : {2000.0f, limit - 1.0f, limit, limit + 500.0f}) {
        for (int32_t n = 1; n <= 30; ++n) {
            SCOPED_TRACE(std::to_string(d) + " " + std::to_string(n));
            people_test::SeededGame game(Spread_Seed(n));
            Hold_At(Before_Goal(d));
            keeper->Set_Flag(KTME_Stat::DONE, false);
            home().players[6].Set_Flag(KTME_Stat::DONE, false);
            EXPECT_EQ(Run(KTME_PLAY_DIRECT_FREE_KICK), 1);
            const KTME_BallState& ball = match.ball.Live();
            EXPECT_EQ(ball.shooter, holder);
            EXPECT_EQ(ball.flight_time, control->cache.Live().duration);
            if (d < limit) {
                EXPECT_TRUE(keeper->Has_Flag(KTME_Stat::DONE));
                // The taker stays where he is, unlike the open-play shooter, whose move lasts as
                // long as the flight.
                EXPECT_EQ(holder->cache.Live().move_time, 0.0f);
                EXPECT_FALSE(ball.Is_Lofted());
                // At the goal line or at the goalkeeper's hands.
                EXPECT_TRUE(ball.receiver == keeper || ball.end.z == (up ? goal_z + 100.0f : -100.0f));
            } else {
                EXPECT_FALSE(keeper->Has_Flag(KTME_Stat::DONE));
                EXPECT_TRUE(ball.Is_Lofted());
                ASSERT_NE(ball.receiver, nullptr);
                EXPECT_EQ(ball.receiver->side, &home());
                // The pass is aimed at where the receiver's move ends, so both arrive at one
                // point.
                EXPECT_EQ(ball.end, ball.receiver->State().end);
                EXPECT_GE(ball.flight_time, 10.0f);
            }
        }
    }
}

TEST_F(Shots, AfterAGoalEverybodyStandsForFiftyUnitsAndOnlyTheShooterStaysLinked) {
    Hold_At(At(5500.0f, goal_z));
    KTME_BallState& ball = match.ball.Live();
    // Start and end are made to differ, so their equality afterwards shows that the play stopped
    // the ball.
    ball.start = At(5500.0f, 9000.0f);
    // All the links point at one player beforehand, so a null afterwards can only come from the
    // play.
    ball.shooter = ball.receiver = ball.tackled = ball.tackler = ball.last_touch = holder;
    for (cKTME_Team* side : {&home(), &visitors()}) {
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
            cKTME_Player& p = side->players[i];
            p.cache.Live().start = At(0.0f, 0.0f);
            EXPECT_EQ(Run(KTME_PLAY_GOAL, &p), 1);
            EXPECT_EQ(p.cache.Live().start, p.cache.Live().end);
            EXPECT_EQ(p.cache.Live().move_time, 50.0f);
        }
    }
    // Checked after the play has run for both sides' players: the pause stays at 50 and does not
    // add up from call to call.
    EXPECT_EQ(control->cache.Live().duration, 50.0f);
    EXPECT_EQ(ball.start, ball.end);
    EXPECT_EQ(ball.flight_time, 50.0f);
    EXPECT_EQ(ball.holder, nullptr);
    EXPECT_EQ(ball.receiver, nullptr);
    EXPECT_EQ(ball.tackler, nullptr);
    EXPECT_EQ(ball.shooter, holder);
}

TEST_F(Shots, TheGoalkeeperWalksOutWithTheBallWhileTheOthersLineUpInHisTime) {
    const KTME_Pitch& pitch = control->pitch;
    cKTME_Player& own_keeper = home().players[0];
    for (int32_t code : {KTME_PLAY_KEEPER_SAVES_BALL, KTME_PLAY_KEEPER_HOLDS_BALL}) {
        for (int32_t n = 1; n <= 30; ++n) {
            SCOPED_TRACE(std::to_string(code) + " " + std::to_string(n));
            people_test::SeededGame game(Spread_Seed(n));
            const ZVec3f at = At(5600.0f, up ? 300.0f : pitch.Length - 300.0f);
            Place(own_keeper, at);
            // Run acts on the holder by default, so the home goalkeeper has to become the holder
            // first.
            holder = &own_keeper;
            Hold_At(at);
            // Cleared so that the time read below comes from this run and not from the one before.
            control->cache.Live().duration = 0.0f;
            EXPECT_EQ(Run(code), 0);
            const KTME_BallState& ball = match.ball.Live();
            const KTME_PlayerState& moved = own_keeper.cache.Live();
            const float t = control->cache.Live().duration;
            EXPECT_TRUE(code == KTME_PLAY_KEEPER_SAVES_BALL ? (t == 125.0f || t == 150.0f) : (t >= 125.0f && t <= 250.0f)) << t;
            EXPECT_EQ(moved.move_time, t);
            EXPECT_EQ(ball.end, moved.end);
            EXPECT_EQ(ball.flight_time, t);
            EXPECT_FALSE(ball.Is_Lofted());
            EXPECT_LE(std::fabs(moved.end.x - pitch.Centre_X), pitch.Goal_Half_Width);
            // Distance from his own goal line in either direction: on a pitch 17000 long,
            // attacking down, a z of 16000 is 1000 out.
            const float out = up ? moved.end.z : pitch.Length - moved.end.z;
            EXPECT_GE(out, pitch.Goal_Area_Half_Width);
            EXPECT_LT(out, 2.0f * pitch.Goal_Area_Half_Width);
            cKTME_Player& other = visitors().players[4];
            // Has to run after the goalkeeper, whose play sets the time that the others must keep
            // to and leave unchanged.
            EXPECT_EQ(Run(code, &other), 0);
            EXPECT_EQ(control->cache.Live().duration, t);
            EXPECT_LE(other.cache.Live().move_time, t + 0.01f);
        }
    }
}

// The favourite of a domestic cup tie never scores from open play: the same shot, on the same draws, is a goal
// in the league and saved in the cup.
TEST_F(Shots, TheCupFavouritesOpenPlayShotOnTargetIsSaved) {
    fix_test::cFakeFixComps fix_comps;
    fix_comps.Add_Competition(4, 20, 5);  // a domestic cup
    fix_comps.Add_Competition(5, 21, 1);  // a league
    // The queries are installed by the address of a local object, so the fixture's own must be put
    // back before this test returns.
    KT_Set_Comp_Queries(&fix_comps);
    core_link.real_fixtures = true;
    club->home_league = club_test::League_ID(1);
    away->home_league = club_test::League_ID(1);
    away->Set_Division(2);
    // Both fixtures pair the same clubs and differ only in the competition, so a different result
    // can come from nothing else.
    auto cup = fix_test::Between(HOME, AWAY, 4);
    auto league = fix_test::Between(HOME, AWAY, 5);
    // The shot from seed n under a fixture: its play code and the stream after it.
    auto shoot = [&](int32_t n, cKT_Fix* fixture) {
        control->fixture = fixture;
        people_test::SeededGame game(Spread_Seed(n));
        Hold_At(Before_Goal(1500.0f));
        Place(*keeper, At(5500.0f, goal_z));
        Run(KTME_PLAY_SHOT);
        // The stream's position is read while the seeded game is still in scope, as the return
        // value is built before locals are destroyed.
        return std::pair<int32_t, int32_t>{Play(), Game_Random_Seed};
    };
    int32_t goals = 0;
    for (int32_t n = 1; n <= 100; ++n) {
        club->Set_Division(0);
        const auto in_league = shoot(n, league.get());
        // Only seeds that score in the league can show the cup rule at work; a miss or an ordinary
        // save would prove nothing.
        if (in_league.first != KTME_PLAY_SHOT) continue;
        ++goals;
        const auto in_cup = shoot(n, cup.get());
        EXPECT_EQ(in_cup.first, KTME_PLAY_SHOT_SAVED) << n;
        // The real-valued draw is taken all the same: the save draws all the goal does but the goalkeeper's dive.
        int32_t after_save = in_cup.second;
        // One extra step stands for the missing dive draw: if the goal took five draws, the save
        // took four, and both streams then agree.
        Random_Next_Seed(&after_save);
        EXPECT_EQ(after_save, in_league.second) << n;
        // The favourite's opponents still score, and so does anybody when both clubs are top-flight.
        club->Set_Division(2);
        away->Set_Division(0);
        EXPECT_EQ(shoot(n, cup.get()).first, KTME_PLAY_SHOT) << n;
        club->Set_Division(0);
        EXPECT_EQ(shoot(n, cup.get()).first, KTME_PLAY_SHOT) << n;
        // Makes the visitors the lower club again for the next seed; the home side is already back
        // at 0.
        away->Set_Division(2);
    }
    EXPECT_GT(goals, 0);
    // Both fixtures are owned by locals of this test, so the control must stop pointing at them
    // before they are destroyed.
    control->fixture = Fixture(0);
    KT_Set_Comp_Queries(&comps);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
