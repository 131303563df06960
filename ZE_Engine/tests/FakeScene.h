/** @file FakeScene.h A scene, camera and light list of plain values for the shader system's scene passes. */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ZESH_SceneInputs.h"

// Feeds the scene passes plain values that a test writes straight into public fields, and keeps
// traces of what the passes asked for. The scene hands out its camera pointers as they stand and
// does not own them, so the test keeps the cameras alive. Calls to SetUp and RenderNodes do no
// work beyond being noted, which lets a test check their number.
class FakeCamera : public cZESH_CameraView {
public:
    Zmat4f world;
    Zmat4f projection;
    float viewport[4] = {0, 0, 1, 1};
    bool pixels = false;
    std::vector<int32_t> set_ups;

    void SetUp(int32_t flag) override { set_ups.push_back(flag); }
    Zmat4f GetWorldMatrix() const override { return world; }
    Zmat4f GetProjection() const override { return projection; }
    void GetViewport(float* out) const override { std::memcpy(out, viewport, sizeof viewport); }
    bool IsViewportInPixels() const override { return pixels; }
};

class FakeScene : public cZESH_SceneView {
public:
    int32_t flags = 0;
    FakeCamera* active = nullptr;
    FakeCamera* fallback = nullptr;
    uint8_t ambient[4] = {255, 0, 0, 0};
    std::vector<bool> present;  // per light slot
    std::vector<ZESH_LightInputs> lights;
    int32_t rendered = 0;

    void AddLight(const ZESH_LightInputs& light) {
        present.push_back(true);
        lights.push_back(light);
    }
    // The slot still gets a default light, because both vectors share one index. After a light, an
    // empty slot and a light, the count is 3 and slot 1 answers false.
    void AddEmptySlot() {
        present.push_back(false);
        lights.emplace_back();
    }
    int32_t GetFlags() const override { return flags; }
    cZESH_CameraView* GetActiveCamera() override { return active; }
    cZESH_CameraView* GetDefaultCamera() override { return fallback; }
    const uint8_t* GetAmbient() const override { return ambient; }
    void SetAmbient(uint8_t a, uint8_t r, uint8_t g, uint8_t b) override {
        ambient[0] = a, ambient[1] = r, ambient[2] = g, ambient[3] = b;
    }
    int32_t GetLightSlotCount() const override { return static_cast<int32_t>(lights.size()); }
    bool GetLight(int32_t slot, ZESH_LightInputs& out) const override {
        // `slot` must be below GetLightSlotCount(); an empty slot leaves `out` untouched.
        if (!present[static_cast<size_t>(slot)]) return false;
        out = lights[static_cast<size_t>(slot)];
        return true;
    }
    int32_t RenderNodes() override { return ++rendered, 0; }
};
