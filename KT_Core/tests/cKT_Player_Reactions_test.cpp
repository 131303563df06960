/** @file cKT_Player_Reactions_test.cpp Morale reactions of players at the user's club, what a played match does to form and position, and the form graph. */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "KT_Kit_Colours.h"
#include "KT_UnityWorld.h"
#include "cESYS_MemoryBase.h"
#include "cESYS_MemoryRegistry.h"
#include "cESYS_MemorySystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using unity_test::Club_ID;
using unity_test::Fixture_ID;
using unity_test::Player_ID;
using people_test::cLifePlayer;

// Memory types registered as the game's scripts register them, and the weights the reactions read.
const char* const SCRIPT = R"(
    gMemoryTable = { player = { OP_BiggerClub = %u, OP_MatchInv = %u }, person = { OP_Contract_Salary = %u } }
    gAdjusters = {
        morale = { player = { BiggerClub = -20, Contract_Salary = -10, MatchInv = 8 } },
        tolerance = { player = { BiggerClub = 0.5, Contract_Salary = 0.2 } },
    }
)";

// Each test sets up the facts a reaction looks at, calls the player's method and reads the result
// back from his memories, form, unity or match history. The morale tests rest on three memory
// types and the weights and tolerances in SCRIPT, which SetUp renews for each test. The weight and
// tolerance figures are repeated in the expected sums, so a change in SCRIPT has to be made in the
// rows too.
class ReactionsTest : public unity_test::UnityWorld {
protected:
    // The types must be registered before the script is formatted, because their ids become the
    // numbers in gMemoryTable, in the order bigger, match, salary that the three %u expect. Both
    // clubs start with 20 men, since a squad of 17 already makes the reactions remove memories.
    void SetUp() override {
        UnityWorld::SetUp();
        bigger = Register("OP_BiggerClub");
        match = Register("OP_MatchInv");
        salary = Register("OP_Contract_Salary");
        char script[1024];
        std::snprintf(script, sizeof script, SCRIPT, bigger.GetValue(), match.GetValue(), salary.GetValue());
        kt_test::LuaFolder::Run(script);
        Fill_Squad(USER_CLUB, 20);
        Fill_Squad(AI_CLUB, 20);
    }
    void TearDown() override {
        // The registry is reached through a global function, not held by the fixture, so types
        // left in it could still be there when the next test registers the same names.
        ESYS_MemoryRegistry().Clear();
        UnityWorld::TearDown();
    }
    static cID Register(const char* name) {
        const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Register(name, ESYS_MEMVALUE_FLOAT, 100, 0);
        return reg != nullptr ? reg->id : cID();
    }
    // The memory of the type the player holds: present, its value and modifier.
    struct Memory {
        bool held = false;
        float value = 0.0f;
        float modifier = 0.0f;
    };
    // Copies value and modifier out of the memory. A player without a memory system and one
    // without this type both give held = false; test that flag rather than the value, because a
    // held memory can have the value 0, as with involvement 0.
    static Memory Memory_Of(const cKT_Player& player, cID type) {
        Memory out;
        const cESYS_MemoryBase* memory = player.memory_system != nullptr ? player.memory_system->Find(type) : nullptr;
        if (memory == nullptr) return out;
        out.held = true;
        out.value = memory->GetValue_Float();
        out.modifier = memory->modifier;
        return out;
    }
    cID bigger, match, salary;
};

// Rating 80 at a club of 60 gives (80 - 60) / 80 = 0.25, over the tolerance 0.5 that is a value of
// 0.5, and the weight -20 makes the modifier -10. At a club of 80 an old memory is removed; at a
// top club it keeps its planted 9, a value no row computes.
TEST_F(ReactionsTest, ABetterPlayerAtAWeakerUserClubWantsABiggerClub) {
    const struct {
        const char* what;
        uint8_t club_rating;
        int32_t player_rating;
        bool top_club;
        bool had_one;  // a memory from an earlier week
        bool expected;
        float value;
    } CASES[] = {
        {"rating 80 at a club of 60", 60, 80, false, false, true, 0.25f / 0.5f},
        {"rating 80 at a club of 80: removed", 80, 80, false, true, false, 0.0f},
        {"a top club: never, the earlier memory stays", 60, 80, true, true, true, 9.0f},
    };
    for (const auto& c : CASES) {
        cLifePlayer& player = Make(1, USER_CLUB);
        player.rating = c.player_rating;
        if (c.had_one) player.Memory_AddFloat(bigger, 9.0f, -1.0f);
        Club(USER_CLUB).rating = c.club_rating;
        Club(USER_CLUB).flags2 = c.top_club ? cKT_Club::FLAG2_TOP_CLUB : 0;
        player.React_Bigger_Club();
        const Memory held = Memory_Of(player, bigger);
        EXPECT_EQ(held.held, c.expected) << c.what;
        if (c.expected) {
            EXPECT_FLOAT_EQ(held.value, c.value) << c.what;
        }
        // The earlier memory was planted with modifier -1, which does not follow from the weight,
        // so just the freshly made one is held to -20 times its value.
        if (c.expected && !c.had_one) {
            EXPECT_FLOAT_EQ(held.modifier, -20.0f * c.value) << c.what;
        }
    }
}

// Rating 90, a demand of 10000 and involvement 0 give him cause for all three complaints, so what
// becomes of the planted memories depends on club, loan and squad size. Another club leaves them
// alone; the user's club removes them if he is on loan there or the squad has 17 men.
TEST_F(ReactionsTest, OnLoanInASmallSquadOrAwayFromTheUserTheReactionsDoNothingOrRemove) {
    const struct {
        const char* what;
        uint16_t club;
        bool on_loan;
        int32_t squad;
        bool kept;
    } CASES[] = {
        {"non-user club: untouched", AI_CLUB, false, 20, true},
        {"on loan at the user's club: removed", USER_CLUB, true, 20, false},
        {"squad of 17: removed", USER_CLUB, false, 17, false},
    };
    for (const auto& c : CASES) {
        cLifePlayer& player = Make(1, c.club);
        player.rating = 90;
        Fill_Squad(c.club, c.squad);
        if (c.on_loan) {
            player.Set_Loan_Club(c.club);
            player.Set_Contract_Club_ID(Club_ID(AI_CLUB));
        }
        for (cID type : {bigger, salary, match}) player.Memory_AddFloat(type, 1.0f, -1.0f);
        team.demands[Player_ID(1).GetValue()] = 10000;
        fixtures.fixtures[Fixture_ID(1).GetValue()].involvement[Player_ID(1).GetValue()] = 0;
        player.Process_Week_Morale();
        player.React_Match_Involvement(Fixture_ID(1));
        for (cID type : {bigger, salary, match}) EXPECT_EQ(Memory_Of(player, type).held, c.kept) << c.what;
    }
}

// The deficit is (demand - wage) / demand and counts when it is beyond the tolerance 0.2. A wage
// of 500 against 1000 gives 0.5, then 0.5 / 0.2 = 2.5 times the weight -10, so -25. A wage of 900
// gives 0.1 and no memory.
TEST_F(ReactionsTest, APlayerPaidLessThanHeWouldDemandIsUnhappyBeyondTheTolerance) {
    const struct {
        int32_t wage;
        int32_t demand;
        bool reacts;
        float modifier;
    } CASES[] = {
        {1000, 1000, false, 0.0f},            // exactly his demand
        {500, 1000, true, -10.0f * 0.5f / 0.2f},  // deficit 0.5
        {900, 1000, false, 0.0f},             // deficit 0.1, within the tolerance
        {2000, 1000, false, 0.0f},            // paid more
    };
    for (const auto& c : CASES) {
        cLifePlayer& player = Make(1, USER_CLUB);
        player.Set_Status_Low18(static_cast<uint32_t>(c.wage));
        team.demands[Player_ID(1).GetValue()] = c.demand;
        player.React_Contract_Salary();
        const Memory held = Memory_Of(player, salary);
        EXPECT_EQ(held.held, c.reacts) << c.wage;
        if (c.reacts) {
            EXPECT_FLOAT_EQ(held.modifier, c.modifier) << c.wage;
        }
    }
    // Has to come after the loop, whose rows need the tolerance. The demand of 1000 from the last
    // row is not changed here, so a wage of 100 would be far beyond 0.2 if the entry still
    // existed.
    kt_test::LuaFolder::Run("gAdjusters.tolerance.player.Contract_Salary = nil");
    cLifePlayer& player = Make(1, USER_CLUB);
    player.Set_Status_Low18(100);
    player.React_Contract_Salary();
    EXPECT_FALSE(Memory_Of(player, salary).held) << "without a tolerance no salary memory";
}

// The memory's value is the involvement itself, its modifier the weight 8 times a factor chosen by
// involvement and role together. Involvement 0 costs role 0 the full -8 but role 3 just -0.8;
// involvement 2 gives role 0 -4 and role 1 +3.2.
TEST_F(ReactionsTest, MatchInvolvementWeighsThePlaceHeGotAgainstHisRole) {
    const struct {
        int32_t involvement;
        int32_t role;
        float weight;
    } CASES[] = {{0, 0, -1.0f}, {0, 3, -0.1f}, {1, 2, 0.5f}, {2, 0, -0.5f}, {2, 1, 0.4f}, {3, 0, 0.5f}, {3, 3, 1.0f}};
    for (const auto& c : CASES) {
        cLifePlayer& player = Make(1, USER_CLUB);
        player.Set_Squad_Role(c.role);
        fixtures.fixtures[Fixture_ID(1).GetValue()].involvement[Player_ID(1).GetValue()] = c.involvement;
        player.React_Match_Involvement(Fixture_ID(1));
        const Memory held = Memory_Of(player, match);
        ASSERT_TRUE(held.held) << c.involvement << "/" << c.role;
        EXPECT_FLOAT_EQ(held.value, static_cast<float>(c.involvement));
        EXPECT_FLOAT_EQ(held.modifier, 8.0f * c.weight) << c.involvement << "/" << c.role;
    }
    cLifePlayer& injured = Make(1, USER_CLUB);
    cKT_Injury injury;
    injury.Create(1);
    injury.Roll_Duration();
    injured.Set_Injury(injury);
    // Without this check the missing memory below could not be put down to the injury.
    ASSERT_TRUE(injured.Is_Injured());
    injured.React_Match_Involvement(Fixture_ID(1));
    EXPECT_FALSE(Memory_Of(injured, match).held);
}

TEST_F(ReactionsTest, APlayedMatchMovesFormByCharacterAndTheSquadsDepth) {
    for (int32_t n : {6, 11, 12}) Set_Characteristic(n, 0.5f);  // c6 * c11 * c12 = 0.125
    cLifePlayer& player = Make(1, USER_CLUB);
    player.Set_Position(5);
    player.Set_Experience(3000000.0f);
    cLifePlayer& junior = Make(2, USER_CLUB);
    junior.Set_Position(5);
    junior.Set_Experience(1000000.0f);
    Make(3, USER_CLUB).Set_Position(7);
    player.Set_Skill_Field(cKT_Player_Attributes::FORM, player.Set_Skill_From_Display(40));
    // Both readings are taken before the loop: form is the effective value the gains are added to,
    // stored the raw field that is written back before each row so that gains do not pile up.
    const int32_t form = player.Get_Effective_Skill_22();
    const int32_t stored = player.Get_Skill_Field(cKT_Player_Attributes::FORM);

    unity_test::cFakeFixture& fixture = fixtures.fixtures[Fixture_ID(1).GetValue()];
    const struct {
        const char* what;
        bool played;
        uint32_t field;  // the 7-bit field of his own entry; 99: no entry
        int32_t squad_same_position;
        float gain;
    } CASES[] = {
        {"not played yet", false, 0, 0, 0.0f},
        // In neither line-up he is counted with the second side, which his junior is not in.
        {"in neither line-up", true, 99, 0, 0.125f * 3.0f},
        {"field zero", true, 0, 0, 0.125f * 2.0f + 2.0f * 3.0f * 0.25f},
        {"field set", true, 5, 0, 0.0f},
        {"field set, five of his position in the squad", true, 5, 5, (1.0f - 1.0f / 2.0f) * 0.25f},
    };
    for (const auto& c : CASES) {
        fixture.played = c.played;
        // The rows share one fixture object. Without the clear, his entry from an earlier row
        // would still be there in the row where he has none.
        fixture.lineups[0].clear();
        if (c.field != 99) fixture.lineups[0].push_back({Player_ID(1), c.field});
        fixture.lineups[0].push_back({Player_ID(2), 1});
        fixture.lineups[0].push_back({Player_ID(3), 1});
        std::vector<cID> named = {Player_ID(1), Player_ID(2)};
        // Adds players in position 5 up to the row's count: for five, players 1 and 2 are joined
        // by 10, 11 and 12. For 0 the two named already exceed it and none is added.
        for (uint16_t extra = 10; static_cast<int32_t>(named.size()) < c.squad_same_position; ++extra) {
            Make(extra, USER_CLUB).Set_Position(5);
            named.push_back(Player_ID(extra));
        }
        Fill_Squad(USER_CLUB, 20, named);
        player.Set_Skill_Field(cKT_Player_Attributes::FORM, stored);
        EXPECT_EQ(player.Process_Match_Played(Fixture_ID(1)), c.played ? 1 : 0) << c.what;
        // Form plus gain is cut to a whole shown value before it becomes a stored one, so 0.375
        // leaves form where it was, while the field-zero row, 0.25 + 1.5 = 1.75, raises it by one.
        const int32_t expected =
            c.played ? player.Set_Skill_From_Display(static_cast<int32_t>(static_cast<float>(form) + c.gain)) : stored;
        EXPECT_EQ(player.Get_Skill_Field(cKT_Player_Attributes::FORM), expected) << c.what;
    }
}

// His own position is 5 and the fixture puts him at 9, so entry 9 is the one that must rise. The
// played flag is not set here; the test relies on a fake fixture counting as played by default.
TEST_F(ReactionsTest, APlayedMatchMovesHisPositionalUnityTowardsWhereHePlayed) {
    cLifePlayer& player = Make(1, USER_CLUB);
    player.Set_Position(5);
    cKT_PlayerUnity* unity = player.Get_Unity();
    ASSERT_NE(unity, nullptr);
    const float before = unity->positional[9];
    unity_test::cFakeFixture& fixture = fixtures.fixtures[Fixture_ID(1).GetValue()];
    fixture.positions[Player_ID(1).GetValue()] = 9;
    EXPECT_EQ(player.Process_Match_Played(Fixture_ID(1)), 1);
    EXPECT_GT(unity->positional[9], before);
}

// Fixture 2 is unplayed and fixture 3 excluded, which leaves 1 and 4. Ratings are listed in tenths
// as whole numbers: 6.25 gives 62, 7.0 gives 70. Asking for excluded fixtures too gives 3, as the
// unplayed one stays out.
TEST_F(ReactionsTest, TheFormGraphListsRatingsOpponentsColoursOfPlayedFixtures) {
    cLifePlayer& player = Make(1, USER_CLUB);
    // The opponent of fixture 4 is the AI club, in palette colour 5 at home.
    Club(AI_CLUB).flags = 5u << KT_KIT_HOME_SHIRT_BIT;
    for (uint16_t index : {1, 2, 3, 4}) {
        unity_test::cFakeFixture& f = fixtures.fixtures[Fixture_ID(index).GetValue()];
        f.home = Club_ID(USER_CLUB);
        f.away = Club_ID(index == 4 ? AI_CLUB : static_cast<uint16_t>(index + 10));
        f.lineups[0].push_back({Player_ID(1), 1});
        f.ratings[Player_ID(1).GetValue()] = 6.0f + static_cast<float>(index) / 4.0f;
    }
    fixtures.fixtures[Fixture_ID(2).GetValue()].played = false;
    fixtures.fixtures[Fixture_ID(3).GetValue()].excluded = true;
    team.club_fixtures = {Fixture_ID(1), Fixture_ID(2), Fixture_ID(3), Fixture_ID(4)};
    std::vector<int32_t> ratings;
    std::vector<cID> ids;
    std::vector<std::array<float, 4>> colours;
    EXPECT_EQ(player.Get_Match_History(ratings, ids, colours, 0, false), 2);
    EXPECT_EQ(ratings, (std::vector<int32_t>{62, 70}));
    EXPECT_EQ(ids, (std::vector<cID>{Fixture_ID(1), Fixture_ID(4)}));
    ASSERT_EQ(colours.size(), 2u);
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    // The 5 is the palette number written into the club's flags above, so the two must change
    // together. Its byte channels are compared after scaling to 0..1.
    ASSERT_EQ(Get_Kit_Colours(5, &red, &green, &blue, &alpha), 1);
    EXPECT_FLOAT_EQ(colours[1][0], static_cast<float>(red) / 255.0f) << "the opponent's home shirt";
    EXPECT_FLOAT_EQ(colours[1][3], static_cast<float>(alpha) / 255.0f);
    EXPECT_EQ(colours[0], (std::array<float, 4>{})) << "an opponent that is not found has no colour";
    EXPECT_EQ(player.Get_Match_History(ratings, ids, colours, 0, true), 3) << "excluded fixtures too";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
