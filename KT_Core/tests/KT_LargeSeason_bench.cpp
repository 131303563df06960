/** @file KT_LargeSeason_bench.cpp A new game on the large world played by the tick: the season, its days, its save and load in mid-season, a quick-result match, and the shares of the quick results of half a season. */
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KT_Bench_Shares.h"
#include "KT_LargeSeason.h"
#include "cBPC_Error.h"
#include "cKT_Fix.h"
#include "cKT_HAM_Engine.h"
#include "kt_ham.h"
#include "cKT_Save_Result.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 2012;
// Halfway through the league season.
constexpr BPC_PackedTime MID_SEASON = Make_Packed_Time(2, 1, 2012);

large_season::World& The_World() {
    static large_season::World world;
    return world;
}

// The thread's processor time: the machine the benchmarks share would blur wall time.
double Thread_Seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Peak_RSS_MB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A new game with its user at his club, as the front end starts one; null (and the benchmark skipped) when it
// does not start clean.
std::unique_ptr<season_test::Game> New_Game(benchmark::State& state) {
    static const bool types = [] {
        BPC_System().GetTypes().Initialise();
        return true;
    }();
    (void)types;
    BPC_Error().ResetForTests();
    BPC_System().SetLanguage(1);
    The_World().Point_Paths();
    season_test::Game::Lines().clear();
    auto game = std::make_unique<season_test::Game>();
    if (game->Start(SEED) != BPC_ERR_OK || game->Take_Home_Club().GetTypeIndex() != KTCORE_TYPEID_User) {
        state.SkipWithError(("the new game did not start: " + large_season::Take_Problems(*game)).c_str());
        return nullptr;
    }
    large_season::Take_Problems(*game);
    return game;
}

// One day by the tick: its processor time, or -1 (and the benchmark skipped) when it fails or logs an error.
double Timed_Day(season_test::Game& game, benchmark::State& state) {
    const double start = Thread_Seconds();
    const bool ran = game.Play_Day();
    const double took = Thread_Seconds() - start;
    const std::string problems = large_season::Take_Problems(game);
    if (ran && problems.empty()) return took;
    state.SkipWithError(
        ("the day after " + std::to_string(game.core->clock.packed_now) + " failed: " + problems).c_str());
    return -1.0;
}

// Days up to the date; false at a day that fails.
bool Play_To(season_test::Game& game, BPC_PackedTime date, benchmark::State& state) {
    while (game.core->clock.packed_now != date)
        if (Timed_Day(game, state) < 0.0) return false;
    return true;
}

// The played fixtures of the two days after `day`: a day's tick plays the next day's fixtures, and on the
// user's match day its job plays the rest of his competition's.
size_t Played_Next_Two_Days(BPC_PackedTime day) {
    size_t played = 0;
    for (int ahead = 0; ahead < 2; ++ahead) {
        Increment_Day(&day);
        if (const cKT_Fix_Day* fixtures = KT_Fixtures().Find_Day(day))
            for (const cKT_Fix* fixture : fixtures->fixtures) played += fixture->Has_Been_Played() ? 1 : 0;
    }
    return played;
}

// The whole season by the tick from the new game's first day through the roll-over and the next season's
// draws; start-up is not timed. Each day is timed on its own (processor time): with and without matches, and
// the worst.
void BM_LargeSeason(benchmark::State& state) {
    for (auto _ : state) {
        const size_t heap_before = mallinfo2().uordblks;
        std::unique_ptr<season_test::Game> game = New_Game(state);
        if (!game) break;
        const double players = game->core->players.GetCount();
        state.counters["heap_bytes_per_player"] = static_cast<double>(mallinfo2().uordblks - heap_before) / players;

        double total = 0.0, quiet = 0.0, quiet_worst = 0.0, busy = 0.0, worst = 0.0;
        int32_t quiet_days = 0, busy_days = 0;
        BPC_PackedTime worst_day = 0;
        size_t matches = 0;
        while (game->core->clock.packed_now != season_test::LAST_DAY) {
            // Counted from the day before the tick, so that each match goes to the tick that played it.
            const BPC_PackedTime before = game->core->clock.packed_now;
            const size_t played_before = Played_Next_Two_Days(before);
            const double took = Timed_Day(*game, state);
            if (took < 0.0) break;
            total += took;
            const size_t played_after = Played_Next_Two_Days(before);
            const size_t today = played_after > played_before ? played_after - played_before : 0;
            matches += today;
            if (today == 0) {
                quiet += took;
                quiet_worst = std::max(quiet_worst, took);
                ++quiet_days;
            } else {
                busy += took;
                ++busy_days;
            }
            if (took > worst) {
                worst = took;
                worst_day = game->core->clock.packed_now;
            }
        }
        state.SetIterationTime(total);
        state.counters["days"] = quiet_days + busy_days;
        state.counters["matches"] = static_cast<double>(matches);
        state.counters["quiet_day_ms"] = quiet_days > 0 ? 1000.0 * quiet / quiet_days : 0.0;
        state.counters["quiet_day_worst_ms"] = 1000.0 * quiet_worst;
        state.counters["match_day_ms"] = busy_days > 0 ? 1000.0 * busy / busy_days : 0.0;
        state.counters["worst_day_ms"] = 1000.0 * worst;
        state.counters["worst_day"] = Packed_Year(worst_day) * 10000.0 + Packed_Month(worst_day) * 100.0 +
                                      Packed_Day(worst_day);
        // Whole match days over their matches: each day's other work counts against its matches.
        state.counters["matches_per_s"] = busy > 0.0 ? static_cast<double>(matches) / busy : 0.0;
    }
    state.counters["peak_RSS_MB"] = Peak_RSS_MB();
}
BENCHMARK(BM_LargeSeason)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

std::string Save_Path() { return (std::filesystem::temp_directory_path() / "kt_large_season_bench.sav").string(); }

int32_t Save(const std::string& path, std::vector<uint8_t>& buffer) {
    cBPC_File file;
    return SS_System().Save(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
}

// The game halfway through its season, saved as the front end's save request does.
void BM_LargeSave(benchmark::State& state) {
    std::unique_ptr<season_test::Game> game = New_Game(state);
    if (!game || !Play_To(*game, MID_SEASON, state)) return;
    const std::string path = Save_Path();
    std::vector<uint8_t> buffer(cKT_Core::LOAD_LIMIT);
    for (auto _ : state) {
        if (Save(path, buffer) != BPC_ERR_OK) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    if (std::filesystem::exists(path)) {
        state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
        std::filesystem::remove(path);
    }
}
BENCHMARK(BM_LargeSave)->Unit(benchmark::kMillisecond);

// That save loaded back by the tick, as the front end asks for it; the game plays on from it.
void BM_LargeLoad(benchmark::State& state) {
    std::unique_ptr<season_test::Game> game = New_Game(state);
    if (!game || !Play_To(*game, MID_SEASON, state)) return;
    const std::string path = Save_Path();
    std::vector<uint8_t> buffer(cKT_Core::LOAD_LIMIT);
    if (Save(path, buffer) != BPC_ERR_OK) {
        state.SkipWithError("the save failed");
        return;
    }
    for (auto _ : state) {
        cBPC_File file;
        if (file.Open(path.c_str(), BPC_FILE_READ_BINARY) == nullptr ||
            game->core->Request_Load("season.sav", &file, buffer.data(), nullptr) == 0 ||
            game->core->Tick(0) != BPC_ERR_OK) {
            state.SkipWithError(("the load failed: " + large_season::Take_Problems(*game)).c_str());
            break;
        }
    }
    std::filesystem::remove(path);
    if (!state.error_occurred()) Play_To(*game, Make_Packed_Time(9, 1, 2012), state);
}
BENCHMARK(BM_LargeLoad)->Unit(benchmark::kMillisecond);

// Quick results of league fixtures still to come, each set up and played by the engine once (the rest of
// its booking is the day's, not the match's).
constexpr int32_t QUICK_MATCHES = 100;
void BM_LargeQuickResult(benchmark::State& state) {
    std::unique_ptr<season_test::Game> game = New_Game(state);
    if (!game || !Play_To(*game, MID_SEASON, state)) return;
    std::vector<cKT_Fix*> fixtures;
    for (const auto& day : KT_Fixtures().Get_Days()) {
        if (day->date <= MID_SEASON) continue;
        for (cKT_Fix* fixture : day->fixtures)
            if (fixture->Is_League_Fixture() && !fixture->Has_Been_Played()) fixtures.push_back(fixture);
    }
    if (fixtures.size() < static_cast<size_t>(QUICK_MATCHES)) {
        state.SkipWithError("too few fixtures to come");
        return;
    }
    cKT_HAM_Engine& engine = KT_HAM_Engine();
    size_t next = 0;
    for (auto _ : state) {
        if (engine.Setup(fixtures[next++]) == 0 || engine.Play_Match() == 0) {
            state.SkipWithError(("the match was not played: " + std::string(BPC_Error().GetMessage().c_str()) + " " +
                                 large_season::Take_Problems(*game))
                                    .c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LargeQuickResult)->Iterations(QUICK_MATCHES)->Unit(benchmark::kMicrosecond);

// The quick-result engine keeping each finished match's side totals, which the saved result does not hold.
class cCounting_HAM : public cKT_HAM {
public:
    using cKT_HAM::cKT_HAM;
    cKT_HAM_SideRec sides[2];

protected:
    void Player_Statistics() override {
        cKT_HAM::Player_Statistics();
        // The totals as the result keeps them: recounted from the players' records.
        Result().Recount_Team_Totals();
        for (int32_t side = 0; side < 2; ++side) sides[side] = Result().Team(side);
    }
};

// Every league fixture of the second half of the season given a quick result once, from mid-season (no day
// is played between them): home, draw and away shares; goals, shots, shots on target, fouls, bookings,
// sendings-off, penalties awarded, penalty goals and injuries per game; the away side's share of the shots; and
// the favourite's results by the clubs' rating gap, as the world's clubs give them, each beside its real band.
void BM_LargeQuickShares(benchmark::State& state) {
    std::unique_ptr<season_test::Game> game = New_Game(state);
    if (!game || !Play_To(*game, MID_SEASON, state)) return;
    std::vector<cKT_Fix*> fixtures;
    for (const auto& day : KT_Fixtures().Get_Days())
        for (cKT_Fix* fixture : day->fixtures)
            if (day->date > MID_SEASON && fixture->Is_League_Fixture() && !fixture->Has_Been_Played()) fixtures.push_back(fixture);
    cCounting_HAM counting(game->core.get());
    cKT_HAM* const engine = &counting;
    using S = cKT_HAM_SideRec;
    // The favourite's wins, draws and losses by rating gap: 1-2, 3-5, 6-9, 10-15 and wider.
    constexpr int32_t GAP_ENDS[] = {2, 5, 9, 15, 99};
    constexpr const char* GAP_NAMES[] = {"1_2", "3_5", "6_9", "10_15", "16_up"};
    int64_t by_gap[std::size(GAP_ENDS)][3] = {};
    int64_t results[3] = {}, goals = 0, shots[2] = {}, on_target = 0, fouls = 0, bookings = 0, sendings_off = 0,
            penalties = 0, penalty_goals = 0, injuries = 0, played = 0;
    for (auto _ : state) {
        for (cKT_Fix* fixture : fixtures) {
            const cKT_Club* clubs[2] = {fixture->Get_Home_Club(), fixture->Get_Away_Club()};
            if (engine->Setup(fixture) == 0 || engine->Play_Match() == 0) {
                BPC_Error().ResetForTests();
                continue;
            }
            const cKT_Save_Result& r = fixture->result;
            const int32_t scored[2] = {r.Count_Goals(0), r.Count_Goals(1)};
            const int32_t result = bench_world::Result_Index(scored[0], scored[1]);
            ++results[result];
            goals += scored[0] + scored[1];
            for (int32_t side = 0; side < 2; ++side) {
                const S& team = counting.sides[side];
                shots[side] += team.Get(S::SHOTS);
                on_target += team.Get(S::SHOTS_ON_TARGET);
                fouls += team.Get(S::FOULS);
                penalties += counting.sides[1 - side].Get(S::PENALTIES_CONCEDED);
                bookings += r.Count_Bookings(0, side);
                sendings_off += r.Count_Bookings(1, side);
                cKT_Result_Event goal;
                for (int32_t g = 0; g < scored[side]; ++g) penalty_goals += r.Get_Goal(side, g, &goal) && goal.flag == 1 ? 1 : 0;
                cKT_Result_Injury injury;
                for (int32_t n = 0; n < cKT_Save_Result::INJURIES; ++n)
                    injuries += r.Get_Injury(side, n, &injury) && injury.player != 0 ? 1 : 0;
            }
            if (clubs[0] != nullptr && clubs[1] != nullptr) {
                const int32_t gap = clubs[0]->Get_Rating() - clubs[1]->Get_Rating();
                if (gap != 0) {
                    size_t row = 0;
                    while (std::abs(gap) > GAP_ENDS[row]) ++row;
                    // The favourite's own result: a home win is his win when he is at home.
                    ++by_gap[row][gap > 0 ? result : 2 - result];
                }
            }
            ++played;
        }
    }
    bench_world::Set_Match_Counters(state, played, results,
                                    {{"goals", goals}, {"shots", shots[0] + shots[1]}, {"on_target", on_target},
                                     {"fouls", fouls}, {"bookings", bookings}, {"sendings_off", sendings_off},
                                     {"penalties", penalties}, {"penalty_goals", penalty_goals}, {"injuries_per_game", injuries}});
    state.counters["on_target_share"] = bench_world::Share(on_target, shots[0] + shots[1]);
    state.counters["away_shot_share"] = bench_world::Share(shots[1], shots[0] + shots[1]);
    for (size_t row = 0; row < std::size(GAP_ENDS); ++row) {
        const int64_t games = by_gap[row][0] + by_gap[row][1] + by_gap[row][2];
        const std::string name = GAP_NAMES[row];
        state.counters["favourite_games_" + name] = static_cast<double>(games);
        state.counters["favourite_wins_" + name] = bench_world::Share(by_gap[row][0], games);
        state.counters["favourite_draws_" + name] = bench_world::Share(by_gap[row][1], games);
    }
    bench_world::Print_Bands(state, "BM_LargeQuickShares");
}
BENCHMARK(BM_LargeQuickShares)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
