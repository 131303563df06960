/** @file cUIP_Column.h A list's column (header, template and one cell per visible row) and the page that names its columns. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cID.h"
#include "cUIP_Field_Text.h"

class cBPC_Reader;
class cUIP_Frame;
class cUI_Scene;
class cUI_TextList;

class cUIP_Column {
public:
    enum : uint32_t {
        CF_OPTIONS = 0x7Fu << 1,  // seven option bits from the record, kept and copied
        CF_PAGE_SHIFT = 8,
        CF_SHEET_SHIFT = 16,
        CF_HAS_HEADER = 1u << 24,
        CF_NEEDS_CELLS = 1u << 25,
    };
    static constexpr size_t RECORD_SIZE = 16;
    // A column's records take at least this much: its own and the header's.
    static constexpr size_t MIN_RECORDS_SIZE = RECORD_SIZE + cUIP_Field::TEXT_RECORD_SIZE;
    // A row height far below a pixel would otherwise build cells by the million.
    static constexpr int32_t MAX_CELLS = 1000;

    cUIP_Column();
    virtual ~cUIP_Column();
    cUIP_Column(const cUIP_Column&) = delete;

    // --- slots, in order ---
    // Width, indexes, header flag, option bits, gap, ID, the header and a clone of the template; no cells.
    virtual void CopyFrom(const cUIP_Column& source);
    virtual std::unique_ptr<cUIP_Column> Clone() const;
    // Keeps its owner.
    cUIP_Column& operator=(const cUIP_Column& source);
    virtual void Reset();
    // The header's text once in the list; true when it was added.
    virtual bool CollectTexts(cUI_TextList& list) const;

    // The column record, the header's text record and the template's record by the column's kind; false when a
    // record is short or damaged (the reader names it). The memory form reads at `offset` and moves it on.
    bool LoadColumn(cBPC_Reader& file, const cUI_Scene* strings, cUIP_Frame* sheet);
    bool LoadColumn(const uint8_t* data, size_t size, size_t& offset, const cUI_Scene* strings, cUIP_Frame* sheet);
    // As many cells of the kind as the sheet's height holds below the header; none for a row height that is not
    // a positive number. 1.
    int32_t BuildCells(uint32_t kind);
    // The template becomes a text field (keeping the old one's base properties) and the cells are rebuilt. 1.
    int32_t EnsureTextTemplate();
    // The header and the cells of the visible rows from (x, y) of the sheet's top left; `row` is the first cell's
    // visible row and moves on with each cell drawn. 1.
    int32_t DrawColumn(float x, float y, int32_t& row);
    bool IsSelectedRow(int32_t row) const;
    // Every field's drawable is rebuilt. 1.
    int32_t RefreshColumn();

    uint32_t GetColumnFlags() const { return column_flags; }
    uint32_t GetOptions() const { return column_flags & CF_OPTIONS; }
    int32_t GetPageIndex() const { return static_cast<int32_t>((column_flags >> CF_PAGE_SHIFT) & 0xFFu); }
    void SetPageIndex(int32_t n) { SetByte(CF_PAGE_SHIFT, n); }
    int32_t GetSheetIndex() const { return static_cast<int32_t>((column_flags >> CF_SHEET_SHIFT) & 0xFFu); }
    void SetSheetIndex(int32_t n) { SetByte(CF_SHEET_SHIFT, n); }
    bool HasHeader() const { return (column_flags & CF_HAS_HEADER) != 0; }
    void SetHasHeader(bool on) { SetFlag(CF_HAS_HEADER, on); }
    bool NeedsCells() const { return (column_flags & CF_NEEDS_CELLS) != 0; }
    void SetNeedsCells(bool on) { SetFlag(CF_NEEDS_CELLS, on); }
    cUIP_Frame* GetOwner() const { return owner; }
    // The header draws for the sheet too.
    void SetOwner(cUIP_Frame* sheet);
    cUIP_Field_Text& GetHeader() { return header; }
    const cUIP_Field_Text& GetHeader() const { return header; }
    int32_t GetGap() const { return gap; }
    void SetGap(int32_t value) { gap = value; }
    int32_t GetWidth() const { return width; }
    void SetWidth(int32_t value) { width = value; }
    cUIP_Column* GetLinkedColumn() const { return linked_column; }
    void SetLinkedColumn(cUIP_Column* column) { linked_column = column; }
    cID GetColumnID() const { return column_id; }
    void SetColumnID(cID id) { column_id = id; }
    cUIP_Field* GetTemplate() const { return template_field.get(); }
    void SetTemplate(std::unique_ptr<cUIP_Field> field) { template_field = std::move(field); }
    int32_t GetCellCount() const { return static_cast<int32_t>(cells.size()); }
    cUIP_Field* GetCell(int32_t n) const {
        return n >= 0 && n < GetCellCount() ? cells[static_cast<size_t>(n)].get() : nullptr;
    }
    // The cells by whole rows: `rows` > 0 the list moved forward (see cUIP_Page::ScrollCells).
    void ScrollCells(int32_t rows);

private:
    void SetFlag(uint32_t bit, bool on) { column_flags = on ? (column_flags | bit) : (column_flags & ~bit); }
    void SetByte(uint32_t shift, int32_t n) {
        column_flags = (column_flags & ~(0xFFu << shift)) | ((static_cast<uint32_t>(n) & 0xFFu) << shift);
    }
    // The cell drawn at (x, y) from the sheet's top left, inside its scissor when the UI clips cells.
    void DrawCell(cUIP_Field& cell, int32_t row, float x, float y, bool clip);

    uint32_t column_flags = CF_HAS_HEADER | CF_NEEDS_CELLS;
    cUIP_Frame* owner = nullptr;
    cUIP_Field_Text header;
    int32_t gap = 0;
    int32_t width = 100;
    cUIP_Column* linked_column = nullptr;
    cID column_id;
    std::unique_ptr<cUIP_Field> template_field;
    std::vector<std::unique_ptr<cUIP_Field>> cells;
};

class cUIP_Page {
public:
    static constexpr size_t RECORD_SIZE = 12;
    static constexpr int32_t MAX_COLUMNS = 50;

    cUIP_Page();
    ~cUIP_Page();
    cUIP_Page(const cUIP_Page&) = delete;
    cUIP_Page& operator=(const cUIP_Page&) = delete;

    // The page record and its columns; false (the reader failed, naming the record) when a record is short or
    // damaged or the page names more than 50 columns, which is refused before any column is built.
    bool Load(cBPC_Reader& file, const cUI_Scene* strings, cUIP_Frame* sheet);
    bool Load(const uint8_t* data, size_t size, size_t& offset, const cUI_Scene* strings, cUIP_Frame* sheet);
    // A new text column at the end with an index of the sheet's pool, every PageIndex renumbered; null at 50.
    cUIP_Column* AddColumn();
    // Every column refreshed; no longer changed. 1.
    int32_t Refresh();
    // The cells of every column move by whole rows: only the rows that come into view are primed again, and
    // every place keeps the position it was drawn at.
    void ScrollCells(int32_t rows);
    // The first column's cell count, 0 without columns.
    int32_t GetRows() const;
    // The page's index as the UI's element pool has it after renumbering.
    void RebindID();
    // No name, columns or highlight; the page's index goes back to the UI's element pool.
    void Clear();
    // The source's name, highlight and columns (which keep their IDs) under a fresh page index.
    void CopyFrom(const cUIP_Page& source);
    // A fresh index of the UI's element pool as the page's (one it took before goes back); Clear gives it back.
    void TakeFreshID();

    bool IsChanged() const { return changed != 0; }
    void SetChanged(bool on) { changed = on ? 1 : 0; }
    cUIP_Frame* GetOwner() const { return owner; }
    void SetOwner(cUIP_Frame* sheet) { owner = sheet; }
    cID GetPageID() const { return page_id; }
    // An ID from a record: the pool never handed its index out, so Clear leaves the pool alone.
    void SetPageID(cID id) {
        page_id = id;
        pooled = false;
    }
    const std::string& GetName() const { return name; }
    cID GetHighlightKey() const { return highlight_key; }
    void SetHighlightKey(cID id) { highlight_key = id; }
    int32_t GetColumnCount() const { return static_cast<int32_t>(columns.size()); }
    cUIP_Column* GetColumn(int32_t n) const {
        return n >= 0 && n < GetColumnCount() ? columns[static_cast<size_t>(n)].get() : nullptr;
    }

private:
    uint32_t changed = 0;
    cUIP_Frame* owner = nullptr;
    cID page_id;
    bool pooled = false;
    std::string name;
    std::vector<std::unique_ptr<cUIP_Column>> columns;
    cID highlight_key;
};
