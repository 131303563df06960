/** @file LayerShading.h One GLSL program that reads the 2D layer vertex layout, standing in for the layer techniques. */
#pragma once

#include <cstdint>
#include <vector>

#include <GL/glx.h>

#include "cZE_GL.h"
#include "cZE_LayerProgram.h"

// The engine's layer program with the test's own fragment program (colour only unless told).
class LayerShading : public cZE_LayerProgram {
public:
    static constexpr const char* kColourOnly = "#version 120\nvoid main() { gl_FragColor = gl_Color; }\n";
    explicit LayerShading(const char* fragment = kColourOnly) : cZE_LayerProgram(fragment) {}
};

// The shared 64 × 48 window (or a test's own of another size) cleared to black, ready for blended layers (no
// culling, no depth test).
inline void ClearLayerView(int32_t width = 64, int32_t height = 48) {
    ZE_GL().SetViewport(0, 0, width, height);
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT);
    ZE_GL().Disable(GL_CULL_FACE);
    ZE_GL().Disable(GL_DEPTH_TEST);
    ZE_GL().Enable(GL_BLEND);
}

// RGB of the window pixel at (x, y) counted from the top left.
inline std::vector<int> LayerPixel(int x, int y) {
    uint8_t rgba[4] = {};
    glReadPixels(x, 48 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}
