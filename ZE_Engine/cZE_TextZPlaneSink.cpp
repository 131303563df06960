/** @file cZE_TextZPlaneSink.cpp Glyph quads become layer quads in the slots of the primitive being laid out. */
#include "cZE_TextZPlaneSink.h"

#include <algorithm>

#include "cZE_Primitive.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"

// Turns laid-out glyph quads into layer quads and hands them to cZE_ZPlane_System. Static quads
// depend on BeginStatic, which sets the slots, counters and transform; SubmitStatic then takes one
// slot after another until EndStatic forgets them. Dynamic quads use none of that state. The flag
// bits must match because ToLayerQuad copies them without translation.
static_assert(uint32_t{cZE_TextQuad::FLAG_TOP_LEFT} == uint32_t{cZE_ZPlane_Quad::FLAG_TOP_LEFT} &&
              uint32_t{cZE_TextQuad::FLAG_CORNERS} == uint32_t{cZE_ZPlane_Quad::FLAG_CORNERS} &&
              uint32_t{cZE_TextQuad::FLAG_PARAM_A} == uint32_t{cZE_ZPlane_Quad::FLAG_UNIT0_W});

namespace {
constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void cZE_TextZPlaneSink::BeginStatic(cZE_Primitive& primitive) {
    BeginStatic(primitive.GetQuadSlots(), primitive.GetQuadSlotCount(), primitive.GetTransform());
}

void cZE_TextZPlaneSink::BeginStatic(ZE_QuadSlot* new_slots, uint32_t count, const float* m) {
    slots = new_slots;
    // Null slots count as zero, so SubmitStatic drops the quad before it reads a slot.
    slot_count = new_slots != nullptr ? count : 0;
    next = written = dropped = 0;
    std::copy(m != nullptr ? m : IDENTITY, (m != nullptr ? m : IDENTITY) + 16, transform);
}

void cZE_TextZPlaneSink::EndStatic() {
    // The written and dropped counts survive, so they can be read until the next BeginStatic.
    slots = nullptr;
    slot_count = next = 0;
}

void cZE_TextZPlaneSink::ToLayerQuad(const cZE_TextQuad& text, cZE_ZPlane_Quad& out) {
    std::copy(text.position, text.position + 4, out.position);
    std::copy(text.tex, text.tex + 4, out.tex);
    std::copy(text.param_a, text.param_a + 4, out.param_a);
    out.texture = text.texture;
    out.SetAllCorners(text.colour);
    // Corner colours overwrite the single colour set just before. The lowest byte goes first:
    // 0x44332211 is stored as 0x11, 0x22, 0x33, 0x44.
    if (text.per_corner) {
        for (int k = 0; k < 4; ++k)
            for (int b = 0; b < 4; ++b) out.colours.corner[k][b] = static_cast<uint8_t>(text.corner_colours[k] >> (8 * b));
    }
    out.user[0] = text.user[0];
    out.user[1] = text.user[1];
    // The text quad's flags are the layer quad's own bits (top-left, corners, clip in unit 0's w).
    constexpr uint32_t carried = cZE_TextQuad::FLAG_TOP_LEFT | cZE_TextQuad::FLAG_CORNERS | cZE_TextQuad::FLAG_PARAM_A;
    // Flags outside the carried bits keep the value they had in the layer quad.
    out.quad_flags = (out.quad_flags & ~carried) | (text.quad_flags & carried);
}

void cZE_TextZPlaneSink::SubmitStatic(const cZE_TextQuad& text, cZE_ZPlane_Texture* batch) {
    if (next >= slot_count) {
        ++dropped;
        return;
    }
    // The slot is used up even if the quad is then dropped for want of a batch, so later quads
    // keep their places.
    const ZE_QuadSlot& slot = slots[next++];
    cZE_ZPlane_Quad quad;
    ToLayerQuad(text, quad);
    quad.first_vertex = slot.first_vertex;
    quad.batch = slot.batch != nullptr ? slot.batch : batch;
    if (quad.batch == nullptr) {
        ++dropped;
        return;
    }
    cZE_ZPlane_System::SubmitStatic(quad, quad.batch, transform);
    ++written;
}

void cZE_TextZPlaneSink::SubmitDynamic(const cZE_TextQuad& text, cZE_ZPlane_Texture* batch) {
    cZE_ZPlane_Quad quad;
    ToLayerQuad(text, quad);
    quad.batch = batch;
    cZE_ZPlane_System::SubmitDynamic(quad, batch);
}
