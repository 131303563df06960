/** @file UI_DisplayWindow.h The UI display tests' one window at the layout's size, reading its pixels, and the fixture that draws a UI scene in it. */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "WB_MenuWriter.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"

// X11's headers come last: they define macros (KeyPress, None) that clash with names of the UI.
#include <GL/glx.h>

#include "GlxWindow.h"
#include "LayerShading.h"

// The scissor of the clip pass on the window itself.
class ScissorLink : public cUI_SceneLink {
public:
    void SetScissor(float x0, float y0, float x1, float y1) override {
        ZE_GL().Enable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
    }
    void ScissorOff() override { ZE_GL().Disable(GL_SCISSOR_TEST); }
    cZE_FrameBuffer_GL* NewFrameBuffer(float w, float h, float samples) override {
        return cZE_FrameBuffer_GL::New(w, h, samples);
    }
};

// The layout's own size, so that layout pixels, window pixels and the clip's window rectangle agree.
inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

// One window for the whole program, shared by every test file.
inline GlxWindow& TestWindow() {
    static GlxWindow* const window = new GlxWindow(kWidth, kHeight);
    return *window;
}

inline void ClearView() {
    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT);
    ZE_GL().Disable(GL_CULL_FACE);
    ZE_GL().Disable(GL_DEPTH_TEST);
    ZE_GL().Enable(GL_BLEND);
}

// Red, green and blue of a pixel counted from the top left.
inline std::vector<int> Pixel(int x, int y) {
    uint8_t rgba[4] = {};
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

inline const std::vector<int> kBlack{0, 0, 0};
inline const std::vector<int> kGreen{0, 255, 0};

// A frame buffer's colour texture as RGBA bytes, bottom row first.
inline std::vector<uint8_t> ReadBuffer(const cZE_FrameBuffer_GL& buffer) {
    std::vector<uint8_t> pixels(static_cast<size_t>(buffer.GetWidth() * buffer.GetHeight() * 4), 0);
    glBindTexture(GL_TEXTURE_2D, buffer.GetTexture()->GetGLName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    ZE_GL().ForgetBoundTexture();
    return pixels;
}

// Textured quads take the page times their colour.
inline constexpr const char* kPageFragment =
    "#version 120\nuniform sampler2D page;\n"
    "void main() { gl_FragColor = texture2D(page, gl_TexCoord[0].xy) * gl_Color; }\n";

// An active, visible node of the menu writer at (x, y), `w` x `h`.
inline WB_MenuNode UI_ShownNode(cID id, float x, float y, int w, int h) {
    WB_MenuNode n;
    n.id = id.GetValue();
    n.flags = (1u << 1) | (1u << 2);
    n.x = x;
    n.y = y;
    n.width = static_cast<uint16_t>(w);
    n.height = static_cast<uint16_t>(h);
    return n;
}

// Layer 10 with the picture batch 11001.
inline WB_MenuLayer UI_PictureLayer() {
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.batches = {{11001, 0, 4}};
    return layer;
}

// The window current, the GL state layer started, the layer shading of `Fragment()` in use, the link installed and
// the UI sized to the window; a scene that the tear-down empties before the shading and the link go.
class UI_DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(TestWindow().MakeCurrent()) << "no GL window: run under a virtual X server";
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        // The program needs the window's context.
        shading = std::make_unique<LayerShading>(Fragment());
        ASSERT_TRUE(shading->IsReady());
        ZE_SetZPlaneShading(shading.get());
        UI_SetSceneLink(&link);
        ui.SetWindowSize(kWidth, kHeight);
    }
    void TearDown() override {
        scene.GetLayerSystem().ReleaseBuffers();
        scene.Reset();
        UI_SetSceneLink(nullptr);
        ZE_SetZPlaneShading(nullptr);
        ZE_GL().Disable(GL_SCISSOR_TEST);
        ZE_GL().ResetCache();
    }
    virtual const char* Fragment() const { return kPageFragment; }

    // A menu of `nodes` on `layers` loaded into `into` as `name`.
    static void LoadNodes(cUI_Scene& into, const std::vector<WB_MenuNode>& nodes,
                          const std::vector<WB_MenuLayer>& layers = {UI_PictureLayer()}, const char* name = "display.mnb") {
        WB_Menu file;
        file.layers = layers;
        file.nodes = nodes;
        const std::vector<uint8_t> image = WB_BuildMenuFile(file);
        ASSERT_EQ(into.LoadMenuImage(image.data(), image.size(), name), 1);
    }
    // Every element updated and assigned to its batch after the static vertices are rebuilt, as a frame does.
    static void AssignLayers(cUI_Scene& shown) {
        for (cUI_Base* e : shown.GetElements()) e->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        shown.GetLayerSystem().RebuildStatic();
        for (cUI_Base* e : shown.GetElements()) shown.GetLayerSystem().AssignBatch(e);
    }

    std::unique_ptr<LayerShading> shading;
    zplane::SizedDisplay display{kWidth, kHeight};
    ScissorLink link;
    cUI_System ui;
    cUI_Scene scene;
};
