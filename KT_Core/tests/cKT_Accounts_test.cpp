/** @file cKT_Accounts_test.cpp A user's club accounts: postings by kind, the day's steps, the month and season roll-overs and the saved image. */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "BPC_Random.h"
#include "KT_AccountsFakes.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "cKT_Accounts.h"
#include "cKT_Comp_Services.h"
#include "cKT_Informer_Queries.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Date;
using club_test::League_ID;
using club_test::User_ID;

// Checks the accounts of a club run by a user: how a payment finds its category, how the day's
// processing pays what is due, how months and seasons close, and how the accounts are saved.
// Payments enter through TransferMoney or Post and change the tallies and the running balance at
// once, while the club's own bank balance waits for a month's end or for the user leaving.
// Process_Day reads the shared clock, so a test sets the date and flags before calling it. The
// fixture ties one set of accounts to USER_CLUB; the other clubs have none.
constexpr uint16_t USER_CLUB = 4;
constexpr uint16_t OTHER_CLUB = 5;
constexpr uint16_t THIRD_CLUB = 6;
constexpr uint16_t LEAGUE = 1;

class AccountsTest : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        // The services must be in place before Initialise_New_Club below, which calls them for the
        // club's sponsor.
        KT_Set_Accounts_Services(&links);
        KT_Set_Informer_Queries(&inbox);
        for (uint16_t index : {USER_CLUB, OTHER_CLUB, THIRD_CLUB}) {
            cKT_Club& club = Add_Club(index, 60, LEAGUE);
            club.balance = 1000000;
        }
        // The division sets the scale of the summer offers, which the offer test expects to be
        // multiplied by 100 at this level.
        user_club().Set_Division(1);
        ASSERT_EQ(accounts.Initialise_New_Club(Club_ID(USER_CLUB)), BPC_ERR_OK);
        // From here on TransferMoney finds these accounts for USER_CLUB. A club without an entry
        // is paid through its bank balance, if at all.
        links.by_club[Club_ID(USER_CLUB).GetValue()] = &accounts;
        links.current = &accounts;
    }
    void TearDown() override {
        // The pointers lead to members of this fixture, so they are cleared before those go.
        KT_Set_Accounts_Services(nullptr);
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }
    cKT_Club& user_club() { return *core().clubs.Get(USER_CLUB); }
    cKT_Club& other_club() { return *core().clubs.Get(OTHER_CLUB); }
    // The clock at 00:00 of the date with the day's flags.
    void Day(uint32_t day, uint32_t month, uint32_t year, uint32_t flags = KT_CLOCK_NEW_DAY) {
        // The clock holds the date twice, packed and in minutes, and both must agree. Setting it
        // runs nothing: Process_Day has to be called, and a month closes only if the test adds the
        // new-month flag.
        core().clock.packed_now = Make_Packed_Time(day, month, year);
        core().clock.now = Date(day, month, year);
        core().clock.flags = flags;
    }

    money_test::cFakeAccountsServices links;
    informer_test::cRecordingInformer inbox;
    cKT_Accounts accounts;
};

TEST_F(AccountsTest, PrizeMoneyReachesTheUsersAccountsOnly) {
    cKT_Comp_Services plain;
    plain.Post_Prize_Money(Club_ID(USER_CLUB), 250000, League_ID(3));
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::PRIZE_MONEY], 250000);
    EXPECT_EQ(accounts.current_balance, 1250000);
    // This club has no accounts, so neither its balance nor the user's tally may change.
    plain.Post_Prize_Money(Club_ID(OTHER_CLUB), 70000, League_ID(3));
    EXPECT_EQ(other_club().balance, 1000000) << "a club without a user is paid by its competition elsewhere";
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::PRIZE_MONEY], 250000);
}

TEST_F(AccountsTest, EachKindPostsToItsCategory) {
    // Indexed by kind, with the category as the value. Several kinds may share a category: 23, 24
    // and 25 all go to category 2.
    const int32_t expected[cKT_Accounts::KINDS] = {11, 12, 12, 7, 5, 14, 16, 16, 10, 16, 10, 9, 6, 8,
                                                   13, 15, 4,  3,  1, 1,  0,  0,  0,  2,  2,  2,  6, 16};
    for (int32_t kind = 0; kind < cKT_Accounts::KINDS; ++kind) {
        EXPECT_EQ(KT_Category_Of_Kind(kind), expected[kind]) << kind;
        // The user's club stands on both sides, so incoming and outgoing kinds both reach its
        // accounts. The amount 100 + kind differs for each kind, so a posting in a wrong category
        // changes two sums.
        cKT_Accounts::TransferMoney(Club_ID(USER_CLUB), Club_ID(USER_CLUB), 100 + kind, kind);
    }
    EXPECT_EQ(KT_Category_Of_Kind(28), -1);
    for (int32_t category = 0; category < cKT_Accounts::CATEGORIES; ++category) {
        int32_t sum = 0;
        for (int32_t kind = 0; kind < cKT_Accounts::KINDS; ++kind)
            if (expected[kind] == category) sum += 100 + kind;
        EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_MONTH][category], sum) << category;
        EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][category], sum) << category;
    }
    // The amount of kind 25, the last of the three kinds in category 2.
    EXPECT_EQ(accounts.last_sponsorship, 125);
    // These are the kinds whose category is 0 to 6, and they add up to 1547; the other categories
    // are spending.
    EXPECT_EQ(accounts.income[cKT_Accounts::THIS_MONTH], 104 + 112 + 116 + 117 + 118 + 119 + 120 + 121 + 122 +
                                                             123 + 124 + 125 + 126);
    EXPECT_EQ(accounts.current_balance, 1000000 + accounts.income[0] - accounts.expenditure[0]);
    EXPECT_EQ(user_club().balance, 1000000) << "the club's bank balance moves only at a month's end";
}

TEST_F(AccountsTest, FeesReachTheBankBalanceOfClubsWithoutAUser) {
    const struct {
        const char* what;
        uint16_t a, b;
        int32_t kind;
        // Kind 4 credits club A and kind 5 charges club B. A fee between two clubs therefore takes
        // two postings, and each case makes just one, which is why the user's tallies stay at zero
        // when only the other side is posted.
        int32_t user_club_balance, other_balance, third_balance, received, paid;
    } cases[] = {
        {"received by the user", USER_CLUB, OTHER_CLUB, 4, 1000000, 1000000, 1000000, 500, 0},
        {"paid by the user", OTHER_CLUB, USER_CLUB, 5, 1000000, 1000000, 1000000, 0, 500},
        {"the user pays, the seller's bank gets it", OTHER_CLUB, USER_CLUB, 4, 1000000, 1000500, 1000000, 0, 0},
        {"the user sells, the buyer's bank pays", USER_CLUB, OTHER_CLUB, 5, 1000000, 999500, 1000000, 0, 0},
        {"no user: only club A gains", OTHER_CLUB, THIRD_CLUB, 4, 1000000, 1000500, 1000000, 0, 0},
        {"no user: only club B pays", OTHER_CLUB, THIRD_CLUB, 5, 1000000, 1000000, 999500, 0, 0},
        {"no user: other kinds go nowhere", OTHER_CLUB, THIRD_CLUB, 17, 1000000, 1000000, 1000000, 0, 0},
    };
    for (const auto& c : cases) {
        // The bank balances and the tallies are both reset, so each row shows the effect of its
        // own posting of 500.
        for (uint16_t index : {USER_CLUB, OTHER_CLUB, THIRD_CLUB}) core().clubs.Get(index)->balance = 1000000;
        accounts.Clear_Tallies();
        cKT_Accounts::TransferMoney(Club_ID(c.a), Club_ID(c.b), 500, c.kind);
        EXPECT_EQ(user_club().balance, c.user_club_balance) << c.what;
        EXPECT_EQ(other_club().balance, c.other_balance) << c.what;
        EXPECT_EQ(core().clubs.Get(THIRD_CLUB)->balance, c.third_balance) << c.what;
        EXPECT_EQ(accounts.tallies[0][cKT_Accounts::TRANSFER_FEES_RECEIVED], c.received) << c.what;
        EXPECT_EQ(accounts.tallies[0][cKT_Accounts::TRANSFER_FEES_PAID], c.paid) << c.what;
    }
}

TEST_F(AccountsTest, AnUnknownKindPostsNothing) {
    // 28 is the first number past the known kinds and has no category.
    cKT_Accounts::TransferMoney(Club_ID(USER_CLUB), cID(), 900, 28);
    for (int32_t category = 0; category < cKT_Accounts::CATEGORIES; ++category)
        EXPECT_EQ(accounts.tallies[0][category], 0) << category;
    EXPECT_EQ(accounts.current_balance, 1000000);
}

TEST_F(AccountsTest, AMonthRollsOverAfterTheDaysPostingsAndWritesTheBankBalance) {
    Day(10, 9, 2011);
    cKT_Accounts::TransferMoney(Club_ID(USER_CLUB), cID(), 30000, 17);  // gate receipts
    cKT_Accounts::TransferMoney(Club_ID(USER_CLUB), cID(), 8000, 0);    // wages
    ASSERT_EQ(accounts.Process_Day(), BPC_ERR_OK);
    EXPECT_EQ(user_club().balance, 1000000);
    // 1,000,000 + 30,000 - 8,000. The running balance has moved, but the bank balance has not,
    // because no new month was flagged.
    EXPECT_EQ(accounts.current_balance, 1022000);

    Day(1, 10, 2011, KT_CLOCK_NEW_DAY | KT_CLOCK_NEW_MONTH);
    // Posted before Process_Day, so it still counts for the month being closed: 30,000 + 1,000 =
    // 31,000 in last month's receipts, and 1,022,000 + 1,000 = 1,023,000 in the bank.
    cKT_Accounts::TransferMoney(Club_ID(USER_CLUB), cID(), 1000, 17);  // on the first day, before the roll-over
    ASSERT_EQ(accounts.Process_Day(), BPC_ERR_OK);
    EXPECT_EQ(user_club().balance, 1023000) << "the season balance";
    EXPECT_EQ(accounts.tallies[cKT_Accounts::LAST_MONTH][cKT_Accounts::GATE_RECEIPTS], 31000);
    EXPECT_EQ(accounts.tallies[cKT_Accounts::LAST_MONTH][cKT_Accounts::PLAYER_WAGES], 8000);
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::GATE_RECEIPTS], 0);
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::GATE_RECEIPTS], 31000);
    EXPECT_EQ(accounts.income[cKT_Accounts::LAST_MONTH], 31000);
    EXPECT_EQ(accounts.expenditure[cKT_Accounts::LAST_MONTH], 8000);
    EXPECT_EQ(accounts.income[cKT_Accounts::THIS_MONTH], 0);
    EXPECT_EQ(accounts.last_month_balance, 1023000);

    // Next month's first posting counts from the new bank balance.
    Day(2, 10, 2011);
    cKT_Accounts::TransferMoney(Club_ID(USER_CLUB), cID(), 500, 17);
    EXPECT_EQ(accounts.current_balance, 1023500);
    EXPECT_EQ(accounts.season_balance, 1023500);

    // A season ends for one league at a time, and accounts of a club in another league must not
    // roll over.
    accounts.End_Of_Season(League_ID(LEAGUE + 1));
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::GATE_RECEIPTS], 31500) << "not its league";
    // Set by hand so that the last check can show the roll-over clearing it.
    accounts.flags |= cKT_Accounts::FLAG_SEASON;
    accounts.End_Of_Season(League_ID(LEAGUE));
    // 31,000 from before the month's end and the 500 posted on 2 October.
    EXPECT_EQ(accounts.tallies[cKT_Accounts::LAST_SEASON][cKT_Accounts::GATE_RECEIPTS], 31500);
    EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::GATE_RECEIPTS], 0);
    EXPECT_EQ(accounts.season_opening_balance, 1023500);
    EXPECT_EQ(accounts.last_season_balance, 1023500);
    EXPECT_EQ(accounts.flags & cKT_Accounts::FLAG_SEASON, 0u);
}

TEST_F(AccountsTest, SeasonTicketsSellOnTheDayFifteenDaysBeforeTheSeason) {
    ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
    cPnP_Competition* league = core().pnp_comp_sys.Create_Definition(League_ID(LEAGUE));
    ASSERT_NE(league, nullptr);
    // Fifteen days before 13 August is 29 July, the middle one of the three days tried.
    league->season_start = Date(13, 8, 2011);
    user_club().season_tickets = 2000;
    user_club().season_ticket_price = 1000;
    accounts.price_settings[cKT_Accounts::PRICE_CURRENT] = 1;  // +30 %
    const struct {
        uint32_t day;
        // The sale brings in 2000 tickets at 1300 each, 2,600,000 in all. The figure for the 30th
        // is the same because the tickets are not sold a second time.
        int32_t sold;
    } days[] = {{28, 0}, {29, 2000 * 1300}, {30, 2000 * 1300}};
    for (const auto& d : days) {
        Day(d.day, 7, 2011);
        ASSERT_EQ(accounts.Process_Day(), BPC_ERR_OK);
        EXPECT_EQ(accounts.tallies[0][cKT_Accounts::SEASON_TICKETS], d.sold) << d.day;
    }
    // The setting used for the sale is kept apart from the current one.
    EXPECT_EQ(accounts.price_settings[cKT_Accounts::PRICE_LAST_SALE], 1);
    core().pnp_comp_sys.Clear();
}

TEST_F(AccountsTest, TheTicketPriceFollowsTheSetting) {
    user_club().season_ticket_price = 1000;
    // Setting 3 leaves the base price of 1000 as it is, lower settings raise it and higher ones
    // reduce it. The loop runs up to HIGHEST_PRICE, so raising that constant needs another entry
    // here.
    const int32_t prices[] = {1600, 1300, 1100, 1000, 900, 700, 500};
    for (int32_t setting = 0; setting <= cKT_Accounts::HIGHEST_PRICE; ++setting) {
        accounts.price_settings[cKT_Accounts::PRICE_CURRENT] = setting;
        EXPECT_EQ(accounts.Get_Season_Ticket_Price(), prices[setting]) << setting;
    }
}

TEST_F(AccountsTest, InsuranceIsPaidOnTheFifteenthByTheCurrentUsersClubOnly) {
    ASSERT_EQ(core().users.Create_Item(1), 1);
    cKT_User* user = core().users.Item_At(1);
    ASSERT_NE(user, nullptr);
    core().users.current_user = user;
    // The premium is charged by the head, so the squad needs a known size.
    for (uint16_t player = 1; player <= 20; ++player) user_club().Squad_Add(club_test::Player_ID(player));
    links.medical = 0.5f;  // 15 % off
    Day(14, 9, 2011);
    accounts.Process_Day();
    // Nothing is due on the 14th, and the current user has not been given a club yet either.
    EXPECT_EQ(accounts.tallies[0][cKT_Accounts::OTHER_EXPENDITURE], 0);

    user->Set_Club_ID(Club_ID(USER_CLUB));
    Day(15, 9, 2011);
    accounts.Process_Day();
    // Twenty players cost 8000, and 15 % of that is 1200, which leaves 6800.
    EXPECT_EQ(accounts.tallies[0][cKT_Accounts::OTHER_EXPENDITURE], 4 * 20 * 100 - 1200);

    user->Set_Club_ID(Club_ID(OTHER_CLUB));
    EXPECT_EQ(accounts.Calc_Insurance_Premium(), 0) << "only the current user's club pays";
    // Cleared here because the fixture's TearDown does not do it.
    core().users.current_user = nullptr;
}

TEST_F(AccountsTest, OffersFallInJuneOrJulyAndPayOnlyOnceAccepted) {
    people_test::SeededGame seed(777);
    Day(10, 3, 2011);
    // The first two calls fill the two slots; the third must neither replace an offer nor send a
    // message, as the count of two messages below confirms.
    accounts.Generate_Offer();
    accounts.Generate_Offer();
    accounts.Generate_Offer();  // both slots taken
    ASSERT_NE(accounts.offers[0].date, 0u);
    ASSERT_NE(accounts.offers[1].date, 0u);
    BPC_PackedTime first = 0, second = 0;
    Decompose_Time(accounts.offers[0].date, &first);
    Decompose_Time(accounts.offers[1].date, &second);
    EXPECT_EQ(Packed_Year(first), 2011u);
    // June is 6 and July is 7, so the sum is 13 whichever month is drawn first.
    EXPECT_EQ(Packed_Month(first) + Packed_Month(second), 13u) << "one in June, one in July";
    EXPECT_EQ(Packed_Month(second) == 7, (accounts.offers[1].flags & cKT_Accounts::OFFER_JULY) != 0);
    for (const auto& offer : accounts.offers) {
        // The range before scaling is 4000 to 5000.
        EXPECT_GE(offer.amount, 400000);  // level 1: x 100
        EXPECT_LE(offer.amount, 500000);
    }
    ASSERT_EQ(inbox.calls.size(), 2u);
    EXPECT_EQ(inbox.calls[1].type, cKT_Accounts::MESSAGE_OFFER);
    EXPECT_EQ(inbox.calls[1].source, cID(KTCORE_TYPEID_Chairman, USER_CLUB));
    ASSERT_EQ(inbox.calls[1].args.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(inbox.calls[1].args[0].GetValue()), accounts.offers[1].amount);
    ASSERT_NE(inbox.calls[1].message, nullptr);
    // The message carries the index of the slot as the index of an id, here 1 for the second
    // offer.
    EXPECT_EQ(inbox.calls[1].message->Extra_ID, cID(KTCORE_TYPEID_Stadium, 1).GetValue()) << "the slot";

    // Both offers are past their date by now, so only the missing acceptance holds the payment
    // back.
    Day(1, 9, 2011);
    accounts.Process_Day();
    EXPECT_NE(accounts.offers[0].date, 0u) << "an offer not accepted stays";
    EXPECT_EQ(accounts.tallies[0][cKT_Accounts::OTHER_INCOME], 0);
    accounts.offers[0].flags |= cKT_Accounts::OFFER_ACCEPTED;
    // The amount is read first, since settling the offer empties its slot.
    const int32_t amount = accounts.offers[0].amount;
    accounts.Process_Day();
    EXPECT_EQ(accounts.offers[0].date, 0u);
    EXPECT_EQ(accounts.tallies[0][cKT_Accounts::OTHER_INCOME], amount);

    Day(10, 6, 2012);
    // Both slots are free now, so the June call fails because of the date and not for lack of
    // room.
    accounts.offers[1] = cKT_Accounts::Offer();
    accounts.Generate_Offer();
    EXPECT_EQ(accounts.offers[0].date, 0u) << "none in June";
    Day(10, 8, 2012);
    accounts.Generate_Offer();
    Decompose_Time(accounts.offers[0].date, &first);
    EXPECT_EQ(Packed_Year(first), 2013u) << "August or later: next year's summer";
}

TEST_F(AccountsTest, AnAcceptedOfferIsSettledOnceTheClockHasPassedItsMinuteNotAtIt) {
    // Game time counts minutes, so twelve hours are added as 12 * 60 = 720.
    const KT_GameTime noon = Date(5, 6, 2012) + 12 * 60;  // an offer's own time of day
    const struct {
        KT_GameTime now;
        bool settled;
    } cases[] = {{noon - 1, false}, {noon, false}, {noon + 1, true}};
    for (const auto& c : cases) {
        accounts.offers[0] = {noon, 450000, 0, cKT_Accounts::OFFER_ACCEPTED};
        // The tally is not reset between cases, so each one is measured by its difference.
        const KT_Money before = accounts.tallies[0][cKT_Accounts::OTHER_INCOME];
        core().clock.now = c.now;
        // Without any flag this is not a new day: an accepted offer is settled by the minute, in
        // whichever call first finds the clock past it.
        core().clock.flags = 0;
        accounts.Process_Day();
        EXPECT_EQ(accounts.offers[0].date == 0, c.settled) << "minute " << c.now;
        EXPECT_EQ(accounts.tallies[0][cKT_Accounts::OTHER_INCOME] - before, c.settled ? 450000 : 0) << "minute " << c.now;
    }
}

TEST_F(AccountsTest, ATenureStartsFromAClubAndHandsTheBalanceBack) {
    cKT_Accounts fresh;
    // An id of another type is refused even though its index is that of an existing club, and the
    // accounts stay without a club.
    EXPECT_NE(fresh.Initialise_New_Club(cID(KTCORE_TYPEID_Player, USER_CLUB)), BPC_ERR_OK);
    EXPECT_EQ(fresh.club, cID());
    // The refusal above leaves an error behind, which is cleared before the next attempt.
    BPC_Error().ResetForTests();
    EXPECT_NE(fresh.Initialise_New_Club(Club_ID(99)), BPC_ERR_OK) << "no such club";
    BPC_Error().ResetForTests();

    other_club().balance = 750000;
    ASSERT_EQ(fresh.Initialise_New_Club(Club_ID(OTHER_CLUB)), BPC_ERR_OK);
    EXPECT_EQ(fresh.current_balance, 750000);
    EXPECT_EQ(fresh.season_opening_balance, 750000);
    EXPECT_EQ(other_club().opening_balance, 750000);
    // 750,000 + 50,000 = 800,000, which leaving then writes to the club's bank balance without
    // waiting for a month's end.
    fresh.Post(cKT_Accounts::PRIZE_MONEY, 50000);
    ASSERT_EQ(fresh.Leave_Club(), BPC_ERR_OK);
    EXPECT_EQ(other_club().balance, 800000);
    EXPECT_EQ(fresh.club, cID());
    // The first entry comes from SetUp. The two refused attempts added none, so the sponsor is
    // only dealt with once the club has been accepted.
    EXPECT_EQ(links.calls, (std::vector<std::string>{"sponsor 4", "sponsor 5", "no sponsor 5"}));
}

TEST_F(AccountsTest, TheImageKeepsEveryFieldAndItsChecksum) {
    Day(10, 9, 2011);
    // The amounts run from -7000 through 0 at kind 7 to 20000 at kind 27, so negative values are
    // saved as well.
    for (int32_t kind = 0; kind < cKT_Accounts::KINDS; ++kind)
        cKT_Accounts::TransferMoney(Club_ID(USER_CLUB), cID(), 1000 * kind - 7000, kind);
    accounts.price_settings[2] = 6;
    accounts.offers[1] = {Date(5, 6, 2012), 450000, 0, 0xF3};
    accounts.transfer_player = club_test::Player_ID(8);
    accounts.Set_Parachute_State(2);
    // Bit 16 lies in the top half of the flags, which the image does not restore.
    accounts.flags |= 0x0003F | 0x10000;
    uint8_t image[cKT_Accounts::IMAGE_SIZE] = {};
    accounts.Serialise_Out(image);

    cKT_Accounts loaded;
    // A recognisable top half shows that loading replaces the low 16 bits only. The checksums
    // below still agree, so they leave the top half out.
    loaded.flags = 0xABCD0000u;
    ASSERT_TRUE(loaded.Serialise_In(image));
    EXPECT_EQ(loaded.Get_Checksum(), accounts.Get_Checksum());
    EXPECT_EQ(loaded.flags, 0xABCD0000u | (accounts.flags & 0xFFFFu)) << "the top half stays the object's";
    uint8_t again[cKT_Accounts::IMAGE_SIZE] = {};
    loaded.Serialise_Out(again);
    // Compares the second image with the first, apart from the first and last four bytes.
    EXPECT_EQ(std::memcmp(image + 4, again + 4, cKT_Accounts::IMAGE_SIZE - 8), 0);

    cKT_Accounts copy;
    cKT_Accounts::Copy(copy, accounts);
    EXPECT_EQ(copy.Get_Checksum(), accounts.Get_Checksum());
    // One tally that differs by 1 must be enough to change the checksum.
    copy.tallies[3][16] += 1;
    EXPECT_NE(copy.Get_Checksum(), accounts.Get_Checksum());
}

TEST_F(AccountsTest, SeededMutationsOfTheImageAreRefusedOrReadWhole) {
    accounts.price_settings[0] = 5;
    accounts.offers[0] = {Date(5, 6, 2012), 450000, 0, 0x01};
    uint8_t good[cKT_Accounts::IMAGE_SIZE] = {};
    accounts.Serialise_Out(good);
    std::mt19937 random(3920);
    for (int round = 0; round < 2000; ++round) {
        uint8_t image[cKT_Accounts::IMAGE_SIZE];
        std::memcpy(image, good, sizeof image);
        // Flips one to four bits at random places in the image. Two flips may hit the same bit and
        // cancel out, so an unchanged image is possible and has to load.
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            image[random() % sizeof image] ^= static_cast<uint8_t>(1u << (random() % 8));
        cKT_Accounts loaded;
        // Taken from the new object before loading, as the measure for a refused image.
        const uint32_t before = loaded.Get_Checksum();
        if (loaded.Serialise_In(image)) {
            // A setting picks the percentage for the ticket price, so one outside 0 to
            // HIGHEST_PRICE must not get past loading.
            for (int32_t setting : loaded.price_settings) {
                EXPECT_GE(setting, 0) << round;
                EXPECT_LE(setting, cKT_Accounts::HIGHEST_PRICE) << round;
            }
            EXPECT_TRUE(loaded.club == cID() || loaded.club.GetTypeIndex() == KTCORE_TYPEID_Club) << round;
            EXPECT_LE(loaded.Get_Parachute_State(), 2u) << round;
            // Called for an accepted image to show that the price can be worked out from whatever
            // was read; the result does not matter.
            loaded.Get_Season_Ticket_Price();
        } else {
            EXPECT_EQ(loaded.Get_Checksum(), before) << round << ": a refused image changes nothing";
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
