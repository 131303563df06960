/** @file cKT_Contract_Kinds_test.cpp Staff and user contracts, sponsor deals and the TV deal run day by day through the contract list. */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KT_AccountsFakes.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "KT_SaveHarness.h"
#include "cKT_Competition.h"
#include "cKT_Contracts.h"
#include "cKT_Sponsor_Contract.h"
#include "cKT_StaffContract.h"
#include "cKT_TV_Deal_Contract.h"
#include "cKT_User_Contract.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Date;

// The user's club is the one whose accounts SetUp links to the services; the other club has a
// balance but no linked accounts, so a test can show that its contracts run their course without
// any money being posted.
constexpr uint16_t USER_CLUB = 4;
constexpr uint16_t OTHER_CLUB = 5;
// Game time counts minutes, so a day is 24 x 60 = 1440. Adding 600 to a date, as the bonus test
// does, means ten hours into that day.
constexpr KT_GameTime DAY = 1440;

// Fixture that puts fakes behind the global contract list: payments land in `accounts`, options
// and user earnings in `options`, news in `inbox`. Tests move the clock by whole days and then
// read the tallies and recorded messages, so what a contract did is judged by its effects.
class ContractKinds : public club_test::ClubWorld {
protected:
    // The base world has to exist before clubs are added to it. The contract list is global and is
    // emptied here, so that contracts left by another test cannot pay or expire in this one.
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Contracts().Clear();
        KT_Set_Accounts_Services(&links);
        KT_Set_Contract_Services(&options);
        KT_Set_Informer_Queries(&inbox);
        // Both clubs start from the same known balance, which lets the staff test prove that the
        // other club's money was not touched.
        for (uint16_t index : {USER_CLUB, OTHER_CLUB}) Add_Club(index, 60).balance = 500000;
        ASSERT_EQ(accounts.Initialise_New_Club(Club_ID(USER_CLUB)), BPC_ERR_OK);
        // Accounts are looked up by the value of the club's id. The other club is left out of this
        // map on purpose for the tests: its contracts find no accounts to post to.
        links.by_club[Club_ID(USER_CLUB).GetValue()] = &accounts;
        links.current = &accounts;
        // Drops whatever the set-up itself recorded, so the call log starts empty for the test
        // body.
        links.calls.clear();
    }
    // The service pointers refer to members of this fixture, which die with the test, so they are
    // set back to null. The contracts go first, while the services they were working with are
    // still in place.
    void TearDown() override {
        KT_Contracts().Clear();
        KT_Set_Accounts_Services(nullptr);
        KT_Set_Contract_Services(nullptr);
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }
    // Places the clock at the start of a day. Tests use it before building a contract, whose terms
    // count from today, or before calling Update by hand.
    void Set_Day(KT_GameTime day_start) { money_test::Start_Day(core().clock, day_start); }
    // Runs the contract list over a span of days with both ends included: from the 26th to the
    // 26th is one day, and it is enough for a salary to be paid.
    void Run_Days(KT_GameTime from, KT_GameTime to) { money_test::Run_Contract_Days(core().clock, from, to); }
    // The contract added to the list; `taken` says whether the list keeps it.
    template <typename T>
    T* Adopt(std::unique_ptr<T> contract, int32_t taken = 1) {
        // The raw pointer is read before the move, because the list takes the contract over. It
        // stays usable while the list holds the contract; after a refused add (`taken` 0) the
        // contract is gone when this returns, so the result must not be followed.
        T* raw = contract.get();
        std::unique_ptr<cKT_Contract> owned = std::move(contract);
        EXPECT_EQ(KT_Contracts().Add_Contract(owned), taken);
        return raw;
    }
    // Counts since the start of the test, not since the last run, because the log is not emptied
    // between runs. Expected counts in the tests are therefore running totals.
    int32_t Count_Messages(int32_t type) const {
        int32_t n = 0;
        for (const auto& call : inbox.calls) n += call.type == type ? 1 : 0;
        return n;
    }

    money_test::cFakeAccountsServices links;
    money_test::cFakeContractServices options;
    informer_test::cRecordingInformer inbox;
    cKT_Accounts accounts;
};

// A yearly salary is paid in twelfths, rounded down: 100000 / 12 = 8333, so a full year pays
// 99996. The coach works for the user's club and the scout for the other one, which separates what
// expiry does from what payment does.
TEST_F(ContractKinds, AStaffSalaryIsPaidOnThe26thUntilTheContractExpires) {
    Set_Day(Date(10, 3, 2011));
    auto coach = std::make_unique<cKT_StaffContract>();
    coach->Construct_With_Terms(Club_ID(USER_CLUB), cID(KTCORE_TYPEID_Coach, 7), 100000, 1);
    Adopt(std::move(coach));
    auto scout = std::make_unique<cKT_StaffContract>();
    scout->Construct_With_Terms(Club_ID(OTHER_CLUB), cID(KTCORE_TYPEID_Scout, 8), 100000, 1);
    Adopt(std::move(scout));

    // Stops on the eve of the payday, so the next run of a single day shows that the 26th alone
    // makes the difference.
    Run_Days(Date(10, 3, 2011), Date(25, 3, 2011));
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::STAFF_WAGES], 0);
    Run_Days(Date(26, 3, 2011), Date(26, 3, 2011));
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::STAFF_WAGES], 8333);
    // The last 90 days are offered a payment every day; only the 26th pays.
    Run_Days(Date(27, 3, 2011), Date(9, 3, 2012));
    // Twelve paydays lie between 26 March 2011 and 26 February 2012, the first of them in the run
    // above. The year ends on 10 March 2012, before a thirteenth could come.
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::STAFF_WAGES], 12 * 8333);
    EXPECT_EQ(KT_Contracts().Get_Count(), 2);
    EXPECT_EQ(Count_Messages(cKT_StaffContract::MESSAGE_COACH_EXPIRED), 0);

    // Crosses the end of both contracts without containing a 26th. Hence the wage total checked at
    // the bottom has to stay as it was, while each contract leaves its own kind of message.
    Run_Days(Date(10, 3, 2012), Date(20, 3, 2012));
    EXPECT_EQ(KT_Contracts().Get_Count(), 0) << "deleted the day after their end";
    EXPECT_EQ(Count_Messages(cKT_StaffContract::MESSAGE_COACH_EXPIRED), 1);
    EXPECT_EQ(Count_Messages(cKT_StaffContract::MESSAGE_SCOUT_EXPIRED), 1);
    EXPECT_EQ(core().clubs.Get(OTHER_CLUB)->balance, 500000) << "a club without a user pays nothing";
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::STAFF_WAGES], 12 * 8333);
}

// Same expiry as in the test before, but with option 0 switched on: the contract is still deleted,
// and no message of any type is recorded.
TEST_F(ContractKinds, TheFirstOptionKeepsTheExpiryQuestionsQuiet) {
    options.options[0] = true;
    Set_Day(Date(10, 3, 2011));
    auto physio = std::make_unique<cKT_StaffContract>();
    // A term of 0 years gives a contract that is over as soon as it is made, so running the
    // following day is enough to have it removed.
    physio->Construct_With_Terms(Club_ID(USER_CLUB), cID(KTCORE_TYPEID_Physio, 2), 50000, 0);
    Adopt(std::move(physio));
    Run_Days(Date(11, 3, 2011), Date(11, 3, 2011));
    EXPECT_EQ(KT_Contracts().Get_Count(), 0);
    EXPECT_TRUE(inbox.calls.empty());
}

// The bonuses look random but depend on the terms alone. Contracts `a` and `b` differ in club and
// person yet agree in all three, while a different end gives another set. Drawing them must not
// move the game's own seed, or making a contract would change later random events.
TEST_F(ContractKinds, UserBonusesRepeatForTheSameTermsAndLeaveTheGameSeed) {
    const int32_t seed_before = Game_Random_Seed;
    // Ten hours past midnight, to show that the stored end loses its time of day.
    const KT_GameTime end = Date(30, 6, 2013) + 600;
    cKT_User_Contract a, b, other;
    a.Construct_With_Terms(Club_ID(USER_CLUB), cID(KTCORE_TYPEID_User, 1), 123457, end);
    b.Construct_With_Terms(Club_ID(OTHER_CLUB), cID(KTCORE_TYPEID_User, 2), 123457, end);
    // A whole day later, so the two ends still differ once the hours are cut off.
    other.Construct_With_Terms(Club_ID(USER_CLUB), cID(KTCORE_TYPEID_User, 1), 123457, end + DAY);
    EXPECT_EQ(Game_Random_Seed, seed_before);
    EXPECT_EQ(a.end, Date(30, 6, 2013)) << "cut to a whole day";
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(a.bonuses[i], b.bonuses[i]) << i;
    // One differing bonus is enough, since two separate draws may happen to agree on one or two of
    // the three.
    EXPECT_FALSE(a.bonuses[0] == other.bonuses[0] && a.bonuses[1] == other.bonuses[1] &&
                 a.bonuses[2] == other.bonuses[2]);
    for (const cKT_User_Contract* c : {&a, &other}) {
        EXPECT_EQ(c->bonuses[0] % 1000, 0u);
        EXPECT_EQ(c->bonuses[1] % 1000, 0u);
        EXPECT_GE(c->bonuses[0], 37000u);  // 30 % of the salary, rounded up
        EXPECT_LE(c->bonuses[0], 61000u);
        EXPECT_GE(c->bonuses[1], 6000u);
        EXPECT_LE(c->bonuses[1], 18000u);
        // The third bonus is checked by range and not for whole thousands. In whole numbers the
        // bounds for 123457 are 49382 and 72839.
        EXPECT_GE(c->bonuses[2], 123457u * 40 / 100);
        EXPECT_LE(c->bonuses[2], 123457u * 59 / 100);
    }
    // An exact thousand stays as it is, and one unit more goes up to the next.
    EXPECT_EQ(cKT_User_Contract::Round_Up_To_Thousand(5000), 5000u);
    EXPECT_EQ(cKT_User_Contract::Round_Up_To_Thousand(5001), 6000u);
}

// Two paydays fall inside this contract, 26 May and 26 June, each worth 120000 / 12 = 10000. The
// renewal question is due on 16 June, fourteen days before 30 June, so the runs are split between
// 15 and 16 June.
TEST_F(ContractKinds, TheUsersContractPaysMonthlyAndAsksForRenewalFourteenDaysBeforeItsEnd) {
    const cID user(KTCORE_TYPEID_User, 1);
    Set_Day(Date(1, 5, 2012));
    auto contract = std::make_unique<cKT_User_Contract>();
    contract->Construct_With_Terms(Club_ID(USER_CLUB), user, 120000, Date(30, 6, 2012));
    Adopt(std::move(contract));
    Run_Days(Date(2, 5, 2012), Date(15, 6, 2012));
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::STAFF_WAGES], 10000);
    // The salary is booked twice over: as wages in the club's accounts and as earnings under the
    // user's own id.
    EXPECT_EQ(options.earnings[user.GetValue()], 10000u);
    EXPECT_EQ(Count_Messages(cKT_User_Contract::MESSAGE_RENEWAL), 0);
    Run_Days(Date(16, 6, 2012), Date(29, 6, 2012));
    ASSERT_EQ(Count_Messages(cKT_User_Contract::MESSAGE_RENEWAL), 1);
    // The question comes from the chairman, whose id carries the index of the club.
    EXPECT_EQ(inbox.calls.back().source, cID(KTCORE_TYPEID_Chairman, USER_CLUB));
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::STAFF_WAGES], 20000);
    // This contract goes on the very day of its end, so running 30 June itself empties the list.
    Run_Days(Date(30, 6, 2012), Date(30, 6, 2012));
    EXPECT_EQ(KT_Contracts().Get_Count(), 0) << "ended";
}

// The contract is made on 20 June, when the renewal point of 16 June already lies behind the
// clock. The question belongs to the day that crosses that point and is not caught up later, so
// ten days before the end nothing is asked.
TEST_F(ContractKinds, ARenewalPointPassedBeforeTheLastTickNeverFires) {
    Set_Day(Date(20, 6, 2012));
    auto contract = std::make_unique<cKT_User_Contract>();
    contract->Construct_With_Terms(Club_ID(USER_CLUB), cID(KTCORE_TYPEID_User, 1), 120000, Date(30, 6, 2012));
    Adopt(std::move(contract));
    Run_Days(Date(21, 6, 2012), Date(29, 6, 2012));
    EXPECT_EQ(Count_Messages(cKT_User_Contract::MESSAGE_RENEWAL), 0);
}

// The score is relative to the second contract, and 100 means equal terms. The copy carries
// bonuses and end along, so when the salary alone goes from 100000 to 150000, the rise of 40
// points is due to the salary.
TEST_F(ContractKinds, TermsCompareByBonusesSeasonsAndSalary) {
    world.Set_Now(Date(1, 7, 2011));
    cKT_User_Contract current, offered;
    current.Construct_With_Terms(Club_ID(USER_CLUB), cID(KTCORE_TYPEID_User, 1), 100000, Date(1, 7, 2013));
    offered.Copy(current);
    EXPECT_EQ(cKT_User_Contract::Compare_Terms(offered, current), 100);
    offered.salary = 150000;
    EXPECT_EQ(cKT_User_Contract::Compare_Terms(offered, current), 140);
    cKT_User_Contract empty;
    EXPECT_GE(cKT_User_Contract::Compare_Terms(offered, empty), 0) << "no terms to compare with: no fault";
}

// Ratings are taken from both sides of the band edges: 89 and 88, 84 and 83, 57 and 56 land in
// different or equal bands as the table says. The lowest and highest sums must be hit exactly
// within 200 draws, which is repeatable because the seed is fixed.
TEST_F(ContractKinds, TheSponsorAmountFollowsTheRatingTable) {
    people_test::SeededGame seed(4242);
    const struct {
        uint8_t rating;
        uint32_t low, high;
    } bands[] = {{89, 5000000, 10000000}, {88, 4000000, 6500000}, {84, 4000000, 6500000}, {83, 2000000, 3250000},
                 {77, 500000, 1000000},   {73, 200000, 450000},   {67, 100000, 200000},   {62, 50000, 125000},
                 {57, 25000, 100000},     {56, 25000, 55000},     {1, 25000, 55000}};
    for (const auto& band : bands) {
        services.ratings[USER_CLUB] = band.rating;
        // Start values at the opposite extremes, so the first draw replaces both.
        uint32_t seen_low = UINT32_MAX, seen_high = 0;
        for (int32_t draw = 0; draw < 200; ++draw) {
            const uint32_t amount = cKT_Sponsor_Contract::Calc_Sponsor_Amount(Club_ID(USER_CLUB));
            seen_low = std::min(seen_low, amount);
            seen_high = std::max(seen_high, amount);
        }
        EXPECT_EQ(seen_low, band.low) << int(band.rating);
        EXPECT_EQ(seen_high, band.high) << int(band.rating);
    }
    // The index is that of a real club but the type is a player's. The type must be checked as
    // well, and the answer is no money instead of that club's.
    EXPECT_EQ(cKT_Sponsor_Contract::Calc_Sponsor_Amount(cID(KTCORE_TYPEID_Player, USER_CLUB)), 0u);
}

// Follows one deal through its life: made in March with its end on the coming 5 July, silent until
// then, renewed in place on that day, then asking for an instalment. The pointer taken at the
// start is used to the end, which relies on renewal keeping the same object.
TEST_F(ContractKinds, ANewClubsDealWaitsForJulyThenRenewsAndAsksForItsInstalments) {
    Set_Day(Date(10, 3, 2011));
    cKT_Sponsor_Contract::Create_For_New_Club(Club_ID(USER_CLUB));
    ASSERT_EQ(KT_Contracts().Get_Count(), 1);
    auto* deal = static_cast<cKT_Sponsor_Contract*>(KT_Contracts().Find_Kind(cKT_Contract::KIND_SPONSOR));
    EXPECT_EQ(deal->end, Date(5, 7, 2011));
    EXPECT_GE(deal->instalments, 2);
    EXPECT_LE(deal->instalments, 4);
    EXPECT_EQ(deal->pay_now, 0);

    Run_Days(Date(11, 3, 2011), Date(4, 7, 2011));
    EXPECT_TRUE(inbox.calls.empty()) << "nothing is due before 5 July";
    // The user manages the club: the trigger asks his chairman for the instalment.
    core().users.Create_Item(1);
    // The user is given his club only after the quiet months have been run, just before the days
    // on which the deal needs a chairman to ask.
    core().users.current_user = core().users.Item_At(1);
    core().users.current_user->Set_Club_ID(Club_ID(USER_CLUB));
    Run_Days(Date(5, 7, 2011), Date(7, 7, 2011));
    EXPECT_EQ(Count_Messages(cKT_Sponsor_Contract::MESSAGE_RENEWED), 1);
    EXPECT_EQ(deal->pay_now, 1);
    // Three days are run but one request is made: while `pay_now` is set and the instalment
    // unpaid, the deal does not ask again.
    EXPECT_EQ(Count_Messages(cKT_Sponsor_Contract::MESSAGE_INSTALMENT), 1) << "one announcement at a time";

    // Computed after the renewal, from the terms now in force. The division drops any remainder.
    const int32_t instalment = static_cast<int32_t>(deal->total / deal->instalments);
    ASSERT_EQ(deal->Pay_Instalment(), BPC_ERR_OK);
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::SPONSORSHIP], instalment);
    EXPECT_EQ(deal->pay_now, 0);
    // A second call without a new request succeeds but posts nothing, because the first payment
    // cleared `pay_now`. No day passes between the calls, so the monthly tally can be compared
    // directly.
    ASSERT_EQ(deal->Pay_Instalment(), BPC_ERR_OK);
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::SPONSORSHIP], instalment) << "paid once";
    core().users.current_user = nullptr;
}

// From August the next 5 July is far away, and the deal is a stopgap: it ends one to four days
// after 10 August. It has 0 instalments, so its total must not be divided by them as in the July
// test.
TEST_F(ContractKinds, ADealMadeInAugustHasNoTermsAndEndsWithinFourDays) {
    Set_Day(Date(10, 8, 2011));
    cKT_Sponsor_Contract::Create_For_New_Club(Club_ID(USER_CLUB));
    const auto* deal = static_cast<cKT_Sponsor_Contract*>(KT_Contracts().Find_Kind(cKT_Contract::KIND_SPONSOR));
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal->instalments, 0);
    EXPECT_GE(deal->end, Date(11, 8, 2011));
    EXPECT_LE(deal->end, Date(14, 8, 2011));
}

// Monthly money is base minus step times (place - 1), held at zero, then scaled by country. Row 0
// has base 390000 and step 15000: place 3 gives 360000, and country 34 at 40 % gets 144000. Place
// 27 comes to exactly 0. Place 100 would be 390000 - 1485000, which in unsigned arithmetic would
// wrap to a huge sum.
TEST_F(ContractKinds, TVMoneyByPlaceNeverWrapsBelowZero) {
    const cKT_TV_Deal_Contract deal;
    const struct {
        uint16_t country;
        int32_t row, place;
        uint32_t money;
    } cases[] = {
        {29, 0, 1, 390000},  {29, 0, 3, 360000}, {34, 0, 3, 144000}, {36, 0, 3, 180000},
        {82, 0, 27, 0},      {29, 0, 100, 0},    {29, 3, 20, 3350},  {45, 1, 2, 24500},
        {12, 0, 3, 36000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cKT_TV_Deal_Contract::Monthly_Money_At(cID(KTCORE_TYPEID_Country, c.country),
                                                          deal.monthly_base[c.row], deal.monthly_step[c.row], c.place),
                  c.money)
            << c.country << " row " << c.row << " place " << c.place;
    }
    // Fed with 1000, the answer reads as tenths of a percent: full money, 50 %, 40 % or 10 %.
    const struct {
        uint16_t country;
        uint32_t scaled;
    } scales[] = {{29, 1000}, {82, 1000}, {34, 400}, {36, 500}, {45, 500}, {1, 100}, {94, 100}};
    for (const auto& s : scales)
        EXPECT_EQ(cKT_TV_Deal_Contract::Scale_TV_Money(cID(KTCORE_TYPEID_Country, s.country), 1000), s.scaled) << s.country;
    // Being a home nation is separate from the money scale: country 94 counts as one here, yet
    // gets a tenth above.
    for (uint16_t home : {29, 94, 64, 76, 71}) EXPECT_EQ(cKT_TV_Deal_Contract::Is_Home_Nation(cID(KTCORE_TYPEID_Country, home)), 1);
    EXPECT_EQ(cKT_TV_Deal_Contract::Is_Home_Nation(cID(KTCORE_TYPEID_Country, 34)), 0);
}

// Update answers 3 on a day when money is due and 1 otherwise. The end lies years ahead, so no
// renewal mixes into these answers; the first two cases share a date and show that `active`
// decides.
TEST_F(ContractKinds, TheTVDealIsDueOn20JulyAndAtMonthStartsWhileActive) {
    cKT_TV_Deal_Contract deal;
    deal.end = Date(1, 1, 2020);
    const struct {
        KT_GameTime day;
        bool active;
        int32_t answer;
    } days[] = {{Date(20, 7, 2011), false, 1}, {Date(20, 7, 2011), true, 3}, {Date(1, 9, 2011), true, 3},
                {Date(2, 9, 2011), true, 1}};
    for (const auto& d : days) {
        Set_Day(d.day);
        deal.active = d.active ? 1 : 0;
        EXPECT_EQ(deal.Update(), d.answer) << d.day;
    }
}

// The monthly sum depends on a chain of lookups, so the test builds all of it: the user's club,
// its division, a league definition with its country, a running competition, and a table holding
// the club's place.
TEST_F(ContractKinds, TheTVDealAnnouncesItsSeasonMoneyOn20JulyAndPaysMonthlyOutsideJulyAndAugust) {
    // The user's top-division club, second of a running league of a country paid at 40 %.
    ASSERT_EQ(core().users.Create_Item(1), 1);
    core().users.current_user = core().users.Item_At(1);
    core().users.current_user->Set_Club_ID(Club_ID(USER_CLUB));
    core().clubs.Get(USER_CLUB)->flags2 |= 1u << cKT_Club::LEVEL_SHIFT;
    ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
    cPnP_Competition* league = core().pnp_comp_sys.Create_Definition(club_test::League_ID(1));
    ASSERT_NE(league, nullptr);
    league->country = cID(KTCORE_TYPEID_Country, 34);
    ASSERT_EQ(core().comp_system.Create(4), BPC_ERR_OK);
    auto* running = new cKT_Competition();
    ASSERT_EQ(core().comp_system.Insert_At(running, 1), 1);
    // The id's index 1 matches the slot the competition was just inserted at; this link is what
    // makes the league a running one.
    league->main_competition = cID(KTCORE_TYPEID_PDQCompetition, 1);
    // The order of the table gives the places, so the user's club is second.
    comps.definitions[1].table = {Club_ID(OTHER_CLUB), Club_ID(USER_CLUB)};

    auto made = std::make_unique<cKT_TV_Deal_Contract>();
    made->active = 1;
    made->end = Date(1, 1, 2020);
    Adopt(std::move(made));
    Run_Days(Date(19, 7, 2011), Date(2, 9, 2011));
    const auto announced = inbox.Made(cKT_TV_Deal_Contract::MESSAGE_SEASON_MONEY);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].source, Club_ID(USER_CLUB));
    EXPECT_EQ(announced[0].args, std::vector<cID>{cID::FromValue(14000000 * 4 / 10)}) << "scaled, paid by the message";
    // Place 2 gives 390000 - 15000 = 375000, and 40 % of that is 150000. The run also covers 1
    // August, which pays nothing, and the season's 5600000 is carried by the message and does not
    // appear in this tally.
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::TV_MONEY], 150000)
        << "1 September only: second place is one step below the top";

    // Coming down, the club's announcement is half as much again.
    accounts.Set_Parachute_State(1);
    Run_Days(Date(19, 7, 2012), Date(20, 7, 2012));
    const auto parachute = inbox.Made(cKT_TV_Deal_Contract::MESSAGE_PARACHUTE_MONEY);
    ASSERT_EQ(parachute.size(), 1u);
    // 5600000 x 3 / 2 = 8400000. This message replaces the ordinary one, whose count stays at the
    // one from the year before.
    EXPECT_EQ(parachute[0].args, std::vector<cID>{cID::FromValue(14000000 * 4 / 10 * 3 / 2)});
    EXPECT_EQ(inbox.Made(cKT_TV_Deal_Contract::MESSAGE_SEASON_MONEY).size(), 1u);

    core().users.current_user = nullptr;
    core().comp_system.Clear();
    core().pnp_comp_sys.Clear();
}

// When a deal ran out the day before, one Update both renews it and answers for the money. Renewal
// must not swallow a payment on 20 July or 1 October, nor invent one on 5 October.
TEST_F(ContractKinds, TheDayTheDealRenewsItsMoneyIsStillDue) {
    people_test::SeededGame seed(5);
    const struct {
        KT_GameTime end, day;
        int32_t answer;
    } cases[] = {{Date(19, 7, 2014), Date(20, 7, 2014), 3},
                 {Date(30, 9, 2014), Date(1, 10, 2014), 3},
                 {Date(4, 10, 2014), Date(5, 10, 2014), 1}};
    for (const auto& c : cases) {
        // Made afresh for each case, because the renewal moves the end.
        cKT_TV_Deal_Contract deal;
        deal.active = 1;
        deal.end = c.end;
        Set_Day(c.day);
        EXPECT_EQ(deal.Update(), c.answer) << c.day;
        EXPECT_GT(deal.end, c.day) << "renewed on " << c.day;
    }
}

// A deal that may run once is refused at its second add, so the list never holds what its loader refuses: what
// it keeps saves and loads back whole.
TEST_F(ContractKinds, ADealThatMayRunOnceIsRefusedAtItsSecondAddAndTheListSavesAndLoads) {
    const cID user(KTCORE_TYPEID_User, 1);
    // The end in 2014 lies well after the test's day in 2012, so these contracts count as running
    // when a second one is offered.
    const auto user_contract = [&](uint16_t club, cID person) {
        auto contract = std::make_unique<cKT_User_Contract>();
        contract->Construct_With_Terms(Club_ID(club), person, 120000, Date(30, 6, 2014));
        return contract;
    };
    const auto staff_contract = [&](uint16_t club, cID person) {
        auto contract = std::make_unique<cKT_StaffContract>();
        contract->Construct_With_Terms(Club_ID(club), person, 50000, 1);
        return contract;
    };
    // `fill` makes the adds and checks each answer through Adopt; `refused` says that one contract
    // must remain of two.
    const struct {
        const char* what;
        std::function<void()> fill;
        bool refused;
    } cases[] = {
        {"two TV deals",
         [&] {
             for (int copy = 0; copy < 2; ++copy) Adopt(std::make_unique<cKT_TV_Deal_Contract>(), copy == 0 ? 1 : 0);
         },
         true},
        {"two sponsor deals of one club",
         [&] {
             for (int copy = 0; copy < 2; ++copy) Adopt(std::make_unique<cKT_Sponsor_Contract>(Club_ID(USER_CLUB)), copy == 0 ? 1 : 0);
         },
         true},
        {"the user's contract twice",
         [&] {
             for (int copy = 0; copy < 2; ++copy) Adopt(user_contract(USER_CLUB, user), copy == 0 ? 1 : 0);
         },
         true},
        {"a scout's contract twice",
         [&] {
             for (int copy = 0; copy < 2; ++copy) Adopt(staff_contract(USER_CLUB, cID(KTCORE_TYPEID_Scout, 8)), copy == 0 ? 1 : 0);
         },
         true},
        {"one of each for other clubs and people",
         [&] {
             Adopt(std::make_unique<cKT_TV_Deal_Contract>());
             for (uint16_t club : {USER_CLUB, OTHER_CLUB}) {
                 Adopt(std::make_unique<cKT_Sponsor_Contract>(Club_ID(club)));
                 // The same user at two clubs is accepted, so a clash needs both club and person
                 // to match. Likewise scout 8 and coach 8 below share an index but are different
                 // people by type.
                 Adopt(user_contract(club, user));
             }
             Adopt(staff_contract(USER_CLUB, cID(KTCORE_TYPEID_Scout, 8)));
             Adopt(staff_contract(USER_CLUB, cID(KTCORE_TYPEID_Coach, 8)));
         },
         false},
        {"an ended contract beside its successor",
         [&] {
             // The flag is set through the returned pointer before the successor is added. A
             // contract marked as ended no longer blocks another one for the same club and person.
             Adopt(user_contract(USER_CLUB, user))->flags |= cKT_Contract::FLAG_ENDED;
             Adopt(user_contract(USER_CLUB, user));
         },
         false},
    };
    Set_Day(Date(1, 5, 2012));
    for (const auto& c : cases) {
        KT_Contracts().Clear();
        c.fill();
        const int32_t count = KT_Contracts().Get_Count();
        kt_test::SaveHarness save;
        ASSERT_EQ(save.Save([] { return KT_Contracts().Save(); }), BPC_ERR_OK) << c.what;
        // Emptied between saving and loading, so what is counted afterwards can only have come
        // from the save.
        KT_Contracts().Clear();
        save.Load([] { return KT_Contracts().Load(); });
        // Pins the refused cases to a single contract; the accepted ones are checked add by add in
        // Adopt.
        EXPECT_EQ(count, c.refused ? 1 : count) << c.what << ": the second add refused";
        EXPECT_EQ(kt_test::g_load_result, BPC_ERR_OK) << c.what;
        EXPECT_EQ(KT_Contracts().Get_Count(), count) << c.what;
        // Clears the error state so that one case cannot colour the next.
        BPC_Error().ResetForTests();
    }
}

// Renewing twice shows that the rises compound: from 14000000 the season sum must land between
// 15435000 and 16940000.
TEST_F(ContractKinds, RenewalsRaiseTheAmountsByFiveToTenPercent) {
    people_test::SeededGame seed(99);
    Set_Day(Date(1, 8, 2011));
    cKT_TV_Deal_Contract deal;
    deal.Renew();
    deal.Renew();
    // Dividing after each multiplication keeps the product in 32 bits: 14000000 x 105 fits, but
    // multiplying by 105 again before dividing would not.
    EXPECT_GE(deal.season_amount[0], 14000000u * 105 / 100 * 105 / 100);
    EXPECT_LE(deal.season_amount[0], 14000000u * 110 / 100 * 110 / 100);
    EXPECT_EQ(deal.monthly_step[0], 15000u) << "the steps stay";
    // The two renewals together carry the end two to four years past the day.
    EXPECT_GE(deal.end, Date(1, 8, 2013));
    EXPECT_LE(deal.end, Date(1, 8, 2015));
    EXPECT_TRUE(inbox.calls.empty()) << "no user's club: no news";
}

// Setup may be called again at any time: it keeps the deal the list has, and makes one if the list
// has none. The core's pointer does not own the deal, so after the list is emptied it has to be
// set to the new one.
TEST_F(ContractKinds, SetupMakesOneDealForTheCore) {
    EXPECT_EQ(cKT_TV_Deal_Contract::Setup_TV_Deal(), 1);
    EXPECT_EQ(cKT_TV_Deal_Contract::Setup_TV_Deal(), 1);
    EXPECT_EQ(KT_Contracts().Get_Count(), 1);
    EXPECT_EQ(core().tv_contract, cKT_TV_Deal_Contract::Find_In_List());
    KT_Contracts().Clear();
    EXPECT_EQ(cKT_TV_Deal_Contract::Setup_TV_Deal(), 1);
    EXPECT_EQ(core().tv_contract, cKT_TV_Deal_Contract::Find_In_List()) << "a deal of an emptied list is made anew";
    // Needed beside the comparison above, which would also hold if both sides were null.
    EXPECT_NE(core().tv_contract, nullptr);
    // The list is emptied in TearDown, and the core must not keep pointing at a deal that is gone.
    core().tv_contract = nullptr;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
