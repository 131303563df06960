/** @file cKT_TransOffer_Evaluation_test.cpp Offer evaluation: contract lengths by age, the player's demands, the club's valuation, generated terms and counters. */
#include <gtest/gtest.h>

#include "BPC_Random.h"
#include "KT_ClubWorld.h"
#include "KT_Money_Steps.h"
#include "KT_Positions.h"
#include "cKT_TransferList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Player_ID;

// The demand and target tests depend on the gap between the two clubs: the seller is set up with
// 60 and the bidder with 50.
constexpr uint16_t SELLER = 5;
constexpr uint16_t BUYER = 6;
// A round million makes percentages easy to read: a fee of 500,000 is 50 percent of the worth and
// 8,000,000 is eight times it.
constexpr int32_t WORTH = 1000000;

// Every test starts with player 1 at the selling club, aged 25 and worth 1,000,000. Offers are
// cheap copies made on demand, while the player is the one shared object: a test that changes his
// age, position, worth or club changes what every later offer in that test scores.
class OfferEvaluation : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        Add_Club(SELLER, 60);
        Add_Club(BUYER, 50);
        // The selling club has to exist before this line, because the lookup result is
        // dereferenced without a check.
        Add_Player(*core().clubs.Get(SELLER), 1, 60).Set_Value_Cache(WORTH);
        // The clock must be set before the age, since the birth date is counted back from it.
        core().clock.now = 40u * KT_MINUTES_PER_YEAR;
        Set_Age(25);
    }
    cKT_Player& Player() { return *core().players.Item_At(1); }
    // The extra 1440 minutes put the birth one day further back, so the player has just passed the
    // birthday instead of standing on its edge. For age 25 at the start of year 40 the birth falls
    // one day before the start of year 15.
    void Set_Age(uint32_t age) { Player().Set_DOB(core().clock.now - age * KT_MINUTES_PER_YEAR - 1440); }
    // Each call builds a new offer with the constructor's terms, so terms set on one offer never
    // reach the next.
    cKT_TransOffer Offer() { return cKT_TransOffer(Player_ID(1), Club_ID(BUYER)); }
};

// The length does not simply fall with age. It climbs from 3 years at 18 to 5 at 20, drops back to
// 3 at 25, rises again to 4 at 29 and settles at 2 from 33. The cases sit on both sides of each
// change, so moving a band by one year fails here.
TEST_F(OfferEvaluation, ContractYearsFollowTheAgeBands) {
    const struct {
        uint32_t age;
        int32_t years;
    } cases[] = {{16, 3}, {18, 3}, {19, 4}, {20, 5}, {22, 5}, {23, 4}, {24, 4}, {25, 3},
                 {28, 3}, {29, 4}, {31, 4}, {32, 3}, {33, 2}, {36, 2}, {41, 2}};
    for (const auto& c : cases) {
        Set_Age(c.age);
        EXPECT_EQ(Offer().Get_Contract_Years_For_Age(), c.years) << c.age;
    }
    // An offer whose player cannot be found still gets a usable length of one year.
    EXPECT_EQ(cKT_TransOffer(cID(), Club_ID(BUYER)).Get_Contract_Years_For_Age(), 1);
}

// The percentage is cut off, not rounded: 7,999,999 against 1,000,000 gives 799. At eight times
// the worth it falls to a flat 150, so it does not keep growing with the fee. The fee of
// 4,000,000,000 does not fit a signed 32-bit number and must still land on 150.
TEST_F(OfferEvaluation, FeePercentAgainstTheWorth) {
    const struct {
        uint32_t fee;
        int16_t percent;
    } cases[] = {{0, 0}, {500000, 50}, {1000000, 100}, {7999999, 799}, {8000000, 150}, {4000000000u, 150}};
    for (const auto& c : cases) {
        cKT_TransOffer offer = Offer();
        offer.fee = c.fee;
        EXPECT_EQ(offer.Calc_Fee_Percent(), c.percent) << c.fee;
    }
    // A worth of zero cannot be divided by, so the result is the same flat 150 even though this
    // offer has no fee.
    Player().Set_Value_Cache(0);
    EXPECT_EQ(Offer().Calc_Fee_Percent(), 150) << "no fee for a worthless player";
}

// Without instalments the adjustment is zero, even with only 50 percent up front. With them it
// depends on both numbers and is not a straight slope: 60 percent with 12 instalments costs 9
// points, while 70 percent with 13 costs only 2.
TEST_F(OfferEvaluation, PaymentTermsAdjustTheValuation) {
    const struct {
        uint8_t upfront, instalments;
        int16_t adjustment;
    } cases[] = {{50, 0, 0}, {100, 0, 0}, {50, 1, -5}, {60, 5, -5}, {70, 6, -5}, {80, 7, -2},
                 {90, 10, -5}, {60, 12, -9}, {70, 13, -2}, {100, 11, -5}};
    for (const auto& c : cases) {
        cKT_TransOffer offer = Offer();
        // The fields are written directly, so that pairs such as 100 percent up front with 11
        // instalments reach the scorer exactly as given.
        offer.upfront_percent = c.upfront;
        offer.instalments = c.instalments;
        // The conversion to int makes the stream print a number; a uint8_t would be printed as a
        // character.
        EXPECT_EQ(offer.Calc_Payment_Adjustment(), c.adjustment) << int{c.upfront} << " " << int{c.instalments};
    }
}

// The clauses lower the valuation and the sell-on share raises it. In the first case clause B
// gives -28, the base of -8 and a further -20 for its terms. In the second, -180 is twice the -90
// the same clause would give before the doubling for age.
TEST_F(OfferEvaluation, ClauseAndSellOnAdjustmentsByAgeAndRole) {
    const struct {
        uint32_t age;
        uint8_t position;
        uint8_t a_condition, a_share, b_condition, b_share, sell_on;
        int16_t a, b, s;
    } cases[] = {
        {25, 15, 20, 10, 30, 20, 30, -4, -28, 12},  // attacker: clause B base -8
        {33, 10, 10, 20, 50, 10, 15, -7, -180, 1},  // midfielder past 32: clause B doubled
        {35, 1, 30, 10, 10, 10, 5, -17, -20, 0},    // defender: no clause B base
        {28, 10, 25, 10, 0, 10, 12, 0, 0, 0},       // odd condition, no B condition, odd sell-on
    };
    for (const auto& c : cases) {
        // Age and position stay on the shared player between cases, so both are set every time.
        Set_Age(c.age);
        Player().Set_Position(c.position);
        cKT_TransOffer offer = Offer();
        offer.clause_a_condition = c.a_condition;
        offer.clause_a_share = c.a_share;
        offer.clause_b_condition = c.b_condition;
        offer.clause_b_share = c.b_share;
        offer.sell_on_percent = c.sell_on;
        EXPECT_EQ(offer.Calc_Clause_A_Adjustment(), c.a) << c.age;
        EXPECT_EQ(offer.Calc_Clause_B_Adjustment(), c.b) << c.age;
        EXPECT_EQ(offer.Calc_Sell_On_Adjustment(), c.s) << c.age;
    }
}

// The fee counts as 150 although it is 800 percent of the worth, and paying half of it over 12
// instalments takes off 10. The clauses of a new offer add nothing, which leaves 140.
TEST_F(OfferEvaluation, EightTimesTheWorthValuesAt150WhateverTheTerms) {
    cKT_TransOffer offer = Offer();
    offer.fee = 8 * WORTH;
    offer.Set_Upfront_And_Instalments(50, 12);
    EXPECT_EQ(offer.Calc_Fee_Percent(), 150);
    EXPECT_EQ(offer.Calc_Club_Valuation(), 150 - 10);
    // The valuation is also stored in the offer, so a reader of the field sees the result of the
    // last calculation.
    EXPECT_EQ(offer.club_score, 140);
}

// Each position should ask for exactly one of the two bonuses. Both are compared with the expected
// flag, so an unwanted bonus fails as surely as a missing one.
TEST_F(OfferEvaluation, DemandsCarryTheBonusOfTheRoleAndReachTheTarget) {
    const struct {
        uint8_t position;
        bool clean_sheet, goal;
    } cases[] = {{5, true, false}, {2, true, false}, {10, false, true}, {15, false, true}};
    for (const auto& c : cases) {
        Player().Set_Position(c.position);
        cKT_TransOffer offer = Offer();
        offer.Calc_Contract_Demands();
        EXPECT_EQ(offer.clean_sheet_bonus != 0, c.clean_sheet) << int{c.position};
        EXPECT_EQ(offer.goal_bonus != 0, c.goal) << int{c.position};
        EXPECT_EQ(offer.contract_years, 3);
        // The amounts climb in steps until a score is reached, so a score may overshoot its goal.
        // That is why these checks ask for at least the goal and not for equality.
        EXPECT_GE(offer.Calc_Signing_Fee_Score(), 5);
        EXPECT_GE(offer.Calc_Contract_Score(), offer.acceptance_target) << int{c.position};
    }
}

// The demands worked out term by term through the offer's own scorers, each reading the player afresh.
void Demands_By_The_Scorers(cKT_TransOffer& offer) {
    // Raises one amount of the offer until its score reaches the goal. The amount is a reference
    // to the offer's own field, so the scorer sees each new value. An amount of zero is stepped
    // from the smallest step, so the first sum tried is the one above it. If the score is good
    // enough at the start, the amount stays as it was.
    const auto raise = [](uint32_t& amount, int32_t goal, const auto& score) {
        while (score() < goal) {
            const uint32_t next = Step_Up(0, amount == 0 ? Smallest_Step(0) : amount);
            // At the top of the step table the next amount is no larger. Without this exit a goal
            // that cannot be reached would loop forever.
            if (next <= amount) return;
            amount = next;
        }
    };
    offer.contract_years = static_cast<uint16_t>(offer.Get_Contract_Years_For_Age());
    // The climb starts from whatever the fields hold, so amounts left from earlier would both skip
    // steps and count in the contract score.
    offer.signing_fee = offer.goal_bonus = offer.clean_sheet_bonus = 0;
    raise(offer.signing_fee, 5, [&] { return offer.Calc_Signing_Fee_Score(); });
    const cKT_Player* player = KT_Find_Player(offer.player);
    // A missing player gets group 0, which matches neither bonus below, so both stay at zero.
    const uint8_t group = player != nullptr ? Get_Position_Group(player->Get_Position()) : 0;
    if (group == 1 || group == 4)
        raise(offer.clean_sheet_bonus, group == 1 ? 4 : 5, [&] { return offer.Calc_Clean_Sheet_Score(); });
    if (group == 2 || group == 3) raise(offer.goal_bonus, 1, [&] { return offer.Calc_Goal_Bonus_Score(); });
    // The climb carries on from the unrounded amount, and the salary receives a rounded copy.
    // Stepping from the rounded salary instead could follow a different series of amounts.
    uint32_t amount = Smallest_Step(0);
    int32_t target = 100;
    for (;;) {
        const uint32_t next = Step_Up(0, amount);
        // When the table ends, the salary keeps the last amount tried even though the target was
        // not met.
        if (next <= amount) break;
        amount = next;
        offer.salary = Round_To_Step(0, amount);
        // The player's own target: the club's, but a clubless player's is the flat 110.
        if (player != nullptr) target = player->Get_Club() == nullptr ? 110 : offer.Calc_Club_Acceptance(false);
        // The target is worked out again on every pass, just before this comparison. Without a
        // player it stays at the 100 it started with.
        if (offer.Calc_Contract_Score() >= target) break;
    }
    offer.acceptance_target = static_cast<int16_t>(target);
}

// The offer's own calculation and the slow one above must agree in every field. The cases mix
// positions, ages, term flags, a worth of zero and players without a club, so a shortcut that
// holds only for common players is caught.
TEST_F(OfferEvaluation, DemandsMatchTheTermByTermScoresForEveryRoleAgeAndTerm) {
    const struct {
        uint8_t position;
        uint32_t age;
        uint8_t term_flags;
        int32_t worth;
        bool clubless;
    } cases[] = {{5, 25, 0, WORTH, false},
                 {2, 19, cKT_TransOffer::TERM_SIGNING_FEE_OK, WORTH, false},
                 {10, 33, 0, 30000000, false},
                 {15, 17, cKT_TransOffer::TERM_FLAT_TARGET, 0, false},
                 {0, 29, 0, WORTH, true},
                 {12, 22, 0, 250000, true}};
    for (const auto& c : cases) {
        Player().Set_Position(c.position);
        Player().Set_Value_Cache(c.worth);
        Player().Set_Contract_Club_ID(c.clubless ? cID() : Club_ID(SELLER));
        Set_Age(c.age);
        cKT_TransOffer fast = Offer();
        fast.term_flags = c.term_flags;
        // The copy is taken before either calculation runs, so both start from the same terms and
        // flags.
        cKT_TransOffer full = fast;
        fast.Calc_Contract_Demands();
        Demands_By_The_Scorers(full);
        const int what = c.position;
        EXPECT_EQ(fast.contract_years, full.contract_years) << what;
        EXPECT_EQ(fast.signing_fee, full.signing_fee) << what;
        EXPECT_EQ(fast.goal_bonus, full.goal_bonus) << what;
        EXPECT_EQ(fast.clean_sheet_bonus, full.clean_sheet_bonus) << what;
        EXPECT_EQ(fast.salary, full.salary) << what;
        EXPECT_EQ(fast.contract_score, full.contract_score) << what;
        EXPECT_EQ(fast.acceptance_target, full.acceptance_target) << what;
    }
    // Without a player: only an agreed fee scores, so the salary climbs to the top.
    cKT_TransOffer fast(cID(), Club_ID(BUYER));
    fast.term_flags = cKT_TransOffer::TERM_SIGNING_FEE_OK;
    cKT_TransOffer full = fast;
    fast.Calc_Contract_Demands();
    Demands_By_The_Scorers(full);
    EXPECT_EQ(fast.salary, full.salary);
    EXPECT_EQ(fast.contract_score, full.contract_score);
    EXPECT_EQ(fast.acceptance_target, full.acceptance_target);
}

// The status word stays set from one check to the next, so the order matters. The free-list status
// has to replace the listed one before the last check, which expects the target to be back at 110.
TEST_F(OfferEvaluation, TheAcceptanceTargetFollowsRatingsAndListing) {
    cKT_TransOffer offer = Offer();
    EXPECT_EQ(offer.Calc_Club_Acceptance(false), 110) << "his club rates 10 above the bidder";
    Player().Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8);
    EXPECT_EQ(offer.Calc_Club_Acceptance(false), 100) << "listed: at most 100";
    Player().Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_16);
    EXPECT_EQ(offer.Calc_Club_Acceptance(false), 100) << "listed by himself: no difference";
    Player().Set_Transfer_Status_Word(cKT_Player::TS_FREE_LIST);
    EXPECT_EQ(offer.Calc_Club_Acceptance(false), 110);
    const int32_t rating = Player().Calc_Current_Rating();
    // Passing true adds ten points for each rating point above 50. A player rated 60 would raise
    // the target from 110 to 210, and one below 50 would lower it.
    EXPECT_EQ(offer.Calc_Club_Acceptance(true), 110 + (rating - 50) * 10);
}

// Terms made twice for the same player and bidder must be the same, otherwise a repeated bid would
// show different figures.
TEST_F(OfferEvaluation, GeneratedTermsRepeatForThePlayerAndBidder) {
    Player().Set_Position(10);
    cKT_TransOffer first = Offer();
    // Each draw moves the shared random generator on. Equal terms afterwards show that they do not
    // depend on where that generator stands.
    Random_Next();
    first.Generate_Terms(1);
    for (int32_t round = 0; round < 5; ++round) {
        Random_Next();
        cKT_TransOffer again = Offer();
        again.Generate_Terms(1);
        EXPECT_EQ(again.fee, first.fee);
        EXPECT_EQ(again.upfront_percent, first.upfront_percent);
        EXPECT_EQ(again.instalments, first.instalments);
        EXPECT_EQ(again.clause_a_share, first.clause_a_share);
        EXPECT_EQ(again.clause_a_condition, first.clause_a_condition);
    }
    // With argument 1 the fee may lie above the worth but not below it. With argument 0 it is
    // exactly the worth, all paid up front, and an approach carries no fee at all.
    EXPECT_GE(first.fee, static_cast<uint32_t>(WORTH));
    cKT_TransOffer plain = Offer();
    plain.Generate_Terms(0);
    EXPECT_EQ(plain.fee, static_cast<uint32_t>(WORTH));
    EXPECT_EQ(plain.upfront_percent, 100);
    cKT_TransOffer approach = Offer();
    approach.offer_flags |= cKT_TransOffer::OFFER_APPROACH;
    approach.Generate_Terms(1);
    EXPECT_EQ(approach.fee, 0u);
}

// The step grows with the fee: 500 at the bottom, 100,000 at one million and 500,000 at twenty
// million. A fee of zero moves to the first step, so it does not get stuck.
TEST_F(OfferEvaluation, RaisingTheFeeStepsUpTheFeeTable) {
    const struct {
        uint32_t from, to;
    } cases[] = {{0, 500}, {500, 1000}, {1000000, 1100000}, {20000000, 20500000}};
    for (const auto& c : cases) {
        cKT_TransOffer offer = Offer();
        offer.fee = c.from;
        offer.Raise_Fee();
        EXPECT_EQ(offer.fee, c.to) << c.from;
    }
}

// The first offer begins at 50 percent of the worth. Its other terms cost nothing, so the counter
// has to stop exactly at 1,000,000, the fee that brings the valuation to 100.
TEST_F(OfferEvaluation, CountersRaiseTheFeeToTheTargetAndStopAtTheCap) {
    cKT_TransOffer offer = Offer();
    offer.fee = 500000;
    offer.counter_rounds = 0;
    offer.Counter_Terms();
    EXPECT_GE(offer.Calc_Club_Valuation(), 100);
    EXPECT_EQ(offer.fee, 1000000u);
    // Clauses no fee can outweigh: the fee stops once it counts in full.
    Set_Age(33);
    Player().Set_Position(10);
    cKT_TransOffer heavy = Offer();
    heavy.fee = 500000;
    heavy.clause_b_condition = 50;
    heavy.clause_b_share = 40;
    heavy.counter_rounds = 0;
    heavy.Counter_Terms();
    EXPECT_EQ(heavy.Calc_Fee_Percent(), 150);
    // The fee counts as the flat 150 from 8,000,000, eight times the worth, and paying more gains
    // nothing. The bound shows that the climb ends there and does not run to the top of the table.
    EXPECT_LT(heavy.fee, 8500000u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
