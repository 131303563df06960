/** @file cZE_RenderListRenderer.cpp Cameras set up on their nodes for a frame; render lists sorted and drawn. */
#include "cZE_RenderListRenderer.h"

#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Scene.h"

// Connects a scene to its camera and its render list: the camera is set up with its instance's
// node and the scene's render target, and the list is sorted by depth before it is drawn.
void cZE_RenderListRenderer::SetUpCamera(cZE_Camera& camera, cZE_Scene& scene, int32_t camera_flag) {
    SetUpCamera(camera, scene, camera_flag, true);
}

void cZE_RenderListRenderer::SetUpCamera(cZE_Camera& camera, cZE_Scene& scene, int32_t camera_flag, bool clear) {
    cZE_Node* node = nullptr;
    // The loop does not stop at a match, so the last one wins; a camera without an instance here
    // leaves the node null.
    for (const cZE_InstanceCamera* instance : scene.GetCameraInstances())
        if (instance != nullptr && instance->GetCamera() == &camera) node = instance->GetNode();
    camera.SetUp(camera_flag != 0, node, scene.GetRenderTarget(), clear, &scene);
}

int32_t cZE_RenderListRenderer::DrawRenderList(cZE_Scene& scene) {
    cZE_ZMatSort& list = scene.GetRenderList();
    list.SortByDepth();
    return list.Draw();
}
