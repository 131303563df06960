/** @file ZE_TextQuads.h The quads text becomes and the narrow way they reach the 2D layer system. */
#pragma once

#include <cstdint>

class cZE_Primitive;
class cZE_Texture;
class cZE_ZPlane_Texture;

struct cZE_TextQuad {
    enum : uint32_t { FLAG_TOP_LEFT = 1u << 1, FLAG_CORNERS = 1u << 2, FLAG_PARAM_A = 1u << 4 };
    // Corner mode: x0, y0, x1, y1; else x, y, width, height.
    float position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float tex[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    cZE_Texture* texture = nullptr;
    // Every corner's colour: alpha, red, green, blue from the lowest byte up.
    uint32_t colour = 0xFFFFFFFFu;
    // Quads that shade their corners apart (corner order 0-3 as the layer quad's) set these instead.
    bool per_corner = false;
    uint32_t corner_colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    uint32_t quad_flags = 0;
    float param_a[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t user[2] = {0, 0};
};

// Where laid-out text goes: the 2D layer system's static and dynamic submissions.
class cZE_TextQuadSink {
public:
    virtual ~cZE_TextQuadSink() = default;
    // The static quads between these two fill the primitive's quad slots under its transform.
    virtual void BeginStatic(cZE_Primitive&) {}
    virtual void EndStatic() {}
    virtual void SubmitStatic(const cZE_TextQuad& quad, cZE_ZPlane_Texture* batch) = 0;
    virtual void SubmitDynamic(const cZE_TextQuad& quad, cZE_ZPlane_Texture* batch) = 0;
};
