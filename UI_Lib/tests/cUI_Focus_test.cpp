/** @file cUI_Focus_test.cpp The focus list, the directional search, focus groups and the key input state machine. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ToolTipLink.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// An element whose key handlers answer `answer` and count their calls by input code.
class KeyProbe : public cUI_Base {
public:
    // Make() reads T::KIND to build the element's ID, so an element type handed to that template
    // must declare one.
    static constexpr uint16_t KIND = 6201;
    // Records before answering, so a call the element declines with 0 still shows up in calls.
    int32_t Note(int32_t code) {
        calls.push_back(code);
        return answer;
    }
    // The number a handler notes is the input code expected to reach it. ResultsByCode compares
    // calls with a list holding just that code, so a renumbered handler breaks the match.
    int32_t OnLeft(int32_t, float) override { return Note(1); }
    int32_t OnRight(int32_t, float) override { return Note(2); }
    int32_t OnUp(int32_t, float) override { return Note(3); }
    int32_t OnDown(int32_t, float) override { return Note(4); }
    int32_t OnLineDown(int32_t, float) override { return Note(5); }
    int32_t OnLineUp(int32_t, float) override { return Note(6); }
    int32_t OnHome(int32_t) override { return Note(7); }
    int32_t OnEnd(int32_t) override { return Note(8); }
    int32_t OnPageUp(int32_t) override { return Note(9); }
    int32_t OnPageDown(int32_t) override { return Note(10); }
    int32_t OnAccept(int32_t, float) override { return Note(11); }
    int32_t OnBack(int32_t) override { return Note(12); }
    int32_t OnEdit(int32_t) override { return Note(13); }
    int32_t OnPrevTabGroup(int32_t) override { return Note(14); }
    int32_t OnNextTabGroup(int32_t) override { return Note(15); }
    int32_t OnInfo(int32_t, float) override { return Note(16); }
    int32_t OnCancel(int32_t) override { return Note(17); }
    // Codes 18 and 19 have no handler here; ResultsByCode expects them to leave calls empty.
    int32_t OnStart(int32_t, float) override { return Note(20); }
    int32_t OnAuxInput(int32_t, float) override { return Note(21); }
    // Lets a test take the element out of the directional search without touching its flags or its
    // place in the scene.
    int32_t IsNavigable() override { return navigable; }

    // 0 declines an input and 1 takes it. With 0 the focus system goes on to make its own move for
    // a direction key.
    int32_t answer = 0;
    int32_t navigable = 1;
    std::vector<int32_t> calls;
};

// Tests take single bits out of this set with & ~ to get an element that is hidden or not
// focusable with everything else equal.
constexpr uint32_t kShownFocusable =
    cUI_Base::EF_ACTIVE | cUI_Base::EF_VISIBLE | cUI_Base::EF_FOCUSABLE | cUI_Base::EF_CLICKABLE;

// Kept outside the fixture because CountStart is a plain function without access to a test object;
// SetUp puts it back to 0.
int g_starts = 0;
void CountStart() { ++g_starts; }

class Focus : public ::testing::Test {
public:
    void SetUp() override {
        ui.SetFlow(&flow);
        // Positions are only taken while the UI is ready.
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        scene.SetFlowNode(&node);
        // The scene's own node is also the flow's active one, so its menu accepts the focus.
        // Pointing flow.active at a different node is how a test makes the menu inactive.
        flow.active = &node;
        // UI_Input and UI_GlobalClickable are globals that outlive a test, so SetUp and TearDown
        // both put them back; a latch left by one test would hold back the keys of the next.
        UI_Input = cUI_InputState();
        UI_GlobalClickable = 1;
        g_starts = 0;
    }
    void TearDown() override {
        UI_Input = cUI_InputState();
        UI_GlobalClickable = 1;
        // A test may leave this pointing at a probe on its own stack.
        UI_OpenToolTip = nullptr;
    }
    // A shown, focusable element centred at (x, y) under `parent` (the top level when null).
    template <class T = KeyProbe>
    T* Make(float x, float y, float w = 100, float h = 50, cUI_Base* parent = nullptr) {
        auto* e = new T();
        // The counter runs on for the whole test, also across scene.Reset(), so an ID does not
        // come back within it. The first element gets item 1.
        e->SetElementID(cID(T::KIND, ++items));
        e->SetScene(&scene);
        e->SetElementFlags(kShownFocusable);
        e->SetWidth(w);
        e->SetHeight(h);
        if (parent != nullptr)
            parent->AddChild(e, &scene);
        else
            scene.GetElements().push_back(e);
        e->SetPositionF(x, y, 0);
        // The top list is filled directly through its reference, so the scene is told here that
        // its tree changed.
        scene.MarkChanged();
        return e;
    }
    cUIP_Focus_System& focus() { return scene.GetFocusSystem(); }
    // The list built and `e` given the focus.
    void FocusOn(cUI_Base* e) {
        // Rebuild gives the focus to an element of its own choice. If that is already e, SetFocus
        // answers 0, otherwise 1, so the expected value has to be read between the two calls.
        focus().Rebuild(0);
        const int32_t expected = e == focus().GetCurrent() ? 0 : 1;
        // A failed ASSERT leaves this helper, not the calling test.
        ASSERT_EQ(focus().SetFocus(e), expected);
        ASSERT_EQ(ui.GetFocusedElement(), e);
    }
    // The first argument tells a press (1) from a release (0).
    int32_t Press(int32_t code) { return ui.ProcessInput(1, code, 1.0f); }
    int32_t Release(int32_t code) { return ui.ProcessInput(0, code, 1.0f); }

    // Members are destroyed in reverse order: the scene goes before the UI system, and both before
    // the fakes they were given.
    FakeFlow flow;
    FakeReadyCheck ready;
    FakeFlowNode node{cID(UILIB_TYPEID::FlowBox, 1)};
    cUI_System ui;
    cUI_Scene scene;
    uint16_t items = 0;
};
}  // namespace

// Each case builds a fresh scene, focuses one box, moves once and checks the result in the UI
// system, in the focus list and on the old element.
TEST_F(Focus, DirectionalSearchTable) {
    struct Box {
        float x, y, w, h;
    };
    struct Case {
        const char* what;
        int direction;  // 0 left, 1 right, 2 up, 3 down
        Box current;
        std::vector<Box> others;
        int expected;  // index into others, -1 none
    };
    // In the first case the ray leaves the centre at x 500. The nearer box, centre 300 and width
    // 100, has its right edge at 350, 150 away; the other one's edge at 150 is 350 away.
    const std::vector<Case> cases = {
        {"row of three: the nearer one", 0, {500, 300, 100, 50}, {{100, 300, 100, 50}, {300, 300, 100, 50}}, 1},
        // 150 straight along the ray beats 100 across and 10 up (15 x 10 counts 150 sideways: 180.3).
        {"left: the hit edge beats the weighted miss", 0, {500, 300, 100, 50}, {{300, 300, 100, 50}, {400, 290, 10, 10}}, 0},
        // Turned by 90 degrees, nothing is weighted: 100.5 beats 150.
        {"down: the unweighted miss wins", 3, {300, 500, 50, 100}, {{300, 675, 100, 50}, {310, 600, 10, 50}}, 1},
        {"right: only what lies to the left", 1, {500, 300, 100, 50}, {{300, 300, 100, 50}}, -1},
        {"right: the edge beyond", 1, {500, 300, 100, 50}, {{300, 300, 100, 50}, {900, 300, 100, 50}}, 1},
        {"up: a top level with the current one is no candidate", 2, {500, 300, 100, 50}, {{800, 300, 100, 50}}, -1},
        {"up: above, off the ray", 2, {500, 300, 100, 50}, {{800, 100, 100, 50}}, 0},
        {"tie: the earlier entry", 0, {500, 300, 100, 50}, {{300, 300, 100, 50}, {300, 300, 100, 50}}, 0},
        {"down: nothing below, no wrap", 3, {500, 300, 100, 50}, {{500, 100, 100, 50}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the boxes of earlier cases would stay candidates.
        scene.Reset();
        KeyProbe* current = Make(c.current.x, c.current.y, c.current.w, c.current.h);
        std::vector<KeyProbe*> others;
        // Created in table order, which lets expected index into others and gives the tie case its
        // earlier entry.
        for (const Box& b : c.others) others.push_back(Make(b.x, b.y, b.w, b.h));
        FocusOn(current);
        int32_t moved = 0;
        switch (c.direction) {
            case 0: moved = focus().MoveLeft(); break;
            case 1: moved = focus().MoveRight(); break;
            case 2: moved = focus().MoveUp(); break;
            default: moved = focus().MoveDown(); break;
        }
        // A move that finds no candidate answers 0 and leaves the focus where it was, so want
        // falls back to current.
        EXPECT_EQ(moved, c.expected >= 0 ? 1 : 0);
        cUI_Base* want = c.expected >= 0 ? others[static_cast<size_t>(c.expected)] : current;
        EXPECT_EQ(ui.GetFocusedElement(), want);
        EXPECT_EQ(focus().GetCurrent(), want);
        // The old element must drop its own focused state as well, or two elements would look
        // focused.
        EXPECT_EQ(current->IsFocused(), want == current);
    }
}

TEST_F(Focus, SearchSkipsWhatCannotBeNavigatedAndRefusesInactiveMenus) {
    KeyProbe* right = Make(500, 300);
    KeyProbe* middle = Make(300, 300);
    KeyProbe* left = Make(100, 300);
    FocusOn(right);
    // Set after the list was built, so the move itself has to ask IsNavigable. From x 500 the
    // search passes the box at 300 and lands on the one at 100.
    middle->navigable = 0;
    EXPECT_EQ(focus().MoveLeft(), 1);
    EXPECT_EQ(ui.GetFocusedElement(), left);
    FakeFlowNode other{cID(UILIB_TYPEID::FlowBox, 2)};
    // The element on the right is still listed and navigable, so the 0 answers below come from the
    // menu being inactive.
    flow.active = &other;
    EXPECT_EQ(focus().MoveRight(), 0);
    EXPECT_EQ(focus().SetFocus(right), 0);
    EXPECT_EQ(focus().FocusFirstElement(), 0);
    EXPECT_EQ(ui.GetFocusedElement(), left);
}

TEST_F(Focus, SegmentIntersection) {
    struct Case {
        const char* what;
        // Two end points each: x1, y1, x2, y2.
        float a[4], b[4];
        bool meets;
        float x, y;
    };
    // The two slopes are y = x and y = 10 - x, which meet at 5, 5. Two vertical segments count as
    // not meeting even when they cover each other, as in the fourth case.
    const Case cases[] = {
        {"horizontal ray, vertical edge", {0, 5, -100, 5}, {-50, 0, -50, 10}, true, -50, 5},
        {"end points count", {0, 10, -100, 10}, {-50, 0, -50, 10}, true, -50, 10},
        {"misses past the edge's end", {0, 11, -100, 11}, {-50, 0, -50, 10}, false, 0, 0},
        {"two vertical", {0, 0, 0, 10}, {0, 0, 0, 10}, false, 0, 0},
        {"parallel", {0, 0, 10, 0}, {0, 5, 10, 5}, false, 0, 0},
        {"two slopes", {0, 0, 10, 10}, {0, 10, 10, 0}, true, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared on a hit alone; the cases that miss check nothing about them.
        float x = 0, y = 0;
        ASSERT_EQ(cUIP_Focus_System::Intersect(c.a, c.b, x, y), c.meets);
        if (c.meets) {
            EXPECT_FLOAT_EQ(x, c.x);
            EXPECT_FLOAT_EQ(y, c.y);
        }
    }
}

TEST_F(Focus, RebuildSortsByHeightPrefers999AndSkipsHiddenSubtrees) {
    KeyProbe* low = Make(100, 400);
    KeyProbe* high = Make(100, 100);
    KeyProbe* hidden = Make(100, 50);
    // Its own flags would list it, so it can drop out through its parent alone.
    Make(100, 60, 10, 10, hidden);  // under a hidden parent
    hidden->SetElementFlags(kShownFocusable & ~cUI_Base::EF_VISIBLE);
    KeyProbe* unfocusable = Make(100, 200);
    unfocusable->SetElementFlags(kShownFocusable & ~cUI_Base::EF_FOCUSABLE);
    KeyProbe* child = Make(100, 300, 10, 10, unfocusable);  // listed: only hidden or inactive parents cut a subtree
    EXPECT_EQ(focus().Rebuild(0), 1);
    // Of the six elements made, hidden and the box under it are cut and unfocusable is left out
    // itself. The rest is sorted by y: 100, 300, 400.
    ASSERT_EQ(focus().GetCount(), 3);
    EXPECT_EQ(focus().GetEntry(0), high);
    EXPECT_EQ(focus().GetEntry(1), child);
    EXPECT_EQ(focus().GetEntry(2), low);
    EXPECT_EQ(ui.GetFocusedElement(), high);  // the topmost without a 999

    low->SetFocusOrder(cUIP_Focus_System::PREFERRED_ORDER);
    // Argument 0 gives the focused element no preference, so low wins although high had the focus
    // and lies higher.
    focus().Rebuild(0);
    EXPECT_EQ(ui.GetFocusedElement(), low);
    EXPECT_FALSE(high->IsFocused());
    // Preferring the last focused keeps it over the 999.
    focus().SetFocus(child);
    focus().Rebuild(1);
    EXPECT_EQ(ui.GetFocusedElement(), child);
}

TEST_F(Focus, ListHoldsAtMost199) {
    for (int i = 0; i < 250; ++i) Make(10, static_cast<float>(i));
    focus().Rebuild(0);
    EXPECT_EQ(focus().GetCount(), cUIP_Focus_System::MAX_LISTED);
    EXPECT_EQ(focus().Add(scene.GetElements()[0]), -1);
    // Index 199 is one past the end, as 199 entries run from 0 to 198.
    EXPECT_EQ(focus().GetEntry(199), nullptr);
}

TEST_F(Focus, EnterRebuildsOnlyWhenAskedOrNothingHasTheFocus) {
    KeyProbe* a = Make(100, 100);
    KeyProbe* b = Make(100, 200);
    // Nothing has the focus yet, so this first Enter builds the list and focuses the topmost
    // element.
    EXPECT_EQ(focus().Enter(&scene), 1);
    EXPECT_EQ(ui.GetFocusedElement(), a);
    EXPECT_FALSE(focus().NeedsRebuild());
    focus().SetFocus(b);
    a->SetFocusOrder(cUIP_Focus_System::PREFERRED_ORDER);
    focus().Enter(&scene);
    EXPECT_EQ(ui.GetFocusedElement(), b);  // nothing asked a rebuild
    // With the focus gone Enter rebuilds, and b still wins although a has the preferred order by
    // now.
    b->OnFocusLost();
    focus().Enter(&scene);
    EXPECT_EQ(ui.GetFocusedElement(), b);  // rebuilt, preferring the last focused
    // While a popup is set Enter answers 0 and gives the focus to nobody, even with nothing
    // focused.
    UI_Input.popup = a;
    b->OnFocusLost();
    EXPECT_EQ(focus().Enter(&scene), 0);
    EXPECT_EQ(ui.GetFocusedElement(), nullptr);
}

TEST_F(Focus, GroupsByFocusOrderAndMemory) {
    // Both menus share position and size, so the focus order alone can decide between them.
    auto* three = Make<TestMenu>(300, 300, 600, 600);
    auto* five = Make<TestMenu>(300, 300, 600, 600);
    three->SetFocusOrder(3);
    five->SetFocusOrder(5);
    KeyProbe* in_three = Make(100, 100, 10, 10, three);
    KeyProbe* first = Make(100, 100, 10, 10, five);
    KeyProbe* second = Make(100, 200, 10, 10, five);
    // The first offer finds no group and is accepted; 5 then beats 3, and a repeated offer of 3
    // loses.
    EXPECT_EQ(focus().OfferGroup(three), 1);
    EXPECT_EQ(focus().OfferGroup(five), 1);
    EXPECT_EQ(focus().OfferGroup(three), 0);  // lower order
    EXPECT_EQ(focus().GetGroup(), five);
    focus().Enter(&scene);
    // The list holds the group's two children, and neither in_three nor the menus themselves.
    ASSERT_EQ(focus().GetCount(), 2);
    EXPECT_EQ(ui.GetFocusedElement(), first);
    focus().SetFocus(second);
    EXPECT_EQ(five->focus_memory, second->GetElementID());
    // After this rebuild second keeps the focus although first lies higher.
    focus().RequestRebuild();
    focus().Enter(&scene);
    EXPECT_EQ(ui.GetFocusedElement(), second);

    five->SetActive(0);
    // Offering the current group once it is inactive drops it and asks for a rebuild. With no
    // group left, three is accepted in spite of its lower order.
    EXPECT_EQ(focus().OfferGroup(five), 0);
    EXPECT_EQ(focus().GetGroup(), nullptr);
    EXPECT_TRUE(focus().NeedsRebuild());
    EXPECT_EQ(focus().OfferGroup(three), 1);
    focus().Enter(&scene);
    EXPECT_EQ(ui.GetFocusedElement(), in_three);

    focus().ResetGroups(scene.GetElements());
    EXPECT_EQ(focus().GetGroup(), nullptr);
    EXPECT_EQ(five->focus_memory, cID());
    EXPECT_EQ(three->focus_memory, cID());
}

TEST_F(Focus, FocusLinkedTable) {
    auto* menu = Make<TestMenu>(300, 300, 600, 600);
    KeyProbe* plain = Make(100, 100);
    KeyProbe* in_menu = Make(100, 500, 10, 10, menu);
    KeyProbe* preferred = Make(100, 600, 10, 10, menu);
    preferred->SetFocusOrder(cUIP_Focus_System::PREFERRED_ORDER);
    KeyProbe* source = Make(100, 50);
    struct Case {
        const char* what;
        cID target;
        int32_t result;
        cUI_Base* focused;
    };
    // Make() has counted to 5 here, so no element has item 999.
    const Case cases[] = {
        {"no target", cID(), 0, plain},
        {"target not in the scene", cID(KeyProbe::KIND, 999), 0, plain},
        {"a plain element", plain->GetElementID(), 1, plain},
        {"an element in a menu: the menu's default focus", in_menu->GetElementID(), 1, preferred},
        {"the menu itself", menu->GetElementID(), 1, preferred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        focus().Rebuild(0);
        FocusOn(source);
        // A refused link must leave the focus alone. These cases start from plain so that staying
        // put matches the focused column; the others start from source and have to move.
        if (c.result == 0) focus().SetFocus(plain);
        // A node header's binding block: the linked ID is the word at byte 16, and the rest stays
        // zero.
        uint8_t block[48] = {};
        BPC_PutU32(block + 16, c.target.GetValue());
        source->GetNDSID().SetFromNodeHeader(block);
        EXPECT_EQ(source->GetNDSID().FocusLinked(*source), c.result);
        EXPECT_EQ(ui.GetFocusedElement(), c.focused);
    }
}

TEST_F(Focus, ResultsByCode) {
    struct Case {
        int32_t code;
        int32_t when_declined;  // result when the element's slot answers 0
        int32_t when_taken;     // when it answers 1
    };
    const Case cases[] = {{1, 0, 1},  {2, 0, 1},  {3, 1, 1},  {4, 1, 1},  {5, 1, 1},  {6, 1, 1},  {7, 1, 1},
                          {8, 1, 1},  {9, 1, 1},  {10, 1, 1}, {11, 0, 1}, {12, 0, 1}, {13, 0, 1}, {14, 1, 1},
                          {15, 1, 1}, {16, 0, 1}, {17, 0, 1}, {18, 0, 0}, {19, 0, 0}, {20, 1, 1}, {21, 1, 1},
                          {0, 0, 0},  {22, 0, 0}, {-3, 0, 0}};
    // With a single element no move can succeed, so a declined left or right ends in 0, while
    // codes 3 to 10 answer 1 regardless.
    KeyProbe* only = Make(100, 100);
    FocusOn(only);
    for (const Case& c : cases) {
        for (int32_t answer : {0, 1}) {
            SCOPED_TRACE("code " + std::to_string(c.code) + " answer " + std::to_string(answer));
            // The press below is not released, so without a fresh state its latch would hold back
            // the next code.
            UI_Input = cUI_InputState();
            only->answer = answer;
            only->calls.clear();
            EXPECT_EQ(Press(c.code), answer != 0 ? c.when_taken : c.when_declined);
            const bool has_slot = c.code >= 1 && c.code <= 21 && c.code != 18 && c.code != 19;
            // One call whether the element took the code or declined it, and none for a code
            // without a handler.
            EXPECT_EQ(only->calls, has_slot ? std::vector<int32_t>{c.code} : std::vector<int32_t>{});
        }
    }
}

TEST_F(Focus, HorizontalMovesOnPressAndReleaseVerticalOnPressOnly) {
    KeyProbe* left = Make(100, 300);
    KeyProbe* middle = Make(300, 300);
    KeyProbe* right = Make(500, 300);
    FocusOn(right);
    // One tap left moves twice: the press goes from x 500 to 300, the release on to 100.
    EXPECT_EQ(Press(UI_INPUT_LEFT), 1);
    EXPECT_EQ(ui.GetFocusedElement(), middle);
    EXPECT_EQ(Release(UI_INPUT_LEFT), 1);
    EXPECT_EQ(ui.GetFocusedElement(), left);
    EXPECT_EQ(UI_Input.last_released_code, UI_INPUT_LEFT);
    EXPECT_EQ(Press(UI_INPUT_LEFT), 0);  // nothing further left
    Release(UI_INPUT_LEFT);

    // Added after the last build, so DOWN cannot find it until the list is rebuilt.
    KeyProbe* below = Make(100, 500);
    focus().Rebuild(0);
    FocusOn(left);
    Press(UI_INPUT_DOWN);
    EXPECT_EQ(ui.GetFocusedElement(), below);
    focus().SetFocus(left);
    // Wipes the press still held from above, so what follows is a lone release.
    UI_Input = cUI_InputState();
    Release(UI_INPUT_DOWN);
    EXPECT_EQ(ui.GetFocusedElement(), left);
}

TEST_F(Focus, LatchesHoldOtherCodesUntilRelease) {
    KeyProbe* a = Make(100, 100);
    FocusOn(a);
    Press(UI_INPUT_ACCEPT);
    a->calls.clear();
    // Answered 1 as if taken, though the element sees nothing of it while ACCEPT is latched.
    EXPECT_EQ(Press(UI_INPUT_BACK), 1);
    EXPECT_TRUE(a->calls.empty());
    Release(UI_INPUT_ACCEPT);
    EXPECT_EQ(a->calls, std::vector<int32_t>{UI_INPUT_ACCEPT});
    // With the latch gone BACK reaches the element again, which declines it with 0.
    EXPECT_EQ(Press(UI_INPUT_BACK), 0);
    EXPECT_EQ(a->calls, (std::vector<int32_t>{UI_INPUT_ACCEPT, UI_INPUT_BACK}));
}

TEST_F(Focus, RepeatFilterOverAHeldKey) {
    std::vector<KeyProbe*> column;
    // The boxes lie 100 apart going down, so an element's index in column is also its index in the
    // focus list.
    for (int i = 0; i < 8; ++i) column.push_back(Make(100, 100.0f + 100.0f * static_cast<float>(i)));
    FocusOn(column[0]);
    Press(UI_INPUT_DOWN);
    EXPECT_EQ(focus().GetCurrentIndex(), 1);
    std::vector<int32_t> after;
    for (int repeat = 1; repeat <= 6; ++repeat) {
        // A swallowed repeat answers 1 too, so the return value cannot tell whether the focus
        // moved; the index can.
        EXPECT_EQ(Press(UI_INPUT_DOWN), 1);
        after.push_back(focus().GetCurrentIndex());
    }
    // With no repeat delay every second repeat moves.
    EXPECT_EQ(after, (std::vector<int32_t>{1, 2, 2, 3, 3, 4}));
    Release(UI_INPUT_DOWN);
    EXPECT_EQ(UI_Input.held_code, 0);
    // Home and End pass the filter: each repeat reaches the element.
    column[4]->calls.clear();
    // The repeats ended at index 4, so column[4] has the focus, and three presses without a
    // release give three calls.
    for (int i = 0; i < 3; ++i) Press(UI_INPUT_HOME);
    EXPECT_EQ(column[4]->calls.size(), 3u);
}

TEST_F(Focus, TabGroupsMoveOnReleaseUnlessAToolTipIsOpen) {
    KeyProbe* top = Make(100, 100);
    Make(100, 200);
    KeyProbe* bottom = Make(100, 300);
    FocusOn(bottom);
    Press(UI_INPUT_PREV_TAB_GROUP);
    EXPECT_EQ(ui.GetFocusedElement(), bottom);
    // From the bottom of three elements the release goes straight to the top, past the middle one.
    Release(UI_INPUT_PREV_TAB_GROUP);
    EXPECT_EQ(ui.GetFocusedElement(), top);
    Press(UI_INPUT_NEXT_TAB_GROUP);
    Release(UI_INPUT_NEXT_TAB_GROUP);
    EXPECT_EQ(ui.GetFocusedElement(), bottom);

    KeyProbe tip;
    // A non-null pointer is enough, as tip is not part of the scene. Neither the element's handler
    // nor the move behind it runs then.
    UI_OpenToolTip = &tip;
    bottom->calls.clear();
    Press(UI_INPUT_PREV_TAB_GROUP);
    Release(UI_INPUT_PREV_TAB_GROUP);
    EXPECT_EQ(ui.GetFocusedElement(), bottom);
    EXPECT_TRUE(bottom->calls.empty());
}

TEST_F(Focus, InputIgnoredWhileNotClickable) {
    KeyProbe* right = Make(500, 300);
    // A neighbour on the left, so that LEFT would move the focus if it got through.
    Make(300, 300);
    FocusOn(right);
    struct Case {
        const char* what;
        void (*set)(Focus&, KeyProbe*);
    };
    const Case cases[] = {
        {"global clickability off", [](Focus&, KeyProbe*) { UI_GlobalClickable = 0; }},
        {"focused element not clickable",
         [](Focus&, KeyProbe* e) { e->SetElementFlags(e->GetElementFlags() & ~cUI_Base::EF_CLICKABLE); }},
        {"flow in transition", [](Focus& f, KeyProbe*) { f.flow.transition = true; }},
        {"dragging", [](Focus& f, KeyProbe*) { f.ui.GetDragState().Begin(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*this, right);
        // Planted to show that ignored input still clears the latches.
        UI_Input.latches[UI_INPUT_LEFT] = 1;
        // This includes 0, 18, 19 and 22, which answer 0 in ResultsByCode: ignored input counts as
        // taken whatever the code.
        for (int32_t code = 0; code <= 22; ++code) EXPECT_EQ(Press(code), 1);
        EXPECT_EQ(ui.GetFocusedElement(), right);
        EXPECT_TRUE(right->calls.empty());
        EXPECT_EQ(UI_Input.latches[UI_INPUT_LEFT], 0u);
        // Undoes all four conditions after each case, so that the next one is tested alone.
        UI_GlobalClickable = 1;
        right->SetElementFlags(kShownFocusable);
        flow.transition = false;
        ui.GetDragState().Clear();
    }
}

TEST_F(Focus, WithoutFocusedElementNothingIsTakenAndStartRunsOnPress) {
    UI_Input.start_callback = CountStart;
    EXPECT_EQ(Press(UI_INPUT_ACCEPT), 0);
    EXPECT_EQ(Press(UI_INPUT_START), 0);
    // START needs a focused element too; without one the callback does not run.
    EXPECT_EQ(g_starts, 0);
    KeyProbe* a = Make(100, 100);
    FocusOn(a);
    EXPECT_EQ(Press(UI_INPUT_START), 0);
    EXPECT_EQ(Release(UI_INPUT_START), 0);
    // Checked after press and release together, so one tap runs the callback once.
    EXPECT_EQ(g_starts, 1);
}

TEST_F(Focus, DeletedElementsLeaveTheList) {
    KeyProbe* a = Make(100, 100);
    KeyProbe* b = Make(100, 200);
    focus().Rebuild(0);
    FocusOn(b);
    // ForgetTree goes first so that the scene drops its pointers to b while b is still alive. Then
    // b leaves the top list, and last the object that Make() created with new is deleted.
    scene.ForgetTree(b);
    std::erase(scene.GetElements(), b);
    delete b;
    // a is still alive, but forgetting b empties the whole list; Enter has to build it again
    // before a can get the focus.
    EXPECT_EQ(focus().GetCount(), 0);
    EXPECT_EQ(Press(UI_INPUT_UP), 0);  // nothing focused
    focus().Enter(&scene);
    EXPECT_EQ(ui.GetFocusedElement(), a);
}

}  // namespace KT_UNITY_FILE
}  // namespace
