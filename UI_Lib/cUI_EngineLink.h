/** @file cUI_EngineLink.h The engine's side of a scene's frame: readiness, 2D start, 3D scene and layer drawing. */
#pragma once

#include "cUI_ReadyCheck.h"
#include "cUI_SceneLink.h"

// What the scene and the UI system use unless told otherwise. Nothing is drawn while the engine root is not started;
// focus and menus are left to their own systems' links.
class cUI_EngineLink : public cUI_SceneLink, public cUI_ReadyCheck {
public:
    static cUI_EngineLink& Get();

    bool EngineActive() const override;
    bool SceneHasCamera(const cUI_Scene& scene) const override;
    void Begin2D(int32_t widget_scene) override;
    void Draw3D(cUI_Scene& scene, int32_t camera_flag) override;
    void DrawLayers(cUI_Scene& scene) override;
    void PrepareLayers(cUI_Scene& scene) override;
    void AssignToLayer(cUI_Scene& scene, cUI_Base& element) override;
    // Made after the engine root, which the frame buffer's GL needs.
    cZE_FrameBuffer_GL* NewFrameBuffer(float width, float height, float samples) override;
    void PlaySound(cID sound) override;
    int32_t StartSound(cID sound) override;
    void StopSound(int32_t handle) override;
    // Messages go through the scene's own message system.
    void DeliverMessages(cUI_Scene& scene) override;
    void ClearMessages(cUI_Scene& scene) override;
    void PostMessage(cUI_Scene& scene, int32_t id) override;
    void SendMessage(cUI_Scene& scene, int32_t id) override;
    void SendMessageTo(cUI_Scene& scene, cUI_Base& element, int32_t id) override;
    void MessageDone(cUI_Scene& scene, int32_t id, cID element) override;
    // Focus goes through the scene's own focus system.
    void FocusEnter(cUI_Scene& scene) override;
    // Menu elements show or hide themselves by their condition.
    void RefreshMenu(cUI_Base& menu) override;
    void MenuFramePass(cUI_Base& menu) override;
    int32_t SetFocus(cUI_Scene& scene, cUI_Base& element) override;
    bool IsGroupFocus(cUI_Scene& scene, cUI_Base& element) override;
    void RestartFocus(cUI_Scene& scene) override;
    int32_t FocusLinked(cNDS_ID& binding, cUI_Base& element) override;
    void ClearKeyLatches() override;
    void SetScissor(float x0, float y0, float x1, float y1) override;
    void ScissorOff() override;
};
