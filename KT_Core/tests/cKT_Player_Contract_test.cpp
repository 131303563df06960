/** @file cKT_Player_Contract_test.cpp New contracts by age and the renewal date. */
#include <gtest/gtest.h>

#include "KT_PlayerLife.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Checks how long a new contract runs by age, and what happens when a player's renewal date
// arrives. The first test replays the game's random draws on a copy of the seed, so it fixes their
// order and number as well as the resulting day and news. The second builds a player for each
// case, processes his renewal date, and looks at whether the contract end moved, the renewal date
// moved to December, or both stayed.
class ContractDates : public PlayerLife {};

BPC_PackedTime Packed(KT_GameTime t) {
    BPC_PackedTime p = 0;
    Decompose_Time(t, &p);
    return p;
}

}  // namespace

TEST_F(ContractDates, AContractByAgeEndsOnAJuneDayAsManySeasonsAheadAsTheAgePrefers) {
    const struct {
        int32_t age;
        uint32_t seasons;
        bool loan;
        int32_t announce;
    } cases[] = {{17, 3, false, 1}, {33, 2, false, 1}, {21, 5, true, 1}, {29, 4, false, 0}, {40, 2, false, 1}};
    for (int32_t seed = 1; seed <= 60; ++seed) {
        // Seed 1 takes the second row and seed 5 the first, so each row is run with 12 of the 60
        // seeds.
        const auto& c = cases[seed % 5];
        cLifePlayer& p = Make(10);
        p.age = c.age;
        p.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_16);
        if (c.loan) p.Set_Loan_Club(4);
        informer.posts.clear();
        SeededGame game(seed);
        p.Generate_Contract_By_Age(c.announce);

        int32_t copy = seed;
        // The remainder plus one gives a day from 1 to 30, which June always has.
        const uint32_t day = static_cast<uint32_t>(Random_Next_Seed(&copy)) % 30 + 1;
        // The draw stands left of && so that it is made even when nothing is to be announced.
        // Swapping the operands would skip it for age 29 and leave the copy one draw behind in the
        // seed comparison below.
        const bool news = Random_Next_Seed(&copy) % 20 == 0 && c.announce != 0;
        SCOPED_TRACE(testing::Message() << "seed " << seed << " age " << c.age);
        const BPC_PackedTime end = Packed(p.Get_Contract_End());
        EXPECT_EQ(Packed_Year(end), 2011u + c.seasons);
        EXPECT_EQ(Packed_Month(end), 6u);
        EXPECT_EQ(Packed_Day(end), day);
        EXPECT_EQ(p.Get_Transfer_Status(), c.loan ? cKT_Player::TS_TRANSFER_16 : cKT_Player::TS_NOT_LISTED);
        EXPECT_EQ(static_cast<int32_t>(p.Get_Cached_Wage()), p.Calc_Salary());
        EXPECT_LT(p.Get_Renewal_Date(), p.Get_Contract_End());
        EXPECT_EQ(informer.Types(), news ? std::vector<int32_t>{193} : std::vector<int32_t>{});
        EXPECT_EQ(Game_Random_Seed, copy);
    }
}

TEST_F(ContractDates, TheRenewalDateRenewsAnUnlistedPlayerAndPutsOffAListedOne) {
    const KT_GameTime june = Date(15, 6, 2012);
    const KT_GameTime march = Date(15, 3, 2012);
    const struct {
        KT_GameTime now;
        uint16_t status;
        uint16_t club;
        bool loan;
        bool renewed;
        bool december;
    } cases[] = {
        {march, cKT_Player::TS_NOT_LISTED, AI_CLUB, false, true, false},
        {march, cKT_Player::TS_CONTRACT_2, AI_CLUB, false, true, false},   // contract listing does not stop it
        {march, cKT_Player::TS_NOT_LISTED, USER_CLUB, false, false, false},
        {march, cKT_Player::TS_NOT_LISTED, 0, false, false, false},
        {march, cKT_Player::TS_NOT_LISTED, AI_CLUB, true, false, false},
        {march, cKT_Player::TS_TRANSFER_16, AI_CLUB, false, false, false},
        {june, cKT_Player::TS_TRANSFER_32, AI_CLUB, false, false, true},
        {Date(31, 7, 2012), cKT_Player::TS_TRANSFER_0x2000, USER_CLUB, false, false, true},
        {Date(1, 8, 2012), cKT_Player::TS_TRANSFER_16, AI_CLUB, false, false, false},
    };
    for (const auto& c : cases) {
        // The clock goes first, because the renewal date that Set_Contract_Expiry picks depends on
        // how near the end is to today.
        world.Set_Now(c.now);
        // The index 47 matters: the December day expected below is worked out from it.
        cLifePlayer& p = Make(47, c.club);
        p.Set_Transfer_Status_Word(c.status);
        if (c.loan) p.Set_Loan_Club(AI_CLUB);
        p.Set_Contract_Expiry(c.now + 60 * KT_MINUTES_PER_DAY);
        // Both dates are read before processing, as the checks below ask whether they moved.
        const KT_GameTime end = p.Get_Contract_End();
        const KT_GameTime renewal = p.Get_Renewal_Date();
        p.Process_Renewal_Date();
        SCOPED_TRACE(testing::Message() << c.now << " status " << c.status << " club " << c.club);
        EXPECT_EQ(p.Get_Contract_End() != end, c.renewed);
        if (c.december) {
            // His own day: (47 mod 20) + 1 = 8 December of this year.
            EXPECT_EQ(p.Get_Renewal_Date(), Date(8, 12, Packed_Year(Packed(c.now))));
        } else if (!c.renewed) {
            EXPECT_EQ(p.Get_Renewal_Date(), renewal);
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
