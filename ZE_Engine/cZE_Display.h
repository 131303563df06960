/** @file cZE_Display.h The display the engine draws into: size, aspect, frame timing and mode list. */
#pragma once

#include <cstdint>
#include <memory>

#include "cBPC_Filter.h"
#include "cZE_RenderDisplay.h"
#include "cZE_RenderTarget.h"

struct ZE_DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits_per_pixel = 0;
    int32_t flags = 0;  // bit 0 the hosted mode, bit 1 the window's own size
};

// Makes the display's own (empty) frame buffer in place of a cZE_FrameBuffer_GL (tests).
using ZE_FrameBufferFactory = cZE_RenderTarget* (*)();

class cZE_Display : public cZE_RenderDisplay {
public:
    static constexpr float TARGET_RATE = 50.0f;

    cZE_Display();
    ~cZE_Display() override;

    virtual void Reset();
    int32_t ReportNotInitialised();
    virtual int32_t SetMode(const ZE_DisplayMode& mode, bool resize_window) = 0;
    virtual void SetSize(int32_t width, int32_t height);
    virtual void SetClearColour(int32_t, int32_t, int32_t, int32_t) {}
    virtual void SetClearColourBytes(uint8_t, uint8_t, uint8_t, uint8_t) {}
    virtual void Present() {}

    void RecreateFrameBuffer() override;
    void ClearMultisample() override {}
    static void SetFrameBufferFactory(ZE_FrameBufferFactory factory) { frame_buffer_factory = factory; }

    static cZE_Display* GetCurrent() { return current; }
    bool IsOpen() const { return (flags & FLAG_OPEN) != 0; }
    // A camera set up for a frame: the size given by the window no longer holds for the GL view.
    void ClearSized() { flags &= ~FLAG_SIZED; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    float GetAspect() const { return aspect; }
    float GetFrameTimeScale() const { return frame_time_scale; }
    float GetAverageFrameRate() const { return average_rate; }
    float GetFrameCounter() const { return frame_counter; }
    // Seconds between the last two presents: what a looping widget clock advances by.
    double GetPresentInterval() const { return last_present - previous_present; }
    double GetPresentTime() const { return last_present; }
    const ZE_DisplayMode& GetRequestedMode() const { return requested_mode; }
    const cBPC_Filter<ZE_DisplayMode>& GetModes() const { return modes; }
    cZE_RenderTarget* GetFrameBuffer() const { return frame_buffer.get(); }

protected:
    static constexpr int32_t FLAG_OPEN = 1;
    static constexpr int32_t FLAG_SIZED = 2;

    cBPC_Filter<ZE_DisplayMode> modes;
    float aspect = 1.0f;
    int32_t flags = 0;
    ZE_DisplayMode requested_mode;
    ZE_DisplayMode current_mode;
    int32_t width = 0;
    int32_t height = 0;
    float average_rate = TARGET_RATE;
    float target_rate = TARGET_RATE;
    float frame_time_scale = 1.0f;
    float frame_counter = 1.0f;
    double last_present = 0.0;
    double previous_present = 0.0;
    std::unique_ptr<cZE_RenderTarget> frame_buffer;

private:
    static inline cZE_Display* current = nullptr;
    static inline ZE_FrameBufferFactory frame_buffer_factory = nullptr;
};
