/** @file cKT_Player_Value_test.cpp A player's value, asking price, wage, release cost, interest, scouting and availability. */
#include <gtest/gtest.h>

#include <set>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_PeopleFakes.h"
#include "KT_PlayerValues.h"
#include "cKT_Discloser_Queries.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using people_test::Club;
using people_test::League;

// Drives the money, scouting and availability calculations of a player through fakes and checks
// exact results. The fixture's Make builds a player whose rating and age are plain fields and
// registers him, so that lookups by ID find him. Club, competition, contract and clock facts come
// from the fakes, and each test sets them before it calls the player or the tactic. Some state
// outlives a call: the value cache, the wage word, the scouting progress and the global random
// seed. The tests set or read it wherever a result depends on it.
constexpr uint8_t DEF = 1;
constexpr uint8_t GK = 5;
constexpr uint8_t ATT = 6;
constexpr uint8_t MID = 11;
// Game time counts minutes, so a start this far from zero leaves room for offsets such as NOW - 10
// without wrapping below it.
constexpr KT_GameTime NOW = 110000u * KT_MINUTES_PER_DAY;

// A player whose rating and age the test sets; his decline age is 31 (recorded age 30).
class cValuedPlayer : public cKT_Player {
public:
    // Overridden together with the age, so that a case can set the rating apart from the
    // potential, and the present age apart from the recorded age of 30 that Make stores.
    int32_t Get_Rating() const override { return rating; }
    uint32_t Get_Age() const override { return age; }

    int32_t rating = 50;
    uint32_t age = 25;
};

class cFakeDisclosers : public cKT_Discloser_Queries {
public:
    // Gives the same two figures for whatever ID is asked about, so a test changes a report by
    // setting the fields before the call.
    void Scout_Report(cID, float* known_percent, float* accuracy_out) override {
        *known_percent = known;
        *accuracy_out = accuracy;
    }
    float known = 0.0f;
    float accuracy = 0.0f;
};

class PlayerValueTest : public people_test::BanWorld {
protected:
    void SetUp() override {
        BanWorld::SetUp();
        Set_Time(NOW);
        KT_Set_Discloser_Queries(&disclosers);
        // League(7) is the competition that the availability checks pass in.
        comps.pnp_flags[7] = 0x400;
    }
    // The query pointer is global and would outlast the fixture's member it points to, so it is
    // cleared before the fixture goes.
    void TearDown() override {
        KT_Set_Discloser_Queries(nullptr);
        BanWorld::TearDown();
    }

    // Player `index` of club 1 (none when club is 0), resolving through the registry.
    cValuedPlayer& Make(uint16_t index, int32_t rating, int32_t potential, uint32_t age, uint8_t position,
                        uint16_t club = 1) {
        // An index used before returns the same object, with its statistics and caches kept; a
        // test that needs a fresh player takes a new index.
        auto& player = players[index];
        player.Set_ID(cID(KTCORE_TYPEID_Player, index));
        player.rating = rating;
        player.age = age;
        player.Set_Potential(potential);
        player.Set_Skill_Field(cKT_Player_Attributes::RECORDED_AGE, 30);
        player.Set_Position(position);
        player.Set_Contract_Club_ID(club != 0 ? Club(club) : cID());
        // The extra 5 minutes put the end just beyond a whole month, so that 12 full months still
        // remain at NOW.
        player.Set_Contract_End(NOW + 12 * KT_MINUTES_PER_MONTH + 5);
        people_test::Resolvable()[index] = &player;
        return player;
    }

    // The registry holds plain pointers to these players and tests hold references; a map never
    // moves its elements, so both stay valid as more are added. A vector could break them when it
    // grows.
    std::map<uint16_t, cValuedPlayer> players;
    cFakeDisclosers disclosers;
};

TEST_F(PlayerValueTest, ValuesAndWagesFromThePlayersRecord) {
    const struct {
        // In the wage grade the rating counts four times and the potential once: 80 and 90 give
        // (320 + 90) / 5 = 82.
        int32_t rating, potential;
        uint32_t age;
        uint8_t position;
        int32_t league, apps, rating_sum;
        uint32_t months_left;
        KT_Money base, modified, wage;
    } cases[] = {
        // 95,000 (see the tables); wage grade (50 + 200) / 5 = 50: 500 x 1.1 = 550 -> 500
        {50, 50, 25, MID, 1, 0, 0, 12, 95000, 95000, 500},
        // g 84; three months left: x 0.75; wage grade 82: 25,000 x 1.2 = 30,000
        {80, 90, 24, ATT, 1, 0, 0, 3, 8800000, 6600000, 30000},
        // past the decline age of 31: h = R and b = R; form 84 / 12 = 7.0; an ended contract halves the value
        {70, 90, 32, GK, 2, 12, 84, 0, 400000, 200000, 3500},
        // form 138 / 15 = 9.2; six months left keep the value
        {70, 70, 30, DEF, 3, 15, 138, 6, 600000, 600000, 3500},
        // wage grade (95 + 240) / 5 = 67: 2,250 x 0.8 x 1.1 = 1,980 -> 2,000
        {60, 95, 19, MID, 4, 9, 40, 24, 480000, 480000, 2000},
    };
    uint16_t index = 10;
    for (const auto& c : cases) {
        // The level belongs to club 1, which the players of all rows share, so it must be set
        // before this row's figures are calculated.
        clubs.clubs[1].player_facts.league_level = c.league;
        cValuedPlayer& p = Make(index++, c.rating, c.potential, c.age, c.position);
        // The expected figures assume this decline age, so a mismatch ends the test here instead
        // of failing row after row.
        ASSERT_EQ(p.Get_Decline_Age(), 31u);
        p.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, static_cast<uint32_t>(c.apps));
        p.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::RATING_SUM, static_cast<uint32_t>(c.rating_sum));
        p.Set_Contract_End(NOW + c.months_left * KT_MINUTES_PER_MONTH + 5);
        p.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8);  // no mark-up
        EXPECT_EQ(p.Get_Base_Value(), c.base) << "rating " << c.rating;
        EXPECT_EQ(p.Calc_Value(3, 0), c.modified) << "rating " << c.rating;
        EXPECT_EQ(p.Calc_Salary(), c.wage) << "rating " << c.rating;
    }
}

TEST_F(PlayerValueTest, CacheAndPlayersWithoutAClub) {
    cValuedPlayer& p = Make(3, 50, 50, 25, MID);
    p.Set_Value_Cache(123000);
    EXPECT_EQ(p.Get_Base_Value(), 123000);
    // A second argument of 1 returns the cached figure as it stands, with no mark-up, although he
    // is not listed.
    EXPECT_EQ(p.Calc_Value(9, 1), 123000);
    // Takes the mark-up away, so that the recalculation below gives exactly the base of 95,000 and
    // not a figure that varies with the context.
    p.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8);
    EXPECT_EQ(p.Calc_Value(9, 0), 95000);  // computed afresh

    cValuedPlayer& free_agent = Make(4, 50, 50, 25, MID, 0);
    EXPECT_EQ(free_agent.Get_Base_Value(), 0);
    EXPECT_EQ(free_agent.Calc_Value(9, 0), 0);
    EXPECT_EQ(free_agent.Get_Value(9), 500);  // 0 snapped to the value step
}

TEST_F(PlayerValueTest, TheMarkupIsFixedForAContextAndPlayer) {
    cValuedPlayer& p = Make(3, 50, 50, 25, MID);
    p.Set_Squad_Role(3);
    std::set<int32_t> values;
    for (int32_t context = 0; context < 40; ++context) {
        const int32_t value = p.Calc_Value(context, 0);
        // The repeat must agree, so the mark-up cannot come from a seed that moves on with each
        // call.
        EXPECT_EQ(p.Calc_Value(context, 0), value);
        EXPECT_GE(value, 95000);
        EXPECT_LE(value, 120000);  // 95,000 x 1.25 snapped
        values.insert(value);
    }
    // Different contexts must give different mark-ups. Snapping merges close values, so only more
    // than two distinct ones are asked for.
    EXPECT_GT(values.size(), 2u);
    p.Set_Squad_Role(0);
    // 95,000 x 1.2 = 114,000; the 2,500 taken off allows for snapping and leaves a bound of
    // 111,500.
    EXPECT_GT(p.Calc_Value(5, 0), 95000 * 1.2 - 2500);  // the first choice is dearer still
}

TEST_F(PlayerValueTest, AskingPriceDrawsOnlyBetweenBaseAndMarkup) {
    cValuedPlayer& p = Make(3, 50, 50, 25, MID);
    p.Set_Squad_Role(0);
    // A known seed shows whether a draw took place: it changes with a draw and stays 777 without
    // one.
    Game_Random_Seed = 777;
    const int32_t price = p.Get_Value(5);
    EXPECT_GE(price, 95000);
    // The ceiling has to use the same context, 5, because another context has another mark-up.
    EXPECT_LE(price, p.Calc_Value(5, 0));
    EXPECT_NE(Game_Random_Seed, 777);  // one draw

    // Without the mark-up only the halving for the ended contract is left, which brings the price
    // under the base.
    p.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8);
    p.Set_Contract_End(NOW);  // modified 47,500 -> 50,000 is below the base: no draw
    Game_Random_Seed = 777;
    EXPECT_EQ(p.Get_Value(5), 50000);
    EXPECT_EQ(Game_Random_Seed, 777);
}

TEST_F(PlayerValueTest, ContractSalaryIsCachedInTheWageWord) {
    cValuedPlayer& p = Make(3, 50, 50, 25, MID);
    // Bit 19 lies above the 18 bits that hold the cached wage. The cache therefore starts at 0,
    // meaning not yet calculated, and the bit shows that storing the wage leaves its neighbours
    // alone.
    p.Set_Wage_Word(1u << 19);
    EXPECT_EQ(p.Get_Contract_Salary(), 500);
    EXPECT_EQ(p.Get_Wage_Word(), (1u << 19) | 500u);
    // A better rating would raise a calculated wage; the unchanged 500 shows that the stored one
    // is read.
    p.rating = 90;
    EXPECT_EQ(p.Get_Contract_Salary(), 500);
}

TEST_F(PlayerValueTest, ReleaseCost) {
    cValuedPlayer& p = Make(3, 50, 50, 25, MID);
    // Make has already set a contract end on the player, yet the cost is 0: it depends on the
    // contract that the club queries hold for his person ID.
    EXPECT_EQ(p.Get_Release_Cost(), 0);  // no contract
    clubs.contracts[p.Get_Person_ID().GetValue()] = {NOW + 2 * KT_MINUTES_PER_YEAR + 3 * KT_MINUTES_PER_MONTH, 1000};
    // Only the packed date moves between the two checks, from month 3 to month 7. With the same
    // contract and a wage of 1,000 the cost rises from 52 to 78 wages.
    core->clock.packed_now = Make_Packed_Time(10, 3, 2012);
    EXPECT_EQ(p.Get_Release_Cost(), 52000);
    core->clock.packed_now = Make_Packed_Time(10, 7, 2012);
    EXPECT_EQ(p.Get_Release_Cost(), 78000);
}

TEST_F(PlayerValueTest, TransferInterest) {
    cValuedPlayer& keen = Make(3, 80, 80, 18, MID);  // below any peak age
    clubs.clubs[1].player_facts.user_club = true;
    keen.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8 | cKT_Player::TS_FREE_LIST |
                             cKT_Player::TS_OPEN_TO_APPROACHES | cKT_Player::TS_CONTRACT_2);
    EXPECT_FLOAT_EQ(keen.Calc_Transfer_Interest(), 0.8f);
    // Both players are at club 1, so the flag is cleared only after the first one's interest has
    // been checked.
    clubs.clubs[1].player_facts.user_club = false;
    cValuedPlayer& old = Make(4, 80, 80, 33, MID);
    // He starts from the same 0.8 and has none of the four status flags; the factors multiply down
    // to about 0.2128.
    EXPECT_NEAR(old.Calc_Transfer_Interest(), 0.8 * 0.9 * 0.9 * 0.9 * 0.6 * 0.95 * 0.8 * 0.8, 1e-6);
}

TEST_F(PlayerValueTest, ScoutingKnowledgeAndEstimates) {
    core->players.real_players = 10950;  // T = 10
    cValuedPlayer& p = Make(3, 50, 50, 25, MID);
    // 2.01 of the 10 needed is just over a fifth, enough for the first of five levels.
    float budget = 2.01f;
    EXPECT_EQ(p.Add_Scout_Knowledge(&budget), 0);
    EXPECT_EQ(p.Get_Scout_Knowledge_Level(), 1);
    EXPECT_NE(p.Get_Status_Word() & cKT_Player::STATUS_SCOUTED_A, 0u);
    EXPECT_NE(p.Get_Status_Word() & cKT_Player::STATUS_SCOUTED_B, 0u);
    EXPECT_EQ(p.Get_Value_Estimate_High(), 0u);  // no user's scout: no estimates
    EXPECT_FALSE(p.Is_Above_Reference_Level());

    // Estimates need a current user whose club has a scout. That club is 2, not the player's own.
    clubs.has_user = true;
    clubs.user.club = Club(2);
    clubs.clubs[2].player_facts.scout = cID(KTCORE_TYPEID_Scout, 6);
    disclosers.known = 40.0f;
    disclosers.accuracy = 0.5f;
    budget = 1.0f;
    EXPECT_EQ(p.Add_Scout_Knowledge(&budget), 0);
    // The estimate comes from the report's 40, not from his rating of 50.
    EXPECT_EQ(p.Get_Scout_Estimate(), 40);
    const uint32_t low = p.Get_Value_Estimate_Low();
    const uint32_t high = p.Get_Value_Estimate_High();
    EXPECT_LE(low, 95000u);
    EXPECT_GE(high, 95000u);
    // The range is 23,750 wide at this accuracy; the tolerance of 2 covers the rounding of both
    // ends.
    EXPECT_NEAR(static_cast<double>(high - low), 0.25 * 95000, 2.0);
    budget = 1.0f;
    p.Add_Scout_Knowledge(&budget);
    EXPECT_EQ(p.Get_Value_Estimate_Low(), low);  // the same player always draws the same spread

    disclosers.accuracy = 0.0f;
    // Far more than is needed, so the limit per call decides the number of calls, not the budget.
    budget = 100.0f;
    int32_t calls = 1;  // one level per call
    while (p.Add_Scout_Knowledge(&budget) == 0 && calls < 10) ++calls;
    // The count starts at 1 and grows after each call that returns 0, so 3 means that two calls
    // returned 0 and the third returned 1.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(p.Get_Value_Estimate_Low(), 95000u);
    EXPECT_EQ(p.Get_Value_Estimate_High(), 95000u);
    EXPECT_TRUE(p.Is_Above_Reference_Level());
    EXPECT_EQ(p.Get_Scout_Knowledge_Level(), 5);
    budget = 5.0f;
    EXPECT_EQ(p.Add_Scout_Knowledge(&budget), 1);  // known: nothing spent
    EXPECT_FLOAT_EQ(budget, 5.0f);
}

TEST_F(PlayerValueTest, WithoutRealPlayersKnowledgeStaysAtNothing) {
    cValuedPlayer& p = Make(3, 50, 50, 25, MID);
    float budget = 3.0f;
    // The answer is 1, as for a fully known player, although the level is 0; the return value
    // alone does not tell the two apart.
    EXPECT_EQ(p.Add_Scout_Knowledge(&budget), 1);
    EXPECT_EQ(p.Get_Scout_Knowledge_Level(), 0);
}

TEST_F(PlayerValueTest, AvailabilityCodes) {
    cValuedPlayer& ok = Make(3, 50, 50, 25, MID);
    cValuedPlayer& banned = Make(4, 50, 50, 25, MID);
    banned.Get_Ban().local_start = NOW - 10;
    banned.Get_Ban().Write(cKT_Ban::LOCAL_MATCHES, 1);
    cValuedPlayer& tomorrow = Make(5, 50, 50, 25, MID);
    // A ban that starts 10 minutes from now is not yet in force, so he is expected to be
    // available.
    tomorrow.Get_Ban().local_start = NOW + 10;
    cValuedPlayer& injured = Make(6, 50, 50, 25, MID);
    injured.Get_Injury().remaining = 3.0f;
    Make(7, 50, 50, 25, MID);  // not in the line-up
    Make(8, 50, 50, 25, MID, 9);  // his club does not resolve
    for (uint16_t i : {3, 4, 5, 6, 8}) clubs.clubs[1].lineup.insert(cID(KTCORE_TYPEID_Player, i).GetValue());

    const struct {
        uint16_t player;
        cID club;
        int32_t code;
    } cases[] = {{3, Club(1), KT_AVAILABILITY_AVAILABLE},  {4, Club(1), KT_AVAILABILITY_BANNED},
                 {5, Club(1), KT_AVAILABILITY_AVAILABLE},  {6, Club(1), KT_AVAILABILITY_INJURED},
                 {7, Club(1), KT_AVAILABILITY_NOT_SELECTED}, {3, Club(2), KT_AVAILABILITY_NOT_AT_CLUB},
                 {8, Club(9), KT_AVAILABILITY_NOT_AT_CLUB}, {99, Club(1), KT_AVAILABILITY_NOT_FOUND}};
    for (const auto& c : cases)
        EXPECT_EQ(Get_Player_Availability(cID(KTCORE_TYPEID_Player, c.player), c.club, League(7)), c.code)
            << "player " << c.player;
    // The index is that of a registered player but the type is Club, so the type has to be checked
    // as well as the index.
    EXPECT_EQ(Get_Player_Availability(cID(KTCORE_TYPEID_Club, 3), Club(1), League(7)), KT_AVAILABILITY_NOT_FOUND);
    (void)ok;
}

TEST_F(PlayerValueTest, TeamSelectionTakesTheFirstFailingPlayer) {
    // Players 20 to 30 fill the starting slots and those from 31 on the substitutes; all are in
    // the line-up, so the first check finds nobody missing.
    for (uint16_t i = 20; i < 38; ++i) {
        Make(i, 50, 50, 25, MID);
        clubs.clubs[1].lineup.insert(cID(KTCORE_TYPEID_Player, i).GetValue());
    }
    cKT_Tactic tactic;
    for (int32_t s = 0; s < cKT_Tactic::SLOT_COUNT; ++s)
        tactic.slots[s].player = cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(20 + s));
    for (int32_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s)
        tactic.substitutes[s] = cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(31 + s));
    EXPECT_EQ(tactic.Check_Availability(Club(1), League(7)), KT_AVAILABILITY_AVAILABLE);

    players[33].Get_Ban().local_start = NOW - 10;  // a substitute banned
    EXPECT_EQ(tactic.Check_Availability(Club(1), League(7)), KT_AVAILABILITY_BANNED);
    // Player 29 is in slot 9 and the banned 33 is the third substitute: the slots are gone through
    // before the substitutes.
    players[29].Get_Injury().remaining = 1.0f;  // a starter injured decides first
    EXPECT_EQ(tactic.Check_Availability(Club(1), League(7)), KT_AVAILABILITY_INJURED);
    // An empty slot counts as a failure, and slot 2 comes before the injured player in slot 9.
    tactic.slots[2].player = cID();
    EXPECT_EQ(tactic.Check_Availability(Club(1), League(7)), KT_AVAILABILITY_NOT_FOUND);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
