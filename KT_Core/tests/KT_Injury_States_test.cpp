/** @file KT_Injury_States_test.cpp The players' compact injury states against the players themselves, day by day through a season's first months, a save and its load, and each way an injury is written. */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKT_Club.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "cKT_TypeInfo.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 4242;
// Through the summer window's moves and the first months of matches, injuries and absences.
constexpr BPC_PackedTime SAVE_DAY = Make_Packed_Time(15, 9, 2011);
constexpr BPC_PackedTime STATES_LAST_DAY = Make_Packed_Time(31, 10, 2011);

// What the days showed: the first disagreement of each kind, and how much there was to agree on.
struct States_Log {
    int32_t started = -1;
    int32_t loaded = -1;
    int32_t days = 0;
    std::vector<std::string> faults;
    std::vector<std::string> problems;
    int32_t absent_club_days = 0;   // clubs with an absent player, summed over the days
    int32_t injured_line_days = 0;  // injured players, summed over the days
    int32_t lines_seen = 0;         // distinct player lines with a player on some day
};

// Every line's state and every club's absent count against the walk over the players themselves.
void Check_Day(cKT_Core& core, States_Log& log) {
    const std::string day = std::to_string(core.clock.packed_now);
    // The clubs' counts read the kept states only while players resolve from the running core directly.
    ASSERT_TRUE(cKT_TypeInfo::Core_Players_Direct()) << day;
    cKT_Players& players = core.players;
    for (int32_t line = 1; line < players.GetCapacity(); ++line) {
        const uint8_t kept = players.Injury_State(line);
        const uint8_t fresh = cKT_Players::Injury_State_Of(players.Item_At(line));
        if (kept != fresh && log.faults.size() < 10)
            log.faults.push_back(day + ": player line " + std::to_string(line) + " kept " + std::to_string(kept) +
                                 ", is " + std::to_string(fresh));
        if ((fresh & cKT_Players::INJURY_STATE_INJURED) != 0) ++log.injured_line_days;
    }
    for (int32_t line = 1; line <= core.clubs.GetHighest(); ++line) {
        const cKT_Club* club = core.clubs.Item_At(line);
        if (club == nullptr) continue;
        const int32_t kept = club->staff.Count_Absent_Players();
        const int32_t walked = club->staff.Count_Absent_Players_Walk();
        if (kept != walked && log.faults.size() < 10)
            log.faults.push_back(day + ": club " + std::to_string(line) + " counts " + std::to_string(kept) +
                                 " absent, has " + std::to_string(walked));
        if (walked > 0) ++log.absent_club_days;
    }
}

bool Play_Checked(season_test::Game& game, BPC_PackedTime last, States_Log& log) {
    return season_test::Play_Checked_Days(game, last, log.days, log.problems, [&] { Check_Day(*game.core, log); });
}

class InjuryStates : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        log = new States_Log;
        season_test::Game game;
        log->started = game.Start(SEED);
        if (log->started != BPC_ERR_OK || game.Take_Home_Club().GetItemIndex() == 0) return;
        Check_Day(*game.core, *log);
        log->lines_seen = game.core->players.GetCount();
        if (!Play_Checked(game, SAVE_DAY, *log)) return;
        const std::string path = folder->Path("states.sav");
        if (game.Save_To(path) != BPC_ERR_OK) return;
        // The loaded game's states are its own, whatever the saving game had worked out.
        log->loaded = game.Load_Game(path);
        if (log->loaded != BPC_ERR_OK) return;
        Check_Day(*game.core, *log);
        Play_Checked(game, STATES_LAST_DAY, *log);
        season_test::Game::Take_Problems(log->problems);
    }
    static void TearDownTestSuite() {
        delete log;
        log = nullptr;
        Season_Suite::TearDownTestSuite();
    }

    static inline States_Log* log = nullptr;
};

TEST_F(InjuryStates, KeptStatesAndAbsentCountsAgreeWithThePlayersEveryDayAcrossASaveAndLoad) {
    ASSERT_EQ(log->started, BPC_ERR_OK);
    ASSERT_EQ(log->loaded, BPC_ERR_OK);
    EXPECT_TRUE(log->problems.empty()) << log->problems.front();
    EXPECT_GT(log->days, 100);
    EXPECT_TRUE(log->faults.empty()) << log->faults.size() << " faults, first: " << log->faults.front();
    // Not vacuous: injuries and absences came and went while the states were watched.
    EXPECT_GT(log->injured_line_days, log->days);
    EXPECT_GT(log->absent_club_days, 0);
    EXPECT_GT(log->lines_seen, 100);
}

// Each way a player's injury is written, on a game's own player: his state afterwards is what he is.
class InjuryStateWriters : public season_test::Season_Suite {};

TEST_F(InjuryStateWriters, EveryWriterOfAnInjuryLeavesTheKeptStateTrue) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK);
    cKT_Players& players = game.core->players;
    int32_t line = 1;
    while (line < players.GetCapacity() && players.Item_At(line) == nullptr) ++line;
    ASSERT_LT(line, players.GetCapacity());
    cKT_Player& player = *players.Item_At(line);
    const auto agrees = [&] { return players.Injury_State(line) == cKT_Players::Injury_State_Of(&player); };

    cKT_Injury absence;
    absence.Create(cKT_Injury::FIRST_ABSENCE_KIND);
    cKT_Injury knock;
    knock.Create(1);
    struct Step {
        const char* what;
        std::function<void()> write;
        uint8_t expected;
    };
    const uint8_t absent = cKT_Players::INJURY_STATE_INJURED | cKT_Players::INJURY_STATE_ABSENT;
    const std::vector<Step> steps = {
        {"an absence taken in", [&] { player.Set_Injury(absence); }, absent},
        {"healed", [&] { player.Heal_Injury(80); }, 0},
        {"the writable injury given a kind and time", [&] {
             player.Get_Injury() = absence;
         }, absent},
        {"time written through the attribute block", [&] { player.Get_Attributes().injury.remaining = 0.0f; }, 0},
        {"a knock taken in", [&] { player.Set_Injury(knock); }, cKT_Players::INJURY_STATE_INJURED},
        {"the knock's days run out", [&] {
             for (int32_t day = 0; day < 400 && player.Is_Injured(); ++day) player.Process_Injury_Day();
         }, 0},
    };
    ASSERT_TRUE(agrees());
    for (const Step& step : steps) {
        // Asked before the write, so that a kept state stands to be wrong after it.
        (void)players.Injury_State(line);
        step.write();
        EXPECT_EQ(cKT_Players::Injury_State_Of(&player), step.expected) << step.what;
        EXPECT_TRUE(agrees()) << step.what;
    }

    // His line emptied and taken by a new player: the state is the newcomer's.
    player.Set_Injury(absence);
    ASSERT_EQ(players.Injury_State(line), absent);
    players.Remove_Item(line);
    EXPECT_EQ(players.Injury_State(line), 0);
    ASSERT_NE(players.Create_Item(line), cKT_Players::NO_LINE);
    EXPECT_EQ(players.Injury_State(line), 0);
    // Hurt before he has his ID, so that only taking the ID can tell the line.
    cKT_Player& newcomer = *players.Item_At(line);
    newcomer.Set_Injury(absence);
    newcomer.Set_ID(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(line)));
    EXPECT_EQ(players.Injury_State(line), absent);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
