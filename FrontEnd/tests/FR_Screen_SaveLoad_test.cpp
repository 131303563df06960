/** @file FR_Screen_SaveLoad_test.cpp The small game screens behind their menus: name entry (its validation and its one
 * submission), save and load (their request and the block that ends them), tactics (the match's two words and the
 * way back to the match). */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FR_MenuResources.h"
#include "FR_Screen_Hub.h"
#include "FR_Screen_NameEntry.h"
#include "FR_Screen_SaveLoad.h"
#include "FR_Screen_Tactics.h"
#include "FR_Screens.h"
#include "KT_StringFixtures.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_NameHash.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKT_Interface_User.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The type under which the node is created; the node's cID repeats it, so `Create_Node` and
// `Set_ID` have to go on using the same value.
constexpr uint16_t kMenu = UILIB_TYPEID::FlowBox;

// A text field holding what the user typed; an element whose exit is recorded.
class TypedText : public cUI_Base {
public:
    // The pointer reaches into `text`, so it holds only until `text` is next assigned. `Step`
    // assigns it before calling the screen, never during the call.
    const char* GetTextPtr() override { return text.c_str(); }
    std::string text;
};
// Names of the elements whose `Exit` ran, in call order. The recorders are file-wide because the
// screens reach them through plain function pointers or virtual calls; `SetUp` empties them, and
// tests that loop over cases empty them again for each case.
std::vector<std::string> g_exits;
class ExitRecorder : public cUI_Base {
public:
    int32_t Exit() override {
        g_exits.push_back(name);
        return 1;
    }
    std::string name;
};
std::vector<cID> g_sounds;
void RecordSound(cID resource) { g_sounds.push_back(resource); }

std::vector<FR_SaveLoad_Request*> g_pushed;
// Stands in for the request queue and refuses a request it already holds. The save and load states
// reuse one request object on every visit, so a test that sets a screen up twice must clear
// `g_pushed` in between, or the second push returns false.
bool RecordPush(FR_SaveLoad_Request* request) {
    if (std::find(g_pushed.begin(), g_pushed.end(), request) != g_pushed.end()) return false;
    g_pushed.push_back(request);
    return true;
}
int g_rebuilds = 0;
void RecordRebuild() { ++g_rebuilds; }

// The blocks restarted on an element since the log was cleared, in order.
std::vector<int32_t> Restarted(const cUI_Base* e) {
    // Reads the shared test log, where a restart is a line made of "restart ", the element's tag,
    // a space and the block number. The space that ends the prefix keeps a tag such as "x1" from
    // also matching "x12", and what follows the prefix is parsed as the block.
    std::vector<int32_t> blocks;
    const std::string prefix = "restart " + Tag(e) + " ";
    for (const std::string& line : TestLog())
        if (line.rfind(prefix, 0) == 0) blocks.push_back(std::stoi(line.substr(prefix.size())));
    return blocks;
}

// One menu of the flow, open and active, over a scene of the named elements the test makes.
class SmallScreens : public ::testing::Test {
protected:
    // Builds the whole chain a screen needs: the hooks and words it reads, a flow node, a resource
    // that holds the scene, a root element, and an open, active menu on that scene. Derived
    // fixtures add their elements under `root` afterwards.
    void SetUp() override {
        BPC_Error().ResetForTests();
        FR_UseMenuFolder(folder, rm);
        // A fatal assertion in a helper returns only from that helper, so the failure has to be
        // asked for here before going on. The derived fixtures ask in the same way after calling
        // this `SetUp`.
        if (HasFatalFailure()) return;
        UI_SetSceneLink(&link);
        ui.SetReadyCheck(&ready);
        ui.SetState(cUI_System::STATE_MENUS);
        flow.Install(ui);
        code = 0;
        FR_Frame_Input_Code = &code;
        FR_SaveLoad_Push = RecordPush;
        FR_SaveLoad_Rebuild_Core = RecordRebuild;
        FR_Tactics_Pending = &pending;
        FR_Open_Actions_Request = &request;
        // Unlike the other hooks, which go back to null, this one may already have a value, so it
        // is kept and `TearDown` puts it back for later tests.
        sound_before = FR_Hub_Play_Sound;
        FR_Hub_Play_Sound = RecordSound;
        g_pushed.clear();
        g_rebuilds = 0;
        g_exits.clear();
        g_sounds.clear();
        TestLog().clear();

        auto* node = static_cast<cFR_Menu*>(flow.Create_Node(kMenu));
        node->Set_ID(cID(kMenu, 2227));
        node->Set_File_Name("screen");
        // The resource is registered under the file name the node was just given, so that opening
        // the menu finds this scene. The scene is attached and has its root before `Open_Menu`
        // runs.
        cRM_Resource* r = FR_AddMenuResource(folder, rm, 1, node->Get_File_Name());
        ASSERT_NE(r, nullptr);
        scene = new cUI_Scene();
        r->SetLoaded(scene);
        root = Make("Root", new cUI_Base(), nullptr);
        menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(node, nullptr, cID()));
        ASSERT_NE(menu, nullptr);
        menu->Set_Active(1);
        // Guards the premise of every test here: the active menu must show the very scene the
        // elements belong to, because the screens act only while their own menu is active.
        ASSERT_EQ(menu->GetScene(), scene);
    }
    void TearDown() override {
        // The exit calls come first, while the elements and the hooked words still exist. Leaving
        // name entry drops its element pointers, and leaving tactics can still write the request
        // word, so both must precede the null assignments and the clearing of the flow and
        // resources.
        NameEntry_Screen(root, 2);
        Tactics_Screen(root, 2);
        FR_Frame_Input_Code = nullptr;
        FR_SaveLoad_Push = nullptr;
        FR_SaveLoad_Rebuild_Core = nullptr;
        FR_Tactics_Pending = nullptr;
        FR_Open_Actions_Request = nullptr;
        FR_Hub_Play_Sound = sound_before;
        flow.Get_System().Set_Hub_Open_Word(nullptr);
        flow.Clear();
        ui.SetCurrentScene(nullptr);
        ui.SetFocusedElement(nullptr);
        rm.Reset();
        UI_SetSceneLink(nullptr);
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }
    template <typename T>
    T* Make(const std::string& name, T* e, cUI_Base* parent = nullptr, std::vector<int32_t> blocks = {}) {
        // Each element gets a fresh number, starting at 1, so log lines can be told apart, and the
        // hash of its name, by which a screen can look it up. An element made without blocks gets
        // no event system.
        e->SetElementID(cID(RecordingElement::KIND, ++next));
        e->SetNameHash(UI_NameHash(name.c_str()));
        e->SetScene(scene);
        if (!blocks.empty()) {
            auto* events = new TestEventSystem(e);
            events->ids = std::move(blocks);
            e->SetEventSystem(events);
        }
        // Only the first element, made while `root` is still null, becomes a top-level element of
        // the scene. Later ones go under the given parent, or under `root` when the parent is
        // null.
        if (parent == nullptr && root == nullptr) {
            scene->GetElements().push_back(e);
        } else {
            (parent != nullptr ? parent : root)->AddChild(e, scene);
        }
        return e;
    }

    // Members are destroyed in reverse order of declaration: the flow goes first, then the fakes
    // and `ui`, then the resource system, and the folder that backs it last. Keep users below what
    // they use.
    TestFolder folder;
    cRM_System rm;
    cUI_System ui;
    FakeSceneLink link;
    FakeReadyCheck ready;
    cFR_Flow flow;
    cUI_Scene* scene = nullptr;  // the menu resource's
    cUI_Base* root = nullptr;
    cFR_Menu* menu = nullptr;
    // The screens see these three words through the global pointers set in `SetUp`, so a test
    // feeds input and reads results by plain assignment and comparison.
    int32_t code = 0;
    int32_t pending = 0;
    int32_t request = 0;
    uint16_t next = 0;
    void (*sound_before)(cID) = nullptr;
};

class NameEntryScreen : public SmallScreens {
protected:
    void SetUp() override {
        SmallScreens::SetUp();
        if (HasFatalFailure()) return;
        button = Make("BTN_CONTINUE", new cUI_Base());
        act = Make("MNU_Act", new cUI_Base());
        poly = Make("Full_Screen_Poly", new cUI_Base(), nullptr, {FR_NAMEENTRY_BLOCK_SUBMIT});
        field = Make("txt_EnterName", new TypedText());
        other = Make("Elsewhere", new cUI_Base());
        // A known name to start from: it splits into "Before" and "Name", so a test can tell a
        // stored submission from an untouched record.
        cKT_Interface_User::Split_User_Name("Before Name", &KT_Interface_User());
    }
    void TearDown() override {
        cKT_Interface_User::Split_User_Name(nullptr, &KT_Interface_User());
        SmallScreens::TearDown();
    }
    // Plays one frame: field text, focus and input code are all in place before the step call. The
    // step returns 1 even when it does nothing, so callers must check the state, not the result.
    void Step(const std::string& typed, cUI_Base* focus, int32_t input) {
        field->text = typed;
        ui.SetFocusedElement(focus);
        code = input;
        EXPECT_EQ(NameEntry_Screen(root, 1), 1);
    }
    // Joins the two stored parts with a bar so one comparison covers both. A one-word name is
    // stored as a surname with a single space as first name, which reads as " |PELE".
    static std::string Name() {
        return std::string(KT_Interface_User().first_name) + "|" + KT_Interface_User().surname;
    }

    kt_test::CoreStrings strings{{{FR_NAMEENTRY_DEFAULT_NAME, "Jo Manager"}}, 400};
    cUI_Base* button = nullptr;
    cUI_Base* act = nullptr;
    cUI_Base* poly = nullptr;
    TypedText* field = nullptr;
    cUI_Base* other = nullptr;
};

TEST_F(NameEntryScreen, TheContinueEntryShowsOnlyForAValidName) {
    ASSERT_TRUE(strings.loaded);
    struct Case {
        std::string typed;
        bool valid;
    };
    // Length counts after trimming: 63 letters with two spaces at each end make 67 characters and
    // still pass, while 64 bare letters fail. The default name is refused anywhere inside the
    // text, so "Jo Managers" fails, but "Jo Manage" does not contain it and passes.
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {"Jo Manager", false},
        {"  the jO mAnAgEr ", false},  // the default name in any case, inside the text
        {"Jo Managers", false},
        {"Jo Manage", true},
        {"Kim Lee", true},
        {std::string(63, 'k'), true},
        {std::string(64, 'k'), false},  // past the user's name field: it would be lost
        {"  " + std::string(63, 'k') + "  ", true},
    };
    ASSERT_EQ(NameEntry_Screen(root, 0), 1);
    EXPECT_TRUE(field->GetElementFlags() & cUI_Base::EF_CLICKABLE);
    EXPECT_TRUE(button->GetElementFlags() & cUI_Base::EF_CLICKABLE);
    EXPECT_EQ(NameEntry_Screen_State().invalid, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        EXPECT_EQ(NameEntry_Is_Invalid(c.typed.c_str()), !c.valid);
        // The submit code arrives with the focus on an unrelated element, so the step updates
        // validity without submitting. All cases share one set-up, which also shows the entry
        // switching off again after a valid name.
        Step(c.typed, other, FR_NAMEENTRY_SUBMIT_CODE);
        EXPECT_EQ(act->IsActive(), c.valid);
        EXPECT_EQ(NameEntry_Screen_State().invalid, c.valid ? 0 : 1);
        EXPECT_EQ(code, 0) << "the step clears the input code";
        EXPECT_EQ(NameEntry_Screen_State().submitted, 0) << "a click elsewhere does not submit";
    }
    // Checked once after the loop: the log has not been cleared since `SetUp`, so a submission by
    // any case would show here.
    EXPECT_EQ(Name(), "Before|Name");
    EXPECT_TRUE(Restarted(poly).empty());
}

TEST_F(NameEntryScreen, AClickOnTheFieldOrTheButtonSubmitsAValidNameOnceWithItsCase) {
    struct Case {
        const char* what;
        std::string typed;
        bool on_button;
        int32_t input;
        std::string stored;  // "" nothing submitted
    };
    // The outer spaces go and the text splits at the first inner space, keeping its case: "  Kim
    // van Lee " is stored as "Kim" and "van Lee". The last two rows fail for one reason each, a
    // wrong code or an invalid name.
    const Case cases[] = {
        {"field", "  Kim van Lee ", false, FR_NAMEENTRY_SUBMIT_CODE, "Kim|van Lee"},
        {"button", "PELE", true, FR_NAMEENTRY_SUBMIT_CODE, " |PELE"},
        {"another input", "Kim Lee", true, FR_NAMEENTRY_SUBMIT_CODE + 1, ""},
        {"invalid name", "jo manager", false, FR_NAMEENTRY_SUBMIT_CODE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLog().clear();
        cKT_Interface_User::Split_User_Name("Before Name", &KT_Interface_User());
        // Set-up has to start each case afresh: it makes the field and button clickable again and
        // clears the submitted mark that the case before may have left.
        ASSERT_EQ(NameEntry_Screen(root, 0), 1);
        Step(c.typed, c.on_button ? button : static_cast<cUI_Base*>(field), c.input);
        const bool submitted = !c.stored.empty();
        EXPECT_EQ(NameEntry_Screen_State().submitted, submitted ? 1 : 0);
        EXPECT_EQ(Name(), submitted ? c.stored : "Before|Name");
        EXPECT_EQ(Restarted(poly), submitted ? std::vector<int32_t>{FR_NAMEENTRY_BLOCK_SUBMIT} : std::vector<int32_t>{});
        // Both elements stay clickable until a name is accepted, then stop being so.
        EXPECT_EQ((field->GetElementFlags() & cUI_Base::EF_CLICKABLE) != 0, !submitted);
        EXPECT_EQ((button->GetElementFlags() & cUI_Base::EF_CLICKABLE) != 0, !submitted);
        if (!submitted) continue;
        // A second accept after submitting does nothing, whatever the field now holds.
        Step("Other Name", field, FR_NAMEENTRY_SUBMIT_CODE);
        EXPECT_EQ(Name(), c.stored);
        // The log still holds the first submission, so a count of one means the second accept
        // restarted nothing.
        EXPECT_EQ(Restarted(poly).size(), 1u);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(NameEntry_Screen(root, 2), 1);
        EXPECT_EQ(NameEntry_Screen_State().submitted, 0);
        EXPECT_EQ(NameEntry_Screen_State().field, nullptr);
    }
}

TEST_F(NameEntryScreen, NothingHappensWhileAnotherMenuIsActive) {
    ASSERT_EQ(NameEntry_Screen(root, 0), 1);
    act->SetActive(0);
    menu->Set_Active(0);
    // This input would submit if the menu were active. The code staying unconsumed and `act`
    // staying inactive show that the step returned before touching anything.
    Step("Kim Lee", field, FR_NAMEENTRY_SUBMIT_CODE);
    EXPECT_EQ(code, FR_NAMEENTRY_SUBMIT_CODE);
    EXPECT_EQ(NameEntry_Screen_State().submitted, 0);
    EXPECT_FALSE(act->IsActive());
    cUI_Base loose;
    EXPECT_EQ(NameEntry_Screen(&loose, 0), 0) << "set-up outside a scene";
    EXPECT_EQ(NameEntry_Screen(nullptr, 0), 0);
}

class SaveLoadScreens : public SmallScreens {
protected:
    void SetUp() override {
        SmallScreens::SetUp();
        if (HasFatalFailure()) return;
        // One element carries all three blocks, so the order of its restarts in the log tells the
        // whole course of a visit.
        master = Make("Master", new cUI_Base(), nullptr,
                      {FR_SAVELOAD_BLOCK_RUNNING, FR_SAVELOAD_BLOCK_ENDED, FR_SAVELOAD_BLOCK_LOADED});
    }
    cUI_Base* master = nullptr;
};

TEST_F(SaveLoadScreens, EachScreenPushesItsRequestAndEndsWithTheBlockItsOutcomeNames) {
    struct Case {
        const char* what;
        bool load;
        int32_t done, cancelled, dropped;
        int32_t block;  // 0: still waiting
        int rebuilds;
    };
    // Cancelled outweighs done: a load with both set ends with the ENDED block, not LOADED. Only a
    // load that is both cancelled and dropped rebuilds the core; a save with the same outcome does
    // not.
    const Case cases[] = {
        {"save waiting", false, 0, 0, 0, 0, 0},
        {"save done", false, 1, 0, 0, FR_SAVELOAD_BLOCK_ENDED, 0},
        {"save failed", false, 0, 1, 1, FR_SAVELOAD_BLOCK_ENDED, 0},
        {"load waiting", true, 0, 0, 0, 0, 0},
        {"load done", true, 1, 0, 0, FR_SAVELOAD_BLOCK_LOADED, 0},
        {"load cancelled", true, 1, 1, 0, FR_SAVELOAD_BLOCK_ENDED, 0},
        {"load failed", true, 0, 1, 1, FR_SAVELOAD_BLOCK_ENDED, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = c.load ? Load_Screen : Save_Screen;
        FR_SaveLoad_Screen_State& s = c.load ? Load_Screen_State() : Save_Screen_State();
        // Both screens push the same request object in every case, and `RecordPush` would refuse
        // it if the earlier entry were still listed.
        g_pushed.clear();
        g_rebuilds = 0;
        TestLog().clear();
        s.request.done = 1;  // a record left from an earlier visit is cleared before it is pushed
        ASSERT_EQ(screen(root, 0), 1);
        ASSERT_EQ(g_pushed, std::vector<FR_SaveLoad_Request*>{&s.request});
        EXPECT_EQ(s.request.kind, c.load ? FR_SaveLoad_Request::LOAD : FR_SaveLoad_Request::SAVE);
        EXPECT_EQ(s.request.done, 0);
        EXPECT_EQ(Restarted(master), std::vector<int32_t>{FR_SAVELOAD_BLOCK_RUNNING});

        // The queue's outcome, then two steps: the first acts, the second finds the screen finished.
        s.request.done = c.done;
        s.request.cancelled = c.cancelled;
        s.request.dropped = c.dropped;
        for (int step = 0; step < 2; ++step) {
            // The code is set anew before each step because the step must clear it every time,
            // while waiting and after finishing as well.
            code = 11;
            EXPECT_EQ(screen(root, 1), 1);
            EXPECT_EQ(code, 0);
        }
        // The list covers both steps, so a block restarted twice would fail. For "load failed" it
        // is RUNNING then ENDED, with one rebuild; for a waiting case it is RUNNING alone.
        std::vector<int32_t> expected{FR_SAVELOAD_BLOCK_RUNNING};
        if (c.block != 0) expected.push_back(c.block);
        EXPECT_EQ(Restarted(master), expected);
        EXPECT_EQ(s.finished, c.block != 0 ? 1 : 0);
        EXPECT_EQ(g_rebuilds, c.rebuilds);
        EXPECT_EQ(screen(root, 2), 1);
        EXPECT_EQ(s.master, nullptr);
    }
}

TEST_F(SaveLoadScreens, AStepWaitsForTheScreensMenuToBeActive) {
    ASSERT_EQ(Load_Screen(root, 0), 1);
    // A failed load is ready to be acted on, the outcome that would rebuild the core, yet with the
    // menu inactive the step leaves the code, the rebuild count and the finished mark alone.
    Load_Screen_State().request.cancelled = 1;
    Load_Screen_State().request.dropped = 1;
    menu->Set_Active(0);
    code = 11;
    EXPECT_EQ(Load_Screen(root, 1), 1);
    EXPECT_EQ(code, 11);
    EXPECT_EQ(g_rebuilds, 0);
    EXPECT_EQ(Load_Screen_State().finished, 0);
    EXPECT_EQ(Save_Screen(nullptr, 0), 0);
}

class TacticsScreen : public SmallScreens {
protected:
    void SetUp() override {
        SmallScreens::SetUp();
        if (HasFatalFailure()) return;
        go = Make("Go_To_Match", new ExitRecorder());
        go->name = "go";
        back = Make("Back_To_Match", new ExitRecorder());
        back->name = "back";
    }
    // Sets both flags every time, since the elements live through all cases and would otherwise
    // keep the state of the one before.
    static void Show(cUI_Base* e, bool active, bool visible) {
        e->SetActive(active ? 1 : 0);
        e->SetVisible(visible ? 1 : 0);
    }
    ExitRecorder* go = nullptr;
    ExitRecorder* back = nullptr;
};

TEST_F(TacticsScreen, TheMatchsActionsAreAskedForOnTheCallAfterEachStepAndOnExit) {
    // A value left from before. If set-up kept it, the first step would raise the request at once;
    // the checks below expect that only from the second step.
    pending = 1;
    ASSERT_EQ(Tactics_Screen(root, 0), 1);
    EXPECT_EQ(pending, 0) << "set-up clears it without raising the request";
    EXPECT_EQ(request, 0);
    EXPECT_EQ(Tactics_Screen(root, 1), 1);
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(request, 0);
    EXPECT_EQ(Tactics_Screen(root, 1), 1);
    EXPECT_EQ(request, 1) << "raised by the call after the first step";
    // Lowered by hand so that the next check sees the exit raise it, not the step before. The exit
    // finds `pending` still 1 from that step, raises the request and clears `pending`.
    request = 0;
    EXPECT_EQ(Tactics_Screen(root, 2), 1);
    EXPECT_EQ(request, 1) << "and by the exit";
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(Tactics_Screen_State().go_to_match, nullptr);

    // While another menu is active only set-up and exit act.
    ASSERT_EQ(Tactics_Screen(root, 0), 1);
    menu->Set_Active(0);
    Tactics_Screen(root, 1);
    EXPECT_EQ(pending, 0);
}

TEST_F(TacticsScreen, LeavingRunsTheExitOfTheActiveAndVisibleWayBack) {
    int32_t hub = 0;
    // The flow keeps a pointer to this local, so each case changes the hub state by assigning
    // `hub`; `TearDown` takes the pointer out again.
    flow.Get_System().Set_Hub_Open_Word(&hub);
    struct Case {
        const char* what;
        bool go_active, go_visible, back_active, back_visible;
        int32_t input;
        int32_t hub_open;
        std::vector<std::string> exits;
        int32_t code_after;
    };
    // The way to the match wins when both are usable, and an element counts only if it is active
    // and visible at once. With neither usable, the leave input is still consumed but nothing
    // exits. Any other input is consumed too, unless the hub is open: then 11 stays in place.
    const Case cases[] = {
        {"to the match", true, true, true, true, 17, 0, {"go"}, 0},
        {"go hidden", true, false, true, true, 17, 0, {"back"}, 0},
        {"go inactive", false, true, true, true, 17, 0, {"back"}, 0},
        {"neither", false, true, true, false, 17, 0, {}, 0},
        {"other input", true, true, true, true, 11, 0, {}, 0},
        {"other input under the hub", true, true, true, true, 11, 1, {}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_exits.clear();
        g_sounds.clear();
        ASSERT_EQ(Tactics_Screen(root, 0), 1);
        Show(go, c.go_active, c.go_visible);
        Show(back, c.back_active, c.back_visible);
        hub = c.hub_open;
        code = c.input;
        EXPECT_EQ(Tactics_Screen(root, 1), 1);
        EXPECT_EQ(g_exits, c.exits);
        // The leave sound goes with an actual exit, exactly once; input that leads nowhere is
        // silent.
        EXPECT_EQ(g_sounds, c.exits.empty() ? std::vector<cID>{} : std::vector<cID>{cID(4, FR_TACTICS_LEAVE_SOUND)});
        EXPECT_EQ(code, c.code_after);
        EXPECT_EQ(Tactics_Screen(root, 2), 1);
    }
}

TEST_F(SmallScreens, TheScreenTableHoldsTheFourScreens) {
    // Registration must come before the lookups. The names are the exact keys of the table, and
    // each must give the very function that the tests above call directly.
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    EXPECT_EQ(UI_FindScreenCallback("Name Entry"), NameEntry_Screen);
    EXPECT_EQ(UI_FindScreenCallback("Save"), Save_Screen);
    EXPECT_EQ(UI_FindScreenCallback("Load"), Load_Screen);
    EXPECT_EQ(UI_FindScreenCallback("Tactics"), Tactics_Screen);
}

}  // namespace KT_UNITY_FILE
}  // namespace
