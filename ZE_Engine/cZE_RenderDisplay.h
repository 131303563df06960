/** @file cZE_RenderDisplay.h What the GL state layer needs of the current display. */
#pragma once

// The display implements this and registers itself as the current one while it exists.
class cZE_RenderDisplay {
public:
    virtual ~cZE_RenderDisplay() = default;
    // Drop the display's frame buffer and make a new, empty one (after the default state is sent).
    virtual void RecreateFrameBuffer() = 0;
    // The driver cannot make multisampled render buffers: the display stops asking for them.
    virtual void ClearMultisample() = 0;
    // True when the display drew on a multisample pixel format, so frame buffers may ask for samples.
    virtual bool HasMultisampleFormat() const { return false; }

    static cZE_RenderDisplay* GetCurrent() { return current; }
    static void SetCurrent(cZE_RenderDisplay* display) { current = display; }

private:
    static inline cZE_RenderDisplay* current = nullptr;
};
