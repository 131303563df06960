/** @file KTPC_play_display_test.cpp A new user's path through the game in its real window, driven only by the
 * window's own events (keys, clicks at the elements' places, typed characters): the title menu, the name entry,
 * the club selection, the home screen, the hub, days advanced, the save; then, in further processes on the same
 * user folder, the load, and the days to the match day with the user's match watched from the kick-off through
 * half time to full time, its score shown and its result booked; in a copy of the user folder, the instant result set
 * on the options screen and the next match day's result given at once and shown in the league table; and damaged
 * saves chosen for loading, each told in the window's alert with the game going on. Each stage's picture is read back
 * before its present and checked, and the core's side is checked beside it, so that a failure says which side broke.
 * A failing stage leaves its picture as a PNG in the test's output folder. */
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <lodepng.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CKTPCView.h"
#include "CMainFrame.h"
#include "BPC_TypeIDs.h"
#include "KTPC_FrameCapture.h"
#include "KTPC_PlayedGame.h"
#include "KTPC_Program.h"
#include "FR_Hub_Table.h"
#include "UI_TypeIDs.h"
#include "FR_Screen_Home.h"
#include "FR_Screen_Hub.h"
#include "KT_DayState.h"
#include "PixelRegions.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cFE_AppFrontEnd.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKTPC_GameWindow.h"
#include "cKT_Interface_User.h"
#include "cKT_User.h"
#include "cNDS_Store.h"
#include "cUIP_Button.h"
#include "cUIP_Column.h"
#include "cUIP_Field_Text.h"
#include "cUIP_ScrollBar.h"
#include "cUIP_SelectBox.h"
#include "cUIP_SpreadSheet.h"
#include "cUIP_TabList.h"
#include "cUIP_TickBox.h"
#include "cUIP_Tree.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_Text.h"
#include "cUI_System.h"
#include "FR_Questions.h"
#include "FR_Screen_Match.h"
#include "KT_Prefs.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Country.h"
#include "cKT_Competition.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_Team_Selection.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "KT_Person_Lookup.h"
#include "cKT_Contracts.h"
#include "cKT_Person_Services.h"
#include "cKT_Player.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using pixel_regions::Pixels;
using pixel_regions::Rect;
using pixel_regions::Rgb;

constexpr const char* kTypedName = "Kim Lee";
constexpr const char* kSaveName = "played.sav";
// What the first run leaves for the second beside the saved game: the game as it stood when saved.
constexpr const char* kStateName = "played.state";

using ktpc_play::BoxOf;
using ktpc_play::DistinctColours;
using ktpc_play::Near;
using ktpc_play::PlayedGame;
using ktpc_play::OpenFromHub;
using ktpc_play::PlayFolder;

// The core's side: the game as the save would have it, written and read as rows of numbers.
std::string StateText(const day_state::State& state) {
    std::ostringstream out;
    for (const day_state::Row& row : state) {
        out << int(row.section) << ' ' << row.key;
        for (const int64_t f : row.fields) out << ' ' << f;
        out << '\n';
    }
    return out.str();
}
day_state::State StateFrom(const std::string& text) {
    day_state::State state;
    std::istringstream in(text);
    int section = 0;
    day_state::Row row;
    while (in >> section >> row.key) {
        row.section = static_cast<uint8_t>(section);
        for (int64_t& f : row.fields) in >> f;
        state.push_back(row);
    }
    return state;
}

int32_t InboxCount() {
    int32_t n = 0;
    const auto& lines = KT_Game_Core->informer.GetLines();
    for (int32_t line = 1; line <= static_cast<int32_t>(lines.GetHighest()); ++line)
        n += KT_Game_Core->informer.Item_At(line) != nullptr ? 1 : 0;
    return n;
}

// The item the select box shows.
cID ShownItem(cUI_Base* box) {
    cNDS_Store* store = box != nullptr ? box->GetStore() : nullptr;
    return store != nullptr ? cID::FromValue(store->GetSelectedAt(0)) : cID();
}

using ktpc_play::AdvanceCoreUntilFixtureIn;
using ktpc_play::UserClub;

TEST(PlayNewGame, ANewUsersPathFromTheTitleMenuToASavedGame) {
    std::filesystem::remove_all(PlayFolder());
    std::filesystem::create_directories(PlayFolder() / "user");
    PlayedGame game("new");
    ASSERT_TRUE(game.Start()) << game.failed;

    // The title menu: its backdrop and its entries' glyphs.
    ASSERT_EQ(game.ActiveMenu(), "frontend_title");
    game.CheckStage("title", [&](const Pixels& p) {
        game.ExpectText(p, "NewGame", "New Game");
        game.ExpectText(p, "LoadGame", "Load Game");
    });

    // "New Game" clicked: the new core and the start-up's second part, then the name entry.
    ASSERT_TRUE(game.Click("NewGame"));
    ASSERT_TRUE(game.ReachMenu("name_entry", 400)) << "stage new game: at " << game.ActiveMenu();
    ASSERT_NE(KT_Game_Core, nullptr);
    EXPECT_GT(KT_Game_Core->clubs.GetLines().GetHighest(), 0) << "the clubs read by the start-up's second part";
    ASSERT_TRUE(game.FramesUntil([&] { return cUI_System::Get()->GetFocusedElement() == game.Element("txt_EnterName"); }, 60))
        << "stage name entry: the field takes the typing";
    EXPECT_EQ(game.TextOf("txt_EnterName"), "") << "stage name entry: the field starts empty";
    ASSERT_TRUE(game.Type(kTypedName));
    game.CheckStage("name entry", [&](const Pixels& p) {
        EXPECT_TRUE(Near(p.At(8, 8), {20, 30, 60}, 12)) << p.At(8, 8).Text() << ": the name entry's backdrop";
        game.ExpectText(p, "txt_EnterName", kTypedName);
        game.ExpectCaption(p, "BTN_CONTINUE", "Continue");
    });
    EXPECT_FALSE(cAPP_PC_Main::GetCurrent()->hub_open) << "the typed space stays in the name";
    ASSERT_TRUE(game.Click("BTN_CONTINUE"));
    ASSERT_TRUE(game.ReachMenu("club_selection", 200)) << "stage name entry: at " << game.ActiveMenu();
    EXPECT_STREQ(KT_Interface_User().first_name, "Kim") << "the typed name kept";

    // The club selection: the country's first league listed, another club chosen by the keys, then confirmed.
    ASSERT_TRUE(game.Frames(5));
    const cID league = ShownItem(game.Element("SEL_Comp"));
    const cID first = ShownItem(game.Element("SEL_Club"));
    EXPECT_EQ(league.GetTypeIndex(), KTCORE_TYPEID_League);
    ASSERT_EQ(first.GetTypeIndex(), KTCORE_TYPEID_Club);
    ASSERT_TRUE(game.Click("SEL_Club"));
    ASSERT_TRUE(game.Key(WXK_RIGHT));
    const cID chosen = ShownItem(game.Element("SEL_Club"));
    ASSERT_EQ(chosen.GetTypeIndex(), KTCORE_TYPEID_Club);
    EXPECT_NE(chosen, first) << "the key chose another club";
    game.CheckStage("club selection", [&](const Pixels&) {});
    ASSERT_TRUE(game.Click("Confirm"));
    ASSERT_TRUE(game.ReachMenu("home", 400)) << "stage club selection: at " << game.ActiveMenu();
    EXPECT_EQ(UserClub(), chosen) << "the new manager took the chosen club";

    // The home screen with the first day's messages.
    ASSERT_TRUE(game.Frames(10));
    const int32_t first_inbox = InboxCount();
    EXPECT_GT(first_inbox, 0) << "the first day's messages";
    const std::string first_date = game.TextOf("TXT_Date");
    const Pixels home = game.Shot();
    game.CheckStage("home", [&](const Pixels& p) {
        game.ExpectText(p, "TXT_Date", first_date);
        EXPECT_FALSE(first_date.empty());
        EXPECT_TRUE(Near(p.At(8, 8), {14, 22, 40}, 12)) << p.At(8, 8).Text() << ": the home screen's backdrop";
    });

    // The hub over it with Space, and back.
    ASSERT_TRUE(game.Key(WXK_SPACE));
    ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 1; }, 60)) << "stage hub: at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(20));
    game.CheckStage("hub", [&](const Pixels& p) {
        EXPECT_GT(p.Differences(home, {0, 0, 1280, 720}, 30), 20000) << "the hub drawn over the home screen";
    });
    ASSERT_TRUE(game.Key(WXK_SPACE));
    ASSERT_TRUE(game.FramesUntil([&] { return game.ActiveMenu() == "home"; }, 60)) << "stage hub closed: at " << game.ActiveMenu();
    EXPECT_EQ(cAPP_PC_Main::GetCurrent()->hub_open, 0);

    // Days advanced with "Next Day": the clock, the date shown and the inbox move on.
    bool match_day = false;
    for (int day = 0; day < 2 && !match_day; ++day) {
        SCOPED_TRACE("day " + std::to_string(day + 1));
        // Between the two days in the window the core runs on to three days before the user's first fixture: the
        // run that loads the save has a day to advance in the window before its match day.
        if (day == 1) {
            AdvanceCoreUntilFixtureIn(3);
            ASSERT_FALSE(HasFatalFailure());
        }
        cUI_Base* next = game.Element("PCB_Next_Day");
        ASSERT_NE(next, nullptr);
        const int64_t before = KT_Game_Core->clock.now;
        const std::string date_before = game.TextOf("TXT_Date");
        ASSERT_TRUE(game.Click(next));
        ASSERT_TRUE(game.FramesUntil([&] { return KT_Game_Core->clock.now > before && game.ActiveMenu() == "home"; }, 100))
            << "stage next day: at " << game.ActiveMenu();
        ASSERT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") != date_before; }, 60)) << "the date shown moves on";
        if (day == 0) {
            game.CheckStage("next day", [&](const Pixels& p) {
                game.ExpectText(p, "TXT_Date", game.TextOf("TXT_Date"));
                EXPECT_GT(p.Differences(home, BoxOf(*game.Element("TXT_Date")), 60), 20) << "the new date's glyphs";
            });
            EXPECT_NE(InboxCount(), first_inbox) << "the day's messages";
        }
        // The screen shows the match day's button by its group.
        cUI_Base* match_group = game.Element("Match_Day");
        match_day = match_group != nullptr && match_group->IsActive();
    }

    // The save through Ctrl+S, the dialog answered with a name in the save folder.
    const std::string save = std::string(BPC_System().GetPaths().GetSaveFolder().c_str()) + "/" + kSaveName;
    game.dialogs.save_names = {save};
    ASSERT_TRUE(game.Command('S', CMainFrame::ID_SAVE));
    ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300)) << "stage save";
    EXPECT_TRUE(game.dialogs.save_names.empty()) << "the save dialog was asked";
    ASSERT_TRUE(std::filesystem::exists(save)) << "stage save: " << save;
    game.CheckStage("save", [&](const Pixels& p) { game.ExpectText(p, "TXT_Date", game.TextOf("TXT_Date")); });
    std::ofstream(PlayFolder() / kStateName) << save << '\n'
                                             << game.TextOf("TXT_Date") << '\n'
                                             << UserClub().GetValue() << '\n'
                                             << StateText(day_state::Read(*KT_Game_Core));

    EXPECT_FALSE(match_day) << "saved before the user's first match day";

    // The window closed, the quit question answered yes.
    EXPECT_TRUE(game.Quit());
}

TEST(PlayLoadGame, TheGameSavedByTheFirstRunLoadsInANewRunAsItWasSaved) {
    std::ifstream saved(PlayFolder() / kStateName);
    std::string save, date, club;
    if (!std::getline(saved, save) || !std::getline(saved, date) || !std::getline(saved, club))
        GTEST_SKIP() << "the new game's run left no saved game to load";
    const std::string expected((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    PlayedGame game("load");
    ASSERT_TRUE(game.Start()) << game.failed;
    ASSERT_EQ(game.ActiveMenu(), "frontend_title");
    ASSERT_TRUE(game.Frames(5));

    // "Load Game" on the title menu: the load screen's request opens the dialog, answered with the saved game;
    // the loaded game's desk follows.
    game.dialogs.open_names = {save};
    ASSERT_TRUE(game.Click("LoadGame"));
    ASSERT_TRUE(game.ReachMenu("home", 600)) << "stage load: at " << game.ActiveMenu() << " "
                                             << (game.alerts.texts.empty() ? "" : game.alerts.texts.front());
    EXPECT_TRUE(game.dialogs.open_names.empty()) << "the open dialog was asked";
    ASSERT_TRUE(game.Frames(10));
    EXPECT_EQ(std::to_string(UserClub().GetValue()), club) << "the same club";
    EXPECT_EQ(day_state::First_Difference(StateFrom(expected), day_state::Read(*KT_Game_Core)), "")
        << "the loaded game is the saved one";
    game.CheckStage("after load", [&](const Pixels& p) {
        game.ExpectText(p, "TXT_Date", date);
        EXPECT_TRUE(Near(p.At(8, 8), {14, 22, 40}, 12)) << p.At(8, 8).Text() << ": the home screen's backdrop";
    });

    // Ctrl+O on the desk loads the same game again over the running one.
    game.dialogs.open_names = {save};
    ASSERT_TRUE(game.Command('O', CMainFrame::ID_OPEN));
    ASSERT_TRUE(game.FramesUntil([&] { return game.dialogs.open_names.empty() && cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300))
        << "stage Ctrl+O";
    ASSERT_TRUE(game.Frames(10));
    EXPECT_TRUE(game.alerts.texts.empty()) << game.alerts.texts.front();
    EXPECT_EQ(day_state::First_Difference(StateFrom(expected), day_state::Read(*KT_Game_Core)), "")
        << "the game loaded by Ctrl+O is the saved one";
    EXPECT_TRUE(game.Quit());
}

// A group of the home screen's buttons the screen shows.
using ktpc_play::GroupShown;

// The saved game's file by its name in the running game's save folder (a run may play in a copy of the user folder).
std::string InSaveFolder(const std::string& save) {
    return std::string(BPC_System().GetPaths().GetSaveFolder().c_str()) + "/" + std::filesystem::path(save).filename().string();
}

// The game the first run saved, loaded through the title menu's "Load Game" and the open dialog.
void LoadPlayedGame(PlayedGame& game, const std::string& save) {
    ASSERT_TRUE(game.Start()) << game.failed;
    ASSERT_TRUE(game.Frames(5));
    game.dialogs.open_names = {InSaveFolder(save)};
    ASSERT_TRUE(game.Click("LoadGame"));
    ASSERT_TRUE(game.ReachMenu("home", 600)) << "stage load: at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(10));
}

// Matches the club has played in the fixture's competition table; -1 without its line.
int64_t TablePlayed(const cKT_Fix& fixture, cID club) {
    const cKT_Competition* competition = fixture.Get_Competition();
    const cKT_Comp_Table_Entry* e = competition != nullptr ? competition->Get_Table().Find_Entry(club) : nullptr;
    return e != nullptr ? int64_t{e->Get_Won()} + e->Get_Drawn() + e->Get_Lost() : -1;
}

// The match options as the user's preferences hold them: the quicker match speed, and no event pop-ups or staff
// alerts holding the match's clock.
void SetMatchOptions() {
    KT_Option_Match_Speed = 2;
    KT_Option_Event_Popups = 0;
    KT_Option_Staff_Alerts = 0;
}

// "Next Day" until the screen offers the match day; a message that waits for its answer is answered on the screen
// first: the pointer onto the first module selects it, then a click on the reply the screen shows. Each day starts
// from an emptied inbox: one that piled up to its capacity would refuse the match day's message, and the user's
// league would wait for his match for ever. The days played and the messages answered are counted.
void DaysToMatchDay(PlayedGame& game, int& days, int& answered) {
    for (int step = 0; step < 90 && days < 60 && !GroupShown(game, "Match_Day"); ++step) {
        SCOPED_TRACE("day " + std::to_string(days + 1) + ", " + game.TextOf("TXT_Date"));
        if (GroupShown(game, "Next_Day")) {
            const int64_t before = KT_Game_Core->clock.now;
            const std::string date_before = game.TextOf("TXT_Date");
            ASSERT_TRUE(game.Click("PCB_Next_Day"));
            ASSERT_TRUE(game.FramesUntil([&] { return KT_Game_Core->clock.now > before && game.ActiveMenu() == "home"; }, 100))
                << "stage next day: at " << game.ActiveMenu();
            ASSERT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") != date_before; }, 60)) << "the date shown moves on";
            EXPECT_LT(InboxCount(), 30) << "the inbox holds the day's messages, not every day's";
            ++days;
            continue;
        }
        const char* reply = ktpc_play::ShownReply(game);
        ASSERT_NE(reply, nullptr) << "stage answer: neither a day button nor a reply shows";
        SCOPED_TRACE(std::string("the waiting message answered with ") + reply);
        const int32_t inbox = InboxCount();
        const Rect module = BoxOf(*game.Element("menu_Module_1"));
        game.SendMouse(wxEVT_MOTION, module.CentreX(), module.CentreY());
        ASSERT_TRUE(game.Frames(2));
        EXPECT_EQ(Home_State().selected_row, 0) << "the first module selected";
        // The shown reply group holds the focus, its first reply focused: the day buttons are out of reach.
        EXPECT_EQ(cUI_System::Get()->GetFocusedElement(), game.Element(reply)) << "the reply focused";
        ASSERT_TRUE(game.Click(reply));
        ASSERT_TRUE(game.FramesUntil([&] { return InboxCount() < inbox; }, 30)) << "stage answer: the message answered";
        ASSERT_TRUE(game.Frames(2));
        ++answered;
    }
}

TEST(PlayMatchDay, DaysRunOnFromTheSavedGameToTheUsersMatchWatchedLive) {
    std::ifstream saved(PlayFolder() / kStateName);
    std::string save;
    if (!std::getline(saved, save)) GTEST_SKIP() << "the new game's run left no saved game to load";
    PlayedGame game("days");
    LoadPlayedGame(game, save);
    ASSERT_FALSE(HasFatalFailure());
    SetMatchOptions();

    int days = 0;
    int answered = 0;
    DaysToMatchDay(game, days, answered);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(days, 1) << "the saved game lies before its match day";
    EXPECT_LT(days, 60) << "sixty days without a match day";
    ASSERT_TRUE(GroupShown(game, "Match_Day")) << "stage match day: after " << days << " days, " << answered << " answers";
    EXPECT_FALSE(GroupShown(game, "Next_Day")) << "the match day is played before the next day";
    game.CheckStage("days", [&](const Pixels& p) { game.ExpectText(p, "TXT_Date", game.TextOf("TXT_Date")); });

    // "Match Day" by the keys: the button has the focus, and Enter on it acts as its click.
    EXPECT_EQ(cUI_System::Get()->GetFocusedElement(), game.Element("PCB_Match_Day")) << "the match day's button focused";
    ASSERT_TRUE(game.Key(WXK_RETURN));
    ASSERT_TRUE(game.FramesUntil([&] { return game.ActiveMenu() == "match" || game.ActiveMenu() == "tactics"; }, 200))
        << "stage match: at " << game.ActiveMenu();
    ASSERT_EQ(game.ActiveMenu(), "match") << "the line-up could play";
    cKTME_Control* control = KTME_Game_Control;
    ASSERT_NE(control, nullptr);
    cKT_Fix* fixture = control->fixture;
    ASSERT_NE(fixture, nullptr) << "the engine holds the day's fixture";
    EXPECT_FALSE(fixture->Has_Been_Played());
    const int64_t played_before = TablePlayed(*fixture, UserClub());
    ASSERT_GE(played_before, 0) << "the user's club in its fixture's table";

    // The kick-off: the pre-match actions' play button clicked.
    ASSERT_TRUE(game.FramesUntil([&] { cUI_Base* a = game.Element("MENU_ACTIONS"); return a != nullptr && a->IsActive(); }, 60))
        << "stage match: the pre-match actions";
    ASSERT_TRUE(game.Click("PCB_start"));
    ASSERT_TRUE(game.FramesUntil([&] { return control->Get_Play_State() > KTME_PERIOD_FIRST_HALF_SETUP && control->match_time > 0.0f; }, 200))
        << "stage kick-off";
    const Pixels early = game.Shot();
    ASSERT_TRUE(game.Frames(6));
    game.CheckStage("match in play", [&](const Pixels& p) {
        EXPECT_GT(p.Differences(early, {4, 60, 1272, 656}, 30), 20) << "the players moved on the pitch";
        // The score shows from the kick-off.
        EXPECT_NE(game.TextOf("TXT_Score").find(" - "), std::string::npos) << game.TextOf("TXT_Score");
    });

    // The rest of each half goes on as the screen steps the engine each frame at the quicker speed, without the
    // drawing: a whole match drawn takes far more frames than a test may spend.
    const auto play_on_until = [&](const std::function<bool()>& done) {
        for (int step = 0; step < 20000 && !done(); ++step) control->Update(128.0f);
    };

    // Half time: the actions open; their continue button plays the second half.
    const auto actions_open = [&] { cUI_Base* a = game.Element("MENU_ACTIONS"); return a != nullptr && a->IsActive(); };
    play_on_until([&] { return control->Get_Play_State() >= KTME_PERIOD_HALF_TIME; });
    ASSERT_TRUE(game.FramesUntil([&] { return control->Get_Play_State() >= KTME_PERIOD_HALF_TIME && actions_open(); }, 300))
        << "stage half time: play state " << control->Get_Play_State();
    ASSERT_TRUE(game.Click("PCB_continue"));
    ASSERT_TRUE(game.FramesUntil([&] { return !actions_open() && control->Get_Play_State() > KTME_PERIOD_HALF_TIME; }, 60))
        << "stage second half: play state " << control->Get_Play_State();

    // Full time: the actions open again; continue hands the fixture back and the desk follows.
    // On until the shown play has reached the final whistle too (the engine works ahead of what is shown).
    play_on_until([&] { return (control->flags & KTME_FLAG_FULL_TIME_SHOWN) != 0; });
    ASSERT_TRUE(game.FramesUntil([&] { return Match_Screen_State.full_time_done != 0 && actions_open(); }, 300))
        << "stage full time: play state " << control->Get_Play_State();
    const int32_t goals[2] = {control->Get_Team(0)->Count_Goals_Scored(), control->Get_Team(1)->Count_Goals_Scored()};
    // The final score under the possession bars.
    const std::string score = std::to_string(goals[0]) + " - " + std::to_string(goals[1]);
    EXPECT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Score") == score; }, 40)) << game.TextOf("TXT_Score");
    game.CheckStage("full time", [&](const Pixels& p) { game.ExpectText(p, "TXT_Score", score); });
    // The opponent's change made as the whistle went, not shown yet: its pop-up does not hold the match screen
    // once the fixture is handed back.
    cKTME_Team* opponent = control->Get_Team(fixture->Get_Home_Index() == UserClub().GetItemIndex() ? 1 : 0);
    ASSERT_NE(opponent, nullptr);
    KTME_Substitution* late = std::find_if(std::begin(opponent->substitutions), std::end(opponent->substitutions),
                                           [](const KTME_Substitution& entry) { return entry.off == 0; });
    ASSERT_NE(late, std::end(opponent->substitutions));
    *late = {90, opponent->players[10].player.GetItemIndex(), opponent->players[11].player.GetItemIndex()};
    ASSERT_TRUE(game.Click("PCB_continue"));
    ASSERT_TRUE(game.ReachMenu("home", 200)) << "stage result: at " << game.ActiveMenu() << ", the change's pop-up "
                                             << (game.Element("MENU_SUBSTITUTION") != nullptr &&
                                                 game.Element("MENU_SUBSTITUTION")->IsActive() ? "open" : "shut");
    ASSERT_TRUE(game.Frames(5));
    EXPECT_TRUE(fixture->Has_Been_Played()) << "the result booked";
    EXPECT_EQ(fixture->result.Count_Goals(0), goals[0]);
    EXPECT_EQ(fixture->result.Count_Goals(1), goals[1]);
    EXPECT_EQ(TablePlayed(*fixture, UserClub()), played_before + 1) << "booked once in the table";
    EXPECT_EQ(KT_Game_Core->informer.Find_Message_By_Source_Type(KTCORE_TYPEID_Fixture), -1) << "the match day's message gone";
    // The day goes on after the match: the desk offers the next day, no second match.
    EXPECT_TRUE(game.FramesUntil([&] { return GroupShown(game, "Next_Day"); }, 60)) << "after the match";
    EXPECT_FALSE(GroupShown(game, "Match_Day")) << "after the match";
    // The game goes on: "Next Day" after the match advances the clock and the date shown.
    {
        const int64_t before = KT_Game_Core->clock.now;
        const std::string date_before = game.TextOf("TXT_Date");
        ASSERT_TRUE(game.Click("PCB_Next_Day"));
        EXPECT_TRUE(game.FramesUntil([&] { return KT_Game_Core->clock.now > before && game.ActiveMenu() == "home"; }, 100))
            << "stage day after the match: at " << game.ActiveMenu() << " busy " << KT_Game_Core->busy << " request "
            << KT_Game_Core->request << " flags " << KT_Game_Core->clock.flags << " target " << KT_Game_Core->clock.target
            << " now " << KT_Game_Core->clock.now << " day_done " << FR_Questions().day_done;
        EXPECT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") != date_before; }, 60)) << "the date shown moves on";
    }
    EXPECT_TRUE(game.Quit());
}

// The shared user folder copied for a run that changes the preferences, so that the other runs keep theirs.
std::filesystem::path CopiedUserFolder(const char* name) {
    const std::filesystem::path to = PlayFolder() / name;
    std::filesystem::remove_all(to);
    std::filesystem::copy(PlayFolder() / "user", to, std::filesystem::copy_options::recursive);
    return to;
}

// The fixture of the match day's message on the desk, or null.
cKT_Fix* MatchDayFixture() {
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    const cKT_IMBase* message = inbox.Get_Message(inbox.Find_Delivered_Message_By_Source_Type(KTCORE_TYPEID_Fixture));
    return message != nullptr ? KT_Fixtures().Get_Fixture(message->Source_ID) : nullptr;
}

// The box of a sheet's cell in window pixels: the columns to its left each followed by its gap, the header above.
Rect SheetCell(cUIP_SpreadSheet& sheet, int32_t column, int32_t row) {
    const Rect sheet_box = BoxOf(sheet);
    int32_t left = sheet_box.x;
    for (int32_t c = 0; c < column; ++c) left += sheet.GetColumnAt(c)->GetWidth() + sheet.GetColumnAt(c)->GetGap();
    const int32_t height = sheet.GetRowHeightPixels();
    return {left, sheet_box.y + sheet.GetHeaderHeightPixels() + row * height, sheet.GetColumnAt(column)->GetWidth(), height};
}

TEST(PlayQuickResult, TheInstantResultSetOnTheOptionsScreenGivesTheNextMatchDaysResultAtOnce) {
    std::ifstream saved(PlayFolder() / kStateName);
    std::string save;
    if (!std::getline(saved, save)) GTEST_SKIP() << "the new game's run left no saved game to load";
    PlayedGame game("quick");
    game.user_folder = CopiedUserFolder("quick-user");
    LoadPlayedGame(game, save);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(KT_Preferences().instant_result, 0) << "the saved game's run played its match live";

    // The instant result ticked on the options screen, opened from the hub's options column; the hub's home column
    // leads back to the desk, and the screen stores the preferences as it is left.
    ASSERT_TRUE(OpenFromHub(game, "mnu_tb_options", "noption9_1", "options")) << "stage options: at " << game.ActiveMenu();
    auto* instant = dynamic_cast<cUIP_TickBox*>(game.Element("InstantResult"));
    ASSERT_NE(instant, nullptr);
    EXPECT_EQ(instant->GetTicked(), 0);
    const Pixels clear = game.Shot();
    ASSERT_TRUE(game.Click(instant));
    EXPECT_EQ(instant->GetTicked(), 1) << "the click ticked the box";
    game.CheckStage("options", [&](const Pixels& p) {
        EXPECT_GT(p.Differences(clear, BoxOf(*instant), 40), 20) << "the tick drawn in the box";
    });
    ASSERT_TRUE(OpenFromHub(game, "mnu_tb_home", nullptr, "home")) << "stage options left: at " << game.ActiveMenu();
    EXPECT_EQ(KT_Preferences().instant_result, 1) << "stored as the screen was left";

    int days = 0;
    int answered = 0;
    DaysToMatchDay(game, days, answered);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(GroupShown(game, "Match_Day")) << "stage match day: after " << days << " days, " << answered << " answers";
    cKT_Fix* fixture = MatchDayFixture();
    ASSERT_NE(fixture, nullptr);
    ASSERT_FALSE(fixture->Has_Been_Played());
    const int64_t played_before = TablePlayed(*fixture, UserClub());
    ASSERT_GE(played_before, 0) << "the user's club in its fixture's table";

    // "Match Day": the result at once, no match screen, and the desk again.
    ASSERT_TRUE(game.Key(WXK_RETURN));
    bool match_shown = false;
    ASSERT_TRUE(game.FramesUntil([&] {
        match_shown = match_shown || game.ActiveMenu() == "match" || game.ActiveMenu() == "tactics";
        return fixture->Has_Been_Played() && game.ActiveMenu() == "home";
    }, 200)) << "stage quick result: at " << game.ActiveMenu();
    EXPECT_FALSE(match_shown) << "the match was not played live";
    EXPECT_EQ(KTME_Game_Control == nullptr ? nullptr : KTME_Game_Control->fixture, nullptr) << "the engine holds no fixture";
    EXPECT_TRUE(game.FramesUntil([&] { return GroupShown(game, "Next_Day") && !GroupShown(game, "Match_Day"); }, 60))
        << "the desk offers the next day, no second match";
    EXPECT_EQ(TablePlayed(*fixture, UserClub()), played_before + 1) << "booked once in the table";

    // The result in the league table, opened from the hub's competition column: the user's club's line shows the
    // match played.
    ASSERT_TRUE(OpenFromHub(game, "mnu_tb_competition", "ncomp7_1", "competition_table"))
        << "stage league table: at " << game.ActiveMenu();
    auto* table = dynamic_cast<cUIP_SpreadSheet*>(game.Element("Table"));
    ASSERT_NE(table, nullptr);
    const std::string club = game.TextOf("Club");
    const std::string played = std::to_string(played_before + 1);
    int32_t row = -1;
    const int32_t rows = std::min<int32_t>(table->GetRows(), table->GetStore() != nullptr ? table->GetStore()->GetCount() : 0);
    for (int32_t r = 0; r < rows && row < 0; ++r) {
        auto* cell = dynamic_cast<cUIP_Field_Text*>(table->GetCell(1, r));
        if (cell != nullptr && cell->GetText() == club) row = r;
    }
    ASSERT_GE(row, 0) << club << " in the table's rows in view";
    auto* cell = dynamic_cast<cUIP_Field_Text*>(table->GetCell(2, row));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetText(), played) << "the matches played on the club's line";
    game.CheckStage("quick result", [&](const Pixels& p) {
        const Rect box = SheetCell(*table, 2, row);
        EXPECT_GE(p.Count(box, [](const Rgb& c) { return c.r > 180 && c.g > 180 && c.b > 180; }), 6) << "the figure's glyphs";
    });
    EXPECT_TRUE(OpenFromHub(game, "mnu_tb_home", nullptr, "home")) << "stage table left: at " << game.ActiveMenu();
    EXPECT_EQ(TablePlayed(*fixture, UserClub()), played_before + 1) << "still booked once";
    EXPECT_TRUE(game.Quit());
}

// The user's club's starters and first five substitutes, as its selection holds them.
std::vector<cID> SelectedPlayers() {
    std::vector<cID> out;
    const cKT_Club* club = KT_Game_Core->clubs.Find(UserClub());
    if (club == nullptr) return out;
    for (const cKT_Selection_Slot& slot : club->selection.starters) out.push_back(slot.player);
    for (int32_t j = 0; j < 5; ++j) out.push_back(club->selection.bench[j].player);
    return out;
}

// The players of the user's side in the match engine, by its records (starters, then the bench).
std::vector<cID> SidePlayers() {
    std::vector<cID> out;
    cKTME_Team* side = KTME_Game_Control != nullptr ? KTME_Game_Control->Get_User_Team() : nullptr;
    if (side == nullptr) return out;
    for (int32_t i = 0; i < 16; ++i) out.push_back(side->players[i].player);
    return out;
}

// The line-up sheet's rows a, b swapped three ways, as a user does it: a drag from one row onto the other; the
// edit key on one, the arrows down, the edit key again; the edit key, the arrows, Enter. Each swap is checked in
// the club's selection and, during a match, in the engine's side.
void SwapRowsThreeWays(PlayedGame& game, const std::vector<std::pair<int32_t, int32_t>>& rows, bool in_match) {
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(game.Element("SS_LineUp_Drag"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetDataIndex(), 0) << "the starters in view";
    const auto centre = [&](int32_t row) {
        const Rect cell = SheetCell(*sheet, 0, row);
        return std::pair<int, int>{cell.x + 60, cell.CentreY()};
    };
    for (int way = 0; way < 3; ++way) {
        const auto [a, b] = rows[static_cast<size_t>(way)];
        SCOPED_TRACE(std::string(way == 0 ? "a drag" : way == 1 ? "9, 9" : "9, Enter") + " from row " + std::to_string(a) +
                     " to row " + std::to_string(b));
        std::vector<cID> expected = SelectedPlayers();
        ASSERT_EQ(expected.size(), 16u);
        std::swap(expected[static_cast<size_t>(a)], expected[static_cast<size_t>(b)]);
        const auto [ax, ay] = centre(a);
        const auto [bx, by] = centre(b);
        if (way == 0) {
            game.SendMouse(wxEVT_MOTION, ax, ay);
            ASSERT_TRUE(game.Frames(1));
            game.SendMouse(wxEVT_LEFT_DOWN, ax, ay);
            ASSERT_TRUE(game.Frames(1));
            for (int step = 1; step <= 4; ++step) {
                game.SendMouse(wxEVT_MOTION, ax, ay + (by - ay) * step / 4, true);
                ASSERT_TRUE(game.Frames(1));
            }
            game.SendMouse(wxEVT_LEFT_UP, bx, by);
            ASSERT_TRUE(game.Frames(2));
        } else {
            game.SendMouse(wxEVT_MOTION, ax, ay);
            ASSERT_TRUE(game.Frames(1));
            game.SendMouse(wxEVT_LEFT_DOWN, ax, ay);
            ASSERT_TRUE(game.Frames(1));
            game.SendMouse(wxEVT_LEFT_UP, ax, ay);
            ASSERT_TRUE(game.Frames(2));
            ASSERT_EQ(sheet->GetCursorRow(), a) << "the click selected the row";
            ASSERT_EQ(cUI_System::Get()->GetFocusedElement(), sheet);
            ASSERT_TRUE(game.Key('9'));
            for (int32_t r = a; r < b; ++r) ASSERT_TRUE(game.Key(WXK_DOWN));
            ASSERT_EQ(sheet->GetCursorRow(), b);
            ASSERT_TRUE(game.Key(way == 1 ? '9' : static_cast<int>(WXK_RETURN)));
        }
        EXPECT_EQ(SelectedPlayers(), expected) << "the club's selection";
        if (in_match) {
            const std::vector<cID> side = SidePlayers();
            ASSERT_EQ(side.size(), 16u);
            for (int32_t r : {a, b}) EXPECT_EQ(side[static_cast<size_t>(r)], expected[static_cast<size_t>(r)]) << "the side's record " << r;
        }
    }
}

// The line-up's row a selected, a right click on row b: b's information opens.
void RightClickExplainsTheRowClicked(PlayedGame& game, int32_t a, int32_t b) {
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(game.Element("SS_LineUp_Drag"));
    ASSERT_NE(sheet, nullptr);
    const Rect cell_a = SheetCell(*sheet, 0, a), cell_b = SheetCell(*sheet, 0, b);
    game.SendMouse(wxEVT_MOTION, cell_a.x + 60, cell_a.CentreY());
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_DOWN, cell_a.x + 60, cell_a.CentreY());
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_UP, cell_a.x + 60, cell_a.CentreY());
    ASSERT_TRUE(game.Frames(2));
    ASSERT_EQ(sheet->GetCursorRow(), a);
    const cID player_b = cID::FromValue(sheet->GetStore()->GetAt(b));
    game.SendMouse(wxEVT_MOTION, cell_b.x + 60, cell_b.CentreY());
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_RIGHT_UP, cell_b.x + 60, cell_b.CentreY());
    ASSERT_TRUE(game.Frames(4));
    EXPECT_EQ(sheet->GetCursorRow(), b) << "the right click selected the row clicked";
    EXPECT_NE(sheet->GetInfoPopup(), nullptr) << "its information opened";
    EXPECT_EQ(sheet->GetLinkedField(), player_b) << "the information is the clicked row's player's";
    game.CheckStage("tool tip of the row clicked", [&](const Pixels&) {});
    // Backspace closes it.
    ASSERT_TRUE(game.Key(WXK_BACK));
    EXPECT_EQ(sheet->GetInfoPopup(), nullptr);
}

TEST(PlayLineUp, TheLineUpChangedInPlayAndAtHalfTimeByDragAndKeysPlaysAndIsKept) {
    std::ifstream saved(PlayFolder() / kStateName);
    std::string save;
    if (!std::getline(saved, save)) GTEST_SKIP() << "the new game's run left no saved game to load";
    PlayedGame game("lineup");
    game.user_folder = CopiedUserFolder("lineup-user");
    LoadPlayedGame(game, save);
    ASSERT_FALSE(HasFatalFailure());
    SetMatchOptions();
    int days = 0, answered = 0;
    DaysToMatchDay(game, days, answered);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(GroupShown(game, "Match_Day"));
    ASSERT_TRUE(game.Key(WXK_RETURN));
    ASSERT_TRUE(game.ReachMenu("match", 200)) << "stage match: at " << game.ActiveMenu();
    cKTME_Control* control = KTME_Game_Control;
    ASSERT_NE(control, nullptr);
    cKT_Fix* fixture = control->fixture;
    ASSERT_NE(fixture, nullptr);

    // Both clubs named beside the score, the clock below it, moving once the match runs.
    const auto short_name = [](cID id) {
        const cKT_Club* club = KT_Game_Core->clubs.Find(id);
        return club != nullptr ? std::string(club->Get_Short_Name()) : std::string("<no club>");
    };
    ASSERT_TRUE(game.FramesUntil([&] { cUI_Base* a = game.Element("MENU_ACTIONS"); return a != nullptr && a->IsActive(); }, 60));
    ASSERT_TRUE(game.Click("PCB_start"));
    ASSERT_TRUE(game.FramesUntil([&] { return control->match_time > 0.0f && game.TextOf("TXT_Clock") != "0:00"; }, 200))
        << "stage kick-off: clock " << game.TextOf("TXT_Clock");
    const std::string early_clock = game.TextOf("TXT_Clock");
    ASSERT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Clock") != early_clock; }, 200)) << "the clock moves";
    game.CheckStage("names and clock", [&](const Pixels& p) {
        game.ExpectText(p, "TXT_Home_Club", short_name(fixture->Get_Home_Club_ID()));
        game.ExpectText(p, "TXT_Away_Club", short_name(fixture->Get_Away_Club_ID()));
        game.ExpectText(p, "TXT_Clock", game.TextOf("TXT_Clock"));
        EXPECT_NE(game.TextOf("TXT_Clock").find(':'), std::string::npos) << game.TextOf("TXT_Clock");
    });
    const auto actions_open = [&] { cUI_Base* a = game.Element("MENU_ACTIONS"); return a != nullptr && a->IsActive(); };
    const auto changes_shown = [&] {
        cUI_Base* b = game.Element("PCB_changes");
        return b != nullptr && actions_open() && b->IsVisible() && b->IsFocusable();
    };

    // In play: the actions opened by their button, "Changes" clicked; at the next stoppage the tactics screen.
    // Played slowly meanwhile, so that the stoppage does not come before the actions are opened again.
    KT_Option_Match_Speed = 1;
    ASSERT_TRUE(game.Click("PCB_actions"));
    ASSERT_TRUE(game.FramesUntil(changes_shown, 30)) << "stage changes in play: the button shows while it acts";
    ASSERT_TRUE(game.Click("PCB_changes"));
    // The button itself took the click, as Enter on it would.
    EXPECT_EQ(Match_Screen_State.waiting_for_stoppage, 1) << "the change asked for";
    // While the change waits, the actions opened again hold the match; Play lets it run on to the stoppage.
    ASSERT_TRUE(game.Click("PCB_actions"));
    ASSERT_TRUE(game.FramesUntil(actions_open, 30)) << "stage play while a change waits: the actions open";
    ASSERT_EQ(game.ActiveMenu(), "match");
    ASSERT_EQ(Match_Screen_State.waiting_for_stoppage, 1) << "the stoppage came before the actions opened";
    const float held_at = control->match_time;
    ASSERT_TRUE(game.Frames(5));
    EXPECT_EQ(control->match_time, held_at) << "the open actions hold the match";
    ASSERT_TRUE(game.Click("PCB_start"));
    EXPECT_TRUE(game.FramesUntil([&] { return !actions_open() && control->match_time != held_at; }, 60))
        << "stage play while a change waits: actions open " << actions_open() << ", play asked "
        << Match_Screen_State.play_request;
    EXPECT_EQ(Match_Screen_State.play_request, 0) << "Play taken, not left waiting";
    EXPECT_TRUE(Match_Screen_State.waiting_for_stoppage == 1 || game.ActiveMenu() == "tactics") << "the change still asked";
    KT_Option_Match_Speed = 2;
    for (int step = 0; step < 20000 && control->phase != KTME_PHASE_PAUSED && game.ActiveMenu() == "match"; ++step)
        control->Update(128.0f);
    ASSERT_TRUE(game.ReachMenu("tactics", 200)) << "stage changes in play: at " << game.ActiveMenu() << " phase " << control->phase
        << " waiting " << Match_Screen_State.waiting_for_stoppage << " pending " << Match_Screen_State.tactics_pending;
    ASSERT_TRUE(game.Frames(10));
    SwapRowsThreeWays(game, {{1, 2}, {3, 4}, {5, 6}}, true);
    ASSERT_FALSE(HasFatalFailure());
    game.CheckStage("line-up changed in play", [&](const Pixels&) {});
    RightClickExplainsTheRowClicked(game, 7, 9);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<cID> after_play = SelectedPlayers();
    ASSERT_TRUE(game.Click("Back_To_Match"));
    ASSERT_TRUE(game.ReachMenu("match", 100)) << "stage back to the match: at " << game.ActiveMenu();
    // Play resumes: by itself, or by the actions' play button.
    const float resumed_at = control->match_time;
    if (game.FramesUntil(actions_open, 10)) {
        cUI_Base* play = game.Element("PCB_start");
        ASSERT_TRUE(game.Click(play != nullptr && play->IsVisible() ? play : game.Element("PCB_continue")));
    }
    EXPECT_TRUE(game.FramesUntil([&] { return control->match_time > resumed_at + 1.0f; }, 200)) << "the match plays on";
    EXPECT_EQ(SidePlayers().size(), 16u);

    // Half time: "Changes" among the actions, clicked: the tactics screen at once.
    for (int step = 0; step < 20000 && control->Get_Play_State() < KTME_PERIOD_HALF_TIME; ++step) control->Update(128.0f);
    ASSERT_TRUE(game.FramesUntil([&] { return control->Get_Play_State() >= KTME_PERIOD_HALF_TIME && actions_open(); }, 300));
    ASSERT_TRUE(game.FramesUntil(changes_shown, 30)) << "stage changes at half time: the button shows";
    game.CheckStage("half time actions", [&](const Pixels& p) { game.ExpectCaption(p, "PCB_changes", "Changes"); });
    ASSERT_TRUE(game.Click("PCB_changes"));
    ASSERT_TRUE(game.ReachMenu("tactics", 200)) << "stage changes at half time: at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(10));
    SwapRowsThreeWays(game, {{8, 9}, {2, 4}, {6, 10}}, true);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<cID> after_half = SelectedPlayers();
    EXPECT_NE(after_half, after_play);
    ASSERT_TRUE(game.Click("Back_To_Match"));
    ASSERT_TRUE(game.ReachMenu("match", 100)) << "stage back at half time: at " << game.ActiveMenu();
    ASSERT_TRUE(game.FramesUntil(actions_open, 60));
    ASSERT_TRUE(game.Click("PCB_continue"));
    ASSERT_TRUE(game.FramesUntil([&] { return control->Get_Play_State() > KTME_PERIOD_HALF_TIME && !actions_open(); }, 100))
        << "stage second half: play state " << control->Get_Play_State();
    const std::vector<cID> side = SidePlayers();
    for (int32_t r = 0; r < 11; ++r) EXPECT_EQ(side[static_cast<size_t>(r)], after_half[static_cast<size_t>(r)]) << "starter " << r;

    // Full time: the line-up as changed stays the club's, and its tactic's, for the next match.
    for (int step = 0; step < 20000 && (control->flags & KTME_FLAG_FULL_TIME_SHOWN) == 0; ++step) control->Update(128.0f);
    ASSERT_TRUE(game.FramesUntil([&] { return Match_Screen_State.full_time_done != 0 && actions_open(); }, 300));
    ASSERT_TRUE(game.Click("PCB_continue"));
    ASSERT_TRUE(game.ReachMenu("home", 200)) << "stage result: at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(5));
    EXPECT_EQ(SelectedPlayers(), after_half) << "the selection after the match";
    cKT_Team_Selection from_tactic;
    from_tactic.Copy_From_Tactic(KT_Current_User()->Get_Tactic());
    for (int32_t r = 0; r < 11; ++r)
        EXPECT_EQ(from_tactic.starters[r].player, after_half[static_cast<size_t>(r)]) << "the tactic's starter " << r;
    EXPECT_TRUE(game.Quit());
}

// The name entry's notice shown, by its element's name; "" for none.
std::string NameNotice(PlayedGame& game) {
    for (const char* name : {"txt_Unheld", "txt_Full"})
        if (cUI_Base* e = game.Element(name); e != nullptr && e->IsActive() && e->IsVisible()) return name;
    return "";
}

// A wheel turn over (x, y) as the desktop sends it: positive away from the user.
void SendWheel(PlayedGame& game, int x, int y, int rotation) {
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_x = x;
    event.m_y = y;
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    event.SetEventObject(game.Input());
    game.Input()->GetEventHandler()->ProcessEvent(event);
}

// The first column's texts of a sheet's rows in view.
std::vector<std::string> RowsInView(cUIP_SpreadSheet& sheet) {
    std::vector<std::string> out;
    for (int32_t r = 0; r < sheet.GetRows(); ++r) {
        auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet.GetCell(0, r));
        out.push_back(cell != nullptr ? cell->GetText() : std::string());
    }
    return out;
}

// The view's panel operations as a player meets them: a line-up row dragged past the sheet's edges scrolls it a line
// at a move and, dropped on empty space, moves nothing; the wheel turns the formation's select box; X and Z step
// the player screen's tabs.
TEST(PlayPanels, RowsDraggedPastTheSheetTheWheelOnASelectBoxAndTabsByKeys) {
    std::ifstream saved(PlayFolder() / kStateName);
    std::string save;
    if (!std::getline(saved, save)) GTEST_SKIP() << "the new game's run left no saved game to load";
    PlayedGame game("panels");
    game.user_folder = CopiedUserFolder("panels-user");
    LoadPlayedGame(game, save);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(OpenFromHub(game, "mnu_tb_manager", "nmanager2_5", "tactics")) << "stage tactics: at " << game.ActiveMenu();
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(game.Element("SS_LineUp_Drag"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetDataIndex(), 0);
    const int32_t last = sheet->GetStore()->GetCount() - sheet->GetRows();
    ASSERT_GT(last, 1) << "a squad longer than the rows in view";
    const std::vector<cID> selected = SelectedPlayers();
    const std::vector<std::string> first_rows = RowsInView(*sheet);
    const Rect sheet_box = BoxOf(*sheet);
    const Pixels at_top = game.Shot();

    // Row 2 picked up and dragged below the sheet: a line at each move down to the last rows, then above it two
    // lines back.
    const Rect row2 = SheetCell(*sheet, 0, 2);
    const int x = row2.x + 60;
    game.SendMouse(wxEVT_MOTION, x, row2.CentreY());
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_DOWN, x, row2.CentreY());
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_MOTION, x, row2.CentreY() + 4, true);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(sheet->GetHeldRow(), 2) << "the drag holds the row pressed";
    const int below = sheet_box.y + sheet_box.h + 8, above = sheet_box.y - 8;
    for (int32_t move = 1; move <= last + 1; ++move) {
        game.SendMouse(wxEVT_MOTION, x, below, true);
        ASSERT_TRUE(game.Frames(1));
        EXPECT_EQ(sheet->GetDataIndex(), std::min(move, last)) << "a line a move below the sheet";
    }
    for (int move = 0; move < 2; ++move) {
        game.SendMouse(wxEVT_MOTION, x, above, true);
        ASSERT_TRUE(game.Frames(1));
    }
    EXPECT_EQ(sheet->GetDataIndex(), last - 2) << "two lines back above it";
    EXPECT_EQ(sheet->GetHeldRow(), 2);
    ASSERT_TRUE(game.Frames(3));
    const std::vector<std::string> scrolled = RowsInView(*sheet);
    EXPECT_NE(scrolled, first_rows) << "other players in view";
    game.CheckStage("row dragged above the sheet", [&](const Pixels& p) {
        EXPECT_GT(p.Differences(at_top, sheet_box.Inset(4), 40), 500) << "the sheet drawn scrolled";
    });

    // Dropped on the empty space left of the panel, beside the sheet's rows: no row moved, the window stays where
    // the drag left it.
    const int beside = sheet_box.CentreY();
    game.SendMouse(wxEVT_MOTION, 30, beside, true);
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_UP, 30, beside);
    ASSERT_TRUE(game.Frames(3));
    EXPECT_EQ(sheet->GetHeldRow(), -1) << "nothing held";
    EXPECT_EQ(SelectedPlayers(), selected) << "the club's selection as it was";
    EXPECT_EQ(sheet->GetDataIndex(), last - 2);
    EXPECT_EQ(RowsInView(*sheet), scrolled) << "the rows stay where they were";
    const Pixels dropped = game.Shot();
    game.CheckStage("row dropped on empty space", [&](const Pixels& p) {
        EXPECT_LT(p.Differences(dropped, sheet_box.Inset(4), 40), 50) << "the sheet drawn as before the drop";
    });

    // The wheel over the focused formation box turns it one entry on, and back.
    auto* formation = dynamic_cast<cUIP_SelectBox*>(game.Element("Formation"));
    ASSERT_NE(formation, nullptr);
    const Rect formation_box = BoxOf(*formation);
    game.SendMouse(wxEVT_MOTION, formation_box.CentreX(), formation_box.CentreY());
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_DOWN, formation_box.CentreX(), formation_box.CentreY());
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_UP, formation_box.CentreX(), formation_box.CentreY());
    ASSERT_TRUE(game.Frames(3));
    ASSERT_EQ(cUI_System::Get()->GetFocusedElement(), formation) << "the click focused the box";
    const int32_t entry = formation->GetDataIndex();
    const std::string text = formation->GetTextPtr();
    const Pixels before_wheel = game.Shot();
    SendWheel(game, formation_box.CentreX(), formation_box.CentreY(), 120);
    ASSERT_TRUE(game.Frames(4));
    EXPECT_NE(formation->GetDataIndex(), entry) << "turned on";
    EXPECT_NE(std::string(formation->GetTextPtr()), text);
    game.CheckStage("formation turned by the wheel", [&](const Pixels& p) {
        EXPECT_GT(p.Differences(before_wheel, formation_box, 40), 20) << "the box shows another formation";
    });
    SendWheel(game, formation_box.CentreX(), formation_box.CentreY(), -120);
    ASSERT_TRUE(game.Frames(4));
    EXPECT_EQ(formation->GetDataIndex(), entry) << "turned back";
    EXPECT_EQ(std::string(formation->GetTextPtr()), text);

    // A player of the squad, opened by a double click: X steps his screen's tabs on, Z back, neither past the ends.
    ASSERT_TRUE(OpenFromHub(game, "mnu_tb_manager", "nmanager2_4", "squad")) << "stage squad: at " << game.ActiveMenu();
    auto* squad = dynamic_cast<cUIP_SpreadSheet*>(game.Element("List"));
    ASSERT_NE(squad, nullptr);
    const Rect squad_row = SheetCell(*squad, 0, 0);
    game.SendMouse(wxEVT_MOTION, squad_row.x + 40, squad_row.CentreY());
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_DOWN, squad_row.x + 40, squad_row.CentreY());
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_UP, squad_row.x + 40, squad_row.CentreY());
    ASSERT_TRUE(game.Frames(2));
    ASSERT_EQ(cUI_System::Get()->GetFocusedElement(), squad);
    game.SendMouse(wxEVT_LEFT_DCLICK, squad_row.x + 40, squad_row.CentreY());
    ASSERT_TRUE(game.ReachMenu("player_own", 100)) << "stage player: at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(5));
    auto* tabs = dynamic_cast<cUIP_TabList*>(game.Scene()->GetTabList());
    ASSERT_NE(tabs, nullptr);
    ASSERT_GE(tabs->GetTabCount(), 3);
    const Rect strip = BoxOf(*tabs);
    const Rect page = {strip.x, strip.y + 30, strip.w, 300};
    struct Step {
        int key;
        int32_t tab;
    };
    const Step steps[] = {{'Z', 0}, {'X', 1}, {'X', 2}, {'Z', 1}, {'Z', 0}, {'Z', 0}};
    Pixels shown = game.Shot();
    int32_t was = tabs->GetCurrent();
    ASSERT_EQ(was, 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(s.key) << " to tab " << s.tab);
        ASSERT_TRUE(game.Key(s.key));
        ASSERT_TRUE(game.Frames(4));
        EXPECT_EQ(tabs->GetCurrent(), s.tab);
        game.CheckStage(std::string("tab ") + std::to_string(s.tab), [&](const Pixels& p) {
            if (s.tab != was) {
                EXPECT_GT(p.Differences(shown, page, 40), 200) << "another page shows";
            } else {
                EXPECT_LT(p.Differences(shown, page, 40), 50) << "the same page stays";
            }
            // The current tab's bar is the light one.
            const auto light = [&](int32_t i) {
                const cUIP_Tab* tab = tabs->GetTab(i);
                const Rect bar = {strip.x + tab->strip_x + 2, strip.y + 4, tab->width - 4, 12};
                return p.Count(bar, [](const Rgb& c) { return c.r > 150 && c.g > 150 && c.b > 150; });
            };
            for (int32_t i = 0; i < tabs->GetTabCount(); ++i) {
                if (i != s.tab) {
                    EXPECT_GT(light(s.tab), light(i) + 100) << "tab " << i << " drawn darker";
                }
            }
            shown = p;
        });
        was = tabs->GetCurrent();
    }
    // Back leads to the squad that opened the player, and from there to the desk.
    ASSERT_TRUE(game.Key(WXK_BACK));
    EXPECT_TRUE(game.ReachMenu("squad", 100)) << "back from the player: at " << game.ActiveMenu();
    ASSERT_TRUE(game.Key(WXK_ESCAPE));
    EXPECT_TRUE(game.ReachMenu("home", 100)) << "back from the squad: at " << game.ActiveMenu();
    EXPECT_TRUE(game.Quit());
}

TEST(PlayNames, TypedNamesKeepTheLettersTheLanguageHoldsAndSayWhatTheyRefuse) {
    PlayedGame game("names");
    game.Fresh_Folder("names-user");
    ASSERT_TRUE(game.Start()) << game.failed;
    ASSERT_TRUE(game.Click("NewGame"));
    ASSERT_TRUE(game.ReachMenu("name_entry", 400)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.FramesUntil([&] { return cUI_System::Get()->GetFocusedElement() == game.Element("txt_EnterName"); }, 60));
    auto* field = dynamic_cast<cUI_Text*>(game.Element("txt_EnterName"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(NameNotice(game), "") << "no notice before typing";
    const std::string seventy = "Abcdefghij Klmnopqrst Uvwxyzabcd Efghijklmn Opqrstuvwx Yzabcdefgh Ijklmnopqr";
    ASSERT_EQ(seventy.size(), 76u);
    const struct Case {
        const char* what;
        int32_t language;  // 1 English, 6 Russian
        std::string typed, kept;  // UTF-8
        const char* notice;       // after the last character
    } cases[] = {
        {"76 letters into the field of 63", 1, seventy, seventy.substr(0, 63), "txt_Full"},
        {"accents in English", 1, "Jos\u00e9 M\u00fcller", "Jos\u00e9 M\u00fcller", ""},
        {"a slashed O in English", 1, "\u00d8resund", "\u00d8resund", ""},
        {"Cyrillic in English", 1, "\u0416", "", "txt_Unheld"},
        {"accents in Russian", 6, "Jos\u00e9 M\u00fcller", "Jos M" "ller", ""},
        {"a slashed O in Russian, last", 6, "resund\u00d8", "resund", "txt_Unheld"},
        {"Cyrillic in Russian", 6, "\u0416", "\u0416", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_System().SetLanguage(c.language);
        ASSERT_TRUE(game.TypeUTF8(c.typed));
        // A field emptied by Backspace keeps a blank, which the name loses at its ends.
        std::string kept = cBPC_CharMap::ToUTF8(field->GetText().c_str()).c_str();
        if (kept.size() > c.kept.size() && kept[0] == ' ') kept.erase(0, 1);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(NameNotice(game), c.notice);
        if (std::string(c.notice) != "") {
            game.CheckStage(std::string("notice ") + c.notice, [&](const Pixels& p) {
                const Rect box = BoxOf(*game.Element(c.notice));
                const Rgb background = p.At(box.x + 1, box.y + 1);
                EXPECT_GT(p.Count(box, [&](const Rgb& q) { return !Near(q, background, 60); }), 100) << "the notice's glyphs";
            });
        }
        // Emptied again with Backspace for the next case.
        for (size_t i = 0; i < 80 && !field->GetText().empty() && field->GetText() != " "; ++i) {
            game.SendKey(wxEVT_CHAR, WXK_BACK, WXK_BACK);
            if (i % 16 == 15) {
                ASSERT_TRUE(game.Frames(1));
            }
        }
        ASSERT_TRUE(game.Frames(2));
    }
    BPC_System().SetLanguage(1);

    // A name with accents taken as typed; the manager has an age.
    ASSERT_TRUE(game.TypeUTF8("Jos\u00e9 M\u00fcller"));
    game.CheckStage("accented name", [&](const Pixels& p) {
        const Rect box = BoxOf(*field);
        const Rgb background = p.At(box.x + 1, box.y + 1);
        EXPECT_GT(p.Count(box, [&](const Rgb& q) { return !Near(q, background, 60); }), 11 * 6) << "the name's glyphs";
    });
    ASSERT_TRUE(game.Click("BTN_CONTINUE"));
    ASSERT_TRUE(game.ReachMenu("club_selection", 200)) << "at " << game.ActiveMenu();
    EXPECT_EQ(cBPC_CharMap::ToUTF8(KT_Interface_User().first_name).c_str(), std::string("Jos\u00e9"));
    EXPECT_EQ(cBPC_CharMap::ToUTF8(KT_Interface_User().surname).c_str(), std::string("M\u00fcller"));
    ASSERT_TRUE(game.Frames(5));
    ASSERT_TRUE(game.Click("Confirm"));
    ASSERT_TRUE(game.ReachMenu("home", 400)) << "at " << game.ActiveMenu();
    const cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(cBPC_CharMap::ToUTF8(user->first_name).c_str(), "Jos\u00e9");
    EXPECT_GE(user->Get_Age(), 30u);
    EXPECT_LE(user->Get_Age(), 45u);
    EXPECT_TRUE(game.Quit());
}

// The bytes of a file, or nothing.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A new game from the title menu to the desk: the name typed, the first club confirmed.
void NewGameToDesk(PlayedGame& game) {
    ktpc_play::NewGameToClubChoice(game, kTypedName);
    if (::testing::Test::HasFatalFailure()) return;
    // The country's list names the country it shows, and its flag flies beside the lists.
    auto* country = dynamic_cast<cUIP_SelectBox*>(game.Element("SEL_Country"));
    ASSERT_NE(country, nullptr);
    const cID shown = ShownItem(country);
    ASSERT_EQ(shown.GetTypeIndex(), KTCORE_TYPEID_Country);
    EXPECT_EQ(country->GetText(), KT_Game_Core->countries.Item_At(shown.GetItemIndex())->Get_Name());
    game.CheckStage("club selection country", [&](const Pixels& p) {
        // The name's white glyphs: the bar's lightest shade is cream, not white.
        const Rect box = BoxOf(*country);
        EXPECT_GE(p.Count(box, [](const Rgb& q) { return q.r > 240 && q.g > 240 && q.b > 240; }),
                  6 * static_cast<int>(country->GetText().size()))
            << "the country's name in its box";
        const Rect flag = BoxOf(*game.Element("VP_Flag"));
        EXPECT_GT(DistinctColours(p), 8);
        EXPECT_GT(p.Count(flag, [&](const Rgb& q) { return !Near(q, p.At(flag.x, flag.y), 40); }), flag.w * flag.h / 8)
            << "the flag";
    });
    // Each country in turn by the keys: its name and its flag, a patch of colour, in the box.
    const std::string club = dynamic_cast<cUIP_SelectBox*>(game.Element("SEL_Club"))->GetText();
    std::vector<cID> seen = {shown};
    for (int32_t step = 0; step < 20; ++step) {
        const cID now = ShownItem(country);
        const std::string name = KT_Game_Core->countries.Item_At(now.GetItemIndex())->Get_Name();
        EXPECT_EQ(country->GetText(), name);
        game.CheckStage("club selection: " + name, [&](const Pixels& p) {
            EXPECT_GT(p.Count(BoxOf(*country), [](const Rgb& q) {
                return std::max({q.r, q.g, q.b}) - std::min({q.r, q.g, q.b}) > 80;
            }), 150) << "the flag of " << name;
        });
        ASSERT_TRUE(game.Key(WXK_RIGHT));
        ASSERT_TRUE(game.Frames(4));
        const cID next = ShownItem(country);
        if (next == seen.front() || next == seen.back()) break;
        seen.push_back(next);
    }
    EXPECT_GE(seen.size(), 6u) << "the six main countries";
    for (size_t back = 0; ShownItem(country) != shown && back < seen.size(); ++back) {
        ASSERT_TRUE(game.Key(WXK_LEFT));
        ASSERT_TRUE(game.Frames(4));
    }
    ASSERT_EQ(ShownItem(country), shown);
    ASSERT_EQ(dynamic_cast<cUIP_SelectBox*>(game.Element("SEL_Club"))->GetText(), club);
    ASSERT_TRUE(game.Click("Confirm"));
    ASSERT_TRUE(game.ReachMenu("home", 400)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(10));
}

// A refused load, by the load screen from the title or by Ctrl+O on the desk: the alert names the file and the
// block it ended in, and the window stays where it was. On the desk the game goes on as it was: the same date,
// screen and inbox, and "Next Day" plays the next day. Afterwards the title's New Game reaches the desk and a good
// save loads, in the same process.
TEST(DamagedSave, ARefusedLoadIsToldByNameAndTheGameGoesOnAsItWas) {
    PlayedGame game("damaged");
    game.Fresh_Folder("damaged-user");
    game.dialogs.window_alerts = true;
    ASSERT_TRUE(game.Start()) << game.failed;
    ASSERT_EQ(game.ActiveMenu(), "frontend_title");
    const std::filesystem::path saves = BPC_System().GetPaths().GetSaveFolder().c_str();
    std::filesystem::create_directories(saves);
    std::mt19937 random(4711);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);

    // The alert of one refused load: one, naming the file and a block; the error cleared.
    const auto refused = [&](const std::filesystem::path& path, const std::function<bool()>& ask) {
        const size_t asked = game.dialogs.shown.size();
        game.dialogs.open_names = {path.string()};
        // The load runs within the click's or the key's frames: its alert may rise before they are done.
        ask();
        // The alert rises in the window; the watch reads its text and closes it.
        ktpc_display::RunUntil([&] { return !game.alerts.texts.empty() || !game.alive; }, 500);
        ASSERT_TRUE(game.alive) << "the game goes on";
        ASSERT_EQ(game.alerts.texts.size(), 1u) << "one alert; at " << game.ActiveMenu() << ", "
                                                << game.dialogs.shown.size() - asked << " asked";
        const std::string told = game.alerts.texts.front();
        game.alerts.texts.clear();
        EXPECT_TRUE(game.dialogs.open_names.empty()) << "the open dialog was asked";
        ASSERT_EQ(game.dialogs.shown.size(), asked + 1);
        EXPECT_EQ(told, game.dialogs.shown.back().text) << "the alert shows the game's message";
        EXPECT_NE(told.find(path.filename().string()), std::string::npos) << told;
        EXPECT_NE(told.find("block "), std::string::npos) << told;
        ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300));
        ASSERT_TRUE(game.Frames(5));
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << "the error cleared";
    };

    // From the title, by the load screen: the title stays.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{{"empty.sav", ""}, {"noise.sav", noise}}) {
        SCOPED_TRACE(name);
        std::ofstream(saves / name, std::ios::binary) << bytes;
        refused(saves / name, [&] { return game.Click("LoadGame"); });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(game.ReachMenu("frontend_title", 300)) << "after the alert: at " << game.ActiveMenu();
        game.CheckStage("title after " + name, [&](const Pixels& p) { game.ExpectText(p, "LoadGame", "Load Game"); });
    }

    // New Game reaches the desk; the game saved there, and that save cut, damaged and emptied.
    NewGameToDesk(game);
    ASSERT_FALSE(HasFatalFailure());
    const std::filesystem::path good = saves / "good.sav";
    game.dialogs.save_names = {good.string()};
    ASSERT_TRUE(game.Command('S', CMainFrame::ID_SAVE));
    ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300)) << "the save";
    ASSERT_TRUE(std::filesystem::exists(good));
    const day_state::State saved = day_state::Read(*KT_Game_Core);
    const std::string saved_date = game.TextOf("TXT_Date");
    const std::string bytes = FileBytes(good);
    std::string damaged = bytes;
    for (size_t at = damaged.size() / 3; at < damaged.size() / 3 + 64; ++at) damaged[at] = static_cast<char>(~damaged[at]);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cut.sav", bytes.substr(0, bytes.size() / 2)}, {"damaged.sav", damaged}, {"empty.sav", ""}};
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        std::ofstream(saves / name, std::ios::binary) << content;
        const day_state::State before = day_state::Read(*KT_Game_Core);
        const int64_t now = KT_Game_Core->clock.now;
        const std::string date = game.TextOf("TXT_Date");
        const int32_t inbox = InboxCount();
        refused(saves / name, [&] { return game.Command('O', CMainFrame::ID_OPEN); });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(game.ActiveMenu(), "home") << "the desk stays";
        EXPECT_EQ(KT_Game_Core->clock.now, now);
        EXPECT_EQ(InboxCount(), inbox);
        EXPECT_EQ(day_state::First_Difference(before, day_state::Read(*KT_Game_Core)), "") << "the game as it was";
        game.CheckStage("desk after " + name, [&](const Pixels& p) { game.ExpectText(p, "TXT_Date", date); });
        // "Next Day" plays the next day.
        ASSERT_TRUE(game.Click("PCB_Next_Day"));
        ASSERT_TRUE(game.FramesUntil([&] { return KT_Game_Core->clock.now > now && game.ActiveMenu() == "home"; }, 100))
            << "next day: at " << game.ActiveMenu();
        ASSERT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") != date; }, 60)) << "the date shown moves on";
    }

    // The good save loads over the running game.
    game.dialogs.open_names = {good.string()};
    ASSERT_TRUE(game.Command('O', CMainFrame::ID_OPEN));
    ASSERT_TRUE(game.FramesUntil([&] { return game.dialogs.open_names.empty() && cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300));
    ASSERT_TRUE(game.Frames(10));
    EXPECT_TRUE(game.alerts.texts.empty()) << game.alerts.texts.front();
    EXPECT_EQ(day_state::First_Difference(saved, day_state::Read(*KT_Game_Core)), "") << "the good save loaded";
    EXPECT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") == saved_date; }, 60)) << game.TextOf("TXT_Date");
    EXPECT_EQ(KTPC_Exit_Status, 0);
    EXPECT_TRUE(game.Quit());
}

// The menu file of the flow's menu node `number`; empty when the node is no menu.
std::string NodeMenu(PlayedGame& game, uint16_t number) {
    const auto* menu = dynamic_cast<const cFR_Menu*>(game.front_end.Get_Flow().Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, number)));
    return menu != nullptr ? menu->Get_File_Name() : std::string();
}

// A text element below `element` that reads `text`, shown with its glyphs; null when none does.
cUI_Base* ShownText(cUI_Base* element, const Pixels& picture, const std::string& text) {
    if (element == nullptr) return nullptr;
    auto* t = dynamic_cast<cUI_Text*>(element);
    if (t != nullptr && t->GetText() == text && t->IsVisible()) {
        const Rect box = BoxOf(*t);
        const Rgb background = picture.At(box.x + 1, box.y + 1);
        if (picture.Count(box, [&](const Rgb& p) { return !Near(p, background, 60); }) >= 6 * static_cast<int>(text.size()))
            return t;
    }
    for (cUI_Base* child : element->GetChildren())
        if (cUI_Base* found = ShownText(child, picture, text)) return found;
    return nullptr;
}

// The active scene's text element that reads `text` with its glyphs shown; null when none does.
cUI_Base* ShownTitle(PlayedGame& game, const Pixels& picture, const std::string& text) {
    cUI_Scene* scene = game.Scene();
    if (scene == nullptr) return nullptr;
    for (cUI_Base* e : scene->GetElements())
        if (cUI_Base* found = ShownText(e, picture, text)) return found;
    return nullptr;
}

// The desk's parts a screen over it must hide: a module, the staff's picture, the modules' scroll bar, the message
// line and the day button; each by its ink, the pixels of the desk's picture that stand out from its backdrop.
struct DeskPart {
    std::string name;
    std::vector<std::pair<int, int>> ink;
};
std::vector<DeskPart> DeskParts(PlayedGame& game, const Pixels& desk) {
    std::vector<DeskPart> parts;
    const Rgb backdrop = desk.At(8, 8);
    for (const char* name : {"menu_Module_1", "tex_staff_Large", "sb_modulescroll", "txt_info", "PCB_Next_Day"}) {
        cUI_Base* e = game.Element(name);
        EXPECT_NE(e, nullptr) << name;
        if (e == nullptr) continue;
        const Rect box = BoxOf(*e);
        DeskPart part{name, {}};
        for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, 720); ++y)
            for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, 1280); ++x)
                if (!Near(desk.At(x, y), backdrop, 30)) part.ink.emplace_back(x, y);
        // The staff's picture shows only with a message that has one.
        if (part.ink.size() > 20) parts.push_back(std::move(part));
    }
    EXPECT_GE(parts.size(), 4u) << "the desk's parts drawn";
    return parts;
}

// The toolbar's columns by their elements' names.
const char* const kHubColumns[HUB_COLUMNS] = {"home", "manager", "coach", "scout", "physio", "club", "competition", "favourites", "options"};

// The hub's entries `chosen` picks, each from the desk in the real window, by a click (the column, then the entry) or
// by the keys (Left and Right along the toolbar, Down to the entry, Enter): the screen it opens wears the entry's
// label as its title, the desk kept below for the way back shows nowhere in it, and Backspace returns to the desk,
// where "Next Day" still moves the date at the end. The exit asks the quit question (answered no, the game goes on);
// saving and loading ask for their file.
void CheckHubEntries(const char* suite, bool by_keys, const std::function<bool(const Hub_Entry&)>& chosen) {
    PlayedGame game(suite);
    game.Fresh_Folder(std::string(suite) + "-user");
    ASSERT_TRUE(game.Start()) << game.failed;
    NewGameToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto toolbar_of = [&](int32_t column) { return game.InputElement((std::string("mnu_tb_") + kHubColumns[column]).c_str()); };
    const auto focused = [] { return cUI_System::Get()->GetFocusedElement(); };
    for (const Hub_Entry& entry : kHubEntries) {
        if (!chosen(entry)) continue;
        SCOPED_TRACE(std::string(entry.element) + (by_keys ? " by the keys" : " by a click"));
        const Pixels desk = game.Shot();
        const std::vector<DeskPart> parts = DeskParts(game, desk);
        ASSERT_TRUE(game.Key(WXK_SPACE));
        ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 1; }, 60)) << "the hub rises";
        ASSERT_TRUE(game.Frames(4));
        cUI_Base* toolbar = toolbar_of(entry.column);
        auto* item = dynamic_cast<cUI_Text*>(game.InputElement(entry.element));
        ASSERT_NE(toolbar, nullptr);
        ASSERT_NE(item, nullptr);
        const std::string label = item->GetText();
        EXPECT_FALSE(label.empty());
        const size_t asked = game.dialogs.shown.size();
        // The game is saved to a file of the suite's own, and loaded from it once it is there (else the load is
        // cancelled).
        const std::string saved = std::string(BPC_System().GetPaths().GetSaveFolder().c_str()) + "/hub-" + suite + ".sav";
        const bool loads = std::filesystem::exists(saved);
        game.dialogs.save_names = {saved};
        game.dialogs.open_names = {loads ? saved : std::string()};
        if (by_keys) {
            for (int step = 0; step < 2 * HUB_COLUMNS && focused() != toolbar; ++step) {
                int32_t at = -1;
                for (int32_t c = 0; c < HUB_COLUMNS; ++c)
                    if (focused() == toolbar_of(c)) at = c;
                ASSERT_TRUE(game.Key(at > entry.column ? WXK_LEFT : WXK_RIGHT));
            }
            ASSERT_EQ(focused(), toolbar) << "the column reached by Left and Right";
            for (int step = 0; step < 10 && focused() != item; ++step) ASSERT_TRUE(game.Key(WXK_DOWN));
            ASSERT_EQ(focused(), item) << "the entry reached by Down";
            ASSERT_TRUE(game.Key(WXK_RETURN));
        } else {
            ASSERT_TRUE(game.Click(toolbar));
            ASSERT_TRUE(game.Frames(4));
            ASSERT_TRUE(game.Click(item));
        }
        if (entry.node == 2228) {
            ASSERT_TRUE(game.FramesUntil([&] { return game.dialogs.shown.size() > asked; }, 60)) << "the quit question";
            EXPECT_EQ(game.dialogs.shown.back().text, KT_Get_Core_String(295));
            ASSERT_TRUE(game.ReachMenu("home", 60)) << "answered no: at " << game.ActiveMenu();
            continue;
        }
        if (entry.node == 2227 || entry.node == 2230) {
            std::deque<std::string>& names = entry.node == 2227 ? game.dialogs.save_names : game.dialogs.open_names;
            ASSERT_TRUE(game.FramesUntil([&] { return names.empty(); }, 100)) << "the file dialog";
            ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300)) << "the file";
            ASSERT_TRUE(game.ReachMenu("home", 200)) << "back: at " << game.ActiveMenu();
            ASSERT_TRUE(game.Frames(10));
            if (entry.node == 2227) {
                EXPECT_TRUE(std::filesystem::exists(saved)) << "saved";
            }
            // Saved or loaded, the game goes on at its desk, shown whole (the same day's).
            game.CheckStage(std::string(suite) + " " + entry.element, [&](const Pixels& p) {
                for (const DeskPart& part : parts) {
                    size_t same = 0;
                    for (const auto& [x, y] : part.ink) same += Near(p.At(x, y), desk.At(x, y), 10) ? 1 : 0;
                    EXPECT_GT(same, part.ink.size() / 2) << part.name << ": the desk after " << (loads ? "the load" : "the file");
                }
            });
            continue;
        }
        const std::string menu = NodeMenu(game, entry.node);
        ASSERT_FALSE(menu.empty());
        ASSERT_TRUE(game.ReachMenu(menu, 200)) << "at " << game.ActiveMenu();
        ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 0; }, 60));
        ASSERT_TRUE(game.Frames(8));
        game.CheckStage(std::string(suite) + " " + entry.element, [&](const Pixels& p) {
            for (const DeskPart& part : parts) {
                size_t same = 0;
                for (const auto& [x, y] : part.ink) same += Near(p.At(x, y), desk.At(x, y), 10) ? 1 : 0;
                if (entry.node == HUB_HOME_NODE) {
                    // The desk laid out anew lists the messages the new game's first moments posted since, the
                    // newest selected: its message text may be another one's.
                    if (part.name == "txt_info") continue;
                    EXPECT_GT(same, part.ink.size() / 2) << part.name << ": the desk itself";
                } else {
                    EXPECT_LT(same, part.ink.size() / 10 + 5) << part.name << ": the desk shows through " << menu;
                }
            }
            if (entry.node != HUB_HOME_NODE) {
                EXPECT_NE(ShownTitle(game, p, label), nullptr) << "the title reads \"" << label << "\"";
            }
        });
        if (entry.node == HUB_HOME_NODE) continue;
        ASSERT_TRUE(game.Key(WXK_BACK));
        ASSERT_TRUE(game.ReachMenu("home", 200)) << "the way back: at " << game.ActiveMenu();
        ASSERT_TRUE(game.Frames(2));
    }
    // The desk the screens lay over works on: "Next Day" moves the date.
    ASSERT_TRUE(game.FramesUntil([&] { return GroupShown(game, "Next_Day"); }, 60)) << "the day button";
    const int64_t before = KT_Game_Core->clock.now;
    const std::string date_before = game.TextOf("TXT_Date");
    ASSERT_TRUE(game.Click("PCB_Next_Day"));
    EXPECT_TRUE(game.FramesUntil([&] { return KT_Game_Core->clock.now > before && game.ActiveMenu() == "home"; }, 100))
        << "the next day: at " << game.ActiveMenu();
    EXPECT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") != date_before; }, 60)) << "the date shown moves on";
    EXPECT_TRUE(game.Quit());
}

TEST(PlayHubManager, TheHomeAndManagerEntriesOpenTheScreensTheirLabelsName) {
    CheckHubEntries("hub-manager", false, [](const Hub_Entry& e) { return e.column == HUB_HOME || e.column == HUB_MANAGER; });
}

TEST(PlayHubStaff, TheStaffEntriesOpenTheScreensTheirLabelsName) {
    CheckHubEntries("hub-staff", false, [](const Hub_Entry& e) {
        return e.column == HUB_COACH || e.column == HUB_SCOUT || e.column == HUB_PHYSIO;
    });
}

TEST(PlayHubClub, TheClubEntriesOpenTheScreensTheirLabelsName) {
    CheckHubEntries("hub-club", false, [](const Hub_Entry& e) { return e.column == HUB_CLUB; });
}

TEST(PlayHubCompetition, TheCompetitionAndOptionsEntriesOpenTheScreensTheirLabelsName) {
    CheckHubEntries("hub-competition", false,
                    [](const Hub_Entry& e) { return e.column == HUB_COMPETITION || e.column == HUB_OPTIONS; });
}

// By the keys, each column's last entry: the furthest along the toolbar and down its panel.
TEST(PlayHubKeys, EachColumnsLastEntryIsReachedAndOpenedByTheKeys) {
    CheckHubEntries("hub-keys", true, [](const Hub_Entry& e) {
        const Hub_Entry* next = &e + 1;
        return next == std::end(kHubEntries) || next->column != e.column;
    });
}

// The hub raised from the desk and the entry clicked (its column, then the entry): its screen shown, the hub gone.
void OpenHubEntry(PlayedGame& game, const Hub_Entry& entry) {
    SCOPED_TRACE(entry.element);
    ASSERT_TRUE(game.ReachMenu("home", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Key(WXK_SPACE));
    ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 1; }, 60)) << "the hub rises";
    ASSERT_TRUE(game.Frames(4));
    ASSERT_TRUE(game.Click(game.InputElement((std::string("mnu_tb_") + kHubColumns[entry.column]).c_str())));
    ASSERT_TRUE(game.Frames(4));
    ASSERT_TRUE(game.Click(game.InputElement(entry.element)));
    ASSERT_TRUE(game.ReachMenu(NodeMenu(game, entry.node), 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 0; }, 60));
    ASSERT_TRUE(game.Frames(8));
}

// The column's entry that opens the flow node.
const Hub_Entry& HubEntryOf(int32_t column, uint16_t node) {
    for (const Hub_Entry& e : kHubEntries)
        if (e.column == column && e.node == node) return e;
    ADD_FAILURE() << "no entry for node " << node << " in column " << column;
    return kHubEntries[0];
}

// The holder of the user's club's post of the type.
cID PostHolder(uint16_t type) {
    const cKT_Club* club = KT_Game_Core->clubs.Find(UserClub());
    if (club == nullptr) return cID();
    return type == KTCORE_TYPEID_Coach ? club->staff.coach : type == KTCORE_TYPEID_Scout ? club->staff.scout : club->staff.physio;
}

// The element clicked twice as quickly as a desktop sends a double click: down, up, the double click, up, no frame
// between them.
bool DoubleClick(PlayedGame& game, const char* name) {
    cUI_Base* element = game.Element(name);
    if (element == nullptr) return false;
    const Rect box = BoxOf(*element);
    game.SendMouse(wxEVT_MOTION, box.CentreX(), box.CentreY());
    if (!game.Frames(1)) return false;
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
        game.SendMouse(type, box.CentreX(), box.CentreY());
    return game.Frames(6);
}

// The sheet's row in view clicked (the pointer onto it, the button down and up, a frame between): the item it selects.
cID ClickSheetRow(PlayedGame& game, cUIP_SpreadSheet& sheet, int32_t row) {
    const Rect cell = SheetCell(sheet, 0, row);
    for (const wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        game.SendMouse(type, cell.x + 60, cell.CentreY());
        game.Frames(1);
    }
    game.Frames(2);
    return sheet.GetStore() != nullptr ? cID::FromValue(sheet.GetStore()->GetSelectedAt(0)) : cID();
}

// The live contracts between the club and the person.
int LiveContracts(cID club, cID person) {
    int count = 0;
    for (const auto& contract : KT_Contracts().Get_List())
        count += contract->club == club && contract->person == person && !contract->Is_Ended() ? 1 : 0;
    return count;
}

void BackToDesk(PlayedGame& game) {
    ASSERT_TRUE(game.Key(WXK_BACK));
    ASSERT_TRUE(game.ReachMenu("home", 200)) << "the way back: at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(4));
}

// A sheet's row double-clicked: clicked once to take the cursor, then twice.
void OpenRow(PlayedGame& game, cUIP_SpreadSheet& sheet, int32_t row) {
    const Rect cell = SheetCell(sheet, 0, row);
    for (const wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        game.SendMouse(type, cell.x + 30, cell.CentreY());
        ASSERT_TRUE(game.Frames(1));
    }
    ASSERT_TRUE(game.Frames(2));
    game.SendMouse(wxEVT_LEFT_DCLICK, cell.x + 30, cell.CentreY());
}

std::string ShortName(const cKT_Player& player) {
    char name[64] = {};
    player.Get_Short_Name(name, sizeof name);
    return name;
}

// The transfer market from the hub: a player another club lists shows among the players on offer, readable on the
// screen; a double click opens him and Backspace leads back; the right button gives his tool tip. One of the user's
// own players another club bids for is under offer and opens his own screen.
TEST(PlayTransfers, TheMarketListsOfferedPlayersAndTheUsersUnderOfferAndOpensThem) {
    PlayedGame game("transfers");
    game.Fresh_Folder("transfers-user");
    ASSERT_TRUE(game.Start()) << game.failed;
    ktpc_play::NewGameAtFirstClub(game, kTypedName);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    // The dearest player of another club goes on the list: the dearest offered, he heads it.
    cKT_Player* listed = nullptr;
    for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest() && listed == nullptr; ++line) {
        const cKT_Club* club = KT_Game_Core->clubs.Get(line);
        if (club == nullptr || club->Is_User_Club()) continue;
        for (const cID& id : club->staff.squad) {
            cKT_Player* p = cKT_Player::Resolve(id);
            if (p != nullptr && !p->Is_Bot() && (listed == nullptr || p->Get_Base_Value() > listed->Get_Base_Value())) listed = p;
        }
    }
    ASSERT_NE(listed, nullptr);
    listed->Set_Transfer_Status(8);
    ASSERT_TRUE(listed->Is_Transfer_Listed());
    cID listed_id;
    listed->Get_ID(&listed_id);
    const cKT_Club* own = KT_Game_Core->clubs.Find(UserClub());
    ASSERT_NE(own, nullptr);
    ASSERT_FALSE(own->staff.squad.empty());
    const cID bid_for = own->staff.squad.front();
    ASSERT_GE(user->Add_Offer_Player(bid_for), 0);

    OpenHubEntry(game, HubEntryOf(HUB_MANAGER, 1446));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto* on_offer = dynamic_cast<cUIP_SpreadSheet*>(game.Element("OnOffer"));
    ASSERT_NE(on_offer, nullptr);
    ASSERT_TRUE(game.FramesUntil([&] { return on_offer->GetStore() != nullptr && on_offer->GetStore()->GetCount() > 0; }, 60));
    int32_t row = -1;
    for (int32_t r = 0; r < on_offer->GetStore()->GetCount() && row < 0; ++r)
        if (cID::FromValue(on_offer->GetStore()->GetAt(r)) == listed_id) row = r;
    ASSERT_GE(row, 0) << "the listed player is on offer";
    ASSERT_LT(row, on_offer->GetRows()) << "in view";
    const std::string name = ShortName(*listed);
    EXPECT_EQ(RowsInView(*on_offer)[static_cast<size_t>(row)], name);
    game.CheckStage("transfers on offer", [&](const Pixels& p) {
        EXPECT_NE(ShownTitle(game, p, "Transfers"), nullptr) << "the title";
        // The row's white letters: his name and his club's.
        for (int32_t column : {0, 3}) {
            EXPECT_GE(p.Count(SheetCell(*on_offer, column, row), [](const Rgb& q) { return q.r > 245 && q.g > 245 && q.b > 245; }), 40)
                << "column " << column;
        }
    });

    // A double click opens him; Backspace leads back to the market.
    OpenRow(game, *on_offer, row);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(game.ReachMenu("player_other", 100)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(5));
    EXPECT_EQ(game.TextOf("Value_name"), name);
    ASSERT_TRUE(game.Key(WXK_BACK));
    ASSERT_TRUE(game.ReachMenu("transfers", 100)) << "back from the player: at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(4));

    // The right button on his row: his tool tip, with the bid among its actions.
    on_offer = dynamic_cast<cUIP_SpreadSheet*>(game.Element("OnOffer"));
    ASSERT_NE(on_offer, nullptr);
    const Rect cell = SheetCell(*on_offer, 0, row);
    game.SendMouse(wxEVT_MOTION, cell.x + 30, cell.CentreY());
    ASSERT_TRUE(game.Frames(1));
    const Pixels before_tip = game.Shot();
    game.SendMouse(wxEVT_RIGHT_UP, cell.x + 30, cell.CentreY());
    ASSERT_TRUE(game.Frames(20));
    auto* tip = dynamic_cast<cUIP_Tree*>(on_offer->GetInfoPopup());
    ASSERT_NE(tip, nullptr) << "his tool tip";
    EXPECT_EQ(on_offer->GetLinkedField(), listed_id);
    bool bid = false;
    for (int32_t i = 0; i < tip->GetItemCount(); ++i)
        bid = bid || (tip->GetItem(i)->type == 2 && tip->GetItem(i)->action == 5 && tip->GetItem(i)->enabled != 0);
    EXPECT_TRUE(bid) << "the bid among its actions";
    game.CheckStage("transfers tool tip", [&](const Pixels& p) {
        const Rect box = BoxOf(*tip);
        EXPECT_GE(box.x, 0) << "the tip inside the window";
        EXPECT_GT(p.Differences(before_tip, box, 40), box.w * box.h / 4) << "the tip drawn over the rows";
    });
    ASSERT_TRUE(game.Key(WXK_BACK));
    EXPECT_EQ(on_offer->GetInfoPopup(), nullptr);

    // The third tab: his own player under offer, opened on his own screen.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(game.Key('X'));
        ASSERT_TRUE(game.Frames(4));
    }
    auto* under_offer = dynamic_cast<cUIP_SpreadSheet*>(game.Element("UnderOffer"));
    ASSERT_NE(under_offer, nullptr);
    ASSERT_TRUE(game.FramesUntil([&] { return under_offer->GetStore() != nullptr && under_offer->GetStore()->GetCount() == 1; }, 60));
    EXPECT_EQ(cID::FromValue(under_offer->GetStore()->GetAt(0)), bid_for);
    const std::string own_name = ShortName(*cKT_Player::Resolve(bid_for));
    EXPECT_EQ(RowsInView(*under_offer)[0], own_name);
    game.CheckStage("transfers under offer", [&](const Pixels& p) {
        EXPECT_GE(p.Count(SheetCell(*under_offer, 0, 0), [](const Rgb& q) { return q.r > 245 && q.g > 245 && q.b > 245; }), 40);
    });
    OpenRow(game, *under_offer, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(game.ReachMenu("player_own", 100)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(5));
    EXPECT_EQ(game.TextOf("Value_name"), own_name);
    ASSERT_TRUE(game.Key(WXK_BACK));
    ASSERT_TRUE(game.ReachMenu("transfers", 100)) << "at " << game.ActiveMenu();
    BackToDesk(game);
    EXPECT_TRUE(game.Quit());
}

// The waiting message on the desk answered: Yes or No, Confirm, or Talk with its conversation moved on by Enter
// (`other_way`: Down first, to another answer where it has one) until the message is gone.
void AnswerWaiting(PlayedGame& game, bool other_way) {
    const char* reply = ktpc_play::ShownReply(game);
    ASSERT_NE(reply, nullptr) << "neither a day button nor a reply shows";
    if (other_way && std::string(reply) == "PCB_Yes") reply = "PCB_No";
    SCOPED_TRACE(reply);
    const int32_t before = KT_Game_Core->informer.Count_Delivered();
    ASSERT_TRUE(game.Click(reply));
    const auto back_home = [&] {
        return game.ActiveMenu() == "home" && cAPP_PC_Main::GetCurrent()->hub_open == 0 &&
               KT_Game_Core->informer.Count_Delivered() < before;
    };
    for (int step = 0; step < 20 && !game.FramesUntil(back_home, 10); ++step) {
        if (other_way && game.ActiveMenu() != "home") {
            ASSERT_TRUE(game.Key(WXK_DOWN));
        }
        ASSERT_TRUE(game.Key(WXK_RETURN));
    }
    ASSERT_TRUE(back_home()) << "the message answered: at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(2));
}

// One day on the desk: the match by its instant result on a match day, else "Next Day".
void PlayDay(PlayedGame& game) {
    const int64_t before = KT_Game_Core->clock.now;
    if (GroupShown(game, "Match_Day")) {
        KT_Preferences().instant_result = 1;
        ASSERT_TRUE(game.Click("PCB_Match_Day"));
        ASSERT_TRUE(game.FramesUntil([&] { return game.ActiveMenu() == "home" && !GroupShown(game, "Match_Day"); }, 300))
            << "the result: at " << game.ActiveMenu();
        ASSERT_TRUE(game.Frames(4));
        return;
    }
    ASSERT_TRUE(GroupShown(game, "Next_Day"));
    const std::string date = game.TextOf("TXT_Date");
    ASSERT_TRUE(game.Click("PCB_Next_Day"));
    ASSERT_TRUE(game.FramesUntil([&] { return KT_Game_Core->clock.now > before && game.ActiveMenu() == "home"; }, 150))
        << "the next day: at " << game.ActiveMenu();
    ASSERT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") != date; }, 60)) << "the date shown moves on";
    ASSERT_TRUE(game.Frames(4));
}

// Ctrl+S to a new file, then Ctrl+O of it: no alert, and the game loaded is the one saved, its date and inbox shown.
void SaveAndLoadBack(PlayedGame& game, const std::string& name) {
    SCOPED_TRACE(name);
    const std::string save = std::string(BPC_System().GetPaths().GetSaveFolder().c_str()) + "/" + name;
    game.dialogs.save_names = {save};
    ASSERT_TRUE(game.Command('S', CMainFrame::ID_SAVE));
    ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300)) << "the save";
    ASSERT_TRUE(game.alerts.texts.empty()) << game.alerts.texts.front();
    ASSERT_TRUE(std::filesystem::exists(save));
    const day_state::State saved = day_state::Read(*KT_Game_Core);
    const int64_t now = KT_Game_Core->clock.now;
    const int32_t inbox = InboxCount();
    const std::string date = game.TextOf("TXT_Date");
    game.dialogs.open_names = {save};
    ASSERT_TRUE(game.Command('O', CMainFrame::ID_OPEN));
    ASSERT_TRUE(game.FramesUntil([&] { return game.dialogs.open_names.empty() && cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300))
        << "the load";
    ASSERT_TRUE(game.ReachMenu("home", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(6));
    ASSERT_TRUE(game.alerts.texts.empty()) << "loaded without an alert: " << game.alerts.texts.front();
    EXPECT_EQ(KT_Game_Core->clock.now, now);
    EXPECT_EQ(InboxCount(), inbox);
    EXPECT_EQ(day_state::First_Difference(saved, day_state::Read(*KT_Game_Core)), "") << "the game loaded is the one saved";
    EXPECT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") == date; }, 60)) << game.TextOf("TXT_Date");
}

// The desk after a load of the game saved on it: it shows whole, as when saved, and no screen but the desk is left in
// the stack (the load screen gone, not kept hidden to come back in the desk's place).
void ExpectDeskAlone(PlayedGame& game, const std::vector<DeskPart>& parts, const Pixels& desk, const std::string& stage) {
    ASSERT_TRUE(game.ReachMenu("home", 200)) << stage << ": at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(10));
    const std::vector<std::string> open = game.front_end.Open_Menu_Files();
    EXPECT_EQ(std::count(open.begin(), open.end(), "load"), 0) << stage << ": the load screen left the stack";
    game.CheckStage(stage, [&](const Pixels& p) {
        for (const DeskPart& part : parts) {
            size_t same = 0;
            for (const auto& [x, y] : part.ink) same += Near(p.At(x, y), desk.At(x, y), 10) ? 1 : 0;
            EXPECT_GT(same, part.ink.size() * 9 / 10) << part.name << ": the desk alone";
        }
        int changed = 0;
        for (int y = 0; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2) changed += Near(p.At(x, y), desk.At(x, y), 24) ? 0 : 1;
        EXPECT_LT(changed, 1280 * 720 / 4 / 50) << "pixels other than the desk's";
    });
}

// Loads in a row, of the game saved on the desk: twice from the hub's "Load Game", then by Ctrl+O, then from the
// hub again. Each ends on the desk alone, as saved, and "Next Day" then moves the date.
TEST(HubLoads, LoadsInARowFromTheHubEachEndOnTheDeskAlone) {
    PlayedGame game("hub-loads");
    game.Fresh_Folder("hub-loads-user");
    ASSERT_TRUE(game.Start()) << game.failed;
    NewGameToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string saved = std::string(BPC_System().GetPaths().GetSaveFolder().c_str()) + "/hub-loads.sav";
    game.dialogs.save_names = {saved};
    ASSERT_TRUE(game.Command('S', CMainFrame::ID_SAVE));
    ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300)) << "the save";
    ASSERT_TRUE(std::filesystem::exists(saved));
    ASSERT_TRUE(game.Frames(10));
    const Pixels desk = game.Shot();
    const std::vector<DeskPart> parts = DeskParts(game, desk);
    const std::string date = game.TextOf("TXT_Date");
    const Hub_Entry& load = HubEntryOf(HUB_OPTIONS, 2230);
    for (const char* way : {"hub", "hub again", "Ctrl+O", "hub after Ctrl+O"}) {
        SCOPED_TRACE(way);
        game.dialogs.open_names = {saved};
        if (std::string(way) == "Ctrl+O") {
            ASSERT_TRUE(game.Command('O', CMainFrame::ID_OPEN));
        } else {
            ASSERT_TRUE(game.Key(WXK_SPACE));
            ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 1; }, 60)) << "the hub rises";
            ASSERT_TRUE(game.Frames(4));
            ASSERT_TRUE(game.Click(game.InputElement((std::string("mnu_tb_") + kHubColumns[load.column]).c_str())));
            ASSERT_TRUE(game.Frames(4));
            ASSERT_TRUE(game.Click(game.InputElement(load.element)));
        }
        ASSERT_TRUE(game.FramesUntil([&] { return game.dialogs.open_names.empty(); }, 100)) << "the open dialog";
        ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300)) << "the load";
        EXPECT_TRUE(game.alerts.texts.empty()) << game.alerts.texts.front();
        ExpectDeskAlone(game, parts, desk, std::string("desk after load by ") + way);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(game.TextOf("TXT_Date"), date);
    }
    ASSERT_TRUE(game.FramesUntil([&] { return GroupShown(game, "Next_Day"); }, 60)) << "the day button";
    PlayDay(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    EXPECT_TRUE(game.Quit());
}

// A refused load while the user has no club: at the club choice of a new game, and on the desk after he resigned,
// by Ctrl+O and by the hub's load screen. The alert names the file; the screen, the date, the inbox and the game
// stay as they were, and the game goes on from there: a job at another club taken by a double click saves and loads.
TEST(ClublessLoads, ARefusedLoadWithoutTheUsersClubKeepsTheRunningGame) {
    PlayedGame game("clubless");
    game.Fresh_Folder("clubless-user");
    game.dialogs.window_alerts = true;
    ASSERT_TRUE(game.Start()) << game.failed;
    const std::filesystem::path saves = BPC_System().GetPaths().GetSaveFolder().c_str();
    std::filesystem::create_directories(saves);
    const std::filesystem::path noise = saves / "noise.sav";
    {
        std::mt19937 random(911);
        std::string bytes(4096, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
        std::ofstream(noise, std::ios::binary) << bytes;
    }
    // The refused load asked by `ask`: one alert naming the file, and the game as it was on the same screen.
    const auto refused = [&](const std::string& menu, const std::function<bool()>& ask) {
        const day_state::State before = day_state::Read(*KT_Game_Core);
        const int64_t now = KT_Game_Core->clock.now;
        game.dialogs.open_names = {noise.string()};
        ask();
        ktpc_display::RunUntil([&] { return !game.alerts.texts.empty() || !game.alive; }, 500);
        ASSERT_TRUE(game.alive) << "the game goes on";
        ASSERT_EQ(game.alerts.texts.size(), 1u) << "one alert; at " << game.ActiveMenu();
        // The core string's words, the file's name in its first place.
        const std::string told = game.alerts.texts.front();
        const std::string words = KT_Get_Core_String(483);
        const std::string lead = words.substr(0, words.find("%s"));
        EXPECT_EQ(told.rfind(lead + noise.filename().string(), 0), 0u) << told;
        game.alerts.texts.clear();
        ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300));
        ASSERT_TRUE(game.ReachMenu(menu, 200)) << "the screen stays: at " << game.ActiveMenu();
        ASSERT_TRUE(game.Frames(10));
        EXPECT_EQ(KT_Game_Core->clock.now, now);
        EXPECT_EQ(day_state::First_Difference(before, day_state::Read(*KT_Game_Core)), "") << "the game as it was";
    };

    // The club choice of a new game: the refusal leaves it there, and the chosen club's desk follows.
    ktpc_play::NewGameToClubChoice(game, kTypedName);
    ASSERT_FALSE(HasFatalFailure());
    {
        SCOPED_TRACE("the club choice");
        refused("club_selection", [&] { return game.Command('O', CMainFrame::ID_OPEN); });
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(game.Click("Confirm"));
    ASSERT_TRUE(game.ReachMenu("home", 400)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(10));
    ASSERT_NE(Get_User_Club(), nullptr);

    // He resigns: on the desk without a club, by Ctrl+O and by the hub's load screen.
    const cID old_club = UserClub();
    ASSERT_EQ(KT_Current_User()->Resign(), 1);
    ASSERT_TRUE(game.Frames(10));
    ASSERT_EQ(Get_User_Club(), nullptr);
    const std::string date = game.TextOf("TXT_Date");
    const int32_t inbox = InboxCount();
    {
        SCOPED_TRACE("Ctrl+O without a club");
        refused("home", [&] { return game.Command('O', CMainFrame::ID_OPEN); });
        ASSERT_FALSE(HasFatalFailure());
    }
    {
        SCOPED_TRACE("the hub's load screen without a club");
        const Hub_Entry& load = HubEntryOf(HUB_OPTIONS, 2230);
        refused("home", [&] {
            return game.Key(WXK_SPACE) &&
                   game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 1; }, 60) && game.Frames(4) &&
                   game.Click(game.InputElement((std::string("mnu_tb_") + kHubColumns[load.column]).c_str())) &&
                   game.Frames(4) && game.Click(game.InputElement(load.element));
        });
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(Get_User_Club(), nullptr);
    EXPECT_EQ(InboxCount(), inbox);
    game.CheckStage("clubless desk after the refusals", [&](const Pixels& p) { game.ExpectText(p, "TXT_Date", date); });
    // A job at a club other than the one he left, taken from the job offers by a double click on "Take the job": the
    // second click changes nothing, his one contract is with the new club, and the game saved then loads. No hub entry
    // leads to the offers: the flow opens them over the desk as the hub opens its screens.
    const cID user = Get_User_ID(nullptr);
    cFR_Flow& flow = game.front_end.Get_Flow();
    ASSERT_NE(Hub_Open_Over_Desk(flow.Get_System(), flow.Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, 1445)), nullptr, user, false),
              nullptr);
    ASSERT_TRUE(game.ReachMenu("manager_jobs", 200)) << "at " << game.ActiveMenu();
    auto* jobs = dynamic_cast<cUIP_SpreadSheet*>(game.Element("Jobs"));
    ASSERT_NE(jobs, nullptr);
    ASSERT_TRUE(game.FramesUntil([&] { return jobs->GetStore() != nullptr && jobs->GetStore()->GetCount() > 0; }, 60))
        << "clubs offering a job";
    ASSERT_TRUE(game.Frames(6));
    int32_t row = 0;
    while (row < jobs->GetStore()->GetCount() && cID::FromValue(jobs->GetStore()->GetAt(row)) == old_club) ++row;
    ASSERT_LT(row, jobs->GetStore()->GetCount()) << "another club";
    const cID club = ClickSheetRow(game, *jobs, row);
    ASSERT_EQ(club, cID::FromValue(jobs->GetStore()->GetAt(row)));
    ASSERT_NE(club, old_club);
    ASSERT_TRUE(DoubleClick(game, "TakeJob"));
    EXPECT_EQ(UserClub(), club) << "the job taken";
    EXPECT_EQ(LiveContracts(club, user), 1) << "the second click made no second contract";
    EXPECT_EQ(LiveContracts(old_club, user), 0);
    BackToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    SaveAndLoadBack(game, "clubless-job.sav");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(UserClub(), club);
    EXPECT_EQ(LiveContracts(club, user), 1) << "after the load";
    EXPECT_TRUE(game.Quit());
}

// A training centre ordered on the first day from the club's facilities: days on until the chairman says it is
// built, his message talked over, and the game saved then loads as it was.
TEST(BuiltCentre, AGameWithABuiltTrainingCentreSavesAndLoadsOnceTheChairmanSaysSo) {
    constexpr int32_t kBuildingFinished = 1789;
    // The first row of the catalogue: the lowest training ground, built in a fortnight.
    constexpr int kBuildDays = 14;
    PlayedGame game("built-centre");
    game.Fresh_Folder("built-centre-user");
    game.dialogs.window_alerts = true;
    ASSERT_TRUE(game.Start()) << game.failed;
    NewGameToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    OpenHubEntry(game, HubEntryOf(HUB_CLUB, 5668));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(game.Element("Catalogue"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(game.FramesUntil([&] { return sheet->GetStore() != nullptr && sheet->GetStore()->GetCount() > 0; }, 60))
        << "training centres on sale";
    const Rect rows = BoxOf(*sheet);
    for (const wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        game.SendMouse(type, rows.x + 60, rows.y + 38);
        ASSERT_TRUE(game.Frames(1));
    }
    ASSERT_TRUE(game.Frames(2));
    const std::string state_before = game.TextOf("TrainingState");
    ASSERT_TRUE(game.Click("Build"));
    ASSERT_TRUE(game.Frames(6));
    EXPECT_NE(game.TextOf("TrainingState"), state_before) << "the order shows in the centre's state";
    BackToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // Days on until the chairman says it is built, the building's days but the last by the core alone; the messages
    // before it answered.
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    for (int day = 1; day < kBuildDays && inbox.Find_Message_By_Type(kBuildingFinished) == cKT_InformerSystem::NOT_FOUND; ++day) {
        ktpc_play::AdvanceCoreDay();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    ASSERT_EQ(inbox.Find_Message_By_Type(kBuildingFinished), cKT_InformerSystem::NOT_FOUND) << "built before its days";
    ASSERT_TRUE(game.Frames(10));
    for (int step = 0; step < 40 && inbox.Find_Message_By_Type(kBuildingFinished) == cKT_InformerSystem::NOT_FOUND; ++step) {
        if (ktpc_play::ShownReply(game) != nullptr) {
            AnswerWaiting(game, false);
        } else {
            PlayDay(game);
        }
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    ASSERT_NE(inbox.Find_Message_By_Type(kBuildingFinished), cKT_InformerSystem::NOT_FOUND) << "the chairman's message";
    // Talked over: every waiting message answered, his among them.
    for (int step = 0; step < 20 && ktpc_play::ShownReply(game) != nullptr; ++step) {
        AnswerWaiting(game, false);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    SaveAndLoadBack(game, "built-centre.sav");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    EXPECT_TRUE(game.Quit());
}

// The first days of a new game, each waiting message answered one way and the next the other (Yes and No; a talk's
// first answer and another), the game saved and loaded by Ctrl+S and Ctrl+O every other day: every save loads as it
// was, its date and inbox shown.
TEST(AnsweredDays, TheFirstDaysMessagesAnsweredEachWaySaveAndLoad) {
    constexpr int64_t kDays = 6;
    PlayedGame game("answered");
    game.Fresh_Folder("answered-user");
    game.dialogs.window_alerts = true;
    ASSERT_TRUE(game.Start()) << game.failed;
    NewGameToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    bool other_way = false;
    const int64_t start = KT_Game_Core->clock.now;
    int saves = 0;
    int64_t saved_day = 0;
    for (int step = 0; step < 200 && KT_Game_Core->clock.now < start + kDays * cKT_Core::DAY_MINUTES; ++step) {
        if (ktpc_play::ShownReply(game) != nullptr) {
            AnswerWaiting(game, other_way);
            other_way = !other_way;
        } else {
            PlayDay(game);
        }
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Saved on a desk that waits for nothing but the next day.
        const int64_t day = (KT_Game_Core->clock.now - start) / cKT_Core::DAY_MINUTES;
        if (day - saved_day >= 2 && ktpc_play::ShownReply(game) == nullptr && GroupShown(game, "Next_Day")) {
            saved_day = day;
            SaveAndLoadBack(game, "answered-" + std::to_string(++saves) + ".sav");
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
        }
    }
    EXPECT_GE(KT_Game_Core->clock.now, start + kDays * cKT_Core::DAY_MINUTES) << "the days played";
    EXPECT_GE(saves, kDays / 2 - 1);
    EXPECT_TRUE(game.Quit());
}

// One step on the desk: a question it waits on answered by its shown reply (0), else "Next Day" played until the
// date moves (1); -1 when neither could be done.
int DeskStep(PlayedGame& game) {
    const int64_t before = KT_Game_Core->clock.now;
    if (!GroupShown(game, "Next_Day")) {
        const char* reply = ktpc_play::ShownReply(game);
        EXPECT_NE(reply, nullptr) << "the desk waits for an answer it does not offer";
        if (reply == nullptr || !game.Click(reply) || !game.Frames(10)) return -1;
        return 0;
    }
    if (!game.Click("PCB_Next_Day")) return -1;
    const bool moved = game.FramesUntil([&] { return KT_Game_Core->clock.now > before && game.ActiveMenu() == "home"; }, 100);
    EXPECT_TRUE(moved) << "the next day";
    return moved ? 1 : -1;
}

// Days on by "Next Day" past the month's pay day: the finances show the staff's wages paid.
void Staff_Wages_Paid(PlayedGame& game, cKT_User& user) {
    cKT_Accounts& accounts = user.accounts;
    const auto wages = [&] { return accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::STAFF_WAGES]; };
    for (int step = 0; step < 24 && wages() == 0; ++step) ASSERT_GE(DeskStep(game), 0);
    int64_t monthly = 0;
    for (const cID holder : {PostHolder(KTCORE_TYPEID_Coach), PostHolder(KTCORE_TYPEID_Scout), PostHolder(KTCORE_TYPEID_Physio)})
        if (const cKT_Contract* contract = KT_Contracts().Find_Contract(UserClub(), holder))
            monthly += KT_Contract_Facts_Of(*contract).salary / 12;
    ASSERT_GT(monthly, 0);
    EXPECT_GE(wages(), monthly) << "the hired staff's wages paid";
    OpenHubEntry(game, HubEntryOf(HUB_MANAGER, 1444));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string shown = game.TextOf("StaffWages");
    EXPECT_NE(shown.find_first_of("123456789"), std::string::npos) << "the staff's wages on the finances: " << shown;
    game.CheckStage("finances staff wages", [&](const Pixels& p) {
        const Rect box = BoxOf(*game.Element("StaffWages"));
        EXPECT_GE(p.Count(box, [](const Rgb& q) { return q.r > 235 && q.g > 235 && q.b > 235; }), 12) << "its glyphs";
    });
}

// Each staff post's search lists candidates for it and "Hire" puts the chosen one in it, once, replacing the
// holder under contract, his wage on his profile; pressed twice, or a free scout's and a free physio's double
// clicked, the second press changes nothing: one contract, and the game saved then loads. The hired coach and scout
// are then released from their profiles (the question answered no, then yes, the pay-off booked), the desk offers
// the post for hire and a second visit of the search fills the empty post. On the month's pay day the finances
// show the staff's wages paid.
TEST(PlayStaff, EachPostIsHiredAndAHiredHolderReleasedWithHisPayOff) {
    const struct {
        int32_t column;
        const uint16_t* type;  // set as the game starts
        uint16_t profile;
        const char* post;
        bool release_after;
        bool free_double_clicked;
    } cases[] = {{HUB_COACH, &KTCORE_TYPEID_Coach, 807, "Coach", true, false},
                 {HUB_SCOUT, &KTCORE_TYPEID_Scout, 1203, "Scout", true, true},
                 {HUB_PHYSIO, &KTCORE_TYPEID_Physio, 1382, "Physio", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.post);
        // Each post in a new game of its own.
        PlayedGame game("staff");
        game.Fresh_Folder(std::string("staff-user-") + c.post);
        ASSERT_TRUE(game.Start()) << game.failed;
        NewGameToDesk(game);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        cKT_User* user = KT_Current_User();
        ASSERT_NE(user, nullptr);
        // The search's first candidate hired into the post; his profile names him and shows his wage.
        bool refilling = false;  // the second search fills the post its holder's release emptied
        const auto hire = [&] {
            const cID before = PostHolder(*c.type);
            OpenHubEntry(game, HubEntryOf(c.column, HUB_STAFF_SEARCH_NODE));
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(game.Element("Candidates"));
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(game.FramesUntil([&] { return sheet->GetStore() != nullptr && sheet->GetStore()->GetCount() > 0; }, 60))
                << "candidates for the " << c.post;
            for (int32_t row = 0; row < sheet->GetStore()->GetCount(); ++row) {
                const cID id = cID::FromValue(sheet->GetStore()->GetAt(row));
                EXPECT_EQ(id.GetTypeIndex(), *c.type);
                EXPECT_NE(KT_Find_Person(id)->Get_Club_ID(nullptr), UserClub()) << "not of his own club";
            }
            // The first row clicked once the list has settled, or the first free one's in view: the one under the
            // cursor is hired.
            ASSERT_TRUE(game.Frames(10));
            int32_t row = 0;
            if (c.free_double_clicked) {
                const int32_t shown = std::min(sheet->GetStore()->GetCount(), BoxOf(*sheet).h / sheet->GetRowHeightPixels() - 1);
                while (row < shown && KT_Find_Person(cID::FromValue(sheet->GetStore()->GetAt(row)))->Get_Club_ID(nullptr) != cID())
                    ++row;
                ASSERT_LT(row, shown) << "a free " << c.post << " in view";
            }
            const cID chosen = ClickSheetRow(game, *sheet, row);
            ASSERT_EQ(chosen.GetTypeIndex(), *c.type);
            if (c.free_double_clicked) {
                ASSERT_EQ(chosen, cID::FromValue(sheet->GetStore()->GetAt(row))) << "the free one's row chosen";
                ASSERT_EQ(KT_Find_Person(chosen)->Get_Club_ID(nullptr), cID());
            }
            EXPECT_EQ(game.TextOf("Label_name"), c.post) << "the post being filled";
            game.CheckStage(std::string("staff search ") + c.post, [&](const Pixels& p) {
                EXPECT_NE(ShownTitle(game, p, game.TextOf("Heading")), nullptr) << "the staff search's heading";
            });
            const KT_Money balance = user->accounts.current_balance;
            if (c.free_double_clicked) {
                ASSERT_TRUE(DoubleClick(game, "Hire"));
                EXPECT_EQ(PostHolder(*c.type), chosen);
            } else {
                for (int press = 0; press < 2; ++press) {
                    ASSERT_TRUE(game.Click("Hire"));
                    ASSERT_TRUE(game.Frames(6));
                    EXPECT_EQ(PostHolder(*c.type), chosen) << "press " << press;
                }
            }
            EXPECT_EQ(LiveContracts(UserClub(), chosen), 1) << "the second press made no second contract";
            EXPECT_NE(before, chosen);
            EXPECT_EQ(user->accounts.current_balance, balance) << "hiring moves no money at once";
            const cKT_Contract* contract = KT_Contracts().Find_Contract(UserClub(), chosen);
            ASSERT_NE(contract, nullptr) << "his wages come from his contract";
            const int32_t wage = KT_Contract_Facts_Of(*contract).salary;
            EXPECT_GT(wage, 0);
            EXPECT_EQ(Home_State().missing_staff_type, 0) << "no post left empty";
            BackToDesk(game);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            if (c.free_double_clicked && !refilling) {
                SaveAndLoadBack(game, std::string("staff-") + c.post + ".sav");
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
                // The load made the game's people anew.
                user = KT_Current_User();
                ASSERT_NE(user, nullptr);
                EXPECT_EQ(PostHolder(*c.type), chosen);
                EXPECT_EQ(LiveContracts(UserClub(), chosen), 1) << "after the load";
            }
            OpenHubEntry(game, HubEntryOf(c.column, c.profile));
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            char name[64] = {};
            KT_Find_Person(chosen)->Get_Short_Name(name, sizeof name);
            EXPECT_EQ(game.TextOf("Value_name"), name) << "his name on his screen";
            EXPECT_NE(game.TextOf("Value_wages").find_first_of("0123456789"), std::string::npos)
                << "his wage on his screen: " << game.TextOf("Value_wages");
            game.CheckStage(std::string("profile ") + c.post, [&](const Pixels& p) {
                for (const char* field : {"Value_name", "Value_wages"}) {
                    const Rect box = BoxOf(*game.Element(field));
                    EXPECT_GE(p.Count(box, [](const Rgb& q) { return q.r > 235 && q.g > 235 && q.b > 235; }), 12) << field;
                }
            });
            BackToDesk(game);
        };
        const cID starting = PostHolder(*c.type);
        ASSERT_NE(starting.GetItemIndex(), 0) << "a new game's club has its " << c.post;
        EXPECT_NE(KT_Contracts().Find_Contract(UserClub(), starting), nullptr) << "the starting one is under contract";
        EXPECT_GT(KT_Find_Person(starting)->Get_Release_Cost(), 0) << "and would cost a pay-off";
        hire();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        if (!c.release_after) {
            Staff_Wages_Paid(game, *user);
            EXPECT_TRUE(game.Quit());
            continue;
        }
        const cID held = PostHolder(*c.type);
        const int32_t pay_off = KT_Find_Person(held)->Get_Release_Cost();
        EXPECT_GT(pay_off, 0) << "a contract of a year or more costs a pay-off";
        char name[64] = {};
        KT_Find_Person(held)->Get_Short_Name(name, sizeof name);
        const KT_Money balance = user->accounts.current_balance;
        OpenHubEntry(game, HubEntryOf(c.column, c.profile));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Answered no, he stays; answered yes, he goes.
        const size_t asked = game.dialogs.shown.size();
        for (const auto answer : {cAPP_ScriptedDialogs::PRESS_CANCEL, cAPP_ScriptedDialogs::PRESS_OK}) {
            game.dialogs.actions = {answer};
            ASSERT_TRUE(game.Click("Release"));
            ASSERT_TRUE(game.FramesUntil([&] { return game.dialogs.actions.empty(); }, 60)) << "the question";
            ASSERT_TRUE(game.Frames(2));
            EXPECT_EQ(PostHolder(*c.type) == held, answer == cAPP_ScriptedDialogs::PRESS_CANCEL);
        }
        ASSERT_EQ(game.dialogs.shown.size(), asked + 2);
        EXPECT_NE(game.dialogs.shown.back().text.find(name), std::string::npos) << game.dialogs.shown.back().text;
        EXPECT_EQ(PostHolder(*c.type).GetItemIndex(), 0) << "the post is empty";
        EXPECT_EQ(user->accounts.current_balance, balance - pay_off) << "his pay-off booked once";
        BackToDesk(game);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The desk offers the empty post for hire, and the search (a second visit) fills it.
        EXPECT_TRUE(game.FramesUntil([&] { return Home_State().missing_staff_type == *c.type; }, 100));
        refilling = true;
        hire();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_NE(PostHolder(*c.type).GetItemIndex(), 0) << "the empty post filled";
        EXPECT_TRUE(game.Quit());
    }
}

// The board's request for funds: the answer comes to the inbox, granted money shows in the balance and the accounts'
// other income once; asked again within the month, the button is off and says why, days on by "Next Day" too.
TEST(PlayBoard, FundsAskedOnceAreGrantedAndASecondAskIsRefusedAsTooSoon) {
    PlayedGame game("board");
    game.Fresh_Folder("board-user");
    ASSERT_TRUE(game.Start()) << game.failed;
    NewGameToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    const Hub_Entry& board = HubEntryOf(HUB_MANAGER, 1201);
    OpenHubEntry(game, board);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(user->Board_Request_Refusal(cKT_User::REQUEST_FUNDS), 0);
    EXPECT_EQ(game.TextOf("FundsRefused").find_first_not_of(' '), std::string::npos) << "no reason while it may be asked";
    EXPECT_TRUE(game.Element("AskFunds")->IsFocusable());
    const KT_Money balance = user->accounts.current_balance;
    const KT_Money other = user->accounts.tallies[0][cKT_User::INCOME_OTHER];
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(game.Click("AskFunds"));
        ASSERT_TRUE(game.Frames(12));
    }
    const int32_t granted = inbox.Find_Message_By_Type(cKT_User::MESSAGE_FUNDS_GRANTED);
    const int32_t refused = inbox.Find_Message_By_Type(cKT_User::MESSAGE_FUNDS_REFUSED);
    ASSERT_NE(granted, cKT_InformerSystem::NOT_FOUND) << "the board grants a new club's manager funds";
    EXPECT_EQ(refused, cKT_InformerSystem::NOT_FOUND);
    const KT_Money amount = user->accounts.current_balance - balance;
    EXPECT_GT(amount, 0) << "granted funds in the balance";
    EXPECT_EQ(user->accounts.tallies[0][cKT_User::INCOME_OTHER] - other, amount) << "booked once as other income";
    const std::string too_soon = KT_Get_Core_String(cKT_User::REFUSED_FUNDS_RECENTLY);
    game.CheckStage("board asked", [&](const Pixels& p) { game.ExpectText(p, "FundsRefused", too_soon); });
    EXPECT_FALSE(game.Element("AskFunds")->IsFocusable()) << "the button is off";
    BackToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Days on, the answer read on the desk, and the board still says it is too soon.
    for (int day = 0, steps = 0; day < 2 && steps < 20; ++steps) {
        const int step = DeskStep(game);
        ASSERT_GE(step, 0);
        day += step;
    }
    OpenHubEntry(game, board);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(user->Board_Request_Refusal(cKT_User::REQUEST_FUNDS), cKT_User::REFUSED_FUNDS_RECENTLY);
    const KT_Money later = user->accounts.current_balance;
    ASSERT_TRUE(game.Click("AskFunds"));
    ASSERT_TRUE(game.Frames(12));
    EXPECT_EQ(user->accounts.current_balance, later) << "refused, no money moves";
    game.CheckStage("board asked again", [&](const Pixels& p) { game.ExpectText(p, "FundsRefused", too_soon); });
    EXPECT_TRUE(game.Quit());
}

// The desk's message list scrolled by its bar held by the button: days on until the list is five longer than its
// three modules, the bar held at its track's top and dragged to its end moves the modules to the list's last page (the
// thumb with it), and letting go answers no message and leaves the focus where it was.
TEST(PlayDeskScroll, TheMessageListFollowsItsBarDraggedWithTheButtonHeld) {
    PlayedGame game("desk-scroll");
    game.Fresh_Folder("desk-scroll-user");
    ASSERT_TRUE(game.Start()) << game.failed;
    NewGameToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (int day = 0; day < 12 && Home_State().list.GetCount() < 8; ++day) {
        const int64_t before = KT_Game_Core->clock.now;
        if (!GroupShown(game, "Next_Day")) break;
        ASSERT_TRUE(game.Click("PCB_Next_Day"));
        ASSERT_TRUE(game.FramesUntil([&] { return KT_Game_Core->clock.now > before && game.ActiveMenu() == "home"; }, 100));
        ASSERT_TRUE(game.Frames(4));
    }
    const int32_t count = Home_State().list.GetCount();
    // Five rows past the modules: each quarter of the track moves the list on.
    ASSERT_GE(count, 8) << "a list longer than the modules";
    auto* bar = dynamic_cast<cUIP_ScrollBar*>(game.Element("sb_modulescroll"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsFocusable()) << "the keys never reach the bar";
    ASSERT_EQ(bar->GetDataIndex(), 0);
    const cUI_Base* focused = cUI_System::Get()->GetFocusedElement();
    const cKT_IMBase* first_shown = Home_Screen_Selected_Message();
    const Rect box = BoxOf(*bar);
    // White thumb pixels in the bar's upper and lower halves.
    const auto thumb = [&](const Pixels& p, bool upper) {
        const Rect half{box.x, upper ? box.y : box.y + box.h / 2, box.w, box.h / 2};
        return p.Count(half, [](const Rgb& q) { return q.r > 230 && q.g > 230 && q.b > 230; });
    };
    const Pixels before = game.Shot();
    EXPECT_GT(thumb(before, true), 20 * thumb(before, false) + 20) << "the thumb at the top";
    // The track runs 16 pixels inside the bar's ends; 32 pixels short of its length.
    const int x = box.CentreX(), top = box.y + 17, end = box.y + box.h - 16;

    game.SendMouse(wxEVT_MOTION, x, top);
    game.SendMouse(wxEVT_LEFT_DOWN, x, top);
    ASSERT_TRUE(game.Frames(2));
    int32_t was = 0;
    for (int step = 1; step <= 4; ++step) {
        game.SendMouse(wxEVT_MOTION, x + 1, top + (end - top) * step / 4, true);
        ASSERT_TRUE(game.Frames(2));
        EXPECT_GT(bar->GetDataIndex(), was) << "step " << step;
        was = bar->GetDataIndex();
    }
    game.SendMouse(wxEVT_LEFT_UP, x + 1, end);
    ASSERT_TRUE(game.Frames(4));
    EXPECT_EQ(bar->GetDataIndex(), count - 3) << "the list's last page";
    EXPECT_EQ(Home_State().list.GetCount(), count) << "no message answered by letting go";
    EXPECT_EQ(cUI_System::Get()->GetFocusedElement(), focused);
    const cKT_IMBase* shown = Home_Screen_Selected_Message();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, first_shown) << "the modules show the later messages";
    const Pixels after = game.Shot();
    EXPECT_GT(thumb(after, false), 20 * thumb(after, true) + 20) << "the thumb at the bottom";
    EXPECT_TRUE(game.Quit());
}

}  // namespace KT_UNITY_FILE
}  // namespace
