/** @file FR_MatchDay_display_test.cpp The world's flow around the match screen over the sample world's first match of
 * the user, driven by pressed keys and buttons as the window hands them on: the desk's match-day button through the
 * flow's questions to the match playing; and changes asked for in play opening the
 * tactics screen over the match at the stoppage, the match playing on from there afterwards; and the match handed
 * back at full time returning to the desk. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Questions.h"
#include "FR_Screen_Home.h"
#include "FR_Screen_Match.h"
#include "FR_Screen_Tactics.h"
#include "FR_Screens.h"
#include "KT_Kit_Colours.h"
#include "KT_Prefs.h"
#include "KT_SeasonRun.h"
#include "NDS_Match_Buttons_Primers.h"
#include "NDS_Match_Changes_Primer.h"
#include "NDS_Primers.h"
#include "cBPC_Error.h"
#include "cFE_GameLink.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKTME_Control.h"
#include "cKTME_Game_Engine.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After MenuPictures.h, which brings the GL names.
#include "FR_DisplayFrame.h"
// After MenuPictures.h: the UI's panels.
#include "CaptionInk.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

constexpr uint16_t kHomeNode = 6;
constexpr uint16_t kMatchNode = 7;

// The menu file of the flow's active menu, or nothing.
std::string MatchDay_Active_File(cFR_Flow& flow) {
    const auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Get_Active_Menu());
    return menu != nullptr ? menu->Get_File_Name() : std::string();
}

// Whole frames of the menu stack until the test holds or `most` have gone; whether it held.
bool MatchDay_Frames_Until(cUI_System& ui, cFR_Flow& flow, int most, const std::function<bool()>& done) {
    for (int frame = 0; frame < most && !done(); ++frame) FR_DisplayFrame(ui, flow, true);
    return done();
}

// Accept pressed and released on the element, as the window hands the key to the UI.
void MatchDay_Accept_On(cUI_System& ui, cUI_Base* element) {
    ui.SetFocusedElement(element);
    ui.ProcessInput(1, UI_INPUT_ACCEPT, 1.0f);
    ui.ProcessInput(0, UI_INPUT_ACCEPT, 1.0f);
}

// The open entry of the flow node with that number, or null.
cFR_Base* MatchDay_Entry(cFR_Flow& flow, uint16_t number) {
    for (int32_t i = 0; i < flow.Get_System().Count(); ++i) {
        cFR_Base* entry = flow.Get_System().Get(i);
        if (entry->Get_ID() == cID(UILIB_TYPEID::FlowBox, number)) return entry;
    }
    return nullptr;
}

// How many open entries show the menu file.
int32_t MatchDay_Open_File_Count(cFR_Flow& flow, const std::string& file) {
    int32_t count = 0;
    for (int32_t i = 0; i < flow.Get_System().Count(); ++i) {
        const auto* menu = dynamic_cast<const cFR_Menu*>(flow.Get_System().Get(i));
        if (menu != nullptr && menu->Get_File_Name() == file) ++count;
    }
    return count;
}

// A key pressed and released, as the window hands it to the UI.
void MatchDay_Key(cUI_System& ui, int32_t code, int32_t times = 1) {
    for (int32_t i = 0; i < times; ++i) {
        ui.ProcessInput(1, code, 1.0f);
        ui.ProcessInput(0, code, 1.0f);
    }
}

// Whether the player may play in the competition: he is neither injured nor banned for it.
bool MatchDay_Can_Play(cID id, cID competition) {
    const cKT_Player* player = cKT_Player::Resolve(id);
    return player != nullptr && !player->Is_Injured() && (player->Get_Ban().Is_Banned(competition) & 1u) == 0;
}

// On the tactics screen's line-up list, as the user does it: each starter or substitute of the user's tactic who
// cannot play is picked up with the edit key and put down on the first reserve below the bench who can, and they
// change places. How many were changed; -1 when the list is missing or no reserve could take a place.
int32_t MatchDay_Mend_Line_Up(cUI_System& ui, cFR_Flow& flow, cID competition) {
    const auto frames = [&] {
        for (int frame = 0; frame < 2; ++frame) FR_DisplayFrame(ui, flow, true);
    };
    auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Get_Active_Menu());
    cUI_Scene* scene = menu != nullptr ? menu->GetScene() : nullptr;
    auto* sheet = scene != nullptr ? dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName("SS_LineUp_Drag")) : nullptr;
    const cKT_Tactic* tactic = KT_Current_User() != nullptr ? KT_Current_User()->Get_Tactic() : nullptr;
    if (sheet == nullptr || sheet->GetStore() == nullptr || tactic == nullptr) return -1;
    const cNDS_Store& store = *sheet->GetStore();
    constexpr int32_t kSheetPlaces = cKT_Tactic::SLOT_COUNT + cKT_Tactic::SUBSTITUTE_COUNT;
    ui.SetFocusedElement(sheet);
    int32_t mended = 0;
    for (int32_t row = 0; row < kSheetPlaces && row < store.GetCount(); ++row) {
        const cID player = cID::FromValue(store.GetAt(row));
        if (player.GetItemIndex() == 0 || MatchDay_Can_Play(player, competition)) continue;
        int32_t reserve = kSheetPlaces;
        while (reserve < store.GetCount() && !MatchDay_Can_Play(cID::FromValue(store.GetAt(reserve)), competition))
            ++reserve;
        if (reserve >= store.GetCount()) return -1;
        MatchDay_Key(ui, UI_INPUT_UP, sheet->GetSelectedRow());
        MatchDay_Key(ui, UI_INPUT_DOWN, row);
        MatchDay_Key(ui, UI_INPUT_EDIT);
        frames();
        MatchDay_Key(ui, UI_INPUT_DOWN, reserve - row);
        MatchDay_Key(ui, UI_INPUT_EDIT);
        frames();
        ++mended;
    }
    ui.SetFocusedElement(nullptr);
    return tactic->Check_Availability(KT_Current_User()->Get_Club_ID(nullptr), competition) == 1 ? mended : -1;
}

Rgb MatchDay_Kit(const cKT_Fix& fixture, int32_t side) {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Get_Kit_Colours(fixture.Get_Team_Kit_Colour(side), &r, &g, &b, &a);
    return Rgb{r, g, b};
}

// A club's line in the fixture's competition table: matches booked and goals.
struct MatchDay_Table_Line {
    uint32_t played = 0, goals_for = 0, goals_against = 0;
    bool operator==(const MatchDay_Table_Line&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MatchDay_Table_Line& line) {
    return out << "played " << line.played << ", goals " << line.goals_for << "-" << line.goals_against;
}
MatchDay_Table_Line MatchDay_Line(const cKT_Fix& fixture, cID club) {
    const cKT_Competition* competition = fixture.Get_Competition();
    const cKT_Comp_Table_Entry* e = competition != nullptr ? competition->Get_Table().Find_Entry(club) : nullptr;
    if (e == nullptr) return MatchDay_Table_Line{9999, 9999, 9999};
    return MatchDay_Table_Line{e->Get_Won() + e->Get_Drawn() + e->Get_Lost(), e->Get_Goals_For(), e->Get_Goals_Against()};
}

// Asks of the day's first question (slot 3), which waits: the day itself is not run inside the day that plays.
int32_t MatchDay_Day_Asks = 0;
int32_t MatchDay_Count_Day_Question(void*, cFR_IF*) {
    ++MatchDay_Day_Asks;
    return FR_QUESTION_PENDING;
}

// The pitch below the possession bars.
const Rect kMatchDayPitch{4, 60, kWidth - 8, kHeight - 64};

// The world's flow with its questions, the game's data stores and primers, the screens' callbacks and the match
// options that keep a test short (the quicker engine speed; no event pop-ups or staff alerts holding the clock);
// the user's first match day reached by playing days, `on_match` run on it.
class MatchDayDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
        cUI_System& ui = harness.UI();
        ui.GetClock().SetAveraging(false);
        nds = ui.GetNDS();
        ASSERT_NE(nds, nullptr);
        ASSERT_EQ(nds->Load_Contexts(), BPC_ERR_OK);
        NDS_InstallPrimers();
        nds->Register_Primers();
        fake_stores = ui.GetDataStores();
        ui.SetDataStores(nds);
        UI_ClearScreenCallbacks();
        ASSERT_TRUE(FR_Register_Screen_Callbacks());
        Home_Screen_InitGlobals();
        Match_Screen_InitGlobals();
        Match_Screen_State = cMatch_Screen_State();
        // The tactics screen's visit reopens the match's actions, as the game wires it.
        FR_Tactics_Pending = &Match_Screen_State.tactics_pending;
        FR_Open_Actions_Request = &Match_Screen_State.open_actions_request;
        FR_Frame_Input_Code = &input;
        // The line-up list's swaps reach the user's selection and tactic through the game link, as in the game.
        UI_SetGameLink(&game_link);
        kept_instant = KT_Preferences().instant_result;
        KT_Preferences().instant_result = 0;
        KT_Option_Match_Speed = 2;
        KT_Option_Event_Popups = 0;
        KT_Option_Staff_Alerts = 0;
    }
    void TearDown() override {
        if (fake_stores != nullptr) harness.UI().SetDataStores(fake_stores);
        cNDS_System::Clear_Step_Registrars();
        FR_Frame_Input_Code = nullptr;
        UI_SetGameLink(nullptr);
        FR_Tactics_Pending = nullptr;
        FR_Open_Actions_Request = nullptr;
        KT_Preferences().instant_result = kept_instant;
        KT_Option_Match_Speed = 1;
        KT_Option_Event_Popups = 1;
        KT_Option_Staff_Alerts = 1;
        Home_Screen_InitGlobals();
        Match_Screen_InitGlobals();
        Match_Screen_State = cMatch_Screen_State();
        UI_ClearScreenCallbacks();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The match day's message on the desk, the inbox's only one, and "Match Day" pressed there: a line-up that
    // cannot play visits the tactics screen, whose way on goes to the match. The desk's scene, or null (a failure
    // said) when the match did not open.
    cUI_Scene* Desk_To_Match(cKT_Fix* fixture, cFR_Flow& flow) {
        cUI_System& ui = harness.UI();
        cID fixture_id;
        fixture->Get_ID(&fixture_id);
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        inbox.Remove_All_Messages();
        fixture_template = std::make_unique<cKT_ISMessageTemplate>();
        fixture_template->Set_Kind(KT_MESSAGE_TEXT);
        cKT_IMBase* message = KT_New_Message(KT_MESSAGE_TEXT);
        message->Source_ID = fixture_id;
        message->Template = fixture_template.get();
        message->Text = "Today's match";
        if (inbox.Insert_At(message, inbox.Alloc_Line()) <= 0) {
            ADD_FAILURE() << "the match day's message was not delivered";
            return nullptr;
        }
        auto* home = dynamic_cast<cFR_Menu*>(
            flow.Get_System().Open_Menu(flow.Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, kHomeNode)), nullptr, cID()));
        if (home == nullptr) {
            ADD_FAILURE() << "no home menu";
            return nullptr;
        }
        home->Set_Active(1);
        if (!MatchDay_Frames_Until(ui, flow, 30, [&] { return Home_State().scene != nullptr; })) {
            ADD_FAILURE() << "the home screen was not set up";
            return nullptr;
        }
        cUI_Scene* desk = home->GetScene();
        EXPECT_EQ(Home_State().scene, desk);
        EXPECT_TRUE(desk->FindElementByName("Match_Day")->IsActive()) << "the match day's button is offered";
        ui.SetFocusedElement(desk->FindElementByName("PCB_Match_Day"));
        input = UI_INPUT_ACCEPT;
        // A line-up that cannot play visits the tactics screen: left as it is, the flow checks it again on the way
        // out and a notice says why, whose button leads back to the screen; mended there, the way on leads to the
        // match.
        const auto match_open = [&] {
            return MatchDay_Active_File(flow) == "match" && Match_Screen_Get_Context().scene != nullptr;
        };
        bool left_unchanged = false;
        bool notice_closed = false;
        int32_t frames_since = 0;
        MatchDay_Frames_Until(ui, flow, 200, [&] {
            if (MatchDay_Active_File(flow) == "line_up_notice" && input == 0 && !notice_closed) {
                auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Get_Active_Menu());
                cUI_Scene* notice = menu != nullptr ? menu->GetScene() : nullptr;
                cUI_Base* close = notice != nullptr ? notice->FindElementByName("Back") : nullptr;
                if (close != nullptr && close->IsActive()) {
                    ui.SetFocusedElement(close);
                    MatchDay_Key(ui, UI_INPUT_ACCEPT);
                    notice_closed = true;
                }
                return false;
            }
            const bool tactics = MatchDay_Active_File(flow) == "tactics" && input == 0;
            if (tactics && !left_unchanged) {
                ui.SetFocusedElement(nullptr);
                input = FR_TACTICS_LEAVE_CODE;
                left_unchanged = true;
                return false;
            }
            frames_since = tactics ? frames_since + 1 : 0;
            return match_open() || frames_since >= 10;
        });
        if (left_unchanged && !match_open()) {
            EXPECT_TRUE(notice_closed) << "the notice of a line-up that cannot play";
        }
        if (!match_open() && MatchDay_Active_File(flow) == "tactics") {
            EXPECT_GT(MatchDay_Mend_Line_Up(ui, flow, fixture->Get_Definition_ID()), 0)
                << "the line-up mended on the tactics screen";
            input = FR_TACTICS_LEAVE_CODE;
        }
        const bool opened = match_open() || MatchDay_Frames_Until(ui, flow, 120, match_open);
        if (!opened) {
            ADD_FAILURE() << "the match screen opened; the active menu is \"" << MatchDay_Active_File(flow) << "\"";
            return nullptr;
        }
        const cKT_Tactic* tactic = KT_Current_User()->Get_Tactic();
        EXPECT_EQ(tactic->Check_Availability(KT_Current_User()->Get_Club_ID(nullptr), fixture->Get_Definition_ID()), 1)
            << "the match opened with a line-up that can play";
        return desk;
    }

    // Played out as the screen steps it at the quicker speed, each interval resumed as the user would.
    static void Play_To_Full_Time(cKTME_Control& control) {
        int32_t last = control.Get_Play_State();
        for (int32_t step = 0; step < 20000 && control.Get_Play_State() != KTME_PERIOD_FULL_TIME; ++step) {
            control.Update(128.0f);
            const int32_t period = control.Get_Play_State();
            const bool interval =
                period == KTME_PERIOD_HALF_TIME || period == KTME_PERIOD_EXTRA_HALF_TIME || period == 14;
            if (period != last && interval) {
                control.Request_Pause();
                control.Update(128.0f);
                control.Resume_Play();
            }
            last = period;
        }
    }

    // Days played until the user's first match; false when it did not come.
    bool Play_To_Match_Day(const std::function<void(cKT_Fix*, cKTME_Control&, cFR_Flow&)>& on_match) {
        auto engine = std::make_unique<cKTME_Game_Engine>();
        season_test::Game game;
        game.steps = KTME_Game_Steps();
        EXPECT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        bool came = false;
        game.play_user_match = [&](cKT_Fix* fixture) {
            came = true;
            cFR_Flow flow;
            flow.Install(harness.UI());
            EXPECT_EQ(flow.Load_Project(), 1);
            EXPECT_EQ(Register_Questions(&flow), 1);
            on_match(fixture, engine->control, flow);
            flow.Clear();
            harness.UI().SetCurrentScene(nullptr);
            harness.UI().SetFocusedElement(nullptr);
            return false;  // one match is enough
        };
        for (int day = 0; day < 80 && !came; ++day)
            if (!game.Play_Day()) break;
        KT_Game_Core->informer.Remove_All_Messages();
        return came;
    }

    // The fixture set up in the engine as the flow's question does, the match node opened in the flow and its
    // play button pressed on the pre-match actions until the engine runs; the match's scene, or null (a failure
    // said) when a step did not come.
    cUI_Scene* Kick_Off(cKT_Fix* fixture, cKTME_Control& control, cFR_Flow& flow) {
        cUI_System& ui = harness.UI();
        // The flow's line-up check sends a line-up that cannot play to the tactics screen first; the user's pick
        // there stands in for it here.
        cKT_User* user = KT_Current_User();
        if (user->Get_Tactic()->Check_Availability(user->Get_Club_ID(nullptr), fixture->Get_Definition_ID()) != 1)
            user->Apply_Tactic();
        auto* match = control.Setup_Match(fixture) ? dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(
                                                         flow.Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, kMatchNode)),
                                                         nullptr, cID()))
                                                   : nullptr;
        if (match == nullptr) {
            ADD_FAILURE() << "the match was not set up and opened";
            return nullptr;
        }
        match->Set_Active(1);
        if (!MatchDay_Frames_Until(ui, flow, 30, [&] { return Match_Screen_Get_Context().scene != nullptr; })) {
            ADD_FAILURE() << "the match screen was not set up";
            return nullptr;
        }
        cUI_Scene* scene = Match_Screen_Get_Context().scene;
        cUI_Base* actions = scene->FindElementByName("MENU_ACTIONS");
        if (!MatchDay_Frames_Until(ui, flow, 10, [&] { return actions->IsActive(); })) {
            ADD_FAILURE() << "no pre-match actions";
            return nullptr;
        }
        MatchDay_Accept_On(ui, scene->FindElementByName("PCB_start"));
        if (!MatchDay_Frames_Until(ui, flow, 40, [&] { return control.match_time > 0.0f; })) {
            ADD_FAILURE() << "the match did not kick off";
            return nullptr;
        }
        return scene;
    }

    Harness harness;
    std::unique_ptr<cKT_ISMessageTemplate> fixture_template;
    cNDS_System* nds = nullptr;
    cUI_DataStoreLink* fake_stores = nullptr;
    int32_t input = 0;
    int32_t kept_instant = 0;
    cFE_GameLink game_link;
};

// The desk on the match day: "Match Day" pressed leads through the flow's questions (the fixture selected, the
// line-up checked, the engine set up) to the match screen; the play button kicks off and the players of both kits
// move on the pitch. (A whole live match takes far more frames than a test may spend.)
TEST_F(MatchDayDisplay, TheDesksMatchDayButtonOpensTheMatchAndThePlayButtonKicksOff) {
    const bool came = Play_To_Match_Day([&](cKT_Fix* fixture, cKTME_Control& control, cFR_Flow& flow) {
        cUI_System& ui = harness.UI();
        ASSERT_NE(Desk_To_Match(fixture, flow), nullptr);
        EXPECT_EQ(control.fixture, fixture) << "the engine holds the day's fixture";
        cUI_Scene* scene = Match_Screen_Get_Context().scene;
        cUI_Base* actions = scene->FindElementByName("MENU_ACTIONS");
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 10, [&] { return actions->IsActive(); })) << "the pre-match actions";

        // The play button kicks off through its field's primer; the match plays on with nothing pressed.
        MatchDay_Accept_On(ui, scene->FindElementByName("PCB_start"));
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 10, [&] { return Match_Screen_State.started != 0; }))
            << "the kick-off";
        EXPECT_FALSE(actions->IsActive());
        // Past the kick-off's set-up the players run.
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 60, [&] {
            return control.Get_Play_State() > KTME_PERIOD_FIRST_HALF_SETUP && control.match_time > 0.0f;
        })) << "the engine ran";
        const float early = control.match_time;
        FR_DisplayFrame(ui, flow, true);
        const Picture first;
        for (int frame = 0; frame < 8; ++frame) FR_DisplayFrame(ui, flow, true);
        EXPECT_GT(control.match_time, early) << "the match plays on";
        const Picture later;
        EXPECT_GT(first.Differences(later, kMatchDayPitch, 30), 20) << "the players moved on the pitch";
        for (int32_t side = 0; side < 2; ++side)
            EXPECT_GT(later.Count(kMatchDayPitch, [want = MatchDay_Kit(*fixture, side)](const Rgb& p) {
                return std::abs(p.r - want.r) < 60 && std::abs(p.g - want.g) < 60 && std::abs(p.b - want.b) < 60;
            }), 30) << "side " << side << "'s kit on the pitch";

        // Leaving books the fixture (the quick result here: the live match did not reach full time) and clears
        // the engine.
        Match_Screen(scene->GetElements().front(), 2);
        EXPECT_TRUE(fixture->Has_Been_Played());
        EXPECT_EQ(control.fixture, nullptr);
    });
    EXPECT_TRUE(came) << "the user's first match came";
}

// Changes asked for during play: the engine plays on to a stoppage, then "MASTER" leaves for the tactics screen,
// which shows over the match while the match stands still; going back reopens the match's actions, and play
// resumes from the stoppage.
TEST_F(MatchDayDisplay, ChangesAskedForInPlayOpenTheTacticsAtTheStoppageAndPlayResumes) {
    const bool came = Play_To_Match_Day([&](cKT_Fix* fixture, cKTME_Control& control, cFR_Flow& flow) {
        cUI_System& ui = harness.UI();
        cUI_Scene* scene = Kick_Off(fixture, control, flow);
        ASSERT_NE(scene, nullptr);
        cUI_Base* actions = scene->FindElementByName("MENU_ACTIONS");

        // The changes asked for as the user does: Cancel opens the match's actions, whose changes button is shown
        // only while a change can be asked (not around the kick-off); its press makes the screen wait for the
        // stoppage. The tactics screen rises there.
        cUI_Base* changes_button = scene->FindElementByName("PCB_changes");
        ASSERT_NE(changes_button, nullptr);
        bool pressed = false;
        const bool changes = MatchDay_Frames_Until(ui, flow, 200, [&] {
            if (cUI_Base* popup = scene->FindElementByName("MENU_SUBSTITUTION")) popup->SetActive(0);
            if (pressed) return MatchDay_Active_File(flow) == "tactics";
            if (actions->IsActive() && changes_button->IsVisible()) {
                MatchDay_Accept_On(ui, changes_button);
                pressed = true;
            } else if (!actions->IsActive() &&
                       NDS_Match_Changes_Offered(true, false, control.phase, control.Get_Play_State())) {
                input = UI_INPUT_CANCEL;
            }
            return MatchDay_Active_File(flow) == "tactics";
        });
        EXPECT_TRUE(pressed) << "the changes button was offered in play";
        ASSERT_TRUE(changes) << "the tactics screen rose; engine phase " << control.phase;
        EXPECT_EQ(control.phase, KTME_PHASE_PAUSED) << "at the stoppage";
        cFR_Base* below = MatchDay_Entry(flow, kMatchNode);
        ASSERT_NE(below, nullptr) << "the match stays open below";
        EXPECT_FALSE(below->Is_Active());
        EXPECT_TRUE(below->Get_Return()) << "the match returns: open below, not closed";
        EXPECT_EQ(Match_Screen_Get_Context().scene, scene) << "the match's exit did not run";
        EXPECT_EQ(control.fixture, fixture) << "the engine still holds the fixture";
        const float stopped = control.match_time;
        for (int frame = 0; frame < 10; ++frame) FR_DisplayFrame(ui, flow, true);
        EXPECT_EQ(control.match_time, stopped) << "the match stands still under the tactics screen";
        EXPECT_EQ(MatchDay_Active_File(flow), "tactics");

        // Back to the match: its actions open again for the user to play on.
        ui.SetFocusedElement(nullptr);
        input = FR_TACTICS_LEAVE_CODE;
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 30, [&] { return MatchDay_Active_File(flow) == "match"; }))
            << "the way back led to the match";
        EXPECT_EQ(MatchDay_Entry(flow, kMatchNode), below) << "the same match, not a new one";
        EXPECT_EQ(MatchDay_Open_File_Count(flow, "tactics"), 0) << "the tactics screen closed";
        EXPECT_EQ(Match_Screen_Get_Context().scene, scene);
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 10, [&] { return actions->IsActive(); }))
            << "the actions reopened after the changes";
        EXPECT_EQ(control.match_time, stopped);
        MatchDay_Accept_On(ui, scene->FindElementByName("PCB_continue"));
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 40, [&] { return control.match_time > stopped; }))
            << "play resumed; engine phase " << control.phase;
        EXPECT_EQ(Match_Screen_State.started, 1) << "played on, not kicked off again";
    });
    EXPECT_TRUE(came) << "the user's first match came";
}

// The actions button in play, drawn with its caption at the foot of the pitch: pressed, it opens the match's actions
// over the pitch as the Delete key does, and the clock stands; their play button pauses the match, and the actions
// button and play again take it up.
TEST_F(MatchDayDisplay, TheActionsButtonInPlayOpensTheActionsWhosePlayButtonPausesAndResumes) {
    const bool came = Play_To_Match_Day([&](cKT_Fix* fixture, cKTME_Control& control, cFR_Flow& flow) {
        cUI_System& ui = harness.UI();
        cUI_Scene* scene = Kick_Off(fixture, control, flow);
        ASSERT_NE(scene, nullptr);
        cUI_Base* actions = scene->FindElementByName("MENU_ACTIONS");
        cUI_Base* button = scene->FindElementByName("PCB_actions");
        cUI_Base* play = scene->FindElementByName("PCB_start");
        ASSERT_NE(button, nullptr);
        ASSERT_NE(play, nullptr);
        const auto no_substitution = [&] {
            if (cUI_Base* popup = scene->FindElementByName("MENU_SUBSTITUTION")) popup->SetActive(0);
        };
        // Open play: past the kick-off, in a state whose play button is not dimmed.
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 120, [&] {
            no_substitution();
            return control.phase == KTME_PHASE_PLAYING && !NDS_Match_Start_Dimmed(false, false, control.Get_Play_State());
        })) << "open play; state " << control.Get_Play_State();
        FR_DisplayFrame(ui, flow, true);
        const Picture in_play;
        EXPECT_FALSE(actions->IsActive());
        const cUIP_TextLine* caption = caption_ink::LineOf(button);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetText(), "Actions");
        EXPECT_GE(caption_ink::Count(in_play, button, *caption), caption_ink::Expected(caption->GetText()))
            << "the button's caption drawn in " << caption_ink::InkOf(*caption).Text();

        // Pressed: the actions open over the pitch and the match stands still.
        const auto press_actions = [&] {
            MatchDay_Accept_On(ui, button);
            return MatchDay_Frames_Until(ui, flow, 5, [&] { return actions->IsActive(); });
        };
        ASSERT_TRUE(press_actions()) << "the actions opened";
        const float stopped = control.match_time;
        for (int frame = 0; frame < 8; ++frame) FR_DisplayFrame(ui, flow, true);
        EXPECT_EQ(control.match_time, stopped) << "the clock stands while the actions are open";
        const Picture opened;
        const cUIP_TextLine* play_caption = caption_ink::LineOf(play);
        ASSERT_NE(play_caption, nullptr);
        EXPECT_GE(caption_ink::Count(opened, play, *play_caption), caption_ink::Expected(play_caption->GetText()))
            << "the play button's caption \"" << play_caption->GetText() << "\"";

        // Their play button pauses: the actions close and the match still stands.
        MatchDay_Accept_On(ui, play);
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 5, [&] { return !actions->IsActive(); })) << "the actions closed";
        EXPECT_EQ(Match_Screen_State.user_paused, 1);
        for (int frame = 0; frame < 8; ++frame) FR_DisplayFrame(ui, flow, true);
        EXPECT_EQ(control.match_time, stopped) << "paused";
        const Picture paused;
        const Rect menu_box = caption_ink::BoxOf(actions);
        const int shown = in_play.Differences(opened, menu_box, 20);
        EXPECT_GT(shown, 2000) << "the actions drawn";
        EXPECT_LT(in_play.Differences(paused, menu_box, 20), shown / 10) << "the pitch as it stood, without the actions";

        // The actions button again, and play: the match is taken up where it stood.
        ASSERT_TRUE(press_actions()) << "the actions opened again";
        MatchDay_Accept_On(ui, play);
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 40, [&] {
            no_substitution();
            return control.match_time > stopped;
        })) << "play resumed; engine phase " << control.phase;
        EXPECT_EQ(Match_Screen_State.user_paused, 0);
        EXPECT_FALSE(actions->IsActive());
        EXPECT_EQ(Match_Screen_State.started, 1) << "taken up, not kicked off again";
    });
    EXPECT_TRUE(came) << "the user's first match came";
}

// Full time: the match played out (the engine stepped without drawing: a whole live match takes far more frames
// than a test may spend), the actions open at the final whistle and their continue button hands the fixture back;
// "MASTER" leaves the match through the flow to the desk.
TEST_F(MatchDayDisplay, FullTimeHandsTheFixtureBackAndTheFlowReturnsToTheDesk) {
    const bool came = Play_To_Match_Day([&](cKT_Fix* fixture, cKTME_Control& control, cFR_Flow& flow) {
        cUI_System& ui = harness.UI();
        cUI_Scene* scene = Kick_Off(fixture, control, flow);
        ASSERT_NE(scene, nullptr);
        cUI_Base* actions = scene->FindElementByName("MENU_ACTIONS");

        Play_To_Full_Time(control);
        ASSERT_EQ(control.Get_Play_State(), KTME_PERIOD_FULL_TIME);
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 10, [&] {
            if (cUI_Base* popup = scene->FindElementByName("MENU_SUBSTITUTION")) popup->SetActive(0);
            return actions->IsActive();
        })) << "the actions open at full time";
        EXPECT_EQ(Match_Screen_State.full_time_done, 1);
        EXPECT_EQ(control.fixture, fixture) << "the engine holds the fixture until it is handed back";
        cFR_Base* match = MatchDay_Entry(flow, kMatchNode);
        ASSERT_NE(match, nullptr);
        EXPECT_TRUE(match->Get_Return()) << "before the hand-back the match returns, as for changes";
        ASSERT_NE(fixture->Get_Competition(), nullptr) << "a competition fixture, booked into its table";
        ASSERT_FALSE(fixture->Is_Friendly());
        const cID clubs[2] = {fixture->Get_Home_Club_ID(), fixture->Get_Away_Club_ID()};
        const MatchDay_Table_Line before[2] = {MatchDay_Line(*fixture, clubs[0]), MatchDay_Line(*fixture, clubs[1])};
        const int32_t goals[2] = {control.Get_Team(0)->Count_Goals_Scored(), control.Get_Team(1)->Count_Goals_Scored()};

        MatchDay_Accept_On(ui, scene->FindElementByName("PCB_continue"));
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 60, [&] { return MatchDay_Active_File(flow) == "home"; }))
            << "the desk again; the active menu is \"" << MatchDay_Active_File(flow) << "\"";
        // The match closed behind the desk: its node left the stack and its exit ran, which wrote the played
        // match back, booked it and freed the engine.
        EXPECT_TRUE(MatchDay_Frames_Until(ui, flow, 10, [&] { return MatchDay_Entry(flow, kMatchNode) == nullptr; }))
            << "the match node closed";
        EXPECT_EQ(MatchDay_Open_File_Count(flow, "match"), 0) << "no match menu left open";
        EXPECT_EQ(Match_Screen_Get_Context().scene, nullptr) << "the match screen's exit ran";
        EXPECT_EQ(control.fixture, nullptr) << "the engine no longer holds the fixture";
        EXPECT_TRUE(fixture->Has_Been_Played()) << "the played match's result";
        EXPECT_EQ(fixture->result.Count_Goals(0), goals[0]) << "the live score written back";
        EXPECT_EQ(fixture->result.Count_Goals(1), goals[1]);
        for (int frame = 0; frame < 5; ++frame) FR_DisplayFrame(ui, flow, true);
        for (int32_t side = 0; side < 2; ++side) {
            const MatchDay_Table_Line want{before[side].played + 1,
                                           before[side].goals_for + static_cast<uint32_t>(goals[side]),
                                           before[side].goals_against + static_cast<uint32_t>(goals[1 - side])};
            EXPECT_EQ(MatchDay_Line(*fixture, clubs[side]), want) << "side " << side << "'s table line booked once";
        }
    });
    EXPECT_TRUE(came) << "the user's first match came";
}

// The desk taken up again after the match played to full time answers its day buttons: "Next Day" leaves it for
// the day's questions. (The desk stayed open below the match; its leaving for the match must not keep its events
// stopped.)
TEST_F(MatchDayDisplay, AfterTheMatchTheDesksNextDayLeavesForTheDaysQuestions) {
    const bool came = Play_To_Match_Day([&](cKT_Fix* fixture, cKTME_Control& control, cFR_Flow& flow) {
        cUI_System& ui = harness.UI();
        cUI_Scene* desk = Desk_To_Match(fixture, flow);
        ASSERT_NE(desk, nullptr);
        cUI_Scene* scene = Match_Screen_Get_Context().scene;
        cUI_Base* actions = scene->FindElementByName("MENU_ACTIONS");
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 10, [&] { return actions->IsActive(); })) << "the pre-match actions";
        MatchDay_Accept_On(ui, scene->FindElementByName("PCB_start"));
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 60, [&] { return control.match_time > 0.0f; })) << "the kick-off";
        Play_To_Full_Time(control);
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 10, [&] {
            if (cUI_Base* popup = scene->FindElementByName("MENU_SUBSTITUTION")) popup->SetActive(0);
            return actions->IsActive();
        })) << "the actions open at full time";
        MatchDay_Accept_On(ui, scene->FindElementByName("PCB_continue"));
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 60, [&] { return MatchDay_Active_File(flow) == "home"; }))
            << "the desk again; the active menu is \"" << MatchDay_Active_File(flow) << "\"";
        ASSERT_TRUE(fixture->Has_Been_Played());
        KT_Game_Core->informer.Remove_All_Messages();
        ASSERT_TRUE(MatchDay_Frames_Until(ui, flow, 30, [&] { return desk->FindElementByName("Next_Day")->IsActive(); }))
            << "the desk offers the next day";

        std::vector<FR_QuestionFunction> questions;
        for (int32_t slot = 0; slot < flow.Get_Question_Slots(); ++slot) questions.push_back(flow.Get_Question(slot));
        ASSERT_GT(questions.size(), 3u);
        questions[3] = MatchDay_Count_Day_Question;
        flow.Set_Questions(std::move(questions));
        MatchDay_Day_Asks = 0;
        ui.SetFocusedElement(desk->FindElementByName("PCB_Next_Day"));
        input = UI_INPUT_ACCEPT;
        EXPECT_TRUE(MatchDay_Frames_Until(ui, flow, 30, [] { return MatchDay_Day_Asks > 0; }))
            << "the desk left for the day's questions; the active menu is \"" << MatchDay_Active_File(flow) << "\"";
        EXPECT_EQ(input, 0) << "the button took the press";
    });
    EXPECT_TRUE(came) << "the user's first match came";
}

}  // namespace KT_UNITY_FILE
}  // namespace
