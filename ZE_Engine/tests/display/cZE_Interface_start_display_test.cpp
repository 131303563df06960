/** @file cZE_Interface_start_display_test.cpp The GL interface started on a hosted window larger than the GL
 * layer's default viewport: the first draw covers the whole display. */
#include <gtest/gtest.h>

#include <GL/glx.h>

#include <cstdint>

#include "GlxWindow.h"
#include "cBPC_Error.h"
#include "cZE_DisplaySettings.h"
#include "cZE_GL.h"
#include "cZE_Interface_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Wider and taller than the GL layer's fixed default viewport (320 x 480), so that one left in place shows.
constexpr int kWidth = 400, kHeight = 520;

void NoSwap(void*) {}

// The context current before the test, made current again however it ends.
class KeepContext {
public:
    KeepContext()
        : display(glXGetCurrentDisplay()), drawable(glXGetCurrentDrawable()), context(glXGetCurrentContext()) {}
    ~KeepContext() {
        if (display != nullptr) glXMakeCurrent(display, drawable, context);
    }
    KeepContext(const KeepContext&) = delete;
    KeepContext& operator=(const KeepContext&) = delete;

private:
    Display* display;
    GLXDrawable drawable;
    GLXContext context;
};

TEST(InterfaceStartDisplay, TheFirstDrawAfterStartUpCoversTheWholeDisplay) {
    BPC_Error().ResetForTests();
    KeepContext kept;
    // Kept for the program's life: making and dropping contexts again and again fails now and then.
    static GlxWindow* const window = new GlxWindow(kWidth, kHeight);
    ASSERT_TRUE(window->MakeCurrent()) << "no GL window: run under a virtual X server";
    {
        cZE_Interface_GL gl_interface;
        cZE_DisplaySettings settings;
        settings.flags = ZE_DISPLAY_HOSTED;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.swap = NoSwap;
        ASSERT_EQ(gl_interface.Initialise(settings), BPC_ERR_OK);

        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], kWidth);
        EXPECT_EQ(viewport[3], kHeight);
        const float* layer = ZE_GL().GetViewport();
        EXPECT_EQ(layer[2], static_cast<float>(kWidth)) << "the layer's record agrees with GL";
        EXPECT_EQ(layer[3], static_cast<float>(kHeight));

        // A quad over the whole of clip space, drawn with no viewport of its own, reaches the display's corners.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
        glFinish();
        const int corners[][2] = {{1, 1}, {kWidth - 2, 1}, {1, kHeight - 2}, {kWidth - 2, kHeight - 2}};
        for (const auto& at : corners) {
            uint8_t pixel[4] = {};
            glReadPixels(at[0], at[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 3 * 255) << "pixel " << at[0] << ", " << at[1];
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
    ZE_GL().ResetCache();
}

}  // namespace KT_UNITY_FILE
}  // namespace
