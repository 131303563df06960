/** @file cKT_Contract_Talks_test.cpp The user's club renews a player's contract on agreed terms, or is told why not. */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BPC_Debug.h"
#include "KT_ClubWorld.h"
#include "cKTT_Contract.h"
#include "cKT_Contract_Talks.h"
#include "cKT_Contracts.h"
#include "cKT_Game_Club_Queries.h"
#include "cKT_TransferList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Date;
using club_test::Player_ID;
using Talks = cKT_Contract_Talks;

constexpr uint16_t USER_CLUB = 4;
constexpr uint16_t OTHER_CLUB = 5;
// The first two are the user's players, the third belongs to the other club, and the last is in
// the user's squad but is given no contract.
constexpr uint16_t KEEPER = 1, STRIKER = 2, STRANGER = 3, UNSIGNED = 4;
// Differs from the 7000 offered in the tests, so a wage that changed when it should not have is
// noticed.
constexpr uint32_t OLD_WAGE = 3000;

// Collects the debug output. The text lives outside the fixture because the hook that fills it is
// a lambda without captures and cannot reach a member.
std::string& Printed() {
    static std::string text;
    return text;
}

// Fixture for renewal talks: two clubs, a user in charge of one, and players whose contracts are
// made through real offers. Checks compare the contract in the list with the player's own record,
// since a renewal has to keep the two in step.
class ContractTalks : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Contracts().Clear();
        KT_TransferList().Reset();
        Add_Club(USER_CLUB, 60);
        Add_Club(OTHER_CLUB, 60);
        ASSERT_EQ(core().users.Create_Item(1), 1);
        core().users.current_user = core().users.Item_At(1);
        core().users.current_user->Set_Club_ID(Club_ID(USER_CLUB));
        // Set before any contract is made, because terms count from today: one year agreed on 10
        // March 2011 ends on 30 June 2012.
        core().clock.now = Date(10, 3, 2011);
        // The position decides which bonus a contract carries: position 1 gets the clean sheet
        // bonus, and the striker's 15 below the goal bonus.
        Add_Player(*core().clubs.Get(USER_CLUB), KEEPER, 60).Set_Position(1);
        Add_Player(*core().clubs.Get(USER_CLUB), STRIKER, 60).Set_Position(15);
        Add_Player(*core().clubs.Get(OTHER_CLUB), STRANGER, 60);
        Add_Player(*core().clubs.Get(USER_CLUB), UNSIGNED, 60);
        Start_Talks();
        // The hook is global and stays in place until TearDown puts the default back.
        BPC_DebugOutput = [](const char* text) { Printed() += text; };
    }
    // The user at his club, his two players and the stranger on their first contracts, no offers, nothing logged.
    void Start_Talks() {
        // Also called between the cases of a table, so it undoes what a case may have changed: the
        // user's club, the loan, the transfer offers and the contracts. It leaves the clock alone.
        core().users.current_user->Set_Club_ID(Club_ID(USER_CLUB));
        Player(KEEPER).Set_Loan_Club(0);
        KT_TransferList().Reset();
        KT_Contracts().Clear();
        for (uint16_t player : {KEEPER, STRIKER, STRANGER}) {
            cKTT_Offer_Terms offer;
            offer.player = Player_ID(player);
            offer.club = Club_ID(player == STRANGER ? OTHER_CLUB : USER_CLUB);
            offer.salary = OLD_WAGE;
            offer.contract_years = 1;
            ASSERT_NE(cKTT_Contract::Create_From_Offer(offer), nullptr);
        }
        // Emptied last, so that anything logged while the contracts were made does not count as an
        // answer of the talks.
        Printed().clear();
    }
    void TearDown() override {
        BPC_DebugOutput = BPC_DefaultDebugOutput;
        KT_Contracts().Clear();
        KT_TransferList().Reset();
        core().users.current_user = nullptr;
        ClubWorld::TearDown();
    }
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    // Gives null when club and player have no contract together, so tests check the result before
    // reading it.
    static const cKTT_Contract* Contract_Of(uint16_t player, uint16_t club) {
        return static_cast<const cKTT_Contract*>(KT_Contracts().Find_Contract(Club_ID(club), Player_ID(player)));
    }
};

// The end is 30 June of the current year plus the seasons agreed: 2011 + 2 gives 2013, and 2012 +
// 2 gives 2014. The renewal date lies a year before it. The single bonus of 900 goes to the field
// that suits the player's position, and the other one stays 0.
TEST_F(ContractTalks, AgreedTermsBecomeHisContractBeforeOrAfterItRunsOut) {
    const struct {
        const char* what;
        uint16_t player;
        KT_GameTime today;
        Talks::Answer answer;
        KT_GameTime end, renewal;
        uint32_t clean_sheet, goal;
    } cases[] = {
        // Two seasons from March: a year before the end is still ahead.
        {"a keeper in March", KEEPER, Date(10, 3, 2011), Talks::RENEWED, Date(30, 6, 2013), Date(30, 6, 2012), 900, 0},
        // His contract ended on 30 June; he stayed, and talks still make him a new one.
        {"a striker run out", STRIKER, Date(5, 7, 2012), Talks::RENEWED, Date(30, 6, 2014), Date(30, 6, 2013), 0, 900},
    };
    for (const auto& c : cases) {
        // The clock jumps without any contract days being run, so the striker's contract is past
        // its end but has not been processed.
        core().clock.now = c.today;
        EXPECT_EQ(Talks::Renew_Contract(Player_ID(c.player), {7000, 2, 900}), c.answer) << c.what;
        // Looked up after the talks, so the checks read whichever contract is now in force.
        const cKTT_Contract* contract = Contract_Of(c.player, USER_CLUB);
        ASSERT_NE(contract, nullptr) << c.what;
        EXPECT_EQ(contract->end, c.end) << c.what;
        EXPECT_EQ(contract->start, c.today) << c.what;
        EXPECT_EQ(contract->wage, 7000u) << c.what;
        EXPECT_EQ(contract->clean_sheet_bonus, c.clean_sheet) << c.what;
        EXPECT_EQ(contract->goal_bonus, c.goal) << c.what;
        EXPECT_EQ(Player(c.player).Get_Contract_End(), c.end) << c.what;
        EXPECT_EQ(Player(c.player).Get_Renewal_Date(), c.renewal) << c.what;
        EXPECT_EQ(Player(c.player).Get_Contract_Salary(), 7000) << c.what;
        EXPECT_EQ(Player(c.player).Get_Club_ID(nullptr), Club_ID(USER_CLUB)) << c.what;
    }
    EXPECT_EQ(Printed(), "") << "an agreement logs nothing";
}

// Each case spoils one thing and leaves the rest acceptable, so the answer can be traced to it.
// The limits are tried at the first value beyond them: 0 and 6 seasons, one past the wage field,
// one past the largest bonus.
TEST_F(ContractTalks, RefusedTermsChangeNothingAndSayWhy) {
    const cKT_Contract_Talk_Terms fair{7000, 2, 900};
    const struct {
        const char* what;
        cID player;
        cKT_Contract_Talk_Terms terms;
        std::function<void()> before;
        Talks::Answer answer;
    } cases[] = {
        {"an empty id", cID(), fair, nullptr, Talks::NO_PLAYER},
        {"a club's id", Club_ID(USER_CLUB), fair, nullptr, Talks::NO_PLAYER},
        {"a player nobody has", Player_ID(99), fair, nullptr, Talks::NO_PLAYER},
        {"another club's player", Player_ID(STRANGER), fair, nullptr, Talks::NOT_USERS_PLAYER},
        {"the user without a club", Player_ID(KEEPER), fair,
         [this] { core().users.current_user->Set_Club_ID(cID()); }, Talks::NOT_USERS_PLAYER},
        {"lent to another club", Player_ID(KEEPER), fair,
         [this] { Player(KEEPER).Set_Loan_Club(OTHER_CLUB); }, Talks::ON_LOAN},
        {"in the squad without a contract", Player_ID(UNSIGNED), fair, nullptr, Talks::NO_CONTRACT},
        {"his transfer completing", Player_ID(KEEPER), fair,
         [] {
             cKT_TransOffer offer(Player_ID(KEEPER), Club_ID(OTHER_CLUB));
             offer.state = cKT_TransOffer::STATE_COMPLETION;
             KT_TransferList().AddTransOffer(&offer);
         },
         Talks::MOVE_UNDER_WAY},
        {"no seasons", Player_ID(KEEPER), {7000, 0, 900}, nullptr, Talks::BAD_SEASONS},
        {"six seasons", Player_ID(KEEPER), {7000, 6, 900}, nullptr, Talks::BAD_SEASONS},
        {"negative seasons", Player_ID(KEEPER), {7000, -3, 900}, nullptr, Talks::BAD_SEASONS},
        {"no wage", Player_ID(KEEPER), {0, 2, 900}, nullptr, Talks::BAD_WAGE},
        {"a wage past the wage field", Player_ID(KEEPER), {cKTT_Contract::WAGE_BITS + 1, 2, 900}, nullptr,
         Talks::BAD_WAGE},
        {"a bonus fifteen goals would overflow", Player_ID(KEEPER), {7000, 2, Talks::MAX_BONUS + 1}, nullptr,
         Talks::BAD_BONUS},
    };
    for (const auto& c : cases) {
        Start_Talks();
        // Runs after the reset, which would otherwise undo it. Cases without a special situation
        // leave it null.
        if (c.before) c.before();
        // Taken before the talks and read again after them: a refusal must leave this very
        // contract in place, not swap it for an equal one.
        const cKTT_Contract* contract = Contract_Of(KEEPER, USER_CLUB);
        ASSERT_NE(contract, nullptr);
        const KT_GameTime end = contract->end, renewal = Player(KEEPER).Get_Renewal_Date();
        // The whole word is compared, so a change to any of its bits shows, not just one to the
        // wage.
        const uint32_t wage_word = Player(KEEPER).Get_Wage_Word();
        EXPECT_EQ(Talks::Renew_Contract(c.player, c.terms), c.answer) << c.what;
        EXPECT_EQ(contract->end, end) << c.what;
        EXPECT_EQ(contract->wage, OLD_WAGE) << c.what;
        EXPECT_EQ(Contract_Of(STRANGER, OTHER_CLUB)->wage, OLD_WAGE) << c.what;
        EXPECT_EQ(Player(KEEPER).Get_Renewal_Date(), renewal) << c.what;
        EXPECT_EQ(Player(KEEPER).Get_Wage_Word(), wage_word) << c.what;
        // The reason must reach the log in the same words that Answer_Text gives for the returned
        // answer.
        EXPECT_NE(Printed().find(Talks::Answer_Text(c.answer)), std::string::npos) << c.what << ": " << Printed();
    }
}

// The squad screen's list of contracts ending within a year asks the game for each player's contract end: the
// game's own answer comes from its contract list, and follows a renewal.
TEST_F(ContractTalks, TheGameTellsTheEndOfTheLiveContractBetweenClubAndPlayer) {
    cKT_Game_Club_Queries game;
    const auto end_of = [&](uint16_t club, uint16_t player) {
        // Starts at 1, so a query that claimed success without filling in the end would give 1,
        // neither a real date nor the 0 used here for "no contract".
        KT_GameTime end = 1;
        return game.Find_Contract_End(Club_ID(club), Player_ID(player), &end) ? end : KT_GameTime{0};
    };
    EXPECT_EQ(end_of(USER_CLUB, KEEPER), Date(30, 6, 2012));
    EXPECT_EQ(end_of(OTHER_CLUB, STRANGER), Date(30, 6, 2012));
    EXPECT_EQ(end_of(USER_CLUB, STRANGER), 0u) << "no contract between them";
    EXPECT_EQ(end_of(USER_CLUB, UNSIGNED), 0u) << "in the squad without a contract";
    ASSERT_EQ(Talks::Renew_Contract(Player_ID(KEEPER), {7000, 2, 900}), Talks::RENEWED);
    EXPECT_EQ(end_of(USER_CLUB, KEEPER), Date(30, 6, 2013));
    // The end may be left out when only the existence of a contract matters.
    EXPECT_TRUE(game.Find_Contract_End(Club_ID(USER_CLUB), Player_ID(KEEPER), nullptr));
}

TEST_F(ContractTalks, WhatThePlayerWantsIsTermsTheTalksCanAgree) {
    // 25 in March: three seasons are what he asks.
    Player(STRIKER).Set_DOB(core().clock.now - 25 * KT_MINUTES_PER_YEAR - 1440);
    cKT_Contract_Talk_Terms wanted;
    ASSERT_TRUE(Talks::Get_Contract_Wanted(Player_ID(STRIKER), Club_ID(USER_CLUB), &wanted));
    EXPECT_EQ(wanted.seasons, 3);
    EXPECT_GT(wanted.wage, 0u);
    EXPECT_LE(wanted.wage, cKTT_Contract::WAGE_BITS);
    EXPECT_GT(wanted.bonus, 0u) << "a striker asks a goal bonus";
    // What he asks for is passed on unchanged, so the demand has to stay within the limits that
    // Renew_Contract enforces.
    EXPECT_EQ(Talks::Renew_Contract(Player_ID(STRIKER), wanted), Talks::RENEWED);
    EXPECT_EQ(Contract_Of(STRIKER, USER_CLUB)->goal_bonus, wanted.bonus);

    // Recognisable values that a failed question must leave alone. The failing pairs are an
    // unknown player, an unknown club, and a player's id where a club's belongs.
    const cKT_Contract_Talk_Terms untouched{1, 1, 1};
    for (const auto& [player, club] : {std::pair{Player_ID(99), Club_ID(USER_CLUB)},
                                       std::pair{Player_ID(STRIKER), Club_ID(99)},
                                       std::pair{Player_ID(STRIKER), Player_ID(STRIKER)}}) {
        cKT_Contract_Talk_Terms out = untouched;
        EXPECT_FALSE(Talks::Get_Contract_Wanted(player, club, &out));
        EXPECT_EQ(out.wage, 1u);
        EXPECT_EQ(out.seasons, 1);
    }
    // Here, unlike with the contract end query, leaving out the result is refused even though
    // player and club are valid.
    EXPECT_FALSE(Talks::Get_Contract_Wanted(Player_ID(STRIKER), Club_ID(USER_CLUB), nullptr));
}

}  // namespace

namespace {

// A bonus is paid as (matches counted) x bonus in 32 bits and posted as a signed sum of money: a bonus that
// the payment cannot hold must be refused like a wage past the wage field, never stored.
TEST_F(ContractTalks, ABonusThePaymentCannotHoldIsRefused) {
    // The third value looks harmless, as it fits a signed sum, but seven clean sheets make 7 x
    // 536870912 = 3758096384, beyond the signed limit of 2147483647. It would be posted as a
    // negative amount.
    for (const uint32_t bonus : {0x80000000u, 0xFFFFFFFFu, 0x20000000u}) {
        Start_Talks();
        const cKTT_Contract* contract = Contract_Of(KEEPER, USER_CLUB);
        ASSERT_NE(contract, nullptr);
        const uint32_t before = contract->clean_sheet_bonus;
        // Any refusal will do here; the exact answer is checked in the table of refused terms.
        EXPECT_NE(Talks::Renew_Contract(Player_ID(KEEPER), {7000, 2, bonus}), Talks::RENEWED) << bonus;
        EXPECT_EQ(contract->clean_sheet_bonus, before) << bonus << ": stored, and seven clean sheets pay "
                                                       << static_cast<KT_Money>(7u * contract->clean_sheet_bonus);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
