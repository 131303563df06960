/** @file cUIP_SpreadSheet_nav.cpp The list widget's cursor moves, its key, pad and pointer slots and its focus. */
#include <algorithm>

#include "BPC_Debug.h"
#include "cUIP_Focus_System.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Scene.h"

namespace {
// Accepts null, so the result of GetColumnAt can be passed without a range check.
bool SheetNav_Selectable(const cUIP_Column* column) {
    return column != nullptr && column->GetTemplate() != nullptr && column->GetTemplate()->ShowsSelection();
}

// Tells a binding that names a target element from one that does not.
bool SheetNav_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// The whole part of a key's amount: at least one step.
int32_t SheetNav_Steps(float amount) { return std::max(1, static_cast<int32_t>(amount)); }

// The visible row at `y` below the first row's top by the running heights of the column's cells; -1 for none.
int32_t SheetNav_RowAt(const cUIP_Column& column, float y, float fallback_height) {
    // All rows of a column count as equally high. At height 20, y = 45 passes the bottoms 20 and
    // 40 and lies above 60, so it is row 2; y = 20 exactly already belongs to row 1.
    if (y < 0) return -1;
    const float height = column.GetTemplate() != nullptr ? column.GetTemplate()->GetHeight() : fallback_height;
    // Without a positive height the running bottom could never pass y.
    if (height <= 0) return -1;
    float bottom = 0;
    for (int32_t row = 0; row < column.GetCellCount(); ++row) {
        bottom += height;
        if (bottom > y) return row;
    }
    return -1;
}
}  // namespace

int32_t cUIP_SpreadSheet::PreviousSelectableColumn(int32_t column) const {
    if (column == -1) return NextSelectableColumn(-1);
    // A column beyond the end starts the search at the last one: column 9 of 4 looks at 3 first.
    for (int32_t i = std::min(column, GetColumnCount()) - 1; i >= 0; --i)
        if (SheetNav_Selectable(GetColumnAt(i))) return i;
    return -1;
}

int32_t cUIP_SpreadSheet::NextSelectableColumn(int32_t column) const {
    // The search from -1 does not look at column_limit; only steps from a real column stop there.
    if (column == -1) {
        for (int32_t i = 0; i < GetColumnCount(); ++i)
            if (SheetNav_Selectable(GetColumnAt(i))) return i;
        return -1;
    }
    for (int32_t i = std::max(column, -1) + 1; i < GetColumnCount(); ++i) {
        if (i >= column_limit) return -1;
        if (SheetNav_Selectable(GetColumnAt(i))) return i;
    }
    return -1;
}

// Marks the cells where the cursor stands at the time of the call, so the moves call it before
// they change the cursor; afterwards the place being left would go unmarked.
int32_t cUIP_SpreadSheet::MarkCursorCells() {
    auto mark = [](cUIP_Field* cell) {
        if (cell == nullptr) return;
        cell->SetNeedsRebuild(true);
        cell->SetNeedsPriming(true);
    };
    if ((sheet_flags & SHEET_ROW_CURSOR) != 0) {
        for (int32_t c = 0; c < GetColumnCount(); ++c) mark(GetCell(c, cursor_row));
    } else {
        mark(GetCell(cursor_column, cursor_row));
    }
    return 1;
}

// Sends data_id as it is at this moment, so callers move the cursor or the window first and push
// afterwards. The target is flagged for refresh and priming to take up the new item.
int32_t cUIP_SpreadSheet::PushSelectionToTarget() {
    const cID target_id = binding.GetTargetID();
    if (!SheetNav_Complete(target_id) || scene == nullptr) return 0;
    cUI_Base* target = scene->FindElementByID(target_id);
    if (target == nullptr) return 0;
    target->SetLinkedField(data_id);
    target->GetNDSID().SetSourceID(data_id);
    target->GetNDSID().SetLinkedValue(data_id.GetValue());
    target->SetElementFlags(target->GetElementFlags() | EF_NEEDS_REFRESH | EF_PRIMED);
    return 1;
}

// Shifts only the page's cells, with positive steps towards the list's end. It leaves data_index
// alone, so each caller pairs it with a SetListData of the same distance; otherwise cells and rows
// would part.
void cUIP_SpreadSheet::ScrollPage(int32_t step) {
    if (current_page != nullptr && step != 0) current_page->ScrollCells(step);
    change_flags |= CH_REDRAW;
}

int32_t cUIP_SpreadSheet::MoveDown(int32_t, float amount) {
    MarkCursorCells();
    // While a scroll request is pending the key counts as handled but moves nothing.
    if (scroll_target != -1) return 1;
    int32_t n = static_cast<int32_t>(amount);
    change_flags |= CH_REDRAW;
    SetCursorRow(static_cast<int16_t>(cursor_row + n));
    PushSelectionToTarget();
    // The cursor is moved first and judged afterwards: on a page of 10, a step from row 9 to 10 is
    // no longer below rows and goes on to scroll the window.
    if (cursor_row < rows) {
        const int32_t room = std::abs(data_result - data_index - 1);
        return cursor_row + n <= room ? 1 : 0;
    }
    // Past the page: the cursor stays on its last row and the window moves on.
    SetCursorRow(static_cast<int16_t>(std::min<int32_t>(rows - 1, data_result - data_index)));
    PushSelectionToTarget();
    if (cUIP_Field* cell = GetCell(cursor_column, cursor_row)) cell->SetNeedsRebuild(true);
    if (IsSmoothScroll()) {
        // A smooth scroll goes a page at a time but stops at the last full window: with 35 items,
        // 10 rows and data_index 20 the target is min(30, 25) = 25.
        const int32_t target = std::min(data_index + rows, data_result - rows);
        if (target != data_index) StartScrollTo(target, -1, nullptr);
        return 1;
    }
    // The step is cut to what is left below the window: 35 items, 10 rows, data_index 23 and n = 5
    // leave 2. The lower bound of 0 covers a list shorter than the page.
    n = std::max(0, std::min(n, data_result - rows - data_index));
    SetListData(data_index + n);
    if (n > 0) ScrollPage(n);
    // The window moved under the cursor: the target follows the row now selected.
    PushSelectionToTarget();
    return 1;
}

int32_t cUIP_SpreadSheet::MoveUp(int32_t, float amount) {
    MarkCursorCells();
    if (scroll_target != -1) return 1;
    int32_t n = static_cast<int32_t>(amount);
    // Kept unclamped to tell a move within the page from one past its top: row 2 less 5 is -3, so
    // the cursor goes to row 0 and the window has to scroll.
    const int32_t wanted = cursor_row - n;
    SetCursorRow(static_cast<int16_t>(std::max(wanted, 0)));
    PushSelectionToTarget();
    if (wanted >= 0) return 1;
    SetCursorRow(0);
    PushSelectionToTarget();
    if (cUIP_Field* cell = GetCell(cursor_column, cursor_row)) cell->SetNeedsRebuild(true);
    if (IsSmoothScroll()) {
        // One page back, but not before the list's start: data_index 4 with 10 rows gives 0.
        const int32_t target = std::max(data_index - rows, 0);
        // The request's value is the row the cursor lands on once the window is there.
        if (target != data_index) StartScrollTo(target, rows - 1, nullptr);
        return 1;
    }
    // The 0 says that the cursor is at the very top and nothing moved; a smooth sheet has already
    // answered 1 above.
    if (data_index == 0) return 0;
    int32_t offset = data_index - n;
    // The cells must shift exactly as far as the window: data_index 3 and n = 5 give offset -2, so
    // n becomes 3 and the window starts at 0.
    if (offset < 0) {
        n += offset;
        offset = 0;
    }
    SetListData(offset);
    ScrollPage(-n);
    PushSelectionToTarget();
    return 1;
}

int32_t cUIP_SpreadSheet::ScrollLine(bool up) {
    if (scroll_target != -1) return 0;
    // With 35 items and 10 rows the last window starts at 25, and from there a step down is 0.
    const int32_t step = up ? (data_index > 0 ? -1 : 0) : (data_index < data_result - rows ? 1 : 0);
    // Left before anything is marked, so a refused step causes no redraw.
    if (step == 0) return 0;
    MarkCursorCells();
    ScrollPage(step);
    SetListData(data_index + step);
    PushSelectionToTarget();
    return 1;
}

// Turns pages only when the sheet has both the row cursor and the page keys and more than one
// page; otherwise the cursor steps between columns.
int32_t cUIP_SpreadSheet::StepSideways(bool right) {
    MarkCursorCells();
    if (scroll_target != -1) return 1;
    constexpr uint32_t kPaged = SHEET_ROW_CURSOR | SHEET_PAGE_KEYS;
    if ((sheet_flags & kPaged) == kPaged && GetPageCount() > 1) {
        // The page cannot change while a row is held; the key is swallowed.
        if (held_row != -1) return 1;
        const int32_t step = right ? 1 : -1;
        for (int32_t i = 0; i < GetPageCount(); ++i) {
            // The first and last pages have no neighbour on their outer side, so there the loop
            // ends without a change and does not wrap round.
            if (GetPageAt(i) != current_page || GetPageAt(i + step) == nullptr) continue;
            current_page->SetChanged(true);
            SelectPage(GetPageAt(i + step));
            // The loop compares with current_page, which SelectPage changes; going right without
            // this break, the next turn would match the new page and run on to the last one.
            break;
        }
        return 1;
    }
    change_flags |= CH_REDRAW;
    const int32_t to = right ? NextSelectableColumn(cursor_column) : PreviousSelectableColumn(cursor_column);
    if (cUIP_Field* old = GetCell(cursor_column, cursor_row)) old->SetNeedsRebuild(true);
    // The 0 tells the caller that there is no selectable column that way.
    if (to == -1) return 0;
    SetCursorColumn(static_cast<int16_t>(to));
    if (right && GetSelectedRow() >= data_result) GoToRow(data_result);
    return 1;
}

int32_t cUIP_SpreadSheet::MoveLeft(int32_t, float) { return StepSideways(false); }

int32_t cUIP_SpreadSheet::MoveRight(int32_t, float) { return StepSideways(true); }

// The window moves first and the cursor keeps its place in the page; only when the window is
// already at the end does the cursor itself go down.
int32_t cUIP_SpreadSheet::PageDown(int32_t, int32_t) {
    MarkCursorCells();
    if (data_index < data_result - rows) {
        // The last step is shortened so that the page stays full: 35 items, 10 rows and data_index
        // 20 give 5, and the window ends at 25.
        const int32_t step = std::min<int32_t>(data_result - rows - data_index, rows);
        ScrollPage(step);
        SetListData(data_index + step);
    } else {
        SetCursorRow(static_cast<int16_t>(std::min<int32_t>(data_result - data_index, rows - 1)));
    }
    PushSelectionToTarget();
    return 1;
}

int32_t cUIP_SpreadSheet::PageUp(int32_t, int32_t) {
    MarkCursorCells();
    if (data_index > 0) {
        // From data_index 4 with 10 rows the window moves 4; only the next press takes the cursor
        // to row 0.
        const int32_t step = std::min<int32_t>(data_index, rows);
        ScrollPage(-step);
        SetListData(data_index - step);
    } else {
        SetCursorRow(0);
    }
    PushSelectionToTarget();
    return 1;
}

int32_t cUIP_SpreadSheet::MoveToFirstRow() {
    MarkCursorCells();
    SetCursorRow(0);
    if (data_index > 0) {
        // The distance is read from data_index, so the cells must shift before SetListData moves
        // the window to 0.
        ScrollPage(-data_index);
        SetListData(0);
    }
    PushSelectionToTarget();
    return 1;
}

int32_t cUIP_SpreadSheet::MoveToLastRow() {
    MarkCursorCells();
    SetCursorRow(static_cast<int16_t>(rows - 1));
    if (data_index < data_result - rows) {
        // As in MoveToFirstRow, the distance is taken from the old data_index and so comes before
        // SetListData.
        ScrollPage(data_result - rows - data_index);
        SetListData(data_result - rows);
    }
    PushSelectionToTarget();
    return 1;
}

int32_t cUIP_SpreadSheet::OnUp(int32_t state, float amount) {
    // State 0 does nothing here, while AcceptRow and OnEdit act on exactly that state.
    if (state == 0) return 1;
    if (cUI_Base* popup = info_popup.Get()) return popup->OnUp(state, amount);
    // An open pop-up got the raw amount; the sheet moves whole rows and at least one: 0.3 becomes
    // 1 and 2.7 becomes 2.
    return MoveUp(state, static_cast<float>(SheetNav_Steps(amount)));
}

int32_t cUIP_SpreadSheet::OnDown(int32_t state, float amount) {
    if (state == 0) return 1;
    if (cUI_Base* popup = info_popup.Get()) return popup->OnDown(state, amount);
    return MoveDown(state, static_cast<float>(SheetNav_Steps(amount)));
}

int32_t cUIP_SpreadSheet::OnLeft(int32_t state, float amount) {
    if (state == 0) return 1;
    if (cUI_Base* popup = info_popup.Get()) {
        // A pop-up that has no use for the key is closed by it. The answer is 1 either way, so the
        // sheet's cursor stays.
        if (popup->OnLeft(state, amount) == 0) ClosePopup();
        return 1;
    }
    return MoveLeft(state, amount);
}

int32_t cUIP_SpreadSheet::OnRight(int32_t state, float amount) {
    if (state == 0) return 1;
    if (cUI_Base* popup = info_popup.Get()) return popup->OnRight(state, amount);
    return MoveRight(state, amount);
}

int32_t cUIP_SpreadSheet::OnLineDown(int32_t state, float amount) {
    const auto n = static_cast<int32_t>(amount);
    // Unlike in OnUp, a fraction is not raised to a full step: 0.6 gives 0 and is turned down
    // before the pop-up is asked.
    if (n == 0) return 0;
    if (cUI_Base* popup = info_popup.Get()) return popup->OnUp(state, amount);
    return MoveUp(state, static_cast<float>(n));
}

int32_t cUIP_SpreadSheet::OnLineUp(int32_t state, float amount) {
    const auto n = static_cast<int32_t>(amount);
    if (n == 0) return 0;
    if (cUI_Base* popup = info_popup.Get()) return popup->OnDown(state, amount);
    return MoveDown(state, static_cast<float>(n));
}

int32_t cUIP_SpreadSheet::OnPageUp(int32_t state) {
    // With a pop-up open the key counts as handled and the page stays.
    if (state != 0 && info_popup.Get() == nullptr) PageUp(state, 0);
    return 1;
}

int32_t cUIP_SpreadSheet::OnPageDown(int32_t state) {
    if (state != 0) PageDown(state, 0);
    return 1;
}

int32_t cUIP_SpreadSheet::OnHome(int32_t) { return MoveToFirstRow(); }

int32_t cUIP_SpreadSheet::OnEnd(int32_t) { return MoveToLastRow(); }

int32_t cUIP_SpreadSheet::OnMouseHover() {
    // Focus is set only when it is elsewhere, so repeated hovering does not set it again.
    if (scene != nullptr && scene->GetFocusSystem().GetCurrent() != this) scene->GetFocusSystem().SetFocus(this);
    return 1;
}

bool cUIP_SpreadSheet::CellAt(float x, float y, int32_t& column, int32_t& row) {
    const ZVec3f at = GetPositionEx(false);
    // The position is the sheet's centre; half the size leads to the top left corner, from which
    // columns and rows are counted.
    const float px = x - (at.x - GetScaledWidth() / 2);
    // Rows are counted below a fixed strip for the header.
    const float py = y - (at.y - GetScaledHeight() / 2) - static_cast<float>(CLICK_HEADER_STRIP);
    if (px < 0 || py < 0) return false;
    float right = 0;
    column = -1;
    for (int32_t c = 0; c < GetColumnCount(); ++c) {
        // The gap belongs to the column on its left: at width 100 and gap 4, px = 102 is still
        // column 0 and 104 is column 1.
        right += static_cast<float>(column_table[static_cast<size_t>(c)]->GetWidth() + column_table[static_cast<size_t>(c)]->GetGap());
        if (right > px) {
            column = c;
            break;
        }
    }
    if (column == -1) return false;
    row = SheetNav_RowAt(*column_table[static_cast<size_t>(column)], py, static_cast<float>(row_height));
    return row != -1;
}

int32_t cUIP_SpreadSheet::OnClick(int32_t state, float x, float y) {
    // Stored before anything can return, so a following double click knows the place even when
    // this click went to a pop-up.
    last_click_x = x;
    last_click_y = y;
    clicked = true;
    if (cUI_Base* popup = info_popup.Get()) {
        if (popup->OnClick(state, x, y) == 999) element_flags |= EF_NEEDS_REFRESH;
        // A click with a pop-up open is spent on it: it closes whatever it answered, and the
        // cursor does not move.
        ClosePopup();
        MarkCursorCells();
        return 1;
    }
    OnMouseHover();
    int32_t column = -1, row = -1;
    // A click beside the cells still gives the sheet the focus but leaves the cursor alone.
    if (!CellAt(x, y, column, row) || GetCell(column, row) == nullptr) return 1;
    MarkCursorCells();
    SetCursorColumn(static_cast<int16_t>(column));
    SetCursorRow(static_cast<int16_t>(row));
    PushSelectionToTarget();
    return 1;
}

int32_t cUIP_SpreadSheet::PointInfoAt(float x, float y) {
    int32_t column = -1, row = -1;
    if (!CellAt(x, y, column, row)) return 0;
    // Over a column that cannot be selected only the row follows the pointer.
    if (!SheetNav_Selectable(GetColumnAt(column))) column = cursor_column;
    // When the cursor is already there, an open pop-up is left open.
    if (GetCell(column, row) == nullptr || (column == cursor_column && row == cursor_row)) return 0;
    if (info_popup.Get() != nullptr) ClosePopup();
    MarkCursorCells();
    SetCursorColumn(static_cast<int16_t>(column));
    SetCursorRow(static_cast<int16_t>(row));
    PushSelectionToTarget();
    return 1;
}

int32_t cUIP_SpreadSheet::OnDoubleClick() { return clicked ? DoubleClickAt(last_click_x, last_click_y) : 0; }

int32_t cUIP_SpreadSheet::DoubleClickAt(float x, float y) {
    OnMouseHover();
    const ZVec3f at = GetPositionEx(false);
    const float left = at.x - GetScaledWidth() / 2, top = at.y - GetScaledHeight() / 2;
    int32_t column = -1;
    if ((sheet_flags & SHEET_ROW_CURSOR) != 0) {
        // With a row cursor the pointer's x does not matter; the first selectable column stands
        // for the whole row. Without one, column 0 is tried and turned down below.
        column = std::max(NextSelectableColumn(-1), 0);
    } else {
        float right = 0;
        // A point left of the sheet skips the loop, so column stays -1 and the lookup below finds
        // nothing.
        for (int32_t c = 0; c < GetColumnCount() && x >= left; ++c) {
            right += static_cast<float>(column_table[static_cast<size_t>(c)]->GetWidth() + column_table[static_cast<size_t>(c)]->GetGap());
            if (right > x - left) {
                column = c;
                break;
            }
        }
    }
    cUIP_Column* hit = GetColumnAt(column);
    if (hit == nullptr) return 0;
    // The real header height counts here, not the fixed strip of CellAt: under a header of 28, a
    // point 25 below the top is no row here, while CellAt puts it 5 into the first row.
    const float header = hit->GetHeader().GetHeight() > 0 ? hit->GetHeader().GetHeight() : GetHeaderHeight();
    const float py = y - top - header;
    if (py < 0) return 0;
    const int32_t row = SheetNav_RowAt(*hit, py, static_cast<float>(row_height));
    cUIP_Field* cell = GetCell(column, row);
    if (cell == nullptr || !SheetNav_Selectable(hit)) return 0;
    MarkCursorCells();
    SetCursorColumn(static_cast<int16_t>(column));
    SetCursorRow(static_cast<int16_t>(row));
    // The cursor must already be on the cell, because AcceptRow works on the cursor's place. Its
    // answer is not passed on.
    AcceptRow(0, true);
    return 1;
}

int32_t cUIP_SpreadSheet::OnFocusGained() {
    cUIP_Frame::OnFocusGained();
    // The cursor may stand on a column that shows no selection; it then moves to the leftmost one
    // that does. With none, the target element is not given an item.
    if (!SheetNav_Selectable(GetColumnAt(cursor_column))) {
        const int32_t first = NextSelectableColumn(-1);
        if (first == -1) return 0;
        SetCursorColumn(static_cast<int16_t>(first));
    }
    if (cUIP_Field* cell = GetCell(cursor_column, cursor_row)) cell->SetNeedsRebuild(true);
    MarkCursorCells();
    PushSelectionToTarget();
    return 1;
}

int32_t cUIP_SpreadSheet::OnFocusLost() {
    cUIP_Frame::OnFocusLost();
    // Only the cursor's own cell is rebuilt here, even in a sheet with a row cursor.
    if (cUIP_Field* cell = GetCell(cursor_column, cursor_row)) cell->SetNeedsRebuild(true);
    return 1;
}

int32_t cUIP_SpreadSheet::IsNavigable() {
    if (!IsFocusable()) return 0;
    // This option lets focus enter an empty or hidden sheet; the focusable check above still
    // holds.
    if (GetOption24()) return 1;
    return IsActive() && IsVisible() && store.GetCount() > 0 ? 1 : 0;
}

ZVec3f cUIP_SpreadSheet::FocusPosition() {
    const ZVec3f own = GetPositionEx(false);
    if (!IsFocusable()) return own;
    const cUIP_Field* cell = GetCell(cursor_column, cursor_row);
    if (cell == nullptr) {
        BPC_Printf("Focusing out of range on Spreadsheet %d\n", static_cast<int32_t>(id.GetValue()));
        return own;
    }
    // The cell's place counts from the top left corner, so half the size is taken off the centre
    // first: centre 300, height 200 and a cell at 40 give y = 240.
    return ZVec3f{own.x - GetScaledWidth() / 2 + cell->GetDrawnX(), own.y - GetScaledHeight() / 2 + cell->GetDrawnY(), 0.0f};
}
