/** @file cUIP_TextLine.cpp A panel's line of text: its look from the owner, its batch and its glyph quads. */
#include "cUIP_TextLine.h"

#include <algorithm>

#include "cUI_Base.h"
#include "cZE_Font.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// Keeps one line of text that a panel draws beside itself, borrowing the panel's layer and matrix
// and the font's texture. Join puts the line into the layers, and Show stores the next look and
// marks the vertices dirty. Draw then turns that look into glyph quads in the batch found through
// GetBatch. Owner and font are plain pointers that are not freed here, so both must outlive their
// use by the line.
void cUIP_TextLine::Reset() {
    cZE_Primitive::Reset();
    owner = nullptr;
    font = nullptr;
    text.clear();
    pen[0] = pen[1] = 0;
    colour = 0xFFFFFFFFu;
}

int32_t cUIP_TextLine::IsShown() { return owner != nullptr ? owner->IsShown() : 0; }

void cUIP_TextLine::GetID(cID& out) { out = owner != nullptr ? owner->GetElementID() : cID(); }

cZE_ZPlane_Texture* cUIP_TextLine::GetBatch() {
    cZE_ZPlane_System* layers = owner != nullptr ? owner->GetDrawingLayerSystem() : nullptr;
    if (layers == nullptr || texture == nullptr) return nullptr;
    return layers->GetBatchForTexture(owner->GetLayer(), texture);
}

// A null font leaves the earlier texture in place, so GetBatch can still find the batch the line
// was using.
void cUIP_TextLine::TakeOwner(cUI_Base* element, cZE_Font* with) {
    owner = element;
    font = with;
    if (element != nullptr) SetLayer(element->GetLayer());
    if (with != nullptr) texture = with->GetTexture();
}

void cUIP_TextLine::Show(cUI_Base* element, cZE_Font* with, const char* value, float x, float y, uint32_t c) {
    TakeOwner(element, with);
    text = value != nullptr && with != nullptr ? value : "";
    pen[0] = x;
    pen[1] = y;
    colour = c;
    // The matrix is copied, so the line follows a moved owner only after the next Show.
    if (element != nullptr) std::copy(element->GetTransform(), element->GetTransform() + 16, transform);
    flags |= FLAG_VERTICES_DIRTY;
}

void cUIP_TextLine::Join(cUI_Base* element, cZE_Font* with) {
    TakeOwner(element, with);
    if (texture == nullptr || element == nullptr) return;
    cZE_ZPlane_System* layers = element->GetDrawingLayerSystem();
    if (layers == nullptr) return;
    layers->AssignBatch(this);
    // The line is its panel's text: drawn over the panel's picture, whose batch in the layer may come later.
    if (GetPlaneKey() == 0)
        if (cZE_ZPlane_Texture* joined = GetBatch()) joined->MarkDrawnOver();
}

void cUIP_TextLine::Leave(cZE_ZPlane_System* layers) {
    if (layers != nullptr) layers->RemovePrimitive(this);
}

void cUIP_TextLine::RegisterTexture(ZE_TextureUseTable* table, cUI_Base* element, cZE_Font* with) {
    TakeOwner(element, with);
    if (texture != nullptr) cZE_ZPlane_System::AddTextureUse(table, layer, texture->GetGLName(), true, this);
}

int32_t cUIP_TextLine::Draw() {
    if ((flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    flags &= ~FLAG_VERTICES_DIRTY;
    if (text.empty() || font == nullptr) {
        ReleaseVertexBuffer();
        return 1;
    }
    // Read again before GetBatch, which picks the batch by this texture.
    texture = font->GetTexture();
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    batch->BeginDynamic();
    font->SubmitString(text.c_str(), pen[0], pen[1], nullptr, batch, nullptr, true, 0, colour, nullptr);
    // The pen is in the owner's own space; the copied matrix places the glyphs here.
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    return 1;
}
