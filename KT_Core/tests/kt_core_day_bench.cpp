/** @file kt_core_day_bench.cpp Whole days of the game's tick over the largest world (2,000 clubs, 32,000 players), and its save and load. */
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_BenchPlayers.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Clock.h"
#include "cKT_TypeInfo.h"
#include "cKT_UserList.h"
#include "cSS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t CLUBS = 2000;
constexpr int32_t PLAYERS_PER_CLUB = 16;
constexpr int32_t PLAYERS = CLUBS * PLAYERS_PER_CLUB;
constexpr int32_t COUNTRIES = 40;
constexpr uint32_t PENDING = KT_CLOCK_DAY_EVENT | KT_CLOCK_WEEK_EVENT | KT_CLOCK_MONTH_EVENT | KT_CLOCK_YEAR_EVENT |
                             KT_CLOCK_EVENT_200 | KT_CLOCK_EVENT_400 | KT_CLOCK_DAY_COMPLETED;

// The game's core with its own systems over a seeded world: 2,000 clubs of 16 players (ages 17 to 35, June
// contracts over four seasons, a few listed), a manager per club, stadiums, countries and a user at club 1.
struct Large_World {
    std::unique_ptr<cKT_Core> core;
    double bytes_per_player = 0.0;

    explicit Large_World(BPC_PackedTime start) {
        BPC_Error().ResetForTests();
        BPC_System().GetTypes().Initialise();
        if (Get_Year_Table() == nullptr) Initialise_Time();
        cKT_Core_Steps steps = KT_Core_Default_Steps();
        // The name generator draws on name tables this world has none of.
        steps.name_generator_build = nullptr;
        core = std::make_unique<cKT_Core>(steps);
        cKT_Core& c = *core;
        cKT_TypeInfo::Register_Resolvers();
        SS_System().Clear_Sections();
        cKT_Core::Register_Save_Sections();
        Set_Clock(start);
        c.initialised = 1;

        c.countries.Create("COUNTRIES", COUNTRIES);
        for (uint16_t i = 1; i <= COUNTRIES; ++i) {
            c.countries.Create_Item(i);
            c.countries.Item_At(i)->id = cID(KTCORE_TYPEID_Country, i);
        }
        c.cities.Create();
        c.stadiums.Create();
        c.managers.Create();
        c.clubs.Create_Collection();
        c.users.Create_Collection();
        c.players.Create();
        int32_t seed = 777;
        for (uint16_t index = 1; index <= CLUBS; ++index) {
            c.stadiums.Create_Item(index);
            c.stadiums.Item_At(index)->id = cID(KTCORE_TYPEID_Stadium, index);
            c.stadiums.Item_At(index)->capacity = 5000 + static_cast<uint32_t>(Random_Next_Seed(&seed) % 60000);
            c.managers.Create_Item(index);
            cKT_NG_Manager* boss = c.managers.Get_Manager(index);
            boss->Set_ID(cID(KTCORE_TYPEID_Manager, index));
            boss->Set_Club_ID(cID(KTCORE_TYPEID_Club, index));
            boss->Set_Reputation(Random_Next_Seed(&seed) % 100);
            c.clubs.Create_Item(index);
            cKT_Club* club = c.clubs.Get(index);
            club->id = cID(KTCORE_TYPEID_Club, index);
            club->competition = club->home_league = cID(KTCORE_TYPEID_League, static_cast<uint16_t>(1 + index / 20));
            club->stadium = cID(KTCORE_TYPEID_Stadium, index);
            club->staff.manager = cID(KTCORE_TYPEID_Manager, index);
            club->rating = static_cast<uint8_t>(1 + Random_Next_Seed(&seed) % 100);
            club->balance = club->opening_balance = cKT_Club::MIN_BALANCE + Random_Next_Seed(&seed) % 5000000;
        }
        // The heap in use before and after weighs each player with everything he owns.
        const size_t before = mallinfo2().uordblks;
        const KT_GameTime now = c.clock.now;
        for (int32_t line = 1; line <= PLAYERS; ++line) {
            c.players.Create_Item(line);
            cKT_Player& p = *c.players.Item_At(line);
            kt_bench::Fill_Player(p, line, now, seed);
            p.Set_Nationality_ID(cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(1 + line % COUNTRIES)));
            const uint16_t club = static_cast<uint16_t>(1 + (line - 1) / PLAYERS_PER_CLUB);
            p.Set_Contract_Club_ID(cID(KTCORE_TYPEID_Club, club));
            c.clubs.Get(club)->Squad_Add(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(line)));
        }
        bytes_per_player = static_cast<double>(mallinfo2().uordblks - before) / PLAYERS;
        cKT_New_User user;
        std::snprintf(user.first_name, sizeof user.first_name, "Bench");
        user.club = cID(KTCORE_TYPEID_Club, 1);
        cKT_UserList::Add_User(c.users, user);
        Game_Random_Seed = BPC_RANDOM_START_SEED;
    }
    ~Large_World() {
        core.reset();
        SS_System().Clear_Sections();
    }

    void Set_Clock(BPC_PackedTime start) { core->Start_Clock(start); }

    // One whole tick of a day; the front end takes the day's events before the next.
    int32_t Day() {
        core->clock.flags &= ~PENDING;
        return core->Tick(cKT_Core::DAY_MINUTES);
    }
};

std::string Save_Path() { return (std::filesystem::temp_directory_path() / "kt_core_day_bench.sav").string(); }

int32_t Save(const std::string& path) {
    std::vector<uint8_t> buffer(1 << 20);
    cBPC_File file;
    return SS_System().Save(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
}

// A Saturday: the Friday week mark and the first of February come within the week after it.
constexpr BPC_PackedTime START = Make_Packed_Time(26, 1, 2013);

// Days from 26 January 2013 on, through a week mark (a Friday) and the first of February, then again.
void BM_WholeDay(benchmark::State& state) {
    Large_World world(START);
    const KT_GameTime first = world.core->clock.now;
    int32_t day = 0;
    for (auto _ : state) {
        if (day == 14) {
            state.PauseTiming();
            world.Set_Clock(START);
            day = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(world.Day());
        ++day;
    }
    if (BPC_ISFATAL()) state.SkipWithError("a day failed");
    if (world.core->clock.now == first) state.SkipWithError("no day ran");
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes_per_player"] = world.bytes_per_player;  // the object and everything it allocated
    state.counters["players"] = world.core->players.GetCount();
    state.counters["clubs"] = world.core->clubs.GetCount();
}
BENCHMARK(BM_WholeDay)->Unit(benchmark::kMillisecond);

void BM_SaveLargeWorld(benchmark::State& state) {
    Large_World world(START);
    const std::string path = Save_Path();
    for (auto _ : state) benchmark::DoNotOptimize(Save(path));
    if (BPC_ISFATAL()) state.SkipWithError("the save failed");
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLargeWorld)->Unit(benchmark::kMillisecond);

// The load as the game serves it: asked for, then done by the next tick with part 2 after it.
void BM_LoadLargeWorld(benchmark::State& state) {
    Large_World world(START);
    const std::string path = Save_Path();
    if (Save(path) != BPC_ERR_OK) state.SkipWithError("the save failed");
    std::vector<uint8_t> buffer(cKT_Core::LOAD_LIMIT);
    for (auto _ : state) {
        cBPC_File file;
        file.Open(path.c_str(), BPC_FILE_READ_BINARY);
        world.core->clock.flags &= ~PENDING;
        world.core->Request_Load("bench", &file, buffer.data(), nullptr);
        benchmark::DoNotOptimize(world.core->Tick(0));
        if (BPC_ISFATAL()) break;
    }
    if (BPC_ISFATAL()) {
        const std::string error = "the load failed: error " + std::to_string(BPC_Error().GetCurrent()) + " at " +
                                  BPC_Error().GetFile().c_str() + ":" + std::to_string(BPC_Error().GetLine());
        state.SkipWithError(error.c_str());
    }
    state.counters["players"] = world.core->players.GetCount();
    state.counters["clubs"] = world.core->clubs.GetCount();
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLargeWorld)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
