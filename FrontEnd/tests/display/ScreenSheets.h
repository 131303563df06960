/** @file ScreenSheets.h Where a world screen's spreadsheet draws a cell, for the screens' display tests. Include it
 * after MenuPictures.h (its rectangles). */
#pragma once

#include <cstdint>

#include "cUIP_Column.h"
#include "cUIP_SpreadSheet.h"

namespace menu_harness {

// The sheet's box in window pixels (its centre and scaled size).
inline Rect SheetBox(cUIP_SpreadSheet& sheet) {
    const ZVec3f p = sheet.GetWorldPosition();
    const int w = static_cast<int>(sheet.GetScaledWidth()), h = static_cast<int>(sheet.GetScaledHeight());
    return Rect{static_cast<int>(p.x) - w / 2, static_cast<int>(p.y) - h / 2, w, h};
}

// A cell's box in window pixels: the columns to its left each followed by its gap, the header above the first row.
// A column the sheet lacks gives an empty box.
inline Rect SheetCellBox(cUIP_SpreadSheet& sheet, int32_t column, int32_t row) {
    const Rect box = SheetBox(sheet);
    int32_t left = box.x;
    for (int32_t c = 0; c < column; ++c) {
        const cUIP_Column* before = sheet.GetColumnAt(c);
        if (before == nullptr) return Rect{};
        left += before->GetWidth() + before->GetGap();
    }
    const cUIP_Column* own = sheet.GetColumnAt(column);
    if (own == nullptr) return Rect{};
    const int32_t height = sheet.GetRowHeightPixels();
    return Rect{left, box.y + sheet.GetHeaderHeightPixels() + row * height, own->GetWidth(), height};
}

}  // namespace menu_harness
