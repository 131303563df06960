/** @file cZE_Camera_view.cpp Cameras in a frame: projections, viewport, clear, placement, orbit, point projection. */
#include <cmath>

#include "ZESH_SceneInputs.h"
#include "cZE_Camera.h"
#include "cZE_Display.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_Interface.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

namespace {
// Turns a camera's settings into GL state for a frame. SetUp settles the aspect and projection,
// sets the viewport, clears if asked, then finds the placement from the orbit, the node or the
// camera's own angles, and loads its inverse as the model view. The placement stays in the camera
// afterwards, and ProjectPoint relies on it, so points should be projected after the set-up they
// belong to.
constexpr float PI = 3.14159265f;
constexpr float DEGREES = PI / 180.0f;

void LoadProjection(const Zmat4f& m) {
    if (cZE_Interface* ui = cZE_Interface::GetCurrent())
        ui->LoadProjectionMatrix(m.m);
    else
        ZE_GL().LoadProjectionMatrix(m.m);
}

void LoadModelView(const Zmat4f& m) {
    if (cZE_Interface* ui = cZE_Interface::GetCurrent())
        ui->LoadModelViewMatrix(m.m);
    else
        ZE_GL().LoadModelViewMatrix(m.m);
}

float DisplayAspect() {
    const cZE_Display* display = cZE_Display::GetCurrent();
    return display != nullptr ? display->GetAspect() : 1.0f;
}
}  // namespace

void cZE_Camera::TargetSize(const cZE_RenderTarget* target, float& width, float& height) {
    // The cast yields null for a null target and for one of another class, so both take the
    // display's size; without a display the result is 0 x 0.
    if (const auto* buffer = dynamic_cast<const cZE_FrameBuffer_GL*>(target)) {
        width = static_cast<float>(buffer->GetWidth());
        height = static_cast<float>(buffer->GetHeight());
        return;
    }
    const cZE_Display* display = cZE_Display::GetCurrent();
    width = display != nullptr ? static_cast<float>(display->GetWidth()) : 0.0f;
    height = display != nullptr ? static_cast<float>(display->GetHeight()) : 0.0f;
}

// The aspect is settled by precedence, each later source overwriting the earlier: display, target,
// pixel viewport, then the override unless it is -1. A null node leaves the one already held in
// place.
void cZE_Camera::BuildProjection(bool, cZE_Node* with_node, const cZE_RenderTarget* target) {
    if (with_node != nullptr) node = with_node;
    aspect = DisplayAspect();
    if (target != nullptr) {
        float w = 0, h = 0;
        TargetSize(target, w, h);
        if (w > 0 && h > 0) aspect = w / h;
    }
    // A viewport in pixels draws into its own rectangle of the screen, as it would into a buffer of that size.
    const float pixel_w = viewport[2] - viewport[0], pixel_h = viewport[3] - viewport[1];
    // In pixel mode entries 2 and 3 count as right and bottom edges: {100, 50, 740, 410} is 640 x
    // 360, aspect 1.78.
    if ((camera_flags & FLAG_VIEWPORT_PIXELS) && pixel_w > 0 && pixel_h > 0) aspect = pixel_w / pixel_h;
    if (aspect_override != -1.0f) aspect = aspect_override;
    // The aspect is already stored for GetAspect; the matrix itself is left to BuildOrthographic.
    if (camera_flags & FLAG_ORTHOGRAPHIC) return;
    // The field of view is in degrees and spans the full vertical angle: 90 gives tan 45 = 1, so f
    // is 1, and an aspect of 2 halves the x scale to 0.5.
    const float f = 1.0f / std::tan(fov / 180.0f * PI / 2.0f);
    projection.SetIdentity();
    projection.m[0] = (camera_flags & FLAG_ASPECT_DIVIDE) ? f / aspect : f;
    projection.m[5] = f;
    // Depth runs from -1 at the near plane to 1 at the far one. With planes 1 and 10 the terms are
    // -11/9 and -20/9: z = -1 gives -1, and z = -10 gives 10, which divided by w = 10 is 1. The
    // planes must differ.
    projection.m[10] = (far_plane + near_plane) / (near_plane - far_plane);
    projection.m[14] = 2.0f * far_plane * near_plane / (near_plane - far_plane);
    // Copies -z into w for the perspective divide; the identity's 1 in m[15] has to go, or it
    // would be added to w.
    projection.m[11] = -1.0f;
    projection.m[15] = 0.0f;
}

void cZE_Camera::BuildOrthographic() {
    const cZE_Display* display = cZE_Display::GetCurrent();
    const float w = display != nullptr ? static_cast<float>(display->GetWidth()) : 0.0f;
    const float h = display != nullptr ? static_cast<float>(display->GetHeight()) : 0.0f;
    projection.SetIdentity();
    // The origin is the centre of the display: at 640 wide, x = 320 maps to 1. A missing size
    // scales to 0 instead of dividing by zero.
    projection.m[0] = w > 0 ? 2.0f / w : 0.0f;
    projection.m[5] = h > 0 ? 2.0f / h : 0.0f;
    projection.m[10] = 1.0f / (far_plane - near_plane);
    projection.m[14] = -near_plane / (far_plane - near_plane);
}

void cZE_Camera::BuildPlacement() {
    placement.SetEulerXYZ(angles[0] * DEGREES, angles[1] * DEGREES, angles[2] * DEGREES);
    for (int c = 0; c < 3; ++c) placement.m[12 + c] = position[c];
}

void cZE_Camera::SetUp(bool enable, cZE_Node* with_node, const cZE_RenderTarget* target, bool clear, cZE_Scene* scene) {
    if (!enable) return;
    // Has to come first, since it may replace the node and sets the aspect, both of which are used
    // below.
    BuildProjection(enable, with_node, target);
    float w = 0, h = 0;
    TargetSize(target, w, h);
    int32_t gl_viewport[4];
    ZESH_ViewportToGL(viewport, (camera_flags & FLAG_VIEWPORT_PIXELS) != 0, w, h, gl_viewport);
    ZE_GL().SetViewport(gl_viewport[0], gl_viewport[1], gl_viewport[2], gl_viewport[3]);
    if (clear) Clear();
    if (camera_flags & FLAG_ORTHOGRAPHIC) {
        if (cZE_Interface* ui = cZE_Interface::GetCurrent())
            ui->LoadIdentityProjection();
        else
            ZE_GL().LoadIdentityProjection();
        // BuildProjection returned early for this mode, so the matrix must be made here before it
        // is loaded.
        BuildOrthographic();
    }
    LoadProjection(projection);
    if (cZE_Display* display = cZE_Display::GetCurrent()) display->ClearSized();
    // Orbit mode writes the placement and loads the view itself, so the node and the camera's own
    // angles play no part.
    if (camera_flags & FLAG_ORBIT) {
        SetUpOrbit(scene);
        return;
    }
    const bool turned = (node != nullptr && node->GetDriver() != nullptr) || (camera_flags & FLAG_NODE_TURNED);
    // Without a node the placement is rebuilt from angles and position on each set-up, which
    // replaces one given through SetPlacement.
    if (node == nullptr) BuildPlacement();
    // Held as a copy because placement, which may be its source, is overwritten below.
    const Zmat4f world = node != nullptr ? node->GetWorldMatrix() : placement;
    if (turned) {
        ZE_GL().SetPerspective(fov, aspect, near_plane, far_plane);
        Zmat4f turn;
        // Half turns about y and z together equal one about x: the y and z axes flip and x stays.
        turn.SetEulerXYZ(0.0f, PI, PI);
        Zmat4f::Multiply(placement, world, turn);
        // The position is put back from the world matrix, so the turn affects the orientation
        // alone.
        for (int c = 0; c < 3; ++c) placement.m[12 + c] = world.m[12 + c];
    } else {
        placement = world;
    }
    // A singular placement keeps the previous view.
    Zmat4f::Invert(placement, view);
    LoadModelView(view);
}

void cZE_Camera::SetUpOrbit(cZE_Scene* scene) {
    if (!(camera_flags & FLAG_ORBIT)) return;
    float target[3] = {0, 0, 0};
    if (scene != nullptr) {
        const cZE_Node* look_at = scene->GetNode(scene->GetLookAt());
        // A scene without its look-at node leaves the previous placement and the loaded model view
        // untouched.
        if (look_at == nullptr) return;
        for (int c = 0; c < 3; ++c) target[c] = look_at->GetWorldMatrix().m[12 + c];
    }
    Zmat4f r;
    r.SetEulerXYZ(orbit_angles[0] * DEGREES, orbit_angles[1] * DEGREES, orbit_angles[2] * DEGREES);
    // The offset is the rotation's third axis times the distance, with z negated when applied. At
    // angles 0 and distance 2.5 it is (0, 0, 2.5), which puts the eye 2.5 below the target's z.
    const float d[3] = {orbit_distance * r.m[8], orbit_distance * r.m[9], orbit_distance * r.m[10]};
    const float eye[3] = {target[0] + d[0], target[1] + d[1], target[2] - d[2]};
    // The camera's own z axis points from the target back to the camera.
    float z[3] = {d[0], d[1], -d[2]};
    float length = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    // Written as a negated test so that NaN is caught as well as zero; at distance 0 the axis
    // stays zero rather than becoming NaN.
    if (!(length > 0.0f)) length = 1.0f;
    for (float& v : z) v /= length;
    float x[3] = {z[2], 0.0f, -z[0]};  // up (0, 1, 0) x z
    length = std::sqrt(x[0] * x[0] + x[2] * x[2]);
    // Looking straight up or down makes z parallel to up and the cross product zero, so world x is
    // used: z = (0, 1, 0) then gives y = (0, 0, -1).
    if (!(length > 0.0f)) x[0] = 1.0f, x[2] = 0.0f, length = 1.0f;
    x[0] /= length, x[2] /= length;
    // This is z cross x; both are unit length and at right angles, so y needs no normalising.
    const float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
    // Upright as it stands: a further half turn about z would roll the picture upside down and, applied after the
    // translation, swing the camera away from a target off the origin.
    for (int c = 0; c < 3; ++c)
        placement.m[c] = x[c], placement.m[4 + c] = y[c], placement.m[8 + c] = z[c], placement.m[12 + c] = eye[c];
    placement.m[3] = placement.m[7] = placement.m[11] = 0.0f;
    placement.m[15] = 1.0f;
    Zmat4f::Invert(placement, view);
    LoadModelView(view);
}

void cZE_Camera::Clear() {
    // The bytes are stored alpha first, while the call takes alpha last.
    ZE_GL().SetClearColour(colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f, colour[0] / 255.0f);
    ZE_GL().ClearRenderTarget();
}

void cZE_Camera::ProjectPoint(const float* point, float* out) const {
    const float used_aspect = aspect_override != -1.0f ? aspect_override : near_plane;
    const float f = 1.0f / std::tan(fov * DEGREES / 2.0f);
    const float fx = (camera_flags & FLAG_ASPECT_DIVIDE) ? f / used_aspect : f;
    // Into the camera's space as the drawn view does it; mirroring x and turning half about y there would mirror
    // the point's depth through the origin.
    const float p[4] = {point[0], point[1], point[2], near_plane};
    Zmat4f m;
    // With a placement that cannot be inverted, the point is taken as already being in camera
    // space.
    if (!Zmat4f::Invert(placement, m)) m.SetIdentity();
    float t[3];
    for (int c = 0; c < 3; ++c) t[c] = p[0] * m.m[c] + p[1] * m.m[4 + c] + p[2] * m.m[8 + c] + p[3] * m.m[12 + c];
    // The camera looks along its negative z, so points ahead have a positive depth.
    const float d = -t[2];
    const bool divide = std::fabs(d) >= 0.000001f;
    out[0] = 0.5f * fx * t[0] / (divide ? d : 1.0f);
    // Negated because screen y runs down: with f = 1, height 2 and depth 4 the result is -0.25,
    // above the centre. Near zero depth the division is skipped.
    out[1] = -0.5f * f * t[1] / (divide ? d : 1.0f);
}
