/** @file cUIP_Tree_test.cpp The information pop-up: fillers, layout, keys, nested pop-ups, accepting and placement. */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "cUIP_ToolTip.h"
#include "cUIP_Tree.h"
#include "cUI_LocaleLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_ZPlane.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// What the test's fillers make: entries of these texts, types and the rest set per test.
struct FillPlan {
    // Each one is copied whole over an allocated entry, so a plan must set `enabled` and the other
    // fields itself.
    std::vector<UIP_InfoItem> entries;
    int32_t visible_rows = -1;  // -1: leave it
    int32_t answer = 1;
    // Counted even when the filler refuses, so a test can tell a refused fill from a filler that
    // was not asked.
    int calls = 0;
    cUI_Base* owner_seen = nullptr;
    cID item_seen;
};
// The filler receives only the tree, the owner and the item, so the plan reaches it through this
// global. SetUp replaces it with a fresh one to keep one test's plan out of the next.
FillPlan g_tree_plan;

// The call, the owner and the item are recorded before the refusal check, so they can be tested
// for a pop-up that was not made. On a refusal nothing is allocated; otherwise the row count is
// set first and the entries are allocated and copied after it.
int32_t PlannedFiller(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item) {
    ++g_tree_plan.calls;
    g_tree_plan.owner_seen = owner;
    g_tree_plan.item_seen = item.linked_id;
    if (g_tree_plan.answer == 0) return 0;
    if (g_tree_plan.visible_rows >= 0) tree.SetVisibleRows(g_tree_plan.visible_rows);
    tree.AllocItems(static_cast<int32_t>(g_tree_plan.entries.size()));
    // The assignment copies the text bytes as they are, without SetText, which lets a test hand
    // over a text with no terminator.
    for (size_t i = 0; i < g_tree_plan.entries.size(); ++i) *tree.GetItem(static_cast<int32_t>(i)) = g_tree_plan.entries[i];
    return 1;
}

// A nested pop-up's filler: two entries about the item that asked.
int32_t NestedFiller(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem& item) {
    // Two entries give the down key somewhere to go in the child. The first carries the asking
    // entry's linked item back, so a test can see that it was passed on.
    tree.AllocItems(2);
    tree.GetItem(0)->SetText("inner");
    tree.GetItem(0)->linked_id = item.linked_id;
    tree.GetItem(1)->SetText("second");
    return 1;
}

// The linked item is stored by value next to the action code, so the record stays valid after the
// tree and its entries are gone.
std::vector<std::pair<int32_t, cID>> g_tree_actions_run;
// Returned by the recorder for whatever action it is given; a test sets an unusual value such as
// 999 to see that it is passed through unchanged.
int32_t g_tree_action_answer = 1;
int32_t RecordAction(int32_t action, UIP_InfoItem& item) {
    g_tree_actions_run.emplace_back(action, item.linked_id);
    return g_tree_action_answer;
}

UIP_InfoItem Entry(const char* text, int32_t type = 0, int32_t enabled = 1) {
    UIP_InfoItem e{};
    e.SetText(text);
    e.type = type;
    e.enabled = enabled;
    return e;
}

class Strings : public cUI_LocaleLink {
public:
    int32_t Language() const override { return 1; }
    int32_t Currency_Kind() const override { return 1; }
    float Exchange_Rate() const override { return 1.0f; }
    // An index without a text gives a placeholder, not null. The layout test relies on that
    // placeholder not counting as a title: with no title and one empty entry the text width is
    // expected to be 6, far less than the placeholder would need.
    const char* Core_String(int32_t index) const override {
        const auto it = texts.find(index);
        return it != texts.end() ? it->second.c_str() : "***NOT LOCALISED***";
    }
    void Format_Duration(int32_t, char* buffer, size_t size) const override {
        // A buffer of size 0 has no room even for the terminator, so it is left untouched.
        if (size > 0) buffer[0] = '\0';
    }
    void Format_Date(int32_t, int32_t, char* buffer, size_t size) const override {
        if (size > 0) buffer[0] = '\0';
    }
    std::map<int32_t, std::string> texts;
};

// A flow that counts its deactivations; its nodes may ask for the information sound.
class InfoNode : public FakeFlowNode {
public:
    using FakeFlowNode::FakeFlowNode;
    bool AsksInfoSound() const override { return info_sound; }
    bool info_sound = false;
};
class TreeFlow : public FakeFlow {
public:
    // Answers the new count, so the result is non-zero from the first call on.
    int32_t Deactivate_All() override { return ++deactivations; }
    // The front end's hook for a link: counted, then the default (deactivate all, open).
    cUI_FlowNode* Open_Linked_Menu(cUI_Base* element, cID context, cUI_FlowNode* node) override {
        // Kept apart from `deactivations` so that a test can see whether a node was opened through
        // this hook or directly.
        ++linked_opens;
        return cUI_FlowLink::Open_Linked_Menu(element, context, node);
    }
    int deactivations = 0;
    int linked_opens = 0;
};

class Owner : public cUI_Base {};

class Trees : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the rest would run on a fixture that is half set up.
        if (HasFatalFailure()) return;
        UI_SetSceneLink(&link);
        UI_SetLocaleLink(&strings);
        ui.SetFlow(&flow);
        // The placement tests depend on this size: pop-ups are kept within 90% of the width,
        // 921.6, and 92% of the height, 706.56.
        ui.SetWindowSize(1024, 768);
        owner.SetScene(&scene);
        g_tree_plan = FillPlan{};
        g_tree_actions_run.clear();
        g_tree_action_answer = 1;
        // The filler table is static and outlives a test, so it is emptied before kinds 1 and 4
        // are filled. The other kinds must stay empty, because a test expects kinds 2 and 11 to
        // give no pop-up.
        for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
        cUIP_Tree::SetFiller(1, PlannedFiller);
        cUIP_Tree::SetFiller(4, NestedFiller);
        cUIP_Tree::SetItemActions(RecordAction);
    }
    // The links and the flow point at members of this fixture, which are destroyed after TearDown,
    // so they are taken out of the static hooks and of `ui` here, before the base class tears
    // down.
    void TearDown() override {
        for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
        cUIP_Tree::SetItemActions(nullptr);
        ui.SetFlow(nullptr);
        UI_SetLocaleLink(nullptr);
        UI_SetSceneLink(nullptr);
        UI_DefaultFontTest::TearDown();
    }
    // A pop-up of kind 1 at (300, 200) over the planned entries.
    std::unique_ptr<cUIP_Tree> Open(std::vector<UIP_InfoItem> entries) {
        // Only the entries are replaced. A `visible_rows` or `answer` set earlier in the test
        // stays in force for each later call.
        g_tree_plan.entries = std::move(entries);
        const ZVec3f at{300, 200, 0};
        UIP_InfoItem item{};
        item.linked_id = cID(UI_KTCORE_TYPEID_Player, 5);
        item.enabled = 1;
        // The caller owns the pop-up that CreateInfoTree returns; the pointer is null when none
        // was made, so tests check it before use.
        return std::unique_ptr<cUIP_Tree>(cUIP_Tree::CreateInfoTree(1, &owner, item, &at));
    }
    static std::vector<UIP_InfoItem> Numbered(int n) {
        std::vector<UIP_InfoItem> out;
        // The last letter wraps after 26 rows. Each text is four lower-case letters, so the rows
        // are equally wide whatever their number.
        for (int i = 0; i < n; ++i) out.push_back(Entry(("row" + std::string(1, static_cast<char>('a' + i % 26))).c_str()));
        return out;
    }

    // Members are destroyed in reverse order, so `owner` goes before the scene it was given, and
    // the scene before `ui`.
    FakeSceneLink link;
    Strings strings;
    TreeFlow flow;
    cUI_System ui;
    cUI_Scene scene;
    Owner owner;
};

// Covers the ways to get no pop-up: a kind that takes no filler, a kind whose filler is not set, a
// filler that answers 0, and a null owner.
TEST_F(Trees, KindsWithoutAFillerOrAFillerThatFillsNothingGiveNoPopup) {
    UIP_InfoItem item{};
    item.linked_id = cID(UI_KTCORE_TYPEID_Player, 5);
    const ZVec3f at{100, 100, 0};
    // SetFiller refuses 0 and 6 below, while 2 and 11 are kinds that SetUp left empty.
    for (int32_t kind : {-1, 0, 6, 12, 2, 11}) {
        EXPECT_EQ(cUIP_Tree::CreateInfoTree(kind, &owner, item, &at), nullptr) << kind;
    }
    EXPECT_FALSE(cUIP_Tree::SetFiller(6, PlannedFiller)) << "kind 6 has no filler";
    EXPECT_FALSE(cUIP_Tree::SetFiller(0, PlannedFiller));
    EXPECT_EQ(cUIP_Tree::GetFiller(6), nullptr);
    g_tree_plan.answer = 0;
    EXPECT_EQ(cUIP_Tree::CreateInfoTree(1, &owner, item, &at), nullptr);
    EXPECT_EQ(g_tree_plan.calls, 1);
    EXPECT_EQ(g_tree_plan.item_seen, item.linked_id) << "the filler hears of the item";
    EXPECT_EQ(cUIP_Tree::CreateInfoTree(1, nullptr, item, &at), nullptr) << "no owner";
    // The count is still 1, so the missing owner is noticed before the filler is called.
    EXPECT_EQ(g_tree_plan.calls, 1);
}

TEST_F(Trees, APopupIsOfItsKindOwnerAndSceneInTheTopmostPlane) {
    auto tree = Open({Entry("one"), Entry("two"), Entry("six")});
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetElementID(), cID(UILIB_TYPEID::PCTree, 1));
    EXPECT_EQ(tree->GetTreeKind(), 1);
    EXPECT_EQ(tree->GetOwner(), &owner);
    EXPECT_EQ(g_tree_plan.owner_seen, &owner);
    EXPECT_EQ(tree->GetScene(), &scene);
    EXPECT_EQ(tree->GetPlaneKey(), cUIP_Tree::PLANE_KEY);
    EXPECT_TRUE(tree->IsFocusable());
    EXPECT_EQ(tree->GetTreeFlags() & cUIP_Tree::TF_ITEMS_ALLOCATED, cUIP_Tree::TF_ITEMS_ALLOCATED);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(tree->GetItem(i)->enabled, 1) << "entries start enabled";
    // The box, the tree and its three drawables in the pop-ups' batch, in drawing order.
    cZE_ZPlane* plane = scene.GetLayerSystem().GetPlaneOfLayer(cUIP_Tree::PLANE_LAYER);
    ASSERT_NE(plane, nullptr);
    // The plane is found by its layer and the batch within it by the plane key; both must exist
    // once the pop-up is open.
    cZE_ZPlane_Texture* batch = cZE_ZPlane_System::FindBatch(plane, cUIP_Tree::PLANE_KEY);
    ASSERT_NE(batch, nullptr);
    // The member index is the drawing order, so the box has to come first or it would cover the
    // tree and its text.
    EXPECT_EQ(batch->GetDynamicMember(0), &tree->GetBackground());
    EXPECT_EQ(batch->GetDynamicMember(1), tree.get());
    EXPECT_EQ(batch->GetDynamicMember(2), &tree->GetLayer(cUIP_Tree::LAYER_TEXT));
    // The entries' glyphs were drawn: "one", "two", "six" and the title and footer placeholders.
    EXPECT_GT(tree->GetLayer(cUIP_Tree::LAYER_TEXT).GetVertexCount(), 4 * 9);
    // Off the planes it leaves the batch with all its parts.
    EXPECT_EQ(cUI_Base::RemoveFromPlanes(tree.get()), 1);
    // Five slots: the box, the tree and its three drawables. One left behind would point into a
    // deleted tree.
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(batch->GetDynamicMember(i), nullptr) << i;
}

// Widths: the widest of the title and the entries, + 1, up to a multiple of 8, less 2; the test font's lower-case
// letters are 10 wide, its capitals 20.
TEST_F(Trees, LayoutMeasuresTheWidestTextAndSizesTheBoxToTheRows) {
    // Worked through for the first case: nine letters are 90 wide, + 1 is 91, the next multiple of
    // 8 is 96, less 2 is 94. The title decides here, as the widest entry has only two letters.
    struct Case {
        const char* title;  // null: the table has no title
        std::vector<const char*> texts;
        int32_t text_width;
    } cases[] = {
        {"aaaaaaaaa", {"a", "bb", "c"}, 94},            // 91 -> 96 - 2
        {nullptr, {"aaaaaaaaa"}, 94},                   // the same from an entry
        {nullptr, {"AAAA", "a"}, 86},                   // 81 -> 88 - 2
        {"aaaaaaa", {"aaaaaaaaaaaaaaaaaaaaaaa"}, 230},  // 231 -> 232 - 2
        {nullptr, {""}, 6},                             // 1 -> 8 - 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front());
        // The strings are shared by the cases, so a title left from the one before would widen the
        // next.
        strings.texts.clear();
        if (c.title != nullptr) strings.texts[cUIP_Tree::TITLE_STRING] = c.title;
        std::vector<UIP_InfoItem> entries;
        for (const char* t : c.texts) entries.push_back(Entry(t));
        auto tree = Open(entries);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->GetTextWidth(), c.text_width);
        // The box adds 60 to the text width across, and 80 to 30 for each row down. Text 94 wide
        // in three rows gives a box of 154 by 170.
        EXPECT_EQ(tree->GetWidth(), static_cast<float>(60 + c.text_width));
        const int32_t rows = static_cast<int32_t>(c.texts.size());
        EXPECT_EQ(tree->GetVisibleRows(), rows);
        EXPECT_EQ(tree->GetHeight(), static_cast<float>(30 * rows + 80));
        // An entry keeps its own measured width + 1, before the rounding to 8: "AAAA" is 4 * 20 +
        // 1 = 81. The factor is chosen by the first letter, so a text in this table must not mix
        // capitals and lower-case letters.
        EXPECT_EQ(tree->GetItem(0)->text_width, static_cast<int32_t>(std::strlen(c.texts.front())) * 10 * (c.texts.front()[0] == 'A' ? 2 : 1) + 1);
        cUI_Base::RemoveFromPlanes(tree.get());
    }
    // Three entries: 170 high; a filler's own row count stays when the list is longer.
    auto three = Open({Entry("a"), Entry("b"), Entry("c")});
    EXPECT_EQ(three->GetHeight(), 170.0f);
    // Set on the plan, so the filler asks for four rows on its next call: 30 * 4 + 80 = 200.
    g_tree_plan.visible_rows = 4;
    auto eight = Open(Numbered(8));
    EXPECT_EQ(eight->GetVisibleRows(), 4);
    EXPECT_EQ(eight->GetHeight(), 200.0f);
    // The filler asks for more rows than there are entries, and the count is cut to the eight it
    // made.
    g_tree_plan.visible_rows = 40;
    auto more = Open(Numbered(8));
    EXPECT_EQ(more->GetVisibleRows(), 8) << "never more rows than entries";
}

// Two ways to an overlong text: bytes written straight into the entry, which the tree has to
// terminate after the fill, and SetText, which cuts the text itself.
TEST_F(Trees, AFillersTextIsKeptWithinItsBytesAndTerminated) {
    UIP_InfoItem full{};
    // Fills the array to its last byte, so there is no terminator until the tree writes one. The
    // 63 letters that remain measure 63 * 10 + 1 = 631.
    std::memset(full.text, 'a', sizeof full.text);
    full.enabled = 1;
    auto tree = Open({full});
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(std::strlen(tree->GetItem(0)->text), 63u);
    EXPECT_EQ(tree->GetItem(0)->text_width, 631);
    UIP_InfoItem set{};
    set.SetText(std::string(100, 'b').c_str());
    EXPECT_EQ(std::strlen(set.text), 63u);
    // A null text empties the entry and does not keep the old text.
    set.SetText(nullptr);
    EXPECT_EQ(set.text[0], '\0');
}

// 25 entries, 10 in view: nine downs move the highlight, the tenth scrolls; at the end down does nothing silently.
TEST_F(Trees, DownAndUpMoveTheHighlightThenScrollAndPlayTheMoveSoundOnlyWhenSomethingMoved) {
    auto tree = Open(Numbered(25));
    ASSERT_NE(tree, nullptr);
    // The plan leaves the row count alone, so 10 is the tree's own limit for a long list.
    ASSERT_EQ(tree->GetVisibleRows(), 10);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(tree->OnDown(1, 1.0f), 1);
    EXPECT_EQ(tree->GetSelected(), 9);
    EXPECT_EQ(tree->GetListOffset(), 0);
    tree->OnDown(1, 1.0f);
    EXPECT_EQ(tree->GetSelected(), 9);
    EXPECT_EQ(tree->GetListOffset(), 1);
    // GetSelected is a row within the view, so the entry is that row plus the list offset: 9 + 1 =
    // 10.
    EXPECT_EQ(tree->GetSelectedItem(), tree->GetItem(10));
    // Nine moves of the highlight and one scroll, each with one sound.
    EXPECT_EQ(link.sounds, std::vector<uint16_t>(10, cUIP_Tree::MOVE_SOUND));
    // The offset can only grow from 1 to 15, as 25 entries less 10 rows is 15. Fourteen of these
    // twenty presses scroll and six do nothing, which brings the sounds from 10 to 24.
    for (int i = 0; i < 20; ++i) tree->OnDown(1, 1.0f);
    EXPECT_EQ(tree->GetListOffset(), 15);
    EXPECT_EQ(tree->GetSelectedItem(), tree->GetItem(24));
    EXPECT_EQ(link.sounds.size(), 24u) << "the end of the list plays nothing";
    tree->OnDown(0, 1.0f);
    EXPECT_EQ(link.sounds.size(), 24u) << "a key going up does nothing";
    // On the way up the highlight first crosses the view from row 9 to row 0 with the offset
    // unchanged; only the next press scrolls.
    for (int i = 0; i < 9; ++i) tree->OnUp(1, 1.0f);
    EXPECT_EQ(tree->GetSelected(), 0);
    EXPECT_EQ(tree->GetListOffset(), 15);
    tree->OnUp(1, 1.0f);
    EXPECT_EQ(tree->GetListOffset(), 14);
    // A silent tree moves without a sound; a short list never scrolls.
    link.sounds.clear();
    auto quiet = Open(Numbered(3));
    quiet->SetSilent(true);
    // One press more than there are rows below, to show that the highlight stops at the last entry
    // without scrolling.
    for (int i = 0; i < 4; ++i) quiet->OnDown(1, 1.0f);
    EXPECT_EQ(quiet->GetSelected(), 2);
    EXPECT_EQ(quiet->GetListOffset(), 0);
    EXPECT_TRUE(link.sounds.empty());
    quiet->OnUp(1, 1.0f);
    quiet->OnUp(1, 1.0f);
    quiet->OnUp(1, 1.0f);
    EXPECT_EQ(quiet->GetSelected(), 0);
}

// Keys reach the open child through the parent, so the test calls the parent throughout and reads
// the effect on either tree.
TEST_F(Trees, RightOpensANestedPopupBesideItAndLeftClosesIt) {
    UIP_InfoItem nested = Entry("more", UIP_InfoItem::TYPE_NESTED);
    nested.sub_kind = 4;
    nested.linked_id = cID(UI_KTCORE_TYPEID_Club, 3);
    UIP_InfoItem bad = Entry("none", UIP_InfoItem::TYPE_NESTED);
    // Kind 6 has no filler, so this entry is of the nested type but cannot open anything.
    bad.sub_kind = 6;
    auto tree = Open({Entry("plain"), nested, bad});
    ASSERT_NE(tree, nullptr);
    // The key counts as handled, answer 1, even though a plain entry has nothing to open.
    EXPECT_EQ(tree->OnRight(1, 1.0f), 1);
    EXPECT_EQ(tree->GetChild(), nullptr) << "a plain entry opens nothing";
    tree->OnDown(1, 1.0f);
    tree->OnRight(1, 1.0f);
    cUIP_Tree* child = tree->GetChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetOwner(), tree.get());
    EXPECT_EQ(child->GetTreeKind(), 4);
    EXPECT_EQ(child->GetItem(0)->linked_id, nested.linked_id) << "the nested filler hears of the entry";
    EXPECT_EQ(child->GetElementID().GetItemIndex(), 1);
    EXPECT_FALSE(child->IsPlacedLeft());
    EXPECT_EQ(child->GetPosition().x, tree->GetPosition().x + tree->GetScaledWidth()) << "to the right";
    EXPECT_EQ(child->GetPosition().y, tree->GetPosition().y + 19.0f) << "at the parent's row";
    // Keys go to the child while it is open.
    tree->OnDown(1, 1.0f);
    // The child's highlight moved and the parent's stayed on its nested entry, which is why the
    // same entry can be opened again below.
    EXPECT_EQ(child->GetSelected(), 1);
    EXPECT_EQ(tree->GetSelected(), 1);
    // Left on the child: it answers 0 to its parent, which closes it; left on the top pop-up answers 0 (it has an
    // owner), so its opener closes it.
    EXPECT_EQ(tree->OnLeft(1, 1.0f), 1);
    EXPECT_EQ(tree->GetChild(), nullptr);
    EXPECT_EQ(tree->OnLeft(1, 1.0f), 0);
    // Accepting an entry of another type toggles the nested pop-up.
    EXPECT_EQ(tree->OnAccept(0, 1.0f), 1);
    EXPECT_NE(tree->GetChild(), nullptr);
    EXPECT_EQ(tree->OnAccept(0, 1.0f), 1) << "the child's own plain entry";
    // The point (0, 0) is off the rows, so the highlight stays on the nested entry and the accept
    // that follows opens a new child.
    EXPECT_EQ(tree->OnClick(0, 0.0f, 0.0f), 1) << "a click closes the chain first";
    EXPECT_NE(tree->GetChild(), nullptr) << "and accepts again: it opens anew";
    // A nested kind without a filler opens nothing.
    tree->OnLeft(1, 1.0f);
    tree->OnDown(1, 1.0f);
    tree->OnRight(1, 1.0f);
    EXPECT_EQ(tree->GetChild(), nullptr);
}

// A child keeps its parent's side if it fits there and changes to the other if not. At a scale of
// 1 the parent is 60 + 46 = 106 wide and the child 60 + 62 = 122. From x = 800 the right side
// would end at 1028, past 921.6, so it goes left; from x = 100 the left side would start at -22,
// so it goes right.
TEST_F(Trees, AChildIsPlacedLeftWhenTheRightOverrunsTheDisplayAndKeptAboveItsBottom) {
    UIP_InfoItem nested = Entry("more", UIP_InfoItem::TYPE_NESTED);
    nested.sub_kind = 4;
    struct Case {
        float x, y;
        bool parent_left;
        bool child_left;
    } cases[] = {
        {300, 200, false, false},
        {800, 200, false, true},   // 800 + width + child width passes 921.6
        {100, 200, true, false},   // left would be off the display's left edge
        {600, 200, true, true},
        {300, 700, false, false},  // kept up within 92% of the height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto tree = Open({nested});
        ASSERT_NE(tree, nullptr);
        // The parent's position and side are set before the child opens, because the child is
        // placed from them.
        tree->MoveTo(ZVec3f{c.x, c.y, 0});
        tree->SetPlacedLeft(c.parent_left);
        tree->OnRight(1, 1.0f);
        cUIP_Tree* child = tree->GetChild();
        ASSERT_NE(child, nullptr);
        tree->PlaceChild();
        EXPECT_EQ(child->IsPlacedLeft(), c.child_left);
        // A child on the left ends at the parent's left edge, and one on the right starts at the
        // parent's right edge, so the two boxes touch without overlapping.
        const float expect_x = c.child_left ? c.x - child->GetScaledWidth() : c.x + tree->GetScaledWidth();
        EXPECT_EQ(child->GetPosition().x, expect_x);
        // The 0.01 allows for float rounding. Two rows make the child 140 high, so at a scale of 1
        // it can start no lower than 706.56 - 140 = 566.56.
        EXPECT_LE(child->GetPosition().y + child->GetScaledHeight(), 0.92f * 768 + 0.01f);
    }
}

TEST_F(Trees, AcceptingRunsTheEntrysActionOrFollowsItsLinkAndDisabledEntriesRefuse) {
    UIP_InfoItem action = Entry("shortlist", UIP_InfoItem::TYPE_ACTION);
    action.action = 5;
    action.linked_id = cID(UI_KTCORE_TYPEID_Player, 8);
    UIP_InfoItem off = Entry("offer", UIP_InfoItem::TYPE_ACTION, 0);
    off.action = 7;
    auto tree = Open({action, off});
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->OnAccept(1, 1.0f), 1) << "the key going down";
    EXPECT_TRUE(g_tree_actions_run.empty());
    // Neither 0 nor 1, so the check below cannot pass on an answer that the tree made up itself.
    g_tree_action_answer = 999;
    EXPECT_EQ(tree->OnAccept(0, 1.0f), 999) << "the action's own answer";
    ASSERT_EQ(g_tree_actions_run.size(), 1u);
    EXPECT_EQ(g_tree_actions_run[0], std::make_pair(5, action.linked_id));
    EXPECT_EQ(tree->GetLinkedItem(), action.linked_id);
    EXPECT_EQ(link.sounds, std::vector<uint16_t>{cUIP_Tree::SELECT_SOUND});
    tree->OnDown(1, 1.0f);
    link.sounds.clear();
    // The refusal comes before the action, the sound and the change of the linked item, so the
    // three checks that follow find them as they were.
    EXPECT_EQ(tree->OnAccept(0, 1.0f), 0) << "disabled";
    EXPECT_EQ(g_tree_actions_run.size(), 1u);
    EXPECT_TRUE(link.sounds.empty());
    EXPECT_EQ(tree->GetLinkedItem(), action.linked_id) << "a refused entry changes nothing";

    // The dispatcher: codes 2, 12, 13 done and 27 refused without the front end, the rest its answer.
    UIP_InfoItem any{};
    g_tree_actions_run.clear();
    g_tree_action_answer = 999;
    const std::pair<int32_t, int32_t> codes[] = {{2, 1}, {12, 1}, {13, 1}, {27, 0}, {1, 999}, {34, 999}};
    for (const auto& [code, answer] : codes) EXPECT_EQ(cUIP_Tree::RunItemAction(code, any), answer) << code;
    // Only codes 1 and 34 reached the recorder; 2, 12, 13 and 27 were answered by RunItemAction
    // itself.
    EXPECT_EQ(g_tree_actions_run.size(), 2u);
    cUIP_Tree::SetItemActions(nullptr);
    EXPECT_EQ(cUIP_Tree::RunItemAction(5, any), 0) << "no front end: refused";
}

// Node 611 stands for the screen of the linked item: 9996 for items 31 and 32, 7154 for a cup.
TEST_F(Trees, AFlowLinkOpensItsNodesMenuWithTheLinkedItemAsContext) {
    // An entry stores its node as the value of a whole cID, type and index together, so the number
    // alone would not do.
    const auto node_id = [](uint16_t n) { return cID(UILIB_TYPEID::FlowBox, n); };
    InfoNode n611(node_id(611)), n9996(node_id(9996)), n7154(node_id(7154)), n981(node_id(981));
    n981.info_sound = true;
    flow.nodes = {&n611, &n9996, &n7154, &n981};
    // `node` is what the entry names and `opened` the node expected to open. They differ only for
    // node 611, and there the linked item decides: League 31 opens 9996, while League 4 stays with
    // 611.
    struct Case {
        uint16_t node;
        cID linked;
        cUI_FlowNode* opened;
        bool info_sound;
    } cases[] = {
        {611, cID(UI_KTCORE_TYPEID_League, 31), &n9996, false},
        {611, cID(UI_KTCORE_TYPEID_League, 32), &n9996, false},
        {611, cID(UI_KTCORE_TYPEID_Cup, 4), &n7154, false},
        {611, cID(UI_KTCORE_TYPEID_League, 4), &n611, false},
        {981, cID(UI_KTCORE_TYPEID_Player, 2), &n981, true},
        {982, cID(UI_KTCORE_TYPEID_Player, 2), nullptr, false},  // the project lacks it: nothing opens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        UIP_InfoItem e = Entry("link", UIP_InfoItem::TYPE_FLOW_LINK);
        e.flow_node = static_cast<int32_t>(node_id(c.node).GetValue());
        e.linked_id = c.linked;
        auto tree = Open({e});
        // The flow and the scene link serve all cases, so their records are cleared after the
        // pop-up is open and before the accept.
        flow.opened.clear();
        flow.deactivations = 0;
        flow.linked_opens = 0;
        link.sounds.clear();
        // The answer is 1 even for node 982, which the flow does not have: the entry was accepted
        // although nothing opened.
        EXPECT_EQ(tree->OnAccept(0, 1.0f), 1);
        if (c.opened == nullptr) {
            EXPECT_TRUE(flow.opened.empty());
            EXPECT_EQ(flow.deactivations, 0);
            EXPECT_EQ(flow.linked_opens, 0);
            continue;
        }
        ASSERT_EQ(flow.opened.size(), 1u);
        EXPECT_EQ(flow.opened[0].node, c.opened);
        EXPECT_EQ(flow.opened[0].context, c.linked);
        EXPECT_EQ(c.opened->Get_Context_ID(), c.linked);
        // A node that asks for the information sound opens over the menus that are up: none is
        // deactivated and the hook is not called. The other nodes go through the hook, whose
        // default deactivates them once.
        EXPECT_EQ(flow.deactivations, c.info_sound ? 0 : 1);
        EXPECT_EQ(flow.linked_opens, c.info_sound ? 0 : 1) << "the front end's hook opens what closes the menus";
        // A followed link does not play the select sound that an action does; the information
        // sound is the only one heard here.
        EXPECT_EQ(link.sounds, c.info_sound ? std::vector<uint16_t>{cUIP_Tree::INFO_SOUND} : std::vector<uint16_t>{});
    }
}

// The rows start 20 below the top and are 32 high, so the row is (y - top - 20) / 32 rounded down.
// For y = top + 85 that is 65 / 32, row 2.
TEST_F(Trees, ThePointerSelectsTheRowUnderIt) {
    auto tree = Open(Numbered(4));
    ASSERT_NE(tree, nullptr);
    const float top = tree->GetTop();
    // The cases run in order on one tree, since a point off the rows keeps the earlier selection.
    // The first lies one pixel above the rows and leaves the initial 0; the last would be row 4 of
    // four, so 3 stays.
    const struct {
        float y;
        int32_t selected;
    } cases[] = {{top + 19, 0}, {top + 20 + 32 * 2 + 1, 2}, {top + 20 + 32 * 3 + 31, 3}, {top + 20 + 32 * 4, 3}};
    for (const auto& c : cases) {
        tree->HoverAt(300, c.y);
        EXPECT_EQ(tree->GetSelected(), c.selected) << c.y;
    }
    // Beside the rows, left or right, nothing is selected: a click passed on from the element holding the tip
    // may lie anywhere on that element.
    for (const float x : {tree->GetLeft() - 1.0f, tree->GetRight() + 1.0f}) {
        // The height is that of row 0, so a test of y alone would select it; the answer 0 and the
        // kept row 3 show that x counts too.
        EXPECT_EQ(tree->HoverAt(x, top + 20 + 1), 0) << x;
        EXPECT_EQ(tree->GetSelected(), 3) << x;
    }
    // A click acts on the row it falls on.
    tree->OnClick(1, 300, top + 20 + 1);
    EXPECT_EQ(tree->GetSelected(), 0);
}

}  // namespace
}  // namespace KT_UNITY_FILE
}  // namespace
