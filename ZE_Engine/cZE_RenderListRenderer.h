/** @file cZE_RenderListRenderer.h The engine's scene renderer: cameras set up for the frame, render lists sorted and drawn. */
#pragma once

#include "cZE_SceneView.h"

class cZE_RenderListRenderer : public cZE_SceneRenderer {
public:
    // The camera on its instance's node, into the scene's render target, cleared to its colour.
    void SetUpCamera(cZE_Camera& camera, cZE_Scene& scene, int32_t camera_flag) override;
    void SetUpCamera(cZE_Camera& camera, cZE_Scene& scene, int32_t camera_flag, bool clear);
    // SortByDepth, then Draw.
    int32_t DrawRenderList(cZE_Scene& scene) override;
};
