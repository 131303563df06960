/** @file cKT_Club_Rules_test.cpp A club's wealth, transfer windows, recent targets, loan room, manager terms and players' interest. */
#include <gtest/gtest.h>

#include <cmath>

#include "KT_ClubWorld.h"
#include "cKT_User_Contract.h"
#include "cPnP_Comp_Sys.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::League_ID;
using club_test::Manager_ID;
using club_test::Player_ID;

// Checks a club's rules through tables of inputs and expected answers, with rows placed on both
// sides of each limit. The fixture puts a recording loan counter in place of the club services and
// creates a few competition definitions with their window dates. A test then adds its clubs and
// changes a field, the clock or the counter's answers before it asks the club again. Clubs, clock
// and counter live on from row to row, so a row has to set everything its answer depends on. Game
// time runs in minutes: a day is 1440 and a year 365 such days.
constexpr KT_GameTime DAY = 1440;
constexpr KT_GameTime YEAR = 525600;

// The loan count is the loan list's business: recorded and answered here.
class LoanCounts : public club_test::cFakeClubServices {
public:
    // Keeps the arguments of the latest call in asked, so a test can see which question the club
    // put. The two kinds of count have separate answers, which shows whether the club used the
    // right one.
    int32_t Count_Active_Loans(cID club, bool borrowing, bool top_league_only) override {
        asked = {club, borrowing, top_league_only};
        return top_league_only ? top_loans : loans;
    }
    struct Asked {
        cID club;
        bool borrowing = false;
        bool top = false;
    } asked;
    int32_t loans = 0;
    int32_t top_loans = 0;
};

class ClubRules : public club_test::ClubWorld {
protected:
    // The world is set up first, because the loan counter replaces the services it installs and
    // the definitions go into its core.
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Club_Services(&loans);
        ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
        // Only 1, 3 and 7 exist. The window test puts a club in league 9 to get the answer for a
        // league without a definition.
        for (uint16_t definition : {1, 3, 7}) ASSERT_NE(core().pnp_comp_sys.Create_Definition(League_ID(definition)), nullptr);
        KT_PnP_Comp_Sys = &core().pnp_comp_sys;
        Set_Window_Dates();
    }
    void TearDown() override {
        // The global points into the world's core, so it is cleared before the world is taken
        // down.
        KT_PnP_Comp_Sys = nullptr;
        ClubWorld::TearDown();
    }
    LoanCounts loans;
};

// The rows sit in pairs on the band edges: 50000000 still gives 100 and one less gives 98,
// 20000000 gives 90 and one less 88. The smallest positive balance gives 32, while zero and debts
// share the lowest rating, 30.
TEST_F(ClubRules, BankBalanceRatingBands) {
    cKT_Club& club = Add_Club(1);
    const struct {
        int32_t balance, rating;
    } cases[] = {{60000000, 100}, {50000000, 100}, {49999999, 98}, {20000000, 90}, {19999999, 88},
                 {1000000, 52},   {999999, 50},    {100000, 34},    {99999, 32},     {1, 32},
                 {0, 30},         {-400000, 30}};
    for (const auto& c : cases) {
        club.balance = c.balance;
        EXPECT_EQ(club.Get_Bank_Balance_Rating(), c.rating) << c.balance;
    }
}

// The same balance means different wealth in different divisions: 320000 is band 3 in division 3
// but band 0 in division 1. The selling share falls as the band rises, from 0.30 in band 0 through
// 0.20 and 0.10 to nothing in band 5.
TEST_F(ClubRules, WealthBandAndSellingShareByDivisionColumn) {
    cKT_Club& club = Add_Club(1);
    const struct {
        uint32_t division;
        int32_t balance;
        int32_t band;
        float share;
    } cases[] = {{3, 320000, 3, 0.10f},  {1, 320000, 0, 0.30f}, {1, 40000000, 5, 0.0f}, {2, 250000, 1, 0.20f},
                 {2, 249999, 0, 0.30f},  {2, -1, 0, 0.30f},     {7, 750000, 5, 0.0f},   {0, 149999, 1, 0.20f}};
    for (const auto& c : cases) {
        // The division is kept in the upper bits of flags2. Plain assignment also clears the bits
        // below it, so nothing is left over from the row before.
        club.flags2 = c.division << cKT_Club::LEVEL_SHIFT;
        club.balance = c.balance;
        // Starts at a value no row expects, so a share that was not written fails the check.
        float share = -1.0f;
        // The band comes back as the float result and the share through the pointer.
        // Get_Wealth_Band must give the same band by itself.
        EXPECT_EQ(club.Get_Selling_Share(&share), static_cast<float>(c.band)) << c.division << " " << c.balance;
        EXPECT_FLOAT_EQ(share, c.share) << c.division << " " << c.balance;
        EXPECT_EQ(club.Get_Wealth_Band(), c.band);
    }
}

// The status depends on the minutes left. More than 30 days gives 3, 30 days down to just over 7
// gives 4, 7 days down to just over one gives 5, and the last 1440 minutes give 6. Both ends
// belong to the window: START is open with 60 days left and END still answers 6. Outside the
// window, or when its end lies before its start, the answer is 1.
TEST_F(ClubRules, WindowStatusByTimeLeft) {
    constexpr int64_t START = 1000, END = 1000 + 60 * 1440;
    const struct {
        int64_t now, start, end;
        int32_t status;
    } cases[] = {{START - 1, START, END, 1},        {END + 1, START, END, 1},         {START, END, START, 1},
                 {START, START, END, 3},            {END - 31 * 1440, START, END, 3}, {END - 30 * 1440, START, END, 4},
                 {END - 7 * 1440 - 1, START, END, 4}, {END - 7 * 1440, START, END, 5}, {END - 1441, START, END, 5},
                 {END - 1440, START, END, 6},       {END, START, END, 6},             {0, 0, -1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(KT_Get_Window_Status(static_cast<KT_GameTime>(c.now), c.start, c.end), c.status) << c.now;
    }
}

TEST_F(ClubRules, ClubWindowsOpeningsAndLateMoves) {
    cKT_Club& top = Add_Club(1, 50, 1);
    cKT_Club& lower = Add_Club(2, 50, 3);
    cKT_Club& undefined = Add_Club(3, 50, 9);
    const struct {
        KT_GameTime now;
        int32_t top_status, lower_emergency;
        // While a window is open the next opening is the current time itself. Otherwise it is the
        // start of a later window, which can fall in the next year, as day 360 shows with day 100
        // plus a year.
        KT_GameTime next_opening;  // of the top club
    } cases[] = {
        {150 * DAY, 3, 0, 150 * DAY},                 // inside the first window
        {191 * DAY - 1, 6, 0, 191 * DAY - 1},         // its last minute: the end date itself is outside
        {191 * DAY, 1, 0, 314 * DAY},                 // closed, and late moves start only in September
        {250 * DAY, 1, 1, 314 * DAY},
        {320 * DAY, 4, 0, 320 * DAY},                 // 24 days of the second window left
        {360 * DAY, 1, 1, 100 * DAY + YEAR},          // after the second window, before the cut-off
        {401 * DAY, 1, 0, 100 * DAY + YEAR},          // after the cut-off
        {50 * DAY, 1, 0, 314 * DAY},                  // before the first window
    };
    for (const auto& c : cases) {
        core().clock.now = c.now;
        // The marker -7 proves that the top club leaves the out parameter alone. Its check must
        // come before the lower club's call, which does write to it.
        int32_t emergency = -7;
        EXPECT_EQ(top.Get_Transfer_Window_Status(0, &emergency), c.top_status) << c.now / DAY;
        EXPECT_EQ(emergency, -7) << "only definitions 2-5 answer late moves";
        EXPECT_EQ(top.Get_Next_Window_Opening(), c.next_opening) << c.now / DAY;
        lower.Get_Transfer_Window_Status(0, &emergency);
        EXPECT_EQ(emergency, c.lower_emergency) << c.now / DAY;
        EXPECT_EQ(undefined.Get_Transfer_Window_Status(0, &emergency), 3) << "no definition: always open";
    }
    // Without an extension this minute was closed in the table above. One extra day leaves less
    // than 1440 minutes, hence status 6. The call also shows that the late-move pointer may be
    // null.
    core().clock.now = 191 * DAY;
    EXPECT_EQ(top.Get_Transfer_Window_Status(1, nullptr), 6) << "extended by a day";
}

// Eight targets fill the list, so 9 and 10 overwrite 1 and 2 and leave recent_next at 2. Adding 3
// a second time must not use up an entry, or 9 would not land at index 0.
TEST_F(ClubRules, RecentTargetsRingOverwritesTheOldest) {
    cKT_Club& club = Add_Club(1);
    for (uint16_t n = 1; n <= 8; ++n) club.Add_Recent_Target(Player_ID(n));
    club.Add_Recent_Target(Player_ID(3));  // already there: nothing moves
    club.Add_Recent_Target(Player_ID(9));
    club.Add_Recent_Target(Player_ID(10));
    EXPECT_EQ(club.recent_targets[0], Player_ID(9));
    EXPECT_EQ(club.recent_targets[1], Player_ID(10));
    EXPECT_EQ(club.recent_next, 2);
    EXPECT_FALSE(club.Is_Recent_Target(Player_ID(1)));
    EXPECT_TRUE(club.Is_Recent_Target(Player_ID(3)));
    // Player 3 sits at index 2. Removing him opens a gap there, which 11 fills while recent_next
    // stays at 2.
    club.Remove_Recent_Target(Player_ID(3));
    EXPECT_FALSE(club.Is_Recent_Target(Player_ID(3)));
    club.Add_Recent_Target(Player_ID(11));
    EXPECT_EQ(club.recent_targets[2], Player_ID(11)) << "a freed entry is taken before the ring moves";
    EXPECT_EQ(club.recent_next, 2);
}

// Removing a player leaves a gap and does not move the others up. Noting 2 again while index 0 is
// free must not store him twice, so the whole list counts in the search for a duplicate, not just
// the entries before the first gap.
TEST_F(ClubRules, LoanListNotesEachPlayerOnce) {
    cKT_Club& club = Add_Club(1);
    club.Note_Loan_Player(Player_ID(1));
    club.Note_Loan_Player(Player_ID(2));
    club.Remove_Loan_Player(Player_ID(1));
    club.Note_Loan_Player(Player_ID(2));
    EXPECT_EQ(club.loan_players[0], cID());
    club.Note_Loan_Player(Player_ID(3));
    EXPECT_EQ(club.loan_players[0], Player_ID(3));
    EXPECT_EQ(club.loan_players[1], Player_ID(2));
    // Players 4 to 9 take indexes 2 to 7 and the list is full. Those after them are dropped,
    // unlike the recent targets, where a newcomer pushes out the oldest.
    for (uint16_t n = 4; n <= 12; ++n) club.Note_Loan_Player(Player_ID(n));
    EXPECT_EQ(club.loan_players[7], Player_ID(9));
    EXPECT_FALSE(std::find(std::begin(club.loan_players), std::end(club.loan_players), Player_ID(10)) !=
                 std::end(club.loan_players));
}

// Two limits apply. A league 1 club borrowing from another league 1 club is judged by its loans of
// that kind: one leaves room, two do not. In the other pairings the total counts: four leave room,
// five do not. The count that should be ignored is set to a value that would change the answer if
// it were used, such as 9 beside an allowed 4.
TEST_F(ClubRules, LoanRoomCountsTheClubsBorrowedPlayers) {
    cKT_Club& borrower = Add_Club(1, 50, 1);
    cKT_Club& top_owner = Add_Club(2, 50, 1);
    cKT_Club& lower_owner = Add_Club(3, 50, 3);
    cKT_Club& lower_borrower = Add_Club(4, 50, 3);
    Add_Player(top_owner, 1, 60);
    Add_Player(lower_owner, 2, 60);
    const struct {
        cKT_Club* club;
        uint16_t player;
        int32_t loans, top_loans;
        int8_t result;
        bool top_asked;
    } cases[] = {{&borrower, 1, 4, 1, 1, true},        {&borrower, 1, 0, 2, -2, true},
                 {&borrower, 2, 4, 9, 1, false},       {&borrower, 2, 5, 0, -2, false},
                 {&lower_borrower, 1, 4, 9, 1, false}, {&lower_borrower, 1, 5, 0, -2, false}};
    for (const auto& c : cases) {
        loans.loans = c.loans;
        loans.top_loans = c.top_loans;
        EXPECT_EQ(c.club->Check_Loan_Room(Player_ID(c.player)), c.result) << c.club->id.GetItemIndex() << " " << c.player;
        EXPECT_EQ(loans.asked.club, c.club->id);
        EXPECT_TRUE(loans.asked.borrowing) << "the borrower's loans are counted";
        EXPECT_EQ(loans.asked.top, c.top_asked);
    }
    // With no loans counted, only the list of loan players can refuse. It is filled with players
    // from 20 upwards, so 2 finds no entry while 23 is already at index 3.
    loans.loans = 0;
    for (uint16_t n = 0; n < cKT_Club::LOAN_PLAYERS; ++n) borrower.loan_players[n] = Player_ID(static_cast<uint16_t>(20 + n));
    EXPECT_EQ(borrower.Check_Loan_Room(Player_ID(2)), cKT_Club::LOAN_LIST_FULL);
    EXPECT_EQ(borrower.Check_Loan_Room(Player_ID(23)), cKT_Club::LOAN_ROOM) << "already on the list";
    borrower.loan_players[5] = Club_ID(9);
    EXPECT_EQ(borrower.Check_Loan_Room(Player_ID(2)), cKT_Club::LOAN_ROOM) << "an entry of another kind ends the walk";
}

// Twelve days after day 10 is day 22. The 777 minutes already gone today are dropped, and the
// review falls 240 minutes into that day.
TEST_F(ClubRules, SquadPlanningAtTheClubsOwnHour) {
    cKT_Club& club = Add_Club(25);
    core().clock.now = 10 * DAY + 777;
    club.Schedule_Squad_Planning(12);
    EXPECT_EQ(club.next_planning, 22 * DAY + 3 * 60 + 60);
}

// At rating 95 the base is 500000, the floor 50000 is a tenth of it and the cap 5000000 ten times
// it. Reputation 0 or below ends at the floor and 2000 at the cap. The floor depends on the club's
// rating: at 5 and at 0 it is 35000.
TEST_F(ClubRules, ManagerSalaryBetweenFloorAndCap) {
    ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
    ASSERT_EQ(core().managers.Create_Item(4), 4);
    cKT_NG_Manager& manager = *core().managers.Item_At(4);
    cKT_Club& club = Add_Club(1);
    const struct {
        uint8_t rating;
        int32_t reputation;
        uint32_t salary;
    } cases[] = {{95, 0, 50000},    {95, 95, 500000}, {95, -5, 50000},  {60, 100, 300000},
                 {95, 2000, 5000000}, {5, 100, 35000}, {0, 50, 35000}, {100, 80, 400000}};
    for (const auto& c : cases) {
        club.rating = c.rating;
        manager.Set_Reputation(c.reputation);
        EXPECT_EQ(club.Calc_Manager_Salary(Manager_ID(4)), c.salary) << int{c.rating} << " " << c.reputation;
    }
    // Manager 9 was not created. The club still has the rating 100 of the last row, whose floor is
    // also 50000.
    EXPECT_EQ(club.Calc_Manager_Salary(Manager_ID(9)), 50000u) << "an unknown manager is paid the floor";
    club.rating = 95;
    EXPECT_EQ(club.Get_Manager_Salary_Base(), 500000u);
    EXPECT_EQ(club.Get_Manager_Salary_Cap(), 5000000u);
}

// For a rating of 50, values within 15 of it (35 to 65) are band 3. Those up to 45 away are band 2
// below and band 4 above, and anything further out is band 1 or 5.
TEST_F(ClubRules, MoodBandAroundTheRating) {
    cKT_Club& club = Add_Club(1, 50);
    const struct {
        int32_t value, band;
    } cases[] = {{4, 1}, {5, 2}, {34, 2}, {35, 3}, {65, 3}, {66, 4}, {95, 4}, {96, 5}};
    for (const auto& c : cases) EXPECT_EQ(club.Get_Mood_Band(c.value), c.band) << c.value;
}

TEST_F(ClubRules, ManagerContractAnswers) {
    cKT_Club& club = Add_Club(1);
    club.flags2 = 1u << cKT_Club::LEVEL_SHIFT;
    core().clock.now = 10 * YEAR;
    // Builds a contract ending the given number of years from now. It reads the clock when called,
    // so the clock has to be set before the first contract is made.
    auto contract = [this](uint32_t salary, int32_t years, uint32_t b1, uint32_t b2, uint32_t b3) {
        cKT_User_Contract c;
        c.salary = salary;
        c.end = core().clock.now + static_cast<KT_GameTime>(years) * YEAR;
        c.bonuses[0] = b1;
        c.bonuses[1] = b2;
        c.bonuses[2] = b3;
        return c;
    };
    const cKT_User_Contract demanded = contract(100000, 2, 1000, 1000, 1000);
    // The answer names what stands out most in the offer. In the row with bonuses 3000, 1500 and
    // 1000 against 1000 each, the first exceeds its demand by 2000 and the second by only 500, so
    // the answer is 3. When all three rise alike, from 20000 to 30000, no single one stands out
    // and the answer is 8.
    const struct {
        cKT_User_Contract offered;
        cKT_User_Contract demanded;
        int32_t answer;
    } cases[] = {
        {contract(100000, 2, 1000, 1000, 1000), demanded, 1},  // no better than asked
        {contract(400000, 2, 1000, 1000, 1000), demanded, 9},  // far above
        {contract(150000, 2, 1000, 1000, 1000), demanded, 2},  // the salary stands out
        {contract(100000, 4, 1000, 1000, 1000), demanded, 7},  // the length stands out
        {contract(100000, 2, 30000, 30000, 30000), contract(100000, 2, 20000, 20000, 20000), 8},
        {contract(100000, 2, 3000, 1500, 1000), contract(100000, 2, 1000, 1000, 1000), 3},
        {contract(100000, 2, 1000, 3000, 1000), contract(100000, 2, 1000, 1000, 1000), 5},
        {contract(100000, 2, 1000, 1000, 3000), contract(100000, 2, 1000, 1000, 1000), 6},
        {contract(100000, 2, 1000, 1000, 1000), contract(100000, 2, 1000, 0, 1000), 5},  // a bonus nobody asked for
        {contract(100000, 2, 1000, 1000, 1000), contract(0, 0, 0, 0, 0), 9},  // zero demands never divide
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        EXPECT_EQ(Evaluate_Manager_Contract_Offer(cases[n].offered, cases[n].demanded, club), cases[n].answer) << n;
    }
    // Row 5 is the one where the first bonus stands out. The same offer that answered 3 in
    // division 1 answers 4 here.
    club.flags2 = 2u << cKT_Club::LEVEL_SHIFT;
    EXPECT_EQ(Evaluate_Manager_Contract_Offer(cases[5].offered, cases[5].demanded, club), 4) << "outside division 1";
}

// The player and both clubs start at 60, and each row moves only the other club, the handicap or
// the status. A handicap works like a change of rating: 60 with -2 gives 40, just as 58 does. The
// status shifts the scale: at 60 an unlisted player answers 80, but one with TS_TRANSFER_16
// answers 0 and needs 65 for 100.
TEST_F(ClubRules, PlayerInterestByStatusAndRatings) {
    cKT_Club& own = Add_Club(1, 60);
    cKT_Club& other = Add_Club(2, 60);
    cKT_Player& player = Add_Player(own, 1, 60);
    const struct {
        uint16_t status;
        uint8_t other_rating;
        int32_t handicap;
        int32_t interest;
    } cases[] = {{cKT_Player::TS_NOT_LISTED, 70, 0, 100}, {cKT_Player::TS_NOT_LISTED, 60, 0, 80},
                 {cKT_Player::TS_NOT_LISTED, 58, 0, 40},  {cKT_Player::TS_NOT_LISTED, 60, -2, 40},
                 {cKT_Player::TS_NOT_LISTED, 50, 0, 0},   {cKT_Player::TS_TRANSFER_8, 53, 0, 80},
                 {cKT_Player::TS_TRANSFER_16, 65, 0, 100}, {cKT_Player::TS_TRANSFER_16, 61, 0, 20},
                 {cKT_Player::TS_TRANSFER_16, 60, 0, 0},
                 {cKT_Player::TS_OPEN_TO_APPROACHES, 57, 0, 40}, {cKT_Player::TS_TRANSFER_0x2000, 99, 0, 0}};
    for (const auto& c : cases) {
        player.Set_Transfer_Status_Word(c.status);
        other.rating = c.other_rating;
        EXPECT_EQ(Calc_Player_Interest_In_Club(Player_ID(1), Club_ID(2), c.handicap), c.interest)
            << c.status << " " << int{c.other_rating} << " " << c.handicap;
    }
    // Back to the row of equal ratings that gave 80, so the rise to 100 comes from the division
    // alone.
    player.Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
    other.rating = 60;
    other.flags2 = 1u << cKT_Club::LEVEL_SHIFT;
    own.flags2 = 2u << cKT_Club::LEVEL_SHIFT;
    EXPECT_EQ(Calc_Player_Interest_In_Club(Player_ID(1), Club_ID(2), 0), 100) << "a higher division attracts";
    EXPECT_EQ(Calc_Player_Interest_In_Club(Player_ID(9), Club_ID(2), 0), 0) << "no such player";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
