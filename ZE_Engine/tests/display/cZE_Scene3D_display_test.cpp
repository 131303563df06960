/** @file cZE_Scene3D_display_test.cpp Scenes drawn on a real GL context through their cameras, materials and render lists. */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GlxWindow.h"
#include "ShaderPaths.h"
#include "WB_MaterialWriter.h"
#include "WB_SceneWriter.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_Display.h"
#include "cZE_GL.h"
#include "cZE_Material.h"
#include "cZE_RenderListRenderer.h"
#include "cZE_Scene.h"
#include "cZE_SceneView.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
constexpr int32_t SIZE = 64;

// The window's size as the cameras read it.
class WindowDisplay : public cZE_Display {
public:
    WindowDisplay() { SetSize(SIZE, SIZE); }
    int32_t SetMode(const ZE_DisplayMode&, bool) override { return 0; }
};

cZE_Material* g_material = nullptr;
cZE_Material* LookUp(uint32_t id) { return id == 101 ? g_material : nullptr; }

struct Pixel {
    int r, g, b;
    int Sum() const { return r + g + b; }
};
Pixel ReadPixel(int x, int y) {
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

class SceneDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (window == nullptr) window = new GlxWindow(SIZE, SIZE);
    }
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(window->IsReady()) << "no GL window: run under a virtual X server";
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        UseShaderFolder(folder, KT_SHADER_FOLDER);
        ASSERT_EQ(shaders.Initialise(KT_SHADER_FOLDER), BPC_ERR_OK);
        cZE_SceneView::SetRenderer(&renderer);
        cZE_Scene::SetMaterialLookup(LookUp);
    }
    void TearDown() override {
        scene.reset();
        cZE_Scene::SetMaterialLookup(nullptr);
        cZE_SceneView::SetRenderer(nullptr);
        g_material = nullptr;
        // Later display tests in this program draw 2D layers in whatever context is current: leave it as found.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        ZE_GL().ResetCache();
    }
    // A grey Phong material read from a library record.
    void MakeMaterial() {
        WB_Material m;
        m.id = (0x4D41u << 16) | 101;
        const uint8_t grey[4] = {255, 230, 230, 230}, black[4] = {255, 0, 0, 0};
        std::copy(grey, grey + 4, m.colour_a);
        for (uint8_t* c : {m.colour_b, m.colour_c, m.colour_d}) std::copy(black, black + 4, c);
        const std::vector<uint8_t> record = WB_BuildMaterialRecord(m);
        material.ReadRecord(record.data(), record.size());
        g_material = &material;
    }
    // A box of side `side` on a child of the root, turned `degrees` about the vertical axis; lights on the root.
    void LoadBox(float side, float degrees, const std::vector<WB_SceneLight>& lights) {
        WB_Scene file;
        file.lights = lights;
        WB_SceneMesh box;
        box.key = 10;
        box.parts.push_back(WB_MeshBox(side, side, side));
        file.meshes = {box};
        WB_SceneNode root, shown;
        root.name = "root", root.key = WB_SceneNodeKey(1);
        for (const WB_SceneLight& l : lights) root.lights.push_back(l.key);
        shown.name = "box", shown.key = WB_SceneNodeKey(2), shown.parent = root.key;
        shown.meshes = {{10, {101}}};
        const float a = degrees * 3.14159265f / 180.0f;
        shown.matrix[0] = std::cos(a), shown.matrix[2] = -std::sin(a);
        shown.matrix[8] = std::sin(a), shown.matrix[10] = std::cos(a);
        file.nodes = {root, shown};
        scene = std::make_unique<cZE_Scene>();
        ASSERT_EQ(scene->CreateDefaultCamera(), BPC_ERR_OK);
        scene->SetFlag(cZE_Scene::FLAG_EXTRA_STEP, true);
        const std::vector<uint8_t> bytes = WB_BuildScene(file);
        scene->LoadZEIOBytes(bytes.data(), bytes.size());
        ASSERT_FALSE(BPC_ISFATAL());
        ASSERT_TRUE(scene->IsFileRead());
    }

    static inline GlxWindow* window = nullptr;
    TestFolder folder;
    WindowDisplay display;
    cZESH_Manager shaders;
    cZE_RenderListRenderer renderer;
    cZE_Material material;
    std::unique_ptr<cZE_Scene> scene;
};

TEST_F(SceneDisplay, ABoxSeenByTheDefaultCameraCoversTheCentreAndLeavesTheCornersClear) {
    MakeMaterial();
    WB_SceneLight ambient;
    ambient.key = 1;
    LoadBox(4.0f, 0.0f, {ambient});
    ASSERT_EQ(scene->Draw(1), BPC_ERR_OK);
    glFinish();
    const Pixel centre = ReadPixel(SIZE / 2, SIZE / 2), corner = ReadPixel(2, 2);
    // The default camera clears to grey 50.
    EXPECT_NEAR(corner.r, 50, 2);
    EXPECT_NEAR(corner.g, 50, 2);
    EXPECT_NEAR(corner.b, 50, 2);
    EXPECT_GT(std::abs(centre.r - 50) + std::abs(centre.g - 50) + std::abs(centre.b - 50), 30)
        << "centre " << centre.r << "," << centre.g << "," << centre.b;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneDisplay, ALitBoxIsBrighterOnTheFaceTowardsTheLight) {
    MakeMaterial();
    WB_SceneLight ambient, sun;
    ambient.key = 1;
    sun.key = 2;
    sun.type = 2;  // directional
    sun.argb[1] = sun.argb[2] = sun.argb[3] = 255;
    sun.on = 0;  // no falloff
    // Shining along -x, so onto the faces turned towards +x.
    sun.vector[0] = -1, sun.vector[1] = 0, sun.vector[2] = 0;
    // Turned 45 degrees, the box shows the default camera two faces, one each side of the centre; the one on
    // the right faces +x half-way (the camera looks along +z).
    LoadBox(4.0f, 45.0f, {ambient, sun});
    ASSERT_EQ(scene->Draw(1), BPC_ERR_OK);
    glFinish();
    const Pixel left = ReadPixel(SIZE / 2 - 5, SIZE / 2), right = ReadPixel(SIZE / 2 + 5, SIZE / 2);
    const std::string seen = "left " + std::to_string(left.r) + "," + std::to_string(left.g) + "," +
                             std::to_string(left.b) + " right " + std::to_string(right.r) + "," +
                             std::to_string(right.g) + "," + std::to_string(right.b);
    // Grey 230 lit at 45 degrees: 230 x cos 45 = 163 in each channel; the other face has no light and no ambient.
    for (int channel : {right.r, right.g, right.b}) EXPECT_NEAR(channel, 163, 8) << seen;
    EXPECT_LE(left.Sum(), 3 * 8) << seen;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
