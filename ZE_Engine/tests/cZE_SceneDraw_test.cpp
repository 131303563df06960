/** @file cZE_SceneDraw_test.cpp Drawing scenes: the shader system's view of a scene, the node walks, the frame, the scene slots. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FakeShaderBackend.h"
#include "RecordingGL.h"
#include "ShaderPaths.h"
#include "TestFolder.h"
#include "WB_SceneWriter.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_Camera.h"
#include "cZE_GL.h"
#include "cZE_Instance.h"
#include "cZE_Light.h"
#include "cZE_Material.h"
#include "cZE_Mesh.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "cZE_SceneManager.h"
#include "cZE_SceneView.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Plain opaque materials, only handed on here.
cZE_Material material_slots[2];
cZE_Material* Material(int32_t i) { return &material_slots[i]; }
cZE_Material* LookUp(uint32_t id) { return id == 101 || id == 102 ? Material(static_cast<int32_t>(id - 101)) : nullptr; }

constexpr uint32_t ROOT = WB_SceneNodeKey(1), BODY = WB_SceneNodeKey(2), LAMP = WB_SceneNodeKey(3),
                   LOOSE = WB_SceneNodeKey(4);

// root (box, camera 7, ambient light) > body (grid) and lamp (spot light, turned 90 degrees about X and moved
// to (1, 2, 3)); "loose" has no parent and so is not drawn.
WB_Scene DrawnScene() {
    WB_Scene scene;
    WB_SceneLight ambient;
    ambient.key = 1;
    ambient.argb[1] = 40;
    WB_SceneLight spot;
    spot.key = 2;
    spot.type = 2;
    spot.argb[0] = 255, spot.argb[1] = 200, spot.argb[2] = 100, spot.argb[3] = 50;
    spot.vector[0] = 0, spot.vector[1] = 0, spot.vector[2] = 1;  // direction (x, z, -y): (0, 1, 0)
    scene.lights = {ambient, spot};
    WB_SceneCamera camera;
    camera.key = 7;
    scene.cameras = {camera};
    WB_SceneMesh box;
    box.key = 10;
    box.parts.push_back(WB_MeshBox(1, 1, 1));
    WB_SceneMesh grid;
    grid.key = 20;
    grid.parts.push_back(WB_MeshGrid(2, 2, 1));
    scene.meshes = {box, grid};

    WB_SceneNode root;
    root.name = "root", root.key = ROOT;
    root.cameras = {7};
    root.lights = {1};
    root.meshes = {{10, {101}}};
    WB_SceneNode body;
    body.name = "body", body.key = BODY, body.parent = ROOT;
    body.meshes = {{20, {102}}};
    WB_SceneNode lamp;
    lamp.name = "lamp", lamp.key = LAMP, lamp.parent = ROOT;
    lamp.lights = {2};
    lamp.matrix[5] = 0, lamp.matrix[6] = 1, lamp.matrix[9] = -1, lamp.matrix[10] = 0;
    lamp.matrix[12] = 1, lamp.matrix[13] = 2, lamp.matrix[14] = 3;
    WB_SceneNode loose;
    loose.name = "loose", loose.key = LOOSE;
    loose.meshes = {{10, {101}}};
    scene.nodes = {root, body, lamp, loose};
    return scene;
}

class FakeRenderer : public cZE_SceneRenderer {
public:
    struct SetUpCall {
        cZE_Camera* camera;
        int32_t flag;
    };
    std::vector<SetUpCall> set_ups;
    std::vector<int32_t> drawn_counts;  // opaque entries the list held at each draw

    void SetUpCamera(cZE_Camera& camera, cZE_Scene&, int32_t flag) override { set_ups.push_back({&camera, flag}); }
    int32_t DrawRenderList(cZE_Scene& scene) override {
        drawn_counts.push_back(scene.GetRenderList().GetOpaqueCount());
        return BPC_Error().GetCurrent();
    }
};

class SceneDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        cZE_Scene::SetMaterialLookup(LookUp);
        cZE_SceneView::SetRenderer(&renderer);
        LoadScene();
    }
    // As the scene kind's loader makes it, with its matrices worked out.
    void LoadScene() {
        scene = std::make_unique<cZE_Scene>();
        ASSERT_EQ(scene->CreateDefaultCamera(), BPC_ERR_OK);
        scene->SetFlag(cZE_Scene::FLAG_EXTRA_STEP, true);
        const std::vector<uint8_t> bytes = WB_BuildScene(DrawnScene());
        ASSERT_EQ(scene->LoadZEIOBytes(bytes.data(), bytes.size()), BPC_ERR_OK);
        scene->UpdateAnimation();
    }
    void TearDown() override {
        scene.reset();
        cZE_SceneView::SetRenderer(nullptr);
        cZE_Scene::SetMaterialLookup(nullptr);
        ZE_GL().ResetCache();
    }
    std::vector<const cZE_Node*> Submitted() {
        std::vector<const cZE_Node*> nodes;
        const cZE_ZMatSort& list = scene->GetRenderList();
        for (int32_t i = 0; i < list.GetOpaqueCount(); ++i) nodes.push_back(list.GetOpaque()[i].node);
        return nodes;
    }
    // A top-level node of the scene's own showing the box with the first material (the file's count of
    // sub-meshes leaves no room for it in the render list).
    cZE_Node* AddTopLevelBox() {
        EXPECT_EQ(scene->GetRenderList().Reserve(10, 10), BPC_ERR_OK);
        cZE_Node* node = scene->CreateNode();
        auto* instance = new cZE_InstanceMesh(scene->GetMeshes()[0]);
        instance->SetNode(node);
        instance->AddMaterial(Material(0));
        node->AddInstance(instance);
        return node;
    }

    RecordingGL gl;
    FakeRenderer renderer;
    std::unique_ptr<cZE_Scene> scene;
};
}  // namespace

TEST_F(SceneDrawTest, TheViewGivesLightsWithTheirNodesPlacementAndTheScenesAmbientAndFlags) {
    cZESH_SceneView& view = *scene->GetView();
    ASSERT_EQ(view.GetLightSlotCount(), 2);
    ZESH_LightInputs spot;
    ASSERT_TRUE(view.GetLight(1, spot));
    EXPECT_EQ(spot.type, 2);
    EXPECT_TRUE(spot.switched);
    const uint8_t colour[4] = {255, 200, 100, 50};
    EXPECT_EQ(std::memcmp(spot.colour, colour, 4), 0);
    EXPECT_EQ(spot.b, 2.0f);
    EXPECT_EQ(spot.c, 45.0f);
    EXPECT_EQ(spot.f, 0.2f);
    const float position[3] = {1, 2, 3}, direction[3] = {0, 0, 1};  // (0, 1, 0) turned about X
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(spot.position[c], position[c]) << c;
        EXPECT_NEAR(spot.direction[c], direction[c], 1e-6) << c;
    }
    ZESH_LightInputs ambient;
    ASSERT_TRUE(view.GetLight(0, ambient));
    EXPECT_EQ(ambient.type, 0);
    EXPECT_FALSE(view.GetLight(2, ambient));
    EXPECT_FALSE(view.GetLight(-1, ambient));

    EXPECT_EQ(view.GetAmbient()[1], 40);
    view.SetAmbient(255, 20, 20, 20);
    EXPECT_EQ(scene->GetEnvironment().ambient[1], 20);

    // Scene flag bits 2 and 3 are the view's plain-pass and grid bits; no other bit shows.
    EXPECT_EQ(view.GetFlags(), cZESH_SceneView::FLAG_GRID);
    scene->SetFlag(cZE_Scene::FLAG_PLAIN_PASS, true);
    scene->SetFlag(cZE_Scene::FLAG_EXTRA_STEP, false);
    EXPECT_EQ(view.GetFlags(), cZESH_SceneView::FLAG_2D);
}

TEST_F(SceneDrawTest, TheViewsCamerasFollowTheScenesActiveCamera) {
    cZESH_SceneView& view = *scene->GetView();
    cZE_Camera* file_camera = scene->GetCameraInstances()[0]->GetCamera();
    Zmat4f placement;
    placement.m[12] = 7.0f;
    file_camera->SetPlacement(placement);
    file_camera->SetViewportRect(0.5f, 0, 0.5f, 1);

    cZESH_CameraView* active = view.GetActiveCamera();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetWorldMatrix().m[12], 7.0f);
    float rect[4];
    active->GetViewport(rect);
    EXPECT_EQ(rect[0], 0.5f);
    active->SetUp(3);
    ASSERT_EQ(renderer.set_ups.size(), 1u);
    EXPECT_EQ(renderer.set_ups[0].camera, file_camera);
    EXPECT_EQ(renderer.set_ups[0].flag, 3);

    // An unknown camera leaves the default one active.
    EXPECT_FALSE(scene->SetActiveCamera(cID(cZE_Camera::TYPE_INDEX, 99)));
    view.GetActiveCamera()->SetUp(1);
    EXPECT_EQ(renderer.set_ups.back().camera, scene->GetDefaultCamera()->GetCamera());
    ASSERT_NE(view.GetDefaultCamera(), nullptr);
    EXPECT_EQ(view.GetDefaultCamera()->GetWorldMatrix().m[12], 0.0f);

    cZE_Scene bare;  // no default camera made
    EXPECT_EQ(bare.GetView()->GetActiveCamera(), nullptr);
    EXPECT_EQ(bare.GetView()->GetDefaultCamera(), nullptr);
}

TEST_F(SceneDrawTest, TheShaderPassWalksTopLevelNodesWithoutAParentKeyAndAVisibleAncestry) {
    cZE_Node* extra = AddTopLevelBox();
    ASSERT_EQ(scene->GetView()->RenderNodes(), BPC_ERR_OK);
    // The root's box, then body's grid below it, then the scene's own node; "loose" is outside the tree.
    EXPECT_EQ(Submitted(), (std::vector<const cZE_Node*>{scene->GetRoot(), scene->FindNode("body"), extra}));
    EXPECT_EQ(scene->GetRenderList().GetOpaque()[1].material, Material(1));

    struct Case {
        const char* what;
        void (*change)(cZE_Node* root, cZE_Node* extra);
        size_t expected;
    };
    const Case cases[] = {
        {"hidden root hides its tree", [](cZE_Node* r, cZE_Node*) { r->SetFlag(cZE_Node::FLAG_VISIBLE, false); }, 1},
        {"a parent key takes it off the walk", [](cZE_Node*, cZE_Node* e) { e->SetParentKey(ROOT); }, 2},
        {"a hidden parent of a top-level node",
         [](cZE_Node* r, cZE_Node* e) {
             cZE_Node::AddChild(e, r->GetLastChild());
             r->GetLastChild()->SetFlag(cZE_Node::FLAG_VISIBLE, false);
         },
         2},
    };
    for (const Case& c : cases) {
        LoadScene();
        cZE_Node* node = AddTopLevelBox();
        c.change(scene->GetRoot(), node);
        scene->GetRenderList().Clear();
        scene->RenderNodes();
        EXPECT_EQ(Submitted().size(), c.expected) << c.what;
    }
}

TEST_F(SceneDrawTest, ThePlainPassNeedsTheDefaultCameraAndDrawsOnlyTopLevelInstances) {
    cZE_Node* hidden = AddTopLevelBox();
    hidden->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    // The file's camera is active: nothing is drawn.
    ASSERT_EQ(scene->RenderPass(), BPC_ERR_OK);
    EXPECT_TRUE(Submitted().empty());

    scene->UseDefaultCamera();
    ASSERT_EQ(scene->RenderPass(), BPC_ERR_OK);
    // Every instance of the top-level nodes, flags untested, children not visited.
    EXPECT_EQ(Submitted(), (std::vector<const cZE_Node*>{scene->GetRoot(), hidden}));
}

TEST_F(SceneDrawTest, AFrameEmptiesTheListTakesItsPassAndHandsTheListOnToBeDrawn) {
    // A moved node has its matrices worked out again before anything is submitted.
    scene->GetRoot()->GetLocalMatrix().m[12] = 9.0f;
    scene->GetRoot()->MarkDirty();
    ASSERT_EQ(scene->Draw(1), BPC_ERR_OK);
    EXPECT_EQ(scene->FindNode("body")->GetWorldMatrix().m[12], 9.0f);
    ASSERT_EQ(scene->Draw(1), BPC_ERR_OK);
    // No shader system here: the shader pass submits nothing, yet the list is emptied and drawn each frame.
    EXPECT_EQ(renderer.drawn_counts, (std::vector<int32_t>{0, 0}));

    scene->SetFlag(cZE_Scene::FLAG_PLAIN_PASS, true);
    scene->UseDefaultCamera();
    ASSERT_EQ(scene->Draw(1), BPC_ERR_OK);
    ASSERT_EQ(scene->Draw(1), BPC_ERR_OK);
    EXPECT_EQ(renderer.drawn_counts, (std::vector<int32_t>{0, 0, 1, 1}));
}

TEST_F(SceneDrawTest, TheShaderPassSetsTheCameraUpUploadsTheEyeAndSubmitsTheTree) {
    TestFolder folder;
    UseShaderFolder(folder, KT_SHADER_FOLDER);
    FakeShaderBackend runtime;
    cZESH_Manager manager;
    ASSERT_EQ(manager.Initialise(KT_SHADER_FOLDER), BPC_ERR_OK);
    cZE_Camera* file_camera = scene->GetCameraInstances()[0]->GetCamera();
    Zmat4f placement;
    placement.m[12] = 3, placement.m[13] = 4, placement.m[14] = 5;
    file_camera->SetPlacement(placement);

    ASSERT_EQ(scene->Draw(6), BPC_ERR_OK);
    ASSERT_FALSE(renderer.set_ups.empty());
    for (const FakeRenderer::SetUpCall& call : renderer.set_ups) {
        EXPECT_EQ(call.camera, file_camera);
        EXPECT_EQ(call.flag, 6);
    }
    EXPECT_EQ(renderer.drawn_counts, (std::vector<int32_t>{2}));
    const float* eye = manager.GetParam(6).GetValue()->GetFloat3Ptr();
    EXPECT_EQ(eye[0], 3.0f);
    EXPECT_EQ(eye[2], 5.0f);
    EXPECT_EQ(scene->GetEnvironment().ambient[1], 20);  // what the next frame uploads
}

TEST(SceneManagerTest, HoldsNinetyNineScenesAndDeletesThemOnClear) {
    cZE_SceneManager manager;
    EXPECT_EQ(manager.Add(nullptr), 0);
    for (int32_t i = 1; i < cZE_SceneManager::SLOTS; ++i) ASSERT_EQ(manager.Add(new cZE_Scene()), i);
    EXPECT_EQ(manager.GetCount(), 99);
    cZE_Scene refused;
    EXPECT_EQ(manager.Add(&refused), 0) << "a full manager does not take the scene";
    EXPECT_EQ(manager.Get(0), nullptr);
    EXPECT_EQ(manager.Get(100), nullptr);
    ASSERT_NE(manager.Get(99), nullptr);

    manager.Clear();  // the sanitizer build reports any scene left undeleted
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_EQ(manager.Get(5), nullptr);
    EXPECT_EQ(manager.Add(new cZE_Scene()), 1);  // deleted by the destructor
}

}  // namespace KT_UNITY_FILE
}  // namespace
