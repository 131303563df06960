/** @file cZE_Display.cpp The platform-neutral display: reset, size and the display's frame buffer. */
#include "cZE_Display.h"

#include "cBPC_Error.h"
#include "cZE_FrameBuffer_GL.h"

// Registers the newest display as current in both this class and its base, and keeps the size,
// timing and frame buffer that platform displays build on. Destroying an older display leaves a
// newer registration alone.
cZE_Display::cZE_Display() {
    current = this;
    SetCurrent(this);
    modes.Resize(10);
    cZE_Display::Reset();
}

cZE_Display::~cZE_Display() {
    if (current == this) current = nullptr;
    if (cZE_RenderDisplay::GetCurrent() == this) SetCurrent(nullptr);
}

void cZE_Display::Reset() {
    target_rate = average_rate = TARGET_RATE;
    frame_time_scale = 1.0f;
    frame_counter = 1.0f;
    last_present = previous_present = 0.0;
    width = height = 0;
    frame_buffer.reset();
    requested_mode = current_mode = ZE_DisplayMode{};
    // Clears the open bit alone; FLAG_SIZED, the aspect and the mode list survive a reset.
    flags &= ~FLAG_OPEN;
}

int32_t cZE_Display::ReportNotInitialised() {
    return BPC_Error().SetError(BPC_ERR_DISPLAY_NOT_INITIALISED, "cZE_Display", __LINE__);
}

void cZE_Display::SetSize(int32_t new_width, int32_t new_height) {
    requested_mode.width = width = new_width;
    requested_mode.height = height = new_height;
    flags |= FLAG_SIZED;
    // The height must not be zero. 1280 x 720 gives 1.78.
    aspect = static_cast<float>(new_width) / static_cast<float>(new_height);
}

void cZE_Display::RecreateFrameBuffer() {
    frame_buffer.reset(frame_buffer_factory ? frame_buffer_factory() : new cZE_FrameBuffer_GL());
}
