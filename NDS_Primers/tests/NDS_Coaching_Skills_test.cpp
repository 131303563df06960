/** @file NDS_Coaching_Skills_test.cpp The coach's skills of the chosen category, and a player's gain on a task in
 * the task's spreadsheet, on the sample world's user club. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "NDS_Coaching_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_UserGame.h"
#include "UI_TypeIDs.h"
#include "cKT_CV.h"
#include "cKT_CV_Entry.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Coach.h"
#include "cKT_Player.h"
#include "cNDS_Prime.h"
#include "cUI_Base.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Runs the primers of context 8 against the user club's own coach and compares their answers with
// values worked out from his CV and the club's players. Each test starts from cleared group
// entries and freshly installed primers. The skill list depends on a category chosen beforehand
// through field 797, while the gain field depends on the element a record hangs on, so that primer
// is fetched and called directly. The coach's group entries and the coaching selection are shared
// state, which the fixture resets at the end.
constexpr uint32_t COACHING = 8;

// An element of a kind whose binding last showed a source.
class ShownElement : public cUI_Base {
public:
    // The source ID stands in for what the element last showed; the gain primer is told apart by
    // this and by the element's kind.
    ShownElement(uint16_t kind, cID last_source) {
        SetElementID(cID(kind, 1));
        GetNDSID().SetSourceID(last_source);
    }
};

class CoachingSkills : public NDS_User_Game_Suite {
protected:
    // A failed ASSERT leaves SetUp and keeps the test body from running, so the tests use these
    // pointers without checking them.
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        coach = Get_User_Coach();
        ASSERT_NE(coach, nullptr);
        ASSERT_NE(coach->Get_CV(), nullptr);
        entry = coach->Get_CV()->Get_Best_Entry();
        ASSERT_NE(entry, nullptr);
        club = Get_User_Club();
        ASSERT_NE(club, nullptr);
        // Leftover group entries would raise the entry count by which a task's gain is divided.
        coach->Reset_Groups();
        NDS_InstallPrimers();
    }
    void TearDown() override {
        coach->Reset_Groups();
        // The selection outlives the fixture, so a category picked by one test would otherwise
        // still be chosen in the next.
        NDS_Coaching_UI_State() = NDS_Coaching_Selection{};
        cNDS_System::Clear_Step_Registrars();
    }
    NDS_HarnessResult Prime(uint32_t field, int32_t store_kind = 0, int32_t row = 0) {
        NDS_HarnessCase c;
        c.context = COACHING;
        c.field = field;
        c.store_kind = store_kind;
        c.row = row;
        return harness.Run(c);
    }
    // Field 951 on a record the test builds around `element`.
    int32_t Player_Gain(cUI_Base* element, cID player, cNDS_Prime& record) {
        Prime(951);  // registers the table
        const NDS_PrimerFunction primer = harness.System().Get_Primer(COACHING, 951);
        // The expected answers are 0 or 1, so -1 makes a missing primer fail the comparison.
        if (primer == nullptr) return -1;
        record.element = element;
        record.source_id = player;
        return primer(&record);
    }
    static cID Task(int32_t group, int32_t slot) {
        // Group and slot share one index: group 2, slot 1 gives 201.
        return cID(KTCORE_TYPEID_CoachTask, static_cast<uint16_t>(group * 100 + slot));
    }
    std::vector<cID> Players_Of(int32_t group) const {
        cBPC_Filter<cID> players;
        players.Reallocate(100);
        // The club files its players under position groups, so the task's group number is mapped
        // first.
        club->staff.Get_Players_In_Group(&players, static_cast<uint8_t>(cKT_NG_Coach::Position_Group_Of(group)));
        std::vector<cID> out;
        for (int32_t i = 0; i < players.GetCount(); ++i) out.push_back(players.GetAt(i));
        return out;
    }

    NDS_PrimerHarness harness;
    cKT_NG_Coach* coach = nullptr;
    cKT_CV_Entry* entry = nullptr;
    cKT_Club* club = nullptr;
};

TEST_F(CoachingSkills, TheChosenCategorysSkillsInListOrder) {
    const cKT_CV& cv = *coach->Get_CV();
    size_t listed = 0;
    for (int32_t row = 0; row < 4; ++row) {
        // The order of the two calls matters: field 798 takes no category itself and lists
        // whichever one 797 chose last.
        Prime(797, 1, row);  // the picker shows category row + 1 and makes it the choice
        const NDS_HarnessResult r = Prime(798, 1);
        EXPECT_EQ(r.result, 1);
        std::vector<uint32_t> want;
        for (int32_t i = 0; i < cv.Get_Entry_Count(); ++i) {
            const cKT_CV_Entry* e = cv.Get_Entry(i);
            // The low byte of the skill word is the skill number, and its kind is compared with
            // the category, which counts from 1 while rows count from 0.
            if (e != nullptr && cKT_NG_Coach::Skill_Kind(static_cast<int32_t>(e->skill & 0xFFu)) == row + 1)
                want.push_back(e->Get_ID().GetValue());
        }
        EXPECT_EQ(r.store_items, want) << "category " << row + 1;
        listed += r.store_items.size();
    }
    // Four empty lists would match four empty expectations, so something must be listed. A skill
    // has one kind and can't appear twice, but one of a kind outside 1 to 4 appears nowhere, hence
    // at most and not equal.
    EXPECT_GT(listed, 0u);
    EXPECT_LE(listed, static_cast<size_t>(cv.Get_Entry_Count()));
}

TEST_F(CoachingSkills, PlayerGainOnlyInTheSpreadsheetOfACoachTask) {
    // Group 4 is where the search stops even if it is empty; the ASSERT below catches that.
    int32_t group = 1;
    while (group < 4 && Players_Of(group).empty()) ++group;
    const std::vector<cID> players = Players_Of(group);
    ASSERT_FALSE(players.empty());
    const int32_t skill = static_cast<int32_t>(entry->skill & 0xFFu);
    // The entry is changed in place on the coach, so it has to be set before any gain is primed.
    coach->Get_Group_Entry(Task(group, 1))->skill = skill;

    // The first shape meets both conditions; each of the others breaks just one, the source or the
    // element kind.
    const struct {
        uint16_t kind;
        cID last_source;
        int32_t result;
    } shapes[] = {
        {UILIB_TYPEID::PCSpreadSheet, Task(group, 1), 1},
        {UILIB_TYPEID::PCSpreadSheet, cID(KTCORE_TYPEID_Club, 1), 0},
        {UILIB_TYPEID::PCButton, Task(group, 1), 0},
    };
    for (const auto& s : shapes) {
        ShownElement element(s.kind, s.last_source);
        cNDS_Prime record;
        EXPECT_EQ(Player_Gain(&element, players[0], record), s.result) << s.kind;
    }
    cNDS_Prime none;
    EXPECT_EQ(Player_Gain(nullptr, players[0], none), 0);

    // The task's gain per player times the player's own weighting; nothing once he has mastered the skill.
    int32_t entries = coach->Count_Group_Entries();
    // Keeps the division below from dividing by zero.
    if (entries < 1) entries = 1;
    const float base = static_cast<float>(1000.0 / entries);
    const float centre = Get_User_Training_Centre()->Get_Task_Factor(Task(group, 1));
    const float coach_weight = game->core->skills.Get_Skill_Weighting(skill, coach);
    // With 2 entries, 5 players and all factors at 1, each player gets 1000 / 2 / 5 = 100. The
    // result is compared exactly as text and as a whole number, so moving a cast between float and
    // double can change the outcome.
    const float task_gain =
        static_cast<float>(static_cast<double>(base) / static_cast<double>(players.size()) * centre) * coach_weight;
    ShownElement sheet(UILIB_TYPEID::PCSpreadSheet, Task(group, 1));
    int32_t gaining = 0;
    for (cID id : players) {
        const cKT_Player* player = cKT_Player::Resolve(id);
        ASSERT_NE(player, nullptr);
        const cKT_CV_Entry* own = player->Get_CV() != nullptr ? player->Get_CV()->Find_Entry(skill) : nullptr;
        // Both values must be positive before the division. 80 of 100 is 0.8 and still gains; 100
        // of 100 is 1 and does not.
        const bool mastered = own != nullptr && own->points > 0.0f && own->cap > 0.0f && own->points / own->cap >= 1.0f;
        const float gain = mastered ? 0.0f : task_gain * game->core->skills.Get_Skill_Weighting(skill, player);
        cNDS_Prime record;
        ASSERT_EQ(Player_Gain(&sheet, id, record), 1);
        char text[32];
        std::snprintf(text, sizeof text, "%.01f", static_cast<double>(gain));
        EXPECT_EQ(record.text, text);
        // The text rounds to one decimal but the sort value drops the fraction: 12.7 is shown as
        // 12.7 and sorted as 12.
        EXPECT_EQ(record.sort_value, static_cast<int32_t>(gain));
        EXPECT_EQ(record.linked_id, id);
        if (gain > 0.0f) ++gaining;
    }
    EXPECT_GT(gaining, 0) << "the sample world's players gain from the task";
    // A player who has mastered the skill gains nothing from the task.
    cKT_Player* first = cKT_Player::Resolve(players[0]);
    if (cKT_CV_Entry* own = first->Get_CV() != nullptr ? first->Get_CV()->Find_Entry(skill) : nullptr) {
        const float points = own->points, cap = own->cap;
        own->cap = 100.0f;
        own->points = 100.0f;
        cNDS_Prime record;
        EXPECT_EQ(Player_Gain(&sheet, players[0], record), 1);
        // The CV belongs to the running game, so the real values go back before the record is
        // checked.
        own->points = points;
        own->cap = cap;
        EXPECT_EQ(record.text, "0.0");
        EXPECT_EQ(record.sort_value, 0);
    }

    // Without a skill on the task nothing is shown; a group without players shows no gain.
    coach->Reset_Groups();
    cNDS_Prime bare;
    // The sheet still names the task, so the primer answers 1, but the link stays empty.
    EXPECT_EQ(Player_Gain(&sheet, players[0], bare), 1);
    EXPECT_EQ(bare.linked_id, cID());
    for (int32_t g = 1; g <= 4; ++g) {
        // The gain can't be shared among no players, so the cell holds a single space and not 0.0.
        // Groups with players were covered above and are skipped.
        if (!Players_Of(g).empty()) continue;
        coach->Get_Group_Entry(Task(g, 1))->skill = skill;
        ShownElement empty_group(UILIB_TYPEID::PCSpreadSheet, Task(g, 1));
        cNDS_Prime record;
        EXPECT_EQ(Player_Gain(&empty_group, players[0], record), 1);
        EXPECT_EQ(record.text, " ");
        EXPECT_EQ(record.sort_value, 0);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
