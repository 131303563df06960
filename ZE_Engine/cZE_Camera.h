/** @file cZE_Camera.h A camera of a 3D scene: angles, planes, viewport, clear colour and the node it sits on. */
#pragma once

#include <cstdint>

#include "Zmat4f.h"
#include "cZE_Resource.h"

class cZE_Node;
class cZE_RenderTarget;
class cZE_Scene;

class cZE_Camera : public cZE_Resource {
public:
    static constexpr int32_t RECORD_SIZE = 48;
    static constexpr uint16_t TYPE_INDEX = 0x4341;
    static constexpr int32_t FLAG_ACTIVE = 1 << 0;
    static constexpr int32_t FLAG_ORTHOGRAPHIC = 1 << 3;
    static constexpr int32_t FLAG_ORBIT = 1 << 4;
    static constexpr int32_t FLAG_VIEWPORT_PIXELS = 1 << 5;
    static constexpr int32_t FLAG_NODE_TURNED = 1 << 6;
    static constexpr int32_t FLAG_ASPECT_DIVIDE = 1 << 7;

    cZE_Camera() { Reset(); }
    void Reset() override;
    // One 48-byte camera record.
    int32_t Read(cBPC_Reader& cursor) override;
    cZE_Camera* Clone() const;

    // The aspect from the target (the display without one) and the projection matrix; a node becomes the
    // camera's node.
    void BuildProjection(bool enable, cZE_Node* with_node, const cZE_RenderTarget* target);
    // Maps the display to -1..1 and the planes to depth 0..1.
    void BuildOrthographic();
    // The placement of a camera without a node: its angles, then its position.
    void BuildPlacement();
    // Viewport, clear, projection and view into GL for a frame; nothing when `enable` is false.
    void SetUp(bool enable, cZE_Node* with_node, const cZE_RenderTarget* target, bool clear, cZE_Scene* scene = nullptr);
    // Orbit mode only: around the scene's look-at node (the origin without a scene).
    void SetUpOrbit(cZE_Scene* scene);
    // The GL clear colour from the camera's and the current render target cleared.
    void Clear();
    // A world point to -0.5..0.5 screen units (x right, y down) through the camera's placement.
    void ProjectPoint(const float* point, float* out) const;
    // The target's width and height, the display's without one.
    static void TargetSize(const cZE_RenderTarget* target, float& width, float& height);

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
    void SetColourBytes(const uint8_t* argb) { SetColour(argb[0], argb[1], argb[2], argb[3]); }
    void SetFieldOfView(float degrees) { fov = degrees; }
    float GetAspectOverride() const { return aspect_override; }
    void SetAspectOverride(float value) { aspect_override = value; }
    // The aspect the last projection was built with.
    float GetAspect() const { return aspect; }
    const float* GetOrbitAngles() const { return orbit_angles; }
    void SetOrbitAngles(float x, float y, float z) { orbit_angles[0] = x, orbit_angles[1] = y, orbit_angles[2] = z; }
    float GetOrbitDistance() const { return orbit_distance; }
    void SetOrbitDistance(float value) { orbit_distance = value; }
    const float* GetPosition() const { return position; }
    void SetPosition(float x, float y, float z) { position[0] = x, position[1] = y, position[2] = z; }
    const float* GetAngles() const { return angles; }
    void SetAngles(float x, float y, float z) { angles[0] = x, angles[1] = y, angles[2] = z; }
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
    float one = 1.0f;
    float orbit_angles[3] = {};
    float orbit_distance = 14.0f;
    float position[3] = {0, 0, 15};
    float angles[3] = {};
    float spare[4] = {};
    float aspect = 1.0f;
    Zmat4f view;  // the last inverse of the placement
    uint8_t colour[4] = {255, 255, 255, 255};
    cZE_Node* node = nullptr;
    float aspect_override = -1.0f;
};
