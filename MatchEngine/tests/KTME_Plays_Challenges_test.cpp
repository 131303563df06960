/** @file KTME_Plays_Challenges_test.cpp The dispossession, the foul tackle and the loose-ball race on staged positions. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "KTME_Staged.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Runs the plays for tackles, loose balls, bookings and players leaving the pitch, on positions
// set by hand. Each test stages the ball and players, clears the done marks where needed and calls
// the play through the control's table, as a step would for one player after another. One caller
// can settle the moves of others: the play gives the ball to its new holder, moves the players
// involved and marks them done, so later callers must leave that result alone. The ball's tackler
// and tackled links carry a foul's two players into the booking, sending-off and injury plays.
class ChallengePlays : public Staged {
protected:
    // Several cases run in one test on the same players, and marks left by the case before would
    // make the next play look already run.
    void Clear_Done() {
        for (cKTME_Team* side : {&home(), &visitors()})
            for (cKTME_Player& p : side->players) p.Set_Flag(KTME_Stat::DONE, false);
    }
    // The ball lying free at the point.
    void Loose_At(const ZVec3f& at) {
        KTME_BallState& ball = match.ball.Live();
        KTME_Clear_Ball_Links(ball);
        // Clearing the links keeps the holder, so he is removed here. The flight time of 3 is only
        // there to be seen changing, since a race sets it to 0.
        ball.holder = nullptr;
        ball.start = ball.end = ball.aim = at;
        ball.flight_time = 3.0f;
    }
    // Runs the play for the player as the step would: his done bit first.
    int32_t Call(int32_t code, cKTME_Player& p) {
        Play() = code;
        p.Set_Flag(KTME_Stat::DONE, true);
        return control->Get_Play_Function(code)(&p);
    }
};

TEST_F(ChallengePlays, TheNearestOpponentTakesTheBallAndCarriesItForAtLeastEightUnits) {
    const ZVec3f at = At(5500.0f, 8000.0f);
    cKTME_Player& near = visitors().players[4];
    cKTME_Player& far = visitors().players[6];
    for (int32_t code : {KTME_PLAY_DISPOSSESSED, KTME_PLAY_FOUL_TACKLE}) {
        // The spot the challenger carries the ball to is random, so each play is tried on twenty
        // seeds.
        for (int32_t n = 1; n <= 20; ++n) {
            SCOPED_TRACE(std::to_string(code) + " " + std::to_string(n));
            people_test::SeededGame game(Spread_Seed(n));
            Hold_At(at);
            holder->cache.Live().end = At(5500.0f, 8300.0f);  // where he was running to
            Place(near, At(5600.0f, 8400.0f));
            Place(far, At(5500.0f, 9500.0f));
            // Quick enough to cover any offset well inside eight units.
            near.run_speed = 1000.0f;
            Clear_Done();
            // Starts on the challenger's side so that a change is visible: the foul hands the
            // initiative to the fouled side, 0, and the dispossession leaves it at 1.
            control->initiative_side = 1;
            EXPECT_EQ(Call(code, *holder), 0);
            const KTME_BallState& ball = match.ball.Live();
            const KTME_PlayerState& moved = near.cache.Live();
            EXPECT_EQ(ball.holder, &near);
            EXPECT_EQ(ball.side, 1);
            EXPECT_EQ(control->cache.Live().duration, 8.0f);
            EXPECT_EQ(ball.flight_time, 8.0f);
            EXPECT_EQ(moved.move_time, 8.0f);
            EXPECT_EQ(moved.start, At(5600.0f, 8400.0f));
            // The ball leaves from where the old holder had it, and the challenger from his own
            // place. Both end at the same point after the same 8 units, so they arrive together.
            EXPECT_EQ(ball.start, at);
            EXPECT_EQ(ball.end, moved.end);
            // The two plays spread the new holder differently: by up to 500 on each axis after a
            // dispossession and up to 400 after a foul.
            const float reach = code == KTME_PLAY_DISPOSSESSED ? 500.0f : 400.0f;
            EXPECT_LE(std::fabs(moved.end.x - 5600.0f), reach);
            EXPECT_LE(std::fabs(moved.end.z - 8400.0f), reach);
            EXPECT_TRUE(near.Has_Flag(KTME_Stat::DONE));
            EXPECT_EQ(holder->cache.Live().end, At(5500.0f, 8300.0f));
            if (code == KTME_PLAY_FOUL_TACKLE) {
                // A foul records both players and aims the ball at the point the fouled man was
                // running to, z 8300. A dispossession records no tackler and the aim stays where
                // he held the ball, z 8000.
                EXPECT_EQ(ball.tackled, holder);
                EXPECT_EQ(ball.tackler, &near);
                EXPECT_EQ(ball.aim, At(5500.0f, 8300.0f));
                EXPECT_EQ(control->initiative_side, 0);
            } else {
                EXPECT_EQ(ball.tackler, nullptr);
                EXPECT_EQ(ball.aim, at);
                EXPECT_EQ(control->initiative_side, 1);
            }
            // Everybody else is left to the default movement.
            EXPECT_EQ(control->Get_Play_Function(code)(&far), 1);
            EXPECT_EQ(control->Get_Play_Function(code)(&home().players[3]), 1);
        }
    }
}

TEST_F(ChallengePlays, ASlowChallengerTakesTheTimeHisRunNeeds) {
    people_test::SeededGame game(5);
    Hold_At(At(5500.0f, 8000.0f));
    cKTME_Player& near = visitors().players[4];
    Place(near, At(5500.0f, 8100.0f));
    near.run_speed = 1.0f;
    Clear_Done();
    EXPECT_EQ(Call(KTME_PLAY_DISPOSSESSED, *holder), 0);
    const KTME_PlayerState& moved = near.cache.Live();
    // At speed 1 the time equals the distance. The offset is random, so the expected time is
    // worked out from the move itself, and the floor still counts if the offset is under 8.
    EXPECT_FLOAT_EQ(moved.move_time, std::max(8.0f, KTME_Flat_Distance(moved.start, moved.end)));
    EXPECT_EQ(control->cache.Live().duration, moved.move_time);
}

// One race: the first racer stands short of the ball along x and the second beyond it along z, so
// each distance is a straight run. The step is the winner's distance over 50, at least 5. With the
// second racer 600 away it is 12, in which the first covers 600 of his 1500, a share of 0.4.
struct RaceCase {
    const char* name;
    float a_distance;
    float b_distance;
    bool a_wins;
    float step;          // the winner's time
    float loser_share;   // of the way to the ball the loser covers
};

TEST_F(ChallengePlays, TheLooseBallGoesToTheQuickerRacerAndTeamAOnLevelTimes) {
    const ZVec3f ball_at = At(5500.0f, 8500.0f);
    // Both run at 50 units a step.
    const RaceCase cases[] = {
        {"level", 1000.0f, 1000.0f, true, 20.0f, 1.0f},
        {"a nearer", 500.0f, 1000.0f, true, 10.0f, 0.5f},
        {"b nearer", 1500.0f, 600.0f, false, 12.0f, 0.4f},
        {"a on the ball", 0.0f, 1000.0f, true, 5.0f, 0.25f},
        {"both within the floor", 100.0f, 200.0f, true, 5.0f, 1.0f},
    };
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        cKTME_Player& a = home().players[6];
        cKTME_Player& b = visitors().players[6];
        Place(a, At(5500.0f - c.a_distance, 8500.0f));
        Place(b, At(5500.0f, 8500.0f + c.b_distance));
        a.run_speed = b.run_speed = 50.0f;
        Loose_At(ball_at);
        Clear_Done();
        // The step left by the case before may be longer, such as 20 before a race of 10, and must
        // not be taken for this one's.
        control->cache.Live().duration = 0.0f;
        // The home goalkeeper runs first and runs the race.
        EXPECT_EQ(Call(KTME_PLAY_LOOSE_BALL, home().players[0]), 1);
        cKTME_Player& winner = c.a_wins ? a : b;
        cKTME_Player& loser = c.a_wins ? b : a;
        const KTME_BallState& ball = match.ball.Live();
        EXPECT_EQ(ball.holder, &winner);
        EXPECT_EQ(ball.side, c.a_wins ? 0 : 1);
        EXPECT_EQ(ball.start, ball_at);
        EXPECT_EQ(ball.end, ball_at);
        // The ball does not travel: it waits at its spot and the winner runs to it.
        EXPECT_EQ(ball.flight_time, 0.0f);
        EXPECT_FLOAT_EQ(control->cache.Live().duration, c.step);
        EXPECT_EQ(winner.cache.Live().end, ball_at);
        EXPECT_FLOAT_EQ(winner.cache.Live().move_time, c.step);
        const KTME_PlayerState& l = loser.cache.Live();
        // The loser runs for the winner's time, not his own, and stops at the ball if he could
        // have gone further: 200 units need 4, under the step of 5, so his share is 1.
        EXPECT_FLOAT_EQ(KTME_Flat_Distance(l.start, l.end), c.loser_share * KTME_Flat_Distance(l.start, ball_at));
        EXPECT_FLOAT_EQ(l.move_time, c.step);
        EXPECT_TRUE(winner.Has_Flag(KTME_Stat::DONE));
        EXPECT_TRUE(loser.Has_Flag(KTME_Stat::DONE));
        // Once run, later callers leave the race as it is.
        const KTME_PlayerState before = loser.cache.Live();
        EXPECT_EQ(Call(KTME_PLAY_LOOSE_BALL, visitors().players[0]), 1);
        EXPECT_EQ(Call(KTME_PLAY_LOOSE_BALL, home().players[2]), 1);
        EXPECT_EQ(ball.holder, &winner);
        EXPECT_EQ(loser.cache.Live().end, before.end);
    }
}

TEST_F(ChallengePlays, ARacerAnswersForHimselfAndASideWithoutItsGoalkeeperStillRaces) {
    cKTME_Player& a = home().players[6];
    Place(a, At(5000.0f, 8500.0f));
    a.run_speed = 50.0f;
    Loose_At(At(5500.0f, 8500.0f));
    // With the goalkeeper out of the match, the race must not depend on slot 0 being the first to
    // call.
    home().players[0].Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
    Clear_Done();
    // The first to run is then an outfield player, his own done bit already set.
    EXPECT_EQ(Call(KTME_PLAY_LOOSE_BALL, home().players[1]), 1);
    EXPECT_EQ(match.ball.Live().holder, &a);
    Loose_At(At(5500.0f, 8500.0f));
    Clear_Done();
    // A racer gets 0, since the race has already set his move, where the bystander above got 1.
    EXPECT_EQ(Call(KTME_PLAY_LOOSE_BALL, a), 0);
    EXPECT_EQ(match.ball.Live().holder, &a);
}

// The goalkeepers are the nearest of both sides: their race marks only goalkeepers as done, and a later
// outfield caller must not run it a second time (the winner would jump onto the ball at once).
TEST_F(ChallengePlays, ARaceBetweenTheGoalkeepersIsNotRunAgainByALaterCaller) {
    cKTME_Player& keeper = home().players[0];
    cKTME_Player& other = visitors().players[0];
    // Starts at 1 to leave out the goalkeepers. Everybody else is put 8800 units up the pitch from
    // the ball, so the keepers, 500 and 1000 away, are the nearest.
    for (int32_t i = 1; i < cKTME_Team::ON_PITCH; ++i) {
        Place(home().players[i], At(5000.0f + 50.0f * static_cast<float>(i), 9000.0f));
        Place(visitors().players[i], At(6000.0f + 50.0f * static_cast<float>(i), 9000.0f));
    }
    Place(keeper, At(5000.0f, 200.0f));
    Place(other, At(6500.0f, 200.0f));
    keeper.run_speed = other.run_speed = 50.0f;
    Loose_At(At(5500.0f, 200.0f));
    Clear_Done();
    control->cache.Live().duration = 0.0f;
    Call(KTME_PLAY_LOOSE_BALL, keeper);
    ASSERT_EQ(match.ball.Live().holder, &keeper);
    const KTME_PlayerState raced = keeper.cache.Live();
    const float step = control->cache.Live().duration;
    EXPECT_EQ(Call(KTME_PLAY_LOOSE_BALL, home().players[1]), 1);
    // A second run would start from the end of his first move, on the ball, and cut his time from
    // 10 to the floor of 5. An unchanged start and time rule that out.
    EXPECT_EQ(keeper.cache.Live().start, raced.start);
    EXPECT_FLOAT_EQ(keeper.cache.Live().move_time, raced.move_time);
    EXPECT_FLOAT_EQ(control->cache.Live().duration, step);
}

TEST_F(ChallengePlays, TheBookedStepStopsForFiveUnitsWithTheBallWhereItIs) {
    Hold_At(At(4000.0f, 6000.0f));
    KTME_BallState& ball = match.ball.Live();
    // Start and side are set to values the play must replace: the ball is pinned at its end, x
    // 4000, and its side goes back to the holder's, 0.
    ball.start = At(3000.0f, 6000.0f);
    ball.side = 1;
    ball.tackled = holder;
    ball.tackler = &visitors().players[4];
    for (cKTME_Player* p : {holder, &visitors().players[4], &visitors().players[0]}) {
        EXPECT_EQ(Call(KTME_PLAY_BOOKING, *p), 0);
        EXPECT_EQ(p->cache.Live().start, p->cache.Live().end);
    }
    EXPECT_EQ(control->cache.Live().duration, 5.0f);
    EXPECT_EQ(ball.flight_time, 5.0f);
    EXPECT_EQ(ball.start, At(4000.0f, 6000.0f));
    EXPECT_EQ(ball.end, At(4000.0f, 6000.0f));
    EXPECT_EQ(ball.side, 0);
    // The links must outlast the booking, because the sending-off and injury plays choose who
    // leaves by them.
    EXPECT_EQ(ball.tackled, holder);
    EXPECT_EQ(ball.tackler, &visitors().players[4]);
}

TEST_F(ChallengePlays, TheSentOffOrInjuredPlayerWalksOffAndIsNoLongerFound) {
    for (int32_t code : {KTME_PLAY_SENDING_OFF, KTME_PLAY_INJURY}) {
        SCOPED_TRACE(code);
        cKTME_Player& tackler = visitors().players[4];
        cKTME_Player& tackled = home().players[4];
        // The first pass leaves the tackler out of the match, so both flags are reset before the
        // second.
        tackler.Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
        tackled.Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
        Loose_At(At(5500.0f, 6000.0f));
        Place(tackler, At(5500.0f, 6100.0f));
        Place(tackled, At(5400.0f, 6000.0f));
        KTME_BallState& ball = match.ball.Live();
        // Set after the ball is laid loose, because that clears both links.
        ball.tackler = &tackler;
        ball.tackled = &tackled;
        cKTME_Player& leaving = code == KTME_PLAY_SENDING_OFF ? tackler : tackled;
        cKTME_Player& staying = code == KTME_PLAY_SENDING_OFF ? tackled : tackler;
        int32_t near[2];
        match.ball.Nearest_Players(&near[0], &near[1], 1);
        // The leaving player must be found as his side's nearest beforehand, or his absence
        // afterwards would prove nothing. Index 0 holds the home slot and index 1 the visitors'.
        ASSERT_EQ(near[code == KTME_PLAY_SENDING_OFF ? 1 : 0], 4);
        const ZVec3f from = leaving.cache.Live().start;
        for (cKTME_Player* p : {&staying, &leaving, &home().players[0]}) EXPECT_EQ(Call(code, *p), 0);
        EXPECT_EQ(leaving.cache.Live().start, from);
        // He walks to the touchline at x 0, level with the halfway line, while the other player
        // stays where he is.
        EXPECT_EQ(leaving.cache.Live().end, At(0.0f, control->pitch.Centre_Z));
        EXPECT_TRUE(leaving.Has_Flag(KTME_Stat::OUT_OF_MATCH));
        EXPECT_FALSE(staying.Has_Flag(KTME_Stat::OUT_OF_MATCH));
        EXPECT_EQ(staying.cache.Live().end, staying.cache.Live().start);
        match.ball.Nearest_Players(&near[0], &near[1], 1);
        EXPECT_NE(near[code == KTME_PLAY_SENDING_OFF ? 1 : 0], 4);
        int32_t slots[3];
        float distances[3];
        cKTME_Player& opponent = code == KTME_PLAY_SENDING_OFF ? tackled : tackler;
        // The search from the other side must skip him too. It returns how many slots it filled,
        // and only those are read.
        const int32_t n = opponent.Nearest_Opponents(slots, distances);
        for (int32_t i = 0; i < n; ++i) EXPECT_NE(slots[i], 4);
    }
}

TEST_F(ChallengePlays, NullAndSidelessPlayersAreRefused) {
    cKTME_Player loose;
    for (int32_t code : {KTME_PLAY_DISPOSSESSED, KTME_PLAY_FOUL_TACKLE, KTME_PLAY_LOOSE_BALL, KTME_PLAY_BOOKING,
                         KTME_PLAY_SENDING_OFF, KTME_PLAY_INJURY}) {
        EXPECT_EQ(control->Get_Play_Function(code)(nullptr), -1) << code;
        EXPECT_EQ(control->Get_Play_Function(code)(&loose), -1) << code;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
