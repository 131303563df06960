/** @file cKT_Player_Age_test.cpp The age curve: peak and decline ages, potential, ability factor, rescaling, retirement. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "BPC_Time.h"
#include "KT_PeopleWorld.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Checks the age curve against a clock that stands at 1 July 2011 unless a test moves it. Seed and
// position give the peak and decline ages, Calc_Potential sets how far the base ability can grow
// and records the age, and Calc_Ability_Factor turns the result into a factor that is 255 at full
// strength. Set_ID brings these steps together and rescales the stored skills, so tests of a
// single step call it directly and set the other values by hand.
class PlayerAge : public PeopleWorld {
protected:
    // A player of `age` whole years today (born on 1 March), of the given seed and position.
    void Make(cKT_Player& player, uint32_t age, int32_t seed, uint8_t position, int32_t base) {
        // From 1 March to the clock's 1 July is 122 days, so the leap days left over by 365-day
        // years (12 at age 50) cannot tip the age into the next year.
        player.Set_DOB(Date(1, 3, 2011 - age));
        player.Set_Personal_Seed(seed);
        player.Set_Position(position);
        player.Set_Base_Ability(base);
    }
};

}  // namespace

TEST_F(PlayerAge, PeakAndDeclineAgesStayInTheirRangesAndFollowTheSeed) {
    for (uint8_t position : {uint8_t{5}, uint8_t{9}}) {
        const uint32_t low = position == 5 ? 24 : 21;
        const uint32_t high = position == 5 ? 31 : 28;
        std::set<uint32_t> peaks;
        for (int32_t seed = 0; seed < 256; ++seed) {
            cKT_Player player;
            player.Set_Position(position);
            player.Set_Personal_Seed(seed);
            const uint32_t peak = player.Get_Peak_Age();
            ASSERT_GE(peak, low);
            ASSERT_LE(peak, high);
            ASSERT_EQ(player.Get_Peak_Age(), peak);  // the seed is not moved on
            ASSERT_EQ(player.Get_Personal_Seed(), seed);
            peaks.insert(peak);
            // A peak of 31 leaves no later year under the cap, so peak and decline are then both
            // 31; a peak of 24 needs a decline of at least 25.
            const uint32_t decline = player.Get_Decline_Age();
            ASSERT_LE(decline, 31u);
            ASSERT_GE(decline, std::min(peak + 1, 31u));
            // A recorded age at or past it moves the decline beyond it.
            player.Get_Attributes().Set_Field(23, 33);
            ASSERT_EQ(player.Get_Decline_Age(), 34u);
        }
        EXPECT_EQ(peaks.size(), high - low + 1) << "every age of the range is someone's peak";
    }
}

TEST_F(PlayerAge, AbilityPointsByAge) {
    // Points fall by 4 a year from 20 at 16 to 0 at 21, and rise by 4 a year from 32 to 20 at 36.
    // From 37 they restart at 18 and rise by 3, so 40 gives 18 + 3 x 3 = 27 and 60 gives 18 + 23 x
    // 3 = 87.
    const struct {
        uint32_t age;
        int32_t points;
    } cases[] = {{0, 0},   {15, 0},  {16, 20}, {17, 16}, {18, 12}, {19, 8},  {20, 4},  {21, 0},  {31, 0},
                 {32, 4},  {33, 8},  {34, 12}, {35, 16}, {36, 20}, {37, 18}, {40, 27}, {60, 87}};
    for (const auto& c : cases) EXPECT_EQ(Age_Ability_Points(c.age), c.points) << c.age;
}

TEST_F(PlayerAge, PotentialForTheYoungThePrimeAndTheOld) {
    // At 16 the potential is the larger of the base and 80, so 79 gives 80 and 85 stays 85. In the
    // prime it is the base itself, held to 99.
    const struct {
        uint32_t age;
        int32_t base;
        bool bot;
        int32_t potential;  // -1: checked below by its bounds
    } cases[] = {
        {16, 50, false, 80}, {16, 30, false, 80}, {16, 85, false, 85}, {16, 79, false, 80},
        {26, 60, false, 60}, {26, 99, false, 99}, {26, 100, false, 99}, {26, 120, false, 99},
        {17, 50, false, -1}, {38, 50, true, -1},
    };
    for (const auto& c : cases) {
        for (int32_t seed : {0, 77, 200}) {
            cKT_Player player;
            Make(player, c.age, seed, 9, c.base);
            player.Set_Bot(c.bot);
            // Age 26 lies in everybody's prime only when the seed puts the peak at or below it.
            if (c.age == 26 && player.Get_Peak_Age() > 26) continue;
            const int32_t potential = player.Calc_Potential();
            // Calc_Potential also writes today's age into field 23, but a bot's stays 0.
            EXPECT_EQ(player.Get_Recorded_Age(), c.bot ? 0 : static_cast<int32_t>(c.age));
            if (c.potential >= 0) {
                EXPECT_EQ(potential, c.potential) << c.age << " " << c.base << " seed " << seed;
            } else {
                EXPECT_GT(potential, c.base) << c.age << " seed " << seed;
                EXPECT_LE(potential, 99);
            }
        }
    }
}

TEST_F(PlayerAge, TheFactorIsFullInThePrimeAndNeverBelowTheLeast) {
    for (int32_t seed : {3, 150, 255}) {
        for (uint8_t position : {uint8_t{5}, uint8_t{12}}) {
            for (uint32_t age = 12; age <= 50; ++age) {
                for (bool recorded : {false, true}) {
                    cKT_Player player;
                    Make(player, age, seed, position, 55);
                    // Set by hand, because Calc_Potential would record the age and blur the
                    // recorded and unrecorded cases.
                    player.Set_Potential(80);
                    // 15 is below any decline age the seed can give, so it does not push the
                    // decline back as a later age would.
                    if (recorded) player.Get_Attributes().Set_Field(23, 15);
                    player.Calc_Ability_Factor();
                    const int32_t factor = player.Get_Ability_Factor();
                    ASSERT_GE(factor, 25);
                    ASSERT_LE(factor, 255);
                    ASSERT_EQ(BPC_Bits(player.Get_Wage_Word(), 22, 8), static_cast<uint32_t>(factor));
                    // The decline age itself is already outside the prime. When peak and decline
                    // are both 31 no age qualifies, and only the bounds above are checked.
                    if (age >= player.Get_Peak_Age() && age < player.Get_Decline_Age()) {
                        ASSERT_EQ(factor, 255) << age;
                    }
                }
            }
        }
    }
}

TEST_F(PlayerAge, AYoungPlayerGrowsTowardsHisPotential) {
    cKT_Player player;
    Make(player, 16, 40, 9, 50);
    player.Set_ID(Player_ID(12));
    EXPECT_EQ(player.Get_Potential(), 80);
    EXPECT_EQ(player.Get_Ability_Factor(), 159);  // 255 x 50 / 80
    int32_t last = player.Get_Ability_Factor();
    // Moving the birth date back ages him while the clock stands still. The last pass is the peak
    // age itself, so the value left in last must be the full 255.
    for (uint32_t age = 17; age <= player.Get_Peak_Age(); ++age) {
        player.Set_DOB(Date(1, 3, 2011 - age));
        player.Calc_Ability_Factor();
        EXPECT_GE(player.Get_Ability_Factor(), last) << age;
        last = player.Get_Ability_Factor();
    }
    EXPECT_EQ(last, 255);
}

TEST_F(PlayerAge, GivingAnIDKeepsTheSkillsAPlayerShowsToday) {
    for (uint32_t age : {16u, 18u, 20u, 23u, 27u, 30u, 33u}) {
        for (int32_t seed : {1, 90, 181}) {
            for (int32_t base : {35, 60, 80}) {
                cKT_Player player;
                Make(player, age, seed, seed == 90 ? 5 : 14, base);
                // Set before the ID, because Set_ID rescales the skills stored at that moment.
                // They run from 19 for field 3 to 76 for field 22.
                for (int32_t field = 3; field <= 22; ++field) player.Set_Skill_Field(field, 10 + 3 * field);
                player.Set_ID(Player_ID(7));
                EXPECT_GE(player.Get_Potential(), base);
                for (int32_t field = 3; field <= 22; ++field) {
                    const int32_t shown = 10 + 3 * field;
                    // A skill cut off at 99 cannot come back: at 16 with base 35 and potential 80,
                    // 76 would become 173, and 99 x 35 / 80 shows only about 43.
                    if (player.Get_Skill_Field(field) == 99) continue;  // held at the top when rescaled
                    // The 2 allows for whole-number rounding: with base 60 and potential 80, 19 is
                    // stored as 19 x 80 / 60 = 25, and a factor of 191 out of 255 brings that back
                    // to about 18.7.
                    EXPECT_LE(std::abs(player.Get_Effective_Skill(field) - shown), 2)
                        << "age " << age << " seed " << seed << " base " << base << " field " << field;
                }
            }
        }
    }
}

TEST_F(PlayerAge, RescalingTurnsTodaysSkillsIntoPeakOnes) {
    cKT_Player same;
    same.Set_Base_Ability(70);
    same.Set_Potential(70);
    same.Set_Skill_Field(3, 0);
    same.Set_Skill_Field(4, 120);
    same.Rescale_Attributes();
    EXPECT_EQ(same.Get_Skill_Field(3), 0);  // untouched, not even held
    EXPECT_EQ(same.Get_Skill_Field(4), 120);

    cKT_Player grown;
    grown.Set_Base_Ability(50);
    grown.Set_Potential(75);
    grown.Set_Skill_Field(1, 100);
    grown.Set_Skill_Field(3, 40);
    grown.Set_Skill_Field(4, 80);
    grown.Set_Skill_Field(5, 0);
    grown.Set_Skill_Field(22, 33);
    grown.Get_Attributes().Set_Field(23, 20);
    // Skills are multiplied by 75 / 50, lose the fraction and are held to 1..99: 80 would be 120
    // and becomes 99, 33 gives 49.5 and becomes 49. Base and potential keep their values, so a
    // second call would scale again.
    grown.Rescale_Attributes();
    EXPECT_EQ(grown.Get_Skill_Field(3), 60);
    EXPECT_EQ(grown.Get_Skill_Field(4), 99);
    EXPECT_EQ(grown.Get_Skill_Field(5), 1);
    EXPECT_EQ(grown.Get_Skill_Field(22), 49);
    EXPECT_EQ(grown.Get_Skill_Field(1), 99);
    EXPECT_EQ(grown.Get_Base_Ability(), 50);
    EXPECT_EQ(grown.Get_Potential(), 75);
    EXPECT_EQ(grown.Get_Recorded_Age(), 20);

    // Without a base ability nothing can be scaled (and nothing divides by it).
    cKT_Player empty;
    empty.Set_Potential(60);
    empty.Set_Skill_Field(3, 40);
    empty.Rescale_Attributes();
    EXPECT_EQ(empty.Get_Skill_Field(3), 40);
}

TEST_F(PlayerAge, RetirementAgeByTheSeedAndTheFirstSeasonsEnd) {
    // Retirement falls on 20 June of the birth year plus the age. A keeper gets two years more:
    // seed 6 gives 34 or 36. An earlier end moves to 20 June 2012, which makes the player born in
    // 1960 retire at 52. That day is 366 - 11 = 355 days from 1 July 2011, as 2012 has a leap day;
    // -1 means the loop works the days out.
    const struct {
        int32_t seed;
        bool keeper;
        uint32_t born;
        int32_t age;
        int32_t days;
    } cases[] = {
        {9, false, 1975, 37, 355},  // 36 would have ended in 2011: he retires at the first season's end
        {9, false, 1990, 36, -1},   {6, false, 1990, 34, -1}, {6, true, 1990, 36, -1},
        {1, true, 1990, 38, -1},    {0, false, 1960, 52, 355}, {7, false, 1990, 35, -1},
    };
    for (const auto& c : cases) {
        cKT_Player player;
        player.Set_Personal_Seed(c.seed);
        player.Set_Position(c.keeper ? 5 : 3);
        player.Set_DOB(Date(1, 3, c.born));
        EXPECT_EQ(player.Get_Retirement_Age(), c.age) << c.seed << " " << c.born;
        const int32_t days = c.days >= 0 ? c.days
                                         : static_cast<int32_t>((Date(20, 6, c.born + static_cast<uint32_t>(c.age)) -
                                                                 Date(1, 7, 2011)) / KT_MINUTES_PER_DAY);
        EXPECT_EQ(player.Get_Days_To_Retire(), days) << c.seed << " " << c.born;
    }
    cKT_Player player;
    player.Set_DOB(Date(1, 3, 1975));
    player.Set_Personal_Seed(9);
    world.Set_Now(Date(20, 6, 2012) - 100);
    EXPECT_EQ(player.Get_Days_To_Retire(), 0);  // less than a day left
    // Once the day has passed the count stays at 0 and does not go negative.
    world.Set_Now(Date(1, 1, 2020));
    EXPECT_EQ(player.Get_Days_To_Retire(), 0);
}

// A retirement year past a shorter calendar's end has no date: that answer is this call's alone, and once the full
// calendar is made the player's day comes as for any other (2033 is no other case's year, so nothing kept it before).
TEST_F(PlayerAge, ARetirementPastTheCalendarsEndIsNotKeptForLater) {
    cKT_Player player;
    player.Set_Personal_Seed(1);
    player.Set_Position(5);
    player.Set_DOB(Date(1, 3, 1995));
    ASSERT_EQ(player.Get_Retirement_Age(), 38);
    // Worked out before the calendar is shortened, since Date needs the year 2033 as well.
    const int32_t days = static_cast<int32_t>((Date(20, 6, 2033) - Date(1, 7, 2011)) / KT_MINUTES_PER_DAY);
    ASSERT_TRUE(Initialise_Year_Table(2030 - BPC_FIRST_YEAR));
    // The answer is ignored; the call is here so that a wrongly kept one would show up below.
    player.Get_Days_To_Retire();
    Initialise_Time();
    EXPECT_EQ(player.Get_Days_To_Retire(), days);
}

TEST_F(PlayerAge, AgeInWholeYearsAndTheDefaultBirthDate) {
    cKT_Player player;
    player.Set_DOB(0);
    EXPECT_EQ(player.Get_Age(), 18u);
    // A birth date of 0 counts as 18 years before 1 July 2011 and does not freeze the age: 18 + 18
    // years less a minute is 35 whole years.
    world.Set_Now(Date(1, 7, 2011) + 18u * KT_MINUTES_PER_YEAR - 1);
    EXPECT_EQ(player.Get_Age(), 35u);  // a year is 365 days, one minute short
    world.Set_Now(Date(1, 7, 2011));
    // The September birthday is still to come in July, so he is 20; the January one below has
    // passed and gives 21.
    player.Set_DOB(Date(1, 9, 1990));
    EXPECT_EQ(player.Get_Age(), 20u);
    player.Set_DOB(Date(1, 1, 1990));
    EXPECT_EQ(player.Get_Age(), 21u);
}

}  // namespace KT_UNITY_FILE
}  // namespace
