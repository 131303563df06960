/** @file cUI_ElementKinds_test.cpp The element-kind factory and the kinds' shared helpers: stores, text lists, colours, the flow's small walks. */
#include <gtest/gtest.h>

#include <random>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_KindHelpers.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Store.h"
#include "cUI_DataStoreLink.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"
#include "cUI_TextList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// Stands in for a kind's class: keeps the first word of its extra block.
class KindElement : public cUI_Base {
public:
    // Stays 0 when the kind cannot be looked up or its block is shorter than four bytes.
    uint32_t first_word = 0;
    static cUI_Base* Create() { return new KindElement(); }
    // Loads the base first, because Create() gives a bare element and the kind is asked for only
    // once the node has been read. It then keeps the first extra word and hands the event blocks
    // to the shared reader, whose answer becomes the load's result.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
        auto* e = static_cast<KindElement*>(element);
        e->LoadBase(node, scene);
        const cUI_ElementKind* kind = UI_LookUpElementKind(e->GetKind());
        // The extra block starts right behind the node header. The size check keeps kinds with an
        // empty block, such as K::Poly, from reading bytes that belong to whatever follows.
        if (kind != nullptr && kind->extra_size >= 4) e->first_word = BPC_GetU32(node + NODE_HEADER_SIZE);
        return UI_ReadEventBlocks(e, node, file);
    }
};

class Kinds : public ::testing::Test {
protected:
    // The kind table and the error state are shared by the whole process, so each test sets up
    // both before it loads anything.
    void SetUp() override {
        RegisterTestKinds();
        BPC_Error().ResetForTests();
    }
    // Takes the kinds out again, so that a KindElement registered here cannot be made by another
    // suite's load.
    void TearDown() override {
        UI_ClearElementKinds();
        UI_SetEventSystemMaker(nullptr);
        BPC_Error().ResetForTests();
    }
    // Builds the file bytes and loads them in one go, answering 1 for a loaded menu and 0 for a
    // refused one. The bytes are freed on return, so the tests look at what the scene holds.
    int32_t Load(const WB_Menu& menu) {
        const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
        return scene.LoadMenuImage(image.data(), image.size(), "kinds.mnb");
    }
    // Fills the body with 0xEE and marks its first word with the item number, so a word read from
    // the wrong place does not match. Item 3 gives 0xC0DE0003; with an extra of 0 the body stays
    // empty.
    static WB_MenuNode KindNode(uint16_t kind, uint16_t item, uint32_t extra) {
        WB_MenuNode n;
        n.id = cID(kind, item).GetValue();
        n.body.assign(extra, 0xEE);
        if (extra >= 4) BPC_PutU32(n.body.data(), 0xC0DE0000u + item);
        return n;
    }

    cUI_System ui;
    cUI_Scene scene;
};

// The factory's kinds and the size of each one's block behind the node header.
struct KindSize {
    uint16_t kind;
    uint32_t extra;
};
// The order counts: tests number the items from 1 along this table. K::PCTabList is therefore item
// 1 and K::Menu item 13, and both numbers are written out below. K::PCSceneControl stands last,
// where the mutation test gives it a parent.
constexpr KindSize kKindSizes[] = {
    {K::PCTabList, 24}, {K::PCSelectBox, 52}, {K::PCScaler, 64},  {K::PCLevel, 56},     {K::PCTickBox, 100},
    {K::PCButton, 28},  {K::PCBox, 56},       {K::PCScrollBar, 20}, {K::PCLineGraph, 48}, {K::PCFreqBonus, 36},
    {K::PCSpinner, 36}, {K::PCSpreadSheet, 56}, {K::Menu, 152},   {K::Texture, 20},     {K::Text, 68},
    {K::Poly, 0},       {K::PCViewPort, 28},  {K::Icon3D, 32},    {K::Spinner3D, 32},   {K::Graph3D, 60},
    {K::Pent3D, 28},    {K::PieChart3D, 28},  {K::PCSceneControl, 0},
};
}  // namespace

// Lays one node of each kind in a row. A block size that differs from the table would shift the
// reader, so the marks of later nodes or the closing RecordingElement would come out wrong.
TEST_F(Kinds, EachKindsBlockIsConsumedWhole) {
    // All the kinds are made as KindElement, which lets the cast below reach first_word whatever
    // the kind.
    for (const KindSize& k : kKindSizes) UI_RegisterElementKind({k.kind, 999, KindElement::Create, KindElement::Load});
    WB_Menu menu;
    uint16_t item = 1;
    for (const KindSize& k : kKindSizes) menu.nodes.push_back(KindNode(k.kind, item++, k.extra));
    // A node after all of them is read from where the last block ended.
    menu.nodes.push_back(TestNode(200, 0, {5, 6}));
    ASSERT_EQ(Load(menu), 1) << BPC_Error().GetCurrent();
    ASSERT_EQ(scene.GetElements().size(), std::size(kKindSizes) + 1);
    // Counts from 1 again, in step with the numbering used when the nodes were built.
    item = 1;
    for (const KindSize& k : kKindSizes) {
        auto* e = dynamic_cast<KindElement*>(scene.FindElementByID(cID(k.kind, item)));
        ASSERT_NE(e, nullptr) << k.kind;
        // K::Poly and K::PCSceneControl have no block, so there is no mark to compare.
        if (k.extra >= 4) {
            EXPECT_EQ(e->first_word, 0xC0DE0000u + item) << k.kind;
        }
        ++item;
    }
    auto* last = dynamic_cast<RecordingElement*>(scene.FindElementByID(cID(RecordingElement::KIND, 200)));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->records, (std::vector<uint32_t>{5, 6}));
    // The tab list becomes the scene's; the scene control joins the scene's controls.
    EXPECT_EQ(scene.GetTabList(), scene.FindElementByID(cID(K::PCTabList, 1)));
    ASSERT_EQ(scene.GetSceneControls().size(), 1u);
    EXPECT_EQ(scene.GetSceneControls()[0]->GetKind(), K::PCSceneControl);
}

// The first node is a good one, yet no element may remain: one unknown kind refuses the whole
// menu, not just its own node.
TEST_F(Kinds, KindsNotBuiltOrNeverBuiltStopTheLoad) {
    // Every kind of the table is built now: kinds outside it stop the load.
    for (uint16_t kind : {K::PCTree, K::PCField, K::Geometry}) {
        SCOPED_TRACE(kind);
        WB_Menu menu;
        menu.nodes.push_back(TestNode(1));
        menu.nodes.push_back(KindNode(kind, 2, 0));
        // Without this the error left by the previous kind would satisfy the check below.
        BPC_Error().ResetForTests();
        EXPECT_EQ(Load(menu), 0);
        EXPECT_TRUE(scene.GetElements().empty());
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
    }
    EXPECT_EQ(UI_LookUpElementKind(K::PCTree), nullptr);
}

TEST_F(Kinds, SeededMutationsOfEveryKindRefuseOrLoadWellFormed) {
    for (const KindSize& k : kKindSizes) UI_RegisterElementKind({k.kind, 999, KindElement::Create, KindElement::Load});
    WB_Menu menu;
    uint16_t item = 1;
    for (const KindSize& k : kKindSizes) menu.nodes.push_back(KindNode(k.kind, item++, k.extra));
    // Hangs the last node, the scene control, under the K::Menu node, so that the mutations also
    // hit a file with a parent link.
    menu.nodes.back().parent_id = cID(K::Menu, 13).GetValue();
    const std::vector<uint8_t> good = WB_BuildMenuFile(menu);
    // The fixed seed gives the same mutations on each run, so a failing round can be repeated.
    std::mt19937 random(8503);
    int refused = 0;
    int loaded = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bad = good;
        // Makes one to three changes, about a quarter of them cuts. The loop ends once the image
        // is empty, since both branches take a remainder by its size and must not divide by zero.
        for (int i = 1 + static_cast<int>(random() % 3); i > 0 && !bad.empty(); --i) {
            if (random() % 4 == 0) {
                bad.resize(random() % bad.size());
            } else {
                // The new byte may equal the old one or fall where it does no harm, which is why
                // some rounds still load.
                bad[random() % bad.size()] = static_cast<uint8_t>(random());
            }
        }
        BPC_Error().ResetForTests();
        if (scene.LoadMenuImage(bad.data(), bad.size(), "kinds.mnb") == 0) {
            ++refused;
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        // Whatever a changed byte turned a kind into, an element that got loaded must belong to a
        // known kind.
        for (cUI_Base* e : scene.GetElementTable()) EXPECT_NE(UI_FindElementKind(e->GetKind()), nullptr);
        scene.Update();
    }
    // Both outcomes have to occur, otherwise the checks of one branch would never have run.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

TEST(KindHelpers, PanelAndCupIDs) {
    const struct {
        cID id;
        bool panel;
    } cases[] = {
        {cID(K::PCButton, 1), true}, {cID(K::Pent3D, 1), true}, {cID(K::PCFrame, 0), true}, {cID(K::PCSceneControl, 3), true},
        {cID(K::Text, 1), false},    {cID(K::PCTree, 1), false}, {cID(K::PCField, 1), false}, {cID(K::Menu, 1), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Is_UI_Panel_ID(c.id), c.panel) << c.id.GetTypeIndex();
    // Both parts of the ID count: the type must be 7037 and the item must not be 0.
    EXPECT_TRUE(Is_Cup_ID(cID(7037, 4)));
    EXPECT_FALSE(Is_Cup_ID(cID(7037, 0)));
    EXPECT_FALSE(Is_Cup_ID(cID(7036, 4)));
}

TEST(KindHelpers, TilesColoursAndEasing) {
    const float rect[4] = {0.0f, 0.25f, 0.5f, 0.3f};
    int32_t tiles[2];
    // The rectangle holds two corners. Across, 0.5 - 0.0 of 512 is 256 and gives 257; down, 0.3 -
    // 0.25 of 512 is about 25.6 and gives 26. The count is thus the whole part plus one, not a
    // rounding up.
    UI_TileCounts(rect, 512.0f, 512.0f, tiles);
    EXPECT_EQ(tiles[0], 257);
    EXPECT_EQ(tiles[1], 26);
    const uint8_t c[4] = {255, 128, 3, 0};
    const uint8_t f[4] = {255, 255, 170, 9};
    uint8_t out[4];
    UI_MultiplyColour(out, c, f);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 128);
    EXPECT_EQ(out[2], 2);  // 510 / 255
    EXPECT_EQ(out[3], 0);
    EXPECT_FLOAT_EQ(Interpolate_Cosine(10, 20, 0), 10);
    EXPECT_FLOAT_EQ(Interpolate_Cosine(10, 20, 0.5f), 15);
    EXPECT_NEAR(Interpolate_Cosine(10, 20, 1), 20, 1e-4);
    // The easing is (1 - cos(pi * t)) / 2, so a quarter of the way gives (1 - 0.7071) / 2 =
    // 0.1464, where a straight blend would give 0.25.
    EXPECT_NEAR(Interpolate_Cosine(0, 1, 0.25f), 0.1464466f, 1e-5);
    EXPECT_EQ(UI_GetTexPage(2), nullptr);  // no resources loaded
}

// AddUnique answers 1 only for a text it has newly stored, and refuses empty and null ones. Add
// also answers 1 for a text already held, and accepts the empty text.
TEST(KindHelpers, TextListKeepsDistinctTextsUpToItsCapacity) {
    cUI_TextList list(3);
    EXPECT_EQ(list.AddUnique("Home"), 1);
    EXPECT_EQ(list.AddUnique("Home"), 0);
    EXPECT_EQ(list.AddUnique(""), 0);
    EXPECT_EQ(list.AddUnique(nullptr), 0);
    EXPECT_EQ(list.Add("Away"), 1);
    EXPECT_EQ(list.Add("Away"), 1);  // already held: added once
    EXPECT_EQ(list.GetCount(), 2);
    // The empty text takes the third and last place, so "Cup" is refused by both methods
    // afterwards.
    EXPECT_EQ(list.Add(""), 1);
    EXPECT_TRUE(list.Contains(nullptr));  // the empty text
    EXPECT_EQ(list.AddUnique("Cup"), 0);  // full
    EXPECT_EQ(list.Add("Cup"), 0);
    EXPECT_FALSE(list.Contains("Cup"));
    EXPECT_FALSE(list.Contains("Hom"));
}

TEST(KindHelpers, StoresAndTheirCursors) {
    cNDS_Store store;
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(store.GetAt(0), 0u);
    // Neither 10 nor 0 names a kind of store, so nothing is created.
    EXPECT_EQ(store.Create_Store(10), 0);
    EXPECT_EQ(store.Create_Store(0), 0);
    ASSERT_EQ(store.Create_Store(cNDS_Base_Store::ID), 1);
    cBPC_Filter<cID>* ids = store.Get_ID_List();
    ASSERT_NE(ids, nullptr);
    // Resize gives room and adds no items: after the two Adds the count is 2.
    ids->Resize(2);
    ids->Add(cID(7001, 1));
    ids->Add(cID(7001, 2));
    EXPECT_EQ(store.Create_Store(cNDS_Base_Store::ID), 1);  // same kind: kept with its items
    EXPECT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.GetAt(1), cID(7001, 2).GetValue());
    EXPECT_EQ(store.GetAt(2), 0u);
    EXPECT_EQ(store.GetAt(-1), 0u);
    cNDS_Base_Store* typed = store.GetTyped();
    EXPECT_EQ(typed->Get_Cursor(3), -1);
    EXPECT_EQ(store.GetSelectedAt(3), 0u);
    typed->Set_Cursor(3, 1);
    EXPECT_EQ(store.GetSelectedAt(3), cID(7001, 2).GetValue());
    // Cursor 10 is not one that can be set: the 1 is dropped and reading it gives 0, whereas an
    // unset cursor in range gives -1.
    typed->Set_Cursor(10, 1);
    EXPECT_EQ(typed->Get_Cursor(10), 0);
    typed->Clear_Cursor(3);
    EXPECT_EQ(typed->Get_Cursor(3), -1);
    typed->Clear();
    EXPECT_EQ(store.GetCount(), 0);

    // Asking for another kind replaces the ID store, so the typed pointer taken from it is not
    // used past this point.
    ASSERT_EQ(store.Create_Store(cNDS_Base_Store::INT), 1);
    store.Get_INT_List()->Resize(1);
    store.Get_INT_List()->Add(42);
    EXPECT_EQ(store.Get_Int(0), 42);
    EXPECT_EQ(store.Get_Int(1), 0);
    EXPECT_EQ(store.GetAt(0), 0u);  // integer items are no IDs
    EXPECT_EQ(store.Get_Float(0), 0.0f);
    ASSERT_EQ(store.Create_Store(cNDS_Base_Store::FLOAT), 1);
    store.Get_FLOAT_List()->Resize(1);
    store.Get_FLOAT_List()->Add(2.5f);
    EXPECT_EQ(store.Get_Float(0), 2.5f);
    EXPECT_EQ(store.Get_Int(0), 0);
}

TEST(KindHelpers, SharedSelectionComesFromTheDataStores) {
    EXPECT_EQ(UI_GetSharedSelection(), 0);
    // Declared before the system, so it is destroyed after the system that points to it.
    FakeDataStores stores;
    cUI_System ui;
    stores.shared_selection = 6;
    ui.SetDataStores(&stores);
    EXPECT_EQ(UI_GetSharedSelection(), 6);
}

// The open list runs from the bottom menu to the top one. With b hidden the answer moves down to
// a; with c hidden as well, a is itself the top shown menu and has nothing below it.
TEST(FlowWalks, MenuBelowTheTopSkipsHiddenMenus) {
    FakeFlow flow;
    FakeFlowNode a(cID(K::FlowBox, 1)), b(cID(K::FlowBox, 2)), c(cID(K::FlowBox, 3));
    EXPECT_EQ(UI_Get_Menu_Below_Top(&flow), nullptr);
    flow.open = {&a, &b, &c};
    EXPECT_EQ(UI_Get_Menu_Below_Top(&flow), &b);
    b.SetFlag(cUI_FlowNode::F_SHOWN, false);
    EXPECT_EQ(UI_Get_Menu_Below_Top(&flow), &a);
    c.SetFlag(cUI_FlowNode::F_SHOWN, false);
    EXPECT_EQ(UI_Get_Menu_Below_Top(&flow), nullptr);
    EXPECT_EQ(UI_Get_Menu_Below_Top(nullptr), nullptr);
}

// The answer tells the cases apart: 1 for added, 0 for removed or no active menu, -1 for a menu
// that is not selectable, -2 for the three menus at the end.
TEST(FlowWalks, SelectionToggle) {
    FakeFlow flow;
    FakeFlowNode menu(cID(K::FlowBox, 77));
    menu.context = cID(7001, 3);
    EXPECT_EQ(UI_ToggleSelection(&flow), 0);  // no active menu
    flow.active = &menu;
    EXPECT_EQ(UI_ToggleSelection(&flow), -1);  // may not go in
    menu.option = cUI_FlowNode::OPTION_SELECTABLE;
    EXPECT_EQ(UI_ToggleSelection(&flow), 1);
    ASSERT_EQ(flow.selection.size(), 1u);
    EXPECT_EQ(flow.selection[0], std::make_pair(cID(K::FlowBox, 77), cID(7001, 3)));
    EXPECT_EQ(UI_ToggleSelection(&flow), 0);
    EXPECT_TRUE(flow.selection.empty());
    // A full list still answers 1.
    for (uint16_t i = 1; i <= 12; ++i) flow.selection.emplace_back(cID(K::FlowBox, 100), cID(7001, i));
    // The active menu's pair is not among the twelve held, so this is an attempt to add: it
    // answers 1 but the list does not grow.
    EXPECT_EQ(UI_ToggleSelection(&flow), 1);
    EXPECT_EQ(flow.selection.size(), 12u);
    // These menus are selectable and the list is still full, so -2 is decided ahead of both of
    // those cases.
    for (uint16_t own : {4066, 4067, 4068}) {
        FakeFlowNode list_menu(cID(K::FlowBox, own));
        list_menu.option = cUI_FlowNode::OPTION_SELECTABLE;
        flow.active = &list_menu;
        EXPECT_EQ(UI_ToggleSelection(&flow), -2) << own;
    }
}

TEST(FlowWalks, ExceptionRecordOwnsItsMenuAndCutsItsTitle) {
    cFR_RTException record;
    EXPECT_EQ(record.menu, nullptr);
    EXPECT_STREQ(record.title, "");
    // The record takes over the new node, so nothing here deletes it. Of the title, the first 32
    // characters are kept.
    record.Set(new FakeFlowNode(cID(K::FlowBox, 5)), "A title that is rather longer than thirty-two characters");
    EXPECT_EQ(std::string(record.title).size(), 32u);
    EXPECT_EQ(record.menu->GetID(), cID(K::FlowBox, 5));
    record.Reset();  // the sanitizer build finds a leak if the menu is not deleted
    EXPECT_EQ(record.menu, nullptr);
    EXPECT_STREQ(record.title, "");
}

}  // namespace KT_UNITY_FILE
}  // namespace
