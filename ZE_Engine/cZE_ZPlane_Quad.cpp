/** @file cZE_ZPlane_Quad.cpp Quad construction, copying and corner positions. */
#include "cZE_ZPlane_Quad.h"

#include <cstring>

// Gives a quad its starting values, copies quads field by field, and turns a stored position into
// corners. Colours are copied through this assignment, which takes the four corner values but
// raises the changed bits on the target, so a copied quad counts as recoloured whatever the
// source's flags said. GetCorners settles the two ways a position can be stored, so later vertex
// building sees plain corners.
cZE_QuadColours& cZE_QuadColours::operator=(const cZE_QuadColours& other) {
    if (this != &other) std::memcpy(corner, other.corner, sizeof corner);
    flags |= CHANGED;
    return *this;
}

cZE_ZPlane_Quad::cZE_ZPlane_Quad()
    : user{0, 0},
      param_a{0, 0, 1, 1},
      param_b{0, 0, 1, 1},
      first_vertex(0),
      batch(nullptr),
      position{0, 0, 1, 1},
      reserved(0),
      tex{0, 0, 1, 1},
      texture(nullptr),
      words_a{0, 0xFFFFFFFFu},
      extra(0),
      words_b{0, 0},
      quad_flags(0) {
    colours.flags |= cZE_QuadColours::CHANGED;
}

cZE_ZPlane_Quad& cZE_ZPlane_Quad::operator=(const cZE_ZPlane_Quad& o) {
    if (this == &o) return *this;
    std::memcpy(user, o.user, sizeof user);
    std::memcpy(param_a, o.param_a, sizeof param_a);
    std::memcpy(param_b, o.param_b, sizeof param_b);
    first_vertex = o.first_vertex;
    batch = o.batch;
    std::memcpy(position, o.position, sizeof position);
    reserved = o.reserved;
    std::memcpy(tex, o.tex, sizeof tex);
    texture = o.texture;
    colours = o.colours;
    std::memcpy(words_a, o.words_a, sizeof words_a);
    extra = o.extra;
    std::memcpy(words_b, o.words_b, sizeof words_b);
    // The low seven bits come from the source and higher bits of the target stay: target 0x80 and
    // source 0x06 give 0x86.
    quad_flags = (quad_flags & ~static_cast<uint32_t>(FLAG_COPIED)) | (o.quad_flags & FLAG_COPIED);
    return *this;
}

void cZE_ZPlane_Quad::SetAllCorners(uint32_t c) {
    // With c = 0x11223344 each corner becomes 0x44, 0x33, 0x22, 0x11, so the lowest byte is alpha
    // and the highest is blue.
    for (auto& corner : colours.corner)
        for (int b = 0; b < 4; ++b) corner[b] = static_cast<uint8_t>(c >> (8 * b));
    colours.flags |= cZE_QuadColours::CHANGED;
}

void cZE_ZPlane_Quad::GetCorners(float& x0, float& y0, float& x1, float& y1) const {
    // This flag is tested first, so FLAG_TOP_LEFT has no effect when position already holds two
    // opposite corners.
    if (quad_flags & FLAG_CORNERS) {
        x0 = position[0];
        y0 = position[1];
        x1 = position[2];
        y1 = position[3];
        return;
    }
    x0 = position[0];
    y0 = position[1];
    // Without the flag the first pair is the centre: position {100, 50, 40, 20} gives corners (80,
    // 40) and (120, 60).
    if (!(quad_flags & FLAG_TOP_LEFT)) {
        x0 -= position[2] * 0.5f;
        y0 -= position[3] * 0.5f;
    }
    x1 = x0 + position[2];
    y1 = y0 + position[3];
}
