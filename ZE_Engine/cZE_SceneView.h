/** @file cZE_SceneView.h A scene as the shader system reads it: its cameras, ambient colour, lights and node walk. */
#pragma once

#include <cstdint>

#include "ZESH_SceneInputs.h"

class cZE_Camera;
class cZE_InstanceCamera;
class cZE_Scene;

// What drawing a scene needs beyond the scene itself: a camera's GL view for the frame (projection, viewport,
// placement) and the sorted draw of the render list. The cameras and render lists answer; without one the
// frame sets no camera up and draws nothing from the list.
class cZE_SceneRenderer {
public:
    virtual ~cZE_SceneRenderer() = default;
    virtual void SetUpCamera(cZE_Camera& camera, cZE_Scene& scene, int32_t camera_flag) = 0;
    virtual int32_t DrawRenderList(cZE_Scene& scene) = 0;
};

// One camera instance of a scene as the shader passes see it.
class cZE_SceneCameraView : public cZESH_CameraView {
public:
    explicit cZE_SceneCameraView(cZE_Scene& scene) : scene(scene) {}
    void Show(cZE_InstanceCamera* value) { instance = value; }
    cZE_InstanceCamera* GetInstance() const { return instance; }

    void SetUp(int32_t camera_flag) override;
    Zmat4f GetWorldMatrix() const override;
    Zmat4f GetProjection() const override;
    void GetViewport(float* out) const override;
    bool IsViewportInPixels() const override;

private:
    cZE_Scene& scene;
    cZE_InstanceCamera* instance = nullptr;
};

// Each scene owns one; the shader passes keep it as their current object.
class cZE_SceneView : public cZESH_SceneView {
public:
    explicit cZE_SceneView(cZE_Scene& scene) : scene(scene), active(scene), fallback(scene) {}
    cZE_SceneView(const cZE_SceneView&) = delete;
    cZE_SceneView& operator=(const cZE_SceneView&) = delete;

    static void SetRenderer(cZE_SceneRenderer* value);
    static cZE_SceneRenderer* GetRenderer();

    cZE_Scene& GetScene() const { return scene; }
    int32_t GetFlags() const override;
    // Null when the scene has no camera at all (not even its default one).
    cZESH_CameraView* GetActiveCamera() override;
    cZESH_CameraView* GetDefaultCamera() override;
    const uint8_t* GetAmbient() const override;
    void SetAmbient(uint8_t a, uint8_t r, uint8_t g, uint8_t b) override;
    int32_t GetLightSlotCount() const override;
    // The light instance's light with its node's world position and direction.
    bool GetLight(int32_t slot, ZESH_LightInputs& out) const override;
    int32_t RenderNodes() override;

private:
    cZE_Scene& scene;
    cZE_SceneCameraView active;
    cZE_SceneCameraView fallback;
};
