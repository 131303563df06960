/** @file cUIP_SpreadSheet.h The list widget: pages of columns over the rows of its store, a cursor and a scroll bar. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cNDS_Store.h"
#include "cUIP_Column.h"
#include "cUIP_CursorClump.h"
#include "cUIP_Frame.h"
#include "cUIP_ScrollBar.h"
#include "cUI_ToolTipLink.h"

class cBPC_Reader;

class cUIP_SpreadSheet : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 56;
    static constexpr int32_t MAX_COLUMNS = cUIP_Page::MAX_COLUMNS;
    static constexpr uint16_t SCROLL_BAR_ITEM = 999;
    // Sheet flags.
    enum : uint32_t {
        SHEET_PICK_ROWS = 1u << 1,
        SHEET_SWAP_ROWS = 1u << 2,
        SHEET_ROW_CURSOR = 1u << 3,
        SHEET_BIT4 = 1u << 4,
        SHEET_PAGE_KEYS = 1u << 5,
        SHEET_HIDE_CURSOR = 1u << 6,
        SHEET_SHOW_SCROLL_BAR = 1u << 7,
        SHEET_SHOW_HEADER_BAND = 1u << 8,
    };
    // The plane keys of the record: scroll bar, header band, cursor, held-row marker.
    enum : int32_t { KEY_SCROLL_BAR = 0, KEY_HEADER_BAND, KEY_CURSOR, KEY_HELD_ROW, PLANE_KEYS };

    cUIP_SpreadSheet();
    ~cUIP_SpreadSheet() override;

    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    void SetListData(int32_t row) override;
    int32_t RefreshNDS() override;
    cNDS_Store* GetStore() override { return &store; }
    void OnSceneEnter() override;
    int32_t CollectTexts(cUI_TextList& list) override;
    void SetAspect(int32_t a, int32_t b) override;
    uint32_t GetPanelFlags() const override { return sheet_flags; }
    int32_t RefreshLook() override;
    void SetCursorColumn(int16_t column) override;
    void SetCursorRow(int16_t row) override;
    int32_t LayoutColumns() override;
    int32_t GetSelectedRow() override;
    int32_t GoToRow(int32_t row) override;
    cUIP_Field* GetCell(int32_t column, int32_t row) override;
    // Refused (0) for a row outside 0 ... list length or while a request is pending.
    int32_t StartScrollTo(int32_t row, int32_t value, void* data) override;
    float GetHeaderHeight() const override { return static_cast<float>(header_height); }
    float GetRowHeight() const override { return static_cast<float>(row_height); }
    cID GetEmptyNoticeID() const override { return empty_notice_id; }
    cUIP_Page* GetCurrentPage() override { return current_page; }
    int32_t CanDrawNow() override;
    void CopyFrom(const cUI_Base& source) override;
    cUIP_SpreadSheet& operator=(const cUIP_SpreadSheet& source);
    // The rows per page and the columns of the current page, and laid out; 0 without a current page.
    int32_t ApplyPageGeometry();

    // A new empty page at the end with a fresh index of the UI's element pool.
    cUIP_Page* AddPage();
    // The page's columns become the sheet's; the sheet redraws and primes again. 1.
    int32_t SelectPage(cUIP_Page* page);
    cUIP_Page* GetPageAt(int32_t index) const;
    int32_t GetPageCount() const { return static_cast<int32_t>(pages.size()); }
    // A step of a pending scroll request: the window moves one row towards its target, and the request ends there.
    void StepScroll();
    // The notice menu is active exactly while the list is empty; a notice of another kind is forgotten.
    void UpdateEmptyNotice();
    // Whether the cursor shows: the sheet shown, the cursor not hidden, columns, and items when a notice is set.
    bool IsCursorShown();

    uint32_t GetSheetFlags() const { return sheet_flags; }
    void SetSheetFlags(uint32_t value) { sheet_flags = value; }
    int32_t GetColumnCount() const { return static_cast<int32_t>(column_table.size()); }
    cUIP_Column* GetColumnAt(int32_t n) const {
        return n >= 0 && n < GetColumnCount() ? column_table[static_cast<size_t>(n)] : nullptr;
    }
    int32_t GetHighlightColumn() const { return highlight_column; }
    // The focused cursor bar's opacity: 0 for an opaque bar.
    uint8_t GetCursorAlpha() const { return cursor_alpha; }
    void SetCursorAlpha(uint8_t alpha) { cursor_alpha = alpha; }
    int32_t GetHeaderHeightPixels() const { return header_height; }
    void SetHeaderHeight(int32_t value) { header_height = value; }
    int32_t GetRowHeightPixels() const { return row_height; }
    void SetRowHeight(int32_t value) { row_height = value; }
    float GetFadeLevel() const { return fade_level; }
    float GetFadeFloor() const { return fade_floor; }
    int32_t GetHeldRow() const { return held_row; }
    void SetHeldRow(int32_t row) { held_row = row; }
    uint32_t GetPlaneKey(int32_t which) const { return which >= 0 && which < PLANE_KEYS ? plane_keys[which] : 0; }
    void SetEmptyNoticeID(cID id) {
        empty_notice_id = id;
        empty_notice = nullptr;
    }
    cUIP_ScrollBar& GetScrollBar() { return scroll_bar; }
    cUIP_CursorClump& GetCursor() { return cursor; }
    cUIP_CursorClump& GetHeldRowMarker() { return held_row_marker; }
    cUIP_CursorClump& GetHeaderBand() { return header_band; }

    static cUI_Base* Create() { return new cUIP_SpreadSheet(); }
    // The node header and frame block, the sheet's own bytes, its pages with their columns, the event blocks.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    // The store's cursor that follows the keyboard's: 1 while a row is held, else 0.
    int32_t CursorSlot() const { return held_row != -1 ? 1 : 0; }
    void Publish(int32_t row);
    void ClearPages();

    uint32_t sheet_flags = SHEET_BIT4 | SHEET_SHOW_SCROLL_BAR | SHEET_SHOW_HEADER_BAND;
    std::vector<cUIP_Column*> column_table;
    int32_t highlight_column = -1;
    uint8_t cursor_alpha = 0;
    int32_t header_height = 28;
    int32_t row_height = 20;
    float fade_level = -1.0f;
    float fade_floor = -1.0f;
    std::vector<std::unique_ptr<cUIP_Page>> pages;
    cUIP_Page* current_page = nullptr;
    cNDS_Store store;
    int32_t held_row = -1;
    cUIP_ScrollBar scroll_bar;
    cUIP_CursorClump cursor;
    cUIP_CursorClump held_row_marker;
    cUIP_CursorClump header_band;
    uint32_t plane_keys[PLANE_KEYS] = {};
    cID empty_notice_id;
    cUI_Base* empty_notice = nullptr;

    // --- its headers, cells, scroll bar and cursor quads in the layers' batches (cUIP_SpreadSheet_planes.cpp) ---
public:
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    // The batch of the texture in the sheet's layer, which the cell joins once.
    cZE_ZPlane_Texture* GetCellBatch(cZE_Primitive& cell, cZE_Texture* texture) override;
    // Every header and cell out of the batch it joined: before cells are rebuilt or another page shows.
    void LeaveCellBatches();

private:
    struct CellMember {
        cZE_ZPlane_Texture* batch;
        cZE_Primitive* primitive;
    };
    std::vector<CellMember> cell_members;

public:
    // --- input: moving the cursor, keys, pointer, accepting, picking rows, the information pop-up, the focus
    // (cUIP_SpreadSheet_nav.cpp, cUIP_SpreadSheet_lineup.cpp) ---
    static constexpr uint32_t LINE_UP_FIELD = 509;
    static constexpr int32_t CLICK_HEADER_STRIP = 20;
    static constexpr uint16_t SELECT_SOUND = 14002;
    static constexpr int32_t FIRST_BENCH_ROW = 11;
    static constexpr int32_t LAST_BENCH_ROW = 15;
    // The nearest column left (right) of `column` whose template shows a selection; -1 gives the leftmost
    // selectable one. -1 for none; no wrap-around, and never at or beyond the column limit going right.
    int32_t PreviousSelectableColumn(int32_t column) const;
    int32_t NextSelectableColumn(int32_t column) const;
    // The cursor's cell (every column's with a row cursor) redrawn and primed again. 1.
    int32_t MarkCursorCells();
    // The binding's target element takes the sheet's linked item; 0 without a target in the scene.
    int32_t PushSelectionToTarget();
    int32_t MoveDown(int32_t, float amount) override;
    int32_t MoveUp(int32_t, float amount) override;
    int32_t MoveLeft(int32_t, float) override;
    int32_t MoveRight(int32_t, float) override;
    int32_t PageUp(int32_t, int32_t) override;
    int32_t PageDown(int32_t, int32_t) override;
    int32_t MoveToFirstRow();
    int32_t MoveToLastRow();
    // The window one row towards the list's start (`up`) or end, the cursor staying on its place in the page; 0 when
    // there is nothing more that way or a scroll is under way.
    int32_t ScrollLine(bool up);
    int32_t OnUp(int32_t state, float amount) override;
    int32_t OnDown(int32_t state, float amount) override;
    int32_t OnLeft(int32_t state, float amount) override;
    int32_t OnRight(int32_t state, float amount) override;
    int32_t OnLineDown(int32_t state, float amount) override;
    int32_t OnLineUp(int32_t state, float amount) override;
    int32_t OnPageUp(int32_t state) override;
    int32_t OnPageDown(int32_t state) override;
    int32_t OnHome(int32_t state) override;
    int32_t OnEnd(int32_t state) override;
    int32_t OnMouseHover() override;
    // (x, y) of the view; the place is remembered for a double click.
    int32_t OnClick(int32_t state, float x, float y) override;
    // At the place of the last click.
    int32_t OnDoubleClick() override;
    int32_t DoubleClickAt(float x, float y);
    // A key's accept carries no pointer; AcceptRow says whether the pointer accepted.
    int32_t OnAccept(int32_t state, float) override { return AcceptRow(state, false); }
    int32_t AcceptRow(int32_t state, bool by_pointer);
    int32_t Exit() override;
    int32_t OnEdit(int32_t state) override;
    int32_t DropHeldRow();
    int32_t OnBack(int32_t state) override;
    int32_t OnInfo(int32_t state, float) override;
    // The pointer's info: the cursor moves to the row under (x, y) of the view first (to its column when that one is
    // selectable), closing a pop-up open on another row; 1 when the cursor moved.
    int32_t PointInfoAt(float x, float y);
    // The line-up sheet starts dragging its cursor row with the pointer at (x, y).
    int32_t OnMouseMoveRow(float x, float y);
    // The store exchanges two rows when it may; 0 when it cannot.
    static int32_t SwapStoreRows(cNDS_Store& in, int32_t a, int32_t b);
    // The user's line-up swap through the game link: 1 handled (refusals change nothing), 0 refused at once.
    int32_t SwapTeamRows(int32_t a, int32_t b);
    // Bound to the line-up field in any context.
    bool IsTeamLineUp() const { return binding.GetField() == LINE_UP_FIELD; }
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    // The focus system's question: focusable, and always navigable or shown with items.
    int32_t IsNavigable() override;
    // Where focus moves measure from: the cursor cell's place (unchanged, with a debug print, without one).
    ZVec3f FocusPosition();
    cUI_Base* GetInfoPopup() const { return info_popup.Get(); }
    void ClosePopup();

private:
    // The swap of rows a and b with both rows' cells marked and the hold released; 0 when the store cannot.
    int32_t SwapHeldRows(int32_t a, int32_t b);
    void MarkRowCells(int32_t list_row);
    void ReleaseHold(int32_t cursor_from);
    void ScrollPage(int32_t step);
    // Left or right: to the next page with page keys, else to the next selectable column.
    int32_t StepSideways(bool right);
    // The cell under (x, y) of the view: column and visible row, false when none.
    bool CellAt(float x, float y, int32_t& column, int32_t& row);
    void PlaySelectSound() const;

    cUI_ToolTipHolder info_popup;
    float last_click_x = 0.0f;
    float last_click_y = 0.0f;
    bool clicked = false;
};
