/** @file cZE_Interface_lines_display_test.cpp Single lines of the GL interface drawn in a real window. */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <GL/glx.h>

#include "GlxWindow.h"
#include "LayerShading.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_Interface_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
TEST(InterfaceLinesDisplay, LinesLandOnTheirPixelsFromTheTopLeftInTheirColour) {
    BPC_Error().ResetForTests();
    GlxWindow& window = GlxWindow::Shared();
    ASSERT_TRUE(window.IsReady()) << "no GL window: run under a virtual X server";
    ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
    cZE_Interface_GL ui;
    zplane::SizedDisplay display(64, 48);  // made after the interface's own, so the current one
    ClearLayerView();
    const float red[4] = {1, 0, 0, 1};
    ui.DrawLine(4, 10, 60, 10, 1, red);  // across, near the top
    ui.DrawLineBytes(40, 20, 40, 44, 2, 255, 0, 255, 0);  // down, two wide, in green
    ui.DrawLine(0, 0, 0, 0, 1, nullptr);  // no colour: nothing
    glFinish();

    struct Probe {
        int x, y;
        std::vector<int> rgb;
        const char* what;
    };
    const Probe probes[] = {
        {5, 10, {255, 0, 0}, "the across line's start"},
        {58, 10, {255, 0, 0}, "its end"},
        {30, 10, {255, 0, 0}, "its middle"},
        {30, 12, {0, 0, 0}, "below it"},
        {30, 37, {0, 0, 0}, "mirrored upside down it would be here"},
        {40, 22, {0, 255, 0}, "the down line"},
        {40, 42, {0, 255, 0}, "near its end"},
        {20, 30, {0, 0, 0}, "away from both"},
    };
    for (const Probe& p : probes) EXPECT_EQ(LayerPixel(p.x, p.y), p.rgb) << p.what;
    EXPECT_EQ(ui.GetPushCount(GL_PROJECTION), 0) << "the projection is given back";
    EXPECT_EQ(ui.GetPushCount(GL_MODELVIEW), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    ZE_GL().ResetCache();
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
