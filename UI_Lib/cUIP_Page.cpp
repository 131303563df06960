/** @file cUIP_Page.cpp A page of a list's columns: its record, its columns, their refresh and whole-row scrolling. */
#include "UI_TypeIDs.h"
#include "cBPC_Reader.h"
#include "cUIP_Column.h"
#include "cUIP_Frame.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// Holds the columns of one list page, together with its name, highlight key and ID, and passes
// refreshes and row scrolling on to each column. A page is filled from a record by Load, built up
// through AddColumn, or copied from another page. The columns belong to the page and go with it.
// The page ID may use an index from the element pool; the pooled flag records this, so that Clear
// and TakeFreshID give back just what was taken.
cUIP_Page::cUIP_Page() { Clear(); }

cUIP_Page::~cUIP_Page() { Clear(); }

bool cUIP_Page::Load(cBPC_Reader& file, const cUI_Scene* strings, cUIP_Frame* sheet) {
    const uint16_t count = file.U16("page column count");
    const uint16_t name_index = file.U16("page name");
    const uint32_t highlight = file.U32("page highlight key");
    const uint32_t id = file.U32("page ID");
    // One test covers the four reads above; none of the values is used before it.
    if (file.Failed()) return false;
    // The sheet holds the columns of one page in a table of 50.
    if (count > MAX_COLUMNS) {
        file.Fail("page column count", "a page holds at most 50 columns");
        return false;
    }
    // Checks that the data can hold this many columns of the smallest size before any column is
    // allocated.
    if (!file.Holds("page columns", count, cUIP_Column::MIN_RECORDS_SIZE)) return false;
    const char* text = strings != nullptr && name_index != 0 ? strings->GetString(name_index) : nullptr;
    name = text != nullptr ? text : cUIP_Field_Text::NOT_LOCALISED;
    highlight_key = cID::FromValue(highlight);
    SetPageID(cID::FromValue(id));
    for (uint16_t i = 0; i < count; ++i) {
        auto column = std::make_unique<cUIP_Column>();
        column->SetOwner(owner);
        // On failure the columns read so far stay in the page until it is cleared.
        if (!column->LoadColumn(file, strings, sheet)) return false;
        columns.push_back(std::move(column));
    }
    return true;
}

bool cUIP_Page::Load(const uint8_t* data, size_t size, size_t& offset, const cUI_Scene* strings, cUIP_Frame* sheet) {
    cBPC_Reader file(data, size);
    file.Seek("page record", offset);
    if (file.Failed() || !Load(file, strings, sheet)) return false;
    // The caller's offset moves only after a complete load; a failed one leaves it where it was.
    offset = file.Position();
    return true;
}

// Returns null once the page has 50 columns. The page keeps ownership, and the returned pointer
// stays good while further columns are added, because the vector holds pointers and not the
// columns themselves. Without an owner, or when the pool gives no index above 0, the column gets
// item index 0.
cUIP_Column* cUIP_Page::AddColumn() {
    if (GetColumnCount() >= MAX_COLUMNS) return nullptr;
    auto column = std::make_unique<cUIP_Column>();
    const int32_t index = owner != nullptr ? owner->GetIDPool().Allocate() : 0;
    column->SetColumnID(cID(UILIB_TYPEID::PCColumn, static_cast<uint16_t>(index > 0 ? index : 0)));
    column->SetOwner(owner);
    column->EnsureTextTemplate();
    columns.push_back(std::move(column));
    // Numbers all columns again, so the page indices match their order in the vector.
    for (int32_t i = 0; i < GetColumnCount(); ++i) columns[static_cast<size_t>(i)]->SetPageIndex(i);
    return columns.back().get();
}

int32_t cUIP_Page::Refresh() {
    for (const auto& column : columns) column->RefreshColumn();
    changed = 0;
    return 1;
}

void cUIP_Page::ScrollCells(int32_t rows) {
    for (const auto& column : columns) column->ScrollCells(rows);
}

// The first column speaks for the page, so the columns are expected to have equal cell counts.
int32_t cUIP_Page::GetRows() const { return columns.empty() ? 0 : columns.front()->GetCellCount(); }

void cUIP_Page::RebindID() {
    // An ID with no type or no item index refers to no element and is left alone.
    if (page_id.GetTypeIndex() != 0 && page_id.GetItemIndex() != 0) page_id = UI_TranslateElementID(page_id);
}

void cUIP_Page::Clear() {
    name.clear();
    highlight_key = cID();
    columns.clear();
    // Only an index the pool handed out goes back: a record's index may be another element's.
    cUI_System* ui = cUI_System::Get();
    if (ui != nullptr && pooled && page_id.GetItemIndex() != 0) ui->GetElementPool().Release(page_id.GetItemIndex());
    page_id = cID();
    // Stops a second Clear, such as the one in the destructor, from releasing the same index
    // twice.
    pooled = false;
    changed = 0;
}

void cUIP_Page::CopyFrom(const cUIP_Page& source) {
    if (&source == this) return;
    Clear();
    name = source.name;
    // The copy gets its own ID, so two pages never release one pool index. Clear has already reset
    // pooled, so nothing is released at this point.
    TakeFreshID();
    highlight_key = source.highlight_key;
    for (const auto& from : source.columns) {
        cUIP_Column* column = AddColumn();
        if (column == nullptr) break;
        *column = *from;
    }
}

void cUIP_Page::TakeFreshID() {
    cUI_System* ui = cUI_System::Get();
    if (ui != nullptr && pooled && page_id.GetItemIndex() != 0) ui->GetElementPool().Release(page_id.GetItemIndex());
    const int32_t index = ui != nullptr ? ui->GetElementPool().Allocate() : 0;
    page_id = cID(UILIB_TYPEID::PCPage, static_cast<uint16_t>(index > 0 ? index : 0));
    // Index 0 means that the pool gave nothing, so there is nothing to return later.
    pooled = index > 0;
}
