/** @file cAPP_View_test.cpp The view's input routing without a window: pointer and key events against a scene of
 * probe elements, the UI calls they make, the messages they post and the input gate. */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UI_Fakes.h"
#include "UI_NameHash.h"
#include "UI_TestFont.h"
#include "cBPC_CharMap.h"
#include "cAPP_PC_Main.h"
#include "cAPP_Panels.h"
#include "cAPP_View.h"
#include "cBPC_System.h"
#include "cNDS_Store.h"
#include "cUIP_DragIcon.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cUI_ToolTipLink.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// An element of any kind whose operations answer `answer` (per operation when set) and log their calls.
class Probe : public cUI_Base {
public:
    // Logs the call before looking up the answer, so a call the test did not expect still shows.
    // The key is the full logged text: with answers {"click1": 1} a press is taken while the
    // release, logged as "click0", falls back to `answer`.
    int32_t Note(const std::string& call) {
        calls.push_back(call);
        const auto it = answers.find(call);
        return it != answers.end() ? it->second : answer;
    }
    // The number in a logged call is the state the view passed: "left1" for a key going down,
    // "left0" for its release. The float arguments are dropped, so no test here can check them.
    int32_t OnLeft(int32_t s, float) override { return Note("left" + std::to_string(s)); }
    int32_t OnRight(int32_t s, float) override { return Note("right" + std::to_string(s)); }
    int32_t OnUp(int32_t s, float) override { return Note("up" + std::to_string(s)); }
    int32_t OnDown(int32_t s, float) override { return Note("down" + std::to_string(s)); }
    int32_t OnPageUp(int32_t s) override { return Note("pageup" + std::to_string(s)); }
    int32_t OnAccept(int32_t s, float) override { return Note("accept" + std::to_string(s)); }
    int32_t OnBack(int32_t s) override { return Note("back" + std::to_string(s)); }
    int32_t OnInfo(int32_t s, float) override { return Note("info" + std::to_string(s)); }
    int32_t OnEdit(int32_t s) override { return Note("edit" + std::to_string(s)); }
    int32_t OnClick(int32_t s, float, float) override { return Note("click" + std::to_string(s)); }
    int32_t OnDoubleClick() override { return Note("double"); }
    int32_t OnMouseHover() override { return Note("hover"); }
    // Null unless a test sets it. The third-selection test is the one that gives a sheet a list.
    cNDS_Store* GetStore() override { return store; }

    // 0 means the element did not take the input, which in many cases makes the view post a
    // message in its place. Probes start as elements that take nothing.
    int32_t answer = 0;
    cNDS_Store* store = nullptr;
    std::map<std::string, int32_t> answers;
    std::vector<std::string> calls;
};

// Stands in for the panel kinds and logs what the view asks of them. Start_Row_Drag only logs
// here, so the drag icon and the dragging state the tests see after a drag starts are the view's
// own work.
class RecordingPanels : public cAPP_Panels {
public:
    // Says that no row is held, so what the view does with a drag in these tests rests on its own
    // state and not on a sheet's.
    bool Has_Dragged_Row(cUI_Base*) override { return false; }
    void Start_Row_Drag(cUI_Base* e, float, float) override { log.push_back({"start drag", e}); }
    void Cancel_Row_Drag(cUI_Base* e) override { log.push_back({"cancel drag", e}); }
    void Clear_Held_Row(cUI_Base* e) override { log.push_back({"clear row", e}); }
    void Scroll_Line(cUI_Base* e, bool up) override { log.push_back({up ? "scroll up" : "scroll down", e}); }
    void Select_Box_Wheel(cUI_Base* e) override { log.push_back({"select wheel", e}); }
    // The base call runs as well, since the pop-up test checks that the element really leaves the
    // scene and the pointer list. The entry is logged first. Afterwards its pointer serves for
    // comparing at most and must not be followed.
    void Delete_Popup(cUI_Base* e) override {
        log.push_back({"delete popup", e});
        cAPP_Panels::Delete_Popup(e);
    }
    std::vector<std::pair<std::string, cUI_Base*>> log;
};

// The callback is a plain function with no captures, so its count has to live outside the fixture.
// SetUp puts it back to zero for each test.
int g_hub_toggles = 0;
void CountHubToggle() { ++g_hub_toggles; }

// Everything an element needs to be hit, focused and clicked. Tests take one of these flags away
// at a time to see what the view then passes over.
constexpr uint32_t kShown = cUI_Base::EF_ACTIVE | cUI_Base::EF_VISIBLE | cUI_Base::EF_FOCUSABLE | cUI_Base::EF_CLICKABLE;
// The receiver expected for messages that are meant for no particular element: those of the keys,
// and that of a right click on empty space.
constexpr cID kFocusTarget(UILIB_TYPEID::MessFocus, 1);

// Joins a view to a fake flow, a fake ready check and a scene of probes. The members are public
// because the lambdas of KeysAreIgnoredWhileTheUICannotTakeThem reach `flow` and `ready` through a
// ViewInput&, which C++ refuses for protected members when the code sits in a derived test class.
class ViewInput : public ::testing::Test {
public:
    void SetUp() override {
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        ui.SetHubCallback(CountHubToggle);
        scene.SetFlowNode(&node);
        flow.active = &node;
        // This state is global and outlives a test. A pop-up left in UI_Input, for one, would
        // limit the next test's hits to that pop-up and its tree parents, and a used input code
        // would look like a fresh one.
        UI_Input = cUI_InputState();
        UI_GlobalClickable = 1;
        UI_DragIcon().Reset();
        FE_FrameInputCode = 0;
        g_hub_toggles = 0;
    }
    // Runs while the scene's elements still exist, and drops the pointers to them that UI_Input
    // and the drag icon may hold before the fixture's scene is destroyed.
    void TearDown() override {
        UI_Input = cUI_InputState();
        UI_DragIcon().Reset();
        FE_FrameInputCode = 0;
    }
    // A shown element of `kind` centred at (x, y), 100 x 50, in the pointer list.
    Probe* Make(uint16_t kind, float x, float y, cUI_Base* parent = nullptr) {
        auto* e = new Probe();
        // `items` counts through the whole test and scene.Reset() does not turn it back, so IDs
        // stay unique. The first element made gets item 1 and the second item 2, which is how the
        // pop-up test can look for cID(6200, 2).
        e->SetElementID(cID(kind, ++items));
        e->SetScene(&scene);
        e->SetElementFlags(kShown);
        e->SetWidth(100);
        e->SetHeight(50);
        if (parent != nullptr)
            parent->AddChild(e, &scene);
        else
            scene.GetElements().push_back(e);
        e->SetPositionF(x, y, 0);
        // The hit test works on the updated tree, so a test that changes the size after Make calls
        // UpdateTree again before it points at the element.
        e->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
        // The order of the Make calls is the order of the pointer list, and so decides which of
        // two overlapping elements the hit test finds first.
        scene.AddToPointerList(e);
        scene.MarkChanged();
        return e;
    }
    void Focus(cUI_Base* e) {
        // The focus system is rebuilt first so that it knows the elements made since the last
        // call. The check after it matters because many tests would pass for the wrong reason if
        // the focus had not been taken.
        scene.GetFocusSystem().Rebuild(0);
        scene.GetFocusSystem().SetFocus(e);
        ASSERT_EQ(ui.GetFocusedElement(), e);
    }
    // The posted messages, oldest first: (id, receiver).
    std::vector<std::pair<int32_t, cID>> Posted() {
        std::vector<std::pair<int32_t, cID>> out;
        // Index 0 is the newest message, so the loop runs from the end: with three queued it
        // visits 2, 1, 0. Testing before the decrement keeps the unsigned index from wrapping when
        // the queue is empty.
        for (size_t i = scene.GetMessages().GetQueueSize(); i-- > 0;) {
            const cUI_Message* m = scene.GetMessages().GetQueued(i);
            out.emplace_back(m->id, m->target);
        }
        return out;
    }
    // For tests where the receiver does not matter or is checked separately.
    std::vector<int32_t> PostedIDs() {
        std::vector<int32_t> out;
        for (const auto& [id, target] : Posted()) out.push_back(id);
        return out;
    }

    FakeFlow flow;
    FakeReadyCheck ready;
    FakeFlowNode node{cID(UILIB_TYPEID::FlowBox, 1)};
    cUI_System ui;
    cUI_Scene scene;
    RecordingPanels panels;
    // Declared after `panels`, whose address it takes. Members are built in order of declaration
    // and destroyed in reverse, so the view does not outlive the panels it calls.
    cAPP_View view{&panels};
    uint16_t items = 0;
};

TEST_F(ViewInput, TheHitTestTakesTheFirstShownElementOfThePointerListAndOnlyThePopupWhileOneShows) {
    Probe* hidden = Make(6200, 100, 100);
    hidden->SetVisible(0);
    Probe* first = Make(6200, 110, 100);
    Probe* second = Make(6200, 120, 100);
    // x = 120 lies inside all three: the hidden one spans 50-150, the first 60-160, the second
    // 70-170. The hidden one is listed earliest and is skipped, then list order decides.
    EXPECT_EQ(view.Hit_Test(120, 100), first);
    EXPECT_EQ(view.Hit_Test(165, 120), second);  // past the first's right edge (160)
    EXPECT_EQ(view.Hit_Test(120, 126), nullptr);  // below both
    EXPECT_EQ(view.Hit_Test(55, 100), nullptr);   // only the hidden one spans it

    // A pop-up inside a tree: the pop-up, then its tree parents, nothing else.
    Probe* tree = Make(UILIB_TYPEID::PCTree, 400, 400);
    Probe* popup = Make(6200, 400, 400, tree);
    // Made smaller than the tree so that the two can be told apart: the pop-up spans 390-410 and
    // the tree 350-450, so x = 440 touches the tree alone.
    popup->SetWidth(20);
    popup->SetHeight(20);
    popup->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
    UI_Input.popup = popup;
    EXPECT_EQ(view.Hit_Test(400, 400), popup);
    EXPECT_EQ(view.Hit_Test(440, 400), tree);
    // The first element spans this point and was hit there before. While the pop-up shows, it is
    // out of reach.
    EXPECT_EQ(view.Hit_Test(120, 100), nullptr);

    ready.camera = false;  // a UI that is not ready hits nothing
    // With the pop-up gone this point would hit the first element again, so the null below comes
    // from the ready check alone.
    UI_Input.popup = nullptr;
    EXPECT_EQ(view.Hit_Test(120, 100), nullptr);
}

// Edges belong to the element: 100 x 50 centred at (300, 300) spans 250-350 across and 275-325 down.
TEST_F(ViewInput, APointerOnAnEdgeHitsAndOneUnitOutsideMisses) {
    Probe* e = Make(6200, 300, 300);
    // Each edge is tried at its middle and again one unit further out, so a comparison that leaves
    // out its limit fails on exactly one row.
    const struct {
        float x, y;
        bool hit;
    } points[] = {
        {250, 300, true},  {350, 300, true},  {300, 275, true},  {300, 325, true},
        {249, 300, false}, {351, 300, false}, {300, 274, false}, {300, 326, false},
    };
    for (const auto& p : points) EXPECT_EQ(view.Hit_Test(p.x, p.y), p.hit ? e : nullptr) << p.x << ", " << p.y;
}

TEST_F(ViewInput, AnElementThatTakesTheFocusWinsOverThePlainOnesListedBeforeIt) {
    // A menu's root and backdrop come first in its list and cover the whole layout.
    Probe* root = Make(6200, 640, 360);
    // 1280 x 720 centred at (640, 360) spans the layout from (0, 0), so the root lies under every
    // point tried here.
    root->SetWidth(1280);
    root->SetHeight(720);
    root->SetFocusable(0);
    root->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
    Probe* backdrop = Make(6200, 640, 360);
    backdrop->SetFocusable(0);
    Probe* entry = Make(6200, 200, 240);
    EXPECT_EQ(view.Hit_Test(200, 240), entry);
    // The backdrop spans this point too, but it is listed after the root. Among elements that do
    // not take the focus, list order decides.
    EXPECT_EQ(view.Hit_Test(640, 360), root) << "the first plain one where no entry is";
    EXPECT_EQ(view.Hit_Test(1000, 600), root);
    entry->SetVisible(0);
    EXPECT_EQ(view.Hit_Test(200, 240), root);

    // Two groups of buttons in one place, the screen showing one by its group alone: the hidden group's button
    // is listed first, and still passed over.
    Probe* hidden_group = Make(6200, 900, 600);
    // The groups do not take the focus, so each one yields to its button although it is listed
    // before it.
    hidden_group->SetFocusable(0);
    Probe* hidden_button = Make(6200, 900, 600, hidden_group);
    Probe* shown_group = Make(6200, 900, 600);
    shown_group->SetFocusable(0);
    Probe* shown_button = Make(6200, 900, 600, shown_group);
    // The starting point: with both groups on, the button listed first wins. Without this check
    // the one below could pass for a reason of its own.
    EXPECT_EQ(view.Hit_Test(900, 600), hidden_button);
    // Only the group is switched off and no update of the tree follows. The button keeps the flags
    // it was made with, so passing over it depends on the state of its parent.
    hidden_group->SetActive(0);
    EXPECT_EQ(view.Hit_Test(900, 600), shown_button);
}

TEST_F(ViewInput, PointerEventsCallTheElementAndPostWhatItLeaves) {
    // One row is one pointer event on a fresh element. `answers` decides which calls it takes, and
    // the rest of the row is what has to follow from that.
    struct Case {
        const char* what;
        uint16_t kind;
        std::map<std::string, int32_t> answers;
        std::function<void(cAPP_View&, float, float)> act;
        float x;  // the element spans 50-150 across, 75-125 down
        std::vector<std::string> calls;
        std::vector<std::pair<int32_t, bool>> posted;  // id, to the element (else to the focus target)
        int32_t input_code;
    };
    const auto down = [](cAPP_View& v, float x, float y) { v.Left_Down(x, y); };
    const auto up = [](cAPP_View& v, float x, float y) { v.Left_Up(x, y); };
    const auto right = [](cAPP_View& v, float x, float y) { v.Right_Up(x, y); };
    const auto twice = [](cAPP_View& v, float x, float y) { v.Double_Click(x, y); };
    // A left press or release that is not taken leaves two messages, but a press on a select box
    // leaves none. The release sets the accept code even when taken. A right click tries info,
    // then back, and sets the back code only if neither took it. The double click is the reverse
    // of the others: it posts when it is taken.
    const Case cases[] = {
        {"left down, not taken", 6200, {}, down, 100, {"click1"}, {{509, true}, {306, true}}, 0},
        {"left down on a select box", UILIB_TYPEID::PCSelectBox, {}, down, 100, {"click1"}, {}, 0},
        {"left down, taken", 6200, {{"click1", 1}}, down, 100, {"click1"}, {}, 0},
        {"left up, not taken", 6200, {}, up, 100, {"click0"}, {{510, true}, {307, true}}, UI_INPUT_ACCEPT},
        {"left up, taken", 6200, {{"click0", 1}}, up, 100, {"click0"}, {}, UI_INPUT_ACCEPT},
        {"right up on empty space", 6200, {}, right, 300, {}, {{516, false}}, UI_INPUT_BACK},
        {"right up, neither info nor back", 6200, {}, right, 100, {"info0", "back0"}, {{310, true}}, UI_INPUT_BACK},
        {"right up, info", 6200, {{"info0", 1}}, right, 100, {"info0"}, {}, 0},
        {"right up, back", 6200, {{"back0", 1}}, right, 100, {"info0", "back0"}, {}, 0},
        {"double click, taken", 6200, {{"double", 1}}, twice, 100, {"double"}, {{510, true}}, 0},
        {"double click, not taken", 6200, {}, twice, 100, {"double"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        // The UI system keeps its own pointer to the focused element, so it is cleared together
        // with the scene that held the element.
        ui.SetFocusedElement(nullptr);
        FE_FrameInputCode = 0;
        Probe* e = Make(c.kind, 100, 100);
        e->answers = c.answers;
        c.act(view, c.x, 100);
        EXPECT_EQ(e->calls, c.calls);
        std::vector<std::pair<int32_t, cID>> expected;
        // The table can only say "to the element", because the element's ID depends on how many
        // were made before it. It is filled in here.
        for (const auto& [id, to_element] : c.posted) expected.emplace_back(id, to_element ? e->GetElementID() : kFocusTarget);
        EXPECT_EQ(Posted(), expected);
        EXPECT_EQ(FE_FrameInputCode, c.input_code);
        // A row that only presses leaves the pointer captured. Letting go here keeps the next
        // row's event from going to an element of the scene that was reset.
        view.Focus_Lost();
    }
}

TEST_F(ViewInput, ALeftClickGivesTheFocusAndCapturesThePointerUntilTheRelease) {
    Probe* a = Make(6200, 100, 100);
    Probe* b = Make(6200, 300, 100);
    Focus(a);
    std::vector<bool> captures;
    // The window's capture is reached through this callback, so the list shows how often and in
    // which order the view asks for it: once on at the press, once off at the release.
    view.on_capture = [&](bool on) { captures.push_back(on); };
    view.Left_Down(300, 100);
    EXPECT_TRUE(view.Is_Captured());
    EXPECT_EQ(view.Get_Pressed(), b);
    // While pressed, moves go to the pressed element even off it.
    view.Mouse_Move(100, 100, true);
    // The pointer is over the other element, which hears nothing. The press binds the moves to the
    // element it began on.
    EXPECT_EQ(b->calls.back(), "hover");
    EXPECT_TRUE(a->calls.empty());
    view.Left_Up(300, 100);
    EXPECT_FALSE(view.Is_Captured());
    EXPECT_EQ(view.Get_Pressed(), nullptr);
    EXPECT_EQ(ui.GetFocusedElement(), b);
    EXPECT_EQ(captures, (std::vector<bool>{true, false}));
    // A release without a press neither captures nor crashes.
    view.Left_Up(500, 500);
    // Still the two entries from before: a release with nothing pressed does not announce a
    // release of the capture.
    EXPECT_EQ(captures.size(), 2u);
}

TEST_F(ViewInput, APressedElementDeletedBeforeTheReleaseIsForgotten) {
    Probe* top = Make(6200, 600, 600);
    Probe* child = Make(6200, 800, 600, top);
    view.Left_Down(800, 600);
    ASSERT_EQ(view.Get_Pressed(), child);
    // The button is still down when the element goes. Get_Pressed has to give null from here on,
    // as the next move would otherwise be sent to a deleted element.
    top->DeleteChild(child->GetElementID());
    EXPECT_EQ(view.Get_Pressed(), nullptr);
    view.Mouse_Move(600, 600, true);  // goes to what is under the pointer
    EXPECT_EQ(top->calls, (std::vector<std::string>{"hover"}));
}

TEST_F(ViewInput, AClickOnAnOpenTipIsTheEnterOfTheElementHoldingIt) {
    // The tip lies over another element and in no menu's list, as a tip the info key opens.
    Probe* holder = Make(6200, 100, 100);
    Probe* beneath = Make(6200, 400, 400);
    // Built by hand and not with Make, which would put it into the scene and the pointer list. The
    // view can find it through UI_OpenToolTip alone, and the test has to delete it itself.
    auto* tip = new Probe();
    tip->SetElementID(cID(UILIB_TYPEID::PCTree, 1));
    tip->SetScene(&scene);
    tip->SetElementFlags(kShown);
    tip->SetWidth(60);
    tip->SetHeight(60);
    tip->SetPositionF(400, 400, 0);
    tip->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
    tip->answers["click1"] = 1;  // a tree takes every click itself
    Focus(holder);
    UI_OpenToolTip = tip;
    EXPECT_EQ(view.Hit_Test(400, 400), tip);
    // The tip is 60 wide and spans 370-430, the element beneath spans 350-450. At 445 only the
    // lower one is left, so an open tip does not block the rest of the screen as a pop-up does.
    EXPECT_EQ(view.Hit_Test(445, 400), beneath) << "past the tip's right edge (430)";

    view.Left_Down(400, 400);
    view.Left_Up(400, 400);
    EXPECT_EQ(tip->calls, std::vector<std::string>{"click1"}) << "the press picks the row; the release is no click";
    EXPECT_EQ(holder->calls, std::vector<std::string>{"accept0"});
    EXPECT_TRUE(beneath->calls.empty()) << "nothing beneath the tip is pressed";
    EXPECT_EQ(ui.GetFocusedElement(), holder) << "the focus stays with the holder";
    EXPECT_EQ(FE_FrameInputCode, UI_INPUT_ACCEPT) << "as Enter gives it";
    EXPECT_EQ(PostedIDs(), std::vector<int32_t>{510}) << "the holder did not take the accept: it goes on";

    // Cleared before the delete, so that the global never points at a deleted tip.
    UI_OpenToolTip = nullptr;
    delete tip;
}

TEST_F(ViewInput, ClickingEmptySpaceClosesThePopupAndTheFocusGoesBack) {
    // The application is not handed to the view, yet its remembered_focus is what the closing
    // pop-up gives the focus back to. It has to exist before the click.
    cAPP_PC_Main app;
    Probe* a = Make(6200, 100, 100);
    Probe* popup = Make(6200, 400, 400);
    Focus(popup);
    app.remembered_focus = a;
    UI_Input.popup = popup;
    // The pop-up itself is not an accept.
    view.Left_Up(400, 400);
    // A release on the pop-up itself sets no input code and posts nothing, unlike one on an
    // ordinary element.
    EXPECT_EQ(FE_FrameInputCode, 0);
    EXPECT_TRUE(Posted().empty());
    view.Left_Up(900, 600);
    EXPECT_EQ(UI_Input.popup, nullptr);
    EXPECT_EQ(ui.GetFocusedElement(), a);
    ASSERT_EQ(panels.log.size(), 1u);
    EXPECT_EQ(panels.log[0].first, "delete popup");
    // The pop-up was the second element made, hence item 2. It has to be gone from the scene and
    // also from the pointer list, where only the first element remains.
    EXPECT_EQ(scene.FindElementByID(cID(6200, 2)), nullptr);
    EXPECT_EQ(scene.GetPointerList().size(), 1u);
}

TEST_F(ViewInput, TheWheelTurnsTheFocusedElementByKindAndPostsWhatItLeaves) {
    struct Case {
        const char* what;
        uint16_t kind;
        int32_t turn;
        bool dragging;
        int32_t answer;
        std::vector<std::string> calls;
        std::vector<int32_t> posted;
    };
    // A tree turns up and down, a tab list and a select box turn sideways with up meaning right.
    // An untaken turn posts 506 for up and 508 for down. A kind that does not turn gets no call
    // and posts even though its answer is 1. A tree or spreadsheet does nothing while a row is
    // dragged, not even post.
    const Case cases[] = {
        {"tree up, taken", UILIB_TYPEID::PCTree, 120, false, 1, {"up1"}, {}},
        {"tree down, not taken", UILIB_TYPEID::PCTree, -120, false, 0, {"down1"}, {508}},
        {"tree while dragging", UILIB_TYPEID::PCTree, 120, true, 0, {}, {}},
        {"spreadsheet while dragging", UILIB_TYPEID::PCSpreadSheet, -120, true, 0, {}, {}},
        {"tab list up", UILIB_TYPEID::PCTabList, 120, false, 1, {"right1"}, {}},
        {"tab list down, not taken", UILIB_TYPEID::PCTabList, -120, false, 0, {"left1"}, {508}},
        {"select box", UILIB_TYPEID::PCSelectBox, 120, false, 1, {"right1"}, {}},
        {"other kind", 6200, 120, false, 1, {}, {506}},
        {"no turn", UILIB_TYPEID::PCTree, 0, false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        ui.SetFocusedElement(nullptr);
        panels.log.clear();
        Probe* e = Make(c.kind, 100, 100);
        e->answer = c.answer;
        Focus(e);
        if (c.dragging) {
            // The drag runs on a second element while the focus stays on the one under test, so
            // the silence comes from the view's dragging state and not from the element turned.
            Probe* sheet = Make(UILIB_TYPEID::PCSpreadSheet, 500, 500);
            sheet->SetNameHash(UI_NameHash("SS_LineUp_Drag"));
            scene.MarkChanged();
            view.Mouse_Move(500, 500, true);
            ASSERT_TRUE(view.Is_Dragging());
            sheet->calls.clear();
        }
        // Drops whatever the preparation logged, so that only the wheel's own calls are compared.
        e->calls.clear();
        view.Wheel(c.turn);
        EXPECT_EQ(e->calls, c.calls);
        EXPECT_EQ(PostedIDs(), c.posted);
        // Checked for this kind alone, because in the dragging rows the log also holds the start
        // of the drag.
        if (c.kind == UILIB_TYPEID::PCSelectBox) {
            EXPECT_EQ(panels.log.size(), 1u);
        }
        view.Focus_Lost();
        EXPECT_FALSE(view.Is_Dragging());
    }
}

TEST_F(ViewInput, ARowDragStartsOnTheNamedSpreadsheetAndEndsOnTheRelease) {
    Probe* sheet = Make(UILIB_TYPEID::PCSpreadSheet, 300, 300);
    // Same kind but without the name, which shows that the name and not the kind permits a drag.
    Probe* other = Make(UILIB_TYPEID::PCSpreadSheet, 600, 300);
    sheet->SetNameHash(UI_NameHash("SS_LineUp_Drag"));
    scene.MarkChanged();
    // Without the button, or on another spreadsheet, nothing starts.
    view.Mouse_Move(300, 300, false);
    view.Mouse_Move(600, 300, true);
    EXPECT_FALSE(view.Is_Dragging());
    view.Left_Down(300, 300);
    view.Mouse_Move(300, 300, true);
    ASSERT_TRUE(view.Is_Dragging());
    EXPECT_EQ(view.Get_Drag_Source(), sheet);
    EXPECT_EQ(UI_DragIcon().IsShown(), 1);
    // Elements 12 and 13 of the icon's transform are its x and y position, taken here from the
    // pointer.
    EXPECT_EQ(UI_DragIcon().GetTransform()[12], 300.0f);
    // Above the source's top edge it scrolls up one line.
    view.Mouse_Move(300, 200, true);
    // The sheet spans 275-325 down, so y = 200 is above it. Two entries mean that the move which
    // began the drag, being inside the sheet, did not scroll.
    ASSERT_EQ(panels.log.size(), 2u);
    EXPECT_EQ(panels.log[0].first, "start drag");
    EXPECT_EQ(panels.log[1].first, "scroll up");

    // Released on the source: click pressed, then accept released.
    sheet->calls.clear();
    view.Left_Up(300, 300);
    // The press that began the drag was left unfinished as a click, so the release on the source
    // supplies both halves: the click as pressed, then the accept as released.
    EXPECT_EQ(sheet->calls, (std::vector<std::string>{"click1", "accept0"}));
    EXPECT_FALSE(view.Is_Dragging());
    EXPECT_EQ(UI_DragIcon().IsShown(), 0);

    // Released elsewhere: the held row is let go, nothing is clicked.
    view.Mouse_Move(300, 300, true);
    sheet->calls.clear();
    view.Left_Up(600, 300);
    EXPECT_TRUE(sheet->calls.empty());
    // This one hover is from the earlier move over the second sheet. The release there adds no
    // call.
    EXPECT_TRUE(other->calls.size() == 1 && other->calls[0] == "hover");
    EXPECT_EQ(panels.log.back().first, "clear row");
    EXPECT_EQ(view.Get_Drag_Source(), nullptr);
}

TEST_F(ViewInput, NoRowDragStartsWhileTheListsThirdSelectionIsAPlayer) {
    Probe* sheet = Make(UILIB_TYPEID::PCSpreadSheet, 300, 300);
    sheet->SetNameHash(UI_NameHash("SS_LineUp_Drag"));
    scene.MarkChanged();
    cNDS_Store store;
    ASSERT_EQ(store.Create_Store(cNDS_Base_Store::ID), 1);
    cBPC_Filter<cID>* items = store.Get_ID_List();
    // Resize makes the room and the two Adds fill it from row 0: a club in row 0, a player in row
    // 1.
    ASSERT_TRUE(items->Resize(2));
    items->Add(cID(UI_KTCORE_TYPEID_Club, 4));
    items->Add(cID(UI_KTCORE_TYPEID_Player, 9));
    sheet->store = &store;
    // Selection 2 is the third, counted from 0. On row 1 it is the player and blocks the drag; on
    // row 0, further down, it is the club and the same move starts one.
    store.GetTyped()->Set_Cursor(2, 1);
    view.Mouse_Move(300, 300, true);
    EXPECT_FALSE(view.Is_Dragging());
    EXPECT_TRUE(panels.log.empty());
    store.GetTyped()->Set_Cursor(2, 0);
    view.Mouse_Move(300, 300, true);
    EXPECT_TRUE(view.Is_Dragging());
    // Ends the drag while the list still exists. The store is a local and goes before the view and
    // the scene, which belong to the fixture.
    view.Focus_Lost();
}

TEST_F(ViewInput, KeysPostTheirMessagesToTheFocusTarget) {
    struct Case {
        const char* what;
        int32_t key;
        bool focused;
        int32_t answer;
        std::vector<int32_t> down;
        std::vector<int32_t> up;
        // The frame's input code after the release: the accept acts as a click on the focused element, and with
        // nothing focused it still reaches the screens (the desk's day goes on by it); a back nothing took reaches
        // them as a right click does (the hub closes by it).
        int32_t input_code = 0;
    };
    // When the focused element takes enter, backspace or 9, both messages are dropped. For the
    // arrow and page keys a focused element drops the message of the press whether it takes it or
    // not, but the release posts: "left, taken" gives nothing, then 502. S posts both regardless
    // of the focus.
    const Case cases[] = {
        {"backspace, no focus", APP_KEY_BACK, false, 0, {515}, {516}, UI_INPUT_BACK},
        {"backspace, not taken", APP_KEY_BACK, true, 0, {515}, {516}, UI_INPUT_BACK},
        {"backspace, taken", APP_KEY_BACK, true, 1, {}, {}},
        {"enter, not taken", APP_KEY_ENTER, true, 0, {509}, {510}, UI_INPUT_ACCEPT},
        {"enter, taken", APP_KEY_ENTER, true, 1, {}, {}, UI_INPUT_ACCEPT},
        {"enter, no focus", APP_KEY_ENTER, false, 0, {509}, {510}, UI_INPUT_ACCEPT},
        {"page up, no focus", APP_KEY_PAGE_UP, false, 0, {531}, {532}},
        {"page up, focus not taking it", APP_KEY_PAGE_UP, true, 0, {}, {532}},
        {"left, no focus", APP_KEY_LEFT, false, 0, {501}, {502}},
        {"left, taken", APP_KEY_LEFT, true, 1, {}, {502}},
        {"delete", APP_KEY_DELETE, false, 0, {511}, {512}},
        {"numpad 0", APP_KEY_NUMPAD_0, false, 0, {513}, {514}},
        {"9, no focus", APP_KEY_9, false, 0, {513}, {514}},
        {"9, not taken", APP_KEY_9, true, 0, {513}, {514}},
        {"9, taken", APP_KEY_9, true, 1, {}, {}},
        {"S", APP_KEY_S, true, 1, {517}, {518}},
        {"equals, no focus", APP_KEY_EQUALS, false, 0, {521}, {522}},
        {"minus, focus", APP_KEY_MINUS, true, 0, {}, {524}},
        {"an unknown key", 'Q', false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        ui.SetFocusedElement(nullptr);
        if (c.focused) {
            Probe* e = Make(6200, 100, 100);
            e->answer = c.answer;
            Focus(e);
        }
        FE_FrameInputCode = 0;
        view.Key_Down(c.key, false);
        EXPECT_EQ(PostedIDs(), c.down);
        EXPECT_EQ(FE_FrameInputCode, 0) << "nothing before the release";
        // Emptied between the halves, so the second comparison sees the messages of the release
        // alone.
        scene.GetMessages().Clear();
        view.Key_Up(c.key);
        EXPECT_EQ(PostedIDs(), c.up);
        EXPECT_EQ(FE_FrameInputCode, c.input_code);
        // The target is the same with and without a focused element: key messages are not
        // addressed to the element that refused the key.
        for (const auto& [id, target] : Posted()) EXPECT_EQ(target, kFocusTarget);
    }
}

TEST_F(ViewInput, TheEditKeyReachesTheFocusedElementGoingDownAndOnTheRelease) {
    Probe* e = Make(UILIB_TYPEID::PCSpreadSheet, 100, 100);
    e->answer = 1;
    Focus(e);
    // The element takes the press, and the release still reaches it. For the left arrow a release
    // makes no call on the element.
    view.Key_Down(APP_KEY_9, false);
    view.Key_Up(APP_KEY_9);
    // A list picks its row up on the release: a press alone would never pick.
    EXPECT_EQ(e->calls, (std::vector<std::string>{"edit1", "edit0"}));
}

TEST_F(ViewInput, TheInputGateLetsAHeldKeyActOnceThenEveryRepeatDelay) {
    // With a delay of 2 the key acts again on every fourth repeat: the press counts as 0, so
    // repeats 1 to 3 are swallowed, 4 acts, 5 to 7 are swallowed and 8 acts.
    UI_Input.repeat_delay = 2;
    // Both gates count alike: the press acts, then every (delay + 2)th repeat.
    for (int32_t key : {APP_KEY_LEFT, APP_KEY_ENTER}) {
        SCOPED_TRACE(key);
        scene.Reset();
        Probe* e = Make(6200, 100, 100);
        e->answer = 1;
        Focus(e);
        std::vector<int> acted_at;
        view.Key_Down(key, false);
        if (!e->calls.empty()) acted_at.push_back(0);
        for (int repeat = 1; repeat <= 8; ++repeat) {
            const size_t before = e->calls.size();
            view.Key_Down(key, true);
            // A longer call log is the sign that the gate let the repeat through. The calls
            // themselves are not compared, so one loop serves both keys.
            if (e->calls.size() > before) acted_at.push_back(repeat);
        }
        EXPECT_EQ(acted_at, (std::vector<int>{0, 4, 8}));
        // Opens the gate again. Otherwise the second key of the loop would find it locked by the
        // first.
        view.Key_Up(key);
    }
}

TEST_F(ViewInput, AKeyThatActedLocksTheOthersUntilARelease) {
    Probe* e = Make(6200, 100, 100);
    e->answer = 1;
    Focus(e);
    struct Step {
        int32_t key;
        bool down;
        std::vector<std::string> calls;  // what the step makes the element do
    };
    // Left acts and locks, so enter and up are swallowed. Its release unlocks, then enter acts and
    // locks in turn. Enter is not released before page up acts: the release of delete is enough,
    // so the lock does not remember which key set it.
    const Step steps[] = {
        {APP_KEY_LEFT, true, {"left1"}},
        {APP_KEY_ENTER, true, {}},
        {APP_KEY_UP, true, {}},
        {APP_KEY_LEFT, false, {}},
        {APP_KEY_ENTER, true, {"accept1"}},
        {APP_KEY_LEFT, true, {}},
        {APP_KEY_PAGE_UP, true, {}},
        // A release of a key that never went down opens the gate too.
        {APP_KEY_DELETE, false, {}},
        {APP_KEY_PAGE_UP, true, {"pageup1"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        e->calls.clear();
        steps[i].down ? view.Key_Down(steps[i].key, false) : view.Key_Up(steps[i].key);
        EXPECT_EQ(e->calls, steps[i].calls);
    }
    // A lost window focus lets every key go.
    view.Focus_Lost();
    e->calls.clear();
    view.Key_Down(APP_KEY_ENTER, false);
    EXPECT_EQ(e->calls, (std::vector<std::string>{"accept1"}));
}

TEST_F(ViewInput, KeysAreIgnoredWhileTheUICannotTakeThem) {
    struct Case {
        const char* what;
        std::function<void(ViewInput&, Probe&)> set;
    };
    // Each row breaks a single condition and leaves the others good, so one that the view stopped
    // checking would show under its own name.
    const Case cases[] = {
        {"global clickable off", [](ViewInput&, Probe&) { UI_GlobalClickable = 0; }},
        {"focus not clickable", [](ViewInput&, Probe& e) { e.SetElementFlags(e.GetElementFlags() & ~cUI_Base::EF_CLICKABLE); }},
        {"flow busy", [](ViewInput& t, Probe&) { t.flow.busy = true; }},
        {"modal", [](ViewInput& t, Probe&) { t.flow.modal = true; }},
        {"UI not ready", [](ViewInput& t, Probe&) { t.ready.engine = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        ui.SetFocusedElement(nullptr);
        Probe* e = Make(6200, 100, 100);
        Focus(e);
        // Comes after the focus is given: the element is ready to act and the condition alone
        // stands in the way.
        c.set(*this, *e);
        for (int32_t key : {APP_KEY_ENTER, APP_KEY_LEFT, APP_KEY_SPACE, APP_KEY_PAGE_UP}) {
            view.Key_Down(key, false);
            view.Key_Up(key);
        }
        EXPECT_TRUE(e->calls.empty());
        EXPECT_TRUE(Posted().empty());
        EXPECT_EQ(g_hub_toggles, 0);
        // Puts back the global and the fakes for the next row. The element's own flags need no
        // such step, as the next row makes a new element.
        UI_GlobalClickable = 1;
        flow.busy = flow.modal = false;
        ready.engine = true;
    }
}

TEST_F(ViewInput, MarkedKeysDoNothingWhileThePopupShowsAndBackspaceClosesIt) {
    Probe* e = Make(6200, 100, 100);
    Probe* popup = Make(6200, 400, 400);
    Focus(e);
    UI_Input.popup = popup;
    view.Key_Down(APP_KEY_PAGE_UP, false);
    view.Key_Up(APP_KEY_PAGE_UP);
    view.Key_Down(APP_KEY_S, false);
    view.Key_Up(APP_KEY_S);
    EXPECT_TRUE(Posted().empty());
    view.Key_Down(APP_KEY_BACK, false);
    view.Key_Up(APP_KEY_BACK);
    EXPECT_EQ(UI_Input.popup, nullptr);
    // The press goes its usual way: the element is asked, does not take it, and 515 is posted.
    // With the pop-up up, the release adds neither a "back0" call nor 516.
    EXPECT_EQ(PostedIDs(), (std::vector<int32_t>{515}));
    EXPECT_EQ(e->calls, (std::vector<std::string>{"back1"}));
}

TEST_F(ViewInput, SpaceAndTheMiddleButtonToggleTheHubOnReleaseF8GoesFullScreen) {
    int full_screens = 0;
    view.on_full_screen = [&] { ++full_screens; };
    view.Key_Down(APP_KEY_SPACE, false);
    EXPECT_EQ(g_hub_toggles, 0);
    view.Key_Up(APP_KEY_SPACE);
    view.Middle_Up();
    // One toggle from the key's release and one from the middle button. The key going down added
    // none.
    EXPECT_EQ(g_hub_toggles, 2);
    view.Key_Down(APP_KEY_F8, false);
    EXPECT_EQ(full_screens, 0);
    view.Key_Up(APP_KEY_F8);
    EXPECT_EQ(full_screens, 1);
    view.Key_Down(APP_KEY_CTRL, false);
    EXPECT_TRUE(view.Is_Ctrl_Held());
    view.Key_Up(APP_KEY_CTRL);
    EXPECT_FALSE(view.Is_Ctrl_Held());
}

TEST_F(ViewInput, TheBookmarkKeyOpensTheBoxThatTheToggleAnswers) {
    struct Case {
        const char* what;
        uint16_t menu_item;
        uint32_t option;
        size_t already;  // bookmarks held before
        bool marked_before;
        uint16_t box;    // 0: none opened
    };
    // The count is of bookmarks already held: 3 plus this one is an ordinary addition, 11 plus
    // this one makes twelve and opens the other box. A menu already marked is removed instead. The
    // last two rows open nothing.
    const Case cases[] = {
        {"added", 20, cUI_FlowNode::OPTION_SELECTABLE, 3, false, cAPP_View::BOOKMARK_ADDED_BOX},
        {"added as the twelfth", 20, cUI_FlowNode::OPTION_SELECTABLE, 11, false, cAPP_View::BOOKMARK_FULL_BOX},
        {"removed", 20, cUI_FlowNode::OPTION_SELECTABLE, 3, true, cAPP_View::BOOKMARK_REMOVED_BOX},
        {"a bookmark box itself", 4067, cUI_FlowNode::OPTION_SELECTABLE, 3, false, 0},
        {"a menu that may not be marked", 20, 0, 3, false, 0},
    };
    FakeFlowNode added{cID(UILIB_TYPEID::FlowBox, cAPP_View::BOOKMARK_ADDED_BOX)};
    FakeFlowNode full{cID(UILIB_TYPEID::FlowBox, cAPP_View::BOOKMARK_FULL_BOX)};
    FakeFlowNode removed{cID(UILIB_TYPEID::FlowBox, cAPP_View::BOOKMARK_REMOVED_BOX)};
    // The flow finds the box to open among these nodes by its ID, so all three are offered and the
    // test sees which one is chosen.
    flow.nodes = {&added, &full, &removed};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFlowNode menu{cID(UILIB_TYPEID::FlowBox, c.menu_item)};
        menu.option = c.option;
        flow.active = &menu;
        flow.selection.clear();
        flow.opened.clear();
        // The fillers have items from 100 up, so none is the menu's own 20. The marked row adds
        // the menu on top of its 3.
        for (size_t i = 0; i < c.already; ++i) flow.selection.emplace_back(cID(UILIB_TYPEID::FlowBox, uint16_t(100 + i)), cID());
        if (c.marked_before) flow.selection.emplace_back(menu.id, cID());
        // The box nodes are shared by all rows, so their counters start again for each.
        added.processed = full.processed = removed.processed = 0;
        view.Key_Down(APP_KEY_F, false);
        EXPECT_TRUE(flow.opened.empty());
        view.Key_Up(APP_KEY_F);
        if (c.box == 0) {
            EXPECT_TRUE(flow.opened.empty());
            continue;
        }
        ASSERT_EQ(flow.opened.size(), 1u);
        EXPECT_EQ(flow.opened[0].node->GetID().GetItemIndex(), c.box);
        EXPECT_EQ(flow.opened[0].element, nullptr);
        // The sum catches a second box being processed beside the right one.
        EXPECT_EQ(added.processed + full.processed + removed.processed, 1);
    }
    // Not while the flow is busy.
    FakeFlowNode menu{cID(UILIB_TYPEID::FlowBox, 20)};
    menu.option = cUI_FlowNode::OPTION_SELECTABLE;
    flow.active = &menu;
    flow.opened.clear();
    flow.busy = true;
    // The release alone is enough here, since it is the release that opens the box. The menu may
    // be marked, so only the busy flow keeps the box shut.
    view.Key_Up(APP_KEY_F);
    EXPECT_TRUE(flow.opened.empty());
}

TEST_F(ViewInput, TypedCharactersGoToTheFocusedTextOpenForTyping) {
    struct Case {
        const char* what;
        bool text;
        bool editable;
        std::string after;
    };
    // Typed characters pass the language's character map.
    ASSERT_TRUE(UI_LoadWesternMap());
    const Case cases[] = {
        {"open text", true, true, "Abc"},
        {"closed text", true, false, "Ab"},
        {"another kind", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        ui.SetFocusedElement(nullptr);
        cUI_Base* focus = nullptr;
        cUI_Text* text = nullptr;
        if (c.text) {
            // A real text and not a probe, because the typed character has to end up in its
            // string. It is left out of the pointer list: characters find it by the focus.
            text = new cUI_Text();
            text->SetElementID(cID(UILIB_TYPEID::Text, ++items));
            text->SetScene(&scene);
            text->SetElementFlags(kShown);
            text->SetText("Ab");
            if (c.editable) text->SetTextFlags(text->GetTextFlags() | cUI_Text::TXF_EDITABLE);
            scene.GetElements().push_back(text);
            scene.MarkChanged();
            focus = text;
        } else {
            focus = Make(6200, 100, 100);
        }
        Focus(focus);
        view.Char('c');
        if (text != nullptr) {
            EXPECT_EQ(text->GetText(), c.after);
        }
        // The one check made for all three rows: a typed character posts nothing, whether or not
        // something took it. For the element that is no text, it is the only check.
        EXPECT_TRUE(Posted().empty());
    }
    // The character map is shared by the whole program, so it is not left loaded for later tests.
    cBPC_CharMap::Free();
}

TEST_F(ViewInput, TheSizeFollowsTheQualityInEvenNumbers) {
    struct Case {
        int32_t quality;
        int32_t client_width, client_height;
        int32_t width, height;
    };
    // Qualities 0 and 1 give a fixed size whatever the client area is. Quality 2 follows the
    // client area, rounded down to even numbers: 1001 x 767 becomes 1000 x 766, and 1 x 1 becomes
    // 0 x 0.
    const Case cases[] = {
        {0, 999, 999, 720, 576},
        {1, 801, 601, 1280, 720},
        {2, 1001, 767, 1000, 766},
        {2, 1, 1, 0, 0},
    };
    // The quality belongs to the whole program. It is read here and put back at the end.
    const int32_t quality = BPC_System().GetQuality();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client_width);
        BPC_System().SetQuality(c.quality);
        // A known size to start from. In the 0 x 0 row the UI has to keep it, so the width stays
        // 640 and the scale 480 / 720.
        ui.SetWindowSize(640, 480);
        // Values that no row expects, so a size that was never written cannot pass for the 0 of
        // the last row.
        int32_t width = -1, height = -1;
        view.Size(c.client_width, c.client_height, &width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(ui.GetWidth(), c.width > 0 ? static_cast<float>(c.width) : 640.0f);
        // The vertical scale is the height over the layout's 720: a height of 576 gives 0.8. The
        // comparison is exact, so the expected value is worked out by the same float division.
        EXPECT_EQ(ui.GetScaleY(), c.height > 0 ? static_cast<float>(c.height) / 720.0f : 480.0f / 720.0f);
    }
    BPC_System().SetQuality(quality);
}

}  // namespace KT_UNITY_FILE
}  // namespace
