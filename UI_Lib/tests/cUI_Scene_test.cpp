/** @file cUI_Scene_test.cpp A scene's frame: step order, callbacks, layers once, clip and viewport passes, broadcasts. */
#include <gtest/gtest.h>

#include "RecordingGL.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_MenuResource.h"
#include "UI_NameHash.h"
#include "UI_TestElements.h"
#include "cBPC_Error.h"
#include "cRM_Menu.h"
#include "cUI_EngineLink.h"
#include "cUI_DataStoreLink.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Logs every call the scene makes to the systems around it.
class LoggingLink : public cUI_SceneLink {
public:
    // Each call leaves one exact line, such as "menu 1" or "3d 4". The tests look these up as
    // whole strings, so a changed word here breaks them.
    void DeliverMessages(cUI_Scene&) override { TestLog().push_back("messages"); }
    void FocusEnter(cUI_Scene&) override { TestLog().push_back("focus"); }
    void RefreshMenu(cUI_Base& e) override { TestLog().push_back("menu " + Tag(&e)); }
    void MenuFramePass(cUI_Base& e) override { TestLog().push_back("menu pass " + Tag(&e)); }
    void Begin2D(int32_t flag) override { TestLog().push_back("2d " + std::to_string(flag)); }
    void Draw3D(cUI_Scene&, int32_t flag) override { TestLog().push_back("3d " + std::to_string(flag)); }
    void DrawLayers(cUI_Scene&) override { TestLog().push_back("layers"); }
    void PrepareLayers(cUI_Scene&) override { TestLog().push_back("prepare layers"); }
    void AssignToLayer(cUI_Scene&, cUI_Base& e) override { TestLog().push_back("assign " + Tag(&e)); }
};

// Static because RecordKind is a plain function that can't reach the fixture. The list outlives
// each test, so SetUp clears it.
std::vector<int32_t>& CallbackKinds() {
    static std::vector<int32_t> kinds;
    return kinds;
}
// The kinds seen in these tests are 0 when the screen is entered, 1 for each later frame and 2
// when it is left. The kind goes into the shared log too, where its place among the scene's other
// steps can be seen.
int32_t RecordKind(cUI_Base*, int32_t kind) {
    CallbackKinds().push_back(kind);
    TestLog().push_back("callback " + std::to_string(kind));
    return 1;
}
// Kind 0 passes without a reset, so the first Update only enters the screen and the reset comes in
// the middle of the following Draw.
int32_t ResetDuringDraw(cUI_Base*, int32_t kind) {
    if (kind == 1) cUI_System::Get()->Reset();
    return 1;
}

// Logs its frame's Tick.
class TickingElement : public RecordingElement {
public:
    // The line holds the element and the frame count: "tick 1 2" is element 1 in frame 2.
    int32_t Tick(int32_t frame) override {
        TestLog().push_back("tick " + Tag(this) + " " + std::to_string(frame));
        return 1;
    }
};

// Fixture with one scene whose surroundings are fakes. The link logs the scene's calls, the
// elements log their own, and both write to the one TestLog, so a test can compare their order.
// The log and the kinds are static, and the link, event system maker and screen callbacks are
// global, so SetUp and TearDown have to put them back between tests.
class Scene : public ::testing::Test {
protected:
    void SetUp() override {
        TestLog().clear();
        CallbackKinds().clear();
        UI_SetSceneLink(&link);
        UI_SetEventSystemMaker(MakeTestEventSystem);
        // The system is handed pointers to fixture members, which therefore have to outlive it.
        ui.SetFlow(&flow);
        ui.SetDataStores(&stores);
        ui.SetReadyCheck(&ready);
    }
    void TearDown() override {
        // The link member dies with the fixture, but the global pointer to it would not.
        UI_SetSceneLink(nullptr);
        UI_SetEventSystemMaker(nullptr);
        UI_ClearScreenCallbacks();
    }
    template <class T = RecordingElement>
    T* Make(uint16_t item, cUI_Base* parent = nullptr, uint16_t kind = RecordingElement::KIND) {
        auto* e = new T();
        e->SetElementID(cID(kind, item));
        e->SetScene(&scene);
        e->SetWidth(20);
        e->SetHeight(20);
        // Each element enters the top list first, and AddChild then moves it below its parent.
        // Were it left in both places, the tree walks would reach it twice and the step and
        // broadcast logs below would show it twice.
        scene.GetElements().push_back(e);
        if (parent != nullptr) parent->AddChild(e, &scene);
        scene.MarkChanged();
        return e;
    }
    // Index of the first equal line. A line not found gives npos, the largest size_t, so it fails
    // on the left of EXPECT_LT but passes on the right; presence needs its own check or a place on
    // the left of another comparison.
    static size_t Find(const std::string& line) {
        const auto& log = TestLog();
        const auto it = std::find(log.begin(), log.end(), line);
        return it == log.end() ? std::string::npos : static_cast<size_t>(it - log.begin());
    }

    RecordingGL gl;
    LoggingLink link;
    FakeFlow flow;
    FakeDataStores stores;
    FakeReadyCheck ready;
    // Declared after the links it uses, so it goes first.
    cUI_System ui;
    // Declared last and so destroyed first, while the UI system, the links and the recorder still
    // exist.
    cUI_Scene scene;
};
}  // namespace

TEST_F(Scene, UpdateAndDrawRunInOrder) {
    RecordingElement* bound = Make(1);
    // The node header makes element 1 bound; element 2 gets none and isn't refreshed. The
    // temporary vector lives until the whole statement ends, so its data is valid during the call.
    bound->GetNDSID().SetFromNodeHeader(std::vector<uint8_t>{0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                             0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0}
                                                            .data());
    Make(2);
    scene.SetCameraFlag(4);
    // Set beforehand, so that the check after the draw shows the flag being cleared.
    ui.SetResized(true);
    EXPECT_EQ(scene.Draw(), 1);
    const std::vector<std::string> first = TestLog();
    ASSERT_NE(Find("messages"), std::string::npos);
    EXPECT_LT(Find("messages"), Find("refresh 1"));
    EXPECT_EQ(Find("refresh 2"), std::string::npos);  // not bound
    EXPECT_LT(Find("refresh 1"), Find("focus"));
    EXPECT_LT(Find("focus"), Find("2d 0"));
    // The 3D scene comes straight after the 2D start and gets the camera flag 4 set above.
    EXPECT_EQ(first[Find("2d 0") + 1], "3d 4");
    EXPECT_LT(Find("3d 4"), Find("prepare layers"));
    EXPECT_LT(Find("prepare layers"), Find("assign 1"));
    EXPECT_LT(Find("assign 2"), Find("layers"));
    // The frame ends with a second 2D start, so the line "2d 0" is in the log twice and Find gives
    // the earlier one.
    EXPECT_EQ(first.back(), "2d 0");
    EXPECT_TRUE(scene.IsDrawn());
    EXPECT_FALSE(ui.IsResized());
    EXPECT_EQ(stores.context_flag_clears, 1);
    // The layers take the elements once per load.
    TestLog().clear();
    scene.Draw();
    EXPECT_EQ(Find("assign 1"), std::string::npos);
    EXPECT_NE(Find("layers"), std::string::npos);
    // A widget scene leaves the focus alone and starts 2D with its flag.
    TestLog().clear();
    scene.SetWidgetScene(true);
    scene.Update();
    EXPECT_EQ(Find("focus"), std::string::npos);
    EXPECT_NE(Find("2d 1"), std::string::npos);
}

TEST_F(Scene, ShownElementsTickAfterTheLayersWithTheFrameCount) {
    // Element 3 sits below hidden and element 4 below shown. In spite of the names all four are
    // active in the first frame; hidden is switched off only before the second.
    TickingElement* shown = Make<TickingElement>(1);
    TickingElement* hidden = Make<TickingElement>(2);
    Make<TickingElement>(3, hidden);
    Make<TickingElement>(4, shown);
    scene.Draw();
    ASSERT_NE(Find("tick 1 1"), std::string::npos);
    EXPECT_LT(Find("layers"), Find("tick 1 1")) << "drawn over the layers";
    EXPECT_NE(Find("tick 3 1"), std::string::npos);
    // Switched off from the second frame.
    hidden->SetActive(0);
    TestLog().clear();
    scene.Draw();
    EXPECT_NE(Find("tick 1 2"), std::string::npos) << "the next frame's count";
    EXPECT_NE(Find("tick 4 2"), std::string::npos);
    EXPECT_EQ(Find("tick 2 2"), std::string::npos) << "switched off";
    EXPECT_EQ(Find("tick 3 2"), std::string::npos) << "under a switched-off parent";
}

// A screen hides a group by its parent alone, often before the scene's first frame hands its elements to the
// layers; every later frame still leaves the group's elements undrawn, however deep.
TEST_F(Scene, ElementsUnderASwitchedOffParentStayUndrawnFrameAfterFrame) {
    RecordingElement* group = Make(1);
    RecordingElement* button = Make(2, group);
    RecordingElement* caption = Make(3, button);
    RecordingElement* other = Make(4);
    group->SetActive(0);
    for (int frame = 1; frame <= 3; ++frame) {
        scene.Draw();
        // Neither button nor caption was switched off itself: the 0 comes from group, one level up
        // for button and two for caption.
        EXPECT_EQ(button->IsShown(), 0) << "frame " << frame;
        EXPECT_EQ(caption->IsShown(), 0) << "frame " << frame;
        EXPECT_EQ(other->IsShown(), 1) << "frame " << frame;
    }
    // Switched on again, the group's elements draw again.
    group->SetActive(1);
    scene.Draw();
    EXPECT_EQ(button->IsShown(), 1);
    EXPECT_EQ(caption->IsShown(), 1);
}

TEST_F(Scene, ScreenCallbackEnteredOnceThenEachFrameThenLeft) {
    UI_RegisterScreenCallback("Screen_Test", RecordKind);
    RecordingElement* screen = Make(1);
    screen->SetCallbackName("Screen_Test");
    // No callback is registered under this name, so element 2 isn't taken as the screen element.
    Make(2)->SetCallbackName("Screen_Unknown");
    for (int i = 0; i < 3; ++i) scene.Update();
    EXPECT_EQ(scene.GetScreenElement(), screen);
    // Three updates: the first sends 0 and no 1, the next two send 1 each.
    EXPECT_EQ(CallbackKinds(), (std::vector<int32_t>{0, 1, 1}));
    // Leaving sends 2 and puts the count back to 0. Binding again then sends 0 at once, without
    // waiting for a frame.
    cUI_Scene::ReleaseHandlersRecursive(scene.GetElements());
    EXPECT_EQ(CallbackKinds().back(), 2);
    EXPECT_EQ(screen->GetCallbackCount(), 0);
    cUI_Scene::BindHandlersRecursive(scene.GetElements());
    EXPECT_EQ(CallbackKinds().back(), 0);
    // After the count wraps round, "entered" is not sent again.
    screen->SetCallbackCount(-1);
    CallbackKinds().clear();
    scene.Update();
    scene.Update();
    EXPECT_EQ(CallbackKinds(), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(screen->GetCallbackCount(), 2);
}

TEST_F(Scene, ResetDuringTheDrawWaitsForItsEnd) {
    UI_RegisterScreenCallback("Screen_Reset", ResetDuringDraw);
    Make(1)->SetCallbackName("Screen_Reset");
    ui.Initialise(1280, 720);
    ui.SetCurrentScene(&scene);
    scene.Update();  // entered
    ui.BeginSceneDraw();
    scene.Draw();  // the callback asks for a reset
    // Between BeginSceneDraw and EndSceneDraw the reset is only noted, so the scene isn't torn
    // down while it is still going through its elements. EndSceneDraw carries it out.
    EXPECT_EQ(ui.GetCurrentScene(), &scene);
    EXPECT_TRUE(ui.IsInitialised());
    ui.EndSceneDraw();
    EXPECT_EQ(ui.GetCurrentScene(), nullptr);
    EXPECT_FALSE(ui.IsInitialised());
}

TEST_F(Scene, TimeStepsReachActiveElementsUntilStopped) {
    RecordingElement* a = Make(1);
    RecordingElement* child = Make(2, a);
    RecordingElement* b = Make(3);
    Make(4)->SetActive(0);
    // Only element 1 gets an event system, so it alone logs "run".
    a->SetEventSystem(new TestEventSystem(a));
    std::vector<StepRecord> steps;
    child->SetSteps(&steps);
    scene.Update();
    TestLog().clear();
    scene.StepTime(2.0f, 0.0f);
    // Two passes in tree order: an element, its own event system, its children, then the next
    // sibling. Element 4 is switched off and is in neither pass.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"step 1", "run 1", "step 2", "step 3", "step 1", "run 1", "step 2", "step 3"}));
    ASSERT_EQ(steps.size(), 2u);
    // The first pass hands the element a 1 and the second a 0, which tells the two apart.
    EXPECT_EQ(steps[0].first, 1);
    EXPECT_EQ(steps[1].first, 0);
    // The clock ends at the first argument, 2, and not at twice that, although the elements were
    // stepped in two passes.
    EXPECT_FLOAT_EQ(ui.GetClock().GetTime(), 2.0f);
    EXPECT_EQ(ui.GetCurrentScene(), &scene);
    TestLog().clear();
    scene.SetDispatchStopped(true);
    scene.StepTime(3.0f, 2.0f);
    EXPECT_TRUE(TestLog().empty());
    (void)b;
}

TEST_F(Scene, ViewportsTakeTurns) {
    auto* v1 = Make<TestViewport>(1);
    auto* v2 = Make<TestViewport>(2);
    auto* v3 = Make<TestViewport>(3);
    // The lowest counts render first. From 5, 5, 7 the first update gives 6, 6, 7 and the second
    // 7, 7, 7; in the third all are level, so v3 gets its turn and reaches 8.
    v1->renders = 5;
    v2->renders = 5;
    v3->renders = 7;
    scene.Update();
    EXPECT_EQ(v1->renders, 6);
    EXPECT_EQ(v2->renders, 6);
    EXPECT_EQ(v3->renders, 7);
    scene.Update();
    scene.Update();
    EXPECT_EQ(v3->renders, 8);
    // Forced and focusable viewports render every frame; a hidden one lets its target go.
    v1->forced = true;
    v2->SetFocusable(1);
    v3->SetActive(0);
    const int32_t before1 = v1->renders;
    const int32_t before2 = v2->renders;
    scene.Update();
    EXPECT_EQ(v1->renders, before1 + 1);
    EXPECT_EQ(v2->renders, before2 + 1);
    EXPECT_GE(v3->releases, 1);
    // A viewport whose frame buffer is missing or not ready renders although it is not its turn.
    auto* v4 = Make<TestViewport>(4);
    // 1000 is far above the other counts, so its turn can't come during these updates and a render
    // can be due only to the frame buffer.
    v4->renders = 1000;
    v4->frame_buffer_ready = false;
    scene.Update();
    EXPECT_EQ(v4->renders, 1001);
    v4->frame_buffer_ready = true;
    scene.Update();
    EXPECT_EQ(v4->renders, 1001);
}

TEST_F(Scene, ClipPassMarksElementsInsideClippingMenus) {
    auto* menu = Make<TestMenu>(1, nullptr, UILIB_TYPEID::Menu);
    menu->menu_flags = 0x20;
    // The spare values checked below have the inner edges starting at 0 and the outer ones at 4:
    // inner[2], 300, is value 2, and outer[2], 320, is value 4 + 2 = 6.
    menu->clip.inner[0] = 10;
    menu->clip.inner[1] = 200;
    menu->clip.inner[2] = 300;
    menu->clip.inner[3] = 20;
    menu->clip.outer[2] = 320;
    RecordingElement* inside = Make(2, menu);
    RecordingElement* outside = Make(3);
    // Set beforehand, so that the check below shows the pass clearing the flag and not merely
    // leaving it unset.
    outside->SetFlags(outside->GetFlags() | cZE_Primitive::FLAG_REBUILD);
    scene.Update();
    EXPECT_NE(inside->GetFlags() & cZE_Primitive::FLAG_REBUILD, 0u);
    EXPECT_FLOAT_EQ(inside->GetSpareValues()[0], 10.0f);
    EXPECT_FLOAT_EQ(inside->GetSpareValues()[2], 300.0f);
    EXPECT_FLOAT_EQ(inside->GetSpareValues()[6], 320.0f);
    EXPECT_EQ(outside->GetFlags() & cZE_Primitive::FLAG_REBUILD, 0u);
    // Outside the menu the whole window is the rectangle.
    EXPECT_FLOAT_EQ(outside->GetSpareValues()[2], ui.GetWidth());
    EXPECT_NE(Find("menu 1"), std::string::npos);
    EXPECT_NE(Find("menu pass 1"), std::string::npos);
}

TEST_F(Scene, BoundListHoldsFieldsAndLinkedElements) {
    RecordingElement* source = Make(1);
    RecordingElement* field = Make(2);
    RecordingElement* hidden = Make(3);
    std::vector<uint8_t> block(48, 0);
    BPC_PutU32(block.data(), 7u << 6);  // a field
    // The linked element's id goes at byte 12 of the header. The same block serves field and
    // hidden, so both link to source.
    BPC_PutU32(block.data() + 12, source->GetElementID().GetValue());
    block[40] = block[41] = 255;
    field->GetNDSID().SetFromNodeHeader(block.data());
    hidden->GetNDSID().SetFromNodeHeader(block.data());
    hidden->SetActive(0);
    scene.Update();
    const auto& bound = scene.GetBoundList();
    // The source has no header of its own and is listed because the others link to it. The
    // switched-off element is listed too and is left out only when the refresh runs.
    ASSERT_EQ(bound.size(), 3u);
    EXPECT_EQ(bound[0], source);  // the linked element, counted up by both
    EXPECT_NE(Find("refresh 1"), std::string::npos);
    EXPECT_NE(Find("refresh 2"), std::string::npos);
    EXPECT_EQ(Find("refresh 3"), std::string::npos);
    EXPECT_EQ(field->GetNDSID().GetLinkedElement(&scene), source);
}

TEST_F(Scene, ElementsOutOfTheTreeLookTheirLinkedElementUpAgain) {
    RecordingElement* top = Make(1);
    RecordingElement* a = Make(2, top);
    RecordingElement* b = Make(3, top);
    std::vector<uint8_t> block(48, 0);
    BPC_PutU32(block.data() + 12, b->GetElementID().GetValue());
    a->GetNDSID().SetFromNodeHeader(block.data());
    // This lookup also caches b in a, and that pointer must not be used once b is deleted.
    ASSERT_EQ(a->GetNDSID().GetLinkedElement(&scene), b);
    // A copy takes the link, not the original's cached element.
    cUI_Base* copy = a->Clone();
    EXPECT_EQ(copy->GetNDSID().GetCachedLinked(), nullptr);
    // The copy was never put into a tree, so the test frees it.
    delete copy;
    // Its linked element deleted while it is out of the tree, it comes back linked to nothing.
    cUI_Base* out = top->DetachChild(a->GetElementID());
    ASSERT_EQ(out, a);
    // a is out of the tree at this point, so a walk of the tree on deleting b can't reach it to
    // clear its cached pointer. The lookup after its return has to start from the id again.
    ASSERT_EQ(top->DeleteChild(cID(RecordingElement::KIND, 3)), 1);
    top->AddChild(out, &scene);
    EXPECT_EQ(a->GetNDSID().GetLinkedElement(&scene), nullptr);
    scene.Update();
    EXPECT_EQ(a->GetNDSID().GetCachedLinked(), nullptr);
}

TEST_F(Scene, AnElementMovedIntoAnotherScenesTreeBelongsToThatScene) {
    cUI_Scene other;
    RecordingElement* a = Make(2);
    RecordingElement* below = Make(3, a);
    std::vector<uint8_t> block(48, 0);
    BPC_PutU32(block.data(), 3u | (40u << 6));  // a bound field
    a->GetNDSID().SetFromNodeHeader(block.data());
    scene.BuildBoundList();
    // The child below has no header, so a is the only entry.
    ASSERT_EQ(scene.GetBoundList().size(), 1u);
    auto* host = new RecordingElement();
    host->SetElementID(cID(RecordingElement::KIND, 9));
    host->SetScene(&other);
    other.GetElements().push_back(host);
    // The scene passed is the one a comes from; a and its child take the host's scene all the
    // same.
    host->AddChild(a, &scene);
    EXPECT_EQ(a->GetScene(), &other);
    EXPECT_EQ(below->GetScene(), &other);
    // The move itself takes a out of the old list, with no rebuild. Otherwise this scene would
    // keep a pointer to an element whose life now depends on the other one.
    EXPECT_TRUE(scene.GetBoundList().empty());
    other.BuildBoundList();
    ASSERT_EQ(other.GetBoundList().size(), 1u);
    ASSERT_EQ(host->DeleteChild(a->GetElementID()), 1);
    // Deleting takes the element out of the list at once too; a pointer left there would dangle
    // until the next build.
    EXPECT_TRUE(other.GetBoundList().empty());
}

TEST_F(Scene, BroadcastsReachTheWholeTree) {
    RecordingElement* top = Make(1);
    RecordingElement* child = Make(2, top);
    child->SetEventSystem(new TestEventSystem(child));
    cUI_Scene::BroadcastEvent(scene.GetElements(), 101, true, true);
    // Both elements are activated, parent before child, but only element 2 has an event system to
    // restart.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"activate 1", "activate 2", "restart 2 101"}));
    EXPECT_NE(child->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);
    EXPECT_NE(child->GetChangeFlags() & cUI_Base::CH_REDRAW, 0u);
    TestLog().clear();
    cUI_Scene::BroadcastEvent(scene.GetElements(), 1000, false, false);
    EXPECT_TRUE(TestLog().empty());
    cUI_Scene::RestartEventRecursive(scene.GetElements(), 7, -1.0f);
    // Event 0 leaves no line in the log: of the two restarts only the one for event 7 is seen,
    // with its time of -1.
    cUI_Scene::RestartEventRecursive(scene.GetElements(), 0, 2.0f);
    cUI_Scene::StopEventBlocksRecursive(scene.GetElements());
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"clock 2 7 -1", "stop 2"}));
}

TEST_F(Scene, MenuResourceMakesItsScene) {
    TestFolder folder;
    RegisterTestKinds();
    WB_Menu menu;
    menu.nodes = {TestNode(1), TestNode(2, 1)};
    ASSERT_TRUE(WB_WriteMenuFile(folder.Path("hub.mnb").c_str(), menu));
    cRM_Menu resource;
    resource.SetFileName(folder.Path("hub.mnb").c_str());
    auto* loaded = static_cast<cUI_Scene*>(Create_Menu_Scene(&resource));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ui.GetCurrentScene(), loaded);
    // The table counts children as well: one root and its child make 2.
    EXPECT_EQ(loaded->GetElementTable().size(), 2u);
    // Unloading goes through the resource's loaded pointer, so the scene has to be stored there
    // first.
    resource.SetLoaded(loaded);
    UI_UnloadMenuScene(&resource);
    EXPECT_EQ(resource.GetLoaded(), nullptr);
    EXPECT_EQ(ui.GetCurrentScene(), nullptr);
    // A damaged file still gives a (empty) scene.
    ASSERT_TRUE(folder.Write("bad.mnb", "\x05\x00\x00\x00").size() > 0);
    resource.SetFileName(folder.Path("bad.mnb").c_str());
    auto* empty = static_cast<cUI_Scene*>(Create_Menu_Scene(&resource));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetElements().empty());
    // This scene was never stored in the resource, so the test deletes it.
    delete empty;
    // The element kinds and the error state are global and would carry over into the next test.
    UI_ClearElementKinds();
    BPC_Error().ResetForTests();
}

// A plain TEST, because the Scene fixture holds a cUI_System and here there must be none.
TEST(SceneWithoutUI, MenuResourceNeedsTheUISystem) {
    cRM_Menu resource;
    resource.SetFileName("hub.mnb");
    EXPECT_EQ(Create_Menu_Scene(&resource), nullptr);
}

TEST(SceneEngineLink, ReadyOnlyWithAStartedEngine) {
    FakeFlow flow;
    // Declared after the links it uses, so it goes first.
    cUI_System ui;
    ui.SetFlow(&flow);
    cUI_Scene scene;
    scene.Prepare();
    ui.SetCurrentScene(&scene);
    // The scene's 3D scene has its camera; without an engine root the UI is still not ready, and nothing is drawn.
    EXPECT_TRUE(cUI_EngineLink::Get().SceneHasCamera(scene));
    EXPECT_FALSE(cUI_EngineLink::Get().EngineActive());
    EXPECT_FALSE(ui.IsReady());
    // Made only now, so that what it records is the draw alone.
    RecordingGL gl;
    scene.Draw();
    EXPECT_TRUE(gl.Take().empty());
}

}  // namespace KT_UNITY_FILE
}  // namespace
