/** @file KT_Bench_Shares.h The figures of a benchmark's seeded matches as its counters: home, draw and away shares and counts per game, each printed beside the range real leagues show. */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace bench_world {

// Index into a match tally's results: the home side won, drew, the away side won.
inline int32_t Result_Index(int32_t home_goals, int32_t away_goals) {
    return home_goals > away_goals ? 0 : home_goals == away_goals ? 1 : 2;
}

// What a season of a real league shows, per game or as a share: the bands the figures are read against.
// Results and shots are for a league's mix of sides; for two equal sides goals run 2.2-3.0. A side's shots and
// shots on target are the totals' ends split by the away side's share, 42-48 %.
struct Real_Band {
    const char* name;
    double low, high;
};
inline constexpr Real_Band REAL_BANDS[] = {
    {"home_pct", 43, 51},        {"draw_pct", 22, 30},          {"away_pct", 24, 32},
    {"goals", 2.5, 3.0},         {"shots", 18, 32},             {"away_shot_share", 0.42, 0.48},
    {"home_shots", 9.4, 18.6},   {"away_shots", 7.6, 15.4},
    {"on_target", 7, 10},        {"on_target_share", 0.28, 0.42}, {"fouls", 18, 32},
    {"home_on_target", 3.6, 5.8}, {"away_on_target", 2.9, 4.8},
    {"bookings", 3.5, 5},        {"sendings_off", 0.1, 0.3},    {"penalties", 0.19, 0.41},
    {"penalty_goals", 0.15, 0.32}, {"injuries", 0.2, 0.5},      {"injuries_per_game", 0.2, 0.5},
    {"favourite_wins_1_2", 0.45, 0.50}, {"favourite_wins_10_15", 0.65, 0.75},
};

inline const Real_Band* Find_Real_Band(const std::string& name) {
    for (const Real_Band& band : REAL_BANDS)
        if (name == band.name) return &band;
    return nullptr;
}

// Every counter of the run on one line, each with its real band beside it and "!" when outside it.
inline void Print_Bands(const benchmark::State& state, const char* title) {
    std::string line = std::string(title) + ":";
    for (const auto& [name, counter] : state.counters) {
        char text[128];
        const Real_Band* band = Find_Real_Band(name);
        if (band == nullptr) {
            std::snprintf(text, sizeof text, " %s %.3g;", name.c_str(), counter.value);
        } else {
            const bool out = counter.value < band->low || counter.value > band->high;
            std::snprintf(text, sizeof text, " %s %.3g [%g-%g]%s;", name.c_str(), counter.value, band->low, band->high,
                          out ? " !" : "");
        }
        line += text;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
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

// A share of two tallies as a fraction, 0 when there is nothing to share.
inline double Share(int64_t part, int64_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace bench_world
