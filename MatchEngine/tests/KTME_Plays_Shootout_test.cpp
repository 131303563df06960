/** @file KTME_Plays_Shootout_test.cpp Leaving the pitch, the gatherings and penalty shoot-outs played step by step through the engine. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KTME_Plays.h"
#include "KTME_Staged.h"
#include "cKTME_Match.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

struct Kick {
    int32_t side;  // 1 team A, 2 team B
    bool scored;
    const cKTME_Player* kicker;
    int32_t taken_before;  // by his side
};

struct Tally {
    int32_t ta = 0, sa = 0, tb = 0, sb = 0;
};

class Shootout : public Staged {
protected:
    KTME_PlayState& Live() { return control->cache.Live(); }
    cKTME_Team& Side(int32_t number) { return number == 1 ? home() : visitors(); }
    // Everybody kicks and keeps goal at full ability: every kick is on target and three in four go in.
    void Full_Ability() {
        for (cKTME_Team* side : {&home(), &visitors()})
            for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) side->players[i].Set_Flag(KTME_Stat::FULL_ABILITY, true);
    }
    void Start_From(const Tally& t) {
        home().shootout_kicks = t.ta;
        home().shootout_goals = t.sa;
        visitors().shootout_kicks = t.tb;
        visitors().shootout_goals = t.sb;
    }
    // Steps the engine in the shoot-out period until it leaves it; the kicks as their steps carry them.
    std::vector<Kick> Play_Out(int32_t first_play) {
        Live().period = 27;
        Live().current_play = first_play;
        std::vector<Kick> kicks;
        for (int32_t step = 0; step < 5000 && Live().period == 27; ++step) {
            const Tally before = Counts();
            match.Step_Engine(*control);
            const KTME_PlayState& s = Live();
            if (s.current_play == KTME_PLAY_SHOOTOUT_KICK) {
                const cKTME_Player* kicker = match.ball.Live().shooter;
                kicks.push_back({s.shootout_kick_side, s.shootout_kick_scored, kicker,
                                 s.shootout_kick_side == 1 ? before.ta : before.tb});
            } else {
                EXPECT_EQ(s.shootout_kick_side, 0) << "play " << s.current_play;
            }
            if (s.current_play == KTME_PLAY_SHOOTOUT_CELEBRATION) Check_Celebration();
        }
        EXPECT_EQ(Live().period, KTME_PERIOD_FULL_TIME);
        EXPECT_EQ(Live().current_play, KTME_PLAY_LEAVE_PITCH);
        return kicks;
    }
    Tally Counts() {
        return {home().shootout_kicks, home().shootout_goals, visitors().shootout_kicks, visitors().shootout_goals};
    }
    // Replays the kicks from the tally they started at: team A kicks whenever the counts are level, each kick has
    // an available kicker of the kicking side, nothing is decided before the last kick and it is after it; the
    // sides' counters agree.
    void Check_Kicks(const std::vector<Kick>& kicks, Tally t) {
        ASSERT_FALSE(kicks.empty());
        for (size_t i = 0; i < kicks.size(); ++i) {
            SCOPED_TRACE("kick " + std::to_string(i));
            const Kick& k = kicks[i];
            EXPECT_FALSE(cKTME_Match::Is_Shootout_Decided(t.ta, t.sa, t.tb, t.sb));
            EXPECT_EQ(k.side, t.ta == t.tb ? 1 : 2);
            ASSERT_NE(k.kicker, nullptr);
            EXPECT_EQ(k.kicker->side, &Side(k.side));
            EXPECT_TRUE(k.kicker->Is_Active());
            (k.side == 1 ? t.ta : t.tb) += 1;
            (k.side == 1 ? t.sa : t.sb) += k.scored ? 1 : 0;
        }
        EXPECT_TRUE(cKTME_Match::Is_Shootout_Decided(t.ta, t.sa, t.tb, t.sb));
        const Tally now = Counts();
        EXPECT_EQ(now.ta, t.ta);
        EXPECT_EQ(now.sa, t.sa);
        EXPECT_EQ(now.tb, t.tb);
        EXPECT_EQ(now.sb, t.sb);
    }
    // The winners run to their goalkeeper; the losers stand.
    void Check_Celebration() {
        const bool a_won = home().shootout_goals > visitors().shootout_goals;
        cKTME_Team& winners = a_won ? home() : visitors();
        cKTME_Team& losers = a_won ? visitors() : home();
        const KTME_Pitch& pitch = control->pitch;
        const ZVec3f keeper = winners.players[0].cache.Live().end;
        for (int32_t i = 1; i < cKTME_Team::ON_PITCH; ++i) {
            const cKTME_Player& p = winners.players[i];
            if (!p.Is_Active()) continue;
            EXPECT_LE(std::fabs(p.cache.Live().end.x - keeper.x), pitch.Cell_Width) << i;
            EXPECT_LE(std::fabs(p.cache.Live().end.z - keeper.z), pitch.Cell_Length) << i;
        }
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
            const KTME_PlayerState& live = losers.players[i].cache.Live();
            if (!losers.players[i].Is_Active()) continue;
            EXPECT_EQ(live.end, live.start) << i;
            EXPECT_EQ(live.move_time, 0.0f) << i;
        }
        EXPECT_GE(Live().duration, 150.0f);
    }
};

TEST_F(Shootout, EveryShootOutEndsAtItsDecidingKickWithinFiveKicksASide) {
    Full_Ability();
    bool early = false;
    for (int32_t n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        people_test::SeededGame game(Spread_Seed(n));
        Start_From({});
        home().match_word = visitors().match_word = cKTME_Team::MATCH_WORD_DEFAULT;
        const std::vector<Kick> kicks = Play_Out(0);
        Check_Kicks(kicks, {});
        early = early || kicks.size() < 10;
        // Without a cup favourite team B's forced fifth kick settles every shoot-out within five kicks a side.
        EXPECT_LE(kicks.size(), 10u);
        // The first five kicks of each side are kept in its match word's scored bits.
        uint32_t bits[2] = {};
        int32_t taken[2] = {};
        for (const Kick& k : kicks) {
            const int32_t s = k.side - 1;
            ++taken[s];
            if (k.scored && taken[s] <= 5) bits[s] |= 1u << (taken[s] - 1);
        }
        EXPECT_EQ(home().match_word >> 27, bits[0]);
        EXPECT_EQ(visitors().match_word >> 27, bits[1]);
    }
    EXPECT_TRUE(early);
}

TEST_F(Shootout, TheFifthKickOfTeamBIsForcedByTheScoreAndTheCupFavouriteSavesNothing) {
    Full_Ability();
    const struct {
        const char* name;
        Tally before;  // team B's kick already counted, as at its run-up
        int32_t favourite;
        int32_t scored;  // 1 always, 0 never, -1 either
    } cases[] = {
        {"level before team B's fifth: a goal", {5, 3, 5, 3}, 0, 1},
        {"team A one ahead: saved", {5, 4, 5, 3}, 0, 0},
        {"team B the favourite and level: the save wins", {5, 3, 5, 3}, 2, 0},
        {"team A the favourite: team B's kick is free", {5, 3, 5, 3}, 1, 1},
        {"team B ahead is not forced", {5, 2, 5, 3}, 0, -1},
        {"sudden death is not forced", {6, 4, 6, 4}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core_link.favourite = c.favourite;
        int32_t goals = 0;
        constexpr int32_t RUNS = 12;
        for (int32_t n = 1; n <= RUNS; ++n) {
            people_test::SeededGame game(Spread_Seed(n));
            Start_From(c.before);
            visitors().match_word = cKTME_Team::MATCH_WORD_DEFAULT;
            cKTME_Player& kicker = visitors().players[9];
            Place(kicker, At(5500.0f, 2000.0f));
            match.ball.Set_Shooter(&kicker);
            Live().period = 27;
            Live().current_play = KTME_PLAY_SHOOTOUT_APPROACH;
            match.Step_Engine(*control);
            ASSERT_EQ(Live().current_play, KTME_PLAY_SHOOTOUT_KICK);
            EXPECT_EQ(Live().shootout_kick_side, 2);
            EXPECT_EQ(visitors().shootout_kicks, c.before.tb);
            EXPECT_EQ(visitors().shootout_goals - c.before.sb, Live().shootout_kick_scored ? 1 : 0);
            // Only kicks 1-5 have a scored bit.
            const uint32_t fifth = 1u << 31;
            EXPECT_EQ((visitors().match_word & fifth) != 0, Live().shootout_kick_scored && c.before.tb == 5);
            goals += Live().shootout_kick_scored ? 1 : 0;
        }
        if (c.scored == 1) {
            EXPECT_EQ(goals, RUNS);
        } else if (c.scored == 0) {
            EXPECT_EQ(goals, 0);
        } else {
            EXPECT_GT(goals, 0);
            EXPECT_LT(goals, RUNS);
        }
    }
}

TEST_F(Shootout, ACupFavouriteLevelAtItsFifthKickGoesToSuddenDeathAndLoses) {
    Full_Ability();
    core_link.favourite = 2;
    for (int32_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        people_test::SeededGame game(Spread_Seed(n));
        const Tally start{5, 2, 4, 2};
        Start_From(start);
        const std::vector<Kick> kicks = Play_Out(KTME_PLAY_SHOOTOUT_WALK_BACK);
        Check_Kicks(kicks, start);
        ASSERT_GE(kicks.size(), 2u);
        EXPECT_FALSE(kicks[0].scored);
        EXPECT_GT(home().shootout_goals, visitors().shootout_goals);
        EXPECT_EQ(visitors().shootout_goals, 2);
    }
}

// Long sudden deaths run through the whole kick order and past its spare entry; a side of eight still has a
// kicker of its own for every kick.
TEST_F(Shootout, LongSuddenDeathsEndWithAKickerForEveryKick) {
    Full_Ability();
    for (const int32_t players : {11, 8}) {
        bool past_order = false;
        for (int32_t n = 1; n <= 12; ++n) {
            SCOPED_TRACE(std::to_string(players) + " players, run " + std::to_string(n));
            people_test::SeededGame game(Spread_Seed(n));
            for (int32_t i = players; i < cKTME_Team::ON_PITCH; ++i)
                home().players[i].Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
            home().Clear_Player_Order();
            const Tally start{8, 6, 8, 6};
            Start_From(start);
            const std::vector<Kick> kicks = Play_Out(KTME_PLAY_SHOOTOUT_WALK_BACK);
            Check_Kicks(kicks, start);
            EXPECT_NE(home().shootout_goals, visitors().shootout_goals);
            for (const Kick& k : kicks)
                if (k.side == 1 && k.taken_before % (players + 1) >= players) past_order = true;
        }
        EXPECT_TRUE(past_order);
    }
}

// A side with nobody left (all sent off, injured or gone) misses each of its turns and keeps no goal, so the
// other side, shooting at an empty goal, wins in three turns whoever the cup favours; with nobody on either side
// the shoot-out ends as it stands after the first turn.
TEST_F(Shootout, ASideWithNobodyLeftMissesItsTurnsAndTheShootOutStillEnds) {
    struct Case {
        bool home_empty, away_empty;
        int32_t favourite;  // 0 none, else the side the cup favours
        Tally end;
    };
    const Case cases[] = {
        {true, false, 0, {3, 0, 3, 3}}, {false, true, 0, {3, 3, 3, 0}}, {true, false, 2, {3, 0, 3, 3}},
        {false, true, 1, {3, 3, 3, 0}}, {true, true, 0, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.home_empty) + std::to_string(c.away_empty) + std::to_string(c.favourite));
        ASSERT_TRUE(Set_Up());
        people_test::SeededGame game(Spread_Seed(3));
        core_link.favourite = c.favourite;
        for (int32_t side = 1; side <= 2; ++side)
            if (side == 1 ? c.home_empty : c.away_empty)
                for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) Side(side).players[i].Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
        Start_From({});
        Live().period = 27;
        Live().current_play = 0;
        int32_t kicks = 0;
        for (int32_t step = 0; step < 5000 && Live().period == 27; ++step) {
            match.Step_Engine(*control);
            if (Live().shootout_kick_side == 0) continue;
            ++kicks;
            const cKTME_Player* kicker = match.ball.Live().shooter;
            ASSERT_NE(kicker, nullptr);
            EXPECT_TRUE(kicker->Is_Active());
            EXPECT_TRUE(Live().shootout_kick_scored) << "nobody keeps goal";
        }
        EXPECT_EQ(Live().period, KTME_PERIOD_FULL_TIME);
        const Tally t = Counts();
        EXPECT_EQ(std::vector<int32_t>({t.ta, t.sa, t.tb, t.sb}), std::vector<int32_t>({c.end.ta, c.end.sa, c.end.tb, c.end.sb}));
        EXPECT_EQ(kicks, c.end.sa + c.end.sb) << "only the side with players kicks";
    }
}

TEST_F(Shootout, TheKickersComeInTheirSidesKickOrder) {
    Full_Ability();
    people_test::SeededGame game(5);
    const uint8_t* order = home().Get_Player_Order(cKTME_Team::ORDER_KICKS);
    std::vector<uint8_t> expected(order, order + 3);
    Start_From({});
    Live().period = 27;
    Live().current_play = KTME_PLAY_SHOOTOUT_GATHER;
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        match.Step_Engine(*control);
        ASSERT_EQ(Live().current_play, KTME_PLAY_SHOOTOUT_NEXT_KICKER);
        const cKTME_Player* kicker = match.ball.Live().shooter;
        ASSERT_NE(kicker, nullptr);
        EXPECT_EQ(kicker->slot, expected[k]);
        EXPECT_EQ(kicker->cache.Live().end, At(control->pitch.Centre_X, 2000.0f));
        // The goalkeeper of the side not kicking stands in goal; the kicking side's waits beside it.
        EXPECT_EQ(visitors().players[0].cache.Live().end, At(control->pitch.Centre_X, 0.0f));
        EXPECT_EQ(home().players[0].cache.Live().end, At(control->pitch.Centre_X + 3000.0f, 1000.0f));
        // Team B takes its turn; then team A's next.
        home().Count_Shootout_Kick();
        visitors().Count_Shootout_Kick();
        Live().current_play = KTME_PLAY_SHOOTOUT_WALK_BACK;
    }
}

TEST_F(Shootout, TheKickerWalksBackToHisOwnHalfOfTheShootOutEnd) {
    people_test::SeededGame game(3);
    cKTME_Player& kicker = home().players[4];
    Place(kicker, At(5500.0f, 5000.0f));
    match.ball.Set_Shooter(&kicker);
    Live().period = 27;
    Live().current_play = KTME_PLAY_SHOOTOUT_KICK;
    home().last_kick_scored = true;
    match.Step_Engine(*control);
    ASSERT_EQ(Live().current_play, KTME_PLAY_SHOOTOUT_WALK_BACK);
    EXPECT_NEAR(kicker.cache.Live().end.z, 8500.0f / 3.0f, 0.01f);
    EXPECT_GT(Live().duration, 0.0f);
    EXPECT_EQ(home().players[7].cache.Live().move_time, 0.0f);
}

// Each side gathers round its club's own point, drawn from a stream of its own: the same in every match, and only
// the players' offsets (three draws each) step the game's stream.
TEST_F(Shootout, EachSideGathersRoundItsClubsOwnPoint) {
    const KTME_Pitch& pitch = control->pitch;
    const struct {
        int32_t play;
        float scale;
        float towards_own_half;  // how far team A's point moves up per unit of its offset
    } cases[] = {{KTME_PLAY_INTERVAL_GATHER, 1.0f, 1.0f}, {KTME_PLAY_SHOOTOUT_GATHER, 0.5f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.play);
        std::vector<ZVec3f> points[2];
        for (const int32_t seed : {11, 4242}) {
            people_test::SeededGame game(seed);
            match.ball.Live().holder = &home().players[3];
            match.ball.Live().shooter = &home().players[3];
            Live().period = c.play == KTME_PLAY_INTERVAL_GATHER ? 15 : 27;
            Live().current_play = 0;
            match.Step_Engine(*control);
            ASSERT_EQ(Live().current_play, c.play);
            int32_t expected = seed;
            for (int32_t k = 0; k < 3 * 2 * cKTME_Team::ON_PITCH; ++k) Random_Next_Seed(&expected);
            EXPECT_EQ(Game_Random_Seed, expected);
            for (int32_t s = 0; s < 2; ++s) {
                // The point is where the offsets leave the players' spread centred.
                float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
                for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
                    const ZVec3f at = match.teams[s].players[i].cache.Live().end;
                    min_x = std::min(min_x, at.x);
                    max_x = std::max(max_x, at.x);
                    min_z = std::min(min_z, at.z);
                    max_z = std::max(max_z, at.z);
                }
                EXPECT_LE(max_x - min_x, 2.0f * pitch.Cell_Width * c.scale);
                EXPECT_LE(max_z - min_z, 2.0f * pitch.Cell_Length * c.scale);
                points[s].push_back(At((min_x + max_x) / 2.0f, (min_z + max_z) / 2.0f));
            }
            if (c.play == KTME_PLAY_SHOOTOUT_GATHER) {
                EXPECT_EQ(match.ball.Live().holder, nullptr);
                EXPECT_EQ(match.ball.Live().shooter, nullptr);
            }
            // The step lasts until the last of them arrives, and the interval with it.
            EXPECT_GE(Live().duration, 50.0f);
            if (c.play == KTME_PLAY_INTERVAL_GATHER) {
                EXPECT_EQ(Live().period_end, control->match_time + Live().duration);
            }
        }
        for (int32_t s = 0; s < 2; ++s) {
            // Both matches put the side round one point, left of centre for team A, right for team B.
            EXPECT_LE(std::fabs(points[s][0].x - points[s][1].x), 2.0f * pitch.Cell_Width * c.scale);
            EXPECT_LE(std::fabs(points[s][0].z - points[s][1].z), 2.0f * pitch.Cell_Length * c.scale);
            const float e = s == 0 ? pitch.Centre_X - points[s][0].x : points[s][0].x - pitch.Centre_X;
            EXPECT_GT(e, -pitch.Cell_Width * c.scale);
            EXPECT_LT(e, pitch.Box_Depth + pitch.Cell_Width * c.scale);
            const float up = s == 0 ? points[s][0].z - pitch.Centre_Z : pitch.Centre_Z - points[s][0].z;
            EXPECT_NEAR(up, e * c.towards_own_half, 2.0f * pitch.Cell_Length * c.scale);
        }
    }
}

TEST_F(Shootout, AtTheWhistleEverybodyWalksToTheTouchlineAtHalfway) {
    Live().start_time = 4000.0f;
    Live().duration = 1000.0f;
    Live().period = 12;
    Live().current_play = 0;
    match.Step_Engine(*control);
    ASSERT_EQ(Live().current_play, KTME_PLAY_LEAVE_PITCH);
    float longest = 0.0f;
    for (cKTME_Team* side : {&home(), &visitors()})
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
            const KTME_PlayerState& live = side->players[i].cache.Live();
            EXPECT_EQ(live.end, At(0.0f, control->pitch.Centre_Z)) << i;
            longest = std::max(longest, live.move_time);
        }
    EXPECT_EQ(Live().duration, longest);
    EXPECT_EQ(Live().period_end, 5000.0f + longest);
    cKTME_Player loose;
    for (KTME_CurrentPlayFunction play : {&Play_Leave_Pitch, &Play_Interval_Gather, &Play_Shootout_Next_Kicker,
                                          &Play_Shootout_Kick, &Play_Shootout_Celebration}) {
        EXPECT_EQ(play(nullptr), -1);
        EXPECT_EQ(play(&loose), -1);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
