/*
 * Exercises the stack of open menus, the run-time exceptions that rise over it, and the bookmark
 * list. Template makes a node in the flow together with a scene whose element logs restarted event
 * blocks; Open puts a copy of the node on the stack, and system().Update() takes one step. Tests
 * set flags on the open entry, take a step and read the count, the current scene, the message
 * queue and TestLog. Exceptions are registered by title, armed with the addresses of a value and
 * its last state, then polled. Scene link, log and question answer are process-wide, so the
 * fixture sets them for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "FR_MenuResources.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_LanguageFolder.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cFE_CoreHooks.h"
#include "cFR_Flow.h"
#include "cFR_IF.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKT_Person_Services.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUIP_DragIcon.h"
#include "cUI_Base.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

constexpr uint16_t kMenu = UILIB_TYPEID::FlowBox;
constexpr uint16_t kIf = UILIB_TYPEID::FlowIf;

// The question callback is a plain function pointer and can capture nothing, so its answer sits in
// a global. FR_PENDING keeps an asking IF node waiting on the stack.
int32_t g_answer = FR_PENDING;
int32_t Ask(void*, cFR_IF*) { return g_answer; }

// A menu that finishes on its own in its step, as a menu left by one of its elements does.
class FinishingMenu : public cFR_Menu {
public:
    int32_t Process(cFR_Base*& out) override {
        // The base step runs first, so the menu starts as usual, and its answer is then replaced.
        cFR_Menu::Process(out);
        return FR_FINISHED;
    }
};

// Menu templates of the flow whose scenes are menu resources; each scene's one top-level element records the event
// blocks restarted on it (its item number is the menu's).
class MenuStack : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        FR_UseMenuFolder(folder, rm);
        // An ASSERT inside FR_UseMenuFolder returns from that helper alone; without this test the
        // setup would go on after its failure.
        if (HasFatalFailure()) return;
        UI_SetSceneLink(&link);
        ui.SetReadyCheck(&ready);
        ui.SetState(cUI_System::STATE_MENUS);
        flow.Install(ui);
        flow.Set_Questions({nullptr, Ask});
        g_answer = FR_PENDING;
        TestLog().clear();
    }
    // The order matters: the flow lets go of its nodes while their scenes exist, the UI forgets
    // the current scene before the resources are reset, and the scene link is withdrawn because it
    // is a member of this fixture.
    void TearDown() override {
        flow.Clear();
        ui.SetCurrentScene(nullptr);
        rm.Reset();
        UI_SetSceneLink(nullptr);
        BPC_Paths().Clear();
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << "the front end raises no error code";
        BPC_Error().ResetForTests();
    }

    // The scene of the menu resource "<file>.mnb", made at the first call: one element (item `item`) with event
    // blocks 101 and 538.
    cUI_Scene* AddScene(uint16_t item, const std::string& file) {
        // A file name already known gets the scene made for it earlier, whatever item is passed,
        // so a test may clear the flow and create the same menus again.
        for (const auto& [name, scene] : made)
            if (name == file) return scene;
        cRM_Resource* r = FR_AddMenuResource(folder, rm, next_resource++, file);
        // A function with a return value cannot use ASSERT, so the failure is recorded and null
        // returned.
        EXPECT_NE(r, nullptr);
        if (r == nullptr) return nullptr;
        auto* scene = new cUI_Scene();
        r->SetLoaded(scene);
        auto* e = new cUI_Base();
        e->SetElementID(cID(RecordingElement::KIND, item));
        e->SetScene(scene);
        auto* events = new TestEventSystem(e);
        // These two IDs are the 101 and 538 that the tests look for as plain numbers in the log
        // and the queue.
        events->ids = {cUI_Message::MESSAGE_ON_CREATE, cUI_Message::MESSAGE_ON_REENTRY};
        e->SetEventSystem(events);
        scene->GetElements().push_back(e);
        made.emplace_back(file, scene);
        return scene;
    }
    // A menu template in the flow's node list with its own scene.
    cFR_Menu* Template(uint16_t number, bool returns = false) {
        auto* node = static_cast<cFR_Menu*>(flow.Create_Node(kMenu));
        node->Set_ID(cID(kMenu, number));
        node->Set_File_Name("menu_" + std::to_string(number));
        node->Set_Return(returns ? 1 : 0);
        // The scenes follow the order of the Template calls, not the menu numbers: scenes[0]
        // belongs to the first template made since the last scenes.clear().
        scenes.push_back(AddScene(number, node->Get_File_Name()));
        return node;
    }
    // Answers the open entry, which is a copy of the node, so a flag for it is set on the template
    // before this call or on the entry after it. For an IF node the cast gives null, although the
    // entry has been opened.
    cFR_Menu* Open(cFR_Base* node, cID context = cID()) {
        return dynamic_cast<cFR_Menu*>(system().Open_Menu(node, nullptr, context));
    }
    cFR_System& system() { return flow.Get_System(); }
    // An IF node of the flow asking question 1, which stays pending.
    cFR_IF* Question(uint16_t number) {
        auto* question = static_cast<cFR_IF*>(flow.Create_Node(kIf));
        question->Set_ID(cID(kIf, number));
        question->Set_Question_Index(1);
        return question;
    }
    static bool Posted(cUI_Scene* scene, int32_t id) {
        for (size_t i = 0; i < scene->GetMessages().GetQueueSize(); ++i)
            if (scene->GetMessages().GetQueued(i)->id == id) return true;
        return false;
    }
    static bool Logged(const std::string& line) {
        return std::find(TestLog().begin(), TestLog().end(), line) != TestLog().end();
    }

    // Members are destroyed from the last to the first: the flow goes before the UI and the
    // resources its menus use.
    TestFolder folder;
    cRM_System rm;
    cUI_System ui;
    FakeSceneLink link;
    FakeReadyCheck ready;
    cFR_Flow flow;
    std::vector<cUI_Scene*> scenes;
    std::vector<std::pair<std::string, cUI_Scene*>> made;
    uint16_t next_resource = 1;
    DebugCapture console;
};

TEST_F(MenuStack, ALoneEntryThatFinishesLeavesNoSceneCurrent) {
    cFR_Menu* only = Open(Template(1));
    ASSERT_NE(only, nullptr);
    system().Update();
    EXPECT_EQ(ui.GetCurrentScene(), scenes[0]) << "entered";
    // Set_Finished is a mark on the entry; the next step closes it.
    only->Set_Finished(1);
    system().Update();
    EXPECT_EQ(system().Count(), 0);
    EXPECT_EQ(ui.GetCurrentScene(), nullptr);
    EXPECT_EQ(scenes[0]->GetFlowNode(), nullptr) << "the clone is gone";
}

TEST_F(MenuStack, TheTopFinishingReturnsToTheMenuBelow) {
    for (const bool reentry : {true, false}) {
        // The cleared flow lets menus 1 and 2 be created again, and scenes restarts at index 0.
        // The scene objects themselves come back from made, which is why their lock, queue and log
        // are set afresh below.
        flow.Clear();
        scenes.clear();
        cFR_Menu* lower = Open(Template(1, true));
        cFR_Menu* upper_template = Template(2);
        upper_template->Set_Allow_Reentry_On_Exit(reentry ? 1 : 0);
        cFR_Menu* upper = Open(upper_template);
        ASSERT_NE(upper, nullptr);
        system().Update();
        EXPECT_EQ(ui.GetCurrentScene(), scenes[1]);
        // The lock shows whether the return frees the input, and the queue and log are emptied so
        // that only the return's own entries count.
        scenes[0]->SetInputLock(1);
        scenes[0]->GetMessages().Clear();
        TestLog().clear();
        upper->Set_Finished(1);
        system().Update();
        ASSERT_EQ(system().Count(), 1) << reentry;
        EXPECT_EQ(system().Get(0), lower);
        EXPECT_EQ(ui.GetCurrentScene(), scenes[0]) << reentry;
        EXPECT_EQ(scenes[0]->GetInputLock(), 0u) << reentry;
        // The finishing menu's re-entry setting decides about block 538 alone; the lower scene
        // becomes current and unlocked in both rounds.
        EXPECT_EQ(Posted(scenes[0], 538), reentry);
        EXPECT_EQ(Logged("restart 1 538"), reentry) << "the lower menu's re-entry block";
    }
}

TEST_F(MenuStack, AFinishedEntryStaysWhileSomethingHoldsIt) {
    enum Hold { NOTHING, RETURNS, DIALOG_ABOVE, IF_ON_TOP, FLIP };
    // Each count is taken after the middle menu has finished and a step has run. Two menus are
    // open, three entries with a dialog or IF node above; only the first case drops the middle
    // one, 2 - 1 = 1.
    const struct {
        const char* what;
        Hold hold;
        int32_t count;
    } cases[] = {
        {"nothing holds it", NOTHING, 1},
        {"a returning node", RETURNS, 2},
        {"an active dialog above", DIALOG_ABOVE, 3},
        {"an IF node on top", IF_ON_TOP, 3},
        {"its flip still runs", FLIP, 2},
    };
    for (const auto& c : cases) {
        flow.Clear();
        // Set again after Clear, so the IF node's question goes to Ask in each round.
        flow.Set_Questions({nullptr, Ask});
        scenes.clear();
        Open(Template(1, true));
        cFR_Menu* middle = Open(Template(2, c.hold == RETURNS));
        if (c.hold == DIALOG_ABOVE) {
            cFR_Menu* dialog = Template(3);
            dialog->Set_Dialog(1);
            Open(dialog);
        }
        if (c.hold == IF_ON_TOP) {
            Open(Question(9));
        }
        system().Update();
        middle->Set_Finished(1);
        // A nonzero flip_state means the flip is running, and the stack keeps the entry although
        // it is finished.
        if (c.hold == FLIP) middle->Get_Overlay().flip_state = 2;
        system().Update();
        EXPECT_EQ(system().Count(), c.count) << c.what;
        if (c.hold == FLIP) {
            // The pointer is still valid because the entry was held; with the flip at 0 the next
            // step closes it.
            middle->Get_Overlay().flip_state = 0;
            system().Update();
            EXPECT_EQ(system().Count(), 1) << "closed once the flip has ended";
        }
    }
}

TEST_F(MenuStack, AnIfNodeOnTopHoldsTheRestartMarks) {
    for (const bool if_on_top : {false, true}) {
        flow.Clear();
        flow.Set_Questions({nullptr, Ask});
        scenes.clear();
        cFR_Menu* lower = Open(Template(1, true));
        Open(Template(2, true));
        if (if_on_top) {
            Open(Question(9));
        }
        system().Update();
        // An inactive entry gets its restart mark in the next step. Clearing both flags by hand
        // shows whether the step set it; with an IF node on top the mark must stay cleared.
        lower->Set_Active(0);
        lower->Set_Needs_Restart(0);
        system().Update();
        EXPECT_EQ(lower->Needs_Restart(), !if_on_top) << if_on_top;
    }
}

TEST_F(MenuStack, ReopeningAnOpenTemplateBringsItForward) {
    // Both halves are nonzero here. The other round sets cID(40, 0), which must not count as
    // forced, so the context given to Open, cID(30, 2), is taken instead.
    const cID forced(40, 4);
    for (const bool force : {false, true}) {
        flow.Clear();
        scenes.clear();
        cFR_Menu* home = Template(1, true);
        cFR_Menu* open = Open(home, cID(30, 1));
        Open(Template(2, true));
        system().Update();
        // The entry is made inactive, finished and locked for input, so that opening its template
        // again has to undo all three.
        open->Set_Active(0);
        open->Set_Finished(1);
        scenes[0]->SetInputLock(1);
        scenes[0]->GetMessages().Clear();
        TestLog().clear();
        flow.Set_Forced_Context(force ? forced : cID(40, 0));
        // The same pointer comes back because the template's open entry is found and reused.
        EXPECT_EQ(Open(home, cID(30, 2)), open);
        EXPECT_EQ(system().Count(), 2) << "nothing pushed";
        EXPECT_TRUE(open->Is_Active());
        EXPECT_FALSE(open->Is_Finished());
        EXPECT_EQ(open->Get_Context_ID(), force ? forced : cID(30, 2)) << "a forced context needs both halves";
        EXPECT_EQ(scenes[0]->GetInputLock(), 0u);
        EXPECT_TRUE(Posted(scenes[0], 538));
        EXPECT_TRUE(Logged("restart 1 538"));
        // Withdrawn so that it does not reach the first Open of the next round.
        flow.Set_Forced_Context(cID());
    }
}

TEST_F(MenuStack, TheQueriesOfTheStack) {
    cFR_Menu* a = Open(Template(1, true));
    cFR_Menu* b = Open(Template(2, true));
    // Called directly because Open's cast would turn the IF entry into null, and the entry is
    // needed at the end.
    cFR_Base* top_if = system().Open_Menu(Question(9), nullptr, cID());
    EXPECT_EQ(system().Get_Top_Menu(), nullptr) << "an IF node is on top";
    EXPECT_EQ(system().Get_Top_Active_Menu(), b);
    EXPECT_EQ(system().Get_Active_Menu(), b) << "the IF node is no menu";
    EXPECT_EQ(system().Find_Menu_Of_Node_Type(), b) << "the entry below the top first";
    EXPECT_FALSE(system().Has_Dialog());
    EXPECT_FALSE(system().Has_Show_Only_Me());
    EXPECT_EQ(system().Find_Show_Only_Me_Menu(), nullptr);
    // With the upper menu inactive the search goes on down to the lower one. The two flags sit on
    // different entries below the IF node, so the questions about them must look past the top.
    b->Set_Active(0);
    a->Set_ShowOnlyMe(1);
    b->Set_Dialog(1);
    EXPECT_EQ(system().Get_Active_Menu(), a);
    EXPECT_EQ(system().Find_Show_Only_Me_Menu(), a);
    EXPECT_TRUE(system().Has_Show_Only_Me());
    EXPECT_TRUE(system().Has_Dialog());
    EXPECT_FALSE(system().Is_Transition_Running());
    EXPECT_FALSE(flow.IsInTransition());
    EXPECT_FALSE(flow.HoldsUITime());
    // A nonzero flip_state counts as a turning menu, and the flow's two answers to the UI follow
    // from it.
    b->Get_Overlay().flip_state = 4;
    EXPECT_TRUE(system().Is_Transition_Running());
    // While a menu turns the UI waits: no input, the clock held.
    EXPECT_TRUE(flow.IsInTransition());
    EXPECT_TRUE(flow.HoldsUITime());
    EXPECT_FALSE(system().Is_Overlay_Fading_In());
    // ON without FULL is a fade still running; ON with FULL has arrived and no longer counts as
    // fading in.
    a->Get_Overlay().state_bits = cFR_Overlay::ON;
    EXPECT_TRUE(system().Is_Overlay_Fading_In());
    a->Get_Overlay().state_bits = cFR_Overlay::ON | cFR_Overlay::FULL;
    EXPECT_FALSE(system().Is_Overlay_Fading_In());

    // The entries are marked and stay on the stack, so the pointers below are still valid. Return
    // is cleared as well, since a returning entry would be kept after finishing.
    EXPECT_EQ(system().Deactivate_All(), 1);
    for (cFR_Base* e : {static_cast<cFR_Base*>(a), static_cast<cFR_Base*>(b), top_if}) {
        EXPECT_TRUE(e->Is_Finished());
        EXPECT_FALSE(e->Get_Return());
    }
}

TEST_F(MenuStack, AStepReachedFromInsideItselfReturnsAtOnce) {
    // Statics are used because the callback may capture nothing if it is to become a function
    // pointer.
    static cFR_System* g_stack = nullptr;
    static int32_t g_inner = 0;
    g_stack = &system();
    g_inner = 0;
    flow.Set_Questions({nullptr, [](void*, cFR_IF*) {
                            EXPECT_TRUE(g_stack->Is_Busy());
                            // A step that did not notice it was already running would ask the
                            // question again from here and never end. The inner call answers 1
                            // without doing so.
                            g_inner = g_stack->Update();
                            return static_cast<int32_t>(FR_PENDING);
                        }});
    Open(Question(9));
    EXPECT_EQ(system().Update(), 1);
    EXPECT_EQ(g_inner, 1);
    EXPECT_FALSE(system().Is_Busy());
    EXPECT_TRUE(flow.IsBusy() == system().Is_Busy());
}

TEST_F(MenuStack, NothingRunsBeforeTheCoresFirstPart) {
    // While this core is in use and not yet initialised, a step does nothing, so the finished menu
    // stays. Once the flag is raised the same call closes it.
    cKT_Core core;  // the core in use from its construction
    ASSERT_EQ(KT_Game_Core, &core);
    cFR_Menu* only = Open(Template(1));
    only->Set_Finished(1);
    system().Update();
    EXPECT_EQ(system().Count(), 1);
    core.initialised = 1;
    system().Update();
    EXPECT_EQ(system().Count(), 0);
}

TEST_F(MenuStack, FlipsEndWithTheMenuArrivedOrClosed) {
    cFR_Menu* lower = Open(Template(1, true));
    cFR_Menu* turning = Open(Template(2));
    turning->Get_Overlay().Start_Flip_In();
    system().Update();
    EXPECT_TRUE(system().Is_Transition_Running());
    int32_t counter = 0;
    // The first draw starts the flip and the next 29 advance it, which leaves one of its 30 steps.
    // The 31st draw below ends it.
    for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(turning->Draw(counter), 1);
    EXPECT_NE(turning->Get_Overlay().flip_state, 0) << "the frame that starts it, then 29 of the 30 steps";
    // Finished is set just before the last draw, to show that arriving clears it.
    turning->Set_Finished(1);
    turning->Draw(counter);
    EXPECT_EQ(turning->Get_Overlay().flip_state, 0);
    EXPECT_TRUE(turning->Is_Active());
    EXPECT_FALSE(turning->Is_Finished()) << "arrived";
    EXPECT_FALSE(system().Is_Transition_Running());

    // Turning away: the menu finishes when the flip has ended, and the stack closes it then.
    turning->Get_Overlay().flip_state = cFR_Overlay::FLIP_OUT;
    // Again 30 draws leave one step. The draw after them marks the menu finished and inactive, and
    // the stack needs one more step to close it.
    for (int frame = 0; frame < 30; ++frame) turning->Draw(counter);
    EXPECT_FALSE(turning->Is_Finished());
    system().Update();
    EXPECT_EQ(system().Count(), 2) << "not while it turns";
    turning->Draw(counter);
    EXPECT_TRUE(turning->Is_Finished());
    EXPECT_FALSE(turning->Is_Active());
    system().Update();
    ASSERT_EQ(system().Count(), 1);
    EXPECT_EQ(system().Get(0), lower);
}

TEST_F(MenuStack, ADialogFreezesTheMenuBelowWhenItAllowsBlur) {
    for (const bool blur : {true, false}) {
        flow.Clear();
        scenes.clear();
        // Menus of their own in each round: a scene once drawn stays marked drawn.
        cFR_Menu* below_template = Template(blur ? 1 : 3, true);
        // Whether the picture freezes is decided by the menu below, not by the dialog.
        below_template->Set_Allow_Blur(blur ? 1 : 0);
        cFR_Menu* below = Open(below_template);
        system().Update();
        cFR_Menu* dialog_template = Template(blur ? 2 : 4, true);
        dialog_template->Set_Dialog(1);
        auto* dialog = dynamic_cast<cFR_Menu*>(system().Open_Menu(dialog_template, scenes[0]->GetElements()[0], cID()));
        ASSERT_NE(dialog, nullptr);
        system().Update();
        int32_t counter = 0;
        // A still picture below that is not full yet holds the dialog back.
        below->Get_Overlay().state_bits = cFR_Overlay::ON;
        // Draw answers 1 even when the dialog is held back, so the scene's drawn mark has to be
        // checked to see the difference.
        EXPECT_EQ(dialog->Draw(counter), 1);
        EXPECT_EQ(scenes[1]->IsDrawn(), !blur) << blur;
        below->Get_Overlay().Reset();
        EXPECT_EQ(dialog->Draw(counter), 1);
        EXPECT_TRUE(scenes[1]->IsDrawn());
        // Drawing the dialog switches the lower menu's overlay on and makes it full at once;
        // without blur it stays off.
        EXPECT_EQ(below->Get_Overlay().Is_On(), blur) << blur;
        EXPECT_EQ(below->Get_Overlay().Is_Full(), blur) << blur;
    }
}

// On a GL with frame buffers: the live menu is rendered into its picture and the picture drawn; a still picture is
// drawn without rendering the scene again, until its fade has ended, when the next frame captures again.
TEST_F(MenuStack, AStillPictureIsDrawnWithoutRenderingTheSceneUntilItHasFaded) {
    RecordingGL gl;
    gl.AnswerLikeMesa();
    gl.integers[GL_MAX_TEXTURE_SIZE] = 2048;
    ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
    cFR_Menu* menu = Open(Template(7, true));
    system().Update();
    ASSERT_NE(menu, nullptr);
    menu->Set_Active(1);
    cFR_Overlay& overlay = menu->Get_Overlay();
    overlay.width = 64;
    overlay.height = 48;
    // Frames that rendered into a frame buffer, and quads drawn.
    const auto frame = [&](int32_t& captures, int32_t& quads) {
        // Calls recorded before this frame are thrown away here, so the second Take holds those of
        // one Draw.
        gl.Take();
        int32_t counter = 0;
        EXPECT_EQ(menu->Draw(counter), 1);
        captures = quads = 0;
        for (const GLCall& c : gl.Take()) {
            // Binding frame buffer 0 goes back to the window and is not counted; a nonzero number
            // counts as a capture.
            if (c.name == "glBindFramebufferEXT" && c.args.size() == 2 && c.args[1] != 0) ++captures;
            if (c.name == "glDrawArrays" && c.args == std::vector<double>{GL_QUADS, 0, 4}) ++quads;
        }
    };
    int32_t captures = 0, quads = 0;
    frame(captures, quads);
    // The first frame may bind more than once, as the buffer is created and then drawn into, so no
    // exact number is asked for here.
    EXPECT_GE(captures, 1) << "made and drawn into";
    EXPECT_EQ(quads, 1);
    ASSERT_NE(overlay.Picture(), nullptr);
    EXPECT_FALSE(overlay.Is_On()) << "a live menu is not faded";

    overlay.Show();
    // The fade takes 24 draws, and none of them may render the scene, the last included. The 25th
    // draw captures again.
    for (int step = 1; step <= 24; ++step) {
        SCOPED_TRACE(step);
        frame(captures, quads);
        EXPECT_EQ(captures, 0) << "the still picture is reused";
        EXPECT_EQ(quads, 1);
    }
    EXPECT_FALSE(overlay.Is_On()) << "the active menu's picture has faded out";
    frame(captures, quads);
    EXPECT_EQ(captures, 1) << "live again";
    EXPECT_EQ(quads, 1);
    // The picture's GL objects go while the recording GL is installed.
    flow.Clear();
    // The object behind ZE_GL outlives this test while gl does not, so what was cached from the
    // recorder is dropped.
    ZE_GL().ResetCache();
}

TEST_F(MenuStack, WhileTheHubIsOpenEveryMenuButTheHomeStandsStill) {
    // The system keeps the address and reads the word later, so changing hub takes effect without
    // another call. The address must be withdrawn before this local ends.
    int32_t hub = 1;
    system().Set_Hub_Open_Word(&hub);
    cFR_Menu* home = Open(Template(cFR_Menu::HUB_KEEPS_LIVE, true));
    cFR_Menu* other = Open(Template(6, true));
    system().Update();
    int32_t counter = 0;
    for (cFR_Menu* m : {home, other}) {
        // Plain mode is set first so that the change to blur is visible.
        m->Get_Overlay().mode = cFR_Overlay::MODE_PLAIN;
        m->Set_Active(1);
        m->Draw(counter);
    }
    EXPECT_FALSE(home->Get_Overlay().Is_On());
    EXPECT_TRUE(other->Get_Overlay().Is_Full());
    EXPECT_EQ(other->Get_Overlay().mode, cFR_Overlay::MODE_BLUR);

    // Closed again: the active menu's picture fades out and it draws live once the fade has ended.
    hub = 0;
    ASSERT_EQ(system().Get_Active_Menu(), other);
    other->Draw(counter);
    // The first draw after the hub closes sets the fade's target to 0; after 24 more the picture
    // is off.
    EXPECT_EQ(other->Get_Overlay().target, 0.0f);
    for (int frame = 0; frame < 24; ++frame) other->Draw(counter);
    EXPECT_FALSE(other->Get_Overlay().Is_On());
    system().Set_Hub_Open_Word(nullptr);
}

TEST_F(MenuStack, TheBackdropIsTakenFromTheResourcesOrMissedOnce) {
    system().Update();
    // Two steps without the texture must print one line, so the miss is remembered.
    system().Update();
    const std::string missed = "The menus' backdrop texture [206818] is not among the resources";
    EXPECT_EQ(std::count(console.Get().begin(), console.Get().end(), missed), 1);
    EXPECT_EQ(system().Get_Overlay().texture, nullptr);

    // The line above names the backdrop as 206818 = 3 * 65536 + 10210, so its low 16 bits are the
    // number used here.
    cRM_Resource* r = rm.CreateResource(rm.GetCurrentSet(), 10210, RESOURCE_ZTEXTURE, "backdrop.png");
    ASSERT_NE(r, nullptr);
    int32_t picture = 0;  // stands for the loaded texture
    // This test only compares the address and draws nothing, so an integer can take the texture's
    // place.
    r->SetLoaded(&picture);
    system().Update();
    EXPECT_EQ(static_cast<void*>(system().Get_Overlay().texture), static_cast<void*>(&picture));
    flow.Clear();
    EXPECT_NE(system().Get_Overlay().texture, nullptr) << "the stack's reset keeps the picture";
    // The resource must forget the local before TearDown resets the resources.
    r->SetLoaded(nullptr);
}

// --- run-time exceptions ---

class Exceptions : public MenuStack {
protected:
    // An exception menu node taken from the flow's list by its registration.
    cFR_Menu* ExceptionMenu(uint16_t number, const std::string& file) {
        // Template already gives the node a scene, under menu_50 for number 50. The file name is
        // then replaced, so the entry in scenes is not the one the exception shows; that one is
        // reached through GetScene.
        cFR_Menu* node = Template(number);
        node->Set_File_Name(file);
        AddScene(static_cast<uint16_t>(number + 100), file);  // its element: item number + 100
        return node;
    }
    // Arm_Exception keeps the addresses of these two. TearDown clears the flow before they are
    // destroyed.
    int32_t value = 0;
    int32_t last = 0;
};

TEST_F(Exceptions, RegisteringTakesTheMenuOnceByName) {
    cFR_Menu* hub = ExceptionMenu(50, "hub");
    // A null title or file is refused and leaves the node usable, which the third call depends on.
    EXPECT_EQ(system().Register_Exception(nullptr, "hub", hub), 0);
    EXPECT_EQ(system().Register_Exception("hubsystem", nullptr, hub), 0);
    ASSERT_EQ(system().Register_Exception("hubsystem", "hub", hub), 1);
    EXPECT_EQ(flow.Find_Node_By_ID(hub->Get_ID()), nullptr) << "out of the node list";
    EXPECT_EQ(flow.Find_Node(hub->Get_ID()), hub);
    EXPECT_TRUE(hub->Is_Exception_Menu());
    EXPECT_FALSE(hub->Is_Active());
    EXPECT_FALSE(hub->Is_Entry_Pending());
    EXPECT_TRUE(hub->Needs_Restart());
    EXPECT_NE(hub->GetScene(), nullptr);

    cFR_Menu* again = ExceptionMenu(51, "hub2");
    // Titles are compared without regard to case. This refusal leaves the node alone, so menu 51
    // can be registered under another title further down.
    EXPECT_EQ(system().Register_Exception("HUBSYSTEM", "hub2", again), 0);
    EXPECT_TRUE(console.Has("Adding More than one RT Exception [HUBSYSTEM] with the same title name - One name per "
                            "exception please"));
    EXPECT_EQ(flow.Find_Node_By_ID(again->Get_ID()), again) << "the refused node stays in the list";

    cFR_Menu* missing = Template(52);
    missing->Set_File_Name("nowhere");
    // A menu whose scene cannot be found is refused too, but here the node has already left the
    // list and is not found there any more.
    EXPECT_EQ(system().Register_Exception("Search", "nowhere", missing), 0);
    EXPECT_TRUE(console.Has("Cant initialise Menu [nowhere]"));
    EXPECT_EQ(system().Find_Exception("Search"), nullptr);
    EXPECT_EQ(flow.Find_Node_By_ID(cID(kMenu, 52)), nullptr);

    // Names of any length are cut at the record's size and found in any case; the newest comes first.
    const std::string long_name = "CoreBusy-with-a-title-far-longer-than-the-record";
    // 31 characters are kept. The search cuts its argument the same way, so the next title, which
    // differs only after the 31st, still matches.
    ASSERT_EQ(system().Register_Exception(long_name.c_str(), "hub2", again), 1);
    EXPECT_STREQ(system().Get_Exception(0)->name, long_name.substr(0, 31).c_str());
    EXPECT_EQ(system().Find_Exception("COREBUSY-WITH-A-TITLE-FAR-LONGER-and-different-after"), system().Get_Exception(0));
    // The beginning of a stored title is no match.
    EXPECT_EQ(system().Find_Exception("corebusy"), nullptr);
    EXPECT_EQ(system().Get_Exception(1)->menu, hub);
    EXPECT_EQ(flow.ExceptionCount(), 2);
    EXPECT_EQ(flow.GetExceptionMenu(0), again);
    cFR_Menu* odd = ExceptionMenu(53, "odd");
    // Bytes above 0x7F are negative where char is signed, so the case folding has to cope with
    // them.
    EXPECT_EQ(system().Register_Exception("\xff\x80 t", "odd", odd), 1);
    EXPECT_NE(system().Find_Exception("\xff\x80 T"), nullptr);
    EXPECT_EQ(system().Register_Exception("", "odd", ExceptionMenu(54, "odd")), 1) << "an empty title is a name";
}

TEST_F(Exceptions, ArmingSettingAndTheHubState) {
    ASSERT_EQ(system().Register_Exception("hubsystem", "hub", ExceptionMenu(50, "hub")), 1);
    EXPECT_EQ(system().Get_Hub_State(), 0);
    EXPECT_EQ(system().Arm_Exception("hubsystem", nullptr, &last, 1), 0);
    EXPECT_EQ(system().Arm_Exception("hubsystem", &value, nullptr, 1), 0);
    EXPECT_EQ(system().Arm_Exception("NoJobHub", &value, &last, 1), 0);
    EXPECT_EQ(system().Get_Exception(0)->armed, 0);
    EXPECT_EQ(system().Arm_Exception("HubSystem", &value, &last, 1), 1);
    const FR_RT_Exception& e = *system().Get_Exception(0);
    EXPECT_EQ(e.value, &value);
    EXPECT_EQ(e.last, &last);
    EXPECT_EQ(e.trigger, 1);
    EXPECT_EQ(e.armed, 1);
    EXPECT_EQ(system().Get_Hub_State(), 1);
    cUI_FlowLink& link_view = flow;
    // Despite its name the call does not write the watched value; it switches the record on or
    // off, and the hub state follows.
    link_view.Set_Exception_Value("HUBSYSTEM", 0);
    EXPECT_EQ(system().Get_Hub_State(), 0);
    system().Set_Exception_Value("nothing", 1);
    system().Set_Exception_Value(nullptr, 1);
    EXPECT_EQ(system().Get_Hub_State(), 0);
}

TEST_F(Exceptions, OnePollByTheStateOfTheRecord) {
    // One row is one poll. Reaching the trigger activates the menu; 0 after a nonzero last lowers
    // it and marks it for a restart; another value changes last alone. A disabled record's menu is
    // made inactive at the trigger and otherwise left, and its last is not written.
    const struct {
        const char* what;
        int32_t enabled, value, last, trigger;
        bool active_before;
        bool active, restart;
        int32_t last_after;
    } cases[] = {
        {"rises", 1, 1, 0, 1, false, true, false, 1},
        {"stays raised", 1, 1, 1, 1, true, true, false, 1},
        {"rises on a trigger of 3", 1, 3, 0, 3, false, true, false, 3},
        {"falls at 0", 1, 0, 1, 1, true, false, true, 0},
        {"a change to 5 leaves it", 1, 5, 1, 1, true, true, false, 5},
        {"rest at 0", 1, 0, 0, 1, false, false, false, 0},
        {"disabled at the trigger: inactive", 0, 1, 0, 1, true, false, false, 0},
        {"disabled away from it: untouched", 0, 0, 1, 1, true, true, false, 1},
    };
    for (const auto& c : cases) {
        flow.Clear();
        scenes.clear();
        Open(Template(1, true));
        cFR_Menu* menu = ExceptionMenu(50, "hub");
        ASSERT_EQ(system().Register_Exception("hubsystem", "hub", menu), 1);
        value = c.value;
        last = c.last;
        ASSERT_EQ(system().Arm_Exception("hubsystem", &value, &last, c.trigger), 1);
        // Arming switches the record on, so the row's own setting has to follow it.
        system().Set_Exception_Value("hubsystem", c.enabled);
        menu->Set_Active(c.active_before ? 1 : 0);
        // Registering leaves the restart mark set, so it is cleared for the poll's own effect to
        // show.
        menu->Set_Needs_Restart(0);
        system().Poll_Exceptions();
        EXPECT_EQ(menu->Is_Active(), c.active) << c.what;
        EXPECT_EQ(menu->Needs_Restart(), c.restart) << c.what;
        EXPECT_EQ(last, c.last_after) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

TEST_F(Exceptions, TheHubRisesOverTheStackAndFallsBackToIt) {
    cFR_Menu* below = Open(Template(1, true));
    system().Update();
    cFR_Menu* hub = ExceptionMenu(50, "hub");
    ASSERT_EQ(system().Register_Exception("hubsystem", "hub", hub), 1);
    ASSERT_EQ(system().Arm_Exception("hubsystem", &value, &last, 1), 1);
    cUI_Scene* hub_scene = hub->GetScene();
    // Locked beforehand, so that the rise is seen to free the input.
    hub_scene->SetInputLock(1);
    TestLog().clear();

    value = 1;
    system().Poll_Exceptions();
    EXPECT_TRUE(hub->Is_Active());
    EXPECT_EQ(system().Get_Active_Menu(), hub) << "a raised exception before every stack entry";
    EXPECT_EQ(flow.Get_Active_Menu(), hub);
    EXPECT_FALSE(hub->Needs_Restart()) << "started";
    // 150 is the element's number, 50 + 100, and 101 is the entry block.
    EXPECT_EQ(std::count(TestLog().begin(), TestLog().end(), "restart 150 101"), 2) << "its entry block, twice";
    EXPECT_EQ(hub_scene->GetInputLock(), 0u);
    EXPECT_TRUE(Posted(hub_scene, 101));

    // 5 is neither the trigger nor 0, so the menu stays active and last follows, but the record no
    // longer counts as raised.
    value = 5;
    system().Poll_Exceptions();
    EXPECT_TRUE(hub->Is_Active());
    EXPECT_EQ(last, 5);
    EXPECT_FALSE(system().Get_Exception(0)->Raised()) << "not drawn";

    // The hub's scene is made current by hand, so that the fall is seen to give the place back to
    // the menu below.
    ui.SetCurrentScene(hub_scene);
    value = 0;
    system().Poll_Exceptions();
    EXPECT_FALSE(hub->Is_Active());
    EXPECT_TRUE(hub->Needs_Restart());
    EXPECT_EQ(system().Get_Active_Menu(), below);
    EXPECT_EQ(ui.GetCurrentScene(), scenes[0]) << "the active menu's scene again";
}

TEST_F(Exceptions, DisNonSysStopsTheStackWhileRaised) {
    cFR_Menu* busy = ExceptionMenu(50, "busy");
    busy->Set_DisNonSys(1);
    ASSERT_EQ(system().Register_Exception("CoreBusy", "busy", busy), 1);
    ASSERT_EQ(system().Arm_Exception("CoreBusy", &value, &last, 1), 1);
    cFR_Menu* only = Open(Template(1));
    // The run flag drops with the rise and comes back with the fall. In between, Update leaves
    // even a finished entry alone.
    value = 1;
    system().Poll_Exceptions();
    EXPECT_EQ(system().Get_Run_Flag(), 0);
    only->Set_Finished(1);
    system().Update();
    EXPECT_EQ(system().Count(), 1) << "the stack stands still";
    value = 0;
    system().Poll_Exceptions();
    EXPECT_EQ(system().Get_Run_Flag(), 1);
    system().Update();
    EXPECT_EQ(system().Count(), 0);
}

TEST_F(Exceptions, AMenuThatFinishesWritesTheValueAwayAndFallsNextPoll) {
    for (const int32_t trigger : {1, 0}) {
        flow.Clear();
        scenes.clear();
        // Made by hand because the overridden step is needed, so its ID, file name and scene are
        // set here instead of by Template.
        auto* menu = new FinishingMenu();
        menu->Set_ID(cID(kMenu, 60));
        menu->Set_File_Name("done");
        AddScene(60, "done");
        ASSERT_EQ(system().Register_Exception("Search", "done", menu), 1);
        value = trigger;
        // The last state starts away from the trigger, so the first poll sees a change.
        last = trigger == 0 ? 1 : 0;
        ASSERT_EQ(system().Arm_Exception("Search", &value, &last, trigger), 1);
        UI_DragIcon().Show(nullptr);
        system().Poll_Exceptions();
        // The value is moved off the trigger: 1 becomes 0, and for a trigger of 0 it becomes 1.
        EXPECT_EQ(value, trigger == 0 ? 1 : 0) << trigger;
        EXPECT_FALSE(menu->Is_Active()) << trigger;
        EXPECT_EQ(UI_DragIcon().IsShown(), 0) << "a drag is cancelled";
        if (trigger == 1) {
            menu->Set_Needs_Restart(0);
            // The value is now 0 while last still holds the rise, so this poll carries out the
            // fall and sets the restart mark.
            system().Poll_Exceptions();
            EXPECT_TRUE(menu->Needs_Restart()) << "lowered";
            EXPECT_EQ(last, 0);
        }
    }
}

TEST_F(Exceptions, LeavingFromInsideAndTheNoControlRule) {
    // A title containing NoControl, in this exact case, has last set to 0 along with the value, so
    // the next poll sees no fall and sets no restart mark. Other titles with trigger 1 keep last
    // at 1 and the fall follows. With a trigger of 0 the value goes to 1, which is no fall either.
    const struct {
        const char* name;
        int32_t trigger;
        int32_t value_after, last_after;
        bool lowered_again;
    } cases[] = {
        {"hubsystem", 1, 0, 1, true},
        {"NoControl", 1, 0, 0, false},
        {"XNoControlY", 1, 0, 0, false},
        {"nocontrol", 1, 0, 1, true},
        {"Search", 0, 1, 0, false},
    };
    for (const auto& c : cases) {
        flow.Clear();
        scenes.clear();
        Open(Template(1, true));
        cFR_Menu* menu = ExceptionMenu(50, "exc");
        ASSERT_EQ(system().Register_Exception(c.name, "exc", menu), 1);
        value = c.trigger;
        last = c.trigger == 0 ? 1 : 0;
        ASSERT_EQ(system().Arm_Exception(c.name, &value, &last, c.trigger), 1);
        system().Poll_Exceptions();
        ASSERT_TRUE(menu->Is_Active()) << c.name;
        cUI_FlowLink& link_view = flow;
        EXPECT_EQ(link_view.Exit_Menu(0), 1) << c.name;
        EXPECT_EQ(value, c.value_after) << c.name;
        EXPECT_EQ(last, c.last_after) << c.name;
        EXPECT_FALSE(menu->Is_Active()) << c.name;
        EXPECT_EQ(system().Get_Run_Flag(), 1);
        EXPECT_EQ(ui.GetCurrentScene(), scenes[0]) << c.name;
        // Cleared so that the following poll alone decides whether it comes back.
        menu->Set_Needs_Restart(0);
        system().Poll_Exceptions();
        EXPECT_EQ(menu->Needs_Restart(), c.lowered_again) << c.name;
    }
    EXPECT_EQ(system().Exit_Menu(nullptr), 0);
    cUI_FlowLink& link_view = flow;
    EXPECT_EQ(link_view.Exit_Menu(7), 0);
}

TEST_F(Exceptions, ANoCtrlMenuTakesTheInputForTheFrame) {
    for (const char* file : {"Busy_NoCtrl", "busy"}) {
        flow.Clear();
        scenes.clear();
        cFR_Menu* menu = ExceptionMenu(50, file);
        ASSERT_EQ(system().Register_Exception("CoreBusy", file, menu), 1);
        ASSERT_EQ(system().Arm_Exception("CoreBusy", &value, &last, 1), 1);
        // Set after arming, since the members still hold what the previous round left in them.
        value = 1;
        last = 0;
        system().Update_Exceptions();
        const bool noctrl = std::string(file) != "busy";
        EXPECT_EQ(flow.Get_Exception_Input(), 1) << file << ": an exception menu drawn takes the input";
        // Cleared by hand, because the first update has set it for both files.
        system().Set_Exception_Input(0);
        // Drawn while a draw runs: the menu itself does not draw, the name alone decides.
        ui.BeginSceneDraw();
        system().Update_Exceptions();
        ui.EndSceneDraw();
        EXPECT_EQ(flow.Get_Exception_Input(), noctrl ? 1 : 0) << file;
        value = 0;
        system().Update_Exceptions();
        EXPECT_EQ(flow.Get_Exception_Input(), 0) << file << ": cleared once it has fallen";
    }
}

// --- bookmarks ---

TEST(Bookmarks, AddFindRemoveAndRemoveEveryPairOfAContext) {
    // The steps share one list and run in table order, so each count builds on the step before.
    cFR_Selection_List list;
    const cID person(14, 3);
    struct Step {
        const char* what;
        int32_t (*run)(cFR_Selection_List&, cID);
        int32_t answer;
        int32_t count;
    };
    const Step steps[] = {
        {"an untyped menu", [](cFR_Selection_List& l, cID) { return l.Add(cID(0, 4), cID(1, 1)); }, -1, 0},
        {"a menu of index 0", [](cFR_Selection_List& l, cID) { return l.Add(cID(kMenu, 0), cID(1, 1)); }, -1, 0},
        {"first", [](cFR_Selection_List& l, cID p) { return l.Add(cID(kMenu, 1), p); }, 0, 1},
        {"second", [](cFR_Selection_List& l, cID) { return l.Add(cID(kMenu, 2), cID(9, 9)); }, 1, 2},
        {"third", [](cFR_Selection_List& l, cID p) { return l.Add(cID(kMenu, 3), p); }, 2, 3},
        {"found", [](cFR_Selection_List& l, cID) { return l.Find(cID(kMenu, 2), cID(9, 9)); }, 1, 3},
        {"other context", [](cFR_Selection_List& l, cID) { return l.Find(cID(kMenu, 2), cID(9, 8)); }, -1, 3},
        {"the person's pairs", [](cFR_Selection_List& l, cID p) {
             // The pairs of menus 1 and 3 go together, and menu 2 moves from slot 1 to slot 0.
             l.Remove_Element(p);
             return l.Find(cID(kMenu, 2), cID(9, 9));
         }, 0, 1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.run(list, person), s.answer) << s.what;
        EXPECT_EQ(list.Get_Count(), s.count) << s.what;
    }
    EXPECT_EQ(list.Get(1).id, cID()) << "the freed slots are zero";
    EXPECT_EQ(list.Get(2).context, cID());

    // Eleven pairs join the one left, which fills all 12 slots. Menu i lands in slot i - 1, and
    // menus 3, 6, 9 and 12 carry the person.
    for (uint16_t i = 2; i <= 12; ++i) EXPECT_GE(list.Add(cID(kMenu, i), i % 3 == 0 ? person : cID(5, i)), 0);
    EXPECT_EQ(list.Add(cID(kMenu, 13), cID(5, 13)), -1) << "a 13th pair";
    EXPECT_TRUE(list.Remove(cID(kMenu, 5), cID(5, 5)));
    EXPECT_EQ(list.Get(4).id, cID(kMenu, 6)) << "the later pairs move down";
    list.Remove_Element(person);
    EXPECT_EQ(list.Get_Count(), 7) << "12 less the one removed and the person's four";
    for (int32_t i = 0; i < list.Get_Count(); ++i) EXPECT_NE(list.Get(i).context, person);
    for (int32_t i = list.Get_Count(); i < cFR_Selection_List::CAPACITY; ++i) EXPECT_EQ(list.Get(i).id, cID());

    cFR_Selection_List::Record scene_copy;
    list.Store_To_Scene(&scene_copy);
    cFR_Selection_List other;
    other.Load_From_Scene(&scene_copy);
    EXPECT_EQ(other.Find(cID(kMenu, 12), cID(5, 12)), list.Find(cID(kMenu, 12), cID(5, 12)));
    // A null record is ignored and the seven pairs stay.
    other.Load_From_Scene(nullptr);
    EXPECT_EQ(other.Get_Count(), 7);
}

TEST(Bookmarks, ASavedListWithAnUntypedPairIsRefusedWhole) {
    DebugCapture console;
    cFR_Flow flow;
    cFR_Selection_List::Record saved;
    saved.count = 3;
    saved.pairs[0] = {cID(kMenu, 1), cID(1, 1)};
    // Index 0 makes this pair untyped. It sits between two good ones, so a load that merely
    // stopped here would leave one pair.
    saved.pairs[1] = {cID(kMenu, 0), cID(1, 2)};
    saved.pairs[2] = {cID(kMenu, 3), cID(1, 3)};
    // A pair is there beforehand, so the count of 0 shows that a refused load also empties the
    // list instead of keeping the old one.
    flow.Get_Selection().Add(cID(kMenu, 8), cID(2, 2));
    flow.LoadSelection(&saved);
    EXPECT_EQ(flow.Get_Selection().Get_Count(), 0);
    EXPECT_FALSE(console.Get().empty());
    saved.pairs[1] = {cID(kMenu, 2), cID(1, 2)};
    flow.LoadSelection(&saved);
    EXPECT_EQ(flow.SelectionCount(), 3);
}

TEST_F(MenuStack, APersonLeavingTheGameTakesHisBookmarksOnlyWhileTheUIIsReady) {
    cKT_Core core;
    core.initialised = 1;
    FE_InstallCoreHooks(core);
    ASSERT_EQ(KT_On_Person_Removed, &cFR_Flow::Remove_Bookmarks_Of);
    const cID person(14, 3);
    flow.Get_Selection().Add(cID(kMenu, 1), person);
    flow.Get_Selection().Add(cID(kMenu, 2), cID(9, 9));
    flow.Get_Selection().Add(cID(kMenu, 3), person);

    // Not ready: no menu open, no current scene.
    KT_On_Person_Removed(person);
    core.refresh_hook();
    EXPECT_EQ(flow.SelectionCount(), 3);
    EXPECT_FALSE(ui.IsGameDataChanged());
    EXPECT_EQ(cFR_System::Mark_Data_Changed(), 0);

    Open(Template(1, true));
    // With a menu open and one step taken there is a current scene, and the UI counts as ready.
    system().Update();
    ASSERT_NE(ui.GetCurrentScene(), nullptr);
    ASSERT_EQ(flow.OpenMenuCount(), 1);
    ASSERT_TRUE(ui.IsReady());
    KT_On_Person_Removed(person);
    EXPECT_EQ(flow.SelectionCount(), 1);
    // The one pair left has moved up to slot 0.
    EXPECT_EQ(flow.SelectionFind(cID(kMenu, 2), cID(9, 9)), 0);
    EXPECT_TRUE(ui.IsGameDataChanged());
    // The removal has just set this, so it is reset to show that the refresh hook sets it as well.
    ui.SetGameDataChanged(false);
    core.refresh_hook();
    EXPECT_TRUE(ui.IsGameDataChanged());
    EXPECT_EQ(cFR_System::Mark_Data_Changed(), 1);

    // The toggle of the UI works on the active menu's ID and context through the link.
    cFR_Menu* active = system().Get_Active_Menu();
    // The menu gets the bookmark flag and a context before the toggle, which pairs the active
    // menu's ID with that context. It answers 1 when it adds the pair and 0 when it takes it out.
    active->Set_Menu_Flags(active->Get_Menu_Flags() | cFR_Menu::MF_BOOKMARK);
    active->Set_Context_ID(cID(7, 7));
    EXPECT_EQ(UI_ToggleSelection(&flow), 1);
    EXPECT_GE(flow.SelectionFind(active->Get_ID(), cID(7, 7)), 0);
    EXPECT_EQ(UI_ToggleSelection(&flow), 0);
    EXPECT_LT(flow.SelectionFind(active->Get_ID(), cID(7, 7)), 0);
    // The callback is a global and would otherwise stay set for later tests.
    KT_On_Person_Removed = nullptr;
}

}  // namespace KT_UNITY_FILE
}  // namespace
