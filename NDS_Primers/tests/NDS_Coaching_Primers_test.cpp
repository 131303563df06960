/** @file NDS_Coaching_Primers_test.cpp The coach's training fields and the commercial manager on the sample world's user club. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_SeasonRun.h"
#include "KT_Staff_Common.h"
#include "NDS_Coaching_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_UserGame.h"
#include "NDS_Primers.h"
#include "cKT_CV.h"
#include "cKT_CV_Entry.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Coach.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

constexpr uint32_t COACHING = 8;

class CoachingPrimers : public NDS_User_Game_Suite {
protected:
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        coach = Get_User_Coach();
        ASSERT_NE(coach, nullptr);
        ASSERT_NE(coach->Get_CV(), nullptr);
        entry = coach->Get_CV()->Get_Best_Entry();
        ASSERT_NE(entry, nullptr);
        coach->Reset_Groups();
        coach->coach_flags &= ~(1u << 7);
        NDS_InstallPrimers();
    }
    void TearDown() override { cNDS_System::Clear_Step_Registrars(); }

    NDS_HarnessResult Prime(uint32_t context, uint32_t field, cID source, NDS_HarnessMode mode = NDS_HarnessMode::Display,
                            int32_t store_kind = 0, int32_t row = 0) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.source = source;
        c.mode = mode;
        c.store_kind = store_kind;
        c.row = row;
        return harness.Run(c);
    }
    static cID Task(int32_t group, int32_t slot) { return cID(KTCORE_TYPEID_CoachTask, static_cast<uint16_t>(group * 100 + slot)); }
    std::vector<uint32_t> Set_Tasks() { return Prime(COACHING, 1220, cID(), NDS_HarnessMode::Display, 1).store_items; }

    NDS_PrimerHarness harness;
    cKT_NG_Coach* coach = nullptr;
    cKT_CV_Entry* entry = nullptr;
};

TEST_F(CoachingPrimers, RegistrarsFillTheirContexts) {
    const NDS_PrimerHarness::RegistrarReport coaching = harness.CheckRegistrar(NDS_Register_Coaching_Primers);
    EXPECT_EQ(coaching.slots.size(), 44u);
    for (const auto& slot : coaching.slots) EXPECT_EQ(slot.first, 8);
    EXPECT_TRUE(coaching.messages.empty());
    const NDS_PrimerHarness::RegistrarReport commercial = harness.CheckRegistrar(NDS_Register_Commercial_Manager_Primers);
    EXPECT_EQ(commercial.slots.size(), 5u);
    for (const auto& slot : commercial.slots) EXPECT_EQ(slot.first, 10);
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(28), NDS_Register_Coaching_Primers);
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(30), NDS_Register_Commercial_Manager_Primers);
}

TEST_F(CoachingPrimers, PickersAnswerFourPositionsAndKeepTheSelection) {
    const struct {
        uint32_t field;
        int32_t NDS_Coaching_Selection::*pick;
        int32_t strings[4];
    } pickers[] = {{948, &NDS_Coaching_Selection::group, {143, 144, 145, 146}},
                   {797, &NDS_Coaching_Selection::category, {143, 322, 323, 324}}};
    for (const auto& picker : pickers) {
        for (int32_t row = 0; row < 4; ++row) {
            const NDS_HarnessResult shown = Prime(COACHING, picker.field, cID(), NDS_HarnessMode::Display, 1, row);
            EXPECT_EQ(shown.text, KT_Get_Core_String(picker.strings[row])) << picker.field << " row " << row;
            EXPECT_EQ(shown.value, row + 1);
            EXPECT_EQ(NDS_Coaching_UI_State().*picker.pick, row + 1);
            const NDS_HarnessResult range = Prime(COACHING, picker.field, cID(), NDS_HarnessMode::Range);
            EXPECT_EQ(range.result, 4);
            EXPECT_EQ(range.row, 0);
        }
        const NDS_HarnessResult outside = Prime(COACHING, picker.field, cID(), NDS_HarnessMode::Display, 1, 5);
        EXPECT_EQ(outside.text, KT_Get_Core_String(224));
        EXPECT_EQ(outside.value, 0);
        NDS_Coaching_UI_State() = NDS_Coaching_Selection{};
    }
}

TEST_F(CoachingPrimers, AssigningTheSameSkillTwiceMarksItNewAgain) {
    const int32_t skill = static_cast<int32_t>(entry->skill & 0xFFu);
    ASSERT_NE(skill, 0);
    harness.System().Post_Channel(55, Task(2, 1));
    for (int i = 0; i < 2; ++i) {
        const NDS_HarnessResult r = Prime(COACHING, 799, entry->Get_ID(), NDS_HarnessMode::Submission);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.text, entry->Get_Skill_Name());
        const sKT_Training_Entry* task = coach->Get_Group_Entry(Task(2, 1));
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->skill, skill) << i;
        EXPECT_NE(task->flags & sKT_Training_Entry::FLAG_CHANGED, 0u) << i;
    }
    EXPECT_EQ(Set_Tasks(), (std::vector<uint32_t>{Task(2, 1).GetValue()}));
    EXPECT_EQ(Prime(COACHING, 800, Task(2, 1)).text, entry->Get_Skill_Name());
    // A channel holding no coach task changes nothing.
    harness.System().Post_Channel(55, cID(KTCORE_TYPEID_Club, 1));
    EXPECT_EQ(Prime(COACHING, 799, entry->Get_ID(), NDS_HarnessMode::Submission).result, 0);
    // Emptied one by one, and all at once: the list of set tasks is empty.
    EXPECT_EQ(Prime(COACHING, 970, Task(2, 1), NDS_HarnessMode::Submission).text, KT_Get_Core_String(359));
    EXPECT_TRUE(Set_Tasks().empty());
    coach->Get_Group_Entry(Task(3, 4))->skill = skill;
    EXPECT_EQ(Set_Tasks().size(), 1u);
    Prime(COACHING, 1076, cID(), NDS_HarnessMode::Submission);
    EXPECT_TRUE(Set_Tasks().empty());
    // A task without a skill shows the no-skill texts.
    const NDS_HarnessResult none = Prime(COACHING, 800, Task(3, 4));
    EXPECT_EQ(none.text, KT_Get_Core_String(381));
}

TEST_F(CoachingPrimers, AnAssignmentMarksTheCoachUsedUntilHisDayReadsIt) {
    KT_Coach_Used_Today = 0;
    harness.System().Post_Channel(55, Task(1, 0));
    // Showing the skill, or a submission that finds no task, is no assignment.
    Prime(COACHING, 799, entry->Get_ID());
    EXPECT_EQ(KT_Coach_Used_Today, 0);
    harness.System().Post_Channel(55, cID(KTCORE_TYPEID_Club, 1));
    Prime(COACHING, 799, entry->Get_ID(), NDS_HarnessMode::Submission);
    EXPECT_EQ(KT_Coach_Used_Today, 0);
    // Emptying tasks is no assignment either.
    Prime(COACHING, 970, Task(1, 0), NDS_HarnessMode::Submission);
    Prime(COACHING, 1076, cID(), NDS_HarnessMode::Submission);
    EXPECT_EQ(KT_Coach_Used_Today, 0);
    harness.System().Post_Channel(55, Task(1, 0));
    ASSERT_EQ(Prime(COACHING, 799, entry->Get_ID(), NDS_HarnessMode::Submission).result, 1);
    EXPECT_EQ(KT_Coach_Used_Today, 1);
    // His next day at work reads the mark and spends it.
    ASSERT_NE(Get_User_Training_Centre(), nullptr);
    coach->Update();
    EXPECT_EQ(KT_Coach_Used_Today, 0);
}

TEST_F(CoachingPrimers, AutomaticTrainingTogglesAndKeepsItsTasks) {
    const NDS_HarnessResult on = Prime(COACHING, 969, cID(), NDS_HarnessMode::Submission);
    EXPECT_EQ(on.value, 1);
    const std::vector<uint32_t> filled = Set_Tasks();
    const NDS_HarnessResult off = Prime(COACHING, 969, cID(), NDS_HarnessMode::Submission);
    EXPECT_EQ(off.value, 0);
    EXPECT_EQ(Set_Tasks(), filled);
    EXPECT_EQ(Prime(COACHING, 969, cID()).value, 0);
}

TEST_F(CoachingPrimers, TaskGainPerPlayer) {
    const int32_t skill = static_cast<int32_t>(entry->skill & 0xFFu);
    const cKT_Club* club = Get_User_Club();
    ASSERT_NE(club, nullptr);
    struct Case {
        int32_t group;
        bool with_skill;
    };
    for (const Case c : {Case{2, false}, Case{2, true}, Case{1, true}, Case{4, true}}) {
        coach->Reset_Groups();
        if (c.with_skill) coach->Get_Group_Entry(Task(c.group, 1))->skill = skill;
        const NDS_HarnessResult r = Prime(COACHING, 949, Task(c.group, 1));
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.linked_id, Task(c.group, 1));
        cBPC_Filter<cID> players;
        players.Reallocate(100);
        const int32_t count =
            club->staff.Get_Players_In_Group(&players, static_cast<uint8_t>(cKT_NG_Coach::Position_Group_Of(c.group)));
        if (!c.with_skill || count == 0) {
            EXPECT_EQ(r.text, " ") << c.group;
            EXPECT_EQ(r.value, 0) << c.group;
            continue;
        }
        int32_t entries = coach->Count_Group_Entries();
        if (entries < 1) entries = 1;
        const float base = static_cast<float>(1000.0 / entries);
        const float centre = Get_User_Training_Centre()->Get_Task_Factor(Task(c.group, 1));
        const float weight = game->core->skills.Get_Skill_Weighting(skill, coach);
        const float gain = static_cast<float>(static_cast<double>(base) / count * centre) * weight;
        char text[32];
        std::snprintf(text, sizeof text, "%.01f", static_cast<double>(gain));
        EXPECT_EQ(r.text, text) << c.group;
        EXPECT_EQ(r.value, static_cast<int32_t>(gain)) << c.group;
    }
    // The players a task's group trains, in squad order.
    coach->Reset_Groups();
    cBPC_Filter<cID> players;
    players.Reallocate(100);
    club->staff.Get_Players_In_Group(&players, static_cast<uint8_t>(cKT_NG_Coach::Position_Group_Of(3)));
    std::vector<uint32_t> expected;
    for (int32_t i = 0; i < players.GetCount(); ++i) expected.push_back(players.GetAt(i).GetValue());
    EXPECT_EQ(Prime(COACHING, 950, Task(3, 2), NDS_HarnessMode::Display, 1).store_items, expected);
}

TEST_F(CoachingPrimers, CoachFiguresAndPresence) {
    cID coach_id;
    coach->Get_ID(&coach_id);
    coach->assignments[4] = 7.9f;
    coach->training_days[1] = 3.5f;
    coach->experience_given[2] = 12.2f;
    const struct {
        uint32_t field;
        std::string text;
        int32_t value;
    } cases[] = {{963, "7", 7}, {957, "-", 3 * 1440}, {952, "12", 12}, {590, "100", 100}};
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Prime(COACHING, c.field, coach_id);
        EXPECT_EQ(r.result, 1) << c.field;
        EXPECT_EQ(r.text, c.text) << c.field;
        EXPECT_EQ(r.value, c.value) << c.field;
        EXPECT_EQ(r.linked_id, coach_id) << c.field;
    }
    // The best skill of each category, in field order 4, 3, 1, 2.
    const struct {
        uint32_t field;
        int32_t category;
    } tops[] = {{968, 4}, {967, 3}, {966, 1}, {965, 2}};
    for (const auto& t : tops) {
        const NDS_HarnessResult r = Prime(COACHING, t.field, coach_id);
        EXPECT_EQ(r.result, 1) << t.field;
        EXPECT_EQ(r.linked_id, coach->Get_Top_Skill_Of_Kind(t.category)) << t.field;
        if (r.linked_id.GetValue() == 0) {
            EXPECT_EQ(r.picture.IconID().GetValue(), 207032u) << t.field;
        }
    }
    EXPECT_EQ(Prime(COACHING, 968, cID()).result, 0);
    // A source of another class never passes for a coach: a tactic's ID shows at most a coach's skill.
    const cKT_Tactic* tactic = KT_Current_User() != nullptr ? KT_Current_User()->Get_Tactic() : nullptr;
    ASSERT_NE(tactic, nullptr);
    for (uint32_t field : {965u, 966u, 967u}) {
        const NDS_HarnessResult r = Prime(COACHING, field, tactic->id);
        if (r.result == 1 && r.linked_id.GetValue() != 0) {
            EXPECT_EQ(r.linked_id.GetTypeIndex(), KTCORE_TYPEID_CVEntry) << field;
        }
    }
    EXPECT_EQ(Prime(COACHING, 226, coach_id).result, 1);
    EXPECT_EQ(Prime(COACHING, 237, cID(KTCORE_TYPEID_Club, 1)).result, 0);
    const cID busman = Get_User_Club()->staff.business_manager;
    ASSERT_NE(busman.GetItemIndex(), 0);
    {
        EXPECT_EQ(Prime(10, 592, busman).value, 100);
        EXPECT_EQ(Prime(10, 241, busman).result, 1);
    }
    EXPECT_EQ(Prime(10, 80, cID()).result, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
