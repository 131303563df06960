/** @file ZEGL_display_test.cpp The GL state layer on a real compatibility context in a window. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DebugCapture.h"
#include "GlxWindow.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Brings the GL state layer up on the shared window's real context and checks it in three stages:
// what it reports about the context, the state that ApplyDefaults leaves behind, and a small frame
// buffer built, cleared and read back through the layer's own entry points. Most answers are taken
// with plain gl calls, so the layer is held against the driver and not only against its own
// record.
TEST(ZEGLDisplay, RealContextHasEveryExtensionGroupAndTakesTheDefaults) {
    BPC_Error().ResetForTests();
    GlxWindow& window = GlxWindow::Shared();
    ASSERT_TRUE(window.IsReady()) << "no GL window: run under a virtual X server";
    ZEGL layer;
    DebugCapture prints;
    ASSERT_EQ(layer.Initialise(), BPC_ERR_OK);

    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_TRUE(prints.Has("******** OpenGL Version --> " + version));
    EXPECT_GE(version[0], '2');
    // The lights and matrix stacks asked about below belong to fixed-function GL, which a core
    // profile does not have.
    EXPECT_EQ(version.find("Core"), std::string::npos);
    EXPECT_TRUE(layer.HasVertexBuffers());
    EXPECT_TRUE(layer.HasFramebuffers());
    EXPECT_TRUE(layer.HasMultitexture());
    EXPECT_TRUE(layer.HasTextureCompression());
    EXPECT_TRUE(layer.HasTexture3D());
    EXPECT_GE(layer.GetTextureUnitCount(), 8);
    EXPECT_GE(layer.GetMaxLights(), 8);
    EXPECT_GE(layer.GetMaxModelViewStackDepth(), 16);

    layer.ApplyDefaults();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL_VIEWPORT answers x, y, width, height, so entries 2 and 3 are the size.
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 480);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    // A new GL context has multisampling on and face culling off, so both of these answers differ
    // from GL's own starting state.
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));

    // A frame buffer made through the layer's entry points takes a clear that reads back.
    GLuint fbo = 0, colour = 0;
    layer.GenFramebuffers(1, &fbo);
    layer.GenRenderbuffers(1, &colour);
    layer.BindRenderbuffer(GL_RENDERBUFFER_EXT, colour);
    layer.RenderbufferStorage(GL_RENDERBUFFER_EXT, GL_RGBA8, 4, 4);
    layer.BindFramebuffer(GL_FRAMEBUFFER_EXT, fbo);
    layer.FramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, colour);
    ASSERT_EQ(layer.CheckFramebufferStatus(GL_FRAMEBUFFER_EXT), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));
    layer.SetViewport(0, 0, 4, 4);
    layer.SetClearColour(1.0f, 0.0f, 1.0f, 1.0f);
    layer.Clear(GL_COLOR_BUFFER_BIT);
    uint8_t pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
    layer.DeleteFramebuffers(1, &fbo);
    // GL falls back to frame buffer 0 when the bound one is deleted. The layer's record has to
    // follow, or it would go on naming an object that is gone.
    EXPECT_EQ(layer.GetBoundFramebuffer(), 0u);
    layer.DeleteRenderbuffers(1, &colour);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

}  // namespace KT_UNITY_FILE
}  // namespace
