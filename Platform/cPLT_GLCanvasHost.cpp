/** @file cPLT_GLCanvasHost.cpp The GL canvas and its context on wxWidgets. */
#include "cPLT_GLCanvasHost.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/utils.h>
#include <wx/glcanvas.h>
#include <wx/window.h>

namespace {
// Largest width or height SetClientSize accepts: 16384 passes and 16385 is refused.
constexpr int32_t kLargestSide = 16384;

// Builds the attribute list used both to test support and to create the canvas, so the two cannot
// differ. The sample attributes are left out for 0 samples, and EndList must come last because it
// closes the list.
wxGLAttributes Format(int32_t samples) {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().MinRGBA(8, 8, 8, 0).DoubleBuffer().Depth(24).Stencil(8);
    if (samples > 0) attributes.SampleBuffers(1).Samplers(samples);
    attributes.EndList();
    return attributes;
}
}  // namespace

cPLT_GLCanvasHost::cPLT_GLCanvasHost(wxWindow* parent_window) : parent(parent_window) {}

cPLT_GLCanvasHost::~cPLT_GLCanvasHost() { Close(); }

cZE_WindowHost::OpenResult cPLT_GLCanvasHost::Open(bool probe_multisample, int32_t* samples) {
    // Opening again first drops the earlier canvas and context, so a second Open does not leave
    // the old pair behind.
    Close();
    if (samples) *samples = 0;
    if (parent == nullptr) return OPEN_NO_PIXEL_FORMAT;
    int32_t chosen = -1;
    // Tries the best format first and stops at the first one supported. Without probing, 4 and 2
    // are skipped and 0 alone is tested. Since 0 is a valid choice, -1 marks that nothing was
    // supported.
    for (int32_t asked : {4, 2, 0}) {
        if (!probe_multisample && asked > 0) continue;
        if (wxGLCanvas::IsDisplaySupported(Format(asked))) {
            chosen = asked;
            break;
        }
    }
    if (chosen < 0) return OPEN_NO_PIXEL_FORMAT;
    canvas = new wxGLCanvas(parent, Format(chosen), wxID_ANY, wxPoint(0, 0), parent->GetClientSize());
    canvas->Show();
    // A context bound before the canvas's window is on screen draws into nothing: give the toolkit a
    // bounded moment to show it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The sleeps add up to at most 100 * 5 ms, about half a second, plus the time spent
        // handling events. Running out is not an error here; making the context current below
        // decides.
        wxYield();
        if (canvas->IsShownOnScreen() && canvas->GetClientSize().GetWidth() > 0) break;
        wxMilliSleep(5);
    }

    wxGLContextAttrs profile;
    profile.PlatformDefaults().CompatibilityProfile().EndList();
    context = new wxGLContext(canvas, nullptr, &profile);
    // A window not yet on screen cannot take a context: let the toolkit show it first.
    bool current = context->IsOK() && context->SetCurrent(*canvas);
    if (context->IsOK() && !current) {
        wxYield();
        current = context->SetCurrent(*canvas);
    }
    if (!current) {
        // Drops the canvas and context already made, so a failed Open leaves the host closed and
        // samples at 0.
        Close();
        return OPEN_NO_CONTEXT;
    }
    // This is the sample count that was asked for and reported as supported; it is not read back
    // from the context.
    if (samples) *samples = chosen;
    return OPEN_OK;
}

// The context goes before the canvas it was made for. Both pointers are then nulled, so a second
// Close, such as the destructor's after an explicit one, does nothing. The parent window belongs
// to the application and stays.
void cPLT_GLCanvasHost::Close() {
    // Deleting a current context releases it first.
    delete context;
    context = nullptr;
    if (canvas) canvas->Destroy();
    canvas = nullptr;
}

void cPLT_GLCanvasHost::SwapBuffers() {
    if (canvas && context) canvas->SwapBuffers();
}

void cPLT_GLCanvasHost::GetClientSize(int32_t* width, int32_t* height) const {
    // Before Open and after Close the parent's client area stands in for the canvas; with neither
    // the size is 0 x 0.
    const wxSize size = canvas ? canvas->GetClientSize() : (parent ? parent->GetClientSize() : wxSize(0, 0));
    if (width) *width = size.GetWidth();
    if (height) *height = size.GetHeight();
}

bool cPLT_GLCanvasHost::SetClientSize(int32_t width, int32_t height) {
    // Bad sizes are refused before either window is touched, so a false return means nothing
    // changed.
    if (parent == nullptr || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
    parent->SetClientSize(width, height);
    if (canvas) canvas->SetSize(0, 0, width, height);
    return true;
}

void cPLT_GLCanvasHost::GetScreenSize(int32_t* width, int32_t* height) const {
    // Measures the display at index 0, whichever display the window is on.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    if (width) *width = screen.GetWidth();
    if (height) *height = screen.GetHeight();
}
