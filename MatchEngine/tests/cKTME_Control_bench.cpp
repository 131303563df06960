/** @file cKTME_Control_bench.cpp A whole 90-minute live match computed headless, from set-up to the write-back: time per match, the real-time factor and the allocations of the step loop; and the results, goals, cards and penalties of seeded matches at set strength gaps. */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KTME_Four_Four_Two.h"
#include "KT_Bench_Allocations.h"
#include "KT_Bench_Core.h"
#include "KT_Bench_Shares.h"
#include "KT_FormationFiles.h"
#include "KTME_Headless.h"
#include "KTME_Plays.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Match.h"
#include "cKTME_Team.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Save_Result.h"
#include "cSS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using bench_world::allocations;
}  // namespace

namespace {

constexpr uint16_t TACTIC = 1;
constexpr uint16_t HOME = 1;
constexpr uint16_t AWAY = 2;
constexpr uint16_t USERS_CLUB = 3;  // the user manages neither side: both are the computer's
constexpr uint8_t SHAPE[11] = {5, 1, 3, 2, 4, 14, 12, 13, 11, 6, 15};
constexpr uint8_t RESERVES[7] = {5, 1, 14, 6, 12, 3, 15};
constexpr int32_t SQUAD = 18;
using Clock = std::chrono::steady_clock;

// The fixture is an address the core never reads; its facts, result and tie questions are answered here.
class Bench_Core : public cKTME_Core_Link {
public:
    bool Get_Fixture_Facts(const cKT_Fix* fixture, KTME_Fixture_Facts* facts) override {
        *facts = KTME_Fixture_Facts();
        if (fixture == nullptr) return false;
        facts->home_club = cID(KTCORE_TYPEID_Club, HOME);
        facts->away_club = cID(KTCORE_TYPEID_Club, AWAY);
        facts->venue = cID(KTCORE_TYPEID_Stadium, 1);
        facts->competition = cID(KTCORE_TYPEID_League, 1);
        facts->fixture = cID(KTCORE_TYPEID_Fixture, 1);
        return true;
    }
    cID Get_User_ID() override { return cID(KTCORE_TYPEID_User, 1); }
    cID Get_User_Club_ID() override { return cID(KTCORE_TYPEID_Club, USERS_CLUB); }
    cID Get_User_Tactic_ID() override { return cID(); }
    void Set_User_Tactic_ID(cID) override {}
    const cKT_Tactic* Get_User_Tactic_Item(int32_t) override { return nullptr; }
    cKT_Tactic* Get_User_Tactic() override { return nullptr; }
    bool Get_User_Match_Setup(KTME_User_Match_Setup*) override { return false; }
    int32_t Get_Kit_Colour(const cKT_Fix*, int32_t side) override { return side; }
    bool Allows_Extra_Time(const cKT_Fix*) override { return false; }
    bool Need_Extra_Time(const cKT_Fix*, int32_t, int32_t) override { return false; }
    bool Need_Penalties(const cKT_Fix*, int32_t, int32_t) override { return false; }
    int32_t Get_Cup_Favourite(const cKT_Fix*) override { return 0; }
    void Store_Attendance(cKT_Fix*) override { result.Set_Attendance(30000); }
    cKT_Save_Result* Get_Saved_Result(cKT_Fix* fixture) override { return fixture != nullptr ? &result : nullptr; }
    bool Build_Remark_Text(int32_t, cID, std::string*) override { return false; }
    bool Staff_Exists(cID) override { return false; }

    cKT_Save_Result result;
};

// A core with one tactic and two clubs of eighteen players of middling skill; the inbox answers nothing.
struct Match_World {
    std::unique_ptr<cKT_Core> core;
    Bench_Core link;
    cKT_Informer_Queries quiet_inbox;
    std::unique_ptr<cKTME_Control> control;
    cKTME_Match match;
    uint16_t players = 0;
    char fixture_address = 0;

    // Skills spread 15 either side of 60, the home side's moved up by gap/2 and the away side's down by as
    // much; with same_pattern both squads repeat one set of draws, so the gap alone tells them apart.
    explicit Match_World(int32_t gap = 0, bool same_pattern = false) {
        core = bench_world::Start_Core();
        cKT_Core& c = *core;
        bench_world::Add_Tactic(c, TACTIC, SHAPE);
        int32_t seed = 97531;
        uint16_t player_index = 1;
        for (uint16_t index : {HOME, AWAY}) {
            if (same_pattern) seed = 97531;
            const int32_t level = 60 + (index == HOME ? gap / 2 : -(gap / 2));
            cKT_Club& club = bench_world::Add_Club(c, index, 1, TACTIC);
            for (int32_t m = 0; m < SQUAD; ++m, ++player_index) {
                cKT_Player& player =
                    bench_world::Add_Player(c, club, player_index, level, m < 11 ? SHAPE[m] : RESERVES[m - 11]);
                for (int32_t field = 3; field <= 22; ++field)
                    player.Set_Skill_Field(field, std::clamp(level - 15 + Random_Range(0, &seed, 31), 1, 99));
            }
        }
        players = static_cast<uint16_t>(player_index - 1);
        KTME_Set_Core_Link(&link);
        KT_Set_Informer_Queries(&quiet_inbox);
        control = std::make_unique<cKTME_Control>();
        control->Set_Parts(&match);
        control->formations->records = std::make_unique<KTME_FormationRecord[]>(KTME_FormationTable::FORMATIONS);
        control->formations->count = KTME_FormationTable::FORMATIONS;
        for (int32_t i = 0; i < KTME_FormationTable::FORMATIONS; ++i)
            control->formations->records[i] = ktme_test::Four_Four_Two();
        // The world's own table of where each formation cell moves with the ball, as a new game loads it.
        const std::string positions = kt_formations::PositionTableFile();
        if (!Read_Position_Table(*control->formations, reinterpret_cast<const uint8_t*>(positions.data()), positions.size()))
            std::abort();
    }
    ~Match_World() {
        control.reset();
        KT_Set_Informer_Queries(nullptr);
        KTME_Set_Core_Link(nullptr);
        core.reset();
        SS_System().Clear_Sections();
    }
    cKT_Fix* Fixture() { return reinterpret_cast<cKT_Fix*>(&fixture_address); }
    // Injuries, bans and tiredness of the last match would thin the squads over many runs.
    void Refresh() {
        for (uint16_t i = 1; i <= players; ++i)
            if (cKT_Player* player = core->players.Item_At(i); player != nullptr) {
                player->Get_Injury() = cKT_Injury();
                player->Get_Ban() = cKT_Ban{};
                player->Set_Skill_Field_1(90);
            }
    }
};

// One match a round: set-up, kick-off, a frame at a time to full time, then the write-back.
void BM_Live_Match(benchmark::State& state) {
    Match_World world;
    Game_Random_Seed = 2011;
    int64_t matches = 0, unfinished = 0, loop_allocations = 0, all_allocations = 0;
    double match_seconds = 0.0;
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        world.Refresh();
        state.ResumeTiming();
        const int64_t before = allocations.load();
        int64_t loop_start = 0;
        bool in_loop = false;
        const Clock::time_point start = Clock::now();
        const ktme_test::Headless_Result run =
            ktme_test::Play_Headless(*world.control, world.Fixture(), 20000, [&](cKTME_Control&) {
                if (!in_loop) {
                    in_loop = true;
                    loop_start = allocations.load();
                }
            });
        spent += Clock::now() - start;
        const int64_t after = allocations.load();
        all_allocations += after - before;
        loop_allocations += after - loop_start;
        match_seconds += static_cast<double>(world.control->match_time / KTME_UNITS_PER_SECOND);
        ++matches;
        if (!run.finished) ++unfinished;
    }
    const double wall = std::chrono::duration<double>(spent).count();
    state.counters["ms_per_match"] = wall * 1000.0 / static_cast<double>(matches);
    state.counters["real_time_factor"] = match_seconds / wall;
    state.counters["allocations_per_match"] = static_cast<double>(all_allocations) / static_cast<double>(matches);
    state.counters["step_loop_allocations_per_match"] = static_cast<double>(loop_allocations) / static_cast<double>(matches);
    state.counters["unfinished"] = static_cast<double>(unfinished);
}
BENCHMARK(BM_Live_Match)->Unit(benchmark::kMillisecond);

// Seeded live matches between a home side gap/2 skill points above 60 and an away side gap/2 below: result
// shares and, per game, goals, each side's shots and shots on target, fouls, bookings, sendings-off, penalties
// awarded, penalty goals and injuries, printed beside the real bands; the clubs' rating gap (home minus away) beside the
// squads' gap. A negative gap makes the away side the stronger.
void BM_Live_Statistics(benchmark::State& state) {
    const int32_t gap = static_cast<int32_t>(state.range(0));
    const int32_t matches = static_cast<int32_t>(state.range(1));
    Match_World world(gap, true);
    int64_t results[3] = {}, played = 0;
    int64_t goals = 0, shots[2] = {}, on_target[2] = {}, fouls = 0, bookings = 0, sendings_off = 0, penalties = 0,
            penalty_goals = 0, injuries = 0;
    for (auto _ : state) {
        for (int32_t m = 0; m < matches; ++m) {
            world.Refresh();
            Game_Random_Seed = 1 + m;
            int32_t last_play = -1, last_goals = 0;
            const ktme_test::Headless_Result run =
                ktme_test::Play_Headless(*world.control, world.Fixture(), 20000, [&](cKTME_Control& control) {
                    const int32_t play = control.cache.Displayed().current_play;
                    // A penalty's steps last seconds each, so a frame never passes over the whole chain.
                    const auto in_chain = [](int32_t q) { return q >= KTME_PLAY_PENALTY_SETUP && q <= KTME_PLAY_PENALTY_KICK; };
                    if (in_chain(play) && !in_chain(last_play)) ++penalties;
                    // A goal that comes in the frame after the kick is the penalty's.
                    const int32_t scored = control.Get_Team(0)->Count_Goals_Scored() + control.Get_Team(1)->Count_Goals_Scored();
                    if (scored > last_goals && in_chain(last_play)) penalty_goals += scored - last_goals;
                    last_goals = scored;
                    last_play = play;
                });
            if (!run.finished) continue;
            const cKTME_Team* sides[2] = {world.control->Get_Team(0), world.control->Get_Team(1)};
            const int32_t scored[2] = {sides[0]->Count_Goals_Scored(), sides[1]->Count_Goals_Scored()};
            ++results[bench_world::Result_Index(scored[0], scored[1])];
            for (int32_t s = 0; s < 2; ++s) {
                shots[s] += sides[s]->Total_Shots();
                on_target[s] += sides[s]->Total_Shots_On_Target();
            }
            for (const cKTME_Team* side : sides) {
                goals += side->Count_Goals_Scored();
                injuries += side->Count_Injuries();
                fouls += side->Total_Fouls();
                for (const uint32_t card : side->cards)
                    if (cKTME_Team::Entry_Player(card) != 0) ++(cKTME_Team::Entry_Flag(card) ? sendings_off : bookings);
            }
            ++played;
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
    state.counters["rating_gap"] = world.core->clubs.Find(cID(KTCORE_TYPEID_Club, HOME))->Get_Rating() -
                                   world.core->clubs.Find(cID(KTCORE_TYPEID_Club, AWAY))->Get_Rating();
    bench_world::Print_Bands(state, ("BM_Live_Statistics/" + std::to_string(gap)).c_str());
}
BENCHMARK(BM_Live_Statistics)
    ->Args({0, 400})
    ->Args({5, 400})
    ->Args({10, 400})
    ->Args({20, 400})
    ->Args({40, 400})
    ->Args({-10, 400})
    ->Args({-40, 400})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
