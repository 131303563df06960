/** @file NDS_Search_bench.cpp What a user waits for when a search screen opens: one priming of the player search's
 * list and one of the transfer market's, with criteria that keep every player they can, on a new game on the large
 * world. */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "KT_LargeSeason.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_Search_Filters.h"
#include "cBPC_Error.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "cNDS_Store.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 2012;

// The large world and a new game on it with its user at his club, shared by both benchmarks; null when the game
// does not start.
season_test::Game* The_Game() {
    static large_season::World world;
    static std::unique_ptr<season_test::Game> game = [] {
        BPC_System().GetTypes().Initialise();
        BPC_Error().ResetForTests();
        BPC_System().SetLanguage(1);
        world.Point_Paths();
        auto started = std::make_unique<season_test::Game>();
        if (started->Start(SEED) != BPC_ERR_OK || started->Take_Home_Club().GetTypeIndex() != KTCORE_TYPEID_User)
            started.reset();
        return started;
    }();
    return game.get();
}

// The criteria's "any" codes everywhere.
void Permissive(NDS_Player_Criteria& c) {
    c = NDS_Player_Criteria{};
    c.age_band = 1;
    c.column = 32;
    c.status = 51;
    c.value_band = 43;
}

void Time_List(benchmark::State& state, uint32_t context, uint32_t field) {
    if (The_Game() == nullptr) {
        state.SkipWithError("the new game did not start");
        return;
    }
    NDS_InstallPrimers();
    NDS_PrimerHarness harness;
    NDS_HarnessCase c;
    c.context = context;
    c.field = field;
    c.store_kind = cNDS_Base_Store::ID;
    int32_t listed = 0;
    for (auto _ : state) {
        const NDS_HarnessResult r = harness.Run(c);
        if (r.result != 1) {
            state.SkipWithError("the list was not filled");
            break;
        }
        listed = r.store_count;
    }
    state.counters["listed"] = listed;
    state.counters["players"] = The_Game()->core->players.GetCount();
}

// A user who has scouted every player: each runs the whole rule chain and the list reaches its capacity.
void Scout_Everyone() {
    if (The_Game() == nullptr) return;
    cKT_Players& players = The_Game()->core->players;
    for (int32_t line = 1; line <= players.GetHighest(); ++line) {
        cKT_Player* player = players.Item_At(line);
        if (player == nullptr) continue;
        player->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A | cKT_Player::STATUS_SCOUTED_B, true);
        player->Set_Scouting_Progress(1.0f);
    }
}

void BM_PlayerSearchList(benchmark::State& state) {
    Permissive(NDS_Search().set_a);
    Scout_Everyone();
    Time_List(state, 1, 10);
}
BENCHMARK(BM_PlayerSearchList)->Unit(benchmark::kMillisecond);

void BM_TransferMarketList(benchmark::State& state) {
    Permissive(NDS_Search().market);
    Time_List(state, 45, 1148);
}
BENCHMARK(BM_TransferMarketList)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
