/** @file cZE_System.cpp The engine root's life: made once, started on a window, shut down in a fixed order. */
#include "cZE_System.h"

#include "cBPC_Error.h"

cZE_System::cZE_System() {
    current = this;
    fonts.SetQuadSink(&text_sink);
    Shutdown();
}

cZE_System::~cZE_System() {
    Shutdown();
    if (current == this) current = nullptr;
}

cZE_System* cZE_System::Get() {
    if (root == nullptr) root = new cZE_System();
    return root;
}

void cZE_System::Destroy() {
    if (root == nullptr) return;
    root->Shutdown();
    delete root;
    root = nullptr;
}

int32_t cZE_System::Initialise(const cZE_DisplaySettings& settings) {
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    interface.Initialise(settings);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (frame_buffers.IsInitialised()) frame_buffers.Reset();
    if (!BPC_ISFATAL()) frame_buffers.MarkInitialised();
    if (BPC_ISFATAL()) {
        Shutdown();
        return BPC_Error().GetCurrent();
    }
    // Scenes drawn from now on set their cameras up and draw their render lists through the engine.
    cZE_SceneView::SetRenderer(&scene_renderer);
    flags |= FLAG_STARTED;
    return BPC_Error().GetCurrent();
}

int32_t cZE_System::Shutdown() {
    flags &= ~FLAG_STARTED;
    if (cZE_SceneView::GetRenderer() == &scene_renderer) cZE_SceneView::SetRenderer(nullptr);
    frame_buffers.Reset();
    fonts.SetInitialised(false);
    fonts.Clear();
    fonts.SetDefaultFont(nullptr);
    shaders.Reset();
    interface.Reset();
    return BPC_Error().GetCurrent();
}
