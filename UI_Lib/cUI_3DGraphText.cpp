/** @file cUI_3DGraphText.cpp The 3D graph's axis labels: text, owner and the placement on the screen. */
#include "cUI_3DGraphText.h"

#include "cUI_Base.h"
#include "cUI_SceneLink.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;

cZE_Font* DefaultFont() {
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    return fonts != nullptr ? fonts->GetDefaultFont() : nullptr;
}
}  // namespace

cZE_Texture* cUI_3DGraphText::FontPage() {
    const cZE_Font* font = DefaultFont();
    return font != nullptr ? font->GetTexture() : nullptr;
}

void cUI_3DGraphText::Reset() {
    cZE_Primitive::Reset();
    text.clear();
    text.shrink_to_fit();
    owner = nullptr;
    anchor = nullptr;
}

int32_t cUI_3DGraphText::IsShown() { return owner != nullptr ? owner->IsShown() : 0; }

int32_t cUI_3DGraphText::IsEnabled() { return owner != nullptr ? owner->IsEnabled() : 0; }

void cUI_3DGraphText::GetID(cID& out) {
    if (owner != nullptr) {
        owner->GetID(out);
    } else {
        out = cID();
    }
}

int32_t cUI_3DGraphText::GetQuadCount() {
    int32_t n = 0;
    for (char c : text) n += c != ' ' ? 1 : 0;
    return n;
}

bool cUI_3DGraphText::SetText(const std::string& value) {
    if (value == text) return false;
    text = value;
    MarkRebuild();
    return true;
}

// Both lines reduce to the element's middle plus the projected share of its size: with w 128, an x
// of 0 gives 64 and -0.5 gives the left edge, 0, before the offset is added.
void cUI_3DGraphText::Place(float projected_x, float projected_y, float w, float h) {
    screen[0] = w * (1.0f + projected_x) - w / 2.0f + offset[0];
    screen[1] = h / 2.0f + h * projected_y + offset[1];
}

cZE_ZPlane_Texture* cUI_3DGraphText::GetBatch() {
    cZE_ZPlane_System* layers = owner != nullptr ? owner->GetDrawingLayerSystem() : nullptr;
    if (layers == nullptr) return nullptr;
    if (plane_key != 0) {
        // Key 5003 gives (5003 - 1000) / 1000 = 4, so layer 4. The subtraction is unsigned, so a
        // key other than 0 has to be at least 1000, which the graph's Load checks.
        const auto key_layer = static_cast<int32_t>((plane_key - 1000) / 1000);
        if (cZE_ZPlane_Texture* batch = cZE_ZPlane_System::FindBatch(layers->GetPlaneOfLayer(key_layer), plane_key)) {
            batch->SetTexture(texture);
            return batch;
        }
    }
    return cZE_ZPlane_System::FindBatchForTexture(layers->GetPlaneOfLayer(layer), texture);
}

int32_t cUI_3DGraphText::Draw() {
    const cZE_Font* font = DefaultFont();
    if (owner == nullptr || font == nullptr || GetQuadCount() == 0) return 0;
    // Taken anew at each draw and set before GetBatch, which puts this texture into the keyed
    // batch or searches by it.
    texture = font->GetTexture();
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    for (int i = 0; i < 16; ++i) transform[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // The string is submitted at 0, 0, so the translation in this matrix alone moves it to the
    // owner's corner plus the screen position.
    transform[12] = owner->GetLeft() + screen[0] - UI_DrawOffset[0];
    transform[13] = owner->GetTop() + screen[1] - UI_DrawOffset[1];
    transform[14] = 1.0f;
    batch->BeginDynamic();
    font->SubmitString(text.c_str(), 0, 0, nullptr, batch, nullptr, true, 0, kWhite, nullptr);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    // Cleared only once the glyphs are flushed; the early returns above leave a marked label
    // marked.
    flags &= ~(FLAG_REBUILD | FLAG_VERTICES_DIRTY);
    return 1;
}
