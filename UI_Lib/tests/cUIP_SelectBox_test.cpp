/** @file cUIP_SelectBox_test.cpp The select box: its record, stepping and clicks, the data exchange, its looks. */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_PanelFixture.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Prime.h"
#include "cRM_System.h"
#include "cUIP_SelectBox.h"
#include "cUI_3DGraph.h"
#include "cUI_ElementKinds.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Font.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// Context and field of the first box's store binding, packed into its key as 3 | (40 << 6) = 2563.
constexpr uint32_t kContext = 3;
constexpr uint32_t kField = 40;
// Half a texel of a page 512 pixels wide, added to the expected texture coordinates.
constexpr float kHalfTexel = 1.0f / 1024;
// These two IDs are written into the menu, but the elements behind them are absent until a test
// calls Add with the same ID.
const cID kTarget(K::Text, 9);
const cID kPartner(K::Graph3D, 7);

// A sheet whose columns the box steps through.
class SelectSheet : public cUI_Base, public cUIP_SheetColumns {
public:
    int32_t GetSheetColumnCount() override { return static_cast<int32_t>(titles.size()); }
    // Takes the column unchecked, so a test sees exactly what the box passed; -1 means that no
    // column has been set yet.
    void SetCurrentSheetColumn(int32_t column) override { current = column; }
    const char* GetSheetColumnTitle(int32_t column) override {
        // A column outside the list gives null, so the vector is not read past its ends.
        return column >= 0 && column < static_cast<int32_t>(titles.size()) ? titles[static_cast<size_t>(column)] : nullptr;
    }
    std::vector<const char*> titles;
    int32_t current = -1;
};

// Select boxes on layer 10 at (400, 300), 170 wide: item 1 (bound to a store field, its item binding, target and
// press slot 5), item 2 silent, item 3 in linked-list mode linked to the partner, item 4 of the arrow style.
WB_Menu SelectMenu(const WB_MenuSelectBoxBlock& first) {
    WB_Menu menu = UI_PanelMenu();
    for (uint16_t item : {1, 2, 3, 4}) {
        // Just the first box takes the caller's block; the others start from the block's defaults,
        // so a test's settings do not spread to them.
        WB_MenuSelectBoxBlock block = item == 1 ? first : WB_MenuSelectBoxBlock{};
        if (item == 3) block.bits |= 8u;
        if (item == 4) block.bits |= 1u << 4;
        WB_MenuNode n;
        n.id = cID(K::PCSelectBox, item).GetValue();
        n.x = 400;
        n.y = 300;
        n.width = 170;
        n.height = 40;
        // Comes back as the second byte of the text's colour in the test of the looks, next to the
        // block's own 100 in the third byte.
        n.colours[0][1] = 128;
        if (item == 1) {
            n.binding.key = kContext | (kField << 6);
            // While the box is pressed it can be found in the scene's context slot 5, which the
            // stepping test reads.
            n.binding.context_slot = 5;
            n.binding.target_id = kTarget.GetValue();
        }
        if (item == 2) n.flags |= 1u << 29;  // silent
        if (item == 3) n.binding.linked_id = kPartner.GetValue();
        n.body = WB_BuildMenuSelectBoxBlock(WB_MenuFrameBlock{}, block);
        menu.nodes.push_back(n);
    }
    return menu;
}

// Field 41 in context 4 differs from the store binding's 40 and 3, so a submitted key shows which
// of the two bindings was used.
WB_MenuSelectBoxBlock ItemBound() {
    WB_MenuSelectBoxBlock b;
    b.item_field = 41;
    b.item_context = 4;
    return b;
}

class SelectBox : public UI_PanelTest {
protected:
    void SetUp() override {
        UI_PanelTest::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so this one has to stop by
        // itself.
        if (HasFatalFailure()) return;
        // Marks the box's field as one that fills a store; the last part of the step test swaps
        // the mark to see the difference.
        stores.field_flags[kField] = cUI_DataStoreLink::FIELD_STORE;
        // The input state is global and could still hold a code from an earlier test.
        UI_Input.Clear();
    }
    // Gives null both for a missing element and for one of another type.
    cUIP_SelectBox* Find(uint16_t item) { return dynamic_cast<cUIP_SelectBox*>(scene.FindElementByID(cID(K::PCSelectBox, item))); }
    // The base class's Placed is hidden by this one of the same name, so the call has to be
    // qualified.
    cUIP_SelectBox* Placed(uint16_t item) { return UI_PanelTest::Placed(Find(item)); }
    // An element of the scene's top level, found by its ID.
    template <class T>
    T* Add(cID id) {
        // The raw pointer goes into the scene's own element list and is not deleted by the test.
        // As the list is changed directly, the scene has to be told through MarkChanged.
        auto* e = new T();
        e->SetElementID(id);
        e->SetScene(&scene);
        scene.GetElements().push_back(e);
        scene.MarkChanged();
        return e;
    }
    // Ten items in the store of the bound box, the primer's row `select`.
    void TenItems(int32_t select) {
        // `select` is captured by value because the primer is called long after TenItems has
        // returned.
        stores.store_primer = [select](cNDS_Store* s) {
            s->Create_Store(cNDS_Base_Store::ID);
            cBPC_Filter<cID>* ids = s->Get_ID_List();
            ids->Resize(10);
            // Row r holds item r + 1, so row 2 is item (7001, 3). The selected row is set once the
            // items are in.
            for (uint16_t i = 1; i <= 10; ++i) ids->Add(cID(7001, i));
            s->GetTyped()->Set_Select_Row(select);
            return 1;
        };
    }

    cZE_Texture page;
    cZE_Texture icons;
};
}  // namespace

TEST_F(SelectBox, LoadsItsRecordAndResetsToTheDefaults) {
    Page(2, page, 512);
    WB_MenuSelectBoxBlock block = ItemBound();
    // The low bits hold the alignment, here 2; 0x40 is upper case, 0x80 the counter and 0x100
    // stopping at the ends.
    block.bits = 2u | 0x40u | 0x80u | 0x100u;
    block.colours[0][1] = 10;
    block.colours[1][2] = 20;
    block.font_ref[0] = font->number & 0xFFFFu;
    block.font_ref[1] = 1;
    block.font_size = 30;
    block.text_y = 2;
    ASSERT_EQ(LoadMenu(SelectMenu(block)), 1);
    cUIP_SelectBox* b = Find(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTextAlign(), 2);
    EXPECT_EQ(b->GetStyle(), 0);
    EXPECT_EQ(b->GetBoxFlags() & (cUIP_SelectBox::SB_UPPER | cUIP_SelectBox::SB_COUNTER | cUIP_SelectBox::SB_NO_WRAP),
              cUIP_SelectBox::SB_UPPER | cUIP_SelectBox::SB_COUNTER | cUIP_SelectBox::SB_NO_WRAP);
    EXPECT_EQ(b->GetItemField(), 41);
    EXPECT_EQ(b->GetItemContext(), 4);
    EXPECT_EQ(b->GetTextColour(0)[1], 10);
    EXPECT_EQ(b->GetTextColour(1)[2], 20);
    EXPECT_FLOAT_EQ(b->GetFontSize(), 30);
    EXPECT_FLOAT_EQ(b->GetTextY(), 2);
    // The node asks for 40, which the bar style replaces and the arrow style keeps.
    EXPECT_FLOAT_EQ(b->GetHeight(), 23) << "the bar style is 23 high";
    EXPECT_FLOAT_EQ(Find(4)->GetHeight(), 40) << "the arrow style keeps its height";
    EXPECT_NE(Find(3)->GetBoxFlags() & cUIP_SelectBox::SB_LINKED_LIST, 0u);
    EXPECT_EQ(b->GetTexture(), &page);
    EXPECT_EQ(b->GetFont(), font->fonts.GetDefaultFont());

    // Puts the box back to its defaults: the text and flags the menu gave are gone, and the item
    // binding is none.
    b->ReleaseMembers();
    EXPECT_EQ(b->GetText(), "No Data");
    EXPECT_FLOAT_EQ(b->GetWidth(), 170);
    EXPECT_FLOAT_EQ(b->GetHeight(), 23);
    EXPECT_EQ(b->GetColumns(), 1);
    EXPECT_EQ(b->GetRows(), 1);
    EXPECT_EQ(b->GetColumnLimit(), 1);
    // An alignment of 1 with all other flags off, which also drops the upper case, counter and
    // no-wrap bits loaded above.
    EXPECT_EQ(b->GetBoxFlags(), 1u << cUIP_SelectBox::SB_ALIGN_SHIFT);
    EXPECT_EQ(b->GetItemField(), 0);
    EXPECT_FLOAT_EQ(b->GetFontSize(), 60);
    EXPECT_FLOAT_EQ(b->GetIconUV()[2], 1);
    EXPECT_NE(b->GetElementFlags() & cUI_Base::EF_PRIMED, 0u);
}

TEST_F(SelectBox, WithoutTexturePage2TheMenuIsRefused) {
    // Page() is not called, so the boxes lack their texture; the load returns 0 and leaves no
    // element behind.
    EXPECT_EQ(LoadMenu(SelectMenu(ItemBound())), 0);
    EXPECT_TRUE(scene.GetElements().empty());
}

TEST_F(SelectBox, TextIsMeasuredUpperCasedAndFontsFallBack) {
    Page(2, page, 512);
    ASSERT_EQ(LoadMenu(SelectMenu(ItemBound())), 1);
    cUIP_SelectBox* b = Find(1);
    b->SetText("ab");
    // The test font gives 10 for each small letter and 20 for each capital. The 40 for "AB" below
    // therefore shows that the text is measured after it is put in upper case.
    EXPECT_FLOAT_EQ(b->GetTextWidth(), 20);
    b->SetChangeFlags(0);
    b->SetText("ab");
    EXPECT_EQ(b->GetChangeFlags() & cUI_Base::CH_REDRAW, 0u) << "the same text changes nothing";
    b->SetBoxFlag(cUIP_SelectBox::SB_UPPER, true);
    b->SetText("ab");
    EXPECT_EQ(b->GetText(), "AB");
    EXPECT_FLOAT_EQ(b->GetTextWidth(), 40);
    // A null text is taken as an empty one.
    b->SetText(nullptr);
    EXPECT_EQ(b->GetText(), "");
    EXPECT_FLOAT_EQ(b->GetTextWidth(), 0);
    // A reference to no loaded font takes the default font and keeps its reference.
    b->SetFontRef(40, 1);
    EXPECT_EQ(b->GetFont(), font->fonts.GetDefaultFont());
    EXPECT_EQ(b->GetFontRef()[0], font->number & 0xFFFFu);
}

TEST_F(SelectBox, SteppingWrapsOrStopsAtTheEnds) {
    Page(2, page, 512);
    ASSERT_EQ(LoadMenu(SelectMenu(ItemBound())), 1);
    // Back from 0 of 5 wraps to 4 and forward from 4 wraps to 0; without wrapping both stay put.
    // With a count of 0 the index remains 0 in both directions, where a plain remainder would
    // divide by zero.
    struct Case {
        bool forward, no_wrap;
        int32_t from, count, to;
    } const cases[] = {
        {false, false, 0, 5, 4}, {false, true, 0, 5, 0}, {true, false, 4, 5, 0}, {true, true, 4, 5, 4},
        {true, false, 1, 5, 2},  {false, false, 3, 5, 2}, {false, false, 0, 0, 0}, {true, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.forward ? "forward" : "back") + (c.no_wrap ? " without wrap" : "") + " from " +
                     std::to_string(c.from) + " of " + std::to_string(c.count));
        cUIP_SelectBox* b = Find(2);
        b->SetBoxFlag(cUIP_SelectBox::SB_NO_WRAP, c.no_wrap);
        // The data result is the number of items and the list data the current index.
        b->SetDataResult(c.count);
        b->SetListData(c.from);
        EXPECT_EQ(c.forward ? b->OnRight(1, 0) : b->OnLeft(1, 0), 1);
        EXPECT_EQ(b->GetDataIndex(), c.to);
        // The step, 2 for forward and 1 for back, and the pressed look are set even when the index
        // could not move.
        EXPECT_EQ(b->GetStep(), c.forward ? 2 : 1);
        EXPECT_NE(b->GetBoxFlags() & (c.forward ? cUIP_SelectBox::SB_RIGHT_PRESSED : cUIP_SelectBox::SB_LEFT_PRESSED), 0u);
    }
    EXPECT_TRUE(link.sounds.empty()) << "a silent box";
    // A release only clears the looks.
    cUIP_SelectBox* b = Find(1);
    // Item 1 is used from here on because it is not silent and has a press slot.
    b->SetDataResult(5);
    b->SetListData(2);
    b->OnRight(1, 0);
    EXPECT_EQ(link.sounds, std::vector<uint16_t>{cUIP_SelectBox::STEP_SOUND});
    EXPECT_EQ(scene.GetContextElement(5), b) << "the press slot";
    b->SetChangeFlags(0);
    // State 0 is a release: the index stays at the 3 the press gave, both pressed flags go, and no
    // second sound is played.
    EXPECT_EQ(b->OnRight(0, 0), 1);
    EXPECT_EQ(b->GetDataIndex(), 3);
    EXPECT_EQ(b->GetBoxFlags() & (cUIP_SelectBox::SB_RIGHT_PRESSED | cUIP_SelectBox::SB_LEFT_PRESSED), 0u);
    EXPECT_NE(b->GetChangeFlags() & cUI_Base::CH_REDRAW, 0u);
    EXPECT_EQ(link.sounds.size(), 1u);
    // The step keys step on their release too.
    EXPECT_EQ(b->OnStart(0, 0), 1);
    EXPECT_EQ(b->GetDataIndex(), 4);
    // OnStart stepped forward from 3 to 4; this key steps back, on the release as well as on the
    // press.
    EXPECT_EQ(b->OnAuxInput(0, 0), 1);
    EXPECT_EQ(b->GetDataIndex(), 3);
    EXPECT_EQ(b->OnAuxInput(1, 0), 1);
    EXPECT_EQ(b->GetDataIndex(), 2);
}

TEST_F(SelectBox, AStepSelectsTheStoreItemAndDrivesTheTarget) {
    Page(2, page, 512);
    ASSERT_EQ(LoadMenu(SelectMenu(ItemBound())), 1);
    cUI_Base* target = Add<cUI_Base>(kTarget);
    cUIP_SelectBox* b = Find(1);
    TenItems(0);
    // Without this flag the refresh would have no reason to fill the store.
    b->SetElementFlags(b->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
    ASSERT_EQ(b->RefreshNDS(), 1);
    ASSERT_EQ(b->GetDataResult(), 10);
    b->OnRight(1, 0);
    // One step from row 0 reaches row 1, which holds item (7001, 2). That item is selected in the
    // store, shared, and passed to the target as its linked field and value.
    EXPECT_EQ(b->GetStore()->GetSelectedAt(0), cID(7001, 2).GetValue());
    EXPECT_EQ(stores.shared_selection, static_cast<int32_t>(cID(7001, 2).GetValue())) << "the last selected item";
    EXPECT_EQ(target->GetLinkedField(), cID(7001, 2));
    EXPECT_EQ(target->GetNDSID().GetLinkedValue(), cID(7001, 2).GetValue());
    EXPECT_NE(target->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);
    // A range field keeps the shared selection.
    stores.shared_selection = 0;
    // Replaces the store mark rather than adding to it. The index still moves, but the shared
    // selection keeps the 0 set above.
    stores.field_flags[kField] = cUI_DataStoreLink::FIELD_SUBMIT;
    b->OnRight(1, 0);
    EXPECT_EQ(stores.shared_selection, 0);
}

TEST_F(SelectBox, ClicksStepAtTheEdgesOnly) {
    Page(2, page, 512);
    ASSERT_EQ(LoadMenu(SelectMenu(ItemBound())), 1);
    cUIP_SelectBox* b = Find(2);
    b->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    // The box is 170 wide about x 400: its left edge at 315; the right arrow from 170 - 48 = 122 in.
    struct Case {
        float px;
        int32_t to;
    } const cases[] = {{0, 1}, {23.9f, 1}, {24, 2}, {121.9f, 2}, {122, 3}, {169, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        b->SetDataResult(5);
        b->SetListData(2);
        UI_Input.last_released_code = UI_INPUT_ACCEPT;
        EXPECT_EQ(b->OnClick(1, 315 + c.px, 300), 1);
        EXPECT_EQ(b->GetDataIndex(), c.to);
        // The code is used up by a click in the middle too, though nothing is stepped there.
        EXPECT_EQ(UI_Input.last_released_code, 0);
    }
}

TEST_F(SelectBox, TheExchangeSubmitsTheItemAndTakesTheAnswer) {
    Page(2, page, 512);
    WB_MenuSelectBoxBlock block = ItemBound();
    block.bits |= 0x80u;  // counter text
    ASSERT_EQ(LoadMenu(SelectMenu(block)), 1);
    cUI_Base* target = Add<cUI_Base>(kTarget);
    cUIP_SelectBox* b = Find(1);
    TenItems(2);
    std::vector<int32_t> steps, rows;
    // The primer refers to `steps` and `rows`, so it must not be called once this test body has
    // ended.
    stores.primer = [&](cNDS_Prime& p) {
        steps.push_back(p.step);
        rows.push_back(p.selection_index);
        EXPECT_TRUE(p.IsSubmission());
        // Each value written here is looked for in the box afterwards; this text is the exception,
        // as the counter replaces it.
        p.text = "written";
        p.sort_value = 77;
        p.linked_id = cID(7002, 5);
        p.picture.SetViewMode(3);
        p.picture.uv[2] = 0.5f;
        return 1;
    };
    b->SetElementFlags(b->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
    ASSERT_EQ(b->RefreshNDS(), 1);
    // The fill takes over the row selected in the store.
    EXPECT_EQ(b->GetDataIndex(), 2);
    // The mask keeps 17 bits, six for the context and eleven for the field: 4 | (41 << 6) = 2628.
    EXPECT_EQ(stores.submitted_key & 0x1FFFFu, 4u | (41u << 6)) << "the item binding";
    EXPECT_EQ(stores.submitted_item, cID(7001, 3).GetValue()) << "the store's item at the selection";
    EXPECT_EQ(stores.submitted_row, 2);
    // The counter is one more than the index: row 2 of 10 shows as 3.
    EXPECT_EQ(b->GetText(), "3/10") << "the counter, whatever the primer wrote";
    EXPECT_EQ(b->GetValue(), 77);
    EXPECT_EQ(b->GetLinkedField(), cID(7002, 5));
    EXPECT_EQ(b->GetIconPage(), 3);
    EXPECT_FLOAT_EQ(b->GetIconUV()[2], 0.5f);
    EXPECT_EQ(target->GetLinkedField(), cID(7002, 5)) << "the target driven";
    EXPECT_EQ(b->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);

    // A step is handed over once.
    b->OnRight(1, 0);
    b->RefreshNDS();
    // Asks for another exchange without a new fill. The row stays 3, whereas a refilled store
    // would have brought back row 2.
    b->SetElementFlags(b->GetElementFlags() | cUI_Base::EF_PRIMED);
    b->RefreshNDS();
    ASSERT_EQ(steps.size(), 3u);
    // The first exchange had no step, the second carries the 2 of OnRight, and the third is back
    // at 0, so one press is not submitted twice.
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 2, 0}));
    EXPECT_EQ(rows.back(), 3);
    EXPECT_EQ(b->GetText(), "4/10");
}

TEST_F(SelectBox, ItemBindingsOutsideThePrimerTableAreNone) {
    Page(2, page, 512);
    // Fields are accepted up to 1277 and contexts up to 45. Field 0, negative values and the next
    // number above each limit leave the box without an item binding.
    struct Case {
        int32_t field, context;
        bool bound;
    } const cases[] = {{41, 4, true}, {0, 4, false}, {1278, 4, false}, {-1, 4, false}, {41, 46, false}, {41, -1, false},
                       {1277, 45, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + ", " + std::to_string(c.context));
        // The same IDs are loaded again for each case, so the boxes of the case before have to go
        // first.
        scene.Reset();
        WB_MenuSelectBoxBlock block;
        block.item_field = c.field;
        block.item_context = c.context;
        ASSERT_EQ(LoadMenu(SelectMenu(block)), 1);
        cUIP_SelectBox* b = Find(1);
        TenItems(1);
        int calls = 0;
        stores.primer = [&](cNDS_Prime&) { return ++calls; };
        b->SetElementFlags(b->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        // The refresh succeeds either way, since the store is filled even when no item is
        // submitted.
        EXPECT_EQ(b->RefreshNDS(), 1);
        EXPECT_EQ(calls, c.bound ? 1 : 0);
    }
}

TEST_F(SelectBox, AnEmptyStoreWithAnItemBindingShowsNothingNew) {
    Page(2, page, 512);
    ASSERT_EQ(LoadMenu(SelectMenu(ItemBound())), 1);
    cUIP_SelectBox* b = Find(1);
    // The store is created but gets no items, so there is nothing to submit: the refresh answers
    // 0, the primer is not called and the default text stays.
    stores.store_primer = [](cNDS_Store* s) { return s->Create_Store(cNDS_Base_Store::ID); };
    int calls = 0;
    stores.primer = [&](cNDS_Prime&) { return ++calls; };
    b->SetElementFlags(b->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
    EXPECT_EQ(b->RefreshNDS(), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(b->GetText(), "No Data");
}

TEST_F(SelectBox, LinkedListModeStepsAGraphsPages) {
    Page(2, page, 512);
    ASSERT_EQ(LoadMenu(SelectMenu(ItemBound())), 1);
    // Added under the ID that item 3 is linked to, so that the box finds the graph when it
    // refreshes.
    auto* graph = Add<cUI_3DGraph>(kPartner);
    graph->GetStore()->Create_Store(cNDS_Base_Store::INT);
    cBPC_Filter<int32_t>* values = graph->GetStore()->Get_INT_List();
    values->Resize(4);
    for (int32_t v : {5, 6, 7, 8}) values->Add(v);
    cUIP_SelectBox* b = Find(3);
    // Index 2 of the graph's four values shows as "3/4", and the graph is moved to the same index.
    b->SetListData(2);
    ASSERT_EQ(b->RefreshNDS(), 1);
    EXPECT_EQ(b->GetText(), "3/4");
    EXPECT_EQ(graph->GetDataIndex(), 2);
    EXPECT_EQ(graph->GetSelectOwner(), b->GetElementID());
    // Stepping asks for a refresh, and wraps at the graph's count.
    b->OnRight(1, 0);
    // The first step goes from 2 to 3 and the second wraps to 0, which the refresh shows as "1/4"
    // and passes on to the graph.
    b->OnRight(1, 0);
    EXPECT_NE(b->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);
    b->RefreshNDS();
    EXPECT_EQ(b->GetText(), "1/4");
    EXPECT_EQ(graph->GetDataIndex(), 0);
}

TEST_F(SelectBox, LinkedListModeStepsASheetsColumns) {
    Page(2, page, 512);
    ASSERT_EQ(LoadMenu(SelectMenu(ItemBound())), 1);
    scene.Reset();
    WB_Menu menu = SelectMenu(ItemBound());
    // Item 3 is the third node; its link is changed from the graph to the sheet, which needs a
    // fresh load.
    menu.nodes[2].binding.linked_id = cID(K::PCSpreadSheet, 8).GetValue();
    ASSERT_EQ(LoadMenu(menu), 1);
    auto* sheet = Add<SelectSheet>(cID(K::PCSpreadSheet, 8));
    sheet->titles = {"Goals", "", "Caps"};
    cUIP_SelectBox* b = Find(3);
    b->SetElementFlags(b->GetElementFlags() & ~cUI_Base::EF_NEEDS_REFRESH);
    b->SetText("Before");
    EXPECT_EQ(b->RefreshNDS(), 1);
    EXPECT_EQ(b->GetText(), "Before") << "a sheet is stepped only when asked";
    EXPECT_EQ(sheet->current, -1);
    const char* const shown[] = {"Goals", "Not Defined", "Caps", "Goals"};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The first pass shows column 0 without a step. Three steps then go to 1, 2 and back to 0,
        // and the refresh after each one sets the sheet's column.
        if (i > 0) b->OnRight(1, 0);
        b->SetElementFlags(b->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        ASSERT_EQ(b->RefreshNDS(), 1);
        EXPECT_EQ(b->GetText(), shown[i]);
        EXPECT_EQ(sheet->current, i % 3);
        EXPECT_EQ(b->GetDataResult(), 3);
    }
}

TEST_F(SelectBox, TheBarsPiecesIconAndTextByLook) {
    Page(2, page, 512);
    Page(5, icons, 256);
    WB_MenuSelectBoxBlock block = ItemBound();
    block.bits = 0;  // left aligned
    block.colours[0][2] = 100;
    ASSERT_EQ(LoadMenu(SelectMenu(block)), 1);
    // o = 170 - 48 = 122: left piece, a middle of 150, right piece; 23 high (the normal left piece) or 27.
    struct Case {
        int look;  // 0 normal, 1 focused, 2 left pressed, 3 right pressed
        float left_x, left_w, right_w, h, u0;
    } const cases[] = {{0, 0, 19, 19, 23, 178}, {1, 0, 19, 21, 27, 226}, {2, -5, 24, 21, 27, 276}, {3, 0, 19, 26, 27, 226}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        cUIP_SelectBox* b = Placed(1);
        ASSERT_NE(b, nullptr);
        b->SetText("ab");
        b->SetFocused(c.look != 0 ? 1 : 0);
        b->SetBoxFlag(cUIP_SelectBox::SB_LEFT_PRESSED, c.look == 2);
        b->SetBoxFlag(cUIP_SelectBox::SB_RIGHT_PRESSED, c.look == 3);
        b->RefreshLook();
        ASSERT_EQ(b->Draw(), 1);
        // Elements 12 and 13 of the column-major matrix are its shift in x and y.
        EXPECT_FLOAT_EQ(b->GetTransform()[12], 305) << "400 - 85 - 10";
        EXPECT_FLOAT_EQ(b->GetTransform()[13], 287);
        const std::vector<UI_PanelQuad> quads = Quads(*b);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_FLOAT_EQ(quads[0].x0, c.left_x);
        EXPECT_FLOAT_EQ(quads[0].width, c.left_w);
        EXPECT_FLOAT_EQ(quads[1].x0, c.left_x + c.left_w);
        EXPECT_FLOAT_EQ(quads[1].width, 150);
        EXPECT_FLOAT_EQ(quads[2].x0, c.left_x + c.left_w + 150);
        EXPECT_FLOAT_EQ(quads[2].width, c.right_w);
        for (const UI_PanelQuad& q : quads) EXPECT_FLOAT_EQ(q.height, c.h);
        EXPECT_FLOAT_EQ(quads[0].u0, c.u0 / 512 + kHalfTexel);
        // No icon: the text 3 in from the edge.
        EXPECT_FLOAT_EQ(b->GetTextLine().GetX(), 27);
        EXPECT_FLOAT_EQ(b->GetTextLine().GetY(), 17);
        // Node and block colours are combined: the 128 comes from the menu node and the 100 from
        // the box's own text colour.
        EXPECT_EQ(b->GetTextLine().GetColour(), 255u | (128u << 8) | (100u << 16) | (255u << 24));
        EXPECT_EQ(b->Draw(), 0) << "drawn once";
    }
    // An icon of a quarter of page 5 (256 pixels): 65 wide, the text after it; a missing page leaves the icon out
    // and the text where no icon stands, and the box is drawn again.
    cUIP_SelectBox* b = Placed(1);
    cUI_Picture picture;
    picture.SetViewMode(5);
    // A quarter of 256 is 64 pixels, drawn one wider. The icon starts at 24, so the text moves
    // from 27 to 24 + 65 + 3 = 92.
    picture.uv[2] = picture.uv[3] = 0.25f;
    ASSERT_EQ(b->OnSetBitmap(picture), 1);
    b->RefreshLook();
    ASSERT_EQ(b->Draw(), 1);
    EXPECT_FLOAT_EQ(b->GetIcon().GetPlace()[0], 24);
    EXPECT_FLOAT_EQ(b->GetIcon().GetPlace()[1], 3);
    EXPECT_FLOAT_EQ(b->GetIcon().GetPlace()[2], 65);
    EXPECT_FLOAT_EQ(b->GetTextLine().GetX(), 65 + 24 + 3);
    // The icon's page is a texture the layer uses besides the font's.
    auto uses = std::make_unique<ZE_TextureUseTable>();
    b->RegisterTextures(uses.get());
    ASSERT_EQ(uses->layers[10].entry_count, 2u);
    EXPECT_EQ(uses->layers[10].entries[1].gl_name, icons.GetGLName());
    picture.SetViewMode(-1);
    EXPECT_EQ(b->OnSetBitmap(picture), 0) << "a negative page is refused";
    // A page number that is not loaded is accepted here and is found missing when the box is
    // drawn, unlike a negative one, which is refused at once.
    picture.SetViewMode(9);
    ASSERT_EQ(b->OnSetBitmap(picture), 1);
    b->RefreshLook();
    EXPECT_EQ(b->Draw(), 0) << "no such page";
    EXPECT_FLOAT_EQ(b->GetIcon().GetPlace()[2], 0) << "no icon";
    EXPECT_FLOAT_EQ(b->GetTextLine().GetX(), 27) << "the text shown, 3 in from the edge";
}

TEST_F(SelectBox, TheArrowStyleDrawsTwoArrows) {
    Page(2, page, 512);
    ASSERT_EQ(LoadMenu(SelectMenu(ItemBound())), 1);
    // The right arrow stands at 122 plus its width: 142 when 20 wide, 147 when 25 wide. Pressing
    // an arrow moves it 5 outwards, the left one to -5 and the right one to 152.
    struct Case {
        int look;
        float left_x, left_w, right_x, u0;
    } const cases[] = {{0, 0, 20, 142, 438}, {1, 0, 25, 147, 426}, {2, -5, 25, 147, 426}, {3, 0, 25, 152, 426}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        cUIP_SelectBox* b = Placed(4);
        b->SetFocused(c.look != 0 ? 1 : 0);
        b->SetBoxFlag(cUIP_SelectBox::SB_LEFT_PRESSED, c.look == 2);
        b->SetBoxFlag(cUIP_SelectBox::SB_RIGHT_PRESSED, c.look == 3);
        b->RefreshLook();
        ASSERT_EQ(b->Draw(), 1);
        const std::vector<UI_PanelQuad> quads = Quads(*b);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_FLOAT_EQ(quads[0].x0, c.left_x);
        EXPECT_FLOAT_EQ(quads[0].width, c.left_w);
        EXPECT_FLOAT_EQ(quads[1].x0, c.right_x);
        EXPECT_FLOAT_EQ(quads[0].u0, c.u0 / 512 + kHalfTexel);
    }
}

TEST_F(SelectBox, CopiesTakeTheirTextAndBindingButNotTheFontOrIcon) {
    Page(2, page, 512);
    WB_MenuSelectBoxBlock block = ItemBound();
    block.bits = 2u | 0x40u | 0x80u;
    ASSERT_EQ(LoadMenu(SelectMenu(block)), 1);
    cUIP_SelectBox* b = Find(1);
    b->SetText("Shown");
    cUI_Picture picture;
    // Set to something other than the default 1, so that the last check shows it was left behind.
    picture.uv[2] = 0.5f;
    b->OnSetBitmap(picture);
    std::unique_ptr<cUI_Base> clone(b->Clone());
    auto* copy = dynamic_cast<cUIP_SelectBox*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // The stored text is already in capitals and is copied as it is, so it reads "SHOWN" although
    // the copy lacks the upper case flag.
    EXPECT_EQ(copy->GetText(), "SHOWN");
    EXPECT_EQ(copy->GetTextAlign(), 2);
    EXPECT_NE(copy->GetBoxFlags() & cUIP_SelectBox::SB_COUNTER, 0u);
    EXPECT_EQ(copy->GetBoxFlags() & cUIP_SelectBox::SB_UPPER, 0u) << "upper case stays the destination's";
    EXPECT_EQ(copy->GetItemField(), 41);
    EXPECT_FLOAT_EQ(copy->GetIconUV()[2], 1) << "the icon rectangle stays the destination's";
}

TEST_F(SelectBox, SeededMutationsRefuseOrLoadWellFormed) {
    Page(2, page, 512);
    const std::vector<uint8_t> good = WB_BuildMenuFile(SelectMenu(ItemBound()));
    std::mt19937 random(139);
    int loaded = 0;
    // Set once before the loop, so that each box that still has its store binding gets ten items
    // to step through.
    TenItems(3);
    for (int round = 0; round < 1200; ++round) {
        const std::vector<uint8_t> bad = UI_MutatedFile(good, random);
        BPC_Error().ResetForTests();
        scene.Reset();
        if (scene.LoadMenuImage(bad.data(), bad.size(), "selects.mnb") == 0) {
            // A refused menu must not leave some of its elements in the scene.
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* b = dynamic_cast<cUIP_SelectBox*>(e);
            if (b == nullptr) continue;
            // Runs a loaded box through its whole course: fill, step, placing, batch and drawing,
            // each of which relies on the one before.
            b->SetElementFlags(b->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
            b->RefreshNDS();
            b->OnRight(1, 0);
            b->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
            scene.GetLayerSystem().RebuildStatic();
            scene.GetLayerSystem().AssignBatch(b);
            b->Draw();
            // Three is the bar style's number of pieces, left, middle and right; the arrow style
            // has two, and damaged data must not add more.
            EXPECT_LE(Quads(*b).size(), 3u);
        }
    }
    // If every image were refused, the checks inside the loop would not have run at all.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
