/** @file cUIP_SpreadSheet_planes.cpp The sheet's headers, cells, scroll bar and cursor quads in the layers' batches. */
#include <algorithm>

#include "cUIP_SpreadSheet.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

void cUIP_SpreadSheet::AttachSubPrimitives(cZE_ZPlane_Texture* batch) {
    // The cursor quads draw through the sheet's own batch, the band first so that the bars draw over it; the
    // scroll bar through its page's batch or its plane's.
    if (batch != nullptr)
        for (cUIP_CursorClump* clump : {&header_band, &cursor, &held_row_marker}) {
            clump->SetLayer(layer);
            batch->JoinDynamic(clump);
        }
    if ((sheet_flags & SHEET_SHOW_SCROLL_BAR) == 0) return;
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) {
        scroll_bar.SetLayer(layer);
        layers->AssignBatch(&scroll_bar);
    }
}

void cUIP_SpreadSheet::DetachFromPlanes(cZE_ZPlane_System* layers) {
    LeaveCellBatches();
    if (layers == nullptr) return;
    for (cUIP_CursorClump* clump : {&cursor, &held_row_marker, &header_band}) layers->RemovePrimitive(clump);
    layers->RemovePrimitive(&scroll_bar);
}

cZE_ZPlane_Texture* cUIP_SpreadSheet::GetCellBatch(cZE_Primitive& cell, cZE_Texture* texture) {
    cZE_ZPlane_System* layers = GetDrawingLayerSystem();
    if (layers == nullptr || texture == nullptr || texture->GetGLName() == 0) return GetBatch();
    cZE_ZPlane_Texture* batch = layers->GetBatchForTexture(layer, texture);
    if (batch == nullptr) return nullptr;
    cell.SetLayer(layer);
    const auto at = std::find_if(cell_members.begin(), cell_members.end(),
                                 [&cell](const CellMember& m) { return m.primitive == &cell; });
    if (at != cell_members.end()) {
        if (at->batch == batch) return batch;
        // Another texture than last time (an icon from another page): over to that page's batch.
        at->batch->RemovePrimitive(&cell);
        cell_members.erase(at);
    }
    // A batch without room leaves the cell undrawn rather than drawn through another texture.
    if (!batch->JoinDynamic(&cell)) return nullptr;
    cell_members.push_back({batch, &cell});
    return batch;
}

void cUIP_SpreadSheet::LeaveCellBatches() {
    for (const CellMember& m : cell_members) m.batch->RemovePrimitive(m.primitive);
    cell_members.clear();
}
