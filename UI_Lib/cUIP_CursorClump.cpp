/** @file cUIP_CursorClump.cpp The sheet's cursor bar, held-row marker and header band: when they show and where. */
#include "cUIP_CursorClump.h"

#include <cmath>

#include "cUIP_Field.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
uint32_t Clump_Colour(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(a) | (static_cast<uint32_t>(r) << 8) | (static_cast<uint32_t>(g) << 16) |
           (static_cast<uint32_t>(b) << 24);
}
}  // namespace

void cUIP_CursorClump::ResetClump() {
    Reset();
    held_row_marker = header_band = 0;
}

int32_t cUIP_CursorClump::NeedsRebuild() { return owner != nullptr ? owner->NeedsRebuild() : 0; }

void cUIP_CursorClump::GetID(cID& out) {
    if (owner != nullptr)
        owner->GetID(out);
    else
        out = cID();
}

int32_t cUIP_CursorClump::CanDrawNow() {
    const cUI_System* ui = cUI_System::Get();
    if (ui != nullptr && ui->GetState() == cUI_System::STATE_MENUS) return 1;
    return owner != nullptr ? owner->CanDrawNow() : 1;
}

int32_t cUIP_CursorClump::IsShown() {
    if (owner == nullptr || owner->IsShown() == 0) return 0;
    const uint32_t sheet = owner->GetSheetFlags();
    if (header_band != 0) return (sheet & cUIP_SpreadSheet::SHEET_SHOW_HEADER_BAND) != 0 ? 1 : 0;
    if ((sheet & cUIP_SpreadSheet::SHEET_HIDE_CURSOR) != 0) return 0;
    if (held_row_marker != 0 && owner->GetHeldRow() == -1) return 0;
    // With a notice for the empty list, the cursor waits for items.
    const cID notice = owner->GetEmptyNoticeID();
    if (notice.GetTypeIndex() == 0 || notice.GetItemIndex() == 0) return 1;
    const cNDS_Store* items = owner->GetStore();
    return items != nullptr && items->GetCount() > 0 ? 1 : 0;
}

bool cUIP_CursorClump::Place(Bar& out) const {
    if (owner == nullptr || owner->GetColumnCount() == 0) return false;
    const ZVec3f at = owner->GetPositionEx(false);
    const float w = owner->GetScaledWidth(), h = owner->GetScaledHeight();
    if (header_band != 0) {
        const float header = owner->GetColumnAt(0)->GetHeader().GetHeight();
        out.x = std::trunc(at.x) - std::trunc(w / 2);
        out.y = std::trunc(at.y - owner->GetHeight() + header) + std::trunc(h / 2) + 1;
        out.w = w;
        out.h = h - header;
        out.depth = BAND_DEPTH;
        uint8_t corner[4];
        owner->GetCornerColour(0, corner);
        out.colour = Clump_Colour(corner[0], 253, 0, 253);
        return true;
    }
    int32_t row = owner->GetCursorRow();
    if (held_row_marker != 0) {
        const int32_t held = owner->GetHeldRow();
        if (held == -1 || held >= owner->GetDataResult()) return false;
        row = held - owner->GetDataIndex();
    }
    if (row < 0 || row >= owner->GetRows()) return false;
    const float row_height = static_cast<float>(owner->GetRowHeightPixels());
    float y = at.y - owner->GetHeight() / 2 + static_cast<float>(owner->GetHeaderHeightPixels()) + row * row_height +
              row_height / 2;
    float x = at.x;
    float width = owner->GetWidth();
    // Without whole-row cursors the bar covers the cursor's cell alone: its column's place from the sheet's left,
    // as the sheet draws its columns, on the cursor's row.
    if (held_row_marker == 0 && (owner->GetSheetFlags() & cUIP_SpreadSheet::SHEET_ROW_CURSOR) == 0) {
        const int32_t column = owner->GetCursorColumn();
        if (const cUIP_Column* at_column = owner->GetColumnAt(column)) {
            float left = 0;
            for (int32_t i = 0; i < column; ++i)
                left += std::trunc(static_cast<float>(owner->GetColumnAt(i)->GetWidth() + owner->GetColumnAt(i)->GetGap()));
            width = static_cast<float>(at_column->GetWidth());
            x = at.x - w / 2 + left + width / 2;
        }
    }
    out.x = std::trunc(x);
    out.y = std::trunc(y);
    out.w = width;
    out.h = row_height;
    out.depth = 0;
    // A sheet may ask for a see-through bar, so that its rows' white text reads on the cursor's row.
    const uint8_t wanted = held_row_marker == 0 ? owner->GetCursorAlpha() : 0;
    const uint8_t alpha = owner->IsFocusable() ? (wanted != 0 ? wanted : 255) : 25;
    out.colour = held_row_marker != 0 ? Clump_Colour(alpha, 255, 0, 0) : Clump_Colour(alpha, 255, 255, 255);
    return true;
}

int32_t cUIP_CursorClump::Draw() {
    if (owner == nullptr || IsShown() == 0) return 0;
    Bar bar;
    if (!Place(bar)) return 1;
    cZE_ZPlane_Texture* batch = owner->GetBatch();
    if (batch == nullptr) return 0;
    for (int32_t i = 0; i < 16; ++i) transform[i] = i % 5 == 0 ? 1.0f : 0.0f;
    transform[12] = -UI_DrawOffset[0];
    transform[13] = -UI_DrawOffset[1];
    transform[14] = 1.0f;
    cZE_ZPlane_Quad quad;
    quad.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT;
    if (owner->NeedsRebuild() != 0) quad.quad_flags |= cZE_ZPlane_Quad::FLAG_UNIT0_W;
    // The band is placed by its top left, the bars by their centres.
    quad.position[0] = header_band != 0 ? bar.x : bar.x - bar.w / 2;
    quad.position[1] = header_band != 0 ? bar.y : bar.y - bar.h / 2;
    quad.position[2] = bar.w;
    quad.position[3] = bar.h;
    quad.texture = owner->GetTexture();
    quad.batch = batch;
    quad.SetAllCorners(bar.colour);
    batch->BeginDynamic();
    cZE_ZPlane_System::SubmitDynamic(quad, batch);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    // The bars stay dirty and draw every frame; the band once until marked again.
    if (header_band != 0) flags &= ~FLAG_VERTICES_DIRTY;
    return 1;
}
