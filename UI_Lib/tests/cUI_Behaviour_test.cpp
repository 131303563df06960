/** @file cUI_Behaviour_test.cpp What elements do by default: focus, input handlers, event blocks, callbacks, scene entry. */
#include <gtest/gtest.h>

#include <algorithm>

#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// An element whose info and cancel handlers answer what the test says and log that they ran.
class HandlerElement : public cUI_Base {
public:
    // The amount is cut to an int before logging, so 4.0f reads "info 4" without decimals.
    int32_t OnInfo(int32_t, float amount) override {
        calls.push_back("info " + std::to_string(static_cast<int>(amount)));
        return info_answer;
    }
    int32_t OnCancel(int32_t) override {
        calls.push_back("cancel");
        // A value no other handler in these tests answers with, so a 7 coming out of OnAltClick
        // must have come from here.
        return 7;
    }
    // 0 makes OnAltClick go on to OnCancel; a nonzero value ends the click at OnInfo and is passed
    // back.
    int32_t info_answer = 0;
    std::vector<std::string> calls;
};

// Wires a cUI_System and one scene to fakes, with Make building the element trees. The fakes and
// the menu node are declared before ui and scene, so they are destroyed after them and the
// pointers handed out in SetUp stay good while those two go down.
class Behaviour : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        UI_SetSceneLink(&link);
        UI_SetEventSystemMaker(MakeTestEventSystem);
        // The log is shared by the whole process, so lines left by an earlier test must go before
        // this one compares it.
        TestLog().clear();
        // The same node is the scene's own and the flow's active one, which is what lets elements
        // take the focus without further setup. FocusOnlyInTheActiveMenu pulls the two apart.
        scene.SetFlowNode(&menu);
        flow.active = &menu;
        flow.open = {&menu};
    }
    void TearDown() override {
        // The link is a member of this fixture while the setter keeps its pointer outside it, so
        // it has to be withdrawn before the fixture goes.
        UI_SetSceneLink(nullptr);
        UI_SetEventSystemMaker(nullptr);
        // Names registered by one test would otherwise still be found by the next.
        UI_ClearScreenCallbacks();
    }
    // A top-level element of the scene with an event system holding blocks `blocks`.
    cUI_Base* Make(uint16_t item, std::vector<int32_t> blocks = {}, cUI_Base* parent = nullptr, cUI_Base* e = nullptr) {
        // Callers pass `e` to use a subclass such as HandlerElement; it gets the same ID, scene
        // and event system as a plain element.
        if (e == nullptr) e = new cUI_Base();
        e->SetElementID(cID(RecordingElement::KIND, item));
        e->SetScene(&scene);
        auto* events = new TestEventSystem(e);
        events->ids = std::move(blocks);
        e->SetEventSystem(events);
        if (parent != nullptr) {
            // A child goes to its parent only and not into the scene's list as well, so a walk
            // that starts at the scene's elements meets it once.
            parent->AddChild(e, &scene);
        } else {
            scene.GetElements().push_back(e);
        }
        return e;
    }
    // The cast holds only for elements from Make, which gives each a TestEventSystem. An element
    // built directly in a test has no event system to look at.
    static TestEventSystem& Events(cUI_Base* e) { return *static_cast<TestEventSystem*>(e->GetEventSystem()); }
    static bool Running(cUI_Base* e, int32_t id) { return Events(e).IsRunning(id); }

    FakeFlow flow;
    FakeReadyCheck ready;
    FakeSceneLink link;
    FakeFlowNode menu{cID(UILIB_TYPEID::FlowBox, 1)};
    cUI_System ui;
    cUI_Scene scene;
};
}  // namespace

// Block 301 belongs to gaining the focus and 302 to losing it. Starting one stops the other, so
// exactly one of the two runs after each change.
TEST_F(Behaviour, FocusRunsTheFocusBlocksAndMovesTheUIFocus) {
    cUI_Base* a = Make(1, {301, 302});
    cUI_Base* b = Make(2, {301, 302});
    ASSERT_EQ(a->OnFocusGained(), 1);
    EXPECT_TRUE(a->IsFocused());
    EXPECT_EQ(ui.GetFocusedElement(), a);
    EXPECT_TRUE(Running(a, 301));
    EXPECT_FALSE(Running(a, 302));

    // Focused twice: nothing restarts.
    TestLog().clear();
    // The answer is still 1, because the element does hold the focus; the empty log shows that
    // block 301 was not started again.
    EXPECT_EQ(a->OnFocusGained(), 1);
    EXPECT_TRUE(TestLog().empty());

    EXPECT_EQ(a->OnFocusLost(), 1);
    EXPECT_FALSE(a->IsFocused());
    EXPECT_EQ(ui.GetFocusedElement(), nullptr);
    EXPECT_FALSE(Running(a, 301));
    EXPECT_TRUE(Running(a, 302));

    // Losing a focus it does not have changes nothing; losing it while another holds the UI focus keeps that one.
    TestLog().clear();
    EXPECT_EQ(b->OnFocusLost(), 1);
    EXPECT_TRUE(TestLog().empty());
    a->OnFocusGained();
    // SetFocused marks only the element itself, so b believes it is focused while the system still
    // points at a. OnFocusLost may clear the system's pointer only if that pointer is the element
    // losing the focus.
    b->SetFocused(1);
    b->OnFocusLost();
    EXPECT_EQ(ui.GetFocusedElement(), a);
}

TEST_F(Behaviour, FocusOnlyInTheActiveMenu) {
    cUI_Base* a = Make(1);
    FakeFlowNode other(cID(UILIB_TYPEID::FlowBox, 2));
    // The element's scene still belongs to `menu`, which is no longer the active node, so the
    // focus is refused and the element's own flag stays clear.
    flow.active = &other;
    EXPECT_EQ(a->OnFocusGained(), 0);
    EXPECT_FALSE(a->IsFocused());
    // In overlay mode the scene's own node decides.
    flow.overlay = true;
    // The active node is still `other`; the answer changes only because overlay mode looks at
    // `menu`, which is shown until the flag is cleared below.
    EXPECT_EQ(a->OnFocusGained(), 1);
    a->OnFocusLost();
    menu.SetFlag(cUI_FlowNode::F_SHOWN, false);
    EXPECT_EQ(a->OnFocusGained(), 0);
    // An element outside any scene may always take it.
    cUI_Base loose;
    EXPECT_EQ(loose.OnFocusGained(), 1);
}

// Follows one ID along its way: `source` holds (7001, 55), a is bound to `source` and has no data
// of its own. Focusing a copies the ID into a, then into the scene's selection and the menu's
// context.
TEST_F(Behaviour, FocusTakesTheLinkedDataAndReportsToItsContextSlot) {
    cUI_Base* source = Make(1);
    source->SetLinkedField(cID(7001, 55));
    cUI_Base* a = Make(2);
    // The tests fill this block by byte offset: 12 is the linked element, 16 the focus target, 20
    // the target element and 28 the context slot. SceneEntryKeepsReservedIndexesAndDropsOthers
    // reads the first three back through their getters.
    uint8_t block[48] = {};  // the binding block of a node header
    BPC_PutU32(block + 4, 1u << 10);  // key bit 28
    BPC_PutU32(block + 12, cID(RecordingElement::KIND, 1).GetValue());
    BPC_PutI32(block + 28, 12);  // context slot
    a->GetNDSID().SetFromNodeHeader(block);
    ASSERT_EQ(a->OnFocusGained(), 1);
    EXPECT_EQ(a->GetLinkedField(), cID(7001, 55));
    EXPECT_EQ(scene.GetSelectedID(), cID(7001, 55));
    EXPECT_EQ(menu.Get_Context_ID(), cID(7001, 55));
    EXPECT_NE(a->GetElementFlags() & cUI_Base::EF_PRIMED, 0u);
    // The slot holds the focused element itself, not the element its data came from.
    EXPECT_EQ(scene.GetContextElement(12), a);
}

TEST_F(Behaviour, FocusDrivesTheTargetElement) {
    cUI_Base* a = Make(1);
    cUI_Base* target = Make(2);
    uint8_t block[48] = {};
    // Only the target at offset 20 is set. The linked element at 12 stays empty, so the ID that
    // travels is the one a holds itself.
    BPC_PutU32(block + 20, cID(RecordingElement::KIND, 2).GetValue());
    a->GetNDSID().SetFromNodeHeader(block);
    a->SetDrivesLinked(1);
    a->SetLinkedField(cID(7002, 9));
    // Both flags and the change bits are cleared first, so finding them set afterwards proves that
    // the focus change set them.
    target->SetElementFlags(target->GetElementFlags() & ~(cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED));
    target->SetChangeFlags(0);
    ASSERT_EQ(a->OnFocusGained(), 1);
    EXPECT_EQ(target->GetLinkedField(), cID(7002, 9));
    EXPECT_EQ(target->GetNDSID().GetSourceID(), cID(7002, 9));
    EXPECT_EQ(target->GetNDSID().GetLinkedValue(), cID(7002, 9).GetValue());
    EXPECT_NE(target->GetChangeFlags() & cUI_Base::CH_REDRAW, 0u);
    // Compared with the full mask, since a test for nonzero would pass with just one of the two
    // bits set.
    EXPECT_EQ(target->GetElementFlags() & (cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED),
              cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED);
}

// Builds each small tree from a flat table and checks which node the search picks. Order 999 wins
// even on a node that is not focusable; otherwise the highest order among shown, focusable nodes
// wins.
TEST_F(Behaviour, DefaultFocusSearch) {
    struct Node {
        int16_t order;
        bool focusable;
        bool shown;
        // A parent has to stand earlier in the table than its children, because `made` is indexed
        // while it is still being filled.
        int parent;  // index of the parent node, -1 top level
    };
    struct Case {
        const char* name;
        std::vector<Node> nodes;
        int expected;  // index, -1 none
    };
    // In the second row node 0 is the candidate and has a child, so the walk looks below it, finds
    // nothing better and stops before the 999 at top level. In the third row the 999 is that
    // child, so it is found. In the sixth row the 999 sits under a hidden node and is passed over,
    // leaving node 2 with order 1.
    const Case cases[] = {
        {"999 wins at once", {{5, true, true, -1}, {999, false, true, -1}}, 1},
        {"a candidate with children ends the walk", {{5, true, true, -1}, {1, false, true, 0}, {999, false, true, -1}}, 0},
        {"999 below the candidate", {{5, true, true, -1}, {999, false, true, 0}}, 1},
        {"highest order", {{3, true, true, -1}, {8, true, true, -1}, {6, true, true, -1}}, 1},
        {"equal orders keep the first", {{4, true, true, -1}, {4, true, true, -1}}, 0},
        {"hidden subtrees are skipped", {{2, false, false, -1}, {999, false, true, 0}, {1, true, true, -1}}, 2},
        {"nothing focusable", {{3, false, true, -1}}, -1},
        {"negative orders compare signed", {{-5, true, true, -1}, {-2, true, true, -1}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<cUI_Base*> made;
        std::vector<cUI_Base*> top;
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            auto* e = new cUI_Base();
            // Items count from 1, because item 0 is what an ID is left with when its index is
            // dropped on scene entry.
            e->SetElementID(cID(RecordingElement::KIND, static_cast<uint16_t>(i + 1)));
            e->SetFocusOrder(c.nodes[i].order);
            e->SetFocusable(c.nodes[i].focusable ? 1 : 0);
            e->SetVisible(c.nodes[i].shown ? 1 : 0);
            if (c.nodes[i].parent >= 0) {
                made[static_cast<size_t>(c.nodes[i].parent)]->AddChild(e, nullptr);
            } else {
                top.push_back(e);
            }
            made.push_back(e);
        }
        cUI_Base* found = cUI_Base::FindDefaultFocus(top, nullptr);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)]) << c.name;
        // Only the top-level nodes are deleted here; the others were handed to their parents by
        // AddChild.
        for (cUI_Base* e : top) delete e;
    }
}

TEST_F(Behaviour, HandlersAnswerNothingByDefault) {
    cUI_Base* e = Make(1);
    // The answers are ORed together, so the sum is 0 only if every single handler answered 0.
    EXPECT_EQ(e->OnHome(1) | e->OnEnd(1) | e->OnPageUp(1) | e->OnPageDown(1) | e->OnBack(1) | e->OnEdit(1) |
                  e->OnPrevTabGroup(1) | e->OnNextTabGroup(1) | e->OnCancel(1),
              0);
    EXPECT_EQ(e->OnLeft(1, 1) | e->OnRight(1, 1) | e->OnUp(1, 1) | e->OnDown(1, 1) | e->OnInfo(1, 1) | e->OnLineDown(1, 1) |
                  e->OnLineUp(1, 1) | e->OnAuxInput(1, 1) | e->OnStart(1, 1) | e->OnAccept(1, 1),
              0);
    // Pointer and double click are the exceptions that answer 1 by default, while a plain click
    // answers 0 like the accept handler.
    EXPECT_EQ(e->OnPointer(), 1);
    EXPECT_EQ(e->OnDoubleClick(), 1);
    EXPECT_EQ(e->OnClick(1, 3, 4), 0);
}

TEST_F(Behaviour, ClickAcceptsAndReportsToTheContextSlot) {
    cUI_Base* e = Make(1);
    uint8_t block[48] = {};
    // 99 is the highest valid slot; the second half of the test uses 100, the first one past the
    // end.
    BPC_PutI32(block + 28, 99);
    e->GetNDSID().SetFromNodeHeader(block);
    EXPECT_EQ(e->OnClick(1, 10, 20), 0);
    EXPECT_EQ(scene.GetContextElement(99), e);
    // A slot outside 0..99 names none.
    cUI_Base* f = Make(2);
    BPC_PutI32(block + 28, 100);
    f->GetNDSID().SetFromNodeHeader(block);
    f->OnAccept(1, 0);
    // The loop stops short of slot 99, which still holds e from the click above. Every other slot
    // must have stayed empty.
    for (int32_t slot = 0; slot < 99; ++slot) EXPECT_EQ(scene.GetContextElement(slot), nullptr);
}

TEST_F(Behaviour, AltClickFallsBackToCancel) {
    auto* e = new HandlerElement();
    Make(1, {}, nullptr, e);
    // OnInfo receives the second coordinate, 4, as its amount. It answers 0, so OnCancel runs next
    // and its 7 becomes the result.
    EXPECT_EQ(e->OnAltClick(1, 3, 4), 7);
    EXPECT_EQ(e->calls, (std::vector<std::string>{"info 4", "cancel"}));
    e->calls.clear();
    e->info_answer = 2;
    // The 2 from OnInfo is final, and the log shows that OnCancel was not reached.
    EXPECT_EQ(e->OnAltClick(1, 3, 4), 2);
    EXPECT_EQ(e->calls, (std::vector<std::string>{"info 4"}));
}

TEST_F(Behaviour, HoverFocusesWhenReady) {
    cUI_Base* e = Make(1);
    ready.engine = false;
    // While the engine is not ready the hover answers 0 and sends no focus request to the scene
    // link.
    EXPECT_EQ(e->OnMouseHover(), 0);
    EXPECT_TRUE(link.focus_requests.empty());
    ready.engine = true;
    EXPECT_EQ(e->OnMouseHover(), 1);
    EXPECT_EQ(link.focus_requests, (std::vector<cUI_Base*>{e}));
    // The group's focus is already on e, so the hover still answers 1 but sends no second request.
    link.group_focus = e;
    EXPECT_EQ(e->OnMouseHover(), 1);
    EXPECT_EQ(link.focus_requests.size(), 1u);
}

TEST_F(Behaviour, EventBlocksRestartAloneOrDownTheTree) {
    // Three levels with different blocks: top has 401 and 5, child has 5 only, and grandchild has
    // an event system with no blocks. This separates "no event system" (plain) from "no such
    // block" (grandchild).
    cUI_Base* top = Make(1, {401, 5});
    cUI_Base* child = Make(2, {5}, top);
    cUI_Base* grandchild = Make(3, {}, child);
    cUI_Base plain;
    EXPECT_EQ(plain.FindEventBlock(5), nullptr);
    EXPECT_EQ(plain.RestartEventBlock(5, 1), 0);
    EXPECT_EQ(plain.IsEvent401Running(), 0);
    EXPECT_EQ(top->FindEventBlock(0), nullptr);
    EXPECT_EQ(top->FindEventBlock(1000), nullptr);
    EXPECT_NE(top->FindEventBlock(401), nullptr);
    // Having block 401 is not enough; it counts as running only after the restart below.
    EXPECT_EQ(top->IsEvent401Running(), 0);
    EXPECT_EQ(top->RestartEventBlock(401, 1), 1);
    EXPECT_EQ(top->IsEvent401Running(), 1);
    EXPECT_EQ(grandchild->RestartEventBlock(5, 1), 0);
    TestLog().clear();
    top->RestartEventBlockRecursive(5, 1);
    // The parent restarts before its child. The grandchild leaves no line, as it has no block 5,
    // and that does not disturb the others.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"restart 1 5 on", "restart 2 5 on"}));
    EXPECT_TRUE(Running(child, 5));
}

TEST_F(Behaviour, ActivateNeedsAnEventSystem) {
    cUI_Base plain;
    // Without an event system there is nothing to start, and the call answers 0.
    EXPECT_EQ(plain.Activate(), 0);
    cUI_Base* e = Make(1, {101});
    TestLog().clear();
    EXPECT_EQ(e->Activate(), 1);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"activate blocks 1"}));
}

TEST_F(Behaviour, NamedCallbacksOverTheSceneLife) {
    // The lambda captures nothing, so it needs a static to write to. Being static it outlives the
    // test, hence the clear before use.
    static std::vector<int32_t> kinds;
    kinds.clear();
    UI_RegisterScreenCallback("Screen_Test", [](cUI_Base*, int32_t kind) {
        kinds.push_back(kind);
        return 1;
    });
    cUI_Base* e = Make(1);
    e->SetCallbackName("Screen_Test");
    e->CallEnterCallback();
    e->CallFrameCallback();
    e->CallFrameCallback();
    e->CallFrameCallback();
    e->CallLeaveCallback();
    e->CallFrameCallback();
    // Entering gives kind 0, the three frames give 0, 1, 1 and leaving gives 2. The last 0 shows
    // that leaving starts the count over, so the next frame is again a first one.
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 0, 1, 1, 2, 0}));
    // Past the largest count it goes on at 1.
    e->SetCallbackCount(INT32_MAX);
    // Adding one to INT32_MAX would overflow a signed int, so this frame sets the count to 1
    // instead.
    e->CallFrameCallback();
    EXPECT_EQ(e->GetCallbackCount(), 1);
    // A name nobody registered is ignored.
    kinds.clear();
    e->SetCallbackName("Screen_Unknown");
    e->CallEnterCallback();
    e->CallFrameCallback();
    e->CallLeaveCallback();
    EXPECT_TRUE(kinds.empty());
    EXPECT_EQ(e->FindCallback(), nullptr);
}

// Scene entry checks each stored ID against the highest index in use, here 40. An index above it
// is turned into item 0 while the ID keeps its type.
TEST_F(Behaviour, SceneEntryKeepsReservedIndexesAndDropsOthers) {
    cBPC_UIDSystem& pool = ui.GetElementPool();
    pool.Reserve(40);
    cUI_Base* e = Make(1, {5});
    e->SetElementID(cID(RecordingElement::KIND, 40));
    e->SetParentID(cID(RecordingElement::KIND, 41));  // above the highest index in use
    uint8_t block[48] = {};
    // Item 30 survives although no element here carries it: the check is on the index range, not
    // on whether such an element exists.
    BPC_PutU32(block + 12, cID(RecordingElement::KIND, 30).GetValue());
    BPC_PutU32(block + 16, cID(RecordingElement::KIND, 500).GetValue());
    BPC_PutU32(block + 20, cID(RecordingElement::KIND, 0).GetValue());
    e->GetNDSID().SetFromNodeHeader(block);
    TestLog().clear();
    e->OnSceneEnter();
    EXPECT_EQ(e->GetElementID(), cID(RecordingElement::KIND, 40));
    EXPECT_EQ(e->GetParentID(), cID(RecordingElement::KIND, 0));
    EXPECT_EQ(e->GetNDSID().GetLinkedID(), cID(RecordingElement::KIND, 30));
    EXPECT_EQ(e->GetNDSID().GetFocusTarget(), cID(RecordingElement::KIND, 0));
    EXPECT_EQ(e->GetNDSID().GetTargetID(), cID(RecordingElement::KIND, 0));
    // The event system is rearmed once, and by then the element already goes by item 40.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"rearm 40"}));
}

TEST_F(Behaviour, ReplaceIDReachesParentBindingAndBlocks) {
    const cID old_id(RecordingElement::KIND, 8);
    const cID new_id(RecordingElement::KIND, 9);
    // The element's own item is 1, not the replaced 8, so only the references it holds to other
    // elements can change.
    cUI_Base* e = Make(1, {5});
    e->SetParentID(old_id);
    uint8_t block[48] = {};
    BPC_PutU32(block + 12, old_id.GetValue());
    // Item 3 differs from the old ID and must come through untouched, which shows that each field
    // is compared before it is replaced.
    BPC_PutU32(block + 16, cID(RecordingElement::KIND, 3).GetValue());
    BPC_PutU32(block + 20, old_id.GetValue());
    e->GetNDSID().SetFromNodeHeader(block);
    TestLog().clear();
    e->ReplaceID(old_id, new_id);
    EXPECT_EQ(e->GetParentID(), new_id);
    EXPECT_EQ(e->GetNDSID().GetLinkedID(), new_id);
    EXPECT_EQ(e->GetNDSID().GetFocusTarget(), cID(RecordingElement::KIND, 3));
    EXPECT_EQ(e->GetNDSID().GetTargetID(), new_id);
    // The event blocks are told as well, with both IDs as raw values, so references kept there can
    // follow.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"replace 1 " + std::to_string(old_id.GetValue()) + " " +
                                                   std::to_string(new_id.GetValue())}));
}

// Four places each hold an ID of a different type, so the type asked for tells which place
// answered: 7020 the element, 7010 its linked element, 7030 the menu, 7040 the scene.
TEST_F(Behaviour, ContextIDsByType) {
    cUI_Base* linked = Make(1);
    linked->SetLinkedField(cID(7010, 4));
    cUI_Base* e = Make(2);
    uint8_t block[48] = {};
    BPC_PutU32(block + 12, cID(RecordingElement::KIND, 1).GetValue());
    e->GetNDSID().SetFromNodeHeader(block);
    e->SetLinkedField(cID(7020, 5));
    menu.SetContextID(cID(7030, 6));
    scene.SetSelectedID(cID(7040, 7));
    EXPECT_EQ(e->GetContextID(7020), cID(7020, 5));  // its own data
    EXPECT_EQ(e->GetContextID(7010), cID(7010, 4));  // the linked element's
    EXPECT_EQ(e->GetContextID(7030), cID(7030, 6));  // the menu's context
    // No place holds type 7050, so the answer is an empty ID.
    EXPECT_EQ(e->GetContextID(7050), cID());
    menu.SetContextID(cID());
    EXPECT_EQ(e->GetContextID(7040), cID(7040, 7));  // the scene's selection when the menu has no context
    // Elements linked in a circle still answer.
    uint8_t back[48] = {};
    BPC_PutU32(back + 12, cID(RecordingElement::KIND, 2).GetValue());
    // Element 2 links to 1 and now 1 links back to 2, so the walk has to notice the circle to come
    // to an end.
    linked->GetNDSID().SetFromNodeHeader(back);
    EXPECT_EQ(e->GetContextID(7060), cID());
}

TEST_F(Behaviour, ContextIDsAlongALongLinkedChain) {
    // Far more links than elements can nest; only the last element holds the asked type.
    const uint16_t n = 200;
    std::vector<cUI_Base*> chain;
    for (uint16_t i = 1; i <= n; ++i) chain.push_back(Make(i));
    auto link_to = [&](cUI_Base* from, uint16_t item) {
        uint8_t block[48] = {};
        BPC_PutU32(block + 12, cID(RecordingElement::KIND, item).GetValue());
        from->GetNDSID().SetFromNodeHeader(block);
    };
    // chain[0] is item 1 and links to item 2, and so on up to item 199 linking to 200. The last
    // element has no link yet, so the chain has an open end.
    for (uint16_t i = 1; i < n; ++i) link_to(chain[i - 1], static_cast<uint16_t>(i + 1));
    chain.back()->SetLinkedField(cID(7010, 4));
    EXPECT_EQ(chain.front()->GetContextID(7010), cID(7010, 4));
    // chain[100] is item 101, so this walk starts halfway and has 99 links to follow.
    EXPECT_EQ(chain[n / 2]->GetContextID(7010), cID(7010, 4));
    // Closed into a ring, a type nobody holds still ends the walk, at the menu's context.
    link_to(chain.back(), 1);
    menu.SetContextID(cID(7030, 6));
    EXPECT_EQ(chain.front()->GetContextID(7060), cID());
    EXPECT_EQ(chain.front()->GetContextID(7030), cID(7030, 6));
    // From the middle of the ring the walk still reaches item 200 before it comes back to where it
    // started.
    EXPECT_EQ(chain[n / 2]->GetContextID(7010), cID(7010, 4));
}

namespace {
// The callbacks below are plain functions without state of their own, so they share this list.
// Each test case clears it before it starts.
std::vector<uint16_t>& Called() {
    static std::vector<uint16_t> items;
    return items;
}
int32_t RecordItem(cUI_Base* e, int32_t) {
    Called().push_back(e->GetElementID().GetItemIndex());
    return 1;
}
// The item is recorded first, because e no longer exists once its parent has deleted it. The
// element must have a parent.
int32_t DeleteSelf(cUI_Base* e, int32_t) {
    Called().push_back(e->GetElementID().GetItemIndex());
    e->GetParent()->DeleteChild(e->GetElementID());
    return 1;
}
int32_t DeleteParent(cUI_Base* e, int32_t) {
    Called().push_back(e->GetElementID().GetItemIndex());
    // The parent is taken before anything is deleted, since e goes together with it and may not be
    // used afterwards. The element needs two levels above it.
    cUI_Base* parent = e->GetParent();
    parent->GetParent()->DeleteChild(parent->GetElementID());
    return 1;
}
}  // namespace

TEST_F(Behaviour, CallbacksMayDeleteTheirElementOrItsParent) {
    UI_RegisterScreenCallback("Screen_Record", RecordItem);
    UI_RegisterScreenCallback("Screen_DeleteSelf", DeleteSelf);
    UI_RegisterScreenCallback("Screen_DeleteParent", DeleteParent);
    // A frame callback deleting its element.
    {
        // Top 90 stays in the scene during the first case below, but has no callback name and so
        // adds nothing to the list.
        cUI_Base* top = Make(90);
        cUI_Base* e = Make(91, {}, top);
        e->SetCallbackName("Screen_DeleteSelf");
        e->CallFrameCallback();
        EXPECT_TRUE(top->GetChildren().empty());
    }
    // Entering and leaving the scene: a deleted element's subtree and a deleted parent's other children are skipped,
    // the rest of the tree is still called. Top 1 holds 2 (holding 3 and 4) and 5.
    struct Case {
        const char* two;
        const char* three;
        bool enter;
        // Item 1 has no callback and is missing from each list. If 2 deletes itself, 3 and 4 go
        // with it, giving 2, 5; if 3 deletes 2, only 4 is left uncalled, giving 2, 3, 5.
        std::vector<uint16_t> called;
    };
    const Case cases[] = {
        {"Screen_DeleteSelf", "Screen_Record", true, {2, 5}},
        {"Screen_DeleteSelf", "Screen_Record", false, {2, 5}},
        {"Screen_Record", "Screen_DeleteParent", true, {2, 3, 5}},
        {"Screen_Record", "Screen_DeleteParent", false, {2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.two) + " " + c.three + (c.enter ? " enter" : " leave"));
        Called().clear();
        cUI_Base* top = Make(1);
        cUI_Base* two = Make(2, {}, top);
        Make(3, {}, two)->SetCallbackName(c.three);
        Make(4, {}, two)->SetCallbackName("Screen_Record");
        Make(5, {}, top)->SetCallbackName("Screen_Record");
        two->SetCallbackName(c.two);
        if (c.enter) {
            cUI_Scene::BindHandlersRecursive(scene.GetElements());
        } else {
            cUI_Scene::ReleaseHandlersRecursive(scene.GetElements());
        }
        EXPECT_EQ(Called(), c.called);
        // In each case 2 is gone and 5 remains. This is an ASSERT because the next line indexes
        // the first child.
        ASSERT_EQ(top->GetChildren().size(), 1u);
        EXPECT_EQ(top->GetChildren()[0]->GetElementID().GetItemIndex(), 5);
        // Each case builds items 1 to 5 anew, so the old tree must leave the scene or the next
        // walk would call its elements too.
        scene.Reset();
    }
}

TEST_F(Behaviour, DeletedFocusedElementIsForgotten) {
    cUI_Base* top = Make(1);
    cUI_Base* child = Make(2, {}, top);
    child->OnFocusGained();
    ASSERT_EQ(ui.GetFocusedElement(), child);
    // The system keeps a bare pointer to the focused element, which would dangle if deleting the
    // element did not clear it.
    top->DeleteChild(child->GetElementID());
    EXPECT_EQ(ui.GetFocusedElement(), nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
