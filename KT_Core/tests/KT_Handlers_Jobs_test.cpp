/** @file KT_Handlers_Jobs_test.cpp Career-opening offers, quoted money, the manager's report, match reactions, sponsor deals and club notices. */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "KT_HandlerLeagueWorld.h"
#include "KT_Inf69_Managers.h"
#include "KT_Handlers_Jobs.h"
#include "cKT_Contracts.h"
#include "cKT_Sponsor_Contract.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::League_ID;
using club_test::Manager_ID;
using club_test::Player_ID;
using club_test::User_ID;
using handler_test::Outcome;

// A default-built id stands for an empty slot: the tests compare it with text slots that must hold
// nothing, and pass it as an argument or store it as a club's manager to take the id away.
const cID NONE;

// The expected values fix a rounding step that grows with the amount: 500 below 10'000, then 1'000
// up to 20'000, 5'000 up to 100'000, 10'000 up to 500'000, 25'000 up to a million, 100'000 up to
// ten million, 250'000 up to twenty million and 500'000 beyond. Halves go away from zero, so
// 22'500 becomes 25'000 and -22'500 becomes -25'000.
TEST(QuotedMoney, EachStepsThresholdAndEitherSideOfItAndDebts) {
    struct Case {
        int32_t amount;
        int32_t quoted;
    };
    // Two rows stand outside plain rounding. Zero is quoted as 500, although 1 and -1 both give 0.
    // INT_MIN has no positive counterpart in 32 bits, and its magnitude rounded to the 500'000
    // step would be 2'147'500'000, past INT_MAX, so the expected quote is held at -INT_MAX.
    const Case cases[] = {
        {0, 500},
        {1, 0},
        {249, 0},
        {250, 500},
        {7'300, 7'500},
        {9'999, 10'000},
        {10'000, 10'000},
        {10'001, 10'000},
        {10'500, 11'000},
        {20'000, 20'000},
        {20'001, 20'000},
        {22'500, 25'000},
        {100'000, 100'000},
        {100'001, 100'000},
        {105'000, 110'000},
        {500'000, 500'000},
        {500'001, 500'000},
        {512'500, 525'000},
        {1'000'000, 1'000'000},
        {1'000'001, 1'000'000},
        {1'050'000, 1'100'000},
        {1'234'567, 1'200'000},
        {10'000'000, 10'000'000},
        {10'000'001, 10'000'000},
        {10'125'000, 10'250'000},
        {15'000'001, 15'000'000},
        {20'000'000, 20'000'000},
        {20'000'001, 20'000'000},
        {20'250'000, 20'500'000},
        {2'000'000'000, 2'000'000'000},
        {-1, 0},
        {-250, -500},
        {-7'300, -7'500},
        {-22'500, -25'000},
        {-1'234'567, -1'200'000},
        {-15'000'001, -15'000'000},
        {-2'000'000'000, -2'000'000'000},
        {INT_MIN, -INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(KT_Round_Quoted_Money(c.amount), c.quoted) << c.amount;
}

// Every club of the league managed by the manager of its own index.
class JobHandlers : public handler_test::LeagueHandlerWorld {
protected:
    // The base set-up has to run first because it provides the core and the club list that the
    // hiring reads. Afterwards club 11 has manager 11, club 12 manager 12 and so on, which is why
    // the tests can derive the expected manager from a club's index.
    void SetUp() override {
        LeagueHandlerWorld::SetUp();
        inf69_test::Hire_Managers(core(), clubs);
    }
    // The handlers write their names, ids and sums into one shared context. The reference shows
    // whatever the latest Call left there, so the slots must be checked before the next Call.
    static const cKT_Text_Context& Tokens() { return KT_Text_Context(); }
    // Values go by position in the club list, so the first is for club 11 and the last for club
    // 14. Nothing checks the length: a shorter list than the club list would be read past its end.
    void Ratings(std::vector<uint8_t> ratings) {
        for (size_t i = 0; i < clubs.size(); ++i) Club(clubs[i]).rating = ratings[i];
    }
    // Same positional order and length rule as Ratings. These are the clubs' own balances,
    // separate from the accounts a user holds.
    void Balances(std::vector<int32_t> balances) {
        for (size_t i = 0; i < clubs.size(); ++i) Club(clubs[i]).balance = balances[i];
    }
    static std::vector<cID> Clubs123() { return {Tokens().clubs[0], Tokens().clubs[1], Tokens().clubs[2]}; }
};

// With ratings 40, 70, 60 and 90 for clubs 11 to 14, type 117 ranks downwards to 14, 12, 13 and
// type 120 upwards to 11, 13, 12. The manager slot belongs to the first club of the ranking.
TEST_F(JobHandlers, TheStrongestAndWeakestClubsOfferTheFirstJobs) {
    Ratings({40, 70, 60, 90});
    const cID league = League_ID(stats_test::DEFINITION);
    Outcome outcome = Call(117, {league}, 4);
    EXPECT_EQ(outcome.result, 0);
    // The third argument of Call forces the draw, and the remainder picks the wording: 4 over
    // three wordings leaves 1, so 117 + 1 = 118. Below, 5 leaves 2 and gives 122.
    EXPECT_EQ(outcome.drawn, 118);
    EXPECT_EQ(Clubs123(), (std::vector<cID>{Club_ID(14), Club_ID(12), Club_ID(13)}));
    EXPECT_EQ(Tokens().manager, Manager_ID(14));
    EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);

    outcome = Call(120, {league}, 5);
    EXPECT_EQ(outcome.drawn, 122);
    EXPECT_EQ(Clubs123(), (std::vector<cID>{Club_ID(11), Club_ID(13), Club_ID(12)}));
    EXPECT_EQ(Tokens().manager, Manager_ID(11));

    // The clubs stay written when the first has no manager.
    Club(11).staff.manager = NONE;
    outcome = Call(120, {league}, 5);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(Clubs123(), (std::vector<cID>{Club_ID(11), Club_ID(13), Club_ID(12)}));
    // The call before had put manager 11 here, so an empty slot also shows that nothing stale
    // survives into a refused call.
    EXPECT_EQ(Tokens().manager, NONE);
}

TEST_F(JobHandlers, TheFirstJobsNeedARunningLeagueOfThreeClubs) {
    struct Case {
        std::string name;
        cID league;
        bool two_clubs;
        bool unplugged;
    };
    // Defines a league with nothing running under it, so that the id is known but leads to no
    // table of clubs.
    Define(League_ID(7), 0);
    const std::vector<Case> cases = {
        {"a definition that runs nothing", League_ID(7), false, false},
        {"no definition", League_ID(9), false, false},
        {"the empty id", NONE, false, false},
        {"two clubs only", League_ID(stats_test::DEFINITION), true, false},
        {"not plugged in", League_ID(stats_test::DEFINITION), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.two_clubs) Fill(Comp(stats_test::LEAGUE_NODE).Get_Table(), Comp(stats_test::LEAGUE_NODE), {11, 12});
        // Clears the one bit and leaves the definition's other flags as they were, so the league
        // still exists and still has its node.
        if (c.unplugged) definition->flags_a &= ~cPnP_Competition::A_PLUGGED_IN;
        for (const int32_t type : {117, 120, 123}) {
            const Outcome outcome = Call(type, {c.league}, 3);
            EXPECT_EQ(outcome.result, 1) << type;
            // The refusal comes before any random draw, even for type 123, which otherwise draws
            // for the club as well as for the wording. The club slots stay empty too, unlike the
            // refusal for a missing manager, which comes after the clubs are written.
            EXPECT_EQ(outcome.steps, 0) << type;
            EXPECT_EQ(Tokens().clubs[0], NONE) << type;
        }
    }
}

// By balance the ranking is 12, 13, 11, and club 14 with -5 drops out. The forced draw modulo
// three picks who makes the offer: 3 gives club 12, 1 gives club 13, 2 gives club 11.
TEST_F(JobHandlers, TheRichestClubsAreTriedInARandomOrder) {
    Balances({100'000, 1'234'567, 900'000, -5});
    const cID league = League_ID(stats_test::DEFINITION);
    struct Case {
        int32_t r;
        cID club1;
        int32_t money;
    };
    // A draw of 0 cannot be forced: r = 3 is the first club's.
    const Case cases[] = {{3, Club_ID(12), 1'200'000}, {1, Club_ID(13), 900'000}, {2, Club_ID(11), 100'000}};
    for (const Case& c : cases) {
        const Outcome outcome = Call(123, {league}, c.r);
        EXPECT_EQ(outcome.result, 0) << c.r;
        // The forced value goes to the choice of club, so the wording comes from a later draw and
        // can be checked only as a range. Those two draws are the two steps expected below.
        EXPECT_GE(outcome.drawn, 123);
        EXPECT_LE(outcome.drawn, 125);
        EXPECT_EQ(outcome.steps, 2);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        // The second and third slots keep the ranking whichever club was picked. With r = 1, club
        // 13 therefore stands in both the first and the second slot.
        EXPECT_EQ(Tokens().clubs[1], Club_ID(13));
        EXPECT_EQ(Tokens().clubs[2], Club_ID(11));
        EXPECT_EQ(Tokens().manager, Manager_ID(c.club1.GetItemIndex()));
        // The sum is the chosen club's balance after quoting: 1'234'567 becomes 1'200'000, while
        // 900'000 and 100'000 already lie on a step and stay as they are.
        EXPECT_EQ(Tokens().money, c.money);
        EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);
    }
}

TEST_F(JobHandlers, WithoutManagersTheRichestGiveUpWithinFourDraws) {
    Balances({100'000, 1'234'567, 900'000, -5});
    const cID league = League_ID(stats_test::DEFINITION);
    // Club 14 keeps its manager, but as the poorest it is outside the three candidates, so he
    // cannot rescue the offer.
    for (uint16_t club : {11, 12, 13}) Club(club).staff.manager = NONE;
    for (int32_t r = 1; r < 30; ++r) {
        const Outcome outcome = Call(123, {league}, r);
        EXPECT_EQ(outcome.result, 1) << r;
        // How many draws it takes to run through the candidates depends on r, so the test sets
        // bounds instead of one number. The upper bound matters most: the search has to end even
        // when no club can make an offer.
        EXPECT_GE(outcome.steps, 2) << r;
        EXPECT_LE(outcome.steps, 4) << r;
        EXPECT_EQ(Tokens().manager, NONE);
        EXPECT_EQ(Tokens().money, 0);
    }
    // Only the third has one: whatever the order, he makes the offer.
    Club(11).staff.manager = Manager_ID(11);
    for (int32_t r = 1; r < 30; ++r) {
        const Outcome outcome = Call(123, {league}, r);
        EXPECT_EQ(outcome.result, 0) << r;
        EXPECT_EQ(Tokens().clubs[0], Club_ID(11));
        EXPECT_EQ(Tokens().money, 100'000);
        EXPECT_LE(outcome.steps, 4) << r;
    }
}

TEST_F(JobHandlers, AUsersClubQuotesHisAccountsAndADebtStaysADebt) {
    const cID league = League_ID(stats_test::DEFINITION);
    // All four clubs are in debt, so the richest is the one owing least: 11, 12, 13. The forced 1
    // picks the second, club 12, and its -1'234'567 is quoted as -1'200'000 with the sign kept.
    Balances({-2'000, -1'234'567, -15'000'001, -99'999'999});
    Outcome outcome = Call(123, {league}, 1);
    EXPECT_EQ(Tokens().clubs[0], Club_ID(12));
    EXPECT_EQ(Tokens().money, -1'200'000);

    Balances({100'000, 1'234'567, 900'000, -5});
    Make_User(12);
    // The quote comes from the user's accounts, 7'300 rounded to 7'500, but the ranking still goes
    // by the club's own balance of 1'234'567. Ranked by 7'300, club 12 would be last and r = 3
    // would pick club 13.
    core().users.current_user->accounts.current_balance = 7'300;
    outcome = Call(123, {league}, 3);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(Tokens().clubs[0], Club_ID(12));
    EXPECT_EQ(Tokens().money, 7'500);
    // The club's own balance is no fallback here: without a current user the sum counts as zero,
    // not as 1'234'567.
    core().users.current_user = nullptr;
    outcome = Call(123, {league}, 3);
    EXPECT_EQ(Tokens().money, 500) << "no user: nothing in hand, quoted as the smallest step";
}

TEST_F(JobHandlers, TheManagersReportOfHisPlace) {
    Define(League_ID(7), 0);
    Club(14).competition = League_ID(7);  // plugged in but runs nothing
    Club(12).competition = League_ID(9);  // defines nothing
    struct Case {
        std::string name;
        std::vector<cID> args;
        int32_t result;
        int32_t place;
    };
    // The code tells which check refused: 5 for the reporter, 4 for the club, 11 for its league.
    // The reporter need not manage the club, since the user is accepted beside club 11, which
    // manager 11 runs.
    const std::vector<Case> cases = {
        {"third", {Manager_ID(13), Club_ID(13)}, 0, 3},
        {"a user reports too", {User_ID(1), Club_ID(11)}, 0, 1},
        {"club for manager", {Club_ID(13), Club_ID(13)}, 5, 0},
        {"player for manager", {Player_ID(13), Club_ID(13)}, 5, 0},
        {"manager for club", {Manager_ID(13), Manager_ID(13)}, 4, 0},
        {"no such club", {Manager_ID(13), Club_ID(40)}, 4, 0},
        {"league defines nothing", {Manager_ID(12), Club_ID(12)}, 11, 0},
        {"league runs nothing", {Manager_ID(14), Club_ID(14)}, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(41, c.args, 7);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.result == 0 ? 42 : 0);
        // The place goes into both a number slot and the ordinal slot. On each refusal in the
        // table these and the id slots stay empty, so nothing is written until the checks have
        // passed.
        EXPECT_EQ(Tokens().numbers[0], c.place);
        EXPECT_EQ(Tokens().ordinal, c.place);
        EXPECT_EQ(Tokens().clubs[0], c.result == 0 ? c.args[1] : NONE);
        EXPECT_EQ(Tokens().manager, c.result == 0 ? c.args[0] : NONE);
        EXPECT_EQ(Tokens().league_1, c.result == 0 ? stats_test::DEFINITION : 0);
    }
    // Done after the loop because the accepted rows need the league plugged in. The arguments are
    // those of the row for third place, so the flag alone turns 0 into 11.
    definition->flags_a &= ~cPnP_Competition::A_PLUGGED_IN;
    EXPECT_EQ(Call(41, {Manager_ID(13), Club_ID(13)}).result, 11) << "a league out of the reports";
}

// Type 182 needs a manager at the club and a scorer on its side whose goal has the second argument
// of Result_Add_Goal set. Club 14 is the user's and club 13 has no manager, which gives the table
// both kinds of manager slot.
TEST_F(JobHandlers, TheFirstFlaggedScorerOfTheClubsSideInItsFixtureFromToday) {
    Make_User(14);
    Club(13).staff.manager = NONE;
    const BPC_PackedTime today = Make_Packed_Time(20, 9, 2011);
    // Home side: 1 scores unflagged, 5 and 6 flagged; away side: 7 flagged.
    cKT_Fix* fixture = Fixture(today, 11, 12, 9000, {{1, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 1}});
    ASSERT_NE(fixture, nullptr);
    fixture->result.Result_Add_Goal(1, 0, 0, 10);
    // Player 6 scores ten minutes before player 5, yet 5 is expected, because the search follows
    // the line-up and not the time of the goals. Player 1 comes first in both but his goal is
    // unflagged.
    fixture->result.Result_Add_Goal(6, 1, 0, 20);
    fixture->result.Result_Add_Goal(5, 1, 0, 30);
    fixture->result.Result_Add_Goal(7, 1, 1, 40);
    cKT_Fix* other = Fixture(today, 14, 13, 9000, {{2, 0}, {3, 1}});
    ASSERT_NE(other, nullptr);
    other->result.Result_Add_Goal(2, 0, 0, 10);
    struct Case {
        std::string name;
        cID club;
        int32_t result;
        cID person1;
        cID manager;
    };
    const std::vector<Case> cases = {
        {"home side, line-up order", Club_ID(11), 0, Player_ID(5), Manager_ID(11)},
        {"away side", Club_ID(12), 0, Player_ID(7), Manager_ID(12)},
        {"only an unflagged goal", Club_ID(14), 1, NONE, User_ID(1)},
        {"no manager", Club_ID(13), 1, NONE, NONE},
        {"not a club", Manager_ID(11), 4, NONE, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(182, {c.club}, 3);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.result == 0 ? 183 : 0);
        EXPECT_EQ(Tokens().players[0], c.person1);
        EXPECT_EQ(Tokens().manager, c.manager);
        // The argument is written before it is checked, so even the manager id passed as a club
        // shows up in the club slot.
        EXPECT_EQ(Tokens().clubs[0], c.club);
    }
    // Emptying and reopening the fixture list leaves club 11 without a match, which has its own
    // code, 2, apart from the 1 for a match without a fitting scorer.
    KT_Fixtures().Clear();
    ASSERT_EQ(KT_Fixtures().Initialise(), 1);
    EXPECT_EQ(Call(182, {Club_ID(11)}).result, 2);
}

TEST_F(JobHandlers, ASponsorDealQuotesItsInstalment) {
    // 1'000'003 in 4 instalments gives 250'000, the remainder dropped. 4'000'000'000 fits only the
    // unsigned total, so it has to be divided before it becomes a signed sum: halved, it is
    // 2'000'000'000 and fits. A deal with 0 instalments has to be refused before the division.
    for (const auto& [club, total, instalments] :
         std::vector<std::tuple<uint16_t, uint32_t, uint8_t>>{{11, 1'000'003, 4}, {12, 4'000'000'000u, 2}, {13, 900, 0}}) {
        auto deal = std::make_unique<cKT_Sponsor_Contract>(Club_ID(club));
        deal->total = total;
        deal->instalments = instalments;
        // The store takes a pointer to the base type, and the move leaves the derived pointer
        // empty, so the total and instalments must be set before it.
        std::unique_ptr<cKT_Contract> contract = std::move(deal);
        ASSERT_EQ(KT_Contracts().Add_Contract(contract), 1);
    }
    // A deal is looked up by a sponsor-contract id with its club's index. The club's own id is
    // refused, although club 11 has a deal.
    const auto deal = [](uint16_t index) { return cID(KTCORE_TYPEID_SponsorContract, index); };
    struct Case {
        cID id;
        int32_t result;
        int32_t money;
        int32_t number1;
    };
    const Case cases[] = {
        {deal(11), 0, 250'000, 4},      {deal(12), 0, 2'000'000'000, 2}, {deal(13), 1, 0, 0},
        {deal(14), 1, 0, 0},            {Club_ID(11), 1, 0, 0},          {NONE, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(623, {c.id}, 5);
        EXPECT_EQ(outcome.result, c.result) << c.id.GetValue();
        EXPECT_EQ(outcome.drawn, c.result == 0 ? 625 : 0);
        EXPECT_EQ(Tokens().money, c.money);
        EXPECT_EQ(Tokens().numbers[0], c.number1);
    }
    // Type 3291 takes a plain sum instead of a contract: the amount travels as the raw value of an
    // id and comes back out as money.
    const Outcome outcome = Call(3291, {cID::FromValue(1'500'000)}, 2);
    EXPECT_EQ(outcome.drawn, 3293);
    EXPECT_EQ(Tokens().money, 1'500'000);
    // The contract store is shared by the whole program, so the deals are removed before another
    // test can find them.
    KT_Contracts().Clear();
}

TEST_F(JobHandlers, JobOffersAndClubNoticesByTable) {
    // Prepares the special rows: club 13 belongs to the user, club 14 has no manager, and club 40
    // and manager 30 lead to nothing.
    Make_User(13);
    Club(14).staff.manager = NONE;
    const cID c11 = Club_ID(11), c12 = Club_ID(12), m11 = Manager_ID(11), bad = Club_ID(40);
    struct Case {
        std::string name;
        int32_t type;
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;
        cID club1;
        cID manager;
        cID club2;
        int32_t league1;
    };
    // The refused rows record how far a handler got. Type 25 leaves no club behind, while type 28
    // has already written the bad one. Type 202 writes the first club, then its manager, then the
    // second club, so a bad second club leaves all three slots filled. Type 533 names the user
    // even for club 12, which manager 12 runs.
    const std::vector<Case> cases = {
        {"job offer", 25, {c11}, 5, 0, 27, c11, NONE, NONE, 0},
        {"job offer, written after", 25, {bad}, 5, 1, 0, NONE, NONE, NONE, 0},
        {"job offer, written before", 28, {bad}, 5, 4, 0, bad, NONE, NONE, 0},
        {"day's job offer", 248, {c12}, 4, 0, 249, c12, NONE, NONE, 0},
        {"next match", 513, {m11}, 4, 1, 0, NONE, NONE, NONE, 0},
        {"bid in state 13", 1219, {c12}, 4, 0, 1219, c12, NONE, NONE, 0},
        {"script notice", 1499, {c12}, 5, 0, 1501, c12, NONE, NONE, 0},
        {"script notice, refused", 1490, {m11}, 5, 4, 0, m11, NONE, NONE, 0},
        {"arrives", 38, {m11, c12}, 3, 0, 38, c12, m11, NONE, 0},
        {"arrives, no club", 38, {m11, bad}, 3, 1, 0, NONE, m11, NONE, 0},
        {"arrives, no manager", 38, {c11, c12}, 3, 1, 0, NONE, NONE, NONE, 0},
        {"manager's club", 176, {m11}, 3, 0, 177, c11, m11, NONE, 0},
        {"user's club", 180, {User_ID(1)}, 2, 0, 180, Club_ID(13), User_ID(1), NONE, 0},
        {"manager without a club", 178, {Manager_ID(30)}, 2, 1, 0, NONE, NONE, NONE, 0},
        {"bad defeat", 202, {c11, c12}, 3, 0, 203, c11, m11, c12, 0},
        {"bad defeat, no manager", 202, {Club_ID(14), c12}, 3, 1, 0, Club_ID(14), NONE, NONE, 0},
        {"bad defeat, no other club", 202, {c11, bad}, 3, 4, 0, c11, m11, bad, 0},
        {"manager of the season", 217, {m11}, 7, 0, 220, c11, m11, NONE, stats_test::DEFINITION},
        {"user manager of the season", 533, {c12}, 7, 0, 534, c12, User_ID(1), NONE, stats_test::DEFINITION},
        {"user manager, no club", 533, {m11}, 7, 1, 0, NONE, NONE, NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(c.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().manager, c.manager);
        EXPECT_EQ(Tokens().clubs[1], c.club2);
        EXPECT_EQ(Tokens().league_1, c.league1);
    }
    // Manager 11 still leads to club 11, but its competition is now the id of a club, so there is
    // no league to name. It follows the loop because the accepted row for type 217 needs the real
    // league.
    Club(11).competition = Club_ID(3);
    EXPECT_EQ(Call(217, {m11}).result, 1) << "a club outside a league";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
