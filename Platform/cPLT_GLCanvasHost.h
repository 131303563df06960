/** @file cPLT_GLCanvasHost.h The engine's window on wxWidgets: a GL canvas filling a window the application owns. */
#pragma once

#include <cstdint>

#include "cZE_WindowHost.h"

class wxWindow;
class wxGLCanvas;
class wxGLContext;

class cPLT_GLCanvasHost : public cZE_WindowHost {
public:
    // `parent` is the application's window; the canvas fills its client area.
    explicit cPLT_GLCanvasHost(wxWindow* parent);
    ~cPLT_GLCanvasHost() override;
    cPLT_GLCanvasHost(const cPLT_GLCanvasHost&) = delete;
    cPLT_GLCanvasHost& operator=(const cPLT_GLCanvasHost&) = delete;

    // A compatibility-profile context on a double-buffered RGBA canvas with depth and stencil; with
    // probe_multisample 4 samples are asked, then 2, then none.
    OpenResult Open(bool probe_multisample, int32_t* samples) override;
    void Close() override;
    void SwapBuffers() override;
    void GetClientSize(int32_t* width, int32_t* height) const override;
    // Sizes the parent's client area and the canvas; never 0 x 0 and never past the GL size limit.
    bool SetClientSize(int32_t width, int32_t height) override;
    void GetScreenSize(int32_t* width, int32_t* height) const override;

    wxGLCanvas* GetCanvas() const { return canvas; }

private:
    wxWindow* parent = nullptr;
    wxGLCanvas* canvas = nullptr;
    wxGLContext* context = nullptr;
};
