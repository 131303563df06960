/** @file KT_Bench_Shares.h The figures of a benchmark's seeded matches as its counters: home, draw and away shares and counts per game. */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace bench_world {

// Index into a match tally's results: the home side won, drew, the away side won.
inline int32_t Result_Index(int32_t home_goals, int32_t away_goals) {
    return home_goals > away_goals ? 0 : home_goals == away_goals ? 1 : 2;
}

// The matches played, the three results in per cent of them and each named count per match.
inline void Set_Match_Counters(benchmark::State& state, int64_t played, const int64_t (&results)[3],
                               std::initializer_list<std::pair<const char*, int64_t>> per_game) {
    const double n = played == 0 ? 1.0 : static_cast<double>(played);
    state.counters["matches"] = static_cast<double>(played);
    state.counters["home_pct"] = 100.0 * static_cast<double>(results[0]) / n;
    state.counters["draw_pct"] = 100.0 * static_cast<double>(results[1]) / n;
    state.counters["away_pct"] = 100.0 * static_cast<double>(results[2]) / n;
    for (const auto& [name, count] : per_game) state.counters[name] = static_cast<double>(count) / n;
}

}  // namespace bench_world
