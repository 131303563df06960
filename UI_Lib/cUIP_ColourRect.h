/** @file cUIP_ColourRect.h A rectangle with four corner colours, blended bilinearly between them. */
#pragma once

#include <cstdint>

struct cZE_QuadColours;

class cUIP_ColourRect {
public:
    // The rectangle (x0, y0)-(x1, y1) and the colours (alpha, red, green, blue bytes) of its corners
    // (x0, y0), (x1, y0), (x0, y1) and (x1, y1).
    void Set(float x0, float y0, float x1, float y1, const uint8_t c00[4], const uint8_t c10[4], const uint8_t c01[4],
             const uint8_t c11[4]);
    // The blended colour at (x, y) as alpha, red, green, blue bytes, each channel truncated.
    void ColourAt(float x, float y, uint8_t out[4]) const;
    // The quad's corners (x, y), (x + w, y), (x + w, y + h), (x, y + h), marked changed.
    void Paint(cZE_QuadColours& quad, float x, float y, float w, float h) const;

private:
    float rect[4] = {0, 0, 1, 1};
    // Red, green, blue, alpha in 0..1 for (x0, y0), (x1, y0), (x0, y1), (x1, y1).
    float corner[4][4] = {};
};
