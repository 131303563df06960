/** @file cKT_HAM_bench.cpp The quick-result engine over a generated league: a season of fixtures set up, played and written back, and the results of 10,000 seeded matches between sides of set strength gaps. */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_Bench_Allocations.h"
#include "KT_Bench_Core.h"
#include "KT_Bench_Shares.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Fix.h"
#include "cKT_TypeInfo.h"
#include "cSS_System.h"
#include "kt_core.h"
#include "kt_ham.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using bench_world::allocations;
}  // namespace

namespace {

constexpr uint16_t TACTIC = 1;
constexpr uint8_t SHAPE[11] = {5, 1, 3, 2, 4, 14, 12, 13, 11, 6, 15};
constexpr uint8_t RESERVES[7] = {5, 1, 14, 6, 12, 3, 15};
constexpr int32_t SQUAD = 18;
constexpr int32_t FIRST_SKILL = 3;
constexpr int32_t LAST_SKILL = 22;
using Clock = std::chrono::steady_clock;

int64_t Nanoseconds(Clock::duration d) { return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count(); }

// The engine with its passes timed and each finished match's figures kept.
class cTimedHAM : public cKT_HAM {
public:
    using cKT_HAM::cKT_HAM;
    int64_t pass_ns = 0;
    int64_t passes = 0;
    int64_t pass_allocations = 0;
    int32_t goals[2] = {};
    int32_t shots[2] = {};
    int32_t on_target[2] = {};
    int32_t fouls[2] = {};
    int32_t injuries[2] = {};  // suffered by the side
    int32_t bookings[2] = {};
    int32_t sendings_off[2] = {};
    int32_t penalties[2] = {};  // awarded to the side
    int32_t penalty_goals[2] = {};

protected:
    void Pass() override {
        const int64_t allocated = allocations.load();
        const Clock::time_point start = Clock::now();
        cKT_HAM::Pass();
        pass_ns += Nanoseconds(Clock::now() - start);
        pass_allocations += allocations.load() - allocated;
        ++passes;
    }
    void Player_Statistics() override {
        cKT_HAM::Player_Statistics();
        for (int32_t side = 0; side < 2; ++side) {
            goals[side] = static_cast<int32_t>(Result().Team(side).Get(cKT_HAM_SideRec::GOALS));
            shots[side] = static_cast<int32_t>(Result().Team(side).Get(cKT_HAM_SideRec::SHOTS));
            on_target[side] = static_cast<int32_t>(Result().Team(side).Get(cKT_HAM_SideRec::SHOTS_ON_TARGET));
            fouls[side] = static_cast<int32_t>(Result().Team(side).Get(cKT_HAM_SideRec::FOULS));
            injuries[side] = 0;
            for (const cKT_HAM_SideRec::Injury& injury : Result().Team(side).injuries) injuries[side] += injury.kind != 0 ? 1 : 0;
            bookings[side] = static_cast<int32_t>(Result().Team(side).Get(cKT_HAM_SideRec::YELLOW_CARDS));
            sendings_off[side] = static_cast<int32_t>(Result().Team(side).Get(cKT_HAM_SideRec::RED_CARDS));
            penalties[side] = static_cast<int32_t>(Result().Team(1 - side).Get(cKT_HAM_SideRec::PENALTIES_CONCEDED));
            penalty_goals[side] = 0;
            for (const cKT_HAM_SideRec::Goal& goal : Result().Team(side).goals)
                if (goal.scorer.GetItemIndex() != 0 && goal.kind == 1) ++penalty_goals[side];
        }
    }
};

// A core with one tactic and clubs of eighteen players; club c's skills centre on its level.
// Every club plays in league 1, a domestic league, as in the game; the ban checks of each line-up ask for its
// flags.
class cBench_Comps : public cKT_Comp_Queries {
public:
    bool Get_PnP_Flags(uint16_t index, uint32_t* flags) override {
        if (index != LEAGUE || flags == nullptr) return false;
        *flags = KT_PNP_FLAG_LEAGUE;
        return true;
    }
    static constexpr uint16_t LEAGUE = 1;
};

struct League_World {
    cBench_Comps comps;
    std::unique_ptr<cKT_Core> core;
    std::unique_ptr<cTimedHAM> engine;
    std::vector<std::unique_ptr<cKT_Fix>> fixtures;
    uint16_t players = 0;
    std::vector<cKT_Player_Attributes> fresh;  // each player's attributes as made, by line

    // With same_pattern every club's squad repeats the first club's skill draws, moved by its level.
    explicit League_World(const std::vector<int32_t>& levels, bool same_pattern = false) {
        core = bench_world::Start_Core();
        cKT_Core& c = *core;
        bench_world::Add_Tactic(c, TACTIC, SHAPE);
        int32_t seed = 97531;
        uint16_t player_index = 1;
        for (size_t n = 0; n < levels.size(); ++n) {
            if (same_pattern) seed = 97531;
            cKT_Club& club = bench_world::Add_Club(c, static_cast<uint16_t>(n + 1), cBench_Comps::LEAGUE, TACTIC);
            for (int32_t m = 0; m < SQUAD; ++m, ++player_index) {
                cKT_Player& player =
                    bench_world::Add_Player(c, club, player_index, levels[n], m < 11 ? SHAPE[m] : RESERVES[m - 11]);
                // Skills spread 15 either side of the club's level.
                for (int32_t field = FIRST_SKILL; field <= LAST_SKILL; ++field)
                    player.Set_Skill_Field(field, std::clamp(levels[n] - 15 + Random_Range(0, &seed, 31), 1, 99));
            }
        }
        players = static_cast<uint16_t>(player_index - 1);
        for (uint16_t i = 1; i <= players; ++i) fresh.push_back(c.players.Item_At(i)->Get_Attributes());
        engine = std::make_unique<cTimedHAM>(&c);
        c.ham = engine.get();
        KT_Set_Comp_Queries(&comps);
    }
    ~League_World() {
        KT_Set_Comp_Queries(nullptr);
        core->ham = nullptr;
        engine.reset();
        core.reset();
        SS_System().Clear_Sections();
    }
    cKT_Fix& Fixture(uint16_t home, uint16_t away) {
        fixtures.push_back(std::make_unique<cKT_Fix>());
        cKT_Fix& fixture = *fixtures.back();
        fixture.Set_ID(cID(KTCORE_TYPEID_Fixture, static_cast<uint16_t>(fixtures.size())));
        fixture.Set_Home_Index(home);
        fixture.Set_Away_Index(away);
        return fixture;
    }
    // Injuries and bans of the last season would empty the squads over many runs, and the bots that topped up a
    // short squad would stay injured in it: the bots go, and every player goes back to his attributes as made,
    // with no injury and no ban.
    void Heal() {
        if (core->players.bot_count > 0) core->players.Delete_All_Bots();
        for (uint16_t i = 1; i <= players; ++i)
            if (cKT_Player* player = core->players.Item_At(i); player != nullptr) {
                if (player->Is_Injured()) player->Heal_Injury(90);
                player->Get_Attributes() = fresh[i - 1];
                player->Get_Ban() = cKT_Ban{};
            }
    }
};

// Every fixture of a 20-club double round robin through Setup and Play_Match, write-back included.
void BM_HAM_Season(benchmark::State& state) {
    std::vector<int32_t> levels;
    for (int32_t n = 0; n < 20; ++n) levels.push_back(35 + 2 * n);
    League_World world(levels);
    std::vector<cKT_Fix*> season;
    for (uint16_t home = 1; home <= 20; ++home)
        for (uint16_t away = 1; away <= 20; ++away)
            if (home != away) season.push_back(&world.Fixture(home, away));
    int64_t setup_ns = 0, play_ns = 0, matches = 0, failed = 0;
    const int64_t allocations_before = allocations.load();
    Game_Random_Seed = 2011;
    for (auto _ : state) {
        for (cKT_Fix* fixture : season) {
            const Clock::time_point start = Clock::now();
            const int32_t ready = world.engine->Setup(fixture);
            const Clock::time_point set = Clock::now();
            if (ready == 0) {
                ++failed;
                BPC_Error().ResetForTests();
                continue;
            }
            world.engine->Play_Match();
            play_ns += Nanoseconds(Clock::now() - set);
            setup_ns += Nanoseconds(set - start);
            ++matches;
        }
        state.PauseTiming();
        world.Heal();
        state.ResumeTiming();
    }
    const double n = matches == 0 ? 1.0 : static_cast<double>(matches);
    state.counters["matches"] = static_cast<double>(matches);
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["setup_us"] = static_cast<double>(setup_ns) / n / 1000.0;
    state.counters["passes_us"] = static_cast<double>(world.engine->pass_ns) / n / 1000.0;
    state.counters["rest_us"] = static_cast<double>(play_ns - world.engine->pass_ns) / n / 1000.0;
    state.counters["passes_per_match"] = static_cast<double>(world.engine->passes) / n;
    state.counters["allocs_per_match"] = static_cast<double>(allocations.load() - allocations_before) / n;
    state.counters["pass_allocs_per_match"] = static_cast<double>(world.engine->pass_allocations) / n;
    state.counters["match_us"] = static_cast<double>(setup_ns + play_ns) / n / 1000.0;
}
BENCHMARK(BM_HAM_Season)->Unit(benchmark::kMillisecond);

// 10,000 seeded matches between a home side gap/2 skill points above 60 and an away side gap/2 below (a
// negative gap: the away side the stronger): result shares and, per game, goals, each side's shots and shots on
// target, fouls, bookings, sendings-off, penalties awarded, penalty goals and injuries, printed beside the real
// bands. Both squads share one pattern of skill draws, so the gap alone tells them apart and a level gap
// measures the venue; the clubs' rating gap (home minus away) is printed beside the squads' gap.
void BM_HAM_Statistics(benchmark::State& state) {
    const int32_t gap = static_cast<int32_t>(state.range(0));
    League_World world({60 - gap / 2, 60 + gap / 2}, true);
    cKT_Fix& fixture = world.Fixture(2, 1);
    int64_t results[3] = {}, played = 0;
    int64_t goals = 0, shots[2] = {}, on_target[2] = {}, fouls = 0, bookings = 0, sendings_off = 0, penalties = 0,
            penalty_goals = 0, injuries = 0;
    for (auto _ : state) {
        for (int32_t m = 0; m < 10000; ++m) {
            Game_Random_Seed = 1 + m;
            if (world.engine->Setup(&fixture) == 0) {
                BPC_Error().ResetForTests();
                continue;
            }
            world.engine->Play_Match();
            const cTimedHAM& e = *world.engine;
            ++results[bench_world::Result_Index(e.goals[0], e.goals[1])];
            for (int32_t side = 0; side < 2; ++side) {
                goals += e.goals[side];
                shots[side] += e.shots[side];
                on_target[side] += e.on_target[side];
                fouls += e.fouls[side];
                bookings += e.bookings[side];
                sendings_off += e.sendings_off[side];
                penalties += e.penalties[side];
                penalty_goals += e.penalty_goals[side];
                injuries += e.injuries[side];
            }
            ++played;
            world.Heal();
        }
    }
    bench_world::Set_Match_Counters(state, played, results,
                                    {{"goals", goals}, {"home_shots", shots[0]}, {"away_shots", shots[1]},
                                     {"shots", shots[0] + shots[1]}, {"home_on_target", on_target[0]},
                                     {"away_on_target", on_target[1]}, {"on_target", on_target[0] + on_target[1]},
                                     {"fouls", fouls}, {"bookings", bookings}, {"sendings_off", sendings_off},
                                     {"penalties", penalties}, {"penalty_goals", penalty_goals}, {"injuries", injuries}});
    state.counters["on_target_share"] = bench_world::Share(on_target[0] + on_target[1], shots[0] + shots[1]);
    state.counters["away_shot_share"] = bench_world::Share(shots[1], shots[0] + shots[1]);
    state.counters["rating_gap"] = world.core->clubs.Find(cID(KTCORE_TYPEID_Club, 2))->Get_Rating() -
                                   world.core->clubs.Find(cID(KTCORE_TYPEID_Club, 1))->Get_Rating();
    bench_world::Print_Bands(state, ("BM_HAM_Statistics/" + std::to_string(gap)).c_str());
}
BENCHMARK(BM_HAM_Statistics)->Arg(0)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Arg(-10)->Arg(-40)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
