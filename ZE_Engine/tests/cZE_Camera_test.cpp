/** @file cZE_Camera_test.cpp Cameras and lights: projections, viewports, clear colour, placement, point projection, light records. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BPC_Bytes.h"
#include "RecordingGL.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZE_Camera.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_Light.h"
#include "cZE_Node.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Checks the matrices and GL calls a camera produces, and how a light record is decoded. Most
// camera tests configure a cZE_Camera, call SetUp, then compare the camera's getters with the
// calls recorded in gl.calls, so that what the camera reports and what GL received are checked
// together. The log keeps growing, so a test clears it before the step it wants to inspect. The
// light test needs no GL: it builds a record in memory and reads it back through a cBPC_Reader.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        // The GL answers must be in place before Initialise runs against them. The log is cleared
        // last, so a test body sees only the calls it causes itself.
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        gl.calls.clear();
    }
    // The GL state cache outlives the fixture, so it is reset here, before the recording GL it
    // describes is destroyed.
    void TearDown() override { ZE_GL().ResetCache(); }
    // The last matrix GL received in that mode.
    std::vector<double> LastLoaded(GLenum mode) const {
        // A load logged before any glMatrixMode counts as modelview, which is also GL's initial
        // mode. If nothing was loaded in the requested mode the result is empty, so callers check
        // the size before indexing.
        GLenum current = GL_MODELVIEW;
        std::vector<double> last;
        for (const GLCall& c : gl.calls) {
            if (c.name == "glMatrixMode") current = static_cast<GLenum>(c.args[0]);
            if (c.name == "glLoadMatrixf" && current == mode) last = c.args;
        }
        return last;
    }
    // Matches the name and the whole argument list exactly, with no tolerance, anywhere in the
    // log.
    bool Called(const std::string& name, const std::vector<double>& args) const {
        for (const GLCall& c : gl.calls)
            if (c.name == name && c.args == args) return true;
        return false;
    }
    RecordingGL gl;
    // The size used when SetUp is given a null target; the viewport and orthographic figures below
    // come from 640 x 480.
    zplane::SizedDisplay display{640, 480};
};

// A 90 degree field gives a focal factor of 1 / tan(45) = 1, so m[5] stays 1 and m[0] is 1 /
// aspect, or 1 when the divide is off. Fractional rectangles are x, y, width, height, and their
// aspect is the whole target's: the right half of 512 x 256 still gives 2. Pixel rectangles are
// two corners and use their own aspect: {100, 40, 260, 104} is 160 x 64, so 2.5, and its GL y is
// 480 - 104 = 376.
TEST_F(CameraTest, PerspectiveProjectionAndViewportFollowTheTargetAndTheAspectRules) {
    const float near = 1.0f, far = 10.0f;
    const struct Case {
        const char* what;
        bool divide;
        int32_t target_w, target_h;  // 0: the display (640 x 480)
        float rect[4];
        // A value of -1 means no override. A positive one replaces the computed aspect: the last
        // case covers 320 x 240 pixels but reports 1.5.
        float override_aspect;
        float aspect, m0;
        int32_t viewport[4];
        bool pixels = false;  // the rectangle's corners in pixels from the top left
    } cases[] = {
        {"display, aspect divided", true, 0, 0, {0, 0, 1, 1}, -1, 4.0f / 3.0f, 0.75f, {0, 0, 640, 480}},
        {"display, no aspect divide", false, 0, 0, {0, 0, 1, 1}, -1, 4.0f / 3.0f, 1.0f, {0, 0, 640, 480}},
        {"wide target, right half", true, 512, 256, {0.5f, 0, 0.5f, 1}, -1, 2.0f, 0.5f, {256, 0, 256, 256}},
        {"tall target, override", true, 100, 300, {0, 0.5f, 1, 0.5f}, 1.5f, 1.5f, 1.0f / 1.5f, {0, 150, 100, 150}},
        {"pixels on the display", true, 0, 0, {100, 40, 260, 104}, -1, 2.5f, 0.4f, {100, 376, 160, 64}, true},
        {"pixels on a target", false, 512, 256, {0, 0, 128, 256}, -1, 0.5f, 1.0f, {0, 0, 128, 256}, true},
        {"pixels, override", true, 0, 0, {10, 20, 330, 260}, 1.5f, 1.5f, 1.0f / 1.5f, {10, 220, 320, 240}, true},
    };
    for (const Case& c : cases) {
        cZE_Camera camera;
        camera.SetFieldOfView(90.0f);
        camera.SetPlanes(near, far);
        camera.SetCameraFlag(cZE_Camera::FLAG_ASPECT_DIVIDE, c.divide);
        camera.SetViewportRect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        camera.SetAspectOverride(c.override_aspect);
        camera.SetCameraFlag(cZE_Camera::FLAG_VIEWPORT_PIXELS, c.pixels);
        std::unique_ptr<cZE_FrameBuffer_GL> target;
        if (c.target_w) {
            target = std::make_unique<cZE_FrameBuffer_GL>();
            ASSERT_EQ(target->Create(c.target_w, c.target_h, 1.0f), BPC_ERR_OK) << c.what;
        }
        // Drops the calls made while creating the target, so that only SetUp's own are searched.
        gl.calls.clear();
        camera.SetUp(true, nullptr, target.get(), false);
        EXPECT_FLOAT_EQ(camera.GetAspect(), c.aspect) << c.what;
        const Zmat4f& p = camera.GetProjection();
        EXPECT_NEAR(p.m[0], c.m0, 1e-6f) << c.what;
        EXPECT_NEAR(p.m[5], 1.0f, 1e-6f) << c.what;
        // With planes 1 and 10, m[10] is -11/9 and m[14] is -20/9. A point at z = -1 then gets
        // depth -1 and one at z = -10 gets 10 / 10 = 1, GL's usual clip range.
        EXPECT_FLOAT_EQ(p.m[10], (far + near) / (near - far)) << c.what;
        EXPECT_FLOAT_EQ(p.m[14], 2 * far * near / (near - far)) << c.what;
        EXPECT_EQ(p.m[11], -1.0f) << c.what;
        EXPECT_EQ(p.m[15], 0.0f) << c.what;
        // GL must receive the same 16 floats the camera reports; widening them to double is exact,
        // so plain equality works.
        EXPECT_EQ(LastLoaded(GL_PROJECTION), std::vector<double>(p.m, p.m + 16)) << c.what;
        const float* v = ZE_GL().GetViewport();
        EXPECT_EQ((std::vector<int32_t>{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                                        static_cast<int32_t>(v[3])}),
                  std::vector<int32_t>(c.viewport, c.viewport + 4))
            << c.what;
    }
}

// Solving the two depth checks gives m[10] = 0.1 and m[14] = -0.2: distance 2 maps to 0 and 12
// maps to 1. Depth here starts at 0 and grows with positive z, unlike the -1 to 1 range of the
// perspective matrix. With m[15] = 1 nothing shrinks with distance.
TEST_F(CameraTest, OrthographicCamerasMapTheDisplayToTwoUnitsAndTheNearPlaneToDepthZero) {
    cZE_Camera camera;
    camera.SetCameraFlag(cZE_Camera::FLAG_ORTHOGRAPHIC, true);
    camera.SetPlanes(2.0f, 12.0f);
    camera.SetUp(true, nullptr, nullptr, false);
    const Zmat4f& p = camera.GetProjection();
    EXPECT_FLOAT_EQ(p.m[0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(p.m[5], 2.0f / 480.0f);
    EXPECT_FLOAT_EQ(p.m[10] * 2.0f + p.m[14], 0.0f) << "the near plane lands on depth 0";
    EXPECT_FLOAT_EQ(p.m[10] * 12.0f + p.m[14], 1.0f);
    EXPECT_EQ(p.m[15], 1.0f);
    EXPECT_EQ(LastLoaded(GL_PROJECTION), std::vector<double>(p.m, p.m + 16));
}

TEST_F(CameraTest, SetUpClearsToTheCameraColourAndLoadsTheInverseOfItsPlacement) {
    cZE_Camera camera;
    // The first byte is not one of the three colour channels; the 50s become 50 / 255 in red,
    // green and blue.
    camera.SetColour(255, 50, 50, 50);
    camera.SetUp(true, nullptr, nullptr, true);
    const double grey = 50.0f / 255.0f;
    EXPECT_TRUE(Called("glClearColor", {grey, grey, grey, 1.0}));
    // Without a node: the reset position (0, 0, 15) and no turn.
    EXPECT_EQ(camera.GetPlacement().m[14], 15.0f);
    const std::vector<double> view = LastLoaded(GL_MODELVIEW);
    ASSERT_EQ(view.size(), 16u);
    // Inverting a pure translation negates it, so a camera at z = 15 moves the world by -15.
    EXPECT_EQ(view[14], -15.0);

    cZE_Node node;
    gl.calls.clear();
    cZE_Camera on_node;
    on_node.SetUp(true, &node, nullptr, false);
    EXPECT_EQ(on_node.GetNode(), &node);
    // The last SetUp argument asks for the clear. It is false here, so no glClear with this
    // three-buffer mask may appear.
    EXPECT_FALSE(Called("glClear", {static_cast<double>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)}));

    gl.calls.clear();
    camera.SetUp(false, nullptr, nullptr, true);
    EXPECT_TRUE(gl.calls.empty()) << "a camera flag of 0 does nothing";
}

// The expected values are 0.5 * x / depth and -0.5 * y / depth, where depth is 15 - z. For {2, -3,
// 5} the depth is 10, giving 0.1 and 0.15; at z = -5 it is 20 and both halve. The result is
// centred on 0, and y flips sign so that up is negative. At depth 0 the division is skipped,
// leaving 0.5 * 0.5 = 0.25.
TEST_F(CameraTest, ProjectPointDividesByDepthInFrontOfTheCamera) {
    cZE_Camera camera;
    camera.SetFieldOfView(90.0f);  // f = 1
    camera.SetPlanes(1.0f, 10.0f);
    Zmat4f placement;
    placement.m[14] = 15.0f;
    // SetUp is not called in this test, so the placement is given directly.
    camera.SetPlacement(placement);
    const struct Case {
        float point[3];
        float override_aspect;
        float x, y;
    } cases[] = {
        {{0, 0, 0}, -1, 0, 0},
        {{1, 0, 0}, -1, 0.5f / 15, 0},
        {{0, 1, 0}, -1, 0, -0.5f / 15},
        // Nearer the camera, farther out: the depth counts from the camera, not through the origin.
        {{2, -3, 5}, -1, 0.1f, 0.15f},
        {{2, -3, -5}, -1, 0.05f, 0.075f},
        {{2, -3, 5}, 2.0f, 0.05f, 0.15f},  // the aspect divides x only
        {{0.5f, 0, 15}, -1, 0.25f, 0},     // level with the camera: no division
    };
    for (const Case& c : cases) {
        camera.SetAspectOverride(c.override_aspect);
        float out[2];
        camera.ProjectPoint(c.point, out);
        EXPECT_NEAR(out[0], c.x, 1e-5f) << c.point[0] << "," << c.point[1] << "," << c.point[2];
        EXPECT_NEAR(out[1], c.y, 1e-5f) << c.point[0] << "," << c.point[1] << "," << c.point[2];
    }
}

TEST_F(CameraTest, ClonesKeepTheViewValues) {
    cZE_Camera camera;
    camera.SetFieldOfView(60);
    camera.SetAspectOverride(1.25f);
    camera.SetOrbitAngles(1, 2, 3);
    camera.SetPosition(4, 5, 6);
    camera.SetColour(255, 1, 2, 3);
    // The caller owns the clone, so it goes straight into a unique_ptr.
    std::unique_ptr<cZE_Camera> copy(camera.Clone());
    EXPECT_EQ(copy->GetFieldOfView(), 60);
    EXPECT_EQ(copy->GetAspectOverride(), 1.25f);
    EXPECT_EQ(copy->GetOrbitAngles()[2], 3);
    EXPECT_EQ(copy->GetPosition()[1], 5);
    EXPECT_EQ(std::memcmp(copy->GetColour(), camera.GetColour(), 4), 0);
}

// No look-at node is set, so the orbit centre is the origin. At zero angles the eye is at z = -10
// looking along +z, which puts its right at -x. Turning the second angle to 90 moves the eye to x
// = -10 and its right to +z.
TEST_F(CameraTest, OrbitCamerasCircleTheLookAtNodeOrTheOrigin) {
    cZE_Camera camera;
    camera.SetCameraFlag(cZE_Camera::FLAG_ORBIT, true);
    camera.SetOrbitDistance(10.0f);
    const struct Case {
        float angles[3];
        float eye[3];
        float right[3];
    } cases[] = {
        {{0, 0, 0}, {0, 0, -10}, {-1, 0, 0}},
        {{0, 90, 0}, {-10, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        camera.SetOrbitAngles(c.angles[0], c.angles[1], c.angles[2]);
        gl.calls.clear();
        camera.SetUp(true, nullptr, nullptr, false);
        // Upright: the camera's up is the world's, its right across the view, and it sits at its orbit point.
        const float* m = camera.GetPlacement().m;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m[12 + i], c.eye[i], 1e-4f) << i;
            EXPECT_NEAR(m[i], c.right[i], 1e-4f) << i;
            EXPECT_NEAR(m[4 + i], i == 1 ? 1.0f : 0.0f, 1e-4f) << i;
        }
        Zmat4f view;
        ASSERT_TRUE(Zmat4f::Invert(camera.GetPlacement(), view));
        const std::vector<double> loaded = LastLoaded(GL_MODELVIEW);
        ASSERT_EQ(loaded.size(), 16u);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(loaded[static_cast<size_t>(i)], view.m[i], 1e-5);
    }
}

// Builds a record with only the tested fields filled: type at byte 4, four colour bytes at 8 and
// the vector as three floats from 44. The rest stays zero.
std::vector<uint8_t> LightRecord(uint32_t type, const float vector[3]) {
    std::vector<uint8_t> out(cZE_Light::RECORD_SIZE, 0);
    BPC_PutU32(out.data(), 3);
    BPC_PutU32(out.data() + 4, type);
    const uint8_t colour[4] = {255, 10, 20, 30};
    std::memcpy(out.data() + 8, colour, 4);
    for (int i = 0; i < 3; ++i) BPC_PutF32(out.data() + 44 + 4 * i, vector[i]);
    return out;
}

// The axes map (x, y, z) to (x, z, -y), then the result is scaled to length 1: {3, 0, 4} becomes
// {3, 4, 0} / 5 = {0.6, 0.8, 0}. A zero vector stays zero rather than being divided by its length.
TEST(LightTest, DirectionsAreTurnedIntoTheEngineAxesAndNormalised) {
    const struct Case {
        uint32_t type;
        float vector[3];
        float direction[3];
        int32_t stored_type;
        bool ambient;
    } cases[] = {
        {2, {0, 0, 1}, {0, 1, 0}, 2, false},
        {2, {0, 0, 0}, {0, 0, 0}, 2, false},
        {1, {3, 0, 4}, {0.6f, 0.8f, 0}, 1, false},
        {3, {0, 2, 0}, {0, 0, -1}, 3, false},
        {0, {0, 0, 1}, {0, 1, 0}, 0, true},
        {7, {0, 0, 1}, {0, 1, 0}, 0, false},  // unknown kinds are stored as 0 but are not ambient
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        const std::vector<uint8_t> bytes = LightRecord(c.type, c.vector);
        cBPC_Reader cursor(bytes.data(), bytes.size());
        cZE_Light light;
        ASSERT_EQ(light.Read(cursor), BPC_ERR_OK);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(light.GetDirection()[i], c.direction[i], 1e-6f) << "type " << c.type;
        EXPECT_EQ(light.GetType(), c.stored_type);
        // The stored type cannot tell an ambient light from an unknown kind, since both read back
        // as 0; only this flag separates them.
        EXPECT_EQ(light.IsAmbientRecord(), c.ambient);
        EXPECT_EQ(light.GetAmbient()[1], c.ambient ? 10 : 0) << "an ambient light's colour is its ambient colour";
    }
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
