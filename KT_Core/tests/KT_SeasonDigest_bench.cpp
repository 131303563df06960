/** @file KT_SeasonDigest_bench.cpp The large world's new game played by the tick through its season, saved at several dates: the digests of those saves, to hold a change that should alter nothing against the build before it. */
#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KT_LargeSeason.h"
#include "KT_SaveCompare.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 2012;
// Before the first match, early season, winter, spring, after the last league day, and after the roll-over.
constexpr BPC_PackedTime DATES[] = {Make_Packed_Time(20, 7, 2011), Make_Packed_Time(1, 10, 2011),
                                    Make_Packed_Time(2, 1, 2012),  Make_Packed_Time(1, 4, 2012),
                                    Make_Packed_Time(1, 6, 2012),  season_test::LAST_DAY};

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return hash;
}

// The label names each date's digest of the unpacked save and its size: two builds that play alike give the same
// label, however their saves are packed.
void BM_LargeSeasonDigests(benchmark::State& state) {
    static large_season::World world;
    const std::string path = (std::filesystem::temp_directory_path() / "kt_season_digest_bench.sav").string();
    for (auto _ : state) {
        BPC_System().GetTypes().Initialise();
        BPC_Error().ResetForTests();
        BPC_System().SetLanguage(1);
        world.Point_Paths();
        season_test::Game::Lines().clear();
        auto game = std::make_unique<season_test::Game>();
        if (game->Start(SEED) != BPC_ERR_OK || game->Take_Home_Club().GetTypeIndex() != KTCORE_TYPEID_User) {
            state.SkipWithError("the new game did not start");
            break;
        }
        std::string label;
        for (const BPC_PackedTime date : DATES) {
            while (game->core->clock.packed_now != date) {
                if (!game->Play_Day()) {
                    state.SkipWithError(("the day after " + std::to_string(game->core->clock.packed_now) + " failed").c_str());
                    return;
                }
                large_season::Take_Problems(*game);
            }
            if (game->Save_To(path) != BPC_ERR_OK) {
                state.SkipWithError("a save failed");
                return;
            }
            const std::string stream = save_compare::Joined(save_compare::Unpack_Chunks(save_compare::Read_File(path)));
            if (stream.empty()) {
                state.SkipWithError("a save did not unpack");
                return;
            }
            char line[64];
            std::snprintf(line, sizeof line, "%04d-%02d-%02d:%016" PRIx64 "/%zu ", static_cast<int>(Packed_Year(date)),
                          static_cast<int>(Packed_Month(date)), static_cast<int>(Packed_Day(date)), Fnv1a(stream), stream.size());
            label += line;
        }
        state.SetLabel(label);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LargeSeasonDigests)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
