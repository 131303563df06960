/** @file KTME_Plays_Restarts_test.cpp The kick-off, the goal kick, the throw-in and the taker's steps, run as whole steps on staged positions. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "KTME_Staged.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Plays in which both sides take part go through Run_Step, which prepares the step record and lets
// the match run everybody; single actions are called directly on one player, so that results and
// random draws can be pinned exactly. Both ways leave their results in the live ball, player and
// step records that the tests read. Availability and DONE flags outlast a step, so tests with
// several cases put them back first.
class Restarts : public Staged {
protected:
    // The step's players run the play as the engine runs them: the holder, then the sides.
    void Run_Step(int32_t code, int32_t period = 3) {
        // The record is filled before the run because the plays read their code, period and times
        // from it. The duration starts at zero so that whatever is found afterwards was set by
        // this step.
        KTME_PlayState& step = control->cache.Live();
        step.period = period;
        step.current_play = code;
        step.duration = 0.0f;
        step.start_time = control->match_time;
        for (cKTME_Team* side : {&home(), &visitors()})
            for (cKTME_Player& p : side->players) p.Set_Flag(KTME_Stat::DONE, false);
        match.Run_Plays(*control);
    }
    // Everybody available again and back along the touchlines.
    void Reset_Players() {
        // Slots stand 1,400 apart, from z = 1,400 for slot 0 to 15,400 for slot 10, with team A by
        // one touchline and team B by the other. Cases that mark players unavailable need this
        // first, as the flags would otherwise carry over.
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
                cKTME_Player& p = match.teams[s].players[i];
                p.Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
                Place(p, At(s == 0 ? 100.0f : 10900.0f, 1400.0f * static_cast<float>(i + 1)));
            }
    }
    void Unavailable(cKTME_Team& side, std::initializer_list<int32_t> slots) {
        for (int32_t slot : slots) side.players[slot].Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
    }
    // The result is also the index into match.teams and the value used for ball.side.
    static int32_t Side_Of(const cKTME_Player* p) { return p->side->Is_Team_A() ? 0 : 1; }
    // The comparison is true when this player's side attacks up: for team A when home does, for
    // team B when home does not. The halfway line itself belongs to both halves, which the
    // kick-off pair needs.
    bool In_Own_Half(const cKTME_Player& p) {
        const float z = p.cache.Live().end.z;
        const float c = control->pitch.Centre_Z;
        return home().Is_Attacking_Up() == p.side->Is_Team_A() ? z <= c : z >= c;
    }
};

// One kick-off situation with the pair expected from it. The slots all refer to the kicking side,
// the one that does not hold the initiative.
struct KickOffCase {
    const char* name;
    int32_t period;
    int32_t initiative;                    // the side that keeps out of the circle
    std::initializer_list<int32_t> away;   // slots of the kicking side unavailable
    int32_t taker;
    int32_t partner;                       // -1 for none
};

// The usual pair is slots 9 and 8. With 8, 9 and 10 gone it becomes 5 and 6, and with those gone
// as well slot 7 kicks off without a partner.
TEST_F(Restarts, TheOtherSideKicksOffWithThePairItsLineUpSends) {
    const KickOffCase cases[] = {
        {"first half", 2, 1, {}, 9, 8},
        {"after team A scored", 3, 0, {}, 9, 8},
        {"after team B scored", 3, 1, {}, 9, 8},
        {"forwards missing", 3, 0, {8, 9, 10}, 5, 6},
        {"one left", 3, 0, {8, 9, 10, 6, 5}, 7, -1},
    };
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f centre = At(pitch.Centre_X, pitch.Centre_Z);
    for (const KickOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset_Players();
        people_test::SeededGame game(41);
        cKTME_Team& kicking = c.initiative == 0 ? visitors() : home();
        cKTME_Team& waiting = c.initiative == 0 ? home() : visitors();
        Unavailable(kicking, c.away);
        match.ball.Live().holder = nullptr;
        match.ball.Live().end = At(3000.0f, 200.0f);  // in the net
        control->initiative_side = c.initiative;
        control->match_time = 4000.0f;
        // Kept from before the step, because a kick-off after a goal must leave the end of the
        // period alone.
        const float period_end = control->cache.Live().period_end;
        // Positions before the step, against which the starting points of the moves are checked
        // after a goal.
        ZVec3f before[2][11];
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t i = 0; i < 11; ++i) before[s][i] = match.teams[s].players[i].cache.Live().end;
        Run_Step(KTME_PLAY_KICK_OFF_LINE_UP, c.period);
        const KTME_BallState& ball = match.ball.Live();
        cKTME_Player& taker = kicking.players[c.taker];
        EXPECT_EQ(ball.holder, &taker);
        EXPECT_EQ(ball.side, Side_Of(&taker));
        EXPECT_EQ(ball.end, centre);
        EXPECT_EQ(taker.cache.Live().end, centre);
        if (c.partner >= 0) {
            const ZVec3f at = kicking.players[c.partner].cache.Live().end;
            // The partner stands level with the taker on the halfway line, 250 to the side of x =
            // 0.
            EXPECT_EQ(at, At(pitch.Centre_X - 250.0f, pitch.Centre_Z));
        }
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t i = 0; i < 11; ++i) {
                cKTME_Player& p = match.teams[s].players[i];
                // Unavailable players take no part in the line-up, so their positions say nothing.
                if (p.Has_Flag(KTME_Stat::OUT_OF_MATCH)) continue;
                SCOPED_TRACE(std::to_string(s) + "/" + std::to_string(i));
                const KTME_PlayerState& live = p.cache.Live();
                EXPECT_TRUE(In_Own_Half(p));
                // They walk on at the start of a half and go from where they stand after a goal.
                EXPECT_EQ(live.start, c.period == 2 ? At(0.0f, pitch.Centre_Z) : before[s][i]);
                if (p.side == &waiting) {
                    // The goal area's half-width serves as the radius to keep clear of the centre;
                    // the hundredth allows for rounding.
                    EXPECT_GE(KTME_Flat_Distance(live.end, centre), pitch.Goal_Area_Half_Width - 0.01f);
                }
            }
        const KTME_PlayState& step = control->cache.Live();
        EXPECT_GT(step.duration, 0.0f);
        // At the start of a half the end of the period moves to the moment the line-up finishes: a
        // line-up lasting 60 from 4,000 would put it at 4,060.
        EXPECT_EQ(step.period_end, c.period == 2 ? 4000.0f + step.duration : period_end);
    }
}

// Only slot 8 is brought close, so the other team-mates along the touchline cannot be the nearest.
TEST_F(Restarts, TheKickOffGoesToTheTakersNearestTeamMate) {
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f centre = At(pitch.Centre_X, pitch.Centre_Z);
    people_test::SeededGame game(3);
    Hold_At(centre);
    Place(home().players[8], At(pitch.Centre_X - 250.0f, pitch.Centre_Z));
    Run_Step(KTME_PLAY_KICK_OFF);
    const KTME_BallState& ball = match.ball.Live();
    EXPECT_EQ(ball.receiver, &home().players[8]);
    EXPECT_TRUE(home().players[8].Has_Flag(KTME_Stat::DONE));
    EXPECT_EQ(ball.start, centre);
    EXPECT_EQ(ball.end, home().players[8].cache.Live().end);
    EXPECT_EQ(ball.flight_time, 10.0f);  // 250 is well under ten units of any kick
    EXPECT_EQ(control->cache.Live().duration, 10.0f);
    EXPECT_FALSE(ball.Is_Lofted());
}

TEST_F(Restarts, TheGoalKickGoesToOneOfTheFartherHalfOfTheNearestTen) {
    const KTME_Pitch& pitch = control->pitch;
    cKTME_Player& keeper = home().players[0];
    // Hold_At works on the current holder, so the goalkeeper has to take that role before the ball
    // is given to him.
    holder = &keeper;
    const ZVec3f spot = At(pitch.Centre_X - 600.0f, up ? 600.0f : pitch.Length - 600.0f);
    // Team-mates at rising distances from the goalkeeper: slot i at i x 1,000.
    for (int32_t i = 1; i < 11; ++i)
        Place(home().players[i], At(spot.x, up ? spot.z + 1000.0f * static_cast<float>(i) : spot.z - 1000.0f * static_cast<float>(i)));
    // Counts how often each slot receives the kick over the sixty rounds.
    int32_t seen[11] = {};
    for (int32_t n = 1; n <= 60; ++n) {
        people_test::SeededGame game(Spread_Seed(n));
        Hold_At(spot);
        Run_Step(KTME_PLAY_GOAL_KICK);
        const KTME_BallState& ball = match.ball.Live();
        ASSERT_NE(ball.receiver, nullptr);
        ++seen[ball.receiver->slot];
        // The ball is aimed at where the receiver's move ends, so both arrive at the same place.
        EXPECT_EQ(ball.end, ball.receiver->cache.Live().end);
        EXPECT_TRUE(ball.Is_Lofted());
        EXPECT_GE(ball.flight_time, 10.0f);
        EXPECT_EQ(control->cache.Live().duration, ball.flight_time);
    }
    // Sorted by distance, the ten are slots 1 to 10, so the nearer half must never be chosen.
    for (int32_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(seen[slot], 0) << slot;
    // Every slot of the farther half, 6,000 to 10,000 away, must turn up at least once, which
    // shows that the draw covers the whole half.
    for (int32_t slot = 6; slot <= 10; ++slot) EXPECT_GT(seen[slot], 0) << slot;
}

// Checks the limits of both restarts: the goal kick needs more than one available team-mate, the
// throw-in is content with one.
TEST_F(Restarts, ATakerWithTooFewTeamMatesKeepsTheBallWithoutADraw) {
    cKTME_Player& keeper = home().players[0];
    holder = &keeper;
    // Leaves the goalkeeper and slot 10, so the kicker has a single team-mate.
    Unavailable(home(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const ZVec3f spot = At(5000.0f, up ? 600.0f : 16400.0f);
    Hold_At(spot);
    match.ball.Live().aim = spot;
    Game_Random_Seed = 1234;
    EXPECT_EQ(control->Get_Play_Function(KTME_PLAY_GOAL_KICK)(&keeper), 0);
    // An untouched seed proves that the play gave up before drawing; a wasted draw would shift
    // every random result after it.
    EXPECT_EQ(Game_Random_Seed, 1234);
    const KTME_BallState& ball = match.ball.Live();
    EXPECT_EQ(ball.holder, &keeper);
    EXPECT_EQ(ball.receiver, nullptr);
    EXPECT_EQ(ball.end, spot);
    // The throw needs only one: it goes to him.
    holder = &home().players[10];
    Hold_At(At(0.0f, 5000.0f));
    Place(home().players[10], At(0.0f, 5000.0f));
    EXPECT_EQ(control->Get_Play_Function(KTME_PLAY_THROW_IN)(holder), 1);
    // The goalkeeper is the only one left, so a throw may go to him.
    EXPECT_EQ(match.ball.Live().receiver, &keeper);
}

TEST_F(Restarts, AtAGoalKickTheGoalkeeperAtTheBallsEndTakesItAndTheOthersMoveUp) {
    const KTME_Pitch& pitch = control->pitch;
    for (bool low_end : {true, false}) {
        SCOPED_TRACE(low_end);
        people_test::SeededGame game(9);
        KTME_BallState& ball = match.ball.Live();
        KTME_Clear_Ball_Links(ball);
        ball.holder = nullptr;
        const ZVec3f spot = At(pitch.Centre_X + 600.0f, low_end ? 600.0f : pitch.Length - 600.0f);
        // A loose ball lying still: without a holder, the play has to find the taker from the end
        // of the pitch alone.
        ball.start = ball.end = ball.aim = spot;
        Run_Step(KTME_PLAY_GOAL_KICK_SETUP);
        // A side attacking up defends the low end. With the ball there and home attacking up, home
        // takes the kick; at the other end the visitors do.
        cKTME_Team& taking = home().Is_Attacking_Up() == low_end ? home() : visitors();
        cKTME_Team& other = &taking == &home() ? visitors() : home();
        EXPECT_EQ(ball.holder, &taking.players[0]);
        EXPECT_EQ(taking.players[0].cache.Live().end, spot);
        KTME_GridCell cell;
        other.players[0].Get_Formation_Cell(&cell, false);
        ZVec3f formation;
        Cell_Centre(pitch, cell, &formation.x, &formation.z);
        // The goalkeeper who does not take the kick goes to the exact centre of his formation
        // cell, with no random offset.
        EXPECT_EQ(other.players[0].cache.Live().end, formation);
        // Midfielders (slots 5-8) on the halfway line, shifted towards the ball's side, give or take the offset.
        for (cKTME_Team* side : {&home(), &visitors()})
            for (int32_t i = 5; i <= 8; ++i) {
                const ZVec3f at = side->players[i].cache.Live().end;
                EXPECT_LE(std::fabs(at.z - pitch.Centre_Z), 1000.0f) << i;
                side->players[i].Get_Formation_Cell(&cell, false);
                Cell_Centre(pitch, cell, &formation.x, &formation.z);
                // The ball lies 600 to the high side of the centre, so the shift is plus half the
                // goal's width. It is held within the pitch before the offset is allowed for, so
                // an outside midfielder cannot be expected beyond the touchline.
                EXPECT_LE(std::fabs(at.x - std::clamp(formation.x + pitch.Goal_Half_Width, 0.0f, pitch.Width)), 1000.0f) << i;
            }
    }
}

// One throw-in by the home side: the touchline, the direction of attack and the unavailable slots
// lead to the slot that should throw.
struct TakerCase {
    bool left;        // the touchline
    bool attacks_up;  // of the throwing side
    std::initializer_list<int32_t> away;
    int32_t taker;
};

// When left and attacks_up differ, the search runs through the defenders from slot 1 upwards; when
// they agree, from slot 4 downwards. So without slot 1 the first gives 2, and without slot 4 the
// second gives 3. With all four gone both move on to 5, and the goalkeeper is the last resort.
TEST_F(Restarts, TheThrowerDependsOnTheTouchlineTheDirectionAndWhoIsAvailable) {
    // A 4-4-2: four defenders.
    const TakerCase cases[] = {
        {true, false, {}, 1},           {false, true, {}, 1},          {true, false, {1}, 2},
        {false, true, {1, 2, 3, 4}, 5}, {true, true, {}, 4},           {false, false, {}, 4},
        {true, true, {4}, 3},           {false, false, {4, 3, 2, 1}, 5}, {true, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
    };
    for (const TakerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.attacks_up) + " -> " + std::to_string(c.taker));
        Reset_Players();
        // The flag decides which way home attacks; the check below makes sure the case really has
        // the direction it names.
        control->half_flags[1] = c.attacks_up ? 0 : 1;
        ASSERT_EQ(home().Is_Attacking_Up(), c.attacks_up);
        Unavailable(home(), c.away);
        // The asking player only tells which side throws: slot 7 asks even in the case where he is
        // unavailable himself.
        EXPECT_EQ(Choose_Throw_In_Taker(&home().players[7], c.left), c.taker);
    }
    // Without a player the answer is 0, the same value as for the goalkeeper.
    EXPECT_EQ(Choose_Throw_In_Taker(nullptr, true), 0);
}

// The step changes ball.side to the throwing side while it runs, so the side that runs second may
// find a different value from the first. All four combinations are run to show that only one side
// claims the ball.
TEST_F(Restarts, OnlyTheSideThatDidNotPutTheBallOutThrowsWhicheverSideRunsFirst) {
    const KTME_Pitch& pitch = control->pitch;
    for (int32_t first : {0, 1}) {
        for (int32_t out_by : {0, 1}) {
            SCOPED_TRACE(std::to_string(first) + " " + std::to_string(out_by));
            people_test::SeededGame game(17);
            KTME_BallState& ball = match.ball.Live();
            KTME_Clear_Ball_Links(ball);
            ball.holder = nullptr;
            const ZVec3f spot = At(0.0f, 6000.0f);
            ball.start = ball.end = ball.aim = spot;
            ball.side = out_by;
            control->initiative_side = first;
            Run_Step(KTME_PLAY_THROW_IN_SETUP);
            cKTME_Team& throwing = match.teams[1 - out_by];
            // Asked again after the step as an independent check; the ball is out at x = 0, hence
            // the left touchline.
            const int32_t slot = Choose_Throw_In_Taker(&throwing.players[1], true);
            // Zero would mean the goalkeeper throws, and the loop below starts at slot 1.
            ASSERT_GT(slot, 0);
            EXPECT_EQ(ball.holder, &throwing.players[slot]);
            EXPECT_EQ(ball.side, 1 - out_by);
            EXPECT_EQ(throwing.players[slot].cache.Live().end, spot);
            for (cKTME_Team* side : {&home(), &visitors()})
                for (int32_t i = 1; i < 11; ++i) {
                    const ZVec3f at = side->players[i].cache.Live().end;
                    if (&side->players[i] == ball.holder) continue;
                    // Nobody else may be sent to the thrower's spot, and every move must end on
                    // the pitch.
                    EXPECT_NE(at, spot) << i;
                    EXPECT_GE(at.z, 0.0f);
                    EXPECT_LE(at.z, pitch.Length);
                    EXPECT_GE(at.x, 0.0f);
                    EXPECT_LE(at.x, pitch.Width);
                }
        }
    }
}

// The clock runs at 25 units a second, so a whole number from 125 to 249 is a pause of 5 to just
// under 10 seconds.
TEST_F(Restarts, EveryPauseMovesTheClockOnByFiveToTenSeconds) {
    // code, ball to its spot, taker touches it
    const int32_t codes[][3] = {{7, 0, 0},  {12, 1, 1}, {15, 1, 0}, {20, 1, 1},
                                {25, 1, 1}, {30, 1, 1}, {35, 1, 1}, {40, 1, 1}};
    // Both start outside the possible range, so the first pause replaces them.
    int32_t low = 1000;
    int32_t high = 0;
    for (const auto& c : codes) {
        for (int32_t n = 1; n <= 40; ++n) {
            SCOPED_TRACE(std::to_string(c[0]) + " " + std::to_string(n));
            people_test::SeededGame game(Spread_Seed(n));
            Hold_At(At(3000.0f, 3000.0f));
            KTME_BallState& ball = match.ball.Live();
            ball.aim = At(3100.0f, 3000.0f);
            control->match_time = 9000.0f;
            Play() = c[0];
            cKTME_Player& other = visitors().players[3];
            // Every player in the step calls the play, but only the holder's call may move the
            // clock; otherwise the pause would be added once for each player.
            EXPECT_EQ(control->Get_Play_Function(c[0])(&other), 0);
            EXPECT_EQ(control->match_time, 9000.0f);
            EXPECT_EQ(control->Get_Play_Function(c[0])(holder), 0);
            const int32_t p = KTME_Whole(control->match_time - 9000.0f);
            low = std::min(low, p);
            high = std::max(high, p);
            EXPECT_GE(p, 125);
            EXPECT_LE(p, 249);
            // The start of the step moves with the clock, so the pause is not counted as time
            // already spent in the step.
            EXPECT_EQ(control->cache.Live().start_time, control->match_time);
            // The spot lies 100 from the ball, which tells the codes that move the ball there from
            // code 7, which leaves it where it is.
            EXPECT_EQ(ball.end, c[1] ? ball.aim : At(3000.0f, 3000.0f));
            EXPECT_EQ(ball.last_touch, c[2] ? holder : nullptr);
        }
    }
    // The extremes must come close to 125 and 249, so a pause that is fixed or drawn from a
    // narrower range fails here.
    EXPECT_LT(low, 140);
    EXPECT_GT(high, 235);
}

// The direction comes from the line between the goal's centre and the taker, the foot decides to
// which side he turns, and the step itself is measured from the ball's spot.
TEST_F(Restarts, TheFreeKickRunUpStepsBackAtFortyFiveDegreesFromTheGoalLine) {
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f goal = At(pitch.Centre_X, goal_z);
    cKT_Player& game = *holder->Get_Player();
    for (bool left_footed : {false, true}) {
        // The position number decides the side he favours; the check below makes sure these two
        // numbers still differ in that.
        game.Set_Position(left_footed ? 12 : 4);
        ASSERT_EQ(holder->Is_Left_Sided(), left_footed);
        for (const ZVec3f& from : {Before_Goal(3000.0f, 4000.0f), Before_Goal(2500.0f, 7000.0f), goal}) {
            SCOPED_TRACE(std::to_string(left_footed) + " " + std::to_string(from.x) + "," + std::to_string(from.z));
            Hold_At(from);
            KTME_BallState& ball = match.ball.Live();
            // The spot is 50 away from the taker, so a step measured from his own place instead
            // would not come out at 500.
            ball.aim = from + ZVec3f{50.0f, 0.0f, 0.0f};
            Play() = KTME_PLAY_FREE_KICK_RUN_UP;
            EXPECT_EQ(control->Get_Play_Function(KTME_PLAY_FREE_KICK_RUN_UP)(holder), 0);
            const ZVec3f step = holder->cache.Live().end - ball.aim;
            EXPECT_EQ(ball.last_touch, holder);
            EXPECT_EQ(ball.end, ball.aim);
            if (from == goal) {
                // No line to step back along: he stays on the ball.
                EXPECT_EQ(step, ZVec3f{});
                continue;
            }
            EXPECT_NEAR(std::hypot(step.x, step.z), 500.0f, 0.05f);
            const ZVec3f out = from - goal;
            // The turn from the line out of the goal to the step, anticlockwise in (z, x).
            const float turn = std::atan2(step.x, step.z) - std::atan2(out.x, out.z);
            // The right-footed taker turns by plus an eighth of a circle, the left-footed one by
            // minus an eighth.
            const float expected = (left_footed ? -1.0f : 1.0f) * std::numbers::pi_v<float> / 4.0f;
            // The difference of two angles can be a full turn out: minus seven quarters of pi is
            // the same turn as plus one quarter. The remainder takes such whole turns away before
            // comparing.
            EXPECT_NEAR(std::remainder(turn - expected, 2.0f * std::numbers::pi_v<float>), 0.0f, 1e-4f);
        }
    }
}

TEST_F(Restarts, TheGoalKickAndCornerTakersStepBackAndEveryApproachEndsOnTheBall) {
    const ZVec3f at = At(1000.0f, 2000.0f);
    Hold_At(at);
    KTME_BallState& ball = match.ball.Live();
    ball.aim = At(1100.0f, 2000.0f);
    Play() = KTME_PLAY_GOAL_KICK_RUN_UP;
    EXPECT_EQ(control->Get_Play_Function(KTME_PLAY_GOAL_KICK_RUN_UP)(holder), 0);
    // He steps 500 towards his own goal from where he stands, so x stays at 1,000 although the
    // ball's spot is at 1,100.
    EXPECT_EQ(holder->cache.Live().end, At(1000.0f, up ? 1500.0f : 2500.0f));
    EXPECT_EQ(ball.end, ball.aim);
    cKT_Player& game = *holder->Get_Player();
    // left corner, left-footed -> step
    const struct {
        float corner_x;
        bool left_footed;
        float dx, dz;
    } corners[] = {{0.0f, true, -500.0f, -500.0f},
                   {0.0f, false, -500.0f, 500.0f},
                   {11000.0f, true, 500.0f, 500.0f},
                   {11000.0f, false, 500.0f, -500.0f}};
    for (const auto& c : corners) {
        game.Set_Position(c.left_footed ? 2 : 5);
        Hold_At(at);
        // The corner is recognised by the ball's spot, not by where the taker stands, so only this
        // changes between the cases.
        ball.aim = At(c.corner_x, 0.0f);
        Play() = KTME_PLAY_CORNER_RUN_UP;
        EXPECT_EQ(control->Get_Play_Function(KTME_PLAY_CORNER_RUN_UP)(holder), 0);
        // The extra brackets are needed because the macro would otherwise split its arguments at
        // the commas inside the braces.
        EXPECT_EQ(holder->cache.Live().end, (at + ZVec3f{c.dx, 0.0f, c.dz})) << c.corner_x << c.left_footed;
    }
    for (int32_t code : {9, 17, 22, 27, 32, 37, 42}) {
        Hold_At(at);
        ball.aim = At(1300.0f, 2000.0f);
        Play() = code;
        // A player without the ball is called first and must leave the ball and the holder for the
        // taker's own call.
        EXPECT_EQ(control->Get_Play_Function(code)(&visitors().players[2]), 0) << code;
        EXPECT_EQ(control->Get_Play_Function(code)(holder), 0) << code;
        EXPECT_EQ(holder->cache.Live().end, ball.aim) << code;
        EXPECT_EQ(ball.end, ball.aim) << code;
        // These two approaches leave the last touch empty; the other five already record the
        // taker.
        EXPECT_EQ(ball.last_touch, code == 9 || code == 17 ? nullptr : holder) << code;
    }
}

TEST_F(Restarts, FreeKicksGoLoftedToOneOfTheEightNearestAndTheWideOneLooksForTheZone) {
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f spot = At(1000.0f, up ? 6000.0f : pitch.Length - 6000.0f);
    // Placed 200 from the spot, so that the start of the flight shows which of the two points the
    // play used.
    const ZVec3f lying = At(1200.0f, spot.z);
    // Slot 3 stands in the zone in front of the box the side attacks (with some of those along the touchline).
    const float zone = up ? pitch.Centre_Z + pitch.Box_Half_Width + 500.0f : pitch.Centre_Z - pitch.Box_Half_Width - 500.0f;
    // Gives the wide free kick somebody to find, 500 beyond the zone's edge.
    Place(home().players[3], At(5000.0f, zone));
    for (int32_t code : {KTME_PLAY_FREE_KICK, KTME_PLAY_OWN_HALF_FREE_KICK, KTME_PLAY_WIDE_FREE_KICK}) {
        for (int32_t n = 1; n <= 12; ++n) {
            SCOPED_TRACE(std::to_string(code) + " " + std::to_string(n));
            people_test::SeededGame game(Spread_Seed(n));
            Hold_At(lying);
            KTME_BallState& ball = match.ball.Live();
            ball.aim = spot;
            Play() = code;
            EXPECT_EQ(control->Get_Play_Function(code)(holder), 1);
            ASSERT_NE(ball.receiver, nullptr);
            int32_t slots[8];
            float distances[8];
            // Fewer than eight may be found, so the search below stops at the number returned and
            // not at the end of the array.
            const int32_t near = holder->Nearest_Team_Mates(slots, distances, 8);
            EXPECT_NE(std::find(slots, slots + near, ball.receiver->slot), slots + near);
            const float z = ball.receiver->cache.Live().end.z;
            const float edge = up ? pitch.Centre_Z + pitch.Box_Half_Width : pitch.Centre_Z - pitch.Box_Half_Width;
            if (code == KTME_PLAY_WIDE_FREE_KICK) {
                // Only the wide free kick looks for the zone; the other two may choose any of the
                // nearest.
                EXPECT_TRUE(up ? z > edge : z < edge) << z;
            }
            // The free kick in the attacking half is struck from where the ball lies, the others from the spot.
            EXPECT_EQ(ball.start, code == KTME_PLAY_FREE_KICK ? lying : spot);
            EXPECT_EQ(ball.end, ball.receiver->cache.Live().end);
            EXPECT_TRUE(ball.Is_Lofted());
            EXPECT_TRUE(ball.receiver->Has_Flag(KTME_Stat::DONE));
            EXPECT_EQ(control->cache.Live().duration, ball.flight_time);
        }
    }
}

// The limit on repeated draws keeps the play from searching for ever, and the exact count matters
// because each extra draw would change every later random result.
TEST_F(Restarts, AWideFreeKickWithNobodyInTheZoneStopsDrawingAfterFiftyOneMore) {
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f spot = At(1000.0f, up ? 3000.0f : pitch.Length - 3000.0f);
    Hold_At(spot);
    holder->Get_Kick_Speed();  // drawn once, before the count
    Game_Random_Seed = 4321;
    EXPECT_EQ(control->Get_Play_Function(KTME_PLAY_WIDE_FREE_KICK)(holder), 1);
    // One draw, 51 more, then the bounces of the lofted ball.
    int32_t expected = 4321;
    // The 53 steps are the first draw, the 51 repeats and one more for the bounces.
    for (int32_t i = 0; i < 53; ++i) Random_Next_Seed(&expected);
    EXPECT_EQ(Game_Random_Seed, expected);
    // Running out of tries does not cancel the kick: it still goes to a team-mate, though none
    // stands in the zone.
    ASSERT_NE(match.ball.Live().receiver, nullptr);
    // Nobody to play it to: the taker keeps it and no draw is taken.
    Unavailable(home(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 10});
    Hold_At(spot);
    // Set once for all three calls, so a draw by any of them shows in the final check.
    Game_Random_Seed = 4321;
    for (int32_t code : {KTME_PLAY_FREE_KICK, KTME_PLAY_OWN_HALF_FREE_KICK, KTME_PLAY_WIDE_FREE_KICK}) {
        EXPECT_EQ(control->Get_Play_Function(code)(holder), 0) << code;
        EXPECT_EQ(match.ball.Live().receiver, nullptr) << code;
        EXPECT_EQ(match.ball.Live().holder, holder) << code;
    }
    EXPECT_EQ(Game_Random_Seed, 4321);
}

// The taker's call plays the cross and picks the receiver; the calls for the others come after it
// and depend on the flight time it leaves in the step.
TEST_F(Restarts, TheCornerIsCrossedByTheRoutineForOneOfTheThreeNearestToRunOnTo) {
    const KTME_Pitch& pitch = control->pitch;
    const float line = up ? pitch.Length : 0.0f;
    // Team-mates and opponents in and around the box.
    for (int32_t i = 1; i < 11; ++i) {
        // Slot 1 stands 800 from the goal line at x = 3,900 and slot 10 stands 3,500 out at x =
        // 7,500, each with an opponent 200 to the side.
        const float depth = 500.0f + 300.0f * static_cast<float>(i);
        Place(home().players[i], At(3500.0f + 400.0f * static_cast<float>(i), up ? line - depth : line + depth));
        Place(visitors().players[i], At(3700.0f + 400.0f * static_cast<float>(i), up ? line - depth : line + depth));
    }
    const ZVec3f corner = At(0.0f, line);
    // The corner is at x = 0, so the near post is the one on the low side of the centre.
    const ZVec3f near_post = At(pitch.Centre_X - pitch.Goal_Half_Width, up ? line - 100.0f : line + 100.0f);
    home().corner_routine = 0;
    for (int32_t n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        // The first draw keeps the side's routine.
        people_test::SeededGame game(Seed_For(2 + n % 3, 5));
        holder = &home().players[9];
        // He stands 200 in from the corner both ways, so the start checked below must come from
        // the ball's spot and not from him.
        Hold_At(At(200.0f, up ? line - 200.0f : line + 200.0f));
        KTME_BallState& ball = match.ball.Live();
        ball.aim = corner;
        Play() = KTME_PLAY_CORNER_KICK;
        control->cache.Live().duration = 0.0f;
        EXPECT_EQ(control->Get_Play_Function(KTME_PLAY_CORNER_KICK)(holder), 0);
        EXPECT_EQ(ball.start, corner);
        // The worst cross lands within twice the scatter range of the near post, never over the line.
        EXPECT_LE(std::fabs(ball.end.x - near_post.x), 2000.0f);
        EXPECT_LE(std::fabs(ball.end.z - near_post.z), 2000.0f);
        // The ball must come down at least the small margin short of the goal line, less a
        // hundredth for rounding.
        EXPECT_GE(std::fabs(ball.end.z - line), pitch.Small_Margin - 0.01f);
        const float flight = control->cache.Live().duration;
        EXPECT_GE(flight, 10.0f);
        EXPECT_EQ(ball.flight_time, flight);
        EXPECT_TRUE(ball.Is_Lofted());
        ASSERT_NE(ball.receiver, nullptr);
        EXPECT_EQ(ball.receiver->side, &home());
        EXPECT_TRUE(ball.receiver->Has_Flag(KTME_Stat::DONE));
        EXPECT_EQ(ball.receiver->cache.Live().move_time, flight);
        int32_t near[2][3];
        match.ball.Nearest_Players(near[0], near[1], 3);
        // The first row holds the home side's slots nearest to where the cross comes down, and the
        // receiver must be among them.
        EXPECT_NE(std::find(near[0], near[0] + 3, ball.receiver->slot), near[0] + 3);
        // The others jostle within the step; the other goalkeeper is left to the default movement.
        cKTME_Player& other = visitors().players[5];
        if (&other != ball.receiver) {
            EXPECT_EQ(control->Get_Play_Function(KTME_PLAY_CORNER_KICK)(&other), 0);
            // His move takes exactly the flight time, so the jostling ends when the ball arrives.
            EXPECT_EQ(other.cache.Live().move_time, flight);
        }
        EXPECT_EQ(control->Get_Play_Function(KTME_PLAY_CORNER_KICK)(&visitors().players[0]), 1);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
