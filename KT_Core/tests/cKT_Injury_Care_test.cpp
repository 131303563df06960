/** @file cKT_Injury_Care_test.cpp Injuries and the medical staff: treatment by the club's physio and the user's estimates. */
#include <gtest/gtest.h>

#include "KT_PeopleWorld.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

class InjuryCare : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        player.Set_Contract_Club_ID(Club_ID(2));
    }
    cKT_Player player;
    cKT_Person physio;
};

}  // namespace

TEST_F(InjuryCare, WithoutAClubOrAPhysioNobodyTreats) {
    cKT_Injury injury;
    injury.Create(3);
    const cKT_Injury before = injury;
    EXPECT_EQ(injury.Apply_Physio_Treatment(&player), 0);  // the club has no physio
    cKT_Player free_agent;
    clubs.clubs[2].physio = &physio;
    EXPECT_EQ(injury.Apply_Physio_Treatment(&free_agent), 0);
    EXPECT_EQ(injury.Apply_Physio_Treatment(nullptr), 0);
    EXPECT_EQ(injury.flags, before.flags);
    EXPECT_EQ(injury.duration, before.duration);
}

TEST_F(InjuryCare, ATreatedInjuryLastsWholeDaysAndRarelyGoesWrongWithAnUnskilledPhysio) {
    clubs.clubs[2].physio = &physio;
    world.Set_Now(3000 * KT_MINUTES_PER_DAY + 123);
    SeededGame seed(2024);
    int complications = 0;
    constexpr int INJURIES = 4000;
    for (int i = 0; i < INJURIES; ++i) {
        cKT_Injury injury;
        injury.Create(1 + i % 33);
        injury.duration += 777;  // not a whole day before treatment
        const uint32_t before = injury.duration;
        const KT_GameTime start = injury.start, end = injury.end;
        ASSERT_EQ(injury.Apply_Physio_Treatment(&player), 1);
        ASSERT_TRUE(injury.Is_Treated());
        ASSERT_EQ(injury.duration % KT_MINUTES_PER_DAY, 0u);
        ASSERT_EQ(injury.expected_duration, injury.duration);
        ASSERT_EQ(injury.remaining, static_cast<float>(injury.duration));
        ASSERT_EQ(injury.start, start);
        ASSERT_EQ(injury.end, end);
        if (injury.Has_Complication()) {
            ++complications;
            ASSERT_EQ(injury.duration, static_cast<uint32_t>(before * 1.1) / KT_MINUTES_PER_DAY * KT_MINUTES_PER_DAY);
        } else {
            ASSERT_EQ(injury.duration, before / KT_MINUTES_PER_DAY * KT_MINUTES_PER_DAY);
        }
    }
    // Only a draw of 0 in 100 goes wrong when the physio knows nothing of the treatment.
    EXPECT_GT(complications, INJURIES / 200);
    EXPECT_LT(complications, INJURIES / 50);
}

TEST_F(InjuryCare, EstimatesWithoutTheUsersMedicalStaffAreThePlainValues) {
    cKT_Injury injury;
    injury.kind = 10;
    injury.start = 1000;
    injury.duration = 5000;
    EXPECT_EQ(injury.Estimate_Fitness(&player), 80);
    EXPECT_EQ(injury.Estimate_Return(&player), 6000u);
    EXPECT_EQ(injury.Get_Recovery_Time(&player), 5000u);
    clubs.clubs[2].physio = &physio;  // a physio without the skills asked for
    clubs.clubs[2].player_facts.user_club = true;
    clubs.clubs[2].medical_centre = true;
    clubs.has_user = true;
    clubs.user.club = Club_ID(2);
    EXPECT_EQ(injury.Estimate_Fitness(&player), 80);
    EXPECT_EQ(injury.Estimate_Return(&player), 6000u);
    EXPECT_EQ(injury.Get_Recovery_Time(&player), 5000u);  // not under treatment
    player.Set_Status_Bit(cKT_Player::STATUS_UNDER_TREATMENT, true);
    EXPECT_EQ(injury.Get_Recovery_Time(&player), 2500u);  // no entry for the skill counts as full skill
    EXPECT_EQ(injury.Get_Recovery_Time(nullptr), 5000u);
}

}  // namespace KT_UNITY_FILE
}  // namespace
