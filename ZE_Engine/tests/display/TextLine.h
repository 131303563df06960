/** @file TextLine.h A text element for the display tests: one line of a font at a pen position. */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "ZPlaneFixtures.h"
#include "cZE_Font.h"
#include "cZE_TextZPlaneSink.h"

// Its glyph quads fill its own quad slots, one per byte, when its vertices are due.
class TextLine : public zplane::QuadStrip {
public:
    TextLine(cZE_Font& font, cZE_TextZPlaneSink& sink, std::string text, float x, float y)
        : QuadStrip(static_cast<int32_t>(text.size())), font(font), sink(sink), text(std::move(text)), x(x), y(y) {}
    int32_t Draw() override {
        if (batch == nullptr || !(flags & FLAG_VERTICES_DIRTY)) return 0;
        AllocQuads(static_cast<uint32_t>(text.size()));
        sink.BeginStatic(*this);
        font.SubmitString(text.c_str(), x, y, batch, nullptr, nullptr, false, 0, colour, nullptr);
        sink.EndStatic();
        flags &= ~FLAG_VERTICES_DIRTY;
        return 0;
    }

private:
    cZE_Font& font;
    cZE_TextZPlaneSink& sink;
    std::string text;
    float x, y;
};
