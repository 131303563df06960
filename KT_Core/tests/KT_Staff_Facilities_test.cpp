/** @file KT_Staff_Facilities_test.cpp The user's centres as the staff read them: levels, task factors, skill effects. */
#include <gtest/gtest.h>

#include "KT_StaffWorld.h"
#include "cKT_CV.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_Skill.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace staff_test;

namespace {

constexpr int32_t COACH_SKILL = 20;       // characteristics 2 and 4
constexpr int32_t HALF_COACH_SKILL = 21;  // characteristics 6 (no facility value) and 1
constexpr int32_t ROUTINE_SKILL = 44;     // the physio's first squad routine: characteristics 3 and 5

// The fixture adds skills with known characteristics and Build gives a centre known values, so
// each expected factor in the tests can be worked out by hand.
class StaffCentres : public StaffCommon {
protected:
    void SetUp() override {
        StaffCommon::SetUp();
        // Called after StaffCommon::SetUp, so this choice of facilities is the one the tests read.
        KT_Set_Staff_Facilities(nullptr);  // the user's own facilities
        Add_Skill(COACH_SKILL, cKT_Skill::FLAG_COACHES, 2, 4);
        Add_Skill(HALF_COACH_SKILL, cKT_Skill::FLAG_COACHES, 6, 1);
        Add_Skill(ROUTINE_SKILL, cKT_Skill::FLAG_PHYSIOS, 3, 5);
    }
    // A centre of the level whose values 1-5 are 0.5, 1, 1.5, 2, 2.5, at the condition.
    static void Build(cKT_NG_Facility& centre, int32_t level, float condition) {
        // The level is kept as level - 1 in the bits from LEVEL_SHIFT, so level 4 is stored as 3.
        // The level must be at least 1, as 0 would wrap and set every bit from the shift up.
        centre.flags = cKT_NG_Base::FLAG_ACTIVE | (static_cast<uint32_t>(level - 1) << cKT_NG_Base::LEVEL_SHIFT);
        // Characteristic numbers index the values directly, so entry 0 is left as it was.
        for (int32_t i = 1; i <= 5; ++i) centre.values[i] = 0.5f * static_cast<float>(i);
        centre.condition = condition;
    }
    // Needs a current user, as the pointer is followed without a check.
    cKT_User& user() { return *core->users.current_user; }
};

TEST_F(StaffCentres, TheUsersCentresGiveTheirLevelAndWhatTheySkillsTasksDraw) {
    cKT_Club& club = User_Club();
    cKT_NG_Coach& coach = Coach(5);
    coach.Set_Club_ID(club.id);
    // The post is filled from both sides: the coach names the club and the club's staff record
    // names the coach.
    club.staff.coach = cID(KTCORE_TYPEID_Coach, 5);
    coach.Get_Group_Entry(cID(KTCORE_TYPEID_CoachTask, 101))->skill = COACH_SKILL;
    coach.Get_Group_Entry(cID(KTCORE_TYPEID_CoachTask, 202))->skill = HALF_COACH_SKILL;
    cKT_NG_Physio& physio = Physio(6);
    physio.Set_Club_ID(club.id);
    club.staff.physio = cID(KTCORE_TYPEID_Physio, 6);
    ASSERT_EQ(physio.Assign_CV(), 1);
    sKT_Physio_Slot routine;
    routine.kind = 2;
    // The slot's id is kept because the table below asks for it both as the physio's task and,
    // wrongly, as a coach's.
    const cID slot = physio.Assign_Slot(-1, routine);
    ASSERT_EQ(slot.GetTypeIndex(), KTCORE_TYPEID_PhysioTask);

    cKT_Staff_Facilities& seam = KT_Staff_Facilities();
    uint32_t level_byte = 99;
    EXPECT_FALSE(seam.Get_User_Centre(KT_STAFF_COACH, &level_byte)) << "the club has no training centre";
    // The coach already has the skill on this task, so the 0 comes from the missing centre alone.
    EXPECT_EQ(seam.Get_Task_Capacity(KT_STAFF_COACH, cID(KTCORE_TYPEID_CoachTask, 101)), 0.0f);
    Build(user().facilities.training_centre, 4, 0.5f);
    Build(user().facilities.medical_centre, 7, 1.0f);
    ASSERT_TRUE(seam.Get_User_Centre(KT_STAFF_COACH, &level_byte));
    EXPECT_EQ(level_byte & 7u, 3u) << "level 4";
    ASSERT_TRUE(seam.Get_User_Centre(KT_STAFF_PHYSIO, &level_byte));
    // Level 7 is stored as 6 in the low three bits.
    EXPECT_EQ(level_byte & 7u, 6u);
    EXPECT_FALSE(seam.Get_User_Centre(KT_STAFF_SCOUT, &level_byte));

    // The expected factor is half the sum of the skill's two values, times the centre's condition.
    // Task 101 gives (1 + 2) * 0.5 * 0.5 = 0.75. The physio's slot gives (1.5 + 2.5) * 0.5 = 2 at
    // full condition, so nothing is capped at 1 here.
    const struct {
        const char* what;
        eKT_Staff_Kind kind;
        cID task;
        float factor;
    } cases[] = {
        {"values 2 and 4 at half condition", KT_STAFF_COACH, cID(KTCORE_TYPEID_CoachTask, 101), (1.0f + 2.0f) * 0.5f * 0.5f},
        {"characteristic 6 names no value", KT_STAFF_COACH, cID(KTCORE_TYPEID_CoachTask, 202), 0.5f * 0.5f * 0.5f},
        {"an empty entry", KT_STAFF_COACH, cID(KTCORE_TYPEID_CoachTask, 103), 0.0f},
        {"group 0's entries carry no id", KT_STAFF_COACH, cID(), 0.0f},
        {"a physio's task is no coach's", KT_STAFF_COACH, slot, 0.0f},
        {"the routine's values 3 and 5", KT_STAFF_PHYSIO, slot, (1.5f + 2.5f) * 0.5f},
        {"an empty slot", KT_STAFF_PHYSIO, cID(KTCORE_TYPEID_PhysioTask, 2), 0.0f},
        {"a slot past the last", KT_STAFF_PHYSIO, cID(KTCORE_TYPEID_PhysioTask, 9), 0.0f},
        {"a coach's task is no physio's", KT_STAFF_PHYSIO, cID(KTCORE_TYPEID_CoachTask, 101), 0.0f},
        {"the scout has no centre", KT_STAFF_SCOUT, slot, 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(seam.Get_Task_Capacity(c.kind, c.task), c.factor) << c.what;

    // Out of work, the user has no centres.
    user().Set_Club_ID(cID());
    // The centres stay built and the coach keeps his skill; only the user's club id has gone.
    EXPECT_FALSE(seam.Get_User_Centre(KT_STAFF_COACH, &level_byte));
    EXPECT_EQ(seam.Get_Task_Capacity(KT_STAFF_COACH, cID(KTCORE_TYPEID_CoachTask, 101)), 0.0f);
}

TEST_F(StaffCentres, ASkillsEffectIsTheMeanOfItsCharacteristicsWeightedValuesEachAtMostOne) {
    cKT_NG_Facility centre;
    Build(centre, 1, 1.0f);
    // Lowered from 1 so that value 2 can be told from a value capped at 1: skill 20 then gives
    // (0.4 + 1) / 2 = 0.7.
    centre.values[2] = 0.4f;
    Add_Skill(22, cKT_Skill::FLAG_PLAYERS, 0, 2);
    auto entry = [](int32_t skill) {
        cKT_CV_Entry e;
        e.skill = static_cast<uint32_t>(skill);
        return e;
    };
    // The in-use flag shares the word with the skill number, and the effect must come out as if
    // the flag were not there.
    const cKT_CV_Entry coach = entry(COACH_SKILL | static_cast<int32_t>(cKT_CV::IN_USE));
    const cKT_CV_Entry half = entry(HALF_COACH_SKILL);
    const cKT_CV_Entry none = entry(22);
    // No skill is added under 63 here, so the lookup fails and the effect is 0.
    const cKT_CV_Entry unknown = entry(63);
    // Entries are held by pointer because a null one is a case of its own: it leaves the effect at
    // a neutral 1, while an unknown skill gives 0. Characteristic 6 draws on value 1 here, so
    // skill 21 counts 0.5 twice and gives 0.5, though it added nothing to a task's factor.
    const struct {
        const char* what;
        const cKT_CV_Entry* entry;
        float effect;
    } cases[] = {
        {"no entry", nullptr, 1.0f},
        {"value 2 and value 4 capped at 1", &coach, (0.4f + 1.0f) * 0.5f},
        {"characteristic 6 weighs value 1", &half, (0.5f + 0.5f) * 0.5f},
        {"a missing characteristic weighs nothing", &none, 0.4f * 0.5f},
        {"a key without a skill", &unknown, 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(centre.Get_Average_Skill_Effect(c.entry), c.effect) << c.what;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
