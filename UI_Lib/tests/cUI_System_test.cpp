/** @file cUI_System_test.cpp The UI system: start-up, reset, readiness, the current scene and its busy flag, tables. */
#include <gtest/gtest.h>

#include <cstring>

#include "UI_Fakes.h"
#include "cUI_Scene.h"
#include "UI_Questions.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// The fixture builds a fresh UI system for each test and hands it three fake links, so a test
// steers the system by changing a fake's fields and reads the outcome from the fake's counters and
// lists. The system is not initialised here; tests that need that call Initialise themselves.
class UISystem : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetFlow(&flow);
        ui.SetDataStores(&stores);
        ui.SetReadyCheck(&ready);
    }
    FakeFlow flow;
    FakeDataStores stores;
    FakeReadyCheck ready;
    // Declared after the links it uses, so it goes first.
    cUI_System ui;
};
}  // namespace

TEST(UISystemLife, ConstructedStateAndGlobalPointer) {
    {
        // The inner block ends the system's life before the test does, so the check after it sees
        // what destruction leaves in the global pointer.
        cUI_System ui;
        EXPECT_EQ(cUI_System::Get(), &ui);
        EXPECT_FLOAT_EQ(ui.GetWidth(), 640.0f);
        EXPECT_FLOAT_EQ(ui.GetHeight(), 480.0f);
        EXPECT_EQ(ui.GetState(), 3u);
        EXPECT_TRUE(ui.IsClippingEnabled());
        EXPECT_FALSE(ui.IsInitialised());
        EXPECT_EQ(UI_DefaultColours[0], 0xFFFFFFFFu);
        EXPECT_EQ(UI_DefaultColours[6], 0xB2AC5EFFu);
        EXPECT_EQ(UI_DefaultColours[8], 0x00D7FFFFu);
        EXPECT_EQ(UI_Palette[UI_PALETTE_LIGHT_GREY], 0xFFC8C8C8u);
        EXPECT_EQ(UI_Palette[UI_PALETTE_HIGHLIGHT], 0xFFFFD700u);
        EXPECT_EQ(ui.GetElementPool().GetCapacity(), 100000u);
    }
    EXPECT_EQ(cUI_System::Get(), nullptr);
}

TEST_F(UISystem, InitialiseStoresSizeAndFillsTables) {
    EXPECT_EQ(ui.Initialise(1920, 1080), 1);
    // The window is measured against 1280 by 720: 1920 / 1280 and 1080 / 720 both give 1.5.
    EXPECT_FLOAT_EQ(ui.GetScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(ui.GetScaleY(), 1.5f);
    EXPECT_TRUE(ui.IsInitialised());
    EXPECT_EQ(flow.alert_hooks, 1);
    EXPECT_EQ(flow.question_loads, 1);
    EXPECT_EQ(stores.context_loads, 1);
    EXPECT_EQ(stores.primer_registrations, 1);
    const cUI_PlatformTable& table = ui.GetPlatformTable();
    // Fatal on a mismatch, because the rows below index the table up to 17.
    ASSERT_EQ(table.GetButtonCount(), 18u);
    struct Row {
        int index;
        uint32_t number;
        const char* name;
        uint32_t pressed, released;
    };
    // The ids do not run in one line with the index: rows 0 and 3 fit 509 + 2 * index, the rows
    // from 12 on fit 501 + 2 * index, so both stretches are sampled. Home and End share number 9,
    // so a number does not identify a button.
    for (const Row& r : {Row{0, 1, "Accept", 509, 510}, Row{3, 0, "Back", 515, 516}, Row{12, 13, "Line Down", 525, 526},
                         Row{16, 9, "Home", 533, 534}, Row{17, 9, "End", 535, 536}}) {
        EXPECT_EQ(table.GetButton(r.index).number, r.number);
        EXPECT_STREQ(table.GetButton(r.index).name, r.name);
        EXPECT_EQ(table.GetButton(r.index).pressed_id, r.pressed);
        EXPECT_EQ(table.GetButton(r.index).released_id, r.released);
    }
    ui.Reset();
    EXPECT_FALSE(ui.IsInitialised());
    EXPECT_EQ(ui.GetPlatformTable().GetButtonCount(), 0u);
    // At least one clear is asked for, so the test does not fix how often the links are cleared on
    // the way.
    EXPECT_GE(flow.clears, 1);
    EXPECT_GE(stores.clears, 1);
}

TEST(UIPlatformTable, ScreenResolutions) {
    cUI_PlatformTable table;
    EXPECT_EQ(table.AddScreenRes(240, 160), 0);
    EXPECT_EQ(table.AddScreenRes(640, 512), 1);
    // Reading an index that holds no pair yet gives a zero width.
    EXPECT_EQ(table.GetScreenRes(2).width, 0u);
    // These 98 pairs take indices 2 to 99 and fill the table to its 100 entries.
    for (uint32_t i = 0; i < 98; ++i) EXPECT_EQ(table.AddScreenRes(1000 + i, 700), static_cast<int32_t>(2 + i));
    // A pair already held returns its old index even when the table is full: 1050 was added at i =
    // 50, hence 2 + 50.
    EXPECT_EQ(table.AddScreenRes(1050, 700), 52);
    EXPECT_EQ(table.AddScreenRes(4000, 3000), -1);  // the 101st distinct pair
    table.Clear();
    // The first new pair after Clear gets index 2, so Clear does not free indices 0 and 1.
    EXPECT_EQ(table.AddScreenRes(4000, 3000), 2);
}

TEST_F(UISystem, StartIsClaimedOnceForTheObjectsLife) {
    EXPECT_EQ(ui.TryClaimStart(), 1);
    EXPECT_EQ(ui.TryClaimStart(), 0);
    // The claim outlives Reset, unlike the tables and the scene.
    ui.Reset();
    EXPECT_EQ(ui.TryClaimStart(), 0);
}

TEST_F(UISystem, ReadyNeedsEveryPart) {
    // Each part is taken away and put back before the next one goes, so every refusal has a single
    // cause. Initialise is never called, so readiness does not depend on it.
    cUI_Scene scene;
    ui.SetCurrentScene(&scene);
    EXPECT_TRUE(ui.IsReady());
    ready.engine = false;
    EXPECT_FALSE(ui.IsReady());
    ready.engine = true;
    ready.camera = false;
    EXPECT_FALSE(ui.IsReady());
    ready.camera = true;
    flow.open_menus = 0;
    EXPECT_FALSE(ui.IsReady());
    flow.open_menus = 2;
    ui.SetCurrentScene(nullptr);
    EXPECT_FALSE(ui.IsReady());
    ui.SetCurrentScene(&scene);
    // A missing link counts as not ready, the same as a link that answers no.
    ui.SetFlow(nullptr);
    EXPECT_FALSE(ui.IsReady());
    ui.SetFlow(&flow);
    ui.SetReadyCheck(nullptr);
    EXPECT_FALSE(ui.IsReady());
}

TEST_F(UISystem, SceneSwapWaitsForTheEndOfTheDraw) {
    cUI_Scene first;
    cUI_Scene second;
    ui.SetCurrentScene(&first);
    ui.BeginSceneDraw();
    ui.SetCurrentScene(&first);  // already current: returns at once
    // While the scene is being drawn the request is only remembered; the drawn scene stays current
    // until EndSceneDraw.
    ui.SetCurrentScene(&second);
    EXPECT_EQ(ui.GetCurrentScene(), &first);
    ui.EndSceneDraw();
    EXPECT_EQ(ui.GetCurrentScene(), &second);
    EXPECT_FALSE(ui.IsSceneBusy());
}

TEST_F(UISystem, TheLastSceneAskedForDuringTheDrawWins) {
    cUI_Scene first;
    cUI_Scene second;
    cUI_Scene third;
    ui.SetCurrentScene(&first);
    ui.BeginSceneDraw();
    ui.SetCurrentScene(&second);
    // Asking for the current scene must also drop the pending request. If it merely returned
    // early, the draw's end would still switch to the second scene.
    ui.SetCurrentScene(&first);  // asked back before the draw ended
    ui.EndSceneDraw();
    EXPECT_EQ(ui.GetCurrentScene(), &first);
    ui.BeginSceneDraw();
    ui.SetCurrentScene(&second);
    // One request is remembered, not a queue: the third scene replaces the second, which never
    // becomes current.
    ui.SetCurrentScene(&third);
    ui.EndSceneDraw();
    EXPECT_EQ(ui.GetCurrentScene(), &third);
}

TEST_F(UISystem, ResetDuringTheDrawRunsWhenTheDrawEnds) {
    cUI_Scene scene;
    ui.Initialise(1280, 720);
    ui.SetCurrentScene(&scene);
    ui.BeginSceneDraw();
    // Reset is put off as a whole: the scene and the initialised state both last until the draw
    // ends.
    ui.Reset();
    EXPECT_EQ(ui.GetCurrentScene(), &scene);
    EXPECT_TRUE(ui.IsInitialised());
    ui.EndSceneDraw();
    EXPECT_EQ(ui.GetCurrentScene(), nullptr);
    EXPECT_FALSE(ui.IsInitialised());
}

TEST_F(UISystem, DeletedSceneIsNoLongerCurrent) {
    auto* scene = new cUI_Scene();
    ui.SetCurrentScene(scene);
    // Deleting a scene must reach the system, or its current pointer would dangle.
    delete scene;
    EXPECT_EQ(ui.GetCurrentScene(), nullptr);
    auto* pending = new cUI_Scene();
    ui.BeginSceneDraw();
    ui.SetCurrentScene(pending);
    // The same holds for a scene that is only pending; otherwise the draw's end would install a
    // deleted one.
    delete pending;
    ui.EndSceneDraw();
    EXPECT_EQ(ui.GetCurrentScene(), nullptr);
}

TEST_F(UISystem, ShutdownDropsTheSceneOnlyWhenInitialised) {
    cUI_Scene scene;
    ui.SetCurrentScene(&scene);
    // Shutdown answers 1 here too, so its result does not tell whether the scene was dropped.
    EXPECT_EQ(ui.Shutdown(), 1);
    EXPECT_EQ(ui.GetCurrentScene(), &scene);
    ui.Initialise(1280, 720);
    ui.SetCurrentScene(&scene);
    EXPECT_EQ(ui.Shutdown(), 1);
    EXPECT_EQ(ui.GetCurrentScene(), nullptr);
}

TEST_F(UISystem, SelectionHookFollowsTheDirection) {
    int record = 0;
    // The hook is static and gets no system, yet it ends up in this fixture's flow. Direction 1
    // stores the record and 0 loads it.
    cUI_System::SelectionSaveHook(&record, 1);
    cUI_System::SelectionSaveHook(&record, 0);
    ASSERT_EQ(flow.stored.size(), 1u);
    ASSERT_EQ(flow.loaded.size(), 1u);
    EXPECT_EQ(flow.stored[0], &record);
    EXPECT_EQ(flow.loaded[0], &record);
}

TEST_F(UISystem, DragStateBeginsAndOnlyResetEndsIt) {
    ui.GetDragState().Begin();
    EXPECT_EQ(ui.GetDragState().active, 1u);
    EXPECT_EQ(ui.GetDragState().data[1], 0xFFFFFFFFu);
    // Initialising in the middle of a drag leaves the drag alone.
    ui.Initialise(1280, 720);
    EXPECT_EQ(ui.GetDragState().active, 1u);
    ui.Reset();
    EXPECT_EQ(ui.GetDragState().active, 0u);
}

TEST_F(UISystem, CursorPulseSwingsBetween50And200) {
    float highest = 0;
    bool fell_back = false;
    // 400 steps are enough to climb to the top and turn. Both bounds are checked after each step,
    // and a value lower than the one before proves the turn.
    for (int i = 0; i < 400; ++i) {
        const float before = ui.GetCursorPulse();
        ui.AdvanceCursorPulse();
        highest = std::max(highest, ui.GetCursorPulse());
        if (ui.GetCursorPulse() < before) fell_back = true;
        EXPECT_GE(ui.GetCursorPulse(), 50.0f);
        EXPECT_LE(ui.GetCursorPulse(), 200.0f);
    }
    EXPECT_FLOAT_EQ(highest, 200.0f);
    EXPECT_TRUE(fell_back);
}

TEST_F(UISystem, QuestionsBuiltWithTheUI) {
    // The node serves only as an address to recognise again in the flow's list.
    int node = 0;
    EXPECT_EQ(UI_Question_BeginDrag(&node), 0);
    EXPECT_EQ(ui.GetDragState().active, 1u);
    EXPECT_EQ(UI_Question_StartMenuTransition(&node), 0);
    ASSERT_EQ(flow.transitions.size(), 1u);
    EXPECT_EQ(flow.transitions[0], &node);

    FakeCore core;
    UI_SetCoreLink(&core);
    struct Case {
        bool advancing, conversation;
        int32_t delivered, answer;
    };
    // The rows show the order of the tests: advancing gives a pending answer even with three items
    // delivered, then a conversation gives 0, and only then does the count decide, where zero and
    // -2 both mean empty.
    for (const Case& c : {Case{true, true, 3, UI_ANSWER_PENDING}, Case{false, true, 0, 0}, Case{false, false, 0, 1},
                          Case{false, false, -2, 1}, Case{false, false, 1, 0}}) {
        core.advancing = c.advancing;
        core.conversation = c.conversation;
        core.delivered = c.delivered;
        EXPECT_EQ(UI_Question_InboxEmpty(&node), c.answer) << c.advancing << c.conversation << c.delivered;
    }
    // The core is a local, so the link is dropped before it goes out of scope.
    UI_SetCoreLink(nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
