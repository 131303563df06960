/** @file KTME_Plays_Setups_test.cpp The free-kick set-ups run as whole steps: the taker on the ball, each side's lines and the defenders' distance. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "KTME_Staged.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

class Setups : public Staged {
protected:
    void Run_Step(int32_t code) {
        KTME_PlayState& step = control->cache.Live();
        step.period = 3;
        step.current_play = code;
        step.duration = 0.0f;
        for (cKTME_Team* side : {&home(), &visitors()})
            for (cKTME_Player& p : side->players) p.Set_Flag(KTME_Stat::DONE, false);
        match.ran.clear();
        match.Run_Plays(*control);
    }
    // The ball waiting on its spot for the home side's defending free-kick taker (slot 2).
    void Free_Kick_At(const ZVec3f& spot) {
        KTME_BallState& ball = match.ball.Live();
        KTME_Clear_Ball_Links(ball);
        ball.holder = nullptr;
        ball.start = ball.end = ball.aim = spot;
        control->initiative_side = 0;
        home().roles[KTME_ROLE_DEFENDING_FREE_KICK] = 2;
    }
};

struct LineCase {
    const char* name;
    int32_t code;
    float spot_z;           // for the home side attacking up
    float lines[2][3];      // home, visitors: defenders, midfielders, forwards
};

TEST_F(Setups, EachSideTakesUpItsLinesByWhereTheFreeKickIs) {
    ASSERT_TRUE(home().Is_Attacking_Up());
    const float h = 8500.0f;
    const LineCase cases[] = {
        // Midfielders may step a further 1,000 forward in one case of three.
        {"attacking half", KTME_PLAY_FREE_KICK_SETUP, 12000.0f,
         {{h, h + 3000.0f + 3000.0f * 3500.0f / h, 14000.0f}, {h + 5000.0f / 3.0f + 3000.0f * 12000.0f / h, 0.0f, h}}},
        {"own half", KTME_PLAY_OWN_HALF_FREE_KICK_SETUP, 4000.0f,
         {{h - 5000.0f / 3.0f * 4000.0f / h + 1000.0f / 3.0f, h + 3000.0f * 4000.0f / h, h + 5000.0f / 3.0f + 3000.0f * 4000.0f / h},
          {h + 5000.0f / 3.0f + 3000.0f * 4000.0f / h, h + 3000.0f * 4000.0f / h, h - 5000.0f / 3.0f * 4000.0f / h + 1000.0f}}},
    };
    for (const LineCase& c : cases) {
        for (int32_t n = 1; n <= 10; ++n) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(n));
            people_test::SeededGame game(Spread_Seed(n));
            const ZVec3f spot = At(5500.0f, c.spot_z);
            Free_Kick_At(spot);
            Run_Step(c.code);
            const KTME_BallState& ball = match.ball.Live();
            cKTME_Player& taker = home().players[2];
            EXPECT_EQ(ball.holder, &taker);
            EXPECT_EQ(taker.cache.Live().end, spot);
            for (int32_t s = 0; s < 2; ++s)
                for (int32_t i = 1; i < 11; ++i) {
                    cKTME_Player& p = match.teams[s].players[i];
                    if (&p == &taker) continue;
                    const int32_t line = i <= 4 ? 0 : i <= 8 ? 1 : 2;
                    const float z = p.cache.Live().end.z;
                    const float expected = c.lines[s][line];
                    if (s == 1 && KTME_Flat_Distance(p.cache.Live().end, spot) < 5000.0f / 3.0f + 1.0f) continue;
                    if (expected == 0.0f) continue;
                    const float step = line == 1 && c.code == KTME_PLAY_FREE_KICK_SETUP ? 1000.0f : 0.0f;
                    // Forward for the home side is up, for the visitors down.
                    const float forward = s == 0 ? z - expected : expected - z;
                    EXPECT_GE(forward, -500.0f) << s << "/" << i;
                    EXPECT_LE(forward, 500.0f + step) << s << "/" << i;
                }
            // The visitors keep their distance from the ball.
            for (int32_t i = 1; i < 11; ++i)
                EXPECT_GE(KTME_Flat_Distance(visitors().players[i].cache.Live().end, spot), 5000.0f / 3.0f - 0.5f) << i;
        }
    }
}

TEST_F(Setups, InTheOwnHalfTheGoalkeepersAreLeftToTheirMoveAndTheStepWaitsForThem) {
    people_test::SeededGame game(8);
    Free_Kick_At(At(5500.0f, 4000.0f));
    Place(home().players[0], At(5500.0f, 5500.0f));
    home().players[0].run_speed = 10.0f;
    Run_Step(KTME_PLAY_OWN_HALF_FREE_KICK_SETUP);
    // Both goalkeepers took the default move; the home one walks some 5,000 back to his goal.
    EXPECT_EQ(match.ran.size(), 2u);
    EXPECT_GE(control->cache.Live().duration, 400.0f);
}

// With nobody in the taker's role, or its player hurt in the step before, the nearest available outfield
// player of the restarting side goes to the ball, so the kick is never lost to a race.
TEST_F(Setups, WithoutAnAvailableRolePlayerTheNearestOutfieldPlayerTakesTheKick) {
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f spot = At(pitch.Centre_X, pitch.Length - 2.0f * pitch.Goal_Area_Depth);
    const struct {
        const char* name;
        int32_t play;
        int32_t role;
        bool hurt;  // else the role is empty
    } cases[] = {
        {"free kick, empty role", KTME_PLAY_FREE_KICK_SETUP, KTME_ROLE_DEFENDING_FREE_KICK, false},
        {"penalty, taker hurt", KTME_PLAY_PENALTY_SETUP, KTME_ROLE_PENALTY, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        people_test::SeededGame game(21);
        const ZVec3f at = c.play == KTME_PLAY_PENALTY_SETUP ? spot : At(5500.0f, 12000.0f);
        Free_Kick_At(at);
        if (c.hurt) {
            home().roles[c.role] = 10;
            home().players[10].Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
        } else {
            home().roles[c.role] = cKTME_Team::NO_SLOT;
        }
        // The nearest available outfield player as the step starts.
        int32_t nearest = -1;
        for (int32_t i = 1; i <= cKTME_Player::LAST_PITCH_SLOT; ++i) {
            if (!home().players[i].Is_Active()) continue;
            if (nearest < 0 || KTME_Flat_Distance(home().players[i].cache.Live().end, at) <
                                   KTME_Flat_Distance(home().players[nearest].cache.Live().end, at))
                nearest = i;
        }
        ASSERT_GE(nearest, 1);
        Run_Step(c.play);
        EXPECT_EQ(match.ball.Live().holder, &home().players[nearest]);
        if (c.hurt) {
            EXPECT_NE(nearest, 10);
            home().players[10].Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
        }
    }
    cKTME_Player loose;
    for (KTME_CurrentPlayFunction play : {&Play_Free_Kick_Setup, &Play_Own_Half_Free_Kick_Setup}) {
        EXPECT_EQ(play(nullptr), -1);
        EXPECT_EQ(play(&loose), -1);
    }
}

TEST_F(Setups, ADirectFreeKickNearTheBoxGetsAWallByItsDistanceFromTheGoal) {
    const KTME_Pitch& pitch = control->pitch;
    const float W = pitch.Goal_Area_Half_Width;
    // The visitors defend the goal at z = 17,000; the kick is straight in front of it or off to one side.
    const struct {
        float distance;
        float x;
        int32_t wall;
    } cases[] = {{3000.0f, 5500.0f, 5}, {4000.0f, 4000.0f, 4}, {5000.0f, 7000.0f, 3}, {6000.0f, 5500.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        people_test::SeededGame game(12);
        const float dx = c.x - pitch.Centre_X;
        const ZVec3f spot = At(c.x, pitch.Length - std::sqrt(c.distance * c.distance - dx * dx));
        Free_Kick_At(spot);
        home().roles[KTME_ROLE_ATTACKING_FREE_KICK_2] = 9;
        Run_Step(KTME_PLAY_DIRECT_FREE_KICK_SETUP);
        EXPECT_EQ(match.ball.Live().holder, &home().players[9]);
        EXPECT_EQ(home().players[9].cache.Live().end, spot);
        for (int32_t i = 1; i < 11; ++i) {
            const ZVec3f at = visitors().players[i].cache.Live().end;
            const bool in_wall = i >= 11 - c.wall;
            if (in_wall) {
                // Between the ball and the goal, each on the line to his share of it.
                EXPECT_NEAR(KTME_Flat_Distance(at, spot), W, 0.5f) << i;
                EXPECT_GT(at.z, spot.z) << i;
                EXPECT_LE(std::fabs(at.x - spot.x), W) << i;
            } else {
                EXPECT_GE(KTME_Flat_Distance(at, spot), W - 0.5f) << i;
            }
        }
        // The visitors' goalkeeper is left to his own movement.
        EXPECT_NE(std::find(match.ran.begin(), match.ran.end(), 0), match.ran.end());
    }
}

TEST_F(Setups, AtAPenaltyOnlyTheTakerAndTheGoalkeepersAreInTheBox) {
    const KTME_Pitch& pitch = control->pitch;
    const float h = pitch.Centre_Z;
    people_test::SeededGame game(21);
    const ZVec3f spot = At(pitch.Centre_X, pitch.Length - 2.0f * pitch.Goal_Area_Depth);
    Free_Kick_At(spot);
    home().roles[KTME_ROLE_PENALTY] = 10;
    Run_Step(KTME_PLAY_PENALTY_SETUP);
    EXPECT_EQ(match.ball.Live().holder, &home().players[10]);
    EXPECT_EQ(home().players[10].cache.Live().end, spot);
    EXPECT_EQ(visitors().players[0].cache.Live().end, At(pitch.Centre_X, pitch.Length));
    // The home goalkeeper alone is left to his own movement.
    EXPECT_EQ(match.ran, std::vector<int32_t>{0});
    // The visitors play two forwards: home slots 1 and 2 stay on halfway, slot 3 goes further up, the rest wait
    // on the edge of the box they attack.
    const float expected_z[11] = {0.0f, h, h, h * 1.5f, pitch.Length - 3000.0f, pitch.Length - 3000.0f,
                                  pitch.Length - 3000.0f, pitch.Length - 3000.0f, pitch.Length - 3000.0f,
                                  pitch.Length - 3000.0f, 0.0f};
    for (int32_t i = 1; i < 10; ++i) {
        const ZVec3f at = home().players[i].cache.Live().end;
        EXPECT_EQ(at.z, expected_z[i]) << i;
        if (i >= 4) {
            EXPECT_LT(std::fabs(at.x - pitch.Centre_X), pitch.Box_Half_Width) << i;
        }
    }
    // The visitors' midfielders wait on their own box's edge, their forwards on halfway, their defenders in line.
    for (int32_t i = 5; i <= 8; ++i) EXPECT_EQ(visitors().players[i].cache.Live().end.z, pitch.Length - 3000.0f) << i;
    for (int32_t i = 9; i <= 10; ++i) EXPECT_EQ(visitors().players[i].cache.Live().end.z, h) << i;
}

// Within the random offsets of a scale (one per scale given) of the point; the pitch's edges may cut them short.
void Expect_Near(const ZVec3f& at, const ZVec3f& point, float scale, const KTME_Pitch& pitch) {
    EXPECT_LE(std::fabs(at.x - point.x), pitch.Cell_Width * scale) << at.x << " vs " << point.x;
    EXPECT_LE(std::fabs(at.z - point.z), pitch.Cell_Length * scale) << at.z << " vs " << point.z;
}

// The attacking order's outfield players other than the taker, in order.
std::vector<int32_t> Zone_Order(cKTME_Team& side, int32_t taker) {
    const uint8_t* order = side.Get_Player_Order(cKTME_Team::ORDER_ATTACKING);
    std::vector<int32_t> slots;
    for (int32_t k = 0; k < cKTME_Team::ON_PITCH; ++k)
        if (order[k] >= 1 && order[k] <= 10 && order[k] != taker && side.players[order[k]].Is_Active())
            slots.push_back(order[k]);
    return slots;
}

TEST_F(Setups, WithTheDefaultMatchWordsACornerFillsEveryZone) {
    const KTME_Pitch& pitch = control->pitch;
    const float cx = pitch.Centre_X;
    const float G = pitch.Goal_Area_Depth;
    const float post = pitch.Goal_Half_Width;
    const struct {
        const char* name;
        int32_t restarting;  // 0 home (attacking up), 1 visitors
        bool left;
        int32_t players;  // the attacking side's on the pitch; slots above are out of the match
        bool left_later;  // they left after the side's attacking order was built, as in a match
    } cases[] = {{"home, left", 0, true, 11, false},
                 {"home, right", 0, false, 11, false},
                 {"visitors, left", 1, true, 11, false},
                 {"visitors, right", 1, false, 11, false},
                 {"home of eight, left", 0, true, 8, false},
                 {"home down to eight, left", 0, true, 8, true}};
    for (const auto& c : cases) {
        for (int32_t n = 1; n <= 3; ++n) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(n));
            people_test::SeededGame game(Spread_Seed(n));
            cKTME_Team& attack = match.teams[c.restarting];
            cKTME_Team& defence = match.teams[1 - c.restarting];
            const bool up = attack.Is_Attacking_Up();
            const float line = up ? pitch.Length : 0.0f;
            const float in = up ? -1.0f : 1.0f;
            const ZVec3f corner = At(c.left ? 0.0f : pitch.Width, line);
            KTME_BallState& ball = match.ball.Live();
            KTME_Clear_Ball_Links(ball);
            ball.holder = nullptr;
            ball.side = 1 - c.restarting;  // the defenders put it out
            ball.start = ball.end = ball.aim = corner;
            for (int32_t i = 1; i < cKTME_Team::ON_PITCH; ++i) attack.players[i].Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
            attack.Clear_Player_Order();
            if (c.left_later) attack.Get_Player_Order(cKTME_Team::ORDER_ATTACKING);
            for (int32_t i = 1; i < cKTME_Team::ON_PITCH; ++i)
                attack.players[i].Set_Flag(KTME_Stat::OUT_OF_MATCH, i >= c.players);
            const int32_t taker = 6;
            attack.roles[c.left ? KTME_ROLE_CORNER_1 : KTME_ROLE_CORNER_2] = taker;
            attack.roles[c.left ? KTME_ROLE_CORNER_2 : KTME_ROLE_CORNER_1] = 3;
            const ZVec3f keeper_at = defence.players[0].cache.Live().end;
            const ZVec3f own_keeper_at = attack.players[0].cache.Live().end;
            Run_Step(KTME_PLAY_CORNER_SETUP);
            EXPECT_EQ(ball.holder, &attack.players[taker]);
            EXPECT_EQ(attack.players[taker].cache.Live().end, corner);
            const ZVec3f spot = At(cx, line + in * 2.0f * G);
            const ZVec3f edge = At(cx, line + in * 3.0f * G);
            const ZVec3f near_post = At(c.left ? cx - post : cx + post, line);
            const ZVec3f far_post = At(c.left ? cx + post : cx - post, line);
            // One each on the spot, the posts and their goalkeeper, three on the edge of the box, the rest back.
            const std::vector<ZVec3f> zones = {spot, near_post, far_post, keeper_at, edge, edge, edge};
            const std::vector<int32_t> order = Zone_Order(attack, taker);
            ASSERT_EQ(order.size(), static_cast<size_t>(c.players - 2));
            for (size_t i = 0; i < order.size(); ++i) {
                SCOPED_TRACE(order[i]);
                const ZVec3f at = attack.players[order[i]].cache.Live().end;
                if (i < zones.size())
                    Expect_Near(at, zones[i], 2.0f, pitch);
                else
                    Expect_Near(at, At(cx, pitch.Centre_Z), 4.0f, pitch);
            }
            for (int32_t i = c.players; i < cKTME_Team::ON_PITCH; ++i) attack.players[i].Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
            EXPECT_EQ(attack.players[0].cache.Live().end, own_keeper_at);
            // Four defenders on the spot, one on each post, one more about the spot, one on the edge, two back in
            // their own half; the goalkeeper a step off his line.
            const std::vector<ZVec3f> marks = {spot, spot, spot, spot, near_post, far_post, spot, edge};
            for (int32_t slot = 1; slot <= 10; ++slot) {
                SCOPED_TRACE(slot);
                const ZVec3f at = defence.players[slot].cache.Live().end;
                if (slot <= 8) {
                    Expect_Near(at, marks[static_cast<size_t>(slot - 1)], slot == 7 ? 2.3f : 2.0f, pitch);
                } else {
                    Expect_Near(at, At(cx, pitch.Centre_Z), 2.0f, pitch);
                    EXPECT_TRUE(up ? at.z >= pitch.Centre_Z : at.z <= pitch.Centre_Z) << "own half";
                }
            }
            EXPECT_EQ(defence.players[0].cache.Live().end, At(cx, up ? pitch.Length - 250.0f : 250.0f));
        }
    }
}

TEST_F(Setups, AWideFreeKickLevelWithTheGoalLineBringsEverybodyToOneLineWithTheMarkers) {
    const KTME_Pitch& pitch = control->pitch;
    const ZVec3f kick = At(1500.0f, pitch.Length);
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        people_test::SeededGame game(Spread_Seed(n));
        KTME_BallState& ball = match.ball.Live();
        KTME_Clear_Ball_Links(ball);
        ball.holder = nullptr;
        ball.tackled = &home().players[9];  // the fouled player's side takes it
        ball.side = 1;
        ball.start = ball.end = ball.aim = kick;
        const int32_t taker = 4;
        home().roles[KTME_ROLE_ATTACKING_FREE_KICK_1] = taker;
        const ZVec3f own_keeper_at = home().players[0].cache.Live().end;
        Run_Step(KTME_PLAY_WIDE_FREE_KICK_SETUP);
        EXPECT_EQ(match.ball.Live().holder, &home().players[taker]);
        EXPECT_EQ(home().players[taker].cache.Live().end, kick);
        EXPECT_EQ(home().players[0].cache.Live().end, own_keeper_at);
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t i = s == 0 ? 1 : 0; i < 11; ++i)
                if (!(s == 0 && i == taker)) {
                    EXPECT_EQ(match.teams[s].players[i].cache.Live().end.z, pitch.Length - 1000.0f) << s << "/" << i;
                }
        // The default word sends seven attackers into the box, each with the defender of the next slot on him.
        const std::vector<int32_t> order = Zone_Order(home(), taker);
        for (size_t i = 0; i < 7; ++i) {
            SCOPED_TRACE(order[i]);
            const cKTME_Player& marker = visitors().players[i + 1];
            EXPECT_EQ(marker.cache.Live().end, home().players[order[i]].cache.Live().end);
            EXPECT_TRUE(marker.Has_Flag(KTME_Stat::DONE));
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
