/** @file cUIP_Tree_draw.cpp Drawing the information pop-up: its box, title, highlight, entries, lines and footer. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "UI_KindHelpers.h"
#include "cUIP_TabList.h"
#include "cUIP_Tree.h"
#include "cUI_LocaleLink.h"
#include "cUI_SceneLink.h"
#include "cZE_Font.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Colours are packed with alpha in the lowest byte, so full white ends in FF and the faded white
// below ends in 0x64, which is 100.
constexpr uint32_t kTreeDrawWhite = 0xFFFFFFFFu;
// White at alpha 100: a disabled entry.
constexpr uint32_t kTreeDrawFaded = 0xFFFFFF64u;
constexpr float kTreeDrawTitleY = 24.0f;
// The line under the title: title y 24 plus the same 7 pixel gap that kTreeDrawLineBelow puts
// under an entry gives 31.
constexpr float kTreeDrawHeaderY = 31.0f;
constexpr float kTreeDrawLineBelow = 7.0f;
// Distance from the box's right edge to the end of the footer text; the key picture is set against
// that edge.
constexpr float kTreeDrawFooterEnd = 46.0f;

const char* TreeDrawString(int32_t index) {
    const cUI_LocaleLink* locale = UI_GetLocaleLink();
    return locale != nullptr ? locale->Core_String(index) : "***NOT LOCALISED***";
}

// Gives null unless the look-up reports success, so callers must test the result before they use
// it.
cZE_Texture* TreeDrawTexture(uint16_t item) {
    cZE_Texture* found = nullptr;
    return UI_FindTexture(cID(3, item), -1, &found, nullptr) ? found : nullptr;
}

// A textured rectangle of the whole picture (or of `uv`) with its top-left at (x, y).
cZE_ZPlane_Quad TreeDrawQuad(float x, float y, float w, float h, cZE_Texture* texture, const float* uv,
                             const uint8_t colour[4], cZE_ZPlane_Texture* batch) {
    cZE_ZPlane_Quad quad;
    quad.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT;
    quad.position[0] = x;
    quad.position[1] = y;
    quad.position[2] = w;
    quad.position[3] = h;
    static constexpr float kWhole[4] = {0, 0, 1, 1};
    // A null `uv` selects the whole picture; otherwise four floats are read from it.
    std::copy(uv != nullptr ? uv : kWhole, (uv != nullptr ? uv : kWhole) + 4, quad.tex);
    quad.texture = texture;
    quad.batch = batch;
    // One colour goes to every corner, so the quad has no gradient. The corners are written
    // directly, which is why the CHANGED flag is raised by hand afterwards.
    for (auto& corner : quad.colours.corner) std::copy(colour, colour + 4, corner);
    quad.colours.flags |= cZE_QuadColours::CHANGED;
    return quad;
}
}  // namespace

cZE_Texture* cUIP_Tree::AtlasTexture() const { return TreeDrawTexture(cUIP_TabList::BAR_TEXTURE); }

// Returns 1 after a redraw and 0 when no relevant change flag is set or there is no batch. The
// transform and width are worked out first because DrawTexts and DrawImages reuse them, so that
// highlight, texts and pictures share one origin.
int32_t cUIP_Tree::Draw() {
    if ((change_flags & (CH_REDRAW | CH_MATRIX | CH_POSITION)) == 0) return 0;
    texture = AtlasTexture();
    cZE_ZPlane_Texture* batch = GetBatch();
    // Leaves before the change flags are cleared, so the next call tries again.
    if (batch == nullptr) return 0;
    // Drawn from the top-left corner in whole pixels, translation only.
    for (int32_t i = 0; i < 16; ++i) transform[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // The world position is the centre, so half the size is taken off to reach the corner. With x
    // 400, width 301 and no offset, 400 - 150.5 = 249.5 becomes 249. UI_DrawOffset is set while a
    // widget renders into its own buffer and moves the layout to that buffer's origin.
    transform[12] = std::trunc(world_position.x - GetScaledWidth() / 2 - UI_DrawOffset[0]);
    transform[13] = std::trunc(world_position.y - GetScaledHeight() / 2 - UI_DrawOffset[1]);
    const float w = std::trunc(GetScaledWidth());

    // The box behind it, as large as the rows shown.
    background.SetWidth(w);
    background.SetHeight(static_cast<float>(margin_top + ShownRows() * row_height + margin_bottom));
    // The background is placed by the world position itself, not by the corner computed above.
    Zmat4f at;
    at.m[12] = world_position.x;
    at.m[13] = world_position.y;
    background.SetMatrix(at);
    background.SetLayer(layer);
    background.RefreshLook();
    background.SetChangeFlags(background.GetChangeFlags() | CH_MATRIX);
    background.Draw();

    // The highlight behind the selected entry, from the atlas's plain rectangle.
    if (texture != nullptr && ShownRows() > 0) {
        // The batch is shared with the texts and pictures, so each group runs begin, submit and
        // flush to its own target before the next group begins.
        batch->BeginDynamic();
        // `selected` is counted from the first row shown, so list_offset plays no part here,
        // unlike in the look-up of the texts. With row height 30, row 2, offset 4 and top margin
        // 50 the highlight starts at 60 + 4 + 50 = 114.
        const float top = static_cast<float>(row_height * selected + highlight_offset + margin_top);
        const cZE_ZPlane_Quad quad = TreeDrawQuad(2.0f, top, w - 4.0f, static_cast<float>(row_height - highlight_inset),
                                                  texture, cUIP_TabList::BAR_UV, HIGHLIGHT, batch);
        cZE_ZPlane_System::SubmitDynamic(quad, batch);
        cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    } else {
        // Without rows or atlas the buffer of an earlier highlight must go, or it would stay with
        // the element.
        ReleaseVertexBuffer();
    }
    DrawTexts(batch, w);
    DrawImages(batch, w);
    // Cleared last, once everything has been submitted; until a flag is raised again Draw returns
    // at once.
    change_flags &= ~(CH_REDRAW | CH_MATRIX | CH_POSITION);
    flags &= ~FLAG_VERTICES_DIRTY;
    return 1;
}

// Puts title, entries and footer into one layer with a single flush. The layer carries one
// texture, the item font's when there is one, although both fonts submit strings to it.
void cUIP_Tree::DrawTexts(cZE_ZPlane_Texture* batch, float w) {
    cUIP_TreeLayer& out = layers[LAYER_TEXT];
    std::copy(transform, transform + 16, out.GetTransform());
    cZE_Font* font = item_font != nullptr ? item_font : title_font;
    if (font == nullptr || font->GetTexture() == nullptr) {
        out.ReleaseVertexBuffer();
        return;
    }
    out.SetTexture(font->GetTexture());
    batch->BeginDynamic();
    // A missing font skips its own strings and leaves the other font's in place.
    const auto put = [&](cZE_Font* f, const char* text, float x, float y, uint32_t colour) {
        if (f != nullptr) f->SubmitString(text, x, y, nullptr, batch, nullptr, true, 0, colour, nullptr);
    };
    put(title_font, TreeDrawString(TITLE_STRING), static_cast<float>(margin_left), kTreeDrawTitleY, kTreeDrawWhite);
    const int32_t rows = ShownRows();
    for (int32_t r = 0; r < rows; ++r) {
        // Relies on ShownRows keeping list_offset + r inside `items`; there is no further check
        // here.
        const UIP_InfoItem& e = items[static_cast<size_t>(list_offset + r)];
        // DrawImages repeats this sum to place the line under each entry, so both must change
        // together. With top margin 50, raise 4 and row height 30, row 2 lies at 50 + 24 - 4 + 60
        // = 130 and its line at 137.
        const float y = static_cast<float>(margin_top + 24 - text_raise + r * row_height);
        put(item_font, e.text, static_cast<float>(margin_left), y, e.enabled != 0 ? kTreeDrawWhite : kTreeDrawFaded);
    }
    const char* footer = TreeDrawString(FOOTER_STRING);
    const float footer_w = title_font != nullptr ? title_font->GetTextWidth(footer, -1.0f, 0) : 0.0f;
    const float below = static_cast<float>(margin_top + rows * row_height);
    // Aligned to the right: a box 400 wide and a footer 80 wide give 400 - 46 - 80 = 274.
    put(title_font, footer, std::trunc(w - kTreeDrawFooterEnd - footer_w), below + 6.0f, kTreeDrawWhite);
    cZE_ZPlane_System::FlushDynamic(batch, out.GetTransform(), &out);
}

// Uses two layers because the lines and the key picture have different textures. A missing picture
// empties its own layer, and the other is still drawn.
void cUIP_Tree::DrawImages(cZE_ZPlane_Texture* batch, float w) {
    static constexpr uint8_t kPlain[4] = {255, 255, 255, 255};
    const int32_t rows = ShownRows();
    cUIP_TreeLayer& lines = layers[LAYER_LINES];
    std::copy(transform, transform + 16, lines.GetTransform());
    cZE_Texture* header = TreeDrawTexture(HEADER_TEXTURE);
    lines.SetTexture(header);
    if (header != nullptr) {
        // A picture reporting height 0 still gives a line one pixel high.
        const float h = static_cast<float>(std::max(header->GetHeight(), 1));
        batch->BeginDynamic();
        cZE_ZPlane_System::SubmitDynamic(TreeDrawQuad(1.0f, kTreeDrawHeaderY, w - 2.0f, h, header, nullptr, kPlain, batch), batch);
        for (int32_t r = 0; r < rows; ++r) {
            const float y = static_cast<float>(margin_top + 24 - text_raise + r * row_height) + kTreeDrawLineBelow;
            cZE_ZPlane_System::SubmitDynamic(TreeDrawQuad(1.0f, y, w - 2.0f, h, header, nullptr, kPlain, batch), batch);
        }
        cZE_ZPlane_System::FlushDynamic(batch, lines.GetTransform(), &lines);
    } else {
        lines.ReleaseVertexBuffer();
    }
    cUIP_TreeLayer& key = layers[LAYER_KEY];
    std::copy(transform, transform + 16, key.GetTransform());
    cZE_Texture* picture = TreeDrawTexture(KEY_TEXTURE);
    key.SetTexture(picture);
    if (picture == nullptr) {
        key.ReleaseVertexBuffer();
        return;
    }
    const float kw = static_cast<float>(picture->GetWidth()), kh = static_cast<float>(picture->GetHeight());
    const float below = static_cast<float>(margin_top + rows * row_height);
    batch->BeginDynamic();
    // Drawn at its natural size against the right edge, on the same base line as the footer: width
    // 400 and a picture 40 wide give x 360.
    cZE_ZPlane_System::SubmitDynamic(TreeDrawQuad(w - kw, below + 2.0f, kw, kh, picture, nullptr, kPlain, batch), batch);
    cZE_ZPlane_System::FlushDynamic(batch, key.GetTransform(), &key);
}
