/** @file cUI_ReadyCheck.h The engine's share of "is the UI ready": an active GL interface and the scene's 3D camera. */
#pragma once

class cUI_Scene;

class cUI_ReadyCheck {
public:
    virtual ~cUI_ReadyCheck() = default;
    // The engine root exists and its GL interface is active.
    virtual bool EngineActive() const = 0;
    // The scene's 3D scene has an active camera.
    virtual bool SceneHasCamera(const cUI_Scene& scene) const = 0;
};
