/** @file KTME_Choice_test.cpp The success table, the open-play tables by style, the decision to shoot and the restart after a foul. */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "KTME_Choice.h"
#include "KTME_Staged.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

TEST(KTME_Success_Table, FlatThenRisingEveryThreeEntriesThenFlatAndClampedAtBothEnds) {
    const struct {
        int32_t i, value;
    } cases[] = {{INT_MIN, 10}, {-1, 10}, {0, 10}, {69, 10}, {71, 10}, {72, 11}, {74, 11}, {75, 12},
                 {100, 20}, {186, 49}, {188, 49}, {189, 50}, {200, 50}, {201, 50}, {INT_MAX, 50}};
    for (const auto& c : cases) EXPECT_EQ(KTME_Success(c.i), c.value) << c.i;
    for (int32_t i = 1; i < KTME_SUCCESS_ENTRIES; ++i) {
        EXPECT_GE(KTME_Success(i) - KTME_Success(i - 1), 0);
        EXPECT_LE(KTME_Success(i) - KTME_Success(i - 1), 1);
    }
}

TEST(KTME_Open_Play, EachStyleByDrawSkillAndTarget) {
    const struct {
        int32_t style, r, k;
        bool target;
        int32_t play;
    } cases[] = {
        {1, 0, 51, true, 49},   {1, 19, 50, true, 44},  {1, 20, 51, false, 44}, {1, 24, 50, false, 45},
        {1, 59, 51, true, 45},  {1, 60, 10, true, 46},  {1, 69, 90, true, 47},  {1, 70, 90, true, 54},
        {1, 99, 10, false, 54}, {2, 19, 51, true, 49},  {2, 20, 50, true, 47},  {2, 20, 50, false, 45},
        {2, 24, 51, true, 44},  {2, 25, 51, true, 47},  {2, 54, 10, false, 45}, {2, 55, 51, true, 47},
        {2, 59, 50, true, 45},  {2, 60, 51, true, 45},  {2, 65, 51, true, 46},  {2, 70, 50, true, 54},
        {3, 14, 51, true, 49},  {3, 14, 50, true, 44},  {3, 15, 51, true, 47},  {3, 19, 50, true, 44},
        {3, 20, 51, true, 44},  {3, 24, 50, true, 47},  {3, 25, 51, true, 46},  {3, 59, 50, false, 45},
        {3, 60, 51, true, 45},  {3, 69, 50, true, 45},  {3, 70, 51, true, 54},  {4, 25, 51, true, 46},
        {4, 15, 51, true, 47},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KTME_Open_Play_By_Style(c.style, c.r, c.k, c.target), c.play)
            << "style " << c.style << " r " << c.r << " k " << c.k << " target " << c.target;
}

class Choice : public Staged {};

TEST_F(Choice, HeShootsByDistanceBandPlayersInTheWayAndTheDraw) {
    const struct {
        float distance;
        int32_t blockers, r;
        bool shoots;
    } cases[] = {
        {4250.0f, 0, 99, false},  // a quarter of the length or more: never, and no draw
        {4000.0f, 0, 81, true},   {4000.0f, 0, 80, false}, {4000.0f, 1, 90, false}, {4000.0f, 2, 91, true},
        {4000.0f, 3, 99, false},  {3500.0f, 0, 71, true},  {3500.0f, 0, 70, false}, {3500.0f, 2, 91, true},
        {3500.0f, 1, 90, false},  {2000.0f, 0, 56, true},  {2000.0f, 0, 55, false}, {2000.0f, 1, 71, true},
        {2000.0f, 2, 70, false},  {2000.0f, 3, 99, false}, {900.0f, 0, 0, true},    {900.0f, 4, 0, true},
    };
    for (const auto& c : cases) {
        Place(*holder, Before_Goal(c.distance));
        for (int32_t b = 0; b < 4; ++b) {
            // Blockers stand on the line to goal, outfield players of the other side.
            const float along = c.distance * 0.2f * static_cast<float>(b + 1);
            Place(visitors().players[1 + b], b < c.blockers ? Before_Goal(c.distance - along)
                                                            : At(10900.0f, 600.0f * static_cast<float>(b + 1)));
        }
        const int32_t seed = Seed_For(c.r);
        people_test::SeededGame game(seed);
        EXPECT_EQ(match.Should_Shoot(*control), c.shoots) << c.distance << " " << c.blockers << " " << c.r;
        int32_t expected = seed;
        if (c.distance < 4250.0f) Random_Next_Seed(&expected);
        EXPECT_EQ(Game_Random_Seed, expected);
    }
}

TEST_F(Choice, AFoulGivesAPenaltyInTheBoxElseTheFreeKickOfWhereItHappened) {
    cKTME_Player* fouled = &home().players[7];
    const bool up = fouled->Is_Attacking_Up();
    const KTME_Pitch& pitch = control->pitch;
    // Distances from the goal line he attacks.
    auto towards = [&](float x, float from_goal) { return At(x, up ? pitch.Length - from_goal : from_goal); };
    const struct {
        ZVec3f at;
        int32_t play;
    } cases[] = {
        {towards(5500, 1500), 39},
        {towards(9100, 3000), 39},                          // on the box's front line
        {towards(5500, 3100), 19},                          // outside the box, central, attacking third
        {towards(5500, 7000), 24},                          // central in his attacking half
        {towards(1000, 1500), 34},                          // wide
        {towards(9000, 7000), 34},
        {towards(5500, 9500), 29},                          // his own half
    };
    for (const auto& c : cases) {
        KTME_BallState& ball = match.ball.Live();
        ball.tackled = fouled;
        ball.aim = ball.start = ball.end = c.at;
        ball.flight_time = 9.0f;
        control->cache.Live().current_play = 51;
        match.Restart_After_Foul(*control);
        EXPECT_EQ(control->cache.Live().current_play, c.play) << c.at.x << "," << c.at.z;
        if (c.play == 39) {
            const ZVec3f spot = towards(5500, 2000);
            EXPECT_EQ(ball.aim, spot);
            EXPECT_EQ(ball.start, spot);
            EXPECT_EQ(ball.end, spot);
            EXPECT_EQ(ball.flight_time, 1.0f);
        } else {
            EXPECT_EQ(ball.end, c.at);
        }
    }
    // Nobody fouled: nothing changes.
    match.ball.Live().tackled = nullptr;
    control->cache.Live().current_play = 51;
    match.Restart_After_Foul(*control);
    EXPECT_EQ(control->cache.Live().current_play, 51);
}

TEST_F(Choice, OpenPlayCrossesFromWideInTheThirdAndRunsIntoSpace) {
    holder->Set_Flag(KTME_Stat::FULL_ABILITY, true);  // long pass rating 100: a cross below a draw of 50
    const KTME_Pitch& pitch = control->pitch;
    const float third = holder->Is_Attacking_Up() ? pitch.Length - 2000.0f : 2000.0f;
    const float middle = holder->Is_Attacking_Up() ? 6000.0f : 11000.0f;
    const struct {
        ZVec3f ball;
        float space;
        int32_t r;
        int32_t play;
    } cases[] = {
        {At(1000, third), 100.0f, 49, 48},
        {At(1000, third), 100.0f, 50, 45},   // the draw too high: style 1's table
        {At(5500, third), 100.0f, 0, 49},    // central: no cross; skilled runs
        {At(1000, middle), 5000.0f, 10, 0},  // space: a run or a carry on the next draw
    };
    for (const auto& c : cases) {
        match.ball.Live().end = c.ball;
        Place(*holder, c.ball);
        const int32_t seed = Seed_For(c.r);
        people_test::SeededGame game(seed);
        control->cache.Live().current_play = 0;
        match.Choose_Open_Play_Style1(*control, c.space);
        if (c.play != 0) {
            const int32_t k = holder->Get_Player()->Get_Effective_Skill(9);
            const int32_t expected = c.play == 45 || c.play == 49 ? KTME_Open_Play_By_Style(1, c.r, k, false) : c.play;
            EXPECT_EQ(control->cache.Live().current_play, expected) << c.r;
        } else {
            int32_t s = seed;
            Random_Next_Seed(&s);
            EXPECT_EQ(control->cache.Live().current_play, (Random_Next_Seed(&s) & 1) != 0 ? 49 : 54);
        }
    }
}


TEST_F(Choice, ABallOutOfPlayGivesTheRestartOfWhereItWent) {
    const KTME_Pitch& pitch = control->pitch;
    // Where the ball went and the draw that chooses between a goal kick and a corner.
    const struct {
        int32_t kind, before, parity;
        float end_z;
        int32_t after;
    } cases[] = {
        {KTME_BALL_OVER_TOUCHLINE, 45, 0, 9000.0f, 11}, {KTME_BALL_IN_GOAL, 55, 0, 17100.0f, 61},
        {KTME_BALL_OVER_GOAL_LINE, 52, 0, 17100.0f, 6}, {KTME_BALL_OVER_GOAL_LINE, 52, 1, 17100.0f, 14},
        {KTME_BALL_OVER_GOAL_LINE, 48, 1, -50.0f, 14},  {7, 46, 1, 8500.0f, 14},  // any other kind: the goal line
        {KTME_BALL_OVER_GOAL_LINE, 61, 1, 17100.0f, 1}, // a goal goes on to the kick-off as if in play
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Hold_At(At(5000.0f, 8000.0f));
        KTME_BallState& ball = match.ball.Live();
        ball.holder = nullptr;
        ball.aim = At(11000.0f, c.end_z);
        ball.end = At(10000.0f, c.end_z);
        match.ball.out_of_play = c.kind;
        Play() = c.before;
        people_test::SeededGame game(Seed_For(c.parity, 2));
        match.Choose_Next_Play(*control);
        EXPECT_EQ(Play(), c.after);
        if (c.after == 11) {
            EXPECT_EQ(ball.end, At(11000.0f, c.end_z));
        }
        if (c.after == 14) {
            // The corner belongs to the side defending the goal line of the half the ball went into.
            const bool far_half = c.end_z >= pitch.Length / 2.0f;
            EXPECT_EQ(ball.side, far_half == home().Is_Attacking_Up() ? 1 : 0);
            EXPECT_EQ(ball.end.x, pitch.Width);
            EXPECT_EQ(ball.end.z, c.end_z < pitch.Centre_Z ? 0.0f : pitch.Length);
        }
        if (c.after == 6) {
            EXPECT_LT(std::fabs(ball.end.z - (c.end_z < 0 ? 0.0f : pitch.Length)), pitch.Box_Depth);
        }
    }
    // A restart already under way is left to go on.
    match.ball.out_of_play = KTME_BALL_OVER_TOUCHLINE;
    Hold_At(At(11000.0f, 5000.0f));
    Play() = KTME_PLAY_THROW_IN_SETUP;
    match.Choose_Next_Play(*control);
    EXPECT_EQ(Play(), KTME_PLAY_THROW_IN_PAUSE);
}

TEST_F(Choice, WithoutAHolderShotsEndAndTheGoalkeeperPicksUpAtHisFeet) {
    const struct {
        int32_t before, after;
    } cases[] = {{55, 61}, {56, 53}, {57, 6}, {58, 6}, {59, 6}, {60, 6}, {61, 1}, {45, 53}, {23, 53}, {63, 53}};
    for (const auto& c : cases) {
        Hold_At(At(5000.0f, 8000.0f));
        match.ball.Live().holder = nullptr;
        Play() = c.before;
        match.Choose_Next_Play(*control);
        EXPECT_EQ(Play(), c.after) << c.before;
    }
    // The ball at his feet in his own box: each goalkeeper takes it, but not after a goal.
    for (cKTME_Team* side : {&home(), &visitors()}) {
        cKTME_Player& keeper = side->players[0];
        const ZVec3f own = At(5200.0f, keeper.Is_Attacking_Up() ? 700.0f : 16300.0f);
        Place(keeper, own);
        for (int32_t before : {55, 45, 61}) {
            Hold_At(own);
            KTME_BallState& ball = match.ball.Live();
            ball.holder = nullptr;
            ball.shooter = ball.tackled = ball.receiver = &home().players[3];
            Play() = before;
            match.Choose_Next_Play(*control);
            if (before == 61) {
                EXPECT_EQ(Play(), 1);
                continue;
            }
            EXPECT_EQ(Play(), 63);
            EXPECT_EQ(ball.holder, &keeper);
            EXPECT_EQ(ball.shooter, nullptr);
            EXPECT_EQ(ball.tackled, nullptr);
            EXPECT_EQ(ball.receiver, nullptr);
        }
        Place(keeper, At(100.0f, 1000.0f));
    }
}

TEST_F(Choice, SetPlaysStepOnToTheirNextStepUntilTheKick) {
    Hold_At(At(5000.0f, 8000.0f));
    for (int32_t code = 1; code <= 43; ++code) {
        const bool kick = code == 3 || code == 4 || code == 5 || code == 10 || code == 13 || (code >= 18 && (code - 18) % 5 == 0);
        Hold_At(At(5000.0f, 8000.0f));
        Play() = code;
        match.Choose_Next_Play(*control);
        if (kick) {
            EXPECT_NE(Play(), code + 1) << code;
        } else {
            EXPECT_EQ(Play(), code + 1) << code;
        }
    }
}

// The foul ladder over many draws: which of booking, sending-off and injury ever come.
class Fouls : public Choice {
protected:
    std::set<int32_t> Outcomes(int32_t own_yellows, int32_t other_cards, int32_t injuries) {
        cKTME_Player& tackler = visitors().players[4];
        cKTME_Player& tackled = home().players[9];
        tackler.Set_Flag(KTME_Stat::FULL_ABILITY, true);  // a foul rating of 100
        std::fill(std::begin(visitors().cards), std::end(visitors().cards), 0u);
        for (int32_t i = 0; i < own_yellows; ++i) visitors().cards[i] = tackler.player.GetItemIndex();
        for (int32_t i = 0; i < other_cards; ++i) visitors().cards[own_yellows + i] = visitors().players[6].player.GetItemIndex();
        for (int32_t i = 0; i < cKTME_Team::INJURIES; ++i)
            home().injuries[i].player = i < injuries ? home().players[2 + i].player.GetItemIndex() : uint16_t{0};
        std::set<int32_t> seen;
        for (int32_t n = 1; n <= 3000; ++n) {
            people_test::SeededGame game(Spread_Seed(n));
            Hold_At(Before_Goal(8000.0f));
            KTME_BallState& ball = match.ball.Live();
            ball.tackled = &tackled;
            ball.tackler = &tackler;
            Play() = KTME_PLAY_FOUL_TACKLE;
            match.Choose_Next_Play(*control);
            seen.insert(Play());
            if (Play() == 24 || Play() == 29) {
                EXPECT_EQ(ball.holder, nullptr);
                EXPECT_EQ(ball.end, ball.aim);
                EXPECT_EQ(ball.flight_time, 1.0f);
            }
        }
        return seen;
    }
};

TEST_F(Fouls, CardsAndInjuriesKeepToTheRoomInTheirLists) {
    const struct {
        int32_t yellows, others, injuries;
        bool booking, sending_off, injury;
    } cases[] = {
        {0, 0, 0, true, true, true},
        {0, 10, 0, false, false, true},   // a full card list: no card at all
        {1, 7, 0, true, true, true},      // a second yellow while the red still fits
        {1, 7, 3, true, true, false},     // three injuries listed: no more
        {1, 8, 0, false, true, true},     // no second yellow at nine cards
    };
    for (const auto& c : cases) {
        const std::set<int32_t> seen = Outcomes(c.yellows, c.others, c.injuries);
        const std::string where = std::to_string(c.yellows) + "/" + std::to_string(c.others) + "/" + std::to_string(c.injuries);
        EXPECT_EQ(seen.contains(64), c.booking) << where;
        EXPECT_EQ(seen.contains(65), c.sending_off) << where;
        EXPECT_EQ(seen.contains(66), c.injury) << where;
        for (int32_t p : seen) EXPECT_TRUE(p == 64 || p == 65 || p == 66 || p == 24 || p == 29) << where << ": " << p;
    }
}

// The holder in midfield and one opponent at a chosen distance with chosen skills.
class Challenges : public Choice {
protected:
    void Skills(cKTME_Player& p, int32_t s04_09, int32_t s13_21) {
        cKT_Player* person = p.Get_Player();
        person->Set_Skill_Field_1(100);
        for (int32_t f : {4, 9}) person->Set_Skill_Field(f, s04_09);
        for (int32_t f : {13, 21}) person->Set_Skill_Field(f, s13_21);
        person->Set_Skill_Field(20, 50);
    }
    // The challenge's outcome (50, 51, else 0) over seeds 1-400, with the opponent `gap` away (by default the
    // away side's player 4 against the home holder).
    std::vector<int32_t> Run(float gap, int32_t period, cKTME_Player* against = nullptr) {
        cKTME_Player& opponent = against != nullptr ? *against : visitors().players[4];
        std::vector<int32_t> plays;
        for (int32_t n = 1; n <= 400; ++n) {
            people_test::SeededGame game(Spread_Seed(n));
            Hold_At(At(5500.0f, 8500.0f));
            match.ball.Live().side = holder->side->Is_Team_A() ? 0 : 1;
            Place(opponent, At(5500.0f + gap, 8500.0f));
            opponent.Set_Flag(KTME_Stat::DONE, false);
            control->cache.Live().period = period;
            Play() = KTME_PLAY_SHORT_PASS;
            match.Choose_Next_Play(*control);
            plays.push_back(Play() == KTME_PLAY_DISPOSSESSED || Play() == KTME_PLAY_FOUL_TACKLE ? Play() : 0);
        }
        return plays;
    }
};

TEST_F(Challenges, OnlyTheOpponentsRatingsDecideAndNoFoulInStoppageTime) {
    cKTME_Player& opponent = visitors().players[4];
    // Far above: entry 25 or more, never beaten by a draw in (0, 1].
    Skills(opponent, 99, 1);
    for (int32_t period : {4, 5}) {
        for (int32_t p : Run(200.0f, period)) {
            EXPECT_NE(p, KTME_PLAY_DISPOSSESSED);
            EXPECT_NE(p, KTME_PLAY_FOUL_TACKLE);
        }
    }
    EXPECT_TRUE(opponent.Has_Flag(KTME_Stat::DONE));
    // Far below: entry 10, m = 0.4, and the home holder's edge of 0.08 moves it up for him and down for an away
    // holder: dispossessed exactly when the draw is above m, fouled only when it lies within the band of 0.5.
    Skills(opponent, 1, 99);
    Skills(*holder, 99, 1);
    cKTME_Player* const home_holder = holder;
    const struct {
        cKTME_Player* holder;
        cKTME_Player* opponent;
        float m;
    } sides[] = {{home_holder, &opponent, 0.48f}, {&visitors().players[9], &home().players[4], 0.32f}};
    int32_t lost[2] = {};
    for (int32_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        holder = sides[side].holder;
        // The home holder steps well away, so that the away holder's nearest opponent is the one chosen.
        if (side == 1) Place(*home_holder, At(500.0f, 2000.0f));
        Skills(*sides[side].opponent, 1, 99);
        const std::vector<int32_t> plays = Run(200.0f, 4, sides[side].opponent);
        int32_t fouls = 0;
        for (int32_t n = 1; n <= 400; ++n) {
            int32_t s = Spread_Seed(n);
            const float u = Random_Float(&s);
            const int32_t p = plays[static_cast<size_t>(n - 1)];
            EXPECT_EQ(p == KTME_PLAY_DISPOSSESSED, u > sides[side].m) << n;
            if (p == KTME_PLAY_DISPOSSESSED) ++lost[side];
            if (p == KTME_PLAY_FOUL_TACKLE) {
                ++fouls;
                EXPECT_GT(u + 0.5f, sides[side].m);
            }
        }
        EXPECT_GT(fouls, 0);
    }
    Place(*holder, At(10500.0f, 2000.0f));
    holder = home_holder;
    EXPECT_GT(lost[0], 100);
    EXPECT_GT(lost[1], lost[0] + 40);
    const std::vector<int32_t> open = Run(200.0f, 4);
    // The holder's own ratings change nothing.
    Skills(*holder, 1, 99);
    EXPECT_EQ(Run(200.0f, 4), open);
    // In stoppage time the same draws never give a foul.
    for (int32_t p : Run(200.0f, 5)) EXPECT_NE(p, KTME_PLAY_FOUL_TACKLE);
    // Beyond a quarter of the scatter range there is no challenge.
    for (int32_t p : Run(260.0f, 4)) EXPECT_NE(p, KTME_PLAY_DISPOSSESSED);
}

TEST_F(Choice, APassToAPlayerOffsideGivesTheOtherSideAFreeKickWhereHeStood) {
    ASSERT_TRUE(home().Is_Attacking_Up());
    Place(visitors().players[0], At(5500.0f, 16800.0f));
    Place(visitors().players[1], At(5000.0f, 13000.0f));  // team A's line at 13,000
    for (int32_t i = 2; i < cKTME_Team::ON_PITCH; ++i) Place(visitors().players[i], At(10900.0f, 9000.0f - 100.0f * static_cast<float>(i)));
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) Place(home().players[i], At(100.0f, 500.0f * static_cast<float>(i + 1)));
    cKTME_Player& offside = home().players[8];
    const ZVec3f stood = At(4000.0f, 14000.0f);
    Place(offside, stood);
    KTME_BallState& completed = match.ball.cache.Get_At(0);
    completed.start = At(5000.0f, 9000.0f);
    completed.end = At(4500.0f, 15000.0f);
    const struct {
        int32_t before, side;
        bool caught;
    } cases[] = {{45, 0, true}, {46, 0, true}, {47, 0, true}, {48, 0, true}, {23, 0, true}, {28, 0, true},
                 {33, 0, true}, {38, 0, true}, {44, 0, false}, {18, 0, false}, {45, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Hold_At(At(4500.0f, 15000.0f));
        KTME_BallState& ball = match.ball.Live();
        ball.side = c.side;
        ball.receiver = ball.last_touch = &offside;
        control->initiative_side = 0;
        Play() = c.before;
        match.Choose_Next_Play(*control);
        EXPECT_EQ(Play() == KTME_PLAY_OWN_HALF_FREE_KICK_SETUP, c.caught);
        if (!c.caught) continue;
        EXPECT_EQ(ball.holder, nullptr);
        EXPECT_EQ(ball.receiver, nullptr);
        EXPECT_EQ(ball.last_touch, nullptr);
        EXPECT_EQ(ball.aim, stood);
        EXPECT_EQ(ball.start, stood);
        EXPECT_EQ(ball.end, stood);
        EXPECT_EQ(ball.flight_time, 1.0f);
        EXPECT_EQ(ball.flags & 1u, 1u);
        EXPECT_EQ(control->initiative_side, 1);
    }
}

TEST_F(Fouls, AfterACardOrAnInjuryTheFreeKickIsSetUpWithTheBallStoppedAtItsAim) {
    cKTME_Player& tackled = home().players[9];
    const struct {
        int32_t before, injuries;
        bool injury_possible;
    } cases[] = {{64, 0, true}, {65, 0, true}, {64, 3, false}, {66, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        for (int32_t i = 0; i < cKTME_Team::INJURIES; ++i)
            home().injuries[i].player = i < c.injuries ? home().players[2 + i].player.GetItemIndex() : uint16_t{0};
        std::set<int32_t> seen;
        // An injury comes with one card in 250: enough seeds that one shows.
        for (int32_t n = 1; n <= 2500; ++n) {
            people_test::SeededGame game(Spread_Seed(n));
            Hold_At(Before_Goal(8000.0f));
            KTME_BallState& ball = match.ball.Live();
            ball.tackled = &tackled;
            ball.end = Before_Goal(7000.0f);
            ball.flight_time = 9.0f;
            Play() = c.before;
            match.Choose_Next_Play(*control);
            seen.insert(Play());
            if (Play() == KTME_PLAY_INJURY) continue;
            EXPECT_EQ(Play(), KTME_PLAY_FREE_KICK_SETUP) << n;
            EXPECT_EQ(ball.holder, nullptr);
            EXPECT_EQ(ball.start, ball.aim);
            EXPECT_EQ(ball.end, ball.aim);
            EXPECT_EQ(ball.flight_time, 1.0f);
        }
        EXPECT_EQ(seen.contains(KTME_PLAY_INJURY), c.injury_possible);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
