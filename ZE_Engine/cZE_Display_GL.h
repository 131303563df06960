/** @file cZE_Display_GL.h The GL display: a context on the platform's window (or the caller's), presents. */
#pragma once

#include "cZE_Display.h"
#include "cZE_DisplaySettings.h"
#include "cZE_WindowHost.h"

class cZE_Display_GL : public cZE_Display {
public:
    static constexpr int32_t RATE_RING = 32;

    cZE_Display_GL();
    ~cZE_Display_GL() override;

    // Closes the display: its own context is released and deleted (a hosted one is left alone).
    void Reset() override;
    int32_t SetMode(const ZE_DisplayMode& mode, bool resize_window) override;
    void SetSize(int32_t width, int32_t height) override;
    void SetClearColour(int32_t alpha, int32_t red, int32_t green, int32_t blue) override;
    void SetClearColourBytes(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) override;
    // Swaps, then measures the frame rate over the last 32 presents (scale 1 for the first 32).
    void Present() override;
    void ClearMultisample() override { gl_flags &= ~GL_FLAG_MULTISAMPLE; }
    bool HasMultisampleFormat() const override { return IsMultisample(); }

    // Opens on the platform's window; returns the current error index.
    int32_t OpenOnWindow(bool existing_format, cZE_WindowHost* window, void* instance, void* device_context);
    // The caller owns window and context and presents through `swap`.
    int32_t OpenHosted(float width, float height, ZE_SwapFunction swap, void* swap_user);

    bool IsMultisample() const { return (gl_flags & GL_FLAG_MULTISAMPLE) != 0; }
    bool IsHosted() const { return (gl_flags & GL_FLAG_HOSTED) != 0; }
    int32_t GetSamples() const { return samples; }
    int32_t GetPresentCount() const { return present_count; }
    cZE_WindowHost* GetWindow() const { return window; }

private:
    static constexpr int32_t GL_FLAG_MULTISAMPLE = 1;
    static constexpr int32_t GL_FLAG_HOSTED = 4;

    // A context the fixed-function engine cannot use is refused: below 2.1, or a core profile.
    bool IsCompatibilityContext() const;

    int32_t gl_flags = 0;
    int32_t spare = 0;
    cZE_WindowHost* window = nullptr;
    int32_t samples = 0;
    bool context_open = false;
    void* device_context = nullptr;
    double rates[RATE_RING] = {};
    int32_t present_count = 0;
    ZE_SwapFunction swap = nullptr;
    void* swap_user = nullptr;
};
