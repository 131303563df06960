/** @file FE_ToolTips_match_test.cpp The pop-ups' items on the live match (the play controls on the match screen's
 * flags) and on the screen's list (its edit and its held row). */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FE_ToolTips.h"
#include "FR_Screen_Match.h"
#include "KTME_TestTypes.h"
#include "UI_TypeIDs.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKT_Fix.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Sides whose line-up check answers `lineup`.
class Sides : public cKTME_Match_Parts {
public:
    int32_t Check_Lineup(int32_t) override { return lineup; }
    // 1 lets the side start a match; AStartTheEngineRefusesIsTriedAgainOnTheNextPress sets 2 to
    // have the kick-off turned down.
    int32_t lineup = 1;
};

// The five flags of the match screen that the items change.
struct Flags {
    // The order is part of the contract: Held() and the case table fill these by position, so {0,
    // 1, 0, 0, 1} reads as not running, paused by the user, not waiting, half time not done,
    // started by the item.
    int32_t run = 0, user_paused = 0, waiting = 0, half_time_done = 0, started_by_item = 0;
    bool operator==(const Flags&) const = default;
};

// The engine playing fixture 5; the match screen's flags cleared around each test.
class TipMatch : public ::testing::Test {
protected:
    // The fixture gets the same ID as Playing(), so an item built by Run() without an explicit ID
    // matches the one the engine holds.
    void SetUp() override {
        ktme_test::RegisterTypes();
        control.Set_Parts(&sides);
        fixture.Set_ID(Playing());
        control.fixture = &fixture;
        Match_Screen_State = cMatch_Screen_State();
    }
    // The screen state is a global and would carry over into the next test. The control lets go of
    // its pointers here because members are destroyed in reverse order: the fixture goes before
    // the control that points at it.
    void TearDown() override {
        Match_Screen_State = cMatch_Screen_State();
        control.fixture = nullptr;
        control.Set_Parts(nullptr);
    }
    // The five flags as the screen holds them, and set there.
    static Flags Held() {
        const cMatch_Screen_State& m = Match_Screen_State;
        return {m.run, m.user_paused, m.waiting_for_stoppage, m.half_time_done, m.started_by_item};
    }
    static void Hold(const Flags& f) {
        cMatch_Screen_State& m = Match_Screen_State;
        m.run = f.run;
        m.user_paused = f.user_paused;
        m.waiting_for_stoppage = f.waiting;
        m.half_time_done = f.half_time_done;
        m.started_by_item = f.started_by_item;
    }
    static cID Playing() { return cID(KTCORE_TYPEID_Fixture, 5); }
    // Sets the period that is on show, independently of the engine's phase: the cache is emptied
    // and given a single state at slot 0, so no state from an earlier case can be picked up.
    void Shown(int32_t period) {
        KTME_PlayState s;
        s.period = period;
        control.cache.Clear();
        control.cache.Set_At(0, s);
    }
    // Everything in the item but its linked ID is zero, so the answer can depend only on the
    // action code, that ID and the state the test has set up.
    int32_t Run(int32_t action, cID id = Playing()) {
        UIP_InfoItem item{};
        item.linked_id = id;
        return ToolTip_Run_Action(action, item);
    }

    Sides sides;
    cKTME_Control control;
    cKT_Fix fixture;
};

TEST_F(TipMatch, ThePlayButtonFollowsTheEnginesPhaseAndTheShownPeriod) {
    // A period that is none of the three named ones in the table, so in these rows the phase and
    // the flags alone decide what the button does.
    constexpr int32_t kOpenPlay = 3;
    // Each row gives the state before one press of action 18 and the state expected after it. At
    // half time {0, 1, 0, 0, 1} becomes {1, 0, 0, 1, 1}: running, pause lifted, half time marked
    // as done. The full-time row shows that an answer of 0 does not mean nothing changed, since
    // the user's pause is still cleared.
    const struct Case {
        const char* what;
        int32_t phase, period;
        Flags before;
        int32_t answer;
        Flags after;
        int32_t phase_after;
    } cases[] = {
        {"playing and running: paused by the user", KTME_PHASE_PLAYING, kOpenPlay, {1, 0, 0, 0, 1}, 1, {0, 1, 0, 0, 1},
         KTME_PHASE_PLAYING},
        {"playing and paused: running again", KTME_PHASE_PLAYING, kOpenPlay, {0, 1, 0, 0, 1}, 1, {1, 0, 0, 0, 1},
         KTME_PHASE_PLAYING},
        {"paused at a stoppage: play resumes", KTME_PHASE_PAUSED, kOpenPlay, {0, 1, 0, 0, 1}, 1, {1, 0, 0, 0, 1},
         KTME_PHASE_PLAYING},
        {"still waiting for the stoppage: nothing", KTME_PHASE_PAUSED, kOpenPlay, {0, 1, 1, 0, 1}, 1, {0, 1, 1, 0, 1},
         KTME_PHASE_PAUSED},
        {"before kick-off, first press: play starts", KTME_PHASE_SET_UP, KTME_PERIOD_BEFORE_KICK_OFF, {0, 1, 0, 0, 0},
         1, {1, 0, 0, 0, 1}, KTME_PHASE_PLAYING},
        {"before kick-off, started already: play resumes", KTME_PHASE_PAUSED, KTME_PERIOD_BEFORE_KICK_OFF,
         {0, 1, 1, 0, 1}, 1, {1, 0, 1, 0, 1}, KTME_PHASE_PLAYING},
        {"half time: the second half goes on", KTME_PHASE_PLAYING, KTME_PERIOD_HALF_TIME, {0, 1, 0, 0, 1}, 1,
         {1, 0, 0, 1, 1}, KTME_PHASE_PLAYING},
        {"full time: only the pause goes", KTME_PHASE_PLAYING, KTME_PERIOD_FULL_TIME, {0, 1, 0, 0, 1}, 0,
         {0, 0, 0, 0, 1}, KTME_PHASE_PLAYING},
        {"any other moment: nothing", KTME_PHASE_PAUSE_REQUESTED, kOpenPlay, {1, 0, 1, 0, 1}, 1, {1, 0, 1, 0, 1},
         KTME_PHASE_PAUSE_REQUESTED},
    };
    // One control and one screen state serve all rows, so the phase, saved phase, shown period and
    // flags are set again each time. The saved phase is PLAYING because that is where a resume
    // from PAUSED is expected to lead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control.phase = c.phase;
        control.saved_phase = KTME_PHASE_PLAYING;
        Shown(c.period);
        Hold(c.before);
        EXPECT_EQ(Run(18), c.answer);
        const Flags flags = Held();
        // Flags has no stream operator, so a failed comparison would not name its fields; they are
        // written out one by one instead.
        EXPECT_TRUE(flags == c.after) << "run " << flags.run << ", paused " << flags.user_paused << ", waiting "
                                      << flags.waiting << ", half time " << flags.half_time_done << ", started "
                                      << flags.started_by_item;
        EXPECT_EQ(control.phase, c.phase_after);
    }
}

// A refused start has to leave started_by_item at 0, because that flag separates a first press,
// which starts play, from a later one, which resumes it. With the line-up at 2 the press answers 0
// and the phase stays SET_UP; with it back at 1 the same press answers 1 and the phase becomes
// PLAYING.
TEST_F(TipMatch, AStartTheEngineRefusesIsTriedAgainOnTheNextPress) {
    control.phase = KTME_PHASE_SET_UP;
    Shown(KTME_PERIOD_BEFORE_KICK_OFF);
    Match_Screen_State.user_paused = 1;
    sides.lineup = 2;
    EXPECT_EQ(Run(18), 0) << "the side cannot play";
    EXPECT_EQ(Match_Screen_State.started_by_item, 0);
    EXPECT_EQ(Match_Screen_State.run, 0);
    EXPECT_EQ(control.phase, KTME_PHASE_SET_UP);
    sides.lineup = 1;
    EXPECT_EQ(Run(18), 1);
    EXPECT_EQ(Match_Screen_State.started_by_item, 1);
    EXPECT_EQ(Match_Screen_State.run, 1);
    EXPECT_EQ(control.phase, KTME_PHASE_PLAYING);
}

// Only a request made while PLAYING may store the phase to return to. In the other two rows the
// engine is already pausing or paused, and storing that phase would lose the one play has to go
// back to.
TEST_F(TipMatch, AskingForChangesPausesAtTheNextStoppageAndKeepsThePhaseToGoBackTo) {
    const struct {
        int32_t phase, saved_after;
    } cases[] = {{KTME_PHASE_PLAYING, KTME_PHASE_PLAYING},
                 {KTME_PHASE_PAUSE_REQUESTED, KTME_PHASE_EXTRA_TIME},
                 {KTME_PHASE_PAUSED, KTME_PHASE_EXTRA_TIME}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        control.phase = c.phase;
        // A marker that differs from each phase under test: if it is still there after the call,
        // the saved phase was not overwritten; if PLAYING has replaced it, it was.
        control.saved_phase = KTME_PHASE_EXTRA_TIME;
        Match_Screen_State = cMatch_Screen_State();
        EXPECT_EQ(Run(17), 1);
        EXPECT_EQ(Match_Screen_State.waiting_for_stoppage, 1);
        EXPECT_EQ(control.phase, KTME_PHASE_PAUSE_REQUESTED);
        EXPECT_EQ(control.saved_phase, c.saved_after);
    }
}

// Another fixture, another type or no engine: nothing changes.
TEST_F(TipMatch, OnlyTheFixtureInPlayIsWorked) {
    control.phase = KTME_PHASE_PLAYING;
    Shown(3);
    Match_Screen_State.run = 1;
    // Taken before the accepted action 19, so the comparison at the end also shows that 19 leaves
    // the five flags as they are.
    const Flags kept = Held();
    EXPECT_EQ(Run(19), 1);
    // The starting state makes a wrongly accepted item visible: 18 would pause the running match
    // and 17 would move the phase to PAUSE_REQUESTED. The club has index 5 like the fixture in
    // play, so only its type can get it refused.
    for (int32_t action : {17, 18, 19}) {
        SCOPED_TRACE(action);
        EXPECT_EQ(Run(action, cID(KTCORE_TYPEID_Fixture, 6)), 0) << "another fixture";
        EXPECT_EQ(Run(action, cID(KTCORE_TYPEID_Club, 5)), 0) << "not a fixture";
        EXPECT_EQ(Run(action, cID(KTCORE_TYPEID_Fixture, 0)), 0) << "no index";
    }
    control.fixture = nullptr;
    for (int32_t action : {17, 18, 19}) EXPECT_EQ(Run(action), 0) << "the engine plays nothing: " << action;
    EXPECT_TRUE(Held() == kept);
    EXPECT_EQ(control.phase, KTME_PHASE_PLAYING);
}

// A list that counts its edits.
class EditedSheet : public cUIP_SpreadSheet {
public:
    // Keeps the state passed with each edit, so a test can check both how often the list was asked
    // and with what.
    int32_t OnEdit(int32_t state) override {
        edits.push_back(state);
        return 1;
    }
    std::vector<int32_t> edits;
};

class TipSheet : public ::testing::Test {
protected:
    void SetUp() override {
        ktme_test::RegisterTypes();
        // The actions get no scene as an argument; they find the lists through the current one.
        ui.SetCurrentScene(&scene);
    }
    // The scene is declared after the UI system and so destroyed before it; the system must not
    // keep pointing at it.
    void TearDown() override { ui.SetCurrentScene(nullptr); }
    // Links the element both ways, the element to its scene and the scene's list to the element,
    // then marks the scene as changed. The default type records its edits; naming another type
    // puts something that is not a list under a list's ID.
    template <class T = EditedSheet>
    T* Add(cID id) {
        auto* e = new T();
        e->SetElementID(id);
        e->SetScene(&scene);
        scene.GetElements().push_back(e);
        scene.MarkChanged();
        return e;
    }
    // No player 12 is created in these tests: for actions 28 and 29 the player type and an index
    // other than 0 are enough.
    static int32_t Run(int32_t action, cID id = cID(KTCORE_TYPEID_Player, 12)) {
        UIP_InfoItem item{};
        item.linked_id = id;
        return ToolTip_Run_Action(action, item);
    }

    cUI_System ui;
    cUI_Scene scene;
};

// The lists are tried in a fixed order of IDs, not in the order they joined the scene: 38 is added
// after 33 and still takes the next edit. The frame under 86 must be passed over because of its
// class, although its ID fits.
TEST_F(TipSheet, TheEditGoesToTheFirstOfTheScreensListsInOrder) {
    EXPECT_EQ(Run(28), 0) << "no list";
    Add<cUIP_Frame>(cID(UILIB_TYPEID::PCSpreadSheet, 86));  // a frame, not a list, under a list's ID
    EditedSheet* third = Add(cID(UILIB_TYPEID::PCSpreadSheet, 33));
    EXPECT_EQ(Run(28), 1);
    EXPECT_EQ(third->edits, std::vector<int32_t>{0});
    EditedSheet* second = Add(cID(UILIB_TYPEID::PCSpreadSheet, 38));
    EXPECT_EQ(Run(28), 1);
    EXPECT_EQ(second->edits, std::vector<int32_t>{0}) << "38 before 33";
    EXPECT_EQ(third->edits.size(), 1u);
    EXPECT_EQ(Run(28, cID(KTCORE_TYPEID_Club, 12)), 0) << "not a player";
    EXPECT_EQ(Run(28, cID(KTCORE_TYPEID_Player, 0)), 0);
    EXPECT_EQ(second->edits.size(), 1u);
}

TEST_F(TipSheet, LettingGoTheHeldRowMovesTheStoresCursorAndPrimesTheLinksAgain) {
    EditedSheet* sheet = Add(cID(UILIB_TYPEID::PCSpreadSheet, 86));
    EXPECT_EQ(Run(29), 1) << "a list without a store";
    ASSERT_EQ(sheet->GetStore()->Create_Store(1), 1);
    cNDS_Base_Store* typed = sheet->GetStore()->GetTyped();
    // The cursors start at 4, 5 and 6, so the expected 5, -1 and -1 differ from the start in all
    // three slots: the first takes the held row, the other two are emptied.
    for (int32_t slot = 0; slot < 3; ++slot) typed->Set_Cursor(slot, 4 + slot);
    sheet->SetHeldRow(5);
    // The flag is cleared first, so finding it set afterwards can only come from the action.
    sheet->SetElementFlags(sheet->GetElementFlags() & ~cUI_Base::EF_PRIMED);
    EXPECT_EQ(Run(29, cID(KTCORE_TYPEID_Coach, 12)), 0) << "not a player";
    EXPECT_EQ(sheet->GetHeldRow(), 5);
    EXPECT_EQ(Run(29), 1);
    EXPECT_EQ(sheet->GetHeldRow(), -1);
    EXPECT_EQ(typed->Get_Cursor(0), 5);
    EXPECT_EQ(typed->Get_Cursor(1), -1);
    EXPECT_EQ(typed->Get_Cursor(2), -1);
    EXPECT_NE(sheet->GetElementFlags() & cUI_Base::EF_PRIMED, 0u);
    // Letting go of the row is not an edit: OnEdit must not have been called.
    EXPECT_TRUE(sheet->edits.empty());
}

}  // namespace KT_UNITY_FILE
}  // namespace
