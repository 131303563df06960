/** @file cUIP_BoxOutline.cpp The box's outline: when it shows, its pulse, its alpha and its eight pieces. */
#include <algorithm>
#include <cmath>

#include "UI_KindHelpers.h"
#include "cUIP_Box.h"
#include "cUI_System.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// Draws a highlight frame around its box as eight quads from three pictures, the corners through
// its own batch and the two edges through parts with batches of their own. Visibility, position,
// size and colour are read from the owner, which must have set its transform before the outline
// draws. The owner marks it for rebuild, and Draw clears that mark only after submitting. Pulse
// moves the fade that AlphaFactor turns into the strength of a focused frame.
void cUIP_BoxOutline::Reset() {
    cZE_Primitive::Reset();
    horizontal.Reset();
    vertical.Reset();
    fade = 0.0f;
    fade_target = 1.0f;
    AllocQuads(QUADS);
}

int32_t cUIP_BoxOutline::IsShown() { return owner != nullptr ? owner->IsShown() : 0; }

int32_t cUIP_BoxOutline::NeedsRebuild() { return owner != nullptr ? owner->NeedsRebuild() : cZE_Primitive::NeedsRebuild(); }

int32_t cUIP_BoxOutline::IsDynamic() { return owner != nullptr && (owner->IsDynamicDrawing() || owner->IsDynamic() != 0) ? 1 : 0; }

int32_t cUIP_BoxOutline::IsDynamicNow() { return owner != nullptr && (owner->IsDynamicDrawing() || owner->IsDynamicNow() != 0) ? 1 : 0; }

void cUIP_BoxOutline::GetID(cID& out) { out = owner != nullptr ? owner->GetElementID() : cID(); }

bool cUIP_BoxOutline::IsVisible() {
    if (owner == nullptr || owner->IsShown() == 0) return false;
    return (owner->GetBoxFlags() & cUIP_Box::BF_ALWAYS_OUTLINED) != 0 || owner->IsFocused();
}

void cUIP_BoxOutline::Pulse() {
    cUI_System* ui = cUI_System::Get();
    float rate = ui != nullptr ? ui->GetClock().GetFrameScale() : 1.0f;
    // Written as a negated range so that a NaN also falls back to 1. Below 5 the step stays under
    // the full distance, so the fade cannot overshoot.
    if (!(rate > 0.0f && rate < 5.0f)) rate = 1.0f;
    // Covers a fifth of the remaining distance at rate 1: 0, 0.2, 0.36 and so on. The steps keep
    // shrinking, so within 0.01 of the end the fade snaps to it and turns round.
    fade += (fade_target - fade) * rate * 0.2f;
    if (fade_target == 1.0f && fade >= 0.99f) {
        fade = 1.0f;
        fade_target = 0.0f;
    } else if (fade_target == 0.0f && fade <= 0.01f) {
        fade = 0.0f;
        fade_target = 1.0f;
    }
}

int32_t cUIP_BoxOutline::AlphaFactor() {
    if (owner == nullptr || !owner->IsDynamicDrawing()) return 255;
    if (!owner->IsFocused()) return 200;
    // The pulse runs between a quarter and full strength: fade 0 gives 63, fade 1 gives 255.
    return static_cast<int32_t>(std::trunc((fade * 0.75f + 0.25f) * 255.0f));
}

std::vector<cUIP_BoxOutline::Piece> cUIP_BoxOutline::Pieces(float w, float h, float cw, float ch, float aw, float bh) {
    // Horizontal edges overlap the corners by one pixel at both ends, vertical ones meet them
    // exactly, hence 26 and 25. For a 400-wide box and 32-pixel corners the top edge runs from 19
    // to 381, between corners ending at 20 and starting at 380.
    const float across = w - 2 * cw + 26, down = h - 2 * ch + 25;
    return {
        {CORNER, 0, -12, -13, cw, ch},
        {HORIZONTAL, 0, cw - 13, -1, across, bh},
        {CORNER, MIRROR_X, w - cw + 12, -13, cw, ch},
        {VERTICAL, 0, w - cw + 30, ch - 13, aw, down},
        {VERTICAL, MIRROR_X, 0, ch - 13, aw, down},
        {CORNER, MIRROR_Y, -12, h - ch + 12, cw, ch},
        {HORIZONTAL, MIRROR_Y, cw - 13, h - ch + 30, across, bh},
        {CORNER, MIRROR_X | MIRROR_Y, w - cw + 12, h - ch + 12, cw, ch},
    };
}

int32_t cUIP_BoxOutline::Draw() {
    if (owner == nullptr) return 0;
    if (owner->GetLayer() != layer) flags |= FLAG_REBUILD;
    if ((flags & FLAG_REBUILD) == 0) return 0;
    // Only the translation is taken over; the pieces are already in pixels from the box's top-left
    // corner.
    const float* at = owner->GetTransform();
    for (int32_t i = 0; i < 16; ++i) transform[i] = i % 5 == 0 ? 1.0f : 0.0f;
    transform[12] = at[12];
    transform[13] = at[13];
    transform[14] = at[14];
    // An outlined box always has kind-1 corners; this changes the owner, and a changed corner
    // marks it for rebuild.
    for (int32_t side = 0; side < 4; ++side) owner->SetPieceKind1(side);

    // The three pictures; a missing one leaves the mark set, so the next draw tries again.
    if (!FindPictures() || GetBatch() == nullptr) return 0;
    // Edges whose pictures came after the planes were built join their batches now.
    horizontal.Join();
    vertical.Join();

    const float w = std::trunc(owner->GetScaledWidth()), h = std::trunc(owner->GetScaledHeight());
    uint8_t colour[4];
    owner->GetCornerColour(0, colour);
    // Scales the owner's alpha: a resting dynamic box has 200 and factor 200, giving 156.
    colour[0] = static_cast<uint8_t>(colour[0] * AlphaFactor() / 255);
    const uint32_t packed = static_cast<uint32_t>(colour[0]) | static_cast<uint32_t>(colour[1]) << 8 |
                            static_cast<uint32_t>(colour[2]) << 16 | static_cast<uint32_t>(colour[3]) << 24;
    // Indexed by Picture, so the order must match that enum.
    cZE_Primitive* const drawn[3] = {this, &horizontal, &vertical};
    const float cw = static_cast<float>(texture->GetWidth()), ch = static_cast<float>(texture->GetHeight());
    const float aw = static_cast<float>(vertical.GetTexture()->GetWidth());
    const float bh = static_cast<float>(horizontal.GetTexture()->GetHeight());
    const std::vector<Piece> pieces = Pieces(w, h, cw, ch, aw, bh);
    // Each picture's quads into its own batch and its own primitive's vertices.
    for (const Picture picture : {CORNER, HORIZONTAL, VERTICAL}) {
        cZE_Primitive* into = drawn[picture];
        cZE_ZPlane_Texture* batch = into->GetBatch();
        if (batch == nullptr) continue;
        cZE_ZPlane_Quad quad;
        quad.batch = batch;
        quad.texture = into->GetTexture();
        batch->BeginDynamic();
        for (const Piece& p : pieces) {
            if (p.picture != picture) continue;
            quad.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT;
            quad.position[0] = p.x;
            quad.position[1] = p.y;
            quad.position[2] = p.w;
            quad.position[3] = p.h;
            // The whole picture, set anew for each piece because the mirror swaps below would
            // otherwise carry over to the next one.
            quad.tex[0] = quad.tex[1] = 0;
            quad.tex[2] = quad.tex[3] = 1;
            if ((p.mirror & MIRROR_X) != 0) std::swap(quad.tex[0], quad.tex[2]);
            if ((p.mirror & MIRROR_Y) != 0) std::swap(quad.tex[1], quad.tex[3]);
            quad.SetAllCorners(packed);
            cZE_ZPlane_System::SubmitDynamic(quad, batch);
        }
        cZE_ZPlane_System::FlushDynamic(batch, transform, into);
    }
    flags &= ~FLAG_REBUILD;
    return 1;
}
