/** @file cZE_Camera.h A camera of a 3D scene: angles, planes, viewport, clear colour and the node it sits on. */
#pragma once

#include <cstdint>

#include "Zmat4f.h"
#include "cZE_Resource.h"

class cZE_Node;

class cZE_Camera : public cZE_Resource {
public:
    static constexpr int32_t RECORD_SIZE = 48;
    static constexpr uint16_t TYPE_INDEX = 0x4341;
    static constexpr int32_t FLAG_ACTIVE = 1 << 0;
    static constexpr int32_t FLAG_ORTHOGRAPHIC = 1 << 3;
    static constexpr int32_t FLAG_ORBIT = 1 << 4;

    cZE_Camera() { Reset(); }
    void Reset() override;
    // One 48-byte camera record.
    int32_t Read(cBPC_Reader& cursor) override;
    cZE_Camera* Clone() const;

    int32_t GetCameraFlags() const { return camera_flags; }
    void SetCameraFlag(int32_t bit, bool on) { camera_flags = on ? (camera_flags | bit) : (camera_flags & ~bit); }
    bool IsActive() const { return (camera_flags & FLAG_ACTIVE) != 0; }
    void SetActive(bool on) { SetCameraFlag(FLAG_ACTIVE, on); }
    float GetFieldOfView() const { return fov; }
    float GetSecondAngle() const { return second_angle; }
    float GetNear() const { return near_plane; }
    float GetFar() const { return far_plane; }
    void SetPlanes(float near_value, float far_value) { near_plane = near_value, far_plane = far_value; }
    const float* GetViewportRect() const { return viewport; }
    void SetViewportRect(float x, float y, float w, float h) { viewport[0] = x, viewport[1] = y, viewport[2] = w, viewport[3] = h; }
    const float* GetFileValues() const { return values; }
    // Alpha, red, green, blue.
    const uint8_t* GetColour() const { return colour; }
    void SetColour(uint8_t a, uint8_t r, uint8_t g, uint8_t b) { colour[0] = a, colour[1] = r, colour[2] = g, colour[3] = b; }
    cZE_Node* GetNode() const { return node; }
    void SetNode(cZE_Node* value) { node = value; }
    // The camera's world matrix (the view is its inverse) and its projection, both written by its set-up.
    const Zmat4f& GetPlacement() const { return placement; }
    void SetPlacement(const Zmat4f& value) { placement = value; }
    const Zmat4f& GetProjection() const { return projection; }
    void SetProjection(const Zmat4f& value) { projection = value; }

private:
    int32_t camera_flags = 0;
    Zmat4f placement, projection;
    float fov = 0, second_angle = 0, near_plane = 0, far_plane = 0;
    float inv_tan[2] = {};
    float viewport[4] = {};
    float values[3] = {};
    float orbit_distance = 0;
    uint8_t colour[4] = {255, 255, 255, 255};
    cZE_Node* node = nullptr;
};
