/** @file cKT_Fix_System_bench.cpp A season's fixtures: 20 leagues of 20 clubs and two cups laid through Add_Fixture, then every day played. */
#include <benchmark/benchmark.h>

#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_FixFakes.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Fix_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Times two jobs: laying a whole season of fixtures, and playing it day by day. Prepare builds the
// calendar once before the timed loop, and Lay_Season turns its entries into 20 * 380 + 2 * 127 =
// 7854 fixtures if none is refused. BM_LaySeason times that step, while BM_PlaySeason lays the
// season with the clock paused and times the day stage. Both call Initialise at the start of an
// iteration, so fixtures of the last one do not clash with the new ones.
constexpr uint16_t LEAGUES = 20;
constexpr uint16_t LEAGUE_CLUBS = 20;  // a double round robin of 380 fixtures each
constexpr uint16_t CUP_CLUBS = 128;    // a knock-out cup of 127 fixtures each
constexpr uint16_t FIRST_CUP = LEAGUES + 1;

// The day lists borrow the entries that comps hands out, and comps is registered by address, so a
// Season must outlive the fixture system's use of it.
struct Season {
    fix_test::cFakeFixComps comps;
    std::vector<cKT_Calendar_Entry*> league_days;  // Saturdays
    std::vector<cKT_Calendar_Entry*> cup_days[2];  // Wednesdays
    int32_t fixtures = 0;
};

void Prepare(Season& season) {
    BPC_Error().ResetForTests();
    BPC_System().GetTypes().Initialise();
    if (Get_Year_Table() == nullptr) Initialise_Time();
    for (uint16_t league = 1; league <= LEAGUES; ++league) season.comps.Add_Competition(league, league, 1, 50);
    for (uint16_t cup = 0; cup < 2; ++cup) season.comps.Add_Competition(FIRST_CUP + cup, 40 + cup, 5, 70);
    // 38 Saturdays from 10 August 2002; cup rounds on the Wednesdays of every sixth week.
    BPC_PackedTime saturday = Make_Packed_Time(10, 8, 2002);
    for (int32_t round = 0; round < 2 * (LEAGUE_CLUBS - 1); ++round) {
        season.league_days.push_back(
            season.comps.Entry(1, Packed_Day(saturday), Packed_Month(saturday), Packed_Year(saturday)));
        // Rounds 1, 7, 13, 19, 25, 31 and 37 pass, giving seven cup days: just what a cup of 128
        // clubs needs to come down to one.
        if (round % 6 == 1) {
            BPC_PackedTime wednesday = saturday;
            for (int i = 0; i < 4; ++i) Increment_Day(&wednesday);
            for (uint16_t cup = 0; cup < 2; ++cup)
                season.cup_days[cup].push_back(season.comps.Entry(FIRST_CUP + cup, Packed_Day(wednesday),
                                                                  Packed_Month(wednesday), Packed_Year(wednesday)));
        }
        for (int i = 0; i < 7; ++i) Increment_Day(&saturday);
    }
}

// Every league's double round robin (the circle method) and every cup round, its pairs drawn in order.
int32_t Lay_Season(cKT_Fix_System& fixtures, Season& season) {
    int32_t laid = 0;
    for (uint16_t league = 1; league <= LEAGUES; ++league) {
        const uint16_t first = static_cast<uint16_t>((league - 1) * LEAGUE_CLUBS + 1);
        for (int32_t round = 0; round < LEAGUE_CLUBS - 1; ++round) {
            for (int32_t pair = 0; pair < LEAGUE_CLUBS / 2; ++pair) {
                // Club 0 stays put while clubs 1 to 19 rotate. In round 0 the pairs are 0 v 19, 1
                // v 18 and so on to 9 v 10, so no club appears twice in a round.
                const int32_t a = pair == 0 ? 0 : 1 + (round + pair - 1) % (LEAGUE_CLUBS - 1);
                const int32_t b = 1 + (round + LEAGUE_CLUBS - 2 - pair) % (LEAGUE_CLUBS - 1);
                const cID home = cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(first + a));
                const cID away = cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(first + b));
                if (fixtures.Add_Fixture(cID(), season.league_days[round], league, home, away, 0) != nullptr) ++laid;
                // The return match swaps the sides and lies 19 rounds later, in the second half of
                // the 38 league days.
                if (fixtures.Add_Fixture(cID(), season.league_days[round + LEAGUE_CLUBS - 1], league, away, home, 0) !=
                    nullptr)
                    ++laid;
            }
        }
    }
    for (uint16_t cup = 0; cup < 2; ++cup) {
        const uint16_t first = static_cast<uint16_t>(1 + cup * CUP_CLUBS);
        int32_t step = 1;
        // The step doubles from 1 to 64, giving 64, 32, 16, 8, 4, 2 and 1 pairs; at 128 the
        // integer division gives 0 and the loop ends. CUP_CLUBS must stay a power of two.
        for (int32_t round = 0; CUP_CLUBS / (2 * step) >= 1; ++round, step *= 2) {
            for (int32_t pair = 0; pair < CUP_CLUBS / (2 * step); ++pair) {
                // The first club of a pair is taken as the winner, so no results are needed: 1 v 2
                // and 3 v 4 are followed by 1 v 3.
                const cID home = cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(first + 2 * pair * step));
                const cID away = cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(first + (2 * pair + 1) * step));
                if (fixtures.Add_Fixture(cID(), season.cup_days[cup][round], FIRST_CUP + cup, home, away, 0) != nullptr)
                    ++laid;
            }
        }
    }
    return laid;
}

void BM_LaySeason(benchmark::State& state) {
    Season season;
    Prepare(season);
    KT_Set_Comp_Queries(&season.comps);
    cKT_Fix_System fixtures;
    int32_t laid = 0;
    for (auto _ : state) {
        fixtures.Initialise();
        laid = Lay_Season(fixtures, season);
        benchmark::DoNotOptimize(laid);
    }
    state.SetItemsProcessed(state.iterations() * laid);
    state.counters["fixtures"] = laid;
    state.counters["days"] = static_cast<double>(fixtures.Get_Days().size());
    fixtures.Clear();
    KT_Set_Comp_Queries(nullptr);
}
BENCHMARK(BM_LaySeason)->Unit(benchmark::kMillisecond);

// Lays the season, then runs the fixture system's day stage from 1 August to 30 June with the fake engine.
void BM_PlaySeason(benchmark::State& state) {
    Season season;
    Prepare(season);
    fix_test::cFakeHAM ham;
    KT_Set_Comp_Queries(&season.comps);
    KT_Set_HAM_Engine(&ham);
    cKT_Fix_System fixtures;
    size_t played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixtures.Initialise();
        Lay_Season(fixtures, season);
        // Emptied in each iteration, so the count read after the loop covers one season and not
        // the sum of them.
        ham.played.clear();
        state.ResumeTiming();
        BPC_PackedTime today = Make_Packed_Time(1, 8, 2002);
        while (today != Make_Packed_Time(30, 6, 2003)) {
            // Plays the fixtures of the day after today, which is why the walk can begin before
            // the first match day.
            fixtures.Prepare_Next_Day(today);
            Increment_Day(&today);
        }
        played = ham.played.size();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(played));
    state.counters["played"] = static_cast<double>(played);
    fixtures.Clear();
    KT_Set_HAM_Engine(nullptr);
    KT_Set_Comp_Queries(nullptr);
}
BENCHMARK(BM_PlaySeason)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
