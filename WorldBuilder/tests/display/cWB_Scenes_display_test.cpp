/** @file cWB_Scenes_display_test.cpp The built world's match scene and pie chart drawn in a real window through their own cameras. */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuiltWorld3D.h"
#include "GlxWindow.h"
#include "cZE_Node.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t WIDTH = 1280, HEIGHT = 720;

GlxWindow& Window() {
    static GlxWindow* const window = new GlxWindow(WIDTH, HEIGHT);
    return *window;
}

struct Rgb {
    int r, g, b;
    // Grass: green well above red and blue, whatever the light does to it.
    bool IsGrass() const { return g > r + 30 && g > b + 30; }
    // A lit grey: no channel far from the others, and not the black of a face turned from the light.
    bool IsLitGrey() const {
        return std::abs(r - g) <= 24 && std::abs(g - b) <= 24 && std::abs(r - b) <= 24 && r + g + b >= 120;
    }
    // Each channel marked in `mask` (red 4, green 2, blue 1) stands well above every channel not marked.
    bool Shows(int mask) const {
        const int c[3] = {r, g, b};
        for (int hi = 0; hi < 3; ++hi)
            for (int lo = 0; lo < 3; ++lo)
                if ((mask >> (2 - hi) & 1) && !(mask >> (2 - lo) & 1) && c[hi] < c[lo] + 40) return false;
        return mask != 0;
    }
    std::string Text() const { return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b); }
};

Rgb At(const std::vector<uint8_t>& frame, int x, int y) {
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return {-1000, -1000, -1000};
    const uint8_t* p = &frame[(static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

class BuiltScenesDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Window().IsReady()) << "no GL window: run under a virtual X server";
        ASSERT_TRUE(world.Start(KT_DATA_FOLDER, WIDTH, HEIGHT)) << "the built world's " << world.failed;
    }
    void TearDown() override {
        world.Stop();
        BPC_Error().ResetForTests();
    }
    std::vector<uint8_t> DrawFrame(cZE_Scene& scene) {
        EXPECT_EQ(scene.Draw(1), BPC_ERR_OK);
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return built3d::ReadFrame(WIDTH, HEIGHT);
    }

    // Hides every player body and gives them in the order home 1-18, away 1-18.
    std::vector<cZE_Node*> HiddenBodies(cZE_Scene& scene) {
        std::vector<cZE_Node*> bodies;
        for (const char* side : {"H", "A"})
            for (int n = 1; n <= 18; ++n) {
                const std::string name = std::string("PLY_") + side + "_" + std::to_string(n) + "-node";
                cZE_Node* body = scene.FindNode(name.c_str());
                EXPECT_NE(body, nullptr) << name;
                if (body == nullptr) return {};
                body->SetFlag(cZE_Node::FLAG_VISIBLE, false);
                bodies.push_back(body);
            }
        return bodies;
    }

    // Shows `body` at a pitch point in the match screen's units (0 to 149 across, 0 to 234 along), placed as the
    // screen places it, turned `degrees` about y and scaled; `at` gets the pixel half-way up the body (0.045 tall),
    // away from its shirt-number card, on its back face when turned. False when that pixel is not well inside the
    // window.
    static bool ShowBodyAt(cZE_Node& body, const cZE_Camera& camera, float x, float z, int* at, float degrees = 0,
                           float scale = 1) {
        const float world_point[3] = {x * 0.01f - 0.745f, 0.0f, z * 0.01f - 1.17f};
        const float turn = degrees * 3.14159265f / 180.0f, sin = std::sin(turn), cos = std::cos(turn);
        Zmat4f& local = body.GetLocalMatrix();
        local.SetIdentity();
        // Row vectors: the rows are where the body's x, y and z axes go.
        local.m[0] = cos * scale, local.m[2] = -sin * scale;
        local.m[5] = scale;
        local.m[8] = sin * scale, local.m[10] = cos * scale;
        for (int c = 0; c < 3; ++c) local.m[12 + c] = world_point[c];
        body.MarkDirty();
        body.SetFlag(cZE_Node::FLAG_VISIBLE, true);
        const float back = degrees != 0 ? 0.007f * scale : 0.0f;
        const float probe_point[3] = {world_point[0] + back * sin, 0.02f * scale, world_point[2] + back * cos};
        float pixel[2];
        if (!built3d::ProjectToPixel(camera, probe_point, WIDTH, HEIGHT, pixel)) return false;
        at[0] = static_cast<int>(pixel[0]), at[1] = static_cast<int>(pixel[1]);
        return at[0] > 30 && at[1] > 30 && at[0] < WIDTH - 30 && at[1] < HEIGHT - 30;
    }

    built3d::World world;
};

TEST_F(BuiltScenesDisplay, TheMatchCameraShowsThePitchAtTheCentreAndABodyWhereItProjectsItsPitchPoint) {
    cZE_Scene* scene = world.Scene(built3d::MATCH_SCENE);
    ASSERT_NE(scene, nullptr);
    // As on the match screen, only the players placed on the pitch show.
    const std::vector<cZE_Node*> bodies = HiddenBodies(*scene);
    ASSERT_EQ(bodies.size(), 36u);
    const std::vector<uint8_t> empty = DrawFrame(*scene);
    const Rgb centre = At(empty, WIDTH / 2, HEIGHT / 2);
    EXPECT_TRUE(centre.IsGrass()) << "centre " << centre.Text();

    cZE_Camera* camera = built3d::ActiveCamera(*scene);
    ASSERT_NE(camera, nullptr);
    float at[2];
    // The probe's own projection puts the point the camera looks at in the middle of the window.
    const float target[3] = {0.0f, 0.0f, 0.25f};
    ASSERT_TRUE(built3d::ProjectToPixel(*camera, target, WIDTH, HEIGHT, at));
    EXPECT_NEAR(at[0], WIDTH / 2.0f, 2.0f);
    EXPECT_NEAR(at[1], HEIGHT / 2.0f, 2.0f);

    const struct {
        float x, z;
    } points[] = {{110, 60}, {40, 190}, {130, 200}, {20, 30}};
    cZE_Node* body = bodies.front();
    for (const auto& p : points) {
        int pixel[2];
        ASSERT_TRUE(ShowBodyAt(*body, *camera, p.x, p.z, pixel)) << p.x << "," << p.z << " off screen";
        const std::vector<uint8_t> shown = DrawFrame(*scene);
        const int px = pixel[0], py = pixel[1];
        const std::string where = std::to_string(p.x) + "," + std::to_string(p.z) + " at pixel " +
                                  std::to_string(px) + "," + std::to_string(py);
        // The body (about 7 pixels wide here) covers the probe and its neighbours with the lit grey of its back
        // (230 x 0.36 x 0.92 = 76 under the sun, + 18 of ambient); the pitch was there before.
        EXPECT_TRUE(At(empty, px, py).IsGrass()) << where << ": " << At(empty, px, py).Text();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgb seen = At(shown, px + dx, py + dy);
                EXPECT_TRUE(seen.IsLitGrey()) << where << " " << dx << "," << dy << ": " << seen.Text();
            }
        // Beside it, the pitch again.
        for (const int dx : {-25, 25}) {
            const Rgb beside = At(shown, px + dx, py);
            EXPECT_TRUE(beside.IsGrass()) << where << " " << dx << ": " << beside.Text();
        }
        body->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The match screen tints a side's bodies with one material: each body shows its own colour and the others keep
// theirs.
TEST_F(BuiltScenesDisplay, ATintedBodyShowsItsTintWhereTheCameraProjectsItAndAWhiteOneStaysGrey) {
    cZE_Scene* scene = world.Scene(built3d::MATCH_SCENE);
    ASSERT_NE(scene, nullptr);
    const std::vector<cZE_Node*> bodies = HiddenBodies(*scene);
    ASSERT_EQ(bodies.size(), 36u);
    DrawFrame(*scene);  // the camera takes its place and projection on the first draw
    cZE_Camera* camera = built3d::ActiveCamera(*scene);
    ASSERT_NE(camera, nullptr);
    cZE_Node &tinted = *bodies[0], &white = *bodies[1];
    int white_at[2];
    ASSERT_TRUE(ShowBodyAt(white, *camera, 40, 190, white_at));
    const struct {
        const char* what;
        float colour[4];  // red, green, blue, alpha
        int mask;         // the channels that must stand out in the sun
        float x, z;
        float degrees, scale;
    } cases[] = {
        {"red", {1, 0, 0, 1}, 4, 110, 60, 0, 1},
        {"blue", {0, 0, 1, 1}, 1, 110, 60, 0, 1},
        {"yellow", {1, 0.9f, 0, 1}, 6, 20, 30, 0, 1},
        {"green", {0.1f, 0.8f, 0.1f, 1}, 2, 130, 200, 0, 1},
        // Turned so that the back the camera sees faces away from the sun, and enlarged so that face is wide on
        // screen: lit by the ambient term alone, the material's ambient (its diffuse 230) in the tint times the
        // grey 20 that the scene's ambient colour is after its first frame.
        {"red, its back turned from the sun", {1, 0, 0, 1}, 0, 15, 200, 76, 5},
        {"white, its back turned from the sun", {1, 1, 1, 1}, 0, 15, 200, 76, 5},
        {"blue, its back turned from the sun", {0, 0, 1, 1}, 0, 15, 200, 76, 5},
    };
    const auto ambient_only = [](const float* colour, const Rgb& seen) {
        const int c[3] = {seen.r, seen.g, seen.b};
        for (int i = 0; i < 3; ++i)
            if (std::abs(c[i] - static_cast<int>(std::lround(230.0 * 20.0 / 255.0 * colour[i]))) > 3) return false;
        return true;
    };
    for (const auto& c : cases) {
        int at[2];
        ASSERT_TRUE(ShowBodyAt(tinted, *camera, c.x, c.z, at, c.degrees, c.scale)) << c.what;
        tinted.SetColour(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
        const std::vector<uint8_t> frame = DrawFrame(*scene);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgb seen = At(frame, at[0] + dx, at[1] + dy), other = At(frame, white_at[0] + dx, white_at[1] + dy);
                EXPECT_TRUE(c.degrees == 0 ? seen.Shows(c.mask) : ambient_only(c.colour, seen))
                    << c.what << " " << dx << "," << dy << ": " << seen.Text();
                EXPECT_TRUE(other.IsLitGrey()) << c.what << ", the white body " << dx << "," << dy << ": " << other.Text();
            }
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(BuiltScenesDisplay, ThePieChartsAnimationGivesDifferentImagesAtTwoTimesAndTheSameImageAtOne) {
    cZE_Scene* scene = world.Scene(built3d::PIE_SCENE);
    cZE_Animation* animation = world.Animation(built3d::PIE_ANIMATION);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(animation, nullptr);
    animation->BindNodes(scene->GetRoot());
    scene->SetAnimation(animation);
    // The test sets the time itself.
    scene->SetFlag(cZE_Scene::FLAG_CLOCK_STOPPED, true);
    const auto frame_at = [&](double time) {
        scene->SetAnimationTime(time);
        return DrawFrame(*scene);
    };
    // Pixels whose colour moved by more than rounding.
    const auto changed = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t count = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) ++count;
        return count;
    };
    const double length = animation->GetLength();
    ASSERT_GT(length, 4.0);
    const std::vector<uint8_t> first = frame_at(1.0);
    const std::vector<uint8_t> again = frame_at(1.0);
    const std::vector<uint8_t> later = frame_at(length / 4.0);
    const size_t pixels = static_cast<size_t>(WIDTH) * HEIGHT;
    EXPECT_EQ(changed(first, again), 0u) << "the same time draws the same image";
    EXPECT_GT(changed(first, later), pixels / 200) << "a quarter of the loop later the chart has moved";
    // The chart shows at all: the frame is not one colour.
    const Rgb corner = At(first, 0, 0);
    size_t other = 0;
    for (int y = 0; y < HEIGHT; y += 8)
        for (int x = 0; x < WIDTH; x += 8) {
            const Rgb seen = At(first, x, y);
            if (std::abs(seen.r - corner.r) + std::abs(seen.g - corner.g) + std::abs(seen.b - corner.b) > 24) ++other;
        }
    EXPECT_GT(other, pixels / 64 / 20);
    cZE_Node::ClearBindingRecursive(scene->GetRoot());
    scene->SetAnimation(nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
