/** @file cKTME_Ball_test.cpp The ball: links and sides, the step's reset, lofted heights, the eased path, flights over a line, nearest players and restarts. */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BPC_Random.h"
#include "KTME_MatchWorld.h"
#include "cKTME_Ball.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Tests of the drawn ball put their state into cache entry 0 through Show, while tests of the
// simulation write the Live entries, mostly after setting KTME_Look_Ahead to 1. A new test has to
// fill the entry that the method it calls reads from.
class Ball : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // half-built match.
        ASSERT_TRUE(Set_Up());
    }
    cKTME_Ball& ball() { return match.ball; }
    // What the screen shows: the control's step and the ball's state for it.
    void Show(float start, float duration, const KTME_BallState& state, int32_t play = 20) {
        KTME_PlayState s;
        s.period = 4;
        s.current_play = play;
        s.start_time = start;
        s.duration = duration;
        // The step and the ball state go in at the same index, because height and display combine
        // the timing of the one with the path of the other.
        control->cache.Set_At(0, s);
        ball().cache.Set_At(0, state);
    }
    static KTME_BallState Lofted(int32_t bounces, float arc) {
        KTME_BallState s;
        s.start = {1000.0f, 0.0f, 1000.0f};
        s.end = {1000.0f, 0.0f, 7000.0f};  // 6,000 along: peak 1,000
        // The bounce count sits in the low bits of flags beside the LOFTED bit, so both are set
        // with one OR.
        s.flags = static_cast<uint8_t>(KTME_BallState::LOFTED | bounces);
        s.arc_factor = arc;
        return s;
    }
    float Height_At(float t) {
        control->match_time = t;
        // The y of 55 is a marker: a result of 0 proves that Height wrote the value, not that it
        // left it alone.
        ZVec3f p{1.0f, 55.0f, 2.0f};
        ball().Height(p);
        return p.y;
    }
};

}  // namespace

TEST_F(Ball, ALoftedBallRisesAndFallsOverEachArc) {
    Show(0.0f, 1000.0f, Lofted(3, 1.0f));
    // Arc boundaries 0.7778, 0.9444 and 1; arc peaks the full peak, 0.2143 and 0.0714 of it.
    EXPECT_EQ(Height_At(0.0f), 0.0f);
    // The three arcs last 0.7778, 0.1667 and 0.0556 of the step, a ratio of 14:3:1, and their
    // peaks follow the same ratio: 1000, 214.3 and 71.4. Each peak is sampled halfway between two
    // landings, here at about 389.
    EXPECT_NEAR(Height_At(1000.0f * 0.7778f / 2.0f), 1000.0f, 5.0f);
    // At 777.0 the ball is just short of the first landing at 777.8, so it must be almost down.
    EXPECT_LT(Height_At(1000.0f * 0.7770f), 25.0f);
    EXPECT_NEAR(Height_At(1000.0f * (0.7778f + 0.9444f) / 2.0f), 214.3f, 3.0f);
    EXPECT_NEAR(Height_At(1000.0f * (0.9444f + 1.0f) / 2.0f), 71.4f, 2.0f);
    EXPECT_EQ(Height_At(1000.0f), 0.0f);
    EXPECT_EQ(ball().peak_height, 1000.0f);
    const float up = Height_At(100.0f);
    const float higher = Height_At(300.0f);
    EXPECT_GT(up, 0.0f);
    EXPECT_GT(higher, up);
    // With the step's arc factor 1.2 it lands at 5/6 of the step and stays down.
    Show(0.0f, 1000.0f, Lofted(3, 1.2f));
    // The factor speeds up the whole pattern: 800 counts as 960, inside the last arc that runs
    // from 944.4 to 1000, while 840 counts as 1008, past the final landing.
    EXPECT_GT(Height_At(800.0f), 0.0f);
    EXPECT_EQ(Height_At(840.0f), 0.0f);
    EXPECT_EQ(Height_At(990.0f), 0.0f);
    // A ground ball has no height; nor has a lofted ball without bounces.
    Show(0.0f, 1000.0f, Lofted(0, 1.0f));
    EXPECT_EQ(Height_At(400.0f), 0.0f);
    KTME_BallState ground = Lofted(3, 1.0f);
    // The three bounces stay but the LOFTED bit goes, so the bit alone must be enough to keep the
    // ball down.
    ground.flags = 3;
    Show(0.0f, 1000.0f, ground);
    EXPECT_EQ(Height_At(400.0f), 0.0f);
}

TEST_F(Ball, TheDisplayEasesAlongTheShownStep) {
    KTME_BallState s;
    s.start = {0.0f, 0.0f, 0.0f};
    s.end = {0.0f, 0.0f, 1000.0f};
    s.flags = 1;
    Show(200.0f, 100.0f, s);
    // Here e is the time since the step began and z the expected position. The speed builds up
    // over the first 10 units (0.625 * e * e, so 62.5 at 10), holds at 12.5 a unit until 70, then
    // falls to nothing over the last 30. At 85 the ball is 15 units from the end, and 1000 -
    // 46.875 gives 953.125.
    const struct {
        float e, z;
    } rows[] = {{0.0f, 0.0f}, {5.0f, 15.625f}, {10.0f, 62.5f}, {40.0f, 437.5f}, {70.0f, 812.5f}, {85.0f, 953.125f}, {100.0f, 1000.0f}};
    for (const auto& r : rows) {
        control->match_time = 200.0f + r.e;
        ball().Display_Step();
        EXPECT_FLOAT_EQ(ball().display.z, r.z) << r.e;
    }
    // Each call saves the old display before working out the new one, so after the row for 100
    // this holds the result of the row for 85.
    EXPECT_FLOAT_EQ(ball().previous_display.z, 953.125f);
    // A step without length stays at its start, with no division by zero.
    Show(200.0f, 0.0f, s);
    control->match_time = 200.0f;
    ball().Display_Step();
    EXPECT_EQ(ball().display, s.start);
    // In a carrying play the ball is at the holder's feet.
    s.holder = &home().players[9];
    home().players[9].drawn = {321.0f, 0.0f, 654.0f};
    // Play 44 makes the holder's drawn position win over the path from start to end.
    Show(200.0f, 100.0f, s, 44);
    ball().Display_Step();
    EXPECT_EQ(ball().display, (ZVec3f{321.0f, 0.0f, 654.0f}));
    // A ball that was never set up has no step to follow and goes to the origin; the fives make
    // sure that this is written and not left over.
    cKTME_Ball lone;
    lone.display = {5.0f, 5.0f, 5.0f};
    lone.Display_Step();
    EXPECT_EQ(lone.display, ZVec3f());
}

// The crossing at x 11000 is halfway from 10000 to 12000, so everything in the step is cut by 0.5:
// the flight from 30 to 15, the runner's end from (100, 200) to (50, 100) and his move time from
// 10 to 5. A flight of 1 would become 0.5 and is held at 1.
TEST_F(Ball, AFlightOverALineEndsAtTheCrossingWithAShortenedStep) {
    KTME_Look_Ahead = 1;
    control->cache.Live().period = 4;
    const struct {
        const char* name;
        float flight;
        bool lofted;
        int32_t already_out;
        float duration;
    } rows[] = {
        {"ground ball", 30.0f, false, 0, 15.0f},
        {"short flight held at 1", 1.0f, false, 0, 1.0f},
        {"lofted ball", 30.0f, true, 0, 15.0f},
        {"already out", 30.0f, false, 2, -1.0f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        KTME_BallState& s = ball().Live();
        s = KTME_BallState();
        s.start = {10000.0f, 0.0f, 5000.0f};
        s.end = {12000.0f, 0.0f, 5000.0f};
        s.flight_time = r.flight;
        if (r.lofted) s.flags |= KTME_BallState::LOFTED;
        ball().out_of_play = r.already_out;
        // The -1 is a marker: the row for a ball already out expects it back, which proves that
        // the step was not shortened a second time.
        control->cache.Live().duration = -1.0f;
        cKTME_Player& runner = home().players[3];
        runner.cache.Live() = {{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 200.0f}, 10.0f};
        // Ball_Flight takes the kind of exit and the crossing point from these two fields, so the
        // test chooses them directly.
        match.out_kind = KTME_BALL_OVER_TOUCHLINE;
        match.crossing = {11000.0f, 0.0f, 5000.0f};
        match.Ball_Flight(*control);
        EXPECT_EQ(ball().out_of_play, KTME_BALL_OVER_TOUCHLINE);
        EXPECT_EQ(control->cache.Live().duration, r.duration);
        if (r.already_out != 0) {
            EXPECT_EQ(s.end.x, 12000.0f);
            continue;
        }
        EXPECT_EQ(s.end, match.crossing);
        EXPECT_EQ(s.flight_time, r.duration);
        EXPECT_EQ(runner.cache.Live().end, (ZVec3f{50.0f, 0.0f, 100.0f}));
        EXPECT_EQ(runner.cache.Live().move_time, 5.0f);
        if (r.lofted) {
            // With a factor of 0.5 the step covers only half of the arc pattern. With three
            // bounces the first landing comes at 0.7778, so the ball is still in the air as it
            // crosses the line.
            EXPECT_EQ(s.arc_factor, 0.5f);
            EXPECT_GE(s.Bounces(), 3);
        }
    }
    // A ball that has not moved: no division by a zero distance.
    KTME_BallState& s = ball().Live();
    s = KTME_BallState();
    s.start = s.end = {11500.0f, 0.0f, 5000.0f};
    // The exit kind and crossing from the loop still stand, so clearing this lets the call reach
    // the scaling with a distance of zero.
    ball().out_of_play = 0;
    match.Ball_Flight(*control);
    EXPECT_TRUE(std::isfinite(control->cache.Live().duration));
    EXPECT_TRUE(std::isfinite(home().players[3].cache.Live().end.x));
    // No flight is worked out in the set-up and interval periods.
    for (int32_t period : {2, 6, 7, 8, 12, 27}) {
        control->cache.Live().period = period;
        // The exit over the touchline is still set in match, so only the period can keep this at
        // 0.
        ball().out_of_play = 0;
        match.Ball_Flight(*control);
        EXPECT_EQ(ball().out_of_play, 0) << period;
    }
}

TEST_F(Ball, NearestAvailablePlayersOfEachSide) {
    KTME_Look_Ahead = 1;
    ball().Live().end = {5000.0f, 0.0f, 5000.0f};
    for (int32_t i = 0; i < 11; ++i) {
        // Home distances shrink with the index, from 1100 for player 0 to 100 for player 10; the
        // visitors' grow from 0 to 1000. The nearest man of each side is then ruled out below, so
        // a missed exclusion would change the first result.
        home().players[i].cache.Live().end = {5000.0f + 100.0f * static_cast<float>(11 - i), 0.0f, 5000.0f};
        visitors().players[i].cache.Live().end = {5000.0f, 0.0f, 5000.0f + 100.0f * static_cast<float>(i)};
    }
    home().players[10].Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
    // A card entry is the player's item index combined with ENTRY_FLAG, and a player entered here
    // no longer counts as available.
    visitors().cards[0] = visitors().players[0].player.GetItemIndex() | cKTME_Team::ENTRY_FLAG;
    int32_t a[11], b[11];
    ball().Nearest_Players(a, b, 3);
    EXPECT_EQ((std::vector<int32_t>(a, a + 3)), (std::vector<int32_t>{9, 8, 7}));
    EXPECT_EQ((std::vector<int32_t>(b, b + 3)), (std::vector<int32_t>{1, 2, 3}));
    ball().Nearest_Players(a, b, 11);
    EXPECT_EQ(a[9], 0);
    // Ten players are available for eleven places, so the last place is filled with -1.
    EXPECT_EQ(a[10], -1);
    EXPECT_EQ(b[10], -1);
    // The array has twelve places so that even a count of 12 could not write past its end; counts
    // outside 1 to 11 must leave it alone.
    int32_t untouched[12];
    for (int32_t& v : untouched) v = 77;
    for (int32_t count : {0, 12, -1}) {
        ball().Nearest_Players(untouched, untouched, count);
        EXPECT_EQ(untouched[0], 77) << count;
    }
}

TEST_F(Ball, LinksSetTheSideAndAStepCarriesThemOver) {
    KTME_Look_Ahead = 1;
    KTME_BallState& s = ball().Live();
    ball().Set_Holder(&visitors().players[4]);
    EXPECT_EQ(s.side, 1);
    ball().Set_Receiver(&home().players[2]);
    EXPECT_EQ(s.side, 0);
    // Clearing a link does not touch the side, which stays with the last player set.
    ball().Set_Shooter(nullptr);
    EXPECT_EQ(s.side, 0);
    s.end = {10.0f, 0.0f, 20.0f};
    s.flags = static_cast<uint8_t>(0xE0 | KTME_BallState::LOFTED | 5);
    s.flight_time = 40.0f;
    ball().peak_height = 9.0f;
    ball().Step();
    EXPECT_EQ(s.start, s.end);
    EXPECT_EQ(s.flight_time, 1.0f);
    // Of 0xF5 the top three bits survive the step, the lofted bit is cleared and the bounce count
    // goes back to 1, giving 0xE1.
    EXPECT_EQ(s.flags, 0xE1);
    EXPECT_EQ(s.arc_factor, 1.2f);
    EXPECT_EQ(ball().peak_height, 0.0f);
    EXPECT_EQ(s.holder, &visitors().players[4]);
    EXPECT_EQ(s.side, 0);  // the receiver comes after the holder
    s.receiver = nullptr;
    ball().Step();
    // Step works the side out again from the links that remain: the holder decides once the
    // receiver is gone, and with no link left there is no side.
    EXPECT_EQ(s.side, 1);
    s.holder = nullptr;
    ball().Step();
    EXPECT_EQ(s.side, KTME_BallState::NO_SIDE);

    // The queue keeps the top three flag bits of the entry it overwrites.
    cKTME_Cache<KTME_BallState> queue;
    queue.Clear();
    KTME_BallState first;
    first.flags = 0xA3;
    queue.Set_At(0, first);
    KTME_BallState second;
    second.flags = 0x5F;
    queue.Append(second);
    // The top three bits of 0xA3 (0xA0) join the low five bits of 0x5F (0x1F), which gives 0xBF.
    EXPECT_EQ(queue.Get_At(0).flags, 0xBF);
}

TEST_F(Ball, RestartsPlaceTheBall) {
    people_test::SeededGame seed(5150);
    KTME_Look_Ahead = 1;
    KTME_BallState& s = ball().Live();
    ball().To_Centre_Spot();
    EXPECT_EQ(s.start, (ZVec3f{5500.0f, 0.0f, 8500.0f}));
    EXPECT_EQ(s.end, s.start);
    EXPECT_EQ(ball().display, s.start);
    // The aim picks the corner: x 10900 and z 200 lie nearest to (11000, 0).
    s.aim = {10900.0f, 0.0f, 200.0f};
    ball().To_Corner();
    EXPECT_EQ(s.end, (ZVec3f{11000.0f, 0.0f, 0.0f}));
    EXPECT_EQ(s.aim, s.end);
    s.aim = {100.0f, 0.0f, 16000.0f};
    ball().To_Goal_Area();
    // This private copy of the seed follows the game's generator draw by draw. It checks the
    // number of draws as well as the position, since an extra draw would shift every later random
    // result.
    int32_t expected = 5150;
    const int32_t r = Random_Next_Seed(&expected);
    EXPECT_EQ(Game_Random_Seed, expected);
    const KTME_Pitch& pitch = control->pitch;
    const int32_t margin = static_cast<int32_t>(pitch.Small_Margin);
    // The aim at x 100 picks the low-x side and z 16000 the far end. The single draw moves the
    // ball by 0 to margin - 1 from the edge of the goal area.
    EXPECT_EQ(s.end, (ZVec3f{pitch.Centre_X - pitch.Goal_Area_Half_Width + static_cast<float>(r % margin), 0.0f,
                             pitch.Length - pitch.Goal_Area_Depth}));
    s.aim = {1.0f, 2.0f, 3.0f};
    ball().Set_Spot();
    EXPECT_EQ(s.start, (ZVec3f{1.0f, 2.0f, 3.0f}));
    s.end = {5000.0f, 0.0f, 5000.0f};
    ball().Scatter(0.5f);
    // Scatter takes three draws, whatever offsets come out of them.
    Random_Next_Seed(&expected);
    Random_Next_Seed(&expected);
    Random_Next_Seed(&expected);
    EXPECT_EQ(Game_Random_Seed, expected);
    EXPECT_LE(std::fabs(s.end.x - 5000.0f), 500.0f);
    EXPECT_LE(std::fabs(s.end.z - 5000.0f), 500.0f);
}

TEST_F(Ball, WhereTheBallLiesForAPlayer) {
    KTME_Look_Ahead = 1;
    cKTME_Player* up = &home().players[9];  // team A attacks up in the first half
    cKTME_Player* down = &visitors().players[9];
    // One point near the far end serves both sides: it is deep in attack for the player going up
    // and deep in defence for the one going down.
    ball().Live().end = {5500.0f, 0.0f, 16000.0f};
    EXPECT_TRUE(ball().In_Attacking_Third(up));
    EXPECT_TRUE(ball().In_Attacking_Half(up));
    EXPECT_TRUE(ball().In_Attacked_Box(up));
    EXPECT_FALSE(ball().In_Defensive_Third(up));
    EXPECT_FALSE(ball().Within_Own_Box_Depth(up));
    EXPECT_TRUE(ball().In_Defensive_Third(down));
    EXPECT_TRUE(ball().Within_Own_Box_Depth(down));
    EXPECT_TRUE(ball().In_Own_Box(down));
    EXPECT_FALSE(ball().In_Attacking_Half(down));
    // Moving the ball out towards the touchline leaves the box but not its depth, because
    // Within_Own_Box_Depth looks only at the distance from the goal line.
    ball().Live().end = {500.0f, 0.0f, 16000.0f};
    EXPECT_FALSE(ball().In_Attacked_Box(up));
    EXPECT_TRUE(ball().Within_Own_Box_Depth(down));
    // Without a player the two questions answer differently: true for the half, false for the
    // third.
    EXPECT_TRUE(ball().In_Attacking_Half(nullptr));
    EXPECT_FALSE(ball().In_Attacking_Third(nullptr));
}

TEST(KTME_Vectors, ArithmeticAndTheTurnAboutTheVerticalAxis) {
    const ZVec3f a{1.0f, 2.0f, 3.0f};
    const ZVec3f b{4.0f, 6.0f, 8.0f};
    EXPECT_EQ(a + b, (ZVec3f{5.0f, 8.0f, 11.0f}));
    EXPECT_EQ(b - a, (ZVec3f{3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(a * 2.0f, (ZVec3f{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(b / 2.0f, (ZVec3f{2.0f, 3.0f, 4.0f}));
    // Only x and z count: 3 and 4 give 5, although the heights differ by 7.
    EXPECT_FLOAT_EQ(KTME_Flat_Distance(a, ZVec3f{4.0f, 9.0f, 7.0f}), 5.0f);
    EXPECT_EQ(KTME_Matrix3::Identity() * a, a);
    // A quarter turn takes +x to -z and leaves the height alone; this fixes the sense of rotation.
    const ZVec3f turned = KTME_Matrix3::Rotation_Y(std::numbers::pi_v<float> / 2.0f) * ZVec3f{1.0f, 7.0f, 0.0f};
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_EQ(turned.y, 7.0f);
    EXPECT_NEAR(turned.z, -1.0f, 1e-6f);
}

TEST_F(Ball, BouncesOfALoftedBallByWhereItLands) {
    people_test::SeededGame seed(777);
    KTME_Look_Ahead = 1;
    KTME_BallState& s = ball().Live();
    cKTME_Player& receiver = home().players[8];
    receiver.cache.Live().end = {2000.0f, 0.0f, 2000.0f};
    s.flags = static_cast<uint8_t>(0xE0 | KTME_BallState::LOFTED);
    // The receiver's end is at x 2000, so the first two rows land 50 and 200 away from him. Play
    // 58 always gives one bounce but still uses the generator, while a ground ball gets none and
    // must not draw.
    const struct {
        const char* name;
        bool lofted, with_receiver;
        float end_x;
        int32_t play;
        int32_t low, high;
        bool draws;
    } rows[] = {
        {"near the receiver", true, true, 2050.0f, 20, 1, 3, true},
        {"away from the receiver", true, true, 2200.0f, 20, 3, 6, true},
        {"nobody to receive", true, false, 2000.0f, 20, 3, 6, true},
        {"play 58", true, true, 2200.0f, 58, 1, 1, true},
        {"along the ground", false, true, 2050.0f, 20, 0, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        s.receiver = r.with_receiver ? &receiver : nullptr;
        s.end = {r.end_x, 0.0f, 2000.0f};
        control->cache.Live().current_play = r.play;
        const int32_t before = Game_Random_Seed;
        ball().Set_Bounces(r.lofted);
        EXPECT_GE(s.Bounces(), r.low);
        EXPECT_LE(s.Bounces(), r.high);
        EXPECT_EQ(Game_Random_Seed != before, r.draws);
        // Set_Bounces changes only the low four bits. Even the ground row keeps the lofted bit
        // that was set before the loop.
        EXPECT_EQ(s.flags & 0xF0, 0xF0);  // the lofted bit and the kept bits stay
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
