/** @file cZE_WindowHost.h What the display needs of the window it draws into (the platform fills it). */
#pragma once

#include <cstdint>

class cZE_WindowHost {
public:
    enum OpenResult : int32_t { OPEN_OK = 0, OPEN_NO_PIXEL_FORMAT, OPEN_NO_CONTEXT };

    virtual ~cZE_WindowHost() = default;
    // Makes the drawing surface and a compatibility-profile GL context and makes it current. With
    // probe_multisample it asks 4 samples, then 2, then none; `samples` receives what it got.
    virtual OpenResult Open(bool probe_multisample, int32_t* samples) = 0;
    // Releases and deletes the context: none is current afterwards.
    virtual void Close() = 0;
    virtual void SwapBuffers() = 0;
    virtual void GetClientSize(int32_t* width, int32_t* height) const = 0;
    // False when the window cannot take the size.
    virtual bool SetClientSize(int32_t width, int32_t height) = 0;
    virtual void GetScreenSize(int32_t* width, int32_t* height) const = 0;
};
