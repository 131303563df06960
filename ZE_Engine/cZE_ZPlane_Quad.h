/** @file cZE_ZPlane_Quad.h One textured or solid rectangle on its way into a 2D layer batch. */
#pragma once

#include <cstdint>

class cZE_Texture;
class cZE_ZPlane_Texture;

// Four corner colours, each alpha, red, green, blue; 0x38 in the flags marks them changed.
struct cZE_QuadColours {
    static constexpr uint32_t CHANGED = 0x38;
    uint8_t corner[4][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    uint32_t flags = 0;

    cZE_QuadColours() = default;
    cZE_QuadColours(const cZE_QuadColours& other) { *this = other; }
    // Colours are copied; the target's flags gain the changed bits rather than taking the source's.
    cZE_QuadColours& operator=(const cZE_QuadColours& other);
};

class cZE_ZPlane_Quad {
public:
    enum : uint32_t {
        FLAG_TOP_LEFT = 1u << 1,
        FLAG_CORNERS = 1u << 2,
        FLAG_EXTRA = 1u << 3,
        FLAG_UNIT0_W = 1u << 4,
        FLAG_UNIT1_SHIFT = 5,
        FLAG_UNIT1_MASK = 3u << 5,
        FLAG_COPIED = 0x7F,
    };

    cZE_ZPlane_Quad();
    cZE_ZPlane_Quad(const cZE_ZPlane_Quad& other) { *this = other; }
    cZE_ZPlane_Quad& operator=(const cZE_ZPlane_Quad& other);

    // Every corner takes the four bytes of c, lowest first.
    void SetAllCorners(uint32_t c);
    // Corner positions 0..3: (x0, y0), (x1, y0), (x1, y1), (x0, y1).
    void GetCorners(float& x0, float& y0, float& x1, float& y1) const;

    uint32_t user[2];
    float param_a[4];
    float param_b[4];
    uint32_t first_vertex;
    cZE_ZPlane_Texture* batch;
    float position[4];
    float reserved;
    float tex[4];
    cZE_Texture* texture;
    cZE_QuadColours colours;
    uint32_t words_a[2];
    float extra;
    uint32_t words_b[2];
    uint32_t quad_flags;
};
