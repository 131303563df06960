/** @file cZE_LayerProgram.h One GLSL program that reads the 2D layer vertex layout and draws every layer technique. */
#pragma once

#include "cZE_GL.h"
#include "cZE_ZPlane_System.h"

// The vertex program takes the transform from units 1 to 4 and the display size from units 2 and 3, and hands on
// the colour, unit 0's texture coordinates, the inner clip rectangle of unit 6 as texture coordinates 1 and whether
// the quad is textured (the position's w) as texture coordinates 2. The fragment program is the caller's; the
// game's takes the page times the colour for textured quads and the colour for solid ones.
class cZE_LayerProgram : public cZE_ZPlane_Shading {
public:
    static const char* const kStandardFragment;

    // Needs a current GL context; IsReady says whether the program linked.
    explicit cZE_LayerProgram(const char* fragment = kStandardFragment);
    ~cZE_LayerProgram() override;
    cZE_LayerProgram(const cZE_LayerProgram&) = delete;
    cZE_LayerProgram& operator=(const cZE_LayerProgram&) = delete;

    bool IsReady() const { return program != 0; }
    void SetPassMatrix2D(const char*) override {}
    void SetDiffuseTexture(cZE_Texture*) override {}
    void SetEffectValues(float, float, const float*, const float*) override {}
    bool BeginTechnique(const char* technique) override;
    void NextPass(const char* technique) override;

private:
    using UseProgram = void (*)(GLuint);
    using DeleteProgram = void (*)(GLuint);
    UseProgram use = nullptr;
    DeleteProgram delete_program = nullptr;
    GLuint program = 0;
};
