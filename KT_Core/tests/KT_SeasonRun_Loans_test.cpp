/** @file KT_SeasonRun_Loans_test.cpp Computer clubs' loans over half a season of a new game on the sample world. */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKT_LoanList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 815;
// Through the summer window and the first months of the season.
constexpr BPC_PackedTime LOAN_LAST_DAY = Make_Packed_Time(31, 12, 2011);

// What the days showed of the loan list and the players it moved.
struct Loan_Log {
    int32_t started = -1;
    int32_t days = 0;
    std::vector<std::string> problems;
    std::set<uint32_t> requests;         // loan ids of computer clubs' requests
    std::set<uint16_t> borrowers;        // the clubs that asked
    std::set<uint32_t> running;          // loan ids seen running
    std::set<uint16_t> players_on_loan;  // players seen at a borrowing club
    std::vector<std::string> faults;     // a running loan whose player is not at the borrowing club
    std::map<uint32_t, int32_t> last_status;  // loan id -> the status it was last seen in
    std::set<uint32_t> on_last_day;           // loan ids still on the list at the end
};

class SeasonRunLoans : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        log = new Loan_Log;
        season_test::Game game;
        log->started = game.Start(SEED);
        if (log->started != BPC_ERR_OK) return;
        const cID user = game.Take_Home_Club();
        const uint16_t user_club = game.First_Club_Of(season_test::HOME_FIRST_LEAGUE).GetItemIndex();
        if (user.GetItemIndex() == 0) return;
        while (game.core->clock.packed_now != LOAN_LAST_DAY) {
            if (!game.Play_Day()) {
                log->problems.push_back("a day did not run: " + std::string(BPC_Error().GetMessage().c_str()));
                break;
            }
            ++log->days;
            Note_Loans(*game.core, user_club);
        }
        season_test::Game::Take_Problems(log->problems);
    }
    static void TearDownTestSuite() {
        delete log;
        log = nullptr;
        Season_Suite::TearDownTestSuite();
    }

    static void Note_Loans(cKT_Core& core, uint16_t user_club) {
        cKT_LoanList& loans = KT_LoanList();
        log->on_last_day.clear();
        for (cKT_LoanOffer* loan = loans.First_Entry(); loan != nullptr; loan = loans.Next_Entry(loan)) {
            const uint16_t borrower = loan->borrowing_club.GetItemIndex();
            if (borrower == user_club) continue;
            log->requests.insert(loan->loan_id.GetValue());
            log->borrowers.insert(borrower);
            log->last_status[loan->loan_id.GetValue()] = loan->status;
            log->on_last_day.insert(loan->loan_id.GetValue());
            if (loan->status != cKT_LoanOffer::STATUS_RUNNING) continue;
            log->running.insert(loan->loan_id.GetValue());
            const cKT_Player* player = core.players.Item_At(loan->player.GetItemIndex());
            const cKT_Club* at = core.clubs.Get(borrower);
            if (player == nullptr || at == nullptr || player->Get_Loan_Club() != borrower || !at->Squad_Has(loan->player))
                log->faults.push_back("day " + std::to_string(log->days) + ": loan " +
                                      std::to_string(loan->loan_id.GetValue()) + " of player " +
                                      std::to_string(loan->player.GetItemIndex()) + " to club " + std::to_string(borrower));
            else
                log->players_on_loan.insert(loan->player.GetItemIndex());
        }
    }

    static std::string Statuses() {
        std::map<int32_t, int32_t> counted;
        for (const auto& [loan, status] : log->last_status) ++counted[status];
        std::string text = "requests by last status:";
        for (const auto& [status, count] : counted) text += " " + std::to_string(status) + "x" + std::to_string(count);
        return text;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (size_t i = 0; i < lines.size() && i < 40; ++i) text += lines[i] + "\n";
        return text;
    }

    static inline Loan_Log* log = nullptr;
};

TEST_F(SeasonRunLoans, TheDaysRunWithoutAnErrorWhileLoansAreMade) {
    ASSERT_EQ(log->started, BPC_ERR_OK);
    EXPECT_GT(log->days, 180);
    EXPECT_TRUE(log->problems.empty()) << Joined(log->problems);
}

// A lender lets only a listed player go (no player is willing of his own accord), so few requests run.
TEST_F(SeasonRunLoans, ComputerClubsAskForLoansAndTheLoanListAnswersThem) {
    EXPECT_GT(log->requests.size(), 0u) << Statuses();
    for (const auto& [loan, status] : log->last_status) {
        // A request of the last day may still be under way.
        if (log->on_last_day.count(loan) != 0) continue;
        EXPECT_TRUE(status == cKT_LoanOffer::STATUS_ENDED || status == cKT_LoanOffer::STATUS_RUNNING)
            << "loan " << loan << " left in status " << status << "; " << Statuses();
    }
    EXPECT_EQ(log->running.size(), log->players_on_loan.size());
}

TEST_F(SeasonRunLoans, ARunningLoansPlayerIsAtTheBorrowingClub) {
    EXPECT_TRUE(log->faults.empty()) << Joined(log->faults);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
