/** @file cUIP_Column.cpp A list's column: its records, its cells built to the sheet's height, drawing one page of rows. */
#include "cUIP_Column.h"

#include <algorithm>
#include <cmath>

#include "UI_TypeIDs.h"
#include "cBPC_Reader.h"
#include "cNDS_Store.h"
#include "cUIP_Field.h"
#include "cUIP_Frame.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_TextList.h"

namespace {
constexpr uint8_t kColumnHeaderInk[4] = {255, 44, 48, 53};
// DrawCell takes this off both the left and right edge, so a clipped cell 6 pixels wide or
// narrower has no area left and is not drawn.
constexpr float kColumnScissorInset = 3.0f;

cZE_QuadColours Column_White() {
    cZE_QuadColours white;
    for (auto& corner : white.corner)
        for (uint8_t& c : corner) c = 255;
    white.flags |= cZE_QuadColours::CHANGED;
    return white;
}

// The field record of a template of the kind; false when it is short or damaged.
bool Column_ReadTemplate(cUIP_Field& field, cBPC_Reader& file, const cUI_Scene* strings) {
    // The kind decides how much is read: progress and frequency bonus fields carry one option word
    // after the base record, text fields have their own longer record, and the rest end with the
    // base. The cast relies on a field's own kind matching its class, as cUIP_Field::Create sets
    // it up.
    switch (field.GetOwnKind()) {
        case cUIP_Field::KIND_TEXT: return static_cast<cUIP_Field_Text&>(field).ReadTextRecord(file, strings);
        case cUIP_Field::KIND_PROGRESS:
        case cUIP_Field::KIND_FREQ_BONUS: return field.ReadOptionRecord(file);
        default: return field.ReadBaseRecord(file);
    }
}
}  // namespace

cUIP_Column::cUIP_Column() { cUIP_Column::Reset(); }

cUIP_Column::~cUIP_Column() = default;

// Forgets the owner too, so a caller that wants to keep it must set it aside first, as operator=
// does. The needs-cells flag leaves the building of cells to the next DrawColumn.
void cUIP_Column::Reset() {
    column_flags = CF_HAS_HEADER | CF_NEEDS_CELLS;
    owner = nullptr;
    header.Reset();
    header.SetSize(100, 28);
    header.SetFlag(cUIP_Field::FF_BIT7, true);
    header.SetOptions(header.GetOwnOptions() & ~cUIP_Field_Text::TO_BLOCK);
    header.SetTextColour(kColumnHeaderInk);
    gap = 0;
    width = 100;
    linked_column = nullptr;
    column_id = cID();
    cells.clear();
    template_field.reset();
}

// Only the header follows here. A template is given its owner where it is made or copied, in
// LoadColumn, CopyFrom and EnsureTextTemplate.
void cUIP_Column::SetOwner(cUIP_Frame* sheet) {
    owner = sheet;
    header.SetOwner(sheet);
}

void cUIP_Column::CopyFrom(const cUIP_Column& source) {
    if (&source == this) return;
    width = source.width;
    // The needs-cells flag is left out of the mask because it tells of this column's own cells; it
    // is raised separately below.
    constexpr uint32_t kCopied = CF_OPTIONS | (0xFFu << CF_PAGE_SHIFT) | (0xFFu << CF_SHEET_SHIFT) | CF_HAS_HEADER;
    column_flags = (column_flags & ~kCopied) | (source.column_flags & kCopied);
    gap = source.gap;
    column_id = source.column_id;
    header.Assign(source.header);
    // Assigning a field brings the source's owner along, so this column's own has to be put back;
    // the same goes for the cloned template.
    header.SetOwner(owner);
    template_field = source.template_field != nullptr ? source.template_field->Clone() : nullptr;
    if (template_field != nullptr) template_field->SetOwner(owner);
    cells.clear();
    // The link is a raw pointer to another column, so a copy starts without one and has to be
    // linked again by SetLinkedColumn.
    linked_column = nullptr;
    SetNeedsCells(true);
}

// The copy has no owner: CopyFrom keeps the target's, and a new column has none.
std::unique_ptr<cUIP_Column> cUIP_Column::Clone() const {
    auto copy = std::make_unique<cUIP_Column>();
    copy->CopyFrom(*this);
    return copy;
}

cUIP_Column& cUIP_Column::operator=(const cUIP_Column& source) {
    if (&source == this) return *this;
    cUIP_Frame* kept = owner;
    Reset();
    // The owner must be back before CopyFrom runs, which hands it on to the header and the
    // template.
    SetOwner(kept);
    CopyFrom(source);
    return *this;
}

bool cUIP_Column::CollectTexts(cUI_TextList& list) const {
    const std::string& text = header.GetText();
    // An empty header and a text already in the list give the same answer, false.
    return !text.empty() && list.AddUnique(text.c_str()) != 0;
}

bool cUIP_Column::LoadColumn(cBPC_Reader& file, const cUI_Scene* strings, cUIP_Frame* sheet) {
    const uint32_t word = file.U32("column flags");
    const uint32_t record_width = file.U32("column width");
    const uint32_t kind = file.U32("column template kind");
    const uint32_t id = file.U32("column ID");
    // One check covers all four reads, and nothing of the column has changed up to here.
    if (file.Failed()) return false;
    // The word holds, from its lowest bit, 7 option bits, 8 of page index, 8 of sheet index and 8
    // of gap. For example 0x01010085 gives options 5 (kept one bit higher, as 0x0A), page index 1,
    // sheet index 2 and gap 2. The header and needs-cells flags stay as they were.
    column_flags = (column_flags & ~(CF_OPTIONS | (0xFFu << CF_PAGE_SHIFT) | (0xFFu << CF_SHEET_SHIFT))) |
                   ((word & 0x7Fu) << 1);
    SetPageIndex(static_cast<int32_t>((word >> 7) & 0xFFu));
    SetSheetIndex(static_cast<int32_t>((word >> 15) & 0xFFu));
    gap = static_cast<int32_t>((word >> 23) & 0xFFu);
    width = static_cast<int32_t>(record_width & 0xFFFFu);
    column_id = cID::FromValue(id);
    // The pool reports an index it cannot hold and keeps nothing of it.
    if (owner != nullptr) owner->GetIDPool().Reserve(column_id.GetItemIndex());

    if (!header.ReadTextRecord(file, strings)) return false;
    header.SetOwner(sheet);
    // The sheet's header height overrules the one in the record, so that the headers loaded for
    // one sheet are equally tall.
    header.SetSize(header.GetWidth(), sheet != nullptr ? sheet->GetHeaderHeight() : header.GetHeight());

    template_field = cUIP_Field::Create(kind);
    // A kind that Create does not know still loads: the column has its header but no template, and
    // so never gets cells.
    if (template_field == nullptr) return true;
    if (!Column_ReadTemplate(*template_field, file, strings)) {
        // A template read only in part is dropped, so that no cell can be copied from it.
        template_field.reset();
        return false;
    }
    template_field->SetOwner(owner);
    return true;
}

bool cUIP_Column::LoadColumn(const uint8_t* data, size_t size, size_t& offset, const cUI_Scene* strings,
                             cUIP_Frame* sheet) {
    cBPC_Reader file(data, size);
    file.Seek("column record", offset);
    if (file.Failed() || !LoadColumn(file, strings, sheet)) return false;
    // The offset moves only on success; after a failure the caller's still points at the start of
    // the column record, though the column itself may already hold some of the values read.
    offset = file.Position();
    return true;
}

int32_t cUIP_Column::BuildCells(uint32_t kind) {
    cells.clear();
    // Lowered before the early returns, so a column that cannot have cells is not tried again at
    // every draw. Whoever later supplies what was missing has to raise the flag or call this
    // directly.
    SetNeedsCells(false);
    if (owner == nullptr || template_field == nullptr) return 1;
    float available = owner->GetHeight();
    if (HasHeader()) available -= header.GetHeight();
    const float row_height = template_field->GetHeight();
    // A row that is no positive number of pixels would never use the height up.
    if (!(available > 0) || !std::isfinite(available) || !(row_height > 0) || !std::isfinite(row_height)) return 1;
    int32_t n = 0;
    // Counts whole rows, an exact fit included. With a height of 200, a header of 28 and rows of
    // 20, 172 is available; the rest runs 152, 132 and so on down to 12, which makes 8 cells, and
    // ends at -8.
    for (float rest = available - row_height; rest >= 0 && n < MAX_CELLS; rest -= row_height) ++n;
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<cUIP_Field> cell = cUIP_Field::Create(kind);
        if (cell == nullptr) break;
        cell->Assign(*template_field);
        // Comes after Assign, which copies the template's own template pointer; the cell must
        // point at this column's template instead. The pointer is not owning, so cells have to be
        // cleared or rebuilt whenever the template is replaced.
        cell->SetTemplate(template_field.get());
        cells.push_back(std::move(cell));
    }
    return 1;
}

int32_t cUIP_Column::EnsureTextTemplate() {
    // A template that is text already is left alone together with its cells, so calling this
    // repeatedly costs no rebuild.
    if (template_field != nullptr && template_field->GetOwnKind() == cUIP_Field::KIND_TEXT) return 1;
    auto text = std::make_unique<cUIP_Field_Text>();
    const uint32_t white = UI_Palette[UI_PALETTE_WHITE];
    // The palette word holds its first colour byte highest, so it is unpacked from the top down.
    const uint8_t ink[4] = {static_cast<uint8_t>(white >> 24), static_cast<uint8_t>(white >> 16),
                            static_cast<uint8_t>(white >> 8), static_cast<uint8_t>(white)};
    text->SetTextColour(ink);
    text->SetOptions(text->GetOwnOptions() & ~cUIP_Field_Text::TO_BLOCK);
    if (template_field != nullptr) {
        text->Assign(*template_field);
    } else {
        text->SetSize(100, owner != nullptr ? owner->GetRowHeight() : 20.0f);
    }
    // This destroys the old template while the existing cells still point at it. BuildCells clears
    // them next, and nothing may use a cell in between.
    template_field = std::move(text);
    template_field->SetOwner(owner);
    return BuildCells(cUIP_Field::KIND_TEXT);
}

bool cUIP_Column::IsSelectedRow(int32_t row) const {
    if (template_field == nullptr || owner == nullptr) return false;
    // With the row cursor on, the whole row counts as selected in each column that has a template.
    // Without it, only the cursor's column does, and only if its template shows selection.
    if ((owner->GetPanelFlags() & cUIP_Field::PANEL_ROW_CURSOR) == 0) {
        if (!template_field->ShowsSelection() || GetSheetIndex() != owner->GetCursorColumn()) return false;
    }
    // Turns the visible row into a list row: visible row 3 of a list scrolled to 40 is row 43. The
    // sum is made in 64 bits so that it cannot overflow.
    return static_cast<int64_t>(row) + owner->GetDataIndex() == owner->GetSelectedRow();
}

int32_t cUIP_Column::RefreshColumn() {
    header.Refresh();
    if (template_field != nullptr) template_field->Refresh();
    for (const auto& cell : cells) cell->Refresh();
    return 1;
}

void cUIP_Column::DrawCell(cUIP_Field& cell, int32_t row, float x, float y, bool clip) {
    if (!clip) {
        cell.Draw(row, x, y);
        return;
    }
    // Clipping needs the UI system to exist; DrawColumn asks for it only after checking that.
    const cUI_System* ui = cUI_System::Get();
    const float screen_w = ui->GetWidth(), screen_h = ui->GetHeight();
    // The sheet's top left where its cells are drawn: its matrix's place less half its size.
    const float left = owner != nullptr ? owner->GetMatrix().m[12] - owner->GetScaledWidth() / 2 : 0;
    const float top = owner != nullptr ? owner->GetMatrix().m[13] - owner->GetScaledHeight() / 2 : 0;
    const float x0 = std::clamp(left + x + kColumnScissorInset, 0.0f, screen_w);
    const float x1 = std::clamp(left + x + cell.GetWidth() - kColumnScissorInset, 0.0f, screen_w);
    const float y0 = std::clamp(top + y, 0.0f, screen_h);
    const float y1 = std::clamp(top + y + cell.GetHeight(), 0.0f, screen_h);
    // A cell wholly outside the screen has an empty rectangle and is skipped before the scissor is
    // touched.
    if (!(x0 < x1) || !(y0 < y1)) return;
    cUI_SceneLink& link = UI_GetSceneLink();
    // Cells measure y from the top, the scissor from the bottom, so the two edges swap. On a
    // screen 720 high, a cell from 100 to 120 gets the band from 600 to 620.
    link.SetScissor(x0, screen_h - y1, x1, screen_h - y0);
    cell.Draw(row, x, y);
    link.ScissorOff();
}

int32_t cUIP_Column::DrawColumn(float x, float y, int32_t& row) {
    // Without a template the kind does not matter, as BuildCells returns before using it.
    if (NeedsCells()) BuildCells(template_field != nullptr ? template_field->GetKind() : 0);
    // Taken before y moves past the header, so it is the foot of the whole sheet.
    const float bottom = y + (owner != nullptr ? owner->GetScaledHeight() : 0);
    // The width is passed on at each draw, which is how a SetWidth call reaches the header and the
    // template.
    header.SetSize(static_cast<float>(width), header.GetHeight());
    if (template_field != nullptr) template_field->SetSize(static_cast<float>(width), template_field->GetHeight());
    const cUI_System* ui = cUI_System::Get();
    const bool clip = ui != nullptr && ui->IsClippingEnabled();
    if (HasHeader()) {
        if (clip)
            DrawCell(header, -1, x, y, true);
        else
            header.DrawSimple(-1, x, y);
    }
    y += header.GetHeight();
    if (template_field == nullptr) return 1;
    const cNDS_Store* store = owner != nullptr ? owner->GetStore() : nullptr;
    const int32_t count = store != nullptr ? store->GetCount() : 0;
    const float row_height = template_field->GetHeight();
    const cZE_QuadColours white = Column_White();
    const bool keeps = template_field->HasOverride();
    for (const auto& cell : cells) {
        // Rows past the list's end stay empty: cells that showed rows of a longer list let their quads go.
        if (row >= count) {
            // The pointer difference is the current cell's index, so this walks from it to the
            // end. Marking the cells for priming makes them fetch their data again if rows come
            // back to them.
            for (auto rest = cells.begin() + (&cell - cells.data()); rest != cells.end(); ++rest) {
                (*rest)->GetPrimitive().ReleaseVertexBuffer();
                (*rest)->SetNeedsPriming(true);
                (*rest)->SetNeedsRebuild(true);
            }
            break;
        }
        // Has to come before the stale test, because making a cell current also asks for its
        // rebuild.
        if (cell->GetOwnKind() == cUIP_Field::KIND_TEXT) cell->SetCurrent(IsSelectedRow(row));
        // Read ahead of Update, which lowers the priming flag; afterwards there would be no
        // telling that the cell had been stale.
        const bool stale = cell->NeedsPriming() || cell->NeedsRebuild();
        if (cell->Update(row, GetPageIndex()) != 0 && (stale || cell->NeedsRebuild())) {
            cell->ApplyColours(white);
            // Only a template with a colour override looks for a partner: the linked column's cell
            // on the same row. It is primed for that row before its colours are worked out, or
            // simply given white when its column has no template.
            cUIP_Field* partner = keeps && linked_column != nullptr && owner != nullptr
                                      ? owner->GetCell(linked_column->GetPageIndex(), row)
                                      : nullptr;
            if (partner != nullptr && linked_column->GetTemplate() != nullptr) {
                partner->Update(row, linked_column->GetPageIndex());
                partner->ApplyColours(white);
            } else if (partner != nullptr) {
                partner->SetColours(white);
            }
        }
        DrawCell(*cell, row, x, y, clip);
        y += row_height;
        // Moves on before the foot is tested, so the caller gets back the row after the last one
        // drawn.
        ++row;
        // A row whose foot meets the sheet's foot still fits.
        if (y + row_height > bottom) break;
    }
    return 1;
}

void cUIP_Column::ScrollCells(int32_t rows) {
    // Widened before the sign is turned, since the lowest 32-bit value has no positive
    // counterpart.
    const int64_t n = rows < 0 ? -static_cast<int64_t>(rows) : rows;
    const int64_t count = static_cast<int64_t>(cells.size());
    // Nothing on view survives a move this long, so each cell is primed again in place and no
    // order changes.
    if (n >= count) {
        for (const auto& cell : cells) {
            cell->SetNeedsRebuild(true);
            cell->SetNeedsPriming(true);
        }
        return;
    }
    // Drawn positions belong to places, not to cells. With cells A to E and `rows` 2, A and B are
    // marked for priming and the order becomes C D E A B; C then takes the position A was drawn
    // at. With -1, E is marked and comes to the front.
    std::vector<std::pair<float, float>> drawn;
    drawn.reserve(cells.size());
    for (const auto& cell : cells) {
        cell->SetMoved(true);
        drawn.emplace_back(cell->GetDrawnX(), cell->GetDrawnY());
    }
    // The rows that leave at one end come back at the other to be primed for the rows coming into view.
    const auto incoming = rows > 0 ? cells.begin() : cells.end() - n;
    for (auto it = incoming; it != incoming + n; ++it) {
        (*it)->SetNeedsRebuild(true);
        (*it)->SetNeedsPriming(true);
    }
    if (rows > 0)
        std::rotate(cells.begin(), cells.begin() + n, cells.end());
    else
        std::rotate(cells.begin(), cells.end() - n, cells.end());
    for (size_t i = 0; i < cells.size(); ++i) cells[i]->SetDrawn(drawn[i].first, drawn[i].second);
}
