/** @file NDS_Scout_Primers_test.cpp The scout context over a game on the sample world whose user's club has a scout. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_Positions.h"
#include "KT_SeasonRun.h"
#include "KT_Staff_Common.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_Scout_Primers.h"
#include "UI_TypeIDs.h"
#include "cKT_Club.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "cUI_Base.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Runs the scout fields through a harness against one shared game and checks both what a field
// shows and what it writes into the scout and the edit record. SetUp picks a club and a player to
// act on, gives the user's club a scout and empties that scout; a test then builds its cases with
// Run and compares the results with the live objects. The game outlives the single test, so
// TearDown has to put back the club's scout, the player's progress and the global edit record.
// Expected captions are looked up by number in the core strings.
std::string Core(int32_t n) { return KT_Get_Core_String(n); }

class ScoutPrimers : public season_test::Season_Suite {
protected:
    // The base suite is set up before the game is made and torn down after it is deleted, so the
    // game lives inside whatever the base provides.
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(1357), BPC_ERR_OK);
        ASSERT_NE(game->Take_Home_Club().GetItemIndex(), 0);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    // The steps build on each other: the club gives the player, the user's club gives the scout,
    // and the primers go in last. A failed ASSERT ends SetUp at that point and leaves the later
    // pointers null.
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        cKT_Core& core = *game->core;
        user_club = KT_Staff_User_Club();
        ASSERT_NE(user_club, nullptr);
        // Takes the lowest line whose club is not a user's and has a squad; the condition on
        // other_club ends the loop at the first hit. Lines count from 1, and a line without a club
        // gives nullptr.
        for (int32_t line = 1; line <= core.clubs.GetHighest() && other_club == nullptr; ++line) {
            cKT_Club* club = core.clubs.Get(line);
            if (club != nullptr && club != user_club && !club->Is_User_Club() && !club->staff.squad.empty())
                other_club = club;
        }
        ASSERT_NE(other_club, nullptr);
        for (cID id : other_club->staff.squad) {
            cKT_Player* p = cKT_Player::Resolve(id);
            if (p != nullptr && !p->Is_Bot()) {
                player = p;
                player->Get_ID(&player_id);
                break;
            }
        }
        ASSERT_NE(player, nullptr);
        // The old scout is saved before it is overwritten, and the new one is assigned before
        // Get_User_Scout is called so that the lookup finds it. Get_ID then replaces scout_id with
        // the ID the scout reports for itself.
        saved_scout = user_club->staff.scout;
        user_club->staff.scout = scout_id;
        scout = Get_User_Scout();
        ASSERT_NE(scout, nullptr);
        scout->Get_ID(&scout_id);
        // The scout belongs to the shared game, so tasks, counters and watched players may be
        // there already; the tests count on starting with none.
        Clear_Scout();
        saved_progress = player->Get_Scouting_Progress();
        NDS_Scout_Task_Edit().Clear();
        NDS_InstallPrimers();
    }
    // TearDown also runs when SetUp has stopped at a failed ASSERT, so the pointers are tested
    // before they are used.
    void TearDown() override {
        if (scout != nullptr) Clear_Scout();
        if (user_club != nullptr) user_club->staff.scout = saved_scout;
        if (player != nullptr) player->Set_Scouting_Progress(saved_progress);
        NDS_Scout_Task_Edit().Clear();
        // The caption hook and the step registrars are global; left in place, they would reach
        // into the next test.
        NDS_Set_Button_Caption(nullptr);
        cNDS_System::Clear_Step_Registrars();
    }
    void Clear_Scout() {
        for (int32_t slot = 0; slot < cKT_NG_Scout::TASK_SLOTS; ++slot) scout->Clear_Task(scout->Get_Slot(slot).id);
        for (int32_t i = 0; i < cKT_NG_Scout::GROUP_COUNTERS; ++i) scout->Set_Group_Counter(i, 0);
        // Held in a vector of its own, because the loop below removes players from the scout's
        // list while it walks the IDs.
        const std::vector<cID> watched = scout->Get_Scouted_Players();
        for (cID id : watched) scout->Remove_Scouted_Player(id);
    }
    // Task IDs count from 1 and Get_Slot from 0, so Task_ID(1) is the task in Get_Slot(0), and
    // Task_ID(0) names no slot.
    static cID Task_ID(int32_t slot) { return cID(KTCORE_TYPEID_ScoutTask, static_cast<uint16_t>(slot)); }

    // Fills in a case for context 7 and calls more last, so a test can add a row, a store or a
    // step and can also override what was set here. Without a mode the field is only displayed.
    NDS_HarnessResult Run(uint32_t field, cID source, NDS_HarnessMode mode = NDS_HarnessMode::Display,
                          const std::function<void(NDS_HarnessCase&)>& more = nullptr) {
        NDS_HarnessCase c;
        c.context = 7;
        c.field = field;
        c.source = source;
        c.mode = mode;
        if (more) more(c);
        return harness.Run(c);
    }

    // One game serves the whole suite, while the other members are fresh for each test because the
    // framework makes a new fixture object every time.
    static inline season_test::Game* game = nullptr;
    NDS_PrimerHarness harness;
    cKT_Club* user_club = nullptr;
    cKT_Club* other_club = nullptr;
    cKT_Player* player = nullptr;
    cID player_id, saved_scout;
    cID scout_id = cID(KTCORE_TYPEID_Scout, 1);
    cKT_NG_Scout* scout = nullptr;
    float saved_progress = 0.0f;
};

TEST_F(ScoutPrimers, TheScoutsKnowledgeFigures) {
    // The group sizes are the divisors of the percentages below, so an empty group must stop the
    // test before anything is divided by it.
    const int32_t* groups = game->core->players.group_counts;
    for (int32_t i = 0; i < 4; ++i) ASSERT_GT(groups[i], 0) << i;
    // Goalkeepers, defenders, midfielders; no attacker known.
    scout->Set_Group_Counter(0, static_cast<int16_t>(groups[0] / 2));
    scout->Set_Group_Counter(1, static_cast<int16_t>(groups[1] / 4));
    scout->Set_Group_Counter(2, 1);
    // Divides first, then scales and cuts off the fraction; the order matters, since 29 of 100
    // gives 0.29 * 100.0, just under 29, and so 28. The counters are already whole: with 7
    // goalkeepers, 7 / 2 is 3 and the expected figure is 3 / 7, or 42.
    const auto Percent = [](double a, double b) { return static_cast<int32_t>(a / b * 100.0); };
    const std::vector<std::pair<uint32_t, int32_t>> cases = {
        {971, Percent(groups[0] / 2, groups[0])},
        {972, Percent(groups[1] / 4, groups[1])},
        {973, Percent(1, groups[2])},
        {975, Percent(groups[0] / 2 + groups[1] / 4 + 1, groups[0] + groups[1] + groups[2] + groups[3])},
        {883, groups[0] / 2},
        {884, groups[1] / 4},
        {885, 1},
        {886, 0},
    };
    // Fields 971 to 973 give one group's share, 975 the share over all four groups, and 883 to 886
    // the plain counters. A counter of 0 is still written, as 886 shows, unlike the attackers'
    // share tested next.
    for (const auto& [field, value] : cases) {
        const NDS_HarnessResult r = Run(field, scout_id);
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.value, value) << field;
        EXPECT_EQ(r.text, std::to_string(value)) << field;
        EXPECT_EQ(r.linked_id, scout_id) << field;
    }
    // No attacker known: the element keeps what it showed.
    const NDS_HarnessResult kept = Run(974, scout_id, NDS_HarnessMode::Display, [](NDS_HarnessCase& c) {
        c.previous_value = 37;
    });
    EXPECT_EQ(kept.value, 37);
    EXPECT_EQ(kept.text, "37");
    // Without a preset value the untouched element reads 0, so only the run with 37 can tell
    // keeping from writing a zero.
    EXPECT_EQ(Run(974, scout_id).value, 0);
    // The name links to the scout; without a scout the figures fill nothing.
    char name[256] = {};
    scout->Get_Short_Name(name, sizeof name);
    EXPECT_EQ(Run(77, scout_id).text, name);
    // The source is a player's ID here, so there is no scout behind it and the result is 0 instead
    // of 1.
    for (uint32_t field : {77u, 975u, 974u, 888u, 886u, 889u, 984u, 977u, 719u})
        EXPECT_EQ(Run(field, player_id).result, 0) << field;
}

TEST_F(ScoutPrimers, TheAssignmentFormsOptions) {
    // The shown value and the stored code are separate expectations because they can differ: row 8
    // of field 727 shows 8 but stores position 16.
    struct Case {
        uint32_t field;
        int32_t row;
        std::string text;
        int32_t value;
        int32_t word;  // the edit record's word the option writes
        uint32_t code;
    };
    // In fields 729 and 728 a row past the end falls back to the first option: 729 has rows 0 to
    // 5, so row 6 gives code 1 again, and row 9 of 728 gives 43. The codes are not the rows: in
    // 729 row 1 is code 3 and row 5 is code 7, in 728 row 1 is 44 and row 7 is 50.
    const std::vector<Case> cases = {
        {729, 0, Core(224), 1, NDS_Scout_Edit::AGE_BAND, 1},
        {729, 1, Core(226), 3, NDS_Scout_Edit::AGE_BAND, 3},
        {729, 5, Core(230), 7, NDS_Scout_Edit::AGE_BAND, 7},
        {729, 6, Core(224), 1, NDS_Scout_Edit::AGE_BAND, 1},
        {728, 1, Core(234), 44, NDS_Scout_Edit::VALUE_BAND, 44},
        {728, 7, Core(240), 50, NDS_Scout_Edit::VALUE_BAND, 50},
        {728, 9, Core(224), 43, NDS_Scout_Edit::VALUE_BAND, 43},
        {727, 0, Core(224), 0, NDS_Scout_Edit::POSITION, 0},
        {727, 1, Get_Position_Name(5), 1, NDS_Scout_Edit::POSITION, 5},
        {727, 8, Get_Position_Name(16), 8, NDS_Scout_Edit::POSITION, 16},
        {727, 15, Get_Position_Name(15), 15, NDS_Scout_Edit::POSITION, 15},
        // Beyond the table: no position, and the index as it came.
        {727, 16, Get_Position_Name(0), 16, NDS_Scout_Edit::POSITION, 0},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the code checked below can only come from this run.
        NDS_Scout_Task_Edit().Clear();
        const NDS_HarnessResult r = Run(c.field, cID(), NDS_HarnessMode::Display, [&](NDS_HarnessCase& h) {
            h.row = c.row;
            h.store_kind = 4;
        });
        EXPECT_EQ(r.result, 1) << c.field << " " << c.row;
        EXPECT_EQ(r.text, c.text) << c.field << " " << c.row;
        EXPECT_EQ(r.value, c.value) << c.field << " " << c.row;
        EXPECT_EQ(NDS_Scout_Task_Edit().words[c.word], c.code) << c.field << " " << c.row;
    }
    // A range query answers the stored choice and the number of choices.
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::VALUE_CHOICE] = 3;
    const NDS_HarnessResult range = Run(728, cID(), NDS_HarnessMode::Range);
    EXPECT_EQ(range.result, 8);
    EXPECT_EQ(range.row, 3);
    // The counts agree with the rows used above: 0 to 5 for field 729 and 0 to 15 for field 727.
    EXPECT_EQ(Run(729, cID(), NDS_HarnessMode::Range).result, 6);
    EXPECT_EQ(Run(727, cID(), NDS_HarnessMode::Range).result, 16);

    // Clearing the form empties every word.
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::CLUB] = other_club->id.GetValue();
    const NDS_HarnessResult cleared = Run(730, cID(), NDS_HarnessMode::Submission);
    EXPECT_EQ(cleared.text, Core(359));
    for (uint32_t word : NDS_Scout_Task_Edit().words) EXPECT_EQ(word, 0u);
}

TEST_F(ScoutPrimers, AnAssignmentRebuildsItsTaskByTheFirstTargetSet) {
    const cID club = other_club->id;
    const cID league = other_club->competition;
    const cID cup(KTCORE_TYPEID_Cup, 3);
    const cID country(KTCORE_TYPEID_Country, 29);
    struct Case {
        const char* name;
        cID player, club, league, country;
        int32_t kind;
    };
    // The rows drop the leading target step by step, which shows the order player, club, league,
    // country, and abroad when none is left. A cup in the league word also makes a league task. In
    // the last row the player ID has the right type but index 0, so it counts as not set and the
    // country decides.
    const std::vector<Case> cases = {
        {"player", player_id, club, league, country, KT_SCOUT_TASK_PLAYER},
        {"club", cID(), club, league, country, KT_SCOUT_TASK_CLUB},
        {"league", cID(), cID(), league, country, KT_SCOUT_TASK_LEAGUE},
        {"cup", cID(), cID(), cup, country, KT_SCOUT_TASK_LEAGUE},
        {"country", cID(), cID(), cID(), country, KT_SCOUT_TASK_COUNTRY},
        {"none", cID(), cID(), cID(), cID(), KT_SCOUT_TASK_ABROAD},
        {"a player index of 0", cID(KTCORE_TYPEID_Player, 0), cID(), cID(), country, KT_SCOUT_TASK_COUNTRY},
    };
    for (const Case& c : cases) {
        NDS_Scout_Edit& edit = NDS_Scout_Task_Edit();
        edit.Clear();
        edit.words[NDS_Scout_Edit::PLAYER] = c.player.GetValue();
        edit.words[NDS_Scout_Edit::CLUB] = c.club.GetValue();
        edit.words[NDS_Scout_Edit::LEAGUE] = c.league.GetValue();
        edit.words[NDS_Scout_Edit::COUNTRY] = c.country.GetValue();
        edit.words[NDS_Scout_Edit::AGE_BAND] = 5;
        // Planted so that the 0 expected after the submission proves that the rebuild starts the
        // task's progress again.
        scout->Get_Slot(0).progress = 40;
        const NDS_HarnessResult r = Run(731, Task_ID(1), NDS_HarnessMode::Submission);
        EXPECT_EQ(r.result, 1) << c.name;
        const cKT_NG_Scout_Task& task = scout->Get_Slot(0);
        EXPECT_EQ(task.kind, c.kind) << c.name;
        EXPECT_EQ(task.age_band, 5) << c.name;
        EXPECT_EQ(task.progress, 0) << c.name;
        // The report takes the form's words as they are, not just the deciding target: in the
        // player case it still holds the club.
        EXPECT_EQ(task.report[NDS_Scout_Edit::CLUB], c.club.GetValue()) << c.name;
    }
    EXPECT_EQ(Run(731, Task_ID(1)).text, Core(360));
    // The task's report comes back into the form; emptying the task clears it.
    const NDS_HarnessResult opened = Run(720, Task_ID(1), NDS_HarnessMode::Submission);
    EXPECT_EQ(opened.result, 1);
    // With the form emptied and a club written into the report, the club found in the form
    // afterwards must have come from the task. The last case above had left no club there.
    NDS_Scout_Task_Edit().Clear();
    scout->Get_Slot(0).report[NDS_Scout_Edit::CLUB] = club.GetValue();
    Run(720, Task_ID(1), NDS_HarnessMode::Submission);
    EXPECT_EQ(NDS_Scout_Task_Edit().words[NDS_Scout_Edit::CLUB], club.GetValue());
    EXPECT_EQ(Run(985, Task_ID(1), NDS_HarnessMode::Submission).text, Core(359));
    EXPECT_EQ(scout->Get_Slot(0).kind, KT_SCOUT_TASK_NONE);
    EXPECT_EQ(scout->Get_Slot(0).report[NDS_Scout_Edit::CLUB], 0u);
    // A task ID outside the slots changes nothing and answers 1.
    for (cID bad : {Task_ID(0), Task_ID(9), cID(KTCORE_TYPEID_Club, 1)})
        EXPECT_EQ(Run(731, bad, NDS_HarnessMode::Submission).result, 1) << bad.GetValue();
}

TEST_F(ScoutPrimers, TheFormsCascadeSelectsALoadedTasksTargets) {
    // A club task, its target resolved, opened into the form.
    cKT_NG_Scout_Task task;
    task.kind = KT_SCOUT_TASK_CLUB;
    task.club = other_club->id;
    // Work goes on with the slot the scout holds, found through the ID that Add_Task returns, and
    // not with the local task.
    cKT_NG_Scout_Task* added = scout->Get_Task_Slot(scout->Add_Task(task));
    ASSERT_NE(added, nullptr);
    // The target is resolved before field 720 loads the task into the form. VALID_MARK in a choice
    // word then tells the box to find its row by the stored ID instead of using the word as a row
    // number.
    added->Resolve_Target();
    Run(720, added->id, NDS_HarnessMode::Submission);
    // A reference to the one global record, so changes made later through NDS_Scout_Task_Edit()
    // are seen here too.
    const NDS_Scout_Edit& edit = NDS_Scout_Task_Edit();
    ASSERT_EQ(edit.words[NDS_Scout_Edit::CLUB_CHOICE], cKT_NG_Scout_Task::VALID_MARK);
    // Asks a box for its list: the items come back as raw ID values in store_items, their number
    // in result and the selected one in row.
    const auto Range = [&](uint32_t field) {
        return Run(field, cID(), NDS_HarnessMode::Range, [](NDS_HarnessCase& h) { h.store_kind = 1; });
    };
    struct Box {
        uint32_t field;
        int32_t chosen;
    };
    // The boxes go from the widest to the narrowest, since the choice in one decides what the next
    // can list.
    for (const Box& b : {Box{724, NDS_Scout_Edit::COUNTRY}, Box{725, NDS_Scout_Edit::LEAGUE},
                         Box{726, NDS_Scout_Edit::CLUB}}) {
        const NDS_HarnessResult r = Range(b.field);
        // Row 0 is the none item, so a selected target needs a list of at least two items and a
        // row above 0.
        ASSERT_GT(r.result, 1) << b.field;
        EXPECT_EQ(r.result, r.store_count) << b.field;
        ASSERT_GT(r.row, 0) << b.field;
        ASSERT_LT(r.row, r.store_count) << b.field;
        EXPECT_EQ(r.store_items[static_cast<size_t>(r.row)], edit.words[b.chosen]) << b.field;
    }
    EXPECT_EQ(edit.words[NDS_Scout_Edit::CLUB], other_club->id.GetValue());
    // The player box lists the club's squad after its none item.
    const NDS_HarnessResult players = Range(1142);
    EXPECT_EQ(players.result, static_cast<int32_t>(other_club->staff.squad.size()) + 1);
    // The none item is not an empty word but a player ID with index 0; the country and league
    // boxes build theirs the same way.
    EXPECT_EQ(players.store_items.front(), cID(KTCORE_TYPEID_Player, 0).GetValue());

    // A chosen club missing from the list selects row 0.
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::CLUB] = user_club->id.GetValue();
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::CLUB_CHOICE] = cKT_NG_Scout_Task::VALID_MARK;
    EXPECT_EQ(Range(726).row, 0);

    // Stepping the country box resets the three below it.
    const cID country = cID::FromValue(edit.words[NDS_Scout_Edit::COUNTRY]);
    // Three different nonzero choices are planted so that the zeros after the step can only come
    // from the reset.
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::LEAGUE_CHOICE] = 3;
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::CLUB_CHOICE] = 4;
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::PLAYER_CHOICE] = 5;
    // With a step given, the case's row becomes the new choice: row 1 is stored in COUNTRY_CHOICE
    // and item 1 in the COUNTRY word, while LEAGUE falls back to its none item.
    const NDS_HarnessResult stepped = Run(724, cID(), NDS_HarnessMode::Display, [&](NDS_HarnessCase& h) {
        h.store_kind = 1;
        h.items = {cID(KTCORE_TYPEID_Country, 0).GetValue(), country.GetValue()};
        h.row = 1;
        h.step = cNDS_Prime::STEP_FORWARD;
    });
    EXPECT_EQ(stepped.result, 1);
    EXPECT_EQ(stepped.linked_id, country);
    for (int32_t word : {NDS_Scout_Edit::LEAGUE_CHOICE, NDS_Scout_Edit::CLUB_CHOICE, NDS_Scout_Edit::PLAYER_CHOICE})
        EXPECT_EQ(edit.words[word], 0u) << word;
    EXPECT_EQ(edit.words[NDS_Scout_Edit::COUNTRY_CHOICE], 1u);
    EXPECT_EQ(edit.words[NDS_Scout_Edit::COUNTRY], country.GetValue());
    EXPECT_EQ(edit.words[NDS_Scout_Edit::LEAGUE], cID(KTCORE_TYPEID_League, 0).GetValue());
    // Without a step the stored choice holds; one beyond the list shows the none item.
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::COUNTRY_CHOICE] = 9;
    // The list has two items, so a stored choice of 9 lies outside it. Row 1 is passed as well but
    // has no effect without a step, or the country's name would appear instead of string 224.
    const NDS_HarnessResult beyond = Run(724, cID(), NDS_HarnessMode::Display, [&](NDS_HarnessCase& h) {
        h.store_kind = 1;
        h.items = {cID(KTCORE_TYPEID_Country, 0).GetValue(), country.GetValue()};
        h.row = 1;
    });
    EXPECT_EQ(beyond.text, Core(224));

    // The other-clubs item closes the league box, except for country 76; no country, no list.
    const cID other_clubs(KTCORE_TYPEID_League, cKT_NG_Scout_Task::NON_LEAGUE_INDEX);
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::COUNTRY] = country.GetValue();
    EXPECT_EQ(Range(725).store_items.back(), other_clubs.GetValue());
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::COUNTRY] = cID(KTCORE_TYPEID_Country, 76).GetValue();
    const NDS_HarnessResult seventy_six = Range(725);
    // At least one item must come back, or the loop below would pass without having compared
    // anything.
    EXPECT_GE(seventy_six.result, 1);
    for (uint32_t item : seventy_six.store_items) EXPECT_NE(item, other_clubs.GetValue());
    NDS_Scout_Task_Edit().words[NDS_Scout_Edit::COUNTRY] = 0;
    EXPECT_EQ(Range(725).result, 0);
}

// A button element whose caption the scout-this field sets.
std::string g_scout_test_caption;
// The hook is a free function and has no fixture to write to, so the text goes into a file-level
// string. The test empties that string before each display; if it is still empty afterwards, no
// caption was set.
void Scout_Test_Caption(cUI_Base*, const char* text) { g_scout_test_caption = text; }

TEST_F(ScoutPrimers, ScoutThisAddsOrRemovesATaskUnlessThereIsNothingToLearn) {
    const cID league = other_club->competition;
    const cID country(KTCORE_TYPEID_Country, 29);
    // One target for each kind of task the field can make; the cases below run against all of
    // them.
    const std::vector<cID> targets = {player_id, other_club->id, league, country};
    enum class State { Free, Has_Task, List_Full, Known, No_Scout };
    struct Case {
        const char* name;
        State state;
        int32_t shown;   // Value before a click
        int32_t after;   // Value after a click
        bool has_task;   // after the click
    };
    // Value 0 means that a task can be added, 1 that the target already has one, and -1 that
    // nothing can be done. A click turns 0 into 1 and 1 into 0 and leaves -1 as it is.
    const std::vector<Case> cases = {
        {"free", State::Free, 0, 1, true},
        {"has a task", State::Has_Task, 1, 0, false},
        {"list full", State::List_Full, -1, -1, false},
        {"no scout", State::No_Scout, -1, -1, false},
    };
    NDS_Set_Button_Caption(Scout_Test_Caption);
    for (cID target : targets) {
        for (const Case& c : cases) {
            Clear_Scout();
            user_club->staff.scout = scout_id;
            cKT_NG_Scout_Task task;
            if (c.state == State::Has_Task) {
                // Picks the task kind from the target, then assigns the target to the ID member
                // that belongs to that kind; the second conditional yields the member itself, not
                // a copy. The club target, for example, gives kind 2 and fills task.club.
                task.kind = target == player_id ? 1 : target == other_club->id ? 2 : target == league ? 3 : 4;
                (task.kind == 1 ? task.player : task.kind == 2 ? task.club : task.kind == 3 ? task.league : task.country) =
                    target;
                ASSERT_NE(scout->Add_Task(task).GetItemIndex(), 0);
            }
            if (c.state == State::List_Full) {
                // The list is filled with tasks for country 36, which is not among the targets, so
                // it is full while no target has a task. The same task goes in again and again, so
                // repeats must be accepted here.
                task.kind = KT_SCOUT_TASK_COUNTRY;
                task.country = cID(KTCORE_TYPEID_Country, 36);
                while (!scout->Is_Task_List_Full()) ASSERT_NE(scout->Add_Task(task).GetItemIndex(), 0);
            }
            if (c.state == State::No_Scout) user_club->staff.scout = cID();
            const std::string name = std::string(c.name) + " " + std::to_string(target.GetValue());
            g_scout_test_caption.clear();
            // The element is given the button type because the caption hook is checked along with
            // the text.
            const NDS_HarnessResult shown = Run(1144, target, NDS_HarnessMode::Display, [](NDS_HarnessCase& h) {
                h.element_type = UILIB_TYPEID::PCButton;
            });
            EXPECT_EQ(shown.result, 1) << name;
            EXPECT_EQ(shown.value, c.shown) << name;
            // Text 368 stands both for a free target and for one that cannot be scouted; the
            // fourth colour component tells them apart, 255 against 75, and in the second case the
            // button gets no caption.
            EXPECT_EQ(shown.text, Core(c.shown == 1 ? 369 : 368)) << name;
            EXPECT_EQ(shown.colour[3], c.shown == -1 ? 75 : 255) << name;
            EXPECT_EQ(g_scout_test_caption, c.shown == -1 ? std::string() : shown.text) << name;
            // The same field in submission mode carries out the change and reports the state after
            // it, not before.
            const NDS_HarnessResult clicked = Run(1144, target, NDS_HarnessMode::Submission);
            EXPECT_EQ(clicked.value, c.after) << name;
            user_club->staff.scout = scout_id;
            EXPECT_EQ(scout->Find_Task(target) != nullptr, c.has_task) << name;
        }
    }
    // A player already fully known: dimmed, and a click adds nothing.
    Clear_Scout();
    // Far more progress than full knowledge can need in this world, so the test does not depend on
    // the exact limit. TearDown puts the old figure back.
    player->Set_Scouting_Progress(1.0e9f);
    const NDS_HarnessResult known = Run(1144, player_id, NDS_HarnessMode::Submission);
    EXPECT_EQ(known.value, -1);
    EXPECT_EQ(known.colour[3], 75);
    EXPECT_EQ(scout->Find_Task(player_id), nullptr);
}

TEST_F(ScoutPrimers, ListsAndTheWatchList) {
    // The watch list's copy, and emptying it from the form.
    EXPECT_EQ(Run(874, scout_id, NDS_HarnessMode::Display, [](NDS_HarnessCase& h) { h.store_kind = 1; }).store_count,
              0);
    scout->Add_Scouted_Player(player_id);
    scout->Add_Scouted_Player(cID(KTCORE_TYPEID_Player, 3));
    NDS_HarnessResult r = Run(874, scout_id, NDS_HarnessMode::Display, [](NDS_HarnessCase& h) { h.store_kind = 1; });
    // The store holds raw ID values in the order in which the players were added.
    EXPECT_EQ(r.store_items, (std::vector<uint32_t>{player_id.GetValue(), cID(KTCORE_TYPEID_Player, 3).GetValue()}));
    // Sent without a source, so the field has to find the user's scout by itself.
    Run(878, cID(), NDS_HarnessMode::Submission);
    EXPECT_TRUE(scout->Get_Scouted_Players().empty());
    // The group counts in an INT store: goalkeepers first.
    for (int16_t i = 0; i < 4; ++i) scout->Set_Group_Counter(i, static_cast<int16_t>(10 + i));
    r = Run(887, scout_id, NDS_HarnessMode::Display, [](NDS_HarnessCase& h) { h.store_kind = 4; });
    EXPECT_EQ(r.store_ints, (std::vector<int32_t>{10, 11, 12, 13}));
    // Task slots: all the usable ones, or only those in use.
    cKT_NG_Scout_Task task;
    task.kind = KT_SCOUT_TASK_COUNTRY;
    task.country = cID(KTCORE_TYPEID_Country, 29);
    scout->Add_Task(task);
    // Read from the scout instead of written as a number. Field 796 must list that many slots
    // although only one is filled; field 1221 lists just the filled one, which is task 1 because
    // SetUp left the scout without tasks.
    const int32_t usable = scout->Get_Usable_Slots();
    r = Run(796, scout_id, NDS_HarnessMode::Display, [](NDS_HarnessCase& h) { h.store_kind = 1; });
    EXPECT_EQ(r.store_count, usable);
    r = Run(1221, scout_id, NDS_HarnessMode::Display, [](NDS_HarnessCase& h) { h.store_kind = 1; });
    EXPECT_EQ(r.store_items, (std::vector<uint32_t>{Task_ID(1).GetValue()}));
}

TEST_F(ScoutPrimers, TheRegistrarFillsTheScoutContext) {
    const NDS_PrimerHarness::RegistrarReport report = harness.CheckRegistrar(NDS_Register_Scout_Primers);
    // An exact count: adding a field to the registrar or dropping one means changing this number
    // too.
    EXPECT_EQ(report.slots.size(), 71u);
    for (const auto& [context, field] : report.slots) EXPECT_EQ(context, 7) << field;
    EXPECT_TRUE(report.messages.empty());
    // SetUp has already installed the primers, so the registrar must be found at step 27 without
    // the test putting it there.
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(27), &NDS_Register_Scout_Primers);
    for (int32_t field : {724, 725, 726, 1142, 738, 1144, 998, 887, 77, 399, 999})
        EXPECT_NE(std::find(report.slots.begin(), report.slots.end(), std::make_pair(7, field)), report.slots.end())
            << field;
}

TEST_F(ScoutPrimers, RetiredFieldsWarn) {
    const std::vector<std::pair<uint32_t, std::string>> warnings = {
        {408, "not used NDS_LP_SCOUT_TEAM_REPORT_ATTACK_USER"}, {406, "not used NDS_LP_SCOUT_TEAM_REPORT_MIDFIELD_USER"},
        {404, "not used NDS_LP_SCOUT_TEAM_REPORT_DEFENCE_USER"}, {407, "not used NDS_LP_SCOUT_TEAM_REPORT_ATTACK"},
        {405, "not used NDS_LP_SCOUT_TEAM_REPORT_MIDFIELD"},     {403, "not used NDS_LP_SCOUT_TEAM_REPORT_DEFENCE"},
        {399, "not used NDS_LP_SCOUT_COUNTRY_REPORT"}};
    for (const auto& [field, text] : warnings) {
        // A new capture for each field keeps the counts apart. The text for 407 is the beginning
        // of the one for 408, so in a shared capture a search for it would find both lines.
        DebugCapture capture;
        EXPECT_EQ(Run(field, scout_id).result, 0) << field;
        // The lines are counted, not merely looked for, so a warning given twice fails as well.
        int32_t seen = 0;
        for (const std::string& line : capture.Get()) seen += line.find(text) != std::string::npos ? 1 : 0;
        EXPECT_EQ(seen, 1) << field;
    }
    // These fields answer 1 even without a source, while the retired ones above answer 0 although
    // they are given a scout.
    for (uint32_t field : {999u, 718u, 697u, 624u, 623u, 619u, 618u, 247u, 246u, 245u, 732u})
        EXPECT_EQ(Run(field, cID()).result, 1) << field;
    // Field 244 depends on its source: the scout's ID gives 1 and a player's gives 0.
    EXPECT_EQ(Run(244, scout_id).result, 1);
    EXPECT_EQ(Run(244, player_id).result, 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
