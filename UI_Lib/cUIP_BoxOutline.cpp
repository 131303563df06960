/** @file cUIP_BoxOutline.cpp The box's outline: when it shows, its pulse, its alpha and its eight pieces. */
#include <algorithm>
#include <cmath>

#include "UI_KindHelpers.h"
#include "cUIP_Box.h"
#include "cUI_System.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

void cUIP_BoxOutline::Reset() {
    cZE_Primitive::Reset();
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
    if (!(rate > 0.0f && rate < 5.0f)) rate = 1.0f;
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
    return static_cast<int32_t>(std::trunc((fade * 0.75f + 0.25f) * 255.0f));
}

std::vector<cUIP_BoxOutline::Piece> cUIP_BoxOutline::Pieces(float w, float h, float cw, float ch, float aw, float bh) {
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
    const float* at = owner->GetTransform();
    for (int32_t i = 0; i < 16; ++i) transform[i] = i % 5 == 0 ? 1.0f : 0.0f;
    transform[12] = at[12];
    transform[13] = at[13];
    transform[14] = at[14];
    for (int32_t side = 0; side < 4; ++side) owner->SetPieceKind1(side);

    // The three pictures; a missing one leaves the mark set, so the next draw tries again.
    cZE_Texture* pictures[3] = {};
    const uint16_t items[3] = {CORNER_ITEM, HORIZONTAL_ITEM, VERTICAL_ITEM};
    for (int32_t i = 0; i < 3; ++i)
        if (!UI_FindTexture(cID(3, items[i]), -1, &pictures[i], nullptr) || pictures[i] == nullptr) return 0;
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;

    const float w = std::trunc(owner->GetScaledWidth()), h = std::trunc(owner->GetScaledHeight());
    uint8_t colour[4];
    owner->GetCornerColour(0, colour);
    colour[0] = static_cast<uint8_t>(colour[0] * AlphaFactor() / 255);
    const uint32_t packed = static_cast<uint32_t>(colour[0]) | static_cast<uint32_t>(colour[1]) << 8 |
                            static_cast<uint32_t>(colour[2]) << 16 | static_cast<uint32_t>(colour[3]) << 24;
    const float cw = static_cast<float>(pictures[CORNER]->GetWidth()), ch = static_cast<float>(pictures[CORNER]->GetHeight());
    const float aw = static_cast<float>(pictures[VERTICAL]->GetWidth()), bh = static_cast<float>(pictures[HORIZONTAL]->GetHeight());
    cZE_ZPlane_Quad quad;
    quad.batch = batch;
    batch->BeginDynamic();
    for (const Piece& p : Pieces(w, h, cw, ch, aw, bh)) {
        quad.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT;
        quad.texture = pictures[p.picture];
        quad.position[0] = p.x;
        quad.position[1] = p.y;
        quad.position[2] = p.w;
        quad.position[3] = p.h;
        quad.tex[0] = quad.tex[1] = 0;
        quad.tex[2] = quad.tex[3] = 1;
        if ((p.mirror & MIRROR_X) != 0) std::swap(quad.tex[0], quad.tex[2]);
        if ((p.mirror & MIRROR_Y) != 0) std::swap(quad.tex[1], quad.tex[3]);
        quad.SetAllCorners(packed);
        cZE_ZPlane_System::SubmitDynamic(quad, batch);
    }
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    flags &= ~FLAG_REBUILD;
    return 1;
}
