/** @file cZE_DisplaySettings.h The record the application fills to start the engine on its window. */
#pragma once

#include <cstdint>

class cZE_WindowHost;

// Presents a frame in the externally hosted mode: the caller owns the window and the context.
using ZE_SwapFunction = void (*)(void* user);

enum : uint32_t {
    ZE_DISPLAY_RESIZE_WINDOW = 1u << 2,  // size the window to the requested mode instead of looking it up
    ZE_DISPLAY_HAS_FORMAT = 1u << 3,     // the window already has its pixel format: no multisample probe
    ZE_DISPLAY_HOSTED = 1u << 5,         // window and context belong to the caller, which gives the swap
};

struct cZE_DisplaySettings {
    int32_t rect[4] = {};
    int32_t unused0[2] = {};
    uint32_t flags = 0;
    int32_t unused1[2] = {};
    int32_t width = 0;
    int32_t height = 0;
    int32_t colour_depth = 32;
    uint8_t clear_colour[4] = {255, 200, 200, 200};  // alpha, red, green, blue
    char text[3][256] = {};
    cZE_WindowHost* window = nullptr;
    void* instance = nullptr;
    void* device_context = nullptr;
    ZE_SwapFunction swap = nullptr;
    void* swap_user = nullptr;
};
