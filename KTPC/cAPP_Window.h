/** @file cAPP_Window.h What the start-up needs of the game window and of the engine that draws into it. */
#pragma once

#include <cstdint>

#include "cZE_DisplaySettings.h"

class cUI_Scene;

// The game window (the platform builds it). Tests use a fake; no display is needed behind it.
class cAPP_Window {
public:
    virtual ~cAPP_Window() = default;
    // The desktop's size in pixels.
    virtual void GetScreenSize(int32_t* width, int32_t* height) const = 0;
    // Makes the frame and its view and shows them; false when that fails. `view` receives how the engine draws
    // into the view.
    virtual bool Create(cZE_DisplaySettings* view) = 0;
    virtual void GetClientSize(int32_t* width, int32_t* height) const = 0;
    // The view's client size (the frame's outer size follows).
    virtual void SetClientSize(int32_t width, int32_t height) = 0;
    // The fatal error's text, shown before the program ends.
    virtual void Alert(const char* text) = 0;
};

// The engine's and the resource manager's share of a frame.
class cAPP_Display {
public:
    virtual ~cAPP_Display() = default;
    // The resource manager exists and is initialised.
    virtual bool Resources_Ready() = 0;
    // The scene's camera clear colour becomes the GL clear colour.
    virtual void Apply_Clear_Colour(cUI_Scene* scene) = 0;
    // 2D drawing with the other vertical direction, for the transition's backdrop.
    virtual void Begin2D_Flipped() = 0;
    // Raises a fatal error when the matrix stacks are unbalanced.
    virtual void Check_Matrix_Stacks() = 0;
    virtual void Present() = 0;
};

// The engine root's: what a started engine does.
cAPP_Display& APP_EngineDisplay();
