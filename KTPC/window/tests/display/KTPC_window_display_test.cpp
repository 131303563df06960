/** @file KTPC_window_display_test.cpp The game's real frame and view under a virtual X server, driven by injected
 * toolkit events: the quality's size, full screen and back, the window's size reaching the display and the UI, a
 * click routed to an element, the frame loop, and the alert dialog. */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/glcanvas.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CKTPCView.h"
#include "CMainFrame.h"
#include "ShaderPaths.h"
#include "UI_Fakes.h"
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cDLG_Alert.h"
#include "cKT_User.h"
#include "cKTPC_GameWindow.h"
#include "cUIP_ScrollBar.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The toolkit runs until `done` holds or about two seconds pass.
bool RunUntil(const std::function<bool()>& done) {
    for (int pass = 0; pass < 200; ++pass) {
        wxYield();
        if (done()) return true;
        wxMilliSleep(10);
    }
    return done();
}

void SendKey(wxWindow* window, wxEventType type, int code) {
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool left_held = false) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = type == wxEVT_LEFT_DOWN || left_held;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UseShaderFolder(folder, KT_SHADER_FOLDER);
        quality = BPC_System().GetQuality();
        // A UI that takes input: a flow with the scene's menu active and an engine and camera it believes in.
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        scene.SetFlowNode(&node);
        flow.active = &node;
        UI_Input = cUI_InputState();
        UI_GlobalClickable = 1;
        FE_FrameInputCode = 0;
    }
    void TearDown() override {
        if (cAPP_PC_Main* app = cAPP_PC_Main::GetCurrent()) app->ui = nullptr;
        delete cAPP_PC_Main::GetCurrent();
        engine.reset();
        if (window.GetFrame() != nullptr) window.GetFrame()->Destroy();
        wxYield();
        BPC_System().SetQuality(quality);
        UI_Input = cUI_InputState();
        FE_FrameInputCode = 0;
    }
    CMainFrame* Open(int32_t at_quality) {
        BPC_System().SetQuality(at_quality);
        cZE_DisplaySettings settings;
        EXPECT_TRUE(window.Create(&settings));
        EXPECT_EQ(settings.window, &window.GetFrame()->GetView()->GetHost());
        wxYield();
        return window.GetFrame();
    }
    // The engine on the view's canvas, as the start-up starts it.
    void StartEngine(CMainFrame* frame) {
        engine = std::make_unique<cZE_System>();
        cZE_DisplaySettings settings;
        settings.flags = ZE_DISPLAY_RESIZE_WINDOW;
        settings.window = &frame->GetView()->GetHost();
        ASSERT_EQ(engine->Initialise(settings), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
        frame->GetView()->Attach_Canvas();
    }
    // A clickable element of 200 x 100 centred at (x, y), which the pointer finds.
    cUI_Base* AddTarget(float x, float y) {
        auto* target = new cUI_Base();
        target->SetElementID(cID(6200, 1));
        target->SetWidth(200);
        target->SetHeight(100);
        Place(target, x, y);
        return target;
    }
    // The scroll bar of a list of 1,000 rows, 10 a page, 400 high and centred at (x, y).
    cUIP_ScrollBar* AddBar(float x, float y) {
        auto* bar = new cUIP_ScrollBar();
        bar->SetElementID(cID(UILIB_TYPEID::PCScrollBar, 1));
        bar->SetRange(1000);
        bar->SetPageRows(10);
        bar->SetHeight(400);
        Place(bar, x, y);
        return bar;
    }
    void Place(cUI_Base* e, float x, float y) {
        e->SetScene(&scene);
        e->SetElementFlags(cUI_Base::EF_ACTIVE | cUI_Base::EF_VISIBLE | cUI_Base::EF_FOCUSABLE | cUI_Base::EF_CLICKABLE);
        scene.GetElements().push_back(e);
        e->SetPositionF(x, y, 0);
        e->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
        scene.AddToPointerList(e);
        scene.MarkChanged();
    }
    std::vector<std::pair<int32_t, cID>> Posted() {
        std::vector<std::pair<int32_t, cID>> out;
        for (size_t i = scene.GetMessages().GetQueueSize(); i-- > 0;) {
            const cUI_Message* m = scene.GetMessages().GetQueued(i);
            out.emplace_back(m->id, m->target);
        }
        return out;
    }

    TestFolder folder;
    int32_t quality = 1;
    FakeFlow flow;
    FakeReadyCheck ready;
    FakeFlowNode node{cID(UILIB_TYPEID::FlowBox, 1)};
    cUI_System ui;
    cUI_Scene scene;
    cKTPC_GameWindow window;
    std::unique_ptr<cZE_System> engine;
};

TEST_F(GameWindow, TheFrameOpensAtTheQualitysClientSizeAndOnlyTheHighQualityResizes) {
    struct Case {
        int32_t quality;
        wxSize client;  // (0, 0): the toolkit's own
        bool resizable;
    };
    const Case cases[] = {{1, {1280, 720}, false}, {0, {720, 576}, false}, {2, {0, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        CMainFrame* frame = Open(c.quality);
        ASSERT_NE(frame, nullptr);
        if (c.client.x > 0) {
            EXPECT_TRUE(RunUntil([&] { return frame->GetClientSize() == c.client; })) << frame->GetClientSize().x;
            EXPECT_EQ(frame->GetView()->GetClientSize(), c.client);
        }
        EXPECT_EQ(frame->HasFlag(wxRESIZE_BORDER), c.resizable);
        EXPECT_EQ(frame->HasFlag(wxMAXIMIZE_BOX), c.resizable);
        EXPECT_EQ(frame->GetMenuBar(), nullptr);
        frame->Destroy();
        wxYield();
        window = cKTPC_GameWindow();
    }
}

// At high quality: without a window manager (as here) the toolkit cannot size a frame that has no sizing border
// back from the screen's size.
TEST_F(GameWindow, F8TwiceGivesBackTheExactPlacement) {
    CMainFrame* frame = Open(2);
    frame->SetClientSize(900, 500);
    frame->Move(64, 48);
    ASSERT_TRUE(RunUntil([&] { return frame->GetPosition() == wxPoint(64, 48) && frame->GetClientSize() == wxSize(900, 500); }));
    const wxPoint position = frame->GetPosition();
    const wxSize client = frame->GetClientSize();
    wxWindow* input = frame->GetView()->GetInputWindow();
    SendKey(input, wxEVT_KEY_DOWN, WXK_F8);
    EXPECT_FALSE(frame->IsFullScreen());  // F8 acts on its release
    SendKey(input, wxEVT_KEY_UP, WXK_F8);
    EXPECT_TRUE(frame->IsFullScreen());
    // Without a window manager the toolkit places the frame itself, when it gets to it.
    RunUntil([&] { return frame->GetClientSize() != client; });
    SendKey(input, wxEVT_KEY_DOWN, WXK_F8);
    SendKey(input, wxEVT_KEY_UP, WXK_F8);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(RunUntil([&] { return frame->GetPosition() == position && frame->GetClientSize() == client; }))
        << frame->GetPosition().x << "," << frame->GetPosition().y << " " << frame->GetClientSize().x << "x"
        << frame->GetClientSize().y;
}

TEST_F(GameWindow, AtHighQualityTheDisplayAndTheUIFollowTheWindowInEvenNumbers) {
    CMainFrame* frame = Open(2);
    StartEngine(frame);
    cZE_Display* display = engine->GetInterface().GetDisplay();
    frame->SetClientSize(1001, 601);
    EXPECT_TRUE(RunUntil([&] { return display->GetWidth() == 1000 && display->GetHeight() == 600; }))
        << display->GetWidth() << "x" << display->GetHeight();
    EXPECT_EQ(ui.GetWidth(), 1000.0f);
    EXPECT_EQ(ui.GetHeight(), 600.0f);
    EXPECT_EQ(ui.GetScaleX(), 1000.0f / 1280.0f);
    EXPECT_EQ(frame->GetView()->GetInputWindow()->GetClientSize(), wxSize(1001, 601));
}

TEST_F(GameWindow, FramesRunOnIdlePassesOnlyOnceTheEngineHasStarted) {
    CMainFrame* frame = Open(1);
    RunUntil([] { return false; });
    EXPECT_EQ(frame->GetView()->GetFrameCount(), 0);
    StartEngine(frame);
    cAPP_PC_Main::Get()->ui = &ui;
    FE_FrameInputCode = UI_INPUT_ACCEPT;
    EXPECT_TRUE(RunUntil([&] { return frame->GetView()->GetFrameCount() >= 3; }));
    EXPECT_GE(engine->GetInterface().GetDisplayGL().GetPresentCount(), 3);
    // Each drawn frame clears the pointer's input code.
    EXPECT_EQ(FE_FrameInputCode, 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
}

TEST_F(GameWindow, AClickOnAnElementGivesItTheFocusAndPostsTheAcceptMessages) {
    CMainFrame* frame = Open(1);
    StartEngine(frame);
    cUI_Base* target = AddTarget(640, 360);
    scene.GetFocusSystem().Rebuild(0);
    ui.SetFocusedElement(nullptr);

    wxWindow* input = frame->GetView()->GetInputWindow();
    ASSERT_NE(input, frame->GetView());  // the canvas takes the events
    SendMouse(input, wxEVT_LEFT_DOWN, 700, 400);
    EXPECT_TRUE(input->HasCapture());
    scene.GetMessages().Clear();
    SendMouse(input, wxEVT_LEFT_UP, 700, 400);
    EXPECT_FALSE(input->HasCapture());
    EXPECT_EQ(ui.GetFocusedElement(), target);
    EXPECT_EQ(FE_FrameInputCode, UI_INPUT_ACCEPT);
    const std::vector<std::pair<int32_t, cID>> expected{{510, target->GetElementID()}, {307, target->GetElementID()}};
    EXPECT_EQ(Posted(), expected);
}

// A scroll bar of a long list of its own, held in its track and dragged down it: its window follows the pointer to
// the list's last page and stays there once the button is up; the pointer without the button moves nothing.
TEST_F(GameWindow, AScrollBarHeldByTheButtonMovesItsListWithThePointer) {
    CMainFrame* frame = Open(1);
    StartEngine(frame);
    cUIP_ScrollBar* bar = AddBar(640, 360);
    // The track runs 16 pixels below the bar's top (160) for its height less 32: to y 544.
    const int top = 176, end = 544;
    wxWindow* input = frame->GetView()->GetInputWindow();
    SendMouse(input, wxEVT_MOTION, 640, top);
    SendMouse(input, wxEVT_LEFT_DOWN, 640, top);
    EXPECT_EQ(bar->GetDataIndex(), 0);
    int32_t was = 0;
    for (int step = 1; step <= 4; ++step) {
        const int y = top + (end - top) * step / 4;
        SendMouse(input, wxEVT_MOTION, 643, y, true);
        EXPECT_GT(bar->GetDataIndex(), was) << "the window moves on with the pointer to " << y;
        EXPECT_NEAR(bar->GetDataIndex(), 990 * (y - top) / (end - top), 1);
        was = bar->GetDataIndex();
    }
    EXPECT_EQ(bar->GetDataIndex(), 990) << "the last page at the track's end";
    // Off the bar's column the pointer no longer drags it.
    SendMouse(input, wxEVT_MOTION, 700, top, true);
    EXPECT_EQ(bar->GetDataIndex(), 990);
    SendMouse(input, wxEVT_LEFT_UP, 700, top);
    SendMouse(input, wxEVT_MOTION, 640, top);
    EXPECT_EQ(bar->GetDataIndex(), 990) << "without the button nothing moves";
}

// Escape goes back as Backspace does, on a screen with no focused element (the hub, the inbox's empty area); a key
// the game does not take posts nothing, and while a menu turns no key posts anything, Enter and Down as the others.
TEST_F(GameWindow, EscapeAndBackspacePostTheBackMessages) {
    CMainFrame* frame = Open(1);
    StartEngine(frame);
    wxWindow* input = frame->GetView()->GetInputWindow();
    ui.SetFocusedElement(nullptr);
    const struct {
        const char* what;
        int code;
        bool turning;
        std::vector<int32_t> posted;
    } cases[] = {{"Escape", WXK_ESCAPE, false, {515, 516}}, {"Backspace", WXK_BACK, false, {515, 516}},
                 {"Q", 'Q', false, {}},
                 {"Escape while a menu turns", WXK_ESCAPE, true, {}}, {"Backspace while a menu turns", WXK_BACK, true, {}},
                 {"Enter while a menu turns", WXK_RETURN, true, {}}, {"Down while a menu turns", WXK_DOWN, true, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        flow.transition = c.turning;
        scene.GetMessages().Clear();
        SendKey(input, wxEVT_KEY_DOWN, c.code);
        SendKey(input, wxEVT_KEY_UP, c.code);
        std::vector<int32_t> ids;
        for (const auto& [id, target] : Posted()) ids.push_back(id);
        EXPECT_EQ(ids, c.posted);
    }
    flow.transition = false;
}

// While a menu turns the pointer acts as little as the keys: a click, a right click, a wheel turn and a drag of a
// scroll bar post nothing and move nothing, and the clicks change no focus. Each case also runs on a menu at rest, where it acts.
TEST_F(GameWindow, PointerInputWhileAMenuTurnsDoesNothing) {
    CMainFrame* frame = Open(1);
    StartEngine(frame);
    cUI_Base* target = AddTarget(400, 360);
    cUIP_ScrollBar* bar = AddBar(900, 360);
    scene.GetFocusSystem().Rebuild(0);
    wxWindow* input = frame->GetView()->GetInputWindow();

    const auto wheel = [&] {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_x = 400;
        event.m_y = 360;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        event.m_wheelRotation = 120;
        event.SetEventObject(input);
        input->GetEventHandler()->ProcessEvent(event);
    };
    const struct {
        const char* what;
        cUI_Base* focused;  // before the input
        std::function<void()> send;
        bool focuses;  // at rest the target takes the focus
        bool moves;    // at rest the scroll bar's list moves; the pointer over it still points at it while turning
    } cases[] = {
        {"a click", nullptr, [&] { SendMouse(input, wxEVT_LEFT_DOWN, 400, 360); SendMouse(input, wxEVT_LEFT_UP, 400, 360); }, true, false},
        {"a right click", nullptr, [&] { SendMouse(input, wxEVT_RIGHT_UP, 400, 360); }, false, false},
        {"a wheel turn", target, wheel, false, false},
        {"a held drag of the scroll bar", nullptr, [&] {
             SendMouse(input, wxEVT_MOTION, 900, 176);
             SendMouse(input, wxEVT_LEFT_DOWN, 900, 176);
             SendMouse(input, wxEVT_MOTION, 903, 400, true);
             SendMouse(input, wxEVT_LEFT_UP, 903, 400);
         }, false, true},
    };
    // The menus at rest come last: only their drag moves the list.
    for (const bool turning : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (turning ? " while a menu turns" : " at rest"));
            flow.transition = turning;
            ui.SetFocusedElement(c.focused);
            scene.GetMessages().Clear();
            FE_FrameInputCode = 0;
            c.send();
            if (turning) {
                EXPECT_TRUE(Posted().empty());
                if (!c.moves) {
                    EXPECT_EQ(ui.GetFocusedElement(), c.focused);
                }
                EXPECT_EQ(FE_FrameInputCode, 0);
                EXPECT_EQ(bar->GetDataIndex(), 0);
            } else {
                EXPECT_FALSE(Posted().empty() && !c.moves) << "the same input acts on a menu at rest";
                if (c.focuses) {
                    EXPECT_EQ(ui.GetFocusedElement(), target);
                }
                if (c.moves) {
                    EXPECT_GT(bar->GetDataIndex(), 0);
                }
            }
            EXPECT_FALSE(input->HasCapture());
        }
    }
    flow.transition = false;
}

TEST_F(GameWindow, ClosingWhileAGameRunsAsksAndANoKeepsTheWindowOpen) {
    CMainFrame* frame = Open(1);
    const wxWeakRef<CMainFrame> alive(frame);
    auto core = std::make_unique<cKT_Core>();
    cKT_User user;
    core->users.current_user = &user;
    cAPP_ScriptedDialogs scripted;
    APP_SetDialogs(&scripted);
    scripted.actions = {cAPP_ScriptedDialogs::PRESS_CANCEL};
    EXPECT_FALSE(frame->Close());
    RunUntil([] { return false; });
    ASSERT_TRUE(alive);
    EXPECT_TRUE(frame->IsShown());
    ASSERT_EQ(scripted.shown.size(), 1u);
    EXPECT_EQ(scripted.shown[0].question, 1);

    scripted.actions = {cAPP_ScriptedDialogs::PRESS_OK};
    EXPECT_TRUE(frame->Close());
    EXPECT_TRUE(RunUntil([&] { return !alive; }));
    EXPECT_EQ(scripted.shown.size(), 2u);
    window = cKTPC_GameWindow();
    APP_SetDialogs(nullptr);
    core->users.current_user = nullptr;
}

TEST_F(GameWindow, TheAlertAnswersByItsButtonsEscAndTheCloseBox) {
    CMainFrame* frame = Open(1);
    struct Case {
        const char* what;
        int32_t question;
        std::function<void(cDLG_Alert&)> leave;
        int32_t answer;
        bool ok_shown;
    };
    const auto esc = [](cDLG_Alert& a) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(&a);
        a.GetEventHandler()->ProcessEvent(key);
    };
    const auto ok = [](cDLG_Alert& a) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(a.GetOK());
        a.GetOK()->GetEventHandler()->ProcessEvent(click);
    };
    const auto close_box = [](cDLG_Alert& a) { a.Close(); };
    const Case cases[] = {
        {"Esc", 1, esc, 0, true},
        {"OK", 1, ok, 1, true},
        {"close box", 1, close_box, 0, true},
        {"information form", 0, esc, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cDLG_Alert alert(frame->GetView());
        bool ok_shown = !c.ok_shown;
        wxString shown_text;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ok_shown = alert.GetOK()->IsShown();
            shown_text = alert.GetTextControl()->GetLabel();
            c.leave(alert);
        });
        timer.StartOnce(150);
        EXPECT_EQ(alert.Ask("Leave the game?", c.question), c.answer);
        EXPECT_EQ(ok_shown, c.ok_shown);
        EXPECT_EQ(shown_text, "Leave the game?");
        EXPECT_EQ(alert.GetTitle(), "KT2012");
    }
    // An empty text shows nothing and answers no.
    cDLG_Alert alert(frame->GetView());
    EXPECT_EQ(alert.Ask("", 1), 0);
    EXPECT_EQ(alert.Ask(nullptr, 1), 0);
    EXPECT_FALSE(alert.IsShown());
}

}  // namespace KT_UNITY_FILE
}  // namespace
