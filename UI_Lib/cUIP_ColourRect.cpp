/** @file cUIP_ColourRect.cpp Bilinear corner colours of a rectangle. */
#include "cUIP_ColourRect.h"

#include "cZE_ZPlane_Quad.h"

void cUIP_ColourRect::Set(float x0, float y0, float x1, float y1, const uint8_t c00[4], const uint8_t c10[4],
                          const uint8_t c01[4], const uint8_t c11[4]) {
    rect[0] = x0;
    rect[1] = y0;
    rect[2] = x1;
    rect[3] = y1;
    // The index counts along the top row and then the bottom one, the order ColourAt relies on
    // when it blends 0 with 1 and 2 with 3.
    const uint8_t* in[4] = {c00, c10, c01, c11};
    for (int i = 0; i < 4; ++i) {
        // Bytes come alpha first; kept red, green, blue, alpha.
        corner[i][0] = in[i][1] / 255.0f;
        corner[i][1] = in[i][2] / 255.0f;
        corner[i][2] = in[i][3] / 255.0f;
        corner[i][3] = in[i][0] / 255.0f;
    }
}

// Blends along x on both edges, then along y. With red 0 at the left and 255 at the right, a
// quarter of the way gives 63.75, stored as 63. Points outside the rectangle extrapolate, so the
// clamp must come before the cast to a byte.
void cUIP_ColourRect::ColourAt(float x, float y, uint8_t out[4]) const {
    const float u = (x - rect[0]) / (rect[2] - rect[0]);
    const float w = (y - rect[1]) / (rect[3] - rect[1]);
    float rgba[4];
    for (int k = 0; k < 4; ++k) {
        const float top = corner[1][k] * u + corner[0][k] * (1 - u);
        const float bottom = corner[3][k] * u + corner[2][k] * (1 - u);
        float v = (top * (1 - w) + bottom * w) * 255.0f;
        // A degenerate rectangle gives NaN; a byte must stay a byte.
        if (!(v >= 0.0f)) v = 0.0f;
        if (v > 255.0f) v = 255.0f;
        rgba[k] = v;
    }
    out[0] = static_cast<uint8_t>(rgba[3]);
    out[1] = static_cast<uint8_t>(rgba[0]);
    out[2] = static_cast<uint8_t>(rgba[1]);
    out[3] = static_cast<uint8_t>(rgba[2]);
}

// The quad's corners run round the rectangle, so its corner 2 is the bottom right, where Set's
// third colour is the bottom left.
void cUIP_ColourRect::Paint(cZE_QuadColours& quad, float x, float y, float w, float h) const {
    ColourAt(x, y, quad.corner[0]);
    ColourAt(x + w, y, quad.corner[1]);
    ColourAt(x + w, y + h, quad.corner[2]);
    ColourAt(x, y + h, quad.corner[3]);
    quad.flags |= cZE_QuadColours::CHANGED;
}
