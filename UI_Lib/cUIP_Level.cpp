/** @file cUIP_Level.cpp The level bar: loading, its number, its strip and icons, and its caption. */
#include "cUIP_Level.h"

#include <algorithm>

#include "BPC_Bytes.h"
#include "UI_KindHelpers.h"
#include "cBPC_Reader.h"
#include "cRM_TexPage.h"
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
// Shows a small number as a row of icon quads, with an optional strip behind them and an optional
// caption. Load or SetValue changes the state and marks the bar. Draw then turns the marks into
// quads in the plane's dynamic batch and clears them. The caption is a separate primitive that the
// bar creates, deletes and keeps in step: it has its own place in the layers, and Draw hands it
// the bar's transform, layer and colour. It has to leave the layer system before it is deleted, so
// all removal goes through DropTextPrimitive.
constexpr float kLevelBarPageSize = 512.0f;
constexpr uint32_t kLevelRedraw = cUI_Base::CH_REDRAW | cUI_Base::CH_COLOUR;
constexpr uint32_t kLevelPlace = cUI_Base::CH_MATRIX;
}  // namespace

cUIP_Level::cUIP_Level() { cUIP_Level::ReleaseMembers(); }

cUIP_Level::~cUIP_Level() { cUIP_Level::ReleaseMembers(); }

cZE_Texture* cUIP_Level::PageTexture() {
    cRM_TexPage* page = UI_GetTexPage(PAGE);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

// Serves as constructor, destructor and reset. The caption goes before the base class resets its
// own members, and a second call finds a null title and skips that part.
void cUIP_Level::ReleaseMembers() {
    DropTextPrimitive();
    cUIP_Frame::ReleaseMembers();
    level_flags |= LF_STRIP;
    level = 0;
    width = 100;
    height = 35;
    texture = PageTexture();
}

// Creates the caption at most once and returns the existing one afterwards, so Load and CopyFrom
// can both call it without leaking a caption. The bar keeps ownership of the returned pointer.
cUIP_Title* cUIP_Level::MakeTextPrimitive() {
    if (title != nullptr) return title;
    title = new cUIP_Title();
    title->SetOwner(this);
    title->SetLayer(layer);
    return title;
}

void cUIP_Level::DropTextPrimitive() {
    if (title == nullptr) return;
    // Off the layers first: their batches must not keep a deleted caption.
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) layers->RemovePrimitive(title);
    delete title;
    title = nullptr;
}

cZE_Primitive* cUIP_Level::GetTextPrimitive() { return title; }

int32_t cUIP_Level::CollectTexts(cUI_TextList& list) { return title != nullptr ? list.AddUnique(title->GetText().c_str()) : 0; }

void cUIP_Level::AttachSubPrimitives(cZE_ZPlane_Texture*) {
    if (title == nullptr) return;
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) layers->AssignBatch(title);
}

void cUIP_Level::DetachFromPlanes(cZE_ZPlane_System* layers) {
    if (title != nullptr && layers != nullptr) layers->RemovePrimitive(title);
}

// The caption draws from the default font's page rather than the bar's own texture, so that page
// is registered under the bar's layer. The layer is copied first because the bar may have moved
// since the caption was made. Without a font manager, font or font texture nothing is registered.
void cUIP_Level::RegisterTextures(ZE_TextureUseTable* table) {
    if (title == nullptr) return;
    title->SetLayer(layer);
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    const cZE_Font* font = fonts != nullptr ? fonts->GetDefaultFont() : nullptr;
    const cZE_Texture* page = font != nullptr ? font->GetTexture() : nullptr;
    if (page != nullptr) cZE_ZPlane_System::AddTextureUse(table, layer, page->GetGLName(), false, title);
}

// The caption has its own invalid flag, so marking the bar alone would leave the old text geometry
// in use.
int32_t cUIP_Level::Invalidate() {
    cUI_Base::Invalidate();
    if (title != nullptr) title->SetTitleFlags(title->GetTitleFlags() | cUIP_Title::TF_INVALID);
    return 1;
}

int32_t cUIP_Level::RefreshLook() {
    Invalidate();
    change_flags |= CH_REDRAW;
    return 1;
}

// The comparison is with the stored, already limited number: 12 is stored as 8, so a second 12
// marks the bar again. Negative values are stored as they come, and Draw shows no icons for them.
void cUIP_Level::SetValue(int32_t value) {
    if (value == level) return;
    RefreshLook();
    level = value == NO_NUMBER ? 0 : std::min(value, MAX_LEVEL);
}

cUI_Base* cUIP_Level::Clone() const {
    auto* copy = new cUIP_Level();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_Level::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUIP_Frame::CopyFrom(source);
    // The source may be another kind of element. In that case only the frame part above is taken
    // over.
    const auto* other = dynamic_cast<const cUIP_Level*>(&source);
    if (other == nullptr) return;
    // Only the strip bit comes from the source; other bits of level_flags stay as they were here.
    level_flags = (level_flags & ~LF_STRIP) | (other->level_flags & LF_STRIP);
    if (other->title != nullptr) MakeTextPrimitive()->CopyFrom(*other->title);
}

cUIP_Level& cUIP_Level::operator=(const cUIP_Level& source) {
    Assign(source);
    return *this;
}

// The element must be a cUIP_Level, since the cast is unchecked. Offsets count from the end of the
// node header: the strip bit is at 20 and the caption record starts at 24, with its 16-bit string
// index at 52. The page is looked up last, so a missing page fails the file even when everything
// else was read.
int32_t cUIP_Level::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_Level*>(element);
    e->LoadFrame(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    e->SetStrip((BPC_GetU32(block + 20) & 1u) != 0);
    const uint8_t* record = block + 24;
    if (BPC_GetU16(record + 28) != 0 && e->MakeTextPrimitive()->Load(record, e, file) == 0) return 0;
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    e->texture = PageTexture();
    if (e->texture == nullptr) {
        file.Fail("level bar", "texture page 2 is missing");
        return 0;
    }
    return 1;
}

int32_t cUIP_Level::Draw() {
    // Three kinds of mark lead to work here: a redraw or colour change, a move, and dirty
    // vertices. With none of them the buffer from the last draw stays in use.
    if ((change_flags & (kLevelRedraw | kLevelPlace)) == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    if ((change_flags & kLevelRedraw) != 0 || (flags & FLAG_VERTICES_DIRTY) != 0) Invalidate();
    cZE_Texture* page = PageTexture();
    // Returning here leaves the marks set, so a later call tries again once the page is loaded.
    if (page == nullptr) return 0;
    texture = page;
    if ((change_flags & kLevelPlace) != 0) {
        SetPixelTransform(UI_DrawOffset[0], UI_DrawOffset[1]);
        change_flags &= ~kLevelPlace;
    }
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;

    cZE_ZPlane_Quad quad;
    const float* settings = GetSpareValues();
    // The eight spare values fill the two parameter sets of the quad, the first four in param_a
    // and the last four in param_b.
    for (int32_t i = 0; i < 4; ++i) {
        quad.param_a[i] = settings[i];
        quad.param_b[i] = settings[4 + i];
    }
    quad.quad_flags &= ~0x7Fu;
    if (NeedsRebuild() != 0) quad.quad_flags |= cZE_ZPlane_Quad::FLAG_UNIT0_W;
    quad.texture = page;
    quad.SetAllCorners(0xFFFFFFFFu);
    quad.batch = batch;
    // The icons overlap by a texel; eight of them sit centred on the strip.
    const float step = (ICON_UV[2] - ICON_UV[0]) * kLevelBarPageSize - 1.0f;
    // The icon is 14 texels wide, so step is 13 and the width is 8 * 13 = 104. The height is 13
    // texels.
    SetWidth(MAX_LEVEL * step);
    SetHeight((ICON_UV[3] - ICON_UV[1]) * kLevelBarPageSize);
    const bool strip = (level_flags & LF_STRIP) != 0;
    if (!strip && level <= 0) {
        // Nothing to show: the buffer of the last number must not stay on screen.
        ReleaseVertexBuffer();
    } else {
        // The quads must be submitted between BeginDynamic and FlushDynamic. All of them reuse the
        // one quad object, and put changes only its texture rectangle, position and size.
        batch->BeginDynamic();
        const auto put = [&](const float uv[4], float x) {
            std::copy(uv, uv + 4, quad.tex);
            quad.position[0] = x;
            quad.position[1] = 0;
            quad.position[2] = (uv[2] - uv[0]) * kLevelBarPageSize;
            quad.position[3] = (uv[3] - uv[1]) * kLevelBarPageSize;
            cZE_ZPlane_System::SubmitDynamic(quad, batch);
        };
        // The strip goes in before the icons so that they come after it in the batch.
        if (strip) put(STRIP_UV, 0);
        // Subtracting 3.5 centres the full row of eight on x = 0: the first icon is at -45.5 and
        // the eighth at 45.5. A lower number fills from the left, so 3 gives -45.5, -32.5 and
        // -19.5.
        for (int32_t i = 0; i < level; ++i) put(ICON_UV, (static_cast<float>(i) - 3.5f) * step);
        cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    }
    change_flags &= ~(kLevelRedraw | kLevelPlace);
    flags &= ~FLAG_VERTICES_DIRTY;

    // The caption follows the bar's final transform and takes its whole corner colour, alpha
    // included. Marking its vertices dirty makes it rebuild with these values.
    if (title != nullptr) {
        std::copy(transform, transform + 16, title->GetTransform());
        title->SetOwner(this);
        title->SetLayer(layer);
        uint8_t c[4];
        GetCornerColour(0, c);
        title->SetColour(c);
        title->SetFlags(title->GetFlags() | FLAG_VERTICES_DIRTY);
    }
    return 1;
}
