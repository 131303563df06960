/** @file CaptionInk.h A panel's caption in the window's picture: the line a select box or a button draws, and its
 * glyphs in the line's colour inside the panel's box. */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "PixelRegions.h"
#include "cUIP_Button.h"
#include "cUIP_SelectBox.h"
#include "cUIP_TextLine.h"
#include "cUI_Base.h"

namespace caption_ink {

// The caption line of a select box or a button; null for other panels.
inline const cUIP_TextLine* LineOf(cUI_Base* element) {
    if (auto* box = dynamic_cast<cUIP_SelectBox*>(element)) return &box->GetTextLine();
    if (auto* button = dynamic_cast<cUIP_Button*>(element)) return &button->GetCaptionLine();
    return nullptr;
}

// The line's colour (bytes alpha, red, green, blue from the lowest).
inline pixel_regions::Rgb InkOf(const cUIP_TextLine& line) {
    const uint32_t c = line.GetColour();
    return {static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu), static_cast<int>((c >> 24) & 0xFFu)};
}

// The element's box in window pixels.
inline pixel_regions::Rect BoxOf(cUI_Base* element) {
    const ZVec3f p = element->GetWorldPosition();
    const int w = static_cast<int>(element->GetScaledWidth()), h = static_cast<int>(element->GetScaledHeight());
    return {static_cast<int>(p.x) - w / 2, static_cast<int>(p.y) - h / 2, w, h};
}

// Pixels of the element's box in its caption's colour (anti-aliased edges within 40 a channel).
inline int Count(const pixel_regions::Pixels& picture, cUI_Base* element, const cUIP_TextLine& line) {
    const pixel_regions::Rgb ink = InkOf(line);
    return picture.Count(BoxOf(element), [&](const pixel_regions::Rgb& p) {
        return std::abs(p.r - ink.r) <= 40 && std::abs(p.g - ink.g) <= 40 && std::abs(p.b - ink.b) <= 40;
    });
}

// Enough glyph pixels for the caption: a few for each of its characters.
inline int Expected(const std::string& caption) { return 4 * static_cast<int>(caption.size()); }

}  // namespace caption_ink
