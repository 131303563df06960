/** @file KTME_Match_Statistics_test.cpp Seeded whole matches at set strength gaps: results, goals, fouls, cards and penalties over many. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "KTME_EventWorld.h"
#include "KTME_Formations.h"
#include "KTME_Headless.h"
#include "KTME_Plays.h"
#include "KT_FormationFiles.h"
#include "KT_PeopleWorld.h"
#include "cKT_Fix.h"
#include "cKT_Player.h"
#include "cKT_Save_Result.h"
#include "kt_ham.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Both squads repeat one pattern of skills, the home squad's moved up by half the gap and the away squad's
// down by as much (a negative gap makes the away side the stronger). The players follow the ball by the
// world's own position table, as in a game: without it they hold their formation cells and shoot half as often.
class MatchStatistics : public EventWorld {
protected:
    struct Figures {
        double home = 0, draw = 0, away = 0;  // per cent of the matches
        double goals = 0, shots[2] = {}, on_target = 0, fouls = 0, bookings = 0, sendings_off = 0, penalties = 0,
               injuries = 0;  // per game
        double Shots() const { return shots[0] + shots[1]; }
    };
    // Under the sanitizers a match costs some thirty times as much: fewer matches, and only the widest gap.
#ifdef NDEBUG
    static constexpr int32_t MATCHES = 100;
    static constexpr int32_t GAPS[] = {0, 20, 40};
#else
    static constexpr int32_t MATCHES = 30;
    static constexpr int32_t GAPS[] = {0, 40};
#endif

    void SetUp() override {
        EventWorld::SetUp();
        const std::string positions = kt_formations::PositionTableFile();
        ASSERT_TRUE(Read_Position_Table(*control->formations, reinterpret_cast<const uint8_t*>(positions.data()),
                                        positions.size()));
    }
    void Squads(int32_t gap) {
        for (const uint16_t first : {uint16_t{1}, AWAY_FIRST_PLAYER}) {
            const int32_t level = 60 + (first == 1 ? gap / 2 : -(gap / 2));
            for (uint16_t n = 0; n < selection_test::SQUAD.size(); ++n) {
                cKT_Player* p = cKT_Player::Resolve(club_test::Player_ID(static_cast<uint16_t>(first + n)));
                ASSERT_NE(p, nullptr);
                for (int32_t field = 3; field <= 22; ++field)
                    p->Set_Skill_Field(field, std::clamp(level - 10 + (7 * n + 11 * field) % 21, 1, 99));
            }
        }
    }
    // Nobody injured, tired or banned from the match before.
    void Refresh() {
        for (const uint16_t first : {uint16_t{1}, AWAY_FIRST_PLAYER})
            for (uint16_t n = 0; n < selection_test::SQUAD.size(); ++n) {
                cKT_Player* p = cKT_Player::Resolve(club_test::Player_ID(static_cast<uint16_t>(first + n)));
                ASSERT_NE(p, nullptr);
                p->Get_Injury() = cKT_Injury();
                p->Set_Skill_Field_1(90);
                p->Get_Ban() = cKT_Ban();
            }
    }
    Figures Play(int32_t gap) {
        Squads(gap);
        Figures f;
        int32_t played = 0;
        for (int32_t m = 0; m < MATCHES; ++m) {
            Refresh();
            people_test::SeededGame seed(1 + m);
            int32_t last_play = -1;
            const Headless_Result run = Play_Headless(*control, Fixture(0), 20000, [&](cKTME_Control& c) {
                // A penalty's steps last seconds each, so a frame never passes over the whole chain.
                const int32_t play = c.cache.Displayed().current_play;
                const auto in_chain = [](int32_t q) { return q >= KTME_PLAY_PENALTY_SETUP && q <= KTME_PLAY_PENALTY_KICK; };
                if (in_chain(play) && !in_chain(last_play)) f.penalties += 1;
                last_play = play;
            });
            if (!run.finished) {
                ADD_FAILURE() << "match " << m << " at gap " << gap << " did not reach full time";
                return f;
            }
            const int32_t scored[2] = {Home().Count_Goals_Scored(), Away().Count_Goals_Scored()};
            (scored[0] > scored[1] ? f.home : scored[0] == scored[1] ? f.draw : f.away) += 1;
            for (int32_t side = 0; side < 2; ++side) {
                const cKTME_Team& team = real.teams[side];
                f.goals += scored[side];
                f.shots[side] += team.Total_Shots();
                f.on_target += team.Total_Shots_On_Target();
                f.injuries += team.Count_Injuries();
                f.fouls += team.Total_Fouls();
                for (const uint32_t card : team.cards)
                    if (cKTME_Team::Entry_Player(card) != 0) (cKTME_Team::Entry_Flag(card) ? f.sendings_off : f.bookings) += 1;
            }
            ++played;
        }
        const double n = played;
        for (double* share : {&f.home, &f.draw, &f.away}) *share *= 100.0 / n;
        for (double* count : {&f.goals, &f.shots[0], &f.shots[1], &f.on_target, &f.fouls, &f.bookings, &f.sendings_off,
                              &f.penalties, &f.injuries})
            *count /= n;
        return f;
    }
    // Injuries per game when the quick-result engine plays the same squads on the same seeds, many more times.
    double Quick_Injuries(int32_t gap, int32_t matches) {
        Squads(gap);
        cKT_HAM quick(&core());
        core().ham = &quick;
        cKT_Fix fixture;
        fixture.Set_ID(cID(KTCORE_TYPEID_Fixture, 5));
        fixture.Set_Home_Index(HOME);
        fixture.Set_Away_Index(AWAY);
        int32_t injuries = 0, played = 0;
        for (int32_t m = 0; m < matches; ++m) {
            Refresh();
            people_test::SeededGame seed(1 + m);
            if (quick.Setup(&fixture) != 1 || quick.Play_Match() != 1) {
                ADD_FAILURE() << "quick result " << m << " was not played";
                break;
            }
            for (int32_t side = 0; side < 2; ++side)
                for (int32_t n = 0; n < cKT_Save_Result::INJURIES; ++n) {
                    cKT_Result_Injury injury;
                    injuries += fixture.result.Get_Injury(side, n, &injury) && injury.player != 0 ? 1 : 0;
                }
            ++played;
        }
        core().ham = nullptr;
        return played == 0 ? 0.0 : static_cast<double>(injuries) / played;
    }
    // The equal squads' figures, played once for both tests: each test starts from the same world and seeds, so a
    // second run would only repeat them.
    Figures Play_Equal() {
        static std::optional<Figures> equal;
        if (equal) return *equal;
        const Figures f = Play(0);
        if (!HasFailure()) equal = f;
        return f;
    }
};

TEST_F(MatchStatistics, TheStrongerSideWinsMoreOftenAsTheGapGrows) {
    const Figures equal = Play_Equal();
    // Each way round: the stronger side at home, then away.
    for (const int32_t sign : {1, -1}) {
        double last = sign > 0 ? equal.home : equal.away;
        for (const int32_t gap : GAPS) {
            if (gap == 0) continue;
            const Figures f = Play(sign * gap);
            const double stronger = sign > 0 ? f.home : f.away;
            const double weaker = sign > 0 ? f.away : f.home;
            const double stronger_shots = sign > 0 ? f.shots[0] - f.shots[1] : f.shots[1] - f.shots[0];
            EXPECT_GT(stronger, last) << "gap " << sign * gap;
            EXPECT_GT(stronger, 2.0 * weaker) << "gap " << sign * gap;
            EXPECT_GT(stronger_shots, 0.0) << "gap " << sign * gap;
            last = stronger;
        }
        EXPECT_GT(last, 60.0) << "the stronger side at " << (sign > 0 ? "home" : "away");
        // Even at the widest gap the weaker side now and then wins or draws.
        EXPECT_GE(100.0 - last, 3.0) << "the stronger side at " << (sign > 0 ? "home" : "away");
    }
}

// Equal squads: the home side has the edge, and goals, fouls, cards and penalties come at about the rate of
// real leagues; the bands are wide enough for the few matches under the sanitizers, narrow enough that a rate
// off by a factor of two or a card read the wrong way fails.
TEST_F(MatchStatistics, AtEqualStrengthTheHomeSideLeadsAndTheCountsStayInARealRange) {
    const Figures f = Play_Equal();
    EXPECT_GT(f.home, f.away);
    EXPECT_GT(f.shots[0], f.shots[1]);
    const struct {
        const char* what;
        double value, low, high;
    } bands[] = {
        {"draws", f.draw, 10, 45},          {"goals", f.goals, 1.8, 3.8},       {"fouls", f.fouls, 12, 32},
        {"bookings", f.bookings, 2.5, 6.5}, {"sendings-off", f.sendings_off, 0, 0.6}, {"penalties", f.penalties, 0.05, 0.7},
        {"shots on target of the shots", f.on_target / f.Shots(), 0.25, 0.45},
        {"away shots of the shots", f.shots[1] / f.Shots(), 0.38, 0.5},
    };
    for (const auto& b : bands) {
        EXPECT_GE(b.value, b.low) << b.what;
        EXPECT_LE(b.value, b.high) << b.what;
    }
}

// A fouled player is hurt about as often in a watched match as in a quick result: whether a match was watched
// must not decide a squad's injuries. Few live matches run under the sanitizers, so the ratio has more room there.
TEST_F(MatchStatistics, InjuriesComeAtAboutTheQuickResultsRate) {
    const Figures live = Play_Equal();
    const double quick = Quick_Injuries(0, 1000);
#ifdef NDEBUG
    constexpr double RATIO = 1.6;
#else
    constexpr double RATIO = 2.5;
#endif
    EXPECT_GE(quick, 0.2);
    EXPECT_LE(quick, 0.5);
    EXPECT_GE(live.injuries, quick / RATIO) << "quick results " << quick;
    EXPECT_LE(live.injuries, quick * RATIO) << "quick results " << quick;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
