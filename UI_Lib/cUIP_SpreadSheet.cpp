/** @file cUIP_SpreadSheet.cpp The list widget: loading, pages, priming its rows, the cursor and window, drawing its columns. */
#include "cUIP_SpreadSheet.h"

#include <algorithm>
#include <cmath>

#include "BPC_Bytes.h"
#include "UI_TypeIDs.h"
#include "cBPC_Reader.h"
#include "cNDS_System.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_TextList.h"

namespace {
// A plane key is none (0) or names a group from 1000 up.
uint32_t Sheet_PlaneKey(uint32_t key) { return key >= 1000 ? key : 0; }
// Bits 8-14 of the record's flag word are these sheet flags; flag 4 is not in the record.
constexpr int32_t kSheetFlagOfBit[7] = {1, 2, 3, 5, 6, 7, 8};
// Bits 1, 2, 3, 5, 6, 7 and 8, the same ones as in the table above. The two must change together,
// or Load would leave an old flag standing or clear one that it cannot set.
constexpr uint32_t kSheetRecordFlags = 0x1EEu;
}  // namespace

cUIP_SpreadSheet::cUIP_SpreadSheet() { cUIP_SpreadSheet::ReleaseMembers(); }

cUIP_SpreadSheet::~cUIP_SpreadSheet() {
    // The scene clears its layers before it deletes its elements: the batches are gone, and the cells with them.
    cell_members.clear();
    // The columns refer to the sheet: they go before it does.
    ClearPages();
}

// The column table and the current page are plain pointers into the pages, so they are dropped
// before the pages are destroyed. The cells leave their batches first, while they still exist.
void cUIP_SpreadSheet::ClearPages() {
    LeaveCellBatches();
    column_table.clear();
    current_page = nullptr;
    pages.clear();
}

// Brings the sheet back to its defaults, and also serves as the constructor's body. It removes the
// pages and the store's contents, so operator= calls it before copying.
void cUIP_SpreadSheet::ReleaseMembers() {
    cUIP_Frame::ReleaseMembers();
    info_popup.Close();
    clicked = false;
    scroll_bar.ReleaseMembers();
    scroll_bar.SetOwner(this);
    scroll_bar.SetElementID(cID(UILIB_TYPEID::PCScrollBar, SCROLL_BAR_ITEM));
    scroll_bar.SetLayer(layer);
    sheet_flags = SHEET_BIT4 | SHEET_SHOW_SCROLL_BAR | SHEET_SHOW_HEADER_BAND;
    // The reset comes first, and the owner, the layer and the two special roles are set after it,
    // so that it cannot undo them.
    for (cUIP_CursorClump* clump : {&cursor, &held_row_marker, &header_band}) {
        clump->ResetClump();
        clump->SetOwner(this);
        clump->SetLayer(layer);
    }
    held_row_marker.SetHeldRowMarker(true);
    header_band.SetHeaderBand(true);
    highlight_column = -1;
    cursor_alpha = 0;
    header_height = 28;
    row_height = 20;
    // A value of -1 means that no fade is running; StepScroll returns both to it when a scroll
    // ends.
    fade_level = fade_floor = -1.0f;
    held_row = -1;
    SetWidth(400);
    SetHeight(300);
    ClearPages();
    store.Delete_Store();
    for (uint32_t& key : plane_keys) key = 0;
}

cUI_Base* cUIP_SpreadSheet::Clone() const {
    auto* copy = new cUIP_SpreadSheet();
    copy->CopyFrom(*this);
    return copy;
}

// Pages are added to those already present, so a sheet that has pages must be released first, as
// operator= does. A source that is not a sheet gives only its frame part.
void cUIP_SpreadSheet::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUIP_Frame::CopyFrom(source);
    const auto* other = dynamic_cast<const cUIP_SpreadSheet*>(&source);
    if (other == nullptr) return;
    row_height = other->row_height;
    header_height = other->header_height;
    highlight_column = other->highlight_column;
    cursor_alpha = other->cursor_alpha;
    constexpr uint32_t kCopied = SHEET_PICK_ROWS | SHEET_SWAP_ROWS | SHEET_ROW_CURSOR | SHEET_PAGE_KEYS |
                                 SHEET_HIDE_CURSOR | SHEET_SHOW_SCROLL_BAR | SHEET_SHOW_HEADER_BAND;
    // The listed flags follow the source and bit 0 is cleared; other flags, such as SHEET_BIT4,
    // keep this sheet's own value.
    sheet_flags = (sheet_flags & ~(kCopied | 1u)) | (other->sheet_flags & kCopied);
    SetEmptyNoticeID(other->empty_notice_id);
    cUIP_Page* first = nullptr;
    for (const auto& page : other->pages) {
        cUIP_Page* copy = AddPage();
        copy->CopyFrom(*page);
        if (first == nullptr) first = copy;
    }
    // The copy opens on its first page, whichever page the source was showing. SelectPage also
    // works out highlight_column again, so the value copied above lasts only when there are no
    // pages.
    if (first != nullptr) SelectPage(first);
}

cUIP_SpreadSheet& cUIP_SpreadSheet::operator=(const cUIP_SpreadSheet& source) {
    if (&source == this) return *this;
    ReleaseMembers();
    CopyFrom(source);
    return *this;
}

int32_t cUIP_SpreadSheet::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_SpreadSheet*>(element);
    e->LoadFrame(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    // One word holds three things: the highlight column in the low byte, flags in bits 8 to 14 and
    // the cursor alpha in bits 16 to 23. For 0x00800902 the column is 2, the alpha is 128, and
    // bits 8 and 11 set sheet flags 1 and 5.
    const uint32_t word = BPC_GetU32(block + 20);
    e->highlight_column = static_cast<int32_t>(word & 0xFFu);
    e->cursor_alpha = static_cast<uint8_t>((word >> 16) & 0xFFu);
    // Flags the record can carry are cleared first, so that a zero bit in it turns off a default
    // set by ReleaseMembers.
    e->sheet_flags &= ~kSheetRecordFlags;
    for (int32_t i = 0; i < 7; ++i)
        if ((word & (1u << (8 + i))) != 0) e->sheet_flags |= 1u << kSheetFlagOfBit[i];
    const int32_t page_count = static_cast<int32_t>(BPC_GetU32(block + 24));
    e->header_height = static_cast<int32_t>(BPC_GetU32(block + 28));
    e->row_height = static_cast<int32_t>(BPC_GetU32(block + 32));
    // Keys from 1 to 999 name no group and are stored as 0.
    for (int32_t i = 0; i < PLANE_KEYS; ++i) e->plane_keys[i] = Sheet_PlaneKey(BPC_GetU32(block + 36 + 4 * i));
    e->empty_notice_id = cID::FromValue(BPC_GetU32(block + 52));
    // A negative count is no pages; each page takes at least its record, checked before any is built.
    if (page_count > 0 && !file.Holds("sheet pages", static_cast<uint64_t>(page_count), cUIP_Page::RECORD_SIZE)) return 0;
    for (int32_t i = 0; i < page_count; ++i) {
        auto page = std::make_unique<cUIP_Page>();
        page->SetOwner(e);
        // A page that fails to load is destroyed here and not added; the pages read before it stay
        // with the sheet.
        if (!page->Load(file, scene, e)) return 0;
        e->pages.push_back(std::move(page));
    }
    // The first page is shown at once. SelectPage replaces the highlight column read from the
    // record with the one that matches the page's highlight key, or with -1.
    if (!e->pages.empty()) e->SelectPage(e->pages.front().get());
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    // The bar takes its height, key and layer from the sheet, so this waits until the sheet's own
    // values have been read.
    cUIP_ScrollBar& bar = e->scroll_bar;
    bar.SetScene(scene);
    bar.SetHeight(e->GetHeight());
    bar.SetPlaneKey(e->plane_keys[KEY_SCROLL_BAR]);
    bar.SetLayer(e->layer);
    e->LayoutColumns();
    return 1;
}

// The sheet owns the page and the caller gets a plain pointer. It stays valid when more pages are
// added, because the vector moves only the owning pointers, and ends with ClearPages.
cUIP_Page* cUIP_SpreadSheet::AddPage() {
    auto page = std::make_unique<cUIP_Page>();
    page->SetOwner(this);
    page->TakeFreshID();
    pages.push_back(std::move(page));
    return pages.back().get();
}

cUIP_Page* cUIP_SpreadSheet::GetPageAt(int32_t index) const {
    return index >= 0 && index < GetPageCount() ? pages[static_cast<size_t>(index)].get() : nullptr;
}

// Makes a page the one on show and rebuilds the column table from it. A null page is allowed and
// leaves the sheet with no columns and no rows.
int32_t cUIP_SpreadSheet::SelectPage(cUIP_Page* page) {
    // The page shown before keeps its cells, which must not draw on.
    LeaveCellBatches();
    current_page = page;
    column_table.clear();
    highlight_column = -1;
    if (page != nullptr) {
        for (int32_t i = 0; i < page->GetColumnCount() && i < MAX_COLUMNS; ++i) {
            cUIP_Column* column = page->GetColumn(i);
            if (column->NeedsCells()) column->BuildCells(column->GetTemplate() != nullptr ? column->GetTemplate()->GetKind() : 0);
            // The first column whose ID equals the page's highlight key wins; with no match the
            // highlight stays at -1.
            if (highlight_column == -1 && column->GetColumnID() == page->GetHighlightKey()) highlight_column = i;
            column_table.push_back(column);
        }
    }
    SetColumns(static_cast<int16_t>(column_table.size()));
    SetRows(static_cast<int16_t>(page != nullptr ? page->GetRows() : 0));
    change_flags |= CH_REDRAW | CH_MATRIX;
    // Asks RefreshNDS to fetch the data again for the new columns. The primed flag makes it call
    // SetListData as well, and tells elements linked to this sheet to refresh.
    element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
    return 1;
}

int32_t cUIP_SpreadSheet::ApplyPageGeometry() {
    if (current_page == nullptr) return 0;
    SetColumns(static_cast<int16_t>(current_page->GetColumnCount()));
    SetRows(static_cast<int16_t>(current_page->GetRows()));
    SetLaidOut(true);
    return 1;
}

// Counts the columns that start inside the sheet's width; the last one may stick out. With a width
// of 300 and columns of 100 with a gap of 10, the room goes 300, 190, 80, -30, so three fit and
// the fourth stops the loop.
int32_t cUIP_SpreadSheet::LayoutColumns() {
    if (column_table.empty()) return 0;
    SetColumnLimit(static_cast<int16_t>(column_table.size()));
    float room = GetScaledWidth();
    int32_t fit = 0;
    for (const cUIP_Column* column : column_table) {
        if (static_cast<float>(column->GetGap()) > room) break;
        room -= static_cast<float>(column->GetGap() + column->GetWidth());
        ++fit;
    }
    return fit;
}

// Takes the ID stored for the row as the sheet's current data and reports it as the last one
// selected. The callers check that the row exists.
void cUIP_SpreadSheet::Publish(int32_t row) {
    data_id = cID::FromValue(store.GetAt(row));
    if (cNDS_System* nds = cNDS_System::Get()) nds->Set_Last_Selected_ID(data_id);
}

void cUIP_SpreadSheet::SetListData(int32_t row) {
    // The selected row is the first shown plus the cursor, held to the last row: 8 + 5 in a list
    // of 10 gives 9. An empty list gives -1, which the tests below refuse. The sum is made in 64
    // bits so that it cannot overflow.
    const auto r = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(row) + cursor_row, data_result - 1));
    if (row == data_index && data_id.GetTypeIndex() != 0 && data_id.GetItemIndex() != 0) {
        // The place stands, but a fill of the store cleared its cursor: the row under the cursor stays selected.
        cNDS_Base_Store* typed = store.GetTyped();
        if (typed != nullptr && store.GetCount() > 0 && r >= 0 && typed->Get_Cursor(CursorSlot()) < 0)
            typed->Set_Cursor(CursorSlot(), r);
        return;
    }
    data_index = row;
    if (store.GetCount() > 0 && store.GetTyped() != nullptr && r >= 0) {
        store.GetTyped()->Set_Cursor(CursorSlot(), r);
        Publish(r);
    }
    // Other lists that listen on the binding's channel hear of the move.
    const int32_t channel = binding.GetContextSlot();
    if (scene != nullptr && channel >= 0) scene->SetContextElement(channel, this);
    // Elements linked to this sheet look at this flag in their own RefreshNDS and start again when
    // it is set.
    element_flags |= EF_PRIMED;
}

void cUIP_SpreadSheet::SetCursorRow(int16_t row) {
    if (data_result <= 0) return;
    // The furthest the cursor may go from the first row shown. With 10 rows and the list at 7 it
    // is 2, so a request for 5 lands on 2. The outer max keeps the cursor at 0 should this turn
    // negative.
    const int64_t last = static_cast<int64_t>(data_result) - data_index - 1;
    cursor_row = static_cast<int16_t>(std::max<int64_t>(0, std::min<int64_t>(row, last)));
    cNDS_Base_Store* typed = store.GetTyped();
    if (store.GetCount() > 0 && typed != nullptr) {
        const auto r = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(data_index) + cursor_row, 0, data_result - 1));
        typed->Set_Cursor(CursorSlot(), r);
        // The subtraction swaps slots 0 and 1, so the selection stands in just one of the two.
        typed->Clear_Cursor(1 - CursorSlot());
        Publish(r);
    } else if (typed != nullptr) {
        for (int32_t slot = 0; slot < 3; ++slot) typed->Clear_Cursor(slot);
    }
    element_flags |= EF_PRIMED;
}

void cUIP_SpreadSheet::SetCursorColumn(int16_t column) {
    // The cell the cursor leaves has to be rebuilt, so this runs while cursor_column still holds
    // the old column.
    if (cUIP_Field* cell = GetCell(cursor_column, cursor_row)) cell->SetNeedsRebuild(true);
    cursor_column = column;
}

// A cursor column beyond the column count stands for further blocks of rows. With 3 columns, 10
// rows, the list at 20 and cursor row 4, column 2 gives row 24 and column 4 gives 34. The early
// return avoids a division by zero.
int32_t cUIP_SpreadSheet::GetSelectedRow() {
    const int32_t count = GetColumnCount();
    if (count == 0) return data_index + cursor_row;
    return data_index + cursor_row + (cursor_column / count) * rows;
}

int32_t cUIP_SpreadSheet::GoToRow(int32_t row) {
    row = std::clamp(row, 0, std::max(data_result - 1, 0));
    SetCursorColumn(0);
    // The row becomes the first shown with the cursor on it, so the selected row is the row asked for.
    cursor_row = 0;
    SetListData(row);
    // Still needed after SetListData, which returns early when the list already starts at this row
    // and then leaves an existing store cursor where it was. This call moves it to the first row
    // and publishes that row.
    SetCursorRow(0);
    return 1;
}

cUIP_Field* cUIP_SpreadSheet::GetCell(int32_t column, int32_t row) {
    const cUIP_Column* c = GetColumnAt(column);
    return c != nullptr ? c->GetCell(row) : nullptr;
}

int32_t cUIP_SpreadSheet::StartScrollTo(int32_t row, int32_t value, void* data) {
    // A target other than -1 means that a scroll is under way, and a second one is refused until
    // it ends.
    if (scroll_target != -1 || row < 0 || row > data_result) return 0;
    SetScrollRequest(row, value, data);
    fade_floor = 0.0f;
    fade_level = 255.0f;
    return 1;
}

// Moves the list one row per call, and Draw calls it once, so going from row 3 to row 8 takes five
// draws.
void cUIP_SpreadSheet::StepScroll() {
    if (scroll_target < 0) return;
    if (data_index != scroll_target) {
        const int32_t step = data_index < scroll_target ? 1 : -1;
        SetListData(data_index + step);
        // The cells move by the same step as the data, so that cells and rows stay matched.
        if (current_page != nullptr) current_page->ScrollCells(step);
        change_flags |= CH_REDRAW;
    }
    // Tested after the step, so the call that reaches the target also ends the scroll and lets
    // StartScrollTo accept a new one.
    if (data_index == scroll_target) {
        scroll_target = -1;
        fade_floor = -1.0f;
        fade_level = -1.0f;
    }
}

// Collects the reasons to refill the list, lets the base fetch the data, then settles the cursor
// and prepares the cells. A refill caused by the refresh period keeps the reader's place where it
// can; other refills go back to the top.
int32_t cUIP_SpreadSheet::RefreshNDS() {
    int16_t old_column = cursor_column, old_row = cursor_row;
    int32_t old_count = store.GetCount();
    int32_t old_offset = data_index;
    if (column_table.empty()) return 0;
    // Another element raised the channel the sheet listens on: back to the top.
    cUI_Base* raised = scene != nullptr ? scene->GetContextElement(binding.GetContextSlot()) : nullptr;
    // SetListData enters this sheet on the same channel, so its own entry must not count as news
    // from another element.
    if (raised != nullptr && raised != this) {
        data_index = old_offset = 0;
        cursor_column = cursor_row = old_column = old_row = 0;
        element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
    }
    bool periodic = false;
    if (binding.GetRefreshPeriod() != 0 && binding.CountRefreshFrame()) {
        element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
        periodic = true;
        old_count = store.GetCount();
    }
    if (cUI_Base* linked = binding.GetLinkedElement(scene)) {
        if ((linked->GetElementFlags() & EF_PRIMED) != 0) {
            // A restart sticks: a periodic fill keeps this new place.
            data_index = old_offset = 0;
            cursor_column = cursor_row = old_column = old_row = 0;
            element_flags |= EF_NEEDS_REFRESH;
            scroll_bar.SetElementFlags(scroll_bar.GetElementFlags() | EF_NEEDS_REFRESH);
            scroll_bar.SetListData(0);
        }
    }
    if ((element_flags & EF_NEEDS_REFRESH) == 0) return 1;
    if (binding.GetContext() == 0 || binding.GetField() == 0) return 0;
    cUI_Base::RefreshNDS();
    // The base declined: it tries again next frame.
    if ((element_flags & EF_NEEDS_REFRESH) != 0) return 1;
    // The rows are new to the reader, so the cursor, the place and the held row are dropped, along
    // with store cursors 1 and 2.
    if (!periodic) {
        cursor_column = cursor_row = 0;
        data_index = 0;
        held_row = -1;
        if (cNDS_Base_Store* typed = store.GetTyped()) {
            typed->Clear_Cursor(1);
            typed->Clear_Cursor(2);
        }
    }
    // For a periodic refill data_index is still the old place, so SetListData can take its short
    // path and put back the store cursor that the fill cleared.
    if ((element_flags & EF_PRIMED) != 0) SetListData(data_index);
    if (periodic) {
        // A list that shrank may no longer hold the place: back to the top.
        if (store.GetCount() < old_count) {
            cursor_column = cursor_row = 0;
            data_index = 0;
        } else {
            cursor_column = old_column;
            cursor_row = old_row;
            data_index = old_offset;
        }
    }
    if (current_page != nullptr) {
        ApplyPageGeometry();
        LayoutColumns();
        // The cells may now stand for different rows, so they have to be primed again before they
        // show the new data.
        for (const cUIP_Column* column : column_table)
            for (int32_t i = 0; i < column->GetCellCount(); ++i) column->GetCell(i)->SetNeedsPriming(true);
    }
    bool rebuilt = false;
    for (cUIP_Column* column : column_table) {
        cUIP_Field_Text& header = column->GetHeader();
        header.SetSize(header.GetWidth(), static_cast<float>(header_height));
        if (cUIP_Field* cell = column->GetTemplate()) {
            // Cells are rebuilt only when the template's height differs from the row height. The
            // template then takes that height, so the next refresh finds them equal. The cells
            // leave their batches first, because BuildCells makes them anew.
            if (cell->GetHeight() != static_cast<float>(row_height)) {
                LeaveCellBatches();
                cell->SetSize(cell->GetWidth(), static_cast<float>(row_height));
                column->BuildCells(cell->GetKind());
                rebuilt = true;
            }
        }
    }
    if (rebuilt) ApplyPageGeometry();
    // A cursor on a column that shows no selection moves to the first that does.
    if ((sheet_flags & SHEET_ROW_CURSOR) == 0) {
        // Applies only when the cursor does not cover a whole row. The answer is 0 when no column
        // shows a selection, and the cursor column then stays as it was.
        const cUIP_Column* at = GetColumnAt(cursor_column);
        if (at == nullptr || at->GetTemplate() == nullptr || !at->GetTemplate()->ShowsSelection()) {
            for (int32_t i = 0; i < GetColumnCount(); ++i) {
                const cUIP_Field* t = column_table[static_cast<size_t>(i)]->GetTemplate();
                if (t != nullptr && t->ShowsSelection()) {
                    cursor_column = static_cast<int16_t>(i);
                    return 1;
                }
            }
            return 0;
        }
    }
    return 1;
}

bool cUIP_SpreadSheet::IsCursorShown() { return !column_table.empty() && cursor.IsShown() != 0; }

// Shows a separate menu while the list is empty and hides it once there are rows. Nothing happens
// outside the menus state or without a valid notice ID.
void cUIP_SpreadSheet::UpdateEmptyNotice() {
    const cUI_System* ui = cUI_System::Get();
    if (ui == nullptr || ui->GetState() != cUI_System::STATE_MENUS || scene == nullptr) return;
    if (empty_notice_id.GetTypeIndex() == 0 || empty_notice_id.GetItemIndex() == 0) return;
    // Looked up once and then remembered. While the scene does not have the element, the search is
    // repeated on the next call.
    if (empty_notice == nullptr) empty_notice = scene->FindElementByID(empty_notice_id);
    if (empty_notice == nullptr) return;
    if (empty_notice->GetKind() != UILIB_TYPEID::Menu) {
        // An element that is not a menu cannot serve as the notice. Clearing the ID ends the
        // search for good, until a new ID is set.
        empty_notice_id = cID();
        empty_notice = nullptr;
        return;
    }
    const bool empty = data_result <= 0;
    // The active state is compared first, so SetActive is called on a change and not in every
    // frame.
    if (empty && !empty_notice->IsActive()) empty_notice->SetActive(1);
    if (!empty && empty_notice->IsActive()) empty_notice->SetActive(0);
}

int32_t cUIP_SpreadSheet::CanDrawNow() {
    const cUI_System* ui = cUI_System::Get();
    // Without a UI system there is no state to forbid drawing, so the answer is yes.
    return ui == nullptr || ui->GetState() == cUI_System::STATE_MENUS ? 1 : 0;
}

int32_t cUIP_SpreadSheet::Draw() {
    // A scroll step sets the redraw flag that is tested below, so it has to come first for the
    // moved rows to appear in this same call.
    StepScroll();
    for (const auto& page : pages)
        if (page->IsChanged()) page->Refresh();
    // Placed before the early return, so the notice follows the list even when the sheet itself
    // has nothing to redraw.
    UpdateEmptyNotice();
    if ((change_flags & (CH_REDRAW | CH_MATRIX)) == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    // The cursor, the held row marker and the header band depend on the sheet's layout, so they
    // are rebuilt whenever it is.
    for (cUIP_CursorClump* clump : {&cursor, &held_row_marker, &header_band})
        clump->SetFlags(clump->GetFlags() | FLAG_VERTICES_DIRTY);
    if (current_page == nullptr) return 1;
    ApplyPageGeometry();
    LayoutColumns();
    float x = 0;
    float header = static_cast<float>(header_height);
    int32_t index = 0;
    // A column about to build its cells anew takes them out of the batches first.
    if (std::any_of(column_table.begin(), column_table.end(), [](const cUIP_Column* c) { return c->NeedsCells(); }))
        LeaveCellBatches();
    for (cUIP_Column* column : column_table) {
        header = column->GetHeader().GetHeight();
        column->SetSheetIndex(index++);
        int32_t row = 0;
        column->DrawColumn(x, 0, row);
        // Columns are placed from left to right, each starting where the last one and its gap end:
        // a width of 100 and a gap of 10 put the next column 110 further on.
        x += std::trunc(static_cast<float>(column->GetWidth() + column->GetGap()));
    }
    if ((sheet_flags & SHEET_SHOW_SCROLL_BAR) != 0) {
        const ZVec3f at = GetPositionEx(false);
        scroll_bar.SetScene(scene);
        // The bar covers the rows and not the header. With a sheet height of 300 and a header of
        // 28 it is 300 - 28 - 6 = 266 high.
        scroll_bar.SetHeight(GetHeight() - header - 6);
        // The sheet's position is its centre, so half the width leads to the right edge and 12
        // more puts the bar beside it. At x = 500 with a width of 400 it stands at 712. Half the
        // header height moves it to the middle of the rows.
        scroll_bar.SetPositionF(at.x + GetScaledWidth() / 2 + 12, at.y + header / 2 - 1, at.z);
        scroll_bar.SetChangeFlags(scroll_bar.GetChangeFlags() | CH_REDRAW | CH_MATRIX);
    }
    change_flags &= ~(CH_REDRAW | CH_MATRIX);
    flags &= ~FLAG_VERTICES_DIRTY;
    return 1;
}

int32_t cUIP_SpreadSheet::RefreshLook() {
    if (current_page == nullptr) return 0;
    // Pages that are not on show are refreshed too, so they do not appear with an old look when
    // they are selected later.
    for (const auto& page : pages) page->Refresh();
    if ((sheet_flags & SHEET_SHOW_SCROLL_BAR) != 0) scroll_bar.RefreshLook();
    ReleaseVertexBuffer();
    return 1;
}

void cUIP_SpreadSheet::OnSceneEnter() {
    cUIP_Frame::OnSceneEnter();
    for (const auto& page : pages) page->RebindID();
}

int32_t cUIP_SpreadSheet::CollectTexts(cUI_TextList& list) {
    int32_t added = 0;
    for (const auto& page : pages) {
        added += list.AddUnique(page->GetName().c_str());
        // A column counts as one at most, however many texts it adds, so the result is not an
        // exact number of texts.
        for (int32_t i = 0; i < page->GetColumnCount(); ++i) added += page->GetColumn(i)->CollectTexts(list) ? 1 : 0;
    }
    return added;
}

void cUIP_SpreadSheet::SetAspect(int32_t a, int32_t b) {
    // The scaled size is read before the frame takes the new aspect, since it may come out
    // differently afterwards. It then becomes the sheet's own width and height.
    const float w = GetScaledWidth(), h = GetScaledHeight();
    cUIP_Frame::SetAspect(a, b);
    SetWidth(w);
    SetHeight(h);
}
