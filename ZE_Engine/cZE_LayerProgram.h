/** @file cZE_LayerProgram.h The GLSL programs that read the 2D layer vertex layout: the plain one, the sepia one and the hub's. */
#pragma once

#include "cZE_GL.h"
#include "cZE_ZPlane_System.h"

// The vertex program takes the transform from units 1 to 4 and the display size from units 2 and 3, and hands on
// the colour, unit 0's texture coordinates, the inner clip rectangle of unit 6 as texture coordinates 1 and whether
// the quad is textured (the position's w) as texture coordinates 2. Every technique shares it; the plain
// techniques share the caller's fragment program (the game's takes the page times the colour for textured quads and
// the colour for solid ones), `ZPLANE_MFX_SEPIA` and `ZPLANEHUB` have their own.
class cZE_LayerProgram : public cZE_ZPlane_Shading {
public:
    static const char* const kStandardFragment;
    // Tones the quad from the second effect colour (dark) to the first (light) by its brightness, mixed in by
    // the first effect value.
    static const char* const kSepiaFragment;
    // The plain quad faded outside an inner zone when the zone fade is on (it is off unless set).
    static const char* const kHubFragment;

    // Needs a current GL context; IsReady says whether the programs linked.
    explicit cZE_LayerProgram(const char* fragment = kStandardFragment);
    ~cZE_LayerProgram() override;
    cZE_LayerProgram(const cZE_LayerProgram&) = delete;
    cZE_LayerProgram& operator=(const cZE_LayerProgram&) = delete;

    bool IsReady() const { return plain != 0 && sepia != 0 && hub != 0; }
    void SetPassMatrix2D(const char*) override {}
    void SetDiffuseTexture(cZE_Texture*) override {}
    void SetEffectValues(float fx1, float fx2, const float* colour1, const float* colour2) override;
    bool BeginTechnique(const char* technique) override;
    void NextPass(const char* technique) override;
    // The GL program that draws the technique (0 when it did not link).
    GLuint ProgramFor(const char* technique) const;

private:
    using UseProgram = void (*)(GLuint);
    using DeleteProgram = void (*)(GLuint);
    using UniformLocation = GLint (*)(GLuint, const GLchar*);
    using Uniform1f = void (*)(GLint, GLfloat);
    using Uniform4fv = void (*)(GLint, GLsizei, const GLfloat*);
    GLuint Build(const char* fragment) const;

    UseProgram use = nullptr;
    DeleteProgram delete_program = nullptr;
    UniformLocation uniform_location = nullptr;
    Uniform1f uniform1f = nullptr;
    Uniform4fv uniform4fv = nullptr;
    GLuint plain = 0, sepia = 0, hub = 0;
    // The sepia's first effect value; the second has no part in this tone.
    float amount = 0.0f;
    float colours[2][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
};
