/** @file KT_Real_Players_Count_test.cpp The players' count of real players, kept from marked bot lines, against a walk that asks every player: day by day with bots made and removed, across a save and its load, and each way a player's bot bit or line is written. */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cKT_Players.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 6262;
constexpr BPC_PackedTime SAVE_DAY = Make_Packed_Time(15, 7, 2011);
constexpr BPC_PackedTime LAST_DAY = Make_Packed_Time(25, 7, 2011);
// Every few days a bot is made for a club and an earlier one is removed again.
constexpr int32_t BOT_EVERY = 3;
// A step whose change to the count is the game's own to choose.
constexpr int32_t ANY_CHANGE = -1000;

int32_t Walked_Real(const cKT_Players& players) {
    int32_t count = 0;
    for (int32_t line = 1; line <= players.GetHighest(); ++line) {
        const cKT_Player* player = players.Item_At(line);
        if (player != nullptr && !player->Is_Bot()) ++count;
    }
    return count;
}

// The kept count, with the game's own count left as the day's stage set it.
int32_t Kept_Real(cKT_Players& players) {
    const int32_t before = players.real_players;
    const int32_t count = players.Count_Real_Players();
    players.real_players = before;
    return count;
}

struct Count_Log {
    int32_t started = -1;
    int32_t loaded = -1;
    int32_t days = 0;
    int32_t bots_made = 0;
    int32_t bots_removed = 0;
    int32_t kept_checks = 0;  // checks that found the marks kept from the last count
    int32_t checks = 0;
    std::vector<std::string> faults;
    std::vector<std::string> problems;
    std::vector<cID> bots;
};

void Check_Day(cKT_Core& core, Count_Log& log) {
    cKT_Players& players = core.players;
    const int32_t walked = Walked_Real(players);
    ++log.checks;
    if (players.Bots_Kept()) ++log.kept_checks;
    const int32_t kept = Kept_Real(players);
    if (kept != walked && log.faults.size() < 10)
        log.faults.push_back(std::to_string(core.clock.packed_now) + ": kept " + std::to_string(kept) +
                             ", the walk finds " + std::to_string(walked));
}

// A bot for the first club on some days, the oldest one made removed on others: both outside the day's stages.
void Change_Bots(cKT_Core& core, Count_Log& log) {
    if (log.days % BOT_EVERY != 0) return;
    if (log.days % (2 * BOT_EVERY) == 0 && !log.bots.empty()) {
        if (core.players.Remove_From_Club_Squad(log.bots.front()) == 1) ++log.bots_removed;
        log.bots.erase(log.bots.begin());
        return;
    }
    const cKT_Club* club = core.clubs.Get(1);
    if (club == nullptr) return;
    const cID bot = core.players.Create_Bot(club->id);
    if (bot.GetItemIndex() == 0) return;
    log.bots.push_back(bot);
    ++log.bots_made;
}


class RealPlayersCount : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        log = new Count_Log;
        season_test::Game game;
        log->started = game.Start(SEED);
        if (log->started != BPC_ERR_OK || game.Take_Home_Club().GetItemIndex() == 0) return;
        Check_Day(*game.core, *log);
        const auto day = [&] {
            Check_Day(*game.core, *log);
            Change_Bots(*game.core, *log);
            Check_Day(*game.core, *log);
        };
        // The loaded game's marks are its own, whatever the saving game had kept.
        const auto loaded = [&] {
            log->bots.clear();
            Check_Day(*game.core, *log);
        };
        season_test::Play_Checked_Across_Load(game, SAVE_DAY, LAST_DAY, folder->Path("real_players.sav"), log->days,
                                              log->problems, log->loaded, day, loaded);
        season_test::Game::Take_Problems(log->problems);
    }
    static void TearDownTestSuite() {
        delete log;
        log = nullptr;
        Season_Suite::TearDownTestSuite();
    }

    static inline Count_Log* log = nullptr;
};

TEST_F(RealPlayersCount, KeptCountAgreesWithTheWalkEveryDayAcrossASaveAndLoad) {
    ASSERT_EQ(log->started, BPC_ERR_OK);
    ASSERT_EQ(log->loaded, BPC_ERR_OK);
    EXPECT_TRUE(log->problems.empty()) << log->problems.front();
    EXPECT_GT(log->days, 20);
    // Most counts were the marked lines', not a walk over every player.
    EXPECT_GT(log->kept_checks * 4, log->checks * 3);
    EXPECT_TRUE(log->faults.empty()) << log->faults.size() << " faults, first: " << log->faults.front();
    // Not vacuous: bots came and went while the count was watched.
    EXPECT_GT(log->bots_made, 2);
    EXPECT_GT(log->bots_removed, 1);
}

// Each way a player's bot bit or his line is written, on a game's own player: the kept count is the walk's.
class RealPlayersWriters : public season_test::Season_Suite {};

TEST_F(RealPlayersWriters, EveryWriterOfTheBotBitOrALineLeavesTheCountTrue) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK);
    cKT_Players& players = game.core->players;
    int32_t line = 1;
    while (line < players.GetCapacity() && (players.Item_At(line) == nullptr || players.Item_At(line)->Is_Bot()))
        ++line;
    ASSERT_LT(line, players.GetCapacity());
    const cID id(KTCORE_TYPEID_Player, static_cast<uint16_t>(line));
    const auto player = [&] { return players.Item_At(line); };
    const cID club = player()->Get_Contract_Club_ID(nullptr);
    ASSERT_EQ(Kept_Real(players), Walked_Real(players));
    ASSERT_TRUE(players.Bots_Kept());
    const int32_t all_real = Walked_Real(players);

    struct Step {
        const char* what;
        std::function<void()> write;
        int32_t real_change;  // against the count before the steps
        bool marks_kept;      // false where the bot's line cannot be known, so every line is asked
    };
    cID bot;
    const std::vector<Step> steps = {
        {"made a bot", [&] { player()->Set_Bot(true); }, -1, true},
        {"made real again", [&] { player()->Set_Bot(false); }, 0, true},
        {"the bot bit set", [&] { player()->Set_Status_Bit(cKT_Player::STATUS_BOT, true); }, -1, true},
        {"the status word written without it",
         [&] { player()->Set_Status_Word(player()->Get_Status_Word() & ~cKT_Player::STATUS_BOT); }, 0, true},
        {"the status word written with it",
         [&] { player()->Set_Status_Word(player()->Get_Status_Word() | cKT_Player::STATUS_BOT); }, -1, true},
        {"reset and given his ID again",
         [&] {
             player()->Reset();
             player()->Set_ID(id);
         },
         0, true},
        {"warned and retired as a bot",
         [&] {
             player()->Set_Bot(true);
             player()->Set_Status_Bit(cKT_Player::STATUS_RETIREMENT_WARNED, true);
             players.Process_Retirements();
         },
         ANY_CHANGE, true},
        {"his line emptied", [&] { players.Remove_Item(line); }, -1, true},
        // A newcomer made a bot before he has his ID.
        {"a bot taking the line",
         [&] {
             ASSERT_NE(players.Create_Item(line), cKT_Players::NO_LINE);
             player()->Set_Bot(true);
             player()->Set_ID(id);
         },
         -1, false},
        {"the newcomer made real", [&] { player()->Set_Bot(false); }, 0, true},
        {"a bot made for his club", [&] { bot = players.Create_Bot(club); }, 0, true},
        {"that bot removed", [&] { players.Remove_From_Club_Squad(bot); }, 0, true},
        {"every bot deleted", [&] {
             player()->Set_Bot(true);
             players.Delete_All_Bots();
         },
         -1, true},
    };
    for (const Step& step : steps) {
        step.write();
        EXPECT_EQ(players.Bots_Kept(), step.marks_kept) << step.what;
        const int32_t walked = Walked_Real(players);
        EXPECT_EQ(Kept_Real(players), walked) << step.what;
        EXPECT_TRUE(players.Bots_Kept()) << step.what;
        // The steps did what they say, so the count had something to follow.
        if (step.real_change != ANY_CHANGE) {
            EXPECT_EQ(walked, all_real + step.real_change) << step.what;
        }
    }
}

// A collection that is not the game's own hears of no bots: it walks every time.
TEST_F(RealPlayersWriters, AnotherCollectionCountsByTheWalk) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK);
    cKT_Players other;
    ASSERT_EQ(other.Create(), BPC_ERR_OK);
    for (int32_t line = 1; line <= 5; ++line) ASSERT_EQ(other.Create_Item(line), line);
    other.Item_At(2)->Set_ID(cID(KTCORE_TYPEID_Player, 2));
    EXPECT_EQ(other.Count_Real_Players(), 5);
    other.Item_At(2)->Set_Bot(true);
    other.Item_At(4)->Set_Bot(true);
    EXPECT_EQ(other.Count_Real_Players(), 3);
    EXPECT_FALSE(other.Bots_Kept());
    EXPECT_EQ(Kept_Real(game.core->players), Walked_Real(game.core->players));
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
