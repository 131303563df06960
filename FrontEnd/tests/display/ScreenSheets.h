/** @file ScreenSheets.h Where a world screen's spreadsheet draws a cell, and how well its headers stand off the panel,
 * for the screens' display tests. Include it after MenuPictures.h (its rectangles). */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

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

// A pixel's brightness as the eye weighs the channels, 0-255.
inline int SheetLuma(const Rgb& p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; }

// The colour most pixels of the box have: the panel behind a line of text.
inline Rgb SheetBackdrop(const pixel_regions::Pixels& picture, const Rect& box) {
    std::vector<std::pair<int, Rgb>> seen;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Rgb p = picture.At(x, y);
            auto at = std::find_if(seen.begin(), seen.end(), [&p](const auto& s) { return s.second == p; });
            if (at == seen.end())
                seen.emplace_back(1, p);
            else
                ++at->first;
        }
    if (seen.empty()) return Rgb{};
    return std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; })
        ->second;
}

// The pixels of a column's header that stand well off the panel behind it (100 or more apart in brightness, darker
// or lighter): a header the eye reads has many, one in an ink near the panel's none.
inline int SheetHeaderReadablePixels(const pixel_regions::Pixels& picture, cUIP_SpreadSheet& sheet, int32_t column) {
    const Rect box = SheetCellBox(sheet, column, -1);
    const int panel = SheetLuma(SheetBackdrop(picture, box));
    return picture.Count(box, [panel](const Rgb& p) { return std::abs(SheetLuma(p) - panel) >= 100; });
}

}  // namespace menu_harness
