/** @file cFR_Menu_Capture_display_test.cpp The title menu drawn by the menu stack in a real window: its scene
 * rendered into the menu's picture and the picture drawn is the scene drawn straight to the window. */
#include <gtest/gtest.h>

#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_Overlay.h"
#include "cFR_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_GL.h"
#include "cZE_System.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

bool IsLight(const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; }

struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean MeanOf(const Picture& p, const Rect& r) {
    Mean m;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Rgb c = p.At(x, y);
            m.r += c.r;
            m.g += c.g;
            m.b += c.b;
        }
    const double n = static_cast<double>(r.w) * r.h;
    return {m.r / n, m.g / n, m.b / n};
}

// The scene alone drawn straight to the window at the moment the last frame drew it (no time passes).
void DrawSceneStraight(cUI_System& ui, cUI_Scene& scene) {
    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT);
    cZE_System::Get()->GetShaderManager().Begin2D(false);
    ui.BeginSceneDraw();
    scene.Draw();
    ui.EndSceneDraw();
    glFinish();
}

// The title menu's scene has a 3D part, after which its planes are drawn with the depth test on: the picture's
// new depth buffer must be cleared for them to show at all.
TEST(OverlayDisplay, AMenuDrawnThroughItsPictureIsItsLiveDraw) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    {
        cFR_Flow flow;
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Get(0));
        ASSERT_NE(menu, nullptr);
        // Enough frames for the menu to settle; each one renders the scene into the picture and draws that.
        for (int frame = 0; frame < 16; ++frame) FR_DisplayFrame(harness.UI(), flow, true);
        const cFR_Overlay& overlay = menu->Get_Overlay();
        ASSERT_NE(overlay.Picture(), nullptr) << "the scene went into the menu's picture";
        EXPECT_FALSE(overlay.Is_On()) << "the active menu is live";
        const Picture through_picture;
        cUI_Scene* scene = menu->GetScene();
        ASSERT_NE(scene, nullptr);
        DrawSceneStraight(harness.UI(), *scene);
        const Picture straight;

        // The backdrop's stripes drift with time, so the pictures are compared by their glyphs and by the mean
        // colour of blocks of the window: a picture drawn darker (or not at all) shows in both.
        const MenuDescription description(KT_WORLD_FILE);
        for (const char* element : {"NewGame", "LoadGame"}) {
            SCOPED_TRACE(element);
            const Rect box = description.Of("frontend_title", element);
            ASSERT_GT(box.w, 0);
            const int glyphs = straight.Count(box, IsLight);
            ASSERT_GT(glyphs, 30);
            EXPECT_NEAR(through_picture.Count(box, IsLight), glyphs, glyphs / 20) << "the entry's glyphs";
        }
        for (int y = 0; y < kHeight; y += kHeight / 6)
            for (int x = 0; x < kWidth; x += kWidth / 8) {
                const Rect block{x, y, kWidth / 8, kHeight / 6};
                const Mean a = MeanOf(through_picture, block), b = MeanOf(straight, block);
                EXPECT_NEAR(a.r, b.r, 2.0) << x << "," << y;
                EXPECT_NEAR(a.g, b.g, 2.0) << x << "," << y;
                EXPECT_NEAR(a.b, b.b, 2.0) << x << "," << y;
            }
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
