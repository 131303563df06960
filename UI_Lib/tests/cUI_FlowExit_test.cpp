/** @file cUI_FlowExit_test.cpp Leaving menus through a stand-in front-end flow: plugs, exception exits, closing exception menus. */
#include <gtest/gtest.h>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// A small flow for the tests: `here` is the open and active menu with the scene in it, while
// `next` and `cond` are targets that its plugs can lead to.
class FlowExit : public ::testing::Test {
protected:
    // Joins the pieces both ways: the scene knows its flow node and the node its scene. A plug is
    // followed by finding its target's ID in flow.nodes, so an ID missing there leads nowhere.
    void SetUp() override {
        ui.SetFlow(&flow);
        UI_SetSceneLink(&link);
        TestLog().clear();
        scene.SetFlowNode(&here);
        here.scene = &scene;
        flow.nodes = {&here, &next, &cond};
        flow.open = {&here};
        flow.active = &here;
    }
    // The link and the callbacks are held outside the fixture. The link is a member, so the
    // pointer to it must be taken back before it is destroyed.
    void TearDown() override {
        UI_SetSceneLink(nullptr);
        UI_ClearScreenCallbacks();
    }
    // A top-level element of `in` with exit plug `plug` in its binding (key bits 24 and 30 from `key_bits`) and
    // event blocks `blocks`.
    cUI_Base* Make(cUI_Scene& in, uint16_t item, uint32_t plug, std::vector<int32_t> blocks = {}, uint32_t exit_bits = 0) {
        auto* e = new cUI_Base();
        e->SetElementID(cID(RecordingElement::KIND, item));
        e->SetScene(&in);
        // Just enough of a node header to carry the binding: the word at byte 4 holds the plug
        // number together with the exit bits.
        uint8_t block[48] = {};
        BPC_PutU32(block + 4, plug | exit_bits);
        e->GetNDSID().SetFromNodeHeader(block);
        auto* events = new TestEventSystem(e);
        events->ids = std::move(blocks);
        e->SetEventSystem(events);
        // The scene holds the element from here on, so the tests use the pointer but do not delete
        // it.
        in.GetElements().push_back(e);
        return e;
    }
    static constexpr uint32_t kExceptionPath = 1u << 7;  // word 4 bit 7: key bit 24
    static constexpr uint32_t kBroadcast = 1u << 12;     // word 4 bit 12: key bit 30

    // The order of the members matters: they are destroyed from the last to the first, so the
    // scene and the system go while the flow, the link and the nodes they point to still exist.
    FakeFlow flow;
    FakeSceneLink link;
    FakeFlowNode here{cID(K::FlowBox, 1)};
    FakeFlowNode next{cID(K::FlowBox, 2)};
    FakeFlowNode cond{cID(K::FlowIf, 3), false};
    cUI_System ui;
    cUI_Scene scene;
};
}  // namespace

// The plug -1 stands for the one in the element's binding, while 0 and other numbers below 0 do
// nothing and make no sound. Plug 9 has no output and answers 1 without opening anything. Plug 5
// has one, but its target is not among the flow's nodes, so it answers 0 after the sound.
TEST_F(FlowExit, PlugTable) {
    here.outputs = {{4, next.GetID()}, {5, cID(K::FlowBox, 77)}, {6, here.GetID()}};
    struct Case {
        const char* what;
        int32_t plug;
        uint32_t binding_plug;
        bool silent;
        int32_t result;
        std::vector<uint16_t> sounds;
        size_t opened;
    };
    const Case cases[] = {
        {"the binding's plug 0", -1, 0, false, 0, {}, 0},
        {"plug 0", 0, 4, false, 0, {}, 0},
        {"plug below 0", -3, 4, false, 0, {}, 0},
        {"the binding's plug", -1, 4, false, 1, {14006}, 1},
        {"a given plug", 4, 0, false, 1, {14006}, 1},
        {"silent", 4, 0, true, 1, {}, 1},
        {"no output: stays", 9, 0, false, 1, {14006}, 0},
        {"links to nothing", 5, 0, false, 0, {14006}, 0},
    };
    uint16_t item = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.sounds.clear();
        flow.opened.clear();
        // An exit changes the menu's flags and its leaving mark, so both are set back for each
        // case.
        here.flags = cUI_FlowNode::F_SHOWN;
        here.leaving = 0;
        cUI_Base* e = Make(scene, item++, c.binding_plug);
        if (c.silent) {
            // The silent bit is given through a whole node header. LoadBase reads the ID and the
            // binding from it too, so both are written again with the values the element already
            // has.
            uint8_t node[176] = {};
            BPC_PutU32(node + 52, e->GetElementID().GetValue());
            BPC_PutU32(node + 4, c.binding_plug);
            BPC_PutU32(node + 172, 1u << 29);  // silent
            e->LoadBase(node, &scene);
        }
        EXPECT_EQ(e->Flow_Exit(c.plug), c.result);
        EXPECT_EQ(link.sounds, c.sounds);
        EXPECT_EQ(flow.opened.size(), c.opened);
        if (c.opened == 0) {
            // An exit that opens nothing must not mark the menu as leaving.
            EXPECT_EQ(here.leaving, 0);
        }
    }
}

// Three possible sources for the target's context, from weakest to strongest: the menu being left,
// the element's own data, and the flow's forced context.
TEST_F(FlowExit, ToAnotherMenuHandsOverTheContext) {
    here.outputs = {{4, next.GetID()}};
    here.context = cID(7001, 1);
    cUI_Base* e = Make(scene, 1, 4);
    EXPECT_EQ(e->Flow_Exit(-1), 1);
    EXPECT_EQ(link.latch_clears, 1);
    ASSERT_EQ(flow.opened.size(), 1u);
    EXPECT_EQ(flow.opened[0].element, e);
    EXPECT_EQ(flow.opened[0].node, &next);
    EXPECT_EQ(next.context, cID(7001, 1));  // the element has no data of its own
    EXPECT_EQ(here.leaving, 1);
    EXPECT_TRUE(here.HasFlag(cUI_FlowNode::F_FINISHED));  // the target lacks bit 5

    // The element's data goes with it; a forced context wins over it and is used up.
    e->SetLinkedField(cID(7002, 2));
    flow.forced = cID(7003, 3);
    // The first exit finished this menu, so its flags are set anew, now with bit 1.
    here.flags = cUI_FlowNode::F_SHOWN | cUI_FlowNode::F_BIT1;
    EXPECT_EQ(e->Flow_Exit(4), 1);
    // The element now carries 7002 and the menu 7001, yet the forced 7003 is the one handed over.
    EXPECT_EQ(next.context, cID(7003, 3));
    EXPECT_EQ(flow.forced, cID());
    // Bit 1 without bit 5: shown stays only for a condition target or one with bit 5.
    EXPECT_FALSE(here.HasFlag(cUI_FlowNode::F_SHOWN));
    here.outputs = {{4, cond.GetID()}};
    // Starts without F_SHOWN, so the flag found afterwards was set by the exit and not merely left
    // alone.
    here.flags = cUI_FlowNode::F_BIT1;
    EXPECT_EQ(e->Flow_Exit(4), 1);
    EXPECT_TRUE(here.HasFlag(cUI_FlowNode::F_SHOWN));
}

// The menu has no outputs at all. The answer is 1 with or without bit 5, but with it the menu is
// finished.
TEST_F(FlowExit, NoOutputFinishesANodeWithBit5) {
    cUI_Base* e = Make(scene, 1, 4);
    here.flags = cUI_FlowNode::F_SHOWN | cUI_FlowNode::F_BIT5;
    EXPECT_EQ(e->Flow_Exit(-1), 1);
    EXPECT_TRUE(here.HasFlag(cUI_FlowNode::F_FINISHED));
}

// A plug that leads back to its own menu opens nothing. It posts 538 to the scene and restarts
// that block in the elements that have it, children included.
TEST_F(FlowExit, BackToItselfReentersTheScene) {
    here.outputs = {{4, here.GetID()}};
    cUI_Base* e = Make(scene, 1, 4, {538});
    cUI_Base* other = Make(scene, 2, 0);
    auto* child = new cUI_Base();
    child->SetElementID(cID(RecordingElement::KIND, 3));
    // Built by hand because Make would put the child among the scene's top-level elements.
    child->SetEventSystem(new TestEventSystem(child));
    static_cast<TestEventSystem*>(child->GetEventSystem())->ids = {538};
    other->AddChild(child, &scene);
    // Drops whatever the setting up has logged, leaving just the exit's own restarts.
    TestLog().clear();
    EXPECT_EQ(e->Flow_Exit(-1), 1);
    EXPECT_EQ(link.posted, (std::vector<std::pair<cUI_Scene*, int32_t>>{{&scene, 538}}));
    // Element 2 has no block 538 and is missing from the log, but its child 3 is still reached.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"restart 1 538", "restart 3 538"}));
    EXPECT_TRUE(flow.opened.empty());
}

// The exception menu is not in the open list. Its plug leads to `below`, which is open, so the
// flow goes back to it: the menu above is finished, `below` is shown and processed, and the
// exception menu is closed by its index, 0.
TEST_F(FlowExit, FromAnExceptionMenuBackToAnOpenMenu) {
    FakeFlowNode below(cID(K::FlowBox, 2)), over(cID(K::FlowBox, 4));
    FakeFlowNode exception(cID(K::FlowBox, 9));
    cUI_Scene exception_scene;
    exception_scene.SetFlowNode(&exception);
    exception.scene = &exception_scene;
    exception.outputs = {{4, below.GetID()}};
    // Replaces the fixture's nodes: `next` has the same ID as `below`, and the plug has to lead to
    // `below`.
    flow.nodes = {&below, &over, &exception};
    flow.open = {&below, &over};
    flow.exceptions = {&exception};
    cUI_Base* e = Make(exception_scene, 1, 4);
    EXPECT_EQ(e->Flow_Exit(-1), 1);
    EXPECT_EQ(flow.hub_clears, 1);
    EXPECT_TRUE(over.HasFlag(cUI_FlowNode::F_FINISHED));
    EXPECT_TRUE(below.HasFlag(cUI_FlowNode::F_SHOWN));
    EXPECT_EQ(below.processed, 1);
    EXPECT_EQ(flow.exited, (std::vector<int32_t>{0}));
    EXPECT_TRUE(flow.opened.empty());
    // An exception menu whose plug leads nowhere closes itself.
    flow.exited.clear();
    exception.outputs = {{4, cID(K::FlowBox, 77)}};
    // The same plug number now names an ID the flow does not have. The answer is still 1, unlike
    // the ordinary menu in the plug table, which answers 0.
    EXPECT_EQ(e->Flow_Exit(-1), 1);
    EXPECT_EQ(flow.exited, (std::vector<int32_t>{0}));
}

// The exception path bit in the binding sends Exit() back to the open menu below. That menu is
// shown again, its remembered element gets the focus and its callback is called; the broadcast bit
// adds the messages and restarts.
TEST_F(FlowExit, ExceptionExitGoesBackToTheMenuBelow) {
    FakeFlowNode below(cID(K::FlowBox, 2));
    cUI_Scene below_scene;
    below.scene = &below_scene;
    // Marked as finished, so the test can see the exit take the mark away.
    below.flags = cUI_FlowNode::F_SHOWN | cUI_FlowNode::F_FINISHED;
    flow.open = {&below, &here};
    flow.active = &below;
    cUI_Base* remembered = Make(below_scene, 5, 0, {538});
    below.remembered = remembered->GetElementID();
    // Static because the callback is a lambda without captures and can reach only such variables.
    // It is cleared since it would keep its values if the test were run again.
    static std::vector<int32_t> kinds;
    kinds.clear();
    UI_RegisterScreenCallback("Screen_Below", [](cUI_Base*, int32_t kind) {
        kinds.push_back(kind);
        return 1;
    });
    remembered->SetCallbackName("Screen_Below");
    below.callback_element = remembered->GetElementID();

    for (const bool broadcast : {false, true}) {
        SCOPED_TRACE(broadcast);
        link.sounds.clear();
        link.sent.clear();
        flow.broadcasts.clear();
        TestLog().clear();
        // Items 1 and 2 keep the two leaving elements apart; both bits go into the same binding
        // word as the plug.
        cUI_Base* e = Make(scene, broadcast ? 2 : 1, 0, {}, kExceptionPath | (broadcast ? kBroadcast : 0));
        EXPECT_EQ(e->Exit(), 1);
        EXPECT_EQ(link.sounds, (std::vector<uint16_t>{14003}));
        EXPECT_TRUE(here.HasFlag(cUI_FlowNode::F_FINISHED));
        EXPECT_TRUE(below.HasFlag(cUI_FlowNode::F_SHOWN));
        EXPECT_FALSE(below.HasFlag(cUI_FlowNode::F_FINISHED));
        EXPECT_EQ(ui.GetFocusedElement(), remembered);
        if (broadcast) {
            EXPECT_EQ(link.sent, (std::vector<std::pair<cUI_Scene*, int32_t>>{{&below_scene, 538}}));
            EXPECT_EQ(TestLog(), (std::vector<std::string>{"restart 5 538"}));
            EXPECT_EQ(flow.broadcasts, (std::vector<int32_t>{538}));
            EXPECT_EQ(link.focus_restarts, (std::vector<cUI_Scene*>{&below_scene}));
        } else {
            EXPECT_TRUE(link.sent.empty());
            EXPECT_TRUE(TestLog().empty());
            EXPECT_TRUE(flow.broadcasts.empty());
        }
        // The exit has finished this menu, so the second round needs it shown again.
        here.flags = cUI_FlowNode::F_SHOWN;
        below.flags = cUI_FlowNode::F_SHOWN;
    }
    // One call for each exit, both with 538: the callback does not depend on the broadcast bit.
    EXPECT_EQ(kinds, (std::vector<int32_t>{538, 538}));
    EXPECT_EQ(below.processed, 2);

    // Nothing below: nothing to go back to.
    flow.open = {&here};
    link.sounds.clear();
    cUI_Base* alone = Make(scene, 3, 0, {}, kExceptionPath);
    // With no menu underneath the exit still answers 1, but makes no sound.
    EXPECT_EQ(alone->Exit(), 1);
    EXPECT_TRUE(link.sounds.empty());
}

// FlowState looks for the exception menu whose scene is the element's own. The first one belongs
// to another scene, so the second is closed, by its index 1.
TEST_F(FlowExit, FlowStateClosesTheExceptionMenuOfTheScene) {
    FakeFlowNode first(cID(K::FlowBox, 8)), second(cID(K::FlowBox, 9));
    cUI_Scene elsewhere;
    first.scene = &elsewhere;
    second.scene = &scene;
    flow.exceptions = {&first, &second};
    cUI_Base* e = Make(scene, 1, 0);
    // In a state other than STATE_MENUS the answer is 1 too, but no menu is closed.
    ui.SetState(0);
    EXPECT_EQ(e->FlowState(), 1);
    EXPECT_TRUE(flow.exited.empty());
    ui.SetState(cUI_System::STATE_MENUS);
    EXPECT_EQ(e->FlowState(), 1);
    EXPECT_EQ(flow.exited, (std::vector<int32_t>{1}));
    // Without a flow the three calls still return: FlowState answers 3 and the two exits answer 0.
    ui.SetFlow(nullptr);
    EXPECT_EQ(e->FlowState(), 3);
    EXPECT_EQ(e->Flow_Exit(4), 0);
    EXPECT_EQ(e->Flow_ExitException(), 0);
}

// The leaving element is deleted halfway through its own exit, once from a callback and once from
// the menu's processing. What the exit needs after that point has to be read from the element
// beforehand.
TEST_F(FlowExit, TheMenuGoneBackToMayDeleteTheLeavingElement) {
    // The element sits under a holder so the menu below can delete it the way a closing menu does.
    FakeFlowNode below(cID(K::FlowBox, 2));
    cUI_Scene below_scene;
    below.scene = &below_scene;
    cUI_Base* holder = Make(scene, 10, 0);
    // Static so that the callback, a lambda without captures, can find the element and its holder.
    static cUI_Base* leaving = nullptr;
    static cUI_Base* leaving_holder = nullptr;
    leaving_holder = holder;
    auto delete_leaving = []() {
        // The null check lets the hook run again after the element is gone.
        if (leaving != nullptr) leaving_holder->DeleteChild(leaving->GetElementID());
        leaving = nullptr;
    };
    // Puts the new element under the holder, where DeleteChild can find it, and remembers it for
    // the hooks. The pointer it returns is good only until the exit runs.
    auto leaving_element = [&](uint16_t item, uint32_t plug, uint32_t bits) {
        cUI_Base* e = Make(scene, item, plug, {}, bits);
        holder->AddChild(e, &scene);
        leaving = e;
        return e;
    };

    // Back by the exception path: the menu below's return callback deletes it; the broadcast still goes out.
    UI_RegisterScreenCallback("Screen_Closes", [](cUI_Base*, int32_t) {
        leaving_holder->DeleteChild(leaving->GetElementID());
        leaving = nullptr;
        return 1;
    });
    cUI_Base* callback_element = Make(below_scene, 5, 0);
    callback_element->SetCallbackName("Screen_Closes");
    below.callback_element = callback_element->GetElementID();
    flow.open = {&below, &here};
    EXPECT_EQ(leaving_element(1, 0, kExceptionPath | kBroadcast)->Exit(), 1);
    EXPECT_EQ(leaving, nullptr);
    EXPECT_EQ(holder->GetChildren().size(), 0u);
    // The broadcast bit stood in the deleted element's binding, yet the broadcast is still sent.
    EXPECT_EQ(flow.broadcasts, (std::vector<int32_t>{538}));

    // Out of an exception menu by plug, back to an open menu whose processing deletes it: the exception menu
    // of its scene still closes.
    below.callback_element = cID();
    below.on_process = delete_leaving;
    here.outputs = {{4, below.GetID()}};
    // Leaves out `next`, which shares its ID with `below`, so the plug leads to `below`.
    flow.nodes = {&here, &below};
    flow.exceptions = {&here};
    // Closing the exception menu of a scene depends on this state.
    ui.SetState(cUI_System::STATE_MENUS);
    EXPECT_EQ(leaving_element(2, 4, 0)->Flow_Exit(-1), 1);
    EXPECT_EQ(leaving, nullptr);
    // Two in all, one from each of the two exits.
    EXPECT_EQ(below.processed, 2);
    EXPECT_EQ(flow.exited, (std::vector<int32_t>{0}));
}

// The menu remembers an ID and not a pointer, so the exit has to look it up in that menu's scene.
// An ID that finds nothing there leaves no element focused.
TEST_F(FlowExit, ExceptionExitFocusesOnlyAnElementStillInTheMenuBelow) {
    FakeFlowNode below(cID(K::FlowBox, 2));
    cUI_Scene below_scene;
    below.scene = &below_scene;
    flow.open = {&below, &here};
    cUI_Base* holder = Make(below_scene, 4, 0);
    cUI_Base* kept = Make(below_scene, 5, 0);
    holder->AddChild(Make(below_scene, 6, 0), &below_scene);
    // Element 6 is now gone, but its ID can still be the remembered one.
    ASSERT_EQ(holder->DeleteChild(cID(RecordingElement::KIND, 6)), 1);
    cUI_Base* elsewhere = Make(scene, 7, 0);
    struct Case {
        cID remembered;
        cUI_Base* focused;
    };
    const Case cases[] = {
        {kept->GetElementID(), kept},
        {cID(RecordingElement::KIND, 6), nullptr},  // deleted since it was remembered
        {elsewhere->GetElementID(), nullptr},       // not in the menu's scene
        {cID(), nullptr},
    };
    uint16_t item = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered.GetItemIndex());
        // Sets the focus to a third element first, so a null afterwards was put there by the exit.
        ui.SetFocusedElement(elsewhere);
        below.remembered = c.remembered;
        // Items from 10 up keep the leaving elements apart from 4 to 7, which the cases use.
        EXPECT_EQ(Make(scene, item++, 0, {}, kExceptionPath)->Exit(), 1);
        EXPECT_EQ(ui.GetFocusedElement(), c.focused);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
