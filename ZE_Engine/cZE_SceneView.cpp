/** @file cZE_SceneView.cpp The shader system's reading of a scene: cameras, ambient colour, lights, node walk. */
#include "cZE_SceneView.h"

#include <cmath>
#include <cstring>

#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Light.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

namespace {
// Answers the shader passes' questions about a scene from its state at the moment of the call. A
// scene view holds two camera views and points one of them at a camera instance before returning
// it, so the returned pointer stays the same while the camera behind it can change. Camera set-up
// goes through this single renderer, which all scenes share and which is null until SetRenderer is
// called.
cZE_SceneRenderer* renderer = nullptr;
}

void cZE_SceneView::SetRenderer(cZE_SceneRenderer* value) { renderer = value; }
cZE_SceneRenderer* cZE_SceneView::GetRenderer() { return renderer; }

// Without an instance, its camera or a renderer this does nothing and reports no error.
void cZE_SceneCameraView::SetUp(int32_t camera_flag) {
    cZE_Camera* camera = instance != nullptr ? instance->GetCamera() : nullptr;
    if (camera != nullptr && renderer != nullptr) renderer->SetUpCamera(*camera, scene, camera_flag);
}

Zmat4f cZE_SceneCameraView::GetWorldMatrix() const {
    const cZE_Camera* camera = instance != nullptr ? instance->GetCamera() : nullptr;
    return camera != nullptr ? camera->GetPlacement() : Zmat4f{};
}

Zmat4f cZE_SceneCameraView::GetProjection() const {
    const cZE_Camera* camera = instance != nullptr ? instance->GetCamera() : nullptr;
    return camera != nullptr ? camera->GetProjection() : Zmat4f{};
}

void cZE_SceneCameraView::GetViewport(float* out) const {
    const cZE_Camera* camera = instance != nullptr ? instance->GetCamera() : nullptr;
    // Stands in when there is no camera. IsViewportInPixels is false in that case too, so the two
    // answers agree on fractions. The copy is four floats, which out must have room for.
    static const float whole[4] = {0, 0, 1, 1};
    std::memcpy(out, camera != nullptr ? camera->GetViewportRect() : whole, sizeof whole);
}

bool cZE_SceneCameraView::IsViewportInPixels() const {
    const cZE_Camera* camera = instance != nullptr ? instance->GetCamera() : nullptr;
    return camera != nullptr && (camera->GetCameraFlags() & cZE_Camera::FLAG_VIEWPORT_PIXELS) != 0;
}

int32_t cZE_SceneView::GetFlags() const {
    return static_cast<int32_t>(scene.GetFlags() & (cZE_Scene::FLAG_PLAIN_PASS | cZE_Scene::FLAG_EXTRA_STEP));
}

// A later call repoints the same member, so an earlier result then shows the new camera. The
// default camera has its own view, which lets a pass hold both at once.
cZESH_CameraView* cZE_SceneView::GetActiveCamera() {
    cZE_InstanceCamera* camera = scene.GetActiveCamera();
    if (camera == nullptr || camera->GetCamera() == nullptr) return nullptr;
    active.Show(camera);
    return &active;
}

cZESH_CameraView* cZE_SceneView::GetDefaultCamera() {
    cZE_InstanceCamera* camera = scene.GetDefaultCamera();
    if (camera == nullptr || camera->GetCamera() == nullptr) return nullptr;
    fallback.Show(camera);
    return &fallback;
}

const uint8_t* cZE_SceneView::GetAmbient() const { return scene.GetEnvironment().ambient; }

void cZE_SceneView::SetAmbient(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* ambient = scene.GetEnvironment().ambient;
    ambient[0] = a, ambient[1] = r, ambient[2] = g, ambient[3] = b;
}

// Counts empty slots as well; GetLight returns false for those, so a caller must go on to the next
// slot and not stop.
int32_t cZE_SceneView::GetLightSlotCount() const { return static_cast<int32_t>(scene.GetEnvironment().lights.size()); }

bool cZE_SceneView::GetLight(int32_t slot, ZESH_LightInputs& out) const {
    const auto& lights = scene.GetEnvironment().lights;
    if (slot < 0 || static_cast<size_t>(slot) >= lights.size() || lights[static_cast<size_t>(slot)] == nullptr) return false;
    const cZE_InstanceLight* instance = lights[static_cast<size_t>(slot)];
    const cZE_Light* light = instance->GetLight();
    if (light == nullptr) return false;
    out.type = light->GetType();
    out.switched = (light->GetLightFlags() & cZE_Light::FLAG_SWITCH) != 0;
    std::memcpy(out.colour, light->GetColour(), 4);
    const float* params = light->GetParams();
    out.b = params[1], out.c = params[2], out.d = params[3], out.e = params[4], out.f = params[5];
    const float* direction = light->GetDirection();
    const cZE_Node* node = instance->GetNode();
    // A light without a node sits at the origin and keeps its own direction, which is not
    // normalised here.
    if (node == nullptr) {
        out.position[0] = out.position[1] = out.position[2] = 0.0f;
        std::memcpy(out.direction, direction, sizeof out.direction);
        return true;
    }
    // Row vectors: the world matrix turns the light's own direction; its translation is the position.
    const Zmat4f& world = node->GetWorldMatrix();
    float turned[3];
    for (int c = 0; c < 3; ++c) {
        out.position[c] = world.m[12 + c];
        // Only the three upper rows take part, so the translation never bends a direction: (0, 0,
        // 1) becomes m[8], m[9], m[10].
        turned[c] = direction[0] * world.m[c] + direction[1] * world.m[4 + c] + direction[2] * world.m[8 + c];
    }
    float length = std::sqrt(turned[0] * turned[0] + turned[1] * turned[1] + turned[2] * turned[2]);
    // Scale in the world matrix is divided out: (0, 0, 2) has length 2 and gives (0, 0, 1). A zero
    // direction is divided by 1 and stays zero.
    if (!(length > 0.0f)) length = 1.0f;
    for (int c = 0; c < 3; ++c) out.direction[c] = turned[c] / length;
    return true;
}

int32_t cZE_SceneView::RenderNodes() { return scene.RenderNodes(); }
