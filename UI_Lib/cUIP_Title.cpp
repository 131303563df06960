/** @file cUIP_Title.cpp The caption primitive: reset, its block, copy, colour, its text and its glyph quads. */
#include "cUIP_Title.h"

#include <cmath>
#include <cstring>

#include "BPC_Bytes.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"

namespace {
// The owner's invalidation and a new text or look both ask for the quads again.
constexpr uint32_t kTitleRebuild = cZE_Primitive::FLAG_BIT2 | cZE_Primitive::FLAG_VERTICES_DIRTY;
// The pen is placed in view pixels already, so the quads go out untransformed.
constexpr float kTitleIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

cZE_Font* Title_DefaultFont() {
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    return fonts != nullptr ? fonts->GetDefaultFont() : nullptr;
}

bool Title_HasInk(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }
}  // namespace

// The owner is left as it was, and so are title flags outside the option bits, such as TF_MATRIX
// and TF_COLOURS.
void cUIP_Title::Reset() {
    cZE_Primitive::Reset();
    std::memset(colour, 255, sizeof colour);
    layout[0] = -200;
    layout[1] = 15;
    layout[2] = layout[3] = 1;
    options[0] = 255;
    options[1] = options[2] = options[3] = 0;
    title_flags = (title_flags & ~TF_OPTIONS_MASK) | TF_INVALID | TF_OPTION4;
    text.clear();
    text_width = 0;
}

int32_t cUIP_Title::IsShown() { return owner != nullptr ? owner->IsShown() : 1; }

void cUIP_Title::GetID(cID& out) { out = owner != nullptr ? owner->GetElementID() : cID(); }

cZE_ZPlane_Texture* cUIP_Title::GetBatch() {
    cZE_ZPlane_System* layers = owner != nullptr ? owner->GetDrawingLayerSystem() : nullptr;
    if (layers == nullptr) return nullptr;
    if (plane_key != 0) {
        if (cZE_ZPlane_Texture* batch = layers->FindBatchByKey(plane_key)) return batch;
    }
    return layers->GetBatchForTexture(owner->GetLayer(), texture);
}

// Must agree with the loop in Draw, which uses one quad slot for each character that is not a
// space: "A B" gives 2.
int32_t cUIP_Title::GetQuadCount() {
    int32_t n = 0;
    for (char c : text) n += c != ' ' ? 1 : 0;
    return n;
}

void cUIP_Title::SetText(const char* value) {
    if (value == nullptr || value[0] == '\0') return;
    text = value;
    title_flags |= TF_INVALID;
    flags |= FLAG_VERTICES_DIRTY;
    cZE_Font* f = Title_DefaultFont();
    text_width = f != nullptr ? f->GetTextWidth(text.c_str(), -1.0f, 0) : 0.0f;
    if (f != nullptr) texture = f->GetTexture();
    // Spaces are counted here, so "A B" asks for 3 slots, while Draw later asks for the 2 it
    // fills.
    AllocQuads(static_cast<uint32_t>(text.size()));
}

// The block holds the colour at 0, four layout floats from 4, the options at 20, the plane key at
// 24, the string index at 28 and the flag bits at 30, so 32 bytes must be readable.
int32_t cUIP_Title::Load(const uint8_t* block, cUI_Base* element, cBPC_Reader& file) {
    if (element == nullptr) return 0;
    SetLayer(element->GetLayer());
    SetPlaneKey(BPC_GetU32(block + 24));
    owner = element;
    const cUI_Scene* scene = element->GetScene();
    const uint16_t index = BPC_GetU16(block + 28);
    // Without a scene, or with an index past its strings, the text falls back to the fixed one
    // below.
    const char* s = scene != nullptr && index < scene->GetStringCount() ? scene->GetString(index) : nullptr;
    SetText(s != nullptr ? s : "Not Localised");
    std::memcpy(colour, block, sizeof colour);
    const uint16_t bits = BPC_GetU16(block + 30);
    // Bit 2 of the stored flags moves to bit 4, because bit 2 of title_flags is TF_INVALID. Stored
    // bits 6 thus give alignment 2 plus TF_OPTION4, or 0x12.
    title_flags = (title_flags & ~(TF_OPTIONS_MASK | TF_OPTION4)) | (bits & TF_OPTIONS_MASK) | ((bits & 4u) != 0 ? TF_OPTION4 : 0u);
    for (int i = 0; i < 4; ++i) layout[i] = UI_NodeF32(file, "title layout", block + 4 + 4 * i);
    std::memcpy(options, block + 20, sizeof options);
    if (cZE_Font* f = Title_DefaultFont()) texture = f->GetTexture();
    // Checked last so that a layout value rejected in the loop above also fails the title.
    return file.IsOK() ? 1 : 0;
}

void cUIP_Title::CopyFrom(const cUIP_Title& source) {
    if (&source == this) return;
    std::memcpy(colour, source.colour, sizeof colour);
    constexpr uint32_t kCopied = TF_OPTIONS_MASK | TF_OPTION4;
    // Only the alignment and TF_OPTION4 come from the source; the other bits are this title's own,
    // with the change marks raised.
    title_flags = (title_flags & ~kCopied) | (source.title_flags & kCopied) | TF_INVALID | TF_MATRIX | TF_COLOURS;
    std::memcpy(layout, source.layout, sizeof layout);
    std::memcpy(options, source.options, sizeof options);
    text_width = source.text_width;
    SetText(source.text.c_str());
}

void cUIP_Title::SetColour(const uint8_t c[4]) {
    std::memcpy(colour, c, sizeof colour);
    title_flags |= TF_COLOURS;
}

int32_t cUIP_Title::Draw() {
    // The owner's mark is only read here, not cleared.
    const bool owner_redraw = owner != nullptr && (owner->GetChangeFlags() & cUI_Base::CH_REDRAW) != 0;
    if (!owner_redraw && (flags & kTitleRebuild) == 0) return 1;
    // The rebuild marks stay set on this return, so the quads are still built once there is an
    // owner and something other than spaces to show.
    if (owner == nullptr || !Title_HasInk(text)) return 1;
    cZE_Font* f = Title_DefaultFont();
    if (f == nullptr) return 0;
    texture = f->GetTexture();

    // The caption's width at the owner's horizontal scale against its width at the font's size.
    float offset[2] = {0, 0};
    const float size = static_cast<float>(f->GetSize()) * owner->GetWorldScale().x;
    f->AlignOffset(static_cast<int32_t>(GetAlignment()), offset, text.c_str(), text_width, size, 0);
    const float x = layout[0] - offset[0];
    const float y = layout[1];
    // The pen is moved into view pixels and cut to a whole pixel. With layout (-200, 15), no
    // alignment offset, scale 1 and a translation of (640.5, 360), it starts at (440, 375).
    float pen_x = std::trunc(x * transform[0] + y * transform[4] + transform[12]);
    const float pen_y = std::trunc(x * transform[1] + y * transform[5] + transform[13]);

    // Leaving here keeps the rebuild marks, so a later Draw fills the new slots once they have a
    // batch.
    if (AllocQuads(static_cast<uint32_t>(GetQuadCount())) != 0) {
        // New slots have no place in a batch yet: the layers lay the title out again first.
        if (cUI_Scene* scene = owner->GetScene()) scene->MarkLayersForSubmission();
        return 1;
    }
    uint32_t argb = 0;
    for (int i = 0; i < 4; ++i) argb |= static_cast<uint32_t>(colour[i]) << (8 * i);
    const float* settings = owner->GetSpareValues();
    const cZE_FontTable& table = f->GetTable();
    ZE_QuadSlot* slot = GetQuadSlots();
    const uint32_t slot_total = GetQuadSlotCount();
    uint32_t used = 0;
    for (char c : text) {
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        const cZE_Glyph& g = table.glyphs[static_cast<uint8_t>(c)];
        // Rounded to whole pixels so that the pen stays on the pixel grid: 7.6 becomes 8 and 7.4
        // becomes 7.
        const float advance = std::trunc(g.advance + 0.5f);
        if (c == ' ') {
            pen_x += advance;
            continue;
        }
        // A character without a usable slot is not drawn, but the slot count and the pen still
        // advance, so the letters after it keep their slots and places.
        if (used < slot_total && slot[used].batch != nullptr) {
            cZE_ZPlane_Quad quad;
            for (int i = 0; i < 4; ++i) {
                quad.param_a[i] = settings[i];
                quad.param_b[i] = settings[4 + i];
            }
            quad.quad_flags = (quad.quad_flags & ~0x7Fu) | cZE_ZPlane_Quad::FLAG_TOP_LEFT | cZE_ZPlane_Quad::FLAG_CORNERS;
            if (owner->NeedsRebuild() != 0) quad.quad_flags |= cZE_ZPlane_Quad::FLAG_UNIT0_W;
            // Placed as the font places its glyphs, so a caption matches a text element's letters.
            quad.position[0] = std::trunc(g.x_offset + pen_x);
            quad.position[1] = std::trunc(g.y_offset + 0.5f) + pen_y;
            quad.position[2] = quad.position[0] + g.width;
            // The second edge lies at a lower y than the first, by the height plus one. With pen_y
            // 375, y_offset 2 and height 12 the edges are 377 and 364, and v1 goes with the first,
            // v0 with the second.
            quad.position[3] = quad.position[1] - g.height - 1.0f;
            quad.tex[0] = g.u0;
            quad.tex[1] = g.v1;
            quad.tex[2] = g.u1;
            quad.tex[3] = g.v0;
            quad.texture = texture;
            quad.SetAllCorners(argb);
            // The quad takes the vertex position and batch its slot was given, so a rebuild reuses
            // the same place instead of adding quads.
            quad.first_vertex = slot[used].first_vertex;
            quad.batch = slot[used].batch;
            cZE_ZPlane_System::SubmitStatic(quad, quad.batch, kTitleIdentity);
        }
        ++used;
        pen_x += advance;
    }
    // Cleared only once the whole text has been gone through; the earlier returns leave the marks
    // standing.
    flags &= ~kTitleRebuild;
    title_flags &= ~TF_MATRIX;
    return 1;
}
