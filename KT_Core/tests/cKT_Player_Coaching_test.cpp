/** @file cKT_Player_Coaching_test.cpp Career histories at work: the coaching bonus of a user's club, and physios who treat. */
#include <gtest/gtest.h>

#include "KT_Effective_Skills.h"
#include "KT_PeopleWorld.h"
#include "KT_PersonWorld.h"
#include "cKT_CV.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "cKT_Skill.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace person_test;

namespace {

constexpr uint16_t CLUB = 3;

class Coaching : public PersonWorld {
protected:
    void SetUp() override {
        PersonWorld::SetUp();
        Add_Skill(7, cKT_Skill::FLAG_PLAYERS);   // coaching key of field 3
        Add_Skill(16, cKT_Skill::FLAG_PLAYERS);  // shooting's
        for (int32_t key : {34, 41, 46}) Add_Skill(key, cKT_Skill::FLAG_PHYSIOS);
        player.Set_ID(Player(1));
        player.Set_Contract_Club_ID(world_test::Club(CLUB));
        clubs.clubs[CLUB].player_facts.user_club = true;
    }
    // A CV whose entries share `experience`; `rating` on each.
    static void Give_CV(cKT_Person& person, float experience, float rating) {
        person.Set_Experience(experience);
        ASSERT_EQ(person.Assign_CV(), 1);
        for (int32_t i = 0; i < person.Get_CV()->Get_Entry_Count(); ++i) person.Get_CV()->Get_Entry(i)->rating = rating;
    }
    cKT_Player player;
};

}  // namespace

TEST_F(Coaching, TheBonusGrowsWithExperienceAndRatingAtAUsersClubOnly) {
    const struct {
        float experience, rating;
        int32_t bonus;
    } cases[] = {{1000000.0f, 20.0f, 8}, {500000.0f, 20.0f, 4}, {500000.0f, 10.0f, 2},
                 {0.0f, 20.0f, 0},       {999999.0f, 5.0f, 2},  {1000000.0f, 1.0f, 0}};
    for (const auto& c : cases) {
        cKT_Player p;
        p.Set_ID(Player(2));
        p.Set_Contract_Club_ID(world_test::Club(CLUB));
        Give_CV(p, c.experience, c.rating);
        EXPECT_EQ(p.Get_Coaching_Bonus_07(), c.bonus) << c.experience << " " << c.rating;
        EXPECT_EQ(p.Get_Coaching_Bonus_16(), c.bonus);
        EXPECT_EQ(p.Get_Coaching_Bonus_09(), 0);  // no entry for that key
        p.Set_Skill_Field(3, 50);
        p.Set_Skill_Field(4, 50);
        EXPECT_EQ(p.Get_Effective_Skill_03(), 50 + c.bonus);
        EXPECT_EQ(p.Get_Effective_Skill_04(), 50);  // a field without a coaching key
        p.Set_Skill_Field(17, 99);
        EXPECT_EQ(p.Get_Shooting(), 99);  // held at the top
    }
}

TEST_F(Coaching, TheBonusFollowsTheClubThePlayerIsAt) {
    Give_CV(player, 1000000.0f, 20.0f);
    EXPECT_EQ(player.Get_Coaching_Bonus_07(), 8);
    player.Set_Loan_Club(9);  // on loan at a club no user manages
    EXPECT_EQ(player.Get_Coaching_Bonus_07(), 0);
    player.Set_Loan_Club(0);
    clubs.clubs[CLUB].player_facts.user_club = false;
    EXPECT_EQ(player.Get_Coaching_Bonus_07(), 0);
    EXPECT_EQ(player.Get_Rating(), player.Calc_Current_Rating());  // the rating never takes a bonus
}

// Every skill worked out at once, as the match engine's passes ask for them, is each skill asked alone:
// coached or not, at a user's club or another, at any factor and stored value.
TEST_F(Coaching, AllSkillsAtOnceAreEachSkillAskedAlone) {
    const struct {
        float experience;  // < 0: no CV
        bool user_club;
        int32_t factor;
    } cases[] = {{-1.0f, true, 255}, {-1.0f, false, 25}, {1000000.0f, true, 255}, {500000.0f, true, 128},
                 {1000000.0f, false, 200}, {999999.0f, true, 64}, {0.0f, true, 255}};
    for (const auto& c : cases) {
        cKT_Player p;
        p.Set_ID(Player(2));
        p.Set_Contract_Club_ID(world_test::Club(CLUB));
        clubs.clubs[CLUB].player_facts.user_club = c.user_club;
        if (c.experience >= 0.0f) Give_CV(p, c.experience, 20.0f);
        p.Set_Ability_Factor(c.factor);
        for (int32_t stored : {0, 1, 37, 50, 98, 99, 127}) {
            for (int32_t field = 0; field <= cKT_Player_Attributes::LAST_SKILL; ++field)
                p.Set_Skill_Field(field, (stored + 11 * field) % 128);
            uint8_t skills[cKT_Player_Attributes::LAST_SKILL + 1] = {};
            KT_Effective_Skills(p, skills);
            for (int32_t field = 0; field <= cKT_Player_Attributes::LAST_SKILL; ++field)
                EXPECT_EQ(skills[field], p.Get_Effective_Skill(field))
                    << c.experience << " " << c.factor << " " << stored << " field " << field;
        }
    }
}

namespace {

class Physio : public Coaching {
protected:
    void SetUp() override {
        Coaching::SetUp();
        physio.Set_ID(cID(KTCORE_TYPEID_Physio, 1));
        physio.Set_Experience(300000.0f);
        ASSERT_EQ(physio.Assign_CV(), 1);
        clubs.clubs[CLUB].physio = &physio;
    }
    // Points of an entry as a share of its cap.
    void Skill(int32_t key, float share) {
        cKT_CV_Entry* entry = physio.Find_CV_Entry(key);
        ASSERT_NE(entry, nullptr);
        entry->points = entry->cap * share;
    }
    cStaff physio;
};

}  // namespace

TEST_F(Physio, ANovicePhysioMakesTreatmentGoWrongAsOftenAsTheKindAllows) {
    const struct {
        float share;
        int32_t kind;
        int lowest, highest;  // complications in 1000 treatments
    } cases[] = {{0.0f, 2, 1000, 1000}, {0.0f, 3, 450, 560}, {1.0f, 2, 1, 25}, {0.5f, 2, 450, 560}, {0.0f, 10, 1, 25}};
    for (const auto& c : cases) {
        Skill(34, c.share);
        people_test::SeededGame guard(77);
        int complications = 0;
        for (int i = 0; i < 1000; ++i) {
            cKT_Injury injury;
            injury.Create(c.kind);
            ASSERT_EQ(injury.Apply_Physio_Treatment(&player), 1);
            complications += injury.Has_Complication() ? 1 : 0;
        }
        EXPECT_GE(complications, c.lowest) << c.share << " kind " << c.kind;
        EXPECT_LE(complications, c.highest) << c.share << " kind " << c.kind;
    }
}

TEST_F(Physio, EveryTreatmentTrainsThePhysio) {
    const uint16_t before = physio.Find_CV_Entry(34)->times_trained;
    cKT_Injury injury;
    injury.Create(5);
    injury.Apply_Physio_Treatment(&player);
    injury.Apply_Physio_Treatment(&player);
    EXPECT_EQ(physio.Find_CV_Entry(34)->times_trained, before + 2);
}

TEST_F(Physio, TheUsersMedicalStaffEstimateFitnessReturnAndRecovery) {
    clubs.has_user = true;
    clubs.user.club = world_test::Club(CLUB);
    clubs.clubs[CLUB].medical_centre = true;
    clubs.clubs[CLUB].medical_effect = 0.5f;
    for (int32_t key : {34, 41, 46}) Skill(key, 0.5f);
    cKT_Injury injury;
    injury.kind = 10;  // base fitness 80, physio skill 41
    injury.start = 10 * KT_MINUTES_PER_DAY;
    injury.duration = 3 * KT_MINUTES_PER_DAY;
    const int32_t plain = injury.Get_Fitness_Percent(&player);
    EXPECT_EQ(injury.Estimate_Fitness(&player), plain + (100 - plain) / 4);  // (0.5 x 4) x 0.25 x 0.5
    EXPECT_EQ(injury.Estimate_Return(&player), 12 * KT_MINUTES_PER_DAY);      // the duration / 1.5
    EXPECT_EQ(injury.Get_Recovery_Time(&player), 3u * KT_MINUTES_PER_DAY);   // not under treatment
    player.Set_Status_Bit(cKT_Player::STATUS_UNDER_TREATMENT, true);
    EXPECT_EQ(injury.Get_Recovery_Time(&player), 2u * KT_MINUTES_PER_DAY);

    clubs.clubs[CLUB].medical_centre = false;
    EXPECT_EQ(injury.Estimate_Fitness(&player), plain);
    EXPECT_EQ(injury.Estimate_Return(&player), 13 * KT_MINUTES_PER_DAY);
}

}  // namespace KT_UNITY_FILE
}  // namespace
