/** @file KT_LargeSeason_test.cpp A new game on the large world: its start and first days, and in optimised builds its whole season. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KT_DayState.h"
#include "KT_LargeSeason.h"
#include "KT_WorldTest.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 2012;

class LargeSeason : public world_test::WorldTest {
protected:
    static void SetUpTestSuite() { world = new large_season::World; }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    void SetUp() override {
        WorldTest::SetUp();
        world->Point_Paths();
        season_test::Game::Lines().clear();
    }

    static inline large_season::World* world = nullptr;
};

// The draw of every league comes on 13 July: the days up to it, the fixtures made for all of them.
TEST_F(LargeSeason, StartsCleanAndRunsItsDaysToTheDraw) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK) << large_season::Take_Problems(game);
    EXPECT_EQ(large_season::Take_Problems(game), "");
    const cID user = game.Take_Home_Club();
    ASSERT_EQ(user.GetTypeIndex(), KTCORE_TYPEID_User);
    const cKT_Club* club = game.core->clubs.Find(game.First_Club_Of(season_test::HOME_FIRST_LEAGUE));
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->staff.manager, user);
    EXPECT_GT(game.core->clubs.GetCount(), 1500);
    EXPECT_GT(game.core->players.GetCount(), 30000);

    const BPC_PackedTime after_draw = Make_Packed_Time(14, 7, 2011);
    while (game.core->clock.packed_now != after_draw) ASSERT_TRUE(game.Play_Day()) << game.core->clock.packed_now;
    EXPECT_EQ(large_season::Take_Problems(game), "");
    size_t fixtures = 0;
    for (const auto& day : KT_Fixtures().Get_Days()) fixtures += day->fixtures.size();
    // Sixteen leagues of 20 clubs, home and away.
    EXPECT_GE(fixtures, 16u * 380u);
}

// A whole season and the roll-over: too long for the checked builds, so built only where it takes seconds.
#ifdef NDEBUG
// The large world's game saved on 30 July and on 9 December, loaded into a fresh core and played on three weeks
// beside the game that never stopped: the same each day, record by record, and saved at once the same bytes.
TEST_F(LargeSeason, AGameLoadedOnItsSaveDayPlaysOnAsTheUnbrokenOne) {
    constexpr int DAYS = 21;
    for (const BPC_PackedTime day : {Make_Packed_Time(30, 7, 2011), Make_Packed_Time(9, 12, 2011)}) {
        SCOPED_TRACE(day_state::Date_Text(day));
        BPC_Error().ResetForTests();
        const day_state::Resumed r =
            day_state::Play_Resumed(SEED, day, DAYS, folder.Path("resumed.sav"), folder.Path("resumed_again.sav"));
        ASSERT_EQ(r.loaded, BPC_ERR_OK) << r.first_difference << " " << BPC_Error().GetMessage().c_str();
        EXPECT_EQ(r.bytes_difference, "");
        EXPECT_EQ(r.first_difference, "");
        EXPECT_EQ(r.played, DAYS);
        EXPECT_EQ(r.inbox_difference, "");
    }
}

// Month by month through the season: the game saved on each month's first day, loaded and played to the next
// month's first day beside the unbroken game. Long: run by name with KT_LARGE_MONTHS=1.
TEST_F(LargeSeason, EachMonthLoadedFromItsFirstDayPlaysAsTheUnbrokenGame) {
    if (std::getenv("KT_LARGE_MONTHS") == nullptr) GTEST_SKIP() << "set KT_LARGE_MONTHS=1 to run it";
    std::string report;
    for (int month = 0; month < 10; ++month) {
        const uint32_t m = (7 + month) % 12 + 1, next = (8 + month) % 12 + 1;
        const BPC_PackedTime first = Make_Packed_Time(1, m, m >= 8 ? 2011 : 2012);
        const BPC_PackedTime last = Make_Packed_Time(1, next, next >= 8 ? 2011 : 2012);
        BPC_Error().ResetForTests();
        const day_state::Resumed r =
            day_state::Play_Resumed(SEED, first, 0, folder.Path("month.sav"), folder.Path("month_again.sav"), last);
        const std::string line = day_state::Date_Text(first) + ": loaded " + std::to_string(r.loaded) + ", " +
                                 std::to_string(r.played) + " days the same" +
                                 (r.first_difference.empty() ? "" : ", then " + r.first_difference) +
                                 (r.bytes_difference.empty() ? "" : "; saved again: " + r.bytes_difference) +
                                 (r.inbox_difference.empty() ? "" : "; inbox: " + r.inbox_difference);
        std::printf("%s\n", line.c_str());
        if (r.loaded != BPC_ERR_OK || !r.first_difference.empty() || !r.bytes_difference.empty() ||
            !r.inbox_difference.empty())
            report += line + "\n";
    }
    EXPECT_EQ(report, "");
}

// Every day of a stretch saved, each save loaded into a fresh core, saved again at once the same bytes and played to
// the stretch's end beside the unbroken game, result by result and record by record, its inbox read the same; the
// first day's save played on to past the roll-over, held to the unbroken game on the first of each month. Long: run
// by scripts/save-days, which names the stretches in KT_SAVE_DAYS.
TEST_F(LargeSeason, EveryDaysSaveOfAStretchPlaysOnAsTheUnbrokenGame) {
    const char* asked = std::getenv("KT_SAVE_DAYS");
    if (asked == nullptr) GTEST_SKIP() << "run by scripts/save-days";
    int run = 0;
    const std::string report = day_state::Play_Stretches(SEED, asked, run, [&](BPC_PackedTime day) {
        return folder.Path("day-" + std::to_string(day) + ".sav");
    });
    EXPECT_GT(run, 0) << "no stretch named " << asked;
    EXPECT_EQ(report, "");
}

using season_test::Result;
using season_test::Season_Log;

TEST_F(LargeSeason, AWholeSeasonRunsClean) {
    Season_Log log;
    {
        season_test::Game game;
        game.Play_New_Game(SEED, log);
    }
    EXPECT_EQ(log.started, BPC_ERR_OK);
    EXPECT_TRUE(log.start_problems.empty()) << log.start_problems.front();
    EXPECT_TRUE(log.problems.empty()) << log.problems.size() << " problems, the first: " << log.problems.front();
    EXPECT_EQ(log.days, 407);
    EXPECT_TRUE(log.squad_faults.empty()) << log.squad_faults.front();
    EXPECT_GT(log.user_matches, 0);

    // Every league's clubs meet each other once at home and once away.
    std::map<uint16_t, std::set<std::pair<uint16_t, uint16_t>>> pairs;
    std::map<uint16_t, size_t> games;
    for (const Result& r : log.results) {
        if (!r.league || r.date > Make_Packed_Time(31, 5, 2012)) continue;
        ++games[r.competition];
        pairs[r.competition].insert({r.home, r.away});
    }
    EXPECT_EQ(games.size(), 16u);
    for (const auto& [node, count] : games) {
        EXPECT_EQ(count, 380u) << "league " << node;
        EXPECT_EQ(pairs[node].size(), 380u) << "league " << node;
    }
    ASSERT_EQ(log.final_tables.size(), 16u);
    for (const auto& [node, table] : log.final_tables) EXPECT_EQ(table.size(), 20u) << "league " << node;
}
#endif

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
