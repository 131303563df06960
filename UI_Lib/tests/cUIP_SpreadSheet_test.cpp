/** @file cUIP_SpreadSheet_test.cpp Spreadsheets: their record and pages, priming their rows, the notice, scroll requests. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cRM_System.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_DataStoreLink.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
// The sheet and its cells are bound to the same store field, so one entry in the fake stores'
// field_flags and one store_primer serve the whole sheet.
constexpr uint32_t kSheetField = 40, kSheetContext = 3;

// The selectable flag sets bit 0 of the cell's flags. The priming test leans on it: after a reset
// the cursor lands on the first column that has the bit. The cell height of 20 is the template's
// row height, from which the sheet's visible rows are counted at load.
WB_MenuColumn SheetColumn(uint16_t item, bool selectable) {
    WB_MenuColumn c;
    c.width = 120;
    c.gap = 4;
    c.id = cID(K::PCColumn, item).GetValue();
    c.header.string = 1;
    c.cell.kind = 1;
    c.cell.flag_bits = selectable ? 1u : 0u;
    c.cell.height = 20;
    c.cell.nds_field = kSheetField;
    c.cell.nds_context = kSheetContext;
    return c;
}

// Column item numbers come from the page's: page 6 with two columns gets 60 and 61. Column 0 is
// made without the selectable bit and the later ones with it, so a reset cursor lands on column 1
// and not on 0.
WB_MenuPage SheetPage(uint16_t id, int columns) {
    WB_MenuPage page;
    page.name = 1;
    page.id = cID(K::PCPage, id).GetValue();
    for (int i = 0; i < columns; ++i) page.columns.push_back(SheetColumn(static_cast<uint16_t>(id * 10 + i), i > 0));
    // The key names the last column by its ID, so a page of three columns has its highlight at
    // index 2; a page without columns has no key.
    page.highlight_key = page.columns.empty() ? 0 : page.columns.back().id;
    return page;
}

// The parts of the sheet's node that tests vary; SheetMenu fixes the rest. As it stands it
// describes a sheet with no pages, no refresh period, no context slot and no linked element.
struct SheetShape {
    WB_MenuSheet sheet;
    int32_t period = 0;
    int32_t channel = -1;
    uint32_t linked = 0;
};

// Item 1: the sheet; 2: a menu for the notice; 3: a poly it may be linked to.
WB_Menu SheetMenu(const SheetShape& shape) {
    // The sheet must stay the first node, since two tests patch its raw record through
    // menu.nodes[0].
    WB_Menu menu;
    menu.strings = {"", "Name"};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 64;
    menu.layers.push_back(layer);
    WB_MenuNode sheet;
    sheet.id = cID(K::PCSpreadSheet, 1).GetValue();
    sheet.flags = (1u << 1) | (1u << 2);
    // The position is the sheet's centre. With a size of 400 by 300 its left edge is at 200 and
    // its top at 150, the numbers from which the drawing tests work out their places.
    sheet.x = 400;
    sheet.y = 300;
    sheet.width = 400;
    sheet.height = 300;
    // The context takes the low six bits and the field the bits above: 3 | (40 << 6) = 2563. It
    // has to agree with the separate nds_field and nds_context of the cells.
    sheet.binding.key = kSheetContext | (kSheetField << 6);
    sheet.binding.refresh_period = shape.period;
    sheet.binding.context_slot = shape.channel;
    sheet.binding.linked_id = shape.linked;
    sheet.body = WB_BuildMenuSheetBlock(WB_MenuFrameBlock{}, shape.sheet);
    menu.nodes.push_back(sheet);
    WB_MenuNode notice;
    notice.id = cID(K::Menu, 2).GetValue();
    notice.body = WB_BuildMenuMenuBlock(WB_MenuMenuBlock{});
    menu.nodes.push_back(notice);
    WB_MenuNode other;
    other.id = cID(K::Poly, 3).GetValue();
    other.flags = (1u << 1) | (1u << 2);
    menu.nodes.push_back(other);
    return menu;
}

// Loads a sheet into a scene whose flow, ready check and stores are fakes. A test describes a
// SheetShape, sets items, calls Load and then RefreshNDS, which fills the sheet's store through
// store_primer; cursor, scrolling and drawing are tested on the filled sheet.
class Sheets : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        flow.open_menus = 1;
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetDataStores(&stores);
        ui.SetCurrentScene(&scene);
        stores.field_flags[kSheetField] = cUI_DataStoreLink::FIELD_STORE;
        // Runs when a sheet primes and reads items at that moment, so a test changes the list by
        // setting items before the next RefreshNDS. Item numbers start at 1 while rows start at 0:
        // row 13 holds ID (7003, 14).
        stores.store_primer = [this](cNDS_Store* store) {
            store->Create_Store(cNDS_Base_Store::ID);
            store->Clear();
            store->Get_ID_List()->Resize(items);
            for (int32_t i = 0; i < items; ++i) store->Get_ID_List()->Add(cID(7003, static_cast<uint16_t>(i + 1)));
            return 1;
        };
    }
    // Takes things down in the reverse direction: the scene gives up its elements while the
    // stores, flow and links are still set. The scene link is held outside the fixture, so it must
    // be cleared before the member it points to is destroyed.
    void TearDown() override {
        ui.SetCurrentScene(nullptr);
        scene.Reset();
        ui.SetDataStores(nullptr);
        ui.SetReadyCheck(nullptr);
        ui.SetFlow(nullptr);
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // Answers nullptr when the menu is refused or item 1 is not a spreadsheet. The sheet belongs
    // to the scene: after scene.Reset(), which tests with several cases call before each Load, an
    // earlier pointer must not be used.
    cUIP_SpreadSheet* Load(const SheetShape& shape) {
        const std::vector<uint8_t> image = WB_BuildMenuFile(SheetMenu(shape));
        if (scene.LoadMenuImage(image.data(), image.size(), "sheet.mnb") != 1) return nullptr;
        return dynamic_cast<cUIP_SpreadSheet*>(scene.FindElementByID(cID(K::PCSpreadSheet, 1)));
    }
    // Page 6 with columns 60 and 61, of which the second alone is selectable.
    static SheetShape OnePage() {
        SheetShape shape;
        shape.sheet.pages = {SheetPage(6, 2)};
        return shape;
    }
    // The row counts from the top of the page and the offset is the list row shown there, so
    // column 1, row 4, offset 5 puts the cursor on list row 9.
    static void Place(cUIP_SpreadSheet& sheet, int16_t column, int16_t row, int32_t offset) {
        sheet.SetCursorColumn(column);
        sheet.SetCursorRow(row);
        sheet.SetListData(offset);
    }
    // Gives column, page row and first list row in the order Place takes them, so that one
    // comparison covers the whole place.
    static std::vector<int32_t> PlaceOf(cUIP_SpreadSheet& sheet) {
        return {sheet.GetCursorColumn(), sheet.GetCursorRow(), sheet.GetDataIndex()};
    }

    // Declared ahead of rm, which holds its address: members are destroyed in reverse order, so
    // the settings outlive the system that points to them.
    QualitySettings settings;
    cRM_System rm;
    FakeSceneLink link;
    FakeFlow flow;
    FakeReadyCheck ready;
    FakeDataStores stores;
    cUI_System ui;
    cUI_Scene scene;
    // The length of the list at the next priming. 25 is more than the 13 rows a page shows, which
    // leaves 12 rows to scroll.
    int32_t items = 25;
};
}  // namespace

// Loading alone is tested here, with no priming, so the row count still comes from the cell
// templates and not from the sheet's own row height.
TEST_F(Sheets, LoadsItsRecordPagesAndColumns) {
    SheetShape shape;
    shape.sheet.highlight = 7;
    shape.sheet.flags = (1u << 1) | (1u << 3) | (1u << 6);
    shape.sheet.header_height = 30;
    shape.sheet.row_height = 24;
    shape.sheet.plane_keys[0] = 2001;
    shape.sheet.plane_keys[1] = 500;  // neither none nor a group: none
    shape.sheet.empty_notice = cID(K::Menu, 2).GetValue();
    shape.sheet.pages = {SheetPage(6, 3), SheetPage(7, 1)};
    cUIP_SpreadSheet* sheet = Load(shape);
    ASSERT_NE(sheet, nullptr);
    // Flag 4 is not in the record and stays as a new sheet has it.
    EXPECT_EQ(sheet->GetSheetFlags(), (1u << 1) | (1u << 3) | (1u << 4) | (1u << 6));
    EXPECT_EQ(sheet->GetPanelFlags(), sheet->GetSheetFlags());
    EXPECT_EQ(sheet->GetHeaderHeightPixels(), 30);
    // The record's 24 is stored, yet the cells are still laid out by the template's 20 at this
    // point; the sheet's height reaches them when it primes.
    EXPECT_EQ(sheet->GetRowHeightPixels(), 24);
    EXPECT_EQ(sheet->GetPlaneKey(cUIP_SpreadSheet::KEY_SCROLL_BAR), 2001u);
    EXPECT_EQ(sheet->GetPlaneKey(cUIP_SpreadSheet::KEY_HEADER_BAND), 0u);
    EXPECT_EQ(sheet->GetEmptyNoticeID(), cID(K::Menu, 2));
    ASSERT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(sheet->GetCurrentPage(), sheet->GetPageAt(0));
    EXPECT_EQ(sheet->GetPageAt(2), nullptr);
    EXPECT_EQ(sheet->GetPageAt(-1), nullptr);
    ASSERT_EQ(sheet->GetColumnCount(), 3);
    EXPECT_EQ(sheet->GetColumns(), 3);
    // Page 6 names column 62 as its highlight, which is index 2 of 60, 61 and 62.
    EXPECT_EQ(sheet->GetHighlightColumn(), 2) << "the column the page's key names";
    // (300 - the header's 30) / 20-pixel template rows.
    EXPECT_EQ(sheet->GetRows(), 13);
    // The sheet's header height is handed on to its columns' headers.
    EXPECT_EQ(sheet->GetColumnAt(0)->GetHeader().GetHeight(), 30.0f);
    EXPECT_EQ(sheet->GetScrollBar().GetOwner(), sheet);
    EXPECT_EQ(sheet->GetScrollBar().GetElementID(), cID(K::PCScrollBar, 999));
    // Three columns of 4 + 120 fit the 400 pixels.
    EXPECT_EQ(sheet->LayoutColumns(), 3);
    EXPECT_EQ(sheet->GetColumnLimit(), 3);
    // Column count and highlight follow the selected page: page 7 has the single column 70, which
    // is also its highlight.
    sheet->SelectPage(sheet->GetPageAt(1));
    EXPECT_EQ(sheet->GetColumnCount(), 1);
    EXPECT_EQ(sheet->GetHighlightColumn(), 0);
}

TEST_F(Sheets, OddCountsAndHeightsLoadWithoutHarm) {
    // The expected rows are whole 20-pixel rows below the header: 300 / 20 = 15 without a strip,
    // and (300 - 28) / 20 = 13.6, cut to 13, with one of 28.
    const struct Case {
        const char* what;
        int32_t pages;
        int32_t header, row;
        int32_t rows;
    } cases[] = {
        {"no header strip", 1, 0, 20, 15},
        {"a row height of 0", 1, 28, 0, 13},
        {"a negative row height", 1, 28, -5, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetShape shape = OnePage();
        shape.sheet.header_height = c.header;
        shape.sheet.row_height = c.row;
        scene.Reset();
        cUIP_SpreadSheet* sheet = Load(shape);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetRows(), c.rows) << "cells built from the template's own rows";
        // Priming gives the templates the sheet's row height: none at all for a height that is no row.
        sheet->RefreshNDS();
        // A height of 0 or -5 must give no rows; dividing the page by it would fail or give a
        // negative count.
        if (c.row <= 0) {
            EXPECT_EQ(sheet->GetRows(), 0);
        }
    }
    // A negative page count is no pages.
    std::vector<uint8_t> image = WB_BuildMenuFile(SheetMenu(SheetShape{}));
    scene.Reset();
    cUIP_SpreadSheet* empty = nullptr;
    {
        WB_Menu menu = SheetMenu(SheetShape{});
        // The page count is the 32-bit value 24 bytes into the sheet's record. All bits set reads
        // as -1 when signed.
        BPC_PutU32(menu.nodes[0].body.data() + 24, 0xFFFFFFFFu);
        image = WB_BuildMenuFile(menu);
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "sheet.mnb"), 1);
        empty = dynamic_cast<cUIP_SpreadSheet*>(scene.FindElementByID(cID(K::PCSpreadSheet, 1)));
    }
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetPageCount(), 0);
    EXPECT_EQ(empty->RefreshNDS(), 0) << "a sheet without columns primes nothing";
    // Without a page there is no current column to draw, and Draw must still finish and answer 1.
    EXPECT_EQ(empty->Draw(), 1);
}

// Two refusals: one column past the limit of 50, and a page count that the record's bytes cannot
// hold.
TEST_F(Sheets, PagesOfMoreThanFiftyColumnsOrCutShortRefuseTheMenu) {
    SheetShape shape;
    shape.sheet.pages = {SheetPage(6, 51)};
    const std::vector<uint8_t> image = WB_BuildMenuFile(SheetMenu(shape));
    EXPECT_EQ(scene.LoadMenuImage(image.data(), image.size(), "sheet.mnb"), 0);
    EXPECT_NE(BPC_Error().GetCurrent(), BPC_ERR_OK);
    // The error stays set after a refused load, so it is cleared before the next step and again at
    // the end, to keep it out of later tests.
    BPC_Error().ResetForTests();
    // A page count far beyond the bytes is refused before any page is built.
    WB_Menu menu = SheetMenu(OnePage());
    // The largest positive count is used because a negative one is read as no pages and would
    // load.
    BPC_PutU32(menu.nodes[0].body.data() + 24, 0x7FFFFFFFu);
    const std::vector<uint8_t> huge = WB_BuildMenuFile(menu);
    EXPECT_EQ(scene.LoadMenuImage(huge.data(), huge.size(), "sheet.mnb"), 0);
    BPC_Error().ResetForTests();
}

// Damages a good image at random and checks that it is either refused or gives a sheet that can be
// primed, drawn and moved. The fixed seed gives the same sequence of numbers on each run, so a
// failing round can be repeated.
TEST_F(Sheets, SeededMutationsOfSheetMenusRefuseOrLoadWellFormed) {
    SheetShape shape;
    shape.sheet.pages = {SheetPage(6, 2), SheetPage(7, 3)};
    const std::vector<uint8_t> good = WB_BuildMenuFile(SheetMenu(shape));
    std::mt19937 random(132);
    int loaded = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = good;
        // Each round overwrites one to six bytes; a byte may be hit twice or get the value it had.
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // About one round in six also cuts the image short, to anything from nothing to one byte
        // less than its full length.
        if (random() % 6 == 0) bytes.resize(random() % bytes.size());
        BPC_Error().ResetForTests();
        scene.Reset();
        if (scene.LoadMenuImage(bytes.data(), bytes.size(), "sheet.mnb") != 1) continue;
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(e);
            // The cast also answers nullptr for a null entry of the table, so no separate check is
            // needed.
            if (sheet == nullptr) continue;
            EXPECT_LE(sheet->GetColumnCount(), 50);
            // Priming, drawing and moving make the sheet use the counts, heights and IDs it took
            // from the damaged record, which loading alone might not do.
            sheet->RefreshNDS();
            sheet->Draw();
            sheet->GoToRow(3);
        }
    }
    // Keeps the test from passing with nothing tested, as it would if every round were refused.
    EXPECT_GT(loaded, 0);
    BPC_Error().ResetForTests();
}

// Each case primes once, puts the cursor on list row 9, changes one condition and primes again.
// The place survives a periodic fill with at least as many items; the other conditions send it
// back to the top.
TEST_F(Sheets, PrimingKeepsOrResetsTheUsersPlace) {
    const struct Case {
        const char* what;
        int32_t period;
        bool raise_channel, prime_linked;
        int32_t items_after;
        std::vector<int32_t> place;
    } cases[] = {
        {"periodic, as many items", 1, false, false, 25, {1, 4, 5}},
        {"periodic, more items", 1, false, false, 40, {1, 4, 5}},
        // Back to the top, the cursor on the first column that shows a selection.
        {"periodic, fewer items", 1, false, false, 24, {1, 0, 0}},
        {"not periodic", 0, false, false, 25, {1, 0, 0}},
        {"periodic, the channel raised by another", 1, true, false, 25, {1, 0, 0}},
        {"periodic, the linked element primed", 1, false, true, 25, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetShape shape = OnePage();
        shape.period = c.period;
        shape.channel = 5;
        shape.linked = cID(K::Poly, 3).GetValue();
        scene.Reset();
        items = 25;
        cUIP_SpreadSheet* sheet = Load(shape);
        ASSERT_NE(sheet, nullptr);
        cUI_Base* other = scene.FindElementByID(cID(K::Poly, 3));
        ASSERT_NE(other, nullptr);
        // The linked element starts unprimed, so the first fill is the same in all cases and
        // setting the flag later counts as a fresh priming.
        other->SetElementFlags(other->GetElementFlags() & ~cUI_Base::EF_PRIMED);
        EXPECT_EQ(sheet->RefreshNDS(), 1);
        ASSERT_EQ(sheet->GetStore()->GetCount(), 25);
        EXPECT_EQ(sheet->GetDataResult(), 25);
        // List row 9 still exists in a list of 24, so the case with fewer items shows that the
        // shorter count itself resets the place, not a cursor left past the end.
        Place(*sheet, 1, 4, 5);
        sheet->SetHeldRow(9);
        ASSERT_EQ(PlaceOf(*sheet), (std::vector<int32_t>{1, 4, 5}));
        items = c.items_after;
        if (c.raise_channel) scene.SetContextElement(5, other);
        if (c.prime_linked) other->SetElementFlags(other->GetElementFlags() | cUI_Base::EF_PRIMED);
        // A sheet without a period has to be asked for its second fill; the periodic cases prime
        // again without the flag.
        if (c.period == 0) sheet->SetElementFlags(sheet->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        sheet->RefreshNDS();
        EXPECT_EQ(sheet->GetStore()->GetCount(), c.items_after);
        EXPECT_EQ(PlaceOf(*sheet), c.place);
        EXPECT_EQ(sheet->GetHeldRow(), c.period == 0 ? -1 : 9) << "only a fill that is not periodic drops the held row";
        // Every cell of the page primes again at its next draw.
        EXPECT_TRUE(sheet->GetCell(0, 3)->NeedsPriming());
    }
}

// The selected row is the page's offset plus the cursor's row. Moving the cursor must also reach
// the store's own cursor and the system's last selected ID.
TEST_F(Sheets, TheSelectionFollowsTheCursorIntoTheStore) {
    cUIP_SpreadSheet* sheet = Load(OnePage());
    ASSERT_NE(sheet, nullptr);
    sheet->RefreshNDS();
    // The offset goes first, because the cursor is bounded by the rows left below it.
    sheet->SetListData(10);
    sheet->SetCursorRow(3);
    EXPECT_EQ(sheet->GetSelectedRow(), 13);
    EXPECT_EQ(sheet->GetStore()->GetTyped()->Get_Cursor(0), 13);
    EXPECT_EQ(sheet->GetLinkedField(), cID(7003, 14));
    EXPECT_EQ(ui.GetNDS()->Get_Last_Selected_ID(), cID(7003, 14));
    // Past the list's end the cursor stops at its last row.
    sheet->SetCursorRow(40);
    // 25 items end at row 24, and 24 - 10 = 14. The bound is the list's end and not the page's,
    // which shows 13 rows.
    EXPECT_EQ(sheet->GetCursorRow(), 14);
    EXPECT_EQ(sheet->GetSelectedRow(), 24);
    sheet->GoToRow(30);
    EXPECT_EQ(sheet->GetSelectedRow(), 24);
    EXPECT_EQ(sheet->GetCursorColumn(), 0);
    sheet->GoToRow(6);
    EXPECT_EQ(sheet->GetSelectedRow(), 6);
    // Cells out of the table are none.
    EXPECT_NE(sheet->GetCell(1, 12), nullptr);
    EXPECT_EQ(sheet->GetCell(2, 0), nullptr);
    EXPECT_EQ(sheet->GetCell(0, 13), nullptr);
    EXPECT_EQ(sheet->GetCell(0, -1), nullptr);
    // A sheet without columns answers the cursor's row in the list.
    cUIP_SpreadSheet bare;
    bare.SetListData(3);
    bare.SetRows(10);
    bare.SetCursorColumn(4);
    EXPECT_EQ(bare.GetSelectedRow(), 3);
}

// The notice takes the place of the cursor and the scroll bar, so the two hide just when a notice
// is set and the list is empty. An empty list without a notice keeps both.
TEST_F(Sheets, TheEmptyListNoticeShowsExactlyWhileTheListIsEmpty) {
    const struct Case {
        const char* what;
        bool notice;
        int32_t items;
        bool notice_active, cursor;
    } cases[] = {
        {"no notice, an empty list", false, 0, false, true},
        {"no notice, items", false, 3, false, true},
        {"a notice, an empty list", true, 0, true, false},
        {"a notice, items", true, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetShape shape = OnePage();
        if (c.notice) shape.sheet.empty_notice = cID(K::Menu, 2).GetValue();
        scene.Reset();
        items = c.items;
        cUIP_SpreadSheet* sheet = Load(shape);
        ASSERT_NE(sheet, nullptr);
        cUI_Base* notice = scene.FindElementByID(cID(K::Menu, 2));
        ASSERT_NE(notice, nullptr);
        // A notice starts the wrong way round; without one the menu is the sheet's no concern.
        notice->SetActive(c.notice && c.items > 0 ? 1 : 0);
        sheet->RefreshNDS();
        sheet->Draw();
        EXPECT_EQ(notice->IsActive(), c.notice_active);
        EXPECT_EQ(sheet->IsCursorShown(), c.cursor);
        EXPECT_EQ(sheet->GetScrollBar().IsShown() != 0, c.cursor) << "the bar hides with the notice";
    }
    // A notice that names another kind of element is forgotten.
    SheetShape shape = OnePage();
    // Item 3 is a Poly and not a Menu. The sheet drops the ID when it looks it up and then behaves
    // as one without a notice, cursor shown, though the list is empty.
    shape.sheet.empty_notice = cID(K::Poly, 3).GetValue();
    scene.Reset();
    items = 0;
    cUIP_SpreadSheet* sheet = Load(shape);
    ASSERT_NE(sheet, nullptr);
    sheet->RefreshNDS();
    sheet->Draw();
    EXPECT_EQ(sheet->GetEmptyNoticeID(), cID());
    EXPECT_TRUE(sheet->IsCursorShown());
}

// First the range of rows a request may name, then a request carried out draw by draw.
TEST_F(Sheets, AScrollRequestIsTakenOnlyInRangeAndIsCarriedOutRowByRow) {
    cUIP_SpreadSheet* sheet = Load(OnePage());
    ASSERT_NE(sheet, nullptr);
    sheet->RefreshNDS();
    const struct Case {
        int32_t row;
        // The upper bound is the item count itself: 25 is taken though the last row is 24, and 26
        // is refused.
        int32_t taken;
    } cases[] = {{-1, 0}, {26, 0}, {25, 1}, {0, 1}, {5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(sheet->StartScrollTo(c.row, 2, nullptr), c.taken);
        EXPECT_EQ(sheet->GetScrollTarget(), c.taken != 0 ? c.row : -1);
        if (c.taken != 0) {
            // An accepted request starts the fade: level 255 with a floor of 0. A floor of -1,
            // seen at the end of this test, means that no fade is on.
            EXPECT_EQ(sheet->GetFadeFloor(), 0.0f);
            EXPECT_EQ(sheet->GetFadeLevel(), 255.0f);
            EXPECT_EQ(sheet->StartScrollTo(3, 0, nullptr), 0) << "one request at a time";
            // Withdraws the request, since a pending one would make the next case be refused
            // whatever its row.
            sheet->SetScrollRequest(-1, 0, nullptr);
        }
    }
    // Carried out a row a frame; the incoming rows prime again, the rest keep their cells.
    ASSERT_EQ(sheet->StartScrollTo(5, 0, nullptr), 1);
    cUIP_Field* second = sheet->GetCell(0, 1);
    // Marks the cell as already primed. The pointer is kept to show that scrolling moves the cell
    // objects themselves and does not copy contents between them.
    second->SetNeedsPriming(false);
    int frames = 0;
    // The limit of 50 ends the loop if the target is never reached; the exact count of 5 is
    // checked after it.
    while (sheet->GetScrollTarget() != -1 && frames < 50) {
        sheet->Draw();
        ++frames;
        EXPECT_EQ(sheet->GetDataIndex(), std::min(frames, 5));
        if (frames == 1) {
            EXPECT_EQ(sheet->GetCell(0, 0), second) << "the second row's cell moved up";
        }
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(sheet->GetDataIndex(), 5);
    EXPECT_EQ(sheet->GetFadeFloor(), -1.0f) << "the columns draw at full opacity again";
    EXPECT_EQ(sheet->StartScrollTo(0, 0, nullptr), 1) << "and the next request is taken";
}

// The bar's place follows from the sheet's box: centre (400, 300), size 400 by 300, header 28
// high.
TEST_F(Sheets, DrawingPlacesTheScrollBarBesideTheSheetBelowItsHeader) {
    cUIP_SpreadSheet* sheet = Load(OnePage());
    ASSERT_NE(sheet, nullptr);
    sheet->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
    sheet->RefreshNDS();
    // Asks for a redraw explicitly, so that the first Draw answers 1 and the second, with nothing
    // asked, answers 0.
    sheet->SetChangeFlags(cUI_Base::CH_REDRAW);
    EXPECT_EQ(sheet->Draw(), 1);
    const cUIP_ScrollBar& bar = sheet->GetScrollBar();
    EXPECT_EQ(bar.GetHeight(), 300.0f - 28 - 6);
    EXPECT_EQ(bar.GetPositionEx(false).x, 400.0f + 200 + 12);
    // Half the header's height below the sheet's centre is the middle of the part under the
    // header, from 178 to 450; the bar sits one pixel above that.
    EXPECT_EQ(bar.GetPositionEx(false).y, 300.0f + 14 - 1);
    EXPECT_EQ(sheet->Draw(), 0) << "nothing changed";
    // The bar reads the sheet's window: 25 rows, 13 in view.
    EXPECT_EQ(bar.ListLength(), 25);
    EXPECT_EQ(bar.ListRows(), 13);
    // The bar's own y is its middle, so the drag asks for half of 25 - 13 = 12 hidden rows, which
    // is 6.
    sheet->GetScrollBar().DragTo(bar.GetPositionEx(false).y);
    EXPECT_EQ(sheet->GetDataIndex(), 6) << "half of the 12 rows past the page";
    EXPECT_EQ(sheet->GetStore()->GetTyped()->Get_Cursor(0), 6) << "the sheet's own window move";
}

// Checks where the three bars are placed and how they are coloured, without drawing them. The
// window starts at list row 5 with the cursor on page row 2, which is list row 7.
TEST_F(Sheets, TheCursorMarkerAndBandSitOnTheirRowsInTheirColours) {
    cUIP_SpreadSheet* sheet = Load(OnePage());
    ASSERT_NE(sheet, nullptr);
    sheet->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
    sheet->RefreshNDS();
    sheet->SetListData(5);
    sheet->SetCursorRow(2);
    sheet->SetCursorColumn(1);
    // Alpha is the low byte and is left at 0 here for the cases to add; red is the byte above it.
    const uint32_t white = 0xFFFFFF00u, red = 0x0000FF00u;
    const struct Case {
        const char* what;
        uint32_t flags;
        bool focusable;
        int32_t held;
        // Held rows are list rows: 7 is page row 2 and gives the cursor's y of 228, while 20 is
        // page row 15, past the 13 in view.
        bool marker;  // the held-row marker, else the cursor
        bool placed;
        float x, y, w;
        uint32_t colour;
        // When the sheet is not focusable the faint alpha of 25 wins over this value, and the
        // held-row marker ignores it.
        uint8_t cursor_alpha = 0;  // the sheet's see-through bar
    } cases[] = {
        // Row 2: 300 - 150 + 28 + 2 x 20 + 10 from the top.
        {"a whole-row cursor", cUIP_SpreadSheet::SHEET_ROW_CURSOR, true, -1, false, true, 400, 228, 400, white | 255},
        {"not focusable: faint", cUIP_SpreadSheet::SHEET_ROW_CURSOR, false, -1, false, true, 400, 228, 400, white | 25},
        // Column 1 from the left: 400 - 200 + (120 + 4) + 120 / 2, on the row.
        {"the cursor's cell alone", 0, true, -1, false, true, 384, 228, 120, white | 255},
        {"the held row in red", 0, true, 7, true, true, 400, 228, 400, red | 255},
        {"a see-through cursor", cUIP_SpreadSheet::SHEET_ROW_CURSOR, true, -1, false, true, 400, 228, 400, white | 72, 72},
        {"a see-through cursor not focusable: faint", 0, false, -1, false, true, 384, 228, 120, white | 25, 72},
        {"the held row stays opaque", 0, true, 7, true, true, 400, 228, 400, red | 255, 72},
        {"a held row below the page", 0, true, 20, true, false, 0, 0, 0, 0},
        {"a held row past the list", 0, true, 25, true, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->SetSheetFlags(c.flags);
        sheet->SetFocusable(c.focusable ? 1 : 0);
        sheet->SetHeldRow(c.held);
        sheet->SetCursorAlpha(c.cursor_alpha);
        cUIP_CursorClump& clump = c.marker ? sheet->GetHeldRowMarker() : sheet->GetCursor();
        // Shown and placed are separate answers: a marker for a held row outside the page still
        // counts as shown, but Place answers false and there is no bar to compare.
        EXPECT_NE(clump.IsShown(), 0);
        cUIP_CursorClump::Bar bar;
        ASSERT_EQ(clump.Place(bar), c.placed);
        if (!c.placed) continue;
        EXPECT_EQ(bar.x, c.x);
        EXPECT_EQ(bar.y, c.y);
        EXPECT_EQ(bar.w, c.w);
        EXPECT_EQ(bar.h, 20.0f);
        EXPECT_EQ(bar.colour, c.colour);
    }
    // No held row: no marker; a hidden cursor hides both, not the band.
    sheet->SetHeldRow(-1);
    sheet->SetSheetFlags(cUIP_SpreadSheet::SHEET_SHOW_HEADER_BAND);
    EXPECT_EQ(sheet->GetHeldRowMarker().IsShown(), 0);
    sheet->SetSheetFlags(cUIP_SpreadSheet::SHEET_SHOW_HEADER_BAND | cUIP_SpreadSheet::SHEET_HIDE_CURSOR);
    EXPECT_EQ(sheet->GetCursor().IsShown(), 0);
    EXPECT_FALSE(sheet->IsCursorShown());
    ASSERT_NE(sheet->GetHeaderBand().IsShown(), 0);
    cUIP_CursorClump::Bar band;
    ASSERT_TRUE(sheet->GetHeaderBand().Place(band));
    // The band is given by its top left corner, unlike the cursor bars, whose x and y are centres:
    // 200 is the sheet's left edge, and its top of 150 plus the header's 28 plus 1 is 179.
    EXPECT_EQ(band.x, 200.0f);
    EXPECT_EQ(band.y, 28.0f + 150 + 1);
    EXPECT_EQ(band.w, 400.0f);
    EXPECT_EQ(band.h, 300.0f - 28);
    EXPECT_FLOAT_EQ(band.depth, 0.13333334f);
    EXPECT_EQ(band.colour, 255u | (253u << 8) | (253u << 24));
    sheet->SetSheetFlags(0);
    EXPECT_EQ(sheet->GetHeaderBand().IsShown(), 0);
    cID id;
    // The cursor has no ID of its own and answers with that of the sheet it belongs to.
    sheet->GetCursor().GetID(id);
    EXPECT_EQ(id, sheet->GetElementID());
}

// The copied pages need new IDs, while their columns keep theirs. Owners must point to the copy,
// since a pointer to the original would dangle once that is gone.
TEST_F(Sheets, ACopyHasEveryPageUnderFreshIDsWithTheFirstSelected) {
    SheetShape shape;
    shape.sheet.flags = (1u << 1) | (1u << 5) | (1u << 8);
    shape.sheet.row_height = 22;
    shape.sheet.empty_notice = cID(K::Menu, 2).GetValue();
    shape.sheet.pages = {SheetPage(6, 2), SheetPage(7, 3), SheetPage(8, 1)};
    cUIP_SpreadSheet* sheet = Load(shape);
    ASSERT_NE(sheet, nullptr);
    // Selecting the third page first shows that the copy starts at its own first page and does not
    // take over the original's selection.
    sheet->SelectPage(sheet->GetPageAt(2));
    // The clone is not put into the scene, so the test owns it and deletes it before the fixture
    // is taken down.
    std::unique_ptr<cUI_Base> made(sheet->Clone());
    auto* copy = dynamic_cast<cUIP_SpreadSheet*>(made.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetPageCount(), 3);
    EXPECT_EQ(copy->GetCurrentPage(), copy->GetPageAt(0));
    EXPECT_EQ(copy->GetSheetFlags(), (1u << 1) | (1u << 4) | (1u << 5) | (1u << 8));
    EXPECT_EQ(copy->GetRowHeightPixels(), 22);
    EXPECT_EQ(copy->GetEmptyNoticeID(), cID(K::Menu, 2));
    for (int32_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const cUIP_Page* from = sheet->GetPageAt(p);
        const cUIP_Page* to = copy->GetPageAt(p);
        EXPECT_NE(to->GetPageID(), from->GetPageID());
        EXPECT_EQ(to->GetPageID().GetTypeIndex(), K::PCPage);
        EXPECT_EQ(to->GetOwner(), copy);
        ASSERT_EQ(to->GetColumnCount(), from->GetColumnCount());
        for (int32_t c = 0; c < to->GetColumnCount(); ++c) {
            EXPECT_EQ(to->GetColumn(c)->GetColumnID(), from->GetColumn(c)->GetColumnID());
            EXPECT_EQ(to->GetColumn(c)->GetOwner(), copy);
        }
    }
    EXPECT_EQ(copy->GetColumnCount(), 2);
    EXPECT_EQ(copy->GetScrollBar().GetOwner(), copy);
}

}  // namespace KT_UNITY_FILE
}  // namespace
