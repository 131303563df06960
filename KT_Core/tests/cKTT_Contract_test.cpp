/** @file cKTT_Contract_test.cpp A player's contract: made from terms or a move, re-termed, and its payment calendar day by day. */
#include <gtest/gtest.h>

#include <vector>

#include "KT_AccountsFakes.h"
#include "KT_ClubWorld.h"
#include "cKTT_Contract.h"
#include "cKT_Contracts.h"
#include "cKT_Mover.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Date;
using club_test::Player_ID;

// Checks a player's contract from its making to its last payment. A test sets the day, makes
// contracts from an offer, a move or a whole squad, runs a span of days and reads the tallies of
// the user's club accounts. The fixture links those accounts to USER_CLUB alone and replaces the
// generator of offer terms with a fake whose terms the test fills in. Contracts, services and the
// current user are shared state, so they are set before each test and cleared after it.
constexpr uint16_t USER_CLUB = 4;
constexpr uint16_t OTHER_CLUB = 5;
constexpr uint16_t THIRD_CLUB = 6;

// Offer terms the tests hand out for generated ones.
class cTermsServices : public money_test::cFakeContractServices {
public:
    // Records the mode, hands out the prepared terms and reports success whatever is asked.
    bool Generate_Offer_Terms(cID player, cID club, int32_t mode, cKTT_Offer_Terms* out) override {
        asked.push_back(mode);
        *out = terms;
        // Player and club are written after the copy, which would otherwise replace them with
        // those of the prepared terms.
        out->player = player;
        out->club = club;
        return true;
    }
    cKTT_Offer_Terms terms;
    // The modes in call order: the tests expect 1 for a move and 0 for each player of a new squad.
    std::vector<int32_t> asked;
};

class TransferContract : public club_test::ClubWorld {
protected:
    void SetUp() override {
        // The base class goes first, because the clubs, users and players below are added to its
        // world.
        ClubWorld::SetUp();
        KT_Contracts().Clear();
        KT_Set_Accounts_Services(&links);
        KT_Set_Contract_Services(&terms);
        for (uint16_t index : {USER_CLUB, OTHER_CLUB, THIRD_CLUB}) Add_Club(index, 60).balance = 500000;
        // Only this club is linked to accounts, so the tallies show the user's side of a payment.
        links.by_club[Club_ID(USER_CLUB).GetValue()] = &accounts;
        accounts.club = Club_ID(USER_CLUB);
        ASSERT_EQ(core().users.Create_Item(1), 1);
        core().users.current_user = core().users.Item_At(1);
        core().users.current_user->Set_Club_ID(Club_ID(USER_CLUB));
        // Positions 5 and 15 make player 1 a goalkeeper and player 2 an outfield player, which
        // decides the kind of bonus in the renewal test.
        Add_Player(*core().clubs.Get(USER_CLUB), 1, 60).Set_Position(5);
        Add_Player(*core().clubs.Get(USER_CLUB), 2, 60).Set_Position(15);
        Add_Player(*core().clubs.Get(OTHER_CLUB), 3, 60);
    }
    void TearDown() override {
        // The services point at members of this fixture and the current user at an item of the
        // core, so all of them are let go before the base class takes its world down.
        KT_Contracts().Clear();
        core().users.current_user = nullptr;
        KT_Set_Accounts_Services(nullptr);
        KT_Set_Contract_Services(nullptr);
        ClubWorld::TearDown();
    }
    void Set_Day(KT_GameTime day_start) { money_test::Start_Day(core().clock, day_start); }
    // Both ends are included: a run from 1 April pays the instalment of 1 April, and a run to 1
    // September pays that of 1 September.
    void Run_Days(KT_GameTime from, KT_GameTime to) { money_test::Run_Contract_Days(core().clock, from, to); }
    // The season's column is read because a month's roll-over leaves it standing, so a test can
    // add up payments over several months.
    KT_Money Tally(int32_t category) const { return accounts.tallies[cKT_Accounts::THIS_SEASON][category]; }
    // The index must be that of an existing player, since the result is dereferenced unchecked.
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    // Terms of a fee of which `upfront` percent is paid in `instalments`.
    static cKTT_Offer_Terms Fee_Offer(cID player, cID club, uint32_t fee, uint8_t upfront, uint8_t instalments) {
        // The fields not set here keep their defaults, and a test adds salary, signing fee or
        // clauses as it needs them.
        cKTT_Offer_Terms offer;
        offer.player = player;
        offer.club = club;
        offer.fee = fee;
        offer.upfront_percent = upfront;
        offer.instalment_count = instalments;
        return offer;
    }

    money_test::cFakeAccountsServices links;
    cTermsServices terms;
    cKT_Accounts accounts;
};

TEST_F(TransferContract, PaymentsFollowTheCalendarFromTheDayItIsMade) {
    // The day is set before the contract is made, because the contract's end and its payment days
    // are counted from the clock.
    Set_Day(Date(27, 3, 2011));
    cKTT_Offer_Terms offer = Fee_Offer(Player_ID(2), Club_ID(USER_CLUB), 1000000, 40, 3);
    offer.salary = 5000;
    offer.signing_fee = 10000;
    offer.contract_years = 2;
    cKTT_Contract* contract = cKTT_Contract::Create_From_Offer(offer);
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->end, Date(30, 6, 2013)) << "30 June, two years on";
    EXPECT_EQ(Player(2).Get_Contract_End(), Date(30, 6, 2013));
    EXPECT_EQ(Player(2).Get_Renewal_Date(), Date(30, 6, 2012)) << "a year before its end";
    // The low 20 bits hold the wage with the state above it from bit 18: 5000 + 262144 = 267144.
    EXPECT_EQ(Player(2).Get_Wage_Word() & 0xFFFFFu, 5000u | (1u << 18)) << "the wage and state 1";
    // 40 % is paid up front, so 60 % of 1,000,000 is left: 600,000 in three parts of 200,000.
    EXPECT_EQ(contract->instalment, 200000u);

    Run_Days(Date(28, 3, 2011), Date(31, 3, 2011));
    EXPECT_EQ(Tally(cKT_Accounts::SIGNING_ON_FEES), 10000);
    EXPECT_EQ(Tally(cKT_Accounts::PLAYER_WAGES), 0) << "made on the 27th: no wage before the next 26th";
    Run_Days(Date(1, 4, 2011), Date(31, 8, 2011));
    EXPECT_EQ(Tally(cKT_Accounts::SIGNING_ON_FEES), 10000) << "once";
    EXPECT_EQ(Tally(cKT_Accounts::PLAYER_WAGES), 5 * 5000) << "26 April to 26 August";
    // The 400,000 paid up front is not in this tally; only the three instalments are.
    EXPECT_EQ(Tally(cKT_Accounts::TRANSFER_FEES_PAID), 3 * 200000) << "1 April, 1 May, 1 June";
    EXPECT_EQ(contract->term_flags & cKTT_Contract::TERM_INSTALMENTS, 0u) << "none left by July";
    EXPECT_EQ(KT_Contracts().Get_Count(), 1) << "the user's club keeps its player's contract";
    // The days from 1 September 2011 to 31 August 2012 are never run and their wages are not made
    // up later: one more 26th adds one wage to the five.
    Run_Days(Date(1, 9, 2012), Date(30, 9, 2012));
    EXPECT_EQ(Tally(cKT_Accounts::PLAYER_WAGES), 6 * 5000) << "a season later still on the 26th";
}

TEST_F(TransferContract, AnotherClubsPendingInstalmentIsTheUsersTransferIncome) {
    Set_Day(Date(10, 8, 2011));
    // Half of 100,000 remains, in two instalments of 25,000. The pointer is not kept, because the
    // contract is removed once both are paid.
    ASSERT_NE(cKTT_Contract::Create_From_Offer(Fee_Offer(Player_ID(3), Club_ID(OTHER_CLUB), 100000, 50, 2)), nullptr);
    Run_Days(Date(11, 8, 2011), Date(1, 9, 2011));
    EXPECT_EQ(Tally(cKT_Accounts::TRANSFER_FEES_RECEIVED), 25000);
    EXPECT_EQ(core().clubs.Get(OTHER_CLUB)->balance, 500000) << "the other side's bank is not touched";
    // Covers 1 October, when the second instalment falls due, and 1 November, when nothing is left
    // to pay.
    Run_Days(Date(2, 9, 2011), Date(2, 11, 2011));
    EXPECT_EQ(Tally(cKT_Accounts::TRANSFER_FEES_RECEIVED), 50000);
    EXPECT_EQ(KT_Contracts().Get_Count(), 0) << "nothing pending: another club's contract goes";
}

TEST_F(TransferContract, TermsSplitTheFeeAndClausesPayOncePassed) {
    const struct {
        uint8_t upfront, count, apps_percent, apps_condition;
        uint32_t instalment;
        bool instalments, clause;
    } cases[] = {
        {100, 4, 0, 0, 0, false, false},      // all up front: no instalments for any count
        {50, 0, 0, 0, 0, false, false},       // no count
        {40, 2, 10, 20, 250000, true, true},  // (100 - 40 - 10) % of 1,000,000 in two
        {40, 2, 10, 0, 250000, true, false},  // a clause without a condition is not pending, yet takes its share
    };
    for (const auto& c : cases) {
        // Each case starts from an empty list, so no contract of player 2 from the case before is
        // left in it.
        KT_Contracts().Clear();
        cKTT_Offer_Terms offer = Fee_Offer(Player_ID(2), Club_ID(USER_CLUB), 1000000, c.upfront, c.count);
        offer.appearances_percent = c.apps_percent;
        offer.appearances_condition = c.apps_condition;
        const cKTT_Contract* contract = cKTT_Contract::Create_From_Offer(offer);
        ASSERT_NE(contract, nullptr);
        EXPECT_EQ(contract->instalment, c.instalment) << int(c.upfront);
        EXPECT_EQ((contract->term_flags & cKTT_Contract::TERM_INSTALMENTS) != 0, c.instalments) << int(c.upfront);
        EXPECT_EQ((contract->term_flags & cKTT_Contract::TERM_APPEARANCES_CLAUSE) != 0, c.clause) << int(c.upfront);
    }
    // The clause of the last-but-one case pays 10 % of the fee once 21 appearances are counted.
    KT_Contracts().Clear();
    Set_Day(Date(10, 9, 2011));
    // With 90 % up front and no instalments, the clause is the only thing that can reach the tally
    // of fees paid. The cases above ran no days, so that tally is still empty.
    cKTT_Offer_Terms offer = Fee_Offer(Player_ID(2), Club_ID(USER_CLUB), 1000000, 90, 0);
    offer.appearances_percent = 10;
    offer.appearances_condition = 20;
    cKTT_Contract* contract = cKTT_Contract::Create_From_Offer(offer);
    // Appearances are counted from bit 17 up, so this sets the counter to 20, exactly the
    // condition.
    contract->count_word |= 20u << 17;
    Run_Days(Date(11, 9, 2011), Date(11, 9, 2011));
    EXPECT_EQ(Tally(cKT_Accounts::TRANSFER_FEES_PAID), 0) << "20 is not above the condition";
    contract->count_word += 1u << 17;
    // The second day shows that the clause pays once: 100,000 and not 200,000.
    Run_Days(Date(12, 9, 2011), Date(13, 9, 2011));
    EXPECT_EQ(Tally(cKT_Accounts::TRANSFER_FEES_PAID), 100000);
    EXPECT_EQ(contract->term_flags & cKTT_Contract::TERM_APPEARANCES_CLAUSE, 0u);
    // The low 14 bits of the clause word are emptied with the flag, so the paid clause cannot come
    // due again.
    EXPECT_EQ(contract->clause_word & 0x3FFFu, 0u);
}

// Counters as fields: goal bonus (clause word 28-31), clean sheets (count word 7-9), goals and appearances
// for the clauses (count word 10-16, 17-23).
struct Counters {
    uint32_t bonus_goals, clean_sheets, clause_goals, appearances;
    bool operator==(const Counters&) const = default;
};
Counters Counters_Of(const cKTT_Contract& c) {
    // The goal bonus counter fills the top four bits and needs no mask after an unsigned shift;
    // the others have neighbours above them and do.
    return Counters{c.clause_word >> 28, (c.count_word >> 7) & 7u, (c.count_word >> 10) & 127u, (c.count_word >> 17) & 127u};
}

TEST(TransferContractCounters, AMatchCountsEachCounterAtItsWidthAndLeavesTheTermsAlone) {
    const struct {
        const char* what;
        bool clauses;
        Counters before;
        uint32_t goals;
        bool clean_sheet;
        Counters after;
    } cases[] = {
        {"clauses not pending: only the bonus counters", false, {0, 0, 0, 0}, 2, true, {2, 1, 0, 0}},
        {"pending clauses count goals and the appearance", true, {3, 2, 5, 9}, 1, false, {4, 2, 6, 10}},
        {"a match without goals is still an appearance", true, {0, 0, 0, 0}, 0, false, {0, 0, 0, 1}},
        {"full counters wrap", true, {15, 7, 127, 127}, 1, true, {0, 0, 0, 0}},
        {"goals wrap the 4-bit bonus counter only", true, {14, 0, 120, 0}, 3, false, {1, 0, 123, 1}},
    };
    for (const auto& c : cases) {
        cKTT_Contract contract;
        // 33 lies in bits 0 to 6, below the counters, and bit 25 lies above them.
        contract.count_word = 33u | (1u << 25);  // sell-on percent and a kept high bit
        if (c.clauses) {
            contract.Set_Goals_Clause(12, 30);
            contract.Set_Appearances_Clause(5, 20);
        }
        // The starting counts are put in with OR, which works because these bits are still zero in
        // a new contract.
        contract.clause_word |= c.before.bonus_goals << 28;
        contract.count_word |= (c.before.clean_sheets << 7) | (c.before.clause_goals << 10) | (c.before.appearances << 17);
        const uint32_t terms = contract.clause_word & 0x0FFFFFFFu;
        contract.Count_Match(c.goals, c.clean_sheet);
        EXPECT_EQ(Counters_Of(contract), c.after) << c.what;
        EXPECT_EQ(contract.clause_word & 0x0FFFFFFFu, terms) << c.what;
        // The mask drops bits 7 to 23, the three counters of this word; the rest must be as it was
        // set.
        EXPECT_EQ(contract.count_word & ~0x00FFFF80u, 33u | (1u << 25)) << c.what;
    }
}

TEST_F(TransferContract, RenewedTermsSetTheBonusByPosition) {
    Set_Day(Date(10, 3, 2011));
    for (uint16_t player : {1, 2}) {
        cKTT_Offer_Terms offer;
        offer.player = Player_ID(player);
        offer.club = Club_ID(USER_CLUB);
        ASSERT_NE(cKTT_Contract::Create_From_Offer(offer), nullptr);
    }
    // The last argument is a single bonus, which goes to clean sheets for the goalkeeper and to
    // goals for the other player. A contract must exist already for the new terms to be put in.
    cKTT_Contract::Set_Player_Terms(Player_ID(1), 7000, 2, 900);
    cKTT_Contract::Set_Player_Terms(Player_ID(2), 8000, 3, 1200);
    // The cast from the base type holds because this test adds only player contracts to the list.
    const auto* keeper = static_cast<const cKTT_Contract*>(KT_Contracts().Find_Person_Contract(Player_ID(1)));
    const auto* striker = static_cast<const cKTT_Contract*>(KT_Contracts().Find_Person_Contract(Player_ID(2)));
    EXPECT_EQ(keeper->clean_sheet_bonus, 900u);
    EXPECT_EQ(keeper->goal_bonus, 0u) << "a goalkeeper never gets a goal bonus";
    EXPECT_EQ(striker->goal_bonus, 1200u);
    EXPECT_EQ(striker->clean_sheet_bonus, 0u);
    EXPECT_EQ(keeper->end, Date(30, 6, 2013));
    EXPECT_EQ(Player(1).Get_Renewal_Date(), Date(30, 6, 2012));
    EXPECT_EQ(Player(1).Get_Wage_Word() & cKTT_Contract::WAGE_BITS, 7000u);
}

TEST_F(TransferContract, AMovesContractWaitsInStateTwoAndPaysNothing) {
    Set_Day(Date(10, 3, 2011));
    terms.terms.salary = 6000;
    terms.terms.signing_fee = 5000;
    // Filling all 20 low bits first shows that the old wage is cleared and not mixed into the new
    // one.
    Player(3).Set_Wage_Word(0xFFFFFu);
    cKT_Mover move;
    move.words[cKT_Mover::PLAYER_ID] = Player_ID(3).GetValue();
    move.words[cKT_Mover::CLUB_TO_ID] = Club_ID(USER_CLUB).GetValue();
    cKTT_Contract* contract = cKTT_Contract::Create_For_Move(move);
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(terms.asked, std::vector<int32_t>{1});
    EXPECT_EQ(contract->club, Club_ID(USER_CLUB));
    EXPECT_EQ(Player(3).Get_Wage_Word() & 0xFFFFFu, 6000u | (2u << 18)) << "bits 0-18 cleared, state 2";
    // The span includes 26 March, 26 April and 1 April, days on which a contract in state 1 would
    // pay.
    Run_Days(Date(11, 3, 2011), Date(30, 4, 2011));
    EXPECT_EQ(Tally(cKT_Accounts::SIGNING_ON_FEES), 0);
    EXPECT_EQ(Tally(cKT_Accounts::PLAYER_WAGES), 0);

    move.words[cKT_Mover::PLAYER_ID] = Player_ID(99).GetValue();
    EXPECT_EQ(cKTT_Contract::Create_For_Move(move), nullptr) << "no such player";
}

TEST_F(TransferContract, AContractOfAMissingPlayerIsSkippedAndStays) {
    auto contract = std::make_unique<cKTT_Contract>();
    contract->person = Player_ID(77);
    contract->club = Club_ID(THIRD_CLUB);
    // Add_Contract takes a pointer to the base type, so ownership moves into one first.
    std::unique_ptr<cKT_Contract> owned = std::move(contract);
    ASSERT_EQ(KT_Contracts().Add_Contract(owned), 1);
    // Another club's contract with nothing pending is normally removed by the day's run. This one
    // stays, so a contract without its player is passed over before that.
    Run_Days(Date(1, 3, 2011), Date(3, 3, 2011));
    EXPECT_EQ(KT_Contracts().Get_Count(), 1);
}

TEST_F(TransferContract, ANewSquadGetsContractsStartedAYearAgo) {
    Set_Day(Date(10, 7, 2011));
    terms.terms.salary = 3000;
    terms.terms.signing_fee = 99999;
    cKTT_Contract::Create_Squad_Contracts(USER_CLUB);
    EXPECT_EQ(KT_Contracts().Get_Count(), 2);
    EXPECT_EQ(terms.asked, (std::vector<int32_t>{0, 0}));
    for (const auto& contract : KT_Contracts().Get_List()) {
        const auto& player_contract = static_cast<const cKTT_Contract&>(*contract);
        // 525600 is 365 days of 1440 minutes, so the start is 10 July 2010.
        EXPECT_EQ(player_contract.start, Date(10, 7, 2011) - 525600);
        // The generated terms offer a fee of 99999, which a squad contract must drop: the players
        // were at the club already.
        EXPECT_EQ(player_contract.signing_fee, 0u);
        EXPECT_EQ(player_contract.wage, 3000u);
        EXPECT_GE(player_contract.end, Date(30, 6, 2012));
        EXPECT_LE(player_contract.end, Date(30, 6, 2014));
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
