/** @file cKT_Player_Skills_test.cpp Effective skills, rating, skills set from shown values, fitness and potential draws. */
#include <gtest/gtest.h>

#include <algorithm>

#include "KT_PeopleWorld.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Most tests build a bare player, set his factor, base ability or raw fields, and compare what the
// getters return; the world supplies the clubs for the coaching bonus.
class PlayerSkills : public PeopleWorld {};

}  // namespace

// The result is stored * factor / 255, rounded and held to 1..99. Factor 128 turns 50 into 25.1,
// so 25, and 51 into 25.6, so 26. Factors 0 and 10 count as 25, which gives 99 * 25 / 255 = 9.7,
// so 10.
TEST_F(PlayerSkills, EffectiveSkillsScaleThePeakByTheFactorAndStayWithin1To99) {
    const struct {
        uint32_t factor_bits;  // as stored in the wage word
        int32_t stored;
        int32_t effective;
    } cases[] = {
        {255, 0, 1},    {255, 99, 99},  {255, 127, 99}, {255, 1, 1},   {128, 50, 25}, {128, 51, 26},
        {25, 99, 10},   {0, 99, 10},    {10, 99, 10},   {200, 40, 31}, {64, 2, 1},    {64, 6, 2},
    };
    for (const auto& c : cases) {
        cKT_Player player;
        // The factor occupies the eight bits from bit 22 of the wage word; this call leaves the
        // bits around it zero.
        player.Set_Wage_Word(c.factor_bits << 22);
        for (int32_t field = 3; field <= 22; ++field) player.Set_Skill_Field(field, c.stored);
        player.Set_Skill_Field(2, c.stored);
        for (int32_t field = 3; field <= 22; ++field)
            EXPECT_EQ(player.Get_Effective_Skill(field), c.effective) << c.factor_bits << " " << c.stored;
        EXPECT_EQ(player.Get_Rating(), c.effective);
        EXPECT_EQ(player.Get_Shooting(), c.effective);
    }
}

// The factors are kept worked out: each must be the float division the scaling was defined by, for every
// stored factor (held to at least 25) and every stored value.
TEST_F(PlayerSkills, EveryFactorAndStoredValueScalesByTheFloatFactor) {
    cKT_Player player;
    for (uint32_t bits = 0; bits <= 255; ++bits) {
        player.Set_Wage_Word(bits << 22);
        const float factor = static_cast<float>(std::max<uint32_t>(bits, 25)) / 255.0f;
        for (int32_t stored = 0; stored <= 127; ++stored) {
            player.Set_Skill_Field(2, stored);
            player.Set_Skill_Field(3, stored);
            // The order matters: the factor is divided as a float, then widened to double for the
            // product, the added half and the cut. Another precision could tip a product close to
            // a half to the other side.
            const int32_t expected = std::clamp(static_cast<int32_t>(static_cast<double>(factor) * stored + 0.5), 1, 99);
            ASSERT_EQ(player.Get_Rating(), expected) << bits << " " << stored;
            ASSERT_EQ(player.Get_Effective_Skill(3), expected) << bits << " " << stored;
        }
    }
}

// Three separate reasons for no bonus: no contract club, a club that is not a user's, checked for
// keys 0 to 18, and a user's club without career history.
TEST_F(PlayerSkills, NoClubOrAnOrdinaryClubGivesNoCoachingBonus) {
    cKT_Player player;
    EXPECT_EQ(player.Get_Coaching_Bonus(7), 0);
    player.Set_Contract_Club_ID(Club_ID(4));
    clubs.clubs[4].player_facts.user_club = false;
    for (int32_t key = 0; key <= 18; ++key) EXPECT_EQ(player.Get_Coaching_Bonus(key), 0) << key;
    clubs.clubs[4].player_facts.user_club = true;
    EXPECT_EQ(player.Get_Coaching_Bonus_07(), 0);  // a user's club, but no career history
}

// Entry field - 3 belongs to the field. Keys 1 to 17 occur once each, while fields 4, 8 and 22
// have key 0, as do the numbers just outside the range.
TEST_F(PlayerSkills, TheCoachingKeysOfTheSkillFields) {
    const int32_t keys[] = {7, 0, 8, 14, 9, 0, 15, 17, 4, 12, 13, 11, 5, 6, 16, 3, 1, 2, 10, 0};
    for (int32_t field = 3; field <= 22; ++field) EXPECT_EQ(cKT_Player::Get_Coaching_Key(field), keys[field - 3]);
    EXPECT_EQ(cKT_Player::Get_Coaching_Key(2), 0);
    EXPECT_EQ(cKT_Player::Get_Coaching_Key(23), 0);
}

TEST_F(PlayerSkills, ASkillSetFromAShownValueReadsBackAsThatValue) {
    for (int32_t factor : {25, 64, 128, 200, 254, 255}) {
        for (int32_t shown = 1; shown <= 99; ++shown) {
            cKT_Player player;
            player.Set_Ability_Factor(factor);
            const int32_t stored = player.Set_Skill_From_Display(shown);
            ASSERT_GE(stored, 1);
            ASSERT_LE(stored, 99);
            player.Set_Skill_Field(9, stored);
            // A result of 99 may be the cap rather than an answer: with factor 25 the highest
            // effective value is 10, so a shown 50 cannot be reached and is not read back.
            if (stored < 99) {
                // The smallest stored value that reaches it: one less falls short.
                EXPECT_GE(player.Get_Effective_Skill(9), shown) << factor << " " << shown;
                player.Set_Skill_Field(9, stored - 1);
                // Equality is allowed because of rounding: at factor 128 a shown 40 is stored as
                // 80, yet 79 gives 39.7 and also reads 40.
                EXPECT_LE(player.Get_Effective_Skill(9), shown) << factor << " " << shown;
            }
        }
    }
    cKT_Player player;
    EXPECT_EQ(player.Set_Skill_From_Display(100), 99);
    EXPECT_EQ(player.Set_Skill_From_Display(INT32_MAX), 99);
    player.Set_Ability_Factor(128);
    EXPECT_EQ(player.Set_Skill_From_Display(40), 80);
    player.Set_Wage_Word(0);  // a factor of 0 from a save counts as the least factor, never divides
    // With the least factor 25, 9 * 255 / 25 = 91.8, which becomes 92.
    EXPECT_EQ(player.Set_Skill_From_Display(9), 92);
}

// Zero and negative shown values both lead to a draw. Base 100 gives 17 to 23, that is 20 give or
// take 3, while bases 0 and 30 share the range 5 to 14. Both random seeds are fixed, so the 500
// rounds repeat exactly.
TEST_F(PlayerSkills, NothingShownGivesASmallValueNearAFifthOfTheBaseAbility) {
    const struct {
        int32_t base, low, high;
    } cases[] = {{30, 5, 14}, {100, 17, 23}, {127, 22, 28}, {0, 5, 14}};
    for (const auto& c : cases) {
        Seeded attribute(KT_Attribute_Seed, 777);
        SeededGame game(555);
        for (int i = 0; i < 500; ++i) {
            cKT_Player player;
            player.Set_Base_Ability(c.base);
            for (int32_t shown : {0, -40}) {
                const int32_t v = player.Set_Skill_From_Display(shown);
                ASSERT_GE(v, c.low) << c.base;
                ASSERT_LE(v, c.high) << c.base;
            }
        }
    }
}

TEST_F(PlayerSkills, FitnessIsKeptWithin1To100AndNothingDrawsAFreshValue) {
    Seeded attribute(KT_Attribute_Seed, 4321);
    cKT_Player player;
    EXPECT_EQ(player.Get_Skill_Field_1(), 1);  // a stored 0 reads 1
    const struct {
        int32_t value, stored;
    } cases[] = {{1, 1}, {55, 55}, {100, 100}, {101, 100}, {5000, 100}};
    for (const auto& c : cases) {
        player.Set_Skill_Field_1(c.value);
        EXPECT_EQ(player.Get_Skill_Field_1(), c.stored);
    }
    int32_t lowest = 100, highest = 0;
    for (int i = 0; i < 2000; ++i) {
        // Zero and a negative value take turns, as both ask for a fresh draw. The fixed seed and
        // 2000 draws let the test demand the exact ends 60 and 94.
        player.Set_Skill_Field_1(i % 2 == 0 ? 0 : -3);
        lowest = std::min(lowest, player.Get_Skill_Field_1());
        highest = std::max(highest, player.Get_Skill_Field_1());
    }
    EXPECT_EQ(lowest, 60);
    EXPECT_EQ(highest, 94);  // 95 needs a draw of exactly 1
}

// The draw starts at the base ability and adds a little: 60 gives 60 to 65, 99 stops at 100, and
// 10 stays 10. A potential other than zero, such as 77, is kept as given.
TEST_F(PlayerSkills, APotentialOfNothingIsDrawnFromTheBaseAbility) {
    Seeded attribute(KT_Attribute_Seed, 99);
    const struct {
        int32_t base, low, high;
    } cases[] = {{60, 60, 65}, {99, 99, 100}, {10, 10, 10}};
    for (const auto& c : cases) {
        int32_t lowest = 1000, highest = 0;
        for (int i = 0; i < 1000; ++i) {
            cKT_Player player;
            player.Set_Base_Ability(c.base);
            player.Set_Potential(0);
            lowest = std::min(lowest, player.Get_Potential());
            highest = std::max(highest, player.Get_Potential());
        }
        EXPECT_EQ(lowest, c.low) << c.base;
        EXPECT_EQ(highest, c.high) << c.base;
    }
    cKT_Player player;
    player.Set_Potential(77);
    EXPECT_EQ(player.Get_Potential(), 77);
}

}  // namespace KT_UNITY_FILE
}  // namespace
