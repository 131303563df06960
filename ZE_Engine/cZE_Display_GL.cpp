/** @file cZE_Display_GL.cpp Opening the GL display, its mode list and size, presenting and frame timing. */
#include "cZE_Display_GL.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "BPC_Debug.h"
#include "ZE_GLDispatch.h"
#include "ZE_Time.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_GL.h"

namespace {
// Opens the GL display either on a window, whose context it then owns, or hosted, where the caller
// presents through a swap function. Both routes begin with Reset, which closes an owned context,
// and end with the open flag set and a mode list filled. After that SetMode and SetSize change the
// size, and Present shows each frame and updates the timing that animation speed can be scaled by.
// Failures are raised through the shared error state.
int32_t Display_GL_Raise(int32_t code, int32_t line) { return BPC_Error().SetError(code, "cZE_Display_GL", line); }
}  // namespace

cZE_Display_GL::cZE_Display_GL() { cZE_Display_GL::Reset(); }

cZE_Display_GL::~cZE_Display_GL() { cZE_Display_GL::Reset(); }

void cZE_Display_GL::Reset() {
    // The hosted bit is kept, so an opener has to set or clear it itself; the multisample bit is
    // dropped.
    gl_flags &= GL_FLAG_HOSTED;
    spare = 0;
    samples = 0;
    device_context = nullptr;
    // Only a context the display made itself is released; a hosted one belongs to the caller.
    if (context_open && window != nullptr) window->Close();
    context_open = false;
    window = nullptr;
    std::fill(std::begin(rates), std::end(rates), 0.0);
    // Restarting the count holds back a new average until the ring has filled again.
    present_count = 0;
    cZE_Display::Reset();
}

bool cZE_Display_GL::IsCompatibilityContext() const {
    const GLubyte* text = ZE_GLCalls().GetString(GL_VERSION);
    int major = 0, minor = 0;
    // Both numbers must parse from the start of the text, so a string that begins with words is
    // refused.
    if (text == nullptr || std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &major, &minor) != 2) return false;
    if (major < 2 || (major == 2 && minor < 1)) return false;
    // Profiles exist from GL 3.2 on, so the mask is asked for only there: 2.1 and 3.1 pass on
    // their number alone, while 3.2 or later fails if the core bit is set.
    if (major > 3 || (major == 3 && minor >= 2)) {
        GLint mask = 0;
        ZE_GLCalls().GetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
        if (mask & GL_CONTEXT_CORE_PROFILE_BIT) return false;
    }
    return true;
}

int32_t cZE_Display_GL::OpenOnWindow(bool existing_format, cZE_WindowHost* host, void*, void* dc) {
    // Cleared before Reset, which would otherwise carry the hosted bit over into window mode.
    gl_flags &= ~GL_FLAG_HOSTED;
    Reset();
    if (host == nullptr) {
        BPC_ErrorPrintf("Display --> no window to draw into");
        return Display_GL_Raise(BPC_ERR_DISPLAY_DC, __LINE__);
    }
    window = host;
    device_context = dc;
    int32_t got = 0;
    const cZE_WindowHost::OpenResult opened = window->Open(!existing_format, &got);
    if (opened == cZE_WindowHost::OPEN_NO_PIXEL_FORMAT) {
        BPC_ErrorPrintf("Display --> the window offers no double-buffered RGBA format with depth");
        return Display_GL_Raise(BPC_ERR_DISPLAY_PIXEL_FORMAT, __LINE__);
    }
    if (opened != cZE_WindowHost::OPEN_OK) {
        BPC_ErrorPrintf("Display --> cannot create or make current a GL context");
        return Display_GL_Raise(BPC_ERR_DISPLAY_DC, __LINE__);
    }
    // Set as soon as the context exists, so that from here Reset knows it has one to close.
    context_open = true;
    if (!IsCompatibilityContext()) {
        const GLubyte* version = ZE_GLCalls().GetString(GL_VERSION);
        BPC_ErrorPrintf("Display --> GL context \"%s\" is below the 2.1 compatibility profile",
                        version ? reinterpret_cast<const char*>(version) : "none");
        window->Close();
        // The context was closed just above; dropping the flag stops a later Reset from closing it
        // a second time.
        context_open = false;
        return Display_GL_Raise(BPC_ERR_DISPLAY_DC, __LINE__);
    }
    samples = got;
    if (samples > 0) gl_flags |= GL_FLAG_MULTISAMPLE;

    int32_t screen_width = 0, screen_height = 0;
    window->GetScreenSize(&screen_width, &screen_height);
    modes.Resize(10);
    const ZE_DisplayMode list[] = {{screen_width, screen_height, 32, 2}, {640, 480, 32, 0},   {640, 512, 32, 0},
                                   {1024, 768, 32, 0},                   {1280, 1024, 32, 0}, {1600, 1200, 32, 0},
                                   {2560, 1600, 32, 0}};
    for (const ZE_DisplayMode& m : list) modes.Add(m);
    // The last entry, 2560 x 1600, becomes the nominal mode; the drawing size comes from the
    // window's client area below.
    requested_mode = current_mode = list[std::size(list) - 1];

    window->GetClientSize(&width, &height);
    flags |= FLAG_OPEN;
    return BPC_Error().GetCurrent();
}

int32_t cZE_Display_GL::OpenHosted(float hosted_width, float hosted_height, ZE_SwapFunction swap_function, void* user) {
    // Releases a context owned from an earlier window opening. The window is null afterwards and
    // context_open stays false, so the caller's context is never closed from here.
    Reset();
    gl_flags |= GL_FLAG_HOSTED;
    swap = swap_function;
    swap_user = user;
    modes.Resize(5);
    const ZE_DisplayMode hosted{1280, 720, 32, 1};
    modes.Add(hosted);
    requested_mode = current_mode = hosted;
    // Fractions are cut off: 1279.9 becomes 1279. The listed mode stays 1280 x 720 whatever size
    // is passed.
    width = static_cast<int32_t>(hosted_width);
    height = static_cast<int32_t>(hosted_height);
    flags |= FLAG_OPEN;
    return BPC_Error().GetCurrent();
}

int32_t cZE_Display_GL::SetMode(const ZE_DisplayMode& mode, bool resize_window) {
    int32_t target_width = 0, target_height = 0;
    if (resize_window) {
        // The requested size is taken as given, without a look at the mode list, and the viewport
        // changes before the window does.
        SetSize(mode.width, mode.height);
        target_width = mode.width;
        target_height = mode.height;
    } else {
        for (int32_t i = 0; i < modes.GetCount(); ++i) {
            const ZE_DisplayMode m = modes.GetAt(i);
            if (m.width != mode.width || m.height != mode.height || m.bits_per_pixel != mode.bits_per_pixel) continue;
            // The search runs on after a match, so the last one wins: on a 1024 x 768 screen with
            // 32 bits, both the screen's entry and the fixed one match, and the fixed one with
            // flags 0 is kept.
            requested_mode = m;
            target_width = m.width;
            target_height = m.height;
        }
    }
    // Only the window is sized; the desktop's mode never changes.
    if (!IsHosted() && IsOpen() && window != nullptr && !window->SetClientSize(target_width, target_height)) {
        BPC_ErrorPrintf("Display --> the window cannot take %d x %d", target_width, target_height);
        return Display_GL_Raise(BPC_ERR_DISPLAY_BAD_RES, __LINE__);
    }
    return BPC_Error().GetCurrent();
}

void cZE_Display_GL::SetSize(int32_t new_width, int32_t new_height) {
    cZE_Display::SetSize(new_width, new_height);
    // The viewport follows the size at once, and the shader manager's mark for a built 2D
    // projection is cleared because that projection depends on the size.
    ZE_GL().SetViewport(0, 0, new_width, new_height);
    if (cZESH_Manager* shaders = cZESH_Manager::GetCurrent()) shaders->Clear2DProjectionBuilt();
}

void cZE_Display_GL::SetClearColour(int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    // The casts keep the low 8 bits, so callers should stay within 0 to 255: 256 would become 0.
    SetClearColourBytes(static_cast<uint8_t>(alpha), static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                        static_cast<uint8_t>(blue));
}

void cZE_Display_GL::SetClearColourBytes(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    ZE_GLCalls().ClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
}

void cZE_Display_GL::Present() {
    if (IsHosted()) {
        if (swap) swap(swap_user);
    } else if (window != nullptr && context_open) {
        window->SwapBuffers();
    }
    const double now = ZE_GetTime();
    // Needs last_present from the previous call, so it must run before the times are moved on
    // below.
    rates[present_count % RATE_RING] = 1.0 / (now - last_present);
    // Past the largest count the ring keeps turning and the average stays on.
    present_count = present_count == INT32_MAX ? RATE_RING + 1 : present_count + 1;
    // The average starts one present after the ring is full. By then slot 0 has been overwritten,
    // so the first rate, measured from time 0 and not from a real present, never enters it.
    if (present_count > RATE_RING) {
        double sum = 0.0;
        for (double r : rates) sum += r;
        average_rate = static_cast<float>(sum / RATE_RING);
    }
    // Gives the step per frame relative to the target of 50: an average of 25 gives 2, and 100
    // gives 0.5. Until the first average it is 1.
    frame_time_scale = target_rate / average_rate;
    previous_present = last_present;
    last_present = now;
    frame_counter += 1.0f;
}
