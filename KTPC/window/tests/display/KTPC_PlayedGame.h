/** @file KTPC_PlayedGame.h The game run as the program runs it, on its own window, driven only by the window's own
 * events (keys, clicks at the elements' places, typed characters), its frames read back: the played-path tests and
 * the scripted season share it. */
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <lodepng.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CKTPCView.h"
#include "CMainFrame.h"
#include "KTPC_FrameCapture.h"
#include "KTPC_Program.h"
#include "PixelRegions.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"
#include "cAPP_Panels.h"
#include "cBPC_Error.h"
#include "cFE_AppFrontEnd.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKTPC_GameWindow.h"
#include "cUIP_Button.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "kt_core.h"

namespace ktpc_play {

using ktpc_display::AlertWatch;
using ktpc_display::CapturingDisplay;
using pixel_regions::Pixels;
using pixel_regions::Rect;
using pixel_regions::Rgb;

// The user folder both runs share (the preferences, the saves), and the folder failing stages' pictures go to.
inline std::filesystem::path PlayFolder() { return std::filesystem::path(KT_PLAY_FOLDER); }

// Pixels of the picture, rows from the top, written as a PNG.
inline void SavePng(const Pixels& picture, const std::string& path) {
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

inline int DistinctColours(const Pixels& picture) {
    std::set<int> colours;
    for (int y = 0; y < ktpc_display::Screenshot::kHeight; y += 3)
        for (int x = 0; x < ktpc_display::Screenshot::kWidth; x += 3) {
            const Rgb p = picture.At(x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    return static_cast<int>(colours.size());
}

inline bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The element's box in window pixels (the window is the layout's size at this quality).
inline Rect BoxOf(const cUI_Base& e) {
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
        const char* argv[] = {"KTPC", "nosound", language};
        if (KTPC_Open_Game(window, &front_end, language != nullptr ? 3 : 2, argv) != 0) {
            failed = "the start: " + (alerts.texts.empty() ? std::string(BPC_Error().GetMessage().c_str()) : alerts.texts.front());
            return false;
        }
        frame = window.GetFrame();
        alive = frame;
        cAPP_PC_Main::GetCurrent()->display = &display;
        started = true;
        return Frames(5);
    }

    // The user folder `name` under the played one, emptied: a game of its own, started on it by Start.
    void Fresh_Folder(const std::string& name) {
        user_folder = PlayFolder() / name;
        std::filesystem::remove_all(user_folder);
        std::filesystem::create_directories(user_folder);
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
    // The pointer acts on nothing while a menu turns: as a player would, it waits for the menu to face him.
    void SendMouse(wxEventType type, int x, int y, bool left_held = false) {
        FramesUntil([&] { return !front_end.Is_Transition_Running(); }, 200);
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN || left_held;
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
    // UTF-8 text typed as the desktop sends it: a letter of the keyboard with its key down and up, any other
    // character as the character event alone.
    bool TypeUTF8(const std::string& text) {
        for (const wxUniChar c : wxString::FromUTF8(text.c_str())) {
            const int code = static_cast<int>(c.GetValue());
            const bool ascii = code < 128;
            const int key = code == ' ' ? static_cast<int>(WXK_SPACE) : ascii ? std::toupper(code) : static_cast<int>(WXK_NONE);
            if (ascii) SendKey(wxEVT_KEY_DOWN, key);
            SendKey(wxEVT_CHAR, ascii ? code : static_cast<int>(WXK_NONE), code);
            if (ascii) SendKey(wxEVT_KEY_UP, key);
            if (!Frames(1)) return false;
        }
        return Frames(2);
    }
    // The pointer moved onto the element's centre and the left button clicked there.
    bool Click(cUI_Base* element) {
        if (element == nullptr) return false;
        const Rect box = BoxOf(*element);
        return ClickAt(box.CentreX(), box.CentreY());
    }
    // The pointer moved onto (x, y) in window pixels and the left button clicked there.
    bool ClickAt(int x, int y) {
        SendMouse(wxEVT_MOTION, x, y);
        if (!Frames(1)) return false;
        SendMouse(wxEVT_LEFT_DOWN, x, y);
        if (!Frames(1)) return false;
        SendMouse(wxEVT_LEFT_UP, x, y);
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
        const bool failed = !had && ::testing::Test::HasFailure();
        // KT_PLAY_PICTURES keeps every stage's picture for a look.
        if (failed || std::getenv("KT_PLAY_PICTURES") != nullptr) {
            std::filesystem::create_directories(PlayFolder());
            const std::string png = (PlayFolder() / (std::string(suite) + "-" + stage + ".png")).string();
            SavePng(picture, png);
            if (failed) ADD_FAILURE() << "the picture of stage \"" << stage << "\" is in " << png;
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
    // The command word of the language the game starts in; none for the preferences' own.
    const char* language = nullptr;
    // The user folder (the preferences, the saves): the one the played game's runs share unless told otherwise.
    std::filesystem::path user_folder = PlayFolder() / "user";
    std::filesystem::path old_cwd;
    AlertWatch alerts;
    WindowAlertDialogs dialogs;
    cAPP_Game_Panels panels;
    cKTPC_GameWindow window{&panels};
    cFE_AppFrontEnd front_end;
    CapturingDisplay display;
    CMainFrame* frame = nullptr;
    wxWeakRef<CMainFrame> alive;
    bool started = false;
    bool ctrl = false;
    std::string failed;
};

// The element of the active menu is there and switched on.
inline bool GroupShown(PlayedGame& game, const char* name) {
    cUI_Base* group = game.Element(name);
    return group != nullptr && group->IsActive();
}

// The reply the desk offers for its waiting message, its first button: Yes, Talk or Confirm; null for none.
inline const char* ShownReply(PlayedGame& game) {
    return GroupShown(game, "Yes_No")         ? "PCB_Yes"
           : GroupShown(game, "Talk_Dismiss") ? "PCB_Talk"
           : GroupShown(game, "Confirm")      ? "PCB_Confirm"
                                              : nullptr;
}

// The hub raised with Space, its column clicked and then its entry, if it has one (the home column opens the desk
// itself); true once `menu` shows.
inline bool OpenFromHub(PlayedGame& game, const char* column, const char* entry, const std::string& menu) {
    if (!game.Key(WXK_SPACE)) return false;
    if (!game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 1 && game.InputElement(column) != nullptr; }, 60))
        return false;
    if (!game.Frames(10) || !game.Click(game.InputElement(column))) return false;
    if (entry != nullptr && !game.Click(game.InputElement(entry))) return false;
    return game.ReachMenu(menu, 100) && game.Frames(10);
}

// A new game from the title to the club choice: the name typed.
inline void NewGameToClubChoice(PlayedGame& game, const std::string& name) {
    ASSERT_TRUE(game.Click("NewGame"));
    ASSERT_TRUE(game.ReachMenu("name_entry", 400)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.FramesUntil([&] { return cUI_System::Get()->GetFocusedElement() == game.Element("txt_EnterName"); }, 60));
    ASSERT_TRUE(game.Type(name));
    ASSERT_TRUE(game.Click("BTN_CONTINUE"));
    ASSERT_TRUE(game.ReachMenu("club_selection", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(5));
}

// A new game from the title: the typed name, the first club of the first league shown confirmed; the desk.
// `at_club_selection` looks at the club selection before it is confirmed.
inline void NewGameAtFirstClub(PlayedGame& game, const std::string& name, const std::function<void()>& at_club_selection = {}) {
    NewGameToClubChoice(game, name);
    if (::testing::Test::HasFatalFailure()) return;
    if (at_club_selection) at_club_selection();
    ASSERT_TRUE(game.Click("Confirm"));
    ASSERT_TRUE(game.ReachMenu("home", 400)) << "at " << game.ActiveMenu();
}

// The user's club in the running game.
inline cID UserClub() { return Get_User_Club_ID(nullptr); }

// Whole days ahead of the game's clock to the user's next fixture; -1 while he has none (before the draw).
inline int64_t DaysToUsersFixture() {
    const cKT_Fix* next = KT_Fixtures().Get_Next_Fixture(UserClub(), cID());
    return next != nullptr ? (next->Get_Time() - KT_Game_Core->clock.now) / 1440 : -1;
}

// One day carried on by the core alone, as the day button's questions run it (the inbox's automatic actions, its
// delivered messages removed, one day's tick): a day in the window costs far more.
inline void AdvanceCoreDay() {
    cKT_Core* core = KT_Game_Core;
    constexpr uint32_t kDayFlags = 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800;
    core->informer.Run_Auto_Actions(true);
    core->informer.Remove_Delivered_Messages();
    core->clock.target = core->clock.now + 1440;
    core->Tick(0);
    core->clock.flags &= ~kDayFlags;
    ASSERT_EQ(core->busy, 0) << "the day ran within its tick";
}

// The game carried on by the core alone until the user's first fixture is `ahead` days off: the runs that load this
// game start near its match day.
inline void AdvanceCoreUntilFixtureIn(int64_t ahead) {
    for (int day = 0; day < 120; ++day) {
        const int64_t left = DaysToUsersFixture();
        if (left >= 0 && left <= ahead) return;
        AdvanceCoreDay();
        if (::testing::Test::HasFatalFailure()) return;
    }
    ADD_FAILURE() << "no fixture of the user's club within 120 days";
}

}  // namespace ktpc_play
