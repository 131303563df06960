/** @file cUIP_Scaler.cpp The slider: loading, its value, its fill, track and number, its bar colour and caption. */
#include "cUIP_Scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "UI_KindHelpers.h"
#include "cBPC_Reader.h"
#include "cRM_TexPage.h"
#include "cUIP_Field.h"
#include "cUIP_Title.h"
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
// Draws a gauge as a fill quad and a track quad, with a number beside or inside it and an optional
// caption. The value and range give the fill width and, with bands on, the bar colour. What is
// drawn comes from shown_value, which Draw copies from value unless GF_HOLD is set, so a held
// gauge can show something else than its real value. Draw places the gauge, submits the quads,
// then updates the number line and the caption. Both texts are separate from the gauge's batch and
// must leave the layers with it.
constexpr float kScalerPageSize = 512.0f;
constexpr uint32_t kScalerRedraw = cUI_Base::CH_REDRAW | cUI_Base::CH_COLOUR;
constexpr uint32_t kScalerPlace = cUI_Base::CH_MATRIX;
// The gauge flags that a file record may set; Load masks the record with this.
constexpr uint32_t kScalerRecordBits = 7u | cUIP_Scaler::GF_BANDS | cUIP_Scaler::GF_BIT5 | cUIP_Scaler::GF_FROM_RIGHT;
constexpr float kScalerFillY = 1, kScalerFillHeight = 9, kScalerTrackHeight = 13;
// The corners after a reset: a pale yellow top and an orange bottom (alpha, red, green, blue).
constexpr uint8_t kScalerLight[4] = {255, 254, 253, 160};
constexpr uint8_t kScalerDark[4] = {255, 254, 179, 0};

// A whole number within int32_t: values far outside any gauge must not overflow the conversion.
int32_t Scaler_Whole(double v) {
    constexpr double kLow = -2147483648.0, kHigh = 2147483647.0;
    return static_cast<int32_t>(std::clamp(std::floor(v), kLow, kHigh));
}
}  // namespace

// One style for all sliders. The constructor resets it, so making a slider also restores the
// default style for those that already exist.
cUIP_Scaler::Style cUIP_Scaler::style;

void cUIP_Scaler::ResetStyle() { style = Style{100.0f, 98.0f, 4.0f}; }

cUIP_Scaler::cUIP_Scaler() {
    ResetStyle();
    cUIP_Scaler::ReleaseMembers();
}

cUIP_Scaler::~cUIP_Scaler() {
    // Drops the caption and resets the gauge, but leaves the number line to the next step, which
    // takes it off the layers.
    cUIP_Scaler::ReleaseMembers();
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) number_line.Leave(layers);
}

cZE_Texture* cUIP_Scaler::PageTexture() {
    cRM_TexPage* page = UI_GetTexPage(PAGE);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

void cUIP_Scaler::ReleaseMembers() {
    DropTextPrimitive();
    cUIP_Frame::ReleaseMembers();
    // The reset gauge is on hold with shown_value at 0, so it draws empty although value equals
    // range. Load or ShowValue ends the hold.
    gauge_flags = GF_BANDS | GF_HOLD;
    range = 100;
    value = 100;
    // Forgets the cached font; GetFont looks it up again when needed.
    font = nullptr;
    shown_value = 0;
    std::memset(number_colour, 255, sizeof number_colour);
    texture = PageTexture();
    SetWidth(100);
    SetHeight(12);
    cZE_QuadColours c;
    for (int32_t k = 0; k < 4; ++k) std::memcpy(c.corner[k], k % 2 == 0 ? kScalerLight : kScalerDark, 4);
    colours = c;
    // Set after the assignment, which would overwrite the flag.
    colours.flags |= cZE_QuadColours::CHANGED;
}

cUIP_Title* cUIP_Scaler::MakeTextPrimitive() {
    if (title != nullptr) return title;
    title = new cUIP_Title();
    title->SetOwner(this);
    title->SetLayer(layer);
    return title;
}

// Takes the caption off the layers before deleting it, since a batch could otherwise still refer
// to it.
void cUIP_Scaler::DropTextPrimitive() {
    if (title == nullptr) return;
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) layers->RemovePrimitive(title);
    delete title;
    title = nullptr;
}

cZE_Primitive* cUIP_Scaler::GetTextPrimitive() { return title; }

int32_t cUIP_Scaler::CollectTexts(cUI_TextList& list) { return title != nullptr ? list.AddUnique(title->GetText().c_str()) : 0; }

// The number line and the caption use font pages, not the gauge's texture, so the batch passed in
// is of no use to them.
void cUIP_Scaler::AttachSubPrimitives(cZE_ZPlane_Texture*) {
    number_line.Join(this, GetFont());
    if (title == nullptr) return;
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) layers->AssignBatch(title);
}

void cUIP_Scaler::DetachFromPlanes(cZE_ZPlane_System* layers) {
    number_line.Leave(layers);
    if (title != nullptr && layers != nullptr) layers->RemovePrimitive(title);
}

void cUIP_Scaler::RegisterTextures(ZE_TextureUseTable* table) {
    // The number uses the slider's own font and the caption the default font, so up to two font
    // pages are registered.
    number_line.RegisterTexture(table, this, GetFont());
    if (title == nullptr) return;
    title->SetLayer(layer);
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    const cZE_Font* caption_font = fonts != nullptr ? fonts->GetDefaultFont() : nullptr;
    const cZE_Texture* page = caption_font != nullptr ? caption_font->GetTexture() : nullptr;
    if (page != nullptr) cZE_ZPlane_System::AddTextureUse(table, layer, page->GetGLName(), false, title);
}

int32_t cUIP_Scaler::Invalidate() {
    cUI_Base::Invalidate();
    if (title != nullptr) title->SetTitleFlags(title->GetTitleFlags() | cUIP_Title::TF_INVALID);
    return 1;
}

int32_t cUIP_Scaler::RefreshLook() {
    Invalidate();
    change_flags |= CH_REDRAW;
    return 1;
}

// Starts the shown value from 0 again. This lasts only while GF_HOLD is set; otherwise the next
// Draw copies the real value over it.
int32_t cUIP_Scaler::Activate() {
    const int32_t answer = cUIP_Frame::Activate();
    shown_value = 0;
    return answer;
}

// Ends the hold, after which each Draw that gets past its checks takes shown_value from value.
void cUIP_Scaler::ShowValue() {
    shown_value = value == NO_NUMBER ? 1.0f : static_cast<float>(value);
    gauge_flags &= ~GF_HOLD;
}

// Only a successful lookup is cached. While the font manager or the font is missing the result is
// null, and the next call tries again.
cZE_Font* cUIP_Scaler::GetFont() {
    if (font != nullptr) return font;
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    if (fonts == nullptr) return nullptr;
    const uint32_t handle = fonts->FindFont("KT_ARIAL_18.MET", 18, ZE_TYPEID_Font_Bitmap);
    font = handle != 0 ? fonts->GetFont(handle) : nullptr;
    return font;
}

// With bands on, the colour follows the percentage of the real value, not the shown one: 45 of a
// range of 60 is 75 percent. A held gauge therefore already has its final colour.
void cUIP_Scaler::GetBarColour(uint8_t out[4]) {
    GetCornerColour(0, out);
    if ((gauge_flags & GF_BANDS) == 0) return;
    const uint8_t alpha = out[0];
    // A range of 0 would divide by zero: such a gauge is full.
    const double percent = range != 0 ? static_cast<double>(value) / range * 100.0 : 100.0;
    cUIP_Field::BandColourOf(Scaler_Whole(std::trunc(percent)), out);
    // The band decides the colour only; the alpha of the corner is put back so that the bar still
    // fades with the element.
    out[0] = alpha;
}

// Rounds to the nearest whole width. With a fill width of 100, a range of 200 and a shown value of
// 50, the sum is 25.5 and the result 25. A range of 0 counts as full, and an unknown value uses a
// tiny fraction.
int32_t cUIP_Scaler::FillWidth() const {
    const double fraction = shown_value == static_cast<float>(NO_NUMBER) ? 0.001
                            : range != 0                                   ? shown_value / range
                                                                           : 1.0;
    return Scaler_Whole(style.fill * fraction + 0.5);
}

void cUIP_Scaler::FormatNumber(char out[16]) const {
    if (value == NO_NUMBER) {
        out[0] = UNKNOWN_CHARACTER;
        out[1] = '\0';
        return;
    }
    // The longest result, -2147483648, takes 12 bytes with its end mark, so 16 are enough.
    std::snprintf(out, 16, "%d", static_cast<int>(Scaler_Whole(std::trunc(shown_value))));
}

cUI_Base* cUIP_Scaler::Clone() const {
    auto* copy = new cUIP_Scaler();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_Scaler::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUIP_Frame::CopyFrom(source);
    change_flags |= CH_REDRAW;
    const auto* other = dynamic_cast<const cUIP_Scaler*>(&source);
    if (other == nullptr) return;
    value = other->value;
    range = other->range;
    shown_value = other->shown_value;
    constexpr uint32_t kCopied = 0x1Fu | GF_FROM_RIGHT;
    // Copied bits replace the slider's own, and GF_BIT5 is removed from the old flags as well.
    // Bits outside both sets stay as they were.
    gauge_flags = (gauge_flags & ~(kCopied | GF_BIT5)) | (other->gauge_flags & kCopied);
    std::memcpy(number_colour, other->number_colour, sizeof number_colour);
    if (other->title != nullptr) MakeTextPrimitive()->CopyFrom(*other->title);
}

cUIP_Scaler& cUIP_Scaler::operator=(const cUIP_Scaler& source) {
    Assign(source);
    return *this;
}

// The element must be a cUIP_Scaler, since the cast is unchecked. After the node header come the
// number colour at 20, the flags at 24, the range at 28 and the caption record at 32, with its
// string index at 60. The value is not read, so it stays as the reset left it.
int32_t cUIP_Scaler::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_Scaler*>(element);
    e->LoadFrame(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    std::memcpy(e->number_colour, block + 20, sizeof e->number_colour);
    // Clearing GF_HOLD lets a loaded slider follow its value from the first draw.
    e->gauge_flags = (e->gauge_flags & ~(GF_HOLD | kScalerRecordBits)) | (BPC_GetU32(block + 24) & kScalerRecordBits);
    e->range = static_cast<int32_t>(BPC_GetU32(block + 28));
    const uint8_t* record = block + 32;
    if (BPC_GetU16(record + 28) != 0 && e->MakeTextPrimitive()->Load(record, e, file) == 0) return 0;
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    e->texture = PageTexture();
    if (e->texture == nullptr) {
        file.Fail("slider", "texture page 2 is missing");
        return 0;
    }
    return 1;
}

int32_t cUIP_Scaler::Draw() {
    if ((change_flags & (kScalerRedraw | kScalerPlace)) == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    if ((change_flags & kScalerRedraw) != 0 || (flags & FLAG_VERTICES_DIRTY) != 0) Invalidate();
    if (texture == nullptr) texture = PageTexture();
    if (texture == nullptr) return 0;
    // Remembered now because the marks are cleared before the caption is handled.
    const bool redraw = (change_flags & kScalerRedraw) != 0;
    if ((change_flags & kScalerPlace) != 0) {
        // The gauge's quads are laid out from its top left corner.
        std::memcpy(transform, matrix.m, sizeof transform);
        // Moves from the centre to the top left corner and cuts to whole pixels: a centre at 200
        // with a scaled width of 100 and no draw offset gives 150.
        transform[12] = std::trunc(matrix.m[12] - GetScaledWidth() / 2 - UI_DrawOffset[0]);
        transform[13] = std::trunc(matrix.m[13] - GetScaledHeight() / 2 - UI_DrawOffset[1]);
        transform[14] = std::trunc(matrix.m[14]);
        if (title != nullptr) title->SetFlags(title->GetFlags() | FLAG_VERTICES_DIRTY);
    }
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;

    if ((gauge_flags & GF_HOLD) == 0) shown_value = static_cast<float>(value);
    uint8_t bar[4];
    GetBarColour(bar);
    // Despite the name, alpha is in the lowest byte, followed by red, green and blue: the bytes
    // 255, 254, 179, 0 give 0x00B3FEFF.
    const uint32_t bar_argb = static_cast<uint32_t>(bar[0]) | (static_cast<uint32_t>(bar[1]) << 8) |
                              (static_cast<uint32_t>(bar[2]) << 16) | (static_cast<uint32_t>(bar[3]) << 24);
    cZE_ZPlane_Quad quad;
    const auto put = [&](const float uv[4], float x, float y, float w, float h) {
        // Comes first because it prepares the whole quad; the flag, position and texture below are
        // set on top of that.
        FillQuad(quad, w, h);
        quad.quad_flags |= cZE_ZPlane_Quad::FLAG_TOP_LEFT;
        quad.position[0] = x;
        quad.position[1] = y;
        std::memcpy(quad.tex, uv, sizeof quad.tex);
        quad.texture = texture;
        quad.SetAllCorners(bar_argb);
        quad.batch = batch;
        cZE_ZPlane_System::SubmitDynamic(quad, batch);
    };
    const float fill = static_cast<float>(FillWidth());
    batch->BeginDynamic();
    // An empty gauge submits no fill quad. Filling from the right moves the start instead of
    // mirroring the quad: a fill of 25 in a width of 100 starts at 75.
    if (fill > 0)
        put(FILL_UV, (gauge_flags & GF_FROM_RIGHT) != 0 ? style.fill - fill : 0, kScalerFillY, fill, kScalerFillHeight);
    // Submitted after the fill, and always, so an empty gauge still shows its track.
    put(TRACK_UV, 0, 0, style.track, kScalerTrackHeight);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    change_flags &= ~(kScalerRedraw | kScalerPlace);
    flags &= ~FLAG_VERTICES_DIRTY;

    cZE_Font* f = GetFont();
    const uint32_t place = gauge_flags & GF_PLACE_MASK;
    if (f == nullptr || place == PLACE_NONE) {
        // Called with no font and no text instead of being skipped, so the line learns that there
        // is no number to show.
        number_line.Show(this, nullptr, nullptr, 0, 0, 0);
    } else {
        char number[16];
        FormatNumber(number);
        const float w = f->GetTextWidth(number, -1.0f, 0);
        // Centred unless a side is chosen. For a gauge 100 wide and a number 20 wide, x is 40; on
        // the left it is -26, which leaves a gap of 6.
        float x = (GetWidth() - w) / 2;
        if (place == PLACE_LEFT) x = -(w + 6);
        if (place == PLACE_RIGHT) x = GetWidth() + style.number_offset;
        uint8_t corner[4];
        GetCornerColour(0, corner);
        // Red, green and blue come from number_colour, but alpha comes from the element's corner,
        // so the number fades with the gauge. The byte order is the same as for the bar.
        const uint32_t argb = static_cast<uint32_t>(corner[0]) | (static_cast<uint32_t>(number_colour[1]) << 8) |
                              (static_cast<uint32_t>(number_colour[2]) << 16) | (static_cast<uint32_t>(number_colour[3]) << 24);
        number_line.Show(this, f, number, x, GetHeight() / 2 + 4, argb);
    }

    // Runs for a redraw or colour mark only; a move alone does not enter here.
    if (title != nullptr && redraw) {
        std::copy(transform, transform + 16, title->GetTransform());
        title->SetOwner(this);
        title->SetLayer(layer);
        uint8_t c[4];
        GetCornerColour(0, c);
        uint8_t t[4];
        std::memcpy(t, title->GetColour(), sizeof t);
        // The caption keeps its own colour and takes only the alpha from the gauge.
        t[0] = c[0];
        title->SetColour(t);
        title->SetFlags(title->GetFlags() | FLAG_VERTICES_DIRTY);
    }
    return 1;
}
