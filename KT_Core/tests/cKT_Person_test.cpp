/** @file cKT_Person_test.cpp Persons: rolling, salary offers and demands, retirement, names and the person's save part. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "KT_InformerFake.h"
#include "KT_PersonWorld.h"
#include "KT_SaveHarness.h"
#include "cBPC_MSA.h"
#include "cKT_CV.h"
#include "cKT_Locale.h"
#include "cKT_Name_Generator.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace person_test;

namespace {

cID Club(uint16_t i) { return world_test::Club(i); }

// Fixture for the person tests: the world supplies the clock, the clubs and a record of service
// calls, and two coaching skills are added on top. Salary below extends it with a coach of known
// demand.
class Persons : public PersonWorld {
protected:
    void SetUp() override {
        PersonWorld::SetUp();
        Add_Skill(3, cKT_Skill::FLAG_COACHES);
        Add_Skill(6, cKT_Skill::FLAG_COACHES, 4, 5);
    }
};

// ---------------------------------------------------------------- rolling

TEST_F(Persons, SeededRollsRepeatAndDifferBySeed) {
    // The seeds are picked to pair up: 0 must roll like 1, and 0x80000000 like 0. The experience
    // is the same in those three cases, so that a difference could come only from the seed.
    const struct {
        uint32_t seed;
        uint32_t experience;
    } cases[] = {{0, 500000}, {1, 500000}, {77, 900000}, {0x80000000u, 500000}};
    std::vector<uint32_t> trait_words;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        cStaff a, b;
        sKT_Roll_Record r;
        r.seed = c.seed;
        r.type = KTCORE_TYPEID_Coach;
        r.index = 7;
        r.experience = c.experience;
        ASSERT_EQ(a.Roll_Character(r), 1);
        // Two separate objects are rolled from one record, so their equality shows that the result
        // depends on the record and not on earlier rolls.
        ASSERT_EQ(b.Roll_Character(r), 1);
        uint32_t words = 0;
        for (int32_t t = 1; t <= 5; ++t) {
            EXPECT_EQ(a.Get_Trait(t), b.Get_Trait(t));
            // Minimum 20, scale 1: between 20 and 100.
            EXPECT_GE(a.Get_Trait(t), 20);
            EXPECT_LE(a.Get_Trait(t), 100);
            // Folds the five traits into one number that depends on their order, so whole sets can
            // be compared between seeds after the loop.
            words = words * 131 + static_cast<uint32_t>(a.Get_Trait(t));
        }
        trait_words.push_back(words);
        EXPECT_EQ(a.Get_Experience(), b.Get_Experience());
        EXPECT_EQ(a.Get_DOB(), b.Get_DOB());
        EXPECT_EQ(a.Get_Character_Type(), 7u);
        EXPECT_EQ(a.Is_Active(), 1);
        // The experience lands between 0.70 and 1.00 of the value the roll was given.
        const float v = std::floor(static_cast<float>(std::sin(c.experience / 1e6 * 1.5707963267948966) * 100.0)) / 100.0f;
        // For 500000 the sine of a quarter of pi gives 70.7, floored to v = 0.70, so the
        // experience lies between 490000 and 700000. The spare 1.0 at each end allows for float
        // rounding.
        EXPECT_GE(a.Get_Experience(), 0.70f * v * 1e6f - 1.0f);
        EXPECT_LE(a.Get_Experience(), v * 1e6f + 1.0f);
        // Between 25 and 56 years old.
        EXPECT_GE(a.Get_Age(), 25u);
        EXPECT_LE(a.Get_Age(), 56u);
        // Three status bits, from bit 5 up, hold the experience band less one: band 1 is stored as
        // 0 and band 5 as 4.
        EXPECT_EQ((a.Get_Status() >> 5) & 7u, static_cast<uint32_t>(a.Get_Experience_Band() - 1));
    }
    EXPECT_EQ(trait_words[0], trait_words[1]);  // seed 0 rolls as seed 1
    EXPECT_EQ(trait_words[0], trait_words[3]);  // bit 31 is not part of the seed
    EXPECT_NE(trait_words[1], trait_words[2]);
}

TEST_F(Persons, TwoPersonsOfOneClubGetTheSameExperienceInput) {
    services.reputation[Club(4).GetValue()] = 7;  // band 5: 0.65 .. 0.80
    const uint32_t e = cKT_Character::Roll_Experience(Club(4));
    EXPECT_EQ(cKT_Character::Roll_Experience(Club(4)), e);
    EXPECT_GE(e, 650000u);
    // The limit of 725000 is half way up the band, whose top is 800000.
    EXPECT_LT(e, 650000u + 75000u);
    // A club that does not exist gives 0, not a value from the lowest band.
    EXPECT_EQ(cKT_Character::Roll_Experience(Club(5)), 0u);  // no such club

    cStaff a, b;
    sKT_Roll_Record r;
    r.seed = 99;
    r.type = KTCORE_TYPEID_Coach;
    // The record names a club and sets no experience, so the input is derived from the club. The
    // two rolls then differ in their index alone.
    r.club = Club(4);
    r.index = 1;
    ASSERT_EQ(a.Roll_Character(r), 1);
    r.index = 2;
    ASSERT_EQ(b.Roll_Character(r), 1);
    EXPECT_EQ(a.Get_Experience(), b.Get_Experience());  // same seed and same input
    EXPECT_EQ(a.Get_Club_ID(nullptr), Club(4));
    EXPECT_EQ(a.Get_Joined(), core->clock.now);
}

TEST_F(Persons, ARollAtTheUsersClubGivesACareerHistory) {
    clubs.has_user = true;
    // A career history is written only when the rolled person's club is the user's, so club 2 is
    // made that club and club 3 serves as the contrast.
    clubs.user.club = Club(2);
    clubs.clubs[2].country = world_test::CountryID(9);
    cStaff a, b;
    sKT_Roll_Record r;
    r.seed = 5;
    r.type = KTCORE_TYPEID_Coach;
    r.index = 3;
    r.experience = 400000;
    r.club = Club(2);
    ASSERT_EQ(a.Roll_Character(r), 1);
    ASSERT_NE(a.Get_CV(), nullptr);
    EXPECT_EQ(a.Get_CV()->Get_Entry_Count(), 2);
    // Only the club changes in the record, so the missing history comes from the club and not from
    // the seed or experience.
    r.club = Club(3);
    ASSERT_EQ(b.Roll_Character(r), 1);
    EXPECT_EQ(b.Get_CV(), nullptr);
}

TEST_F(Persons, SeededAndRerolledPersonsKeepTheirIdentityNumbers) {
    cStaff a, b;
    ASSERT_EQ(a.Roll_Character_Seeded(1234, KTCORE_TYPEID_Coach, 8), 1);
    ASSERT_EQ(b.Roll_Character_Seeded(1234, KTCORE_TYPEID_Coach, 8), 1);
    EXPECT_EQ(a.Get_Person_ID(), Coach(8));
    EXPECT_EQ(a.Get_Experience(), b.Get_Experience());
    // A club is given first so that the reroll has something to drop: it keeps type and index but
    // returns a person without a club.
    a.Set_Club_ID(Club(1));
    ASSERT_EQ(a.Reroll_Character(), 1);
    EXPECT_EQ(a.Get_Person_ID(), Coach(8));
    EXPECT_EQ(a.Get_Club_ID(nullptr), cID());
}

// ---------------------------------------------------------------- salary

class Salary : public Persons {
protected:
    // A coach of band 1 with greed and vanity 0.
    void Make(cStaff& p) {
        p.Set_ID(Coach(5));
        p.Set_Experience(10000.0f);
        // Characteristics 10 and 12 weigh traits 5 and 2.
        p.Set_Trait(5, 0);
        // With both traits at zero the demand has no additions for greed or vanity, which leaves
        // the plain share of the table value.
        p.Set_Trait(2, 0);
        base = p.Get_Base_Salary_Demand();
        // 0.8 × 10007 is 8005.6, cut to 8005. The offer tests build on this number.
        ASSERT_EQ(base, static_cast<uint32_t>(0.8f * 10007.0f));  // row 7, band 1
    }
    uint32_t base = 0;
};

TEST_F(Salary, BaseDemandAndYearsWantedFollowGreedAndVanity) {
    cStaff p;
    Make(p);
    EXPECT_EQ(p.Get_Contract_Years_Wanted(), 4);
    p.Set_Trait(5, 100);  // greed 1
    p.Set_Trait(2, 50);   // vanity 0.5
    // On top of the 0.8, greed adds up to a tenth of the table value and vanity up to another
    // tenth: 8005.6 + 1000.7 + 500.35 gives 9506 after cutting. The same traits bring the years
    // wanted down from 4 to 1.
    EXPECT_EQ(p.Get_Base_Salary_Demand(), static_cast<uint32_t>(0.8f * 10007.0f + 0.1f * 10007.0f + 0.05f * 10007.0f));
    EXPECT_EQ(p.Get_Contract_Years_Wanted(), 1);
    p.Set_Experience(600000.0f);  // band 5
    // The shares stay the same and only the table value changes with the band: 0.95 × 50007 gives
    // 47506.
    EXPECT_EQ(p.Get_Base_Salary_Demand(), static_cast<uint32_t>(0.95f * 50007.0f));
}

TEST_F(Salary, OffersAreScoredByRatioAndTerm) {
    cStaff p;
    Make(p);
    // 8005 / 70 is 114 in whole numbers, so an offer of 70 × 114 = 7980 has ratio 70.
    const uint32_t unit = base / 70;  // one point of ratio
    // The score is the ratio plus a term value: -20 for one year, +30 for two or three, +20 for
    // four, +10 for five and +5 for six. A score of 100 is accepted. At 80 talks go on, at 70 they
    // end. Ratio 69 over four years scores 89 but gets the plain continue, because the pay itself
    // is below 70; from 70 up the term is blamed.
    const struct {
        uint32_t ratio;
        int32_t term;
        int32_t round_before;
        int32_t answer;
        int32_t round_after;
    } table[] = {
        {70, 2, 0, KT_OFFER_ACCEPT, 0},     {70, 3, 5, KT_OFFER_ACCEPT, 5},
        {100, 1, 0, KT_OFFER_CONTINUE_LOW_TERM, 1},  // 80
        {120, 1, 0, KT_OFFER_ACCEPT, 0},    {69, 4, 0, KT_OFFER_CONTINUE, 1},
        {70, 5, 0, KT_OFFER_CONTINUE_LOW_TERM, 1},   // 80
        {65, 6, 0, KT_OFFER_WALK_AWAY, 1},  // 70
        {70, 1, 0, KT_OFFER_WALK_AWAY, 1},  // 50
        {10, 1, 0, KT_OFFER_WALK_AWAY, 1},  // -10
        {80, 5, 2, KT_OFFER_WALK_AWAY, 3},  // the third answer of one negotiation
        {90, 7, 0, KT_OFFER_CONTINUE_LOW_TERM, 1},   // no bonus outside one to six years
        {90, 0, 7, KT_OFFER_CONTINUE_LOW_TERM, 0},   // the count wraps in its three bits
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::to_string(c.ratio) + "/" + std::to_string(c.term));
        // Each row sets its own starting count, since refused offers raise it and would carry over
        // into the next row. An accepted offer leaves it unchanged.
        p.Set_Negotiation_Round(c.round_before);
        EXPECT_EQ(p.Evaluate_Salary_Offer(c.ratio * unit, c.term, Club(1)), c.answer);
        EXPECT_EQ(p.Get_Negotiation_Round(), c.round_after);
    }
    p.Set_Negotiation_Round(0);
    // An offer of nothing, or one from no club, is not scored and talks continue, yet each still
    // counts as a round, which is why the count is 2 afterwards.
    EXPECT_EQ(p.Evaluate_Salary_Offer(0, 2, Club(1)), KT_OFFER_CONTINUE);
    EXPECT_EQ(p.Evaluate_Salary_Offer(base, 2, cID()), KT_OFFER_CONTINUE);
    EXPECT_EQ(p.Get_Negotiation_Round(), 2);

    cKT_Person not_staff;
    not_staff.Set_ID(Player(5));
    // Someone who is not staff accepts even an offer of 1, and the count does not move.
    EXPECT_EQ(not_staff.Evaluate_Salary_Offer(1, 1, Club(1)), KT_OFFER_ACCEPT);
    EXPECT_EQ(not_staff.Get_Negotiation_Round(), 0);
}

TEST_F(Salary, ThreeOffersEndANegotiationUnlessOneIsAccepted) {
    cStaff p;
    Make(p);
    const uint32_t unit = base / 70;
    // The four-year term adds 20, so the three offers score 92, 93 and 94. None reaches 100, and
    // the third ends the talks although its score alone would let them continue.
    EXPECT_EQ(p.Evaluate_Salary_Offer(72 * unit, 4, Club(1)), KT_OFFER_CONTINUE_LOW_TERM);
    EXPECT_EQ(p.Evaluate_Salary_Offer(73 * unit, 4, Club(1)), KT_OFFER_CONTINUE_LOW_TERM);
    EXPECT_EQ(p.Evaluate_Salary_Offer(74 * unit, 4, Club(1)), KT_OFFER_WALK_AWAY);
    // Starting from two rounds shows that acceptance is decided before the limit on rounds.
    p.Set_Negotiation_Round(2);
    EXPECT_EQ(p.Evaluate_Salary_Offer(80 * unit, 4, Club(1)), KT_OFFER_ACCEPT);  // 100 is accepted at once
}

TEST_F(Salary, AStaffMemberPaidMoreByTheUsersClubIsMeasuredAgainstThatSalary) {
    cStaff p;
    Make(p);
    clubs.has_user = true;
    clubs.user.club = Club(3);
    // The third value is the salary, here twice the base demand. It replaces the demand as the
    // measure: 16010 / 70 is 228, and 8005 / 228 gives ratio 35, plus 30 for two years.
    services.contracts[{Club(3).GetValue(), Coach(5).GetValue()}] = {0, 0, static_cast<int32_t>(base * 2)};
    EXPECT_EQ(p.Evaluate_Salary_Offer(base, 2, Club(1)), KT_OFFER_WALK_AWAY);  // ratio 35: 65
    // The refusal above raised the count, so it is set back to let the second offer be judged
    // alone.
    p.Set_Negotiation_Round(0);
    EXPECT_EQ(p.Evaluate_Salary_Offer(base * 2, 2, Club(1)), KT_OFFER_ACCEPT);
}

TEST_F(Salary, ASmallDemandNeverDividesByNothing) {
    cStaff p;
    p.Set_ID(cID(KTCORE_TYPEID_Scout, 5));  // a kind of person without salaries
    EXPECT_EQ(p.Get_Base_Salary_Demand(), 0u);
    // A demand of 0 would make the unit 0, so one unit of money counts as one point instead: 100
    // plus 30 for two years is 130.
    EXPECT_EQ(p.Evaluate_Salary_Offer(100, 2, Club(1)), KT_OFFER_ACCEPT);
    EXPECT_EQ(p.Evaluate_Salary_Offer(50, 1, Club(1)), KT_OFFER_WALK_AWAY);  // 50 - 20
}

TEST_F(Salary, TheDemandForAClubIsBoundedAndLeavesTheCountAsItWas) {
    cStaff p;
    Make(p);
    p.Set_Negotiation_Round(1);
    int32_t s = static_cast<int32_t>(Coach(5).GetValue());
    // Repeats the calculation under test: the person's ID seeds one random step, which adds 0 to
    // 25 thousand. The same person therefore always asks the same extra.
    const uint32_t extra = static_cast<uint32_t>(Random_Next_Seed(&s)) % 26 * 1000;
    const uint32_t demand = p.Get_Salary_Demand_For_Club(Club(1));
    // The base demand over two years scores exactly 100.
    EXPECT_EQ(demand, base + extra);
    // The search makes trial offers, which would raise the count of rounds, so the demand must put
    // the old count back.
    EXPECT_EQ(p.Get_Negotiation_Round(), 1);
    // Without a club there is nothing to search for, so the answer is the base demand without the
    // random extra.
    EXPECT_EQ(p.Get_Salary_Demand(cID()), base);

    // A user's club paying far more: every raise is refused and the search stops after 501.
    clubs.has_user = true;
    clubs.user.club = Club(3);
    services.contracts[{Club(3).GetValue(), Coach(5).GetValue()}] = {0, 0, 2000000000};
    // The search raises the demand by 1000 each time, so 501 raises add 501000 before it gives up;
    // the random extra comes on top.
    EXPECT_EQ(p.Get_Salary_Demand_For_Club(Club(1)), base + 501000 + extra);
    EXPECT_EQ(p.Get_Negotiation_Round(), 1);
}

TEST_F(Salary, ContractsGivenReleasedAndTold) {
    cStaff p;
    Make(p);
    // A contract is tied to a club, so giving one to a person without a club returns 0.
    EXPECT_EQ(p.Give_Contract(52000, 3), 0);  // no club
    p.Set_Club_ID(Club(2));
    ASSERT_EQ(p.Give_Contract(52000, 3), 1);
    EXPECT_EQ(p.Get_Salary(), 52000);
    // The time left is counted in game minutes, like the clock, not in days.
    EXPECT_EQ(p.Get_Contract_Days_Left(), 3 * KT_MINUTES_PER_YEAR);
    // Half the salary for each whole year left: 3 × 52000 / 2 = 78000.
    EXPECT_EQ(p.Get_Release_Cost(), 3 * 52000 / 2);
    core->clock.now += 2 * KT_MINUTES_PER_YEAR + 200 * KT_MINUTES_PER_DAY;
    EXPECT_EQ(p.Get_Release_Cost(), 0);  // under a whole year left
    // This moves the clock past the end of the three years; the time left stops at 0 and does not
    // wrap around as an unsigned value.
    core->clock.now += 200 * KT_MINUTES_PER_DAY;
    EXPECT_EQ(p.Get_Contract_Days_Left(), 0u);

    cKT_Person player;
    player.Set_ID(Player(2));
    player.Set_Club_ID(Club(2));
    // The player has a contract entry with a salary of 1000, yet both results are 0, because these
    // figures are given for staff and not for players.
    services.contracts[{Club(2).GetValue(), Player(2).GetValue()}] = {0, 0, 1000};
    EXPECT_EQ(player.Get_Salary(), 0);
    EXPECT_EQ(player.Get_Release_Cost(), 0);
    p.Announce_Contract();
    player.Announce_Contract();
    // The coach's message is still the last call after the player's turn, so announcing a player's
    // contract posted nothing.
    EXPECT_EQ(services.calls.back(), "message 1714 5");
}

TEST_F(Salary, WithoutInstalledServicesAPersonsMessagesReachTheInbox) {
    informer_test::cRecordingInformer inbox;
    KT_Set_Informer_Queries(&inbox);
    cKT_Person_Services base;
    for (const int32_t type : {1714, 3196}) base.Post_Message(type, Coach(5));
    // The hook is cleared before the assertions, because a failed ASSERT returns at once and would
    // leave it pointing at a destroyed local.
    KT_Set_Informer_Queries(nullptr);
    ASSERT_EQ(inbox.calls.size(), 2u);
    for (const auto& call : inbox.calls) {
        // A message pointer shows that the type number was found in the message data and not just
        // passed on.
        EXPECT_NE(call.message, nullptr) << call.type;
        EXPECT_EQ(call.source, Coach(5));
        EXPECT_EQ(call.args, std::vector<cID>{Coach(5)});
    }
    EXPECT_EQ(inbox.calls[0].type, 1714);
    EXPECT_EQ(inbox.calls[1].type, 3196);
}

TEST_F(Salary, SalaryTextsFollowTheMoneySettings) {
    cStaff p;
    Make(p);
    p.Set_Club_ID(Club(2));
    services.contracts[{Club(2).GetValue(), Coach(5).GetValue()}] = {0, Time_Of(30, 6, 2014), 52000};
    KT_MoneyOptions money;
    // The global locale is pointed at a local options object, so the old pointer is kept and put
    // back once the money checks are done.
    const KT_MoneyOptions* saved = KT_Locale().money;
    KT_Locale().money = &money;
    // The yearly 52000 is divided by the period: by 52 it is 1000, by 12 it is 4333, and whole it
    // is 52000. An unknown period such as 5 shows 0. The second currency turns the weekly 1000
    // into 1500.
    const struct {
        int32_t period;
        int32_t currency;
        KT_Money shown;
    } cases[] = {{0, 1, 1000}, {1, 1, 4333}, {2, 1, 52000}, {5, 1, 0}, {0, 2, 1500}};
    char text[64];
    for (const auto& c : cases) {
        money.salary_period = c.period;
        money.currency = c.currency;
        p.Get_Salary_Text(text, sizeof text);
        EXPECT_STREQ(text, KT_Locale().Format_Money(c.shown, money, 1).c_str()) << c.period;
    }
    cKT_Person user;
    user.Set_ID(cID(KTCORE_TYPEID_User, 1));
    user.Set_Club_ID(Club(2));
    services.contracts[{Club(2).GetValue(), user.Get_Person_ID().GetValue()}] = {0, 0, 52000};
    // The currency goes back to 1 but the period is still 0 from the last case, so a staff member
    // would show 1000 here where the user shows the full 52000.
    money.currency = 1;
    user.Get_Salary_Text(text, sizeof text);
    EXPECT_STREQ(text, KT_Locale().Format_Money(52000, money, 1).c_str());  // a user's salary is not per period
    KT_Locale().money = saved;

    cKT_Person nobody;
    // A person without a contract gets the placeholder text for both salary and expiry date.
    nobody.Set_ID(Player(8));
    nobody.Get_Salary_Text(text, sizeof text);
    EXPECT_STREQ(text, "***NOT LOCALISED***");
    nobody.Get_Contract_Expiry_Text(text, sizeof text);
    EXPECT_STREQ(text, "***NOT LOCALISED***");
    char date[64];
    p.Get_Contract_Expiry_Text(text, sizeof text);
    KT_Locale().Format_Date(0, Time_Of(30, 6, 2014), nullptr, date, sizeof date);
    EXPECT_STREQ(text, date);
}

// ---------------------------------------------------------------- retirement

TEST_F(Persons, RetirementDaysAcrossTheEarliestDay) {
    cStaff p;
    p.Set_ID(Coach(9));
    // The retirement age differs between persons but is fixed for this one, so the third case
    // derives its birth year from it and retires in 2013 whatever the age is.
    const int32_t age = p.Get_Retirement_Age();
    EXPECT_GE(age, 60);
    EXPECT_LE(age, 70);
    // From 20 June to 1 August is 10 + 31 + 1 = 42 days, and one more year adds 365. The 1000 is a
    // fixed answer for dates before the earliest day, not a count of days.
    const struct {
        uint32_t born_year;
        uint32_t today[3];
        int32_t days;
    } cases[] = {
        {1900, {19, 6, 2012}, 1000},  // nobody retires before 20 June 2012
        {1900, {20, 6, 2012}, 42},    // a retirement year before 2012 counts as 2012: 1 Aug 2012
        {static_cast<uint32_t>(2013 - age), {20, 6, 2012}, 365 + 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.born_year);
        p.Set_DOB(Time_Of(1, 8, c.born_year));
        Set_Today(c.today[0], c.today[1], c.today[2]);
        EXPECT_EQ(p.Get_Days_To_Retire(), c.days);
    }
    p.Set_DOB(Time_Of(1, 8, 1900));
    Set_Today(1, 1, 2012);
    EXPECT_EQ(p.Get_Days_To_Retire(), 1000);
    Set_Today(1, 8, 2012);
    // On the retirement day itself the count reaches 0, the value at which a person is due.
    EXPECT_EQ(p.Get_Days_To_Retire(), 0);
}

TEST_F(Persons, AStaffMemberWithAHistoryIsToldThenRetiresOnTheSecondUpdate) {
    services.reputation[Club(3).GetValue()] = 2;
    cStaff p;
    p.Set_ID(Coach(4));
    p.Set_Club_ID(Club(3));
    p.Set_Experience(300000.0f);
    ASSERT_EQ(p.Assign_CV(), 1);
    p.Set_DOB(Time_Of(1, 1, 1900));
    // The day must be after 20 June 2012; before it, even someone born in 1900 would not be due.
    Set_Today(1, 7, 2012);
    p.Update();
    // The first update only posts the message and starts the countdown at 2. The second lowers it
    // to 1 without another message, and the third carries out the retirement.
    EXPECT_EQ(services.calls, std::vector<std::string>{"message 3196 4"});
    EXPECT_EQ(p.Get_Retirement_Countdown(), 2);
    p.Update();
    EXPECT_EQ(p.Get_Retirement_Countdown(), 1);
    EXPECT_EQ(services.calls.size(), 1u);
    p.Update();
    // Taken off the club's staff, then the same ID is a new person without a club.
    EXPECT_EQ(services.calls[1], "remove staff 4");
    EXPECT_EQ(p.Get_Person_ID(), Coach(4));
    EXPECT_EQ(p.Get_Club_ID(nullptr), cID());
    EXPECT_EQ(p.Get_CV(), nullptr);

    cKT_Person player;
    player.Set_ID(Player(4));
    player.Set_DOB(Time_Of(1, 1, 1900));
    // The player is just as old as the coach above, but retirement processing returns 0 for him.
    EXPECT_EQ(player.Process_Retirement(), 0);
}

TEST_F(Persons, RemovingAPlayerOfTheUsersClubTellsItsStaff) {
    clubs.has_user = true;
    clubs.user.club = Club(6);
    cKT_Person p;
    p.Set_ID(Player(12));
    p.Set_Club_ID(Club(6));
    // Static because a lambda used as a plain function pointer cannot capture a local variable.
    static cID told;
    KT_On_Person_Removed = [](cID id) { told = id; };
    EXPECT_EQ(p.Remove_From_Game(), 1);
    // The hook is global, so it is cleared to keep the removal further down, and later tests, from
    // calling it.
    KT_On_Person_Removed = nullptr;
    EXPECT_EQ(told, Player(12));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"remove messages 12", "remove contracts 12", "notify staff 12",
                                                        "shortlist 12"}));
    services.calls.clear();
    cStaff s;
    s.Set_ID(Coach(12));
    s.Set_Club_ID(Club(6));
    s.Remove_From_Game();
    // A coach of the same club loses his messages and contracts too, but the staff notice and the
    // shortlist step are for players only.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"remove messages 12", "remove contracts 12"}));
}

TEST_F(Persons, MovingClubsResetsAPlayersStatisticsAndDatesTheMove) {
    cKT_Person p;
    p.Set_ID(Player(3));
    p.Set_Club(Club(1));
    // Joining a first club is not a move, so no statistics are reset and no messages removed.
    EXPECT_TRUE(services.calls.empty());
    // The clock moves on so that the joining date can be told apart from that of the first club.
    core->clock.now += 100;
    p.Set_Club(Club(2));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"stats 3", "remove messages 3"}));
    EXPECT_EQ(p.Get_Joined(), core->clock.now);
    // Setting the club he already has does nothing, so the number of calls stays at 2.
    p.Set_Club(Club(2));
    EXPECT_EQ(services.calls.size(), 2u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
