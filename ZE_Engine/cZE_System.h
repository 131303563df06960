/** @file cZE_System.h The engine root: interface and display, scene, font and shader managers, FBO pools. */
#pragma once

#include <cstdint>

#include "cZESH_Manager.h"
#include "cZE_DisplaySettings.h"
#include "cZE_FBO_System.h"
#include "cZE_FontManager.h"
#include "cZE_Interface_GL.h"
#include "cZE_RenderListRenderer.h"
#include "cZE_SceneManager.h"
#include "cZE_TextZPlaneSink.h"

class cZE_System {
public:
    cZE_System();
    ~cZE_System();
    cZE_System(const cZE_System&) = delete;
    cZE_System& operator=(const cZE_System&) = delete;

    // The application's root, made on first use.
    static cZE_System* Get();
    // Shuts the root down and frees it (the application's exit).
    static void Destroy();
    // The root under construction or alive; null before and after.
    static cZE_System* GetCurrent() { return current; }

    // Starts the engine on the settings' window; a fatal error already current changes nothing.
    // Returns the current error index; on success the root is started.
    int32_t Initialise(const cZE_DisplaySettings& settings);
    // Frame buffers, fonts, shaders, interface (display and context last).
    int32_t Shutdown();
    bool IsStarted() const { return (flags & FLAG_STARTED) != 0; }

    cZE_Interface_GL& GetInterface() { return interface; }
    cZE_SceneManager& GetSceneManager() { return scenes; }
    cZE_FontManager& GetFontManager() { return fonts; }
    // Where the fonts' text quads reach the 2D layers.
    cZE_TextZPlaneSink& GetTextSink() { return text_sink; }
    cZESH_Manager& GetShaderManager() { return shaders; }
    cZE_RenderListRenderer& GetSceneRenderer() { return scene_renderer; }
    // Reads "matlib.mtl" of the system folder into the material resources; returns the error index.
    int32_t LoadMaterialLibrary();
    cZE_FBO_System& GetFBOSystem() { return frame_buffers; }

private:
    static constexpr int32_t FLAG_STARTED = 1;
    static inline cZE_System* root = nullptr;
    static inline cZE_System* current = nullptr;

    int32_t flags = 0;
    cZE_Interface_GL interface;
    cZE_SceneManager scenes;
    cZE_FontManager fonts;
    cZE_TextZPlaneSink text_sink;
    cZESH_Manager shaders;
    cZE_FBO_System frame_buffers;
    cZE_RenderListRenderer scene_renderer;
};
