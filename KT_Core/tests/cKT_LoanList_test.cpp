/** @file cKT_LoanList_test.cpp The loan list: adding, the lending club's and the player's answers, the day's loan roads and the LOANS block. */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "BPC_Bytes.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "cKTT_Contract.h"
#include "cKT_Informer_Deals.h"
#include "cKT_LoanList.h"
#include "cKT_TransferList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Date;
using club_test::League_ID;
using club_test::Player_ID;
using kt_test::Join;
using Loan = cKT_LoanOffer;
using P = cKT_Player;

// The club numbers serve both as indices for Club() and inside the IDs that Club_ID() builds, so
// one constant names a club in either form.
constexpr uint16_t USER_CLUB = 4;
constexpr uint16_t LENDER = 5;
constexpr uint16_t BORROWER = 6;
constexpr uint16_t OTHER = 7;
// First of the user's club's 17 players, numbers 30 to 46. The lender holds 1 to 20, so 90 can
// stand for a player who does not exist, as 61 and 62 do for clubs.
constexpr uint16_t USER_PLAYER = 30;
// One game day in clock units. The loan lengths below are multiples of it: 44640 is 31 days and
// 133920 is 93 days.
constexpr KT_GameTime DAY = 1440;

// The player record keeps no loan-willing bit yet: the test says whose is set.
class cLoanServices : public club_test::cFakeClubServices {
public:
    // Looks the player up by item index, so a test makes a player willing by inserting his bare
    // number into the set. With an empty set nobody is willing.
    bool Is_Loan_Willing(const cKT_Player& player) override {
        cID id;
        player.Get_ID(&id);
        return willing.count(id.GetItemIndex()) != 0;
    }
    // Item indices of the willing players. The set outlives a table row, so a test with several
    // rows has to clear it between them.
    std::set<uint16_t> willing;
};

// Fixture with four clubs, one user and a recording inbox. The loan list, transfer list, services
// and inbox are reached through global functions, so SetUp and TearDown both put them in a known
// state and no records pass from one test to the next.
class LoanList : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        // Set after the base's SetUp, so this fake with its willing set is the one in force when
        // the list asks.
        KT_Set_Club_Services(&loans_services);
        List().Reset();
        KT_TransferList().Reset();
        KT_Set_Informer_Queries(&inbox);
        // The user's club is marked in two places: by this flag on the club and by the club ID
        // stored in the user further down. Both have to name the same club.
        Add_Club(USER_CLUB, 60).flags |= cKT_Club::FLAG_USER_CLUB;
        Add_Club(LENDER, 50).balance = 1000000;
        Add_Club(BORROWER, 70).balance = 1000000;
        Add_Club(OTHER, 40).balance = 1000000;
        ASSERT_EQ(core().users.Create_Item(1), 1);
        core().users.current_user = core().users.Item_At(1);
        core().users.current_user->Set_Club_ID(Club_ID(USER_CLUB));
        core().users.current_user->accounts.current_balance = 500000;
        // Players 1 to 20 belong to the lender, which gives each test fresh players without
        // touching the user's squad.
        for (uint16_t p = 1; p <= 20; ++p) Add_Player(*core().clubs.Get(LENDER), p, 60);
        // Exactly 17 players: RequestsThatCannotGoOnEndAtOnce takes one away to reach 16, the size
        // at which the club no longer lends.
        for (uint16_t p = USER_PLAYER; p < USER_PLAYER + 17; ++p) Add_Player(*core().clubs.Get(USER_CLUB), p, 60);
        // Early July leaves the 31 and 93 day loans well clear of 4 June, where
        // ALoanEndsAtTheSeasonsTurnAtTheLatest shows loans being cut short.
        core().clock.now = Date(1, 7, 2011);
        core().clock.flags |= KT_CLOCK_NEW_DAY;
    }
    void TearDown() override {
        List().Reset();
        KT_TransferList().Reset();
        // The user and the inbox are let go before the base takes the world down. The inbox is a
        // member of this fixture, so a global pointer to it must not outlive the test.
        core().users.current_user = nullptr;
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }
    static cKT_LoanList& List() { return KT_LoanList(); }
    // Dereferences the item directly, so the index has to be one the fixture added.
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    cKT_Club& Club(uint16_t index) { return *core().clubs.Get(index); }
    // A request as the day stage meets it; weight 63 makes a listed player's lender always consent.
    cKT_LoanOffer* Request(uint16_t player, uint16_t borrower, int32_t period = 0, uint32_t weight = 63) {
        cKT_LoanOffer loan;
        loan.Setup(Player_ID(player), Club_ID(borrower), period, weight);
        // The request built here is a local that dies on return. Callers get the list's own record
        // instead, whose status and stamp they can follow from day to day; a refused request gives
        // null.
        if (List().AddLoanOffer(loan) != 1) return nullptr;
        return List().Find(Player_ID(player), Club_ID(borrower));
    }
    void Next_Day() {
        // The clock moves before the day stage runs, so a loan whose stamp is one day ahead falls
        // due within this call. That is why tests set the clock to the stamp minus DAY and then
        // call Next_Day.
        core().clock.now += DAY;
        EXPECT_EQ(List().Process_Day(), BPC_ERR_OK);
    }
    int32_t Load() {
        // The outcome is read from the harness's global g_load_result, not from a return value of
        // save.Load.
        save.Load([] { return List().Load(); });
        return kt_test::g_load_result;
    }
    // Counts the squads that list the player. A correct move leaves exactly 1: 0 means he was lost
    // on the way, 2 that he joined one club without leaving the other.
    int32_t Squads_Holding(uint16_t player) {
        int32_t count = 0;
        for (uint16_t club : {USER_CLUB, LENDER, BORROWER, OTHER}) count += Club(club).Squad_Has(Player_ID(player)) ? 1 : 0;
        return count;
    }
    // Walks the taken records and counts those that are running for this player. More than 1 would
    // mean he is lent twice at the same time.
    int32_t Running_Loans_Of(uint16_t player) {
        int32_t count = 0;
        for (cKT_LoanOffer* loan = List().First_Entry(); loan != nullptr; loan = List().Next_Entry(loan))
            count += loan->player == Player_ID(player) && loan->status == Loan::STATUS_RUNNING ? 1 : 0;
        return count;
    }
    // A running loan as the inbox's confirmation starts it.
    cKT_LoanOffer* Running_User_Loan(uint16_t player) {
        // Period 1, so the loan lasts 93 days from its start unless the season's turn comes first.
        cKT_LoanOffer* loan = Request(player, USER_CLUB, 1, 30);
        if (loan == nullptr) return nullptr;
        // Puts the loan straight to the confirmation stage, skipping the days before it. The stage
        // matters, because an ended or already running loan refuses the inbox's answer.
        loan->status = Loan::STATUS_WAITING_USER;
        // Two steps, as the inbox does it: the answer first moves the loan to STATUS_STARTS, and
        // completing the deal then makes it run. Completing does nothing to a loan whose answer
        // was refused.
        EXPECT_TRUE(KT_Informer_Deals().Set_Loan_Status(loan->loan_id, Loan::STATUS_STARTS, core().clock.now));
        KT_Informer_Deals().Complete_Loan_Deal(loan->loan_id);
        EXPECT_EQ(loan->status, Loan::STATUS_RUNNING);
        return loan;
    }

    cLoanServices loans_services;
    informer_test::cRecordingInformer inbox;
    kt_test::SaveHarness save;
};

// Numbers run from 0 to 65534. With 0 held by player 1, the request after 65534 gets 1, and the
// counter stands at 2.
TEST_F(LoanList, LoanIdsCountOnAndWrapAfter65534) {
    ASSERT_NE(Request(1, BORROWER), nullptr);
    EXPECT_EQ(List().Find(Player_ID(1), Club_ID(BORROWER))->loan_id, cID(KTCORE_TYPEID_LoanOffer, 0));
    EXPECT_EQ(List().Find(Player_ID(1), Club_ID(BORROWER))->status, Loan::STATUS_NEW);
    EXPECT_EQ(List().Find(Player_ID(1), Club_ID(BORROWER))->lending_club, Club_ID(LENDER));
    // Sets the counter to the last usable number, so the wrap shows after one request instead of
    // 65534 of them.
    List().next_loan_number = 65534;
    EXPECT_EQ(Request(2, BORROWER)->loan_id.GetItemIndex(), 65534);
    // Number 0 is still player 1's loan: the wrapped counter passes over it.
    EXPECT_EQ(Request(3, BORROWER)->loan_id.GetItemIndex(), 1);
    EXPECT_EQ(List().next_loan_number, 2);
    // Three records are taken by now, for players 1, 2 and 3. The mark follows the records and not
    // the loan numbers, which have already reached 65534.
    EXPECT_EQ(List().high_water, 3u);
    // Back to 0 while 0 and 1 are both in use: the counter has to pass over two numbers in a row
    // and gives 2.
    List().next_loan_number = 0;
    EXPECT_EQ(Request(4, BORROWER)->loan_id.GetItemIndex(), 2);
    cKT_LoanOffer club_as_player;
    // A club's ID in the player's place. The list checks the kind of ID and takes nothing.
    club_as_player.player = Club_ID(LENDER);
    EXPECT_EQ(List().AddLoanOffer(club_as_player), 0);
}

// With every record taken, a computer club's request is turned away, while the user's may take
// over the record with the lowest status among those allowed to go. In {8, 3, 6} that is record 1.
// In {10, 9, 12} records 0 and 1 are protected, so record 2 goes although its number is the
// highest.
TEST_F(LoanList, AFullListTakesOnlyTheUsersRequestOverTheLowestStatus) {
    const struct {
        const char* why;
        std::vector<int32_t> statuses;  // of the first records; the rest wait for the user (10)
        int32_t users_player_record;    // a record for a player of the user's club, -1 none
        int32_t taken;                  // the record taken over, -1 none
    } cases[] = {
        {"the lowest status wins", {8, 3, 6}, -1, 1},
        {"the first of equals", {5, 5}, -1, 0},
        {"waiting and history records stay", {10, 9, 12}, -1, 2},
        {"a user's club's player stays", {3, 6}, 0, 1},
        {"nothing to take", {10}, -1, -1},
    };
    for (const auto& c : cases) {
        List().Reset();
        for (int32_t i = 0; i < cKT_LoanList::RECORDS; ++i) {
            // The records are written directly, since going through AddLoanOffer would apply the
            // very rules under test and could not set these statuses.
            cKT_LoanOffer& record = List().Record(i);
            record.player = Player_ID(1);
            record.borrowing_club = Club_ID(BORROWER);
            const auto at = static_cast<size_t>(i);
            record.status = at < c.statuses.size() ? c.statuses[at] : Loan::STATUS_WAITING_USER;
            // The player is swapped for one of the user's own. In {3, 6} record 0 would win with
            // status 3, but this protects it, so record 1 with status 6 is taken.
            if (i == c.users_player_record) record.player = Player_ID(USER_PLAYER);
        }
        // The computer club asks first, on the same full list. It has to be refused even where a
        // record could be taken over, and must leave that record for the user's request that
        // follows.
        cKT_LoanOffer ai;
        ai.Setup(Player_ID(2), Club_ID(BORROWER), 0, 0);
        EXPECT_EQ(List().AddLoanOffer(ai), 0) << c.why;
        cKT_LoanOffer user;
        user.Setup(Player_ID(2), Club_ID(USER_CLUB), 0, 0);
        EXPECT_EQ(List().AddLoanOffer(user), c.taken >= 0 ? 1 : 0) << c.why;
        if (c.taken >= 0) {
            EXPECT_EQ(List().Record(c.taken).borrowing_club, Club_ID(USER_CLUB)) << c.why;
            EXPECT_EQ(List().Record(c.taken).status, Loan::STATUS_NEW) << c.why;
            // The new record is stamped one clock unit after now, not with the current time
            // itself.
            EXPECT_EQ(List().Record(c.taken).stamp, core().clock.now + 1) << c.why;
        }
    }
}

// Share of `runs` club-only requests the lender accepts.
int32_t Acceptance_Percent(cKT_LoanOffer& loan, int32_t runs) {
    int32_t accepted = 0;
    for (int32_t i = 0; i < runs; ++i) {
        // Each answer uses up a round, and a request without rounds is answered NO_ROUNDS with no
        // draw. Refilling to 3 keeps every run a real draw.
        loan.Set_Rounds(3);
        accepted += loan.Evaluate(true) == Loan::ACCEPTED ? 1 : 0;
    }
    // Whole-number division cuts downwards: 2249 acceptances in 3000 runs count as 74 percent. The
    // callers' tolerance covers this.
    return accepted * 100 / runs;
}

// The listing picks the row and the rating gap the column. For ratings 60 and 40 the borrower is
// 20 below, for 60 and 55 it is 5 below, for 60 and 50 it is 10 below. Equal ratings do not count
// as a better club: the 60 and 60 row accepts nobody.
TEST_F(LoanList, TheLendersAnswerFollowsItsTableByListingAndRatingGap) {
    const struct {
        uint16_t status;
        uint8_t lender_rating;
        uint8_t borrower_rating;
        int32_t percent;
        int32_t refusal;  // the answer when refused
    } cases[] = {
        {P::TS_LOAN_128, 50, 70, 100, 0},                  // a better club always gets its answer
        {P::TS_NOT_LISTED, 50, 51, 100, 0},
        {P::TS_LOAN_64, 60, 40, 75, 4},                    // more than 15 below
        {P::TS_TRANSFER_8, 60, 55, 75, Loan::REFUSED_LISTED},  // within 5
        {P::TS_TRANSFER_16, 60, 50, 50, Loan::REFUSED_BIGGER_CLUB},
        {P::TS_CONTRACT_2, 70, 50, 50, Loan::REFUSED_BIGGER_CLUB},
        {P::TS_CONTRACT_4, 60, 60, 0, Loan::REFUSED_LISTED},
        {P::TS_CONTRACT_0x1000, 60, 58, 90, Loan::REFUSED_LISTED},  // unhappy, yet in the plain column
        {P::TS_NOT_LISTED, 60, 44, 25, Loan::REFUSED},
    };
    // A fixed seed makes the draws the same on each run, so a percentage check either passes every
    // time or fails every time.
    people_test::SeededGame seeded(1136);
    for (const auto& c : cases) {
        Club(LENDER).rating = c.lender_rating;
        Club(BORROWER).rating = c.borrower_rating;
        Player(1).Set_Transfer_Status_Word(c.status);
        cKT_LoanOffer loan;
        loan.Setup(Player_ID(1), Club_ID(BORROWER), 0, 0);
        // At 3000 draws the spread of a 50 percent chance is about 0.9 points, so a tolerance of 3
        // absorbs chance yet still tells 75 from 90 or 50 from 25.
        EXPECT_NEAR(Acceptance_Percent(loan, 3000), c.percent, 3) << c.status << " " << int{c.lender_rating};
        // Fifty more answers check which refusal is given. Rows at 100 percent are skipped, which
        // is why their refusal can stand as 0; even the 90 percent row should yield around five
        // refusals.
        for (int32_t i = 0; i < 50 && c.percent < 100; ++i) {
            loan.Set_Rounds(3);
            const int32_t answer = loan.Evaluate(true);
            if (answer != Loan::ACCEPTED) {
                EXPECT_EQ(answer, c.refusal) << c.status;
            }
        }
    }
}

// Evaluate(false) asks about the period once the lender has agreed. A refused_period of 3 means
// that none has been refused. A refusal by the half-and-half draw records the period, so 1 or 2
// stands there afterwards; a refusal for an earlier loan or a star's short period leaves the 3.
TEST_F(LoanList, ThePeriodDecidesAfterTheLender) {
    Club(BORROWER).rating = 90;  // the lender always agrees
    const struct {
        const char* why;
        int32_t rating;
        int32_t period;
        uint32_t refused;
        int32_t history_period;  // -1 none
        int32_t percent;
        uint32_t refused_after;  // when refused
    } cases[] = {
        {"any player for the short period", 60, 0, 3, -1, 100, 3},
        {"a longer period half the time", 60, 1, 3, -1, 50, 1},
        {"a star for a short period never", 90, 0, 3, -1, 0, 3},
        {"a star for the season half the time", 90, 2, 3, -1, 50, 2},
        {"a period refused before", 60, 1, 1, -1, 0, 1},
        {"no longer than his last loan", 60, 1, 3, 1, 0, 3},
        {"shorter than his last loan", 60, 0, 3, 1, 100, 3},
        {"an unknown period counts as the short one", 60, 7, 3, -1, 100, 3},
    };
    people_test::SeededGame seeded(1137);
    for (const auto& c : cases) {
        List().Reset();
        // The potential separates the ordinary player at 60 from the star at 90, and it is set
        // again for each row because the player outlives the list's Reset.
        Player(1).Set_Potential(c.rating);
        if (c.history_period >= 0) {
            // The history record sits far behind the first free one, so it is found only if the
            // search passes over the empty records before it.
            cKT_LoanOffer& history = List().Record(500);
            history.player = Player_ID(1);
            history.status = Loan::STATUS_HISTORY;
            history.period = c.history_period;
        }
        int32_t accepted = 0;
        for (int32_t i = 0; i < 2000; ++i) {
            // A new request for each run. A refusal writes refused_period, and a reused request
            // would then be refused from there on, like the row for a period refused before, and
            // the half-time rows would drop towards 0.
            cKT_LoanOffer loan;
            loan.Setup(Player_ID(1), Club_ID(BORROWER), c.period, 0);
            loan.refused_period = c.refused;
            const int32_t answer = loan.Evaluate(false);
            if (answer == Loan::ACCEPTED) {
                ++accepted;
            } else {
                ASSERT_EQ(answer, Loan::REFUSED_PERIOD) << c.why;
                ASSERT_EQ(loan.refused_period, c.refused_after) << c.why;
            }
        }
        // 2000 runs divided by 20 give percent: 1000 acceptances are 50.
        EXPECT_NEAR(accepted / 20, c.percent, 4) << c.why;
    }
}

TEST_F(LoanList, ARequestWithoutRoundsIsAnsweredWithoutADraw) {
    cKT_LoanOffer loan;
    loan.Setup(Player_ID(1), Club_ID(BORROWER), 0, 0);
    // Setup itself gives the request 2 or 3 rounds, so both ends of the range are allowed here.
    EXPECT_GE(loan.Get_Rounds(), 2u);
    EXPECT_LE(loan.Get_Rounds(), 3u);
    loan.Set_Rounds(0);
    // The seed moves with each draw, so an unchanged seed proves that none was made. A needless
    // draw here would shift every random result after it.
    const int32_t seed = Game_Random_Seed;
    EXPECT_EQ(loan.Evaluate(false), Loan::NO_ROUNDS);
    EXPECT_EQ(Game_Random_Seed, seed);
    // The last round is spent by a club-only answer too: 1 goes to 0, and the count stops there.
    loan.Set_Rounds(1);
    loan.Evaluate(true);
    EXPECT_EQ(loan.Get_Rounds(), 0u);
}

// Consent is a base percentage from the listing, scaled by a sum in which weight and period count.
// The results are cut to whole percent: 80 x 103 / 100 is 82, 10 x 87 / 100 is 8 and 50 x 95 / 100
// is 47. A player neither listed nor willing has a base of 0, so even weight 63 gives nothing.
TEST_F(LoanList, ThePlayerAndAnAiLenderConsentByListingWillingnessAndWeight) {
    const struct {
        uint16_t status;
        bool willing;
        int32_t period;
        uint32_t weight;
        int32_t agrees;
        int32_t consent;  // percent
    } cases[] = {
        {P::TS_LOAN_64, false, 0, 10, 1, 90},    // 100 x (75 + 15) / 100
        {P::TS_LOAN_128, false, 1, 63, 1, 82},   // 80 x 103 / 100
        {P::TS_TRANSFER_8, false, 2, 0, 0, 8},   // 10 x 87 / 100
        {P::TS_NOT_LISTED, true, 1, 30, 1, 47},  // 50 x 95 / 100
        {P::TS_NOT_LISTED, false, 0, 63, 0, 0},
    };
    people_test::SeededGame seeded(1138);
    for (const auto& c : cases) {
        Player(1).Set_Transfer_Status_Word(c.status);
        // Cleared for each row, otherwise the willing player of one row would still be willing in
        // the next.
        loans_services.willing.clear();
        if (c.willing) loans_services.willing.insert(1);
        cKT_LoanOffer loan;
        loan.Setup(Player_ID(1), Club_ID(BORROWER), c.period, c.weight);
        EXPECT_EQ(loan.Player_Agrees(), c.agrees) << c.status;
        int32_t yes = 0;
        for (int32_t i = 0; i < 3000; ++i) yes += loan.Draw_Club_Consent() ? 1 : 0;
        // 3000 draws divided by 30 give percent, compared within 3 points.
        EXPECT_NEAR(yes / 30, c.consent, 3) << c.status << " " << c.weight;
    }
}

// The loan moves one stage a day and is running on the fourth. Its days are then skipped up to its
// end, and the player, both squads, the borrower's loan entry and the list have to be as if
// nothing were lent.
TEST_F(LoanList, AnAiClubBorrowsDayByDayAndThePlayerComesBack) {
    Player(1).Set_Transfer_Status_Word(P::TS_LOAN_64);
    cKT_LoanOffer* loan = Request(1, BORROWER);
    ASSERT_NE(loan, nullptr);
    // The status at the close of each day. STATUS_STARTS does not show, because the day that
    // begins with the medical ends with the loan already running.
    const std::vector<int32_t> days = {Loan::STATUS_MEANS, Loan::STATUS_TERMS, Loan::STATUS_MEDICAL,
                                       Loan::STATUS_RUNNING};
    for (size_t day = 0; day < days.size(); ++day) {
        Next_Day();
        // An assertion that stops the test, since each later day builds on the stage reached here.
        ASSERT_EQ(loan->status, days[day]) << "day " << day;
    }
    EXPECT_EQ(Player(1).Get_Club_ID(nullptr), Club_ID(BORROWER));
    // A loan splits the two clubs a player carries: he plays for the borrower while his contract
    // stays with the lender. The way home depends on that second ID.
    EXPECT_EQ(Player(1).Get_Contract_Club_ID(nullptr), Club_ID(LENDER));
    EXPECT_EQ(Player(1).Get_Transfer_Status(), P::TS_ON_LOAN);
    EXPECT_TRUE(Club(BORROWER).Squad_Has(Player_ID(1)));
    EXPECT_FALSE(Club(LENDER).Squad_Has(Player_ID(1)));
    EXPECT_EQ(Player(1).Get_Status_Word() & P::STATUS_ARRIVED_LOAN, P::STATUS_ARRIVED_LOAN) << "a newcomer on loan";
    EXPECT_EQ(Club(BORROWER).loan_players[0], Player_ID(1));
    // The second argument picks the side that is counted: true for loans the club has taken, false
    // for those it has given.
    EXPECT_EQ(KT_Club_Services().Count_Active_Loans(Club_ID(BORROWER), true, false), 1);
    EXPECT_EQ(KT_Club_Services().Count_Active_Loans(Club_ID(LENDER), false, false), 1);
    ASSERT_EQ(inbox.Made(209).size(), 1u);
    EXPECT_EQ(inbox.Made(209)[0].message->Extra_ID, loan->loan_id.GetValue());
    // 44640 is 31 days of 1440, counted from the day the loan starts and not from the day of the
    // request.
    EXPECT_EQ(loan->stamp, core().clock.now + 44640);
    EXPECT_EQ(KT_Contracts().Find_Contract(Club_ID(BORROWER), Player_ID(1)), nullptr) << "only a user's club pays";

    // Jumps to the eve of the end, so the next day stage meets the loan exactly when it falls due.
    core().clock.now = loan->stamp - DAY;
    Next_Day();
    EXPECT_EQ(Player(1).Get_Club_ID(nullptr), Club_ID(LENDER));
    EXPECT_TRUE(Club(LENDER).Squad_Has(Player_ID(1)));
    EXPECT_FALSE(Club(BORROWER).Squad_Has(Player_ID(1)));
    // He was listed for loan before he left. Coming home clears that listing instead of restoring
    // it.
    EXPECT_EQ(Player(1).Get_Transfer_Status(), P::TS_NOT_LISTED);
    EXPECT_FALSE(Player(1).Is_New_Arrival()) << "home again, no newcomer";
    EXPECT_EQ(Club(BORROWER).loan_players[0], cID()) << "the club's loan entry is free again";
    // A loan that runs out is freed on the same day. A request that ends early keeps its ended
    // record until the next day stage.
    EXPECT_EQ(List().Count_Entries(), 0);
    EXPECT_TRUE(inbox.Made(1852).empty()) << "no user's club was part of it";
}

// The user is asked twice, first about the request (3075) and then to confirm (402), and the loan
// stands still at STATUS_WAITING_USER both times. Once it runs, his club gets a contract for its
// share of the wage that ends together with the loan.
TEST_F(LoanList, TheUserBorrowsThroughTheInboxAndPaysHisShareOfTheWage) {
    Player(2).Set_Transfer_Status_Word(P::TS_LOAN_128);
    cKT_LoanOffer* loan = Request(2, USER_CLUB, 1, 30);
    ASSERT_NE(loan, nullptr);
    Next_Day();
    EXPECT_EQ(loan->status, Loan::STATUS_WAITING_USER);
    EXPECT_NE(loan->terms & Loan::TERM_USER_BORROWER, 0u);
    ASSERT_EQ(inbox.Made(3075).size(), 1u);
    EXPECT_EQ(inbox.Made(3075)[0].message->Extra_ID, loan->loan_id.GetValue());
    EXPECT_EQ(inbox.Made(3075)[0].source, Club_ID(LENDER));

    // The user answers yes: the inbox moves the loan on.
    cKT_Informer_Loan seen;
    ASSERT_TRUE(KT_Informer_Deals().Find_Loan(loan->loan_id, &seen));
    EXPECT_EQ(seen.player, Player_ID(2));
    // The user's yes puts the loan at the stage where an agreed request of a computer club would
    // be, and the day stage takes it on from there.
    ASSERT_TRUE(KT_Informer_Deals().Set_Loan_Status(loan->loan_id, Loan::STATUS_MEANS, core().clock.now));
    Club(USER_CLUB).rating = 90;  // so that the lender agrees
    // At most three days: a loan that gets stuck fails at the next assertion instead of looping
    // without end.
    for (int32_t day = 0; day < 3 && loan->status != Loan::STATUS_WAITING_USER; ++day) Next_Day();
    ASSERT_EQ(loan->status, Loan::STATUS_WAITING_USER);
    ASSERT_EQ(inbox.Made(402).size(), 1u) << "the user confirms";

    // Read before the loan starts, so that the share is measured against the wage he had at the
    // lender.
    const int32_t wage = Player(2).Get_Contract_Salary();
    ASSERT_TRUE(KT_Informer_Deals().Set_Loan_Status(loan->loan_id, Loan::STATUS_STARTS, core().clock.now));
    KT_Informer_Deals().Complete_Loan_Deal(loan->loan_id);
    EXPECT_EQ(loan->status, Loan::STATUS_RUNNING);
    EXPECT_EQ(Player(2).Get_Club_ID(nullptr), Club_ID(USER_CLUB));
    const auto* contract =
        dynamic_cast<const cKTT_Contract*>(KT_Contracts().Find_Contract(Club_ID(USER_CLUB), Player_ID(2)));
    ASSERT_NE(contract, nullptr);
    // The borrower pays 80 percent, multiplied before dividing and cut to a whole amount: a wage
    // of 1001 gives 800.
    EXPECT_EQ(contract->wage, static_cast<uint32_t>(wage * 80 / 100));
    EXPECT_EQ(contract->end, loan->stamp);
    // Two bits of the player's wage word hold the contract state, which is 1 while he is on loan
    // here.
    EXPECT_EQ((Player(2).Get_Wage_Word() >> cKTT_Contract::STATE_SHIFT) & 3u, 1u);

    // At its end the user hears that the player has gone back.
    core().clock.now = loan->stamp - DAY;
    Next_Day();
    ASSERT_EQ(inbox.Made(1852).size(), 1u);
    EXPECT_EQ(inbox.Made(1852)[0].args, std::vector<cID>{Player_ID(2)});
    EXPECT_EQ(Player(2).Get_Club_ID(nullptr), Club_ID(LENDER));
}

// Each request ends in its first day stage, and only the user's own request for a player already
// on loan brings him a notice. The record stays readable as ended until the second stage frees it.
TEST_F(LoanList, RequestsThatCannotGoOnEndAtOnce) {
    const struct {
        const char* why;
        uint16_t player;
        uint16_t borrower;
        uint16_t status;
        int32_t message;  // 0 none
    } cases[] = {
        {"a player already on loan, asked by the user", 3, USER_CLUB, P::TS_ON_LOAN, 358},
        {"a player already on loan, asked by an AI club", 3, BORROWER, P::TS_ON_LOAN, 0},
        {"a player open to approaches", 4, BORROWER, P::TS_OPEN_TO_APPROACHES, 0},
        {"the user's club lends nobody from 17 players", USER_PLAYER, BORROWER, P::TS_LOAN_64, 0},
        {"the user asks for his own player", USER_PLAYER + 1, USER_CLUB, P::TS_LOAN_64, 0},
    };
    // With all 17 players a similar request is put to the user, as
    // TheUserLendingIsAskedAndTheQuestionLapsesAfterTwoWeeks shows; with 16 it ends without a
    // question.
    Club(USER_CLUB).Squad_Remove(Player_ID(USER_PLAYER + 16));  // 16 left
    for (const auto& c : cases) {
        List().Reset();
        inbox.calls.clear();
        Player(c.player).Set_Transfer_Status_Word(c.status);
        cKT_LoanOffer* loan = Request(c.player, c.borrower);
        ASSERT_NE(loan, nullptr) << c.why;
        const cID loan_id = loan->loan_id;
        // The stage is run without moving the clock, so these endings come from the request itself
        // and not from time passing.
        List().Process_Day();
        EXPECT_EQ(loan->status, Loan::STATUS_ENDED) << c.why;
        EXPECT_EQ(inbox.calls.size(), c.message != 0 ? 1u : 0u) << c.why;
        if (c.message != 0) {
            EXPECT_EQ(inbox.Made(c.message).at(0).message->Extra_ID, loan_id.GetValue()) << c.why;
        }
        // The second stage removes the ended record, which is why the status was checked before
        // it.
        List().Process_Day();
        EXPECT_EQ(List().Count_Entries(), 0) << c.why;
    }
}

// Inbox messages are tied to a loan by its ID in Extra_ID. When a number is given out again, the
// old loan's message has to go, or it would be taken for one about the new loan.
TEST_F(LoanList, AFreedLoansNoticeStaysUntilItsNumberComesRoundAgain) {
    constexpr int32_t NOT_FOUND = cKT_Informer_Queries::NOT_FOUND;
    Player(3).Set_Transfer_Status_Word(P::TS_ON_LOAN);
    cKT_LoanOffer* loan = Request(3, USER_CLUB);
    ASSERT_NE(loan, nullptr);
    const cID old_id = loan->loan_id;
    // The first stage ends the loan with notice 358 and the second frees its record. The notice
    // has to outlive the record.
    List().Process_Day();
    List().Process_Day();
    ASSERT_EQ(List().Count_Entries(), 0) << "ended with a notice, then freed";
    EXPECT_NE(inbox.Find_Message_By_Value(358, old_id.GetValue()), NOT_FOUND) << "the user keeps his notice";
    const cID other_id(KTCORE_TYPEID_LoanOffer, 7);
    // A message about loan 7, which is not in the list. It shows that giving out a number removes
    // that number's messages and does not sweep out others merely because their loan is absent.
    cKT_IMBase* other = inbox.Add_Message(Club_ID(LENDER), 402, nullptr, 0);
    ASSERT_NE(other, nullptr);
    other->Extra_ID = other_id.GetValue();

    List().next_loan_number = old_id.GetItemIndex();  // the numbers came round
    cKT_LoanOffer* next = Request(4, BORROWER);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->loan_id, old_id);
    EXPECT_EQ(inbox.Find_Message_By_Value(358, old_id.GetValue()), NOT_FOUND) << "not the new loan's message";
    EXPECT_NE(inbox.Find_Message_By_Value(402, other_id.GetValue()), NOT_FOUND) << "another loan's message stays";
}

// The question is put on the first day. Thirteen days later it still stands, the fourteenth ends
// the request, and the day after that frees the record.
TEST_F(LoanList, TheUserLendingIsAskedAndTheQuestionLapsesAfterTwoWeeks) {
    Player(USER_PLAYER).Set_Transfer_Status_Word(P::TS_LOAN_64);
    cKT_LoanOffer* loan = Request(USER_PLAYER, BORROWER);
    ASSERT_NE(loan, nullptr);
    Next_Day();
    EXPECT_EQ(loan->status, Loan::STATUS_WAITING_USER);
    ASSERT_EQ(inbox.Made(3110).size(), 1u);
    EXPECT_EQ(inbox.Made(3110)[0].args, (std::vector<cID>{Player_ID(USER_PLAYER), Club_ID(BORROWER)}));
    for (int32_t day = 0; day < 13; ++day) Next_Day();
    EXPECT_EQ(loan->status, Loan::STATUS_WAITING_USER);
    Next_Day();
    EXPECT_EQ(loan->status, Loan::STATUS_ENDED);
    Next_Day();
    EXPECT_EQ(List().Count_Entries(), 0);
}

// A closed window removes the request on the same day, and the user alone is told. The loan to the
// third club goes on, so the finding for one loan must not carry over to the next.
TEST_F(LoanList, AClosedWindowStopsLoansByTheirOwnClubs) {
    for (uint16_t p : {1, 2, 3}) Player(p).Set_Transfer_Status_Word(P::TS_LOAN_64);
    loans_services.windows[BORROWER] = cKT_Club::WINDOW_CLOSED;
    cKT_LoanOffer* ai = Request(1, BORROWER);
    cKT_LoanOffer* user = Request(2, USER_CLUB);
    cKT_LoanOffer* open = Request(3, OTHER);
    ASSERT_TRUE(ai && user && open);
    // Kept because the day stage frees the record, after which the pointer no longer speaks for
    // this loan.
    const cID user_loan = user->loan_id;
    // Closed once the request is in the list, so it is the day stage that meets the closed window.
    loans_services.windows[USER_CLUB] = cKT_Club::WINDOW_CLOSED;
    Next_Day();
    EXPECT_EQ(List().Find_By_ID(user_loan), nullptr);
    EXPECT_EQ(List().Find(Player_ID(1), Club_ID(BORROWER)), nullptr);
    ASSERT_EQ(inbox.Made(561).size(), 1u);
    EXPECT_EQ(inbox.Made(561)[0].message->Extra_ID, user_loan.GetValue());
    EXPECT_EQ(open->status, Loan::STATUS_MEANS) << "the next loan is judged by its own clubs";

    // The lower leagues ignore the windows.
    cKT_Club& lower = Club(BORROWER);
    // The borrower's window is still closed; the league is the one thing changed, and the same
    // request now passes.
    lower.competition = League_ID(3);
    ASSERT_NE(Request(1, BORROWER), nullptr);
    Next_Day();
    EXPECT_EQ(List().Find(Player_ID(1), Club_ID(BORROWER))->status, Loan::STATUS_MEANS);
}

// A loan ends after its period or on 4 June, whichever comes first. From 1 April 93 days would
// reach 3 July, so it is cut to 4 June; from 10 July they fit and end on 11 October. On 1 June the
// turn is so near that the 31 days are counted from 4 June instead. The unknown period 9 adds
// nothing, so the loan ends at its start.
TEST_F(LoanList, ALoanEndsAtTheSeasonsTurnAtTheLatest) {
    const struct {
        KT_GameTime now;
        int32_t period;
        KT_GameTime end;
    } cases[] = {
        {Date(20, 5, 2012), 2, Date(4, 6, 2012)},
        {Date(10, 7, 2011), 1, Date(10, 7, 2011) + 133920},
        {Date(1, 6, 2012), 0, Date(4, 6, 2012) + 44640},  // the season has not started yet
        {Date(1, 4, 2012), 1, Date(4, 6, 2012)},
        {Date(1, 3, 2012), 9, Date(1, 3, 2012)},  // no period, no length
    };
    for (const auto& c : cases) {
        List().Reset();
        core().clock.now = c.now;
        // Clears the loan club the previous row left on the player, since List().Reset() drops the
        // loan but not what it wrote into him.
        Player(5).Set_Loan_Club(0);
        cKT_LoanOffer* loan = Request(5, BORROWER, c.period);
        ASSERT_NE(loan, nullptr);
        loan->status = Loan::STATUS_STARTS;
        loan->stamp = c.now;
        // MODE_NOW starts the loan in this call, with no day stage in between, so the end is
        // computed from the clock set above.
        List().Complete_Loan_Deal(*loan, cKT_LoanList::MODE_NOW);
        EXPECT_EQ(loan->stamp, c.end) << c.now << " period " << c.period;
        // Moves the player back by hand, because the loan is dropped and not ended. Without this
        // the next row would find him at the borrower and in one of its loan places.
        Club(BORROWER).Squad_Remove(Player_ID(5));
        Club(BORROWER).Remove_Loan_Player(Player_ID(5));
        Club(LENDER).Squad_Add(Player_ID(5));
    }
}

// A sale during a loan first sends the player home. The loan must be finished by then: if it still
// counted as running, the next day stage would fetch him from his new club back to the lender.
TEST_F(LoanList, APlayerSoldOnLoanGoesHomeOnce) {
    cKT_LoanOffer* loan = Request(6, BORROWER);
    ASSERT_NE(loan, nullptr);
    loan->status = Loan::STATUS_STARTS;
    List().Complete_Loan_Deal(*loan, cKT_LoanList::MODE_NOW);
    ASSERT_EQ(Player(6).Get_Club_ID(nullptr), Club_ID(BORROWER));
    Player(6).Set_Transfer_Status_Word(P::TS_ON_LOAN);
    KT_Club_Queries().Complete_Pending_Loans(Player_ID(6));
    EXPECT_EQ(Player(6).Get_Club_ID(nullptr), Club_ID(LENDER));
    EXPECT_TRUE(Club(LENDER).Squad_Has(Player_ID(6)));
    // He moves on; the next day must not send him back to the lender.
    Club(LENDER).Squad_Remove(Player_ID(6));
    Club(OTHER).Squad_Add(Player_ID(6));
    Player(6).Set_Contract_Club_ID(Club_ID(OTHER));
    Next_Day();
    EXPECT_FALSE(Club(LENDER).Squad_Has(Player_ID(6)));
    EXPECT_EQ(List().Count_Entries(), 0);
}

// Agreed loans are checked again when they start. In the first row record 0 starts and moves the
// player, so record 1 no longer finds him at its lender and ends. In the last row the second loan
// names the club where he is only on loan, which may not lend him on.
TEST_F(LoanList, AnAgreedLoanStartsOnlyForAPlayerStillAtHisLender) {
    const struct {
        const char* why;
        uint16_t player;
        std::vector<std::pair<uint16_t, uint16_t>> loans;  // lender, borrower; each agreed
        uint16_t at;                                        // where he plays after the day
    } cases[] = {
        {"two agreed loans of one player", 1, {{LENDER, BORROWER}, {LENDER, OTHER}}, BORROWER},
        {"a loan naming a lender that does not hold him", 2, {{OTHER, BORROWER}}, LENDER},
        {"a loan to his own club", 3, {{LENDER, LENDER}}, LENDER},
        {"a loan by the club he is on loan at", 4, {{LENDER, BORROWER}, {BORROWER, OTHER}}, BORROWER},
    };
    for (const auto& c : cases) {
        List().Reset();
        for (size_t i = 0; i < c.loans.size(); ++i) {
            // Written straight into the records, since these contradictory loans have to reach the
            // day stage unchanged. They start in record order, so record 0 goes first.
            cKT_LoanOffer& loan = List().Record(static_cast<int32_t>(i));
            loan.loan_id = cID(KTCORE_TYPEID_LoanOffer, static_cast<uint16_t>(i + 1));
            loan.player = Player_ID(c.player);
            loan.lending_club = Club_ID(c.loans[i].first);
            loan.borrowing_club = Club_ID(c.loans[i].second);
            loan.status = Loan::STATUS_STARTS;
        }
        Next_Day();
        // A player still at the lender means that none of the row's loans may have started.
        const bool on_loan = c.at != LENDER;
        EXPECT_EQ(Squads_Holding(c.player), 1) << c.why;
        EXPECT_TRUE(Club(c.at).Squad_Has(Player_ID(c.player))) << c.why;
        EXPECT_EQ(Player(c.player).Get_Club_ID(nullptr), Club_ID(c.at)) << c.why;
        EXPECT_EQ(Player(c.player).Get_Contract_Club_ID(nullptr), Club_ID(LENDER)) << c.why;
        EXPECT_EQ(Running_Loans_Of(c.player), on_loan ? 1 : 0) << c.why;
        // Guards the row in which the lender lends to itself: it must not count as having borrowed
        // anyone.
        EXPECT_EQ(KT_Club_Services().Count_Active_Loans(Club_ID(LENDER), true, false), 0) << c.why;
        // If the first loan runs, those after it must be ended; if none runs, the check starts at
        // record 0.
        for (size_t i = on_loan ? 1 : 0; i < c.loans.size(); ++i)
            EXPECT_EQ(List().Record(static_cast<int32_t>(i)).status, Loan::STATUS_ENDED) << c.why << " " << i;
    }
}

// A message can be answered after its loan has moved on. The answer is then refused, and the
// completing call that follows it must change nothing: no move, no new end date and no running
// loan left without its return.
TEST_F(LoanList, AnOldAnswerInTheInboxMovesNoEndedOrRunningLoan) {
    // The user's loan waits for his confirmation; the same day the lender sells the player.
    cKT_LoanOffer* sold = Request(2, USER_CLUB, 1, 30);
    ASSERT_NE(sold, nullptr);
    sold->status = Loan::STATUS_WAITING_USER;
    Club(LENDER).Squad_Remove(Player_ID(2));
    Club(OTHER).Squad_Add(Player_ID(2));
    Player(2).Set_Contract_Club_ID(Club_ID(OTHER));
    // Ends the open request as a sale does, while its question is still in the inbox.
    List().End_Player_Loans(Player_ID(2));
    EXPECT_FALSE(KT_Informer_Deals().Set_Loan_Status(sold->loan_id, Loan::STATUS_STARTS, core().clock.now));
    KT_Informer_Deals().Complete_Loan_Deal(sold->loan_id);
    EXPECT_EQ(sold->status, Loan::STATUS_ENDED);
    EXPECT_EQ(Squads_Holding(2), 1);
    EXPECT_EQ(Player(2).Get_Club_ID(nullptr), Club_ID(OTHER));
    EXPECT_EQ(Player(2).Get_Contract_Club_ID(nullptr), Club_ID(OTHER));

    // A running loan confirmed again neither restarts nor lengthens; declined, it is not stranded.
    cKT_LoanOffer* running = Running_User_Loan(3);
    ASSERT_NE(running, nullptr);
    const KT_GameTime end = running->stamp;
    // Twenty days later a restarted loan would get a later stamp, so the unchanged stamp shows
    // that nothing began anew.
    core().clock.now += 20 * DAY;
    for (int32_t status : {Loan::STATUS_STARTS, Loan::STATUS_ENDED}) {
        EXPECT_FALSE(KT_Informer_Deals().Set_Loan_Status(running->loan_id, status, core().clock.now)) << status;
        KT_Informer_Deals().Complete_Loan_Deal(running->loan_id);
        EXPECT_EQ(running->status, Loan::STATUS_RUNNING) << status;
        EXPECT_EQ(running->stamp, end) << status;
    }
    EXPECT_EQ(Squads_Holding(3), 1);
    // The untouched loan still has to finish on its first end date and bring the player home.
    core().clock.now = end - DAY;
    Next_Day();
    EXPECT_EQ(Player(3).Get_Club_ID(nullptr), Club_ID(LENDER));
    EXPECT_TRUE(Club(LENDER).Squad_Has(Player_ID(3)));
    EXPECT_FALSE(Player(3).Is_On_Loan());
    EXPECT_EQ(Squads_Holding(3), 1);
}

// A club that leaves has its running loan ended and the player sent home, and its open request
// ended too, while another club's request stays as it was. The same holds for a computer club and
// the user's club.
TEST_F(LoanList, AClubsEndedLoansSendItsBorrowedPlayersHome) {
    const struct {
        const char* why;
        uint16_t borrower;
    } cases[] = {
        {"a computer club", BORROWER},
        {"the user's club", USER_CLUB},
    };
    // Each row uses three new players, 6 to 8 and then 9 to 11, so nothing the first row did to a
    // player can colour the second.
    uint16_t player = 6;
    for (const auto& c : cases) {
        List().Reset();
        inbox.calls.clear();
        cKT_LoanOffer* running = Request(player, c.borrower);
        ASSERT_NE(running, nullptr) << c.why;
        running->status = Loan::STATUS_STARTS;
        List().Complete_Loan_Deal(*running, cKT_LoanList::MODE_NOW);
        ASSERT_EQ(running->status, Loan::STATUS_RUNNING) << c.why;
        cKT_LoanOffer* waiting = Request(static_cast<uint16_t>(player + 1), c.borrower);
        ASSERT_NE(waiting, nullptr) << c.why;
        waiting->status = Loan::STATUS_MEANS;
        cKT_LoanOffer* elsewhere = Request(static_cast<uint16_t>(player + 2), OTHER);
        ASSERT_NE(elsewhere, nullptr) << c.why;

        List().End_Club_Loans(Club_ID(c.borrower));
        EXPECT_EQ(running->status, Loan::STATUS_ENDED) << c.why;
        EXPECT_EQ(waiting->status, Loan::STATUS_ENDED) << c.why;
        EXPECT_EQ(elsewhere->status, Loan::STATUS_NEW) << c.why;
        EXPECT_EQ(Player(player).Get_Club_ID(nullptr), Club_ID(LENDER)) << c.why;
        EXPECT_TRUE(Club(LENDER).Squad_Has(Player_ID(player))) << c.why;
        EXPECT_EQ(Squads_Holding(player), 1) << c.why;
        EXPECT_FALSE(Player(player).Is_On_Loan()) << c.why;
        EXPECT_EQ(Player(player).Get_Transfer_Status(), P::TS_NOT_LISTED) << c.why;
        EXPECT_EQ(Club(c.borrower).loan_players[0], cID()) << c.why << ": the loan place is free";
        // The ended record is still in the list at this point, so the call meets the same loan
        // again.
        List().End_Club_Loans(Club_ID(c.borrower));  // a second leaving sends nobody twice
        EXPECT_EQ(Squads_Holding(player), 1) << c.why;
        // The ended records are freed by the next day stage and not by End_Club_Loans itself.
        Next_Day();
        EXPECT_EQ(List().Find(Player_ID(player), Club_ID(c.borrower)), nullptr) << c.why;
        EXPECT_EQ(List().Find(Player_ID(static_cast<uint16_t>(player + 1)), Club_ID(c.borrower)), nullptr) << c.why;
        player = static_cast<uint16_t>(player + 3);
    }
}

// Ending a player's other requests spares the loan that is running, and a later request that
// reaches its start ends itself instead of moving him a second time.
TEST_F(LoanList, AnotherRequestForAPlayerOnLoanNeitherEndsNorDoublesHisRunningLoan) {
    const uint16_t player = 6;
    cKT_LoanOffer* running = Request(player, BORROWER);
    ASSERT_NE(running, nullptr);
    running->status = Loan::STATUS_STARTS;
    List().Complete_Loan_Deal(*running, cKT_LoanList::MODE_NOW);
    ASSERT_EQ(running->status, Loan::STATUS_RUNNING);
    // Looks for the first free record to write a rival request into directly. The list is nearly
    // empty, so the search finds one.
    int32_t free = 0;
    while (List().Record(free).Is_Taken()) ++free;
    cKT_LoanOffer& later = List().Record(free);
    later.loan_id = cID(KTCORE_TYPEID_LoanOffer, 41);
    later.player = Player_ID(player);
    later.borrowing_club = Club_ID(OTHER);
    later.status = Loan::STATUS_MEDICAL;
    // The terms and the medical end the player's other requests.
    List().End_Other_Loans(later);
    EXPECT_EQ(running->status, Loan::STATUS_RUNNING);
    EXPECT_EQ(Player(player).Get_Club_ID(nullptr), Club_ID(BORROWER));
    later.status = Loan::STATUS_STARTS;
    List().Complete_Loan_Deal(later, cKT_LoanList::MODE_NOW);
    EXPECT_EQ(later.status, Loan::STATUS_ENDED);
    EXPECT_EQ(running->status, Loan::STATUS_RUNNING);
    EXPECT_EQ(Squads_Holding(player), 1);
    EXPECT_FALSE(Club(OTHER).Squad_Has(Player_ID(player)));
}

// A loan whose player or borrower cannot be found is freed in the day stage. The two bad records
// come first, so the sound request behind them shows that the walk goes on past them.
TEST_F(LoanList, ALoanWhosePeopleAreGoneIsClosedAndTheRestGoOn) {
    Player(1).Set_Transfer_Status_Word(P::TS_LOAN_64);
    cKT_LoanOffer& ghost = List().Record(0);
    ghost.loan_id = cID(KTCORE_TYPEID_LoanOffer, 40);
    ghost.player = Player_ID(90);
    ghost.borrowing_club = Club_ID(BORROWER);
    ghost.status = Loan::STATUS_RUNNING;
    cKT_LoanOffer& no_club = List().Record(1);
    // Copies the running loan, then gives it a real player and a club that does not exist, so that
    // this time the borrower is what is missing.
    no_club = ghost;
    no_club.player = Player_ID(2);
    no_club.borrowing_club = Club_ID(61);
    cKT_LoanOffer* alive = Request(1, BORROWER);
    ASSERT_NE(alive, nullptr);
    Next_Day();
    EXPECT_FALSE(List().Record(0).Is_Taken());
    EXPECT_FALSE(List().Record(1).Is_Taken());
    EXPECT_EQ(alive->status, Loan::STATUS_MEANS);
}

// Four running loans and one at the medical leave room; once the fifth runs, the limit is reached.
// Loans that have not started take no place.
TEST_F(LoanList, TheLoanLimitCountsTheBorrowersRunningLoans) {
    for (uint16_t p = 1; p <= 5; ++p) {
        cKT_LoanOffer* loan = Request(p, BORROWER);
        ASSERT_NE(loan, nullptr);
        loan->status = p < 5 ? Loan::STATUS_RUNNING : Loan::STATUS_MEDICAL;
    }
    EXPECT_EQ(Club(BORROWER).Check_Loan_Room(Player_ID(9)), cKT_Club::LOAN_ROOM);
    List().Find(Player_ID(5), Club_ID(BORROWER))->status = Loan::STATUS_RUNNING;
    EXPECT_EQ(Club(BORROWER).Check_Loan_Room(Player_ID(9)), cKT_Club::LOAN_LIMIT_REACHED);
    EXPECT_EQ(KT_Club_Services().Count_Active_Loans(Club_ID(LENDER), true, false), 0);
}

// Builds one saved record without going through the list, so tests can write IDs and statuses that
// the list would turn away.
std::vector<uint8_t> Loan_Record(uint32_t number, cID player, cID borrower, cID lender, int32_t status) {
    cKT_LoanOffer loan;
    loan.loan_id = cID(KTCORE_TYPEID_LoanOffer, static_cast<uint16_t>(number));
    loan.player = player;
    loan.borrowing_club = borrower;
    loan.lending_club = lender;
    loan.status = status;
    std::vector<uint8_t> record(Loan::RECORD_SIZE);
    loan.Write_Record(record.data());
    return record;
}

// Saving and loading keeps each record byte for byte in its saved form. Records 0 and 9 come back
// as 0 and 1, since the gap between them and the history record are not stored.
TEST_F(LoanList, TheLoansBlockComesBackAsSaved) {
    cKT_LoanOffer* first = Request(1, BORROWER, 2, 45);
    first->status = Loan::STATUS_WAITING_USER;
    first->stamp = 123456;
    first->refused_period = 1;
    first->terms |= Loan::TERM_USER_BORROWER | Loan::TERM_WINDOW_TOLD | Loan::TERM_RANDOM | (1u << 20);
    first->Set_Rounds(2);
    List().Record(7).player = Player_ID(2);  // a history record is not saved
    List().Record(7).status = Loan::STATUS_HISTORY;
    // Placed at 9, leaving empty records before it, so the order and the closing up of the gaps
    // are both tested.
    List().Record(9).Setup(Player_ID(3), Club_ID(USER_CLUB), 1, 7);
    List().Record(9).loan_id = cID(KTCORE_TYPEID_LoanOffer, 700);
    List().Record(9).status = Loan::STATUS_RUNNING;
    uint8_t before[2][Loan::RECORD_SIZE];
    first->Write_Record(before[0]);
    List().Record(9).Write_Record(before[1]);
    // Three flag bits, the weight from bit 3 and the rounds from bit 9: 7 + 45 x 8 + 2 x 512 =
    // 1391.
    EXPECT_EQ(BPC_GetU32(before[0] + 32), 7u | 45u << 3 | 2u << 9) << "weight and rounds swap places";
    EXPECT_EQ(BPC_GetU32(before[0] + 36), 1111u);
    ASSERT_EQ(save.Save([] { return List().Save(); }), BPC_ERR_OK);
    List().Reset();
    ASSERT_EQ(Load(), BPC_ERR_OK);
    ASSERT_EQ(List().Count_Entries(), 2);
    uint8_t after[Loan::RECORD_SIZE];
    for (int32_t i = 0; i < 2; ++i) {
        List().Record(i).Write_Record(after);
        EXPECT_EQ(std::vector<uint8_t>(after, after + sizeof after), std::vector<uint8_t>(before[i], before[i] + sizeof after))
            << "record " << i;
    }
    EXPECT_EQ(List().Record(0).Get_Weight(), 45u);
    EXPECT_EQ(List().Record(0).terms & (1u << 20), 0u) << "bits 12-31 are not saved";
    // The counter is not compared with its old value: after loading it stands one past the highest
    // number found, 700.
    EXPECT_EQ(List().next_loan_number, 701);
}

// One bad record refuses the whole block, even behind a good one as in the status 14 row. Valid
// statuses run from 1 to 13, and a player may have one running loan at most.
TEST_F(LoanList, ADamagedLoansBlockLeavesTheListEmpty) {
    const auto good = Loan_Record(1, Player_ID(1), Club_ID(BORROWER), Club_ID(LENDER), Loan::STATUS_MEANS);
    const struct {
        const char* why;
        int32_t count;
        std::vector<uint8_t> bytes;
        int32_t record_size;
    } cases[] = {
        {"more than 600 records", 601, Join(std::vector<std::vector<uint8_t>>(601, good)), 40},
        {"status 0", 1, Loan_Record(1, Player_ID(1), Club_ID(BORROWER), Club_ID(LENDER), 0), 40},
        {"status 14", 2, Join({good, Loan_Record(2, Player_ID(1), Club_ID(BORROWER), Club_ID(LENDER), 14)}), 40},
        {"an unknown player", 1, Loan_Record(1, Player_ID(90), Club_ID(BORROWER), Club_ID(LENDER), 1), 40},
        {"a club as player", 1, Loan_Record(1, Club_ID(LENDER), Club_ID(BORROWER), Club_ID(LENDER), 1), 40},
        {"an unknown borrower", 1, Loan_Record(1, Player_ID(1), Club_ID(61), Club_ID(LENDER), 1), 40},
        {"no borrower", 1, Loan_Record(1, Player_ID(1), cID(), Club_ID(LENDER), 1), 40},
        {"an unknown lender", 1, Loan_Record(1, Player_ID(1), Club_ID(BORROWER), Club_ID(62), 1), 40},
        {"a wrong record size", 1, good, 44},
        {"two running loans of one player", 3,
         Join({good, Loan_Record(2, Player_ID(1), Club_ID(OTHER), Club_ID(LENDER), Loan::STATUS_RUNNING),
               Loan_Record(3, Player_ID(1), Club_ID(USER_CLUB), Club_ID(LENDER), Loan::STATUS_RUNNING)}),
         40},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(save.SaveStream(kt_test::StreamOf({{"LOANS", c.record_size, c.count, c.bytes}})), BPC_ERR_OK);
        // Puts a loan into the list before loading, so the empty list afterwards shows that a
        // refused block also clears what stood there.
        Request(6, BORROWER);
        EXPECT_EQ(Load(), BPC_ERR_SS_CORRUPT_LOAD) << c.why;
        EXPECT_EQ(List().Count_Entries(), 0) << c.why;
        // The error is reset so that the next row starts without it.
        BPC_Error().ResetForTests();
    }
    // A clubless player's request names no lender, and stands; 600 records fill the list.
    ASSERT_EQ(save.SaveStream(kt_test::StreamOf(
                  {{"LOANS", 40, 600,
                    Join(std::vector<std::vector<uint8_t>>(600, Loan_Record(3, Player_ID(1), Club_ID(BORROWER), cID(), 1)))}})),
              BPC_ERR_OK);
    EXPECT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(List().Count_Entries(), 600);
    // The 600 records share number 3, which loads without complaint, and the counter goes to 4.
    EXPECT_EQ(List().next_loan_number, 4);
    // Requests still being asked, waiting for the user or agreed stand beside the player's one running loan: an
    // agreed one ends at its start, so a game saved that day holds both.
    ASSERT_EQ(save.SaveStream(kt_test::StreamOf(
                  {{"LOANS", 40, 6,
                    Join({Loan_Record(1, Player_ID(1), Club_ID(BORROWER), Club_ID(LENDER), Loan::STATUS_RUNNING),
                          Loan_Record(2, Player_ID(1), Club_ID(USER_CLUB), Club_ID(LENDER), Loan::STATUS_WAITING_USER),
                          Loan_Record(3, Player_ID(1), Club_ID(OTHER), Club_ID(LENDER), Loan::STATUS_TERMS),
                          Loan_Record(4, Player_ID(2), Club_ID(OTHER), Club_ID(LENDER), Loan::STATUS_STARTS),
                          Loan_Record(5, Player_ID(1), Club_ID(OTHER), Club_ID(LENDER), Loan::STATUS_MEDICAL),
                          Loan_Record(6, Player_ID(1), Club_ID(USER_CLUB), Club_ID(LENDER), Loan::STATUS_STARTS)})}})),
              BPC_ERR_OK);
    EXPECT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(List().Count_Entries(), 6);
}

// Damages a valid block in 800 ways. A block that is refused must leave the list empty; one that
// is read must hold valid statuses and existing players and borrowers. Either way the day stage
// has to get through what is there.
TEST_F(LoanList, SeededMutationsOfTheLoansBlockAreRefusedOrReadWhole) {
    const std::string good = kt_test::StreamOf(
        {{"LOANS", 40, 3,
          Join({Loan_Record(1, Player_ID(1), Club_ID(BORROWER), Club_ID(LENDER), 6),
                Loan_Record(2, Player_ID(2), Club_ID(USER_CLUB), cID(), 1),
                Loan_Record(3, Player_ID(3), Club_ID(BORROWER), Club_ID(LENDER), 13)})}});
    // Seeded with a fixed value, so a failing round can be repeated by its number.
    std::mt19937 random(1136);
    // Values near the limits the loader checks: the first and last status and those just outside,
    // the record size, one record too many, the largest word, a real player and a club that does
    // not exist.
    const std::vector<uint32_t> words = {0, 1, 13, 14, 40, 601, 0xFFFFFFFFu, Player_ID(1).GetValue(),
                                         Club_ID(61).GetValue()};
    for (int round = 0; round < 800; ++round) {
        ASSERT_EQ(save.SaveStream(kt_test::DamageStream(good, random, round, words)), BPC_ERR_OK);
        // The list is not reset between rounds, so each load has to replace whatever the round
        // before left behind.
        Load();
        if (kt_test::g_load_result != BPC_ERR_OK) {
            ASSERT_EQ(List().Count_Entries(), 0) << round;
        }
        for (cKT_LoanOffer* loan = List().First_Entry(); loan != nullptr; loan = List().Next_Entry(loan)) {
            ASSERT_GE(loan->status, Loan::STATUS_FIRST) << round;
            ASSERT_LE(loan->status, Loan::STATUS_LAST) << round;
            ASSERT_NE(KT_Find_Player(loan->player), nullptr) << round;
            ASSERT_NE(KT_Find_Club(loan->borrowing_club), nullptr) << round;
        }
        // Whatever stood, a day walks it without harm.
        List().Process_Day();
        BPC_Error().ResetForTests();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
