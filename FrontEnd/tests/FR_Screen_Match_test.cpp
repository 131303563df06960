/** @file FR_Screen_Match_test.cpp The match screen over a control with two real sides: its dispatch, play control,
 * the engine's step, pop-ups, the pitch's players, the crowd's sounds and the booking when it is left. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Screen_Match.h"
#include "FR_Screens.h"
#include "KTME_ControlFakes.h"
#include "KTME_Plays.h"
#include "KTME_TestTypes.h"
#include "KT_Kit_Colours.h"
#include "KT_Prefs.h"
#include "UI_NameHash.h"
#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"
#include "cFR_Flow.h"
#include "cKT_Fix.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ViewPort.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Non-finite coordinates for the placement tests: one bad number must send the whole position to
// the pitch's corner and must never reach a node's matrix.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Two real sides and a ball for the control; players found on either side by ID.
class MatchParts : public cKTME_Match_Parts {
public:
    // Any side other than 0 and 1 answers null, so a caller has to check the result before using
    // it.
    cKTME_Team* Get_Team(int32_t side) override { return side == 0 || side == 1 ? &teams[side] : nullptr; }
    cKTME_Ball* Get_Ball() override { return &ball; }
    // The side indexes the array unchecked, so it must be 0 or 1. A person who is not among that
    // side's records gives null.
    cKTME_Player* Find_Player(int32_t side, cID person) override {
        for (cKTME_Player& p : teams[side].players)
            if (p.player == person) return &p;
        return nullptr;
    }
    // The tests' switch for a stoppage: while it is false the engine may not pause, so a requested
    // pause stays pending and play runs on.
    bool Pause_Allowed(cKTME_Control&) override { return pause_allowed; }
    cKTME_Team teams[2];
    cKTME_Ball ball;
    bool pause_allowed = true;
};

// A text that keeps what it is given.
class MatchText : public cUI_Base {
public:
    // A null text is kept as an empty string, because building a std::string from a null pointer
    // is undefined.
    void SetDataText(const char* t) override { text = t != nullptr ? t : ""; }
    std::string text;
};

// One call to Play as the screen made it. The fourth argument of Play is not kept, so no test can
// check it.
struct Played {
    uint16_t index;
    bool loop;
    float volume;
};

// Stands in for the sound device. It keeps the full history of starts apart from the handles still
// sounding, so a test can end a sound by erasing its handle from `playing` without losing the
// record that it was started.
class RecordingSounds : public Match_Screen_Sounds {
public:
    int32_t Play(uint16_t index, bool loop, float volume, float) override {
        played.push_back({index, loop, volume});
        // Handles count up from 1 and are never reused, so the n-th sound played has handle n, and
        // neither 0 nor -1 is ever a live handle.
        playing.push_back(++handles);
        return handles;
    }
    void Stop(int32_t handle) override {
        // Every stop is recorded, also one for a handle that has already finished, so the count of
        // stops shows just what the screen asked for.
        stopped.push_back(handle);
        std::erase(playing, handle);
    }
    int32_t Playing(int32_t handle) override { return std::find(playing.begin(), playing.end(), handle) != playing.end() ? 1 : 0; }
    bool Enabled() override { return true; }
    // The sound numbers in the order they were started, for comparing a whole sequence at once.
    std::vector<uint16_t> Indexes() const {
        std::vector<uint16_t> out;
        for (const Played& p : played) out.push_back(p.index);
        return out;
    }
    std::vector<Played> played;
    std::vector<int32_t> playing, stopped;
    int32_t handles = 0;
};

// The booking functions are plain functions without an object to hold state, so they count in
// these globals. SetUp puts both back to zero for each test.
int g_booked = 0;
int g_quick = 0;
void Book(cKT_Fix*) { ++g_booked; }
// The booking for a match left before its end. It answers 1 and counts the call, so a test can
// tell it from Book.
int32_t Quick(cKT_Fix*) {
    ++g_quick;
    return 1;
}

// The pop-ups that the tests check and close as a group. The actions menu is not among them, so a
// loop over this list leaves it as it is.
const char* const kPopups[] = {"MENU_RED_CARD", "MENU_YELLOW_CARD", "MENU_GOAL_SCORED", "MENU_SUBSTITUTION",
                               "MENU_STAFF_ALERT"};

// Every element the screen looks up, as the menu file names them.
std::vector<std::string> Element_Names() {
    // 18 single names here, 18 for the substitution rows (on and off, 3 rows, 3 parts) and 36
    // shirt numbers (2 sides of 18) make 72 in all.
    std::vector<std::string> names = {"MASTER", "MENU_ACTIONS", "MENU_STAFF_ALERT", "val_coach_name", "val_coach_role",
                                      "val_coach_text", "Staff", "Club_Player", "MENU_RED_CARD", "MENU_YELLOW_CARD",
                                      "MENU_GOAL_SCORED", "val_goal_time", "val_yellow_card_time", "val_red_card_time",
                                      "MENU_SUBSTITUTION", "val_substitution_clubname", "POSSESSION_HOME",
                                      "POSSESSION_AWAY"};
    for (int n = 1; n <= 3; ++n)
        for (const char* kind : {"on", "off"})
            for (const char* rest : {"shirt", "shirt_number", "name"})
                names.push_back("val_substitution_player_" + std::string(kind) + std::to_string(n) + "_" + rest);
    for (const char* side : {"H", "A"})
        for (int n = 1; n <= 18; ++n) names.push_back("TXT_PLY_" + std::string(side) + "_" + std::to_string(n) + "_Number");
    return names;
}

// 3 single nodes and 3 for each of 2 x 18 players make 111. Players are numbered from 1 here,
// while the screen's slots and the sides' records count from 0.
std::vector<std::string> Node_Names() {
    std::vector<std::string> names = {"ball-node", "ball_shad-node", "GroundPlane-node"};
    for (const char* side : {"H", "A"})
        for (int n = 1; n <= 18; ++n)
            for (const char* rest : {"-node", "_Number-node", "_Shad-node"})
                names.push_back("PLY_" + std::string(side) + "_" + std::to_string(n) + rest);
    return names;
}

// The match menu: a root holding the named elements (each records blocks 101, 401, 402, 410, 411 and 538) and the
// viewport with its 3D scene; `missing` is left out.
class MatchScene {
public:
    // Builds the tree root first, because Make hangs every later element under it. Leaving out
    // "VP_Match" leaves out the 3D scene too, so Node() then answers null for every name.
    explicit MatchScene(const std::string& missing = "") : scene(std::make_unique<cUI_Scene>()) {
        root = Make("Root", nullptr, new cUI_Base());
        for (const std::string& name : Element_Names())
            if (name != missing) Make(name, root, new MatchText());
        if (missing != "VP_Match") {
            viewport = new cUI_ViewPort();
            Make("VP_Match", root, viewport);
            auto* pitch = new cZE_Scene();
            for (const std::string& name : Node_Names()) {
                if (name == missing) continue;
                cZE_Node* node = pitch->CreateNode();
                node->SetName(name.c_str());
                nodes[name] = node;
            }
            viewport->SetScene(pitch);
        }
        // The menu file starts with the actions menu and the pop-ups hidden.
        for (auto& [name, e] : named)
            if (name.rfind("MENU_", 0) == 0) e->SetActive(0);
    }
    // Null for a name that was left out. The cast holds only for the elements made as MatchText,
    // so "Root" and "VP_Match", which sit in the same map, must not be asked for here; use `root`
    // and `viewport`.
    MatchText* operator[](const std::string& name) const {
        const auto it = named.find(name);
        return it != named.end() ? static_cast<MatchText*>(it->second) : nullptr;
    }
    cZE_Node* Node(const std::string& name) const {
        const auto it = nodes.find(name);
        return it != nodes.end() ? it->second : nullptr;
    }
    // False both for a hidden element and for one that was left out, so an expected false does not
    // prove that the element exists.
    bool Active(const std::string& name) const { return (*this)[name] != nullptr && (*this)[name]->IsActive(); }

    std::unique_ptr<cUI_Scene> scene;
    cUI_Base* root = nullptr;
    cUI_ViewPort* viewport = nullptr;

private:
    // Gives an element its ID, name hash, scene and events before it joins the tree. Without a
    // parent it becomes a top element of the scene, otherwise a child. IDs count up from 1 in the
    // order of creation.
    cUI_Base* Make(const std::string& name, cUI_Base* parent, cUI_Base* e) {
        e->SetElementID(cID(RecordingElement::KIND, ++next));
        e->SetNameHash(UI_NameHash(name.c_str()));
        e->SetScene(scene.get());
        auto* events = new TestEventSystem(e);
        // The block numbers the element's event system knows. A block restarted on it shows up in
        // TestLog, for example as "restart <tag> 410 on", which is how the tests see the screen
        // lead on to another menu.
        events->ids = {101, 401, 402, 410, 411, 538};
        e->SetEventSystem(events);
        if (parent == nullptr) {
            scene->GetElements().push_back(e);
        } else {
            parent->AddChild(e, scene.get());
        }
        named[name] = e;
        return e;
    }
    uint16_t next = 0;
    std::map<std::string, cUI_Base*> named;
    std::map<std::string, cZE_Node*> nodes;
};

// The match screen over a real control whose parts, core, sounds and booking are fakes. The screen
// keeps its context, state and hooks in globals, so SetUp and TearDown both reset them; otherwise
// one test would run on what the last one left.
class MatchScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ktme_test::RegisterTypes();
        // The fixture needs its ID and its entry in the core before Setup_Match, and the control
        // needs its parts: home club 7, which is also the user's, against away club 9 in stadium
        // 3.
        fixture.Set_ID(cID(KTCORE_TYPEID_Fixture, 40));
        core.user = cID(KTCORE_TYPEID_User, 1);
        core.user_club = cID(KTCORE_TYPEID_Club, 7);
        core.fixtures[&fixture] = {cID(KTCORE_TYPEID_Club, 7), cID(KTCORE_TYPEID_Club, 9), cID(KTCORE_TYPEID_Stadium, 3),
                                   cID()};
        control = std::make_unique<cKTME_Control>();
        control->Set_Parts(&parts);
        ASSERT_TRUE(control->Setup_Match(&fixture));
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t n = 0; n < cKTME_Team::RECORDS; ++n) {
                cKTME_Player& p = parts.teams[side].players[n];
                // IDs are side x 100 + record + 1: the home side's record 4 is player 5, the away
                // side's record 4 is player 105. The events, cards and substitutions in the tests
                // use these numbers.
                p.player = cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(side * 100 + n + 1));
                p.side = &parts.teams[side];
                // Each record starts in the slot of its own number, so slots 0 to 10 are the
                // eleven on the pitch and the later ones are the bench.
                p.slot = static_cast<uint8_t>(n);
                core.person_clubs[p.player.GetValue()] = side == 0 ? cID(KTCORE_TYPEID_Club, 7) : cID(KTCORE_TYPEID_Club, 9);
            }
            parts.teams[side].control = control.get();
        }
        Match_Screen_Set_Control(control.get());
        Match_Screen_Set_Sounds(&sounds);
        Match_Screen_Set_Booking({Book, Quick});
        Match_Screen_InitGlobals();
        Match_Screen_State = cMatch_Screen_State();
        // A fixed start for the generator that decides when a chant comes. Without it the frame of
        // the first chant would depend on the tests run before.
        FR_UI_Shared_Generator = FR_UI_SHARED_GENERATOR_START;
        // The screen reads the frame's input through this pointer and also writes it back to 0
        // when it takes the input, so it must point at a live variable.
        FR_Frame_Input_Code = &code;
        KT_Option_Match_Speed = 1;
        KT_Option_Event_Popups = 1;
        KT_Option_Staff_Alerts = 1;
        g_booked = g_quick = 0;
    }
    // Takes every pointer into this object out of the globals before the object goes, and puts the
    // options back to 1, the value SetUp gives them.
    void TearDown() override {
        Match_Screen_InitGlobals();
        Match_Screen_State = cMatch_Screen_State();
        Match_Screen_Set_Control(nullptr);
        Match_Screen_Set_Sounds(nullptr);
        Match_Screen_Set_Booking({});
        FR_Frame_Input_Code = nullptr;
        KT_Option_Match_Speed = 1;
        KT_Option_Event_Popups = 1;
        KT_Option_Staff_Alerts = 1;
        // The control lets go of its parts before it is destroyed.
        control->Set_Parts(nullptr);
        control.reset();
    }
    // Kind 0 enters the screen. The assertion inside a helper ends only the helper, so the test
    // itself goes on after a failed entry.
    void Enter() { ASSERT_EQ(Match_Screen(menu.root, 0), 1); }
    // The engine as the screen sees it: its phase and the shown play state.
    void Engine(int32_t phase, int32_t state) {
        // Sets the phase and the period straight into the control, the period through the play
        // state at place 0 of the cache, so a test can begin at half time or full time without
        // playing up to it.
        control->phase = phase;
        KTME_PlayState s;
        s.period = state;
        control->cache.Set_At(0, s);
    }
    // A frame in play with nothing holding the engine; the engine's last step.
    float Frame(int32_t input = 0) {
        // The step is cleared first, so a result of 0 means that the engine did not step in this
        // very frame, and not that an old value was left over.
        control->frame_step = 0.0f;
        code = input;
        Match_Screen(menu.root, 1);
        return control->frame_step;
    }
    // The player is given by item index: 5 is the home side's record 4, 105 the away side's, and 0
    // stands for nobody in the tests' kick-off entries.
    void Add_Event(int32_t kind, uint16_t player, int32_t minute = 30) { control->Write_Event(kind, minute, player, 0, false); }
    cKTME_Player& Player(int32_t side, int32_t n) { return parts.teams[side].players[n]; }
    // Writes the same player `count` times from the start of the side's card table, each entry
    // being his item index with the entry flag. A count of 0 writes nothing and leaves old entries
    // standing.
    void Red_Card(int32_t side, int32_t n, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            parts.teams[side].cards[i] = Player(side, n).player.GetItemIndex() | cKTME_Team::ENTRY_FLAG;
    }

    ktme_test::FakeCore core;
    cKT_Fix fixture;
    MatchParts parts;
    std::unique_ptr<cKTME_Control> control;
    RecordingSounds sounds;
    MatchScene menu;
    // The frame's input code. The tests send 17 for cancel and 0 for no input.
    int32_t code = 0;
};

// --- dispatch and play control ---

TEST_F(MatchScreen, EnteringLinksThePitchAndTheFirstFrameOpensTheActionsMenu) {
    Enter();
    EXPECT_FLOAT_EQ(menu.viewport->GetFieldOfView(), 38.0f);  // the tests' quality is medium
    EXPECT_EQ(menu["MASTER"]->GetLinkedField(), cID(KTCORE_TYPEID_Fixture, 40));
    for (const char* popup : {"MENU_RED_CARD", "MENU_YELLOW_CARD", "MENU_GOAL_SCORED", "MENU_SUBSTITUTION"})
        EXPECT_FALSE(menu.Active(popup)) << popup;
    const Match_Screen_Context& c = Match_Screen_Get_Context();
    // The slots count from 0 and the nodes from 1, so slot 17 of side 1 is the away side's number
    // 18, the last of all.
    EXPECT_EQ(c.slots[1][17].body, menu.Node("PLY_A_18-node"));
    EXPECT_EQ(c.slots[0][4].shadow, menu.Node("PLY_H_5_Shad-node"));
    EXPECT_EQ(c.slots[0][4].number_node, menu.Node("PLY_H_5_Number-node"));
    EXPECT_EQ(c.slots[0][4].number_text, menu["TXT_PLY_H_5_Number"]);
    EXPECT_EQ(c.ball, menu.Node("ball-node"));
    EXPECT_EQ(c.ball_shadow, menu.Node("ball_shad-node"));
    EXPECT_EQ(c.ground, menu.Node("GroundPlane-node"));
    // The number node is not drawn by itself; the shadows follow the position only.
    EXPECT_EQ(menu.Node("PLY_H_5_Number-node")->GetFlags() & cZE_Node::FLAG_RENDERABLE, 0u);
    EXPECT_EQ(menu.Node("PLY_H_5_Shad-node")->GetFlags() & cZE_Node::FLAG_INHERIT, 0u);
    EXPECT_EQ(menu.Node("ball_shad-node")->GetFlags() & cZE_Node::FLAG_INHERIT, 0u);
    // Entering also writes the slot back into the player's record, so the link runs both ways.
    EXPECT_EQ(Player(1, 17).screen_slot, 17);
    EXPECT_EQ(c.slots[1][3].player, Player(1, 3).player);
    // The goalkeeper's tint; the crowd loop.
    const float* keeper = menu.Node("PLY_H_1-node")->GetColour();
    EXPECT_FLOAT_EQ(keeper[1], 40.0f / 255.0f);
    EXPECT_FLOAT_EQ(keeper[3], 0.0f);
    // Entering starts the crowd's loop and nothing else, so later tests clear the list or count
    // from 1.
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].index, 14069);
    EXPECT_TRUE(sounds.played[0].loop);
    EXPECT_FLOAT_EQ(sounds.played[0].volume, 0.5f);

    // Before kick-off nothing is running, so the first frame opens the actions menu with its sound
    // and leaves the engine unstepped.
    Engine(KTME_PHASE_SET_UP, 0);
    EXPECT_EQ(Frame(), 0.0f);
    EXPECT_TRUE(menu.Active("MENU_ACTIONS"));
    EXPECT_EQ(Match_Screen_State.actions_open, 1);
    EXPECT_EQ(sounds.played.back().index, 14006);
}

TEST_F(MatchScreen, KindsAndThePendingTacticsVisit) {
    Enter();
    Match_Screen_State.tactics_pending = 1;
    // Block 101 with a tactics visit pending is answered with 0 and uses up the flag. A kind the
    // screen does not handle, such as 77, gets 1.
    EXPECT_EQ(Match_Screen(menu.root, 101), 0);
    EXPECT_EQ(Match_Screen_State.tactics_pending, 0);
    EXPECT_EQ(Match_Screen(menu.root, 77), 1);
    // Back from the tactics screen: the actions menu opens at the next frame.
    Engine(KTME_PHASE_PLAYING, 9);
    Match_Screen_State.tactics_pending = 1;
    Frame();
    EXPECT_TRUE(menu.Active("MENU_ACTIONS"));
    EXPECT_EQ(Match_Screen_State.tactics_pending, 0);
    // The frame turns the pending visit into a request to open the menu and serves it at once, so
    // neither flag is left to open the menu a second time.
    EXPECT_EQ(Match_Screen_State.open_actions_request, 0);
    // Without a root element a frame still answers 1, but entering answers 0, since there is
    // nothing to link.
    EXPECT_EQ(Match_Screen(nullptr, 1), 1);
    EXPECT_EQ(Match_Screen(nullptr, 0), 0);
}

// Under another menu (a flow whose active menu is not the match's) the match stands still.
TEST_F(MatchScreen, NothingRunsWhileAnotherMenuIsActive) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    Add_Event(55, 5);
    Match_Screen_State.tactics_pending = 1;
    {
        // The flow lives only in this block. Installed and holding no match menu, it makes the
        // match's menu the inactive one; Clear takes that away again before the checks below.
        cUI_System ui;
        cFR_Flow flow;
        flow.Install(ui);
        EXPECT_EQ(Frame(17), 0.0f);
        EXPECT_EQ(Match_Screen(menu.root, 101), 1);
        flow.Clear();
    }
    // The input is not taken, so it is still there for the menu on top. In play the same code
    // would have been set back to 0.
    EXPECT_EQ(code, 17);
    EXPECT_FALSE(menu.Active("MENU_ACTIONS"));
    EXPECT_FALSE(menu.Active("MENU_GOAL_SCORED"));
    // The visit and the goal both stay unhandled and wait until the match's menu is active again.
    EXPECT_EQ(Match_Screen_State.tactics_pending, 1);
    EXPECT_EQ(Match_Screen_State.last_event, 0);
}

TEST_F(MatchScreen, MatchSpeedTwoStepsTheEngine128) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 8);
    // The frame's step is 1 at match speed 1 and 128 at match speed 2, with the option read anew
    // in each frame.
    EXPECT_FLOAT_EQ(Frame(), 1.0f);
    EXPECT_EQ(Match_Screen_State.run, 1);
    EXPECT_NE(control->flags & KTME_FLAG_REFRESH_SIDES, 0);
    KT_Option_Match_Speed = 2;
    EXPECT_FLOAT_EQ(Frame(), 128.0f);
}

TEST_F(MatchScreen, CancelDuringPlayOpensTheActionsMenuAndNothingElse) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    // A goal is waiting when cancel comes. Its entry must stay unread, with last_event still 0, so
    // that its pop-up is not lost behind the actions menu.
    Add_Event(55, 5);
    const size_t before = sounds.played.size();
    EXPECT_EQ(Frame(17), 0.0f);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(menu.Active("MENU_ACTIONS"));
    EXPECT_FALSE(menu.Active("MENU_GOAL_SCORED"));
    EXPECT_EQ(Match_Screen_State.last_event, 0);
    // One new sound, the menu's own: the goal's sounds wait as well.
    ASSERT_EQ(sounds.played.size(), before + 1);
    EXPECT_EQ(sounds.played.back().index, 14006);
    // The actions button does the same.
    menu["MENU_ACTIONS"]->SetActive(0);
    Match_Screen_State.actions_button_request = 1;
    EXPECT_EQ(Frame(), 0.0f);
    EXPECT_TRUE(menu.Active("MENU_ACTIONS"));
    EXPECT_EQ(Match_Screen_State.actions_button_request, 0);
}

TEST_F(MatchScreen, PlayAtPhaseEightPausesAndResumes) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    Match_Screen_State.play_request = 1;
    // During play the request works as a toggle: the first press pauses without a step, and the
    // second resumes and steps in the same frame.
    EXPECT_EQ(Frame(), 0.0f);
    EXPECT_EQ(Match_Screen_State.user_paused, 1);
    EXPECT_EQ(Match_Screen_State.run, 0);
    EXPECT_EQ(Frame(), 0.0f);  // paused
    Match_Screen_State.play_request = 1;
    EXPECT_FLOAT_EQ(Frame(), 1.0f);
    EXPECT_EQ(Match_Screen_State.user_paused, 0);
    EXPECT_EQ(Match_Screen_State.run, 1);
}

TEST_F(MatchScreen, ChangesWaitForAStoppageAndPlayRunsTheMatchOnToIt) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    parts.pause_allowed = false;  // play runs on to a stoppage
    Match_Screen_State.change_request = 1;
    // With no pause allowed yet, the request changes only the phase and the match goes on
    // stepping. The phase it came from is kept in saved_phase.
    EXPECT_FLOAT_EQ(Frame(), 1.0f);
    EXPECT_EQ(control->phase, KTME_PHASE_PAUSE_REQUESTED);
    EXPECT_EQ(control->saved_phase, KTME_PHASE_PLAYING);
    EXPECT_EQ(Match_Screen_State.waiting_for_stoppage, 1);
    // Play meanwhile is taken at once: the match runs on, the change still waiting.
    Match_Screen_State.play_request = 1;
    // Here the request does not act as the pause toggle. It is cleared, and the wait for the
    // stoppage goes on untouched.
    EXPECT_FLOAT_EQ(Frame(), 1.0f);
    EXPECT_EQ(Match_Screen_State.play_request, 0);
    EXPECT_EQ(Match_Screen_State.run, 1);
    EXPECT_EQ(Match_Screen_State.waiting_for_stoppage, 1);
    // The engine stops: block 410 leads to the change screens, the engine held for them.
    TestLog().clear();
    parts.pause_allowed = true;
    // Two frames are needed: the engine reaches the pause during the first one's step, after the
    // screen has looked at the phase, and the second frame finds it paused and leads on.
    Frame();  // the engine stops at this frame's step
    EXPECT_EQ(control->phase, KTME_PHASE_PAUSED);
    Frame();
    EXPECT_EQ(Match_Screen_State.waiting_for_stoppage, 0);
    EXPECT_NE(std::find(TestLog().begin(), TestLog().end(), "restart " + Tag(menu["MASTER"]) + " 410 on"), TestLog().end());
    // The screen does not resume by itself; the phase stays paused while the change screens are
    // up.
    EXPECT_EQ(control->phase, KTME_PHASE_PAUSED);
}

TEST_F(MatchScreen, BreaksOpenTheActionsMenuOnceAndPlayGoesOn) {
    Enter();
    Engine(KTME_PHASE_PLAYING, KTME_PERIOD_HALF_TIME);
    Frame();
    EXPECT_TRUE(menu.Active("MENU_ACTIONS"));
    // This flag makes the break open the menu once. Without it the next frame, still at half time,
    // would open the menu that was just closed.
    EXPECT_EQ(Match_Screen_State.half_time_done, 1);
    menu["MENU_ACTIONS"]->SetActive(0);
    EXPECT_EQ(Frame(), 0.0f);  // play waits for the button
    EXPECT_FALSE(menu.Active("MENU_ACTIONS"));
    Match_Screen_State.play_request = 1;
    // The test skipped the kick-off, so it marks the match as started by hand before asking for
    // play.
    Match_Screen_State.started = 1;
    EXPECT_FLOAT_EQ(Frame(), 1.0f);

    // Full time: the button binds the fixture and leaves through block 411.
    Engine(KTME_PHASE_PLAYING, KTME_PERIOD_FULL_TIME);
    Frame();
    EXPECT_TRUE(menu.Active("MENU_ACTIONS"));
    EXPECT_EQ(Match_Screen_State.full_time_done, 1);
    TestLog().clear();
    Match_Screen_State.play_request = 1;
    Frame();
    // The fixture is selected as well as block 411 restarted, so the menu that follows knows which
    // match was played.
    EXPECT_EQ(menu.scene->GetSelectedID(), cID(KTCORE_TYPEID_Fixture, 40));
    EXPECT_NE(std::find(TestLog().begin(), TestLog().end(), "restart " + Tag(menu["MASTER"]) + " 411 on"), TestLog().end());
    EXPECT_FALSE(menu.Active("MENU_ACTIONS"));
}

// The match's flow node returns, so that it stays open below the change screens; handing the fixture back at full
// time drops that, so that leaving closes the match and its exit books the result.
TEST_F(MatchScreen, OnlyTheFullTimeHandBackClosesTheMatchNode) {
    FakeFlowNode node(cID(UILIB_TYPEID::FlowBox, 7));
    // F_BIT1 is the flag checked below as "returns to the match". It starts set, and only the
    // hand-back at full time may clear it.
    node.flags = cUI_FlowNode::F_SHOWN | cUI_FlowNode::F_BIT1;
    menu.scene->SetFlowNode(&node);
    Enter();
    Match_Screen_State.started = 1;

    // Changes at the stoppage: block 410 leads on, the match still returns.
    Engine(KTME_PHASE_PAUSED, 9);
    Match_Screen_State.waiting_for_stoppage = 1;
    TestLog().clear();
    Match_Screen_Handle_Actions(1);
    EXPECT_NE(std::find(TestLog().begin(), TestLog().end(), "restart " + Tag(menu["MASTER"]) + " 410 on"), TestLog().end());
    EXPECT_TRUE(node.HasFlag(cUI_FlowNode::F_BIT1)) << "changes return to the match";
    // Play resumed, then half time continued: still returning.
    Engine(KTME_PHASE_PLAYING, KTME_PERIOD_HALF_TIME);
    Match_Screen_State.play_request = 1;
    Match_Screen_Handle_Actions(1);
    EXPECT_EQ(Match_Screen_State.half_time_done, 1);
    EXPECT_TRUE(node.HasFlag(cUI_FlowNode::F_BIT1));

    // Handed back at full time: the fixture is the node's context and the node no longer returns.
    Engine(KTME_PHASE_PLAYING, KTME_PERIOD_FULL_TIME);
    // The break counts as already shown, so the request goes straight to the hand-back and does
    // not open the menu first.
    Match_Screen_State.full_time_done = 1;
    Match_Screen_State.play_request = 1;
    TestLog().clear();
    EXPECT_EQ(Match_Screen_Handle_Actions(1), 1);
    EXPECT_NE(std::find(TestLog().begin(), TestLog().end(), "restart " + Tag(menu["MASTER"]) + " 411 on"), TestLog().end());
    EXPECT_EQ(node.Get_Context_ID(), cID(KTCORE_TYPEID_Fixture, 40));
    EXPECT_FALSE(node.HasFlag(cUI_FlowNode::F_BIT1));
    EXPECT_TRUE(node.HasFlag(cUI_FlowNode::F_SHOWN)) << "the flow's exit command, not the screen, leaves the menu";
    // The node is a local variable and the scene outlives it, so the scene must let go of it
    // before the test returns.
    menu.scene->SetFlowNode(nullptr);
}

TEST_F(MatchScreen, FullTimeWithoutMasterStays) {
    MatchScene bare("MASTER");
    ASSERT_EQ(Match_Screen(bare.root, 0), 1);
    Engine(KTME_PHASE_PLAYING, KTME_PERIOD_FULL_TIME);
    Match_Screen_State.full_time_done = 1;
    Match_Screen_State.started = 1;
    Match_Screen_State.play_request = 1;
    // Without MASTER there is no element to restart block 411 on, so the hand-back answers 0 where
    // the complete menu answers 1, and the screen stays.
    EXPECT_EQ(Match_Screen_Handle_Actions(1), 0);
}

TEST_F(MatchScreen, KickOffSetsTheMatchUpAgainAndStartsPlay) {
    Enter();
    Engine(KTME_PHASE_SET_UP, 0);
    // The first frame opens the actions menu, because the set-up phase is held; the play request
    // in the second one kicks off.
    Frame();
    Match_Screen_State.play_request = 1;
    Frame();
    EXPECT_EQ(Match_Screen_State.started, 1);
    // The match is set up again at kick-off, and the control must come out of it with the same
    // fixture.
    EXPECT_EQ(control->fixture, &fixture);
    EXPECT_NE(control->phase, KTME_PHASE_SET_UP);
    EXPECT_FALSE(menu.Active("MENU_ACTIONS"));
}

// One case of the advance decision: the facts the screen gathers in a frame and the run flag and
// step that must follow from them.
struct AdvanceRow {
    const char* what;
    Match_Screen_Advance_Facts facts;
    int32_t run;
    bool step;
};

TEST(MatchScreenRules, TheAdvanceDecision) {
    // The order of the rules shows in the rows. An open actions menu stops everything. A paused
    // match then follows its run flag, even with a pop-up up, as the second row has both. Next a
    // pop-up or an opened menu stops the engine. Set-up and half time follow the run flag, while
    // ordinary play runs although the flag came in as 0.
    const AdvanceRow rows[] = {
        {"actions menu", {true, false, false, false, 8, 9, 1}, 0, false},
        {"paused, running", {false, true, true, false, 8, 9, 1}, 1, true},
        {"paused, held", {false, true, false, false, 8, 9, 0}, 0, false},
        {"pop-up", {false, false, true, false, 8, 9, 1}, 0, false},
        {"actions open", {false, false, false, true, 8, 9, 1}, 0, false},
        {"set up, held", {false, false, false, false, 1, 0, 0}, 0, false},
        {"set up, running", {false, false, false, false, 1, 0, 1}, 1, true},
        {"half time, held", {false, false, false, false, 8, 7, 0}, 0, false},
        {"play", {false, false, false, false, 8, 9, 0}, 1, true},
    };
    for (const AdvanceRow& row : rows) {
        const Match_Screen_Advance a = Match_Screen_Decide_Advance(row.facts);
        EXPECT_EQ(a.run, row.run) << row.what;
        EXPECT_EQ(a.step, row.step) << row.what;
    }
}

// --- possession, players and ball ---

TEST_F(MatchScreen, PossessionBarsScaleAndFloorAtOnePercent) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    Frame();
    // The scale is the percentage divided by 50, so an even share gives 1.
    EXPECT_FLOAT_EQ(menu["POSSESSION_HOME"]->GetLocalScale().x, 1.0f);  // no time yet: 50 %
    control->match_time = 1000.0f;
    // Home has 0 of 1000, which is raised from 0 to 1 % and gives 0.02, so its bar never vanishes.
    // Away has all 1000, 100 %, and gives 2. The away bar is not lowered to make up for the floor.
    parts.teams[0].possession = 0.0f;
    parts.teams[1].possession = 1000.0f;
    control->frame_step = 0.0f;
    Frame();
    EXPECT_NEAR(menu["POSSESSION_HOME"]->GetLocalScale().x, 0.02f, 1e-6);
    EXPECT_NEAR(menu["POSSESSION_AWAY"]->GetLocalScale().x, 2.0f, 1e-6);
    EXPECT_FLOAT_EQ(Match_Screen_Possession_Scale(-3), 0.02f);
}

// A position in the engine's units and the place in the 3D scene it must give.
struct PlaceRow {
    float x, y, z;
    float sx, sy, sz;
};

TEST(MatchScreenRules, PlacementOnThePitchAndNonFiniteCoordinates) {
    // x from 0 to 11000 maps to -0.745 to 0.745 and z from 0 to 17000 to -1.17 to 1.17, so 5500
    // and 8500 fall on 0. The height passes through as it is. A single non-finite coordinate
    // discards all three: a NaN in x also drops the good 0.5 and 17000 and gives the corner at
    // height 0.
    const PlaceRow rows[] = {
        {0, 0, 0, -0.745f, 0, -1.17f},
        {11000, 0.5f, 17000, 0.745f, 0.5f, 1.17f},
        {5500, 0, 8500, 0, 0, 0},
        {kNaN, 0.5f, 17000, -0.745f, 0, -1.17f},
        {11000, kNaN, 17000, -0.745f, 0, -1.17f},
        {11000, 0, kInf, -0.745f, 0, -1.17f},
        {-kInf, 0, 0, -0.745f, 0, -1.17f},
    };
    for (const PlaceRow& r : rows) {
        const ZVec3f p = Match_Screen_Pitch_Position(r.x, r.y, r.z);
        EXPECT_NEAR(p.x, r.sx, 1e-5) << r.x << " " << r.y << " " << r.z;
        EXPECT_NEAR(p.y, r.sy, 1e-5) << r.x << " " << r.y << " " << r.z;
        EXPECT_NEAR(p.z, r.sz, 1e-5) << r.x << " " << r.y << " " << r.z;
    }
}

TEST_F(MatchScreen, PlayersAreHiddenPlacedAndFaceTheBall) {
    Enter();
    // Record 2 is drawn by node PLY_H_3, since nodes count from 1. The other records set here
    // follow the same rule, so the card for record 4 hides PLY_H_5.
    Player(0, 2).drawn = ZVec3f{kNaN, 0, 3000};
    Player(0, 3).drawn = ZVec3f{5500, 0, 8500};
    parts.ball.display = ZVec3f{5500, 2000, 17000};
    Red_Card(0, 4, 1);
    Player(0, 5).Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
    Player(0, 6).player = cID();
    // A player is taken as sent off only with one single red entry, so the away side's record 7,
    // with two, must stay visible.
    Red_Card(1, 7, 2);  // two red entries: not "exactly one"
    // Records among the first eleven whose slot is on the bench: the player who went off, and a later one.
    Player(0, 8).slot = 11;
    Player(0, 9).slot = 15;
    // Entering has already tinted the nodes. Painting them grey first proves that the update
    // itself sets the colours.
    for (const char* name : {"PLY_H_1-node", "PLY_H_2-node"}) menu.Node(name)->SetColour(0.5f, 0.5f, 0.5f, 0.5f);
    Match_Screen_Update_Players();
    const auto visible = [&](const char* name) { return menu.Node(name)->IsVisible(); };
    // Visibility goes by the player's slot and not by his record: records 8 and 9 are among the
    // first eleven but sit in slots 11 and 15.
    EXPECT_FALSE(visible("PLY_H_9-node"));   // slot 11
    EXPECT_FALSE(visible("PLY_H_10-node"));  // slot 15
    // The goalkeeper (slot 0) wears the keeper's colour, slot 1 the kit.
    const std::vector<float> keeper_tint = {1.0f, 40.0f / 255.0f, 140.0f / 255.0f, 0.0f};
    uint8_t kit[4];
    // A kit colour that is not found falls back to black, the same choice the screen is expected
    // to make.
    if (Get_Kit_Colours(fixture.Get_Team_Kit_Colour(0), &kit[0], &kit[1], &kit[2], &kit[3]) == 0)
        Get_Kit_Colours(KT_KIT_COLOUR_BLACK, &kit[0], &kit[1], &kit[2], &kit[3]);
    const std::vector<float> kit_tint = {kit[0] / 255.0f, kit[1] / 255.0f, kit[2] / 255.0f, kit[3] / 255.0f};
    // If the kit had the keeper's colour, the two checks below could not tell the players apart.
    ASSERT_NE(kit_tint, keeper_tint);
    const float* keeper = menu.Node("PLY_H_1-node")->GetColour();
    const float* outfield = menu.Node("PLY_H_2-node")->GetColour();
    EXPECT_EQ(std::vector<float>(keeper, keeper + 4), keeper_tint);
    EXPECT_EQ(std::vector<float>(outfield, outfield + 4), kit_tint);
    EXPECT_TRUE(visible("PLY_H_4-node"));
    EXPECT_FALSE(visible("PLY_H_5-node"));   // sent off
    EXPECT_FALSE(visible("PLY_H_6-node"));   // out of the match
    EXPECT_FALSE(visible("PLY_H_7-node"));   // nobody
    EXPECT_FALSE(visible("PLY_H_12-node"));  // substitute
    EXPECT_FALSE(visible("PLY_A_18-node"));
    EXPECT_TRUE(visible("PLY_A_8-node"));
    // A NaN coordinate puts him at the pitch's corner; the middle of the pitch is the origin.
    const Zmat4f& nan_player = menu.Node("PLY_H_3-node")->GetLocalMatrix();
    EXPECT_FLOAT_EQ(nan_player.m[12], -0.745f);
    EXPECT_FLOAT_EQ(nan_player.m[14], -1.17f);
    // The direction to the ball is also worked out from his position, so the whole matrix is
    // checked and not only its translation.
    for (float f : nan_player.m) EXPECT_TRUE(std::isfinite(f));
    const Zmat4f& mid = menu.Node("PLY_H_4-node")->GetLocalMatrix();
    EXPECT_NEAR(mid.m[12], 0.0f, 1e-6);
    EXPECT_NEAR(mid.m[14], 0.0f, 1e-6);
    // The ball straight up the pitch: X = z x up = -x, Y = Z x X = -y; the Y and Z rows negated.
    EXPECT_NEAR(mid.m[0], -1.0f, 1e-6);
    EXPECT_NEAR(mid.m[5], 1.0f, 1e-6);
    EXPECT_NEAR(mid.m[8], 0.0f, 1e-6);
    EXPECT_NEAR(mid.m[10], -1.0f, 1e-6);
    const Zmat4f& ball = menu.Node("ball-node")->GetLocalMatrix();
    EXPECT_NEAR(ball.m[12], 0.0f, 1e-6);
    // The ball's height of 2000 is divided by 1000 before placement and gives 2. Its z of 17000 is
    // the far end of the pitch, 1.17.
    EXPECT_NEAR(ball.m[13], 2.0f, 1e-6);
    EXPECT_NEAR(ball.m[14], 1.17f, 1e-6);
    // The ball is only moved, never turned, so its axes stay those of the identity.
    EXPECT_NEAR(ball.m[0], 1.0f, 1e-6);
}

// The scene lifts the ball by its radius so that it rests on the ground; the placement keeps that lift, also when
// the screen is entered again over the same, already moved node.
TEST_F(MatchScreen, TheBallKeepsItsSceneLiftAboveThePitch) {
    constexpr float LIFT = 0.006f;
    cZE_Node* ball = menu.Node("ball-node");
    ball->GetLocalMatrix().m[13] = LIFT;
    // The lift is put into both matrices, as for a freshly loaded node. The checks below find it
    // gone from the local matrix but still in the world matrix, so it lasts through the bind
    // matrix.
    ball->GetBindMatrix().m[13] = LIFT;
    // On the second entry the local matrix already holds the last placement. Taking the lift from
    // there would give 2 or 0, not 0.006.
    for (int entry = 0; entry < 2; ++entry) {
        Enter();
        parts.ball.display = ZVec3f{5500, 0, 8500};
        Match_Screen_Update_Players();
        // The world matrix is not kept up to date by the placement, so it is worked out anew
        // before each reading.
        ball->UpdateWorldMatrix();
        EXPECT_NEAR(ball->GetLocalMatrix().m[13], 0.0f, 1e-6) << "entry " << entry;
        EXPECT_NEAR(ball->GetWorldMatrix().m[13], LIFT, 1e-6) << "a ball on the ground, entry " << entry;
        parts.ball.display = ZVec3f{5500, 2000, 8500};
        Match_Screen_Update_Players();
        ball->UpdateWorldMatrix();
        EXPECT_NEAR(ball->GetWorldMatrix().m[13], 2.0f + LIFT, 1e-6) << "a ball in the air, entry " << entry;
    }
}

// --- pop-ups ---

TEST_F(MatchScreen, TwoGoalsInOneFrameGiveOneSoundAndTheirPopupsInTurn) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    // Set after entering, so that the first draw is known. This seed decides which sounds are
    // chosen.
    Match_Screen_Get_Context().seed = 54321;
    // Sounds are played only while the engine is marked as running, and a frame sets that mark
    // after its sounds. Without this line the first frame would be silent.
    Match_Screen_State.run = 1;
    Add_Event(55, 5, 12);
    Add_Event(55, 105, 14);
    sounds.played.clear();
    EXPECT_EQ(Frame(), 0.0f);
    EXPECT_TRUE(menu.Active("MENU_GOAL_SCORED"));
    EXPECT_EQ(menu["val_goal_time"]->text, "12");
    EXPECT_EQ(menu["MENU_GOAL_SCORED"]->GetLinkedField(), Player(0, 4).player);
    EXPECT_EQ(Match_Screen_State.last_event, 1) << "the second goal waits for the first's pop-up";
    // One goal's sounds: r = 912973047 chooses 14067, then 14068.
    EXPECT_EQ(sounds.Indexes(), (std::vector<uint16_t>{14067, 14068}));
    // The sounds keep a cursor of their own. It has passed both goals although only one was heard,
    // while the pop-ups' cursor, last_event, stands at 1 to hold the second back.
    EXPECT_EQ(Match_Screen_Get_Context().sound_cursor, 2);
    // The pop-up holds the engine until it closes.
    EXPECT_EQ(Frame(), 0.0f);
    EXPECT_EQ(Match_Screen_State.last_event, 1);
    // Closed, it gives way to the second goal's.
    menu["MENU_GOAL_SCORED"]->SetActive(0);
    // The second goal's pop-up needs no new event: the frame reads on from last_event and finds
    // the waiting entry, player 105 of the away side.
    Frame();
    EXPECT_TRUE(menu.Active("MENU_GOAL_SCORED"));
    EXPECT_EQ(menu["val_goal_time"]->text, "14");
    EXPECT_EQ(menu["MENU_GOAL_SCORED"]->GetLinkedField(), cID(KTCORE_TYPEID_Player, 105));
    EXPECT_EQ(Match_Screen_State.last_event, 2);
}

TEST_F(MatchScreen, AGoalOrCardAfterOtherEntriesOfTheSameFrameShowsItsPopup) {
    const struct Case {
        const char* what;
        int32_t kind;
        const char* popup;
    } cases[] = {{"goal", 55, "MENU_GOAL_SCORED"}, {"yellow card", 64, "MENU_YELLOW_CARD"}, {"red card", 65, "MENU_RED_CARD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaving the screen at the end of each pass takes the fixture off the control, so every
        // pass sets the match up again before it enters.
        ASSERT_TRUE(control->Setup_Match(&fixture));
        Enter();
        Engine(KTME_PHASE_PLAYING, 9);
        control->Clear_Events();
        parts.teams[1].cards[0] = 0;
        // A kick-off and a stand-still written in the same frame before it.
        Add_Event(KTME_PLAY_KICK_OFF, 0, 20);
        Add_Event(KTME_PLAY_STAND_STILL, 0, 20);
        Add_Event(c.kind, 5, 21);
        Frame();
        for (const char* popup : kPopups) EXPECT_EQ(menu.Active(popup), std::string(popup) == c.popup) << popup;
        // Entries that show nothing do not use up the frame: the two before the card or goal are
        // passed and all three are read at once.
        EXPECT_EQ(Match_Screen_State.last_event, 3);
        // All passes share one menu, so a pop-up left open would hold the engine and spoil the
        // next pass's check.
        for (const char* popup : kPopups) menu[popup]->SetActive(0);
        Match_Screen_Exit();
    }
}

// `reds` is how many red entries the player has in his side's table when the event is read, `kind`
// the event itself, 64 for a yellow and 65 for a red.
struct CardRow {
    const char* what;
    int32_t kind;
    int32_t reds;
    const char* popup;
    const char* minute;
};

TEST_F(MatchScreen, CardPopups) {
    const CardRow rows[] = {
        {"yellow", 64, 0, "MENU_YELLOW_CARD", "val_yellow_card_time"},
        {"second yellow", 64, 1, "MENU_RED_CARD", "val_red_card_time"},
        {"red", 65, 1, "MENU_RED_CARD", "val_red_card_time"},
    };
    for (const CardRow& row : rows) {
        ASSERT_TRUE(control->Setup_Match(&fixture));
        Enter();
        Engine(KTME_PHASE_PLAYING, 9);
        control->Clear_Events();
        // Red_Card with a count of 0 writes nothing, so an entry left from before would turn the
        // plain yellow into a red.
        parts.teams[1].cards[0] = 0;
        Red_Card(1, 6, row.reds);
        // Player 107 is the away side's record 6, the one Red_Card has just marked. A yellow for a
        // player with a red entry therefore shows the red card's pop-up and fills that pop-up's
        // minute.
        Add_Event(row.kind, 107, 71);
        Frame();
        for (const char* popup : kPopups) EXPECT_EQ(menu.Active(popup), std::string(popup) == row.popup) << row.what << " " << popup;
        EXPECT_EQ(menu[row.minute]->text, "71") << row.what;
        for (const char* popup : kPopups) menu[popup]->SetActive(0);
        Match_Screen_Exit();
    }
}

TEST_F(MatchScreen, WithoutEventPopupsSubstitutionsStillShow) {
    KT_Option_Event_Popups = 0;
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    Add_Event(55, 5);
    // The second number is the player going off and the third the one coming on: 103 and 114, the
    // away side's records 2 and 13.
    parts.teams[1].substitutions[0] = {60, 103, 114};
    // Unlike a goal's pop-up, which stops the step of its own frame, the substitution opens after
    // the step and clears the run flag for the next one.
    EXPECT_EQ(Frame(), 1.0f);  // the step runs, then the substitution holds the next
    EXPECT_FALSE(menu.Active("MENU_GOAL_SCORED"));
    EXPECT_TRUE(menu.Active("MENU_SUBSTITUTION"));
    EXPECT_EQ(Match_Screen_State.run, 0);
    EXPECT_TRUE(menu.Active("val_substitution_player_off1_name"));
    // One substitution fills the first row only, and the unused rows are hidden.
    EXPECT_FALSE(menu.Active("val_substitution_player_off2_name"));
    EXPECT_EQ(menu["val_substitution_player_off1_name"]->GetLinkedField(), cID(KTCORE_TYPEID_Player, 103));
    EXPECT_EQ(menu["val_substitution_player_on1_name"]->GetLinkedField(), cID(KTCORE_TYPEID_Player, 114));
    EXPECT_EQ(Frame(), 0.0f);
    // Shown once only.
    menu["MENU_SUBSTITUTION"]->SetActive(0);
    // The entry stays in the side's table, so the screen must remember that it has shown it.
    Frame();
    EXPECT_FALSE(menu.Active("MENU_SUBSTITUTION"));
}

TEST_F(MatchScreen, StaffAlertsFollowTheirOption) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    control->staff_comment.subject = cID(KTCORE_TYPEID_Club, 7);  // no staff subject: only dropped
    // A comment is taken by clearing is_new. A club as its subject or a switched-off option clears
    // it without a pop-up, so it cannot turn up later when the option is on again.
    control->staff_comment.is_new = 1;
    Frame();
    EXPECT_EQ(control->staff_comment.is_new, 0);
    EXPECT_FALSE(menu.Active("MENU_STAFF_ALERT"));
    KT_Option_Staff_Alerts = 0;
    control->staff_comment.subject = cID(KTCORE_TYPEID_Coach, 2);
    control->staff_comment.is_new = 1;
    Frame();
    EXPECT_EQ(control->staff_comment.is_new, 0);
    EXPECT_FALSE(menu.Active("MENU_STAFF_ALERT"));
    // A coach who does not resolve (no game here) stays pending behind the shown pop-up.
    KT_Option_Staff_Alerts = 1;
    control->staff_comment.is_new = 1;
    // The subject is still the coach from above, so only the option has changed.
    Frame();
    EXPECT_TRUE(menu.Active("MENU_STAFF_ALERT"));
    EXPECT_EQ(control->staff_comment.is_new, 1);
    EXPECT_EQ(Frame(), 0.0f);
}

// --- sounds ---

TEST_F(MatchScreen, ChantsComeFromTheSharedGeneratorInItsSequence) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    // Two generators are at work: the shared one decides in which frame a chant comes, and this
    // seed decides which one it is.
    Match_Screen_Get_Context().seed = 54321;
    sounds.played.clear();
    std::vector<int> chant_frames;
    for (int frame = 0; frame < 40; ++frame) {
        // Entering has already been heard, so a frame counts as a chant frame only if the list
        // grew during that frame.
        const size_t before = sounds.played.size();
        Frame();
        if (sounds.played.size() != before) chant_frames.push_back(frame);
    }
    // The first frame sets the engine running after its sounds; from 0x12345678 the generator first falls below
    // 1,310,720 at its 16th step (1,142,000), the 17th frame.
    EXPECT_EQ(chant_frames, std::vector<int>{16});
    // One chant in all 40 frames also shows that the shared generator did not fall below the limit
    // again within them.
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].index, 14054);  // 912973047 & 7 = 7
    EXPECT_FLOAT_EQ(sounds.played[0].volume, 0.4f);
}

TEST_F(MatchScreen, NoChantsWhileTheEngineIsHeld) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    Match_Screen_State.user_paused = 1;
    for (int frame = 0; frame < 20; ++frame) Frame();
    // The generator must not even be stepped while the engine is held, or a pause would shift
    // every later chant. 20 frames are enough to show it, since in play the first chant comes in
    // the 17th.
    EXPECT_EQ(FR_UI_Shared_Generator, FR_UI_SHARED_GENERATOR_START);
}

// An event kind and a random number with the two sounds they choose. 0 means no sound, so a kind
// may have one, two or none.
struct SoundRow {
    int32_t kind, r;
    uint16_t first, second;
};

TEST(MatchScreenRules, EventAndChantSounds) {
    const SoundRow rows[] = {
        {3, 0, 14058, 0},     {5, 7, 14058, 0},     {51, 1, 14050, 0},    {55, 0, 14051, 14068},
        {55, 1, 14067, 14066}, {55, 5, 14067, 14068}, {18, 2, 14068, 0},   {43, 4, 14066, 0},
        {56, 0, 14053, 0},    {59, 1, 14057, 0},    {60, 1, 0, 0},        {64, 1, 0, 0},
    };
    for (const SoundRow& row : rows) {
        const Match_Screen_Event_Sounds s = Match_Screen_Event_Sound(row.kind, row.r);
        EXPECT_EQ(s.first, row.first) << row.kind << " " << row.r;
        EXPECT_EQ(s.second, row.second) << row.kind << " " << row.r;
    }
    const uint16_t chants[8] = {14060, 14061, 14062, 14063, 14064, 14065, 14050, 14054};
    // Only the lowest three bits count: 8 gives the same chant as 0, and 15 the same as 7, which
    // is 14054.
    for (int32_t r = 0; r < 16; ++r) EXPECT_EQ(Match_Screen_Chant_Sound(r), chants[r & 7]);
}

TEST_F(MatchScreen, AmbientSlotsFillFreeAndStop) {
    Enter();
    // 25 sounds for 20 places: the last five find no free slot and are dropped, and nothing
    // already playing is cut off.
    for (int i = 0; i < 25; ++i) Match_Screen_Play_Ambient(14058, 0.2f);
    EXPECT_EQ(sounds.played.size(), 1u + 20u);  // the crowd, then the twenty slots
    // Place 0 of the list is the crowd, so this ends the first three ambient sounds and leaves the
    // loop running.
    sounds.playing.erase(sounds.playing.begin() + 1, sounds.playing.begin() + 4);  // three finish
    // This frees the slots of the finished sounds but starts nothing itself, as the next count
    // rises by only the one sound played after it.
    Match_Screen_Restart_Ambient();
    Match_Screen_Play_Ambient(14050, 0.2f);
    EXPECT_EQ(sounds.played.size(), 22u);
    sounds.stopped.clear();
    Match_Screen_Exit();
    // 20 slots less the 3 finished plus the 1 refilled are 18, and the crowd's loop makes 19.
    EXPECT_EQ(sounds.stopped.size(), 1u + 18u);  // the crowd and every listed slot
    for (int32_t slot : Match_Screen_Get_Context().ambient) EXPECT_EQ(slot, -1);
}

// --- leaving ---

TEST_F(MatchScreen, LeavingBeforeFullTimeBooksTheQuickResultOnce) {
    Enter();
    Engine(KTME_PHASE_PLAYING, 9);
    Frame();
    // Kind 2 leaves the screen. With the match not written back, the quick result is booked in
    // place of the played one.
    EXPECT_EQ(Match_Screen(menu.root, 2), 1);
    EXPECT_EQ(g_quick, 1);
    EXPECT_EQ(g_booked, 0);
    EXPECT_EQ(control->fixture, nullptr);
    EXPECT_EQ(Player(0, 0).screen_slot, -1);
    EXPECT_EQ(Match_Screen_Get_Context().master, nullptr);
    // Leaving again is harmless, because the first call has already dropped the fixture and the
    // menu's pointers, so no second result is booked.
    Match_Screen(menu.root, 2);
    EXPECT_EQ(g_quick, 1);
}

TEST_F(MatchScreen, LeavingAfterTheWriteBackBooksThePlayedMatchOnce) {
    Enter();
    // This flag alone decides between the two bookings: when it is set, the match as played is
    // booked and no quick result is made.
    control->written_back = true;  // Finish_Match has written it and answers so again
    Match_Screen_Exit();
    EXPECT_EQ(g_booked, 1);
    EXPECT_EQ(g_quick, 0);
}

// A menu file without one of the named elements or nodes: the screen skips what needs it and the match runs.
TEST_F(MatchScreen, EveryMissingElementOrNodeIsSkipped) {
    // 72 elements, 111 nodes and the viewport make 184 passes, each with a menu of its own that
    // lacks one of them.
    std::vector<std::string> names = Element_Names();
    for (const std::string& node : Node_Names()) names.push_back(node);
    names.push_back("VP_Match");
    for (const std::string& missing : names) {
        MatchScene bare(missing);
        ASSERT_EQ(Match_Screen(bare.root, 0), 1) << missing;
        ASSERT_TRUE(control->Setup_Match(&fixture));
        Engine(KTME_PHASE_PLAYING, 9);
        // Each pass also carries a bad position, a goal, a substitution and a staff comment, so
        // the code behind every pop-up runs while one of its elements may be absent.
        Player(0, 3).drawn = ZVec3f{kNaN, kInf, 0};
        Add_Event(55, 5);
        parts.teams[0].substitutions[0] = {60, 3, 14};
        control->staff_comment.subject = cID(KTCORE_TYPEID_Club, 7);
        control->staff_comment.is_new = 1;
        bool stepped = false;
        for (int frame = 0; frame < 6; ++frame) {
            // The pop-ups are closed before every frame, since an open one would hold the engine
            // and `stepped` could stay false for the wrong reason.
            for (const char* popup : kPopups)
                if (bare[popup] != nullptr) bare[popup]->SetActive(0);
            control->frame_step = 0.0f;
            // The fourth frame sends cancel, so the actions menu is opened in every pass too. It
            // is closed again after the frame to let the engine go on.
            code = frame == 3 ? 17 : 0;
            Match_Screen(bare.root, 1);
            stepped = stepped || control->frame_step > 0.0f;
            if (bare["MENU_ACTIONS"] != nullptr) bare["MENU_ACTIONS"]->SetActive(0);
        }
        EXPECT_TRUE(stepped) << missing;
        parts.teams[0].substitutions[0] = {};
        // The screen's context points into this pass's menu, so it must be left before `bare` is
        // destroyed at the end of the loop body.
        Match_Screen_Exit();
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
