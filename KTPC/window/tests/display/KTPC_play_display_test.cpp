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
#include <vector>

#include "CKTPCView.h"
#include "CMainFrame.h"
#include "BPC_TypeIDs.h"
#include "KTPC_FrameCapture.h"
#include "KTPC_Program.h"
#include "FR_Hub_Table.h"
#include "UI_TypeIDs.h"
#include "FR_Screen_Home.h"
#include "KT_DayState.h"
#include "PixelRegions.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"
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
#include "cUIP_SelectBox.h"
#include "cUIP_SpreadSheet.h"
#include "cUIP_TickBox.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_Text.h"
#include "cUI_System.h"
#include "FR_Questions.h"
#include "FR_Screen_Match.h"
#include "KT_Prefs.h"
#include "cKTME_Control.h"
#include "cKTME_Team.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Country.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ktpc_display::AlertWatch;
using ktpc_display::CapturingDisplay;
using pixel_regions::Pixels;
using pixel_regions::Rect;
using pixel_regions::Rgb;

constexpr const char* kTypedName = "Kim Lee";
constexpr const char* kSaveName = "played.sav";
// What the first run leaves for the second beside the saved game: the game as it stood when saved.
constexpr const char* kStateName = "played.state";

// The user folder both runs share (the preferences, the saves), and the folder failing stages' pictures go to.
std::filesystem::path PlayFolder() { return std::filesystem::path(KT_PLAY_FOLDER); }

// Pixels of the picture, rows from the top, written as a PNG.
void SavePng(const Pixels& picture, const std::string& path) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(ktpc_display::Screenshot::kWidth) * ktpc_display::Screenshot::kHeight * 3);
    for (int y = 0; y < ktpc_display::Screenshot::kHeight; ++y)
        for (int x = 0; x < ktpc_display::Screenshot::kWidth; ++x) {
            const Rgb p = picture.At(x, y);
            rgb.push_back(static_cast<uint8_t>(p.r));
            rgb.push_back(static_cast<uint8_t>(p.g));
            rgb.push_back(static_cast<uint8_t>(p.b));
        }
    lodepng::encode(path, rgb, ktpc_display::Screenshot::kWidth, ktpc_display::Screenshot::kHeight, LCT_RGB, 8);
}

int DistinctColours(const Pixels& picture) {
    std::set<int> colours;
    for (int y = 0; y < ktpc_display::Screenshot::kHeight; y += 3)
        for (int x = 0; x < ktpc_display::Screenshot::kWidth; x += 3) {
            const Rgb p = picture.At(x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    return static_cast<int>(colours.size());
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The element's box in window pixels (the window is the layout's size at this quality).
Rect BoxOf(const cUI_Base& e) {
    return {static_cast<int>(e.GetLeft()), static_cast<int>(e.GetTop()), static_cast<int>(e.GetRight() - e.GetLeft()),
            static_cast<int>(e.GetBottom() - e.GetTop())};
}

// The scripted dialogs, whose information alerts (the form without OK) rise as the window's own alert when asked:
// the alert's text is then read from the dialog the user sees.
class WindowAlertDialogs : public cAPP_ScriptedDialogs {
public:
    int32_t Ask(const char* text, int32_t question) override {
        const int32_t answer = cAPP_ScriptedDialogs::Ask(text, question);
        return window_alerts && question == 0 ? window.Ask(text, question) : answer;
    }
    bool window_alerts = false;

private:
    cKTPC_Dialogs window;
};

// The game run as the program runs it, on its own window, with the scripted dialogs answering.
class PlayedGame {
public:
    explicit PlayedGame(const char* suite) : suite(suite) {}
    ~PlayedGame() { Quit(false); }

    // The program's start in the shared user folder; false with the reason recorded when it did not reach frames.
    bool Start() {
        BPC_Error().ResetForTests();
        old_cwd = std::filesystem::current_path();
        setenv("XDG_DATA_HOME", user_folder.c_str(), 1);
        std::filesystem::current_path(KT_DATA_FOLDER);
        KTPC_Prepare_Program();
        APP_SetDialogs(&dialogs);
        const char* argv[] = {"KTPC", "nosound"};
        if (KTPC_Open_Game(window, &front_end, 2, argv) != 0) {
            failed = "the start: " + (alerts.texts.empty() ? std::string(BPC_Error().GetMessage().c_str()) : alerts.texts.front());
            return false;
        }
        frame = window.GetFrame();
        alive = frame;
        cAPP_PC_Main::GetCurrent()->display = &display;
        started = true;
        return Frames(5);
    }

    // The window's close box, the quit question answered yes; true once the window and the game are gone.
    bool Quit(bool expect_question = true) {
        if (!started) return true;
        started = false;
        if (alive) {
            dialogs.actions = {cAPP_ScriptedDialogs::PRESS_OK};
            const size_t asked = dialogs.shown.size();
            frame->Close();
            ktpc_display::RunUntil([&] { return !alive; }, 500);
            if (expect_question) {
                EXPECT_EQ(dialogs.shown.size(), asked + 1) << "the quit question while a game runs";
            }
        }
        const bool gone = !alive && cAPP_PC_Main::GetCurrent() == nullptr;
        APP_SetDialogs(nullptr);
        std::filesystem::current_path(old_cwd);
        return gone;
    }

    // `count` more frames painted; false when the game stopped or an alert rose meanwhile.
    bool Frames(int count) {
        if (!alive) return false;
        const int64_t target = frame->GetView()->GetFrameCount() + count;
        ktpc_display::RunUntil([&] { return !alive || frame->GetView()->GetFrameCount() >= target; }, 100 * count);
        return alive && frame->GetView()->GetFrameCount() >= target && alerts.texts.empty();
    }
    // Frames until `done` holds, at most `most`.
    bool FramesUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most && !done(); ++i)
            if (!Frames(1)) return false;
        return done();
    }

    // The menu file the flow's active menu shows, or nothing.
    std::string ActiveMenu() {
        if (!alive) return "";
        const auto* menu = dynamic_cast<cFR_Menu*>(front_end.Get_Flow().Get_Active_Menu());
        return menu != nullptr ? menu->Get_File_Name() : std::string();
    }
    bool ReachMenu(const std::string& file, int most) {
        return FramesUntil([&] { return ActiveMenu() == file; }, most);
    }
    cUI_Scene* Scene() {
        auto* menu = alive ? dynamic_cast<cFR_Menu*>(front_end.Get_Flow().Get_Active_Menu()) : nullptr;
        return menu != nullptr ? menu->GetScene() : nullptr;
    }
    cUI_Base* Element(const char* name) {
        cUI_Scene* scene = Scene();
        return scene != nullptr ? scene->FindElementByName(name) : nullptr;
    }
    // An element of the scene that takes the input (the hub's, while it lies over the menu).
    cUI_Base* InputElement(const char* name) {
        cUI_Scene* scene = alive && cUI_System::Get() != nullptr ? cUI_System::Get()->GetCurrentScene() : nullptr;
        return scene != nullptr ? scene->FindElementByName(name) : nullptr;
    }
    std::string TextOf(const char* name) {
        auto* text = dynamic_cast<cUI_Text*>(Element(name));
        return text != nullptr ? text->GetText() : std::string("<no text element " + std::string(name) + ">");
    }

    // Input as the toolkit hands it to the view's canvas.
    wxWindow* Input() { return frame->GetView()->GetInputWindow(); }
    void SendKey(wxEventType type, int code, int unicode = 0) {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.m_uniChar = static_cast<wxChar>(unicode);
        event.m_controlDown = ctrl;
        event.SetEventObject(Input());
        Input()->GetEventHandler()->ProcessEvent(event);
    }
    void SendMouse(wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(Input());
        Input()->GetEventHandler()->ProcessEvent(event);
    }
    // A key pressed and released, a frame between.
    bool Key(int code) {
        SendKey(wxEVT_KEY_DOWN, code);
        if (!Frames(1)) return false;
        SendKey(wxEVT_KEY_UP, code);
        return Frames(2);
    }
    // Each character typed as the desktop sends it: the key down, the character, the key up.
    bool Type(const std::string& text) {
        for (const char c : text) {
            const int key = c == ' ' ? static_cast<int>(WXK_SPACE) : std::toupper(static_cast<unsigned char>(c));
            SendKey(wxEVT_KEY_DOWN, key);
            SendKey(wxEVT_CHAR, c == ' ' ? key : c, c);
            SendKey(wxEVT_KEY_UP, key);
            if (!Frames(1)) return false;
        }
        return Frames(2);
    }
    // The pointer moved onto the element's centre and the left button clicked there.
    bool Click(cUI_Base* element) {
        if (element == nullptr) return false;
        const Rect box = BoxOf(*element);
        SendMouse(wxEVT_MOTION, box.CentreX(), box.CentreY());
        if (!Frames(1)) return false;
        SendMouse(wxEVT_LEFT_DOWN, box.CentreX(), box.CentreY());
        if (!Frames(1)) return false;
        SendMouse(wxEVT_LEFT_UP, box.CentreX(), box.CentreY());
        return Frames(2);
    }
    bool Click(const char* name) { return Click(Element(name)); }
    // Ctrl with a letter: the frame's accelerator turns it into its command.
    bool Command(int letter, int id) {
        ctrl = true;
        SendKey(wxEVT_KEY_DOWN, WXK_CONTROL);
        SendKey(wxEVT_KEY_DOWN, letter);
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
        SendKey(wxEVT_KEY_UP, letter);
        ctrl = false;
        SendKey(wxEVT_KEY_UP, WXK_CONTROL);
        return Frames(2);
    }

    // The next frame's picture, read back before its present.
    Pixels Shot() {
        display.taken = false;
        display.wanted = 1;
        ktpc_display::RunUntil([&] { return !alive || display.taken; }, 500);
        return display.shot.Pixels();
    }
    // The stage's picture checked: no blank window, then the stage's own checks. A stage with failures leaves
    // its picture as a PNG.
    void CheckStage(const std::string& stage, const std::function<void(const Pixels&)>& checks) {
        SCOPED_TRACE(stage);
        const Pixels picture = Shot();
        const bool had = ::testing::Test::HasFailure();
        EXPECT_GT(DistinctColours(picture), 8) << "a drawn picture, not a blank window";
        checks(picture);
        // Every stage's picture on request (a developer's look).
        if (const char* folder = std::getenv("KT_PLAY_PICTURES")) SavePng(picture, std::string(folder) + "/" + suite + "-" + stage + ".png");
        if (!had && ::testing::Test::HasFailure()) {
            std::filesystem::create_directories(PlayFolder());
            const std::string png = (PlayFolder() / (std::string(suite) + "-" + stage + ".png")).string();
            SavePng(picture, png);
            ADD_FAILURE() << "the picture of stage \"" << stage << "\" is in " << png;
        }
    }
    // The text element's text, and its glyphs in its box: pixels far from the box's own background.
    void ExpectText(const Pixels& picture, const char* name, const std::string& expected) {
        cUI_Base* element = Element(name);
        ASSERT_NE(element, nullptr) << name;
        EXPECT_EQ(TextOf(name), expected) << name;
        const Rect box = BoxOf(*element);
        const Rgb background = picture.At(box.x + 1, box.y + 1);
        const int ink = picture.Count(box, [&](const Rgb& p) { return !Near(p, background, 60); });
        EXPECT_GE(ink, 6 * static_cast<int>(expected.size())) << name << ": the text's glyphs in its box";
    }

    // The button's caption, and its glyphs in the caption's colour over the button's bar.
    void ExpectCaption(const Pixels& picture, const char* name, const std::string& expected) {
        auto* button = dynamic_cast<cUIP_Button*>(Element(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->GetCaption(), expected) << name;
        uint8_t c[4];
        button->GetCornerColour(0, c);
        const Rgb ink{c[0], c[1], c[2]};
        const Rect box = BoxOf(*button).Inset(-8);
        const int glyphs = picture.Count(box, [&](const Rgb& p) { return Near(p, ink, 12); });
        const int bar = picture.Count(box, [&](const Rgb& p) { return !Near(p, picture.At(box.x, box.y), 30); });
        EXPECT_GT(bar, 500) << name << ": the button's bar";
        EXPECT_GE(glyphs, 6 * static_cast<int>(expected.size())) << name << ": the caption's glyphs in " << ink.Text();
    }

    const char* suite;
    // The user folder (the preferences, the saves): the one the played game's runs share unless told otherwise.
    std::filesystem::path user_folder = PlayFolder() / "user";
    std::filesystem::path old_cwd;
    AlertWatch alerts;
    WindowAlertDialogs dialogs;
    cKTPC_GameWindow window;
    cFE_AppFrontEnd front_end;
    CapturingDisplay display;
    CMainFrame* frame = nullptr;
    wxWeakRef<CMainFrame> alive;
    bool started = false;
    bool ctrl = false;
    std::string failed;
};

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

cID UserClub() { return Get_User_Club_ID(nullptr); }

// The item the select box shows.
cID ShownItem(cUI_Base* box) {
    cNDS_Store* store = box != nullptr ? box->GetStore() : nullptr;
    return store != nullptr ? cID::FromValue(store->GetSelectedAt(0)) : cID();
}

// Whole days ahead of the game's clock to the user's next fixture; -1 while he has none (before the draw).
int64_t DaysToUsersFixture() {
    const cKT_Fix* next = KT_Fixtures().Get_Next_Fixture(UserClub(), cID());
    return next != nullptr ? (next->Get_Time() - KT_Game_Core->clock.now) / 1440 : -1;
}

// The game carried on by the core alone until the user's first fixture is `ahead` days off, each day as the day
// button's questions run it (the inbox's automatic actions, the inbox emptied, one day's tick): a day in the window
// costs far more, and the runs that load this game start near its match day.
void AdvanceCoreUntilFixtureIn(int64_t ahead) {
    cKT_Core* core = KT_Game_Core;
    constexpr uint32_t kDayFlags = 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800;
    for (int day = 0; day < 120; ++day) {
        const int64_t left = DaysToUsersFixture();
        if (left >= 0 && left <= ahead) return;
        core->informer.Run_Auto_Actions();
        core->informer.Remove_All_Messages();
        core->clock.target = core->clock.now + 1440;
        core->Tick(0);
        core->clock.flags &= ~kDayFlags;
        ASSERT_EQ(core->busy, 0) << "the day ran within its tick";
    }
    ADD_FAILURE() << "no fixture of the user's club within 120 days";
}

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
bool GroupShown(PlayedGame& game, const char* name) {
    cUI_Base* group = game.Element(name);
    return group != nullptr && group->IsActive();
}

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
        const char* reply = GroupShown(game, "Yes_No")         ? "PCB_Yes"
                            : GroupShown(game, "Talk_Dismiss") ? "PCB_Talk"
                            : GroupShown(game, "Confirm")      ? "PCB_Confirm"
                                                               : nullptr;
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
    ASSERT_TRUE(game.Click("PCB_continue"));
    ASSERT_TRUE(game.ReachMenu("home", 200)) << "stage result: at " << game.ActiveMenu();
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

// The hub raised with Space, its column clicked and then its entry, if it has one (the home column opens the desk
// itself); true once `menu` shows.
bool OpenFromHub(PlayedGame& game, const char* column, const char* entry, const std::string& menu) {
    if (!game.Key(WXK_SPACE)) return false;
    if (!game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 1 && game.InputElement(column) != nullptr; }, 60))
        return false;
    if (!game.Frames(10) || !game.Click(game.InputElement(column))) return false;
    if (entry != nullptr && !game.Click(game.InputElement(entry))) return false;
    return game.ReachMenu(menu, 100) && game.Frames(10);
}

// The fixture of the match day's message on the desk, or null.
cKT_Fix* MatchDayFixture() {
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    const cKT_IMBase* message = inbox.Get_Message(inbox.Find_Message_By_Source_Type(KTCORE_TYPEID_Fixture));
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

// The bytes of a file, or nothing.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DamagedSave, ADamagedSaveChosenForLoadingIsToldInAnAlertAndTheGameGoesOn) {
    PlayedGame game("damaged");
    game.user_folder = PlayFolder() / "damaged-user";
    std::filesystem::remove_all(game.user_folder);
    std::filesystem::create_directories(game.user_folder);
    game.dialogs.window_alerts = true;
    ASSERT_TRUE(game.Start()) << game.failed;
    ASSERT_EQ(game.ActiveMenu(), "frontend_title");
    const std::filesystem::path saves = BPC_System().GetPaths().GetSaveFolder().c_str();
    std::filesystem::create_directories(saves);

    // Saves the test writes: noise, nothing at all, and the played game's save cut short when its run left one.
    std::mt19937 random(4711);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    std::vector<std::pair<std::string, std::string>> cases = {{"empty.sav", ""}, {"noise.sav", noise}};
    std::ifstream state(PlayFolder() / kStateName);
    std::string played;
    if (std::getline(state, played) && std::filesystem::exists(played)) {
        const std::string bytes = FileBytes(played);
        cases.emplace_back("cut.sav", bytes.substr(0, bytes.size() / 2));
    }
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = saves / name;
        std::ofstream(path, std::ios::binary) << bytes;
        const size_t asked = game.dialogs.shown.size();
        game.dialogs.open_names = {path.string()};
        // The load runs within the click's frames: its alert may rise before they are done.
        game.Click("LoadGame");
        // The alert rises in the window; the watch reads its text and closes it.
        ktpc_display::RunUntil([&] { return !game.alerts.texts.empty() || !game.alive; }, 500);
        ASSERT_TRUE(game.alive) << "the game goes on";
        ASSERT_EQ(game.alerts.texts.size(), 1u) << "one alert for the damaged save; at " << game.ActiveMenu() << ", "
                                                << game.dialogs.shown.size() - asked << " asked, error "
                                                << BPC_Error().GetMessage().c_str();
        const std::string told = game.alerts.texts.front();
        game.alerts.texts.clear();
        EXPECT_TRUE(game.dialogs.open_names.empty()) << "the open dialog was asked";
        ASSERT_EQ(game.dialogs.shown.size(), asked + 1);
        EXPECT_EQ(told, game.dialogs.shown.back().text) << "the alert shows the game's message";
        EXPECT_GT(told.size(), 10u) << told;
        // Back at the title, the game running on.
        ASSERT_TRUE(game.ReachMenu("frontend_title", 300)) << "after the alert: at " << game.ActiveMenu();
        ASSERT_TRUE(game.Frames(5));
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << "the error cleared";
        game.CheckStage("after " + name, [&](const Pixels& p) { game.ExpectText(p, "LoadGame", "Load Game"); });
    }
    EXPECT_EQ(KTPC_Exit_Status, 0);
    EXPECT_TRUE(game.Quit(false));
}


// A new game from the title menu to the desk: the name typed, the first club confirmed.
void NewGameToDesk(PlayedGame& game) {
    ASSERT_TRUE(game.Click("NewGame"));
    ASSERT_TRUE(game.ReachMenu("name_entry", 400)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.FramesUntil([&] { return cUI_System::Get()->GetFocusedElement() == game.Element("txt_EnterName"); }, 60));
    ASSERT_TRUE(game.Type(kTypedName));
    ASSERT_TRUE(game.Click("BTN_CONTINUE"));
    ASSERT_TRUE(game.ReachMenu("club_selection", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(5));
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
    ASSERT_TRUE(game.Click("Confirm"));
    ASSERT_TRUE(game.ReachMenu("home", 400)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(10));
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

// The hub's entries `chosen` picks, each from the desk in the real window, by a click (the column, then the entry) or
// by the keys (Left and Right along the toolbar, Down to the entry, Enter): the screen it opens wears the entry's
// label as its title, and Backspace returns to the desk.
// The exit asks the quit question (answered no, the game goes on); saving and loading ask for their file.
void CheckHubEntries(const char* suite, bool by_keys, const std::function<bool(const Hub_Entry&)>& chosen) {
    PlayedGame game(suite);
    game.user_folder = PlayFolder() / (std::string(suite) + "-user");
    std::filesystem::remove_all(game.user_folder);
    std::filesystem::create_directories(game.user_folder);
    ASSERT_TRUE(game.Start()) << game.failed;
    NewGameToDesk(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const char* const columns[HUB_COLUMNS] = {"home", "manager", "coach", "scout", "physio", "club", "competition", "favourites", "options"};
    const auto toolbar_of = [&](int32_t column) { return game.InputElement((std::string("mnu_tb_") + columns[column]).c_str()); };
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
        game.dialogs.save_names = {""};
        game.dialogs.open_names = {""};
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
            ASSERT_TRUE(game.ReachMenu("home", 200)) << "cancelled: at " << game.ActiveMenu();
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
                    EXPECT_GT(same, part.ink.size() / 2) << part.name << ": the desk itself";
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
    EXPECT_TRUE(game.Quit());
}

TEST(PlayHub, TheHomeAndManagerEntriesOpenTheScreensTheirLabelsName) {
    CheckHubEntries("hub-manager", false, [](const Hub_Entry& e) { return e.column == HUB_HOME || e.column == HUB_MANAGER; });
}

TEST(PlayHub, TheStaffEntriesOpenTheScreensTheirLabelsName) {
    CheckHubEntries("hub-staff", false, [](const Hub_Entry& e) {
        return e.column == HUB_COACH || e.column == HUB_SCOUT || e.column == HUB_PHYSIO;
    });
}

TEST(PlayHub, TheClubCompetitionAndOptionsEntriesOpenTheScreensTheirLabelsName) {
    CheckHubEntries("hub-club", false, [](const Hub_Entry& e) {
        return e.column == HUB_CLUB || e.column == HUB_COMPETITION || e.column == HUB_OPTIONS;
    });
}

// By the keys, each column's last entry: the furthest along the toolbar and down its panel.
TEST(PlayHub, EachColumnsLastEntryIsReachedAndOpenedByTheKeys) {
    CheckHubEntries("hub-keys", true, [](const Hub_Entry& e) {
        const Hub_Entry* next = &e + 1;
        return next == std::end(kHubEntries) || next->column != e.column;
    });
}

}  // namespace KT_UNITY_FILE
}  // namespace
