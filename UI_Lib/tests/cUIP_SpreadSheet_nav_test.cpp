/** @file cUIP_SpreadSheet_nav_test.cpp Spreadsheets moved over by keys and pointer, accepting and leaving through a
 * column, picking up and swapping rows, and the focus. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UI_Fakes.h"
#include "UI_PanelFixture.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_CursorClump.h"
#include "cUIP_DragIcon.h"
#include "cUIP_GameLink.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_DataStoreLink.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ToolTipLink.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
// The list and the cells are two fields of one context. SetUp gives kListField a store and
// registers a primer for kCellField, while NavMenu and NavColumn write the same numbers into the
// menu, so all of these have to agree.
constexpr uint32_t kListField = 40, kListContext = 3, kCellField = 41;
constexpr uint16_t kItemType = 7003;
// The sheet's place in the view: its top left corner.
constexpr float kLeft = 200, kTop = 186;
// With its gap a column takes 124, so the three columns end 372 from the sheet's left edge. The
// remaining 28 of the 400 wide sheet belong to no column, and the tests use them for clicks that
// miss.
constexpr float kColumnWidth = 120, kColumnGap = 4;

// Cells show their row's item and link to it.
int32_t NavCellPrimer(cNDS_Prime* p) {
    p->linked_id = p->source_id;
    p->text = "row";
    return 1;
}

// `selectable` becomes the lowest flag bit of the cell and `exit` the column's options. An exit of
// 3 is followed through outputs[3] of the scene's flow node; 0 stands for a column that leads
// nowhere.
WB_MenuColumn NavColumn(uint16_t item, bool selectable, uint32_t exit) {
    WB_MenuColumn c;
    c.width = static_cast<uint32_t>(kColumnWidth);
    c.gap = static_cast<uint32_t>(kColumnGap);
    c.options = exit;
    c.id = cID(K::PCColumn, item).GetValue();
    c.header.string = 1;
    c.cell.kind = 1;
    c.cell.flag_bits = selectable ? 1u : 0u;
    c.cell.height = 20;
    c.cell.nds_field = kCellField;
    c.cell.nds_context = kListContext;
    return c;
}

// Columns: 0 plain, 1 selectable with exit 3, 2 selectable.
WB_MenuPage NavPage(uint16_t id) {
    WB_MenuPage page;
    page.name = 1;
    page.id = cID(K::PCPage, id).GetValue();
    // Column ids are the page's id times ten plus the column's place: page 6 has 60, 61 and 62,
    // page 7 starts at 70. No two columns of a menu share an id that way.
    page.columns = {NavColumn(static_cast<uint16_t>(id * 10), false, 0), NavColumn(static_cast<uint16_t>(id * 10 + 1), true, 3),
                    NavColumn(static_cast<uint16_t>(id * 10 + 2), true, 0)};
    return page;
}

// Item 1: the sheet (ten rows a page at the height of 228); 2: the element it passes its selection to.
WB_Menu NavMenu(int pages, uint32_t height) {
    WB_Menu menu;
    menu.strings = {"", "Name"};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 64;
    menu.layers.push_back(layer);
    WB_MenuNode sheet;
    sheet.id = cID(K::PCSpreadSheet, 1).GetValue();
    sheet.flags = (1u << 1) | (1u << 2);
    // These are the sheet's centre. With 400 by 228 the corner is at 400 - 200 = 200 and 300 - 114
    // = 186, which are kLeft and kTop. A different height moves the top edge, so kTop holds only
    // for 228.
    sheet.x = 400;
    sheet.y = 300;
    sheet.width = 400;
    sheet.height = height;
    // The context sits in the low six bits and the field above them: 3 | (40 << 6) = 2563.
    sheet.binding.key = kListContext | (kListField << 6);
    sheet.binding.target_id = cID(K::Poly, 2).GetValue();
    WB_MenuSheet block;
    // Page ids count up from 6, so the sheet with three pages has 6, 7 and 8.
    for (int i = 0; i < pages; ++i) block.pages.push_back(NavPage(static_cast<uint16_t>(6 + i)));
    sheet.body = WB_BuildMenuSheetBlock(WB_MenuFrameBlock{}, block);
    menu.nodes.push_back(sheet);
    WB_MenuNode target;
    target.id = cID(K::Poly, 2).GetValue();
    target.flags = (1u << 1) | (1u << 2);
    menu.nodes.push_back(target);
    return menu;
}

// Fixture that puts one sheet over a generated list. SetUp installs the fakes and the primers,
// Fresh builds the sheet a case starts from, and the static helpers read or clear what a move
// leaves behind.
class SheetInput : public UI_PanelTest {
protected:
    void SetUp() override {
        UI_PanelTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before `ui` is used.
        if (HasFatalFailure()) return;
        flow.open_menus = 1;
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        ASSERT_EQ(ui.GetNDS()->Register_Primer(kListContext, kCellField, NavCellPrimer), 1);
        stores.field_flags[kListField] = cUI_DataStoreLink::FIELD_STORE;
        // The lambda reads `items` when the store is primed, not when it is assigned. Changing
        // `items` and loading the menu again is therefore enough to get a list of another length.
        stores.store_primer = [this](cNDS_Store* store) {
            store->Create_Store(cNDS_Base_Store::ID);
            store->Clear();
            store->Get_ID_List()->Resize(items);
            for (int32_t i = 0; i < items; ++i) store->Get_ID_List()->Add(Item(i));
            return 1;
        };
        UI_DragIcon().Reset();
    }
    // Undoes SetUp before the base class tears down. The fakes are members of the fixture and a
    // game link lives on the stack of the test that set it, so none of these pointers may stay
    // registered for the next test.
    void TearDown() override {
        UI_DragIcon().Reset();
        UI_SetGameLink(nullptr);
        ui.SetCurrentScene(nullptr);
        ui.SetReadyCheck(nullptr);
        ui.SetFlow(nullptr);
        UI_PanelTest::TearDown();
    }
    // Rows count from 0 and ids from 1, so row 4 holds the item with id 5. The tests compare
    // against Item(offset + row), never against a bare id.
    static cID Item(int32_t row) { return cID(kItemType, static_cast<uint16_t>(row + 1)); }
    // A fresh sheet of `count` items, at row `row` of the page with the list from `offset`, cursor on column 1.
    cUIP_SpreadSheet* Fresh(int32_t count, int16_t row = 0, int32_t offset = 0, int pages = 1) {
        // The reset destroys the sheet of the previous call, so a pointer from an earlier Fresh
        // must not be used after the next one. `items` and `height` have to be set before the menu
        // loads, as the list and the sheet are built from them.
        scene.Reset();
        items = count;
        // Failure is answered with null because the ASSERT macros only work in functions that
        // return void. Each caller asserts on the pointer instead.
        if (LoadMenu(NavMenu(pages, height)) != 1) return nullptr;
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(scene.FindElementByID(cID(K::PCSpreadSheet, 1)));
        if (sheet == nullptr) return nullptr;
        sheet->RefreshNDS();
        sheet->SetListData(offset);
        sheet->SetCursorColumn(1);
        sheet->SetCursorRow(row);
        return sheet;
    }
    // The order is column, visible row, list offset. The row is relative to the window, so the
    // item under the cursor is the third number plus the second: {1, 9, 3} is item 12.
    static std::vector<int32_t> PlaceOf(const cUIP_SpreadSheet& sheet) {
        return {sheet.GetCursorColumn(), sheet.GetCursorRow(), sheet.GetDataIndex()};
    }
    // Newly built cells may already carry marks, so a test clears them right before the action
    // whose marks it wants to see.
    static void ClearMarks(cUIP_SpreadSheet& sheet) {
        for (int32_t c = 0; c < sheet.GetColumnCount(); ++c)
            for (int32_t r = 0; r < sheet.GetRows(); ++r) {
                sheet.GetCell(c, r)->SetNeedsPriming(false);
                sheet.GetCell(c, r)->SetNeedsRebuild(false);
            }
    }
    // The visible rows whose cells in every column are marked for priming again.
    static std::vector<int32_t> MarkedRows(cUIP_SpreadSheet& sheet) {
        std::vector<int32_t> marked;
        for (int32_t r = 0; r < sheet.GetRows(); ++r) {
            bool all = true;
            // A row counts only when each of its columns is marked; a single marked cell, such as
            // the one under the cursor, does not put its row on the list.
            for (int32_t c = 0; c < sheet.GetColumnCount(); ++c) all = all && sheet.GetCell(c, r)->NeedsPriming();
            if (all) marked.push_back(r);
        }
        return marked;
    }

    FakeFlow flow;
    FakeReadyCheck ready;
    int32_t items = 30;
    uint32_t height = 228;
};

enum class NavMove { DOWN, UP, PAGE_DOWN, PAGE_UP, HOME, END };

// Runs one table entry as a pressed key. `n` is the number of rows for DOWN and UP; the other
// moves ignore it.
int32_t NavApply(cUIP_SpreadSheet& sheet, NavMove move, int32_t n) {
    switch (move) {
        case NavMove::DOWN: return sheet.MoveDown(1, static_cast<float>(n));
        case NavMove::UP: return sheet.MoveUp(1, static_cast<float>(n));
        case NavMove::PAGE_DOWN: return sheet.PageDown(1, 0);
        case NavMove::PAGE_UP: return sheet.PageUp(1, 0);
        case NavMove::HOME: return sheet.MoveToFirstRow();
        case NavMove::END: return sheet.MoveToLastRow();
    }
    // Not reached for a listed move. The -1 differs from both answers the tables expect, 0 and 1,
    // so a move added without its case would show up as a failure.
    return -1;
}
}  // namespace

// Each case starts a fresh sheet with ten visible rows, which makes 30 - 10 = 20 the last offset.
// A step that runs past the page shifts the window by the whole step and puts the cursor on the
// last row: row 8 at offset 4 moved down by 3 gives row 9 at offset 7, item 16 and not 15. Page
// moves keep the row until the window can move no further, and only then take the cursor to the
// first or last row.
TEST_F(SheetInput, RowMovesKeepTheCursorOnTheDataAndShiftTheWindow) {
    const struct Case {
        const char* what;
        int32_t items;
        int16_t row;
        int32_t offset;
        NavMove move;
        int32_t n;
        int32_t answer;
        int32_t row_after, offset_after;
    } cases[] = {
        {"inside the page", 30, 3, 0, NavMove::DOWN, 1, 1, 4, 0},
        {"past the last visible row the window moves by one", 30, 9, 0, NavMove::DOWN, 1, 1, 9, 1},
        {"past the page by three", 30, 8, 4, NavMove::DOWN, 3, 1, 9, 7},
        {"down by three near the end stops at the last full page", 30, 8, 18, NavMove::DOWN, 3, 1, 9, 20},
        {"at the end of the data the key falls through", 30, 9, 20, NavMove::DOWN, 1, 0, 9, 20},
        {"a short list's last row", 5, 4, 0, NavMove::DOWN, 1, 0, 4, 0},
        {"up inside the page", 30, 5, 0, NavMove::UP, 3, 1, 2, 0},
        {"up past the first row", 30, 0, 5, NavMove::UP, 1, 1, 0, 4},
        {"up past the first row by more than the offset", 30, 1, 2, NavMove::UP, 4, 1, 0, 0},
        {"up at the top falls through", 30, 0, 0, NavMove::UP, 1, 0, 0, 0},
        {"page down a whole page", 30, 2, 0, NavMove::PAGE_DOWN, 0, 1, 2, 10},
        {"page down to the last window", 30, 2, 15, NavMove::PAGE_DOWN, 0, 1, 2, 20},
        {"page down on the last window", 30, 2, 20, NavMove::PAGE_DOWN, 0, 1, 9, 20},
        {"page down in a short list", 5, 0, 0, NavMove::PAGE_DOWN, 0, 1, 4, 0},
        {"page up by the offset", 30, 6, 3, NavMove::PAGE_UP, 0, 1, 6, 0},
        {"page up at the top", 30, 6, 0, NavMove::PAGE_UP, 0, 1, 0, 0},
        {"home", 30, 5, 12, NavMove::HOME, 0, 1, 0, 0},
        {"end", 30, 0, 0, NavMove::END, 0, 1, 9, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUIP_SpreadSheet* sheet = Fresh(c.items, c.row, c.offset);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetRows(), 10);
        // Checks the starting place, so that a wrong setup is not mistaken for a wrong move.
        ASSERT_EQ(PlaceOf(*sheet), (std::vector<int32_t>{1, c.row, c.offset}));
        // The cell drawn on the second row before the move; a window moved by one shows it on the first.
        cUIP_Field* second = sheet->GetCell(1, 1);
        EXPECT_EQ(NavApply(*sheet, c.move, c.n), c.answer);
        EXPECT_EQ(PlaceOf(*sheet), (std::vector<int32_t>{1, c.row_after, c.offset_after}));
        // The store's cursor 0 counts through the whole list, not through the visible rows: row 9
        // at offset 7 is 16 there.
        EXPECT_EQ(sheet->GetStore()->GetTyped()->Get_Cursor(0), c.offset_after + c.row_after) << "the store follows";
        EXPECT_EQ(sheet->GetLinkedField(), Item(c.offset_after + c.row_after));
        // The same cell object is expected one row higher, which shows that the cells are moved
        // along with the window and not just refilled where they stand.
        if (c.offset_after == c.offset + 1) {
            EXPECT_EQ(sheet->GetCell(1, 0), second) << "the cells moved up a row";
        }
        if (c.offset_after == c.offset) {
            EXPECT_EQ(sheet->GetCell(1, 1), second) << "the cells stayed";
        }
        // The selection reaches the target element.
        EXPECT_EQ(scene.FindElementByID(cID(K::Poly, 2))->GetLinkedField(), sheet->GetLinkedField());
    }
}

// Two separate rules: a pending scroll request swallows moves, and with smooth scrolling on, a
// move past the page only files such a request and leaves the window where it is.
TEST_F(SheetInput, MovesWaitForAScrollRequestAndSmoothScrollingAsksForOne) {
    cUIP_SpreadSheet* sheet = Fresh(30, 9, 0);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->StartScrollTo(4, 0, nullptr), 1);
    // The answer is 1 although nothing moves, so the key counts as taken and does not fall through
    // to another element.
    for (NavMove move : {NavMove::DOWN, NavMove::UP}) EXPECT_EQ(NavApply(*sheet, move, 1), 1);
    EXPECT_EQ(sheet->MoveLeft(1, 1), 1);
    EXPECT_EQ(PlaceOf(*sheet), (std::vector<int32_t>{1, 9, 0})) << "nothing moves while the request is pending";
    // A target of -1 means no request. Without clearing it the next move would be swallowed like
    // the ones above.
    sheet->SetScrollRequest(-1, 0, nullptr);
    sheet->SetSmoothScroll(true);
    EXPECT_EQ(sheet->MoveDown(1, 1), 1);
    EXPECT_EQ(sheet->GetScrollTarget(), 10) << "a page on";
    EXPECT_EQ(sheet->GetDataIndex(), 0) << "the window moves as the request is carried out";
    sheet->SetScrollRequest(-1, 0, nullptr);
    sheet->SetListData(20);
    // Asking for 20 rows up from offset 20 still gives a target of 20 - 10 = 10: a smooth scroll
    // goes one page at a time, whatever the size of the step.
    EXPECT_EQ(sheet->MoveUp(1, 20), 1);
    EXPECT_EQ(sheet->GetScrollTarget(), 10);
    EXPECT_EQ(sheet->GetScrollValue(), 9) << "landing on the page's last row";
}

// The keys of a line-up change in order: down past the page, a page down, a pick, up twice and the drop; the
// cursor bar and the held-row marker are on the rows the keys left them on.
TEST_F(SheetInput, AKeySequenceMovesTheCursorBarAndTheHeldRowMarker) {
    cUIP_SpreadSheet* sheet = Fresh(30, 0, 0);
    ASSERT_NE(sheet, nullptr);
    sheet->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
    // This replaces the sheet's flags outright, where other tests add to those it has.
    sheet->SetSheetFlags(cUIP_SpreadSheet::SHEET_ROW_CURSOR | cUIP_SpreadSheet::SHEET_PICK_ROWS | cUIP_SpreadSheet::SHEET_SWAP_ROWS);
    sheet->SetFocusable(1);
    // The centre of a visible row's bar.
    auto row_centre = [](int32_t row) { return kTop + 28 + 20.0f * static_cast<float>(row) + 10; };
    // Answers the height of the clump's bar, or -1 when it is hidden or cannot be placed; -1
    // matches no row's centre.
    auto bar_at = [](cUIP_CursorClump& clump) {
        cUIP_CursorClump::Bar bar;
        return clump.IsShown() != 0 && clump.Place(bar) ? bar.y : -1.0f;
    };
    // Nine steps bring the cursor from row 0 to row 9, the other three move the window, which ends
    // at offset 3.
    for (int i = 0; i < 12; ++i) sheet->OnDown(1, 1);
    EXPECT_EQ(PlaceOf(*sheet), (std::vector<int32_t>{1, 9, 3}));
    EXPECT_EQ(bar_at(sheet->GetCursor()), row_centre(9));
    sheet->OnPageDown(1);
    EXPECT_EQ(sheet->GetDataIndex(), 13);
    // Picking happens as the key is released, hence the 0. The held row is kept as a place in the
    // list: offset 13 plus row 9 is 22.
    sheet->OnEdit(0);
    ASSERT_EQ(sheet->GetHeldRow(), 22);
    sheet->OnUp(1, 1);
    // A release between two presses must not count as a step, so the cursor goes up two rows, from
    // 9 to 7.
    sheet->OnUp(0, 1);
    sheet->OnUp(1, 1);
    EXPECT_EQ(bar_at(sheet->GetCursor()), row_centre(7));
    // The marker is placed from the held place in the list, 22 - 13 = row 9, and so does not
    // follow the cursor.
    EXPECT_EQ(bar_at(sheet->GetHeldRowMarker()), row_centre(9)) << "the marker stays on the held row";
    // The second edit drops the held row on the cursor's, 13 + 7 = 20, and the items at 20 and 22
    // change places.
    sheet->OnEdit(0);
    EXPECT_EQ(sheet->GetHeldRow(), -1);
    EXPECT_EQ(sheet->GetHeldRowMarker().IsShown(), 0);
    EXPECT_EQ(sheet->GetStore()->GetAt(20), Item(22).GetValue());
    EXPECT_EQ(sheet->GetStore()->GetAt(22), Item(20).GetValue());
}

// Columns 1 and 2 are selectable, 0 is plain. The table asks the two search functions directly,
// the moves after it go through the cursor.
TEST_F(SheetInput, ColumnStepsSkipPlainColumnsAndNeverWrap) {
    cUIP_SpreadSheet* sheet = Fresh(30, 2, 0);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetColumnLimit(), 3);
    const struct Case {
        int32_t from, previous, next;
    } cases[] = {{-1, 1, 1}, {0, -1, 1}, {1, -1, 2}, {2, 1, -1}, {3, 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(sheet->PreviousSelectableColumn(c.from), c.previous);
        EXPECT_EQ(sheet->NextSelectableColumn(c.from), c.next);
    }
    // With a limit of 2 the selectable column 2 is no longer reachable from 1, because only
    // columns below the limit count.
    sheet->SetColumnLimit(2);
    EXPECT_EQ(sheet->NextSelectableColumn(1), -1) << "nothing at or beyond the column limit";
    sheet->SetColumnLimit(3);
    EXPECT_EQ(sheet->MoveRight(1, 1), 1);
    EXPECT_EQ(sheet->GetCursorColumn(), 2);
    EXPECT_EQ(sheet->MoveRight(1, 1), 0) << "the key falls through on the last column";
    EXPECT_EQ(sheet->GetCursorColumn(), 2);
    EXPECT_EQ(sheet->MoveLeft(1, 1), 1);
    EXPECT_EQ(sheet->MoveLeft(1, 1), 0) << "the plain first column is never taken";
    EXPECT_EQ(sheet->GetCursorColumn(), 1);
    EXPECT_EQ(sheet->GetCursorRow(), 2) << "column moves keep the row";
}

// One sheet goes through all the steps, so each starts on the page where the one before ended and
// their order matters.
TEST_F(SheetInput, PageKeysStepThroughPagesButNotWhileARowIsHeld) {
    cUIP_SpreadSheet* sheet = Fresh(30, 2, 0, 3);
    ASSERT_NE(sheet, nullptr);
    sheet->SetSheetFlags(sheet->GetSheetFlags() | cUIP_SpreadSheet::SHEET_ROW_CURSOR | cUIP_SpreadSheet::SHEET_PAGE_KEYS);
    // Finds the current page's place among the sheet's pages, or -1 if it is none of them.
    auto page = [&] {
        for (int32_t i = 0; i < sheet->GetPageCount(); ++i)
            if (sheet->GetPageAt(i) == sheet->GetCurrentPage()) return i;
        return -1;
    };
    const struct Step {
        bool right, held;
        int32_t page_after;
    } steps[] = {{false, false, 0}, {true, false, 1}, {true, true, 1}, {true, false, 2},
                 {true, false, 2}, {false, true, 2}, {false, false, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.page_after) + (s.right ? " right" : " left") + (s.held ? " held" : ""));
        sheet->SetHeldRow(s.held ? 4 : -1);
        // The answer is 1 in each step, also where the page does not change: with page keys on,
        // left and right are always used up here.
        EXPECT_EQ(s.right ? sheet->OnRight(1, 1) : sheet->OnLeft(1, 1), 1);
        EXPECT_EQ(page(), s.page_after);
    }
}

// Each case starts at row 4 with offset 5. The first argument of a slot is 1 as the key goes down
// and 0 as it comes up; a release is answered with 1 but moves nothing.
TEST_F(SheetInput, KeySlotsActOnTheKeyGoingDown) {
    const struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers, which lets the
        // table name the slot to call.
        int32_t (*press)(cUIP_SpreadSheet&);
        int32_t answer;
        int32_t row_after, offset_after;
    } cases[] = {
        {"down released", [](cUIP_SpreadSheet& s) { return s.OnDown(0, 1); }, 1, 4, 5},
        {"down pressed", [](cUIP_SpreadSheet& s) { return s.OnDown(1, 2); }, 1, 6, 5},
        {"up pressed", [](cUIP_SpreadSheet& s) { return s.OnUp(1, 1); }, 1, 3, 5},
        {"a line down moves up", [](cUIP_SpreadSheet& s) { return s.OnLineDown(1, 2); }, 1, 2, 5},
        {"a line up moves down", [](cUIP_SpreadSheet& s) { return s.OnLineUp(1, 1); }, 1, 5, 5},
        {"a line of 0", [](cUIP_SpreadSheet& s) { return s.OnLineUp(1, 0); }, 0, 4, 5},
        {"page down released", [](cUIP_SpreadSheet& s) { return s.OnPageDown(0); }, 1, 4, 5},
        {"page down pressed", [](cUIP_SpreadSheet& s) { return s.OnPageDown(1); }, 1, 4, 15},
        {"page up pressed", [](cUIP_SpreadSheet& s) { return s.OnPageUp(1); }, 1, 4, 0},
        {"home", [](cUIP_SpreadSheet& s) { return s.OnHome(1); }, 1, 0, 0},
        {"end", [](cUIP_SpreadSheet& s) { return s.OnEnd(1); }, 1, 9, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUIP_SpreadSheet* sheet = Fresh(30, 4, 5);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(c.press(*sheet), c.answer);
        EXPECT_EQ(PlaceOf(*sheet), (std::vector<int32_t>{1, c.row_after, c.offset_after}));
    }
}

// Clicks are measured from a header strip of 20. For the first case y is 186 + 20 + 60 + 5 = 271,
// and 271 - 206 = 65 falls in row 3. The gap belongs to the column on its left, so x = 571 is
// still column 2. A click that hits no cell leaves the cursor at column 2, row 6, yet is answered
// with 1 all the same.
TEST_F(SheetInput, AClickSelectsTheCellUnderThePointerBelowTheHeaderStrip) {
    const struct Case {
        const char* what;
        float x, y;
        int32_t column, row;
    } cases[] = {
        {"second column, fourth row", kLeft + kColumnWidth + kColumnGap + 10, kTop + 20 + 3 * 20 + 5, 1, 3},
        {"third column's gap, first row", kLeft + 3 * (kColumnWidth + kColumnGap) - 1, kTop + 20, 2, 0},
        {"first column", kLeft + 1, kTop + 20 + 9 * 20 + 19, 0, 9},
        {"inside the header strip", kLeft + 130, kTop + 19, 2, 6},
        {"right of the columns", kLeft + 3 * (kColumnWidth + kColumnGap) + 1, kTop + 60, 2, 6},
        {"below the last row", kLeft + 130, kTop + 20 + 10 * 20, 2, 6},
        {"left of the sheet", kLeft - 1, kTop + 60, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUIP_SpreadSheet* sheet = Fresh(30, 6, 2);
        ASSERT_NE(sheet, nullptr);
        sheet->SetCursorColumn(2);
        // The element's position is its centre, so half its size is taken off. This ties kLeft and
        // kTop to the sheet that was really built; the click points mean nothing if they differ.
        ASSERT_EQ(sheet->GetPositionEx(false).x - sheet->GetScaledWidth() / 2, kLeft);
        ASSERT_EQ(sheet->GetPositionEx(false).y - sheet->GetScaledHeight() / 2, kTop);
        EXPECT_EQ(sheet->OnClick(0, c.x, c.y), 1);
        EXPECT_EQ(PlaceOf(*sheet), (std::vector<int32_t>{c.column, c.row, 2}));
        EXPECT_EQ(sheet->GetLinkedField(), Item(2 + c.row));
    }
}

// Unlike a single click, a double click is measured from the full header of 28 and refuses plain
// columns. With y = 186 + 27 = 213 a click would take row 0, but the double click answers 0 and
// leaves the cursor on row 6.
TEST_F(SheetInput, ADoubleClickAcceptsASelectableCellAndLeavesThroughItsColumnsExit) {
    FakeFlowNode node(cID(K::FlowBox, 1)), next(cID(K::FlowBox, 2));
    // Column 1 has exit 3, so output 3 of the scene's node names the node that is opened. Both
    // nodes have to be in flow.nodes to be found by their ids.
    node.outputs[3] = next.id;
    flow.nodes = {&node, &next};
    const float second_column = kLeft + kColumnWidth + kColumnGap + 10;
    const float third_column = kLeft + 2 * (kColumnWidth + kColumnGap) + 10;
    const struct Case {
        const char* what;
        float x, y;
        bool row_cursor;
        int32_t answer;
        bool leaves;
        int32_t row_after;
    } cases[] = {
        {"a selectable cell with an exit", second_column, kTop + 28 + 2 * 20 + 1, false, 1, true, 2},
        {"above the header's height", second_column, kTop + 27, false, 0, false, 6},
        {"a plain column", kLeft + 10, kTop + 28 + 2 * 20 + 1, false, 0, false, 6},
        {"right of the columns", kLeft + 390, kTop + 60, false, 0, false, 6},
        {"a selectable column without an exit", third_column, kTop + 28 + 20, false, 1, false, 1},
        {"a row cursor takes the first selectable column", kLeft + 10, kTop + 28 + 4 * 20, true, 1, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUIP_SpreadSheet* sheet = Fresh(30, 6, 2);
        ASSERT_NE(sheet, nullptr);
        scene.SetFlowNode(&node);
        // The fake flow lives as long as the fixture and collects what was opened, so each case
        // empties it before counting.
        flow.opened.clear();
        // With the row cursor the column under the pointer does not matter: a point in the plain
        // column 0 is taken as column 1, whose exit is then followed.
        if (c.row_cursor) sheet->SetSheetFlags(sheet->GetSheetFlags() | cUIP_SpreadSheet::SHEET_ROW_CURSOR);
        EXPECT_EQ(sheet->OnDoubleClick(), 0) << "no click yet, no place";
        EXPECT_EQ(sheet->DoubleClickAt(c.x, c.y), c.answer);
        EXPECT_EQ(sheet->GetCursorRow(), c.row_after);
        // Fatal on purpose, since the next lines index the first entry.
        ASSERT_EQ(flow.opened.size(), c.leaves ? 1u : 0u);
        if (c.leaves) {
            EXPECT_EQ(flow.opened[0].node, &next);
            EXPECT_EQ(flow.opened[0].context, Item(2 + c.row_after)) << "the cell's item goes with it";
            EXPECT_EQ(sheet->GetLinkedField(), Item(2 + c.row_after));
        }
        // The scene outlives the node, which is a local of this test.
        scene.SetFlowNode(nullptr);
    }
    // The double click of the view comes where the click before it was.
    cUIP_SpreadSheet* sheet = Fresh(30, 6, 2);
    ASSERT_NE(sheet, nullptr);
    scene.SetFlowNode(&node);
    flow.opened.clear();
    // y is 275 here. Below the strip of 20 that is 69 / 20, row 3; below the header of 28 it is 61
    // / 20, row 3 again. The click and the double click thus agree, and offset 2 makes it item 5.
    sheet->OnClick(0, second_column, kTop + 28 + 3 * 20 + 1);
    EXPECT_EQ(sheet->OnDoubleClick(), 1);
    ASSERT_EQ(flow.opened.size(), 1u);
    EXPECT_EQ(flow.opened[0].context, Item(5));
    scene.SetFlowNode(nullptr);
}

// A game whose answers the test sets through its fields. It finds whatever player it is asked for,
// and only the one equal to `substituted` has come off.
class NavFixtureGame : public cUIP_GameLink {
public:
    bool IsUserSidePlaying() const override { return playing; }
    UIP_SquadPlayerFacts FindSquadPlayer(cID player) const override {
        UIP_SquadPlayerFacts facts;
        facts.found = true;
        facts.substituted = player == substituted;
        return facts;
    }
    int32_t CountUserSubstitutions() const override { return substitutions; }
    bool IsUnplayedFixture(cID id) const override { return id == unplayed; }
    bool playing = false;
    int32_t substitutions = 0;
    cID substituted, unplayed;
};

// Exit opens the next node in either case. What an unplayed fixture changes is only whether the
// sheet takes over the item under its cursor.
TEST_F(SheetInput, AFixtureStillToBePlayedIsNotTakenOnTheWayOut) {
    FakeFlowNode node(cID(K::FlowBox, 1)), next(cID(K::FlowBox, 2));
    node.outputs[3] = next.id;
    flow.nodes = {&node, &next};
    NavFixtureGame game;
    game.unplayed = Item(4);
    UI_SetGameLink(&game);
    cUIP_SpreadSheet* sheet = Fresh(30, 4, 0);
    ASSERT_NE(sheet, nullptr);
    scene.SetFlowNode(&node);
    // Item 20 is neither under the cursor nor visible, so finding it afterwards proves that Exit
    // did not write item 4 into the sheet.
    sheet->SetLinkedField(Item(20));
    EXPECT_EQ(sheet->Exit(), 0);
    ASSERT_EQ(flow.opened.size(), 1u);
    EXPECT_EQ(sheet->GetLinkedField(), Item(20)) << "the sheet keeps its item";
    sheet->SetCursorRow(5);
    // The answer is 0 even though the sheet leaves; the list of opened nodes, not the return
    // value, tells whether it did. This is the second one.
    EXPECT_EQ(sheet->Exit(), 0);
    EXPECT_EQ(sheet->GetLinkedField(), Item(5));
    // Only a selectable column with an exit leaves.
    sheet->SetCursorColumn(2);
    sheet->Exit();
    // Column 2 is selectable but has no exit, so the count stays at the two from before.
    EXPECT_EQ(flow.opened.size(), 2u);
    scene.SetFlowNode(nullptr);
}

// Follows one sheet through picks, a put-down and two swaps, so each block builds on the list the
// one before left. In the store, cursor 0 is the selection while nothing is held, cursor 1 the
// moving cursor while a row is held and cursor 2 the held row; those not in use are -1.
TEST_F(SheetInput, PickingARowTwicePutsItDownAndPickingAnotherSwapsThem) {
    cUIP_SpreadSheet* sheet = Fresh(30, 2, 0);
    ASSERT_NE(sheet, nullptr);
    sheet->SetSheetFlags(sheet->GetSheetFlags() | cUIP_SpreadSheet::SHEET_PICK_ROWS | cUIP_SpreadSheet::SHEET_SWAP_ROWS);
    cNDS_Base_Store* store = sheet->GetStore()->GetTyped();
    EXPECT_EQ(sheet->OnEdit(1), 1);
    EXPECT_EQ(sheet->GetHeldRow(), -1) << "the key going down does nothing";
    EXPECT_EQ(sheet->OnEdit(0), 1);
    EXPECT_EQ(sheet->GetHeldRow(), 2);
    EXPECT_EQ(store->Get_Cursor(2), 2);
    EXPECT_EQ(store->Get_Cursor(0), -1);
    EXPECT_EQ(sheet->OnEdit(0), 1);
    EXPECT_EQ(sheet->GetHeldRow(), -1) << "the same row again puts it down";
    EXPECT_EQ(store->Get_Cursor(0), 2);
    EXPECT_EQ(store->Get_Cursor(1), -1);
    EXPECT_EQ(store->Get_Cursor(2), -1);
    EXPECT_EQ(sheet->GetStore()->GetAt(2), Item(2).GetValue()) << "nothing swapped";

    sheet->OnEdit(0);
    sheet->MoveDown(1, 3);
    ASSERT_EQ(sheet->GetCursorRow(), 5);
    EXPECT_EQ(store->Get_Cursor(1), 5) << "the keyboard's cursor while a row is held";
    // Building and moving leave marks of their own; after this only the swap's remain.
    ClearMarks(*sheet);
    EXPECT_EQ(sheet->OnEdit(0), 1);
    EXPECT_EQ(sheet->GetStore()->GetAt(2), Item(5).GetValue());
    EXPECT_EQ(sheet->GetStore()->GetAt(5), Item(2).GetValue());
    // Just the two swapped rows are primed again, not the whole page.
    EXPECT_EQ(MarkedRows(*sheet), (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(sheet->GetHeldRow(), -1);
    // The store's selection goes back to 2, where the row was picked up, while the sheet's own
    // cursor stays on row 5: the next pick takes row 5.
    EXPECT_EQ(store->Get_Cursor(0), 2);
    EXPECT_EQ(store->Get_Cursor(1), -1);
    EXPECT_EQ(store->Get_Cursor(2), -1);
    // A pick, a put-down, another pick and the swap have happened by now, and one sound in all was
    // played.
    EXPECT_EQ(link.sounds, (std::vector<uint16_t>{cUIP_SpreadSheet::SELECT_SOUND}));

    // Accepting drops as well; back releases the hold; without picking the edit key does nothing.
    sheet->OnEdit(0);
    sheet->MoveUp(1, 1);
    EXPECT_EQ(sheet->OnAccept(1, 0), 0) << "the key going down";
    EXPECT_EQ(sheet->OnAccept(0, 0), 1);
    EXPECT_EQ(sheet->GetStore()->GetAt(4), Item(2).GetValue());
    EXPECT_EQ(sheet->GetStore()->GetAt(5), Item(4).GetValue());
    sheet->OnEdit(0);
    EXPECT_EQ(sheet->OnBack(1), 1);
    EXPECT_EQ(sheet->GetHeldRow(), 4);
    // Releasing back lets go of the row but answers 0, so the key is still free for whatever else
    // listens to it.
    EXPECT_EQ(sheet->OnBack(0), 0);
    EXPECT_EQ(sheet->GetHeldRow(), -1);
    sheet->SetSheetFlags(sheet->GetSheetFlags() & ~cUIP_SpreadSheet::SHEET_PICK_ROWS);
    EXPECT_EQ(sheet->OnEdit(0), 1);
    EXPECT_EQ(sheet->GetHeldRow(), -1);
}

// During a match the line-up refuses to pick up a player who has come off, and after three
// substitutions any row of the bench. The bench starts at 11: offset 1 plus row 9 is 10, still a
// starter, and offset 10 plus row 1 is 11, the first bench row.
TEST_F(SheetInput, TheLineUpKeepsItsSubstitutedPlayersAndFullBenchInAMatch) {
    NavFixtureGame game;
    game.playing = true;
    game.substituted = Item(3);
    UI_SetGameLink(&game);
    const struct Case {
        const char* what;
        int32_t substitutions;
        int16_t row;
        int32_t offset;
        bool picked;
    } cases[] = {
        {"a player who came off", 0, 3, 0, false},
        {"a bench row after three substitutions", 3, 1, 10, false},
        {"a starter after three substitutions", 3, 9, 1, true},
        {"a bench row before", 2, 1, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.substitutions = c.substitutions;
        cUIP_SpreadSheet* sheet = Fresh(18, c.row, c.offset);
        ASSERT_NE(sheet, nullptr);
        sheet->SetSheetFlags(sheet->GetSheetFlags() | cUIP_SpreadSheet::SHEET_PICK_ROWS | cUIP_SpreadSheet::SHEET_SWAP_ROWS);
        // The field is changed only after Fresh, so the list is still filled from kListField and
        // the sheet merely takes itself for the line-up from here on.
        sheet->GetNDSID().SetContextField(kListContext, cUIP_SpreadSheet::LINE_UP_FIELD);
        EXPECT_EQ(sheet->OnEdit(0), 1);
        EXPECT_EQ(sheet->GetHeldRow(), c.picked ? c.offset + c.row : -1);
    }
}

TEST_F(SheetInput, ASwapInTheLineUpAfterThreeSubstitutionsMarksTheBench) {
    NavFixtureGame game;
    game.playing = true;
    UI_SetGameLink(&game);
    // The header of 28 and 18 rows of 20 make 388, enough to show the whole squad. MarkedRows
    // looks at visible rows only, so the bench has to be on the page. It must be set before Fresh
    // builds the menu.
    height = 28 + 18 * 20;
    const struct Case {
        int32_t substitutions;
        std::vector<int32_t> marked;
    } cases[] = {{2, {2, 5}}, {3, {2, 5, 11, 12, 13, 14, 15}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.substitutions);
        game.substitutions = c.substitutions;
        cUIP_SpreadSheet* sheet = Fresh(18, 2, 0);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetRows(), 18);
        sheet->SetSheetFlags(sheet->GetSheetFlags() | cUIP_SpreadSheet::SHEET_PICK_ROWS | cUIP_SpreadSheet::SHEET_SWAP_ROWS);
        sheet->GetNDSID().SetContextField(kListContext, cUIP_SpreadSheet::LINE_UP_FIELD);
        sheet->OnEdit(0);
        sheet->MoveDown(1, 3);
        ClearMarks(*sheet);
        EXPECT_EQ(sheet->OnEdit(0), 1);
        EXPECT_EQ(sheet->GetHeldRow(), -1);
        EXPECT_EQ(MarkedRows(*sheet), c.marked);
    }
}

// Counts the pop-ups alive, which lets a test see that a closed one was deleted and not just
// hidden.
int g_nav_tips = 0;

// An information pop-up whose answer to every key the test sets.
class NavTip : public cUI_Base {
public:
    NavTip() { ++g_nav_tips; }
    ~NavTip() override { --g_nav_tips; }
    int32_t OnLeft(int32_t, float) override { return answer; }
    // Counts and answers at once, so the first press gives 1 and counts as taken.
    int32_t OnDown(int32_t, float) override { return ++downs; }
    int32_t OnAccept(int32_t, float) override { return answer; }
    int32_t answer = 0;
    int32_t downs = 0;
};

class NavTips : public cUI_ToolTipLink {
public:
    bool UserHasClub() override { return club; }
    cUI_Base* ShowForElement(cID item, cUI_Base& element) override {
        shown.push_back(item);
        // The sheet that asked becomes the owner and deletes the pop-up when it closes. `last` is
        // only a view of it and must not be followed after that.
        auto* tip = new NavTip();
        tip->SetScene(element.GetScene());
        last = tip;
        return tip;
    }
    void Place(cUI_Base&) override { ++placed; }
    bool club = true;
    std::vector<cID> shown;
    int placed = 0;
    NavTip* last = nullptr;
};

// The cursor is on row 3 at offset 2, so the pop-up is about item 5. The key acts on release and
// is answered with 1 even when nothing opens.
TEST_F(SheetInput, TheInformationKeyTogglesAPopUpThatTakesTheKeys) {
    NavTips tips;
    UI_SetToolTipLink(&tips);
    cUIP_SpreadSheet* sheet = Fresh(30, 3, 2);
    ASSERT_NE(sheet, nullptr);
    tips.club = false;
    EXPECT_EQ(sheet->OnInfo(0, 0), 1);
    EXPECT_EQ(sheet->GetInfoPopup(), nullptr) << "no club, no information";
    tips.club = true;
    EXPECT_EQ(sheet->OnInfo(1, 0), 1);
    EXPECT_EQ(sheet->GetInfoPopup(), nullptr) << "the key going down";
    EXPECT_EQ(sheet->OnInfo(0, 0), 1);
    ASSERT_NE(sheet->GetInfoPopup(), nullptr);
    EXPECT_EQ(tips.shown, (std::vector<cID>{Item(5)}));
    EXPECT_EQ(tips.placed, 1);
    EXPECT_TRUE(sheet->GetInfoPopup()->IsFocusable());
    EXPECT_EQ(sheet->OnInfo(0, 0), 1);
    EXPECT_EQ(sheet->GetInfoPopup(), nullptr);
    EXPECT_EQ(g_nav_tips, 0) << "closed and deleted";

    // While open the pop-up takes the direction keys; left it does not take closes it.
    sheet->OnInfo(0, 0);
    EXPECT_EQ(sheet->OnDown(1, 1), 1);
    EXPECT_EQ(tips.last->downs, 1);
    EXPECT_EQ(sheet->GetCursorRow(), 3);
    // The pop-up answers 0 to left. The sheet then closes it and still answers 1, so the key does
    // not move the cursor as well.
    EXPECT_EQ(sheet->OnLeft(1, 1), 1);
    EXPECT_EQ(sheet->GetInfoPopup(), nullptr);
    // Accepting: a refusal keeps it open, 999 closes it and primes the sheet again.
    sheet->OnInfo(0, 0);
    EXPECT_EQ(sheet->OnAccept(0, 0), 0);
    ASSERT_NE(sheet->GetInfoPopup(), nullptr);
    tips.last->answer = 999;
    // The flag is cleared first, so that finding it set afterwards can only come from the accept.
    sheet->SetElementFlags(sheet->GetElementFlags() & ~cUI_Base::EF_NEEDS_REFRESH);
    EXPECT_EQ(sheet->OnAccept(0, 0), 999);
    EXPECT_EQ(sheet->GetInfoPopup(), nullptr);
    EXPECT_NE(sheet->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);
    // Back and a click close it too.
    sheet->OnInfo(0, 0);
    EXPECT_EQ(sheet->OnBack(0), 1);
    EXPECT_EQ(sheet->GetInfoPopup(), nullptr);
    sheet->OnInfo(0, 0);
    // The point lies in row 4, (100 - 20) / 20, so a click that also selected would have moved the
    // cursor off row 3.
    EXPECT_EQ(sheet->OnClick(0, kLeft + 10, kTop + 100), 1);
    EXPECT_EQ(sheet->GetInfoPopup(), nullptr);
    EXPECT_EQ(sheet->GetCursorRow(), 3) << "the click only closed the pop-up";
    sheet->OnInfo(0, 0);
    EXPECT_EQ(g_nav_tips, 1);
    scene.Reset();
    EXPECT_EQ(g_nav_tips, 0) << "the sheet's end closes it";
    UI_SetToolTipLink(nullptr);
}

// Pointing and the information key come as a pair: PointInfoAt brings the cursor to the row under
// the pointer and answers 1 if that changed the row, then OnInfo opens or closes the pop-up for
// the cursor's row. A different row therefore ends with its own pop-up open, while the row already
// explained ends with none.
TEST_F(SheetInput, ThePointersInfoExplainsTheRowUnderThePointer) {
    NavTips tips;
    UI_SetToolTipLink(&tips);
    // The cursor on column 2, row 3 (item 5); the rows below the 20-pixel header strip.
    const auto row_y = [](int32_t row) { return kTop + 20 + static_cast<float>(row) * 20 + 5; };
    const float column_0 = kLeft + 10, column_1 = kLeft + kColumnWidth + kColumnGap + 10, column_2 = kLeft + 2 * (kColumnWidth + kColumnGap) + 10;
    const struct Case {
        const char* what;
        bool open_before;  // a pop-up open on the cursor row before the click
        float x, y;
        int32_t moved;
        std::vector<int32_t> place;  // column, row, list offset after the click
        bool open_after;
        std::vector<cID> shown;
    } cases[] = {
        {"another row", false, column_2, row_y(6), 1, {2, 6, 2}, true, {Item(8)}},
        {"another row and column", false, column_1, row_y(0), 1, {1, 0, 2}, true, {Item(2)}},
        {"a plain column keeps the cursor's column", false, column_0, row_y(7), 1, {2, 7, 2}, true, {Item(9)}},
        {"the cursor row itself", false, column_2, row_y(3), 0, {2, 3, 2}, true, {Item(5)}},
        {"another row while one is explained", true, column_2, row_y(8), 1, {2, 8, 2}, true, {Item(5), Item(10)}},
        {"the explained row again closes it", true, column_2, row_y(3), 0, {2, 3, 2}, false, {Item(5)}},
        {"below the rows", false, column_2, kTop + 20 + 10 * 20 + 5, 0, {2, 3, 2}, true, {Item(5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUIP_SpreadSheet* sheet = Fresh(30, 3, 2);
        ASSERT_NE(sheet, nullptr);
        sheet->SetCursorColumn(2);
        // Emptied before the pop-up that may be open beforehand, so that one's item is the first
        // on the list in those cases.
        tips.shown.clear();
        if (c.open_before) {
            ASSERT_EQ(sheet->OnInfo(0, 0), 1);
        }
        EXPECT_EQ(sheet->PointInfoAt(c.x, c.y), c.moved);
        EXPECT_EQ(PlaceOf(*sheet), c.place);
        EXPECT_EQ(sheet->OnInfo(0, c.y), 1);
        EXPECT_EQ(sheet->GetInfoPopup() != nullptr, c.open_after);
        EXPECT_EQ(tips.shown, c.shown);
        sheet->ClosePopup();
    }
    UI_SetToolTipLink(nullptr);
}

TEST_F(SheetInput, DraggingHoldsTheCursorRowOnce) {
    cUIP_SpreadSheet* sheet = Fresh(30, 3, 4);
    ASSERT_NE(sheet, nullptr);
    // The held row is the cursor's, offset 4 plus row 3, and not one worked out from the pointer.
    // The pointer's place only goes to the icon, whose matrix has its translation in elements 12
    // and 13.
    EXPECT_EQ(sheet->OnMouseMoveRow(250, 260), 1);
    EXPECT_EQ(sheet->GetHeldRow(), 7);
    EXPECT_EQ(UI_DragIcon().IsShown(), 1);
    EXPECT_EQ(UI_DragIcon().GetDragged(), sheet);
    EXPECT_EQ(UI_DragIcon().GetTransform()[12], 250);
    EXPECT_EQ(UI_DragIcon().GetTransform()[13], 260);
    EXPECT_EQ(sheet->OnMouseMoveRow(1, 1), 0) << "a row is held already";
    EXPECT_EQ(UI_DragIcon().GetTransform()[12], 250);
    EXPECT_EQ(sheet->OnInfo(0, 0), 1);
    EXPECT_EQ(sheet->GetInfoPopup(), nullptr) << "no pop-up while the drag icon shows";
    cUIP_SpreadSheet* short_list = Fresh(3, 2, 0);
    ASSERT_NE(short_list, nullptr);
    // Row 2 at offset 3 would be item 5 of a list of 3, so there is nothing to hold.
    short_list->SetListData(3);
    EXPECT_EQ(short_list->OnMouseMoveRow(1, 1), 0) << "no row past the data";
}

// Three parts: gaining the focus, the rule for being navigable, and the point from which focus
// moves are measured.
TEST_F(SheetInput, TheFocusPutsTheCursorOnASelectableColumnAndOnlyASheetWithRowsIsNavigable) {
    cUIP_SpreadSheet* sheet = Fresh(30, 3, 0);
    ASSERT_NE(sheet, nullptr);
    // Column 0 is plain and cannot keep the cursor. On gaining the focus the sheet moves it to
    // column 1, marks the cell there and passes the row's item to the target element.
    sheet->SetCursorColumn(0);
    ClearMarks(*sheet);
    EXPECT_EQ(sheet->OnFocusGained(), 1);
    EXPECT_EQ(sheet->GetCursorColumn(), 1);
    EXPECT_TRUE(sheet->GetCell(1, 3)->NeedsPriming());
    EXPECT_EQ(scene.FindElementByID(cID(K::Poly, 2))->GetLinkedField(), Item(3));
    const struct Case {
        const char* what;
        bool focusable, always;
        int32_t items;
        int32_t navigable;
    } cases[] = {
        {"not focusable", false, true, 30, 0},
        {"always navigable", true, true, 0, 1},
        {"with rows", true, false, 30, 1},
        {"empty", true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUIP_SpreadSheet* s = Fresh(c.items);
        ASSERT_NE(s, nullptr);
        s->SetFocusable(c.focusable ? 1 : 0);
        s->SetOption24(c.always ? 1 : 0);
        EXPECT_EQ(s->IsNavigable(), c.navigable);
    }
    // Focus moves measure from the cursor cell once drawn; a cursor outside the cells leaves the place alone.
    cUIP_SpreadSheet* drawn = Fresh(30, 2, 0);
    ASSERT_NE(drawn, nullptr);
    drawn->SetFocusable(1);
    drawn->Draw();
    const ZVec3f at = drawn->FocusPosition();
    // A cell's drawn place is relative to the sheet's top left corner, so the corner is added to
    // compare it with a point in the view.
    EXPECT_EQ(at.x, kLeft + drawn->GetCell(1, 2)->GetDrawnX());
    EXPECT_EQ(at.y, kTop + drawn->GetCell(1, 2)->GetDrawnY());
    // Column 7 does not exist in a sheet of three, so there is no cursor cell and the answer falls
    // back to the sheet's own position.
    drawn->SetCursorColumn(7);
    EXPECT_EQ(drawn->FocusPosition().x, drawn->GetPositionEx(false).x);
}

}  // namespace KT_UNITY_FILE
}  // namespace
