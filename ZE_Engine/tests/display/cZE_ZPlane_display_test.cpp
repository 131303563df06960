/** @file cZE_ZPlane_display_test.cpp Quads of two layers drawn through the 2D layer system in a real window. */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <GL/glx.h>

#include "GlxWindow.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"

namespace {
template <typename F>
F Proc(const char* name) {
    return reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// Until the engine's techniques draw the layers, one pass-through program reads the vertex layout: the
// transform from units 1 to 4, the display size from units 2 and 3, the colour as given.
class PassThroughShading : public cZE_ZPlane_Shading {
public:
    PassThroughShading() {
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
            "}\n";
        const char* fragment = "#version 120\nvoid main() { gl_FragColor = gl_Color; }\n";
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
    PFNGLUSEPROGRAMPROC use = nullptr;
    GLuint program = 0;
};

// RGB of the window pixel at (x, y) counted from the top left.
std::vector<int> Pixel(int x, int y) {
    uint8_t rgba[4] = {};
    glReadPixels(x, 48 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

TEST(ZPlaneDisplay, PlanesDrawInMenuFileOrderNotByLayerNumber) {
    BPC_Error().ResetForTests();
    GlxWindow& window = GlxWindow::Shared();
    ASSERT_TRUE(window.IsReady()) << "no GL window: run under a virtual X server";
    ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
    PassThroughShading shading;
    ASSERT_TRUE(shading.IsReady());
    ZE_SetZPlaneShading(&shading);
    zplane::SizedDisplay display(64, 48);
    ZE_GL().SetViewport(0, 0, 64, 48);
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT);
    ZE_GL().Disable(GL_CULL_FACE);
    ZE_GL().Disable(GL_DEPTH_TEST);
    ZE_GL().Enable(GL_BLEND);

    // The later plane has the lower layer and still draws on top.
    const std::vector<uint8_t> block = zplane::Block({{5, 0, 1, {}}, {2, 1, 0, {}}});
    cBPC_Reader cursor(block.data(), block.size());
    cZE_ZPlane_System system;
    ASSERT_EQ(system.Load(cursor), BPC_ERR_OK);
    zplane::QuadStrip red(1, false), green(1, true);
    red.SetLayer(5);
    red.x = 8, red.y = 8, red.size = 24;
    red.colour = 0x000000FFu | (0xFFu << 8);  // alpha, red
    green.SetLayer(2);
    green.x = 24, green.y = 16, green.size = 24;
    green.colour = 0x000000FFu | (0xFFu << 16);  // alpha, green
    system.AssignBatch(&red);
    system.AssignBatch(&green);
    ASSERT_NE(red.batch, nullptr);
    ASSERT_NE(green.batch, nullptr);
    system.Draw();
    glFinish();

    EXPECT_EQ(Pixel(12, 12), (std::vector<int>{255, 0, 0})) << "red alone";
    EXPECT_EQ(Pixel(44, 36), (std::vector<int>{0, 255, 0})) << "green alone";
    EXPECT_EQ(Pixel(28, 24), (std::vector<int>{0, 255, 0})) << "the overlap shows the later plane";
    EXPECT_EQ(Pixel(4, 44), (std::vector<int>{0, 0, 0})) << "outside both";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    system.ReleaseBuffers();
    red.Reset();
    green.Reset();
    ZE_SetZPlaneShading(nullptr);
    ZE_GL().ResetCache();
}
}  // namespace
