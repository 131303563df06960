/** @file cKT_Player_Attributes_mutation_test.cpp Damaged attribute blocks: whatever the bytes, every reading stays in range. */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "KT_PeopleWorld.h"
#include "TextFixtures.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Loads damaged attribute records into a player and checks that what is read or calculated from
// them stays in range. Each round mutates a copy of one healthy record, adds random wage, career
// and birth values, takes the plain readings and then runs the age curve over the same player.
class PlayerAttributesSeededMutations : public PeopleWorld {};

// A block as a healthy player has it.
std::string Valid_Block() {
    cKT_Player_Attributes block;
    // Values run from 20 to 43, which fits even the six bits of field 23, so none is cut.
    for (int32_t field = 0; field < cKT_Player_Attributes::FIELD_COUNT; ++field) block.Set_Field(field, 20 + field);
    block.position = 5;
    block.shirt = 1;
    block.injury.kind = 12;
    block.injury.duration = 20160;
    block.injury.remaining = 1000.0f;
    std::string bytes(cKT_Player_Attributes::RECORD_SIZE, '\0');
    block.Write_Record(reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

}  // namespace

TEST_F(PlayerAttributesSeededMutations, EveryReadingOfADamagedBlockStaysInItsRange) {
    const std::string valid = Valid_Block();
    // The fixed seed repeats the same rounds on every run, so a failing one can be reproduced.
    std::mt19937 rng(20260);
    std::uniform_int_distribution<uint32_t> word;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = fixtures::Mutate(valid, rng);
        // Read_Record gets a pointer without a size, so the copy must be brought back to a full
        // record whatever length the mutation left.
        bytes.resize(cKT_Player_Attributes::RECORD_SIZE, '\xFF');
        cKT_Player player;
        player.Get_Attributes().Read_Record(reinterpret_cast<const uint8_t*>(bytes.data()));
        player.Set_Wage_Word(word(rng));
        player.Set_Career_Word(word(rng));
        // The low bit keeps the date from being 0, which would select the default birth date.
        player.Set_DOB(word(rng) | 1u);
        // Read before Calc_Ability_Factor, while the factor is still whatever the random wage word
        // holds.
        for (int32_t field = 3; field <= 22; ++field) {
            const int32_t skill = player.Get_Effective_Skill(field);
            ASSERT_GE(skill, 1);
            ASSERT_LE(skill, 99);
        }
        ASSERT_GE(player.Get_Skill_Field_1(), 1);
        ASSERT_LE(player.Get_Skill_Field_1(), 100);
        const cKT_Injury& injury = player.Get_Injury();
        ASSERT_NE(injury.Get_Text(), nullptr);
        ASSERT_NE(injury.Get_Grade_Text(), nullptr);
        const int32_t fitness = injury.Get_Fitness_Percent_For(0.7f);
        ASSERT_GE(fitness, 0);
        ASSERT_LE(fitness, 100);
        (void)injury.Calc_Checksum();
        (void)injury.Get_Time_Saved();
        (void)player.Get_Decline_Rate();
        // The age curve over whatever was read keeps its ranges.
        const uint32_t peak = player.Get_Peak_Age();
        ASSERT_GE(peak, 21u);
        ASSERT_LE(peak, 31u);
        // No upper bound of 31 here: a damaged recorded age of 63 moves the decline beyond it.
        ASSERT_GT(player.Get_Decline_Age(), 0u);
        const int32_t potential = player.Calc_Potential();
        ASSERT_GE(potential, 0);
        // 127 is the most a seven-bit field can hold.
        ASSERT_LE(potential, 127);
        player.Calc_Ability_Factor();
        ASSERT_GE(player.Get_Ability_Factor(), 25);
        ASSERT_LE(player.Get_Ability_Factor(), 255);
        // A damaged base ability can be 0, and the rescaling must not divide by it.
        player.Rescale_Attributes();
        ASSERT_GE(player.Get_Retirement_Age(), 0);
        ASSERT_GE(player.Get_Days_To_Retire(), 0);
        ASSERT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
