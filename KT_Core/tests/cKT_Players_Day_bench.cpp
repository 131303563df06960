/** @file cKT_Players_Day_bench.cpp One day of the players' stage over the largest world: 2,000 clubs and 32,000 players. */
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_BenchPlayers.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Clock.h"
#include "cKT_Club_Queries.h"
#include "cKT_Players.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t CLUBS = 2000;
constexpr int32_t PLAYERS_PER_CLUB = 16;

// Clubs answering from a table by item index; club 1 is the user's.
class cBenchClubs : public cKT_Club_Queries {
public:
    cBenchClubs() : facts(CLUBS + 1) {
        int32_t seed = 2012;
        for (int32_t i = 1; i <= CLUBS; ++i) {
            facts[i].rating = 1 + Random_Next_Seed(&seed) % 100;
            facts[i].available_players = 14 + Random_Next_Seed(&seed) % 10;
            facts[i].league = cID(KTCORE_TYPEID_League, static_cast<uint16_t>(1 + i / 20)).GetValue();
        }
        facts[1].user_club = true;
    }
    bool Get_Current_User(cKT_User_Facts* user) override {
        user->club = cID(KTCORE_TYPEID_Club, 1);
        return true;
    }
    bool Get_Player_Facts(cID club, cKT_Club_Player_Facts* out) override {
        const uint16_t index = club.GetItemIndex();
        if (club.GetTypeIndex() != KTCORE_TYPEID_Club || index == 0 || index > CLUBS) return false;
        *out = facts[index];
        return true;
    }
    std::vector<cKT_Club_Player_Facts> facts;
};

// A seeded world of 2,000 clubs of 16 players each: ages 17 to 35, June contracts over four seasons, a few listed.
void Fill_World(cKT_Core& core) {
    int32_t seed = 777;
    const KT_GameTime now = core.clock.now;
    for (int32_t line = 1; line <= CLUBS * PLAYERS_PER_CLUB; ++line) {
        core.players.Create_Item(line);
        cKT_Player& p = *core.players.Item_At(line);
        kt_bench::Fill_Player(p, line, now, seed);
        p.Set_Contract_Club_ID(cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(1 + (line - 1) / PLAYERS_PER_CLUB)));
    }
}

// Days from 26 January 2013 on, through the week marks and the first of February, then again.
void BM_PlayersDay(benchmark::State& state) {
    BPC_Error().ResetForTests();
    BPC_System().GetTypes().Initialise();
    if (Get_Year_Table() == nullptr) Initialise_Time();
    cBenchClubs clubs;
    KT_Set_Club_Queries(&clubs);
    auto core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
    const KT_GameTime first = kt_bench::Date(26, 1, 2013);
    core->clock.now = first;
    core->players.Create();
    // The heap in use before and after weighs each player with everything he owns.
    const size_t before = mallinfo2().uordblks;
    Fill_World(*core);
    const double bytes_per_player =
        static_cast<double>(mallinfo2().uordblks - before) / (CLUBS * PLAYERS_PER_CLUB);
    Game_Random_Seed = BPC_RANDOM_START_SEED;

    int32_t day = 0;
    for (auto _ : state) {
        const KT_GameTime now = first + static_cast<KT_GameTime>(day) * KT_MINUTES_PER_DAY;
        BPC_PackedTime today = 0;
        Decompose_Time(now, &today);
        uint32_t flags = KT_CLOCK_NEW_DAY;
        if (Packed_Day(today) == 1) flags |= KT_CLOCK_NEW_MONTH;
        if (day % 7 == 3) flags |= KT_CLOCK_WEEK_MARK;
        core->clock.now = now;
        core->clock.flags = flags;
        benchmark::DoNotOptimize(core->players.Process_Day(0, flags));
        day = (day + 1) % 14;
    }
    state.SetItemsProcessed(state.iterations() * CLUBS * PLAYERS_PER_CLUB);
    state.counters["player_bytes"] = static_cast<double>(sizeof(cKT_Player));
    state.counters["bytes_per_player"] = bytes_per_player;  // the object and everything it allocated
    state.counters["players"] = core->players.GetCount();
    core.reset();
    KT_Set_Club_Queries(nullptr);
}
BENCHMARK(BM_PlayersDay)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
