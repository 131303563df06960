/** @file KT_Player_Day_Shortcuts_test.cpp The players' daily pass's kept answers against the full look-ups, every time one is used, through a season's first weeks. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_Positions.h"
#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKT_Player.h"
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
    int64_t day_answers = 0;
    int64_t day_disagreements = 0;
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
        cKT_Club_Facts_Cache::check.Start();
        cKT_Retirement_Dates::check.Start();
        cKT_Player_Day_Pass::check.Start();
        while (game.core->clock.packed_now != LAST_DAY) {
            if (!game.Play_Day()) {
                log->problems.push_back("a day did not run: " + std::string(BPC_Error().GetMessage().c_str()));
                break;
            }
            ++log->days;
            log->player_days += game.core->players.GetCount();
        }
        cKT_Club_Facts_Cache::check.on = false;
        cKT_Retirement_Dates::check.on = false;
        cKT_Player_Day_Pass::check.on = false;
        log->day_answers = cKT_Player_Day_Pass::check.checked;
        log->day_disagreements = cKT_Player_Day_Pass::check.disagreed;
        log->retirement_answers = cKT_Retirement_Dates::check.checked;
        log->retirement_disagreements = cKT_Retirement_Dates::check.disagreed;
        log->club_answers = cKT_Club_Facts_Cache::check.checked;
        log->club_disagreements = cKT_Club_Facts_Cache::check.disagreed;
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

TEST_F(PlayerDayShortcuts, ThePassesReadingOfTheGameIsWhatEveryPlayersDayWouldReadItself) {
    ASSERT_EQ(log->started, BPC_ERR_OK);
    EXPECT_EQ(log->day_disagreements, 0) << "of " << log->day_answers;
    // Every player of every day: weekly marks, a new month and new real-player counts among them.
    EXPECT_GT(log->day_answers, log->player_days / 2);
}

// One line's kept date through the changes that move a player's retirement: each answer is his own count's.
class RetirementDates : public season_test::Season_Suite {};

TEST_F(RetirementDates, AChangedPlayerOnTheSameLineHasHisDateWorkedOutAgain) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK);
    cKT_Players& players = game.core->players;
    int32_t line = 1;
    while (line < players.GetCapacity() && players.Item_At(line) == nullptr) ++line;
    ASSERT_LT(line, players.GetCapacity());
    cKT_Player& player = *players.Item_At(line);
    // Two seasons on, when players do retire.
    const BPC_PackedTime later = Make_Packed_Time(1, 9, 2013);
    game.core->clock.now = Recompose_Time(&later);
    const KT_GameTime now = KT_Now();
    const auto years_before = [&](int32_t years, int32_t days) {
        return now - static_cast<KT_GameTime>(years) * KT_MINUTES_PER_YEAR - static_cast<KT_GameTime>(days) * KT_MINUTES_PER_DAY;
    };
    struct Change {
        const char* what;
        KT_GameTime dob;
        int32_t seed;
        uint8_t position;
    };
    const uint8_t outfield = player.Get_Position() == KT_POSITION_GOALKEEPER ? 6 : player.Get_Position();
    const std::vector<Change> changes = {
        {"young", years_before(25, 0), 1, outfield},
        {"forty", years_before(40, 0), 1, outfield},
        {"back to young", years_before(25, 0), 1, outfield},
        {"near the end, seed 1", years_before(35, 120), 1, outfield},
        {"the same, seed 2", years_before(35, 120), 2, outfield},
        {"the same, seed 7", years_before(35, 120), 7, outfield},
        {"the same, in goal", years_before(35, 120), 7, KT_POSITION_GOALKEEPER},
        {"out of goal again", years_before(35, 120), 7, outfield},
        {"a year older", years_before(36, 120), 7, outfield},
    };
    cKT_Retirement_Dates dates;
    int32_t due = 0;
    for (const Change& change : changes) {
        player.Set_DOB(change.dob);
        player.Set_Personal_Seed(change.seed);
        player.Set_Position(change.position);
        const bool expected = player.Get_Days_To_Retire() < 1;
        EXPECT_EQ(dates.Is_Due(player, now), expected) << change.what;
        // Asked again unchanged: the kept date answers the same.
        EXPECT_EQ(dates.Is_Due(player, now), expected) << change.what << ", again";
        if (expected) ++due;
    }
    // Not vacuous: some changes made him due and some did not.
    EXPECT_GT(due, 0);
    EXPECT_LT(due, static_cast<int32_t>(changes.size()));
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
