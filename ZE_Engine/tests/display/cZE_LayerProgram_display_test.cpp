/** @file cZE_LayerProgram_display_test.cpp The layer techniques' own programs, drawn through the 2D layer system in a real window. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <GL/glx.h>

#include "GlxWindow.h"
#include "LayerShading.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// The layer fixture's quad with the effect colours an effect command gives an element.
class EffectQuad : public zplane::QuadStrip {
public:
    EffectQuad() : zplane::QuadStrip(1, true) {}
    void SetColours(const float light[4], const float dark[4]) {
        std::memcpy(effect_colour[0], light, sizeof effect_colour[0]);
        std::memcpy(effect_colour[1], dark, sizeof effect_colour[1]);
    }
};

struct SepiaCase {
    const char* what;
    int32_t effect;
    float amount;
    std::vector<int> expected;
};

// A grey quad (200 of 255) drawn dynamically through the game's own programs; the sepia's colours are the
// effect command's defaults, light (1, 0.9, 0.5) and dark (0.2, 0.05, 0).
std::vector<int> DrawGreyQuad(int32_t effect, float amount) {
    EXPECT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
    cZE_LayerProgram programs;
    EXPECT_TRUE(programs.IsReady());
    ZE_SetZPlaneShading(&programs);
    zplane::SizedDisplay display(64, 48);
    ClearLayerView();
    const std::vector<uint8_t> block = zplane::Block({{10, 2, 0, {}}});
    cBPC_Reader cursor(block.data(), block.size());
    cZE_ZPlane_System system;
    EXPECT_EQ(system.Load(cursor), BPC_ERR_OK);
    EffectQuad quad;
    quad.x = 8, quad.y = 8, quad.size = 32;
    quad.colour = 0x000000FFu | (200u << 8) | (200u << 16) | (200u << 24);
    const float light[4] = {1.0f, 0.9f, 0.5f, 1.0f}, dark[4] = {0.2f, 0.05f, 0.0f, 1.0f};
    quad.SetEffectCode(effect);
    quad.SetEffectValue(0, amount);
    quad.SetEffectValue(1, amount / 2);
    quad.SetColours(light, dark);
    system.AssignBatch(&quad);
    system.Draw();
    glFinish();
    std::vector<int> pixel = LayerPixel(20, 20);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    system.ReleaseBuffers();
    quad.Reset();
    ZE_SetZPlaneShading(nullptr);
    ZE_GL().ResetCache();
    return pixel;
}

TEST(LayerProgramDisplay, TheSepiaEffectTonesItsQuadByItsValuesAndColours) {
    BPC_Error().ResetForTests();
    GlxWindow& window = GlxWindow::Shared();
    ASSERT_TRUE(window.IsReady()) << "no GL window: run under a virtual X server";
    // Brightness 200/255 lies at 0.784 between the dark and the light colour: (211, 183, 100) in full.
    const SepiaCase cases[] = {
        {"no effect", 0, 1.0f, {200, 200, 200}},
        {"sepia at nothing", cZE_Primitive::EFFECT_SEPIA, 0.0f, {200, 200, 200}},
        {"sepia half way", cZE_Primitive::EFFECT_SEPIA, 0.5f, {206, 192, 150}},
        {"sepia in full", cZE_Primitive::EFFECT_SEPIA, 1.0f, {211, 183, 100}},
        {"no effect after the sepia", 0, 1.0f, {200, 200, 200}},
    };
    for (const SepiaCase& c : cases) {
        const std::vector<int> pixel = DrawGreyQuad(c.effect, c.amount);
        ASSERT_EQ(pixel.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_LE(std::abs(pixel[i] - c.expected[i]), 2) << c.what << " channel " << i;
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST(LayerProgramDisplay, EachLayerTechniqueBindsItsOwnProgram) {
    BPC_Error().ResetForTests();
    GlxWindow& window = GlxWindow::Shared();
    ASSERT_TRUE(window.IsReady()) << "no GL window: run under a virtual X server";
    cZE_LayerProgram programs;
    ASSERT_TRUE(programs.IsReady());
    const GLuint plain = programs.ProgramFor("ZPLANETEXTURED");
    const GLuint sepia = programs.ProgramFor("ZPLANE_MFX_SEPIA");
    const GLuint hub = programs.ProgramFor("ZPLANEHUB");
    EXPECT_NE(plain, sepia);
    EXPECT_NE(plain, hub);
    EXPECT_NE(sepia, hub);
    const struct {
        const char* technique;
        GLuint program;
    } cases[] = {{"ZPLANE", plain},           {"ZPLANESOLID", plain},      {"ZPLANETEXTURED", plain},
                 {"ZPLANETILEDSOLID", plain}, {"ZPLANE_MFX_SEPIA", sepia}, {"ZPLANEHUB", hub}};
    for (const auto& c : cases) {
        ASSERT_TRUE(programs.BeginTechnique(c.technique)) << c.technique;
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(static_cast<GLuint>(current), c.program) << c.technique;
        programs.NextPass(c.technique);
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0) << c.technique << " leaves no program bound";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
