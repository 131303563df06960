/** @file cZE_ZPlane_display_test.cpp Quads of two layers drawn through the 2D layer system in a real window. */
#include <gtest/gtest.h>

#include <cstdint>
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
TEST(ZPlaneDisplay, PlanesDrawInMenuFileOrderNotByLayerNumber) {
    BPC_Error().ResetForTests();
    GlxWindow& window = GlxWindow::Shared();
    ASSERT_TRUE(window.IsReady()) << "no GL window: run under a virtual X server";
    ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
    LayerShading shading;
    ASSERT_TRUE(shading.IsReady());
    ZE_SetZPlaneShading(&shading);
    zplane::SizedDisplay display(64, 48);
    ClearLayerView();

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

    EXPECT_EQ(LayerPixel(12, 12), (std::vector<int>{255, 0, 0})) << "red alone";
    EXPECT_EQ(LayerPixel(44, 36), (std::vector<int>{0, 255, 0})) << "green alone";
    EXPECT_EQ(LayerPixel(28, 24), (std::vector<int>{0, 255, 0})) << "the overlap shows the later plane";
    EXPECT_EQ(LayerPixel(4, 44), (std::vector<int>{0, 0, 0})) << "outside both";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    system.ReleaseBuffers();
    red.Reset();
    green.Reset();
    ZE_SetZPlaneShading(nullptr);
    ZE_GL().ResetCache();
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
