/** @file KT_SeasonRun_MatchDays_test.cpp A new game played as the desk plays it: the match day when its message
 * arrives, the day's inbox step and one day otherwise; every club of the user's league has its due fixtures played. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "KT_SeasonResults.h"
#include "KT_SeasonRun.h"
#include "cKT_Comp_Table.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_UserList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 2024;
constexpr int32_t MATCH_DAYS = 3;
// Well past the first rounds of the season.
constexpr BPC_PackedTime GIVE_UP = Make_Packed_Time(31, 10, 2011);

class SeasonRunMatchDays : public season_test::Season_Suite {};

// Every fixture unplayed on a day up to `last` (game minutes), as "date competition home-away".
std::vector<std::string> Unplayed_Up_To(KT_GameTime last) {
    std::vector<std::string> out;
    for (const auto& day : KT_Fixtures().Get_Days()) {
        if (day->time > last) break;
        for (const cKT_Fix* fixture : day->fixtures)
            if (!fixture->Has_Been_Played())
                out.push_back(std::to_string(day->date) + " " + std::to_string(fixture->Get_Comp_Index()) + " " +
                              std::to_string(fixture->Get_Home_Index()) + "-" + std::to_string(fixture->Get_Away_Index()));
    }
    return out;
}

// Club index -> the fixtures of the competition due by today, and -> the games its table counts.
void Due_And_Played(const cKT_Core& core, cKT_Competition& competition, std::map<uint16_t, uint32_t>& due,
                    std::map<uint16_t, uint32_t>& played) {
    cID node;
    competition.Get_ID(&node);
    for (const auto& day : KT_Fixtures().Get_Days()) {
        if (day->time > core.clock.now) break;
        for (const cKT_Fix* fixture : day->fixtures) {
            if (fixture->Get_Comp_Index() != node.GetItemIndex() || fixture->Is_Friendly()) continue;
            ++due[fixture->Get_Home_Index()];
            ++due[fixture->Get_Away_Index()];
        }
    }
    const cKT_Comp_Table& table = competition.Get_Active_Table();
    for (int32_t position = 1; position <= table.GetHighest(); ++position)
        if (const cKT_Comp_Table_Entry* entry = table.Find_Club_Entry(table.Get_Club_At(position)))
            played[static_cast<uint16_t>(entry->Get_Club_Index())] = entry->Get_Played();
}

TEST_F(SeasonRunMatchDays, EachMatchDayComesOnItsDateAndLeavesEveryClubOfHisLeagueWithItsDueGames) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK);
    game.Take_Home_Club();
    cKT_Core& core = *game.core;
    const cID user_club = core.users.current_user->Get_Club_ID(nullptr);
    int32_t match_days = 0;
    while (match_days < MATCH_DAYS && core.clock.packed_now != GIVE_UP) {
        const BPC_PackedTime today = core.clock.packed_now;
        cKT_Fix* match = nullptr;
        ASSERT_TRUE(game.Desk_Step(match)) << "the step on " << today;
        if (match == nullptr) {
            // Nothing held back is lost: the days gone by are played out.
            ASSERT_EQ(Unplayed_Up_To(core.clock.now - cKT_Core::DAY_MINUTES), std::vector<std::string>{})
                << "after the day " << today;
            continue;
        }
        ++match_days;
        SCOPED_TRACE("match day " + std::to_string(match_days) + " on " + std::to_string(today));
        EXPECT_EQ(core.clock.packed_now, today);
        const cKT_Fix_Day* day = KT_Fixtures().Find_Day(today);
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->Find_Club_Fixture(user_club, cID(), true), match) << "offered on the fixture's own date";
        EXPECT_TRUE(match->Has_Been_Played());
        EXPECT_EQ(Unplayed_Up_To(core.clock.now), std::vector<std::string>{}) << "every fixture due by today is played";
        cKT_Competition* competition = match->Get_Competition();
        ASSERT_NE(competition, nullptr);
        if (!match->Is_League_Fixture()) continue;
        std::map<uint16_t, uint32_t> due, played;
        Due_And_Played(core, *competition, due, played);
        EXPECT_GE(due.size(), 12u) << "the clubs of his league";
        for (const auto& [club, games] : due) EXPECT_EQ(played[club], games) << "club " << club;
        EXPECT_FALSE(core.informer.Find_Delivered_Message_By_Source_Type(KTCORE_TYPEID_Fixture) !=
                     cKT_Informer_Queries::NOT_FOUND)
            << "the match day is offered once";
    }
    EXPECT_EQ(match_days, MATCH_DAYS) << "by " << core.clock.packed_now;
    EXPECT_EQ(game.user_matches, MATCH_DAYS);
}

// A season the game's window played (its results written by the scripted player to the file KT_PLAY_RESULTS names)
// against the same season played here from the same seed, with the same club, to the same day: the first result or
// table line that differs is named. Matches the window watched live are compared by the match engine's own test.
TEST_F(SeasonRunMatchDays, TheWindowsSeasonIsTheHeadlessOne) {
    const char* path = std::getenv("KT_PLAY_RESULTS");
    if (path == nullptr) GTEST_SKIP() << "no window's season to compare (KT_PLAY_RESULTS)";
    season_results::Window_Season window;
    ASSERT_TRUE(season_results::Read_Window_Season(path, window)) << path;
    if (!window.live.empty()) GTEST_SKIP() << "matches watched live: the match engine's season test compares them";

    season_test::Game game;
    ASSERT_EQ(game.Start(window.seed), BPC_ERR_OK);
    game.Take_Club(cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(window.club)));
    season_results::Season_Results results;
    for (int day = 0; day < 800 && (game.core->clock.packed_now & 0x1FFFFFu) != window.last; ++day) {
        cKT_Fix* match = nullptr;
        ASSERT_TRUE(game.Desk_Step(match)) << "on " << game.core->clock.packed_now;
        results.Note();
    }
    const std::vector<std::string> here = results.Lines();
    EXPECT_EQ(season_results::First_Difference(window.lines, here), "") << "the first difference";
    EXPECT_EQ(window.lines.size(), here.size());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
