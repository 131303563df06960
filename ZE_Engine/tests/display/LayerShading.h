/** @file LayerShading.h One GLSL program that reads the 2D layer vertex layout, standing in for the layer techniques. */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <GL/glx.h>

#include "cZE_GL.h"
#include "cZE_ZPlane_System.h"

// The vertex program takes the transform from units 1 to 4 and the display size from units 2 and 3, and hands on
// the colour, unit 0's texture coordinates, the inner clip rectangle of unit 6 as texture coordinates 1 and whether
// the quad is textured as texture coordinates 2; the fragment program is the caller's.
class LayerShading : public cZE_ZPlane_Shading {
public:
    static constexpr const char* kColourOnly = "#version 120\nvoid main() { gl_FragColor = gl_Color; }\n";

    explicit LayerShading(const char* fragment = kColourOnly) {
        auto create_shader = Proc<PFNGLCREATESHADERPROC>("glCreateShader");
        auto source = Proc<PFNGLSHADERSOURCEPROC>("glShaderSource");
        auto compile = Proc<PFNGLCOMPILESHADERPROC>("glCompileShader");
        auto create_program = Proc<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
        auto attach = Proc<PFNGLATTACHSHADERPROC>("glAttachShader");
        auto link = Proc<PFNGLLINKPROGRAMPROC>("glLinkProgram");
        auto get_program = Proc<PFNGLGETPROGRAMIVPROC>("glGetProgramiv");
        use = Proc<PFNGLUSEPROGRAMPROC>("glUseProgram");
        if (!create_shader || !source || !compile || !create_program || !attach || !link || !get_program || !use)
            return;
        const char* vertex =
            "#version 120\n"
            "void main() {\n"
            "  vec3 p = gl_Vertex.xyz;\n"
            "  float x = dot(p, gl_MultiTexCoord1.xyz) + gl_MultiTexCoord4.x;\n"
            "  float y = dot(p, gl_MultiTexCoord2.xyz) + gl_MultiTexCoord4.y;\n"
            "  gl_Position = vec4(x / gl_MultiTexCoord2.w * 2.0 - 1.0, 1.0 - y / gl_MultiTexCoord3.w * 2.0, 0.0, 1.0);\n"
            "  gl_FrontColor = gl_Color;\n"
            "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
            "  gl_TexCoord[1] = gl_MultiTexCoord6;\n"
            "  gl_TexCoord[2] = vec4(gl_Vertex.w);\n"
            "}\n";
        program = create_program();
        for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            const GLuint shader = create_shader(kind);
            source(shader, 1, &text, nullptr);
            compile(shader);
            attach(program, shader);
        }
        link(program);
        GLint linked = 0;
        get_program(program, GL_LINK_STATUS, &linked);
        if (!linked) program = 0;
    }
    bool IsReady() const { return program != 0; }
    void SetPassMatrix2D(const char*) override {}
    void SetDiffuseTexture(cZE_Texture*) override {}
    void SetEffectValues(float, float, const float*, const float*) override {}
    bool BeginTechnique(const char*) override {
        use(program);
        return true;
    }
    void NextPass(const char*) override { use(0); }

private:
    template <typename F>
    static F Proc(const char* name) {
        return reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    }

    PFNGLUSEPROGRAMPROC use = nullptr;
    GLuint program = 0;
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
