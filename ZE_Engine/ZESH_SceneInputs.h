/** @file ZESH_SceneInputs.h What the shader system reads of scenes, cameras, lights, drawn objects and materials. */
#pragma once

#include <cstdint>

#include "Zmat4f.h"

class cZE_Texture;

// Colour bytes alpha, red, green, blue as the floats red, green, blue, alpha the programs take.
inline void ZESH_ArgbToRgba(const uint8_t* argb, float* rgba) {
    rgba[0] = argb[1] / 255.0f;
    rgba[1] = argb[2] / 255.0f;
    rgba[2] = argb[3] / 255.0f;
    rgba[3] = argb[0] / 255.0f;
}

// One scene light as the passes upload it.
struct ZESH_LightInputs {
    int32_t type = 0;
    bool switched = false;  // the light's flags bit 1: attenuation on
    float position[3] = {};
    float direction[3] = {};
    uint8_t colour[4] = {255, 255, 255, 255};  // alpha, red, green, blue
    float b = 0, c = 0, d = 0, e = 0, f = 0;   // parameters B, C (cone angles in degrees), D, E, F
};

// A scene's camera as the 3D pass needs it.
class cZESH_CameraView {
public:
    virtual ~cZESH_CameraView() = default;
    // The camera sets up the GL view for the scene.
    virtual void SetUp(int32_t camera_flag) = 0;
    virtual Zmat4f GetWorldMatrix() const = 0;
    virtual Zmat4f GetProjection() const = 0;
    // x, y, width, height as fractions of the render target; or, in pixels, see ZESH_ViewportToGL.
    virtual void GetViewport(float* out) const = 0;
    virtual bool IsViewportInPixels() const { return false; }
};

// A camera's viewport rectangle as the GL viewport (x and y from the bottom left, width, height) on a target of
// `width` x `height` pixels. Fractions scale by the target; a rectangle in pixels gives its corners
// (x0, y0, x1, y1) measured from the top left, as the UI places an element drawn straight to the screen.
inline void ZESH_ViewportToGL(const float* rect, bool pixels, float width, float height, int32_t* out) {
    if (pixels) {
        out[0] = static_cast<int32_t>(rect[0]);
        out[1] = static_cast<int32_t>(height - rect[3]);
        out[2] = static_cast<int32_t>(rect[2] - rect[0]);
        out[3] = static_cast<int32_t>(rect[3] - rect[1]);
        return;
    }
    out[0] = static_cast<int32_t>(rect[0] * width);
    out[1] = static_cast<int32_t>(rect[1] * height);
    out[2] = static_cast<int32_t>(rect[2] * width);
    out[3] = static_cast<int32_t>(rect[3] * height);
}

// A 3D scene as the shader system reads it.
class cZESH_SceneView {
public:
    static constexpr int32_t FLAG_2D = 1 << 2;
    static constexpr int32_t FLAG_GRID = 1 << 3;

    virtual ~cZESH_SceneView() = default;
    virtual int32_t GetFlags() const = 0;
    virtual cZESH_CameraView* GetActiveCamera() = 0;
    virtual cZESH_CameraView* GetDefaultCamera() = 0;
    // Alpha, red, green, blue.
    virtual const uint8_t* GetAmbient() const = 0;
    virtual void SetAmbient(uint8_t a, uint8_t r, uint8_t g, uint8_t b) = 0;
    virtual int32_t GetLightSlotCount() const = 0;
    // False for an empty slot of the light list.
    virtual bool GetLight(int32_t slot, ZESH_LightInputs& out) const = 0;
    // Renders the visible nodes of the node slots in order.
    virtual int32_t RenderNodes() = 0;
};

// An object being drawn: its scene and node matrices.
class cZESH_DrawObject {
public:
    virtual ~cZESH_DrawObject() = default;
    virtual cZESH_SceneView* GetScene() = 0;
    virtual Zmat4f GetWorldViewProj() const = 0;
    virtual Zmat4f GetInverseModel() const = 0;
    // The node's world matrix: the lit programs light in world space.
    virtual Zmat4f GetModel() const = 0;
};

// A UI 3D element attached to a material.
struct ZESH_AttachedInputs {
    float text_colour[4] = {1, 1, 1, 1};  // red, green, blue, alpha
    float scale = 1.0f;
    bool selected = false;
};

// The fields of a material that a pass uploads.
struct ZESH_MaterialInputs {
    static constexpr int32_t FLAG_REFLECT = 1 << 4;

    cZE_Texture* texture0 = nullptr;  // diffuse slot
    cZE_Texture* texture4 = nullptr;  // bump slot
    int32_t flags = 0;
    uint8_t colour_a[4] = {255, 255, 255, 255};  // alpha, red, green, blue
    uint8_t colour_b[4] = {255, 255, 255, 255};
    uint8_t colour_c[4] = {255, 255, 255, 255};
    uint8_t colour_d[4] = {255, 255, 255, 255};
    float value_p = 0.0f;
    float shininess = 0.0f;
    float alpha_factor = 1.0f;
    const ZESH_AttachedInputs* attached = nullptr;
    // Red, green, blue, alpha of the node drawn: multiplies the diffuse colour (alpha included, so it scales the
    // opacity of a material that blends) and the ambient colour, so a tinted body keeps its tint in shade.
    float tint[4] = {1, 1, 1, 1};
    // The drawn node's scaler; an attached UI element's scale takes its place.
    float scaler = 1.0f;
    // -1 while a render list draws back faces (their normals turn round), else 1.
    float face_sign = 1.0f;
};
