/** @file KTME_Plays_Holder_test.cpp The holder's carries, passes, balls into space and clearances on small staged positions. */
#include <gtest/gtest.h>

#include <cmath>

#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "KTME_Staged.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Each test stages a holder, runs one play function on him directly and reads the live ball,
// player and step records. Nobody else moves, so a result depends on the placed positions and the
// seed; most tests loop over seeds because the plays draw random numbers. The fixture lasts for a
// whole test, so the step's duration and the DONE flags have to be put back between rounds.
class HolderPlays : public Staged {
protected:
    // The code is stored before the call because a play may replace it with the one it falls back
    // to. Tests therefore read Play() afterwards to learn what was really played.
    int32_t Run(int32_t code) {
        Play() = code;
        return control->Get_Play_Function(code)(holder);
    }
    // Covers the areas at both ends. The comparisons are strict, so a point exactly on an edge
    // counts as outside.
    static bool In_Goal_Area(const KTME_Pitch& pitch, const ZVec3f& at) {
        return std::fabs(at.x - pitch.Centre_X) < pitch.Goal_Area_Half_Width &&
               (at.z < pitch.Goal_Area_Depth || at.z > pitch.Length - pitch.Goal_Area_Depth);
    }
};

// A null player gives -1, and a player who is not the holder gives 1.
TEST_F(HolderPlays, OthersAreLeftToTheDefaultMoveAndNullIsRefused) {
    for (int32_t code : {44, 45, 46, 47, 48, 49, 52, 54}) {
        KTME_CurrentPlayFunction play = control->Get_Play_Function(code);
        EXPECT_EQ(play(nullptr), -1) << code;
        EXPECT_EQ(play(&home().players[3]), 1) << code;
    }
}

// The two starting lines lie near opposite ends in the middle of the pitch, where a short carry
// could easily finish in a goal area.
TEST_F(HolderPlays, CarriesNeverEndInAGoalAreaAndTimeTheStep) {
    const KTME_Pitch& pitch = control->pitch;
    for (int32_t code : {44, 49, 54}) {
        for (float from_line : {500.0f, 16500.0f}) {
            for (int32_t seed = 1; seed <= 40; ++seed) {
                SCOPED_TRACE(std::to_string(code) + " " + std::to_string(seed));
                people_test::SeededGame game(seed);
                Hold_At(At(pitch.Centre_X, from_line));
                // Cleared so that the duration read below must come from this run and not from the
                // previous seed.
                control->cache.Live().duration = 0.0f;
                EXPECT_EQ(Run(code), 0);
                const KTME_BallState& ball = match.ball.Live();
                const KTME_PlayerState& moved = holder->cache.Live();
                EXPECT_FALSE(In_Goal_Area(pitch, moved.end));
                EXPECT_EQ(ball.end, moved.end);
                EXPECT_EQ(ball.holder, holder);
                const float duration = control->cache.Live().duration;
                EXPECT_EQ(ball.flight_time, duration);
                // For code 54 a move time of 3 would become 6 and then 12, while one of 10 or more
                // stays as it is. The loop needs a move time above zero to finish.
                if (code == 54) {
                    // The move's time doubled until it reaches 10.
                    float t = moved.move_time;
                    while (t < 10.0f) t *= 2.0f;
                    // Doubling a float is exact, so the two values can be compared without a
                    // tolerance.
                    EXPECT_EQ(duration, t);
                } else {
                    EXPECT_EQ(duration, moved.move_time);
                }
            }
        }
    }
}

TEST_F(HolderPlays, AShortPassWithNobodyInReachBecomesACarryInTheSameStep) {
    // Everybody else stays along the touchlines, more than a box's half-width away.
    for (int32_t seed = 1; seed <= 20; ++seed) {
        people_test::SeededGame game(seed);
        Hold_At(At(5500.0f, 8500.0f));
        EXPECT_EQ(Run(KTME_PLAY_SHORT_PASS), 0);
        // The fallback rewrites the play code, and the 0 returned above is the carry's result
        // where a completed pass gives 1.
        EXPECT_TRUE(Play() == KTME_PLAY_DRIBBLE || Play() == KTME_PLAY_RUN_WITH_BALL) << Play();
        EXPECT_EQ(match.ball.Live().receiver, nullptr);
        EXPECT_EQ(match.ball.Live().end, holder->cache.Live().end);
    }
}

// The distances set a trap: the level man is 1,000 away, the one behind about 1,118 and the one
// ahead 2,000. Only the rule that the ball goes forward can pick the farthest of the three.
TEST_F(HolderPlays, AShortPassGoesToTheNearestForwardCandidateInAFreeLane) {
    const ZVec3f at = At(5500.0f, 8500.0f);
    // Two team-mates level with and behind the holder, one further forward; a goalkeeper closer still.
    cKTME_Player& level = home().players[4];
    cKTME_Player& behind = home().players[5];
    cKTME_Player& ahead = home().players[6];
    const float forward = up ? 1.0f : -1.0f;
    for (int32_t seed = 1; seed <= 20; ++seed) {
        people_test::SeededGame game(seed);
        Hold_At(at);
        // Only 100 from the holder, so he would win any choice by distance if goalkeepers were
        // candidates.
        Place(home().players[0], At(5600.0f, 8500.0f));
        Place(level, At(6500.0f, 8500.0f));
        Place(behind, At(4500.0f, 8500.0f - 500.0f * forward));
        Place(ahead, At(5500.0f, 8500.0f + 2000.0f * forward));
        control->cache.Live().duration = 0.0f;
        EXPECT_EQ(Run(KTME_PLAY_SHORT_PASS), 1);
        EXPECT_EQ(Play(), KTME_PLAY_SHORT_PASS);
        const KTME_BallState& ball = match.ball.Live();
        ASSERT_EQ(ball.receiver, &ahead);
        EXPECT_TRUE(ahead.Has_Flag(KTME_Stat::DONE));
        const float flight = control->cache.Live().duration;
        EXPECT_GE(flight, 10.0f);
        EXPECT_EQ(ball.flight_time, flight);
        // Passer and receiver both take the ball's flight time for their moves, so all three
        // finish together.
        EXPECT_EQ(holder->cache.Live().move_time, flight);
        EXPECT_EQ(ahead.cache.Live().move_time, flight);
        EXPECT_EQ(holder->cache.Live().end, at);
        // The pass marked him DONE; the mark is taken off so that the next seed starts from the
        // same state.
        ahead.Set_Flag(KTME_Stat::DONE, false);
    }
}

TEST_F(HolderPlays, ALongPassFindsABoxCandidateOrFallsBack) {
    const KTME_Pitch& pitch = control->pitch;
    cKTME_Player& striker = home().players[8];
    for (int32_t seed = 1; seed <= 20; ++seed) {
        people_test::SeededGame game(seed);
        Hold_At(Before_Goal(6000.0f, 1000.0f));
        // Exactly on the line, so this also pins that the box's edge counts as inside.
        Place(striker, Before_Goal(1500.0f, pitch.Centre_X + pitch.Box_Half_Width));  // on the box's edge
        EXPECT_EQ(Run(KTME_PLAY_LONG_PASS), 1);
        const KTME_BallState& ball = match.ball.Live();
        EXPECT_EQ(ball.receiver, &striker);
        EXPECT_TRUE(ball.Is_Lofted());
        EXPECT_EQ(ball.flight_time, control->cache.Live().duration);
        EXPECT_EQ(striker.cache.Live().move_time, control->cache.Live().duration);
        striker.Set_Flag(KTME_Stat::DONE, false);
    }
    // Nobody in the box: a run or a short pass (which itself may carry), in the same step.
    Place(striker, At(100.0f, 1400.0f * 9.0f));
    for (int32_t seed = 1; seed <= 20; ++seed) {
        people_test::SeededGame game(seed);
        Hold_At(Before_Goal(6000.0f, 1000.0f));
        // The result is not checked, because it depends on the play that takes over: a carry
        // returns 0 and a pass 1.
        Run(KTME_PLAY_LONG_PASS);
        EXPECT_TRUE(Play() == 49 || Play() == 45 || Play() == 44) << Play();
    }
}

// Both codes are played from the holder's own half, 14,000 from the goal he attacks, and must
// release the ball rather than fall back.
TEST_F(HolderPlays, ALongBallNeverHasAReceiverAndAThroughBallIsChased) {
    // Team-mates spread over the holder's own half so that the map has cells to play into.
    for (int32_t i = 1; i <= 8; ++i) Place(home().players[i], Before_Goal(11000.0f + 500.0f * static_cast<float>(i % 3), 1500.0f + 1000.0f * static_cast<float>(i)));
    for (int32_t code : {46, 47}) {
        for (int32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(std::to_string(code) + " " + std::to_string(seed));
            people_test::SeededGame game(seed);
            Hold_At(Before_Goal(14000.0f));
            // A chaser may have been marked DONE by the previous round, so both sides are cleared.
            for (cKTME_Team* side : {&home(), &visitors()})
                for (cKTME_Player& p : side->players) p.Set_Flag(KTME_Stat::DONE, false);
            // Together with the clock moved on below, this keeps an influence map from the
            // previous round from passing as current.
            control->pitch.influence_time = -1.0f;
            control->match_time += 1.0f;
            EXPECT_EQ(Run(code), 1);
            const KTME_BallState& ball = match.ball.Live();
            ASSERT_EQ(Play(), code);
            EXPECT_EQ(ball.holder, nullptr);
            EXPECT_TRUE(ball.Is_Lofted());
            EXPECT_GE(ball.flight_time, 10.0f);
            EXPECT_EQ(ball.flight_time, control->cache.Live().duration);
            // Only 46 promises no receiver; for 47 the receiver is left unchecked, since somebody
            // may run on to the ball.
            if (code == 46) {
                EXPECT_EQ(ball.receiver, nullptr);
            }
            // The ball goes forward.
            EXPECT_TRUE(up ? ball.end.z > ball.start.z : ball.end.z < ball.start.z);
        }
    }
    // In the half he attacks both become a long pass.
    for (int32_t code : {46, 47}) {
        Hold_At(Before_Goal(2000.0f));
        Run(code);
        // Only the change of code is checked, since the long pass may itself have fallen back to
        // another play.
        EXPECT_NE(Play(), code);
    }
}

// The draw is compared with the rating after pressure: below it the ball goes upfield, below twice
// it over the touchline, otherwise behind. With a quarter of 100 the limits are 25 and 50; with a
// half they are 50 and 100, which no draw from 0 to 99 reaches.
TEST_F(HolderPlays, AClearanceGoesUpfieldOutOrBehindByRatingAndPressure) {
    const KTME_Pitch& pitch = control->pitch;
    holder->Set_Flag(KTME_Stat::FULL_ABILITY, true);  // clearance rating 100
    cKTME_Player& presser = visitors().players[5];
    const ZVec3f own_box = At(3000.0f, up ? 1500.0f : pitch.Length - 1500.0f);
    enum { UPFIELD, TOUCHLINE, BEHIND };
    const struct {
        float gap;
        int32_t v, where;
    } cases[] = {
        {5000.0f, 99, UPFIELD},                               // unpressed: 100 beats every draw
        {100.0f, 24, UPFIELD}, {100.0f, 25, TOUCHLINE}, {100.0f, 49, TOUCHLINE}, {100.0f, 50, BEHIND},  // a quarter
        {500.0f, 49, UPFIELD}, {500.0f, 50, TOUCHLINE}, {500.0f, 99, TOUCHLINE},  // a half: never behind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gap) + " " + std::to_string(c.v));
        // The seed is chosen for the draw wanted in this case, which is what lets the table test
        // both sides of each limit.
        people_test::SeededGame game(Seed_For(c.v));
        Hold_At(own_box);
        Place(presser, At(own_box.x + c.gap, own_box.z));
        control->cache.Live().duration = 0.0f;
        EXPECT_EQ(Run(KTME_PLAY_CLEARANCE), 1);
        const KTME_BallState& ball = match.ball.Live();
        EXPECT_TRUE(ball.Is_Lofted());
        EXPECT_EQ(ball.start, own_box);
        // The step may outlast the flight but must not end before the ball lands.
        EXPECT_GE(control->cache.Live().duration, ball.flight_time);
        const float z = ball.end.z;
        switch (c.where) {
            case UPFIELD:
                EXPECT_EQ(ball.holder, nullptr);
                EXPECT_TRUE(up ? z > pitch.Centre_Z && z <= pitch.Length - pitch.Box_Depth
                               : z < pitch.Centre_Z && z >= pitch.Box_Depth) << z;
                // The holder clears from x = 3,000, so the ball stays on his side of the pitch's
                // long axis.
                EXPECT_TRUE(ball.end.x >= 0.0f && ball.end.x < pitch.Centre_X);
                break;
            case TOUCHLINE:
                // The nearer touchline is x = 0, and the ball lands 1,000 beyond it, no farther up
                // than the halfway line.
                EXPECT_EQ(ball.end.x, -1000.0f);
                EXPECT_TRUE(up ? z <= pitch.Centre_Z : z >= pitch.Centre_Z) << z;
                break;
            // Behind means 1,000 past his own goal line, which is z = 0 when the side attacks up.
            default: EXPECT_EQ(z, up ? -1000.0f : pitch.Length + 1000.0f); break;
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
