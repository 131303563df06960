/** @file KT_Clubless_List_test.cpp The players' kept list of lines without a contract club, and the clubless target list made from it, against walks over every player: day by day through the summer window, a save and its load, and each way a player's club is written. */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "cKT_TargetList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 5151;
// The summer window's releases, signings and loans, with a save and load between.
constexpr BPC_PackedTime SIGN_DAY = Make_Packed_Time(10, 7, 2011);
constexpr BPC_PackedTime SAVE_DAY = Make_Packed_Time(20, 7, 2011);
constexpr BPC_PackedTime LAST_DAY = Make_Packed_Time(10, 8, 2011);
constexpr float BACK_WITHIN_TWO_WEEKS = 20160.0f;
constexpr int32_t RELEASED_EVERY = 15;

std::vector<int32_t> Walked_Lines(cKT_Players& players) {
    std::vector<int32_t> lines;
    for (int32_t line = 1; line < players.GetCapacity(); ++line) {
        const cKT_Player* player = players.Item_At(line);
        if (player != nullptr && player->Get_Contract_Club_ID(nullptr).GetItemIndex() == 0) lines.push_back(line);
    }
    return lines;
}

// The clubless target list as a walk over every player finds it.
std::vector<const cKT_Player*> Walked_Targets(cKT_Players& players) {
    std::vector<const cKT_Player*> targets;
    for (int32_t line = 1; line < players.GetCapacity(); ++line) {
        const cKT_Player* player = players.Item_At(line);
        if (player == nullptr || player->Get_Contract_Club_ID(nullptr).GetItemIndex() != 0 ||
            player->Get_Loan_Club() != 0 || player->Is_Bot() || player->Get_Injury().remaining > BACK_WITHIN_TWO_WEEKS)
            continue;
        targets.push_back(player);
    }
    return targets;
}

std::vector<const cKT_Player*> Built_Targets() {
    cKT_TargetList list;
    list.Build_Clubless();
    return {list.players.begin(), list.players.end()};
}

struct Clubless_Log {
    int32_t started = -1;
    int32_t loaded = -1;
    int32_t days = 0;
    std::vector<std::string> faults;
    std::vector<std::string> problems;
    int32_t target_days = 0;   // clubless targets, summed over the days
    int32_t joined = 0;        // lines that lost their contract club from one day to the next
    int32_t left = 0;          // lines that gained one
    std::vector<int32_t> yesterday;
};

void Check_Day(cKT_Core& core, Clubless_Log& log) {
    const std::string day = std::to_string(core.clock.packed_now);
    cKT_Players& players = core.players;
    const std::vector<int32_t> walked = Walked_Lines(players);
    if (players.Contract_Clubless_Lines() != walked && log.faults.size() < 10)
        log.faults.push_back(day + ": kept " + std::to_string(players.Contract_Clubless_Lines().size()) +
                             " lines, the walk finds " + std::to_string(walked.size()));
    const std::vector<const cKT_Player*> targets = Walked_Targets(players);
    if (Built_Targets() != targets && log.faults.size() < 10)
        log.faults.push_back(day + ": the clubless targets differ from the walk's " + std::to_string(targets.size()));
    log.target_days += static_cast<int32_t>(targets.size());
    for (const int32_t line : walked)
        if (!std::binary_search(log.yesterday.begin(), log.yesterday.end(), line)) ++log.joined;
    for (const int32_t line : log.yesterday)
        if (!std::binary_search(walked.begin(), walked.end(), line)) ++log.left;
    log.yesterday = walked;
}

// Every RELEASED_EVERY-th player under contract (not on loan) leaves his club: the players and their clubs.
std::vector<std::pair<cID, cID>> Release_Some(cKT_Players& players) {
    std::vector<std::pair<cID, cID>> released;
    int32_t contracted = 0;
    for (int32_t line = 1; line < players.GetCapacity(); ++line) {
        cKT_Player* player = players.Item_At(line);
        if (player == nullptr || player->Get_Contract_Club_ID(nullptr).GetItemIndex() == 0 || player->Is_On_Loan() ||
            ++contracted % RELEASED_EVERY != 0)
            continue;
        released.emplace_back(player->Get_Person_ID(), player->Get_Contract_Club_ID(nullptr));
        player->Set_Club(cID());
    }
    return released;
}

bool Play_Checked(season_test::Game& game, BPC_PackedTime last, Clubless_Log& log) {
    return season_test::Play_Checked_Days(game, last, log.days, log.problems, [&] { Check_Day(*game.core, log); });
}

class ClublessList : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        log = new Clubless_Log;
        season_test::Game game;
        log->started = game.Start(SEED);
        if (log->started != BPC_ERR_OK || game.Take_Home_Club().GetItemIndex() == 0) return;
        Check_Day(*game.core, *log);
        // Only the days' changes count, not the clubless players the world starts with.
        log->joined = 0;
        // The game's own sample months sign nobody clubless: some players are released on the first day and
        // half of them signed again by their clubs later, both through the game's own moves.
        const std::vector<std::pair<cID, cID>> released = Release_Some(game.core->players);
        if (!Play_Checked(game, SIGN_DAY, *log)) return;
        for (size_t i = 0; i < released.size(); i += 2) {
            cKT_Club* club = game.core->clubs.Find(released[i].second);
            cKT_Player* player = game.core->players.Item_At(released[i].first.GetItemIndex());
            // As a completed transfer takes him on.
            if (club != nullptr && player != nullptr) club->staff.Add_Person(player, nullptr);
        }
        // The loaded game's list is its own, whatever the saving game had kept.
        season_test::Play_Checked_Across_Load(game, SAVE_DAY, LAST_DAY, folder->Path("clubless.sav"), log->days,
                                              log->problems, log->loaded, [&] { Check_Day(*game.core, *log); },
                                              [&] { Check_Day(*game.core, *log); });
        season_test::Game::Take_Problems(log->problems);
    }
    static void TearDownTestSuite() {
        delete log;
        log = nullptr;
        Season_Suite::TearDownTestSuite();
    }

    static inline Clubless_Log* log = nullptr;
};

TEST_F(ClublessList, KeptLinesAndTargetsAgreeWithTheWalkEveryDayAcrossASaveAndLoad) {
    ASSERT_EQ(log->started, BPC_ERR_OK);
    ASSERT_EQ(log->loaded, BPC_ERR_OK);
    EXPECT_TRUE(log->problems.empty()) << log->problems.front();
    EXPECT_GT(log->days, 40);
    EXPECT_TRUE(log->faults.empty()) << log->faults.size() << " faults, first: " << log->faults.front();
    // Not vacuous: players were on the list, and came onto it and off it while it was watched.
    EXPECT_GT(log->target_days, log->days);
    EXPECT_GT(log->joined, 0);
    EXPECT_GT(log->left, 0);
}

// Each way a player's club is written, on a game's own player: the kept lines afterwards are the walk's.
class ClublessWriters : public season_test::Season_Suite {};

TEST_F(ClublessWriters, EveryWriterOfAClubLeavesTheKeptLinesTrue) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK);
    cKT_Players& players = game.core->players;
    int32_t line = 1;
    const auto has_club = [&](int32_t at) {
        const cKT_Player* found = players.Item_At(at);
        return found != nullptr && found->Get_Contract_Club_ID(nullptr).GetItemIndex() != 0;
    };
    while (line < players.GetCapacity() && !has_club(line)) ++line;
    ASSERT_LT(line, players.GetCapacity());
    cKT_Player& player = *players.Item_At(line);
    const cID club = player.Get_Contract_Club_ID(nullptr);
    const auto kept = [&] {
        const std::vector<int32_t>& lines = players.Contract_Clubless_Lines();
        return std::binary_search(lines.begin(), lines.end(), line);
    };
    struct Step {
        const char* what;
        std::function<void()> write;
        bool clubless;
    };
    const std::vector<Step> steps = {
        {"released to no club", [&] { player.Set_Club(cID()); }, true},
        {"signed by his club", [&] { player.Set_Club(club); }, false},
        {"left his club", [&] { player.Leave_Club(); }, true},
        {"the club field set", [&] { player.Set_Club_ID(club); }, false},
        {"the club field emptied", [&] { player.Set_Club_ID(cID()); }, true},
        {"the contract club set", [&] { player.Set_Contract_Club_ID(club); }, false},
        {"the contract club emptied", [&] { player.Set_Contract_Club_ID(cID()); }, true},
    };
    ASSERT_FALSE(kept());
    for (const Step& step : steps) {
        step.write();
        EXPECT_EQ(kept(), step.clubless) << step.what;
        EXPECT_EQ(players.Contract_Clubless_Lines(), Walked_Lines(players)) << step.what;
    }

    // His line emptied and taken by a newcomer who has no club before he has his ID: taking it tells the line.
    players.Remove_Item(line);
    EXPECT_FALSE(kept());
    ASSERT_NE(players.Create_Item(line), cKT_Players::NO_LINE);
    players.Item_At(line)->Set_ID(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(line)));
    EXPECT_TRUE(kept());
    EXPECT_EQ(players.Contract_Clubless_Lines(), Walked_Lines(players));
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
