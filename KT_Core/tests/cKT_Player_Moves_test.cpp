/** @file cKT_Player_Moves_test.cpp A player's side of transfers, loans and recalls, and the user's bids and loan requests. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_PeopleFakes.h"
#include "KT_PeopleWorld.h"
#include "cKT_Club.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Takes one player through transfers, loans, a recall and the user's bids, and checks both his own
// state and what the clubs were asked to do. The club fake writes its calls as text in
// moves.calls, such as "join 8:120" for club 8 and player 120, so a comparison with a whole list
// also fixes the order. Transfer and loan tests store a mover with Add_Mover and pass its index to
// the player, who reads clubs, fee and length from it. Messages are collected separately in inbox.
constexpr uint16_t SELLER = 7;      // league 101
constexpr uint16_t BUYER = 8;       // league 102
constexpr uint16_t NEIGHBOUR = 9;   // league 101, as the seller
constexpr uint16_t USER_CLUB = 10;  // league 103
constexpr uint16_t PLAYER = 120;
constexpr int32_t MOVER = 5;

// Four clubs, 7 to 10, and a player under contract with the first. The world and the query hooks
// are given pointers to these members, so the members have to outlive TearDown, as fixture members
// do.
class PlayerMoves : public PeopleWorld {
protected:
    void SetUp() override {
        // The base set-up goes first, so that the two fakes installed after it are the ones in
        // force.
        PeopleWorld::SetUp();
        KT_Set_Club_Queries(&moves);
        KT_Set_Informer_Queries(&inbox);
        // Listed in club order and read by index minus SELLER. The four club numbers must
        // therefore stay consecutive, and this list and club_objects must grow with them.
        const uint32_t leagues[] = {101, 102, 101, 103};
        for (uint16_t index = SELLER; index <= USER_CLUB; ++index) {
            club_objects[index - SELLER].id = Club_ID(index);
            Enter(&club_objects[index - SELLER], Club_ID(index));
            moves.clubs[index].player_facts.league = leagues[index - SELLER];
            moves.clubs[index].player_facts.transfer_window = 3;
        }
        player.Set_ID(Player_ID(PLAYER));
        Enter(&player, Player_ID(PLAYER));
        player.Set_Contract_Club_ID(Club_ID(SELLER));
    }
    void TearDown() override {
        // The inbox dies with the fixture, so its pointer must not stay installed for the next
        // test.
        KT_Set_Informer_Queries(nullptr);
        PeopleWorld::TearDown();
    }
    // Stores the mover under the one index MOVER, replacing an earlier one, and leaves the player
    // himself alone. A duration of 0 is for moves that do not use a loan length.
    void Add_Mover(uint16_t from, uint16_t to, int32_t fee, int32_t payments, KT_GameTime duration = 0) {
        cKT_Mover_Facts mover;
        mover.player = Player_ID(PLAYER);
        mover.from = Club_ID(from);
        mover.to = Club_ID(to);
        mover.fee = fee;
        mover.payments = payments;
        mover.loan_duration = duration;
        // A marker no player here wears, so a test can tell when Finalise_Loan has written his
        // real number over it.
        mover.shirt = 99;
        moves.movers[MOVER] = mover;
    }
    int32_t League_Appearances() const {
        return static_cast<int32_t>(player.Get_Stats().Read(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES));
    }

    cRecordingClubs moves;
    cFakeInformer inbox;
    cKT_Club club_objects[4];
    cKT_Player player;
};

TEST_F(PlayerMoves, ATransferCarriesThePlayerOverInOrder) {
    // The odd fee shows the rounding: a quarter of 1,000,001 is posted as 250,000 and 15% of it as
    // 150,000, both with the fraction dropped.
    Add_Mover(SELLER, BUYER, 1000001, 4);
    // Bit 18 should give way to bit 19, while the 1234 in the low bits must survive the move.
    player.Set_Wage_Word((1u << 18) | 1234u);
    moves.sell_on_club = Club_ID(USER_CLUB);
    moves.sell_on_percent = 15;
    player.Set_Second_Club(BUYER);
    player.Set_Months_Since_Move(0);
    player.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8);
    // The low five bits must be gone after the transfer and the scouted bit must remain.
    player.Set_Status_Word(0x1Fu | cKT_Player::STATUS_SCOUTED_A);
    player.Set_Value_Cache(5000);
    // Fills the match count and selection history, so that finding them at 0 later proves a reset.
    for (int32_t i = 0; i < 4; ++i) player.Record_Selection(true);

    ASSERT_EQ(player.Finalise_Transfer(MOVER), 1);

    // The order matters: the old club lets go of the player and his contract before the new one
    // takes him, and the mover is deleted last. Two of the four payments are posted here. A 0
    // before the colon marks a call that names no club.
    const std::vector<std::string> expected = {
        "record 7:120>8 1000001",
        "income 10 150000",  // 15% of the fee to the user named in the clause
        "clear sell-on 0:120",
        "money 7>8 250000 kind 4",
        "money 7>8 250000 kind 5",
        "target 0:120",
        "tactics 0:120",
        "selection changed 7:0",
        "club loan list 7:120",
        "remove contract 7:120",
        "remove 7:120",
        "join 8:120",
        "contract 8:120",
        "offers 0:120",
        "end loans 0:120",
        "delete mover 5",
    };
    EXPECT_EQ(moves.calls, expected);
    EXPECT_EQ(player.Get_Club_ID(nullptr), Club_ID(BUYER));
    EXPECT_EQ(player.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED);
    EXPECT_EQ(player.Get_Months_Since_Move(), 9);
    EXPECT_EQ(player.Get_Second_Club(), 0);
    EXPECT_EQ(player.Get_Matches_Counted(), 0u);
    EXPECT_EQ(player.Get_Selection_History(), 0u);
    EXPECT_EQ(player.Get_Wage_Word(), (1u << 19) | 1234u);
    EXPECT_EQ(player.Get_Status_Word(), cKT_Player::STATUS_SCOUTED_A);
    EXPECT_EQ(player.Get_Value_Cache(), -1);
    EXPECT_EQ(moves.movers.count(MOVER), 0u);
}

TEST_F(PlayerMoves, ATransfersStatisticsAndPaymentsFollowItsClubsAndMover) {
    struct Case {
        const char* name;
        uint16_t to;
        int32_t payments;
        uint32_t wage_word;  // contract talks under way or not
        int32_t league_appearances;
        const char* posting;
        bool sell_on;
    };
    // The posting is the fee divided by the payments: 60,000 gives 30,000 for two and 20,000 for
    // three. With 0 payments the whole fee is posted and nothing is divided by zero. League
    // appearances go from 12 to 0 between leagues 101 and 102, but stay 12 within league 101.
    const Case cases[] = {
        {"another league clears the league's", BUYER, 2, 0, 0, "money 7>8 30000 kind 4", false},
        {"the same league keeps them", NEIGHBOUR, 3, 0, 12, "money 7>9 20000 kind 4", false},
        {"no payments: paid at once", BUYER, 0, 0, 0, "money 7>8 60000 kind 4", false},
        {"a clause pays only after contract talks", BUYER, 1, 1u << 19, 0, "money 7>8 60000 kind 4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moves.calls.clear();
        // The player is shared by the rows and the last transfer moved him, so his club, wage word
        // and statistics are put back first.
        player.Set_Contract_Club_ID(Club_ID(SELLER));
        player.Set_Wage_Word(c.wage_word);
        player.Get_Stats().Clear_All();
        player.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, 12);
        moves.sell_on_club = Club_ID(USER_CLUB);
        moves.sell_on_percent = 10;
        Add_Mover(SELLER, c.to, 60000, c.payments);
        ASSERT_EQ(player.Finalise_Transfer(MOVER), 1);
        EXPECT_EQ(League_Appearances(), c.league_appearances);
        EXPECT_NE(std::find(moves.calls.begin(), moves.calls.end(), c.posting), moves.calls.end());
        // The clause's 10% of 60,000 is 6,000. It is credited with bit 19 of the wage word set and
        // not with a word of 0; the test above gets its credit with bit 18.
        const bool credited = std::find(moves.calls.begin(), moves.calls.end(), "income 10 6000") != moves.calls.end();
        EXPECT_EQ(credited, c.sell_on);
    }
}

TEST_F(PlayerMoves, ALoanEndsByItsLengthTheSeasonsEndOrAWeekBeforeTheContract) {
    struct Case {
        const char* name;
        KT_GameTime now;
        KT_GameTime duration;
        KT_GameTime contract_end;  // 0: no contract found
        KT_GameTime expected;
    };
    constexpr KT_GameTime DAY = 1440;
    // 183 days from 10 March 2012 would run to 9 September, so the season's limit of 4 June
    // applies. A contract ending on 1 May brings that down to 24 April, seven days earlier. The
    // last two rows mark the limit: a contract ending on the loan's last day shortens the loan,
    // one ending a day later does not.
    const Case cases[] = {
        {"a month in the autumn", Date(1, 8, 2011), 30 * DAY, 0, Date(31, 8, 2011)},
        {"six months from March stop at 4 June", Date(10, 3, 2012), 183 * DAY, 0, Date(4, 6, 2012)},
        {"before the season starts it counts from 4 June", Date(1, 6, 2011), 30 * DAY, 0, Date(4, 7, 2011)},
        {"a contract ending first: a week before it", Date(10, 3, 2012), 183 * DAY, Date(1, 5, 2012), Date(24, 4, 2012)},
        {"a contract ending on the loan's end day", Date(1, 8, 2011), 30 * DAY, Date(31, 8, 2011), Date(24, 8, 2011)},
        {"a contract ending after the loan", Date(1, 8, 2011), 30 * DAY, Date(1, 9, 2011), Date(31, 8, 2011)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Set_Now(c.now);
        moves.contract_ends.clear();
        // The contract is looked up with the lender, not the borrower. Leaving the entry out is
        // how a row says that no contract was found.
        if (c.contract_end != 0) moves.contract_ends[cRecordingClubs::Key(Club_ID(SELLER), Player_ID(PLAYER))] = c.contract_end;
        // The previous row left him on loan, so he is made an unlisted player of the lender again.
        player.Set_Loan_Club(0);
        player.Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
        player.Set_Contract_Club_ID(Club_ID(SELLER));
        Add_Mover(SELLER, BUYER, 0, 0, c.duration);
        ASSERT_EQ(player.Finalise_Loan(MOVER), 1);
        // Unlike a transfer, a loan keeps its mover and writes the end date into it.
        EXPECT_EQ(moves.movers[MOVER].loan_end, c.expected);
    }
}

TEST_F(PlayerMoves, ALoanPutsThePlayerAtTheBorrowerUnderContractWithTheLender) {
    player.Get_Attributes().shirt = 4;
    Add_Mover(SELLER, BUYER, 0, 0, 30 * 1440);
    ASSERT_EQ(player.Finalise_Loan(MOVER), 1);

    // No contract is removed here, unlike in a transfer: the player joins club 8 while club 7
    // keeps him under contract. The mover is not deleted either, as a recall needs it.
    const std::vector<std::string> expected = {
        "remove 7:120", "tactics 0:120", "join 8:120", "loan 7:120", "reopen loan 0:120", "close offers 0:120",
    };
    EXPECT_EQ(moves.calls, expected);
    EXPECT_EQ(moves.movers[MOVER].shirt, 4);  // his number before he went
    EXPECT_EQ(player.Get_Transfer_Status(), cKT_Player::TS_ON_LOAN);
    EXPECT_EQ(player.Get_Loan_Club(), BUYER);
    EXPECT_EQ(player.Get_Contract_Club_ID(nullptr), Club_ID(SELLER));
    EXPECT_EQ(player.Get_Club_ID(nullptr), Club_ID(BUYER));
}

// Start_Loan, despite its name, ends the loan here: it takes him from the borrower, returns him to
// the lender and deletes the mover.
TEST_F(PlayerMoves, ARecallBringsTheLoanBackToTheLender) {
    player.Set_Loan_Club(BUYER);
    player.Set_Transfer_Status_Word(cKT_Player::TS_ON_LOAN);
    Add_Mover(SELLER, BUYER, 0, 0);
    // Stands for the number saved when the loan began; the recall must give it back to him.
    moves.movers[MOVER].shirt = 14;
    ASSERT_EQ(player.Start_Loan(MOVER), 1);

    const std::vector<std::string> expected = {"remove 8:120", "add 7:120", "delete mover 5"};
    EXPECT_EQ(moves.calls, expected);
    EXPECT_EQ(player.Get_Loan_Club(), 0);
    EXPECT_EQ(player.Get_Shirt_Number(), 14);
    EXPECT_EQ(player.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED);
}

TEST_F(PlayerMoves, AMoverIndexNamingNoMoverChangesNothing) {
    Add_Mover(SELLER, BUYER, 1000, 1);
    // An ongoing loan and an unusual month count give him state that a wrongly accepted index
    // would disturb.
    player.Set_Loan_Club(BUYER);
    player.Set_Transfer_Status_Word(cKT_Player::TS_ON_LOAN);
    player.Set_Months_Since_Move(2);
    // These are zero, a negative, the neighbour of the real index 5, and a number that would
    // become 0 if cut to 16 bits.
    for (int32_t index : {0, -1, 6, 65536}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(player.Finalise_Transfer(index), 0);
        EXPECT_EQ(player.Finalise_Loan(index), 0);
        EXPECT_EQ(player.Start_Loan(index), 0);
    }
    EXPECT_TRUE(moves.calls.empty());
    EXPECT_EQ(player.Get_Loan_Club(), BUYER);
    EXPECT_EQ(player.Get_Transfer_Status(), cKT_Player::TS_ON_LOAN);
    EXPECT_EQ(player.Get_Months_Since_Move(), 2);
    EXPECT_EQ(moves.movers.count(MOVER), 1u);
}

TEST_F(PlayerMoves, AClubThatDoesNotResolveTakesPartAsNoClub) {
    Add_Mover(SELLER, 40, 0, 0, 30 * 1440);  // club 40 is no club of the game
    ASSERT_EQ(player.Finalise_Loan(MOVER), 1);
    EXPECT_EQ(player.Get_Loan_Club(), 0);
    // The join is the third call of a loan, after the removal and the tactics. An unknown borrower
    // becomes club 0 and the loan still reports success.
    EXPECT_EQ(moves.calls[2], "join 0:120");

    moves.calls.clear();
    player.Set_Contract_Club_ID(Club_ID(SELLER));
    // Now the selling side is unknown: it is recorded as club 0, yet the player still reaches the
    // buyer.
    Add_Mover(41, BUYER, 900, 1);
    ASSERT_EQ(player.Finalise_Transfer(MOVER), 1);
    EXPECT_EQ(moves.calls[0], "record 0:120>8 900");
    EXPECT_EQ(player.Get_Club_ID(nullptr), Club_ID(BUYER));
}

TEST_F(PlayerMoves, TheStatusMessageNamesTheFirstAgreedOffer) {
    struct Case {
        const char* name;
        std::vector<cKT_Player_Offer_Facts> offers;
        int32_t type;
        cID attached;
    };
    // State 13 counts as agreed, 3 and 12 do not. Clubs 5 and 6 have both agreed in the last row,
    // and the earlier one in the list is named.
    const Case cases[] = {
        {"no offers", {}, 3046, Player_ID(PLAYER)},
        {"none agreed", {{Club_ID(4), 3}, {Club_ID(5), 12}}, 3046, Player_ID(PLAYER)},
        {"the first agreed one", {{Club_ID(4), 3}, {Club_ID(5), 13}, {Club_ID(6), 13}}, 1219, Club_ID(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inbox.posts.clear();
        moves.offers = c.offers;
        player.Post_Status_Message();
        ASSERT_EQ(inbox.posts.size(), 1u);
        EXPECT_EQ(inbox.posts[0].type, c.type);
        EXPECT_EQ(inbox.posts[0].from, Player_ID(PLAYER));
        EXPECT_EQ(inbox.posts[0].attached, c.attached);
    }
}

TEST_F(PlayerMoves, TheUsersBidAndApproachGoInTheUsersClubsName) {
    moves.has_user = true;
    moves.user.club = Club_ID(USER_CLUB);
    moves.bid_answer = 7;
    SeededGame seeded(777);
    EXPECT_EQ(cKT_Player::User_Offer(&player), 7);
    EXPECT_EQ(cKT_Player::User_Approach(&player), 7);
    EXPECT_EQ(cKT_Player::User_Offer(nullptr), 0);
    // Three calls were made but two recorded: a null player returns 0 before any bid reaches the
    // clubs.
    ASSERT_EQ(moves.calls.size(), 2u);
    // Finding the text at position 0 with rfind is a test for how the string begins. The attitude
    // after it is checked by range below.
    EXPECT_EQ(moves.calls[0].rfind("bid 1 10:120 attitude ", 0), 0u) << moves.calls[0];
    EXPECT_EQ(moves.calls[1].rfind("bid 3 10:120 attitude ", 0), 0u) << moves.calls[1];
    for (const std::string& call : moves.calls) {
        const int32_t attitude = std::stoi(call.substr(call.rfind(' ') + 1));
        EXPECT_GE(attitude, 0);
        EXPECT_LE(attitude, 3);
    }
}

TEST_F(PlayerMoves, TheUsersLoanRequestNeedsBothClubsWindowsOpen) {
    struct Case {
        const char* name;
        int32_t player_window, user_window;
        int32_t answer;
    };
    // Windows 3 and 6 count as open here, 1 and 4 as closed. Each closed row shuts one side, so
    // neither check can stand in for the other.
    const Case cases[] = {
        {"both open", 3, 6, 1},
        {"the player's club closed", 1, 3, 0},
        {"the user's club closed", 4, 1, 0},
    };
    moves.has_user = true;
    moves.user.club = Club_ID(USER_CLUB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moves.calls.clear();
        moves.clubs[SELLER].player_facts.transfer_window = c.player_window;
        moves.clubs[USER_CLUB].player_facts.transfer_window = c.user_window;
        EXPECT_EQ(cKT_Player::Prepare_User_Offer(&player), c.answer);
        // The loan is filled in even when a window is closed; the offer and the shortlist entry
        // follow only when both are open.
        std::vector<std::string> expected = {"fill loan 10:120"};
        if (c.answer == 1) {
            expected.push_back("loan offer 10:120");
            expected.push_back("shortlist 0:120");
        }
        EXPECT_EQ(moves.calls, expected);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
