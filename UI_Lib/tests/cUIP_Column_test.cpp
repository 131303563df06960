/** @file cUIP_Column_test.cpp List columns and pages: their records, cells built to the sheet, drawing rows, scrolling. */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Reader.h"
#include "cNDS_Store.h"
#include "cUIP_Column.h"
#include "cUIP_Field_FreqBonus.h"
#include "cUIP_Field_Progress.h"
#include "cUIP_Frame.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_TextList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// The list that owns the columns: a frame with a store of `n` items and the cursor where the test puts it.
class ColumnSheet : public cUIP_Frame {
public:
    // With the 28 header and rows of 20, the 300 height leaves (300 - 28) / 20 = 13.6, so a column
    // gets 13 cells. Many of the counts below rest on these sizes.
    ColumnSheet() {
        SetWidth(400);
        SetHeight(300);
    }
    cNDS_Store* GetStore() override { return &store; }
    uint32_t GetPanelFlags() const override { return panel_flags; }
    float GetHeaderHeight() const override { return header_height; }
    float GetRowHeight() const override { return row_height; }
    // Clears the store before refilling it, so a test can call this repeatedly and have exactly
    // `n` items each time. Item indices run from 1 to `n`, so none is 0, and `n` of 0 gives an
    // empty list.
    void Fill(int32_t n) {
        store.Create_Store(cNDS_Base_Store::ID);
        store.Clear();
        store.Get_ID_List()->Resize(n);
        for (int32_t i = 0; i < n; ++i) store.Get_ID_List()->Add(cID(7003, static_cast<uint16_t>(i + 1)));
    }
    // Sets the list's scroll position directly, without moving the cursor or scrolling any cells.
    void Offset(int32_t n) { data_index = n; }
    cNDS_Store store;
    uint32_t panel_flags = 0;
    float header_height = 28;
    float row_height = 20;
};

// A column of the sheet whose template is a text field `row_height` high.
std::unique_ptr<cUIP_Column> TextColumn(ColumnSheet& sheet, float row_height) {
    // The column owns the template after the move, while the sheet is only pointed to and must
    // outlive the column. No cells are built here: a test calls BuildCells itself or lets the
    // first draw do it.
    auto column = std::make_unique<cUIP_Column>();
    column->SetOwner(&sheet);
    auto cell = std::make_unique<cUIP_Field_Text>();
    cell->SetSize(100, row_height);
    cell->SetOwner(&sheet);
    column->SetTemplate(std::move(cell));
    return column;
}

// Gives the numeric fields values that differ from a new column's, so a field the loader skips
// shows up in a comparison. `item` becomes the index in the column's ID. The cell's options are 0
// for kind 1 and 1 for the other kinds, which lets the progress template's options be checked
// after loading.
WB_MenuColumn ColumnOf(uint32_t kind, uint16_t item) {
    WB_MenuColumn c;
    c.options = 0x55;
    c.page_index = 3;
    c.sheet_index = 9;
    c.gap = 12;
    c.width = 140;
    c.id = cID(K::PCColumn, item).GetValue();
    c.header.string = 1;
    c.header.width = 140;
    c.header.height = 30;
    c.cell.kind = kind;
    c.cell.flag_bits = 1;
    c.cell.width = 140;
    c.cell.height = 22;
    c.cell.nds_field = 40;
    c.cell.nds_context = 3;
    c.cell.options = kind == 1 ? 0 : 1;
    return c;
}

// Sets up the default font, a fake scene link and a current scene before each test. The link and
// the current scene are registered by address and belong to the fixture, so TearDown unregisters
// them before the base class cleans up and the members are destroyed.
class Columns : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        UI_SetSceneLink(&link);
        ui.SetCurrentScene(&scene);
    }
    void TearDown() override {
        ui.SetCurrentScene(nullptr);
        UI_SetSceneLink(nullptr);
        UI_DefaultFontTest::TearDown();
    }
    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
    ColumnSheet sheet;
};

// The fields a column's records fill, for comparing two columns.
std::string Describe(const cUIP_Column& c) {
    // Joins the loaded values into one string, so a mismatch between two columns prints both in
    // full. The template's part is added only when there is one, which lets columns without a
    // template be compared too.
    std::string s = std::to_string(c.GetColumnFlags()) + " gap " + std::to_string(c.GetGap()) + " width " +
                    std::to_string(c.GetWidth()) + " id " + std::to_string(c.GetColumnID().GetValue()) + " header '" +
                    c.GetHeader().GetText() + "' " + std::to_string(c.GetHeader().GetHeight());
    if (const cUIP_Field* t = c.GetTemplate()) {
        s += " kind " + std::to_string(t->GetOwnKind()) + " " + std::to_string(t->GetFlags()) + " " +
             std::to_string(t->GetWidth()) + "x" + std::to_string(t->GetHeight()) + " bound " +
             std::to_string(t->GetNDSContext()) + "/" + std::to_string(t->GetNDSField());
    }
    return s;
}
}  // namespace

// The column has no owner here, so the values come from the constructor alone. It starts with
// NeedsCells set and no cells, the state from which the first draw builds them.
TEST_F(Columns, ANewColumnHasItsDefaultsAndAGreyHeader) {
    cUIP_Column column;
    EXPECT_TRUE(column.HasHeader());
    EXPECT_TRUE(column.NeedsCells());
    EXPECT_EQ(column.GetOptions(), 0u);
    EXPECT_EQ(column.GetWidth(), 100);
    EXPECT_EQ(column.GetHeader().GetWidth(), 100.0f);
    EXPECT_EQ(column.GetHeader().GetHeight(), 28.0f);
    EXPECT_NE(column.GetHeader().GetFlags() & cUIP_Field::FF_BIT7, 0u);
    EXPECT_EQ(column.GetHeader().GetOwnOptions() & cUIP_Field_Text::TO_BLOCK, 0u);
    const uint8_t* ink = column.GetHeader().GetOwnTextColour();
    EXPECT_EQ((std::vector<int>{ink[0], ink[1], ink[2], ink[3]}), (std::vector<int>{255, 44, 48, 53}));
    EXPECT_EQ(column.GetTemplate(), nullptr);
    EXPECT_EQ(column.GetCellCount(), 0);
}

// The cell count is the height left under the header divided by the row height, rounded down: 300
// / 20 = 15 without a header and 300 / 30 = 10 when the rows fit exactly. Row heights of 0, below
// 0 or NaN must give no cells, since a plain division by them has no usable count.
TEST_F(Columns, CellsFillTheSheetsHeightBelowTheHeader) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct Case {
        const char* what;
        bool header;
        float row_height;
        int32_t cells;
    } cases[] = {
        {"300 high, 28 of header, rows of 20", true, 20, 13},
        {"without the header", false, 20, 15},
        {"rows exactly filling it", false, 30, 10},
        {"a row of 0", true, 0, 0},
        {"a negative row", true, -1, 0},
        {"a row that is no number", true, nan, 0},
        {"a row higher than the sheet", true, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto column = TextColumn(sheet, c.row_height);
        column->SetHasHeader(c.header);
        // Building succeeds and clears NeedsCells even when the result is 0 cells, so an unusable
        // row height does not leave the column asking to be built again.
        EXPECT_EQ(column->BuildCells(cUIP_Field::KIND_TEXT), 1);
        EXPECT_FALSE(column->NeedsCells());
        ASSERT_EQ(column->GetCellCount(), c.cells);
        for (int32_t i = 0; i < c.cells; ++i) {
            // Cells point at the column's one template instead of holding copies, so the template
            // has to live as long as the cells do.
            EXPECT_EQ(column->GetCell(i)->GetTemplate(), column->GetTemplate());
            EXPECT_EQ(column->GetCell(i)->GetOwnOwner(), &sheet);
        }
    }
    // A header strip taller than the sheet leaves no room at all.
    auto tall = TextColumn(sheet, 20);
    // 300 - 400 is negative, and that must end as 0 cells rather than a negative count.
    tall->GetHeader().SetSize(100, 400);
    tall->BuildCells(cUIP_Field::KIND_TEXT);
    EXPECT_EQ(tall->GetCellCount(), 0);
}

// Scrolling rotates the cell pointers instead of rebuilding the cells. By 3 rows, place 0 takes
// old cell 3 and the old cells 0 to 2 go to the end; by -3, old cells 10 to 12 come to the front.
// A scroll of 13 or more in either direction leaves no old row in view, so the order stays and all
// cells are primed.
TEST_F(Columns, ScrollingByRowsPrimesOnlyTheRowsComingIntoView) {
    const struct Case {
        int32_t rows;
        std::vector<int> order;  // the cells' old places, in their new order
        int primed;              // how many are primed again: the last ones (forward), the first ones (back)
    } cases[] = {
        {3, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2}, 3},
        {-3, {10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3},
        {13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 13},
        {-40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        cUIP_Page page;
        page.SetOwner(&sheet);
        cUIP_Column* column = page.AddColumn();
        ASSERT_NE(column, nullptr);
        column->GetTemplate()->SetSize(100, 20);
        column->BuildCells(cUIP_Field::KIND_TEXT);
        ASSERT_EQ(column->GetCellCount(), 13);
        std::vector<cUIP_Field*> before;
        for (int32_t i = 0; i < 13; ++i) {
            cUIP_Field* cell = column->GetCell(i);
            // Priming and dirty state are cleared first, so whatever is set after the scroll was
            // set by the scroll. Each cell gets a drawn position of its own, such as (3, 60) for
            // cell 3, to tell positions kept by place from positions carried along by the cell.
            cell->SetNeedsPriming(false);
            cell->ClearDirty();
            cell->SetDrawn(static_cast<float>(i), static_cast<float>(i * 20));
            before.push_back(cell);
        }
        // The page passes the scroll on to its columns, and the checks below read the result from
        // the column.
        page.ScrollCells(c.rows);
        EXPECT_EQ(page.GetRows(), 13);
        for (int32_t i = 0; i < 13; ++i) {
            SCOPED_TRACE("place " + std::to_string(i));
            cUIP_Field* cell = column->GetCell(i);
            EXPECT_EQ(cell, before[static_cast<size_t>(c.order[static_cast<size_t>(i)])]);
            // For 3 rows forward the incoming places are 10 to 12, for 3 back they are 0 to 2.
            // Only these show new items; the other cells still hold the right contents and need
            // neither priming nor a rebuild.
            const bool incoming = c.primed == 13 || (c.rows > 0 ? i >= 13 - c.primed : i < c.primed);
            EXPECT_EQ(cell->NeedsPriming(), incoming);
            EXPECT_EQ(cell->NeedsRebuild(), incoming);
            // Every place keeps the position it was drawn at.
            EXPECT_EQ(cell->GetDrawnX(), static_cast<float>(i));
            EXPECT_EQ(cell->GetDrawnY(), static_cast<float>(i * 20));
            // The cells keep their contents but stand at another place, so they must be marked as
            // moved to be drawn there. This is checked only for scrolls that reorder the cells.
            if (c.primed < 13) {
                EXPECT_TRUE(cell->IsMoved());
            }
        }
    }
}

// A column of more than a hundred cells scrolls by more than a hundred rows without losing any.
TEST_F(Columns, ALongColumnScrollsByMoreThanAHundredRows) {
    // Without a header, 3000 / 10 gives 300 cells.
    sheet.SetHeight(3000);
    auto column = TextColumn(sheet, 10);
    column->SetHasHeader(false);
    column->BuildCells(cUIP_Field::KIND_TEXT);
    ASSERT_EQ(column->GetCellCount(), 300);
    const cUIP_Field* first = column->GetCell(0);
    const cUIP_Field* at_150 = column->GetCell(150);
    // Half the column's length swaps its halves: place 0 gets old cell 150 and place 150 gets old
    // cell 0. Places 150 to 299 are the incoming ones, so the last cell needs priming.
    column->ScrollCells(150);
    EXPECT_EQ(column->GetCell(0), at_150);
    EXPECT_EQ(column->GetCell(150), first);
    EXPECT_TRUE(column->GetCell(299)->NeedsPriming());
}

// Writes one page and loads it through both overloads of Load, which must agree on every value
// that Describe joins. Some values are not taken as written: the header record says 30 high, but
// the loaded header is 28, as the sheet asks.
TEST_F(Columns, ColumnsReadFromTheFileOrItsMemoryCopyAlike) {
    // Page names and header texts are stored as indices into the scene's string table, so a menu
    // with strings has to be loaded first. Index 1 is "Name", which both the page and the column
    // header refer to.
    WB_Menu strings;
    strings.strings = {"", "Name"};
    WB_MenuLayer layer;
    layer.layer = 10;
    strings.layers.push_back(layer);
    const std::vector<uint8_t> menu = WB_BuildMenuFile(strings);
    ASSERT_EQ(scene.LoadMenuImage(menu.data(), menu.size(), "strings.mnb"), 1);
    // Kinds 1 to 5 each give a template. Kind 9 stands for a kind with none: the page must still
    // load and its records be read to the end.
    for (uint32_t kind : {1u, 2u, 3u, 4u, 5u, 9u}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        WB_MenuPage written;
        written.name = 1;
        written.highlight_key = cID(K::PCColumn, 5).GetValue();
        written.id = cID(K::PCPage, 60).GetValue();
        written.columns = {ColumnOf(kind, 5)};
        const std::vector<uint8_t> records = WB_BuildMenuPageRecords(written);

        // Loading reserves the column's index in the owning sheet's pool, so each of the two loads
        // gets a fresh sheet and neither sees the other's reservation.
        ColumnSheet from_file_sheet;
        cUIP_Page from_file;
        from_file.SetOwner(&from_file_sheet);
        cBPC_Reader file(records.data(), records.size());
        ASSERT_TRUE(from_file.Load(file, &scene, &from_file_sheet)) << file.Why();
        EXPECT_TRUE(file.AtEnd());

        // The memory copy holds other bytes before the page.
        std::vector<uint8_t> image(7, 0xEE);
        image.insert(image.end(), records.begin(), records.end());
        // The offset goes in as the start of the page and comes back as the first byte after it,
        // so it must move from 7 to the image's end.
        size_t offset = 7;
        ColumnSheet from_memory_sheet;
        cUIP_Page from_memory;
        from_memory.SetOwner(&from_memory_sheet);
        ASSERT_TRUE(from_memory.Load(image.data(), image.size(), offset, &scene, &from_memory_sheet));
        EXPECT_EQ(offset, image.size());

        for (const cUIP_Page* page : {&from_file, &from_memory}) {
            EXPECT_EQ(page->GetName(), "Name");
            EXPECT_EQ(page->GetHighlightKey(), cID(K::PCColumn, 5));
            EXPECT_EQ(page->GetPageID(), cID(K::PCPage, 60));
            ASSERT_EQ(page->GetColumnCount(), 1);
        }
        const cUIP_Column& a = *from_file.GetColumn(0);
        EXPECT_EQ(Describe(a), Describe(*from_memory.GetColumn(0)));
        // The record's options sit one bit higher in the loaded column: 0x55 is read back as 0xAA.
        EXPECT_EQ(a.GetOptions(), 0x55u << 1);
        EXPECT_EQ(a.GetPageIndex(), 3);
        EXPECT_EQ(a.GetSheetIndex(), 9);
        EXPECT_EQ(a.GetGap(), 12);
        EXPECT_EQ(a.GetWidth(), 140);
        EXPECT_EQ(a.GetColumnID(), cID(K::PCColumn, 5));
        EXPECT_TRUE(from_file_sheet.GetIDPool().IsUsed(5)) << "the column's index is reserved in the sheet's pool";
        // The header takes the sheet's header height and draws for the sheet.
        EXPECT_EQ(a.GetHeader().GetHeight(), 28.0f);
        EXPECT_EQ(a.GetHeader().GetOwnOwner(), &from_file_sheet);
        // The remaining checks read the template, which a column of kind 9 lacks.
        if (kind > 5) {
            EXPECT_EQ(a.GetTemplate(), nullptr);
            continue;
        }
        ASSERT_NE(a.GetTemplate(), nullptr);
        EXPECT_EQ(a.GetTemplate()->GetOwnKind(), kind);
        EXPECT_EQ(a.GetTemplate()->GetOwnOwner(), &from_file_sheet);
        // The template keeps the 22 of its own record, although the sheet's row height is 20; only
        // the header takes its height from the sheet.
        EXPECT_EQ(a.GetTemplate()->GetHeight(), 22.0f);
        EXPECT_EQ(a.GetTemplate()->GetNDSField(), 40u);
        if (kind == 2) {
            EXPECT_EQ(static_cast<const cUIP_Field_Progress*>(a.GetTemplate())->GetOptions(), 1u);
        }
    }
}

// Damages a good page one value at a time and checks that the reader names the field that failed.
// The cuts run from 0 bytes to one byte less than the whole, so each record boundary is covered as
// well as each place inside a record.
TEST_F(Columns, ShortDamagedOrOverfullPagesAreRefusedWithTheRecordNamed) {
    WB_MenuPage written;
    written.columns = {ColumnOf(1, 1), ColumnOf(2, 2)};
    const std::vector<uint8_t> good = WB_BuildMenuPageRecords(written);
    // Every cut short of the whole is refused.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        cUIP_Page page;
        page.SetOwner(&sheet);
        cBPC_Reader file(good.data(), cut);
        EXPECT_FALSE(page.Load(file, &scene, &sheet)) << "cut at " << cut;
        EXPECT_TRUE(file.Failed());
    }
    const struct Case {
        const char* what;
        // Offsets add up the records in front: 12 bytes of page, 16 of column and 60 of header
        // field put the first column's template at 88, and its NDS field 24 bytes further, at 112.
        // A field's kind starts at bit 2 of its first word, hence the shifts. If a record's size
        // changes, these sums must change with it.
        size_t at;
        uint32_t value;
        const char* field;
    } cases[] = {
        {"51 columns", 0, 51, "page column count"},
        {"65535 columns", 0, 0xFFFF, "page column count"},
        {"a template of another kind's record", 12 + 16 + 60, 3u << 2, "field kind"},
        {"a header that is no text record", 12 + 16, 2u << 2, "field kind"},
        {"a cell bound outside the field table", 12 + 16 + 60 + 24, 0x7FFFFFFF, "field NDS field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        // The column count is a 16-bit value at the very start, so only two bytes may be
        // overwritten there; the other cases replace a whole 32-bit word.
        if (c.at == 0)
            BPC_PutU16(bad.data(), static_cast<uint16_t>(c.value));
        else
            BPC_PutU32(bad.data() + c.at, c.value);
        cUIP_Page page;
        page.SetOwner(&sheet);
        cBPC_Reader file(bad.data(), bad.size());
        EXPECT_FALSE(page.Load(file, &scene, &sheet));
        EXPECT_STREQ(file.FailedField(), c.field) << file.Why();
        EXPECT_EQ(page.GetColumnCount(), c.at == 0 ? 0 : page.GetColumnCount()) << "no column is built before the count is checked";
    }
}

// Each round changes one to four bytes, and about one round in five also cuts the end off. A page
// may load or be refused, but a refusal must be recorded in the reader, and a loaded page must
// keep its limits and stand building and scrolling.
TEST_F(Columns, SeededMutationsOfPagesLoadOrAreRefusedCleanly) {
    WB_MenuPage written;
    written.columns = {ColumnOf(1, 1), ColumnOf(2, 2), ColumnOf(3, 3), ColumnOf(4, 4), ColumnOf(5, 5)};
    const std::vector<uint8_t> good = WB_BuildMenuPageRecords(written);
    // The seed is fixed and std::mt19937 gives the same sequence everywhere, so a failing round
    // can be repeated. Adding or removing a call to `random` changes every round after it.
    std::mt19937 random(128);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        if (random() % 5 == 0) bytes.resize(random() % bytes.size());
        // A new sheet each round keeps the indices reserved by one page from affecting the next.
        ColumnSheet own;
        cUIP_Page page;
        page.SetOwner(&own);
        cBPC_Reader file(bytes.data(), bytes.size());
        if (!page.Load(file, &scene, &own)) {
            ++refused;
            EXPECT_TRUE(file.Failed());
            continue;
        }
        ASSERT_LE(page.GetColumnCount(), cUIP_Page::MAX_COLUMNS);
        // What loaded builds and scrolls its cells without harm.
        for (int32_t i = 0; i < page.GetColumnCount(); ++i) {
            cUIP_Column* column = page.GetColumn(i);
            // A mutated column can load without a template, so its kind is passed as 0 instead of
            // being read through a null pointer.
            column->BuildCells(column->GetTemplate() != nullptr ? column->GetTemplate()->GetKind() : 0);
            EXPECT_LE(column->GetCellCount(), cUIP_Column::MAX_CELLS);
        }
        // Scrolls by -20 to 19 rows, which covers both directions, no movement at all and steps
        // longer than a short column.
        page.ScrollCells(static_cast<int32_t>(random() % 40) - 20);
    }
    EXPECT_GT(refused, 0);
}

// Each added column takes its ID from the sheet's pool and starts with a text template of the
// sheet's row height. The 51st call returns null and leaves the count at 50, so callers have to
// check the result.
TEST_F(Columns, APageTakesFiftyColumnsNumberedInOrder) {
    cUIP_Page page;
    page.SetOwner(&sheet);
    for (int32_t i = 0; i < cUIP_Page::MAX_COLUMNS; ++i) {
        cUIP_Column* column = page.AddColumn();
        ASSERT_NE(column, nullptr) << i;
        EXPECT_EQ(column->GetColumnID().GetTypeIndex(), K::PCColumn);
        EXPECT_TRUE(sheet.GetIDPool().IsUsed(column->GetColumnID().GetItemIndex()));
        ASSERT_NE(column->GetTemplate(), nullptr);
        EXPECT_EQ(column->GetTemplate()->GetOwnKind(), cUIP_Field::KIND_TEXT);
        EXPECT_EQ(column->GetTemplate()->GetHeight(), 20.0f) << "the sheet's row height";
    }
    EXPECT_EQ(page.AddColumn(), nullptr);
    EXPECT_EQ(page.GetColumnCount(), 50);
    for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(page.GetColumn(i)->GetPageIndex(), i);
}

// The page needs an index of its own from the UI's pool, while column IDs are copied unchanged.
// Owners are switched to the new page's sheet, and templates are cloned so that neither page
// depends on the other's. Cells are not copied, so each new column still asks for them.
TEST_F(Columns, ACopiedPageHasAFreshIDAndItsColumnsKeepTheirs) {
    cUIP_Page source;
    source.SetOwner(&sheet);
    source.SetPageID(cID(K::PCPage, 3));
    source.SetHighlightKey(cID(K::PCColumn, 2));
    for (int i = 0; i < 3; ++i) source.AddColumn()->SetGap(i + 1);
    // One template of another kind shows that the clone keeps the field's type and does not fall
    // back to the text template that AddColumn makes.
    source.GetColumn(1)->SetTemplate(cUIP_Field::Create(cUIP_Field::KIND_LEVEL));
    ColumnSheet other;
    cUIP_Page copy;
    copy.SetOwner(&other);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetPageID().GetTypeIndex(), K::PCPage);
    EXPECT_NE(copy.GetPageID(), source.GetPageID());
    EXPECT_NE(copy.GetPageID().GetItemIndex(), 0);
    EXPECT_EQ(copy.GetHighlightKey(), source.GetHighlightKey());
    ASSERT_EQ(copy.GetColumnCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const cUIP_Column* c = copy.GetColumn(i);
        EXPECT_EQ(c->GetColumnID(), source.GetColumn(i)->GetColumnID());
        EXPECT_EQ(c->GetGap(), i + 1);
        EXPECT_EQ(c->GetOwner(), &other);
        EXPECT_EQ(c->GetTemplate()->GetOwnOwner(), &other);
        EXPECT_NE(c->GetTemplate(), source.GetColumn(i)->GetTemplate()) << "a clone of the template";
        EXPECT_TRUE(c->NeedsCells());
    }
    EXPECT_EQ(copy.GetColumn(1)->GetTemplate()->GetOwnKind(), cUIP_Field::KIND_LEVEL);
    // Clearing returns the page's index to the UI's pool.
    const uint16_t index = copy.GetPageID().GetItemIndex();
    ASSERT_TRUE(ui.GetElementPool().IsUsed(index));
    // Clear returns the index only because CopyFrom took it from the pool.
    copy.Clear();
    EXPECT_FALSE(ui.GetElementPool().IsUsed(index));
    EXPECT_EQ(copy.GetColumnCount(), 0);
    EXPECT_EQ(copy.GetPageID(), cID());
    // An index from a record was never the pool's to give: another element may hold it.
    const int32_t held = ui.GetElementPool().Allocate();
    ASSERT_GT(held, 0);
    cUIP_Page loaded;
    // SetPageID stores an index without taking it from the pool, as loading does. If Clear freed
    // it, the pool could hand the same index out again while its holder still uses it.
    loaded.SetPageID(cID(K::PCPage, static_cast<uint16_t>(held)));
    loaded.Clear();
    EXPECT_TRUE(ui.GetElementPool().IsUsed(held));
}

// Replacing the level field must carry over its size and binding, or the column would change its
// row height and lose its data. The call also builds the cells: (300 - 28) / 25 = 10.88, so 10.
// When the template is already text, the same object stays, so pointers to it remain valid.
TEST_F(Columns, EnsuringATextTemplateKeepsTheOldTemplatesPlaceAndSize) {
    auto column = std::make_unique<cUIP_Column>();
    column->SetOwner(&sheet);
    auto level = cUIP_Field::Create(cUIP_Field::KIND_LEVEL);
    level->SetSize(60, 25);
    level->SetBinding(3, 40);
    column->SetTemplate(std::move(level));
    column->EnsureTextTemplate();
    ASSERT_EQ(column->GetTemplate()->GetOwnKind(), cUIP_Field::KIND_TEXT);
    EXPECT_EQ(column->GetTemplate()->GetHeight(), 25.0f);
    EXPECT_EQ(column->GetTemplate()->GetNDSField(), 40u);
    EXPECT_EQ(column->GetCellCount(), 10) << "(300 - 28) / 25";
    const cUIP_Field* kept = column->GetTemplate();
    column->EnsureTextTemplate();
    EXPECT_EQ(column->GetTemplate(), kept) << "a text template stays";
}

// In cell mode the row, the column's sheet index and the template's FF_SHOWS_SELECTION flag must
// all match. With PANEL_ROW_CURSOR only the row counts. The scroll offset plays no part: scrolled
// by 10, cursor row 4 still selects row 4.
TEST_F(Columns, TheSelectedRowIsTheCursorsRowOrTheCursorsCell) {
    const struct Case {
        const char* what;
        bool whole_rows, shows_selection;
        int32_t sheet_index, cursor_column, cursor_row, offset, row;
        bool selected;
    } cases[] = {
        {"the cursor's cell", false, true, 2, 2, 4, 0, 4, true},
        {"another row", false, true, 2, 2, 4, 0, 5, false},
        {"another column", false, true, 1, 2, 4, 0, 4, false},
        {"a template that shows no selection", false, false, 2, 2, 4, 0, 4, false},
        {"whole rows: any column", true, false, 1, 2, 4, 0, 4, true},
        {"the list scrolled by 10", true, false, 0, 0, 4, 10, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet.panel_flags = c.whole_rows ? cUIP_Field::PANEL_ROW_CURSOR : 0;
        sheet.SetCursorColumn(static_cast<int16_t>(c.cursor_column));
        sheet.SetCursorRow(static_cast<int16_t>(c.cursor_row));
        sheet.Offset(c.offset);
        auto column = TextColumn(sheet, 20);
        column->SetSheetIndex(c.sheet_index);
        column->GetTemplate()->SetFlag(cUIP_Field::FF_SHOWS_SELECTION, c.shows_selection);
        EXPECT_EQ(column->IsSelectedRow(c.row), c.selected);
    }
    // The last case leaves the sheet in whole-row mode with its cursor on row 4, so the lack of a
    // template is the only thing that makes this false.
    cUIP_Column bare;
    bare.SetOwner(&sheet);
    EXPECT_FALSE(bare.IsSelectedRow(4)) << "no template";
}

// The rows drawn are the smaller of the cells available and the items left: 25 items from row 20
// give 5, and 25 from row 0 give 13. A height of 28 + 13 * 20 = 288 tests the exact fit, where a
// strict comparison would drop the last row.
TEST_F(Columns, DrawingStopsAtTheListsEndOrTheSheetsBottom) {
    const struct Case {
        int32_t items, first_row;
        int32_t rows_drawn;
        int32_t height = 300;
    } cases[] = {{25, 0, 13}, {5, 0, 5}, {0, 0, 0}, {25, 20, 5},
                 // The last row's foot on the sheet's foot: it fits.
                 {25, 0, 13, 28 + 13 * 20}};
    // Cells are drawn from the sheet's matrix: its top left at (100, 90).
    Zmat4f at;
    // The matrix holds the sheet's centre: 300 - 400 / 2 = 100 and 240 - 300 / 2 = 90 give the top
    // left corner for a height of 300.
    at.m[12] = 300;
    at.m[13] = 240;
    sheet.SetMatrix(at);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items from row " + std::to_string(c.first_row) + ", " +
                     std::to_string(c.height) + " high");
        sheet.SetHeight(static_cast<float>(c.height));
        sheet.Fill(c.items);
        auto column = TextColumn(sheet, 20);
        column->GetTemplate()->SetFlag(cUIP_Field::FF_SHOWS_SELECTION, true);
        // The fake link gathers calls across draws, so its record is emptied to count this
        // column's scissors alone.
        link.scissor.clear();
        link.scissor_offs = 0;
        int32_t row = c.first_row;
        EXPECT_EQ(column->DrawColumn(10, 0, row), 1);
        EXPECT_EQ(column->GetCellCount(), 13) << "built on the first draw";
        // DrawColumn takes the row by reference and moves it on by one for each row it draws.
        EXPECT_EQ(row - c.first_row, c.rows_drawn);
        // The header and each cell drew inside a scissor of their own.
        EXPECT_EQ(link.scissor_offs, 1 + c.rows_drawn);
    }
    // The last cell's scissor: 3 pixels in from each side, in window rows counted from the bottom.
    sheet.SetHeight(300);
    sheet.Fill(1);
    auto column = TextColumn(sheet, 20);
    column->SetWidth(120);
    int32_t row = 0;
    column->DrawColumn(10, 0, row);
    // The column is drawn 10 from the sheet's left, and its first cell starts below the 28 of
    // header. Across, the scissor runs from 113 to 227 for a width of 120; down, it covers 118 to
    // 138, flipped by subtracting from the UI's height.
    const float left = 100 + 10, top = 90 + 28;
    ASSERT_EQ(link.scissor.size(), 4u);
    EXPECT_FLOAT_EQ(link.scissor[0], left + 3);
    EXPECT_FLOAT_EQ(link.scissor[1], ui.GetHeight() - (top + 20));
    EXPECT_FLOAT_EQ(link.scissor[2], left + 120 - 3);
    EXPECT_FLOAT_EQ(link.scissor[3], ui.GetHeight() - top);
}

// The result tells whether a text was added to the list. A text already in it and an empty header
// both give false.
TEST_F(Columns, TheHeadersTextIsCollectedOnce) {
    cUIP_Column column;
    column.GetHeader().SetText("Name");
    cUI_TextList list(8);
    EXPECT_TRUE(column.CollectTexts(list));
    EXPECT_FALSE(column.CollectTexts(list));
    column.GetHeader().SetText("");
    EXPECT_FALSE(column.CollectTexts(list));
}

}  // namespace KT_UNITY_FILE
}  // namespace
