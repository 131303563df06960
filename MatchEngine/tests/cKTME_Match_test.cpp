/** @file cKTME_Match_test.cpp The match periods and their ends, stoppage draws, intervals, pauses, the shoot-out's end, the engine step and the play table. */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KTME_MatchWorld.h"
#include "KTME_Play_Mechanics.h"
#include "KTME_Plays.h"
#include "cKTME_Match.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

class Periods : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        ASSERT_TRUE(Set_Up());
        KTME_Look_Ahead = 1;
    }
    KTME_PlayState& Live() { return control->cache.Live(); }
    int32_t From(int32_t period) {
        Live().period = period;
        return match.Next_Period(*control);
    }
};

int32_t Play_Seven(cKTME_Player*) { return 7; }

// A scripted shoot-out: the sides kick in turn, team A always scores, team B misses its tenth kick. The home
// goalkeeper runs in every step, so his turn stands for the kick.
cKTME_Match* g_match = nullptr;
int32_t g_kicks = 0;

int32_t Play_Pick_Kicker(cKTME_Player* p) {
    if (p->side == &g_match->teams[0] && p->slot == 0)
        g_match->ball.Set_Shooter(&g_match->teams[g_kicks % 2].players[1 + (g_kicks / 2) % 10]);
    return 1;
}

int32_t Play_Kick(cKTME_Player* p) {
    if (p->side == &g_match->teams[0] && p->slot == 0) {
        g_match->teams[g_kicks % 2].Record_Shootout_Kick(g_kicks % 2 == 0 || g_kicks / 2 < 9);
        ++g_kicks;
    }
    return 1;
}

// A play that makes every step of open play last a minute.
int32_t Play_Minute(cKTME_Player*) {
    KTME_PlayState& live = KTME_Game_Control->cache.Live();
    if (live.period != 3 && live.period != 9) live.duration = KTME_UNITS_PER_MINUTE;
    return 1;
}
int32_t Play_Error(cKTME_Player*) { return -1; }

// Leaves everybody to the default movement and notes the code it ran under.
int32_t Default_Play_Code = 0;
int32_t Play_Leave_To_Default(cKTME_Player* p) {
    const cKTME_Control* control = KTME_Play_Control(p);
    if (control == nullptr) return -1;
    Default_Play_Code = control->cache.Live().current_play;
    return 1;
}

}  // namespace

TEST_F(Periods, TheTieQuestionsDecideWhatFollowsTheStoppages) {
    const struct {
        const char* name;
        int32_t from;
        bool extra_allowed, extra_needed, penalties;
        int32_t to;
        uint16_t flags;
    } rows[] = {
        {"normal match", 11, false, false, false, 12, 0},
        {"league allows extra time but not needed", 11, true, false, true, 12, 0},
        {"tie goes to extra time", 11, true, true, false, 14, KTME_FLAG_EXTRA_TIME},
        {"straight to a shoot-out", 11, false, false, true, 27, KTME_FLAG_SHOOT_OUT},
        {"shoot-out after extra time", 25, true, true, true, 27, KTME_FLAG_SHOOT_OUT},
        {"won in extra time", 25, true, true, false, 12, 0},
        {"shoot-out over", 27, false, false, false, 13, 0},
        {"full time stays over", 12, false, false, false, 13, 0},
        {"reserved stays", 28, false, false, false, 28, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        control->flags = 0;
        core_link.extra_time_allowed = r.extra_allowed;
        core_link.extra_time_needed = r.extra_needed;
        core_link.penalties_needed = r.penalties;
        EXPECT_EQ(From(r.from), r.to);
        EXPECT_EQ(Live().period, r.to);
        EXPECT_EQ(control->flags & (KTME_FLAG_EXTRA_TIME | KTME_FLAG_SHOOT_OUT), r.flags);
    }
    // The questions see each side's goals.
    home().Add_Goal(&home().players[9]);
    core_link.asked.clear();
    From(11);
    ASSERT_FALSE(core_link.asked.empty());
    EXPECT_EQ(core_link.asked[0], std::make_pair(1, 0));
}

TEST_F(Periods, PeriodEndsAndStoppagesDrawnOnceEachOverAWholeMatch) {
    people_test::SeededGame seed(31337);
    core_link.extra_time_allowed = core_link.extra_time_needed = core_link.penalties_needed = true;
    int32_t expected = 31337;
    float drawn[4];
    drawn[0] = static_cast<float>(1500 + Random_Next_Seed(&expected) % 4500);
    drawn[1] = static_cast<float>(1500 + Random_Next_Seed(&expected) % 4500);
    drawn[2] = static_cast<float>(Random_Next_Seed(&expected) % 1500);
    drawn[3] = static_cast<float>(Random_Next_Seed(&expected) % 1500);
    control->match_time = 1234.0f;
    const struct {
        int32_t period;
        float end;
    } ends[] = {
        {2, 1234.0f}, {3, 50.0f}, {4, 67500.0f}, {5, 67500.0f + drawn[0]}, {6, 1234.0f}, {7, 67500.0f},
        {8, 1234.0f}, {9, 67550.0f}, {10, 135000.0f}, {11, 135000.0f + drawn[1]}, {14, -1.0f}, {15, 1234.0f},
        {16, 1234.0f}, {17, 135050.0f}, {18, 157500.0f}, {19, 157500.0f + drawn[2]}, {20, 1234.0f}, {21, 0.0f},
        {22, 1234.0f}, {23, 157550.0f}, {24, 180000.0f}, {25, 180000.0f + drawn[3]}, {27, 0.0f}, {13, -1.0f},
    };
    Live().period = 1;
    for (const auto& e : ends) {
        Live().period_end = -1.0f;
        Live().duration = 9.0f;
        ASSERT_EQ(match.Next_Period(*control), e.period);
        EXPECT_EQ(Live().period_end, e.end) << e.period;
        if (e.period == 6 || e.period == 14 || e.period == 27) {
            EXPECT_EQ(Live().duration, 0.0f) << e.period;
        }
    }
    EXPECT_EQ(Game_Random_Seed, expected);
    EXPECT_EQ(control->stoppage[1], drawn[1]);
    // A stoppage period that begins again keeps its time.
    From(4);
    EXPECT_EQ(Live().period_end, 67500.0f + drawn[0]);
    EXPECT_EQ(Game_Random_Seed, expected);
}

TEST_F(Periods, KickOffSetUpsWhistlesAndIntervals) {
    // The first kick-off set-up ends at once: the clock starts from 0 with the allowance.
    Live().period = 2;
    Live().period_end = 0.0f;
    control->match_time = 10.0f;
    match.Step_Period(*control);
    EXPECT_EQ(Live().period, 3);
    EXPECT_EQ(control->match_time, 0.0f);
    EXPECT_EQ(Live().start_time, 0.0f);
    EXPECT_EQ(Live().duration, 50.0f);

    // The half-time interval holds until the time passes its end, then the ends change.
    Live().period = 7;
    Live().period_end = 67500.0f;
    control->match_time = 67500.0f;
    control->phase = KTME_PHASE_HALF_TIME;
    match.Step_Period(*control);
    EXPECT_EQ(Live().period, 7);
    EXPECT_EQ(core_link.attendances, 0);
    control->match_time = 67550.0f;
    control->half_flags[0] = 0;
    control->half_flags[1] = 0;
    control->initiative_side = 1;
    match.Step_Period(*control);
    EXPECT_EQ(Live().period, 8);
    EXPECT_EQ(core_link.attendances, 1);
    EXPECT_EQ(control->match_time, 67500.0f);
    EXPECT_EQ(Live().start_time, 67500.0f);
    EXPECT_EQ(control->half_flags[0], 1);
    EXPECT_EQ(control->half_flags[1], 1);
    EXPECT_EQ(control->initiative_side, 0);
    EXPECT_EQ(control->phase, KTME_PHASE_PLAYING);
    EXPECT_TRUE(visitors().Is_Attacking_Up());
    EXPECT_FALSE(home().players[5].Is_Attacking_Up());

    // Extra time decided changes ends at once and waits in its interval.
    Live().period = 14;
    control->match_time = 139000.0f;
    match.Step_Period(*control);
    EXPECT_EQ(Live().period, 15);
    EXPECT_EQ(control->match_time, 135000.0f);
    EXPECT_EQ(control->phase, KTME_PHASE_EXTRA_TIME);
    EXPECT_EQ(control->half_flags[1], 0);

    // The shoot-out ends only on its whistle play.
    Live().period = 27;
    Live().period_end = 0.0f;
    Live().current_play = 73;
    match.Step_Period(*control);
    EXPECT_EQ(Live().period, 27);
    Live().current_play = 4;
    match.Step_Period(*control);
    EXPECT_EQ(Live().period, 13);
    match.Step_Period(*control);
    EXPECT_EQ(Live().period, 13);
}

TEST(KTME_Play_Groups, EachGroupHoldsItsCodes) {
    const std::vector<std::vector<int32_t>> members = {
        {1, 2, 3}, {6, 7, 8, 9, 10}, {11, 12, 13}, {14, 15, 16, 17, 18}, {19, 20, 24, 25, 29, 30, 34, 35},
        {39, 40, 41, 42, 43}, {69, 70, 71, 72, 73, 74, 75}};
    for (int32_t group = KTME_PLAY_GROUP_A; group <= KTME_PLAY_GROUP_SHOOT_OUT; ++group)
        for (int32_t play = -1; play <= 76; ++play) {
            const auto& m = members[static_cast<size_t>(group)];
            const bool in = std::find(m.begin(), m.end(), play) != m.end();
            EXPECT_EQ(cKTME_Match::In_Play_Group(group, play), in) << "group " << group << " play " << play;
        }
    EXPECT_FALSE(cKTME_Match::In_Play_Group(7, 1));
}

TEST(KTME_Shootout, DecidedAsThePairsOfKicksGoOn) {
    const struct {
        int32_t ta, sa, tb, sb;
        bool decided;
    } rows[] = {
        {0, 0, 0, 0, false}, {3, 3, 3, 0, true},  {3, 2, 3, 0, false}, {3, 0, 3, 3, true},
        {4, 4, 3, 1, true},  {4, 3, 3, 1, false}, {5, 4, 4, 3, false}, {5, 4, 5, 3, true},
        {5, 4, 5, 4, false}, {6, 5, 5, 4, false}, {6, 5, 6, 5, false}, {6, 6, 6, 5, true},
        {9, 7, 8, 6, false}, {9, 7, 9, 6, true},  {9, 7, 9, 7, false}, {12, 10, 12, 9, true},
        {0, 0, 5, 5, false}, {4, 0, 5, 5, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(cKTME_Match::Is_Shootout_Decided(r.ta, r.sa, r.tb, r.sb), r.decided)
            << r.ta << "/" << r.sa << " " << r.tb << "/" << r.sb;
}

TEST_F(Periods, ShootOutKicksKeepPlainCountersAndTheMatchWordsBits) {
    for (int32_t k = 0; k < 9; ++k) home().Record_Shootout_Kick(k != 2);
    EXPECT_EQ(home().shootout_kicks, 9);
    EXPECT_EQ(home().shootout_goals, 8);
    EXPECT_EQ((home().match_word >> 24) & 7u, 1u);                // the three-bit field as laid out
    EXPECT_EQ(home().match_word >> 27, 0b11011u);                  // kicks 1, 2, 4 and 5 scored
    EXPECT_EQ(home().match_word & 0x7FFFFFu, cKTME_Team::MATCH_WORD_DEFAULT & 0x7FFFFFu);
}

TEST_F(Periods, PausesWaitForAQuietMoment) {
    KTME_Look_Ahead = 0;
    const struct {
        int32_t period, play;
        bool allowed;
    } rows[] = {{1, 0, true},  {7, 50, true},  {4, 1, true},   {4, 13, true},  {4, 29, true},  {4, 43, true},
                {4, 4, false}, {4, 44, false}, {4, 21, false}, {2, 1, false},  {3, 6, false},  {10, 35, true}};
    for (const auto& r : rows) {
        KTME_PlayState s;
        s.period = r.period;
        s.current_play = r.play;
        control->cache.Set_At(0, s);
        EXPECT_EQ(cKTME_Match::Can_Pause_Now(*control), r.allowed) << r.period << " " << r.play;
    }
    EXPECT_TRUE(cKTME_Match::Is_Play_Group(*control, KTME_PLAY_GROUP_E));
    EXPECT_FALSE(cKTME_Match::Is_Play_Group(*control, KTME_PLAY_GROUP_F));
}

TEST_F(Periods, AStepClearsDoneFlagsHandsTheBallOverAndSetsThePlayByPeriod) {
    cKTME_Player& receiver = home().players[6];
    receiver.cache.Live().end = {300.0f, 0.0f, 400.0f};
    KTME_BallState& ball = match.ball.Live();
    ball.receiver = &receiver;
    ball.end = {300.0f, 0.0f, 400.0f};
    for (cKTME_Team* side : {&home(), &visitors()})
        for (int32_t i = 0; i < 11; ++i) side->players[i].Set_Flag(KTME_Stat::DONE, true);
    control->current_plays[KTME_PLAY_KICK_OFF_LINE_UP] = &Play_Leave_To_Default;
    Default_Play_Code = 0;
    Live().period = 2;
    Live().current_play = 0;
    Live().start_time = 100.0f;
    Live().duration = 25.0f;
    match.Step_Engine(*control);
    EXPECT_EQ(match.ball.Live().holder, &receiver);
    EXPECT_EQ(match.ball.Live().receiver, nullptr);
    EXPECT_EQ(match.ball.Live().side, 0);
    EXPECT_EQ(Live().start_time, 125.0f);
    EXPECT_EQ(control->match_time, 125.0f);
    EXPECT_EQ(Live().current_play, 1);
    EXPECT_EQ(Live().previous_play, 0);
    // Every line-up player ran the kick-off play once and took the default move.
    EXPECT_EQ(match.ran.size(), 22u);
    EXPECT_EQ(Default_Play_Code, 1);

    // A receiver the ball does not reach exactly loses it to nobody.
    match.ran.clear();
    ball.receiver = &visitors().players[3];
    ball.end = {301.0f, 0.0f, 400.0f};
    match.Step_Engine(*control);
    EXPECT_EQ(match.ball.Live().holder, nullptr);
    EXPECT_TRUE(match.ran.empty());  // the kick-off set-up has its play already

    const struct {
        int32_t before;
        bool decided, scored;
        int32_t after;
    } shoot_out[] = {{4, false, false, 4}, {0, false, false, 69}, {69, false, false, 70}, {72, false, false, 73},
                     {73, true, false, 75}, {73, false, true, 74}, {73, false, false, 70}, {74, false, false, 70}};
    for (const auto& r : shoot_out) {
        SCOPED_TRACE(r.before);
        home().shootout_kicks = r.decided ? 3 : 0;
        home().shootout_goals = r.decided ? 3 : 0;
        visitors().shootout_kicks = r.decided ? 3 : 0;
        visitors().shootout_goals = 0;
        home().last_kick_scored = r.scored;
        match.ball.Live().shooter = &home().players[9];
        Live().period = 27;
        Live().current_play = r.before;
        match.Step_Engine(*control);
        EXPECT_EQ(Live().current_play, r.after);
        EXPECT_EQ(Live().period, 27);
    }
    Live().current_play = 75;
    match.Step_Engine(*control);
    EXPECT_EQ(Live().period, 13);
    EXPECT_EQ(Live().current_play, 4);
}

TEST_F(Periods, WithoutAHolderTheInitiativeSideGoesFirst) {
    match.choose = false;
    control->current_plays[20] = &Play_Leave_To_Default;
    Live().period = 4;
    Live().current_play = 20;
    control->initiative_side = 1;
    match.Step_Engine(*control);
    ASSERT_EQ(match.ran.size(), 22u);
    EXPECT_EQ(match.ran.front(), 0);
    // The holder runs first, then his side.
    match.ran.clear();
    match.ball.Live().holder = &home().players[7];
    match.Step_Engine(*control);
    ASSERT_EQ(match.ran.size(), 22u);
    EXPECT_EQ(match.ran[0], 7);
    EXPECT_EQ(match.ran[1], 0);
    // The last touch becomes the holder at the end of the plays.
    match.ball.Live().holder = nullptr;
    match.ball.Live().last_touch = &visitors().players[2];
    match.Run_Plays(*control);
    EXPECT_EQ(match.ball.Live().holder, &visitors().players[2]);
    EXPECT_EQ(match.ball.Live().last_touch, nullptr);
    EXPECT_EQ(match.ball.Live().side, 1);
}

TEST_F(Periods, ABadPlayCodeIsReportedAndThePlayersStepSkipped) {
    DebugCapture capture;
    cKTME_Player& p = home().players[4];
    p.cache.Live().end = {-50.0f, 0.0f, 20000.0f};
    Live().period = 4;
    Live().current_play = 80;
    p.DoGeneralPlay();
    EXPECT_TRUE(capture.Has("cKTME_Player::DoGeneralPlay - error with current play"));
    EXPECT_TRUE(p.Has_Flag(KTME_Stat::DONE));
    EXPECT_EQ(p.cache.Live().end.x, -50.0f);
    EXPECT_TRUE(match.ran.empty());
    // A play that goes on keeps its move inside the pitch; the step, not the play, counts his minutes.
    p.Set_Flag(KTME_Stat::DONE, false);
    control->Register_Play(5, &Play_Seven);
    Live().current_play = 5;
    Live().duration = 40.0f;
    p.DoGeneralPlay();
    EXPECT_EQ(p.cache.Live().end.x, 0.0f);
    EXPECT_EQ(p.cache.Live().end.z, control->pitch.Length);
    EXPECT_EQ(p.time_played, 0.0f);
    EXPECT_TRUE(match.ran.empty());
    p.cache.Live().end.x = -50.0f;
    p.DoGeneralPlay();  // done already this step
    EXPECT_EQ(p.cache.Live().end.x, -50.0f);
    // No play runs in the intervals.
    p.Set_Flag(KTME_Stat::DONE, false);
    control->Register_Play(5, &Play_Error);
    capture.Clear();
    Live().period = 7;
    p.DoGeneralPlay();
    EXPECT_TRUE(capture.Get().empty());
}

// A minute's step; the first goalkeeper to run also holds the restart back by `Wait_Before` and marks the other
// side's player 8 as moved, so that one of them runs no play of his own in the step.
float Wait_Before = 0.0f;
bool Waited = false;
int32_t Play_Minute_After_Wait(cKTME_Player* p) {
    KTME_PlayState& live = KTME_Game_Control->cache.Live();
    live.duration = KTME_UNITS_PER_MINUTE;
    if (p->slot == 0 && !Waited) {
        Waited = true;
        KTME_Game_Control->match_time += Wait_Before;
        live.start_time = KTME_Game_Control->match_time;
        if (cKTME_Team* other = p->Get_Opponent_Team()) other->players[8].Set_Flag(KTME_Stat::DONE, true);
    }
    return 0;
}

// Minutes follow the match clock: a step while it runs adds its advance, a wait before the restart included, to
// every line-up player still on the pitch, whether or not he ran a play; nothing to a player sent off or on the
// bench, and nothing at all while the clock stands.
TEST_F(Periods, AStepWhileTheClockRunsCountsForEveryoneOnThePitch) {
    match.choose = false;
    for (int32_t code = 1; code < KTME_PLAY_SLOTS; ++code) control->current_plays[code] = &Play_Minute_After_Wait;
    home().Add_Card(&home().players[3], 1);
    struct Case {
        int32_t period;
        float wait, counted;
    };
    const Case cases[] = {{4, 0.0f, 1500.0f}, {10, 300.0f, 1800.0f}, {24, 0.0f, 1500.0f}, {12, 0.0f, 0.0f}, {15, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        for (cKTME_Team* side : {&home(), &visitors()})
            for (cKTME_Player& p : side->players) p.time_played = 0.0f;
        Wait_Before = c.wait;
        Waited = false;
        Live().period = c.period;
        Live().current_play = KTME_PLAY_STAND_STILL;
        Live().start_time = 1000.0f;
        Live().duration = 100.0f;
        match.Step_Engine(*control);
        for (cKTME_Team* side : {&home(), &visitors()})
            for (int32_t i = 0; i < cKTME_Team::RECORDS; ++i) {
                const bool on = i < cKTME_Team::ON_PITCH && !(side == &home() && i == 3);
                EXPECT_EQ(side->players[i].time_played, on ? c.counted : 0.0f) << (side == &home() ? "home " : "away ") << i;
            }
    }
}

TEST(KTME_Play_Table, EveryCodeHasItsOwnPlayAndReRegisteringReplaces) {
    DebugCapture capture;
    cKTME_Control control;
    EXPECT_TRUE(capture.Get().empty());
    EXPECT_EQ(control.Get_Play_Function(0), nullptr);
    EXPECT_EQ(control.Get_Play_Function(76), nullptr);
    EXPECT_EQ(control.Get_Play_Function(-1), nullptr);
    std::set<KTME_CurrentPlayFunction> distinct;
    // Every play keeps the contract and refuses a null player.
    for (int32_t code = 1; code < KTME_PLAY_SLOTS; ++code) {
        KTME_CurrentPlayFunction play = control.Get_Play_Function(code);
        ASSERT_NE(play, nullptr) << code;
        distinct.insert(play);
        EXPECT_EQ(play(nullptr), -1) << code;
    }
    EXPECT_EQ(distinct.size(), 75u);
    control.Register_Play(12, &Play_Seven);
    EXPECT_TRUE(capture.Has("cKTME_Control::RegisterCurrentPlayFunction - already got a function for this"));
    EXPECT_EQ(control.Get_Play_Function(12), &Play_Seven);
    control.Register_Play(0, nullptr);
    EXPECT_TRUE(capture.Has("cKTME_Control::RegisterCurrentPlayFunction - no function"));
    EXPECT_EQ(control.Get_Play_Function(0), nullptr);
}

TEST_F(MatchWorld, AWholeMatchRunsFromKickOffToFullTime) {
    people_test::SeededGame seed(1999);
    ASSERT_TRUE(Set_Up());
    for (int32_t code = 1; code < KTME_PLAY_SLOTS; ++code) control->current_plays[code] = &Play_Minute;
    ASSERT_EQ(control->Start_Play(256.0f), 1);
    std::vector<int32_t> periods;
    for (int32_t frame = 0; frame < 20000 && control->Get_Play_State() != KTME_PERIOD_FULL_TIME; ++frame) {
        const int32_t shown = control->Get_Play_State();
        if (periods.empty() || periods.back() != shown) periods.push_back(shown);
        control->Update(256.0f);
        ASSERT_EQ(KTME_Look_Ahead, 0);
    }
    periods.push_back(control->Get_Play_State());
    // A step is queued with the period it leads into, so the kick-off set-up itself is never shown.
    EXPECT_EQ(periods, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_GE(control->stoppage[0], 1500.0f);
    EXPECT_GE(control->stoppage[1], 1500.0f);
    EXPECT_EQ(control->stoppage[2], 0.0f);
    EXPECT_EQ(core_link.attendances, 1);
    EXPECT_EQ(control->half_flags[1], 1);
    EXPECT_EQ(control->flags & (KTME_FLAG_EXTRA_TIME | KTME_FLAG_SHOOT_OUT), 0);
    char clock[cKTME_Control::CLOCK_TEXT_SIZE];
    control->Format_Match_Clock(clock);
    const int32_t seconds = static_cast<int32_t>((KTME_FULL_TIME + control->stoppage[1]) / 25.0f);
    EXPECT_EQ(std::string(clock), std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                                      std::to_string(seconds % 60));
    // Every line-up player played through both halves.
    EXPECT_GT(home().players[5].time_played, 0.0f);
}

TEST_F(Periods, ALevelShootOutGoesToSuddenDeathAndEnds) {
    g_match = &match;
    g_kicks = 0;
    control->current_plays[72] = &Play_Pick_Kicker;
    control->current_plays[73] = &Play_Kick;
    Live().period = 27;
    Live().current_play = 0;
    bool decided_early = false;
    for (int32_t step = 0; step < 1000 && Live().period == 27; ++step) {
        match.Step_Engine(*control);
        match.Step_Period(*control);
        if (g_kicks < 20 && match.Is_Shootout_Decided()) decided_early = true;
    }
    EXPECT_FALSE(decided_early);
    EXPECT_EQ(Live().period, KTME_PERIOD_FULL_TIME);
    EXPECT_EQ(Live().current_play, 4);
    EXPECT_EQ(g_kicks, 20);
    EXPECT_EQ(home().shootout_goals, 10);
    EXPECT_EQ(visitors().shootout_goals, 9);
    g_match = nullptr;
}

}  // namespace KT_UNITY_FILE
}  // namespace
