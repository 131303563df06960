/** @file KTME_Whole_Match_test.cpp Whole matches played headless from set-up to the write-back: one pinned seeded match and properties over many. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KTME_EventWorld.h"
#include "KTME_Headless.h"
#include "KT_PeopleWorld.h"
#include "cKT_Player.h"

namespace {

using namespace ktme_test;

struct Event_Row {
    int32_t kind, minute, first, team_b;
    bool operator==(const Event_Row&) const = default;
};

class WholeMatch : public EventWorld {
protected:
    // Every frame's engine state folded into one number, and whether any of it was not finite.
    struct Digest {
        uint64_t hash = 1469598103934665603ull;
        bool finite = true;
        void Add(float f) {
            finite = finite && std::isfinite(f);
            uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            Add(bits);
        }
        void Add(uint32_t v) {
            for (int32_t i = 0; i < 4; ++i) hash = (hash ^ ((v >> (8 * i)) & 0xFFu)) * 1099511628211ull;
        }
        void Add(const ZVec3f& v) {
            Add(v.x);
            Add(v.y);
            Add(v.z);
        }
    };
    void Fold(Digest& d) {
        const KTME_PlayState& live = control->cache.Live();
        d.Add(control->match_time);
        d.Add(static_cast<uint32_t>(live.period));
        d.Add(static_cast<uint32_t>(live.current_play));
        d.Add(live.start_time);
        d.Add(live.duration);
        d.Add(real.ball.Live().start);
        d.Add(real.ball.Live().end);
        d.Add(real.ball.display);
        for (cKTME_Team& side : real.teams) {
            d.Add(side.possession);
            for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
                const cKTME_Player& p = side.players[i];
                d.Add(p.cache.Live().start);
                d.Add(p.cache.Live().end);
                d.Add(p.drawn);
                d.Add(p.time_played);
                d.Add(p.stats[0]);
                d.Add(p.stats[1]);
            }
        }
    }
    std::vector<Event_Row> Events() const {
        std::vector<Event_Row> out;
        for (int32_t i = 0; i < control->event_count; ++i) {
            const KTME_Event& e = control->events[i];
            out.push_back({e.Kind(), e.Minute(), e.first, e.Is_Team_B() ? 1 : 0});
        }
        return out;
    }
    // The squads as fresh for the next match: nobody injured, tired or banned.
    void Refresh_Squads() {
        for (uint16_t first : {uint16_t{1}, AWAY_FIRST_PLAYER})
            for (uint16_t i = 0; i < selection_test::SQUAD.size(); ++i) {
                cKT_Player* p = cKT_Player::Resolve(club_test::Player_ID(static_cast<uint16_t>(first + i)));
                ASSERT_NE(p, nullptr);
                p->Get_Injury() = cKT_Injury();
                p->Set_Skill_Field_1(90);
                p->Get_Ban() = cKT_Ban();
                p->Set_Season_Counter(0);
                p->Get_Stats() = cKT_PlayerStats();
            }
    }
    static constexpr int32_t MAX_FRAMES = 20000;
};

// Recorded once from this seed in a fresh world and reviewed: the display counts shots, goals and kick-offs as
// it reaches them, each event carries the minute then on the clock, and the result's lines follow the records
// as they stand at full time. The digest folds every frame's state, so an equal digest is the same match state
// for state. (A match changes its players, so a second match in the same world is not a rerun.)
TEST_F(WholeMatch, APinnedSeededMatchPlaysOutTheSameStateForState) {
    {
        Refresh_Squads();
        people_test::SeededGame seed(20261216);
        Digest digest;
        const Headless_Result played = Play_Headless(*control, Fixture(0), MAX_FRAMES, [&](cKTME_Control&) { Fold(digest); });
        ASSERT_TRUE(played.finished);
        EXPECT_EQ(played.frames, 3609);
        EXPECT_TRUE(digest.finite);
        EXPECT_EQ(digest.hash, 5100265882217982720ull);

        EXPECT_EQ(results.saved.Count_Goals(0), 1);
        EXPECT_EQ(results.saved.Count_Goals(1), 0);
        const std::vector<Event_Row> expected = {
            {3, 1, 0, 0},     {56, 9, 111, 1},  {57, 9, 111, 1},  {56, 19, 109, 1}, {55, 20, 11, 0},  {3, 21, 0, 0},
            {56, 25, 111, 1}, {56, 27, 11, 0},  {56, 27, 111, 1}, {57, 27, 11, 0},  {57, 39, 11, 0},  {57, 45, 111, 1},
            {18, 45, 102, 1}, {3, 46, 0, 0},    {57, 61, 11, 0},  {56, 63, 110, 1}, {57, 63, 110, 1}, {18, 64, 102, 1},
            {56, 64, 110, 1}, {57, 71, 11, 0},  {18, 72, 2, 0},   {57, 77, 110, 1}, {56, 80, 10, 0},  {56, 87, 10, 0},
            {57, 87, 110, 1}, {18, 88, 113, 1}, {56, 88, 106, 1}, {56, 89, 10, 0},
        };
        EXPECT_EQ(Events(), expected);
        cKT_Result_Event goal;
        ASSERT_TRUE(results.saved.Get_Goal(0, 0, &goal));
        EXPECT_EQ(goal.player, 11u);
        EXPECT_EQ(goal.minute, 20u);
        // The computer's substitutions: the players who went off keep their lines in the bench records.
        uint32_t off = 0, on = 0, minute = 0;
        ASSERT_TRUE(results.saved.Get_Sub(1, 0, &off, &on, &minute));
        EXPECT_EQ(off, 102u);
        EXPECT_EQ(on, 113u);
        EXPECT_EQ(minute, 85u);
        struct Line {
            int32_t side, n;
            uint32_t player, play_50, counter_a, minutes, completion;
            int32_t position;
        };
        const Line lines[] = {
            {0, 9, 10, 3, 24, 73, 45, 6},
            {0, 12, 13, 0, 0, 0, 0, 1},
            {1, 8, 109, 0, 16, 77, 68, 17},
            {1, 13, 114, 0, 0, 0, 0, 14},
        };
        for (const Line& l : lines) {
            const cKT_Result_Entry e = results.saved.Get_Entry(l.side, l.n);
            EXPECT_EQ(e.player, l.player);
            EXPECT_EQ(e.counter_j, l.play_50);
            EXPECT_EQ(e.counter_a, l.counter_a);
            EXPECT_EQ(e.minutes, l.minutes);
            EXPECT_EQ(e.completion, l.completion);
            EXPECT_EQ(e.position, l.position);
        }
        EXPECT_EQ(Home().Total_Shots(), 9);
        EXPECT_EQ(Away().Total_Shots_On_Target(), 7);
    }
}

// Under the sanitizers fewer matches run; the Release build plays the full set.
#ifdef NDEBUG
constexpr int32_t MATCHES = 300;
#else
constexpr int32_t MATCHES = 20;
#endif

TEST_F(WholeMatch, SeededMatchesReachFullTimeWithTheirGoalsSavedAndEveryStateFinite) {
    for (int32_t m = 0; m < MATCHES; ++m) {
        SCOPED_TRACE(m);
        Refresh_Squads();
        people_test::SeededGame seed(7000 + m);
        Digest digest;
        const Headless_Result played = Play_Headless(*control, Fixture(0), MAX_FRAMES, [&](cKTME_Control&) { Fold(digest); });
        ASSERT_TRUE(played.finished) << "stopped in period " << control->Get_Play_State();
        ASSERT_TRUE(digest.finite);
        for (int32_t side = 0; side < 2; ++side) {
            const cKTME_Team& team = real.teams[side];
            ASSERT_EQ(results.saved.Count_Goals(side), team.Count_Goals_Scored());
            for (int32_t n = 0; n < team.Count_Goals_Scored(); ++n) {
                cKT_Result_Event goal;
                ASSERT_TRUE(results.saved.Get_Goal(side, n, &goal));
                EXPECT_EQ(goal.player, cKTME_Team::Entry_Player(team.goals[n]));
                EXPECT_EQ(static_cast<int32_t>(goal.minute), cKTME_Team::Entry_Minute(team.goals[n]));
            }
        }
        ASSERT_LE(control->event_count, cKTME_Control::EVENTS);
    }
}

}  // namespace
