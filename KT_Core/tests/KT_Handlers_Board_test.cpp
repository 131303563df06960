/** @file KT_Handlers_Board_test.cpp Sponsor bonuses paid into the user's accounts, and the board's and club money messages. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KT_HandlerLeagueWorld.h"
#include "KT_Handlers_Board.h"
#include "cKT_Accounts.h"
#include "cKT_Contract_Services.h"
#include "cKT_Contracts.h"
#include "cKT_Sponsor_Contract.h"
#include "cKT_User.h"
#include "cKT_User_Contract.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::League_ID;
using club_test::User_ID;
using handler_test::Outcome;

// Checks the sponsor bonus sum by itself, then calls message handlers directly and compares their
// result, drawn template line, stream steps and text tokens with tables of expected values. The
// fixture makes club 11 the current user's club and swaps in a recorder for contract services, so
// a bonus can be followed both into the user's account tallies and into his personal earnings.
// Contracts must be added before the call that pays from them. Each call clears the token context
// first, so tokens have to be read before the next call.
constexpr uint16_t USER_CLUB = 11;

class cEarnings : public cKT_Contract_Services {
public:
    // Payments are kept in call order, not summed, so a handler that paid twice would show as two
    // entries.
    void Add_User_Earnings(cID user, uint32_t amount) override { paid.push_back({user, amount}); }
    struct Paid {
        cID user;
        uint32_t amount;
    };
    std::vector<Paid> paid;
};

class BoardHandlers : public handler_test::LeagueHandlerWorld {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the clubs, and Club() dereferences its
        // lookup without a null check.
        LeagueHandlerWorld::SetUp();
        KT_Set_Contract_Services(&earnings);
        Club(USER_CLUB).flags |= cKT_Club::FLAG_USER_CLUB;
        ASSERT_EQ(core().users.Create_Item(1), 1);
        user = core().users.Item_At(1);
        user->Set_User_ID(User_ID(1));
        user->Set_Club_ID(Club_ID(USER_CLUB));
        // Handlers find the user through this global pointer, so a test can take him away by
        // clearing it while the fixture's own pointer still reaches his accounts.
        core().users.current_user = user;
    }
    // Both globals are cleared before the base tears the world down. The services pointer refers
    // to a member of this fixture and would dangle once the test object is destroyed.
    void TearDown() override {
        core().users.current_user = nullptr;
        KT_Set_Contract_Services(nullptr);
        LeagueHandlerWorld::TearDown();
    }
    void Sponsor(uint32_t total, uint8_t instalments) {
        auto deal = std::make_unique<cKT_Sponsor_Contract>(Club_ID(USER_CLUB));
        deal->total = total;
        deal->instalments = instalments;
        // The fields are set through the concrete type, but Add_Contract is handed a named pointer
        // to the base class, so ownership moves into one first.
        std::unique_ptr<cKT_Contract> contract = std::move(deal);
        ASSERT_EQ(KT_Contracts().Add_Contract(contract), 1);
    }
    // The three amounts are told apart by who pays them in the tests below: 626 pays the first,
    // 629 and 632 the second, 641 and 644 the third.
    void User_Contract(uint32_t b1, uint32_t b2, uint32_t b3) {
        auto terms = std::make_unique<cKT_User_Contract>();
        terms->person = User_ID(1);
        terms->club = Club_ID(USER_CLUB);
        terms->bonuses[0] = b1;
        terms->bonuses[1] = b2;
        terms->bonuses[2] = b3;
        std::unique_ptr<cKT_Contract> contract = std::move(terms);
        ASSERT_EQ(KT_Contracts().Add_Contract(contract), 1);
    }
    // Reads this month's total for the category the kind maps to, so kinds that share a category
    // would give the same figure.
    KT_Money Tally(int32_t kind) const {
        return user->accounts.tallies[cKT_Accounts::THIS_MONTH][KT_Category_Of_Kind(kind)];
    }
    static const cKT_Text_Context& Tokens() { return KT_Text_Context(); }

    // Points into the core's user list and is not owned here.
    cKT_User* user = nullptr;
    cEarnings earnings;
};

TEST(SponsorBonus, TheInstalmentFirstThenThePercentageWithRemaindersDropped) {
    struct Case {
        uint32_t total;
        uint8_t instalments;
        uint32_t percent;
        uint32_t bonus;
    };
    // Dropping remainders at both steps gives 999 / 4 = 249, then 5% of 249 = 12.45, so 12. Zero
    // instalments must give 0 instead of dividing. The last two rows exceed 32 bits if the
    // percentage is multiplied in plain uint32_t: 2'000'000'000 * 10 is already too large, yet the
    // answer 200'000'000 fits.
    const Case cases[] = {
        {1'000'003, 4, 10, 25'000}, {1'000'003, 4, 15, 37'500}, {999, 4, 5, 12},      {1'000'000, 3, 20, 66'666},
        {7, 2, 50, 1},              {1'000'000, 0, 20, 0},      {4'294'967'295u, 1, 50, 2'147'483'647u},
        {4'000'000'000u, 2, 10, 200'000'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KT_Sponsor_Bonus(c.total, c.instalments, c.percent), c.bonus) << c.total << " / " << +c.instalments;
}

TEST_F(BoardHandlers, SponsorBonusesPayBeforeTheArgumentIsChecked) {
    Sponsor(1'000'003, 4);
    User_Contract(30'000, 7'000, 50'000);
    struct Case {
        int32_t type;
        cID argument;
        int32_t result;
        KT_Money bonus;
        // Zero marks a type that pays the club alone, with no personal bonus.
        int32_t manager_kind;
        uint32_t manager_bonus;
    };
    // One instalment is 1'000'003 / 4 = 250'000, so 626 pays 20% = 50'000 and 641 pays 50% =
    // 125'000. The rows with results 9 and 7 pass the wrong kind of competition: no template is
    // drawn, but the money is still booked.
    const Case cases[] = {
        {626, League_ID(3), 0, 50'000, 20, 30'000},
        {626, cID(KTCORE_TYPEID_Cup, 3), 9, 50'000, 20, 30'000},
        {629, cID(KTCORE_TYPEID_Cup, 5), 0, 37'500, 11, 7'000},
        {629, League_ID(5), 7, 37'500, 11, 7'000},
        {632, cID(KTCORE_TYPEID_Cup, 5), 0, 25'000, 11, 7'000},
        {641, cID(), 0, 125'000, 11, 50'000},
        {644, cID(), 0, 50'000, 11, 50'000},
        {635, cID(), 0, 25'000, 0, 0},
        {638, cID(), 0, 12'500, 0, 0},
        {647, cID(), 0, 25'000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " with " + std::to_string(c.argument.GetValue()));
        // The tallies add up over calls, so without clearing them and the recorder each row would
        // also see the payments of the rows before it.
        user->accounts.Clear_Tallies();
        earnings.paid.clear();
        // With the first draw forced to 4, a successful call is expected to land on the line just
        // after the type's own number.
        const Outcome outcome = Call(c.type, {c.argument}, 4);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.result == 0 ? c.type + 1 : 0);
        EXPECT_EQ(Tally(25), c.bonus);
        EXPECT_EQ(user->accounts.last_sponsorship, c.bonus);
        EXPECT_EQ(Tokens().money, c.bonus);
        if (c.manager_kind != 0) {
            EXPECT_EQ(Tally(c.manager_kind), static_cast<KT_Money>(c.manager_bonus));
            ASSERT_EQ(earnings.paid.size(), 1u);
            EXPECT_EQ(earnings.paid[0].user, User_ID(1));
            EXPECT_EQ(earnings.paid[0].amount, c.manager_bonus);
        } else {
            EXPECT_TRUE(earnings.paid.empty());
        }
    }
}

TEST_F(BoardHandlers, WithoutAUserOrAnInstalmentNothingIsPaid) {
    struct Case {
        std::string name;
        bool current_user;
        uint8_t instalments;  // 255: no deal at all
    };
    const Case cases[] = {{"no current user", false, 4}, {"no instalments", true, 0}, {"no deal", true, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Contracts outlast a row, so the previous row's deal would otherwise still pay in the "no
        // deal" row.
        KT_Contracts().Clear();
        if (c.instalments != 255) Sponsor(1'000'000, c.instalments);
        // The personal terms are present in every row, so an empty recorder shows that the
        // manager's bonus is also held back when the sponsor bonus cannot be paid.
        User_Contract(30'000, 7'000, 50'000);
        core().users.current_user = c.current_user ? user : nullptr;
        user->accounts.Clear_Tallies();
        for (int32_t type : {626, 629, 632, 635, 638, 641, 644, 647}) {
            const Outcome outcome = Call(type, {League_ID(3)});
            EXPECT_EQ(outcome.result, 1) << type;
            // Giving up must leave the game's random stream where it was.
            EXPECT_EQ(outcome.steps, 0);
        }
        EXPECT_EQ(Tally(25), 0);
        EXPECT_EQ(Tally(20), 0);
        EXPECT_TRUE(earnings.paid.empty());
    }
}

TEST_F(BoardHandlers, AUserWithoutAContractGetsOnlyTheClubBonus) {
    Sponsor(400'000, 2);
    // Half of the 400'000 / 2 = 200'000 instalment is 100'000. The missing personal contract does
    // not turn the message down.
    const Outcome outcome = Call(641, {});
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(Tally(25), 100'000);
    EXPECT_EQ(Tally(11), 0);
    EXPECT_TRUE(earnings.paid.empty());
}

TEST_F(BoardHandlers, BoardAndClubMoneyByTable) {
    Club(12).balance = -5000;
    Club(13).balance = 720'000;
    Club(13).stadium = cID(KTCORE_TYPEID_Stadium, 13);
    // Club 12 has a ground too, so an empty stadium token in its rows means the handler did not
    // write one, not that there was none to write.
    Club(12).stadium = cID(KTCORE_TYPEID_Stadium, 12);
    const cID c12 = Club_ID(12), c13 = Club_ID(13), none;
    struct Case {
        std::string name;
        int32_t type;
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;
        cID club1;
        int32_t money;
        int32_t number1;
        cID stadium;
    };
    // Failed rows also pin what was written before the refusal: 687 leaves the bad id in the first
    // club slot while 704 leaves that slot empty, and 706 keeps the 25'000 although no club
    // follows. In 1631 the ground comes from the third id, not from the club named first.
    const std::vector<Case> cases = {
        {"chairman pair", 3254, {}, 7, 0, 3255, none, 0, 0, none},
        {"fixed", 3285, {}, 7, 0, 3285, none, 0, 0, none},
        {"request granted", 1675, {}, 8, 0, 1675, none, 0, 0, none},
        {"refused request", 1673, {}, 9, 0, 1674, none, 0, 0, none},
        {"TV money", 3287, {cID::FromValue(90'000)}, 5, 0, 3289, none, 90'000, 0, none},
        {"TV money raised", 3290, {cID::FromValue(135'000)}, 5, 0, 3290, none, 135'000, 0, none},
        {"TV deal", 667, {cID::FromValue(5), cID::FromValue(3)}, 4, 0, 668, none, 5, 3, none},
        {"finances fall", 687, {c12}, 5, 0, 688, c12, 0, 0, none},
        {"finances fall, no club", 687, {cID(KTCORE_TYPEID_League, 12)}, 5, 4, 0, cID(KTCORE_TYPEID_League, 12), 0, 0, none},
        {"finances rise, no club written", 704, {cID(KTCORE_TYPEID_League, 12)}, 5, 4, 0, none, 0, 0, none},
        {"finances rise", 704, {c13}, 5, 0, 705, c13, 0, 0, none},
        {"a slight fall", 689, {c13}, 5, 0, 691, c13, 0, 0, none},
        {"negative balance shows 0", 1197, {c12}, 3, 0, 1197, c12, 0, 0, none},
        {"balance", 1197, {c13}, 4, 0, 1198, c13, 720'000, 0, none},
        {"a club the game does not hold", 1197, {Club_ID(44)}, 4, 4, 0, Club_ID(44), 0, 0, none},
        {"income offer", 706, {cID::FromValue(25'000), c13}, 4, 0, 707, c13, 25'000, 0, cID(KTCORE_TYPEID_Stadium, 13)},
        {"income offer without a club", 706, {cID::FromValue(25'000)}, 4, 4, 0, none, 25'000, 0, none},
        {"full ground", 1628, {c12, cID::FromValue(40'000)}, 5, 0, 1630, c12, 0, 40'000, none},
        {"full ground elsewhere", 1631, {c12, cID::FromValue(9'000), c13}, 5, 0, 1633, c12, 0, 9'000,
         cID(KTCORE_TYPEID_Stadium, 13)},
        {"full ground, no second club", 1631, {c12, cID::FromValue(9'000)}, 5, 4, 0, c12, 0, 9'000, none},
        {"ground", 957, {c13}, 13, 0, 963, c13, 0, 0, cID(KTCORE_TYPEID_Stadium, 13)},
        {"new year", 840, {}, 13, 0, 841, none, 0, 0, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(c.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        // Types 3285 and 3290 use a fixed line, so they succeed without a draw; the other
        // successful rows take exactly one step.
        EXPECT_EQ(outcome.steps, c.drawn == 0 || c.type == 3285 || c.type == 3290 ? 0 : 1);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().money, c.money);
        EXPECT_EQ(Tokens().numbers[0], c.number1);
        EXPECT_EQ(Tokens().stadium, c.stadium);
    }
}

TEST_F(BoardHandlers, LeagueReportsNameTheUsersLeagueWhenHeHasAClub) {
    for (int32_t type : {892, 3264, 3267, 3270, 3273, 3276, 3287}) {
        const Outcome outcome = Call(type, {cID::FromValue(1)}, 3);
        EXPECT_EQ(outcome.result, 0) << type;
        EXPECT_EQ(outcome.drawn, type) << type;
        EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION) << type;
    }
    // This changes the fixture's user for the rest of the test, so it follows the loop. The
    // message is still drawn without a club, only its league stays empty.
    user->Set_Club_ID(cID());
    const Outcome outcome = Call(3264, {}, 4);
    EXPECT_EQ(outcome.drawn, 3265);
    EXPECT_EQ(Tokens().league_1, 0) << "left empty";
}

TEST_F(BoardHandlers, TheClubWordByKind) {
    struct Case {
        int32_t kind;
        uint16_t club;
        int32_t result;
        int32_t drawn;
    };
    // The kind picks the group of lines, not the type number: with the draw forced to 4, kind 3
    // gives 965 and kind 1 gives 974. Kinds outside 1 to 4 return 1, and club 0 stands for an
    // empty id, which returns 4.
    const Case cases[] = {{1, 12, 0, 974}, {2, 12, 0, 971}, {3, 12, 0, 965}, {4, 12, 0, 968},
                          {0, 12, 1, 0},   {5, 12, 1, 0},   {-1, 12, 1, 0},  {1, 0, 4, 0},
                          {2, USER_CLUB, 0, 971}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.club));
        const cID club = c.club != 0 ? Club_ID(c.club) : cID();
        // A kind of -1 travels as 0xFFFFFFFF inside the id and must still be refused.
        const Outcome outcome = Call(973, {cID::FromValue(static_cast<uint32_t>(c.kind)), club}, 4);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        // Only the missing club skips the token checks. Rows refused for their kind go on, since
        // the staff and manager tokens are expected to be filled even then.
        if (c.result == 4) continue;
        EXPECT_EQ(Tokens().staff, club);
        // At the user's club the manager token holds the user's id; elsewhere it holds the club's
        // own id.
        EXPECT_EQ(Tokens().manager, c.club == USER_CLUB ? User_ID(1) : club);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
