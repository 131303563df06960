/** @file cZESH_display_test.cpp The shader system on a real GL context: every program compiles, draws read back. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <cstring>
#include <filesystem>

#include "DebugCapture.h"
#include "FakeScene.h"
#include "GlxWindow.h"
#include "ShaderPaths.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_Display_GL.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Runs the shader system on a real GL context: the whole shader folder is compiled and linked, a
// lit triangle and a textured quad are drawn and read back, and broken sources are shown to stop
// start-up. The fixture shares one 64 by 64 window and the global GL layer between its tests,
// while each test gets its own folder object and makes its own manager. SetUp initialises the
// layer and names the shader folder before a test starts its manager. Since GL state outlives a
// test, the drawing tests set the viewport and the other state they rely on themselves.
class ShaderDisplay : public ::testing::Test {
protected:
    // One window for the whole run, never closed: the GL driver stays loaded, so the leak check at exit can
    // still name the driver's own allocations (which the suppressions leave out).
    static void SetUpTestSuite() {
        // The suite's set-up can run again when the tests are repeated in one process; the null
        // check then keeps the first window.
        if (window == nullptr) window = new GlxWindow(64, 64);
    }
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(window->IsReady()) << "no GL window: run under a virtual X server";
        ASSERT_EQ(layer.Initialise(), BPC_ERR_OK);
        UseShaderFolder(folder, KT_SHADER_FOLDER);
    }
    static inline GlxWindow* window = nullptr;
    ZEGL& layer = ZE_GL();
    TestFolder folder;
};
}  // namespace

TEST_F(ShaderDisplay, EveryProgramCompilesAndLinksAndEveryKindFindsItsPrograms) {
    cZESH_Manager manager;
    // Capturing starts before Initialise, so that the compiler's messages can be joined into the
    // log shown when start-up fails.
    DebugCapture prints;
    const int32_t result = manager.Initialise(KT_SHADER_FOLDER);
    std::string log;
    for (const std::string& line : prints.Get()) log += line + "\n";
    ASSERT_EQ(result, BPC_ERR_OK) << log;
    EXPECT_EQ(manager.GetProgramCount(), 44);
    for (int32_t i = 0; i < manager.GetProgramCount(); ++i)
        EXPECT_TRUE(manager.GetProgram(i)->IsLoaded()) << manager.GetProgram(i)->GetPath();
    // Kinds count from 1, not 0. The pointer is asserted because the next statement goes through
    // it.
    for (int32_t kind = 1; kind <= 23; ++kind) {
        ASSERT_NE(manager.GetShader(kind), nullptr) << kind;
        const cZESH_Pass* pass = manager.GetShader(kind)->GetCurrentTechnique()->GetPass(0);
        EXPECT_NE(pass->GetVertexProgram(), nullptr) << kind;
        EXPECT_NE(pass->GetFragmentProgram(), nullptr) << kind;
    }
    // With two lights the last index in the light list is 1, which is the entry looked up below.
    EXPECT_EQ(ZESH_LightCount, 2);
    // The lit programs see both scene lights by their struct-array names.
    const cZESH_Program* phong = manager.FindProgram("FP_Phong_Col");
    ASSERT_NE(phong, nullptr);
    EXPECT_NE(phong->GetParam(34), nullptr);  // ZESH_Material_Kd
    EXPECT_NE(phong->GetParam(28), nullptr);  // ZESH_LightList[1].kQ
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace {
struct Pixel {
    int r, g, b;
};
// Reads one pixel of the current frame buffer, with x and y counted from the bottom left, and
// drops its alpha.
Pixel ReadPixel(int x, int y) {
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}
}  // namespace

TEST_F(ShaderDisplay, ALitTriangleTakesTheMaterialColourFromTheSceneLight) {
    cZESH_Manager manager;
    ASSERT_EQ(manager.Initialise(KT_SHADER_FOLDER), BPC_ERR_OK);
    FakeCamera camera;
    FakeScene scene;
    scene.fallback = &camera;
    ZESH_LightInputs light;
    light.type = 2;  // directional, shining into the screen
    light.direction[2] = -1.0f;
    scene.AddEmptySlot();
    scene.AddLight(light);
    ZESH_MaterialInputs material;
    // The bytes run alpha, red, green, blue: {255, 255, 0, 0} is opaque red and {255, 0, 0, 0}
    // opaque black.
    const uint8_t red[4] = {255, 255, 0, 0}, none[4] = {255, 0, 0, 0};
    std::memcpy(material.colour_a, red, 4);
    // With the other three colours black, only colour_a can turn the triangle red.
    for (uint8_t* c : {material.colour_b, material.colour_c, material.colour_d}) std::memcpy(c, none, 4);

    layer.SetViewport(0, 0, 64, 64);
    layer.SetClearColour(0, 0, 1, 1);
    layer.Clear(GL_COLOR_BUFFER_BIT);
    layer.SetEnabled(GL_DEPTH_TEST, false);
    // Only the colour buffer was cleared, so old depth values could reject the triangle; with
    // culling off its winding does not matter either.
    layer.SetEnabled(GL_CULL_FACE, false);
    cZESH_Technique* technique = manager.GetShader(2)->GetCurrentTechnique();
    ASSERT_EQ(cZESH_Pass::ApplyMaterial(technique->GetPass(0), &material), BPC_ERR_OK);
    ASSERT_EQ(technique->Begin(&scene), BPC_ERR_OK);
    glBegin(GL_TRIANGLES);
    // The normal points straight against the light's direction (0, 0, -1), so the diffuse term is
    // at its full 1 and the red comes out near 255.
    glNormal3f(0, 0, 1);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
    EXPECT_EQ(technique->NextPass(&scene), 0);
    // The triangle fills the half of the 64 by 64 view where x + y is below 64: (10, 10) adds up
    // to 20 and lies inside, (60, 60) adds up to 120 and shows the blue clear colour.
    const Pixel inside = ReadPixel(10, 10), outside = ReadPixel(60, 60);
    EXPECT_GE(inside.r, 250);
    EXPECT_LE(inside.g, 5);
    EXPECT_LE(inside.b, 5);
    EXPECT_LE(outside.r, 5);
    EXPECT_GE(outside.b, 250);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderDisplay, ATextured2DQuadShowsItsTexelsTheRightWayUp) {
    cZESH_Manager manager;
    ASSERT_EQ(manager.Initialise(KT_SHADER_FOLDER), BPC_ERR_OK);
    cZE_Display_GL display;
    display.OpenHosted(64, 64, nullptr, nullptr);
    // Texels in memory order: red, green (top row of the screen), blue, white.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // GL's default minifying filter wants mipmaps, and this texture has only level 0, so it would
    // count as incomplete. Nearest filtering also keeps the four colours unmixed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The plain glBindTexture above went past the layer, so its record of the bound texture no
    // longer holds and must be dropped before the layer binds again.
    layer.ForgetBoundTexture();
    cZE_Texture texture;
    texture.AdoptGLName(name, 2, 2);

    layer.SetViewport(0, 0, 64, 64);
    layer.Clear(GL_COLOR_BUFFER_BIT);
    // From here vertices are given in pixels from the top left, so y = 0 together with texture row
    // 0 lands on the top edge of the window.
    manager.Begin2D(false);
    cZESH_Technique* technique = manager.GetShader(17)->GetCurrentTechnique();
    cZESH_Pass::SetTextureParam(7, technique->GetPass(0), &texture);
    ASSERT_EQ(technique->Begin(nullptr), BPC_ERR_OK);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(0, 0);
    glTexCoord2f(1, 0), glVertex2f(64, 0);
    glTexCoord2f(1, 1), glVertex2f(64, 64);
    glTexCoord2f(0, 1), glVertex2f(0, 64);
    glEnd();
    technique->NextPass(nullptr);
    // Window rows count from the bottom: the quad's first texel row is at the top.
    const Pixel top_left = ReadPixel(16, 48), top_right = ReadPixel(48, 48);
    // Each texel is stretched over 32 by 32 pixels, and the four probes sit in the middle of those
    // squares, away from the edges.
    const Pixel bottom_left = ReadPixel(16, 16), bottom_right = ReadPixel(48, 16);
    EXPECT_EQ(top_left.r, 255);
    EXPECT_EQ(top_left.g, 0);
    EXPECT_EQ(top_right.g, 255);
    EXPECT_EQ(top_right.r, 0);
    EXPECT_EQ(bottom_left.b, 255);
    EXPECT_EQ(bottom_left.r, 0);
    EXPECT_EQ(bottom_right.r + bottom_right.g + bottom_right.b, 3 * 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Breaks one shader at a time in three ways: a missing semicolon, an undeclared name, and a source
// with no main function. Each has to end Initialise with the same error code, with the compiler's
// own words and the file's path among the prints.
TEST_F(ShaderDisplay, ABrokenProgramPrintsTheCompilersListingAndStopsStartUp) {
    const struct {
        const char* file;
        const char* source;
        const char* listed;  // a piece of the compiler's listing
    } cases[] = {
        {"Phong_Col.cgf", "#version 120\nvoid main()\n{\n    gl_FragColor = vec4(1.0)\n}\n", "error"},
        {"Pin.cgv", "#version 120\nvoid main()\n{\n    gl_Position = undeclared * gl_Vertex;\n}\n", "undeclared"},
        {"2D_Tex.cgf", "#version 120\nvoid NV40_FP_2D_Texture() { gl_FragColor = vec4(1.0); }\n", "main"},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        // Every case breaks a fresh copy, so exactly one file is wrong each time and the real
        // shader folder is left as it was.
        TestFolder copy;
        for (const auto& entry : std::filesystem::directory_iterator(KT_SHADER_FOLDER))
            copy.Write("shaders/" + entry.path().filename().string(), TestFolder::Read(entry.path().string()));
        // Has to follow the copying loop, which would otherwise put the good source back over the
        // broken one.
        copy.Write(std::string("shaders/") + c.file, c.source);
        // The slash is part of the folder's name here, because file names are appended to it
        // directly, as in the message expected below.
        const std::string shaders = copy.Path("shaders") + "/";
        UseShaderFolder(copy, shaders);
        cZESH_Manager manager;
        DebugCapture prints;
        EXPECT_EQ(manager.Initialise(shaders.c_str()), BPC_ERR_CGFX_COMPILE) << c.file;
        bool listed = false;
        // The listing may be spread over several prints and its wording differs between drivers,
        // so a short piece found in one of them is enough.
        for (const std::string& line : prints.Get()) listed = listed || line.find(c.listed) != std::string::npos;
        EXPECT_TRUE(listed) << c.file;
        EXPECT_TRUE(prints.Has(shaders + c.file + ": The compile returned an error.\n")) << c.file;
        EXPECT_EQ(manager.GetShader(1), nullptr);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
