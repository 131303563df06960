/** @file cUIP_FreqBonus.cpp The frequency-bonus badge: its record and title, its tint bands and its icon quad. */
#include "cUIP_FreqBonus.h"

#include <cmath>
#include <cstdio>

#include "BPC_Bytes.h"
#include "UI_KindHelpers.h"
#include "cBPC_Reader.h"
#include "cRM_TexPage.h"
#include "cUIP_Title.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_TextList.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// The requests that let Draw past its first test; Draw clears them together once it has finished,
// so an early return leaves them pending for the next call.
constexpr uint32_t kFreqBonusRequests = cUI_Base::CH_REDRAW | cUI_Base::CH_MATRIX | cUI_Base::CH_COLOUR;
constexpr float kFreqBonusPage = 512.0f;
}  // namespace

cUIP_FreqBonus::Style cUIP_FreqBonus::style;

// Turns texel edges into page fractions: icon 2 starts at 34 / 512 = 0.0664 across and 272 / 512 =
// 0.53125 down. The table is shared, and each constructor call writes it afresh.
void cUIP_FreqBonus::ResetStyle() {
    for (int32_t i = 0; i < ICONS; ++i)
        for (int32_t k = 0; k < 4; ++k) style.uv[i][k] = static_cast<float>(ICON_TEXELS[i][k]) / kFreqBonusPage;
}

cUIP_FreqBonus::cUIP_FreqBonus() {
    ResetStyle();
    cUIP_FreqBonus::ReleaseMembers();
}

// The badge owns its title. Dropping it also reaches the scene, so a scene that is set must still
// exist here.
cUIP_FreqBonus::~cUIP_FreqBonus() { DropTextPrimitive(); }

// Null both when the page is unknown and when its texture is not loaded; callers test for it.
cZE_Texture* cUIP_FreqBonus::PageTexture() {
    cRM_TexPage* page = UI_GetTexPage(PAGE);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

void cUIP_FreqBonus::ReleaseMembers() {
    cUI_Base::ReleaseMembers();
    width = 200;
    height = 30;
    value = 0;
    icon_index = 4;
    text_width = 1.0f;
    record_word = 0;
    text.clear();
    DropTextPrimitive();
}

// Upper bounds are inclusive: 60 gives band 0, 61 gives band 1. NO_NUMBER is a large value and so
// falls through to band 4.
int32_t cUIP_FreqBonus::BandOf(int32_t rating) {
    if (rating <= 60) return 0;
    if (rating <= 70) return 1;
    if (rating <= 80) return 2;
    if (rating <= 90) return 3;
    return 4;
}

void cUIP_FreqBonus::TintFor(int32_t rating, int32_t corner, uint8_t out[4]) {
    uint8_t c[4];
    GetCornerColour(corner, c);
    const uint8_t* band = TINTS[BandOf(rating)];
    // Scales and drops the fraction: a corner channel of 128 with a band channel of 200 gives
    // 100.39, stored as 100. A full 255 corner leaves the band's colour unchanged.
    for (int32_t k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(std::trunc(c[k] / 255.0f * band[k]));
}

cUIP_Title* cUIP_FreqBonus::MakeTextPrimitive() {
    // An existing title is returned untouched, so callers may ask repeatedly without losing its
    // text.
    if (title != nullptr) return title;
    title = new cUIP_Title();
    title->SetOwner(this);
    title->SetLayer(layer);
    return title;
}

int32_t cUIP_FreqBonus::DropTextPrimitive() {
    if (title == nullptr) return 1;
    // The title has to leave the layer system before it is deleted, or the layers could keep a
    // pointer to freed memory.
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) layers->RemovePrimitive(title);
    delete title;
    title = nullptr;
    if (scene != nullptr) scene->MarkStaticLayersForRebuild();
    return 1;
}

cZE_Primitive* cUIP_FreqBonus::GetTextPrimitive() { return title; }

int32_t cUIP_FreqBonus::CollectTexts(cUI_TextList& list) { return title != nullptr ? list.AddUnique(title->GetText().c_str()) : 0; }

// The badge's batch is ignored: the title draws from a font texture, not the icon page, so the
// layer system picks a batch for it.
void cUIP_FreqBonus::AttachSubPrimitives(cZE_ZPlane_Texture*) {
    if (title == nullptr) return;
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) layers->AssignBatch(title);
}

// Takes the title out of the given layers but keeps it alive, so AttachSubPrimitives can place it
// again.
void cUIP_FreqBonus::DetachFromPlanes(cZE_ZPlane_System* layers) {
    if (title != nullptr && layers != nullptr) layers->RemovePrimitive(title);
}

void cUIP_FreqBonus::RegisterTextures(ZE_TextureUseTable* table) {
    if (title == nullptr) return;
    // The layer is refreshed first so that the title and its texture entry agree on it. Without a
    // default font or its texture nothing is entered.
    title->SetLayer(layer);
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    const cZE_Font* caption_font = fonts != nullptr ? fonts->GetDefaultFont() : nullptr;
    const cZE_Texture* page = caption_font != nullptr ? caption_font->GetTexture() : nullptr;
    if (page != nullptr) cZE_ZPlane_System::AddTextureUse(table, layer, page->GetGLName(), false, title);
}

int32_t cUIP_FreqBonus::Invalidate() {
    cUI_Base::Invalidate();
    if (title != nullptr) title->SetTitleFlags(title->GetTitleFlags() | cUIP_Title::TF_INVALID);
    return 1;
}

int32_t cUIP_FreqBonus::Draw() {
    // SetDataValue and SetDataValue2 raise no request themselves, so a new rating or icon shows
    // only after something marks the element.
    if ((change_flags & kFreqBonusRequests) == 0 && NeedsRebuild() == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    const bool redraw = (change_flags & CH_REDRAW) != 0 || NeedsRebuild() != 0;
    if (redraw) Invalidate();
    texture = PageTexture();
    // Returning here, or below without a batch, keeps the request bits set, so drawing is tried
    // again on the next call.
    if (texture == nullptr) return 0;
    char number[16];
    // The marker value is shown as a single special character instead of its digits.
    if (value == NO_NUMBER) {
        number[0] = UNKNOWN_CHARACTER;
        number[1] = '\0';
    } else {
        std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
    }
    text = number;
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    if (const cZE_Font* f = fonts != nullptr ? fonts->GetDefaultFont() : nullptr) text_width = f->GetTextWidth(text.c_str(), -1.0f, 0);
    // The transform is recomputed only on request; other redraws reuse the stored one, which is
    // also handed to the title below.
    if ((change_flags & CH_MATRIX) != 0) {
        SetPixelTransform(UI_DrawOffset[0], UI_DrawOffset[1]);
        transform[14] = 1.0f;
        if (title != nullptr) title->SetFlags(title->GetFlags() | FLAG_VERTICES_DIRTY);
    }
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    batch->BeginDynamic();
    // Icon numbers start at 1 while the tables start at 0. A number outside 1-8 submits no quad,
    // yet the rest of the pass still runs.
    if (icon_index >= 1 && icon_index <= ICONS) {
        const int32_t* t = ICON_TEXELS[icon_index - 1];
        cZE_ZPlane_Quad quad;
        // The quad is as large as the icon's texel rectangle: icon 4 is 63 - 34 = 29 wide and 336
        // - 306 = 30 high.
        FillQuad(quad, static_cast<float>(t[2] - t[0]), static_cast<float>(t[3] - t[1]));
        // Element corners top-left, top-right, bottom-left, bottom-right go to the quad's corners 0, 1, 3, 2.
        constexpr int32_t kCornerOf[4] = {0, 1, 3, 2};
        for (int32_t k = 0; k < 4; ++k) TintFor(value, k, quad.colours.corner[kCornerOf[k]]);
        quad.colours.flags |= cZE_QuadColours::CHANGED;
        for (int32_t k = 0; k < 4; ++k) quad.tex[k] = style.uv[icon_index - 1][k];
        quad.texture = texture;
        quad.batch = batch;
        cZE_ZPlane_System::SubmitDynamic(quad, batch);
    }
    // With no quad the flush leaves the last buffer as it was.
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    // The caption follows every draw: the scene's passes may have taken the redraw request before it.
    if (title != nullptr) {
        // The title gets its own copy of the matrix, so it must be refreshed here whenever the
        // badge draws.
        std::copy(transform, transform + 16, title->GetTransform());
        title->SetOwner(this);
        title->SetLayer(layer);
        title->SetFlags(title->GetFlags() | FLAG_VERTICES_DIRTY);
    }
    change_flags &= ~kFreqBonusRequests;
    flags &= ~(FLAG_REBUILD | FLAG_VERTICES_DIRTY);
    return 1;
}

cUI_Base* cUIP_FreqBonus::Clone() const {
    auto* copy = new cUIP_FreqBonus();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_FreqBonus::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUI_Base::CopyFrom(source);
    // Set before the type test, so the next Draw rebuilds whatever kind of element was copied.
    change_flags |= CH_REDRAW;
    const auto* other = dynamic_cast<const cUIP_FreqBonus*>(&source);
    if (other == nullptr) return;
    record_word = other->record_word;
    text_width = other->text_width;
    text = other->text;
    // The title is copied into one this badge owns, never shared, since each badge deletes its
    // own.
    if (other->title != nullptr) MakeTextPrimitive()->CopyFrom(*other->title);
}

cUIP_FreqBonus& cUIP_FreqBonus::operator=(const cUIP_FreqBonus& source) {
    Assign(source);
    return *this;
}

// The element must already be a cUIP_FreqBonus, as the cast is unchecked. On failure it stays
// partly filled, and a title made so far is still its own to delete.
int32_t cUIP_FreqBonus::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_FreqBonus*>(element);
    e->LoadBase(node, scene);
    const uint8_t* record = node + NODE_HEADER_SIZE;
    e->record_word = static_cast<int32_t>(BPC_GetU32(record));
    // The title's record starts 4 bytes in, behind the record word. A zero 16-bit field at byte 32
    // means no title is made, and that is not a failure.
    if (BPC_GetU16(record + 32) != 0 && e->MakeTextPrimitive()->Load(record + 4, e, file) == 0) return 0;
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    e->texture = PageTexture();
    if (e->texture == nullptr) {
        file.Fail("frequency bonus", "texture page 2 is missing");
        return 0;
    }
    return 1;
}
