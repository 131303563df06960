/** @file cAPP_Panels_test.cpp Row drags on the line-up spreadsheet: started and let go by the panel kinds, and
 * carried through the game view from the press to the release. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "UI_Fakes.h"
#include "UI_NameHash.h"
#include "UI_PanelFixture.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cAPP_Panels.h"
#include "cAPP_View.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_DragIcon.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Base.h"
#include "cUI_DataStoreLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
constexpr uint32_t kDragListField = 40, kDragContext = 3, kDragCellField = 41;
constexpr int32_t kDragPlayers = 14;
// The sheet is centred at (400, 300), 400 x 228: its rows, 20 pixels high, start 20 pixels below its top (186).
constexpr float kDragX = 260, kDragTop = 186, kDragRowHeight = 20, kDragStrip = 20;

float RowY(int32_t row) { return kDragTop + kDragStrip + kDragRowHeight * static_cast<float>(row) + kDragRowHeight / 2; }

int32_t DragCellPrimer(cNDS_Prime* p) {
    p->linked_id = p->source_id;
    p->text = "player";
    return 1;
}

// One page of one selectable column.
WB_Menu DragMenu() {
    WB_Menu menu;
    menu.strings = {"", "Name"};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 64;
    menu.layers.push_back(layer);
    WB_MenuNode node;
    node.id = cID(K::PCSpreadSheet, 1).GetValue();
    node.flags = (1u << 1) | (1u << 2);
    node.x = 400;
    node.y = 300;
    node.width = 400;
    node.height = 228;
    node.binding.key = kDragContext | (kDragListField << 6);
    WB_MenuColumn column;
    column.width = 300;
    column.id = cID(K::PCColumn, 60).GetValue();
    column.header.string = 1;
    column.cell.kind = 1;
    column.cell.flag_bits = 1;
    column.cell.height = 20;
    column.cell.nds_field = kDragCellField;
    column.cell.nds_context = kDragContext;
    WB_MenuPage page;
    page.name = 1;
    page.id = cID(K::PCPage, 6).GetValue();
    page.columns = {column};
    WB_MenuSheet block;
    block.pages = {page};
    node.body = WB_BuildMenuSheetBlock(WB_MenuFrameBlock{}, block);
    menu.nodes.push_back(node);
    return menu;
}

class RowDrag : public UI_PanelTest {
protected:
    void SetUp() override {
        UI_PanelTest::SetUp();
        if (HasFatalFailure()) return;
        flow.open_menus = 1;
        flow.active = &node;
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        scene.SetFlowNode(&node);
        UI_DragIcon().Reset();
        ASSERT_EQ(ui.GetNDS()->Register_Primer(kDragContext, kDragCellField, DragCellPrimer), 1);
        stores.field_flags[kDragListField] = cUI_DataStoreLink::FIELD_STORE;
        stores.store_primer = [](cNDS_Store* store) {
            store->Create_Store(cNDS_Base_Store::ID);
            store->Clear();
            store->Get_ID_List()->Resize(kDragPlayers);
            for (int32_t i = 0; i < kDragPlayers; ++i) store->Get_ID_List()->Add(Player(i));
            return 1;
        };
        ASSERT_EQ(LoadMenu(DragMenu()), 1);
        sheet = dynamic_cast<cUIP_SpreadSheet*>(scene.FindElementByID(cID(K::PCSpreadSheet, 1)));
        ASSERT_NE(sheet, nullptr);
        sheet->SetNameHash(UI_NameHash("SS_LineUp_Drag"));
        sheet->SetSheetFlags(sheet->GetSheetFlags() | cUIP_SpreadSheet::SHEET_PICK_ROWS |
                             cUIP_SpreadSheet::SHEET_SWAP_ROWS);
        sheet->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
        sheet->RefreshNDS();
        sheet->SetCursorColumn(0);
        scene.AddToPointerList(sheet);
        scene.MarkChanged();
        ASSERT_EQ(sheet->GetStore()->GetCount(), kDragPlayers);
    }
    void TearDown() override {
        UI_DragIcon().Reset();
        ui.SetCurrentScene(nullptr);
        ui.SetReadyCheck(nullptr);
        ui.SetFlow(nullptr);
        UI_PanelTest::TearDown();
    }
    static cID Player(int32_t row) { return cID(UI_KTCORE_TYPEID_Player, static_cast<uint16_t>(row + 1)); }
    std::vector<uint16_t> Order() const {
        std::vector<uint16_t> order;
        for (int32_t i = 0; i < kDragPlayers; ++i) order.push_back(cID::FromValue(sheet->GetStore()->GetAt(i)).GetItemIndex());
        return order;
    }
    static std::vector<uint16_t> Swapped(int32_t a, int32_t b) {
        std::vector<uint16_t> order;
        for (int32_t i = 0; i < kDragPlayers; ++i) order.push_back(static_cast<uint16_t>(i + 1));
        std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
        return order;
    }

    FakeFlow flow;
    FakeReadyCheck ready;
    FakeFlowNode node{cID(K::FlowBox, 1)};
    cUIP_SpreadSheet* sheet = nullptr;
};
}  // namespace

TEST_F(RowDrag, TheDragStartHoldsTheSheetsCursorRowAndTheReleaseElsewhereLetsItGo) {
    cAPP_Panels panels;
    sheet->SetListData(2);
    sheet->SetCursorRow(3);
    panels.Start_Row_Drag(sheet, 250, 260);
    EXPECT_EQ(sheet->GetHeldRow(), 5) << "the cursor row of the list";
    EXPECT_EQ(UI_DragIcon().IsShown(), 1);
    EXPECT_EQ(UI_DragIcon().GetDragged(), sheet);
    EXPECT_EQ(UI_DragIcon().GetTransform()[12], 250.0f);
    EXPECT_EQ(UI_DragIcon().GetTransform()[13], 260.0f);
    EXPECT_EQ(sheet->GetStore()->GetSelectedAt(2), 0u) << "no player in the third selection: the icon may follow";
    // A second start while a row is held changes nothing.
    sheet->SetCursorRow(1);
    panels.Start_Row_Drag(sheet, 10, 10);
    EXPECT_EQ(sheet->GetHeldRow(), 5);
    panels.Clear_Held_Row(sheet);
    EXPECT_EQ(sheet->GetHeldRow(), -1);
    EXPECT_EQ(Order(), Swapped(0, 0)) << "letting go swaps nothing";

    // Elements of other kinds, and none, are left alone.
    cUI_Base plain;
    UI_DragIcon().Reset();
    panels.Start_Row_Drag(&plain, 5, 5);
    panels.Start_Row_Drag(nullptr, 5, 5);
    panels.Clear_Held_Row(&plain);
    panels.Clear_Held_Row(nullptr);
    EXPECT_EQ(UI_DragIcon().IsShown(), 0);
}

// The view with the panel kinds' own drags: pressed on a row, dragged (the icon following the pointer) and released
// on another row swaps the two; a drag released off the sheet holds nothing and swaps nothing.
TEST_F(RowDrag, AViewDragSwapsTheRowItIsDroppedOnAndOneDroppedElsewhereLetsGo) {
    cAPP_View view;
    ASSERT_EQ(view.Hit_Test(kDragX, RowY(2)), sheet);
    view.Left_Down(kDragX, RowY(2));
    view.Mouse_Move(kDragX, RowY(2), true);
    ASSERT_TRUE(view.Is_Dragging());
    EXPECT_EQ(sheet->GetHeldRow(), 2);
    for (int32_t row : {3, 4, 5}) {
        view.Mouse_Move(kDragX + 5, RowY(row), true);
        EXPECT_EQ(UI_DragIcon().GetTransform()[13], RowY(row)) << "the icon follows the pointer";
    }
    view.Left_Up(kDragX, RowY(5));
    EXPECT_FALSE(view.Is_Dragging());
    EXPECT_EQ(sheet->GetHeldRow(), -1);
    EXPECT_EQ(sheet->GetCursorRow(), 5);
    EXPECT_EQ(Order(), Swapped(2, 5));

    // Again from row 5, released off the sheet.
    view.Left_Down(kDragX, RowY(5));
    view.Mouse_Move(kDragX, RowY(5), true);
    ASSERT_TRUE(view.Is_Dragging());
    EXPECT_EQ(sheet->GetHeldRow(), 5) << "a second drag starts after the first";
    view.Mouse_Move(900, 650, true);
    view.Left_Up(900, 650);
    EXPECT_FALSE(view.Is_Dragging());
    EXPECT_EQ(sheet->GetHeldRow(), -1);
    EXPECT_EQ(Order(), Swapped(2, 5));
}

// A swap by a drag leaves the store's selection where a swap by the edit key leaves it: the row the held player
// came from (the panels beside the line-up show the selected player).
TEST_F(RowDrag, ADraggedSwapSelectsTheRowTheEditKeysSwapWould) {
    const std::pair<int32_t, int32_t> drags[] = {{2, 5}, {5, 2}, {0, 7}, {7, 0}};
    for (const auto& [from, to] : drags) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        const cNDS_Base_Store* typed = sheet->GetStore()->GetTyped();
        ASSERT_NE(typed, nullptr);
        sheet->SetCursorRow(from);
        sheet->OnEdit(0);
        sheet->SetCursorRow(to);
        sheet->OnEdit(0);
        ASSERT_EQ(Order(), Swapped(from, to));
        const int32_t by_keys = typed->Get_Cursor(0);
        ASSERT_EQ(by_keys, from);
        sheet->SetCursorRow(from);
        sheet->OnEdit(0);
        sheet->SetCursorRow(to);
        sheet->OnEdit(0);
        ASSERT_EQ(Order(), Swapped(0, 0));

        cAPP_View view;
        view.Left_Down(kDragX, RowY(from));
        view.Mouse_Move(kDragX, RowY(from), true);
        view.Mouse_Move(kDragX + 5, RowY(to), true);
        view.Left_Up(kDragX, RowY(to));
        ASSERT_EQ(Order(), Swapped(from, to));
        EXPECT_EQ(typed->Get_Cursor(0), by_keys);
        EXPECT_EQ(sheet->GetStore()->GetSelectedAt(0), Player(to).GetValue());
        // Back as it was for the next case.
        sheet->SetCursorRow(from);
        sheet->OnEdit(0);
        sheet->SetCursorRow(to);
        sheet->OnEdit(0);
        ASSERT_EQ(Order(), Swapped(0, 0));
    }
}

// The game's panel kinds under the view: a row dragged past the sheet's bottom edge scrolls it a line at each move
// until its last row shows, past its top edge back again; dropped where nothing is, no row moves and the window
// stays where the drag left it.
TEST_F(RowDrag, ARowDraggedPastAnEdgeScrollsTheSheetALineAndDroppedOnNothingStays) {
    cAPP_Game_Panels panels;
    cAPP_View view(&panels);
    const int32_t last = kDragPlayers - sheet->GetRows();
    ASSERT_GT(last, 1) << "a list longer than its page";
    view.Left_Down(kDragX, RowY(2));
    view.Mouse_Move(kDragX, RowY(2), true);
    ASSERT_TRUE(view.Is_Dragging());
    const float above = sheet->GetTop() - 10, below = sheet->GetBottom() + 10;
    view.Mouse_Move(kDragX, above, true);
    EXPECT_EQ(sheet->GetDataIndex(), 0) << "nothing above the first row";
    for (int32_t step = 1; step <= last + 2; ++step) {
        view.Mouse_Move(kDragX, below, true);
        EXPECT_EQ(sheet->GetDataIndex(), std::min(step, last)) << "one line a move, to the last page";
    }
    view.Mouse_Move(kDragX, RowY(3), true);
    EXPECT_EQ(sheet->GetDataIndex(), last) << "inside the sheet nothing scrolls";
    view.Mouse_Move(kDragX, above, true);
    view.Mouse_Move(kDragX, above, true);
    EXPECT_EQ(sheet->GetDataIndex(), last - 2);
    EXPECT_EQ(sheet->GetHeldRow(), 2) << "the row picked is still held";
    EXPECT_EQ(UI_DragIcon().GetTransform()[13], above) << "the icon follows the pointer";

    view.Left_Up(900, 650);
    EXPECT_FALSE(view.Is_Dragging());
    EXPECT_EQ(UI_DragIcon().IsShown(), 0);
    EXPECT_EQ(sheet->GetHeldRow(), -1);
    EXPECT_EQ(Order(), Swapped(0, 0)) << "no row moved";
    EXPECT_EQ(sheet->GetDataIndex(), last - 2);
}

// The drag icon shown on a sheet without a drag of the view, released over nothing: the icon leaves the sheet and
// the sheet lets its row go. Elements of other kinds, and none, are left alone by every operation.
TEST_F(RowDrag, AnIconReleasedOverNothingLeavesTheSheetAndItsRowsAsTheyWere) {
    cAPP_Game_Panels panels;
    cAPP_View view(&panels);
    sheet->SetCursorRow(4);
    panels.Start_Row_Drag(sheet, 300, 300);
    ASSERT_EQ(sheet->GetHeldRow(), 4);
    ASSERT_FALSE(view.Is_Dragging());
    view.Left_Up(900, 650);
    EXPECT_EQ(UI_DragIcon().IsShown(), 0);
    EXPECT_EQ(UI_DragIcon().GetDragged(), nullptr);
    EXPECT_EQ(sheet->GetHeldRow(), -1);
    EXPECT_EQ(Order(), Swapped(0, 0));

    cUI_Base plain;
    const uint32_t flags = plain.GetElementFlags();
    for (cUI_Base* e : {&plain, static_cast<cUI_Base*>(nullptr)}) {
        panels.Cancel_Row_Drag(e);
        panels.Scroll_Line(e, true);
        panels.Scroll_Line(e, false);
        panels.Next_Tab(e);
        panels.Prev_Tab(e);
        panels.Select_Box_Wheel(e);
    }
    EXPECT_EQ(plain.GetElementFlags(), flags);
}

}  // namespace KT_UNITY_FILE
}  // namespace
