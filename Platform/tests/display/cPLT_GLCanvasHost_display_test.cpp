/** @file cPLT_GLCanvasHost_display_test.cpp The engine on a real window: draw, read back, present, resize, close. */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/utils.h>

#include <GL/glx.h>

#include <cstdint>

#include "ShaderPaths.h"
#include "cBPC_Error.h"
#include "cPLT_GLCanvasHost.h"
#include "cZE_GL.h"
#include "cZE_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UseShaderFolder(folder, KT_SHADER_FOLDER);
        frame = new wxFrame(nullptr, wxID_ANY, "KT2012 test", wxPoint(0, 0), wxSize(400, 300));
        frame->SetClientSize(320, 240);
        frame->Show();
        wxYield();
        host = new cPLT_GLCanvasHost(frame);
    }
    void TearDown() override {
        delete host;
        frame->Destroy();
        wxYield();
    }
    cZE_DisplaySettings Settings() {
        cZE_DisplaySettings settings;
        settings.flags = ZE_DISPLAY_RESIZE_WINDOW;
        settings.window = host;
        return settings;
    }
    // The pixel at (x, y) of the back buffer, read before the swap.
    static uint32_t Pixel(int x, int y) {
        uint8_t rgba[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
    }
    // Frames as the frame loop gives them (the toolkit lays the window out between them): each clears to
    // `colour` and reads (x, y) back before its present, until the pixel shows the colour or 50 frames pass.
    static uint32_t ClearUntilDrawn(cZE_Display_GL& display, uint32_t colour, int x, int y) {
        ZE_GL().SetClearColour(float(colour >> 16) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                               float(colour & 0xFF) / 255.0f, 1.0f);
        uint32_t pixel = 0;
        for (int frame = 0; frame < 50; ++frame) {
            ZE_GL().ClearRenderTarget();
            pixel = Pixel(x, y);
            display.Present();
            if (pixel == colour) break;
            wxYield();
            wxMilliSleep(20);
        }
        return pixel;
    }
    TestFolder folder;
    wxFrame* frame = nullptr;
    cPLT_GLCanvasHost* host = nullptr;
};
}  // namespace

TEST_F(WindowTest, ClearsToAColourAndPresents) {
    cZE_System engine;
    ASSERT_EQ(engine.Initialise(Settings()), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    ASSERT_TRUE(engine.IsStarted());
    cZE_Display_GL& display = engine.GetInterface().GetDisplayGL();
    EXPECT_EQ(display.GetWidth(), 320);
    EXPECT_EQ(display.GetHeight(), 240);
    EXPECT_EQ(display.IsMultisample(), display.GetSamples() > 0);
    EXPECT_TRUE(ZE_GL().HasFramebuffers());

    display.SetSize(320, 240);
    EXPECT_EQ(ClearUntilDrawn(display, 0x00FF00u, 319, 239), 0x00FF00u);
    EXPECT_GE(display.GetPresentCount(), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowTest, ResizingSetsTheCanvasAndTheViewport) {
    cZE_System engine;
    ASSERT_EQ(engine.Initialise(Settings()), BPC_ERR_OK);
    cZE_Display_GL& display = engine.GetInterface().GetDisplayGL();
    ASSERT_EQ(display.SetMode({640, 480, 32, 0}, true), BPC_ERR_OK);
    wxYield();
    int32_t width = 0, height = 0;
    host->GetClientSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(display.GetWidth(), 640);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    EXPECT_EQ(ClearUntilDrawn(display, 0x0000FFu, 600, 450), 0x0000FFu);

    EXPECT_FALSE(host->SetClientSize(0, 0));
    EXPECT_EQ(display.SetMode({100, 100, 32, 0}, false), BPC_ERR_DISPLAY_BAD_RES);
}

TEST_F(WindowTest, ShutdownLeavesNoContextCurrent) {
    cZE_System engine;
    ASSERT_EQ(engine.Initialise(Settings()), BPC_ERR_OK);
    EXPECT_NE(glXGetCurrentContext(), nullptr);
    engine.Shutdown();
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_EQ(host->GetCanvas(), nullptr);
    EXPECT_FALSE(engine.GetInterface().GetDisplay()->IsOpen());
}

}  // namespace KT_UNITY_FILE
}  // namespace
