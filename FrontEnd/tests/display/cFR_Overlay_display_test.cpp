/** @file cFR_Overlay_display_test.cpp A picture captured into the overlay's frame buffer and drawn through the shader
 * set in a real window: plain it is the picture drawn straight; frozen blurred its neighbouring pixels mix; frozen
 * plain (blur not allowed) it stays sharp; frozen in sepia it is tinted. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cBPC_Error.h"
#include "cFR_Overlay.h"
#include "cZESH_Manager.h"
#include "cZE_GL.h"
#include "cZE_System.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

// How sharp a region is: the pixels with a hard step (over 100 in a channel) to their right or lower neighbour.
int HardSteps(const Picture& p, const Rect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Rgb a = p.At(x, y), right = p.At(x + 1, y), down = p.At(x, y + 1);
            n += std::abs(a.r - right.r) > 100 || std::abs(a.g - right.g) > 100 || std::abs(a.b - right.b) > 100 ||
                 std::abs(a.r - down.r) > 100 || std::abs(a.g - down.g) > 100 || std::abs(a.b - down.b) > 100;
        }
    return n;
}

bool IsLight(const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// A picture with hard edges into whatever is bound: a dark ground and light squares.
void DrawPattern() {
    ZEGL& gl = ZE_GL();
    gl.SetClearColour(24.0f / 255.0f, 37.0f / 255.0f, 64.0f / 255.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Enable(GL_SCISSOR_TEST);
    gl.SetClearColour(1.0f, 1.0f, 1.0f, 1.0f);
    for (int y = 100; y < kHeight - 100; y += 120)
        for (int x = 100; x < kWidth - 100; x += 120) {
            gl.SetScissor(x, y, 40, 40);
            gl.Clear(GL_COLOR_BUFFER_BIT);
        }
    gl.Disable(GL_SCISSOR_TEST);
}

// The picture drawn as the menu's draw draws it, alone in the window.
void DrawStill(cZESH_Manager& shaders, cFR_Overlay& overlay) {
    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT);
    shaders.Begin2D(false);
    overlay.Draw();
    glFinish();
}

TEST(OverlayDisplay, APictureDrawnPlainBlurredAndWithBlurDisallowed) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    cZESH_Manager& shaders = cZE_System::Get()->GetShaderManager();
    ASSERT_EQ(shaders.Initialise((std::string(KT_DATA_FOLDER) + "shaders/").c_str()), BPC_ERR_OK);
    {
        ZE_GL().SetViewport(0, 0, kWidth, kHeight);
        DrawPattern();
        glFinish();
        const Picture live;
        const Rect screen{0, 0, kWidth, kHeight};
        ASSERT_GT(live.Count(screen, IsLight), 1000) << "the pattern shows";

        cFR_Overlay overlay;
        ASSERT_EQ(overlay.width, static_cast<uint32_t>(kWidth));
        ASSERT_TRUE(overlay.Begin_Capture());
        DrawPattern();
        overlay.End_Capture();

        // Live (off), drawn plain: the window's own picture.
        DrawStill(shaders, overlay);
        const Picture plain;
        EXPECT_EQ(plain.Differences(live, screen, 4), 0) << "drawn plain it is the picture itself";
        const int sharp = HardSteps(live, screen);
        ASSERT_GT(sharp, 0);

        const struct {
            int32_t mode;
            const char* name;
        } stills[] = {{cFR_Overlay::MODE_BLUR, "blurred"},
                      {cFR_Overlay::MODE_SEPIA, "sepia"},
                      {cFR_Overlay::MODE_PLAIN, "frozen with blur disallowed"}};
        for (const auto& s : stills) {
            SCOPED_TRACE(s.name);
            overlay.mode = s.mode;
            overlay.Show();
            overlay.Update_Fade(1.0f);  // full: FX1 and FX2 follow the level
            DrawStill(shaders, overlay);
            const Picture still;
            if (s.mode == cFR_Overlay::MODE_BLUR) {
                EXPECT_LT(HardSteps(still, screen), sharp / 4) << "neighbouring pixels mixed";
                EXPECT_GT(still.Differences(live, screen, 4), 1000);
                EXPECT_GT(still.Count(screen, [](const Rgb& p) { return p.r > 100; }), 1000) << "the squares still show";
            } else if (s.mode == cFR_Overlay::MODE_SEPIA) {
                // At full strength white turns a warm brown, and the squares keep their hard edges.
                EXPECT_EQ(still.Count(screen, IsLight), 0) << "no white left";
                EXPECT_GT(still.Count(screen, [](const Rgb& p) { return p.r > 200 && p.r - p.b > 100 && p.g > p.b; }),
                          1000)
                    << "the squares tinted";
                EXPECT_EQ(HardSteps(still, screen), sharp);
            } else {
                EXPECT_EQ(still.Differences(live, screen, 4), 0) << "it stays sharp";
            }
        }
    }
    shaders.Reset();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
