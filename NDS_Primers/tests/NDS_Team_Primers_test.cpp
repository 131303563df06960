/** @file NDS_Team_Primers_test.cpp The user's line-up sheet: pickers, settings, line-up lists, roles and labels. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Formations.h"
#include "KT_Positions.h"
#include "KT_SeasonRun.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_Team_Primers.h"
#include "cKTME_Game_Engine.h"
#include "cKTME_Team.h"
#include "cKT_Club.h"
#include "cKT_Fix_System.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Exercises the line-up sheet's fields in this context through the harness, first on a game
// between matches and then with the user's match running in the engine. Each fixture keeps one
// started game for its whole suite, so changes to tactics, roles and settings carry over from test
// to test unless they are put back. Display runs check what a field shows, and submission runs
// check what reaches the user's tactic, the club or the engine's side. Settings are stored
// counting from 1 while picker rows count from 0.
constexpr uint32_t TEAM = 21;

class TeamPrimers : public season_test::Season_Suite {
protected:
    // The base suite has to be set up before the game is created and is torn down after the game
    // is deleted, so the two functions mirror each other.
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(2468), BPC_ERR_OK);
        game->Take_Home_Club();
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    void SetUp() override {
        user = KT_Current_User();
        ASSERT_NE(user, nullptr);
        club = Get_User_Club();
        ASSERT_NE(club, nullptr);
        // An earlier test may have left another formation chosen in the shared game, so each test
        // starts from formation 1. This comes before the check that a tactic exists.
        Use_Formation(1);
        ASSERT_NE(Tactic(), nullptr);
        // The settings belong to the shared user, and one test even stores a 9 out of range, so
        // TearDown writes these two values back.
        saved_values[0] = user->play_values[0];
        saved_values[1] = user->play_values[1];
        NDS_InstallPrimers();
    }
    void TearDown() override {
        user->play_values[0] = saved_values[0];
        user->play_values[1] = saved_values[1];
        cNDS_System::Clear_Step_Registrars();
    }
    // Chooses the user's own tactic of that formation by its ID. A failed ASSERT leaves only this
    // helper, so the test continues with the previous tactic.
    void Use_Formation(int32_t formation) {
        ASSERT_NE(user->tactics.Get_Tactic(formation), nullptr) << formation;
        user->Set_Tactic(user->tactics.Get_Tactic(formation)->id);
    }
    cKT_Tactic* Tactic() const { return user->Get_Tactic(); }
    int32_t Formation() const { return Tactic() != nullptr ? Tactic()->id.GetItemIndex() : -1; }

    // Runs one field of the sheet. A range query must go without a store, so the store kind is
    // forced to 0 in that mode; passing 0 in a display run is how a test asks for a list with
    // nowhere to put it.
    NDS_HarnessResult Run(uint32_t field, NDS_HarnessMode mode, int32_t row = 0, cID source = cID(),
                          int32_t store_kind = 1, int32_t step = 0) {
        NDS_HarnessCase c;
        c.context = TEAM;
        c.field = field;
        c.mode = mode;
        c.row = row;
        c.source = source;
        c.store_kind = mode == NDS_HarnessMode::Range ? 0 : store_kind;
        c.step = step;
        return harness.Run(c);
    }
    NDS_HarnessResult Range(uint32_t field) { return Run(field, NDS_HarnessMode::Range); }
    NDS_HarnessResult Show(uint32_t field, int32_t row = 0, cID source = cID()) {
        return Run(field, NDS_HarnessMode::Display, row, source);
    }
    NDS_HarnessResult Submit(uint32_t field, int32_t row, cID source = cID(), int32_t step = 0) {
        return Run(field, NDS_HarnessMode::Submission, row, source, 1, step);
    }
    // The first squad players of the club that are in neither the line-up nor on the bench.
    std::vector<cID> Outsiders() const {
        std::vector<cID> out;
        for (cID id : club->staff.squad)
            if (LineUp_Find_Starter(id, Tactic()) < 0 && LineUp_Find_Substitute(id, Tactic()) < 0) out.push_back(id);
        return out;
    }
    // A full sheet: the first 18 squad players.
    void Fill_Sheet() {
        cKT_Tactic* tactic = Tactic();
        // Eighteen players fill the sheet; asking for 20 leaves at least two outside it for the
        // tests that need an outsider.
        ASSERT_GE(club->staff.squad.size(), 20u);
        for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) tactic->slots[k].player = club->staff.squad[static_cast<size_t>(k)];
        // The bench carries on where the line-up stopped: with 11 slots, substitute 0 is squad
        // player 11 and substitute 6 is squad player 17, so nobody is on the sheet twice.
        for (int32_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s)
            tactic->substitutes[s] = club->staff.squad[static_cast<size_t>(cKT_Tactic::SLOT_COUNT + s)];
    }

    static inline season_test::Game* game = nullptr;
    NDS_PrimerHarness harness;
    cKT_User* user = nullptr;
    cKT_Club* club = nullptr;
    int32_t saved_values[2] = {};
};

TEST_F(TeamPrimers, TheRegistrarFillsTheSheetsFields) {
    const NDS_PrimerHarness::RegistrarReport report = harness.CheckRegistrar(NDS_Register_Team_Primers);
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int32_t field : {28, 32, 33, 509, 510, 511, 512, 514, 515, 516, 517, 518, 519, 520, 521, 522, 523, 524, 525,
                          526, 527, 528, 529, 530, 1161, 1232, 1233, 1234, 1235, 1236, 1237, 1270, 1275, 1276})
        expected.emplace_back(21, field);
    // Compares the order as well as the contents, so the slots must be reported in ascending field
    // order as listed.
    EXPECT_EQ(report.slots, expected);
    EXPECT_TRUE(report.messages.empty());
    // The registrar is installed under step 25 although the fields it fills belong to context 21.
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(25), &NDS_Register_Team_Primers);
}

TEST_F(TeamPrimers, ShapeAndVariantPickers) {
    struct Case {
        int32_t formation;
        int32_t shape_row;
        int32_t variant_row, variants;
    };
    // Formation 13 is shape 4's standard; 10 is shape 3 with the sweeper (kind 5), second in 0, 5, 2, 1.
    const std::vector<Case> cases = {{13, 3, 0, 4}, {10, 2, 1, 4}, {1, 0, 0, 5}, {5, 0, 4, 5}, {24, 6, 1, 3}};
    for (const Case& c : cases) {
        Use_Formation(c.formation);
        const NDS_HarnessResult shape = Range(527);
        EXPECT_EQ(shape.result, 7) << c.formation;
        EXPECT_EQ(shape.row, c.shape_row) << c.formation;
        const NDS_HarnessResult variant = Range(528);
        EXPECT_EQ(variant.result, c.variants) << c.formation;
        EXPECT_EQ(variant.row, c.variant_row) << c.formation;
    }
    Use_Formation(10);
    // The variant list is not in order of kind, so a row has to be translated: row 1 is kind 5 and
    // row 3 is kind 1.
    const int32_t kinds[] = {0, 5, 2, 1};
    for (int32_t row = 0; row < 4; ++row) {
        const NDS_HarnessResult shown = Show(528, row);
        EXPECT_EQ(shown.value, kinds[row]);
        EXPECT_EQ(shown.text, Get_Variant_Text(kinds[row]));
        EXPECT_EQ(shown.linked_id, cID(KTCORE_TYPEID_NDS, static_cast<uint16_t>(kinds[row])));
    }
    // Picking a kind takes the user's own tactic of that formation.
    Submit(528, 3);
    EXPECT_EQ(Formation(), Get_Formation_ID(1, 2));
    // Row 3 is kind 1, and the shape stays at row 2, which makes formation 11. The literal is
    // checked too, so an error inside Get_Formation_ID cannot hide by appearing on both sides.
    EXPECT_EQ(Formation(), 11);

    // The shape picker shows each shape's standard tactic, and takes it only with a step.
    for (int32_t row = 0; row < 7; ++row) {
        const NDS_HarnessResult shown = Show(527, row);
        const int32_t formation = Get_Formation_ID(0, row);
        EXPECT_EQ(shown.value, row);
        EXPECT_EQ(shown.text, Get_Formation_Name(formation));
        EXPECT_EQ(shown.linked_id.GetItemIndex(), formation);
    }
    Submit(527, 5);
    // Still 11: a submission without a step must not change the formation. The same row with a
    // step, just below, does.
    EXPECT_EQ(Formation(), 11);
    Submit(527, 5, cID(), 2);
    EXPECT_EQ(Formation(), Get_Formation_ID(0, 5));

    // A row an offset pushed past the shapes (up to the largest word) shows and takes nothing.
    for (int32_t offset : {7, INT32_MAX}) {
        NDS_HarnessCase c;
        c.context = TEAM;
        c.field = 527;
        c.store_kind = 1;
        c.row_offset = offset;
        // The step and the submission mode are both set, so the row check is the only thing left
        // that can stop the tactic from being taken.
        c.step = 2;
        c.mode = NDS_HarnessMode::Submission;
        EXPECT_EQ(harness.Run(c).result, 0) << offset;
        EXPECT_EQ(Formation(), Get_Formation_ID(0, 5)) << offset;
    }
}

TEST_F(TeamPrimers, TacticNames) {
    const cID tactic(KTCORE_TYPEID_Tactic, 14);
    const std::string name = Get_Formation_Name(14), variant = Get_Formation_Variant_Text(14);
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {1161, name + " " + variant}, {33, name + " " + variant}, {32, variant}, {28, name}};
    for (const auto& [field, text] : cases) {
        const NDS_HarnessResult r = Show(field, 0, tactic);
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.text, text) << field;
        EXPECT_EQ(r.linked_id, tactic) << field;
        // The type is right here but no tactic has the index; in the next line the index is 14
        // again but the type is a club's. Both must be refused, so neither half of the ID is
        // enough alone.
        EXPECT_EQ(Show(field, 0, cID(KTCORE_TYPEID_Tactic, 900)).result, 0) << field;
        EXPECT_EQ(Show(field, 0, cID(KTCORE_TYPEID_Club, 14)).result, 0) << field;
    }
    // The picture is found by adding the formation to a base, 10284 + 14 = 10298. Field 33 shows
    // the same text but carries no icon.
    EXPECT_EQ(Show(1161, 0, tactic).picture.IconID(), cID(3, 10284 + 14));
    EXPECT_EQ(Show(33, 0, tactic).picture.IconID(), cID());
}

TEST_F(TeamPrimers, TheTwoTeamSettings) {
    // A stored 2 is shown as row 1, since settings start at 1 and rows at 0; submitting row 2
    // further down stores 3 by the same rule.
    user->play_values[0] = 2;
    user->play_values[1] = 1;
    EXPECT_EQ(Range(529).result, 4);
    EXPECT_EQ(Range(529).row, 1);
    EXPECT_EQ(Range(530).result, 2);
    EXPECT_EQ(Range(530).row, 0);
    const std::vector<std::pair<int32_t, int32_t>> four = {{0, 469}, {1, 252}, {2, 251}, {3, 253}};
    for (const auto& [row, string] : four) {
        EXPECT_EQ(Show(529, row).text, KT_Get_Core_String(string));
        EXPECT_EQ(Show(529, row).value, row);
    }
    Submit(529, 2);
    EXPECT_EQ(user->play_values[0], 3);
    Submit(530, 1);
    EXPECT_EQ(user->play_values[1], 2);
    struct Case {
        uint32_t field;
        int32_t which, setting, string;
    };
    // `which` picks the stored setting and `string` the text expected for it. Two fields can word
    // one setting differently: for the first setting, 1237 and 1275 draw on separate sets of
    // strings, and 1275 agrees with picker 529, where setting 2 is row 1 and string 252.
    const std::vector<Case> texts = {{1237, 0, 1, 505}, {1237, 0, 4, 508}, {1275, 0, 2, 252}, {1275, 0, 3, 251},
                                     {1236, 1, 1, 503}, {1236, 1, 2, 504}, {1276, 1, 1, 255}, {1276, 1, 2, 254}};
    for (const Case& c : texts) {
        user->play_values[c.which] = c.setting;
        const NDS_HarnessResult r = Show(c.field);
        EXPECT_EQ(r.value, c.setting) << c.field;
        EXPECT_EQ(r.text, KT_Get_Core_String(c.string)) << c.field;
    }
    // A setting outside its range keeps the text.
    user->play_values[0] = 9;
    EXPECT_EQ(Show(1237).text, "-");
}

TEST_F(TeamPrimers, LineUpListsSkipWhatNamesNoPlayer) {
    Fill_Sheet();
    cKT_Tactic* tactic = Tactic();
    // An ID of the right type whose index names nobody, set beside the empty ID on the bench: the
    // lists have to pass over both kinds without leaving a gap.
    tactic->slots[4].player = cID(KTCORE_TYPEID_Player, 65000);
    tactic->substitutes[6] = cID();
    std::vector<uint32_t> line_up, with_bench;
    // Ten starters remain of eleven; with the six remaining substitutes the second list has 16
    // entries.
    for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k)
        if (k != 4) line_up.push_back(tactic->slots[k].player.GetValue());
    with_bench = line_up;
    for (int32_t s = 0; s < 6; ++s) with_bench.push_back(tactic->substitutes[s].GetValue());
    EXPECT_EQ(Show(1270).store_items, line_up);
    EXPECT_EQ(Show(511).store_items, with_bench);
    const NDS_HarnessResult squad = Show(509);
    ASSERT_GE(squad.store_items.size(), with_bench.size());
    EXPECT_TRUE(std::equal(with_bench.begin(), with_bench.end(), squad.store_items.begin()));
    // Then every other squad player once, in squad order.
    std::vector<uint32_t> rest(squad.store_items.begin() + static_cast<std::ptrdiff_t>(with_bench.size()), squad.store_items.end());
    // The two squad players taken off the sheet above are no longer in `with_bench`, so they are
    // expected here among the rest.
    std::vector<uint32_t> expected_rest;
    for (cID id : club->staff.squad)
        if (std::find(with_bench.begin(), with_bench.end(), id.GetValue()) == with_bench.end()) expected_rest.push_back(id.GetValue());
    EXPECT_EQ(rest, expected_rest);
    EXPECT_EQ(Run(509, NDS_HarnessMode::Display, 0, cID(), 0).result, 0);  // no store
}

TEST_F(TeamPrimers, SpecialRolesAndTheirCandidates) {
    Fill_Sheet();
    cKT_Tactic* tactic = Tactic();
    // The penalty taker on the bench is no candidate of the outfield ten.
    club->Set_Special_Role_Player(7, tactic->substitutes[0]);
    // Because the holder is not in the line-up, the list falls back to its plain order, the ten
    // players from slot 1 on. Slot 0 is left out.
    const NDS_HarnessResult bench = Show(525);
    EXPECT_EQ(bench.store_count, 10);
    EXPECT_EQ(bench.store_items.front(), tactic->slots[1].player.GetValue());
    club->Set_Special_Role_Player(7, tactic->slots[3].player);
    // With slot 0 left out, slot 3 is found at index 2.
    EXPECT_EQ(Show(525).store_items.at(2), tactic->slots[3].player.GetValue());

    // The captain's list has all eleven; the one shown for the selected kind is the captain's.
    club->Set_Special_Role_Player(0, tactic->slots[0].player);
    EXPECT_EQ(Show(512).store_count, 11);
    EXPECT_EQ(Show(1232).store_count, 11);
    EXPECT_EQ(Show(1234).text, KT_Get_Core_String(488));
    EXPECT_EQ(Show(1235).text, KT_Get_Core_String(450));

    // A player of the user's club becomes a holder; one of a computer club does not.
    const cID mine = tactic->slots[6].player;
    // The source is the player being appointed: field 516 gives him role 1 at his club and hands
    // his ID on.
    const NDS_HarnessResult shown = Submit(516, 0, mine);
    EXPECT_EQ(shown.linked_id, mine);
    EXPECT_EQ(club->Get_Special_Role_Player(1), mine);
    cKT_Club* other = nullptr;
    for (int32_t line = 1; line <= game->core->clubs.GetHighest() && other == nullptr; ++line) {
        cKT_Club* candidate = game->core->clubs.Get(line);
        if (candidate != nullptr && candidate != club && !candidate->staff.squad.empty()) other = candidate;
    }
    ASSERT_NE(other, nullptr);
    const cID before = other->Get_Special_Role_Player(1);
    // Picks somebody who does not already hold the role, because appointing the present holder
    // would leave it unchanged whether or not the field refused.
    const cID theirs = other->staff.squad.front() == before && other->staff.squad.size() > 1 ? other->staff.squad[1]
                                                                                           : other->staff.squad.front();
    // The field still answers 1 for another club's player; the refusal shows only in the role
    // staying as it was. An empty source is what gives 0.
    EXPECT_EQ(Submit(516, 0, theirs).result, 1);
    EXPECT_EQ(other->Get_Special_Role_Player(1), before);
    EXPECT_EQ(Show(516, 0, cID()).result, 0);
}

TEST_F(TeamPrimers, ThePositionLabelOfAPlayerOnTheSheet) {
    Fill_Sheet();
    const cKT_Tactic* tactic = Tactic();
    const cID starter = tactic->slots[2].player, sub = tactic->substitutes[1];
    // Must be taken after the sheet is filled, since it depends on who is in the tactic at that
    // moment.
    const std::vector<cID> outsiders = Outsiders();
    ASSERT_FALSE(outsiders.empty());
    const NDS_HarnessResult on = Show(510, 0, starter);
    // A starter's label comes from the position of his slot in the tactic, while a substitute gets
    // one shared text and value 0.
    EXPECT_EQ(on.value, tactic->slots[2].position);
    EXPECT_EQ(on.text, Get_Position_Short_Name(tactic->slots[2].position));
    EXPECT_EQ(on.linked_id, starter);
    const NDS_HarnessResult bench = Show(510, 0, sub);
    EXPECT_EQ(bench.text, KT_Get_Core_String(343));
    EXPECT_EQ(bench.value, 0);
    const NDS_HarnessResult off = Show(510, 0, outsiders.front());
    EXPECT_EQ(off.text, "-");
    EXPECT_EQ(off.colour[0], 200);
    EXPECT_EQ(off.colour[3], 255);
    // An ID that is not a player's is refused outright, unlike a player off the sheet, who gets a
    // dash in a set colour.
    EXPECT_EQ(Show(510, 0, cID(KTCORE_TYPEID_Club, 3)).result, 0);
}

// The user's match under way in the engine: the sheet's changes reach his side there.
class TeamPrimersLive : public season_test::Season_Suite {
protected:
    // Brings a match to the point of play once for the whole suite. The game's steps are set
    // before it starts, the user's tactic is applied before the match is set up, and the engine is
    // then updated until play begins.
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        engine = new cKTME_Game_Engine;
        game = new season_test::Game;
        game->steps = KTME_Game_Steps();
        ASSERT_EQ(game->Start(1357), BPC_ERR_OK);
        game->Take_Home_Club();
        cKT_User* user = KT_Current_User();
        ASSERT_NE(user, nullptr);
        cKT_Fix* fixture = nullptr;
        // Plays day by day until the user's club has an unplayed fixture. The limit of 120 days
        // turns a season without one into a failure instead of an endless loop.
        for (int32_t day = 0; day < 120 && fixture == nullptr; ++day) {
            fixture = KT_Fixtures().Get_Next_Unplayed_Fixture(user->Get_Club_ID(nullptr), cID(), 0, 0);
            if (fixture == nullptr) {
                ASSERT_TRUE(game->Play_Day());
            }
        }
        ASSERT_NE(fixture, nullptr);
        ASSERT_NE(user->Apply_Tactic(), 0);
        cKTME_Control& control = engine->control;
        ASSERT_TRUE(control.Setup_Match(fixture));
        ASSERT_EQ(control.Start_Play(256.0f), 1);
        // The match passes through other states before play, so it is updated until the state is
        // reached. The frame limit stops a stuck match from hanging the suite, and the check below
        // then fails.
        for (int32_t frame = 0; frame < 20000 && control.Get_Play_State() != PLAYING; ++frame) control.Update(256.0f);
        ASSERT_EQ(control.Get_Play_State(), PLAYING);
    }
    static void TearDownTestSuite() {
        // The control is reset while the game still exists, because the match was set up on one of
        // that game's fixtures. The engine itself is deleted last.
        if (engine != nullptr) engine->control.Reset();
        delete game;
        delete engine;
        game = nullptr;
        engine = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    void SetUp() override {
        ASSERT_NE(engine, nullptr);
        side = engine->control.Get_User_Team();
        ASSERT_NE(side, nullptr);
        user = KT_Current_User();
        NDS_InstallPrimers();
    }
    void TearDown() override { cNDS_System::Clear_Step_Registrars(); }
    NDS_HarnessResult Run(uint32_t field, NDS_HarnessMode mode, int32_t row = 0) {
        NDS_HarnessCase c;
        c.context = TEAM;
        c.field = field;
        c.mode = mode;
        c.row = row;
        c.store_kind = 1;
        // A submission carries a step here because the shape picker takes a formation only when
        // there is one.
        c.step = mode == NDS_HarnessMode::Submission ? cNDS_Prime::STEP_FORWARD : cNDS_Prime::STEP_NONE;
        return harness.Run(c);
    }

    static constexpr int32_t PLAYING = 10;
    static inline season_test::Game* game = nullptr;
    static inline cKTME_Game_Engine* engine = nullptr;
    NDS_PrimerHarness harness;
    cKTME_Team* side = nullptr;
    cKT_User* user = nullptr;
};

TEST_F(TeamPrimersLive, SettingsReachTheEnginesSide) {
    // Row 2 is setting 3, and the same number must appear in the user's settings and on the side
    // already playing, so a change made during the match takes effect in it.
    Run(529, NDS_HarnessMode::Submission, 2);
    EXPECT_EQ(user->play_values[0], 3);
    EXPECT_EQ(side->instructions.style, 3);
    Run(530, NDS_HarnessMode::Submission, 0);
    EXPECT_EQ(user->play_values[1], 1);
    EXPECT_EQ(side->instructions.second, 1);
}

TEST_F(TeamPrimersLive, DuringTheMatchTheSquadListHoldsOnlyTheSheet) {
    const cKT_Tactic* tactic = user->Get_Tactic();
    ASSERT_NE(tactic, nullptr);
    size_t on_sheet = 0;
    // Counts only filled places, since an empty slot or bench place adds nothing to the list.
    for (const KT_Tactic_Slot& slot : tactic->slots) on_sheet += slot.player.GetItemIndex() != 0 ? 1 : 0;
    for (cID id : tactic->substitutes) on_sheet += id.GetItemIndex() != 0 ? 1 : 0;
    const NDS_HarnessResult squad = Run(509, NDS_HarnessMode::Display);
    EXPECT_EQ(squad.store_items.size(), on_sheet);
    // Between matches field 509 goes on to the rest of the squad; during one it must stop where
    // field 511 does, as players off the sheet cannot come on.
    EXPECT_EQ(squad.store_items, Run(511, NDS_HarnessMode::Display).store_items);
}

TEST_F(TeamPrimersLive, ANewFormationKeepsTheSheetAndRedrawsThePlayers) {
    const cKT_Tactic* before = user->Get_Tactic();
    ASSERT_NE(before, nullptr);
    // Starters first, then the bench, each in slot order, so the comparison at the end also
    // catches players who stayed on the sheet but changed places.
    std::vector<cID> sheet;
    for (const KT_Tactic_Slot& slot : before->slots) sheet.push_back(slot.player);
    for (cID id : before->substitutes) sheet.push_back(id);
    // The marks are cleared first so that a 1 found afterwards can only come from the change of
    // formation.
    for (int32_t i = 0; i < cKT_Tactic::SLOT_COUNT; ++i) side->players[i].cell_dirty = 0;
    // Another shape's standard formation, taken with a step.
    const int32_t shape = Get_Formation_Shape(before->id.GetItemIndex());
    Run(527, NDS_HarnessMode::Submission, shape % 7);
    const cKT_Tactic* after = user->Get_Tactic();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->id.GetItemIndex(), Get_Formation_ID(0, shape % 7));
    std::vector<cID> now;
    for (const KT_Tactic_Slot& slot : after->slots) now.push_back(slot.player);
    for (cID id : after->substitutes) now.push_back(id);
    // The new formation is a different tactic with slots of its own, so the players have to be
    // carried over to it place by place.
    EXPECT_EQ(now, sheet);
    for (int32_t i = 0; i < cKT_Tactic::SLOT_COUNT; ++i) EXPECT_EQ(side->players[i].cell_dirty, 1) << i;
}

}  // namespace KT_UNITY_FILE
}  // namespace
