/** @file cUIP_Button.cpp The push button: loading, its caption and widths, its looks, the keys and its pop-up. */
#include "cUIP_Button.h"

#include <algorithm>
#include <cmath>

#include "BPC_Bytes.h"
#include "UI_KindHelpers.h"
#include "cBPC_Reader.h"
#include "cRM_System.h"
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
constexpr float kButtonPage = 512.0f;
constexpr uint32_t kButtonRedraw = cUI_Base::CH_REDRAW | cUI_Base::CH_COLOUR;
constexpr uint32_t kButtonPlace = cUI_Base::CH_MATRIX;
// The bar's top lies this far above the element's centre; pop-ups open below a button under this line.
constexpr float kButtonTop = 20.0f;
// An info button whose y is greater than this opens its pop-up above itself. At exactly 256 the
// pop-up still opens below.
constexpr float kButtonScreenMiddle = 256.0f;

// A rectangle of texels (both ends drawn) as texture coordinates of the page.
void Button_Texels(float out[4], float u0, float v0, float u1, float v1) {
    out[0] = u0 / kButtonPage;
    out[1] = v0 / kButtonPage;
    out[2] = u1 / kButtonPage;
    out[3] = v1 / kButtonPage;
}
// A piece's size in whole pixels: its extent on the page plus one.
float Button_Pixels(float a, float b) { return std::trunc((b - a) * kButtonPage + 1.0f); }
}  // namespace

cUIP_Button::Style cUIP_Button::style;

void cUIP_Button::ResetStyle() {
    // Left cap, middle and right cap per look: normal, pressed, focused.
    constexpr float kBar[3][3][2] = {{{178, 187}, {189, 189}, {191, 200}},
                                     {{204, 213}, {215, 215}, {217, 226}},
                                     {{230, 239}, {241, 241}, {243, 254}}};
    // The rectangles keep both end texels, so a drawn size is the difference plus one: the normal
    // left cap 178 to 187 is 10 pixels wide and rows 0 to 22 give 23. Look order here is normal,
    // pressed, focused, whereas the icon rows run normal, focused, pressed.
    for (int32_t look = 0; look < 3; ++look)
        for (int32_t piece = 0; piece < 3; ++piece)
            Button_Texels(style.bar[look][piece], kBar[look][piece][0], 0, kBar[look][piece][1], 22);
    // Icon columns per style; normal, focused and pressed rows.
    constexpr float kIconU[3][2] = {{99, 137}, {139, 177}, {179, 217}};
    constexpr float kIconV[3][2] = {{319, 357}, {359, 397}, {399, 437}};
    for (int32_t column = 0; column < 3; ++column)
        for (int32_t row = 0; row < 3; ++row)
            Button_Texels(style.icons[column][row], kIconU[column][0], kIconV[row][0], kIconU[column][1], kIconV[row][1]);
    style.caption_offset = -2.0f;
}

cUIP_Button::cUIP_Button() {
    // The style is shared by the whole class, so constructing a button, also through Clone, puts
    // changed style values back to these defaults.
    ResetStyle();
    cUIP_Button::ReleaseMembers();
}

cUIP_Button::~cUIP_Button() {
    popup.Close();
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) caption_line.Leave(layers);
}

// The low 16 bits of the index select the page. Null means no page or nothing loaded yet; Draw
// then tries again on a later call, while Load treats it as a failure.
cZE_Texture* cUIP_Button::PageTexture() const {
    cRM_TexPage* page = UI_GetTexPage(texture_index & 0xFFFF);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

void cUIP_Button::ReleaseMembers() {
    cUIP_Frame::ReleaseMembers();
    // Anchor code 1 and centred caption; the style bits stay 0, which is the bar.
    button_flags = (1u << BF_ANCHOR_SHIFT) | (1u << BF_ALIGN_SHIFT);
    state = 1;
    caption_width = 0;
    texture_index = 2;
    texture = nullptr;
    font = nullptr;
    min_width = 100;
    SetHeight(22);
    RefreshLook();
    popup.Close();
    // The lookup uses texture_index, so it has to follow the default set above. A null result is
    // allowed here because Draw looks the page up again.
    if (cRM_System::GetCurrent() != nullptr) texture = PageTexture();
}

// A null result is not remembered as final: the next call asks again, so a button made before the
// font manager still gets its font.
cZE_Font* cUIP_Button::GetFont() {
    if (font == nullptr) {
        if (cZE_FontManager* fonts = cZE_FontManager::GetCurrent()) font = fonts->GetDefaultFont();
    }
    return font;
}

float cUIP_Button::EvenCaptionWidth(float measured, bool empty) {
    if (empty) return 2.0f;
    return (static_cast<int64_t>(measured) % 2) != 0 ? measured + 1.0f : measured;
}

// With a minimum of 100, a caption of 121.6 gives 121 and then 120, and one of 34.4 gives 100.
// Without a minimum 34.4 gives 34, and an odd result is not evened. Negative odd widths move
// towards zero, -3 to -2.
int32_t cUIP_Button::ButtonWidth(float caption_width, int32_t min_width) {
    if (min_width == NO_MIN_WIDTH) return static_cast<int32_t>(caption_width);
    const int32_t wide = static_cast<int32_t>(std::max(caption_width, static_cast<float>(min_width)));
    return wide - (wide % 2 != 0 ? (wide > 0 ? 1 : -1) : 0);
}

void cUIP_Button::SetCaption(const char* text) {
    if (cRM_System::GetCurrent() == nullptr) return;
    caption = text != nullptr ? text : "";
    float measured = 0;
    if (!caption.empty()) {
        if (cZE_Font* f = GetFont()) measured = f->GetTextWidth(caption.c_str(), -1.0f, 0);
    }
    // A text that could not be measured for want of a font gets width 0, not the 2 of an empty
    // caption. The dirty flag set next makes Draw rebuild even if no change flag is set.
    caption_width = EvenCaptionWidth(measured, caption.empty());
    flags |= FLAG_VERTICES_DIRTY;
}

int32_t cUIP_Button::CollectTexts(cUI_TextList& list) { return caption.empty() ? 0 : list.AddUnique(caption.c_str()); }

// Asks for new quads but leaves the transform alone; Relayout adds the matrix flag, which makes
// Draw compute the place again.
int32_t cUIP_Button::RefreshLook() {
    Invalidate();
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_Button::Relayout() {
    RefreshLook();
    change_flags |= kButtonPlace;
    return 1;
}

int32_t cUIP_Button::OnFocusGained() {
    cUIP_Frame::OnFocusGained();
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_Button::OnFocusLost() {
    cUIP_Frame::OnFocusLost();
    // The press ends with the focus, so the button does not keep its pressed look if the key's
    // release never arrives here.
    button_flags &= ~BF_PRESSED;
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_Button::ClosePopup() {
    popup.Close();
    return 1;
}

// Key state 0 is the release, which is just consumed. On a press an open pop-up gets the key
// first, and if it answers 0 the pop-up closes; that still counts as handled. The other three
// directions hand back the pop-up's answer and leave it open.
int32_t cUIP_Button::OnLeft(int32_t key_state, float amount) {
    if (key_state == 0) return 1;
    cUI_Base* tip = popup.Get();
    if (tip == nullptr) return 0;
    if (tip->OnLeft(key_state, amount) == 0) popup.Close();
    return 1;
}

int32_t cUIP_Button::OnRight(int32_t key_state, float amount) {
    if (key_state == 0) return 1;
    return popup.Get() != nullptr ? popup.Get()->OnRight(key_state, amount) : 0;
}

int32_t cUIP_Button::OnUp(int32_t key_state, float amount) {
    if (key_state == 0) return 1;
    return popup.Get() != nullptr ? popup.Get()->OnUp(key_state, amount) : 0;
}

int32_t cUIP_Button::OnDown(int32_t key_state, float amount) {
    if (key_state == 0) return 1;
    return popup.Get() != nullptr ? popup.Get()->OnDown(key_state, amount) : 0;
}

// Works on the release, unlike the direction keys. Without a pop-up it returns 0, so the key
// counts as unhandled.
int32_t cUIP_Button::OnBack(int32_t key_state) {
    if (key_state != 0) return 1;
    if (popup.Get() == nullptr) return 0;
    popup.Close();
    return 1;
}

int32_t cUIP_Button::OnAccept(int32_t key_state, float amount) {
    change_flags |= CH_REDRAW;
    // An open pop-up takes the key: the button is neither pressed nor toggled by its items.
    if (key_state != 0 && popup.Get() != nullptr) return 1;
    if (key_state != 0) {
        // The value flips on the press, not on the release: 0 becomes 1 and any other value
        // becomes 0.
        state = state == 0 ? 1 : 0;
        button_flags |= BF_PRESSED;
        ReleaseVertexBuffer();
        return 1;
    }
    if ((state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(4, CLICK_SOUND));
    // Tested before the style, so on an info button with an open pop-up the accept goes to the
    // pop-up and does not toggle it closed.
    if (popup.Get() != nullptr) return popup.Accept(amount);
    if (GetStyle() == STYLE_INFO) {
        // This path skips the submission, so the pressed bit must be cleared here. OnInfo gets 0
        // because it acts on a release.
        button_flags &= ~BF_PRESSED;
        return OnInfo(0, amount);
    }
    if (scene != nullptr) scene->SetContextElement(binding.GetContextSlot(), this);
    element_flags |= EF_NEEDS_REFRESH;
    // The activated bit must be set before RefreshNDS, since the binding reads it through
    // GetPendingSelect as the submission.
    button_flags = (button_flags | BF_ACTIVATED) & ~BF_PRESSED;
    SetRefreshUnbudgeted(1);
    RefreshNDS();
    // Linked elements take the new value.
    element_flags |= EF_PRIMED;
    return Exit();
}

int32_t cUIP_Button::OnInfo(int32_t key_state, float) {
    if (key_state != 0 || GetStyle() != STYLE_INFO) return 1;
    const ZVec3f at = GetPositionEx(false);
    const float bw = GetScaledWidth();
    const int32_t anchor = GetAnchorCode();
    // With the button at x 300, 120 wide, and a pop-up 200 wide, anchor 2 gives x 100, anchor 1
    // gives 400 and the others 160. For a pop-up 80 high, a button at y 300 gives 200 and one at y
    // 100 gives 125.
    popup.ToggleAt(*this, [at, bw, anchor](const cUI_Base& tip) {
        const float tw = tip.GetScaledWidth(), th = tip.GetScaledHeight();
        const float x = anchor == 2 ? at.x - tw : anchor == 1 ? at.x + tw / 2 : at.x + bw / 2 - tw;
        const float y = at.y > kButtonScreenMiddle ? at.y - th - kButtonTop : at.y + 25.0f;
        return ZVec3f{x, y, cUI_ToolTipHolder::DEPTH};
    });
    return 1;
}

void cUIP_Button::AttachSubPrimitives(cZE_ZPlane_Texture*) { caption_line.Join(this, GetFont()); }

void cUIP_Button::DetachFromPlanes(cZE_ZPlane_System* layers) { caption_line.Leave(layers); }

// Icon styles draw no caption, so they do not register the font's texture.
void cUIP_Button::RegisterTextures(ZE_TextureUseTable* table) {
    if (GetStyle() < STYLE_ICON_FIRST || GetStyle() > STYLE_ICON_LAST) caption_line.RegisterTexture(table, this, GetFont());
}

cUI_Base* cUIP_Button::Clone() const {
    auto* copy = new cUIP_Button();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_Button::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUIP_Frame::CopyFrom(source);
    change_flags |= CH_REDRAW;
    // A source of another kind still passes on its frame part; the button fields are copied just
    // from a button.
    const auto* other = dynamic_cast<const cUIP_Button*>(&source);
    if (other == nullptr) return;
    state = other->state;
    SetCaption(other->caption.c_str());
    // SetCaption measured with this button's own font; the source's width replaces that result.
    caption_width = other->caption_width;
    texture_index = other->texture_index;
    SetAnchorCode(other->GetAnchorCode());
    min_width = other->min_width;
    SetStyle(other->GetStyle());
    if (GetCaptionAlign() != other->GetCaptionAlign()) change_flags |= CH_REDRAW;
    SetCaptionAlign(other->GetCaptionAlign());
    button_flags &= ~BF_ACTIVATED;
}

cUIP_Button& cUIP_Button::operator=(const cUIP_Button& source) {
    Assign(source);
    return *this;
}

int32_t cUIP_Button::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_Button*>(element);
    e->LoadFrame(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    // One word packs four fields: string index in bits 0 to 15, anchor in 16 and 17, style in 18
    // to 20, alignment in 21 and 22. For example 0x00250007 means string 7, anchor 1, info style,
    // alignment 1. An index past the scene's strings falls back to the fixed text.
    const uint32_t word = BPC_GetU32(block + 20);
    const uint32_t index = word & 0xFFFFu;
    const char* text = scene != nullptr && index < scene->GetStringCount() ? scene->GetString(index) : nullptr;
    e->SetCaption(text != nullptr ? text : "Not Localised");
    e->SetAnchorCode(static_cast<int32_t>((word >> 16) & 3u));
    e->SetStyle(static_cast<int32_t>((word >> 18) & 7u));
    e->SetCaptionAlign(static_cast<int32_t>((word >> 21) & 3u));
    // Stored as unsigned; 0xFFFFFFFF becomes -1, which is NO_MIN_WIDTH.
    e->min_width = static_cast<int32_t>(BPC_GetU32(block + 24));
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    e->texture = e->PageTexture();
    if (e->texture == nullptr) {
        file.Fail("button", "its texture page is missing");
        return 0;
    }
    return 1;
}

// Pressed wins over focused and clears the focus-drawn bit. While a focused button is held down,
// Draw therefore sees a difference and rebuilds on each call.
int32_t cUIP_Button::ChooseLook() {
    if ((button_flags & BF_PRESSED) != 0) {
        button_flags &= ~BF_FOCUS_DRAWN;
        return LOOK_PRESSED;
    }
    if (IsFocused()) {
        button_flags |= BF_FOCUS_DRAWN;
        return LOOK_FOCUSED;
    }
    button_flags &= ~BF_FOCUS_DRAWN;
    return LOOK_NORMAL;
}

int32_t cUIP_Button::DrawIcon() {
    if (texture == nullptr) texture = PageTexture();
    if (texture == nullptr) return 0;
    cZE_ZPlane_Texture* batch = GetBatch();
    // Leaving before the flags are cleared keeps the redraw request alive until a batch exists.
    if (batch == nullptr) return 0;
    const int32_t look = ChooseLook();
    // Icon rows: normal, focused, pressed.
    const int32_t row = look == LOOK_PRESSED ? 2 : look == LOOK_FOCUSED ? 1 : 0;
    batch->BeginDynamic();
    SubmitPagePiece(batch, style.icons[GetStyle() - STYLE_ICON_FIRST][row], 0, GetScaledWidth(), GetScaledHeight());
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    // Showing no font and no text empties the caption line, which may still hold text from a bar
    // style.
    caption_line.Show(this, nullptr, nullptr, 0, 0, 0);
    change_flags &= ~(kButtonRedraw | kButtonPlace);
    flags &= ~FLAG_VERTICES_DIRTY;
    return 1;
}

int32_t cUIP_Button::Draw() {
    if (IsFocused() != ((button_flags & BF_FOCUS_DRAWN) != 0)) change_flags |= CH_REDRAW;
    if ((change_flags & (kButtonRedraw | kButtonPlace)) == 0 && NeedsRebuild() == 0 && (flags & FLAG_VERTICES_DIRTY) == 0)
        return 0;
    if (texture == nullptr) texture = PageTexture();
    if (texture == nullptr) return 0;
    if ((change_flags & kButtonPlace) != 0) {
        std::copy(matrix.m, matrix.m + 16, transform);
        // The matrix holds the element's centre and the quads start at their left top corner. A
        // centre of (256, 240), a width of 124 and no draw offset give (194, 220). Truncating
        // keeps the texels on whole pixels.
        transform[12] = std::trunc(matrix.m[12] - GetScaledWidth() / 2 - UI_DrawOffset[0]);
        transform[13] = std::trunc(matrix.m[13] - kButtonTop - UI_DrawOffset[1]);
        transform[14] = 1.0f;
        change_flags &= ~kButtonPlace;
    }
    const int32_t kind = GetStyle();
    if (kind >= STYLE_ICON_FIRST && kind <= STYLE_ICON_LAST) return DrawIcon();

    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    batch->BeginDynamic();
    float pen = 0;
    for (int32_t piece = 0; piece < 3; ++piece) {
        const float* uv = style.bar[ChooseLook()][piece];
        // The middle piece is one texel wide and stretched. With a button width of 100 the normal
        // bar is 10 + 104 + 10 = 124 pixels; the focused right cap is 12, making 126. SetWidth
        // ends with the full sum, which the caption placement below reads.
        const float w = piece == 1 ? static_cast<float>(GetButtonWidth() + 4) : Button_Pixels(uv[0], uv[2]);
        SubmitPagePiece(batch, uv, pen, w, Button_Pixels(uv[1], uv[3]));
        pen += w;
        SetWidth(pen);
    }
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    change_flags &= ~kButtonRedraw;
    flags &= ~(FLAG_REBUILD | FLAG_VERTICES_DIRTY);

    cZE_Font* f = GetFont();
    if (f == nullptr || caption.empty()) {
        caption_line.Show(this, nullptr, nullptr, 0, 0, 0);
        return 1;
    }
    const float w = GetWidth();
    const int32_t align = GetCaptionAlign();
    // For a bar of 124 and a caption of 34, left alignment gives 12, centred 45 and right 64.
    const float x = align == 0 ? 12.0f : align == 1 ? w / 2 - caption_width / 2 : w - caption_width - 26.0f;
    uint8_t corner[4];
    GetCornerColour(0, corner);
    const uint32_t argb = static_cast<uint32_t>(corner[0]) | (static_cast<uint32_t>(corner[1]) << 8) |
                          (static_cast<uint32_t>(corner[2]) << 16) | (static_cast<uint32_t>(corner[3]) << 24);
    // The baseline is 20 - 2 = 18 below the bar's top with the default style.
    caption_line.Show(this, f, caption.c_str(), x, kButtonTop + style.caption_offset, argb);
    return 1;
}
