/** @file cKT_TransferList_Complete_test.cpp Deals from the user's answers and the medical to the move: completion dates, money, contracts, squads, reminders, pre-contracts and the user's bids. */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "BPC_Random.h"
#include "KT_TransferWorld.h"
#include "cKTT_Contract.h"
#include "cKT_Communicator_Deals.h"
#include "cKT_Contracts.h"
#include "KT_Offer_Talks.h"
#include "cKT_Event_Functions.h"
#include "cKT_Core_Steps.h"
#include "cKT_Game_Club_Queries.h"
#include "cKT_LoanList.h"
#include "cPnP_Comp_Sys.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using transfer_test::Club_ID;
using transfer_test::Player_ID;
using Offer = cKT_TransOffer;
using List_Type = cKT_TransferList;

// The user's money is kept in his accounts, while the other two clubs use the balance of the club
// itself. Many checks below choose between the two by comparing with this index.
constexpr uint16_t USER_CLUB = 4;
constexpr uint16_t SELLER = 5;
constexpr uint16_t BUYER = 6;
constexpr uint16_t WINDOWED = 1;  // the league with transfer windows
constexpr uint16_t OPEN = 9;      // a league without a definition: always open
constexpr uint16_t SOLD = 1;      // the seller's player
constexpr uint16_t USERS = 2;     // the user's players 2-18
// Game time is counted in minutes, so a day is 24 times 60.
constexpr KT_GameTime DAY = 1440;
// This is 365 days, with no leap day. Tests that need a real calendar date build it from day,
// month and year.
constexpr KT_GameTime YEAR = 525600;
constexpr uint32_t WORTH = 1000000;
constexpr int32_t MONEY = 10000000;
constexpr uint32_t SALARY = 5000;

// The user and two computer clubs all play in a league that is always open, so a deal is not held
// back unless a test changes the league. Tests either run whole days through the list or process a
// single offer, then look at squads, money, contracts and messages together, since a half-finished
// move would leave these out of step.
class TransferDeal : public transfer_test::TransferWorld {
protected:
    void SetUp() override {
        TransferWorld::SetUp();
        Set_Up_User(USER_CLUB);
        cKT_Club& user_club = *core().clubs.Get(USER_CLUB);
        user_club.flags |= cKT_Club::FLAG_PLUGGED_IN;
        user_club.competition = club_test::League_ID(OPEN);
        user_club.staff.manager = club_test::User_ID(1);
        Add_Club(SELLER, 50, OPEN).flags |= cKT_Club::FLAG_PLUGGED_IN;
        Add_Club(BUYER, 90, OPEN).flags |= cKT_Club::FLAG_PLUGGED_IN;
        for (uint16_t c : {SELLER, BUYER}) core().clubs.Get(c)->balance = MONEY;
        cKT_Accounts& accounts = User().accounts;
        accounts.club = Club_ID(USER_CLUB);
        accounts.current_balance = MONEY;
        Add_Player(*core().clubs.Get(SELLER), SOLD, 60).Set_Value_Cache(static_cast<int32_t>(WORTH));
        // Both ends are included, which makes 17 players, numbers 2 to 18.
        for (uint16_t p = USERS; p <= USERS + 16; ++p) Add_Player(user_club, p, 60);
        Set_Time(40 * YEAR);
        core().clock.flags |= KT_CLOCK_NEW_DAY;
        // A fixed seed keeps the random draws the same on every run.
        Game_Random_Seed = 4711;
    }
    // The global pointer may refer to the core of this test's world. It has to be cleared before
    // the base class takes that world down, or the next test could follow it into an object that
    // is gone.
    void TearDown() override {
        KT_PnP_Comp_Sys = nullptr;
        TransferWorld::TearDown();
    }
    // The clock holds the time twice, as minutes and as a packed date. Both are written here,
    // because code reading the date would otherwise still see the old day.
    void Set_Time(KT_GameTime now) {
        core().clock.now = now;
        Decompose_Time(now, &core().clock.packed_now);
    }
    void Next_Day() { Set_Time(core().clock.now + DAY); }
    cKT_User& User() { return *core().users.current_user; }
    cKT_Club& Club(uint16_t index) { return *core().clubs.Get(index); }
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    // An offer whose terms both sides have agreed.
    Offer* Agreed(uint16_t player, uint16_t club, int32_t state = Offer::STATE_COMPLETION) {
        Offer* offer = Add_Offer(player, club, state, core().clock.now);
        // A failed addition is handed back as null, so the caller has to check before using the
        // offer.
        if (offer == nullptr) return nullptr;
        offer->fee = WORTH;
        // Everything is paid at once and no clause shares are left, so a completed move shifts
        // exactly the fee of 1,000,000.
        offer->upfront_percent = 100;
        offer->instalments = 0;
        offer->clause_a_share = offer->clause_b_share = 0;
        offer->salary = SALARY;
        offer->signing_fee = 0;
        offer->contract_years = 2;
        return offer;
    }
    // How many squads list the player.
    int32_t Squads_Holding(uint16_t player) {
        // A finished move should always give 1. Zero means the player was lost on the way, and 2
        // means the old club still lists him.
        int32_t count = 0;
        // Lines count from 1 and the highest is included; lines without a club are skipped.
        for (int32_t line = 1; line <= core().clubs.GetHighest(); ++line) {
            const cKT_Club* club = core().clubs.Item_At(line);
            if (club != nullptr && club->Squad_Has(Player_ID(player))) ++count;
        }
        return count;
    }
    // A fresh case in the same world: the list, the inbox and the money as at the start.
    void Next_Case() {
        // The clock, the squads and the players keep what earlier cases did to them. Tests that
        // move a player therefore take a new one for each case or put the case that moves him
        // last.
        List().Reset();
        inbox.calls.clear();
        for (uint16_t c : {SELLER, BUYER}) Club(c).balance = MONEY;
        // The tallies are cleared along with the balance, so fees booked in one case are not
        // counted in the next.
        User().accounts.Clear_Tallies();
        User().accounts.current_balance = MONEY;
    }
    // Another player of the selling club.
    uint16_t Seller_Player(uint16_t index) {
        Add_Player(Club(SELLER), index, 60).Set_Value_Cache(static_cast<int32_t>(WORTH));
        // The index is returned so that the call can stand where a player number is needed.
        return index;
    }
    // The kind sits in bits 18 and 19 of the wage word, which gives values from 0 to 3.
    uint32_t Contract_Kind(uint16_t player) { return (Player(player).Get_Wage_Word() >> 18) & 3u; }
    // League WINDOWED opens on day 100 to 191 and again on day 314 to 344.
    void Open_Windows() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
        ASSERT_NE(core().pnp_comp_sys.Create_Definition(club_test::League_ID(WINDOWED)), nullptr);
        // The system is reached through a global pointer, which the fixture clears again at the
        // end of each test.
        KT_PnP_Comp_Sys = &core().pnp_comp_sys;
        Set_Window_Dates();
    }
};

// The step is looked up in the real table of day stages instead of calling the list directly. The
// test therefore also fails if stage 4 stops running the transfers.
TEST_F(TransferDeal, AnAIDealRunsThroughTheDayStageToTheMove) {
    int32_t count = 0;
    const cKT_Core_Day_Stage* stages = KT_Core_Day_Stages(&count);
    const cKT_Core_Steps steps = KT_Core_Default_Steps();
    KT_Core_Step transfers = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        // Each stage names its step by a pointer to a member, which is applied here to the default
        // set of steps.
        if (stages[i].number == 4) transfers = steps.*(stages[i].step);
    }
    ASSERT_NE(transfers, nullptr) << "stage 4 runs the transfers";
    Offer* offer = Add_Offer(SOLD, BUYER, Offer::STATE_NEW, core().clock.now);
    ASSERT_NE(offer, nullptr);
    offer->fee = WORTH;
    // The day limit keeps a deal that stalls from looping forever; the check after the loop then
    // reports it.
    for (int32_t day = 0; day < 10 && List().Count_Used() > 0; ++day) {
        ASSERT_EQ(transfers(&core()), BPC_ERR_OK);
        Next_Day();
    }
    ASSERT_EQ(List().Count_Used(), 0) << "completed and freed";
    const cKT_Player& player = Player(SOLD);
    EXPECT_EQ(player.Get_Club_ID(nullptr), Club_ID(BUYER));
    EXPECT_TRUE(Club(BUYER).Squad_Has(Player_ID(SOLD)));
    EXPECT_EQ(Squads_Holding(SOLD), 1) << "in one squad only";
    EXPECT_EQ(player.Get_Status_Word() & cKT_Player::STATUS_ARRIVED_TRANSFER, cKT_Player::STATUS_ARRIVED_TRANSFER)
        << "a newcomer by transfer";
    // The fee moves once and in full: 11,000,000 at the seller and 9,000,000 at the buyer.
    EXPECT_EQ(Club(SELLER).balance, MONEY + static_cast<int32_t>(WORTH));
    EXPECT_EQ(Club(BUYER).balance, MONEY - static_cast<int32_t>(WORTH));
    const cKT_Completed_Transfer& record = List().Get_Completed()[0];
    EXPECT_EQ(record.player, Player_ID(SOLD));
    EXPECT_EQ(record.buying_club, Club_ID(BUYER));
    EXPECT_EQ(record.selling_club, Club_ID(SELLER));
    EXPECT_EQ(List().completed_count, 1u);
    EXPECT_EQ(player.Get_Months_Since_Move(), 9) << "cool-down";
    EXPECT_EQ(player.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED);
    EXPECT_EQ(player.Get_Cached_Wage(), offer->salary) << "his wage is the agreed one";
    EXPECT_EQ(Contract_Kind(SOLD), 0u);
    EXPECT_TRUE(Posted(47));
}

// A deal that fails at the last step must leave the player, the money and the contracts exactly as
// they were. The user's limit is tested on both sides: 999,999 is one short and fails, while
// exactly 1,000,000 is enough.
TEST_F(TransferDeal, ACompletionThatCannotGoAheadMovesNothing) {
    const struct {
        uint16_t buyer;
        int32_t buyer_money;
        bool squad_full;
        bool moves;
        int32_t message;  // 0: none expected
    } cases[] = {{USER_CLUB, static_cast<int32_t>(WORTH) - 1, false, false, 3116},
                 {USER_CLUB, MONEY, true, false, 558},
                 {BUYER, 0, true, false, 0},
                 {BUYER, 0, false, true, 0},  // a computer club pays whatever its balance
                 {USER_CLUB, static_cast<int32_t>(WORTH), false, true, 0}};
    uint16_t player = 50;
    for (const auto& c : cases) {
        Next_Case();
        // Each case takes a new player, because the cases that succeed move theirs for good.
        Seller_Player(++player);
        cKT_Club& buyer = Club(c.buyer);
        if (c.buyer == USER_CLUB) {
            User().accounts.current_balance = c.buyer_money;
        } else {
            buyer.balance = c.buyer_money;
        }
        // The old size is kept so that the fillers can be cut off again after the case.
        const size_t squad = buyer.staff.squad.size();
        // The squad is filled to 40 with numbers from 200 up. Each number is 200 plus the current
        // size, so no filler appears twice.
        while (c.squad_full && buyer.staff.squad.size() < 40)
            buyer.staff.squad.push_back(Player_ID(static_cast<uint16_t>(200 + buyer.staff.squad.size())));
        Offer* offer = Agreed(player, c.buyer);
        ASSERT_NE(offer, nullptr);
        const int32_t result = List().Process_Offer_Now(offer->offer_id);
        EXPECT_EQ(result == List_Type::RESULT_REMOVE, c.moves) << c.buyer;
        // The offer closes whether or not the player moved, so the result code is what tells the
        // two endings apart.
        EXPECT_EQ(offer->state, Offer::STATE_CLOSED) << c.buyer;
        EXPECT_EQ(Club(SELLER).Squad_Has(Player_ID(player)), !c.moves) << c.buyer;
        EXPECT_EQ(Squads_Holding(player), 1) << c.buyer;
        EXPECT_EQ(Club(SELLER).balance, c.moves ? MONEY + static_cast<int32_t>(WORTH) : MONEY) << c.buyer;
        // A contract record is expected only when the user's club is the buyer; a move to the
        // computer club leaves none.
        EXPECT_EQ(KT_Contracts().Find_Contract(Club_ID(c.buyer), Player_ID(player)) != nullptr,
                  c.moves && c.buyer == USER_CLUB) << c.buyer;
        EXPECT_EQ(List().completed_count, c.moves ? 1u : 0u) << c.buyer;
        if (c.message != 0) {
            EXPECT_TRUE(Posted(c.message)) << c.buyer;
        }
        // Cutting from the end removes only fillers, since no player joins the squad in the cases
        // that fill it.
        if (c.squad_full) buyer.staff.squad.resize(squad);
    }
}

// During a loan the player's current club is the borrower, yet the sale has to pay the club that
// owns him. The second case is the harder one: the buyer already has him, and he must still end up
// in its squad only once.
TEST_F(TransferDeal, APlayerSoldWhileOnLoanGoesFromHisOwnClubWhichIsPaid) {
    constexpr uint16_t LOANEE = 7;
    Add_Club(LOANEE, 50, OPEN).flags |= cKT_Club::FLAG_PLUGGED_IN;
    Club(LOANEE).balance = MONEY;
    const struct {
        const char* why;
        uint16_t borrower;
    } cases[] = {
        {"on loan at a third club", LOANEE},
        {"bought by the club that has him on loan", BUYER},
    };
    uint16_t player = 60;
    for (const auto& c : cases) {
        Next_Case();
        // The reset between cases covers only the seller and the buyer, so the borrower's balance
        // is set here.
        Club(LOANEE).balance = MONEY;
        Seller_Player(++player);
        KT_LoanList().Reset();
        cKT_LoanOffer loan;
        loan.Setup(Player_ID(player), Club_ID(c.borrower), 2, 30);
        ASSERT_EQ(KT_LoanList().AddLoanOffer(loan), 1) << c.why;
        cKT_LoanOffer* record = KT_LoanList().Find(Player_ID(player), Club_ID(c.borrower));
        // The loan is put straight into its starting state and completed at once, which skips its
        // talks.
        record->status = cKT_LoanOffer::STATUS_STARTS;
        KT_LoanList().Complete_Loan_Deal(*record, cKT_LoanList::MODE_NOW);
        // This confirms that the loan really took effect; without it the sale below would be an
        // ordinary one.
        ASSERT_EQ(Player(player).Get_Club_ID(nullptr), Club_ID(c.borrower)) << c.why;

        Offer* offer = Agreed(player, BUYER);
        ASSERT_NE(offer, nullptr) << c.why;
        EXPECT_EQ(List().Process_Offers(offer, true), List_Type::RESULT_REMOVE) << c.why;
        EXPECT_EQ(Squads_Holding(player), 1) << c.why;
        EXPECT_TRUE(Club(BUYER).Squad_Has(Player_ID(player))) << c.why;
        EXPECT_EQ(Player(player).Get_Club_ID(nullptr), Club_ID(BUYER)) << c.why;
        EXPECT_FALSE(Player(player).Is_On_Loan()) << c.why;
        EXPECT_EQ(Club(SELLER).balance, MONEY + static_cast<int32_t>(WORTH)) << c.why;
        EXPECT_EQ(Club(BUYER).balance, MONEY - static_cast<int32_t>(WORTH)) << c.why;
        // The borrower neither pays nor receives anything when the player is sold.
        EXPECT_EQ(Club(LOANEE).balance, MONEY) << c.why;
        EXPECT_EQ(List().completed_count, 1u) << c.why;
        EXPECT_EQ(List().Get_Completed()[0].selling_club, Club_ID(SELLER)) << c.why;
        // The sale also ends the loan and frees the borrower's slot, so no later loan step can
        // send the player back.
        EXPECT_EQ(record->status, cKT_LoanOffer::STATUS_ENDED) << c.why;
        EXPECT_EQ(Club(c.borrower).loan_players[0], cID()) << c.why;
    }
    // The loan list is reached through a global function, so it is emptied here to keep these
    // loans out of other tests.
    KT_LoanList().Reset();
}

// The contract kind depends on the user's side of the deal: 1 when he buys, 2 when he sells and 0
// between two computer clubs. Only the purchase leaves a contract record with the new club.
TEST_F(TransferDeal, AUserClubsPartyGetsTheOffersContract) {
    const struct {
        uint16_t player, buyer;
        uint32_t kind;
        bool contract;
    } cases[] = {{SOLD, USER_CLUB, 1, true}, {USERS, BUYER, 2, true}, {51, BUYER, 0, false}};
    Seller_Player(51);
    for (const auto& c : cases) {
        Next_Case();
        // The selling club has to be read before the move, because afterwards the player reports
        // the buyer.
        const cID seller = Player(c.player).Get_Club_ID(nullptr);
        // The player is put on the user's lists first, so that the later checks show the move
        // taking him off them.
        if (c.buyer == USER_CLUB) User().Add_To_Shortlist(Player_ID(c.player));
        if (seller == Club_ID(USER_CLUB)) {
            ASSERT_GE(User().Add_Offer_Player(Player_ID(c.player)), 0);
        }
        Offer* offer = Agreed(c.player, c.buyer);
        ASSERT_EQ(List().Process_Offer_Now(offer->offer_id), List_Type::RESULT_REMOVE);
        EXPECT_EQ(Contract_Kind(c.player), c.kind) << c.player;
        EXPECT_EQ(Player(c.player).Get_Cached_Wage(), SALARY) << c.player;
        const cKT_Contract* contract = KT_Contracts().Find_Contract(Club_ID(c.buyer), Player_ID(c.player));
        ASSERT_EQ(contract != nullptr, c.contract) << c.player;
        if (contract != nullptr) {
            EXPECT_EQ(static_cast<const cKTT_Contract*>(contract)->wage, SALARY);
        }
        EXPECT_EQ(KT_Contracts().Find_Contract(seller, Player_ID(c.player)), nullptr) << "the old contract ended";
        EXPECT_EQ(User().Find_In_Shortlist(Player_ID(c.player)), -1);
        EXPECT_EQ(User().Find_Offer_Player(Player_ID(c.player)), -1);
        // Comparing the two truth values also fails if the message appears when the user was not
        // the seller.
        EXPECT_EQ(Posted(592), seller == Club_ID(USER_CLUB)) << "the user hears his player is sold";
        const cKT_Accounts& accounts = User().accounts;
        const KT_Money paid = accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::TRANSFER_FEES_PAID];
        const KT_Money received = accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::TRANSFER_FEES_RECEIVED];
        EXPECT_EQ(paid, c.buyer == USER_CLUB ? static_cast<KT_Money>(WORTH) : 0) << c.player;
        EXPECT_EQ(received, seller == Club_ID(USER_CLUB) ? static_cast<KT_Money>(WORTH) : 0) << c.player;
    }
}

// An asked price is rounded to the nearest step of the fee table. 1,234,567 becomes 1,200,000, and
// 20,250,000, halfway between two steps, goes up to 20,500,000. Zero becomes the lowest fee, 500.
TEST_F(TransferDeal, AnAgreedSaleIsPaidAtOnceInFullAtTheSteppedFee) {
    const struct {
        uint32_t asked, fee;
    } cases[] = {{0, 500}, {1234567, 1200000}, {20000000, 20000000}, {20250000, 20500000}};
    for (const auto& c : cases) {
        Offer offer(Player_ID(SOLD), Club_ID(BUYER));
        // The terms start with other values, so the checks show that they are overwritten. Only
        // the count of counter rounds has to survive, and it stays at 3.
        offer.instalments = 4;
        offer.upfront_percent = 60;
        offer.clause_a_share = 20;
        offer.counter_rounds = 3;
        offer.Set_Agreed_Sale_Terms(c.asked);
        EXPECT_EQ(offer.fee, c.fee) << c.asked;
        // The two arrays have to keep the same order, since they are compared entry by entry.
        const uint8_t terms[] = {offer.clause_a_condition, offer.clause_a_share, offer.clause_b_condition,
                                 offer.clause_b_share, offer.sell_on_percent, offer.upfront_percent, offer.instalments,
                                 offer.counter_rounds};
        const uint8_t expected[] = {1, 1, 1, 1, 1, 100, 0, 3};
        EXPECT_TRUE(std::equal(std::begin(terms), std::end(terms), std::begin(expected))) << c.asked;
    }
}

// A date of zero means the move can go ahead at once. On day 250 a buyer with windows waits for
// day 314 even though the seller's league is open. On day 360 both windows of the year have
// passed, so the date is day 100 of the next year. Two shut windows on day 50 give day 314.
TEST_F(TransferDeal, ADealOutsideTheWindowsCompletesWhenTheLaterOneOpens) {
    Open_Windows();
    const struct {
        uint16_t buyer_league, seller_league;
        KT_GameTime now, date;
    } cases[] = {{WINDOWED, WINDOWED, 150 * DAY, 0},         {OPEN, OPEN, 250 * DAY, 0},
                 {WINDOWED, OPEN, 250 * DAY, 314 * DAY},     {OPEN, WINDOWED, 360 * DAY, 100 * DAY + YEAR},
                 {WINDOWED, WINDOWED, 50 * DAY, 314 * DAY}};
    for (const auto& c : cases) {
        Set_Time(c.now);
        Club(BUYER).competition = club_test::League_ID(c.buyer_league);
        Club(SELLER).competition = club_test::League_ID(c.seller_league);
        EXPECT_EQ(List_Type::Get_Completion_Date(Club(BUYER), &Club(SELLER)), c.date) << c.now / DAY;
    }
    // The offer asks the same of its own two clubs; a club that does not resolve counts as open.
    Offer offer_of(Player_ID(SOLD), Club_ID(BUYER));
    for (const auto& c : cases) {
        Set_Time(c.now);
        Club(BUYER).competition = club_test::League_ID(c.buyer_league);
        Club(SELLER).competition = club_test::League_ID(c.seller_league);
        EXPECT_EQ(offer_of.Get_Window_Open_Time(), c.date) << c.now / DAY;
    }
    // The clock and the leagues still stand as the last case left them, on day 50 with windows at
    // both clubs. The checks below build on that.
    const KT_GameTime seller_only = offer_of.Get_Window_Open_Time();
    // No club has this number, so only the seller's window counts.
    offer_of.bidding_club = Club_ID(77);
    EXPECT_EQ(offer_of.Get_Window_Open_Time(), List_Type::Get_Completion_Date(Club(SELLER), nullptr));
    // With neither club found there is no window to wait for, and the answer is zero.
    offer_of.selling_club = cID();
    EXPECT_EQ(offer_of.Get_Window_Open_Time(), 0u) << seller_only;
    // Agreed while both windows are shut: the move waits for the second window.
    Club(BUYER).competition = Club(SELLER).competition = club_test::League_ID(WINDOWED);
    Set_Time(250 * DAY);
    Offer* offer = Agreed(SOLD, BUYER, Offer::STATE_DEAL_AGREED);
    // The agreed deal only moves on to completion here. The offer's stamp now holds the day the
    // window opens, and the player stays where he is until then.
    EXPECT_EQ(List().Process_Offer_Now(offer->offer_id), List_Type::RESULT_NOTHING);
    EXPECT_EQ(offer->state, Offer::STATE_COMPLETION);
    EXPECT_EQ(offer->stamp, 314 * DAY);
    EXPECT_TRUE(Posted(1740));
    // One day before the stamp nothing may happen; on the stamp itself the move goes through.
    Set_Time(314 * DAY - DAY);
    EXPECT_EQ(List().Process_Offers(offer, false), List_Type::RESULT_NOTHING) << "not yet";
    Set_Time(314 * DAY);
    EXPECT_EQ(List().Process_Offers(offer, false), List_Type::RESULT_REMOVE);
    EXPECT_TRUE(Club(BUYER).Squad_Has(Player_ID(SOLD)));
}

// The first case gives the second club a rating lead of 7, which wins despite the lower salary.
// With a lead of 6 the salary decides: 6000 beats 5000, but 4000 does not. If both are equal, the
// first offer wins.
TEST_F(TransferDeal, OfTheOffersAUsersPlayerAcceptedTheBestGoesToTheMedical) {
    const struct {
        uint8_t first_rating, second_rating;
        uint32_t first_salary, second_salary;
        int winner;  // 0, 1, or -1 for none accepted
    } cases[] = {{60, 67, 5000, 4000, 1}, {60, 66, 5000, 6000, 1}, {60, 66, 5000, 4000, 0},
                 {70, 60, 4000, 9000, 0}, {60, 60, 5000, 5000, 0}, {60, 60, 5000, 5000, -1}};
    uint16_t club = 10;
    for (const auto& c : cases) {
        Next_Case();
        // New clubs are added for each case, because the ratings of the earlier ones are already
        // fixed.
        const uint16_t first = club++, second = club++;
        Add_Club(first, c.first_rating, OPEN);
        Add_Club(second, c.second_rating, OPEN);
        Offer* offers[2] = {Agreed(USERS, first, Offer::STATE_AGREED_WAITING),
                            Agreed(USERS, second, Offer::STATE_AGREED_WAITING)};
        offers[0]->salary = c.first_salary;
        offers[1]->salary = c.second_salary;
        if (c.winner >= 0) {
            for (Offer* offer : offers) offer->term_flags |= Offer::TERM_USER_PLAYER_ACCEPTED;
        }
        // Only the first offer is processed. That one call has to settle both, sending the winner
        // to the medical and closing the other.
        List().Process_Offer_Now(offers[0]->offer_id);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(offers[i]->state, i == c.winner ? Offer::STATE_MEDICAL : Offer::STATE_CLOSED)
                << int{c.first_rating} << " " << int{c.second_rating} << " offer " << i;
        }
        // The message is expected only when neither offer was accepted, and must be absent when
        // there is a winner.
        EXPECT_EQ(Posted(572), c.winner < 0);
    }
}

// Two waits follow each other: the bid rests with the user's player until the fourth day, then the
// user has four weeks from the reminder to answer.
TEST_F(TransferDeal, AUserIsRemindedOnTheFourthDayAndTheBidLapsesFourWeeksLater) {
    Offer* offer = Add_Offer(USERS, BUYER, Offer::STATE_TO_SELLER, core().clock.now);
    ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
    ASSERT_EQ(offer->state, Offer::STATE_USERS_PLAYER);
    ASSERT_GE(User().Find_Offer_Player(Player_ID(USERS)), 0);
    int32_t days_waited = 0;
    // The cap of 10 days ends the loop if the reminder never comes; the check on the count then
    // shows the failure.
    while (offer->state == Offer::STATE_USERS_PLAYER && days_waited < 10) {
        Next_Day();
        ++days_waited;
        ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
    }
    EXPECT_EQ(days_waited, 4);
    EXPECT_EQ(offer->state, Offer::STATE_AWAITING_USER);
    EXPECT_TRUE(Posted(3088));
    const KT_GameTime reminded = core().clock.now;
    // One minute short of 28 days the bid must still be open, and at exactly 28 days it closes.
    // This pins the limit to the minute.
    Set_Time(reminded + 28 * DAY - 1);
    List().Process_Offers(offer, true);
    EXPECT_EQ(offer->state, Offer::STATE_AWAITING_USER);
    Set_Time(reminded + 28 * DAY);
    List().Process_Offers(offer, true);
    EXPECT_EQ(offer->state, Offer::STATE_CLOSED);
}

// The move depends on a random draw, so several seeds are tried and a range of days is checked
// instead of one date.
TEST_F(TransferDeal, APreContractBetweenComputerClubsCompletesInJulyByThe11th) {
    // The year is read once before the loop, as every case sets the clock back to June of the same
    // year.
    const uint32_t year = Packed_Year(core().clock.packed_now);
    uint16_t player = 70;
    for (uint32_t seed : {1u, 99u, 4711u}) {
        Next_Case();
        Seller_Player(++player);
        Game_Random_Seed = static_cast<int32_t>(seed);
        BPC_PackedTime june = Make_Packed_Time(30, 6, year);
        Set_Time(Recompose_Time(&june));
        Offer* offer = Agreed(player, BUYER, Offer::STATE_PRE_CONTRACT);
        // On 30 June the offer is told to wait and keeps its state, so it can be processed again
        // each day.
        EXPECT_EQ(List().Process_Offers(offer, false), List_Type::RESULT_WAIT_JULY);
        EXPECT_EQ(offer->state, Offer::STATE_PRE_CONTRACT) << "nothing before July";
        uint32_t signed_on = 0;
        for (uint32_t day = 1; day <= 12 && signed_on == 0; ++day) {
            BPC_PackedTime july = Make_Packed_Time(day, 7, year);
            Set_Time(Recompose_Time(&july));
            ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
            // The day the player leaves the seller's squad is taken as the day of the move, and it
            // also ends the loop.
            if (!Club(SELLER).Squad_Has(Player_ID(player))) signed_on = day;
        }
        // The move comes a day after the offer reaches completion, so 1 July is too early for it.
        EXPECT_GE(signed_on, 2u) << seed;
        EXPECT_LE(signed_on, 12u) << "to completion on the 11th at the latest, moved the day after";
        EXPECT_TRUE(Club(BUYER).Squad_Has(Player_ID(player))) << seed;
    }
}

// A fit player bought by a computer club goes through to the move in one call, while the user as
// buyer is first told of the result. An injury ends the computer club's deal but leaves the user
// to decide. A user's club without a manager cannot go on, and the offer closes.
TEST_F(TransferDeal, TheMedicalByWhoBuysAndWhetherThePlayerIsFit) {
    const struct {
        uint16_t player, buyer;
        bool injured, manager;
        int32_t state, message;
    } cases[] = {{81, BUYER, false, true, Offer::STATE_CLOSED, 47},  // straight through to the move
                 {USERS, BUYER, true, true, Offer::STATE_CLOSED, 785},
                 {82, USER_CLUB, false, true, Offer::STATE_DEAL_AGREED, 662},
                 {83, USER_CLUB, true, true, Offer::STATE_AWAITING_USER, 266},
                 {84, USER_CLUB, false, false, Offer::STATE_CLOSED, 0}};
    for (const auto& c : cases) {
        Next_Case();
        // The user's own players exist from the start; the others are added to the selling club
        // when their case begins.
        if (c.player != USERS) Seller_Player(c.player);
        if (!c.manager) Club(USER_CLUB).staff.manager = cID();
        // Time left on an injury is what makes the player fail the medical.
        if (c.injured) Player(c.player).Get_Injury().remaining = 10000.0f;
        Offer* offer = Agreed(c.player, c.buyer, Offer::STATE_MEDICAL);
        List().Process_Offer_Now(offer->offer_id);
        EXPECT_EQ(offer->state, c.state) << c.player << " " << c.buyer;
        if (c.message != 0) {
            EXPECT_TRUE(Posted(c.message)) << c.message;
        }
        // Only the case that expects message 47 ends in a move, so the message number also tells
        // whether the buyer should have him.
        EXPECT_EQ(Club(BUYER).Squad_Has(Player_ID(c.player)), c.message == 47);
        // The manager is put back by hand, because the reset between cases does not touch the
        // club's staff.
        Club(USER_CLUB).staff.manager = club_test::User_ID(1);
    }
}

// The first switch drops a deal between two computer clubs. The second drops only deals in which
// the user's club takes part, whether it is buying or selling, so the same computer deal survives
// it.
TEST_F(TransferDeal, TheTimeAdvanceSwitchesDropTheDealsTheyName) {
    const struct {
        uint8_t all, user;
        uint16_t player, buyer;
        bool dropped;
    } cases[] = {{1, 0, SOLD, BUYER, true},   {0, 1, SOLD, USER_CLUB, true}, {0, 1, USERS, BUYER, true},
                 {0, 1, SOLD, BUYER, false},  {0, 0, SOLD, USER_CLUB, false}};
    for (const auto& c : cases) {
        Next_Case();
        core().options.advance_drop_deals = c.all;
        core().options.advance_drop_user_deals = c.user;
        Offer* offer = Add_Offer(c.player, c.buyer, Offer::STATE_TO_SELLER, core().clock.now);
        EXPECT_EQ(List().Process_Offers(offer, false) == List_Type::RESULT_REMOVE, c.dropped)
            << int{c.all} << int{c.user} << " " << c.buyer;
    }
    // Resetting the options also keeps the switches of the last case from staying on.
    core().options.Reset();
    EXPECT_EQ(core().options.advance_drop_deals + core().options.advance_drop_user_deals, 0) << "a new game clears them";
}

// A player who moved three months ago is still within his waiting time. The user's bid is closed
// with its own message, and the selling club's terms (3095) must not be sent.
TEST_F(TransferDeal, AUserCannotBuyAPlayerSoldNotLongAgo) {
    Player(SOLD).Set_Months_Since_Move(3);
    Offer* offer = Add_Offer(SOLD, USER_CLUB, Offer::STATE_TO_SELLER, core().clock.now);
    List().Process_Offer_Now(offer->offer_id);
    EXPECT_EQ(offer->state, Offer::STATE_CLOSED);
    EXPECT_TRUE(Posted(3104));
    EXPECT_FALSE(Posted(3095));
}

// Kind 1 makes an offer and shortlists the player, kinds 2 and 4 only shortlist him, and kind 5
// takes him off the list. Kind 3 is an approach and works only if the player is open to one;
// otherwise it returns 0 and changes nothing. The unknown kind 9 returns 1 without any effect.
TEST_F(TransferDeal, TheUsersBidsByKind) {
    const struct {
        int32_t kind;
        uint16_t status;
        int32_t result;
        bool offer, shortlisted;
    } cases[] = {{1, cKT_Player::TS_NOT_LISTED, 1, true, true},   {2, cKT_Player::TS_NOT_LISTED, 1, false, true},
                 {3, cKT_Player::TS_NOT_LISTED, 0, false, false}, {3, cKT_Player::TS_OPEN_TO_APPROACHES, 1, true, true},
                 {4, cKT_Player::TS_NOT_LISTED, 1, false, true},  {5, cKT_Player::TS_NOT_LISTED, 1, false, false},
                 {9, cKT_Player::TS_NOT_LISTED, 1, false, false}};
    for (const auto& c : cases) {
        List().Reset();
        // The shortlist is not part of the list's reset, so an entry from the case before has to
        // be removed here.
        User().Remove_From_Shortlist(Player_ID(SOLD));
        // The player is listed first, as otherwise his absence afterwards would prove nothing.
        if (c.kind == 5) User().Add_To_Shortlist(Player_ID(SOLD));
        Player(SOLD).Set_Transfer_Status_Word(c.status);
        Offer offer(Player_ID(SOLD), Club_ID(USER_CLUB));
        EXPECT_EQ(User().Bid_For_Player(c.kind, &offer), c.result) << c.kind;
        const Offer* listed = List().Find_Offer(Player_ID(SOLD), Club_ID(USER_CLUB));
        EXPECT_EQ(listed != nullptr, c.offer) << c.kind;
        if (listed != nullptr) {
            // An offer made by kind 1 must not carry the approach flag.
            EXPECT_EQ((listed->offer_flags & Offer::OFFER_APPROACH) != 0, c.kind == 3);
        }
        EXPECT_EQ(User().Shortlist_Has(Player_ID(SOLD)), c.shortlisted) << c.kind;
    }
    Offer own(Player_ID(USERS), Club_ID(BUYER));
    EXPECT_EQ(User().Bid_For_Player(4, &own), 0) << "his own player is not shortlisted";

    // The player screens' bid reaches the list through the game's club queries.
    cKT_Game_Club_Queries queries;
    // The global pointer now refers to a local object, so it has to be set back to null before the
    // test returns.
    KT_Set_Club_Queries(&queries);
    List().Reset();
    Player(SOLD).Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
    EXPECT_EQ(cKT_Player::User_Offer(&Player(SOLD)), 1);
    EXPECT_NE(List().Find_Offer(Player_ID(SOLD), Club_ID(USER_CLUB)), nullptr);
    KT_Set_Club_Queries(nullptr);
}

// The functions return the slot used, and a removal leaves a gap without moving the others up. The
// next player added takes that gap, so a slot number stays valid for as long as its player is
// listed.
TEST_F(TransferDeal, TheUsersListsKeepTheirSlots) {
    cKT_User& user = User();
    for (int32_t i = 0; i < cKT_User::OFFERS; ++i)
        EXPECT_EQ(user.Add_Offer_Player(Player_ID(static_cast<uint16_t>(100 + i))), i);
    EXPECT_EQ(user.Add_Offer_Player(Player_ID(200)), -1) << "ten at most";
    // The list is full at this point, yet the player's own slot is returned. The search for an
    // existing entry therefore comes before the search for a free one.
    EXPECT_EQ(user.Add_Offer_Player(Player_ID(103)), 3) << "already listed";
    EXPECT_EQ(user.offer_replies[3], cKT_User::FIRST_REPLY_COUNT);
    EXPECT_EQ(user.Remove_Transfer_Target(Player_ID(103)), 3);
    // The reply counter goes with the slot and is cleared on removal, so a new player does not
    // inherit the old count.
    EXPECT_EQ(user.offer_replies[3], cKT_User::NO_REPLY);
    EXPECT_EQ(user.Add_Offer_Player(Player_ID(200)), 3) << "the freed slot";
    for (int32_t i = 0; i < cKT_User::SHORTLIST; ++i)
        ASSERT_EQ(user.Add_To_Shortlist(Player_ID(static_cast<uint16_t>(300 + i))), i);
    EXPECT_EQ(user.Add_To_Shortlist(Player_ID(SOLD)), -1) << "full";
    EXPECT_EQ(user.Get_Shortlist_Count(), cKT_User::SHORTLIST);
    // Player 350 was added at i equal to 50, so his slot is 50, and the next player added goes
    // there.
    EXPECT_EQ(user.Remove_From_Shortlist(Player_ID(350)), 50);
    EXPECT_EQ(user.Add_To_Shortlist(Player_ID(SOLD)), 50);
    // The list is full again, but the answer is -2 and not -1. His own player is turned away
    // before the free slot is looked for.
    EXPECT_EQ(user.Add_To_Shortlist(Player_ID(USERS)), -2) << "his own player";
}

// The mark is made through the offer's id. An id that matches no offer returns false, so a talk
// can refer to a deal that has ended.
TEST_F(TransferDeal, AConversationMarksTheOfferItIsAbout) {
    Offer* offer = Add_Offer(SOLD, BUYER, Offer::STATE_AWAITING_USER, core().clock.now);
    EXPECT_TRUE(KT_Communicator_Deals().Mark_Offer_Talked_About(offer->offer_id));
    EXPECT_NE(offer->offer_flags & Offer::OFFER_USER_BIDDER, 0);
    EXPECT_FALSE(KT_Communicator_Deals().Mark_Offer_Talked_About(cID(KTCORE_TYPEID_TransOffer, 999)));
}


// The user's bid through its talks: the selling club's terms (3095) and the player's (3049) answered as the inbox's
// talks answer them, with the offer's message selected.
class UserPurchase : public TransferDeal {
protected:
    void SetUp() override {
        // The base set-up runs first, because it adds the player whose status is changed below.
        TransferDeal::SetUp();
        Register_Transfer_Talk_Event_Functions();
        // Talks go on without the player's interest draw.
        Player(SOLD).Set_Status_Word(Player(SOLD).Get_Status_Word() | (1u << 6));
    }
    int32_t Answer(const Offer& offer, int32_t type, int32_t row) {
        // The event functions find their offer through the selected message, so the line is chosen
        // before the function is called.
        inbox.current_line = inbox.Find_Message_By_Value(type, offer.offer_id.GetValue());
        // Message lines count from 1, so anything lower means the message was not found. The -1
        // differs from the results 1, 2 and 3 that the tests expect from the functions.
        if (inbox.current_line < 1) return -1;
        // The talk is new and names no deal, which leaves the selected message as the link to the
        // offer.
        KT_Conversation talk;
        return KT_Get_Event_Function(row)->condition(&talk);
    }
    bool Held(int32_t type, const Offer& offer) {
        return inbox.Find_Message_By_Value(type, offer.offer_id.GetValue()) >= 1;
    }
    // The bid made and the selling club's terms in the inbox.
    Offer* Bid() {
        Offer* offer = Add_Offer(SOLD, USER_CLUB, Offer::STATE_NEW, core().clock.now);
        // One processed day takes the new bid to the point where the seller's terms wait for the
        // user.
        if (offer == nullptr || List().Process_Day() != BPC_ERR_OK) return nullptr;
        return offer;
    }
    void Next_Purchase() {
        Next_Case();
        // The reset between cases clears the record of posted messages but not the inbox lines.
        // Lines left behind could be taken for messages of the next bid.
        inbox.lines.clear();
    }
    KT_Money Fees_Paid() {
        return User().accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::TRANSFER_FEES_PAID];
    }
};

// Every way to answer the seller is followed to its end. No fee may be booked and the player may
// not move in any of them, since the seller's terms are only the first of the agreements a
// purchase needs.
TEST_F(UserPurchase, TheSellersTermsAnsweredMoveTheBid) {
    enum Answer_Kind { ACCEPT, COUNTER_HIGH, COUNTER_LOW, WALK_AWAY, SILENCE };
    // After an acceptance the offer is again waiting for the user, this time for his answer to the
    // player's terms. The two message flags tell that state from the earlier one.
    const struct {
        Answer_Kind answer;
        int32_t state;  // after the answer (a counter: after the seller's reply)
        bool player_terms, seller_terms;
    } cases[] = {{ACCEPT, Offer::STATE_AWAITING_USER, true, true},
                 {COUNTER_HIGH, Offer::STATE_PLAYER_TALKS, false, true},
                 {COUNTER_LOW, Offer::STATE_CLOSED, false, true},
                 {WALK_AWAY, Offer::STATE_CLOSED, false, false},
                 {SILENCE, Offer::STATE_CLOSED, false, true}};
    for (const auto& c : cases) {
        Next_Purchase();
        Offer* offer = Bid();
        ASSERT_NE(offer, nullptr);
        ASSERT_EQ(offer->state, Offer::STATE_AWAITING_USER);
        ASSERT_TRUE(Held(3095, *offer));
        // The id is copied while the offer is alive, because closed offers are freed on the next
        // day and have to be looked up by it.
        const cID id = offer->offer_id;
        switch (c.answer) {
            case ACCEPT: EXPECT_EQ(Answer(*offer, 3095, KT_EVENT_ACCEPT_CLUB_TERMS), 1); break;
            case COUNTER_HIGH:
            case COUNTER_LOW:
                inbox.current_line = inbox.Find_Message_By_Value(3095, id.GetValue());
                ASSERT_EQ(KT_Offer_Of_Current_Message(), offer);
                // Doubling the fee is enough for the seller to agree, while a third of it makes
                // him close the deal.
                KT_Offer_Sale_Accepted(*offer, c.answer == COUNTER_HIGH ? offer->fee * 2 : offer->fee / 3);
                EXPECT_EQ(offer->state, Offer::STATE_CLUB_REPLY) << "the seller replies on the next day";
                // The seller's reply is fetched at once by processing the offer, without running a
                // whole day.
                EXPECT_EQ(List().Process_Offer_Now(id), List_Type::RESULT_NOTHING);
                break;
            case WALK_AWAY: EXPECT_EQ(Answer(*offer, 3095, KT_EVENT_WALK_AWAY), 1); break;
            case SILENCE:
                // The wait is counted from the offer's stamp, not from the current time, and the
                // bid closes after 14 days without an answer.
                Set_Time(offer->stamp + 14 * DAY);
                List().Process_Offers(offer, true);
                break;
        }
        EXPECT_EQ(offer->state, c.state) << c.answer;
        EXPECT_EQ(Held(3049, *offer), c.player_terms) << c.answer;
        EXPECT_EQ(Held(3095, *offer), c.seller_terms) << c.answer << ": walking away takes the offer's messages";
        Next_Day();
        ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
        // A closed offer may keep its messages until the next day's run. After that both have to
        // be gone, so no message is left pointing to a freed offer.
        if (c.state == Offer::STATE_CLOSED) {
            EXPECT_EQ(List().Find_Offer_By_ID(id), nullptr) << c.answer << ": freed with its messages";
            EXPECT_EQ(inbox.Find_Message_By_Value(3095, id.GetValue()), cKT_Informer_Queries::NOT_FOUND);
        }
        if (c.answer == COUNTER_HIGH) {
            EXPECT_TRUE(Held(3049, *offer)) << "the player's demands follow the seller's yes";
        }
        EXPECT_EQ(Fees_Paid(), 0) << c.answer;
        EXPECT_EQ(Squads_Holding(SOLD), 1);
        EXPECT_TRUE(Club(SELLER).Squad_Has(Player_ID(SOLD)));
    }
}

// A message that no longer names an offer must end the talk with 3. The bid itself stays as it
// was, and so does the message.
TEST_F(UserPurchase, ATalkWhoseOfferHasGoneEndsAndChangesNothing) {
    const int32_t rows[] = {KT_EVENT_ACCEPT_CLUB_TERMS, KT_EVENT_ACCEPT_PLAYER_TERMS};
    for (int32_t row : rows) {
        Next_Purchase();
        Offer* offer = Bid();
        ASSERT_NE(offer, nullptr);
        inbox.current_line = inbox.Find_Message_By_Value(3095, offer->offer_id.GetValue());
        // This breaks the link from the message to its offer while the offer still exists, which
        // makes a change to the wrong offer visible.
        inbox.At(inbox.current_line)->Extra_ID = 0;
        KT_Conversation talk;
        EXPECT_EQ(KT_Get_Event_Function(row)->condition(&talk), 3) << row;
        EXPECT_EQ(offer->state, Offer::STATE_AWAITING_USER) << row;
        EXPECT_NE(inbox.At(inbox.current_line), nullptr) << "the message is kept";
    }
    // Walking away without any conversation returns 2.
    EXPECT_EQ(KT_Get_Event_Function(KT_EVENT_WALK_AWAY)->condition(nullptr), 2);
}

// The deal stored in the conversation is enough to find the offer. Both answers in turn have to
// work this way: the first brings the player's terms, the second leads to the medical.
TEST_F(UserPurchase, ATalkActsOnItsOwnOfferAfterItsMessageHasGone) {
    Next_Purchase();
    Offer* offer = Bid();
    ASSERT_NE(offer, nullptr);
    inbox.lines.clear();  // the desk took the message away as the talk began
    inbox.current_line = 0;
    KT_Conversation talk;
    talk.deal = offer->offer_id;
    EXPECT_EQ(KT_Get_Event_Function(KT_EVENT_ACCEPT_CLUB_TERMS)->condition(&talk), 1);
    EXPECT_EQ(offer->state, Offer::STATE_AWAITING_USER);
    EXPECT_TRUE(Held(3049, *offer));
    EXPECT_EQ(KT_Get_Event_Function(KT_EVENT_ACCEPT_PLAYER_TERMS)->condition(&talk), 1);
    EXPECT_EQ(offer->state, Offer::STATE_MEDICAL);
}

// The case without enough money comes first. It leaves the player at the selling club, so the
// second case can buy him; the other way round he would already have moved.
TEST_F(UserPurchase, AnAgreedPurchaseMovesThePlayerAndTheFeeOnce) {
    const struct {
        int32_t balance;
        bool moves;
    } cases[] = {{static_cast<int32_t>(WORTH / 2), false}, {MONEY, true}};
    for (const auto& c : cases) {
        Next_Purchase();
        Offer* offer = Bid();
        ASSERT_NE(offer, nullptr);
        // The agreed fee is kept here, as the offer is freed before the last comparisons.
        const uint32_t fee = offer->fee;
        ASSERT_GT(fee, 0u);
        ASSERT_EQ(Answer(*offer, 3095, KT_EVENT_ACCEPT_CLUB_TERMS), 1);
        ASSERT_GT(offer->salary, 0u) << "the player's demands";
        ASSERT_EQ(Answer(*offer, 3049, KT_EVENT_ACCEPT_PLAYER_TERMS), 1);
        EXPECT_EQ(offer->state, Offer::STATE_MEDICAL);
        // The medical, the agreed deal (379) and its opening, which completes the move.
        for (int32_t day = 0; day < 5 && !Held(379, *offer); ++day) {
            Next_Day();
            ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
        }
        ASSERT_TRUE(Held(379, *offer));
        EXPECT_EQ(offer->state, Offer::STATE_AWAITING_USER);
        // The money is changed only now, after all the talks, so the shortage can show up only at
        // completion.
        User().accounts.current_balance = c.balance;
        offer->Set_State(Offer::STATE_COMPLETION);
        List().Process_Offers(offer, true);
        EXPECT_EQ(offer->state, Offer::STATE_CLOSED);
        EXPECT_EQ(Posted(3116), !c.moves) << "a user who cannot pay is told";
        EXPECT_EQ(Club(USER_CLUB).Squad_Has(Player_ID(SOLD)), c.moves);
        EXPECT_EQ(Club(SELLER).Squad_Has(Player_ID(SOLD)), !c.moves);
        EXPECT_EQ(Squads_Holding(SOLD), 1);
        EXPECT_EQ(Fees_Paid(), c.moves ? static_cast<KT_Money>(fee) : 0);
        // Running three more days from this balance shows that neither the fee nor anything else
        // is charged a second time.
        const auto balance = User().accounts.current_balance;
        for (int32_t day = 0; day < 3; ++day) {
            Next_Day();
            ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
        }
        EXPECT_EQ(List().Count_Used(), 0);
        EXPECT_EQ(Fees_Paid(), c.moves ? static_cast<KT_Money>(fee) : 0) << "booked once";
        EXPECT_EQ(User().accounts.current_balance, balance);
    }
}

// A computer club's bid for the user's player, asked of the user by a reminder (3088) and answered in its talk.
class UserSale : public UserPurchase {
protected:
    // The bid for the user's player made, and the days run until the user is asked.
    Offer* Bid_Asked(uint16_t listed) {
        // Bit 6 of the status word is set for this player too, in the same way as for the player
        // the user buys.
        Player(listed).Set_Status_Word(Player(listed).Get_Status_Word() | (1u << 6));
        Player(listed).Set_Transfer_Status(cKT_Player::TS_TRANSFER_8);
        Offer* offer = Add_Offer(listed, BUYER, Offer::STATE_NEW, core().clock.now);
        if (offer == nullptr) return nullptr;
        offer->fee = WORTH;
        // The days run until the reminder is in the inbox, for at most eight days.
        for (int32_t day = 0; day < 8 && !Held(3088, *offer); ++day) {
            Next_Day();
            if (List().Process_Day() != BPC_ERR_OK) return nullptr;
        }
        // Null tells the test that the user was never asked, so a stalled bid does not pass for a
        // good one.
        return Held(3088, *offer) ? offer : nullptr;
    }
    KT_Money Fees_Received() {
        return User().accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::TRANSFER_FEES_RECEIVED];
    }
};

// Each answer uses a different player of the user, so a refused or lapsed bid cannot influence the
// next case. Only the acceptance may bring in money, and it may do so once.
TEST_F(UserSale, TheUsersAnswerToABidSellsHisPlayerOnceOrKeepsHim) {
    enum Answer_Kind { ACCEPT, REFUSE, SILENCE };
    // A sale leaves the user's squad at its smallest, so it comes last.
    const struct {
        Answer_Kind answer;
        uint16_t listed;
        int32_t state;  // just after the answer
        bool sold;
    } cases[] = {{REFUSE, USERS, Offer::STATE_CLOSED, false},
                 {SILENCE, USERS + 1, Offer::STATE_CLOSED, false},
                 {ACCEPT, USERS + 2, Offer::STATE_PLAYER_TALKS, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Next_Purchase();
        Offer* offer = Bid_Asked(c.listed);
        ASSERT_NE(offer, nullptr) << "the user is asked";
        ASSERT_EQ(offer->state, Offer::STATE_AWAITING_USER);
        const cID id = offer->offer_id;
        // The order of the arguments matters, since the message text fills its places from them.
        // The fee travels as an id made from its plain value.
        const std::vector<cID> named = {Player_ID(c.listed), Club_ID(BUYER), cID::FromValue(WORTH)};
        EXPECT_EQ(inbox.Made(3088).back().args, named) << "the player, the bidder and the fee";
        switch (c.answer) {
            case ACCEPT: EXPECT_EQ(Answer(*offer, 3088, KT_EVENT_ACCEPT_BID), 1); break;
            case REFUSE: EXPECT_EQ(Answer(*offer, 3088, KT_EVENT_WALK_AWAY), 1); break;
            case SILENCE:
                // As with the user's own bids, silence closes the offer 14 days after its stamp.
                Set_Time(offer->stamp + 14 * DAY);
                List().Process_Offers(offer, true);
                break;
        }
        EXPECT_EQ(offer->state, c.state);
        // The part paid up front is read while the offer still exists. It is the sum expected in
        // the tally, because a fee with instalments would not arrive in full on the day of the
        // move.
        const KT_Money upfront = c.sold ? static_cast<KT_Money>(offer->Split_Fee().upfront) : 0;
        EXPECT_EQ(upfront > 0, c.sold);
        // A refused bid needs only to be freed, while an accepted one still has the player's
        // talks, the medical and the completion ahead. Ten days leave room for both.
        for (int32_t day = 0; day < 10 && List().Find_Offer_By_ID(id) != nullptr; ++day) {
            Next_Day();
            ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
        }
        EXPECT_EQ(List().Find_Offer_By_ID(id), nullptr) << "the bid is done with";
        EXPECT_EQ(Club(BUYER).Squad_Has(Player_ID(c.listed)), c.sold);
        EXPECT_EQ(Club(USER_CLUB).Squad_Has(Player_ID(c.listed)), !c.sold);
        EXPECT_EQ(Squads_Holding(c.listed), 1);
        EXPECT_EQ(Fees_Received(), upfront) << "the fee credited";
        const KT_Money balance = User().accounts.current_balance;
        for (int32_t day = 0; day < 3; ++day) {
            Next_Day();
            ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
        }
        // After three further days the tally must not have grown, which would happen if a finished
        // offer were processed again.
        EXPECT_EQ(Fees_Received(), upfront) << "booked once";
        EXPECT_EQ(User().accounts.current_balance, balance);
    }
}

// The talk may still be open when the request has already been settled elsewhere. The functions
// act and return 1 only while the loan waits for the user. Accepting an ended request returns 3,
// refusing a running loan returns 2, and in both cases the status stays as it was.
TEST_F(UserSale, ALoanRequestIsAnsweredOnlyWhileItWaitsForTheUser) {
    const struct {
        int32_t status;
        int32_t row;
        int32_t result;
        int32_t after;
    } cases[] = {
        {cKT_LoanOffer::STATUS_WAITING_USER, KT_EVENT_ACCEPT_LOAN_REQUEST, 1, cKT_LoanOffer::STATUS_TERMS},
        {cKT_LoanOffer::STATUS_WAITING_USER, KT_EVENT_REFUSE_LOAN_REQUEST, 1, cKT_LoanOffer::STATUS_ENDED},
        {cKT_LoanOffer::STATUS_ENDED, KT_EVENT_ACCEPT_LOAN_REQUEST, 3, cKT_LoanOffer::STATUS_ENDED},
        {cKT_LoanOffer::STATUS_RUNNING, KT_EVENT_REFUSE_LOAN_REQUEST, 2, cKT_LoanOffer::STATUS_RUNNING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Next_Purchase();
        KT_LoanList().Reset();
        cKT_LoanOffer request;
        request.Setup(Player_ID(USERS), Club_ID(BUYER), 0, 10);
        ASSERT_NE(KT_LoanList().AddLoanOffer(request), 0);
        // Passing null starts the search at the beginning of the list, which holds only this
        // request.
        cKT_LoanOffer* loan = KT_LoanList().Find_Next_Player_Entry(Player_ID(USERS), nullptr);
        ASSERT_NE(loan, nullptr);
        // The status is written directly, so that ended and running loans can be tested without
        // playing them through.
        loan->status = c.status;
        loan->stamp = core().clock.now;
        KT_Conversation talk;
        // The conversation's deal holds a loan's id here and a transfer offer's id in the purchase
        // tests.
        talk.deal = loan->loan_id;
        EXPECT_EQ(KT_Get_Event_Function(c.row)->condition(&talk), c.result);
        EXPECT_EQ(loan->status, c.after);
    }
    // The loan list is global, so the last request is cleared before another test can meet it.
    KT_LoanList().Reset();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
