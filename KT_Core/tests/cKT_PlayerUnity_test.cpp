/** @file cKT_PlayerUnity_test.cpp A player's unity: values drifting to their targets, his best position, time at club, the overall value from script layers and its adjuster. */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

#include "KT_Positions.h"
#include "KT_UnityWorld.h"
#include "cKT_Person_Services.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using unity_test::Player_ID;

class PlayerUnityTest : public unity_test::UnityWorld {
protected:
    // A unity object of a player at the user's club, outside the factory.
    cKT_PlayerUnity& Unity_Of(cKT_Player& player) {
        // Only one object lives at a time: a second call destroys the one before it, so a
        // reference from an earlier call must not be used afterwards.
        unity = std::make_unique<cKT_PlayerUnity>();
        unity->owner = &player;
        player.Set_Unity(unity.get());
        return *unity;
    }
    std::unique_ptr<cKT_PlayerUnity> unity;
};

// Each update moves a value by 1/50 towards its target, so 49 of them take 0.0 to 0.98. The value
// at 14 has to come down from 1.0 by 0.7, and the one already at its target must not swing around
// it.
TEST_F(PlayerUnityTest, ATacticValueReachesItsTargetInItsDurationAndStaysThere) {
    cKT_PlayerUnity& u = Unity_Of(Make(1, USER_CLUB));
    team.team.formation = 1;
    u.tactic[1] = 0.0f;    // target 1.0 (row 1, column 1)
    u.tactic[14] = 1.0f;   // target 0.3 from above
    u.tactic[6] = 0.7f;    // at its target
    for (int day = 0; day < 49; ++day) u.Update_Tactic(1);
    EXPECT_LT(u.tactic[1], 1.0f);
    EXPECT_NEAR(u.tactic[1], 0.98f, 1e-4f);
    // Fifty float steps of 0.02 need not add up to exactly 1.0, so one more follows. The last step
    // has to stop on the target for the exact comparisons below to hold.
    u.Update_Tactic(1);
    u.Update_Tactic(1);
    EXPECT_EQ(u.tactic[1], 1.0f) << "never past its target";
    EXPECT_EQ(u.tactic[14], 0.3f);
    EXPECT_EQ(u.tactic[6], 0.7f);
    EXPECT_EQ(u.tactic[0], 1.0f);

    // The step is one divided by the duration, so zero cannot be accepted and the 50 stays.
    cKT_PlayerUnity::Set_Tactic_Duration(0.0f);  // ignored
    EXPECT_EQ(cKT_PlayerUnity::Get_Tactic_Duration(), 50.0f);
}

// Row 0 means that no formation or style is set. The mixed rows show that the two families move
// independently, a tactic value by 1/50 and a style value by 1/30 for each update.
TEST_F(PlayerUnityTest, StyleZeroAndFormationZeroNeverMoveAnything) {
    cKT_PlayerUnity& u = Unity_Of(Make(1, USER_CLUB));
    const struct {
        int32_t formation, style;
        float tactic2, style3;
    } CASES[] = {
        {0, 0, 0.0f, 0.0f},
        {3, 0, 1.0f / 50.0f, 0.0f},  // row 3 pulls formation 2 towards 0.8
        {0, 2, 0.0f, 1.0f / 30.0f},
    };
    for (const auto& c : CASES) {
        for (float& v : u.tactic) v = 0.0f;
        for (float& v : u.style) v = 0.0f;
        u.Update_Tactic(c.formation);
        u.Update_Style(c.style);
        EXPECT_FLOAT_EQ(u.tactic[2], c.tactic2) << c.formation << "/" << c.style;
        EXPECT_FLOAT_EQ(u.style[3], c.style3) << c.formation << "/" << c.style;
    }
}

// Two rules meet here: the best position is the lowest index among equal values, but the player
// changes position only if another value is strictly higher than that of his own.
TEST_F(PlayerUnityTest, TheLowerOfEqualPositionsIsBestAndOnlyAStrictlyBetterOneMovesHim) {
    cKT_Player& player = Make(1, USER_CLUB);
    player.Set_Position(5);
    cKT_PlayerUnity& u = Unity_Of(player);
    EXPECT_EQ(u.Get_Best_Position(), 0) << "no value above 0";
    // A duration so long that a match moves nothing: only the choice of position is left to see.
    cKT_PlayerUnity::Set_Positional_Duration(1e30f);
    const struct {
        float own, third, seventh;
        int32_t best;
        uint8_t position_after;
    } CASES[] = {
        {0.6f, 0.6f, 0.6f, 3, 5},  // equal to his own: he stays
        {0.6f, 0.5f, 0.6f, 5, 5},  // his own is the first of the best
        {0.6f, 0.5f, 0.7f, 7, cKT_Player::Normalise_Position(7)},
    };
    for (const auto& c : CASES) {
        player.Set_Position(5);
        for (float& v : u.positional) v = 0.0f;
        u.positional[5] = c.own;
        u.positional[3] = c.third;
        u.positional[7] = c.seventh;
        EXPECT_EQ(u.Update_Positional(3), c.best);
        EXPECT_EQ(player.Get_Position(), c.position_after) << c.third << " " << c.seventh;
    }
    // The duration is static and outlives this object, so it has to be put back before other tests
    // rely on it.
    cKT_PlayerUnity::Set_Positional_Duration(300.0f);
    // Position 0 gives 0 at once, although the 0.7 left at 7 by the last case would otherwise make
    // 7 the best.
    EXPECT_EQ(u.Update_Positional(0), 0);

    // At the usual duration a match at 3 pulls 3's value up by 1/300 and the others towards 3's row.
    for (float& v : u.positional) v = 0.0f;
    u.Update_Positional(3);
    EXPECT_FLOAT_EQ(u.positional[3], Get_Position_Suitability(3, 3) > 0.0f ? 1.0f / 300.0f : 0.0f);
}

// A day adds 0.0075 plus 0.0025 times the product of four characteristics. With each at 0.5 the
// product is 0.0625, so the day is worth 0.00765625; a single characteristic at 0 takes the whole
// bonus away.
TEST_F(PlayerUnityTest, TimeAtClubGrowsByItsCharacteristicsAndStopsAtOne) {
    cKT_Player& player = Make(1, USER_CLUB);
    cKT_PlayerUnity& u = Unity_Of(player);
    const struct {
        float characteristic;
        float day;
    } CASES[] = {{0.0f, 0.0075f}, {1.0f, 0.01f}, {0.5f, 0.0075f + 0.0625f * 0.0025f}};
    for (const auto& c : CASES) {
        for (int32_t n : {2, 8, 12, 13}) Set_Characteristic(n, c.characteristic);
        u.time_at_club = 0.5f;
        u.Update_Time_At_Club();
        EXPECT_NEAR(u.time_at_club, 0.5f + c.day, 1e-6f) << c.characteristic;
    }
    // The characteristics are still 0.5 from the last case, so the sum would be about 1.0027
    // without the limit.
    u.time_at_club = 0.995f;
    u.Update_Time_At_Club();
    EXPECT_EQ(u.time_at_club, 1.0f);
}

// The user's club has a contract with the player that started on a given day.
class cContractServices : public cKT_Person_Services {
public:
    // Both IDs are ignored, so the answer is the same for any player and club. Without a contract
    // `out` is left untouched.
    bool Find_Contract(cID, cID, sKT_Contract_Facts* out) override {
        if (!has_contract) return false;
        out->start = start;
        return true;
    }
    bool has_contract = false;
    KT_GameTime start = 0;
};

TEST_F(PlayerUnityTest, APlayerWhoJoinsTodayStartsWithoutTimeAtClub) {
    cContractServices services;
    // The services are installed globally while the object is local to this test, which is why the
    // pointer is reset at the end, before the object goes away.
    KT_Set_Person_Services(&services);
    // The game began ten days ago, so today is not its first day and the start of the contract can
    // decide.
    world.core.clock.start = KT_Now() - 10 * KT_MINUTES_PER_DAY;
    const struct {
        bool contract;
        int32_t started_days_ago;
        float expected;
    } CASES[] = {{false, 0, 1.0f}, {true, 0, 0.0f}, {true, 1, 1.0f}};
    // Only a contract that starts today gives 0. One that is a day old, or none at all, counts him
    // as fully settled.
    for (const auto& c : CASES) {
        services.has_contract = c.contract;
        services.start = KT_Now() - c.started_days_ago * KT_MINUTES_PER_DAY;
        cKT_PlayerUnity& u = Unity_Of(Make(1, USER_CLUB));
        u.Init_Time_At_Club();
        EXPECT_EQ(u.time_at_club, c.expected) << c.contract << " " << c.started_days_ago;
    }
    world.core.clock.start = KT_Now();  // the game's first day: everyone is settled
    services.has_contract = true;
    cKT_PlayerUnity& u = Unity_Of(Make(1, USER_CLUB));
    u.Init_Time_At_Club();
    EXPECT_EQ(u.time_at_club, 1.0f);
    KT_Set_Person_Services(nullptr);
}

TEST_F(PlayerUnityTest, OverallUnityIsTheWeightedLayersForAStarterAndZeroOutsideTheEleven) {
    kt_test::LuaFolder::Run("function settled(id) return 0.5 end");
    // The first layer is worth 2.0 * 0.5 and the second, which has no function and so counts as
    // 1.0, is worth 0.25. The sum 1.25 is not divided by the weights and may exceed 1.
    for (const auto& [function, weight] : {std::pair<const char*, float>{"settled", 2.0f}, {"", 0.25f}}) {
        cKT_UnityLayer* layer = KT_UnityRegistry().Create_Layer(cID());
        ASSERT_NE(layer, nullptr);
        layer->function = function;
        layer->weight = weight;
    }
    cKT_Player& starter = Make(1, USER_CLUB);
    cKT_Player& reserve = Make(2, USER_CLUB);
    // Slot 4 is played at position 7, so the positional value is read at index 7 and not at the
    // slot's number.
    team.Start(4, Player_ID(1), 7);
    EXPECT_FLOAT_EQ(Unity_Of(starter).Calc_Overall_Unity(), 2.0f * 0.5f + 0.25f * 1.0f);
    unity->positional[7] = 0.75f;
    EXPECT_FLOAT_EQ(unity->Get_Positional_Unity(), 0.75f) << "the value of his slot's position";
    // This call replaces the object in `unity`, so the check after it reads the reserve's values
    // and not the 0.75 set for the starter.
    EXPECT_EQ(Unity_Of(reserve).Calc_Overall_Unity(), 0.0f);
    EXPECT_EQ(unity->Get_Positional_Unity(), 0.0f);
    team.has_user = false;
    EXPECT_EQ(Unity_Of(starter).Calc_Overall_Unity(), 0.0f);
}

TEST_F(PlayerUnityTest, WithoutAUserTheValuesStayAsTheyAre) {
    cKT_PlayerUnity& u = Unity_Of(Make(1, USER_CLUB));
    // Without a user's team there is no formation or style to drift towards. The stored values are
    // kept, but reading them as the current tactic or style gives 0.
    team.has_user = false;
    u.tactic[3] = 0.2f;
    u.time_at_club = 0.3f;
    u.Update();
    EXPECT_EQ(u.tactic[3], 0.2f);
    EXPECT_EQ(u.time_at_club, 0.3f);
    EXPECT_EQ(u.Get_Tactic_Unity(), 0.0f);
    EXPECT_EQ(u.Get_Style_Unity(), 0.0f);
}

// The starting values are copied from table rows: row 9 for his position, row 2 for the formation
// and row 3 for the style. He is thus settled in the current style at once, while style 1 starts
// at 0.2.
TEST_F(PlayerUnityTest, InitialiseStartsFromHisPositionTheUsersTableRowsAndUpdates) {
    cKT_Player& player = Make(1, USER_CLUB);
    player.Set_Position(9);
    team.team.formation = 2;
    team.team.style = 3;
    cKT_PlayerUnity& u = Unity_Of(player);
    ASSERT_EQ(u.Initialise(&player), BPC_ERR_OK);
    for (int32_t i = 0; i < cKT_PlayerUnity::POSITIONS; ++i)
        EXPECT_EQ(u.positional[i], Get_Position_Suitability(9, static_cast<uint8_t>(i))) << i;
    EXPECT_EQ(u.tactic[2], 1.0f);
    EXPECT_EQ(u.tactic[3], 0.9f);
    EXPECT_EQ(u.style[1], 0.2f);
    EXPECT_EQ(u.Get_Style_Unity(), 1.0f);
    EXPECT_EQ(u.Initialise(nullptr), BPC_ERR_BAD_PARAMS);
}

TEST_F(PlayerUnityTest, TheAdjusterIsReadOnceAndScalesByTheOverallValue) {
    kt_test::LuaFolder::Run("core = { unity = { gUnityPlayerOverallAdjuster = 0.5 } }");
    cKT_PlayerUnity& u = Unity_Of(Make(1, USER_CLUB));
    u.overall = 0.5f;
    // The parts are 20, 40 and 0.5 for rounding; 60.5 is then cut to 60.
    EXPECT_EQ(u.Apply_Overall_Adjuster(80), 60);  // 0.5*80*0.5 + 0.5*80 + 0.5
    kt_test::LuaFolder::Run("core.unity.gUnityPlayerOverallAdjuster = 1");
    EXPECT_EQ(u.Apply_Overall_Adjuster(80), 60) << "kept from the first read";
    // A NaN would pass through the whole calculation and has no valid conversion to an integer, so
    // the input value is returned instead.
    u.overall = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(u.Apply_Overall_Adjuster(80), 80) << "a damaged overall value leaves it alone";
    int32_t value = 40;
    // At a full overall value nothing is lost: 20 + 20 + 0.5 is cut back to 40. The player's own
    // method reaches the same object and changes the value in place.
    unity->overall = 1.0f;
    players[1]->Apply_Unity_Adjuster(value);
    EXPECT_EQ(value, 40);
}

}  // namespace

namespace {

// Builds a line-up in two places, the tactic being measured and the user's eleven, because the
// overall value looks at both. The fixture owns the unity objects; the players are only given
// plain pointers to them.
class LineUpUnity : public unity_test::UnityWorld {
protected:
    // A starter in `slot` with his own unity object holding `value` in every family.
    void Start(int32_t slot, uint16_t index, float value) {
        cKT_Player& player = Make(index, USER_CLUB);
        auto& unity = objects.emplace_back(std::make_unique<cKT_PlayerUnity>());
        unity->owner = &player;
        player.Set_Unity(unity.get());
        // The value goes into the columns of the current formation and style, so a test has to set
        // both before it calls Start.
        unity->tactic[team.team.formation] = value;
        unity->style[team.team.style] = value;
        unity->time_at_club = value;
        tactic.slots[slot].player = Player_ID(index);
        tactic.slots[slot].position = 4;
        team.Start(slot, Player_ID(index), 4);
        unity->positional[4] = value;
    }
    void TearDown() override {
        // The players go first, while the unity objects they were given still exist, and both go
        // before the base class takes its world down.
        players.clear();
        objects.clear();
        UnityWorld::TearDown();
    }
    cKT_Tactic tactic;
    std::vector<std::unique_ptr<cKT_PlayerUnity>> objects;
};

// All four families hold the same number, so one expectation serves each average. Values are
// averaged first, then turned into percent and rounded once: 0.1 and 0.1249 give 11.245, hence 11.
TEST_F(LineUpUnity, AveragesCountOnlyStartersWithUnityAndRoundToWholePercent) {
    team.team.formation = 2;
    team.team.style = 1;
    const struct {
        const char* name;
        std::vector<float> values;  // one starter each, in slots 0, 1, ...
        bool stranger;              // a starter without a unity object in slot 10
        float expected;
    } cases[] = {
        {"no starters", {}, false, 0.0f},
        {"only a starter without unity", {}, true, 0.0f},
        {"three starters", {0.5f, 0.6f, 0.7f}, false, 60.0f},
        {"a starter without unity left out", {0.5f, 0.6f, 0.7f}, true, 60.0f},
        {"half a percent rounds up", {0.125f}, false, 13.0f},
        {"under half a percent rounds down", {0.124f}, false, 12.0f},
        {"two starters", {0.1f, 0.1249f}, false, 11.0f},
        {"all settled", {1.0f, 1.0f}, false, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tactic = cKT_Tactic();
        for (size_t k = 0; k < c.values.size(); ++k)
            Start(static_cast<int32_t>(k), static_cast<uint16_t>(10 + k), c.values[k]);
        if (c.stranger) {
            // He has no unity object and is entered in the tactic only, in a slot that the other
            // starters do not reach.
            Make(30, USER_CLUB);
            tactic.slots[10].player = Player_ID(30);
        }
        EXPECT_EQ(tactic.Get_Tactic_Unity(), c.expected);
        EXPECT_EQ(tactic.Get_Style_Unity(), c.expected);
        EXPECT_EQ(tactic.Get_Time_At_Club_Unity(), c.expected);
        EXPECT_EQ(tactic.Get_Positional_Unity(), c.expected);
        players.clear();
        objects.clear();
    }
}

TEST_F(LineUpUnity, OverallIsTheLayersOfEachStarterInTheUsersElevenAveraged) {
    cKT_UnityLayer* layer = KT_UnityRegistry().Create_Layer(cID());
    ASSERT_NE(layer, nullptr);
    layer->weight = 0.25f;  // no function: the layer's value is 1.0
    // The stored values are all 0, so the 25 can only come from the layer: 0.25 * 1.0 for each
    // starter.
    Start(0, 10, 0.0f);
    Start(1, 11, 0.0f);
    EXPECT_EQ(tactic.Get_Overall_Unity(), 25.0f);
    // In the tactic but not in the user's eleven: his overall is 0 and still counts.
    Start(2, 12, 0.0f);
    // He keeps his slot in the tactic, so the average is (0.25 + 0.25 + 0) / 3, or 16.67 percent,
    // rounded to 17. This differs from a starter without a unity object, who is not counted at
    // all.
    team.team.starters[2] = cID();
    EXPECT_EQ(tactic.Get_Overall_Unity(), 17.0f);
    team.has_user = false;
    EXPECT_EQ(tactic.Get_Overall_Unity(), 0.0f);
}

// Time at club is a single value of the player himself and can be read without the user's team;
// the other three read as 0 without one.
TEST_F(LineUpUnity, WithoutAUserOnlyTimeAtClubCounts) {
    team.team.formation = 2;
    Start(0, 10, 0.5f);
    team.has_user = false;
    EXPECT_EQ(tactic.Get_Tactic_Unity(), 0.0f);
    EXPECT_EQ(tactic.Get_Style_Unity(), 0.0f);
    EXPECT_EQ(tactic.Get_Positional_Unity(), 0.0f);
    EXPECT_EQ(tactic.Get_Time_At_Club_Unity(), 50.0f);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
