/** @file cZE_Scene_draw.cpp A scene's frame: the plain pass, the shader pass's node walk and the render list. */
#include <algorithm>

#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "cZE_SceneView.h"

// Draws one frame of a scene in two stages: a pass over the nodes first, then the renderer's draw
// of the render list. The list is emptied between the animation update and the pass, because
// submitted parts are added to it. A plain scene walks its nodes in RenderPass, while other scenes
// go through the shader manager. A fatal error after the animation or the pass ends the frame
// before the list is drawn.
int32_t cZE_Scene::Draw(int32_t camera_flag) {
    UpdateAnimation();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    render_list.Clear();
    if (flags & FLAG_PLAIN_PASS) {
        RenderPass();
    } else if (cZESH_Manager* shaders = cZESH_Manager::GetCurrent()) {
        shaders->RenderScene(view.get(), camera_flag);
    }
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (cZE_SceneRenderer* renderer = cZE_SceneView::GetRenderer()) return renderer->DrawRenderList(*this);
    return BPC_Error().GetCurrent();
}

int32_t cZE_Scene::RenderPass() {
    const cZE_Camera* camera = default_camera != nullptr ? default_camera->GetCamera() : nullptr;
    if (camera == nullptr || !camera->IsActive()) return BPC_Error().GetCurrent();
    // The pass's lights, ambient colour and viewport; the camera is not set up again here.
    if (cZESH_Manager* shaders = cZESH_Manager::GetCurrent()) shaders->BeginScene(view.get(), 0);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The loop includes this index, so it is capped at the last slot and not at the slot count.
    const uint32_t highest = std::min<uint32_t>(node_ids.GetHighest(), MAX_NODES - 1);
    for (uint32_t i = 0; i <= highest; ++i)
        if (top_level[i] != nullptr) top_level[i]->RenderAllInstances(this);
    return BPC_Error().GetCurrent();
}

int32_t cZE_Scene::RenderNodes() {
    const uint32_t highest = std::min<uint32_t>(node_ids.GetHighest(), MAX_NODES - 1);
    for (uint32_t i = 0; i <= highest; ++i) {
        cZE_Node* node = top_level[i];
        if (node == nullptr || node->HasParentKey() || !node->IsVisible()) continue;
        // A node can have a parent without a parent key; it is then drawn only if that parent is
        // visible through its whole hierarchy.
        if (node->GetParent() != nullptr && !node->GetParent()->IsVisibleInHierarchy()) continue;
        // 4 is the one pass number that cZE_SubMesh::Submit accepts.
        node->SubmitInstances(this, 4, false);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}
