/** @file cUIP_TickBox.cpp The tick box: loading, its state and submission, its font and caption, its looks. */
#include "cUIP_TickBox.h"

#include <cmath>
#include <cstring>

#include "BPC_Bytes.h"
#include "UI_KindHelpers.h"
#include "cBPC_Reader.h"
#include "cRM_TexPage.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_TextList.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Texture coordinates are fractions of this page size, so multiplying a difference by it gives
// texels.
constexpr float kTickPageSize = 512.0f;
constexpr uint32_t kTickRedraw = cUI_Base::CH_REDRAW | cUI_Base::CH_COLOUR;
constexpr uint32_t kTickPlace = cUI_Base::CH_MATRIX;
constexpr uint8_t kTickBlack[4] = {255, 0, 0, 0};
// The font index whose captions beside the box sit lower by the style's drop.
constexpr uint16_t kTickDropFont = 2;

// A look's size in whole pixels: its rectangle on the 512-texel page plus one.
float TickBox_Pixels(float a, float b) { return std::floor((b - a) * kTickPageSize + 1.0f); }
}  // namespace

cUIP_TickBox::Style cUIP_TickBox::style;

// The rectangles are given in the order box, focused, tick. The box runs from u 0.19921875 to
// 0.255859375, which is texel 102 to 131, so TickBox_Pixels gives 29 + 1 = 30 pixels.
void cUIP_TickBox::ResetStyle() {
    style = Style{{0.19921875f, 0.564453125f, 0.255859375f, 0.62109375f},
                  {0.134765625f, 0.564453125f, 0.189453125f, 0.62109375f},
                  {0.263671875f, 0.564453125f, 0.3203125f, 0.62109375f},
                  12.0f,
                  15.0f};
}

cUIP_TickBox::cUIP_TickBox() {
    // Must come before ReleaseMembers, which takes the element's size from the style. The style is
    // shared by the class, so a changed style lasts until the next tick box is built, clones
    // included.
    ResetStyle();
    cUIP_TickBox::ReleaseMembers();
}

cUIP_TickBox::~cUIP_TickBox() {
    // The caption line is a primitive of its own in the layers, so it has to leave them before it
    // is destroyed with this element.
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) caption_line.Leave(layers);
}

cZE_Texture* cUIP_TickBox::PageTexture() const {
    cRM_TexPage* page = UI_GetTexPage(page_index & 0xFFFF);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

void cUIP_TickBox::ReleaseMembers() {
    cUIP_Frame::ReleaseMembers();
    ticked = 1;
    font = nullptr;
    page_index = 2;
    texture = PageTexture();
    caption_width = 0;
    caption.clear();
    SetCaption("Tick Box");
    caption_place = PLACE_BELOW;
    submit_pending = 0;
    std::memcpy(caption_colour, kTickBlack, sizeof caption_colour);
    // Reset after SetCaption, because measuring the caption goes through GetFont, which can write
    // the default font's ID here.
    font_id = cID();
    SetFocusable(1);
    // The size comes from the plain box alone, 30 by 30 with the default style; the focused and
    // tick looks do not change it.
    SetWidth(TickBox_Pixels(style.box[0], style.box[2]));
    SetHeight(TickBox_Pixels(style.box[1], style.box[3]));
}

cZE_Font* cUIP_TickBox::GetFont() {
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    if (fonts == nullptr) return nullptr;
    const uint16_t index = font_id.GetItemIndex();
    if (index != 0) {
        // The cached font is kept while the low 16 bits of its handle match the wanted index, so
        // after SetFontID the next call here fetches the new font.
        if (font == nullptr || (font->GetHandle() & 0xFFFFu) != index) font = fonts->GetFont(index);
        return font;
    }
    font = fonts->GetDefaultFont();
    // The handle holds two 16-bit halves: 0x00050002 becomes the ID (5, 2). With a nonzero index,
    // later calls take the branch above.
    if (font != nullptr) font_id = cID(static_cast<uint16_t>(font->GetHandle() >> 16), static_cast<uint16_t>(font->GetHandle()));
    return font;
}

// The width is measured once here and reused by Draw to place the caption, so the font ID should
// be set first. Without a font the text is kept with width 0.
void cUIP_TickBox::SetCaption(const char* text) {
    caption.clear();
    caption_width = 0;
    if (text == nullptr || text[0] == '\0') return;
    caption = text;
    if (cZE_Font* f = GetFont()) caption_width = f->GetTextWidth(caption.c_str(), -1.0f, 0);
}

int32_t cUIP_TickBox::CollectTexts(cUI_TextList& list) { return caption.empty() ? 0 : list.AddUnique(caption.c_str()); }

int32_t cUIP_TickBox::RefreshLook() {
    Invalidate();
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_TickBox::OnFocusGained() {
    const int32_t taken = cUIP_Frame::OnFocusGained();
    // Focus decides which box rectangle Draw uses, so the quads have to be built again.
    change_flags |= CH_REDRAW;
    return taken;
}

int32_t cUIP_TickBox::OnFocusLost() {
    const int32_t taken = cUIP_Frame::OnFocusLost();
    change_flags |= CH_REDRAW;
    return taken;
}

int32_t cUIP_TickBox::OnAccept(int32_t state, float) {
    // A nonzero state, the press, is taken without any effect; the flip waits for state 0.
    if (state != 0) return 1;
    // Relies on the state being 0 or 1, which this swaps.
    ticked = 1 - ticked;
    if ((state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(4, CLICK_SOUND));
    if (scene != nullptr) scene->SetContextElement(binding.GetContextSlot(), this);
    element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
    // Raised before RefreshNDS so that a GetPendingSelect made during the refresh already reports
    // a submission.
    submit_pending = 1;
    RefreshNDS();
    change_flags |= CH_REDRAW;
    Invalidate();
    return 1;
}

// The caption uses the font's texture and the box the look's page, so the caption line joins a
// batch separately.
void cUIP_TickBox::AttachSubPrimitives(cZE_ZPlane_Texture*) { caption_line.Join(this, GetFont()); }

void cUIP_TickBox::DetachFromPlanes(cZE_ZPlane_System* layers) { caption_line.Leave(layers); }

void cUIP_TickBox::RegisterTextures(ZE_TextureUseTable* table) { caption_line.RegisterTexture(table, this, GetFont()); }

cUI_Base* cUIP_TickBox::Clone() const {
    auto* copy = new cUIP_TickBox();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_TickBox::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUIP_Frame::CopyFrom(source);
    change_flags |= CH_REDRAW;
    const auto* other = dynamic_cast<const cUIP_TickBox*>(&source);
    if (other == nullptr) return;
    ticked = other->ticked;
    caption = other->caption;
    caption_width = other->caption_width;
    page_index = other->page_index;
    caption_place = other->caption_place;
    // A submission still waiting belongs to the source, so the copy starts without one.
    submit_pending = 0;
}

cUIP_TickBox& cUIP_TickBox::operator=(const cUIP_TickBox& source) {
    Assign(source);
    return *this;
}

// Offsets count from the end of the node header: place at 20, caption in bytes 24 to 87, colour at
// 88, font ID at 96. The last read ends at byte 100, which equals EXTRA_SIZE, so the record must
// hold at least that much.
int32_t cUIP_TickBox::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_TickBox*>(element);
    e->LoadFrame(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    e->caption_place = static_cast<int32_t>(BPC_GetU32(block + 20));
    std::memcpy(e->caption_colour, block + 88, sizeof e->caption_colour);
    // Set before SetCaption so that the caption is measured in its own font.
    e->font_id = cID::FromValue(BPC_GetU32(block + 96));
    // The caption's bytes are read only within the record: one without its zero ends at 63 characters.
    const char* text = reinterpret_cast<const char*>(block + 24);
    e->SetCaption(std::string(text, strnlen(text, CAPTION_BYTES - 1)).c_str());
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    // Looked up again, as the page may not have been loaded when the constructor asked for it.
    e->texture = e->PageTexture();
    if (e->texture == nullptr) {
        file.Fail("tick box", "its texture page is missing");
        return 0;
    }
    return 1;
}

int32_t cUIP_TickBox::Draw() {
    if ((change_flags & (kTickRedraw | kTickPlace)) == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    // A change of place alone skips this, though the quads below are still rebuilt.
    if ((change_flags & kTickRedraw) != 0 || (flags & FLAG_VERTICES_DIRTY) != 0) Invalidate();
    if (texture == nullptr) texture = PageTexture();
    // The marks are still set on this return and on the one for a missing batch, so a later Draw
    // tries again.
    if (texture == nullptr) return 0;
    if ((change_flags & kTickPlace) != 0) {
        SetPixelTransform(UI_DrawOffset[0], UI_DrawOffset[1]);
        // Written after SetPixelTransform so that this depth is the one used by the quads and by
        // the caption, which copies the matrix.
        transform[14] = 1.0f;
    }
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;

    cZE_ZPlane_Quad quad;
    const auto put = [&](const float uv[4]) {
        FillQuad(quad, TickBox_Pixels(uv[0], uv[2]), TickBox_Pixels(uv[1], uv[3]));
        // 1/1024 is half a texel on the 512-texel page; all four edges shift by it.
        for (int32_t i = 0; i < 4; ++i) quad.tex[i] = uv[i] + 1.0f / 1024.0f;
        quad.texture = texture;
        quad.batch = batch;
        cZE_ZPlane_System::SubmitDynamic(quad, batch);
    };
    batch->BeginDynamic();
    put(IsFocused() ? style.focused : style.box);
    // Submitted after the box, within the same batch, so the tick lies over it.
    if (ticked != 0) put(style.tick);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    change_flags &= ~(kTickRedraw | kTickPlace);
    flags &= ~FLAG_VERTICES_DIRTY;

    cZE_Font* f = GetFont();
    if (f == nullptr || caption.empty()) {
        // A null font makes the line empty, and its next Draw then drops the old glyphs.
        caption_line.Show(this, nullptr, nullptr, 0, 0, 0);
        return 1;
    }
    const float w = GetScaledWidth(), h = GetScaledHeight();
    const float line = f->GetTable().line_height;
    // Starts with the place to the left. With w 30, a caption 80 wide and gap 12, x is -107, so
    // the text ends at -27, 12 pixels from the box's edge at -15. On the right the same numbers
    // give 15 + 12 - 4 = 23.
    float x = -(w / 2 + caption_width + style.gap);
    float y = h / 2 - line / 2 + 3;
    switch (caption_place) {
        case PLACE_BELOW:
            x = -caption_width / 2 - 2;
            y = h / 2 + line;
            break;
        case PLACE_RIGHT: x = w / 2 + style.gap - 4; break;
        case PLACE_ABOVE:
            x = -caption_width / 2 - 2;
            y = -h / 2 - 3;
            break;
        default: break;
    }
    // Any value other than below, right and above counts as left, matching the default case of the
    // switch.
    if ((caption_place == PLACE_RIGHT || (caption_place != PLACE_BELOW && caption_place != PLACE_ABOVE)) &&
        font_id.GetItemIndex() == kTickDropFont)
        y += style.drop;
    uint8_t corner[4], c[4];
    GetCornerColour(0, corner);
    // Multiplied by the element's first corner colour, so the caption follows the tint and alpha
    // of its box.
    UI_MultiplyColour(c, caption_colour, corner);
    const uint32_t argb = static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[1]) << 8) |
                          (static_cast<uint32_t>(c[2]) << 16) | (static_cast<uint32_t>(c[3]) << 24);
    caption_line.Show(this, f, caption.c_str(), x, y, argb);
    return 1;
}
