/** @file KT_Player_Day_Shortcuts_test.cpp The players' daily pass's kept answers against the full look-ups, every time one is used, through a season's first weeks. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKT_Player_Day_Pass.h"
#include "cKT_Players.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 5150;
// Past 1 July's clears, a new month and several weekly marks, with the user at his club.
constexpr BPC_PackedTime LAST_DAY = Make_Packed_Time(10, 8, 2011);

struct Shortcuts_Log {
    int32_t started = -1;
    int32_t days = 0;
    int64_t club_answers = 0;
    int64_t club_disagreements = 0;
    int64_t retirement_answers = 0;
    int64_t retirement_disagreements = 0;
    int64_t player_days = 0;
    std::vector<std::string> problems;
};

class PlayerDayShortcuts : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        log = new Shortcuts_Log;
        season_test::Game game;
        log->started = game.Start(SEED);
        if (log->started != BPC_ERR_OK || game.Take_Home_Club().GetItemIndex() == 0) return;
        cKT_Club_Facts_Cache::checking = true;
        cKT_Club_Facts_Cache::checked = 0;
        cKT_Club_Facts_Cache::disagreed = 0;
        cKT_Retirement_Dates::checking = true;
        cKT_Retirement_Dates::checked = 0;
        cKT_Retirement_Dates::disagreed = 0;
        while (game.core->clock.packed_now != LAST_DAY) {
            if (!game.Play_Day()) {
                log->problems.push_back("a day did not run: " + std::string(BPC_Error().GetMessage().c_str()));
                break;
            }
            ++log->days;
            log->player_days += game.core->players.GetCount();
        }
        cKT_Club_Facts_Cache::checking = false;
        cKT_Retirement_Dates::checking = false;
        log->retirement_answers = cKT_Retirement_Dates::checked;
        log->retirement_disagreements = cKT_Retirement_Dates::disagreed;
        log->club_answers = cKT_Club_Facts_Cache::checked;
        log->club_disagreements = cKT_Club_Facts_Cache::disagreed;
        season_test::Game::Take_Problems(log->problems);
    }
    static void TearDownTestSuite() {
        delete log;
        log = nullptr;
        Season_Suite::TearDownTestSuite();
    }

    static inline Shortcuts_Log* log = nullptr;
};

TEST_F(PlayerDayShortcuts, EveryKeptClubAnswerIsWhatTheClubQueriesGiveWhenUsed) {
    ASSERT_EQ(log->started, BPC_ERR_OK);
    EXPECT_TRUE(log->problems.empty()) << log->problems.front();
    EXPECT_GT(log->days, 40);
    EXPECT_EQ(log->club_disagreements, 0) << "of " << log->club_answers;
    // Not vacuous: nearly every player asked about his club on every day.
    EXPECT_GT(log->club_answers, log->player_days / 2);
}

TEST_F(PlayerDayShortcuts, EveryKeptRetirementDateAnswersAsThePlayersOwnCountOfDays) {
    ASSERT_EQ(log->started, BPC_ERR_OK);
    EXPECT_EQ(log->retirement_disagreements, 0) << "of " << log->retirement_answers;
    // The older players are asked every day.
    EXPECT_GT(log->retirement_answers, log->days * 10);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
