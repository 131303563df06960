/** @file UI_DisplayWindow.h The UI display tests' one window at the layout's size, and reading its pixels. */
#pragma once

#include <cstdint>
#include <vector>

#include "cUI_SceneLink.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

// X11's headers come last: they define macros (KeyPress, None) that clash with names of the UI.
#include <GL/glx.h>

#include "GlxWindow.h"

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
