/** @file KTME_Whole_Match_test.cpp Whole matches played headless from set-up to the write-back: one pinned seeded match and properties over many. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KTME_EventWorld.h"
#include "KTME_Headless.h"
#include "KT_FixFakes.h"
#include "KT_PeopleWorld.h"
#include "cKTT_Contract.h"
#include "cKT_Contracts.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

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

    // The players of a side's 18 records, by item index.
    using Sheet = std::array<uint16_t, cKT_Save_Result::LINEUP>;
    Sheet Sheet_Of(int32_t side) const {
        Sheet sheet{};
        for (int32_t i = 0; i < cKT_Save_Result::LINEUP; ++i) sheet[i] = real.teams[side].players[i].player.GetItemIndex();
        return sheet;
    }
    // Sent off, or injured and so gone from the play, whether or not anyone replaced him.
    bool Left_Early(const cKTME_Player& record) const {
        const cKT_Player* p = record.Get_Player();
        return record.Get_Red_Cards() != 0 || (p != nullptr && p->Is_Injured());
    }
    // The line-up at full time is the one at kick-off changed by the recorded substitutions alone. Each place
    // on the pitch holds the match's length between the players who filled it, all of it for one who stayed
    // on throughout; a place whose player was sent off or injured holds less. Nobody left on the bench has a
    // minute.
    void Check_Time_On_Pitch(int32_t side, const Sheet& kick_off) {
        SCOPED_TRACE(side);
        constexpr int32_t ON_PITCH = cKTME_Team::ON_PITCH;
        const cKTME_Team& team = real.teams[side];
        Sheet sheet = kick_off;
        std::array<std::vector<uint16_t>, ON_PITCH> holders;  // who filled each place, in turn
        for (int32_t slot = 0; slot < ON_PITCH; ++slot) holders[slot].push_back(kick_off[slot]);
        for (const KTME_Substitution& sub : team.substitutions) {
            if (sub.off == 0) break;
            auto* off = std::find(sheet.begin(), sheet.begin() + ON_PITCH, sub.off);
            auto* on = std::find(sheet.begin() + cKTME_Team::FIRST_BENCH, sheet.end(), sub.on);
            ASSERT_NE(off, sheet.begin() + ON_PITCH) << "player " << sub.off << " was not on the pitch";
            ASSERT_NE(on, sheet.end()) << "player " << sub.on << " was not on the bench";
            holders[off - sheet.begin()].push_back(sub.on);
            std::iter_swap(off, on);
        }
        ASSERT_EQ(Sheet_Of(side), sheet) << "a change of line-up without a substitution";
        auto record_of = [&](uint16_t item) -> const cKTME_Player& {
            return team.players[std::find(sheet.begin(), sheet.end(), item) - sheet.begin()];
        };

        // The whole match: the time of each player who stayed on from the kick-off to the whistle.
        float whole = -1.0f;
        for (int32_t slot = 0; slot < ON_PITCH; ++slot) {
            const cKTME_Player& record = record_of(kick_off[slot]);
            if (holders[slot].size() != 1 || Left_Early(record)) continue;
            if (whole < 0.0f) whole = record.time_played;
            EXPECT_EQ(record.time_played, whole) << "player " << kick_off[slot] << " played the whole match";
        }
        ASSERT_GE(whole, 0.0f) << "nobody played the whole match";
        const bool extra_time = (control->flags & KTME_FLAG_EXTRA_TIME) != 0;
        EXPECT_GE(whole, (extra_time ? 120.0f : 90.0f) * KTME_UNITS_PER_MINUTE);
        EXPECT_LE(whole, (extra_time ? 140.0f : 105.0f) * KTME_UNITS_PER_MINUTE);

        // Float sums of the same steps split between players: a second's slack over the match.
        const float tolerance = KTME_UNITS_PER_SECOND;
        float total = 0.0f;
        for (int32_t slot = 0; slot < ON_PITCH; ++slot) {
            float held = 0.0f;
            bool short_handed = false;
            for (uint16_t item : holders[slot]) {
                held += record_of(item).time_played;
                short_handed = short_handed || Left_Early(record_of(item));
            }
            total += held;
            if (short_handed) {
                EXPECT_LE(held, whole + tolerance) << "place " << slot;
            } else {
                EXPECT_NEAR(held, whole, tolerance) << "place " << slot;
            }
        }
        for (int32_t i = cKTME_Team::FIRST_BENCH; i < cKT_Save_Result::LINEUP; ++i) {
            const bool came_on = std::any_of(holders.begin(), holders.end(), [&](const std::vector<uint16_t>& h) {
                return std::count(h.begin(), h.end(), sheet[i]) != 0;
            });
            if (!came_on) {
                EXPECT_EQ(team.players[i].time_played, 0.0f) << "player " << sheet[i] << " never came on";
            }
        }
        EXPECT_LE(total, ON_PITCH * (whole + tolerance));
    }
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
        EXPECT_EQ(played.frames, 3060);
        EXPECT_TRUE(digest.finite);
        EXPECT_EQ(digest.hash, 194983867228212841ull);

        EXPECT_EQ(results.saved.Count_Goals(0), 1);
        EXPECT_EQ(results.saved.Count_Goals(1), 1);
        const std::vector<Event_Row> expected = {
            {3, 1, 0, 0},     {64, 1, 10, 0},   {55, 4, 111, 1},  {3, 4, 0, 0},     {66, 9, 6, 0},    {64, 16, 111, 1},
            {57, 24, 10, 0},  {18, 25, 2, 0},   {56, 29, 10, 0},  {57, 30, 110, 1}, {18, 31, 102, 1}, {64, 39, 108, 1},
            {3, 46, 0, 0},    {57, 47, 10, 0},  {57, 48, 11, 0},  {18, 49, 2, 0},   {56, 49, 10, 0},  {64, 52, 8, 0},
            {64, 58, 102, 1}, {56, 65, 10, 0},  {55, 67, 11, 0},  {3, 68, 0, 0},    {64, 68, 7, 0},   {57, 86, 10, 0},
            {57, 87, 11, 0},
        };
        EXPECT_EQ(Events(), expected);
        cKT_Result_Event goal;
        ASSERT_TRUE(results.saved.Get_Goal(1, 0, &goal));
        EXPECT_EQ(goal.player, 111u);
        EXPECT_EQ(goal.minute, 4u);
        // The computer's substitutions: the players who went off keep their lines in the bench records.
        uint32_t off = 0, on = 0, minute = 0;
        ASSERT_TRUE(results.saved.Get_Sub(1, 0, &off, &on, &minute));
        EXPECT_EQ(off, 102u);
        EXPECT_EQ(on, 113u);
        EXPECT_EQ(minute, 83u);
        struct Line {
            int32_t side, n;
            uint32_t player, play_50, counter_a, minutes, completion;
            int32_t position;
        };
        const Line lines[] = {
            {0, 9, 10, 3, 19, 94, 94, 6},
            {0, 12, 2, 0, 2, 59, 0, 1},
            {1, 8, 109, 0, 13, 94, 84, 17},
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
        // Minutes follow the clock: the whole match (two halves and their stoppage times) for everyone who
        // played it, split at the substitution, none for the bench.
        struct Minutes {
            int32_t side, n;
            uint32_t player, minutes;
        };
        for (const Minutes& m : {Minutes{0, 9, 10, 94}, Minutes{1, 1, 113, 9}, Minutes{1, 12, 102, 84}, Minutes{1, 17, 117, 0}}) {
            const cKT_Result_Entry e = results.saved.Get_Entry(m.side, m.n);
            EXPECT_EQ(e.player, m.player);
            EXPECT_EQ(e.minutes, m.minutes) << "player " << m.player;
        }
        EXPECT_EQ(Home().Total_Shots(), 9);
        EXPECT_EQ(Away().Total_Shots_On_Target(), 1);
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
        std::array<Sheet, 2> kick_off{};
        bool first_frame = true;
        const Headless_Result played = Play_Headless(*control, Fixture(0), MAX_FRAMES, [&](cKTME_Control&) {
            Fold(digest);
            if (first_frame) kick_off = {Sheet_Of(0), Sheet_Of(1)};
            first_frame = false;
        });
        ASSERT_TRUE(played.finished) << "stopped in period " << control->Get_Play_State();
        ASSERT_TRUE(digest.finite);
        for (int32_t side = 0; side < 2; ++side) {
            const cKTME_Team& team = real.teams[side];
            Check_Time_On_Pitch(side, kick_off[side]);
            uint32_t attempted = 0, completed = 0;
            for (const cKTME_Player& record : team.players) {
                EXPECT_LE(record.Get_Stat(KTME_Stat::PASSES_COMPLETED), record.Get_Stat(KTME_Stat::PASSES_ATTEMPTED))
                    << "player " << record.player.GetItemIndex();
                attempted += record.Get_Stat(KTME_Stat::PASSES_ATTEMPTED);
                completed += record.Get_Stat(KTME_Stat::PASSES_COMPLETED);
            }
            EXPECT_LE(completed, attempted);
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

// A live match reaches the players' contracts once: at full time, and not again when the fixture system books
// the result afterwards, as the screen does on leaving. Goals and appearances count on both sides, clean sheets
// at the user's club for those who played 70 minutes.
TEST_F(WholeMatch, ALiveMatchBookedByTheFixtureSystemCountsIntoEachContractOnce) {
    std::unique_ptr<cKT_Fix> fixture = fix_test::Between(HOME, AWAY);
    results.fixtures[fixture.get()] = results.fixtures[Fixture(0)];
    results.real_fixture = fixture.get();
    int32_t goals_counted = 0, clean_sheets = 0, appearances = 0;
    for (int32_t m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        Refresh_Squads();
        KT_Contracts().Clear();
        std::map<uint16_t, cKTT_Contract*> contracts;
        for (uint16_t first : {uint16_t{1}, AWAY_FIRST_PLAYER})
            for (uint16_t i = 0; i < selection_test::SQUAD.size(); ++i) {
                const auto item = static_cast<uint16_t>(first + i);
                std::unique_ptr<cKT_Contract> made = cKT_Contracts::Create_Contract(cKT_Contract::KIND_TRANSFER);
                made->person = club_test::Player_ID(item);
                made->club = Club_ID(first == 1 ? HOME : AWAY);
                auto* contract = static_cast<cKTT_Contract*>(made.get());
                contract->Set_Goals_Clause(10, 20);
                contract->Set_Appearances_Clause(10, 20);
                ASSERT_EQ(KT_Contracts().Add_Contract(made), 1);
                contracts[item] = contract;
            }
        fixture->result.Clear();
        fixture->result.Set_Attendance(15000);  // stored at half-time by the real core
        club->flags &= ~cKT_Club::FLAG_USER_CLUB;
        people_test::SeededGame seed(9100 + m);
        // The home club is the user's once the sides are picked.
        const Headless_Result played = Play_Headless(*control, fixture.get(), MAX_FRAMES,
                                                     [&](cKTME_Control&) { club->flags |= cKT_Club::FLAG_USER_CLUB; });
        ASSERT_TRUE(played.finished);
        fixture->Book_Result();

        for (int32_t side = 0; side < 2; ++side) {
            const cKTME_Team& team = real.teams[side];
            const bool kept_clean = side == 0 && real.teams[1].Count_Goals_Scored() == 0;
            for (const cKTME_Player& record : team.players) {
                const uint16_t item = record.player.GetItemIndex();
                if (contracts.count(item) == 0) continue;
                SCOPED_TRACE(item);
                const cKTT_Contract& c = *contracts[item];
                const auto goals = static_cast<uint32_t>(std::count_if(std::begin(team.goals), std::end(team.goals),
                                                                       [&](uint32_t g) { return cKTME_Team::Entry_Player(g) == item; }));
                const uint32_t appeared = record.time_played != 0.0f ? 1u : 0u;
                const uint32_t clean = kept_clean && record.time_played >= 70.0f * KTME_UNITS_PER_MINUTE ? 1u : 0u;
                EXPECT_EQ(c.clause_word >> 28, goals);
                EXPECT_EQ((c.count_word >> 10) & 0x7Fu, goals);
                EXPECT_EQ((c.count_word >> 17) & 0x7Fu, appeared);
                EXPECT_EQ((c.count_word >> 7) & 7u, clean);
                goals_counted += static_cast<int32_t>(goals);
                clean_sheets += static_cast<int32_t>(clean);
                appearances += static_cast<int32_t>(appeared);
            }
        }
    }
    // The seeds give goals and a clean sheet to count.
    EXPECT_GT(goals_counted, 0);
    EXPECT_GT(clean_sheets, 0);
    EXPECT_GE(appearances, 3 * 22);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
